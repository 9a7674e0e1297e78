// The uninstaller: its screen, the confirmation (cancelled, asked again,
// given), the removal group by group with its bar, the last commands, and
// that nothing outside C:\FICHALIA is touched.
#include "menu/uninstall.h"

#include <gtest/gtest.h>

#include <filesystem>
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
using test::ToolRun;
namespace fs = std::filesystem;

// BORRA.IMP has to stay ninth: the read-only test below expects the names before it to be deleted
// and the ones from it onwards to survive.
const std::vector<std::string> kPrograms = {
    "QDSKENT.IMP", "GAMEENT.IMP", "TOOLENT.IMP", "LOANENT.IMP", "LOANLST.IMP", "TOOLLST.IMP",
    "GAMELST.IMP", "QDSKLST.IMP", "BORRA.IMP",   "FXSTATS.IMP", "FXPRINT.IMP", "FXQUERY.IMP",
    "PORTADA.IMP", "AYUDA.IMP",   "RESTORE.IMP", "BACKUP.IMP"};
// One of the removal cases passes this whole list as the absent files, so the removal has to get
// past a group with nothing in it.
const std::vector<std::string> kExtras = {"REPOSO1.IMP", "REPOSO2.IMP", "ANIMA.IMP", "MUSICA.IMP",
                                          "TEMA.MOD"};
// The removal takes these by the pattern *.CON and not by name, which is why OTRO.CON disappears
// with them in the group-by-group test.
const std::vector<std::string> kCountFiles = {"CONRAP.CON", "CONJUG.CON", "CONUTI.CON",
                                              "DISPRES.CON"};
const std::vector<std::string> kDataFiles = {"RAPIDISC.DAT", "COMJUG.DAT", "CONUTI.DAT",
                                             "DISPRES.DAT"};
// Left for the commands that end the removal.
const std::vector<std::string> kLastFiles = {"DRIVER.HUT", "MINIVIEW.IMP", "FXMAIN.EXE"};

// Three lines, of which the removal runs the third. The tests expect DELTREE /Y FICHALIA as the
// last command, and a blank third line leaves nothing after CD\.
const std::string kDriverHut =
    TextLine("C:") + TextLine("CD \\FICHALIA") + TextLine("DELTREE /Y FICHALIA");

// Each file's content holds its own name, so a later read shows that the file is untouched and not
// swapped with another.
void PutAll(const Installation& installation, const std::vector<std::string>& names) {
  for (const std::string& name : names) installation.Put(name, "contenido de " + name);
}

// Lays out a complete installation. DRIVER.HUT is written apart from the lists because the removal
// reads its text as commands, so filler content would change what is run.
void PutInstallation(const Installation& installation) {
  PutAll(installation, kPrograms);
  PutAll(installation, kExtras);
  PutAll(installation, kCountFiles);
  PutAll(installation, kDataFiles);
  PutAll(installation, {"MINIVIEW.IMP", "FXMAIN.EXE"});
  installation.Put("DRIVER.HUT", kDriverHut);
}

// Row 43's bar cells 8 to 56: '#' for a bar cell in colour 13.
std::string BarCells(const Screen& screen) {
  // Columns 8 to 56 make 49 cells, so a full bar comes back as 49 '#' and a half-filled one shows
  // where it stopped.
  std::string cells;
  for (int column = 8; column <= 56; ++column) {
    // && binds tighter than ?:, so a cell counts as '#' when both its glyph and its colour match.
    // A shade character in another colour gives '.'.
    cells += screen.Text(43, column, 1) == "▒" && screen.Attr(43, column) == 0x0D ? '#' : '.';
  }
  return cells;
}

