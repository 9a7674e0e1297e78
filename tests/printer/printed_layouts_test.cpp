// The printer device's column, tab and width rules, and the printed layouts
// byte for byte, without a program around them.
#include "printer/printed_layouts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "printer_testing.h"

namespace fx {
namespace {

using namespace printer_testing;

// A device whose writer keeps every write, and a printer that is ready.
struct Recorder {
  std::vector<std::string> writes;
  // The writer captures this, so a Recorder must stay where it was built: a copy would still write
  // into the first one's list. The bytes are copied into a string because the view need not
  // outlive the call. A status of 0 means ready.
  PrinterDevice device{[this](std::string_view bytes) {
                         writes.emplace_back(bytes);
                         return DosError::None;
                       },
                       [] { return 0; }};
  std::string All() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }
};

// TabTo counts columns from 1 and column() from 0, so TabTo(10) at the line start sends nine
// blanks and leaves column() at 9.
TEST(PrinterDevice, ColumnTabAndWidthRules) {
  struct Case {
    const char* what;
    std::function<void(PrinterDevice&)> send;
    std::string bytes;
    int column;
  };
  const std::vector<Case> cases = {
      {"tab from the line start", [](PrinterDevice& p) { p.TabTo(10); }, Blanks(9), 9},
      {"tab to where it is sends nothing",
       [](PrinterDevice& p) {
         p.Send("abcd");
         p.TabTo(5);
       },
       "abcd", 4},
      {"tab to a column passed starts a new line",
       [](PrinterDevice& p) {
         // Six columns are used, so column 3 can only be reached on a new line, with two blanks.
         p.Send("abcdef");
         p.TabTo(3);
       },
       "abcdef\r\n  ", 2},
      {"shift out and form feed take no column",
       [](PrinterDevice& p) {
         // The line feed takes no column either, so the full nine blanks follow.
         p.Send("\x0E\x0C\n");
         p.TabTo(10);
       },
       "\x0E\x0C\n" + Blanks(9), 9},
      {"CR sets the column to 0",
       [](PrinterDevice& p) {
         p.Send("abc\r");
         p.TabTo(3);
       },
       "abc\r  ", 2},
      {"backspace takes one column, never below 0",
       [](PrinterDevice& p) {
         // The first backspace stays at 0, ab goes to 2 and the second backspace back to 1, so
         // TabTo(4) needs two blanks.
         p.Send("\bab\b");
         p.TabTo(4);
       },
       "\bab\b  ", 3},
      {"high bytes take one column each",
       [](PrinterDevice& p) {
         p.Send("\xA4\xB1");
         p.TabTo(4);
       },
       "\xA4\xB1 ", 3},
      {"the 80th column ends the line at once",
       [](PrinterDevice& p) { p.Send(std::string(81, 'x')); }, std::string(80, 'x') + "\r\nx", 1},
      {"79 columns do not", [](PrinterDevice& p) { p.Send(std::string(79, 'x')); },
       std::string(79, 'x'), 79},
      {"a label is converted to code page 437", [](PrinterDevice& p) { p.SendText("Compañia ▒"); },
       "Compa\xA4ia \xB1", 10},
  };
  for (const Case& c : cases) {
    // Every case runs on two devices. The first needs EndLine, since an unfinished line is held
    // back; the second is left unfinished, since a line end would reset the column to be checked.
    Recorder printer;
    c.send(printer.device);
    printer.device.EndLine();
    EXPECT_EQ(printer.All(), c.bytes + "\r\n") << c.what;
    Recorder again;
    c.send(again.device);
    EXPECT_EQ(again.device.column(), c.column) << c.what;
  }
}

// Bytes go out line by line, each line in one write with its CR LF.
TEST(PrinterDevice, EachLineIsOneWrite) {
  Recorder printer;
  printer.device.TabTo(6);
  printer.device.SendText("Nombre: ");
  printer.device.Send("X");
  // The tab, the label and the value are still held in the device: the writer sees nothing until
  // the line ends.
  EXPECT_TRUE(printer.writes.empty());
  printer.device.EndLine();
  PrintFormFeedLine(printer.device);
  PrintEmptyLine(printer.device);
  EXPECT_EQ(printer.writes, (std::vector<std::string>{"     Nombre: X\r\n", "\f\r\n", "\r\n"}));
}

TEST(PrintRecord, EachLayoutInBothForms) {
  for (const CatalogueId id :
       {CatalogueId::QuickDisks, CatalogueId::Games, CatalogueId::Utilities}) {
    const Record record = RecordOf(id, "NOMBRE");
    Recorder one;
    PrintRecord(one.device, id, record, PrintForm::OneRecord);
    EXPECT_EQ(one.All(), OneRecordBytes(id, record)) << static_cast<int>(id);
    Recorder all;
    PrintRecord(all.device, id, record, PrintForm::PrintAll);
    EXPECT_EQ(all.All(), PrintAllBytes(id, record)) << static_cast<int>(id);
    // The layout has to finish its last line, or the next record of a print-all would start in
    // mid-line.
    EXPECT_EQ(all.device.column(), 0);
  }
}

// One write is one line, so the writes can be counted. The name is kept short because a wrapped
// line would add a write. The print-all form is one line longer for games and utilities and the
// same for quick disks.
TEST(PrintRecord, LineCounts) {
  struct Case {
    CatalogueId id;
    PrintForm form;
    std::size_t lines;
  };
  for (const Case& c : std::vector<Case>{{CatalogueId::QuickDisks, PrintForm::OneRecord, 6},
                                         {CatalogueId::QuickDisks, PrintForm::PrintAll, 6},
                                         {CatalogueId::Games, PrintForm::OneRecord, 27},
                                         {CatalogueId::Games, PrintForm::PrintAll, 28},
                                         {CatalogueId::Utilities, PrintForm::OneRecord, 27},
                                         {CatalogueId::Utilities, PrintForm::PrintAll, 28}}) {
    Recorder printer;
    PrintRecord(printer.device, c.id, RecordOf(c.id, "N"), c.form);
    EXPECT_EQ(printer.writes.size(), c.lines) << static_cast<int>(c.id);
  }
}

// Gives the lines of the one-record form, numbered from 0 and each with its CR LF. The tests below
// pick lines by that number.
std::vector<std::string> PrintedLines(CatalogueId id, const Record& record) {
  Recorder printer;
  PrintRecord(printer.device, id, record, PrintForm::OneRecord);
  return printer.writes;
}

// Values are sent exactly as stored: blanks that Esc left in an editor field
// stay, an empty value sends nothing but its label (with the label's blanks).
TEST(PrintRecord, ValuesAsStored) {
  Record game = Game("DOOM");
  // Two stored blanks make four in the printed line: one from the label, the two of the value and
  // one before Megas.
  game[GameLines::min_ram_mb] = "  ";
  game[GameLines::genre] = "";
  const std::vector<std::string> lines = PrintedLines(CatalogueId::Games, game);
  EXPECT_EQ(lines[11], Blanks(9) + "Memoria (RAM) m\xA1nima:    Megas\r\n");
  EXPECT_EQ(lines[7], Blanks(9) + "G\x82nero:" + Blanks(13) + "\r\n");
  game[GameLines::min_ram_mb] = "4";
  EXPECT_EQ(PrintedLines(CatalogueId::Games, game)[11],
            Blanks(9) + "Memoria (RAM) m\xA1nima: 4 Megas\r\n");
  // Byte 14 and then exactly nine blanks: the shift-out takes no column.
  EXPECT_EQ(lines[2], "\x0E" + Blanks(9) + "DATOS BASICOS:\r\n");
}

// The widest quick-disk type an editor stores (43) gives a 75-column line:
// no wrap. A longer value from an edited file wraps at 80 columns.
TEST(PrintRecord, LongValues) {
  Record disk = QuickDisk("X");
  disk[QuickDiskLines::program_type] = std::string(43, 'T');
  std::vector<std::string> lines = PrintedLines(CatalogueId::QuickDisks, disk);
  ASSERT_EQ(lines.size(), 6u);
  // Five blanks, the label padded to 27 and 43 letters make 75 columns; the other two bytes are CR
  // LF.
  EXPECT_EQ(lines[1].size(), 75u + 2);
  disk[QuickDiskLines::program_type] = std::string(50, 'T');
  lines = PrintedLines(CatalogueId::QuickDisks, disk);
  ASSERT_EQ(lines.size(), 7u);
  // The value starts after 32 columns, so 48 of its 50 letters reach column 80 and the last two go
  // on a line of their own, making seven writes instead of six.
  EXPECT_EQ(lines[1], Blanks(5) + Padded("Tipo:", 27) + std::string(48, 'T') + "\r\n");
  EXPECT_EQ(lines[2], "TT\r\n");
}

TEST(PrintRecord, LoanedDisksHaveNoLayout) {
  Recorder printer;
  // The record is filled, so the empty output comes from the catalogue and not from missing
  // values.
  PrintRecord(printer.device, CatalogueId::Loans, Record(15, "x"), PrintForm::OneRecord);
  EXPECT_TRUE(printer.writes.empty());
}

}  // namespace
}  // namespace fx
