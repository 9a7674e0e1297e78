// LOANENT run in-process on the test machine: the catalogue files checked
// byte for byte, the screens cell by cell, and what each field takes and
// refuses.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "editors/form.h"
#include "platform/cp437.h"
#include "tests/editors/editor_run.h"

namespace fx {
namespace {

using editor_test::Cells;
using editor_test::EditorRun;
using editor_test::ExpectCells;
using editor_test::Field;
using editor_test::Fields;
using editor_test::kEnter;
using editor_test::kEsc;
using editor_test::KeysBefore;
using editor_test::kNo;
using editor_test::kYes;
using editor_test::QuotedLines;

using Answers = std::array<std::string, 15>;

constexpr std::string_view kCount = "DISPRES.CON";
constexpr std::string_view kData = "DISPRES.DAT";

// One answer per question: name, address, telephone, five lent programs (4 to 8) and seven notes
// (9 to 15). Each has to pass its field's own filter without a beep, so the name is in capitals
// and the eighth answer has no digit. The blanks that open the ninth show that leading blanks are
// stored.
const Answers kAnswers = {
    "JUAN PEREZ",
    "C/ Mayor, 3",
    "91 555 12 34",
    "Lemmings 2",
    "Monkey Island",
    "Doom",
    "Civilization",
    "Dune",
    "  Los devolvera",
    "en Navidad",
    "c",
    "d",
    "e",
    "f",
    "g",
};

// Leaves the count file to the caller: without it the run ends in an error before the first
// question, so a test writes kCount before Run.
EditorRun LoanRun(std::string keys) { return EditorRun("LOANENT", RunLoanEditor, std::move(keys)); }

TEST(LoanEditor, FreshInstallationFirstRecordSaved) {
  EditorRun run = LoanRun(Fields(kAnswers) + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kData), QuotedLines(kAnswers));
  EXPECT_EQ(run.ReadFile(kCount), "1\r\n");
  EXPECT_EQ(run.beeps(), 0);

