// GAMEENT and TOOLENT run in-process on the test machine: the catalogue
// files checked byte for byte, the screens cell by cell, and what each field
// takes and refuses.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <set>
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

using Answers = std::array<std::string, 21>;

// What the tests need to drive one editor, so that a test can run the same steps over both. Entry
// i of answers belongs to question i + 1; the last seven are the comment lines.
struct Editor {
  std::string_view module_name;
  void (*run)();
  // A function, not a stored form, so these constants hold just a pointer and the form is fetched
  // when a test calls it.
  const EditorForm& (*form)();
  std::string_view count_file;
  std::string_view data_file;
  Answers answers;  // a record that every field takes as it stands
};

// Each answer fits the character set and width of its field, so a plain run must not beep. The
// first comment line starts with two blanks on purpose: a save that trimmed the front of an answer
// would fail the comparison.
const Editor kGames{
    "GAMEENT",
    RunGameEditor,
    GameEditorForm,
    "CONJUG.CON",
    "COMJUG.DAT",
    {"PRINCE OF PERSIA",
     "Broderbund",
     "Dro Soft",
     "Arcade",
     "286",
     "1",
     "2",
     "Alta",
     "SI",
     "4",
     "EGA, VGA",
     "Adlib",
     "Teclado",
     "Muy Bueno",
     "  Saltos, trampas",
     "y espadas.",
     "3",
     "4",
     "5",
     "6",
     "7"},
};

// Question 4 is the version here, not the genre, and questions 12 and 13 ask about environments
// and hardware, so the answers differ in kind and not just in wording.
const Editor kUtilities{
    "TOOLENT",
    RunUtilityEditor,
    UtilityEditorForm,
    "CONUTI.CON",
    "CONUTI.DAT",
    {"PC TOOLS",
     "Central Point",
     "Erbe",
     "v7.1",
     "386",
     "2",
     "5",
     "Alta",
     "SI",
     "12",
     "VGA",
     "DOS, WINDOWS",
     "Raton, impresora",
     "Excelente",
     "Copias de seguridad",
     "y mas",
     "c",
     "d",
     "e",
     "f",
     "g"},
};

// Each run has its own files, and a test must write the count file before Run; without it the
// editor stops with an error before the first question.
EditorRun RunOf(const Editor& editor, std::string keys) {
  return EditorRun(editor.module_name, editor.run, std::move(keys));
}

TEST(CompleteEditors, FreshInstallationFirstRecordSaved) {
  for (const Editor* editor : {&kGames, &kUtilities}) {
    // The keys answer all 21 questions, then yes to saving and no to continuing, which ends the
    // program normally.
    EditorRun run = RunOf(*editor, Fields(editor->answers) + kYes + kNo);
    run.WriteFile(editor->count_file, "0\r\n");
    ASSERT_EQ(run.Run(), 0) << editor->module_name;

    // Line k is the answer of question k; the kind of program is not stored.
    EXPECT_EQ(run.ReadFile(editor->data_file), QuotedLines(editor->answers)) << editor->module_name;
    EXPECT_EQ(run.ReadFile(editor->count_file), "1\r\n") << editor->module_name;
    const std::vector<Screen> screens = run.Screens();
    ASSERT_FALSE(screens.empty());
    // The first screen is recorded as the first key is read, so it still shows the old count;
    // Now() gives the screen after the run, with the count raised by the save.
    EXPECT_EQ(screens.front().Text(15, 64, 3), " 0 ") << editor->module_name;
    const Screen end = run.Now();
    EXPECT_EQ(end.Text(15, 64, 3), " 1 ") << editor->module_name;
    EXPECT_EQ(end.Attr(15, 64), 0x0Fu) << editor->module_name;
    EXPECT_EQ(end.Text(45, 5, 39), "* ¿Desea continuar en esta sección? S/N")
        << editor->module_name;
    EXPECT_EQ(end.Text(45, 46, 1), "N") << editor->module_name;
    EXPECT_TRUE(run.clock_stopped()) << editor->module_name;
    // Silence confirms that every answer was accepted as typed, so the file comparison above rests
    // on complete fields.
    EXPECT_EQ(run.beeps(), 0) << editor->module_name;
  }
}

