// The Mini-View export in-process: its screen, the full and the selective
// export with the files they leave on the floppy, the progress bar when
// copies fail, and the keys of its questions.
#include "menu/miniview_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "tests/menu/installation_fixture.h"

namespace fx {
namespace {

using test::Cell;
using test::ExpectCells;
using test::Installation;
using test::ReadWholeFile;
using test::RecordLines;
using test::ToolRun;
namespace fs = std::filesystem;

constexpr std::string_view kPgDn = "\x1b[6~";
constexpr std::string_view kEsc = "\x1b";

// Three records; the second carries commas and blanks at both ends, which
// must reach the floppy exactly as they were read.
const std::vector<std::vector<std::string>> kRecords = {
    {"PRIMER PROGRAMA DE LA LISTA LARGO", "Utilidad", "1 Alta", "VGA", "Bueno"},
    {"DOS", " Juego, de rol ", "2, Doble", "Todas", "  "},
    {"TRES", "Sistema", "1", "H, C, E", "Regular."},
};
const std::string kViewer = std::string("MZ\x00\x01viewer\x1a\xff", 12);

std::string AllRecords() {
  std::string bytes;
  for (const auto& record : kRecords) bytes += RecordLines(record);
  return bytes;
}

// An installation with the three quick-disk records and the viewer.
void PutCatalogue(const Installation& installation) {
  installation.Put("CONRAP.CON", "3\r\n");
  installation.Put("RAPIDISC.DAT", AllRecords());
  installation.Put("MINIVIEW.IMP", kViewer);
}

ToolRun RunExport(Installation& installation) {
  return installation.Run([] { MiniViewExport(); });
}

// Cells 8 to 56 of the bar row as a string: '#' for a bar cell in colour 13,
// '.' for an empty one.
std::string BarCells(const Screen& screen) {
  std::string cells;
  for (int column = 8; column <= 56; ++column) {
    const bool bar = screen.Text(43, column, 1) == "▒" && screen.Attr(43, column) == 0x0D;
    cells += bar ? '#' : screen.Text(43, column, 1) == " " ? '.' : '?';
  }
  return cells;
}

// The bar runs of the three copy steps over an empty frame.
std::string ExpectedBar(bool data, bool count, bool viewer) {
  std::string cells(49, '.');
  auto fill = [&](int first, int n) {
    for (int c = first; c < first + n; ++c) cells[static_cast<std::size_t>(c - 8)] = '#';
  };
  if (data) fill(8, 16);
  if (count) fill(23, 10);
  if (viewer) fill(23, 34);
  return cells;
}

const char* const kSuccess = "Mini-View acabado con éxito";
const char* const kNotAllCopied = "No se han podido copiar todos los archivos del Mini-View.";

TEST(MiniViewExport, ScreenCells) {
  Installation installation("");
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 3);
  const Screen& screen = run.screens.back();
  EXPECT_EQ(screen.rows.size(), 50u);
  const std::vector<Cell> cells = {
      {3, 3, "╔", 0x04},
      {11, 24, "╝", 0x04},
      {3, 4, " MENU ", 0x0E},
      {11, 8, " MINI-VIEW ", 0x0E},
      {17, 5, "╔", 0x09},
      {35, 74, "╝", 0x09},
      {17, 7, " PREGUNTAS / MENSAJES ", 0x0E},
      {35, 58, " Q para salir ", 0x0F},
      {39, 2, "╔", 0x0B},
      {47, 77, "╝", 0x0B},
      {39, 4, " INFORMACION ", 0x0E},
      {3, 30, "╔", 0x08},
      {13, 74, "╝", 0x08},
      {4, 32, "Fecha: 15/03/94", 0x0F},
      {4, 56, " Hora: ", 0x0F},
      {7, 47, "MINI-VIEW ", 0x0D},
      {9, 50, "DEL", 0x0D},
      {11, 40, "FICHALIA", 0x0D},
      {43, 60, "0% acabado", 0x0F},
      {42, 7, "┌", 0x0A},
      {44, 57, "┘", 0x0A},
      {43, 7, "│", 0x0A},
      {5, 4, "┌", 0x03},
      {6, 5, "Crea Mini-View    ", 0x1F},
      {7, 6, "alir", 0x03},
      {7, 5, "S", 0x04},
      {1, 1, " ", 0x90},
      {50, 80, " ", 0x90},
  };
  ExpectCells(screen, cells);
  EXPECT_EQ(screen.Text(4, 63, 6), "10:15:");
  EXPECT_EQ(screen.Attr(4, 63), 0x0Fu);
  EXPECT_EQ(BarCells(screen), ExpectedBar(false, false, false));
}

TEST(MiniViewExport, FullExportCopiesTheCatalogueAndTheViewerByteForByte) {
  // C, all records, drive A:, a ready key; then Salir.
  Installation installation("C1\r1 S");
  PutCatalogue(installation);
  installation.PutFile(installation.Drive('A') / "MINIVIEW.DAT", "an older set\r\n");
  installation.PutFile(installation.Drive('A') / "OTRO.TXT", "stays");
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 0);