TEST(Uninstaller, ScreenCells) {
  Installation installation("");
  const ToolRun run = installation.Run([] { Uninstaller(); });
  // No keys are supplied, so the screen is drawn and the program then ends with status 3 at its
  // first wait for input. The last recorded screen is the finished, untouched one.
  EXPECT_EQ(run.status, 3);
  const Screen& screen = run.screens.back();
  const std::vector<Cell> cells = {
      {3, 3, "╔", 0x04},
      {3, 4, " MENU ", 0x0E},
      {11, 8, " INSTALACION ", 0x0E},
      {17, 5, "╔", 0x09},
      {35, 74, "╝", 0x09},
      {17, 7, " PREGUNTAS ", 0x0E},
      {17, 18, "═", 0x09},
      {35, 58, "══════════════", 0x09},  // no " Q para salir " here
      {39, 2, "╔", 0x0B},
      {39, 4, " INFORMACION ", 0x0E},
      {3, 30, "╔", 0x08},
      {13, 74, "╝", 0x08},
      {4, 32, "Fecha: 15/03/94", 0x0F},
      {4, 56, " Hora: ", 0x0F},
      {7, 39, "D E S I N S T A L A C I O N", 0x0D},
      {9, 50, "D E L", 0x0D},
      {11, 40, "FICHALIA", 0x0D},
      {42, 7, "┌", 0x0A},
      {44, 57, "┘", 0x0A},
      {43, 60, "          ", 0x0B},
      {6, 5, "Borrar el Programa", 0x1F},
      {7, 5, "S", 0x04},
      {1, 1, " ", 0x90},
  };
  ExpectCells(screen, cells);
  // Six characters are read, up to the second colon, so the seconds are left out of the
  // comparison.
  EXPECT_EQ(screen.Text(4, 63, 6), "10:15:");
}

TEST(Uninstaller, AnsweringNoKeepsEverythingAndShowsTheMenuAgain) {
  // Esc leaves a blank and Enter on nothing asks again; N cancels; then Salir.
  Installation installation("B\x1b\rN\rS");
  PutInstallation(installation);
  const ToolRun run = installation.Run([] { Uninstaller(); });
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.commands.empty());
  // The last three files are in this list as well: a cancelled removal must run none of its
  // closing DEL commands either.
  for (const auto& group : {kPrograms, kExtras, kCountFiles, kDataFiles, kLastFiles}) {
    for (const std::string& name : group) {
      EXPECT_EQ(installation.Get(name), name == "DRIVER.HUT" ? kDriverHut : "contenido de " + name)
          << name;
    }
  }
  const Screen* asked =
      run.FindScreen(20, 13, "¿ESTA COMPLETAMENTE SEGURO DE QUERER BORRAR EL PROGRAMA?");
  // An ASSERT, because the lines below dereference the pointer and a missing question has to stop
  // the test here.
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->Attr(20, 13), 0x85u);  // blinking magenta
  EXPECT_EQ(asked->Text(22, 9, 63),
            "Todos los datos almacenados con los Organizadores se destruirán");
  EXPECT_EQ(asked->Text(24, 19, 29), "Todo el Fichalia se destruirá");
  EXPECT_EQ(asked->Text(30, 13, 23), "Responda Si o No (S/N):");
  EXPECT_EQ(asked->Attr(30, 13), 0x0Cu);
  EXPECT_EQ(asked->Attr(30, 37), 0x0Fu);  // the answer field (halves swapped)
  // Three answers were asked for (Esc, Enter, N) before the menu came back.
  int answers = 0;
  for (const Screen& screen : run.screens) {
    // A screen counts when the question and the menu item are both visible. The first four
    // characters of the question are enough to recognise it.
    answers += screen.Text(20, 13, 4) == "¿EST" && screen.Text(6, 5, 18) == "Borrar el Programa";
  }
  // At least three and not exactly three, because recorded screens are counted, and one more
  // screen showing the question is no error.
  EXPECT_GE(answers, 3);
  // After N: the empty box under " PREGUNTAS " and the menu.
  const Screen& menu_again = run.screens[run.screens.size() - 2];
  EXPECT_EQ(menu_again.Text(17, 7, 11), " PREGUNTAS ");
  // The question stood at this place, so twenty blanks show that the box was cleared before the
  // menu took over again.
  EXPECT_EQ(menu_again.Text(20, 13, 20), std::string(20, ' '));
  EXPECT_EQ(menu_again.Attr(6, 5), 0x1Fu);
}