TEST(CompleteEditors, EachEditorWritesOnlyItsOwnCatalogue) {
  for (const Editor* editor : {&kGames, &kUtilities}) {
    const Editor* other = editor == &kGames ? &kUtilities : &kGames;
    EditorRun run = RunOf(*editor, Fields(editor->answers) + kYes + kNo);
    run.WriteFile(editor->count_file, "0\r\n");
    // The other catalogue's count file exists as well, so raising the wrong one would change its
    // contents, and a record saved in the wrong place would create the other data file.
    run.WriteFile(other->count_file, "0\r\n");
    ASSERT_EQ(run.Run(), 0) << editor->module_name;
    EXPECT_EQ(run.ReadFile(editor->count_file), "1\r\n") << editor->module_name;
    EXPECT_EQ(run.ReadFile(other->count_file), "0\r\n") << editor->module_name;
    EXPECT_FALSE(run.HasFile(other->data_file)) << editor->module_name;
  }
}

TEST(CompleteEditors, GamesFormScreenAtTheFirstQuestion) {
  EditorRun run = RunOf(kGames, "x");
  // A count of 5 appears in the frame only if it was read from the file; 0 could also be a
  // starting value.
  run.WriteFile(kGames.count_file, "5\r\n");
  run.Run();  // ends at the end of the keys
  const std::vector<Screen> screens = run.Screens();
  ASSERT_FALSE(screens.empty());
  const Screen& s = screens.front();
  EXPECT_EQ(s.mode, "80x50");
  EXPECT_EQ(s.cursor_row, 13);
  EXPECT_EQ(s.cursor_column, 12);

  // Each entry is row, column, text and attribute; colours are written as plain numbers or in hex,
  // so 14 and 0x0E are the same. The date and time can be literal because the test machine
  // supplies them. The 0x84 of MAYUSCULAS is colour 4 with the blink bit 0x80 added.
  const std::vector<Cells> cells = {
      // Boxes: corners in the box attribute.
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
      // The count frame.
      {14, 63, "┌", 0x09},
      {16, 76, "┘", 0x09},
      // Texts in their colours on black.
      {8, 44, " Información del editor ", 14},
      {3, 41, " ORGANIZADOR COMPLETO. JUEGOS ", 14},
      {4, 40, "Cataloga de una manera completa", 11},
      {5, 40, "sus juegos, conteniendo pregun-", 11},
      {6, 40, "apropiadas para catalogarlos.", 11},
      {5, 12, "Fecha: 15/03/94", 15},
      {6, 12, "Hora: ", 15},
      {6, 19, "10:15:31am", 0x0F},
      {11, 23, " DATOS BASICOS ", 14},
      {22, 15, " DATOS TECNICOS ", 14},
      {22, 57, " COMENTARIO ", 14},
      {35, 59, " TECLAS ", 14},
      {13, 4, "Nombre:", 3},
      {15, 4, "Compañia:", 3},
      {15, 31, "Distribuidora:", 3},
      {17, 4, "Clase de programa:", 3},
      {17, 23, "Juego", 15},
      {17, 31, "Género:", 3},
      {24, 4, "Sistema mínimo:", 3},
      {26, 4, "Memoria (RAM) mínima:    Mg.", 3},
      {28, 4, "Discos que ocupa:    Densidad: ", 3},
      {30, 4, "Requiere Disco Duro:    Espacio:     Mg.", 3},
      {32, 4, "Tarjetas Gráficas:", 3},
      {34, 4, "Tarjetas de Sonido:", 3},
      {36, 4, "Control, manejo:", 3},
      {38, 4, "Valoración:", 3},
      {38, 50, "ESC:", 15},
      {38, 57, "Pasa de pregunta.", 11},
      {37, 50, "ENTER:", 15},
      {37, 57, "Confirma inserción.", 11},
      {11, 63, " INFORMACION ", 14},
      {13, 66, "Existe(n)", 11},
      {15, 64, " 5 ", 15},
      {17, 65, "Registro(s).", 11},
      {43, 4, " COMENTARIOS / PREGUNTAS ", 14},
      // The first question's help, and its field open: blank, white on black.
      {45, 4, "En este apartado podrá poner el Nombre del programa ha organizar, pero", 9},
      {46, 4, "acuerdese de que lo ha de poner en", 9},
      {46, 39, "MAYUSCULAS", 0x84},
      {44, 3, std::string(74, ' '), 0x04},
      {13, 12, std::string(38, ' '), 0x0F},
  };
  std::vector<Cells> marks;
  // Rows 24 to 30 are the seven comment lines, questions 15 to 21, each with its mark in front of
  // the field.
  for (int row = 24; row <= 30; ++row) marks.push_back({row, 50, "æ", 11});
  ExpectCells(s, cells, "GAMEENT");
  ExpectCells(s, marks, "GAMEENT");
  // One mark a comment line, no more.
  EXPECT_EQ(s.Text(23, 50, 1), " ");
  EXPECT_EQ(s.Text(31, 50, 1), " ");

  // The blue background where nothing is drawn; the black shadows (to the
  // right and below each box, two columns over).
  struct Attr {
    int row, column;
    unsigned attr;
  };
  // For the box from 3,7 to 8,34 the shadow below lies in row 9 and starts at column 9, so 9,9 is
  // 0x00 while 9,8 is still background 0x90. On its right the shadow takes two columns, so it
  // reaches 9,36. The pairs on either side of such an edge fix where each shadow begins and ends.
  const Attr attrs[] = {
      {1, 1, 0x90},   {2, 80, 0x90},  {9, 9, 0x00},   {9, 36, 0x00},  {9, 75, 0x00},
      {9, 8, 0x90},   {10, 40, 0x90}, {20, 4, 0x00},  {20, 60, 0x00}, {12, 60, 0x00},
      {19, 64, 0x00}, {19, 79, 0x00}, {21, 4, 0x90},  {41, 4, 0x00},  {41, 46, 0x00},
      {33, 79, 0x00}, {23, 79, 0x00}, {34, 50, 0x90}, {41, 50, 0x00}, {41, 79, 0x00},
      {42, 4, 0x90},  {48, 4, 0x00},  {48, 79, 0x00}, {49, 4, 0x90},  {50, 80, 0x90},
      {20, 62, 0x90}, {11, 61, 0x90}, {41, 47, 0x90},
  };
  for (const Attr& a : attrs) {
    EXPECT_EQ(s.Attr(a.row, a.column), a.attr) << "at " << a.row << "," << a.column;
  }
}

