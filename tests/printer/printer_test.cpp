// FXPRINT run in-process on the headless machine over catalogue files in
// drive C:, printing to a file that stands for LPT1: what reaches the
// printer, the questions and their answers, the printer checks, the screens.
#include "printer/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/lpt.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "printer_testing.h"
#include "tests/support/cups_stand_ins.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/text_cells.h"

namespace fx {
namespace {

using namespace printer_testing;
namespace fs = std::filesystem;

constexpr unsigned kQuestionAttr = 0x0B;  // colour 11
constexpr unsigned kBarAttr = 0x04;       // colour 4
constexpr unsigned kDotsAttr = 0x08;      // colour 8
constexpr unsigned kBlinkRedAttr = 0x84;  // colour 20

const std::string kPrinterOff = " * No tiene la impresora encendida o no la posee *";
const std::string kNotFound = "* No se encontraron datos de ese Registro a la hora de imprimir *";
const std::string kContinue = "* ¿Desea continuar en esta sección? S/N";
const std::string kNameQuestion = "* Inserte el nombre del registro:";
const std::string kConfirm = "¿Está seguro de querer imprimir todo? S/N";

// A key that starts printing at "Pulse una tecla".
constexpr std::string_view kAnyKey = "x";

std::vector<CatalogueId> Printable() {
  return {CatalogueId::QuickDisks, CatalogueId::Games, CatalogueId::Utilities};
}

// FXPRINT on a test machine. The printer is a file in the machine's folder
// named by FICHALIA_LPT1, which the platform reads at its first use in a
// run; the setting is made before the run and the device state reset, so
// every run of this process sees its own printer.
class PrinterRun {
 public:
  explicit PrinterRun(std::string keys)
      : machine_(std::move(keys)), lpt1_(machine_.Root() / "lpt1.prn") {
    for (const Catalogue& catalogue : Catalogues()) WriteFile(catalogue.count_file, "0\r\n");
  }

  void WriteFile(std::string_view name, std::string_view bytes) {
    test::WriteWholeFile(machine_.DriveFolder('C') / std::string(name), bytes);
  }
  void RemoveFile(std::string_view name) {
    fs::remove(machine_.DriveFolder('C') / std::string(name));
  }
  void WriteCatalogue(CatalogueId id, const std::vector<Record>& records) {
    const Catalogue& catalogue = CatalogueFor(id);
    WriteFile(catalogue.count_file, std::to_string(records.size()) + "\r\n");
    WriteFile(catalogue.data_file, DataFile(records));
  }
  // LPT1 in a folder that does not exist: the printer reports a fault.
  void PrinterOff() { lpt1_ = machine_.Root() / "no-printer" / "lpt1.prn"; }
  void PrinterAt(fs::path path) { lpt1_ = std::move(path); }
  // LPT1 set to anything else (a queue, a printer program).
  void PrinterSetting(std::string setting) { setting_ = std::move(setting); }

  // Runs FXPRINT on LPT1, or on the device given; returns the exit status.
  int Run(PrinterDevice* device = nullptr) {
    ::setenv("FICHALIA_LPT1", setting_ ? setting_->c_str() : lpt1_.c_str(), 1);
    PrinterClose();
    const int status = machine_.Run("IMPRIME", [this, device] {
      if (device != nullptr) {
        PrinterMain(*device);
      } else {
        PrinterMain();
      }
      clock_stopped_ = Pc().TickVector() == Pc().StartTickVector();
      beeps_ = Pc().BeepCount();
    });
    ::unsetenv("FICHALIA_LPT1");
    return status;
  }

  // What reached the printer; nullopt when nothing was ever sent.
  std::optional<std::string> Printed() const {
    if (!fs::exists(lpt1_)) return std::nullopt;
    return test::ReadWholeFile(lpt1_);
  }

  std::vector<Screen> Screens() const { return machine_.Screens(); }
  bool clock_stopped() const { return clock_stopped_; }
  std::int64_t beeps() const { return beeps_; }

