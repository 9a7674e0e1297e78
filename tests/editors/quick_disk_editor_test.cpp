// QDSKENT run in-process on the test machine: keys as a terminal sends them,
// the catalogue files checked byte for byte, the screen checked cell by cell.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "editors/form.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "tests/editors/editor_run.h"
#include "tests/support/full_disk.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using editor_test::Cells;
using editor_test::EditorRun;
using editor_test::ExpectCells;
using editor_test::Field;
using editor_test::kEnter;
using editor_test::kEsc;
using editor_test::kNo;
using editor_test::kYes;
using editor_test::Quoted;
using editor_test::Typed;

const std::string kCtrlEnter = "\n";
const std::string kTab = "\t";
const std::string kShiftTab = "\x1b[Z";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kPgUp = "\x1b[5~";
const std::string kPgDn = "\x1b[6~";

// Five answers ended with Enter.
std::string Record(std::string_view name, std::string_view type, std::string_view disks,
                   std::string_view cards, std::string_view comment) {
  return Field(name) + Field(type) + Field(disks) + Field(cards) + Field(comment);
}

std::string QuotedRecord(std::string_view name, std::string_view type, std::string_view disks,
                         std::string_view cards, std::string_view comment) {
  return Quoted(name) + Quoted(type) + Quoted(disks) + Quoted(cards) + Quoted(comment);
}

const std::string kRecordKeys = Record("ARKANOID", "Juego", "1 Doble", "VGA", "Muy bueno");
const std::string kRecordLines = QuotedRecord("ARKANOID", "Juego", "1 Doble", "VGA", "Muy bueno");

// QDSKENT over the keys, on a fresh test machine.
EditorRun QuickDiskRun(std::string keys) {
  return EditorRun("QDSKENT", RunQuickDiskEditor, std::move(keys));
}

constexpr std::string_view kCount = "CONRAP.CON";
constexpr std::string_view kData = "RAPIDISC.DAT";

TEST(QuickDiskEditor, FreshInstallationFirstRecordSaved) {
  EditorRun run = QuickDiskRun(kRecordKeys + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);

  EXPECT_EQ(run.ReadFile(kData), kRecordLines);
  EXPECT_EQ(run.ReadFile(kCount), "1\r\n");
  const std::vector<Screen> screens = run.Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.front().Text(33, 64, 3), " 0 ");
  const Screen end = run.Now();
  EXPECT_EQ(end.Text(33, 64, 3), " 1 ");
  EXPECT_EQ(end.Attr(33, 64), 0x0Fu);
  // The screen stays as the program leaves it: the continue question over
  // the save question, the answer in its field.
  EXPECT_EQ(end.Text(43, 5, 39), "* ¿Desea continuar en esta sección? S/N");
  EXPECT_EQ(end.Text(43, 46, 1), "N");
  EXPECT_TRUE(run.clock_stopped());
}