TEST(CompleteEditors, UtilitiesScreenDiffersOnlyInItsOwnTexts) {
  EditorRun games = RunOf(kGames, "x");
  // Both runs get the same count and read a single key, so differences between the two screens can
  // come only from the editors' own texts.
  games.WriteFile(kGames.count_file, "5\r\n");
  games.Run();
  EditorRun utilities = RunOf(kUtilities, "x");
  utilities.WriteFile(kUtilities.count_file, "5\r\n");
  utilities.Run();
  const Screen g = games.Screens().front();
  const Screen u = utilities.Screens().front();

  const std::vector<Cells> cells = {
      {3, 38, "╔ ORGANIZADOR COMPLETO. UTILIDADES ╗", 0x02},
      {4, 40, "Organiza, perfectamente todas sus", 11},
      {5, 40, "utilidades, mediante las pregun-", 11},
      {6, 40, "apropiadas.", 11},
      {17, 4, "Clase de programa:", 3},
      {17, 23, "Utilidad", 15},
      {17, 33, "Versión:", 3},
      {34, 4, "Sobre que funciona:", 3},
      {36, 4, "Hardware Op./Necs.:", 3},
      {45, 4, "En este apartado podrá poner el Nombre de la utilidad ha organizar, pero", 9},
  };
  // The title's own cells are the title colour; the corners the box's.
  ExpectCells(u, std::vector<Cells>(cells.begin() + 1, cells.end()), "TOOLENT");
  EXPECT_EQ(u.Text(3, 38, 36), cells[0].text);
  EXPECT_EQ(u.Attr(3, 39), 14u);
  // No rest of the games texts: the title box row 4 and "Género:" are gone.
  EXPECT_EQ(u.Text(17, 31, 2), "  ");
  // "apropiadas." ends at column 50, while the longer games line runs on; the 22 cells from 51 to
  // 72, up to the box edge at 73, must be blank. In row 17 the same holds for columns 31 and 32,
  // because "Versión:" starts two columns after "Género:".
  EXPECT_EQ(u.Text(6, 51, 22), std::string(22, ' '));

  // Everything else is the games form.
  const std::set<int> own_rows = {3, 4, 5, 6, 17, 34, 36, 45};
  for (int row = 1; row <= 50; ++row) {
    // The rows with texts of their own are left out here, and rows 5 and 6 are compared again
    // below for their left half. Rows count from 1 on the screen and from 0 in the vectors, hence
    // the row - 1.
    if (own_rows.count(row)) continue;
    EXPECT_EQ(u.rows[row - 1], g.rows[row - 1]) << "row " << row;
    EXPECT_EQ(u.attributes[row - 1], g.attributes[row - 1]) << "row " << row;
  }
  // Rows 5 and 6 also hold the date and the clock, as in the games form.
  EXPECT_EQ(u.Text(5, 1, 39), g.Text(5, 1, 39));
  EXPECT_EQ(u.Text(6, 1, 39), g.Text(6, 1, 39));
}