 private:
  TestMachine machine_;
  fs::path lpt1_;
  std::optional<std::string> setting_;
  bool clock_stopped_ = false;
  std::int64_t beeps_ = -1;
};

using test::Utf8Cells;

bool Shows(const Screen& screen, int row, int column, std::string_view text, unsigned attr) {
  if (screen.Text(row, column, Utf8Cells(text)) != text) return false;
  for (int c = column; c < column + Utf8Cells(text); ++c)
    if (screen.Attr(row, c) != attr) return false;
  return true;
}

std::string QuestionRow(const Screen& screen) { return screen.Text(44, 5, 70); }

// The screens of the waits: the menu (the bar in the pick list), a field on
// the question row at a column, the key of the printer prompt.
bool AtMenu(const Screen& s) { return s.cursor_row >= 17 && s.cursor_row <= 20; }
bool AtField(const Screen& s, int column) {
  return s.cursor_row == 44 && s.cursor_column == column;
}
bool AtPrinterKey(const Screen& s) { return s.Text(35, 57, 15) == "Pulse una tecla"; }

int Count(const std::vector<Screen>& screens, const std::function<bool(const Screen&)>& test) {
  int n = 0;
  for (const Screen& s : screens) n += test(s);
  return n;
}

const Screen* First(const std::vector<Screen>& screens,
                    const std::function<bool(const Screen&)>& test) {
  for (const Screen& s : screens)
    if (test(s)) return &s;
  return nullptr;
}

// The menu screen that reads the exit key, the last key of every script.
Screen LastMenu(const std::vector<Screen>& screens) { return screens.at(screens.size() - 2); }

// The text of the last screen, rows one after the other.
std::string LastText(const PrinterRun& run) {
  const std::vector<Screen> screens = run.Screens();
  std::string all;
  for (const std::string& row : screens.back().rows) all += row + "\n";
  return all;
}

std::vector<Record> Named(CatalogueId id, const std::vector<std::string>& names) {
  std::vector<Record> records;
  for (const std::string& name : names) records.push_back(RecordOf(id, name));
  return records;
}

std::string Name(int i) { return "PROGRAMA " + std::to_string(i); }

std::vector<Record> Numbered(CatalogueId id, int count) {
  std::vector<Record> records;
  for (int i = 1; i <= count; ++i) records.push_back(RecordOf(id, Name(i)));
  return records;
}

// --- One record --------------------------------------------------------------------

TEST(Printer, OneRecordByNameInEveryCatalogue) {
  for (const CatalogueId id : Printable()) {
    const std::vector<Record> records = Named(id, {"PRIMERO", "SEGUNDO", "TERCERO"});
    PrinterRun run(MenuItem(id) + Answer("SEGUNDO") + std::string(kAnyKey) + Answer("N") +
                   std::string(kExit));
    run.WriteCatalogue(id, records);
    ASSERT_EQ(run.Run(), 0) << static_cast<int>(id);
    EXPECT_EQ(run.Printed(), OneRecordBytes(id, records[1])) << static_cast<int>(id);
    const std::vector<Screen> screens = run.Screens();
    const Screen* key = First(screens, AtPrinterKey);
    ASSERT_NE(key, nullptr);
    const std::string first_line =
        id == CatalogueId::Games ? "Prepare Impresora" : " Prepare Impresora";
    EXPECT_TRUE(Shows(*key, 33, 56, first_line, kBarAttr)) << static_cast<int>(id);
    EXPECT_TRUE(Shows(*key, 44, 5, kNameQuestion, kQuestionAttr));
    EXPECT_EQ(key->Text(44, 39, 7), "SEGUNDO");
    const Screen* again = First(
        screens, [](const Screen& s) { return s.Text(44, 5, Utf8Cells(kContinue)) == kContinue; });
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Shows(*again, 44, 5, kContinue, kQuestionAttr));
    EXPECT_TRUE(AtField(*again, 45));
    // N leaves with the questions box redrawn; the menu redraws the progress box.
    const Screen& menu = LastMenu(screens);
    EXPECT_TRUE(AtMenu(menu));
    EXPECT_EQ(QuestionRow(menu), std::string(70, ' '));
    EXPECT_EQ(menu.Text(34, 8, 47), std::string(47, ' '));
    EXPECT_EQ(menu.Text(33, 56, 18), std::string(18, ' '));
    EXPECT_EQ(menu.Text(35, 57, 15), std::string(15, ' '));
    EXPECT_TRUE(run.clock_stopped());
  }
}

TEST(Printer, PrinterPromptAndBar) {
  PrinterRun run("i" + Answer("PRIMERO") + std::string(kAnyKey) + Answer("N") + std::string(kExit));
  run.WriteCatalogue(CatalogueId::QuickDisks, Named(CatalogueId::QuickDisks, {"PRIMERO"}));
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  const Screen* key = First(screens, AtPrinterKey);
  ASSERT_NE(key, nullptr);
  for (int column = 8; column <= 54; ++column) {
    EXPECT_EQ(key->Text(34, column, 1), "▒") << column;
    EXPECT_EQ(key->Attr(34, column), kBarAttr) << column;
  }
  // The bar fills the inner frame exactly.
  EXPECT_EQ(key->Text(34, 7, 1), "│");
  EXPECT_EQ(key->Text(34, 55, 1), "│");
  EXPECT_TRUE(Shows(*key, 33, 56, " Prepare Impresora", kBarAttr));
  EXPECT_TRUE(Shows(*key, 34, 57, "...............", kDotsAttr));
  EXPECT_TRUE(Shows(*key, 35, 57, "Pulse una tecla", kBlinkRedAttr));
  EXPECT_TRUE(Shows(*key, 36, 57, "...............", kDotsAttr));
  // The name question before it, its field at column 39.
  const Screen* name = First(screens, [](const Screen& s) { return AtField(s, 39); });
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(Shows(*name, 44, 5, kNameQuestion, kQuestionAttr));
  // EditField shows ColorAttr(0, 15) with its halves swapped: white on black.
  EXPECT_EQ(name->Attr(44, 39), 0x0Fu);
  EXPECT_EQ(name->Attr(44, 74), 0x0Fu);
  EXPECT_EQ(name->Attr(44, 75), 0x09u);  // the inner frame
}

// A cursor or function key at the printer prompt is one key: its scan code
// is not typed into the continue question (Del's would be an S).
TEST(Printer, ExtendedKeyStartsPrintingWhole) {
  const std::string del = "\x1b[3~";
  PrinterRun run("i" + Answer("PRIMERO") + del + Answer("N") + std::string(kExit));
  run.WriteCatalogue(CatalogueId::QuickDisks, Named(CatalogueId::QuickDisks, {"PRIMERO"}));
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Printed(), QuickDiskBytes(QuickDisk("PRIMERO")));
  EXPECT_TRUE(AtMenu(LastMenu(run.Screens())));
  EXPECT_EQ(run.beeps(), 0);
}

