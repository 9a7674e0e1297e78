// The uninstaller of FXMAIN's main menu: after a confirmation it deletes the
// programs and every catalogue of the installation directory, then hands the
// installation's own removal command from DRIVER.HUT to DOS and ends FXMAIN.
#pragma once

namespace fx {

// The uninstall screen and its menu; returns to the main menu, or ends the
// program once the system has been removed.
void Uninstaller();

// The confirmation and, on S, the removal; returns on N.
void UninstallConfirm();

// The questions box, empty, under " PREGUNTAS ".
void DrawUninstallQuestionsBox();

// The questions box with the two lines that announce the removal.
void DrawUninstallProgressBox();

// The removal up to its closing texts: the files of the installation
// directory deleted group by group while the bar fills. DRIVER.HUT,
// MINIVIEW.IMP and FXMAIN.EXE are left for the commands that end it.
void DeleteInstallationFiles();

// The rest of the removal: the 80x25 screen, DRIVER.HUT's items, the last
// commands and the program's end.
[[noreturn]] void FinishUninstall();

}  // namespace fx