TEST(CompleteEditors, EachQuestionOpensAtItsPlaceWithItsHelp) {
  // The first words of each help's first line, in question order; the
  // comment lines 2 to 7 keep the help of the first.
  const std::array<std::string_view, 15> games_help = {
      "En este apartado podrá poner el Nombre del programa",
      "En este apartado podrá poner el nombre de la compañia",
      "Aquí podrá poner la compañia",
      "En este apartado podrá poner el Género",
      "En este apartado podrá poner el Sistema mínimo en el que corre el jue-",
      "Aquí debera poner la cantidad de memoria",
      "En este apartado deberá de poner los discos",
      "Una vez puesto el número de discos que ocupa el juego",
      "Aquí deberá poner si el programa requiere Disco duro",
      "Cuando halla puesto",
      "En este apartado, tendrá que poner las tarjetas gráficas",
      "Aquí debera de poner, las tarjetas de sonido",
      "En esta pregunta deberá, de poner, la manera de control",
      "Esta parte se reserva",
      "Ponga su comentario personal",
  };
  // Starts from the games texts and replaces the ones that differ, so a help shared by both
  // editors is written once. The remaining entries must be the same in the two forms.
  std::array<std::string_view, 15> utilities_help = games_help;
  utilities_help[0] = "En este apartado podrá poner el Nombre de la utilidad";
  utilities_help[1] = "En este apartado podrá poner el nombre del fabricante";
  utilities_help[3] = "En este apartado podrá poner la versión";
  utilities_help[4] = "En este apartado podrá poner el Sistema mínimo en el que corre el pro-";
  utilities_help[7] = "Una vez puesto el número de discos que ocupa la utilidad";
  utilities_help[11] = "Aquí debera de poner, los entornos";
  utilities_help[12] = "Aquí, puede poner el Hardware";

  for (const Editor* editor : {&kGames, &kUtilities}) {
    const auto& expected_help = editor == &kGames ? games_help : utilities_help;
    const EditorForm& form = editor->form();
    EditorRun run = RunOf(*editor, Fields(editor->answers) + kYes + kNo);
    run.WriteFile(editor->count_file, "0\r\n");
    ASSERT_EQ(run.Run(), 0);
    const std::vector<Screen> screens = run.Screens();
    for (std::size_t q = 0; q < form.questions.size(); ++q) {
      const std::string who =
          std::string(editor->module_name) + " question " + std::to_string(q + 1);
      // One screen is recorded for each key read, so the number of keys typed before question q is
      // also the index of the screen on which it opens. For question 2 of the games that is 17:
      // the 16 characters of PRINCE OF PERSIA and the key that closes the field.
      const std::size_t at = KeysBefore(editor->answers, q);
      ASSERT_GT(screens.size(), at) << who;
      const Screen& s = screens[at];
      const FormQuestion& question = form.questions[q];
      EXPECT_EQ(s.cursor_row, question.row) << who;
      EXPECT_EQ(s.cursor_column, question.column) << who;
      EXPECT_EQ(s.Text(question.row, question.column, question.width),
                std::string(static_cast<std::size_t>(question.width), ' '))
          << who;
      // The field's last cell is checked, so a field drawn narrower than the form says would fail
      // here even though its blanks look right.
      EXPECT_EQ(s.Attr(question.row, question.column + question.width - 1), 0x0Fu) << who;

      // The help box holds that help and nothing else: the redraw blanked
      // the longer lines of the help before.
      const FormQuestion& owner = form.questions[std::min<std::size_t>(q, 14)];
      const std::string_view first_words = expected_help[std::min<std::size_t>(q, 14)];
      // The length is taken in CP437, where a character is one byte and fills one cell; in UTF-8
      // the "á" of "podrá" would count as two and the text read from the screen would be too long.
      EXPECT_EQ(s.Text(45, 4, static_cast<int>(Utf8ToCp437(first_words).size())), first_words)
          << who;
      for (int row : {45, 46}) {
        // Builds the row as it must look: 74 blanks for columns 3 to 76, with each help line of
        // that row laid over them. Column 4 becomes offset 1, and replacing as many bytes as the
        // line holds keeps the length at 74. A line longer than the rest of the row would break
        // that, so the help texts must fit.
        std::string expected(74, ' ');
        for (const FormText& line : owner.help) {
          if (line.row != row) continue;
          const std::string bytes = Utf8ToCp437(line.text);
          expected.replace(static_cast<std::size_t>(line.column - 3), bytes.size(), bytes);
        }
        // Compared as CP437 bytes, because the offsets above count cells.
        EXPECT_EQ(Utf8ToCp437(s.Text(row, 3, 74)), expected) << who << " row " << row;
        EXPECT_EQ(s.Attr(row, 4), 9u) << who << " row " << row;
      }
      EXPECT_EQ(s.Text(44, 3, 74), std::string(74, ' ')) << who;
    }
  }
}