// --- Names -----------------------------------------------------------------------

TEST(Printer, NamesMatchWholeAndByteForByte) {
  const std::string full(36, 'Z');
  struct Case {
    const char* what;
    std::vector<std::string> stored;
    std::string keys;                    // the name field
    std::optional<std::size_t> printed;  // which record, if any
  };
  const std::vector<Case> cases = {
      {"first of two equal names", {"DOS", "UNO", "UNO"}, Answer("UNO"), 1},
      {"a longer stored name", {"UNOS"}, Answer("UNO"), std::nullopt},
      {"case matters", {"Arkanoid"}, Answer("ARKANOID"), std::nullopt},
      {"stored trailing blank", {"ARKANOID "}, Answer("ARKANOID"), std::nullopt},
      {"leading blank typed", {"ARKANOID"}, Answer(" ARKANOID"), std::nullopt},
      {"full field left with Esc", {"A", full}, Typed(full) + std::string(kEsc), 1},
      {"short name left with Esc is padded",
       {"ARKANOID"},
       Typed("ARKANOID") + std::string(kEsc),
       std::nullopt},
      {"Esc-padded name as stored",
       {"ARKANOID" + std::string(28, ' ')},
       Typed("ARKANOID") + std::string(kEsc),
       0},
      {"TODO left with Esc is a name", {"TODO"}, Typed("TODO") + std::string(kEsc), std::nullopt},
      {"SAL left with Esc is a name",
       {"SAL" + std::string(33, ' ')},
       Typed("SAL") + std::string(kEsc),
       0},
  };
  for (const Case& c : cases) {
    const std::vector<Record> records = Named(CatalogueId::QuickDisks, c.stored);
    const std::string after = c.printed ? std::string(kAnyKey) + Answer("N") : "";
    PrinterRun run("i" + c.keys + after + std::string(kExit));
    run.WriteCatalogue(CatalogueId::QuickDisks, records);
    ASSERT_EQ(run.Run(), 0) << c.what;
    const Screen& menu = LastMenu(run.Screens());
    if (c.printed) {
      EXPECT_EQ(run.Printed(), QuickDiskBytes(records[*c.printed])) << c.what;
    } else {
      EXPECT_EQ(run.Printed(), std::nullopt) << c.what;
      EXPECT_TRUE(Shows(menu, 44, 7, kNotFound, kQuestionAttr)) << c.what;
    }
  }
}

// The not-found message stays on the menu screen; the progress box is
// blank; an empty answer asks again; SAL goes back with the box redrawn.
TEST(Printer, NotFoundEmptyNameAndSal) {
  PrinterRun run("i" + std::string(kEnter) + Answer("TETRIS") + "i" + Answer("SAL") +
                 std::string(kExit));
  run.WriteCatalogue(CatalogueId::QuickDisks, Named(CatalogueId::QuickDisks, {"ARKANOID"}));
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Printed(), std::nullopt);
  const std::vector<Screen> screens = run.Screens();
  // The field is asked afresh after the empty answer: the cursor stands at
  // its start for the Enter, for the T of TETRIS and for the S of SAL.
  EXPECT_EQ(Count(screens, [](const Screen& s) { return AtField(s, 39); }), 3);
  const Screen* found_none =
      First(screens, [](const Screen& s) { return AtMenu(s) && s.Text(44, 7, 5) == "* No "; });
  ASSERT_NE(found_none, nullptr);
  EXPECT_TRUE(Shows(*found_none, 44, 7, kNotFound, kQuestionAttr));
  EXPECT_EQ(found_none->Text(44, 5, 2), "  ");
  EXPECT_EQ(found_none->Text(34, 8, 47), std::string(47, ' '));
  EXPECT_EQ(QuestionRow(LastMenu(screens)), std::string(70, ' '));
  EXPECT_EQ(run.beeps(), 0);
}

// --- No records --------------------------------------------------------------------

