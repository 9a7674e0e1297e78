/*
 * Runs the menu loop: the cover once, then build the screen, wait for a choice, carry it out and
 * build the screen again. Because of that rebuild, the actions need not restore what they draw
 * over. Other programs are started by LaunchProgram, and its commands, like the cover's, pass
 * through RunCommand to one replaceable runner. The live clock started with the screen is the
 * other shared state, and the paths that launch a program or leave for DOS stop it.
 */
#include "menu/main_menu.h"

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "menu/dos_shell.h"
#include "menu/miniview_export.h"
#include "menu/uninstall.h"
#include "platform/clock.h"
#include "platform/command.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr int kTitleColour = 14;

// A local static is built on first use, so a runner can be set at any moment. It starts empty,
// which RunCommand takes as the default.
CommandRunner& Runner() {
  static CommandRunner runner;
  return runner;
}

void StopClock() { ScreenClock(0, 0, 0, 0, 0); }

void PrintIn(int colour, int row, int column, std::string_view text) {
  Color(colour);
  PrintAt(row, column, text);
}

// Every menu of this program draws its list with the same three attributes.
int ShowPickList(const std::vector<std::string>& items, int row, int column) {
  // Slot 0 of each list is an unused blank, so it is left out of the count and results match the
  // item numbers from 1. The main menu has 16 entries and passes 15.
  return PickList(static_cast<int>(items.size()) - 1, items, row, column, ColorAttr(3, 0),
                  ColorAttr(4, 0), ColorAttr(31, 0), 0);
}

// The item texts stand exactly as the lists show them: the first item of each
// list is padded to the list's width.
const std::vector<std::string> kMainMenuItems = {
    "",
    "Editores de datos    ",
    "Visualizador de datos",
    "Impresor de datos",
    "Borrador de datos",
    "Visualizador avanzado",
    "Estadística",
    "Backup de datos",
    "Restore de datos",
    "Mini-View",
    "Screen Saver",
    "Ayuda completa",
    "Creditos",
    "DosShell",
    "Desinstalar programa",
    "Salir al DOS",
};

struct SubMenu {
  std::string_view title;
  int title_column = 0;
  std::vector<std::string> items;
  // Has no blank slot, unlike items: item n runs programs[n - 1], and item 5, the way back, has no
  // entry.
  std::array<std::string_view, 4> programs;
};

const SubMenu kEditorsMenu = {
    " EDITORES ",
    10,
    {"", "O. Rápido de Discos   ", "O. C. de Utilidades", "O. C. de Juegos",
     "O. de Discos Prestados", "Menú Principal"},
    {"QDSKENT", "TOOLENT", "GAMEENT", "LOANENT"},
};

const SubMenu kViewersMenu = {
    " VISUALIZADOR ",
    8,
    {"", "Datos del O. Rápido   ", "Datos O. C. Utilidades", "Datos O. C. Juegos",
     "Datos O. D. Prestados", "Menú Principal"},
    {"QDSKLST", "TOOLLST", "GAMELST", "LOANLST"},
};

// Leaves after one launch or on item 5; any other result shows the list again, with its title
// repainted.
void RunSubMenu(const SubMenu& menu) {
  for (;;) {
    PrintIn(kTitleColour, 45, menu.title_column, menu.title);
    const int result = ShowPickList(menu.items, 38, 3);
    if (result == -1 || result == -2) {
      Beep();
    } else if (result >= 1 && result <= 4) {
      // Item 2 of the editors, for instance, runs programs[1], TOOLENT. The box is not redrawn, as
      // the caller rebuilds the whole screen.
      LaunchProgram(menu.programs[static_cast<std::size_t>(result - 1)]);
      return;
    } else if (result == 5) {
      DrawSecondaryMenuBox();
      return;
    }
    // Esc shows the sub-menu again.
  }
}

// The initialisers below give row, column, colour, while PrintIn takes the colour first.
struct CreditsLine {
  int row = 0, column = 0, colour = 0;
  std::string_view text;
};

constexpr std::array<CreditsLine, 11> kCreditsText = {{
    {18, 33, 10, "EL FICHALIA"},
    {20, 35, 12, "Catalogador de programas y discos"},
    {23, 33, 11, "Diseño y programación"},
    {24, 35, 15, "El equipo del Fichalia"},
    {26, 33, 11, "Pantallas, menús y textos"},
    {27, 35, 15, "El equipo del Fichalia"},
    {29, 33, 11, "Presentación y salvapantallas"},
    {30, 35, 15, "El equipo del Fichalia"},
    {33, 33, 12, "Cuatro bases de datos, un solo programa"},
    {34, 33, 12, "para tener en orden todos sus discos."},
    {37, 33, 14, "Gracias por usar el Fichalia."},
}};