TEST(CompleteEditors, CommentLinesKeepTheHelpOfTheFirstUnredrawn) {
  // While comment lines 2 to 7 are asked the help box is not touched: the
  // screens from the first comment line to the last differ only in the
  // comment box.
  EditorRun run = RunOf(kGames, Fields(kGames.answers) + kYes + kNo);
  run.WriteFile(kGames.count_file, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  // Index 14 is the first comment line and 20 the last. The rows compared run from the top edge of
  // the help box down to its shadow in row 48.
  const Screen& first = screens[KeysBefore(kGames.answers, 14)];
  const Screen& last = screens[KeysBefore(kGames.answers, 20)];
  for (int row = 43; row <= 48; ++row) {
    EXPECT_EQ(last.rows[row - 1], first.rows[row - 1]) << "row " << row;
    EXPECT_EQ(last.attributes[row - 1], first.attributes[row - 1]) << "row " << row;
  }
  EXPECT_EQ(last.Text(45, 4, 28), "Ponga su comentario personal");
}

// Types one unusual answer into an otherwise valid record and checks the stored text and the
// number of beeps. A refused character beeps once and is left out, and typing goes on, so in every
// case the beeps equal the characters typed minus those stored.
TEST(CompleteEditors, FieldsTakeOnlyTheirSetAndWidth) {
  struct Case {
    const Editor* editor;
    std::size_t question;  // from 1
    std::string typed;
    std::string stored;
    int beeps;
  };
  // "pc tools1" loses seven lower-case letters and leaves " 1" with 7 beeps. "Doble densidad" has
  // 14 characters for a field of 8, so "Doble de" is kept and the last six beep. The long runs of
  // one letter are one character over the width: question 4 takes 18 in the games and 15 in the
  // utilities, question 13 takes 22 and 19. A change to a field's width or set in a form must be
  // matched here.
  const Case cases[] = {
      // Names in capitals: lower case and the quote beep.
      {&kGames, 1, "Ab\"c-1", "A-1", 3},
      {&kUtilities, 1, "pc tools1", " 1", 7},  // only the blank and the digit
      {&kGames, 2, "Sierra On-Line", "Sierra On-Line", 0},
      // Memory and space take no letters; density no digits.
      {&kGames, 6, "4a", "4", 1},
      {&kGames, 6, "4Mg", "4", 2},
      {&kUtilities, 6, "x8", "8", 1},
      {&kGames, 10, "12M", "12", 1},
      {&kGames, 10, "/", "/", 0},
      {&kGames, 8, "Alta2", "Alta", 1},
      {&kGames, 8, "2 Alta", " Alta", 1},
      {&kUtilities, 8, "Doble", "Doble", 0},
      // The fields inside the labels' gaps take no more than their width.
      {&kGames, 6, "123", "12", 1},
      {&kGames, 7, "12X", "12", 1},
      {&kGames, 9, "SIN", "SI", 1},
      {&kGames, 10, "1234", "123", 1},
      {&kGames, 8, "Doble densidad", "Doble de", 6},
      // The widths of the fields the configurations change, and the others.
      {&kGames, 4, std::string(19, 'g'), std::string(18, 'g'), 1},
      {&kUtilities, 4, std::string(16, 'v'), std::string(15, 'v'), 1},
      {&kGames, 13, std::string(23, 'c'), std::string(22, 'c'), 1},
      {&kUtilities, 13, std::string(20, 'h'), std::string(19, 'h'), 1},
      {&kGames, 12, std::string(20, 's'), std::string(19, 's'), 1},
      {&kUtilities, 12, std::string(20, 'r'), std::string(19, 'r'), 1},
      {&kGames, 15, std::string(24, 'a'), std::string(23, 'a'), 1},
      {&kGames, 21, std::string(25, 'z'), std::string(24, 'z'), 1},
      {&kUtilities, 1, std::string(39, 'N'), std::string(38, 'N'), 1},
  };
  for (const Case& c : cases) {
    const Editor& editor = *c.editor;
    Answers answers = editor.answers;
    std::string keys;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      // The other 20 questions get their usual answers, which do not beep, so the beeps counted
      // belong to the question under test.
      keys += i + 1 == c.question ? Field(c.typed) : Field(answers[i]);
    }
    // Questions count from 1 in the table but from 0 in the array.
    answers[c.question - 1] = c.stored;
    EditorRun run = RunOf(editor, keys + kYes + kNo);
    run.WriteFile(editor.count_file, "0\r\n");
    const std::string who = std::string(editor.module_name) + " question " +
                            std::to_string(c.question) + " typed \"" + c.typed + "\"";
    ASSERT_EQ(run.Run(), 0) << who;
    EXPECT_EQ(run.ReadFile(editor.data_file), QuotedLines(answers)) << who;
    EXPECT_EQ(run.beeps(), c.beeps) << who;
  }
}