// A count of 0 needs no data file; the message goes over whatever row 44
// holds and the menu comes back at once.
TEST(Printer, NoRecordsOverThePreviousMessage) {
  PrinterRun run("i" + Answer("TETRIS") + MenuItem(CatalogueId::Games) + std::string(kExit));
  run.WriteCatalogue(CatalogueId::QuickDisks, Named(CatalogueId::QuickDisks, {"ARKANOID"}));
  ASSERT_EQ(run.Run(), 0);
  const Screen& menu = LastMenu(run.Screens());
  EXPECT_TRUE(AtMenu(menu));
  EXPECT_TRUE(Shows(menu, 44, 23, "No EXISTEN registros para imprimir", kQuestionAttr));
  std::string expected = "  " + kNotFound + std::string(70 - 2 - kNotFound.size(), ' ');
  expected.replace(23 - 5, 34, "No EXISTEN registros para imprimir");
  EXPECT_EQ(QuestionRow(menu), expected);
  EXPECT_EQ(run.Printed(), std::nullopt);
}

TEST(Printer, NoRecordsInEveryCatalogue) {
  for (const CatalogueId id : Printable()) {
    PrinterRun run(MenuItem(id) + std::string(kExit));
    ASSERT_EQ(run.Run(), 0);
    EXPECT_TRUE(
        Shows(LastMenu(run.Screens()), 44, 23, "No EXISTEN registros para imprimir", kQuestionAttr))
        << static_cast<int>(id);
  }
}

// A count below 0 passes the first test (not 0) but not the print-all's
// (above 0): the not-found text, at column 10 for utilities.
TEST(Printer, PrintAllWithACountBelowZero) {
  for (const CatalogueId id : Printable()) {
    PrinterRun run(MenuItem(id) + Answer("TODO") + Answer("S") + std::string(kExit));
    run.WriteFile(CatalogueFor(id).count_file, "-1\r\n");
    ASSERT_EQ(run.Run(), 0);
    const int column = id == CatalogueId::Utilities ? 10 : 7;
    EXPECT_TRUE(Shows(LastMenu(run.Screens()), 44, column, kNotFound, kQuestionAttr))
        << static_cast<int>(id);
    EXPECT_EQ(run.Printed(), std::nullopt);
  }
}

// --- Print-alls ----------------------------------------------------------------------

// Pieces of a print-all: a record number (from 1) or a form-feed line (0).
constexpr int FF = 0;

std::string Expected(CatalogueId id, const std::vector<Record>& records,
                     const std::vector<int>& pieces) {
  std::string bytes;
  for (int piece : pieces)
    bytes += piece == FF ? std::string(kFormFeedLine)
                         : PrintAllBytes(id, records.at(static_cast<std::size_t>(piece - 1)));
  return bytes;
}

const std::string kPrintAll = Answer("TODO") + Answer("S") + std::string(kAnyKey);

