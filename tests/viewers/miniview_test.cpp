// MINIVIEW run in-process over Mini-View sets in drive C:'s root, and once as
// the real program started from a floppy's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/menu/run_process.h"
#include "tests/viewers/viewer_testing.h"
#include "viewers/viewer.h"

namespace fx {
namespace {

using namespace viewer_testing;

using QuickDisk = std::vector<std::string>;

const std::vector<QuickDisk> kThree = {
    {"PRIMERO CON UN NOMBRE LARGO", "Un tipo de programa bastante largo", "3 Doble",
     "Hercules y CGA", "Comentario largo del primero"},
    {"B", "T", "1", "V", "C"},
    {"TERCERO", "Utilidad", "2 Alta", "Todas", "Util"},
};

ViewerRun MiniView(std::string keys, std::optional<std::string> count_file,
                   std::optional<std::string> data_file) {
  return RunViewer(
      "MINIV", RunPortableViewer, std::move(keys),
      {{"MINIVIEW.CON", std::move(count_file)}, {"MINIVIEW.DAT", std::move(data_file)}});
}

ViewerRun MiniView(std::string keys, const std::vector<QuickDisk>& records) {
  return MiniView(std::move(keys), CountFile(records.size()), DataFile(records));
}

void ExpectValues(const Screen& screen, const QuickDisk& disk, const std::string& context) {
  const int places[5][2] = {{16, 13}, {20, 11}, {24, 26}, {28, 28}, {32, 23}};
  for (int line = 0; line < 5; ++line) {
    const auto [row, column] = places[line];
    const int width = Utf8Cells(disk[line]);
    EXPECT_EQ(screen.Text(row, column, width), disk[line]) << context << " line " << line + 1;
    EXPECT_EQ(screen.Attr(row, column), kValueAttr) << context << " line " << line + 1;
  }
}

void ExpectNoValues(const Screen& screen, const std::string& context) {
  EXPECT_EQ(screen.Text(16, 13, 38), Blanks(38)) << context;
  EXPECT_EQ(screen.Text(20, 11, 43), Blanks(43)) << context;
  EXPECT_EQ(screen.Text(32, 23, 31), Blanks(31)) << context;
}

bool AsksToViewAgain(const Screen& screen) {
  return screen.Text(43, 6, 31) == "¿Desea volver a visualizar? S/N" &&
         screen.Attr(43, 6) == kPromptAttr && screen.Text(42, 6, 50) == Blanks(50) &&
         screen.cursor_row == 43 && screen.cursor_column == 38;
}

bool IsCleared(const Screen& screen) {
  for (int row = 1; row <= static_cast<int>(screen.rows.size()); ++row) {
    if (screen.Text(row, 1, 80) != Blanks(80)) return false;
    for (int column = 1; column <= 80; ++column) {
      if (screen.Attr(row, column) != 0x07u) return false;
    }
  }
  return screen.cursor_row == 1 && screen.cursor_column == 1;
}

TEST(MiniViewTest, StartUpScreenIsTheQuickDiskViewerWithTheMiniViewTexts) {
  const ViewerRun run = MiniView("x" + Answer("N"), {kThree[0]});
  const Screen& first = run.AtKey(1);  // the listing's first key
  const std::vector<Cell> cells = {
      {10, 43, " Información del Mini-View ", 0x0E},
      {3, 49, " MINI-VIEW ", 0x0E},
      {5, 40, "Mini-View, es un programa que le", 0x0B},
      {6, 40, "permite visualizar a otra perso-", 0x0B},
      {7, 40, "na sus registros del O. R. de", 0x0B},
      {8, 40, "Discos, sin el Fichalia.", 0x0B},
      {5, 12, "Fecha: 15/03/94", 0x0F},
      {7, 12, "Hora: ", 0x0F},
      {7, 19, "10:15:31am", 0x0F},
      {13, 17, "═ TABLA DE VISUALIZACION ═", 0x06},
      {16, 5, "Nombre:", 0x03},
      {20, 5, "Tipo:", 0x03},
      {24, 5, "Disco(s) y Densidad:", 0x03},
      {28, 5, "Tarjeta(s) Gráfica(s):", 0x03},
      {32, 5, "Breve Comentario:", 0x03},
      // The keys box: no title and no key hints, three words.
      {13, 62, "╔══════════════╗", 0x04},
      {15, 63, "  ", 0x04},
      {15, 65, "MINI-VIEW", 0x0A},
      {19, 64, "Visualizador", 0x0C},
      {21, 66, "autónomo", 0x0C},
      {24, 63, Blanks(14), 0x04},
      {29, 63, " INFORMACION ", 0x0E},
      {31, 66, "Existe(n)", 0x0B},
      {32, 63, "┌────────────┐", 0x09},
      {33, 64, " 1 ", 0x0F},
      {35, 65, "Registro(s).", 0x0B},
      // The help box: titled " MENSAJES ", no name frame and no hint.
      {39, 2, "╔═ MENSAJES ══", 0x04},
      {39, 4, " MENSAJES ", 0x0E},
      {39, 50, " Viendo 1 de 1 ", 0x0D},
      {41, 3, Blanks(74), 0x04},
      {42, 6, Blanks(19), 0x84},
      {42, 25, "PULSE UNA TECLA PARA CONTINUAR.", kBlinkRedAttr},
      {43, 3, Blanks(74), 0x04},
  };
  ExpectCells(first, cells);
  std::string lower_border;
  for (int i = 0; i < 74; ++i) lower_border += "═";
  EXPECT_EQ(first.Text(47, 3, 74), lower_border);  // no "TODO" hint
  ExpectValues(first, kThree[0], "first record");
}

TEST(MiniViewTest, ThreeRecordsTakeThreeKeysAndAreListedAgainOnS) {
  const ViewerRun run = MiniView("abc" + Answer("S") + "\x1b" + "de" + Answer("N"), kThree);
  ASSERT_EQ(run.status, 0);
  // a b c, S Enter, Esc d e (Esc goes on like any key), N Enter, the end.
  ASSERT_EQ(run.screens.size(), 11u);
  for (std::size_t pass = 0; pass < 2; ++pass) {
    const std::size_t first_key = pass == 0 ? 1 : 6;
    for (std::size_t k = 0; k < 3; ++k) {
      const Screen& screen = run.AtKey(first_key + k);
      const std::string at =
          "pass " + std::to_string(pass + 1) + " record " + std::to_string(k + 1);
      EXPECT_EQ(screen.Text(39, 50, 15), " Viendo " + std::to_string(k + 1) + " de 3 ") << at;
      EXPECT_EQ(screen.Attr(39, 51), 0x0Du) << at;
      ExpectValues(screen, kThree[k], at);
      // Every screen starts with the title at column 18; the record area
      // redraw between records puts it at 19.
      EXPECT_EQ(screen.Text(13, k == 0 ? 18 : 19, 24), " TABLA DE VISUALIZACION ") << at;
      EXPECT_EQ(screen.Text(42, 25, 31), "PULSE UNA TECLA PARA CONTINUAR.") << at;
    }
  }
  // The redraw blanked the longer values of the first record.
  EXPECT_EQ(run.AtKey(2).Text(20, 11, 43), "T" + Blanks(42));
  // After the third key of each listing the question, with the third record
  // still shown.
  for (const std::size_t key : {4u, 9u}) {
    EXPECT_TRUE(AsksToViewAgain(run.AtKey(key))) << "key " << key;
    ExpectValues(run.AtKey(key), kThree[2], "at the question");
  }
  EXPECT_TRUE(IsCleared(run.Last()));
  EXPECT_EQ(run.text_colour_at_end, 7);
}

// Each case answers the question after one listed record ("x"); the keys
// after the answer ("y", then Esc) are read only when the record is listed
// again.
TEST(MiniViewTest, QuestionAnswers) {
  const struct {
    std::string answer;
    int keys_at_the_question;  // 0 when the answer lists the record again
  } cases[] = {
      {Answer("N"), 2},
      {Answer("n"), 2},           // typed "N" under Caps Lock: no
      {"\x1b", 1},                // the blank that Esc leaves is no
      {"\r\r" + Answer("N"), 4},  // empty answers ask again
      {Answer("S"), 0},
      {Typed("S") + "\x1b", 0},  // "S" left with Esc counts as typed
  };
  for (const auto& c : cases) {
    const std::string label = "answer " + testing::PrintToString(c.answer);
    const ViewerRun run = MiniView("x" + c.answer + "y\x1b", {kThree[1]});
    EXPECT_EQ(run.status, 0) << label;
    EXPECT_TRUE(IsCleared(run.Last())) << label;
    const std::size_t answer_keys = c.answer.size();
    if (c.keys_at_the_question == 0) {
      // A new screen, the record listed again, the question gone.
      const Screen& again = run.AtKey(1 + answer_keys + 1);
      EXPECT_EQ(again.Text(39, 50, 15), " Viendo 1 de 1 ") << label;
      EXPECT_EQ(again.Text(13, 18, 24), " TABLA DE VISUALIZACION ") << label;
      EXPECT_EQ(again.Text(43, 6, 31), Blanks(31)) << label;
      EXPECT_EQ(again.Text(42, 25, 31), "PULSE UNA TECLA PARA CONTINUAR.") << label;
      EXPECT_TRUE(AsksToViewAgain(run.AtKey(1 + answer_keys + 2))) << label;
      continue;
    }
    // The program ended at the answer: "y" and Esc are never read.
    ASSERT_EQ(run.screens.size(), 1u + c.keys_at_the_question + 1) << label;
    for (int k = 0; k < c.keys_at_the_question; ++k) {
      const Screen& asking = run.AtKey(2 + static_cast<std::size_t>(k));
      EXPECT_EQ(asking.Text(43, 6, 31), "¿Desea volver a visualizar? S/N") << label << " key " << k;
      EXPECT_EQ(asking.Text(42, 6, 50), Blanks(50)) << label << " key " << k;
      EXPECT_EQ(asking.cursor_row, 43) << label << " key " << k;
    }
  }
}

TEST(MiniViewTest, CountOfZeroAsksAtOnce) {
  for (const std::string& count : {std::string("0\r\n"), std::string("-2\r\n")}) {
    const ViewerRun run = MiniView(Answer("N"), count, std::string());
    EXPECT_EQ(run.status, 0) << count;
    const Screen& asking = run.AtKey(1);
    EXPECT_TRUE(AsksToViewAgain(asking)) << count;
    EXPECT_EQ(asking.Text(33, 64, 3), count == "0\r\n" ? " 0 " : "-2 ") << count;
    ExpectNoValues(asking, "no record");
    EXPECT_EQ(asking.Text(39, 50, 15), "═══════════════") << count;  // no header
    EXPECT_TRUE(IsCleared(run.Last())) << count;
  }
}

TEST(MiniViewTest, FileFaultsEndThroughFatalError) {
  const struct {
    std::string label;
    std::optional<std::string> count_file, data_file;
    std::string keys;
    std::string error;
  } cases[] = {
      {"no data file, count 0", "0\r\n", std::nullopt, "", "File not found"},
      {"no data file, count 2", "2\r\n", std::nullopt, "", "File not found"},
      {"no count file", std::nullopt, DataFile(kThree), "", "File not found"},
      {"empty count file", "", DataFile(kThree), "", "Input past end of file"},
      {"data shorter than the count", "4\r\n", DataFile(kThree), "abc", "Input past end of file"},
  };
  for (const auto& c : cases) {
    const ViewerRun run = MiniView(c.keys + "k", c.count_file, c.data_file);
    EXPECT_EQ(run.status, 0) << c.label;
    EXPECT_TRUE(StartsWith(FatalReportOf(run.Last(), "MINIV"), c.error))
        << c.label << ": " << FatalReportOf(run.Last(), "MINIV");
    EXPECT_FALSE(IsCleared(run.Last())) << c.label;
  }
}

// MINIVIEW reads only the Mini-View set, never the quick-disk catalogue
// beside it, and writes nothing.
TEST(MiniViewTest, ReadsTheMiniViewSetOnly) {
  TestMachine machine("x" + Answer("N"));
  const auto folder = machine.DriveFolder('C');
  test::WriteWholeFile(folder / "CONRAP.CON", "1\r\n");
  test::WriteWholeFile(folder / "RAPIDISC.DAT", DataFile({kThree[0]}));
  test::WriteWholeFile(folder / "miniview.con", "1\r\n");  // names match in any case
  test::WriteWholeFile(folder / "MiniView.Dat", DataFile({kThree[2]}));
  ASSERT_EQ(machine.Run("MINIV", RunPortableViewer), 0);
  const std::vector<Screen> screens = machine.Screens();
  ExpectValues(screens.at(0), kThree[2], "the Mini-View record");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CONRAP.CON", "MiniView.Dat", "RAPIDISC.DAT",
                                             "miniview.con"}));
  EXPECT_EQ(test::ReadWholeFile(folder / "miniview.con"), "1\r\n");
}

