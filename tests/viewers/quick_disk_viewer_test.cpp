// QDSKLST run in-process on the headless machine over small catalogues
// written into drive C:, its screens checked cell by cell.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/testing.h"
#include "tests/viewers/viewer_testing.h"
#include "viewers/viewer.h"

namespace fx {
namespace {

using namespace viewer_testing;

using QuickDisk = std::vector<std::string>;  // the five lines of a record

QuickDisk Disk(std::string name, std::string type) {
  return {std::move(name), std::move(type), "1 Doble", "VGA", "Bueno"};
}

class QuickDiskViewerTest : public ::testing::Test {
 protected:
  // count_file: the count file's bytes; nullopt leaves the file out. No data
  // file when `records` is nullopt.
  ViewerRun View(std::string keys, std::optional<std::string> count_file,
                 std::optional<std::vector<QuickDisk>> records) {
    return RunViewer(
        "QDSKLST", RunQuickDiskViewer, std::move(keys),
        {{"CONRAP.CON", count_file},
         {"RAPIDISC.DAT", records ? std::optional(DataFile(*records)) : std::nullopt}});
  }

  ViewerRun View(std::string keys, const std::vector<QuickDisk>& records) {
    return View(std::move(keys), std::to_string(records.size()) + "\r\n", records);
  }
};

// The cells a record's values take, as the form shows them.
void ExpectValues(const Screen& screen, const QuickDisk& disk, const std::string& context) {
  const int places[5][2] = {{16, 13}, {20, 11}, {24, 26}, {28, 28}, {32, 23}};
  for (int line = 0; line < 5; ++line) {
    const auto [row, column] = places[line];
    const int width = Utf8Cells(disk[line]);
    EXPECT_EQ(screen.Text(row, column, width), disk[line]) << context << " line " << line + 1;
    for (int c = column; c < column + width; ++c) {
      EXPECT_EQ(screen.Attr(row, c), kValueAttr) << context << " line " << line + 1 << " col " << c;
    }
  }
}

void ExpectNoValues(const Screen& screen, const std::string& context) {
  EXPECT_EQ(screen.Text(16, 13, 38), std::string(38, ' ')) << context;
  EXPECT_EQ(screen.Text(20, 11, 43), std::string(43, ' ')) << context;
}

bool ShowsNotFound(const Screen& screen) {
  return screen.Text(42, 25, 36) == "No se encontró ficha con ese nombre." &&
         screen.Attr(42, 25) == kBlinkRedAttr && screen.Text(42, 6, 19) == std::string(19, ' ');
}

bool ShowsContinueQuestion(const Screen& screen, int field_column) {
  return screen.Text(44, 6, 37) == "¿Desea continuar en esta sección? S/N" &&
         screen.Attr(44, 6) == kPromptAttr && screen.cursor_row == 44 &&
         screen.cursor_column == field_column;
}

TEST_F(QuickDiskViewerTest, StartUpScreenIsTheEditorFormWithTheViewerChanges) {
  const ViewerRun run = View(Typed("SAL") + "\r", {Disk("A", "B"), Disk("C", "D")});
  ASSERT_FALSE(run.screens.empty());
  const Screen& first = run.screens.front();  // waiting for the first key of the name
  const std::vector<Cell> cells = {
      {10, 41, " Información del visualizador ", 0x0E},
      {3, 41, " ORGANIZADOR RAPIDO DE DISCOS ", 0x0E},
      {5, 40, "Visualiza uno o todos los datos", 0x0B},
      {6, 40, "introducidos con el Editor del", 0x0B},
      {7, 40, "Organizador Rápido de Discos.", 0x0B},
      {5, 12, "Fecha: 15/03/94", 0x0F},
      {7, 12, "Hora: ", 0x0F},
      {7, 19, "10:15:31am", 0x0F},
      {13, 17, "═ TABLA DE VISUALIZACION ═", 0x06},
      {16, 5, "Nombre:", 0x03},
      {32, 5, "Breve Comentario:", 0x03},
      {13, 66, " TECLAS ", 0x0E},
      {22, 64, "inserción.", 0x0B},
      {24, 64, "Ponga", 0x0B},
      {24, 70, "SAL", 0x0F},
      {25, 64, "para salir", 0x0B},
      {33, 64, " 2 ", 0x0F},
      {39, 4, " COMENTARIOS / PREGUNTAS ", 0x0E},
      {47, 33, " Escriba TODO para ver todos los registros ", 0x0C},
      {41, 5, "┌", 0x09},
      {43, 76, "┘", 0x09},
      {42, 5, "│*Inserte el nombre del programa:", 0x09},
      {42, 6, "*Inserte el nombre del programa:", 0x0B},
      {42, 39, std::string(37, ' '), 0x0F},  // the name field
      {44, 3, std::string(74, ' '), 0x04},   // no help lines and no save frame
      {40, 3, std::string(74, ' '), 0x04},
  };
  ExpectCells(first, cells);
  EXPECT_EQ(first.cursor_row, 42);
  EXPECT_EQ(first.cursor_column, 39);
  ExpectNoValues(first, "start-up");
}

TEST_F(QuickDiskViewerTest, KeywordsAreExactTexts) {
  const std::string blanks33(33, ' ');
  const struct {
    std::string name;
    NameRequest expected;
  } cases[] = {
      {"TODO", NameRequest::ListAll},
      {"SAL", NameRequest::Leave},
      {"sal", NameRequest::Leave},
      {"Sal", NameRequest::LookUp},
      {"sAL", NameRequest::LookUp},
      {"todo", NameRequest::LookUp},
      {"Todo", NameRequest::LookUp},
      {"TODO" + blanks33, NameRequest::LookUp},  // left with Esc in the 37-wide field
      {"SAL" + blanks33 + " ", NameRequest::LookUp},
      {" SAL", NameRequest::LookUp},
      {"TODOS", NameRequest::LookUp},
      {"ARCADE", NameRequest::LookUp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyName(c.name), c.expected) << "name \"" << c.name << "\"";
  }
}

TEST_F(QuickDiskViewerTest, FoundRecordIsShownWithTheNameStillOnRow42) {
  const QuickDisk tetris = {"TETRIS", "Juego de bloques", "1 Doble", "VGA, EGA", "Un clasico"};
  const ViewerRun run = View(Typed("TETRIS") + "\r" + Typed("N") + "\r",
                             {Disk("ARCADE", "Juego"), tetris, Disk("LEMMINGS", "Juego")});
  EXPECT_EQ(run.status, 0);
  // The screen while the continue answer is typed: 6 letters and Enter before.
  const Screen& asking = run.screens.at(7);
  ExpectValues(asking, tetris, "found");
  EXPECT_EQ(asking.Text(42, 6, 39), "*Inserte el nombre del programa: TETRIS");
  EXPECT_TRUE(ShowsContinueQuestion(asking, 44));
  // The end leaves the screen as it is, in text colour 7.
  ExpectValues(run.Last(), tetris, "at the end");
  EXPECT_EQ(run.Last().Text(44, 44, 1), "N");
  EXPECT_EQ(run.text_colour_at_end, 7);
  EXPECT_EQ(run.screens.size(), 10u);  // 9 keys and the end: nothing else was read
}

// Each case types a name (keys as sent under Caps Lock), answers N, and
// shows either the record of the given type or the not-found message.
TEST_F(QuickDiskViewerTest, LookUpComparesTheWholeFirstLineByteForByte) {
  const std::string todo_left_with_esc = "TODO" + std::string(33, ' ');
  const std::vector<QuickDisk> records = {
      Disk("ARCADE", "first arcade"),    Disk("SAL", "a disk named SAL"),
      Disk("TODO", "a disk named TODO"), Disk(todo_left_with_esc, "TODO padded to 37"),
      Disk("ARCADE", "second arcade"),   Disk("S", "a disk named S"),
  };
  const struct {
    std::string keys;
    std::string shown_type;  // "" for not found
  } cases[] = {
      {Typed("ARCADE") + "\r", "first arcade"},       // the first of two in file order
      {Typed("ARCADE   ") + "\r", "first arcade"},    // trailing blanks trimmed after Enter
      {Typed("ARCADE") + "\t", "first arcade"},       // every exit key but Esc trims
      {Typed("ARCADE") + "\x1b[B", "first arcade"},   // Down
      {Typed(" ARCADE") + "\r", ""},                  // a leading blank counts
      {Typed("ARCAD") + "\r", ""},                    // no prefix match
      {Typed("ARCADE") + "\x1b", ""},                 // Esc keeps 31 trailing blanks
      {Typed("TODO") + "\x1b", "TODO padded to 37"},  // a keyword left with Esc is a name
      {Typed("SAL") + "\x1b", ""},                    // the SAL record has no blanks
      {"\x1b", ""},                                   // 37 blanks
      {Typed("Sal") + "\r", "a disk named S"},        // lower case is refused: "S"
  };
  for (const auto& c : cases) {
    const ViewerRun run = View(c.keys + Typed("N") + "\r", records);
    const Screen& end = run.Last();
    if (c.shown_type.empty()) {
      EXPECT_TRUE(ShowsNotFound(end)) << "keys " << testing::PrintToString(c.keys);
      ExpectNoValues(end, "keys " + testing::PrintToString(c.keys));
    } else {
      EXPECT_EQ(end.Text(20, 11, Utf8Cells(c.shown_type)), c.shown_type)
          << "keys " << testing::PrintToString(c.keys);
    }
    EXPECT_EQ(end.Text(44, 6, 37), "¿Desea continuar en esta sección? S/N")
        << "keys " << testing::PrintToString(c.keys);
    EXPECT_EQ(run.status, 0) << "keys " << testing::PrintToString(c.keys);
  }
}

TEST_F(QuickDiskViewerTest, EmptyNameOpensTheFieldAgain) {
  const ViewerRun run =
      View("\r" + Typed("   ") + "\r" + Typed("ARCADE") + "\r" + Typed("N") + "\r",
           {Disk("ARCADE", "Juego")});
  // Two empty answers, then the name: the prompt stays, the record is found.
  EXPECT_EQ(run.Last().Text(20, 11, 5), "Juego");
  EXPECT_EQ(run.Last().Text(42, 6, 39), "*Inserte el nombre del programa: ARCADE");
}

TEST_F(QuickDiskViewerTest, SalEndsAtOnceAndOtherCasesAreNames) {
  // "SAL" ends without the continue question; the end does not clear.
  {
    const ViewerRun run = View(Typed("SAL") + "\r", {Disk("SAL", "never shown")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.screens.size(), 5u);  // 4 keys and the end
    EXPECT_EQ(run.Last().Text(44, 6, 37), std::string(37, ' '));
    EXPECT_EQ(run.Last().Text(42, 6, 36), "*Inserte el nombre del programa: SAL");
    ExpectNoValues(run.Last(), "SAL");
    EXPECT_EQ(run.text_colour_at_end, 7);
  }
  // With Caps Lock on, "sal" cannot be typed into the name field (lower
  // case is refused), so the keys of "sal" leave the field empty and it is
  // asked again; "SAL" after them still ends.
  {
    const ViewerRun run = View(Typed("sal") + "\r" + Typed("SAL") + "\r", {Disk("A", "B")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.Last().Text(44, 6, 37), std::string(37, ' '));
  }
  // "Sal" reaches the look-up as "S": not found, and the program goes on.
  {
    const ViewerRun run = View(Typed("Sal") + "\r" + Typed("N") + "\r", {Disk("SAL", "x")});
    EXPECT_TRUE(ShowsNotFound(run.Last()));
    EXPECT_EQ(run.Last().Text(44, 6, 37), "¿Desea continuar en esta sección? S/N");
  }
}

TEST_F(QuickDiskViewerTest, TodoOverOneRecordKeepsItShown) {
  const QuickDisk only = {"DOOM", "Juego de accion", "4 Alta", "VGA", "Muy bueno"};
  const ViewerRun run = View(Typed("TODO") + "\r" + "x" + Typed("N") + "\r", {only});
  ASSERT_EQ(run.screens.size(), 9u);  // 5 + 1 listing key + 2 + the end
  const Screen& listing = run.screens.at(5);
  EXPECT_EQ(listing.Text(39, 52, 15), " Viendo 1 de 1 ");
  EXPECT_EQ(listing.Attr(39, 53), 0x06u);
  EXPECT_EQ(listing.Text(42, 6, 19), std::string(19, ' '));
  EXPECT_EQ(listing.Text(42, 25, 31), "PULSE UNA TECLA PARA CONTINUAR.");
  EXPECT_EQ(listing.Attr(42, 25), kBlinkRedAttr);
  ExpectValues(listing, only, "listing");
  const Screen& asking = run.screens.at(6);
  EXPECT_TRUE(ShowsContinueQuestion(asking, 44));
  ExpectValues(asking, only, "after the key");
  EXPECT_EQ(asking.Text(13, 18, 24), " TABLA DE VISUALIZACION ");  // never redrawn
}

TEST_F(QuickDiskViewerTest, TodoOverThreeRecordsTakesThreeKeysAndRedrawsTwice) {
  const std::vector<QuickDisk> records = {
      {"PRIMERO CON UN NOMBRE LARGO", "Un tipo de programa bastante largo", "3 Doble",
       "Hercules y CGA", "Comentario largo del primero"},
      {"B", "T", "1", "V", "C"},
      {"TERCERO", "Utilidad", "2 Alta", "Todas", "Util"},
  };
  const ViewerRun run = View(Typed("TODO") + "\r" + "abc" + Typed("N") + "\r", records);
  ASSERT_EQ(run.screens.size(), 11u);  // 5 + 3 + 2 + the end
  for (int k = 0; k < 3; ++k) {
    const Screen& screen = run.screens.at(5 + k);
    const std::string at = "record " + std::to_string(k + 1);
    EXPECT_EQ(screen.Text(39, 52, 15), " Viendo " + std::to_string(k + 1) + " de 3 ") << at;
    ExpectValues(screen, records[k], at);
    // The form title stands at column 18 until the first redraw, then at 19.
    const int title_column = k == 0 ? 18 : 19;
    EXPECT_EQ(screen.Text(13, title_column, 24), " TABLA DE VISUALIZACION ") << at;
    EXPECT_EQ(screen.Text(13, title_column == 18 ? 42 : 17, 1), "═") << at;
  }
  // The redraw blanked the longer values of the first record and drew the
  // frames and labels again.
  const Screen& second = run.screens.at(6);
  EXPECT_EQ(second.Text(16, 13, 38), "B" + std::string(37, ' '));
  EXPECT_EQ(second.Text(20, 11, 43), "T" + std::string(42, ' '));
  EXPECT_EQ(second.Text(32, 23, 31), "C" + std::string(30, ' '));
  EXPECT_EQ(second.Text(20, 5, 5), "Tipo:");
  EXPECT_EQ(second.Attr(20, 5), 0x03u);
  EXPECT_EQ(second.Text(19, 4, 1), "┌");
  EXPECT_EQ(second.Attr(19, 4), 0x04u);
  // After the third key the continue question, with the last record shown.
  const Screen& asking = run.screens.at(8);
  EXPECT_TRUE(ShowsContinueQuestion(asking, 44));
  ExpectValues(asking, records[2], "at the question");
  EXPECT_EQ(run.status, 0);
}

// An arrow key is read as two keys (0, then its scan code), each going on.
TEST_F(QuickDiskViewerTest, AnExtendedKeyAnswersTwoListedRecords) {
  const std::vector<QuickDisk> records = {Disk("A", "uno"), Disk("B", "dos"), Disk("C", "tres")};
  const ViewerRun run = View(Typed("TODO") + "\r" + "\x1b[B" + "q" + Typed("N") + "\r", records);
  const Screen& third = run.screens.at(6);  // reading q
  EXPECT_EQ(third.Text(39, 52, 15), " Viendo 3 de 3 ");
  EXPECT_EQ(third.Text(20, 11, 4), "tres");
  EXPECT_TRUE(ShowsContinueQuestion(run.screens.at(7), 44));
  EXPECT_EQ(run.Last().Text(44, 44, 1), "N");
}

TEST_F(QuickDiskViewerTest, EscDuringTheListingGoesOn) {
  const std::vector<QuickDisk> records = {Disk("A", "uno"), Disk("B", "dos")};
  const ViewerRun run = View(Typed("TODO") + "\r" + "\x1b" + "\x1b" + Typed("N") + "\r", records);
  EXPECT_TRUE(ShowsContinueQuestion(run.screens.at(7), 44));
  EXPECT_EQ(run.Last().Text(20, 11, 3), "dos");
}

TEST_F(QuickDiskViewerTest, ContinueQuestionAnswers) {
  const std::vector<QuickDisk> records = {Disk("A", "uno"), Disk("B", "dos")};
  const std::string listing = Typed("TODO") + "\r" + "xy";
  // Enter on the blank asks again; S rebuilds the screen, and a second
  // listing ends like the first; Esc ends.
  const ViewerRun run = View(listing + "\r" + Typed("S") + "\r" + listing + "\x1b", records);
  EXPECT_EQ(run.status, 0);
  const Screen& asked_again = run.screens.at(8);
  EXPECT_TRUE(ShowsContinueQuestion(asked_again, 44));
  const Screen& rebuilt = run.screens.at(10);  // the first key of the new name
  EXPECT_EQ(rebuilt.Text(13, 18, 24), " TABLA DE VISUALIZACION ");
  EXPECT_EQ(rebuilt.Text(39, 52, 15), "═══════════════");  // the header is gone
  EXPECT_EQ(rebuilt.Text(44, 6, 37), std::string(37, ' '));
  EXPECT_EQ(rebuilt.Text(42, 6, 32), "*Inserte el nombre del programa:");
  EXPECT_EQ(rebuilt.cursor_row, 42);
  EXPECT_EQ(rebuilt.cursor_column, 39);
  ExpectNoValues(rebuilt, "rebuilt");
  const Screen& end = run.Last();
  EXPECT_EQ(end.Text(39, 52, 15), " Viendo 2 de 2 ");
  EXPECT_EQ(end.Text(20, 11, 3), "dos");
  EXPECT_EQ(end.Text(13, 19, 24), " TABLA DE VISUALIZACION ");
  EXPECT_EQ(run.screens.size(), 19u);  // 18 keys and the end
}

// A count of 0: the no-data message, the question one column further on,
// and the data file never opened (there is none).
TEST_F(QuickDiskViewerTest, NoDataWithoutADataFile) {
  for (const std::string& name : {std::string("TODO"), std::string("ARCADE")}) {
    const ViewerRun run =
        View(Typed(name) + "\r" + "\r" + Typed("N") + "\r", std::string("0\r\n"), std::nullopt);
    EXPECT_EQ(run.status, 0) << name;
    const Screen& asking = run.screens.at(static_cast<std::size_t>(Utf8Cells(name)) + 1);
    EXPECT_EQ(asking.Text(42, 6, 66),
              "No se encontraron datos, debido a que no ha editado ninguna ficha.")
        << name;
    EXPECT_EQ(asking.Attr(42, 6), 0x04u) << name;
    EXPECT_EQ(asking.Text(44, 6, 37), "¿Desea continuar en esta sección? S/N") << name;
    EXPECT_EQ(asking.Attr(44, 6), kPromptAttr) << name;
    EXPECT_EQ(asking.cursor_column, 45) << name;
    // An empty answer opens the field again, at the same place.
    const Screen& again = run.screens.at(static_cast<std::size_t>(Utf8Cells(name)) + 2);
    EXPECT_EQ(again.cursor_row, 44) << name;
    EXPECT_EQ(again.cursor_column, 45) << name;
    EXPECT_EQ(run.Last().Text(44, 45, 1), "N") << name;
    EXPECT_EQ(run.Last().Text(33, 64, 3), " 0 ") << name;
  }
}

TEST_F(QuickDiskViewerTest, NoDataThenYesStartsAgain) {
  const ViewerRun run = View(Typed("TODO") + "\r" + Typed("S") + "\r" + Typed("SAL") + "\r",
                             std::string("0\r\n"), std::nullopt);
  EXPECT_EQ(run.status, 0);
  const Screen& rebuilt = run.screens.at(7);
  EXPECT_EQ(rebuilt.Text(42, 6, 32), "*Inserte el nombre del programa:");
  EXPECT_EQ(rebuilt.Text(44, 6, 37), std::string(37, ' '));
}

TEST_F(QuickDiskViewerTest, DataShorterThanItsCountEndsThroughFatalError) {
  const std::vector<QuickDisk> one = {Disk("ARCADE", "Juego")};
  const struct {
    std::string keys;
    std::string error;  // "" when the look-up matches before the data runs out
  } cases[] = {
      {Typed("TODO") + "\r" + "x", "Input past end of file"},
      {Typed("NADA") + "\r", "Input past end of file"},
      {Typed("ARCADE") + "\r" + Typed("N") + "\r", ""},
  };
  for (const auto& c : cases) {
    const std::string label = "keys " + testing::PrintToString(c.keys);
    const ViewerRun run = View(c.keys + "k", std::string("3\r\n"), one);
    EXPECT_EQ(run.status, 0) << label;
    const std::string report = FatalReportOf(run.Last(), "QDSKLST");
    if (c.error.empty()) {
      EXPECT_EQ(report, "") << label;
      EXPECT_EQ(run.Last().Text(20, 11, 5), "Juego") << label;
    } else {
      EXPECT_EQ(report.substr(0, c.error.size()), c.error) << label;
    }
  }
}

TEST_F(QuickDiskViewerTest, MissingFilesEndThroughFatalError) {
  // No count file: the screen is built up to the key hints.
  {
    const ViewerRun run = View("k", std::nullopt, std::nullopt);
    EXPECT_EQ(FatalReportOf(run.Last(), "QDSKLST").substr(0, 14), "File not found");
    EXPECT_EQ(run.Last().Text(24, 64, 5), "Ponga");
    EXPECT_EQ(run.Last().Text(31, 66, 9), std::string(9, ' '));  // no count texts
  }
  // A count above 0 and no data file.
  {
    const ViewerRun run = View(Typed("TODO") + "\r" + "k", std::string("2\r\n"), std::nullopt);
    EXPECT_EQ(FatalReportOf(run.Last(), "QDSKLST").substr(0, 14), "File not found");
  }
  // An empty count file.
  {
    const ViewerRun run = View("k", std::string(""), std::nullopt);
    EXPECT_EQ(FatalReportOf(run.Last(), "QDSKLST").substr(0, 22), "Input past end of file");
  }
}

}  // namespace
}  // namespace fx

namespace fx {
namespace {

using namespace viewer_testing;

// Records saved by QDSKENT on the same drive are what QDSKLST finds and
// lists: the editor's run and the viewer's share one stream of keys.
TEST(QuickDiskViewerAfterEditorTest, FindsAndListsWhatTheEditorSaved) {
  const auto field = [](std::string_view text, std::string_view exit_key = "\r") {
    return Typed(text) + std::string(exit_key);
  };
  const std::string editor_keys =
      field("ARKANOID") + field("Juego de bolas") + field("1 Doble") + field("VGA") +
      field("Muy bueno") + field("S") + field("S") +
      // A name left with Esc is stored padded to the editor's 38 columns.
      field("TETRIS", "\x1b") + field("Bloques") + field("1 Alta") + field("Todas") +
      field("Clasico") + field("S") + field("N");
  const std::string viewer_keys = field("ARKANOID") + field("S") +  // found
                                  field("TETRIS") + field("S") +    // not found: padded
                                  field("TODO") + "xy" + field("N");
  TestMachine machine(editor_keys + viewer_keys);
  std::ofstream(machine.DriveFolder('C') / "CONRAP.CON", std::ios::binary) << "0\r\n";
  ASSERT_EQ(machine.Run("QDSKENT", RunQuickDiskEditor), 0);
  const std::size_t editor_screens = machine.Screens().size();
  ASSERT_EQ(machine.Run("QDSKLST", RunQuickDiskViewer), 0);
  const std::vector<Screen> screens = machine.Screens();

  // The screens of the viewer, by the key being read.
  std::size_t at = editor_screens + Utf8Cells("ARKANOID") + 1;
  EXPECT_EQ(screens.at(at).Text(20, 11, 14), "Juego de bolas");
  EXPECT_EQ(screens.at(at).Text(33, 64, 3), " 2 ");
  at += 2 + Utf8Cells("TETRIS") + 1;
  EXPECT_TRUE(ShowsNotFound(screens.at(at)));
  at += 2 + Utf8Cells("TODO") + 1;
  EXPECT_EQ(screens.at(at).Text(39, 52, 15), " Viendo 1 de 2 ");
  EXPECT_EQ(screens.at(at).Text(16, 13, 8), "ARKANOID");
  ++at;
  EXPECT_EQ(screens.at(at).Text(39, 52, 15), " Viendo 2 de 2 ");
  EXPECT_EQ(screens.at(at).Text(16, 13, 38), "TETRIS" + std::string(32, ' '));
  EXPECT_EQ(screens.at(at).Text(20, 11, 7), "Bloques");
  ++at;
  EXPECT_TRUE(ShowsContinueQuestion(screens.at(at), 44));
}

}  // namespace
}  // namespace fx