  const auto floppy = installation.Drive('A');
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.DAT"), AllRecords());
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.CON"), "3\r\n");
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.EXE"), kViewer);
  EXPECT_EQ(ReadWholeFile(floppy / "OTRO.TXT"), "stays");
  EXPECT_TRUE(fs::is_empty(installation.Drive('B')));
  // The viewer is back under its stored name; the renames went through DOS.
  EXPECT_EQ(installation.Get("MINIVIEW.IMP"), kViewer);
  EXPECT_FALSE(installation.Has("MINIVIEW.EXE"));
  EXPECT_EQ(run.commands, (std::vector<std::string>{"REN MINIVIEW.IMP MINIVIEW.EXE",
                                                    "REN MINIVIEW.EXE MINIVIEW.IMP"}));
  EXPECT_FALSE(installation.Has("MINIVIEW.DAT"));  // no work file in a full export

  // The screen in the export menu again: the mode and drive questions, then
  // the success texts and the full bar.
  ASSERT_NE(run.FindScreen(20, 9, "¿Cómo desea realizar el Mini-View?:"), nullptr);
  ASSERT_NE(run.FindScreen(30, 9, "Presione la tecla 1 ó 2....."), nullptr);
  const Screen* ready = run.FindScreen(23, 11, "Pulse una tecla cuando este listo.......");
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->Text(20, 9, 63),
            "El Mini-View y los archivos de datos se copiarán a la unidad A:");
  const Screen& done = run.screens[run.screens.size() - 2];  // where Salir is read
  EXPECT_EQ(done.Text(20, 9, 27), kSuccess);
  EXPECT_EQ(done.Text(23, 9, 60), "Para hacerlo funcionar ha de poner MINIVIEW, desde la unidad");
  EXPECT_EQ(done.Text(25, 9, 19), "el la que se grabó.");
  EXPECT_EQ(done.Attr(20, 9), 0x0Fu);
  EXPECT_EQ(BarCells(done), ExpectedBar(true, true, true));
  EXPECT_EQ(done.Text(43, 60, 12), "100% acabado");
  EXPECT_EQ(done.Text(35, 58, 14), " Q para salir ");
  // One second before the copies and one after each.
  EXPECT_EQ(run.waited_us, 4'000'000);
  // Salir stops the clock and clears the screen.
  EXPECT_EQ(run.last.Text(4, 56, 7), "       ");
}