// The real program, copied to a floppy's folder as MINIVIEW.EXE and started
// there, headless: once from a folder in no drive (the root of the current
// drive) and once from the root of drive A:.
TEST(MiniViewTest, RunsFromAFloppyWithoutTheSystem) {
  namespace fs = std::filesystem;
  const fs::path bin = test::BinFolder();
  ASSERT_TRUE(fs::exists(bin / "miniview")) << "miniview in FICHALIA_BIN " << bin;
  for (const bool floppy_is_drive_a : {false, true}) {
    const std::string label = floppy_is_drive_a ? "drive A:" : "no drive";
    test::TempFolder root;
    const fs::path floppy = root.path() / "floppy";
    for (const char* drive : {"A", "B", "C"}) fs::create_directories(root.path() / drive);
    fs::create_directories(floppy);
    fs::copy_file(bin / "miniview", floppy / "MINIVIEW.EXE");
    test::WriteWholeFile(floppy / "MINIVIEW.CON", "2\r\n");
    test::WriteWholeFile(floppy / "MINIVIEW.DAT", DataFile({kThree[0], kThree[2]}));
    test::WriteWholeFile(root.path() / "keys", "xy" + Answer("N"));
    const std::map<std::string, std::string> settings = {
        {"FICHALIA_DRIVE_A", (floppy_is_drive_a ? floppy : root.path() / "A").string()},
        {"FICHALIA_DRIVE_B", (root.path() / "B").string()},
        {"FICHALIA_DRIVE_C", (root.path() / "C").string()},
        {"FICHALIA_CONSOLE", "headless"},
        {"FICHALIA_SCREEN", (root.path() / "screens").string()},
    };
    const test::ProcessResult result = test::RunProcess({(floppy / "MINIVIEW.EXE").string()},
                                                        settings, floppy, root.path() / "keys");
    EXPECT_FALSE(result.timed_out) << label;
    EXPECT_EQ(result.status, 0) << label;
    const std::vector<Screen> screens = ParseScreens(test::ReadWholeFile(root.path() / "screens"));
    ASSERT_EQ(screens.size(), 5u) << label;
    EXPECT_EQ(screens[0].Text(16, 13, 27), kThree[0][0]) << label;
    EXPECT_EQ(screens[1].Text(39, 50, 15), " Viendo 2 de 2 ") << label;
    EXPECT_TRUE(AsksToViewAgain(screens[2])) << label;
    EXPECT_EQ(screens[4].reason, "exit") << label;
    EXPECT_TRUE(IsCleared(screens[4])) << label;
    // Nothing written to the floppy or the drives.
    std::size_t floppy_files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(floppy)) ++floppy_files;
    EXPECT_EQ(floppy_files, 3u) << label;
    EXPECT_TRUE(fs::is_empty(root.path() / "C")) << label;
  }
}

}  // namespace
}  // namespace fx