TEST(Printer, PrintAllPairsGamesAndUtilitiesOnSheets) {
  struct Case {
    const char* what;
    CatalogueId id;
    std::string keys;
    std::vector<int> pieces;
  };
  const std::string once = kPrintAll + Answer("N");
  const std::string twice = kPrintAll + Answer("S") + kPrintAll + Answer("N");
  const std::vector<Case> cases = {
      {"quick disks", CatalogueId::QuickDisks, once, {1, 2, 3}},
      {"games", CatalogueId::Games, once, {1, 2, FF, 3}},
      {"utilities", CatalogueId::Utilities, once, {1, 2, FF, 3}},
      // The games' sheet count carries over within a visit...
      {"games twice", CatalogueId::Games, twice, {1, 2, FF, 3, 1, FF, 2, 3, FF}},
      // ...but not into the next visit; the utilities' starts with every print-all.
      {"games in two visits",
       CatalogueId::Games,
       once + MenuItem(CatalogueId::Games) + once,
       {1, 2, FF, 3, 1, 2, FF, 3}},
      {"utilities twice", CatalogueId::Utilities, twice, {1, 2, FF, 3, 1, 2, FF, 3}},
      {"quick disks twice", CatalogueId::QuickDisks, twice, {1, 2, 3, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    const std::vector<Record> records = Numbered(c.id, 3);
    PrinterRun run(MenuItem(c.id) + c.keys + std::string(kExit));
    run.WriteCatalogue(c.id, records);
    ASSERT_EQ(run.Run(), 0) << c.what;
    EXPECT_EQ(run.Printed(), Expected(c.id, records, c.pieces)) << c.what;
  }
}

// Records printed by name are not counted on the sheets, and every
// print-all reads its data file from the start, whatever was read before.
TEST(Printer, PrintAllAfterOneRecordAndAcrossCatalogues) {
  const std::vector<Record> games = Numbered(CatalogueId::Games, 3);
  const std::vector<Record> tools = Numbered(CatalogueId::Utilities, 2);
  PrinterRun run(MenuItem(CatalogueId::Games) + Answer(Name(3)) + std::string(kAnyKey) +
                 Answer("S") + kPrintAll + Answer("N") + MenuItem(CatalogueId::Utilities) +
                 kPrintAll + Answer("N") + MenuItem(CatalogueId::Games) + kPrintAll + Answer("N") +
                 std::string(kExit));
  run.WriteCatalogue(CatalogueId::Games, games);
  run.WriteCatalogue(CatalogueId::Utilities, tools);
  ASSERT_EQ(run.Run(), 0);
  const std::string expected = GameBytes(games[2]) +
                               Expected(CatalogueId::Games, games, {1, 2, FF, 3}) +
                               Expected(CatalogueId::Utilities, tools, {1, 2, FF}) +
                               Expected(CatalogueId::Games, games, {1, 2, FF, 3});
  EXPECT_EQ(run.Printed(), expected);
}

// One empty line after the 15th record of a print-all (after its form feed
// when there is one), never after the 30th, and none in a shorter one.
TEST(Printer, EmptyLineAfterTheFifteenthRecord) {
  struct Case {
    const char* what;
    CatalogueId id;
    int records;
    bool twice;
  };
  const std::vector<Case> cases = {
      {"14 quick disks", CatalogueId::QuickDisks, 14, false},
      {"16 quick disks", CatalogueId::QuickDisks, 16, false},
      {"30 quick disks", CatalogueId::QuickDisks, 30, false},
      {"15 games twice", CatalogueId::Games, 15, true},
      {"16 utilities", CatalogueId::Utilities, 16, false},
  };
  for (const Case& c : cases) {
    const std::vector<Record> records = Numbered(c.id, c.records);
    std::string keys = MenuItem(c.id) + kPrintAll;
    if (c.twice) keys += Answer("S") + kPrintAll;
    PrinterRun run(keys + Answer("N") + std::string(kExit));
    run.WriteCatalogue(c.id, records);
    ASSERT_EQ(run.Run(), 0) << c.what;
    // Built by hand: the records, the sheets' form feeds, the one empty line.
    std::string expected;
    const bool sheets = c.id != CatalogueId::QuickDisks;
    int sheet = 0;
    for (int pass = 0; pass < (c.twice ? 2 : 1); ++pass) {
      for (int i = 1; i <= c.records; ++i) {
        expected += PrintAllBytes(c.id, records[static_cast<std::size_t>(i - 1)]);
        if (sheets && ++sheet == 2) {
          sheet = 0;
          expected += kFormFeedLine;
        }
        if (i == 15) expected += kCrLf;
      }
      if (c.id == CatalogueId::Utilities) sheet = 0;
    }
    EXPECT_EQ(run.Printed(), expected) << c.what;
  }
  // The second games print-all has its form feed after record 15, then the line.
  const std::vector<Record> games = Numbered(CatalogueId::Games, 15);
  PrinterRun run(MenuItem(CatalogueId::Games) + kPrintAll + Answer("S") + kPrintAll + Answer("N") +
                 std::string(kExit));
  run.WriteCatalogue(CatalogueId::Games, games);
  ASSERT_EQ(run.Run(), 0);
  const std::string tail = PrintAllBytes(CatalogueId::Games, games[14]) +
                           std::string(kFormFeedLine) + std::string(kCrLf);
  ASSERT_TRUE(run.Printed().has_value());
  EXPECT_TRUE(run.Printed()->ends_with(tail));
}

// --- Questions -------------------------------------------------------------------------

TEST(Printer, ContinueAndConfirmationAnswers) {
  const std::vector<Record> records = Numbered(CatalogueId::QuickDisks, 2);
  const std::string one = Answer(Name(1)) + std::string(kAnyKey);
  struct Case {
    const char* what;
    std::string keys;
    std::vector<int> pieces;
    std::string row_at_menu;  // what row 44 holds when the menu is back
  };
  const std::string blank(70, ' ');
  const std::vector<Case> cases = {
      {"TODO then N goes back to the menu", Answer("TODO") + Answer("N"), {}, blank},
      {"TODO then Esc on the untouched field prints all",
       Answer("TODO") + std::string(kEsc) + std::string(kAnyKey) + Answer("N"),
       {1, 2},
       blank},
      {"TODO then an empty answer asks again",
       Answer("TODO") + std::string(kEnter) + Answer("N"),
       {},
       blank},
      {"Esc after one record leads to the confirmation",
       one + std::string(kEsc) + Answer("S") + std::string(kAnyKey) + Answer("N"),
       {1, 1, 2},
       blank},
      {"S and Esc act as S", one + Typed("S") + std::string(kEsc) + Answer("SAL"), {1}, blank},
      {"s in lower case continues", one + "S\r" + Answer("SAL"), {1}, blank},
      {"an empty continue answer asks again", one + std::string(kEnter) + Answer("N"), {1}, blank},
      {"Esc after a print-all leaves with the question on the row",
       Answer("TODO") + Answer("S") + std::string(kAnyKey) + std::string(kEsc),
       {1, 2},
       kContinue + std::string(70 - 39, ' ')},
  };
  for (const Case& c : cases) {
    PrinterRun run("i" + c.keys + std::string(kExit));
    run.WriteCatalogue(CatalogueId::QuickDisks, records);
    ASSERT_EQ(run.Run(), 0) << c.what;
    const std::string expected = Expected(CatalogueId::QuickDisks, records, c.pieces);
    EXPECT_EQ(run.Printed().value_or(""), expected) << c.what;
    const Screen& menu = LastMenu(run.Screens());
    EXPECT_TRUE(AtMenu(menu)) << c.what;
    EXPECT_EQ(QuestionRow(menu), c.row_at_menu) << c.what;
  }
}

// The confirmation goes over the name question without redrawing the box;
// after the print-all the count is announced between two blanks each side.
TEST(Printer, ConfirmationAndCountScreens) {
  PrinterRun run("i" + Answer("TODO") + Answer("S") + std::string(kAnyKey) + Answer("N") +
                 std::string(kExit));
  run.WriteCatalogue(CatalogueId::QuickDisks, Numbered(CatalogueId::QuickDisks, 3));
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  const Screen* confirm = First(screens, [](const Screen& s) { return AtField(s, 47); });
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(Shows(*confirm, 44, 5, kConfirm, kQuestionAttr));
  EXPECT_EQ(confirm->Attr(44, 46), 0x0Fu);  // the rest of the name field
  EXPECT_EQ(confirm->Attr(44, 47), 0x0Fu);  // the answer field
  EXPECT_EQ(confirm->Text(44, 46, 29), std::string(29, ' '));
  const Screen* key = First(screens, AtPrinterKey);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(Shows(*key, 44, 25, "Se imprimirán  3  registros", kQuestionAttr));
  EXPECT_EQ(key->Text(44, 5, 20), std::string(20, ' '));
  EXPECT_TRUE(Shows(*key, 33, 56, " Prepare Impresora", kBarAttr));
}

// --- The printer -------------------------------------------------------------------------

// A printer that reports a fault: the notice, nothing sent. Quick disks are
// checked before the key (no key is read), games and utilities after it, and
// every print-all after the key.
TEST(Printer, PrinterNotReady) {
  for (const CatalogueId id : Printable()) {
    for (const bool all : {false, true}) {
      const bool key_first = all || id != CatalogueId::QuickDisks;
      const std::string name = all ? Answer("TODO") + Answer("S") : Answer(Name(1));
      PrinterRun run(MenuItem(id) + name + (key_first ? std::string(kAnyKey) : "") +
                     std::string(kExit));
      run.WriteCatalogue(id, Numbered(id, 2));
      run.PrinterOff();
      const std::string what = std::to_string(static_cast<int>(id)) + (all ? " all" : " one");
      ASSERT_EQ(run.Run(), 0) << what;
      EXPECT_EQ(run.Printed(), std::nullopt) << what;
      const std::vector<Screen> screens = run.Screens();
      EXPECT_EQ(Count(screens, AtPrinterKey), key_first ? 1 : 0) << what;
      const Screen& menu = LastMenu(screens);
      EXPECT_TRUE(Shows(menu, 44, 15, kPrinterOff, kQuestionAttr)) << what;
      EXPECT_EQ(menu.Text(44, 5, 10), std::string(10, ' ')) << what;
    }
  }
}

// Utilities check the printer again before every record of a print-all; a
// fault stops there, what was printed staying printed. Games do not.
TEST(Printer, UtilitiesCheckBeforeEveryRecord) {
  for (const CatalogueId id : {CatalogueId::Utilities, CatalogueId::Games}) {
    std::string printed;
    int checks = 0;
    std::vector<std::string> jobs;  // what was printed when each job ended
    // Ready for the check after the key and for two records' checks.
    PrinterDevice device(
        [&printed](std::string_view bytes) {
          printed += bytes;
          return DosError::None;
        },
        [&checks] { return ++checks <= 3 ? 0 : -1; },
        [&] {
          jobs.push_back(printed);
          return DosError::None;
        });
    const std::vector<Record> records = Numbered(id, 3);
    PrinterRun run(MenuItem(id) + kPrintAll + (id == CatalogueId::Games ? Answer("N") : "") +
                   std::string(kExit));
    run.WriteCatalogue(id, records);
    ASSERT_EQ(run.Run(&device), 0);
    if (id == CatalogueId::Utilities) {
      EXPECT_EQ(printed, Expected(id, records, {1, 2, FF}));
      // The records printed before the fault go to the printer as a job.
      EXPECT_EQ(jobs, std::vector<std::string>{printed});
      EXPECT_EQ(checks, 4);
      EXPECT_TRUE(Shows(LastMenu(run.Screens()), 44, 10, kPrinterOff, kQuestionAttr));
    } else {
      EXPECT_EQ(printed, Expected(id, records, {1, 2, FF, 3}));
      EXPECT_EQ(checks, 1);
    }
  }
}

// A fault while a record is being sent ends the program with the device's
// error; the lines sent before stay sent.
TEST(Printer, DeviceErrorWhileSendingEndsTheProgram) {
  struct Case {
    DosError error;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{DosError::OutOfPaper, "Out of paper"},
                                         {DosError::DeviceTimeout, "Device timeout"},
                                         {DosError::DeviceFault, "Device fault"}}) {
    std::string printed;
    int lines = 0;
    PrinterDevice device(
        [&](std::string_view bytes) {
          if (++lines > 3) return c.error;
          printed += bytes;
          return DosError::None;
        },
        [] { return 0; });
    PrinterRun run(MenuItem(CatalogueId::Games) + Answer(Name(1)) + std::string(kAnyKey) + "x");
    run.WriteCatalogue(CatalogueId::Games, Numbered(CatalogueId::Games, 1));
    ASSERT_EQ(run.Run(&device), 0) << c.text;
    EXPECT_EQ(printed, "\r\n\r\n\x0E" + Blanks(9) + "DATOS BASICOS:\r\n") << c.text;
    const std::string all = LastText(run);
    EXPECT_NE(all.find(std::string(c.text) + " in module IMPRIME  at address"), std::string::npos)
        << c.text;
  }
}

// Each print is one job, handed to the printer as soon as it is printed:
// one record by name, and a whole print-all.
TEST(Printer, EveryPrintIsOneJob) {
  std::string printed;
  std::vector<std::string> jobs;
  PrinterDevice device(
      [&printed](std::string_view bytes) {
        printed += bytes;
        return DosError::None;
      },
      [] { return 0; },
      [&] {
        jobs.push_back(printed);
        printed.clear();
        return DosError::None;
      });
  const CatalogueId id = CatalogueId::Games;
  const std::vector<Record> records = Numbered(id, 2);
  // Record 1; S; record 2; Esc at the continue question: the print-all.
  PrinterRun run(MenuItem(id) + Answer(Name(1)) + std::string(kAnyKey) + Answer("S") +
                 Answer(Name(2)) + std::string(kAnyKey) + std::string(kEsc) + Answer("S") +
                 std::string(kAnyKey) + Answer("N") + std::string(kExit));
  run.WriteCatalogue(id, records);
  ASSERT_EQ(run.Run(&device), 0);
  EXPECT_EQ(jobs, (std::vector<std::string>{OneRecordBytes(id, records[0]),
                                            OneRecordBytes(id, records[1]),
                                            Expected(id, records, {1, 2, FF})}));
  EXPECT_EQ(printed, "");
}

// A printer that refuses a job when it is handed over (a print queue that
// stopped taking jobs, a printer program that fails) ends the program with
// "Device fault" right after the print, before the next question.
TEST(Printer, RefusedJobEndsTheProgram) {
  for (const bool all : {false, true}) {
    std::string printed;
    PrinterDevice device(
        [&printed](std::string_view bytes) {
          printed += bytes;
          return DosError::None;
        },
        [] { return 0; }, [] { return DosError::DeviceFault; });
    const CatalogueId id = CatalogueId::Utilities;
    const std::vector<Record> records = Numbered(id, 2);
    PrinterRun run(MenuItem(id) + (all ? kPrintAll : Answer(Name(2)) + std::string(kAnyKey)) + "x");
    run.WriteCatalogue(id, records);
    ASSERT_EQ(run.Run(&device), 0) << all;
    EXPECT_EQ(printed, all ? Expected(id, records, {1, 2, FF}) : OneRecordBytes(id, records[1]))
        << all;
    const std::vector<Screen> screens = run.Screens();
    EXPECT_NE(LastText(run).find("Device fault in module IMPRIME  at address"), std::string::npos)
        << all;
    EXPECT_EQ(
        Count(screens,
              [](const Screen& s) { return s.Text(44, 5, Utf8Cells(kContinue)) == kContinue; }),
        0)
        << all << ": no continue question";
  }
}

// LPT1 as a CUPS queue, through stand-ins for lpstat and lp: a queue that
// does not take jobs is known before printing and gives the notice; lp
// refusing the job ends the program; a queue that takes it gets the record
// as text.
TEST(Printer, CupsQueueRefusalsAndAJobTaken) {
  test::TempFolder cups{"fichalia-printer-cups"};
  ASSERT_FALSE(cups.path().empty());
  const fs::path bin = cups.path() / "bin";
  test::WriteCupsStandIns(bin);
  test::ScopedEnv path{"PATH", (bin.string() + ":/usr/bin:/bin").c_str()};
  test::ScopedEnv out{"FAKE_OUT", (cups.path() / "job").c_str()};
  test::ScopedEnv default_queue{"FAKE_DEFAULT", nullptr};
  enum class Outcome { Notice, Refused, Printed };
  struct Case {
    const char* what;
    const char* setting;
    const char* lp;            // FAKE_LP
    const char* no_scheduler;  // FAKE_NO_SCHEDULER
    Outcome outcome;
  };
  const Case cases[] = {
      {"queue rejecting jobs", "cups:Closed", nullptr, nullptr, Outcome::Notice},
      {"disabled queue", "cups:Broken", nullptr, nullptr, Outcome::Notice},
      {"unknown queue", "cups:Nope", nullptr, nullptr, Outcome::Notice},
      {"no scheduler", "cups:Office", nullptr, "1", Outcome::Notice},
      {"lp refusing the job", "cups:Office", "refuse", nullptr, Outcome::Refused},
      {"lp failing after the job", "cups:Office", "fail", nullptr, Outcome::Refused},
      {"a job taken", "cups:Office", nullptr, nullptr, Outcome::Printed},
  };
  const CatalogueId id = CatalogueId::Games;
  const std::vector<Record> records = Numbered(id, 1);
  for (const Case& c : cases) {
    fs::remove(cups.path() / "job.calls");
    fs::remove(cups.path() / "job.data");
    test::ScopedEnv lp{"FAKE_LP", c.lp};
    test::ScopedEnv no_scheduler{"FAKE_NO_SCHEDULER", c.no_scheduler};
    const std::string after = c.outcome == Outcome::Notice    ? std::string(kExit)
                              : c.outcome == Outcome::Refused ? std::string("x")
                                                              : Answer("N") + std::string(kExit);
    PrinterRun run(MenuItem(id) + Answer(Name(1)) + std::string(kAnyKey) + after);
    run.WriteCatalogue(id, records);
    run.PrinterSetting(c.setting);
    ASSERT_EQ(run.Run(), 0) << c.what;
    const std::vector<Screen> screens = run.Screens();
    switch (c.outcome) {
      case Outcome::Notice:
        EXPECT_TRUE(Shows(LastMenu(screens), 44, 15, kPrinterOff, kQuestionAttr)) << c.what;
        EXPECT_FALSE(fs::exists(cups.path() / "job.calls")) << c.what << ": lp never started";
        break;
      case Outcome::Refused:
        EXPECT_NE(LastText(run).find("Device fault in module IMPRIME  at address"),
                  std::string::npos)
            << c.what;
        break;
      case Outcome::Printed: {
        EXPECT_EQ(test::ReadWholeFile(cups.path() / "job.calls"), "-s -t Fichalia -d Office\n");
        // Text for the queue: UTF-8, without the double-width control byte.
        std::string text = OneRecordBytes(id, records[0]);
        std::erase(text, '\x0E');
        EXPECT_EQ(test::ReadWholeFile(cups.path() / "job.data"), Cp437ToUtf8Text(text));
        EXPECT_TRUE(AtMenu(LastMenu(screens))) << c.what;
        break;
      }
    }
  }
}

// The real LPT1 layer: a device that refuses the bytes (a full one).
TEST(Printer, FullDeviceIsOutOfPaper) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  PrinterRun run("i" + Answer(Name(1)) + std::string(kAnyKey) + "x");
  run.WriteCatalogue(CatalogueId::QuickDisks, Numbered(CatalogueId::QuickDisks, 1));
  run.PrinterAt("/dev/full");
  ASSERT_EQ(run.Run(), 0);
  const std::string all = LastText(run);
  EXPECT_NE(all.find("Out of paper in module IMPRIME  at address"), std::string::npos);
}