TEST(MiniViewExport, AFailedCopyIsLeftOutOfTheBarAndTheExportGoesOn) {
  struct Case {
    std::string name;
    std::function<void(Installation&)> spoil;
    bool data, count, viewer;
    std::string percentage;  // at (43, 60)
  };
  const std::vector<Case> cases = {
      {"all copied", [](Installation&) {}, true, true, true, "100% acabado"},
      {"no RAPIDISC.DAT", [](Installation& i) { fs::remove(i.Folder() / "RAPIDISC.DAT"); }, false,
       true, true, "100% acabado"},
      {"no MINIVIEW.IMP", [](Installation& i) { fs::remove(i.Folder() / "MINIVIEW.IMP"); }, true,
       true, false, "50% acabado"},
      {"a folder MINIVIEW.DAT on the floppy",
       [](Installation& i) { fs::create_directory(i.Drive('A') / "MINIVIEW.DAT"); }, false, true,
       true, "100% acabado"},
      // The third run covers the second: the bar looks full.
      {"a folder MINIVIEW.CON on the floppy",
       [](Installation& i) { fs::create_directory(i.Drive('A') / "MINIVIEW.CON"); }, true, false,
       true, "100% acabado"},
      {"a folder MINIVIEW.EXE on the floppy",
       [](Installation& i) { fs::create_directory(i.Drive('A') / "MINIVIEW.EXE"); }, true, true,
       false, "50% acabado"},
  };
  for (const Case& c : cases) {
    Installation installation("C1\r1 S");
    PutCatalogue(installation);
    c.spoil(installation);
    const ToolRun run = RunExport(installation);
    EXPECT_EQ(run.status, 0) << c.name;
    ASSERT_GE(run.screens.size(), 2u) << c.name;
    const Screen& done = run.screens[run.screens.size() - 2];
    EXPECT_EQ(BarCells(done), ExpectedBar(c.data, c.count, c.viewer)) << c.name;
    // A failed rename's own message may follow the text.
    EXPECT_EQ(done.Text(43, 60, static_cast<int>(c.percentage.size())), c.percentage) << c.name;
    const int steps_shown = int{c.data} + int{c.count} + int{c.viewer};
    EXPECT_EQ(run.waited_us, 1'000'000 + steps_shown * 1'000'000) << c.name;
    const bool all = c.data && c.count && c.viewer;
    EXPECT_EQ(done.Text(20, 9, 27) == kSuccess, all) << c.name;
    EXPECT_EQ(done.Text(20, 9, 57) == kNotAllCopied, !all) << c.name;
    // The records and their count arrive together or not at all; the
    // viewer on its own.
    const auto floppy = installation.Drive('A');
    if (c.data && c.count) {
      EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.CON"), "3\r\n") << c.name;
      EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.DAT"), AllRecords()) << c.name;
    } else {
      EXPECT_FALSE(fs::is_regular_file(floppy / "MINIVIEW.CON")) << c.name;
      EXPECT_FALSE(fs::is_regular_file(floppy / "MINIVIEW.DAT")) << c.name;
    }
    for (const auto& entry : fs::directory_iterator(floppy)) {
      EXPECT_FALSE(test::IsStagedLeftover(entry.path())) << c.name << ": " << entry.path();
    }
    if (c.viewer) {
      EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.EXE"), kViewer) << c.name;
    }
    EXPECT_FALSE(installation.Has("MINIVIEW.EXE")) << c.name;
  }
}