  const std::vector<Screen> screens = run.Screens();
  // screens[n] is the screen after n keys, so the length of the keys typed so far finds the moment
  // a question opens. The check covers the highest index used below, the one after the save
  // answer.
  ASSERT_GT(screens.size(), KeysBefore(kAnswers, 15) + kYes.size());
  EXPECT_EQ(screens.front().Text(15, 64, 3), " 0 ");
  // The save question in the help box redrawn empty, without a frame.
  const Screen& save = screens[KeysBefore(kAnswers, 15)];
  EXPECT_EQ(save.Text(44, 3, 74), std::string(74, ' '));
  EXPECT_EQ(save.Text(46, 3, 74), std::string(74, ' '));
  EXPECT_EQ(save.Text(45, 3, 25), "  * ¿Desea guardar? S/N  ");
  EXPECT_EQ(save.Attr(45, 5), 11u);
  EXPECT_EQ(save.cursor_row, 45);
  // The question's 25 cells start at column 3 and end at 27, so the answer is typed at 28.
  EXPECT_EQ(save.cursor_column, 28);
  const Screen& go_on = screens[KeysBefore(kAnswers, 15) + kYes.size()];
  EXPECT_EQ(go_on.Text(45, 5, 39), "* ¿Desea continuar en esta sección? S/N");
  EXPECT_EQ(go_on.cursor_row, 45);
  EXPECT_EQ(go_on.cursor_column, 46);
  // The count on the form has already gone from 0 to 1 when the editor asks whether to go on.
  EXPECT_EQ(go_on.Text(15, 64, 3), " 1 ");
  EXPECT_EQ(run.Now().Text(45, 46, 1), "N");
  EXPECT_TRUE(run.clock_stopped());
}

// The first screen is taken before any key is read, so it shows the whole form with the first
// question open. The single key only lets the run get that far, and the exit status is not checked
// because the keys run out in mid-form.
TEST(LoanEditor, FormScreenAtTheFirstQuestion) {
  EditorRun run = LoanRun("x");
  run.WriteFile(kCount, "12\r\n");
  run.Run();  // ends at the end of the keys
  const std::vector<Screen> screens = run.Screens();
  ASSERT_FALSE(screens.empty());
  const Screen& s = screens.front();
  EXPECT_EQ(s.mode, "80x50");
  EXPECT_EQ(s.cursor_row, 13);
  EXPECT_EQ(s.cursor_column, 26);

  // The date and time are compared as fixed texts, so the test machine's clock has to read the
  // same in every run. The count is printed with a blank on each side, which makes " 12 " four
  // cells wide. In the help, the text before the highlighted word has 54 cells from column 4, so
  // that word starts at 58.
  std::vector<Cells> cells = {
      // The boxes of the games form.
      {3, 7, "╔", 0x02},
      {8, 34, "╝", 0x02},
      {3, 38, "╔", 0x02},
      {8, 73, "╝", 0x02},
      {11, 2, "╔", 0x06},
      {19, 58, "╝", 0x06},
      {22, 2, "╔", 0x06},
      {40, 44, "╝", 0x06},
      {35, 48, "╔", 0x04},
      {40, 77, "╝", 0x04},
      {11, 62, "╔", 0x04},
      {18, 77, "╝", 0x04},
      {22, 48, "╔", 0x06},
      {32, 77, "╝", 0x06},
      {43, 2, "╔", 0x04},
      {47, 77, "╝", 0x04},
      {14, 63, "┌", 0x09},
      {16, 76, "┘", 0x09},
      {8, 44, " Información del editor ", 14},
      {3, 47, " DISCOS PRESTADOS ", 14},
      {4, 40, std::string(33, ' '), 0x02},
      {5, 40, "Le mantiene siempre al corriente", 11},
      {6, 40, "de los discos que preste.", 11},
      {5, 12, "Fecha: 15/03/94", 15},
      {6, 12, "Hora: ", 15},
      {6, 19, "10:15:31am", 0x0F},
      {11, 21, " DATOS DEL SUJETO ", 14},
      {22, 15, " DISCOS PRESTADOS ", 14},
      {22, 57, " OBSERVACIONES ", 14},
      {35, 59, " TECLAS ", 14},
      {13, 4, "Nombre de la persona:", 3},
      {15, 4, "Dirección:", 3},
      {17, 4, "Teléfono:", 3},
      {38, 50, "ESC:", 15},
      {38, 57, "Pasa de pregunta.", 11},
      {37, 50, "ENTER:", 15},
      {37, 57, "Confirma inserción.", 11},
      {11, 63, " INFORMACION ", 14},
      {13, 66, "Existe(n)", 11},
      {15, 64, " 12 ", 15},
      {17, 65, "Registro(s).", 11},
      {43, 4, " COMENTARIOS / PREGUNTAS ", 14},
      // The first question's help, printed at the start, and its field open.
      {45, 4, "En este apartado deberá poner el nombre de la persona a la que la ha", 9},
      {46, 4, "prestado sus discos, el nombre lo tendrá que poner en ", 9},
      {46, 58, "MAYUSCULAS", 0x84},
      {44, 3, std::string(74, ' '), 0x04},
      {13, 26, std::string(31, ' '), 0x0F},
  };
  // Each lent-program line in its frame, between a right-pointing and a
  // left-pointing triangle; the rows between the frames stay in the box.
  for (int row : {25, 28, 31, 34, 37}) {
    // A top border of 41 cells: a corner at column 3, 39 dashes and a corner at 43. The dash is
    // several bytes in UTF-8, so std::string's count-and-char constructor cannot repeat it and a
    // loop builds the line.
    cells.push_back({row - 1, 3,
                     "┌" +
                         [] {
                           std::string line;
                           for (int i = 0; i < 39; ++i) line += "─";
                           return line;
                         }() +
                         "┐",
                     0x05});
    cells.push_back({row, 3, "│", 0x05});
    cells.push_back({row, 4, "►", 0x08});
    // The 37 blanks are the 35 cells of the answer, columns 6 to 40, and one blank beside each
    // triangle.
    cells.push_back({row, 5, std::string(37, ' '), 0x05});
    cells.push_back({row, 42, "◄", 0x08});
    cells.push_back({row, 43, "│", 0x05});
    cells.push_back({row + 1, 3, "└", 0x05});
    cells.push_back({row + 1, 43, "┘", 0x05});
  }
  // Seven marks, as many as there are note questions.
  for (int row = 24; row <= 30; ++row) cells.push_back({row, 50, "æ", 11});
  ExpectCells(s, cells);
  // The marks are the glyphs of the bytes 10h, 11h and 91h.
  EXPECT_EQ(Utf8ToCp437(s.Text(25, 4, 1)), "\x10");
  EXPECT_EQ(Utf8ToCp437(s.Text(37, 42, 1)), "\x11");
  EXPECT_EQ(Utf8ToCp437(s.Text(30, 50, 1)), "\x91");
  // Under the last frame the box is empty.
  EXPECT_EQ(s.Text(39, 3, 41), std::string(41, ' '));
}

TEST(LoanEditor, HelpOfTheFirstLineStaysForTheLinesAfterIt) {
  // The first help stands in the help box drawn with the screen; the address,
  // telephone, first lent program and first note redraw it with their own;
  // the other questions leave it as it is.
  const std::array<std::size_t, 15> help_of = {0, 1, 2, 3, 3, 3, 3, 3, 8, 8, 8, 8, 8, 8, 8};
  // Indexed by the question that owns the help, not by the one being asked. Only entries 0, 1, 2,
  // 3 and 8 are looked up through help_of; the others stay empty and are not read.
  const std::array<std::string_view, 15> first_words = {
      "En este apartado deberá poner el nombre de la persona",
      "Aquí deberá de poner, la dirección",
      "Para mayor seguridad",
      "Aquí es donde usted podrá poner el nombre de los programas",
      "",
      "",
      "",
      "",
      "En este apartado podrá poner sus observaciones",
  };
  const EditorForm& form = LoanEditorForm();
  EditorRun run = LoanRun(Fields(kAnswers) + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  for (std::size_t q = 0; q < form.questions.size(); ++q) {
    const std::string who = "question " + std::to_string(q + 1);
    const std::size_t at = KeysBefore(kAnswers, q);
    ASSERT_GT(screens.size(), at) << who;
    const Screen& s = screens[at];
    const FormQuestion& question = form.questions[q];
    EXPECT_EQ(s.cursor_row, question.row) << who;
    EXPECT_EQ(s.cursor_column, question.column) << who;
    EXPECT_EQ(s.Text(question.row, question.column, question.width),
              std::string(static_cast<std::size_t>(question.width), ' '))
        << who;

    const std::size_t owner = help_of[q];
    const std::string_view words = first_words[owner];
    // Checked against words written out in this test, because the loop below takes its expected
    // text from the form itself and would accept a wrong text there.
    EXPECT_EQ(s.Text(45, 4, static_cast<int>(Utf8ToCp437(words).size())), words) << who;
    for (int row : {45, 46}) {
      // Builds the row in CP437, one byte per cell, so that a column turns into an offset: column
      // 3 is offset 0 and column 58 is offset 55. Several pieces of help can share a row. Cells
      // that no piece covers have to be blank, so remains of an earlier help fail too.
      std::string expected(74, ' ');
      for (const FormText& line : form.questions[owner].help) {
        if (line.row != row) continue;
        const std::string bytes = Utf8ToCp437(line.text);
        expected.replace(static_cast<std::size_t>(line.column - 3), bytes.size(), bytes);
      }
      EXPECT_EQ(Utf8ToCp437(s.Text(row, 3, 74)), expected) << who << " row " << row;
    }
  }
}

// Each refused key beeps once and is dropped, and the rest of the answer goes on. "Ana Gil" loses
// n, a, i and l, which leaves "A G" and four beeps. "Doom 2" in question 8 loses its digit, and
// the blank before it is not stored either, since Enter drops trailing blanks.
TEST(LoanEditor, FieldsTakeOnlyTheirSetAndWidth) {
  struct Case {
    std::size_t question;  // from 1
    std::string typed;
    std::string stored;
    int beeps;
  };
  const Case cases[] = {
      // The person's name in capitals; the address, telephone and notes
      // take lower case.
      {1, "Ana Gil", "A G", 4},
      {1, "ANA \"LA\" GIL", "ANA LA GIL", 2},
      {2, "c/ luna 5", "c/ luna 5", 0},
      {3, "tel. (91) 555", "tel. (91) 555", 0},
      {9, "ojo: 2 discos", "ojo: 2 discos", 0},
      {15, "vuelve el 3", "vuelve el 3", 0},
      // The first four lent-program lines take digits, the fifth none.
      {4, "Doom 2", "Doom 2", 0},
      {7, "SimCity 2000", "SimCity 2000", 0},
      {8, "Doom 2", "Doom", 1},
      {8, "Dune II", "Dune II", 0},
      {8, "3D Tetris", "D Tetris", 1},
      // Widths.
      {1, std::string(32, 'P'), std::string(31, 'P'), 1},
      {2, std::string(43, 'a'), std::string(42, 'a'), 1},
      {3, std::string(44, '5'), std::string(43, '5'), 1},
      {4, std::string(36, 'l'), std::string(35, 'l'), 1},
      {8, std::string(36, 'l'), std::string(35, 'l'), 1},
      {9, std::string(24, 'n'), std::string(23, 'n'), 1},
      {10, std::string(25, 'n'), std::string(24, 'n'), 1},
  };
  // Every case is a full run on a new machine with one answer changed. The usual answers do not
  // beep, so the run's total belongs to the answer under test.
  for (const Case& c : cases) {
    Answers answers = kAnswers;
    std::string keys;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      keys += i + 1 == c.question ? Field(c.typed) : Field(answers[i]);
    }
    answers[c.question - 1] = c.stored;
    EditorRun run = LoanRun(keys + kYes + kNo);
    run.WriteFile(kCount, "0\r\n");
    const std::string who = "question " + std::to_string(c.question) + " typed \"" + c.typed + "\"";
    ASSERT_EQ(run.Run(), 0) << who;
    EXPECT_EQ(run.ReadFile(kData), QuotedLines(answers)) << who;
    EXPECT_EQ(run.beeps(), c.beeps) << who;
  }
}

// Esc ends a field as Enter does, but stores its full width with the trailing blanks, and it
// accepts a field left blank. The stored lengths are therefore the widths: 35 for a lent program,
// 23 for the first note and 24 for the later ones.
TEST(LoanEditor, EveryLentLineIsAskedEscStoresTheBlanks) {
  // One lent program: Esc on the four lines not needed, and on the notes
  // after the first.
  Answers answers = kAnswers;
  std::string keys;
  for (std::size_t i = 0; i < 4; ++i) keys += Field(answers[i]);
  for (std::size_t i = 4; i < 8; ++i) {
    keys += kEsc;
    answers[i] = std::string(35, ' ');
  }
  // Text typed before Esc is kept: 8 letters and blanks, then 15 blanks up to the width of 23.
  keys += Field("Le llamo", kEsc);
  answers[8] = "Le llamo" + std::string(15, ' ');
  for (std::size_t i = 9; i < 15; ++i) {
    keys += kEsc;
    answers[i] = std::string(24, ' ');
  }
  EditorRun run = LoanRun(keys + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kData), QuotedLines(answers));