TEST(Uninstaller, EscBeepsAndGoesBackLeftAndRightBeep) {
  // The keys are Right, Left and a lone Esc. Right and Left arrive as the terminal sequences ESC [
  // C and ESC [ D, so the reader must tell them from the Esc key that follows.
  Installation installation("\x1b[C\x1b[D\x1b");
  PutInstallation(installation);
  const ToolRun run = installation.Run([] { Uninstaller(); });
  EXPECT_EQ(run.status, 0);
  // One beep for each of the three keys, the Esc that leaves included.
  EXPECT_EQ(run.beeps, 3);
  EXPECT_TRUE(installation.Has("CONRAP.CON"));
}

TEST(Uninstaller, TheRemovalDeletesTheFilesGroupByGroupAndFillsTheBar) {
  struct Case {
    std::string name;
    // These are removed again after the full set has been written, so a case lists what is missing
    // and not what is there.
    std::vector<std::string> absent;  // files the installation lacks
  };
  const std::vector<Case> cases = {
      {"a whole installation", {}},
      {"without savers, animation and music", kExtras},
      {"no record ever saved", kDataFiles},
      {"nothing but the last three files",
       [] {
         // Joins the four groups that the removal deletes, which leaves the case with DRIVER.HUT,
         // MINIVIEW.IMP and FXMAIN.EXE alone. The bar must reach 100 % even then.
         std::vector<std::string> all = kPrograms;
         all.insert(all.end(), kExtras.begin(), kExtras.end());
         all.insert(all.end(), kCountFiles.begin(), kCountFiles.end());
         all.insert(all.end(), kDataFiles.begin(), kDataFiles.end());
         return all;
       }()},
  };
  for (const Case& c : cases) {
    // A new installation for each case, so files and screen texts of the case before cannot make
    // this one pass.
    Installation installation("");
    PutInstallation(installation);
    for (const std::string& name : c.absent) fs::remove(installation.Folder() / name);
    installation.Put("NOTAS.TXT", "not one of the removal's files");
    installation.Put("OTRO.CON", "a count file of no catalogue");  // *.CON takes it too
    const ToolRun run = installation.Run([] {
      // The removal is called directly here, without Uninstaller() to prepare the screen. Its bar
      // is on row 43, which does not exist in a 25-line mode.
      Pc().video().SetMode(VideoMode::Text80x50);
      DeleteInstallationFiles();
    });
    EXPECT_EQ(run.status, 0) << c.name;
    for (const auto& group : {kPrograms, kExtras, kCountFiles, kDataFiles}) {
      for (const std::string& name : group) EXPECT_FALSE(installation.Has(name)) << c.name << name;
    }
    EXPECT_FALSE(installation.Has("OTRO.CON")) << c.name;
    // The deletion by groups stops short of these three. They go later, through the DEL commands
    // that Uninstaller() hands to the interpreter.
    for (const std::string& name : kLastFiles)
      EXPECT_TRUE(installation.Has(name)) << c.name << name;
    EXPECT_TRUE(installation.Has("NOTAS.TXT")) << c.name;

    const Screen& screen = run.last;
    // The bar is full in all the cases, also when whole groups were absent: the progress does not
    // depend on how many files were really found.
    EXPECT_EQ(BarCells(screen), std::string(49, '#')) << c.name;
    EXPECT_EQ(screen.Text(43, 59, 14), " 100 % Borrado") << c.name;
    EXPECT_EQ(screen.Attr(43, 59), 0x0Fu) << c.name;
    EXPECT_EQ(screen.Text(17, 7, 22), " PREGUNTAS / MENSAJES ") << c.name;
    EXPECT_EQ(screen.Text(20, 9, 35), "Procediendo a destruir el Fichalia:") << c.name;
    EXPECT_EQ(screen.Text(22, 9, 40), "Espere mientras se borrar los datos.....") << c.name;
    EXPECT_EQ(screen.Attr(22, 9), 0x03u) << c.name;
    EXPECT_EQ(screen.Text(25, 9, 51), "Programa destruido con éxito, espere 5 segundos....")
        << c.name;
  }
}

