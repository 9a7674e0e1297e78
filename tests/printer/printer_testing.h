// Helpers of the printer tests: one record of each printable catalogue, the
// bytes the printer must get for them (written out here, label by label, in
// code page 437), keys as typed under Caps Lock, and catalogue files.
#pragma once

#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "tests/support/typed_keys.h"

namespace fx::printer_testing {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kFormFeedLine = "\f\r\n";

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A label padded with blanks to a width (the label in code page 437 bytes).
inline std::string Padded(std::string_view cp437, std::size_t width) {
  std::string text(cp437);
  if (text.size() < width) text += Blanks(width - text.size());
  return text;
}

// Lines joined, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + std::string(kCrLf);
  return bytes;
}

// --- Records -------------------------------------------------------------------

inline Record QuickDisk(std::string name) {
  return {std::move(name), "Juego", "1 Doble", "VGA", "Bueno"};
}

inline Record Game(std::string name) {
  return {std::move(name),
          "Id Software",
          "Erbe",
          "Accion",
          "386",
          "4",
          "2",
          "Alta",
          "Si",
          "12",
          "VGA",
          "Sound Blaster",
          "Teclado",
          "9",
          "Muy bueno",
          "c2",
          "c3",
          "c4",
          "c5",
          "c6",
          "c7"};
}

// The hard-disk space is empty, as a value left empty in an editor.
inline Record Utility(std::string name) {
  return {std::move(name), "PKWare", "Shareware", "2.04g", "8086",   "1",       "1",
          "Doble",         "No",     "",          "Todas", "MS-DOS", "Ninguno", "10",
          "Comprime",      "u2",     "u3",        "u4",    "u5",     "u6",      "u7"};
}

// --- What the printer gets -------------------------------------------------------

// Code page 437: ñ A4h, é 82h, í A1h, á A0h, ó A2h.

// Values from column 33: 5 blanks and labels of 27.
inline std::string QuickDiskBytes(const Record& r) {
  const std::string tab = Blanks(5);
  return Lines({
      tab + Padded("Nombre:", 27) + r[0],
      tab + Padded("Tipo:", 27) + r[1],
      tab + Padded("Disco(s) y Densidad:", 27) + r[2],
      tab +
          Padded("Tarjeta(s) Gr\xA0"
                 "fica(s):",
                 27) +
          r[3],
      tab + Padded("Breve Comentario:", 27) + r[4],
      "",
  });
}

// The games and utilities layout, one-record form (27 lines): headings after
// the shift-out byte 14, which takes no column; values of the basic data from
// column 30. The kind of program and the labels of values 4, 12 and 13 are
// each catalogue's own.
inline std::string CompleteRecordBytes(const Record& r, std::string_view kind,
                                       std::string_view label_4, std::string_view label_12,
                                       std::string_view label_13) {
  const std::string tab = Blanks(9);
  return Lines({
      "",
      "",
      "\x0E" + tab + "DATOS BASICOS:",
      tab + Padded("Nombre:", 20) + r[0],
      tab + Padded("Compa\xA4ia:", 20) + r[1],
      tab + Padded("Distribuidora:", 20) + r[2],
      tab + "Clase de programa:  " + std::string(kind),
      tab + Padded(label_4, 20) + r[3],
      "",
      "\x0E" + tab + "DATOS TECNICOS:",
      tab + "Sistema m\xA1nimo:  " + r[4],
      tab + "Memoria (RAM) m\xA1nima: " + r[5] + " Megas",
      tab + "Discos que ocupa: " + r[6] + "  Densidad: " + r[7],
      tab + "Requiere Disco Duro: " + r[8] + "  Espacio: " + r[9] + " Megas",
      tab +
          "Tarjetas Gr\xA0"
          "ficas: " +
          r[10],
      tab + std::string(label_12) + r[11],
      tab + std::string(label_13) + r[12],
      tab + "Valoraci\xA2n: " + r[13],
      "",
      "\x0E" + tab + "COMENTARIO:",
      Blanks(11) + r[14],
      tab + r[15],
      tab + r[16],
      tab + r[17],
      tab + r[18],
      tab + r[19],
      tab + r[20],
  });
}

inline std::string GameBytes(const Record& r) {
  return CompleteRecordBytes(r, "JUEGO", "G\x82nero:", "Tarjetas de Sonido: ", "Control, manejo: ");
}

inline std::string UtilityBytes(const Record& r) {
  return CompleteRecordBytes(r, "UTILIDAD", "Versi\xA2n",
                             "Sobre que funciona: ", "Hardware Op./Necs.: ");
}

// One record as a print-all sends it: games and utilities end with one more
// empty line, quick disks are the same in both forms.
inline std::string PrintAllBytes(CatalogueId catalogue, const Record& r) {
  switch (catalogue) {
    case CatalogueId::QuickDisks:
      return QuickDiskBytes(r);
    case CatalogueId::Games:
      return GameBytes(r) + std::string(kCrLf);
    case CatalogueId::Utilities:
      return UtilityBytes(r) + std::string(kCrLf);
    case CatalogueId::Loans:
      break;
  }
  return {};
}

inline std::string OneRecordBytes(CatalogueId catalogue, const Record& r) {
  switch (catalogue) {
    case CatalogueId::QuickDisks:
      return QuickDiskBytes(r);
    case CatalogueId::Games:
      return GameBytes(r);
    case CatalogueId::Utilities:
      return UtilityBytes(r);
    case CatalogueId::Loans:
      break;
  }
  return {};
}

inline Record RecordOf(CatalogueId catalogue, std::string name) {
  switch (catalogue) {
    case CatalogueId::QuickDisks:
      return QuickDisk(std::move(name));
    case CatalogueId::Games:
      return Game(std::move(name));
    case CatalogueId::Utilities:
      return Utility(std::move(name));
    case CatalogueId::Loans:
      break;
  }
  return {};
}

// --- Files and keys ------------------------------------------------------------

inline std::string DataFile(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records)
    for (const std::string& line : record) bytes += '"' + line + "\"\r\n";
  return bytes;
}

// Keys as typed under Caps Lock.
using test::Typed;

constexpr std::string_view kEnter = "\r";
constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kLeft = "\x1b[D";
constexpr std::string_view kRight = "\x1b[C";

// A field typed and left with Enter.
inline std::string Answer(std::string_view text) { return Typed(text) + std::string(kEnter); }

// The menu item of a catalogue chosen with the bar; the exit item by its
// hot letter.
inline std::string MenuItem(CatalogueId catalogue) {
  std::string keys;
  for (int i = 0; i < static_cast<int>(catalogue); ++i) keys += kDown;
  return keys + std::string(kEnter);
}
constexpr std::string_view kExit = "s";

}  // namespace fx::printer_testing