// --- Files -------------------------------------------------------------------------------

TEST(Printer, FileFaultsEndTheProgram) {
  struct Case {
    const char* what;
    std::string keys;
    std::function<void(PrinterRun&)> files;
    const char* error;
    std::string printed;
  };
  const std::vector<Record> games = Numbered(CatalogueId::Games, 2);
  const std::vector<Case> cases = {
      {"missing count file, once its section is chosen", "i" + MenuItem(CatalogueId::Games) + "x",
       [](PrinterRun& run) { run.RemoveFile("CONJUG.CON"); }, "File not found", ""},
      {"missing data file at the look-up", MenuItem(CatalogueId::Games) + Answer("X") + "x",
       [](PrinterRun& run) { run.WriteFile("CONJUG.CON", "2\r\n"); }, "File not found", ""},
      {"missing data file at the print-all", MenuItem(CatalogueId::Games) + kPrintAll + "x",
       [](PrinterRun& run) { run.WriteFile("CONJUG.CON", "2\r\n"); }, "File not found", ""},
      {"data file shorter than its count", MenuItem(CatalogueId::Games) + kPrintAll + "x",
       [&games](PrinterRun& run) {
         run.WriteCatalogue(CatalogueId::Games, games);
         run.WriteFile("CONJUG.CON", "3\r\n");
       },
       "Input past end of file", Expected(CatalogueId::Games, games, {1, 2, FF})},
  };
  for (const Case& c : cases) {
    PrinterRun run(c.keys);
    c.files(run);
    ASSERT_EQ(run.Run(), 0) << c.what;
    EXPECT_EQ(run.Printed().value_or(""), c.printed) << c.what;
    const std::string all = LastText(run);
    EXPECT_NE(all.find(std::string(c.error) + " in module IMPRIME "), std::string::npos)
        << c.what << "\n"
        << all;
  }
}

// --- The menu ----------------------------------------------------------------------------

TEST(Printer, MenuLeftAndRightBeepEscBeepsAndEnds) {
  PrinterRun run(std::string(kLeft) + std::string(kRight) + std::string(kEsc));
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  ASSERT_EQ(screens.size(), 4u);  // Left, Right, Esc, the end
  EXPECT_EQ(screens.back().reason, "exit");
  EXPECT_EQ(run.beeps(), 3);
  EXPECT_FALSE(run.clock_stopped()) << "the end of the program takes the clock away";
  EXPECT_EQ(screens.back().Text(17, 3, 27), "Imprime datos del O. Rápido");
}

TEST(Printer, ExitItemStopsTheClock) {
  PrinterRun run{std::string(kExit)};
  ASSERT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.clock_stopped());
  EXPECT_EQ(run.beeps(), 0);
  EXPECT_EQ(run.Printed(), std::nullopt) << "nothing is sent at the start or the end";
}

}  // namespace
}  // namespace fx