// The main-menu items that run a program of their own.
struct ProgramItem {
  // Position in kMainMenuItems. Moving a menu line means changing this number and the cases in
  // RunMainMenu as well.
  int item = 0;
  std::string_view program;
};
constexpr std::array<ProgramItem, 7> kProgramItems = {{
    {3, "FXPRINT"},
    {4, "BORRA"},
    {5, "FXQUERY"},
    {6, "FXSTATS"},
    {7, "BACKUP"},
    {8, "RESTORE"},
    {11, "AYUDA"},
}};

std::string_view ProgramOfItem(int item) {
  for (const ProgramItem& entry : kProgramItems) {
    if (entry.item == item) return entry.program;
  }
  // An empty name tells RunMainMenu that the item is handled by its switch.
  return {};
}

// Shows the main menu until an item is chosen: Left and Right beep, Esc
// shows it again; each display prints the information text first.
int ChooseMainMenuItem() {
  for (;;) {
    ProductInfoText();
    const int result = ShowPickList(kMainMenuItems, 17, 3);
    if (result == -1 || result == -2) {
      Beep();
    } else if (result >= 1) {
      // A result of 0 matches neither branch, so the loop prints the text and shows the list
      // again.
      return result;
    }
  }
}

}  // namespace

void SetCommandRunner(CommandRunner runner) { Runner() = std::move(runner); }

void RunCommand(std::string_view command) {
  if (Runner()) {
    Runner()(command);
  } else {
    CommandInterpreter(command);
  }
}

std::uint32_t TimerTicksSinceMidnight() {
  const DosTime now = Pc().clock().TimeOfDay();
  // The hundredths count because several ticks fall within one second; without them the value
  // would change only once a second.
  const double seconds =
      now.hours * 3600.0 + now.minutes * 60.0 + now.seconds + now.hundredths / 100.0;
  return static_cast<std::uint32_t>(seconds * kTicksPerSecond);
}

// The generator is seeded afresh, so equal ticks give equal colours. An r of 0.5 gives 8. As 0,
// black on black, becomes 15, that colour comes up about twice as often as the others.
int TitleColourForTicks(std::uint32_t ticks) {
  std::mt19937 generator(ticks);
  const double r = static_cast<double>(generator()) / 4294967296.0;  // 0 <= r < 1
  const int colour = static_cast<int>(16.0 * r);
  return colour == 0 ? 15 : colour;
}

int DrawTitleColour() { return TitleColourForTicks(TimerTicksSinceMidnight()); }

std::string_view ScreenSaverForTicks(std::uint32_t ticks) {
  std::mt19937 generator(ticks);
  // The top bit of the first number decides, so both savers are about equally likely.
  return (generator() & 0x80000000u) != 0 ? "REPOSO2" : "REPOSO1";
}

// The program is stored as .imp, so it needs its .exe name while it runs and is renamed back
// afterwards. There is no clock to stop here, because RunMainMenu calls this before the first
// screen is built.
void RunCoverIntro() {
  RunCommand("rename portada.imp portada.exe");
  RunCommand("portada ");
  RunCommand("rename portada.exe portada.imp");
}

// The order matters: the shading covers the whole screen, so it comes before the boxes, and titles
// that sit on a border come after their box.
void BuildMainScreen() {
  Cls();
  CapsLockOn();
  Pc().video().SetMode(VideoMode::Text80x50);
  // Rows 51 to 54 lie off the screen; shading them too does no harm.
  ShadeRect(1, 1, 54, 80, ColorAttr(1, 9), 0);

  const int frame_colour = DrawTitleColour();
  DrawBox(3, 20, 11, 58, 2, ColorAttr(frame_colour, 0), ColorAttr(1, 0), 0);
  DrawBox(3, 2, 8, 16, 2, ColorAttr(11, 0), ColorAttr(0, 0), 0);
  DrawBox(3, 63, 8, 77, 2, ColorAttr(11, 0), ColorAttr(0, 0), 0);
  DrawBox(15, 2, 34, 26, 2, ColorAttr(15, 0), ColorAttr(0, 0), 0);
  PrintIn(kTitleColour, 15, 7, " MENU PRINCIPAL ");
  DrawBox(15, 31, 48, 77, 2, ColorAttr(13, 0), ColorAttr(4, 0), 0);
  PrintIn(kTitleColour, 15, 40, " EL FICHALIA ");

  PrintIn(kTitleColour, 3, 6, " FECHA ");
  PrintIn(15, 6, 5, DateText("E"));

  // Starts the live clock inside the HORA box. Each rebuild starts it again, which is why launches
  // can simply stop it.
  ScreenClock(6, 65, ColorAttr(15, 0), 0, 1);
  PrintIn(kTitleColour, 3, 67, " HORA ");

  const int name_colour = DrawTitleColour();
  PrintIn(name_colour, 7, 32, "F I C H A L I A");

  // Frame, name and asterisks each draw their own colour, but draws that fall within the same tick
  // come out alike.
  const int asterisk_colour = DrawTitleColour();
  DrawSecondaryMenuBox();
  // One cell inside each corner of the frame drawn from (3,20) to (11,58).
  for (const auto& [row, column] : {std::pair{4, 21}, {4, 57}, {10, 21}, {10, 57}}) {
    PrintIn(asterisk_colour, row, column, "*");
  }
}