TEST(CompleteEditors, NoHardDiskAndEscOnEveryCommentLine) {
  for (const Editor* editor : {&kGames, &kUtilities}) {
    Answers answers = editor->answers;
    std::string keys;
    // The keys go in question order: eight usual answers, NO for the hard disk, Esc for the space,
    // which is asked all the same, then questions 11 to 14, and seven times Esc for the comments.
    // Leaving one out would shift all later answers by a field.
    for (std::size_t i = 0; i < 8; ++i) keys += Field(answers[i]);
    keys += Field("NO") + kEsc;  // no hard disk: Esc at the space
    for (std::size_t i = 10; i < 14; ++i) keys += Field(answers[i]);
    for (int line = 0; line < 7; ++line) keys += kEsc;
    answers[8] = "NO";
    // A field left with Esc is stored as blanks in its full width: 3 for the space, 23 for the
    // first comment line and 24 for each of the other six. None of them is stored as an empty
    // string.
    answers[9] = "   ";
    answers[14] = std::string(23, ' ');
    for (std::size_t i = 15; i < 21; ++i) answers[i] = std::string(24, ' ');

    EditorRun run = RunOf(*editor, keys + kYes + kNo);
    run.WriteFile(editor->count_file, "0\r\n");
    ASSERT_EQ(run.Run(), 0) << editor->module_name;
    EXPECT_EQ(run.ReadFile(editor->data_file), QuotedLines(answers)) << editor->module_name;
  }
}