  // The first lent program stands between its triangles.
  const std::vector<Screen> screens = run.Screens();
  // The keys differ from kAnswers only from the fifth question on, so KeysBefore still finds the
  // screen where that question opens.
  ASSERT_GT(screens.size(), KeysBefore(kAnswers, 4));
  const Screen& s = screens[KeysBefore(kAnswers, 4)];
  EXPECT_EQ(s.Text(25, 3, 41), "│► Lemmings 2" + std::string(26, ' ') + "◄│");
}

// An answer that is empty or all blanks is not accepted with Enter. The first Enter is key 1; two
// blanks and the second Enter are keys 2 to 4. Screens 1 and 4 thus show the question opened
// again, with the cursor back at the start of a blank field. The real answers follow, and nothing
// of the refused ones reaches the record.
TEST(LoanEditor, EmptyAnswerAsksAgainWithTheHelpShown) {
  Answers answers = kAnswers;
  std::string keys = kEnter + "  " + kEnter;
  keys += Fields(answers);
  EditorRun run = LoanRun(keys + kYes + kNo);
  run.WriteFile(kCount, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kData), QuotedLines(answers));
  const std::vector<Screen> screens = run.Screens();
  for (std::size_t at : {std::size_t{1}, std::size_t{4}}) {
    ASSERT_GT(screens.size(), at);
    EXPECT_EQ(screens[at].cursor_row, 13) << "screen " << at;
    EXPECT_EQ(screens[at].cursor_column, 26) << "screen " << at;
    EXPECT_EQ(screens[at].Text(13, 26, 31), std::string(31, ' ')) << "screen " << at;
    EXPECT_EQ(screens[at].Text(46, 58, 10), "MAYUSCULAS") << "screen " << at;
  }
}