void ProductInfoText() {
  PrintIn(10, 18, 33, "¿QUE ES EL FICHALIA?");
  PrintIn(12, 20, 35, "El Fichalia es un clasi-");
  PrintIn(12, 21, 33, "ficador que le permite catalogar de una ma-");
  PrintIn(12, 22, 33, "nera muy completa todos sus programas y dis-");
  PrintIn(12, 23, 33, "cos. Para ello el Fichalia dispone ");
  PrintIn(12, 24, 33, "de 4 bases de datos independientes y que ");
  PrintIn(12, 25, 33, "tienen funciones diferentes.");
}

void EditorsMenu() { RunSubMenu(kEditorsMenu); }

void ViewersMenu() { RunSubMenu(kViewersMenu); }

// Covers the information panel and reuses the secondary box for a list of one item. Only choosing
// that item leaves; Left and Right beep, and Esc shows the list again.
void CreditsPanel() {
  DrawBox(15, 31, 48, 77, 2, ColorAttr(13, 0), ColorAttr(4, 0), 0);
  PrintIn(kTitleColour, 15, 49, " CREDITOS ");
  for (const CreditsLine& line : kCreditsText) {
    PrintIn(line.colour, line.row, line.column, line.text);
  }
  const std::vector<std::string> items = {"", "        SALIR         "};
  for (;;) {
    PrintIn(kTitleColour, 45, 10, " CREDITOS ");
    const int result = ShowPickList(items, 38, 3);
    if (result == -1 || result == -2) {
      Beep();
    } else if (result == 1) {
      DrawSecondaryMenuBox();
      return;
    }
  }
}

void DrawSecondaryMenuBox() {
  DrawBox(37, 2, 45, 27, 2, ColorAttr(15, 0), ColorAttr(0, 0), 0);
  PrintIn(kTitleColour, 37, 7, " MENU SECUNDARIO ");
}

void LaunchProgram(std::string_view name) {
  const std::string program(name);
  RunCommand("CLS");
  RunCommand("REN " + program + ".IMP " + program + ".EXE");
  RunCommand(program);
  // Relies on the runner returning only when the program has ended; otherwise the file would be
  // renamed while still in use.
  RunCommand("REN " + program + ".EXE " + program + ".IMP");
  StopClock();
}

void RunScreenSaver() { LaunchProgram(ScreenSaverForTicks(TimerTicksSinceMidnight())); }

void RunMainMenu() {
  RunCoverIntro();
  for (;;) {
    BuildMainScreen();
    const int item = ChooseMainMenuItem();
    // The table is asked first, so the switch sees only items that have no program listed there.
    if (const std::string_view program = ProgramOfItem(item); !program.empty()) {
      LaunchProgram(program);
      continue;
    }
    switch (item) {
      case 1:
        EditorsMenu();
        // A launch has already stopped the clock, but leaving by "Menú Principal" has not.
        StopClock();
        break;
      case 2:
        ViewersMenu();
        StopClock();
        break;
      case 10:
        RunScreenSaver();
        break;
      case 9:
        MiniViewExport();
        break;
      case 12:
        CreditsPanel();
        break;
      case 13:
        DosShell();
        break;
      case 14:
        Uninstaller();
        break;
      case 15:
        // The clock is stopped first, as EndProgram does not come back and no rebuild follows.
        StopClock();
        EndProgram(0);
      default:
        break;
    }
  }
}

}  // namespace fx