TEST(QuickDiskEditor, FormScreenAtTheFirstQuestion) {
  EditorRun run = QuickDiskRun("x");
  run.WriteFile(kCount, "5\r\n");
  run.Run();  // ends at the end of the keys
  const std::vector<Screen> screens = run.Screens();
  ASSERT_FALSE(screens.empty());
  const Screen& s = screens.front();
  EXPECT_EQ(s.mode, "80x50");
  EXPECT_EQ(s.cursor_row, 16);
  EXPECT_EQ(s.cursor_column, 13);

  const Cells cells[] = {
      // Boxes: corners in the box attribute.
      {3, 7, "╔", 0x02},
      {10, 34, "╝", 0x02},
      {3, 38, "╔", 0x02},
      {10, 73, "╝", 0x02},
      {13, 2, "╔", 0x06},
      {36, 58, "╝", 0x06},
      {13, 62, "╔", 0x04},
      {26, 77, "╝", 0x04},
      {29, 62, "╔", 0x04},
      {36, 77, "╝", 0x04},
      {39, 2, "╔", 0x04},
      {47, 77, "╝", 0x04},
      // Field frames and the count frame.
      {15, 4, "┌", 0x04},
      {17, 55, "┘", 0x04},
      {31, 4, "┌", 0x04},
      {33, 55, "┘", 0x04},
      {32, 63, "┌", 0x09},
      {34, 76, "┘", 0x09},
      // Texts in their colours on black.
      {10, 44, " Información del editor ", 14},
      {3, 41, " ORGANIZADOR RAPIDO DE DISCOS ", 14},
      {6, 41, "Organiza de una manera rápida,", 11},
      {7, 41, "general y breve sus discos.", 11},
      {5, 12, "Fecha: 15/03/94", 15},
      {7, 12, "Hora: ", 15},
      {7, 19, "10:15:31am", 0x0F},
      {13, 20, " TABLA DE INSERCION ", 14},
      {16, 5, "Nombre:", 3},
      {20, 5, "Tipo:", 3},
      {24, 5, "Disco(s) y Densidad:", 3},
      {28, 5, "Tarjeta(s) Gráfica(s):", 3},
      {32, 5, "Breve Comentario:", 3},
      {13, 66, " TECLAS ", 14},
      {15, 64, "ESC:", 15},
      {16, 64, "Pasa de", 11},
      {17, 64, "casilla o", 11},
      {18, 64, "pregunta.", 11},
      {20, 64, "ENTER:", 15},
      {21, 64, "Confirma", 11},
      {22, 64, "inserción.", 11},
      {29, 63, " INFORMACION ", 14},
      {31, 66, "Existe(n)", 11},
      {33, 64, " 5 ", 15},
      {35, 65, "Registro(s).", 11},
      {39, 4, " COMENTARIOS / PREGUNTAS ", 14},
      // The first question's help, and its field open: blank, white on black.
      {41, 7, "Aquí podrá poner, el Nombre del programa o disco que valla ha or-", 9},
      {42, 5, "ganizar, pero teniendo en cuenta que el Nombre del programa ha", 9},
      {43, 5, "catalogar ha de ir siempre en ", 9},
      {43, 35, "Mayúsculas.", 0x84},
      {44, 5, std::string(72, ' '), 0x04},
      {16, 13, std::string(38, ' '), 0x0F},
  };
  ExpectCells(s, cells);

  // The blue background where nothing is drawn, the black shadows, and the
  // rows below the boxes.
  struct Attr {
    int row, column;
    unsigned attr;
  };
  const Attr attrs[] = {{1, 1, 0x90},   {2, 80, 0x90},  {11, 9, 0x00},  {4, 35, 0x00},
                        {37, 4, 0x00},  {37, 60, 0x00}, {27, 79, 0x00}, {48, 4, 0x00},
                        {48, 80, 0x90}, {50, 1, 0x90},  {50, 80, 0x90}, {12, 1, 0x90}};
  for (const Attr& a : attrs) {
    EXPECT_EQ(s.Attr(a.row, a.column), a.attr) << "at " << a.row << "," << a.column;
  }
}

TEST(QuickDiskEditor, CountEditedByHandIsRaisedByOne) {
  EditorRun run = QuickDiskRun(kRecordKeys + kYes + kNo);
  run.WriteFile(kCount, "7\r\n");
  const std::string three = QuotedRecord("A", "b", "c", "d", "e") +
                            QuotedRecord("B", "b", "c", "d", "e") +
                            QuotedRecord("C", "b", "c", "d", "e");
  run.WriteFile(kData, three);
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kCount), "8\r\n");
  EXPECT_EQ(run.ReadFile(kData), three + kRecordLines);
  EXPECT_EQ(run.Screens().front().Text(33, 64, 3), " 7 ");
  EXPECT_EQ(run.Now().Text(33, 64, 3), " 8 ");
}

TEST(QuickDiskEditor, EmptyAnswerAsksTheSameQuestionAgain) {
  // Enter on the untouched name field, then on a field of blanks only.
  EditorRun run =
      QuickDiskRun(std::string(kEnter) + "   " + std::string(kEnter) + kRecordKeys + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kData), kRecordLines);

  // Each time the name is asked again: the field blank at its place, the
  // cursor on its first cell, the help of the first question still shown.
  const std::vector<Screen> screens = run.Screens();
  ASSERT_GT(screens.size(), 6u);
  for (std::size_t index : {std::size_t{1}, std::size_t{5}}) {
    const Screen& again = screens[index];
    EXPECT_EQ(again.Text(16, 13, 38), std::string(38, ' ')) << "screen " << index;
    EXPECT_EQ(again.cursor_row, 16) << "screen " << index;
    EXPECT_EQ(again.cursor_column, 13) << "screen " << index;
    EXPECT_EQ(again.Text(41, 7, 10), "Aquí podrá") << "screen " << index;
    EXPECT_EQ(again.Text(43, 35, 11), "Mayúsculas.") << "screen " << index;
  }
}

TEST(QuickDiskEditor, EscKeepsTheFieldWidthOtherExitKeysTrim) {
  // Esc after typing keeps the blanks up to the width; Esc on an untouched
  // field stores width blanks; Up, Tab and PgDn end a field as Enter does,
  // and leading blanks are kept.
  const std::string keys = Field("ARCADE", kEsc) + std::string(kEsc) + Field("2 Alta  ", kUp) +
                           Field("VGA", kTab) + Field("  bueno", kPgDn) + kYes + kNo;
  EditorRun run = QuickDiskRun(keys);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kData), QuotedRecord("ARCADE" + std::string(32, ' '), std::string(43, ' '),
                                              "2 Alta", "VGA", "  bueno"));
}

