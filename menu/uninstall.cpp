/*
 * Removes the installed program from the current directory after an S/N confirmation and then ends
 * the process. The menu loop leads to the confirmation, which on S first deletes the files
 * directly through the DOS layer, group by group with a progress bar, and then runs the closing
 * DOS commands. Nothing is undone: a deletion that fails ends the program with the earlier groups
 * already gone. Answering N clears the questions box and goes back to the menu.
 */
#include "menu/uninstall.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "menu/dos_shell.h"
#include "menu/main_menu.h"
#include "menu/tool_screen.h"
#include "platform/dos.h"
#include "platform/program.h"
#include "platform/video.h"

namespace fx {

namespace {

using menu_detail::PrintIn;

const menu_detail::ToolScreen kUninstallScreen = {
    " INSTALACION ",
    " PREGUNTAS ",
    {{{7, 39, 13, "D E S I N S T A L A C I O N"}, {9, 50, 13, "D E L"}, {11, 40, 13, "FICHALIA"}}},
};

// The empty first entry keeps the choices counted from 1, so result 1 is the removal and 2 is the
// way out.
const std::vector<std::string> kUninstallMenuItems = {"", "Borrar el Programa", "Salir"};

// The groups of files removed one after the other, with the part of the bar
// each one fills and the percentage shown after it (0 leaves it as it is).
struct RemovalGroup {
  std::vector<std::string_view> files;
  int first_column = 0;
  int cells = 0;
  float percent_after = 0;
};

// An empty file list stands for every *.CON file: the four count files.
const std::array<RemovalGroup, 7> kRemovalGroups = {{
    {{"QDSKENT.IMP", "GAMEENT.IMP", "TOOLENT.IMP", "LOANENT.IMP"}, 8, 8, 10},
    {{"LOANLST.IMP", "TOOLLST.IMP", "GAMELST.IMP", "QDSKLST.IMP"}, 16, 8, 20},
    {{"BORRA.IMP", "FXSTATS.IMP", "FXPRINT.IMP", "FXQUERY.IMP"}, 24, 8, 30},
    {{"PORTADA.IMP", "AYUDA.IMP", "RESTORE.IMP", "BACKUP.IMP"}, 30, 6, 40},
    {{"REPOSO1.IMP", "REPOSO2.IMP", "ANIMA.IMP", "MUSICA.IMP", "TEMA.MOD"}, 36, 9, 65},
    {{}, 44, 5, 100},
    {{"RAPIDISC.DAT", "COMJUG.DAT", "CONUTI.DAT", "DISPRES.DAT"}, 44, 13, 0},
}};

void ShowPercent(float percent) { PrintIn(15, 43, 59, NumberText(percent) + "% Borrado"); }

// Deletes a file of the current directory; one that is there but cannot be
// deleted ends the program.
void DeleteFile(std::string_view name) {
  if (const DosError error = Dos::Get().Delete(name); error != DosError::None) {
    FatalError(error);
  }
}

// A missing file is skipped, so an incomplete installation can still be removed without a fatal
// error.
void DeleteIfPresent(std::string_view name) {
  if (FileMissing(name) == 0) DeleteFile(name);
}

bool HasCountFileExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // The dot and three characters must end the name: COUNT.CON has 9 characters and its dot at 5,
  // and 9 - 5 is 4.
  if (dot == std::string_view::npos || name.size() - dot != 4) return false;
  std::string extension;
  // Clearing bit 0x20 turns small ASCII letters into capitals, so the extension matches in either
  // case.
  for (char c : name.substr(dot + 1)) extension += static_cast<char>(c & ~0x20);
  return extension == "CON";
}

// *.CON in the current directory.
void DeleteCountFiles() {
  // The directory is listed before the first deletion, so the loop does not walk a directory that
  // is changing.
  const auto listing = Dos::Get().ListDirectory(".");
  if (!listing.ok()) FatalError(listing.error);
  for (const DirEntry& entry : listing.value) {
    if (!entry.directory && HasCountFileExtension(entry.name)) DeleteFile(entry.name);
  }
}

}  // namespace

void DrawUninstallQuestionsBox() { menu_detail::DrawQuestionsBox(" PREGUNTAS "); }

void DrawUninstallProgressBox() {
  menu_detail::DrawQuestionsBox(" PREGUNTAS / MENSAJES ");
  PrintIn(15, 20, 9, "Procediendo a destruir el Fichalia:");
  PrintIn(3, 22, 9, "Espere mientras se borrar los datos.....");
}

void DeleteInstallationFiles() {
  DrawUninstallProgressBox();
  float percent = 0;
  ShowPercent(percent);
  for (const RemovalGroup& group : kRemovalGroups) {
    if (group.files.empty()) {
      DeleteCountFiles();
    } else {
      for (std::string_view file : group.files) DeleteIfPresent(file);
    }
    // The bar grows only after a whole group is gone. The last group starts at column 44 with 13
    // cells and so ends at 56, just inside the frame's border at 57.
    menu_detail::PrintProgressCells(group.first_column, group.cells);
    // The last group has 0 here, so the 100 shown by the group before it stays.
    if (group.percent_after > 0) {
      percent = group.percent_after;
      ShowPercent(percent);
    }
  }
  PrintIn(3, 22, 9, "Espere mientras se borrar los datos.....");
  PrintIn(3, 25, 9, "Programa destruido con éxito, espere 5 segundos....");
}

void FinishUninstall() {
  WaitSeconds(5);
  Cls();
  RunCommand("MODE CO80");
  // The items have to be read before DRIVER.HUT is deleted below; the third one is kept for the
  // end.
  const std::vector<std::string> items = ReadInstallLocationItems(3);
  menu_detail::StopLiveClock();
  RunCommand("DEL DRIVER.HUT");
  RunCommand("DEL MINIVIEW.IMP");
  RunCommand("DEL FXMAIN.EXE");
  // Leaves the installation directory before the last item runs.
  RunCommand("CD\\");
  RunInstallLocationItem(items[2]);
  Print("Fichalia desinstalado\n");
  EndProgram(0);
}

void UninstallConfirm() {
  PrintIn(21, 20, 13, "¿ESTA COMPLETAMENTE SEGURO DE QUERER BORRAR EL PROGRAMA?");
  PrintIn(15, 22, 9, "Todos los datos almacenados con los Organizadores se destruirán");
  PrintIn(15, 24, 19, "Todo el Fichalia se destruirá");
  PrintIn(12, 30, 13, "Responda Si o No (S/N):");
  for (;;) {
    const std::string answer = menu_detail::AskOneCharacter("SNsn", 30, 37);
    if (answer == "S" || answer == "s") {
      DeleteInstallationFiles();
      // This call does not return, so the loop goes on only after an answer that is neither S nor
      // N.
      FinishUninstall();
    }
    if (answer == "N" || answer == "n") {
      DrawUninstallQuestionsBox();
      return;
    }
    // Empty, or the blank that Esc leaves: ask again.
  }
}

void Uninstaller() {
  menu_detail::BuildToolScreen(kUninstallScreen);
  for (;;) {
    // The screen is built once outside the loop, so after N the menu comes back on the same
    // screen.
    const int result = menu_detail::ToolMenu(kUninstallMenuItems);
    if (result == -1 || result == -2) {
      Beep();
    } else if (result == 1) {
      UninstallConfirm();
    } else if (result == 2) {
      menu_detail::StopLiveClock();
      return;
    } else if (result == 0) {
      Beep();
      return;
    }
  }
}

}  // namespace fx