TEST(CompleteEditors, EmptyAnswerAsksAgainAndEscKeepsTheTypedText) {
  // Enter on an untouched field and on blanks asks again; Esc after typing
  // keeps the blanks up to the width.
  Answers answers = kGames.answers;
  std::string keys = kEnter + "   " + kEnter + Field("LEMMINGS", kEsc);
  for (std::size_t i = 1; i < answers.size(); ++i) keys += Field(answers[i]);
  // The name field is 38 wide, so the 8 letters are followed by 30 blanks; an answer closed with
  // Enter is stored without such padding.
  answers[0] = "LEMMINGS" + std::string(30, ' ');
  EditorRun run = RunOf(kGames, keys + kYes + kNo);
  run.WriteFile(kGames.count_file, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kGames.data_file), QuotedLines(answers));
  const std::vector<Screen> screens = run.Screens();
  // Key 0 is the Enter on the untouched field, keys 1 to 3 are blanks and key 4 is the second
  // Enter. So screen 1 follows the first refusal and screen 5 the second, just before the L is
  // read; on both the field must be empty again with the cursor at its start.
  for (std::size_t at : {std::size_t{1}, std::size_t{5}}) {
    ASSERT_GT(screens.size(), at);
    EXPECT_EQ(screens[at].cursor_row, 13) << "screen " << at;
    EXPECT_EQ(screens[at].cursor_column, 12) << "screen " << at;
    EXPECT_EQ(screens[at].Text(13, 12, 38), std::string(38, ' ')) << "screen " << at;
    EXPECT_EQ(screens[at].Text(46, 39, 10), "MAYUSCULAS") << "screen " << at;
  }
}

TEST(CompleteEditors, AnswersStandInTheGapsOfTheirLabels) {
  EditorRun run = RunOf(kGames, Fields(kGames.answers) + kYes + kNo);
  run.WriteFile(kGames.count_file, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  // At the graphics cards question: memory, disks, density, hard disk and
  // space answered inside their labels, which stay whole.
  const std::vector<Screen> screens = run.Screens();
  // Index 10 is question 11, the graphics cards, so questions 6 to 10 have been answered and their
  // fields closed by then.
  ASSERT_GT(screens.size(), KeysBefore(kGames.answers, 10));
  const Screen& s = screens[KeysBefore(kGames.answers, 10)];
  EXPECT_EQ(s.Text(26, 4, 28), "Memoria (RAM) mínima: 1  Mg.");
  EXPECT_EQ(s.Text(28, 4, 39), "Discos que ocupa: 2  Densidad: Alta    ");
  EXPECT_EQ(s.Text(30, 4, 40), "Requiere Disco Duro: SI Espacio: 4   Mg.");
  // The pairs are the first and last cell of each field: memory 26 to 27, disks 22 to 23, density
  // 35 to 42, hard disk 25 to 26 and space 37 to 39. Their colour must reach across the whole
  // width, also where the answer is shorter.
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{26, 26},
                                                                    {26, 27},
                                                                    {28, 22},
                                                                    {28, 23},
                                                                    {28, 35},
                                                                    {28, 42},
                                                                    {30, 25},
                                                                    {30, 26},
                                                                    {30, 37},
                                                                    {30, 39}}) {
    EXPECT_EQ(s.Attr(row, column), 0x0Fu) << "field cell " << row << "," << column;
  }
  // These are label cells next to the fields, such as the colon at 26,24 and the M of "Mg." at
  // 26,29; a field drawn too wide or in the wrong place would recolour them.
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{
           {26, 24}, {26, 29}, {28, 20}, {28, 25}, {28, 33}, {30, 23}, {30, 28}, {30, 41}}) {
    EXPECT_EQ(s.Attr(row, column), 3u) << "label cell " << row << "," << column;
  }
}