TEST(QuickDiskEditor, EveryExitKeyButEscActsAsEnter) {
  for (std::string_view exit_key :
       {kEnter, kCtrlEnter, kTab, kShiftTab, kUp, kDown, kPgUp, kPgDn}) {
    const std::string keys = Field("NAME ", exit_key) + Field("Type ", exit_key) +
                             Field("Disks ", exit_key) + Field("Cards ", exit_key) +
                             Field("Note ", exit_key) + kYes + kNo;
    EditorRun run = QuickDiskRun(keys);
    run.WriteFile(kCount, "0\r\n");
    ASSERT_EQ(run.Run(), 0) << "exit key " << testing::PrintToString(std::string(exit_key));
    EXPECT_EQ(run.ReadFile(kData), QuotedRecord("NAME", "Type", "Disks", "Cards", "Note"))
        << "exit key " << testing::PrintToString(std::string(exit_key));
  }
}

TEST(QuickDiskEditor, NameRefusesLowerCaseTheOtherFieldsTakeIt) {
  // Lower-case letters and the double quote beep and are not taken.
  const std::string keys =
      Field("Ab\"c-1") + Field("Ab\"c-1") + Field("xy") + Field("zw") + Field("ok") + kYes + kNo;
  EditorRun run = QuickDiskRun(keys);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kData), QuotedRecord("A-1", "Abc-1", "xy", "zw", "ok"));
  EXPECT_EQ(run.beeps(), 4);  // b, c and the quote in the name; the quote in the type
}

TEST(QuickDiskEditor, SaveQuestionAnswers) {
  struct Case {
    std::string answer_keys;
    bool saved;
  };
  const Case cases[] = {
      {Field("S"), true},           {Field("s"), true},
      {Field("S", kEsc), true},     // a letter left with Esc counts as typed
      {kEnter + Field("S"), true},  // empty asks again
      {Field("N"), false},          {Field("n"), false},
      {std::string(kEsc), false},  // the blank that Esc leaves
      {kEnter + Field("n"), false},
  };
  for (const Case& c : cases) {
    EditorRun run = QuickDiskRun(kRecordKeys + c.answer_keys + kNo);
    run.WriteFile(kCount, "0\r\n");
    const std::string shown = testing::PrintToString(c.answer_keys);
    ASSERT_EQ(run.Run(), 0) << "answer " << shown;
    EXPECT_EQ(run.ReadFile(kCount), c.saved ? "1\r\n" : "0\r\n") << "answer " << shown;
    EXPECT_EQ(run.HasFile(kData), c.saved) << "answer " << shown;
    EXPECT_EQ(run.Now().Text(33, 64, 3), c.saved ? " 1 " : " 0 ") << "answer " << shown;
  }
}

