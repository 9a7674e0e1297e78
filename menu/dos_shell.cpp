#include "menu/dos_shell.h"

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "menu/main_menu.h"
#include "menu/tool_screen.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx {

std::vector<std::string> ReadInstallLocationItems(int count) {
  LineFileReader file = LineFileReader::Open(kInstallLocationFile);
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(ReadTextItem(file));
  file.Close();
  return items;
}

void RunInstallLocationItem(std::string_view item) {
  if (item.find_first_not_of(" \t") == std::string_view::npos) return;
  RunCommand(item);
}

void DosShell() {
  const std::vector<std::string> items = ReadInstallLocationItems(2);
  // Where FXMAIN works: the installation directory.
  Dos& dos = Dos::Get();
  const char drive = dos.CurrentDrive();
  const std::string directory = std::string(1, drive) + ":" + dos.CurrentDirectory(drive);

  RunCommand("MODE CO80");
  menu_detail::PrintIn(11, 1, 1, "ACUERDESE DE ESCRIBIR");
  menu_detail::PrintIn(20, 3, 10, "EXIT");
  menu_detail::PrintIn(11, 5, 1, "PARA REGRESAR AL FICHALIA.");
  RunCommand("");
  RunInstallLocationItem(items[0]);
  RunInstallLocationItem(items[1]);

  // Items that do not lead back (a DRIVER.HUT edited by hand) must not leave
  // the programs, and the uninstaller's deletions, working in another folder.
  if (dos.CurrentDrive() != drive ||
      std::string(1, drive) + ":" + dos.CurrentDirectory(drive) != directory) {
    (void)dos.SetCurrentDrive(drive);
    (void)dos.ChangeDirectory(directory);
  }

  Cls();
  Video& video = Pc().video();
  video.SetMode(VideoMode::Graphics320x200);
  video.SetMode(VideoMode::Text80x50);
}

}  // namespace fx
