// The printer device's column rules and the printed layouts of the three
// printable catalogues, as tables of lines.
#include "printer/printed_layouts.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/cp437.h"
#include "platform/lpt.h"
#include "platform/program.h"

namespace fx {

// --- The device ----------------------------------------------------------------

PrinterDevice::PrinterDevice() : PrinterDevice(PrinterWrite, PrinterNotReady, PrinterEndJob) {}

// The writer and the status check are called without a test for emptiness, so both must hold a
// callable. Only end_job may be empty, which EndJob looks for.
PrinterDevice::PrinterDevice(Writer writer, StatusCheck not_ready, JobEnd end_job)
    : writer_(std::move(writer)), not_ready_(std::move(not_ready)), end_job_(std::move(end_job)) {}

// Bytes collect in pending_ and reach the writer when EndLine or EndJob flushes them. From column
// 0, 85 printable bytes go out as one line of 80 with CR LF, and the other 5 wait with column_ at
// 5.
void PrinterDevice::Send(std::string_view cp437) {
  for (char ch : cp437) {
    // Where char is signed, code page 437 bytes from 128 up would be negative and fail the test
    // for 32, so accented letters would take no column.
    const auto byte = static_cast<unsigned char>(ch);
    pending_ += ch;
    if (byte >= 32) {
      // EndLine sets the count back to 0, so column_ stays within 0 to 79 between bytes.
      if (++column_ >= kLineWidth) EndLine();
    } else if (byte == '\r') {
      // The CR itself stays in pending_; only the count restarts, and nothing is flushed.
      column_ = 0;
    } else if (byte == '\b') {
      if (column_ > 0) --column_;
    }
  }
}

void PrinterDevice::SendText(std::string_view utf8) { Send(Utf8ToCp437(utf8)); }

// For column 10, before is 9: from column_ 0 it sends 9 blanks, and from column_ 12 it ends the
// line first and then sends the 9.
void PrinterDevice::TabTo(int column) {
  const int before = column - 1;
  if (column_ > before) EndLine();
  if (column_ < before) Send(std::string(static_cast<std::size_t>(before - column_), ' '));
}

// The CR LF is appended directly, not through Send, which itself calls this function at the line
// width.
void PrinterDevice::EndLine() {
  pending_ += "\r\n";
  column_ = 0;
  Flush();
}

void PrinterDevice::EndJob() {
  // A line not yet ended must reach the writer before the job is closed.
  Flush();
  if (!end_job_) return;
  if (const DosError error = end_job_(); error != DosError::None) FatalError(error);
}

void PrinterDevice::Flush() {
  if (pending_.empty()) return;
  std::string bytes;
  // The swap empties pending_ before the writer runs, so no byte is handed over twice, even when
  // the writer fails.
  bytes.swap(pending_);
  if (const DosError error = writer_(bytes); error != DosError::None) FatalError(error);
}

// --- The layouts ---------------------------------------------------------------

namespace {

constexpr char kShiftOut = 14;  // double width for the rest of the line
constexpr char kFormFeed = 12;

// A piece of a line: a label of ours, or one line of the record.
struct LinePart {
  // A view only: the layouts live until the program ends, so labels must be string literals or
  // last as long.
  std::string_view label;  // UTF-8
  int field = -1;          // index into the record's texts, or -1 for a label
};

LinePart Field(std::size_t index) { return {{}, static_cast<int>(index)}; }

// One printed line: optionally the shift-out byte, a tab (0: none, the empty
// line), then its parts.
struct LayoutLine {
  bool shift_out = false;
  int tab_column = 0;
  std::vector<LinePart> parts;
};

using Layout = std::vector<LayoutLine>;

LayoutLine Heading(std::string_view text) { return {true, 10, {{text}}}; }
LayoutLine At(int column, std::vector<LinePart> parts) { return {false, column, std::move(parts)}; }
const LayoutLine kEmpty{};

// Every label is padded to 27 characters, so every value starts in column 33.
Layout QuickDiskLayout() {
  using L = QuickDiskLines;
  return {
      At(6, {{"Nombre:                    "}, Field(L::name)}),
      At(6, {{"Tipo:                      "}, Field(L::program_type)}),
      At(6, {{"Disco(s) y Densidad:       "}, Field(L::disks_and_density)}),
      At(6, {{"Tarjeta(s) Gráfica(s):     "}, Field(L::graphics_cards)}),
      At(6, {{"Breve Comentario:          "}, Field(L::short_comment)}),
      kEmpty,
  };
}

// The one-record form of the games layout: 27 lines.
Layout GameLayout() {
  using L = GameLines;
  Layout lines = {
      kEmpty,
      kEmpty,
      Heading("DATOS BASICOS:"),
      At(10, {{"Nombre:             "}, Field(L::name)}),
      At(10, {{"Compañia:           "}, Field(L::company)}),
      At(10, {{"Distribuidora:      "}, Field(L::distributor)}),
      At(10, {{"Clase de programa:  JUEGO"}}),
      At(10, {{"Género:             "}, Field(L::genre)}),
      kEmpty,
      Heading("DATOS TECNICOS:"),
      At(10, {{"Sistema mínimo:  "}, Field(L::min_system)}),
      At(10, {{"Memoria (RAM) mínima: "}, Field(L::min_ram_mb), {" Megas"}}),
      At(10, {{"Discos que ocupa: "}, Field(L::disk_count), {"  Densidad: "}, Field(L::density)}),
      At(10, {{"Requiere Disco Duro: "},
              Field(L::needs_hard_disk),
              {"  Espacio: "},
              Field(L::hard_disk_mb),
              {" Megas"}}),
      At(10, {{"Tarjetas Gráficas: "}, Field(L::graphics_cards)}),
      At(10, {{"Tarjetas de Sonido: "}, Field(L::sound_cards)}),
      At(10, {{"Control, manejo: "}, Field(L::controls)}),
      At(10, {{"Valoración: "}, Field(L::rating)}),
      kEmpty,
      Heading("COMENTARIO:"),
      At(12, {Field(L::comment_lines)}),
  };
  for (std::size_t i = 1; i < L::comment_line_count; ++i)
    lines.push_back(At(10, {Field(L::comment_lines + i)}));
  return lines;
}

// The games layout with four lines of the utilities' own (lines 7, 8, 16, 17).
Layout UtilityLayout() {
  using L = UtilityLines;
  // The lines not replaced keep their GameLines indexes, so the fields they name must have the
  // same index in a utility record. The subscripts below count from 0 and depend on the order of
  // the lines in GameLayout.
  Layout lines = GameLayout();
  lines[6] = At(10, {{"Clase de programa:  UTILIDAD"}});
  lines[7] = At(10, {{"Versión             "}, Field(L::version)});
  lines[15] = At(10, {{"Sobre que funciona: "}, Field(L::runs_on)});
  lines[16] = At(10, {{"Hardware Op./Necs.: "}, Field(L::hardware)});
  return lines;
}

// The tables are built on the first call and kept, so the returned pointer stays valid. Null means
// that the catalogue has no layout.
const Layout* LayoutFor(CatalogueId catalogue) {
  static const Layout quick_disks = QuickDiskLayout();
  static const Layout games = GameLayout();
  static const Layout utilities = UtilityLayout();
  switch (catalogue) {
    case CatalogueId::QuickDisks:
      return &quick_disks;
    case CatalogueId::Games:
      return &games;
    case CatalogueId::Utilities:
      return &utilities;
    case CatalogueId::Loans:
      return nullptr;
  }
  return nullptr;
}

// Ends with its own EndLine even if Send has just wrapped: a 48-byte value after 32 columns fills
// the line exactly, and an empty line follows.
void PrintLine(PrinterDevice& printer, const LayoutLine& line, std::span<const std::string> texts) {
  if (line.shift_out) printer.Send(std::string_view(&kShiftOut, 1));
  if (line.tab_column > 0) printer.TabTo(line.tab_column);
  for (const LinePart& part : line.parts) {
    if (part.field < 0) {
      printer.SendText(part.label);
    } else if (static_cast<std::size_t>(part.field) < texts.size()) {
      printer.Send(texts[static_cast<std::size_t>(part.field)]);
    }
  }
  printer.EndLine();
}

}  // namespace

void PrintRecord(PrinterDevice& printer, CatalogueId catalogue, std::span<const std::string> texts,
                 PrintForm form) {
  const Layout* layout = LayoutFor(catalogue);
  if (layout == nullptr) return;
  for (const LayoutLine& line : *layout) PrintLine(printer, line, texts);
  // The quick-disk layout already ends with its empty line in both forms.
  if (form == PrintForm::PrintAll && catalogue != CatalogueId::QuickDisks) PrintEmptyLine(printer);
}

void PrintFormFeedLine(PrinterDevice& printer) {
  // The form feed takes no column, and EndLine flushes it to the writer at once.
  printer.Send(std::string_view(&kFormFeed, 1));
  printer.EndLine();
}

void PrintEmptyLine(PrinterDevice& printer) { printer.EndLine(); }

}  // namespace fx