TEST(MiniViewExport, SelectedRecordsOneAndThree) {
  // Records 1 and 3 of 3 to B:; before the first answer, keys that do not
  // answer (x, Q and PgDn, whose halves are a 0 and a Q) are ignored.
  Installation installation("C2\r2 xQ" + std::string(kPgDn) + "SNS S");
  PutCatalogue(installation);
  installation.PutFile(installation.Drive('B') / "MINIVIEW.CON", "9\r\n\x1a old");
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 0);

  const auto floppy = installation.Drive('B');
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.DAT"),
            RecordLines(kRecords[0]) + RecordLines(kRecords[2]));
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.CON"), "2\r\n");
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.EXE"), kViewer);
  EXPECT_TRUE(fs::is_empty(installation.Drive('A')));
  EXPECT_FALSE(installation.Has("MINIVIEW.DAT"));  // the work file is gone
  EXPECT_EQ(installation.Get("RAPIDISC.DAT"), AllRecords());
  EXPECT_EQ(installation.Get("CONRAP.CON"), "3\r\n");

  // Record 1 on offer: its number and name, the counter at 0.
  const Screen* first = run.FindScreen(26, 9, "Pulse (S/N)");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text(20, 9, 38), "¿Desea seleccionar el registro número:");
  EXPECT_EQ(first->Text(20, 48, 3), " 1 ");
  EXPECT_EQ(first->Attr(20, 48), 0x0Du);
  EXPECT_EQ(first->Text(23, 10, 34), "PRIMER PROGRAMA DE LA LISTA LARGO ");
  EXPECT_EQ(first->Attr(23, 10), 0x0Bu);
  EXPECT_EQ(first->Text(35, 7, 27), " Registros escogidos =  0  ");
  EXPECT_EQ(first->Attr(35, 7), 0x0Du);
  // Record 2: the longer first name is cleared, the counter shows 1.
  const Screen* second = run.FindScreen(20, 48, " 2 ");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Text(23, 10, 34), "DOS                               ");
  EXPECT_EQ(second->Text(35, 7, 27), " Registros escogidos =  1  ");
  // After the last record: the count chosen and the last ready key.
  const Screen* ready =
      run.FindScreen(22, 10, "Pulse una tecla para iniciar copia en la unidad escogida...");
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->Text(20, 10, 23), "Registros escogidos  2 ");
  EXPECT_EQ(ready->Text(35, 5, 5), "╚════");  // the counter went with the box
  const Screen& done = run.screens[run.screens.size() - 2];
  EXPECT_EQ(done.Text(20, 9, 27), kSuccess);
  EXPECT_EQ(BarCells(done), ExpectedBar(true, true, true));
}

TEST(MiniViewExport, ASecondSelectionAfterOneAbandonedHoldsOnlyItsOwnChoices) {
  // The first selection takes all three and is left with Q at the last
  // ready key; the second takes record 2 only.
  Installation installation(
      "C2\r1 SSSq"
      "C2\r1 NSN ");
  PutCatalogue(installation);
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 3);
  const auto floppy = installation.Drive('A');
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.DAT"), RecordLines(kRecords[1]));
  EXPECT_EQ(ReadWholeFile(floppy / "MINIVIEW.CON"), "1\r\n");
  EXPECT_FALSE(installation.Has("MINIVIEW.DAT"));
}

TEST(MiniViewExport, AnAbandonedSelectionLeavesTheFloppyAloneAndTheWorkFileForTheNext) {
  Installation installation("C2\r1 SNSq");
  PutCatalogue(installation);
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(fs::is_empty(installation.Drive('A')));
  EXPECT_EQ(installation.Get("MINIVIEW.DAT"), RecordLines(kRecords[0]) + RecordLines(kRecords[2]));
  // Back in the export menu with the questions box emptied.
  EXPECT_EQ(run.screens.back().Text(6, 5, 18), "Crea Mini-View    ");
  EXPECT_EQ(run.screens.back().Text(20, 10, 20), std::string(20, ' '));
}

TEST(MiniViewExport, NothingChosenWritesNothing) {
  Installation installation("C2\r1 NNN");
  PutCatalogue(installation);
  installation.Put("MINIVIEW.DAT", "left by an abandoned export\r\n");
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(fs::is_empty(installation.Drive('A')));
  EXPECT_FALSE(installation.Has("MINIVIEW.DAT"));
  const Screen& screen = run.screens.back();
  EXPECT_EQ(screen.Text(20, 9, 62),
            "No se puede hacer Mini-View, porque no ha seleccionado ningún ");
  EXPECT_EQ(screen.Text(22, 35, 8), "REGISTRO");
  EXPECT_EQ(screen.Attr(22, 35), 0x84u);  // blinking red
}

TEST(MiniViewExport, NoRecordsIsRefusedBeforeAnyQuestion) {
  Installation installation("C");
  installation.Put("CONRAP.CON", "0\r\n");
  installation.Put("MINIVIEW.IMP", kViewer);
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 3);
  const Screen& screen = run.screens.back();  // the menu again
  EXPECT_EQ(screen.Text(6, 5, 18), "Crea Mini-View    ");
  EXPECT_EQ(screen.Text(20, 9, 64),
            "No se puede realizar Mini-View, debido a que no exiten registros");
  EXPECT_EQ(screen.Text(22, 9, 24), "suficientes para copiar.");
  EXPECT_EQ(screen.Attr(22, 9), 0x0Fu);
  EXPECT_TRUE(run.commands.empty());
  EXPECT_TRUE(fs::is_empty(installation.Drive('A')));
  EXPECT_TRUE(fs::is_empty(installation.Drive('B')));
}