TEST(Uninstaller, AFileThatCannotBeDeletedEndsTheProgramWithTheRestKept) {
  Installation installation("");
  PutInstallation(installation);
  // On a POSIX host, deleting a file depends on the folder's permissions and not on the file's
  // own, so the refusal expected here has to come from the DOS layer treating the file as
  // read-only.
  fs::permissions(installation.Folder() / "BORRA.IMP", fs::perms::owner_read);  // read-only
  const ToolRun run = installation.Run([] {
    Pc().video().SetMode(VideoMode::Text80x50);
    DeleteInstallationFiles();
  });
  // The error is looked for anywhere on the last screen, since its position is not what this test
  // is about.
  EXPECT_TRUE(test::ScreenShows(run.screens.back(), "Permission denied in module MENU"));
  // Groups 1 and 2 went; BORRA.IMP and everything after it stay.
  EXPECT_FALSE(installation.Has("QDSKLST.IMP"));
  // The order of deletion shows here: QDSKLST.IMP comes just before BORRA.IMP in the list and is
  // gone, FXSTATS.IMP comes just after it and is kept.
  EXPECT_TRUE(installation.Has("BORRA.IMP"));
  EXPECT_TRUE(installation.Has("FXSTATS.IMP"));
  for (const std::string& name : kDataFiles) EXPECT_TRUE(installation.Has(name)) << name;
}

// A drive C: with files like the installation's outside C:\FICHALIA, the
// floppies, a folder beside the drives, and a link from the installation
// to that folder.
struct Neighbours {
  // Needs an installation folder that already exists, because the link is created inside it. The
  // folder "fuera" lies beside the drive folders, where no DOS path leads except through that
  // link.
  explicit Neighbours(const Installation& installation)
      : c(installation.Drive('C')), outside(installation.Drive('C').parent_path() / "fuera") {
    // The names are chosen to catch a removal that reaches too far: the same file names in the
    // root of C:, in another folder and on both floppies, and a folder FICHALIA.OLD whose name
    // begins like the installation's.
    for (const fs::path& path :
         {c / "CONRAP.CON", c / "RAPIDISC.DAT", c / "QDSKENT.IMP", c / "DRIVER.HUT",
          c / "FXMAIN.EXE", c / "OTRO" / "CONRAP.CON", c / "OTRO" / "MINIVIEW.IMP",
          c / "FICHALIA.OLD" / "DISPRES.DAT", installation.Drive('A') / "CONRAP.CON",
          installation.Drive('A') / "FICHALIA" / "FXMAIN.EXE",
          installation.Drive('B') / "MINIVIEW.IMP", outside / "CONRAP.CON",
          outside / "RAPIDISC.DAT"}) {
      Installation::PutFile(path, "ajeno");
      kept.push_back(path);
    }
    // A recursive deletion that followed this link would empty "fuera". Removing the link itself
    // leaves the folder alone.
    fs::create_directory_symlink(outside, installation.Folder() / "ENLACE");
  }
  void ExpectAllKept() const {
    // The content is compared and not just the existence, so a file that was emptied or
    // overwritten fails too.
    for (const fs::path& path : kept) EXPECT_EQ(ReadWholeFile(path), "ajeno") << path;
  }
  fs::path c, outside;
  std::vector<fs::path> kept;
};