// The form is drawn in build order and the count is read on the way. What comes before that step
// is on the screen, such as the key hints and the triangles. The title of the count box comes
// after it, so the 13 cells where it would stand still show the border. The run ends with status 0
// all the same, and no data file is created.
TEST(LoanEditor, MissingCountFileEndsWithTheFormDrawnUpToTheKeyHints) {
  EditorRun run = LoanRun("x");  // the key that FatalError waits for
  ASSERT_EQ(run.Run(), 0);
  const Screen end = run.Now();
  const std::string all = EditorRun::AllText(end);
  EXPECT_NE(all.find("File not found in module LOANENT"), std::string::npos) << all;
  EXPECT_EQ(end.Text(11, 63, 13), "═════════════");
  EXPECT_EQ(end.Text(37, 57, 19), "Confirma inserción.");
  EXPECT_EQ(end.Text(37, 42, 1), "◄");
  EXPECT_FALSE(run.HasFile(kData));
}

// The count is read despite the blanks around it and the missing line end, and is written back in
// the usual form. It is raised from the number in the file, not worked out from the records: the
// data file holds one record while the count says 7, and the result is 8.
TEST(LoanEditor, CountEditedByHandIsRaisedByOne) {
  EditorRun run = LoanRun(Fields(kAnswers) + kYes + kNo);
  run.WriteFile(kCount, " 7 ");
  run.WriteFile(kData, QuotedLines(kAnswers));
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kCount), "8\r\n");
  // The new record is appended, and the one already there stays as it was.
  EXPECT_EQ(run.ReadFile(kData), QuotedLines(kAnswers) + QuotedLines(kAnswers));
  EXPECT_EQ(run.Screens().front().Text(15, 64, 3), " 7 ");
  EXPECT_EQ(run.Now().Text(15, 64, 3), " 8 ");
}

}  // namespace
}  // namespace fx