TEST(MiniViewExport, KeysOfTheModeAndDriveQuestionsAndTheReadyKey) {
  struct Case {
    std::string keys;  // after C
    char drive;        // where the set went; 0 for nowhere
  };
  const std::string pgdn(kPgDn), esc(kEsc);
  const std::vector<Case> cases = {
      // Mode question: Esc leaves a blank and Enter on nothing asks again;
      // a 1 typed before Esc counts.
      {esc + "\r1\r1 ", 'A'},
      {"1" + esc + "1 ", 'A'},
      {"Q\r", 0},
      {"q\r", 0},
      // Drive question: other keys do nothing; PgDn's second half is a Q.
      {"1\rx3\r" + esc + "2 ", 'B'},
      {"1\r" + pgdn, 0},
      {"1\rq", 0},
      // Ready key: any key but Q or q goes on.
      {"1\r1x", 'A'},
      {"1\r1\r", 'A'},
      {"1\r1Q", 0},
      {"2\r1q", 0},
  };
  for (const Case& c : cases) {
    Installation installation("C" + c.keys);
    PutCatalogue(installation);
    const ToolRun run = RunExport(installation);
    EXPECT_EQ(run.status, 3) << c.keys;
    for (char drive : {'A', 'B'}) {
      EXPECT_EQ(fs::exists(installation.Drive(drive) / "MINIVIEW.CON"), drive == c.drive)
          << c.keys << " drive " << drive;
    }
    // Every way ends in the export menu.
    EXPECT_EQ(run.screens.back().Text(6, 5, 18), "Crea Mini-View    ") << c.keys;
    EXPECT_EQ(run.screens.back().Attr(6, 5), 0x1Fu) << c.keys;
  }
}

TEST(MiniViewExport, EscReturnsAtOnceLeftAndRightBeep) {
  Installation installation("\x1b[D\x1b[C\x1b");
  const ToolRun run = RunExport(installation);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.beeps, 3);
  // Esc leaves the screen and the clock as they are, for the main menu's rebuild.
  EXPECT_EQ(run.last.Text(11, 8, 11), " MINI-VIEW ");
}

TEST(MiniViewExport, AnEmptyFloppyDriveEndsTheProgram) {
  Installation installation("C1\r1 ");
  PutCatalogue(installation);
  fs::remove_all(installation.Drive('A'));
  const ToolRun run = RunExport(installation);
  EXPECT_TRUE(test::ScreenShows(run.screens.back(), "Disk not ready in module MENU"));
}

TEST(MiniViewExport, RecordsShorterThanTheCountEndTheSelection) {
  Installation installation("C2\r1 SSS");
  PutCatalogue(installation);
  installation.Put("CONRAP.CON", "4\r\n");
  const ToolRun run = RunExport(installation);
  EXPECT_TRUE(test::ScreenShows(run.screens.back(), "Input past end of file in module MENU"));
  EXPECT_TRUE(fs::is_empty(installation.Drive('A')));
}

TEST(MiniViewExport, ChosenFromTheMainMenuAndBack) {
  Installation installation("M\x1bI");
  const ToolRun run = installation.Run([] { RunMainMenu(); }, /*record_only=*/true);
  ASSERT_NE(run.FindScreen(11, 8, " MINI-VIEW "), nullptr);
  // Esc went back to the main menu, where I launched FXPRINT.
  EXPECT_EQ(run.commands.back(), "REN FXPRINT.EXE FXPRINT.IMP");
  EXPECT_EQ(run.screens.back().Text(15, 7, 16), " MENU PRINCIPAL ");
}

}  // namespace
}  // namespace fx