TEST(QuickDiskEditor, SaveQuestionFrameAndPrompt) {
  EditorRun run = QuickDiskRun(kRecordKeys + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  // The screen at the save question's first key: the help box redrawn
  // empty, the frame and the prompt, the cursor in the one-character field.
  const std::size_t save_key = kRecordKeys.size();
  ASSERT_GT(screens.size(), save_key);
  const Screen& save = screens[save_key];
  EXPECT_EQ(save.Text(41, 7, 10), std::string(10, ' '));
  EXPECT_EQ(
      save.Text(42, 4, 65), "┌" + [] {
        std::string line;
        for (int i = 0; i < 63; ++i) line += "─";
        return line;
      }() + "┐");
  EXPECT_EQ(save.Attr(42, 4), 0x09u);
  EXPECT_EQ(save.Text(43, 5, 21), "* ¿Desea guardar? S/N");
  EXPECT_EQ(save.Attr(43, 5), 0x0Bu);
  EXPECT_EQ(save.Attr(43, 28), 0x0Fu);
  EXPECT_EQ(save.cursor_row, 43);
  EXPECT_EQ(save.cursor_column, 28);
}

TEST(QuickDiskEditor, ContinueQuestionAnswers) {
  struct Case {
    std::string answer_keys;
    bool goes_on;
  };
  const Case cases[] = {
      {Field("S"), true},  {Field("s"), true},         {Field("N"), false},
      {Field("n"), false}, {std::string(kEsc), false}, {kEnter + Field("N"), false},
  };
  for (const Case& c : cases) {
    const std::string second =
        c.goes_on ? Record("SECOND", "b", "c", "d", "e") + kYes + kNo : std::string();
    EditorRun run = QuickDiskRun(kRecordKeys + kYes + c.answer_keys + second);
    run.WriteFile(kCount, "0\r\n");
    const std::string shown = testing::PrintToString(c.answer_keys);
    ASSERT_EQ(run.Run(), 0) << "answer " << shown;
    EXPECT_EQ(run.ReadFile(kCount), c.goes_on ? "2\r\n" : "1\r\n") << "answer " << shown;
    EXPECT_EQ(run.ReadFile(kData),
              c.goes_on ? kRecordLines + QuotedRecord("SECOND", "b", "c", "d", "e") : kRecordLines)
        << "answer " << shown;
    EXPECT_TRUE(run.clock_stopped()) << "answer " << shown;
  }
}

TEST(QuickDiskEditor, GoingOnRebuildsTheWholeScreen) {
  EditorRun run =
      QuickDiskRun(kRecordKeys + kYes + kYes + Record("SECOND", "b", "c", "d", "e") + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  const std::size_t second_record = kRecordKeys.size() + kYes.size() * 2;
  ASSERT_GT(screens.size(), second_record);
  const Screen& first = screens[0];
  const Screen& again = screens[second_record];
  // The same screen as at the start, with the count read again.
  EXPECT_EQ(again.Text(33, 64, 3), " 1 ");
  for (int row = 1; row <= 50; ++row) {
    if (row == 7) continue;  // the clock runs on
    const std::string expected =
        row == 33 ? first.rows[row - 1].substr(0, 63) : first.rows[row - 1];
    const std::string actual = row == 33 ? again.rows[row - 1].substr(0, 63) : again.rows[row - 1];
    EXPECT_EQ(actual, expected) << "row " << row;
    EXPECT_EQ(again.attributes[row - 1], first.attributes[row - 1]) << "row " << row;
  }
  EXPECT_EQ(again.cursor_row, 16);
  EXPECT_EQ(again.cursor_column, 13);
}

TEST(QuickDiskEditor, MissingCountFileEndsWithTheFormDrawnUpToTheKeyHints) {
  EditorRun run = QuickDiskRun("x");  // the key that FatalError waits for
  ASSERT_EQ(run.Run(), 0);
  const Screen end = run.Now();
  EXPECT_EQ(end.Text(22, 64, 10), "inserción.");
  // The count box has no title yet, so its top border runs through.
  EXPECT_EQ(end.Text(29, 63, 13), "═════════════");
  std::string all;
  for (const std::string& row : end.rows) all += row + "\n";
  EXPECT_NE(all.find("File not found in module QDSKENT"), std::string::npos) << all;
  EXPECT_FALSE(run.HasFile(kData));
  EXPECT_FALSE(run.HasFile(kCount));
}

TEST(QuickDiskEditor, EmptyCountFileEndsAtStart) {
  EditorRun run = QuickDiskRun("x");
  run.WriteFile(kCount, "");
  ASSERT_EQ(run.Run(), 0);
  std::string all;
  for (const std::string& row : run.Now().rows) all += row + "\n";
  EXPECT_NE(all.find("Input past end of file in module QDSKENT"), std::string::npos) << all;
  EXPECT_EQ(run.ReadFile(kCount), "");
}

TEST(QuickDiskEditor, DataFileThatCannotBeWrittenLeavesTheCountAlone) {
  // RAPIDISC.DAT a folder: the append fails, the program ends, and the
  // count, written only after the data, stays.
  EditorRun run = QuickDiskRun(kRecordKeys + kYes + kNo + "x");
  run.WriteFile(kCount, "0\r\n");
  run.MakeFolder(kData);
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kCount), "0\r\n");
  std::string all;
  for (const std::string& row : run.Now().rows) all += row + "\n";
  EXPECT_NE(all.find("in module QDSKENT"), std::string::npos) << all;
}

TEST(QuickDiskEditor, FullDiskDuringTheSaveKeepsBothFiles) {
  // The data file is made larger than everything else the run writes (the
  // test machine's screens), so that only the record's append meets the
  // limit.
  const std::string three = QuotedRecord("A", "b", "c", "d", "e") +
                            QuotedRecord("B", "b", "c", "d", "e") +
                            QuotedRecord("C", "b", "c", "d", std::string(8 << 20, 'x'));
  EditorRun run = QuickDiskRun(kRecordKeys + kYes + kNo + "x");
  run.WriteFile(kCount, "3\r\n");
  run.WriteFile(kData, three);
  int status = -1;
  {
    FullDiskAt full(three.size() + 20);
    status = run.Run();
  }
  EXPECT_EQ(status, 0);
  std::string all;
  for (const std::string& row : run.Now().rows) all += row + "\n";
  EXPECT_NE(all.find("Disk full in module QDSKENT"), std::string::npos) << all;
  EXPECT_EQ(run.ReadFile(kCount), "3\r\n");
  EXPECT_TRUE(run.ReadFile(kData) == three) << "the data file changed";
}

}  // namespace
}  // namespace fx