TEST(CompleteEditors, SaveAndContinueQuestionsAndASecondRecord) {
  Answers second = kGames.answers;
  second[0] = "LOOM";
  // The second record is saved with a lower-case "s", which must count as yes just like the usual
  // answer.
  EditorRun run =
      RunOf(kGames, Fields(kGames.answers) + kYes + kYes + Fields(second) + Field("s") + kNo);
  run.WriteFile(kGames.count_file, "0\r\n");
  ASSERT_EQ(run.Run(), 0);
  // The second record must follow the first in the data file, not replace it.
  EXPECT_EQ(run.ReadFile(kGames.data_file), QuotedLines(kGames.answers) + QuotedLines(second));
  EXPECT_EQ(run.ReadFile(kGames.count_file), "2\r\n");

  const std::vector<Screen> screens = run.Screens();
  // Asking for the keys before question index 21, one past the last, gives the screen on which the
  // save question waits. Adding the length of one yes leads to the continue question, and of two
  // to the first question of the next record.
  const std::size_t save_at = KeysBefore(kGames.answers, 21);
  ASSERT_GT(screens.size(), save_at + 2 * kYes.size());
  // The save question in the help box redrawn empty, without a frame.
  const Screen& save = screens[save_at];
  EXPECT_EQ(save.Text(44, 3, 74), std::string(74, ' '));
  EXPECT_EQ(save.Text(46, 3, 74), std::string(74, ' '));
  EXPECT_EQ(save.Text(45, 3, 25), "  * ¿Desea guardar? S/N  ");
  EXPECT_EQ(save.Attr(45, 5), 11u);
  // The question ends before the answer cell at column 28; the 48 cells from 29 to 76 must be
  // blank, so nothing of the last help text may remain behind it.
  EXPECT_EQ(save.Text(45, 29, 48), std::string(48, ' '));
  EXPECT_EQ(save.Text(43, 4, 25), " COMENTARIOS / PREGUNTAS ");
  EXPECT_EQ(save.cursor_row, 45);
  EXPECT_EQ(save.cursor_column, 28);
  EXPECT_EQ(save.Attr(45, 28), 0x0Fu);
  // The continue question over it, the count raised.
  const Screen& go_on = screens[save_at + kYes.size()];
  EXPECT_EQ(go_on.Text(45, 5, 39), "* ¿Desea continuar en esta sección? S/N");
  EXPECT_EQ(go_on.cursor_row, 45);
  EXPECT_EQ(go_on.cursor_column, 46);
  EXPECT_EQ(go_on.Text(15, 64, 3), " 1 ");
  // "S" rebuilds the screen: the first question again, the count read anew.
  const Screen& again = screens[save_at + 2 * kYes.size()];
  EXPECT_EQ(again.cursor_row, 13);
  EXPECT_EQ(again.cursor_column, 12);
  EXPECT_EQ(again.Text(15, 64, 3), " 1 ");
  EXPECT_EQ(again.Text(45, 4, 16), "En este apartado");
  EXPECT_EQ(again.Text(13, 12, 38), std::string(38, ' '));
  // The first comment field is blank again, which shows that the answers of the saved record do
  // not stay on the rebuilt form.
  EXPECT_EQ(again.Text(24, 53, 23), std::string(23, ' '));
  EXPECT_EQ(run.Now().Text(15, 64, 3), " 2 ");
}

TEST(CompleteEditors, SkippedSaveLeavesTheCatalogue) {
  // Esc at the save question counts as no, and the program still goes on to ask whether to
  // continue.
  EditorRun run = RunOf(kUtilities, Fields(kUtilities.answers) + kEsc + kNo);
  // The count says 3 although there is no data file, so the last checks also show that the editor
  // neither needs that file before a save nor creates it on this path.
  run.WriteFile(kUtilities.count_file, "3\r\n");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile(kUtilities.count_file), "3\r\n");
  EXPECT_FALSE(run.HasFile(kUtilities.data_file));
  EXPECT_EQ(run.Now().Text(15, 64, 3), " 3 ");
}

TEST(CompleteEditors, MissingCountFileEndsWithTheFormDrawnUpToTheKeyHints) {
  for (const Editor* editor : {&kGames, &kUtilities}) {
    EditorRun run = RunOf(*editor, "x");  // the key that FatalError waits for
    // The editor ends with status 0 here too, so the failure can be told only from the message on
    // the screen, which names the module.
    ASSERT_EQ(run.Run(), 0) << editor->module_name;
    const Screen end = run.Now();
    const std::string all = EditorRun::AllText(end);
    EXPECT_NE(all.find("File not found in module " + std::string(editor->module_name)),
              std::string::npos)
        << all;
    // The count box has no title yet, the key hints stand.
    EXPECT_EQ(end.Text(11, 63, 13), "═════════════") << editor->module_name;
    EXPECT_EQ(end.Text(37, 57, 19), "Confirma inserción.") << editor->module_name;
    EXPECT_FALSE(run.HasFile(editor->data_file)) << editor->module_name;
  }
}

}  // namespace
}  // namespace fx