TEST(Uninstaller, ConfirmedRemovalTakesTheWholeInstallationAndNothingElse) {
  // B picks the removal, and a small s followed by Enter confirms it. The test without DRIVER.HUT
  // answers with a capital S, so both cases are covered.
  Installation installation("Bs\r");
  PutInstallation(installation);
  // The deletion by groups leaves this file alone, so its folder can only vanish through the
  // closing DELTREE.
  installation.Put("NOTAS.TXT", "a file of the user's in the installation folder");
  const Neighbours neighbours(installation);
  const ToolRun run = installation.Run([] { Uninstaller(); });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands,
            (std::vector<std::string>{"MODE CO80", "DEL DRIVER.HUT", "DEL MINIVIEW.IMP",
                                      "DEL FXMAIN.EXE", "CD\\", "DELTREE /Y FICHALIA"}));
  EXPECT_FALSE(fs::exists(installation.Folder()));
  neighbours.ExpectAllKept();
  EXPECT_EQ(Dos::Get().CurrentPathText(), "C:\\");
  // The removal waited five seconds on its last texts.
  EXPECT_EQ(run.waited_us, 5'000'000);
  // The program ends on the 80x25 screen with its last line.
  EXPECT_EQ(run.last.mode, "80x25");
  EXPECT_TRUE(test::ScreenShows(run.last, "Fichalia desinstalado"));
  EXPECT_EQ(run.last.Text(4, 56, 7), "       ");  // the clock is stopped
}

TEST(Uninstaller, ABlankThirdItemRunsNothingAfterCd) {
  // A hand-edited DRIVER.HUT whose removal command is blank: the removal ends
  // at the root without an interactive interpreter waiting for EXIT.
  Installation installation("Bs\r");
  PutInstallation(installation);
  installation.Put("DRIVER.HUT", TextLine("C:") + TextLine("CD \\FICHALIA") + TextLine("  "));
  const ToolRun run = installation.Run([] { Uninstaller(); });
  // No keys are left after the confirmation. An interactive interpreter would run out of input and
  // end the program with status 3, so the 0 shows that none was started.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"MODE CO80", "DEL DRIVER.HUT",
                                                    "DEL MINIVIEW.IMP", "DEL FXMAIN.EXE", "CD\\"}));
  EXPECT_TRUE(test::ScreenShows(run.last, "Fichalia desinstalado"));
}

TEST(Uninstaller, WithoutDriverHutTheRemovalStopsAfterTheDeletions) {
  Installation installation("BS\r");
  PutInstallation(installation);
  // Taken away after the full set was written, so the deletion by groups still has everything to
  // do before the missing file is noticed.
  fs::remove(installation.Folder() / "DRIVER.HUT");
  const Neighbours neighbours(installation);
  const ToolRun run = installation.Run([] { Uninstaller(); });
  // MODE CO80 was run but no DEL followed, so the failure comes before the first of the closing
  // commands and the files they name are kept.
  EXPECT_EQ(run.commands, std::vector<std::string>{"MODE CO80"});
  EXPECT_TRUE(test::ScreenShows(run.screens.back(), "File not found in module MENU"));
  EXPECT_TRUE(installation.Has("MINIVIEW.IMP"));
  EXPECT_TRUE(installation.Has("FXMAIN.EXE"));
  EXPECT_FALSE(installation.Has("CONRAP.CON"));
  EXPECT_FALSE(installation.Has("RAPIDISC.DAT"));
  neighbours.ExpectAllKept();
}

TEST(Uninstaller, ChosenFromTheMainMenuAndBackWithSalir) {
  // Thirteen Downs reach item 14.
  std::string keys;
  // ESC [ B is the Down key. Starting on item 1, thirteen of them end on item 14.
  for (int i = 0; i < 13; ++i) keys += "\x1b[B";
  Installation from_menu(keys + "\rBN\rSI");
  PutInstallation(from_menu);
  const ToolRun run = from_menu.Run([] { RunMainMenu(); }, /*record_only=*/true);
  ASSERT_NE(run.FindScreen(7, 39, "D E S I N S T A L A C I O N"), nullptr);
  // Salir went back to the main menu, where I launched FXPRINT.
  EXPECT_EQ(run.commands.back(), "REN FXPRINT.EXE FXPRINT.IMP");
  // One file of the counts and one of the programs stand for the rest: the cancelled removal
  // deleted nothing before the return.
  EXPECT_TRUE(from_menu.Has("CONRAP.CON"));
  EXPECT_TRUE(from_menu.Has("QDSKENT.IMP"));
}

}  // namespace
}  // namespace fx
