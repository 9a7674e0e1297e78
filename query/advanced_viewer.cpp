// FXQUERY's screen, its catalogue menu and the three secondary menus.
#include "query/advanced_viewer.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr int kTitleColour = 14;
constexpr int kTextColour = 15;
constexpr int kClockRow = 7;
constexpr int kClockColumn = 11;

constexpr int kEscResult = 0;
constexpr int kLeftResult = -1;
constexpr int kRightResult = -2;

void PrintIn(int colour, int row, int column, std::string_view utf8) {
  Color(colour);
  PrintAt(row, column, utf8);
}

void DrawShadowedBox(int top, int left, int bottom, int right, int colour) {
  DrawBox(top, left, bottom, right, 2, ColorAttr(colour, 0), ColorAttr(0, 0), 0);
}

void DrawPlainPanel(int top, int left, int bottom, int right, int style, int colour) {
  DrawPanel(top, left, bottom, right, 0, {}, style, ColorAttr(colour, 0), 0);
}

void DrawMessagesFrame() { DrawShadowedBox(43, 3, 48, 77, 4); }
void DrawMessagesTitle() { PrintIn(kTitleColour, 43, 5, " PREGUNTAS/MENSAJES "); }
void DrawInputFrameAndHint() {
  DrawPlainPanel(44, 5, 46, 75, 1, 15);
  PrintIn(kTextColour, 43, 50, " Ponga SAL para regresar ");
}

void DrawRecordsFrame() { DrawShadowedBox(3, 27, 40, 77, 10); }
void DrawRecordsTitle() { PrintIn(kTitleColour, 3, 42, " R E G I S T R O S "); }
// Slot k (1 to 11) spans rows 3k+2 to 3k+4; its name stands in the middle row.
void DrawNameSlots() {
  for (int k = 1; k <= 11; ++k) DrawPlainPanel(3 * k + 2, 29, 3 * k + 4, 75, 2, 9);
}

// The screen from scratch, in the order of its elements: boxes, titles, the
// date and the clock, then the slots and the input frame. The clock may be
// running from the previous build; starting it again moves and resets it.
void BuildScreen() {
  Cls();
  CapsLockOn();
  Pc().video().SetMode(VideoMode::Text80x50);
  // Rows 51 to 54 lie off the screen; shading them too does no harm.
  ShadeRect(1, 1, 54, 80, ColorAttr(1, 9), 0);
  DrawShadowedBox(3, 3, 10, 21, 11);
  DrawShadowedBox(13, 2, 22, 23, 15);
  DrawMessagesFrame();
  DrawRecordsFrame();
  PrintIn(kTitleColour, 13, 5, " MENU PRINCIPAL ");
  DrawMessagesTitle();
  DrawRecordsTitle();
  PrintIn(kTextColour, 5, 5, "Fecha:");
  Print(DateText("E"));
  ScreenClock(kClockRow, kClockColumn, ColorAttr(15, 0), 0, 1);
  PrintIn(kTextColour, 7, 5, "Hora: ");
  DrawNameSlots();
  DrawInputFrameAndHint();
}

int ShowMenu(const std::vector<std::string>& items, int row) {
  return PickList(static_cast<int>(items.size()) - 1, items, row, 3, ColorAttr(3, 0),
                  ColorAttr(4, 0), ColorAttr(31, 0), 0);
}

// A menu result that chooses an item: Esc shows the menu again at once,
// Left and Right after a beep.
int ChooseItem(const std::vector<std::string>& items, int row) {
  for (;;) {
    const int result = ShowMenu(items, row);
    if (result == kLeftResult || result == kRightResult) {
      Beep();
    } else if (result != kEscResult) {
      return result;
    }
  }
}

const std::vector<std::string> kCatalogueMenu = {
    "", "O.R. de Discos    ", "O.C. de Juegos", "O.C. de Utilidades", "Salir",
};
constexpr int kLeave = 4;

struct SecondaryMenu {
  int bottom_row = 0;
  std::vector<std::string> items;    // items[0] holds no item; the last is "Regresar"
  std::vector<void (*)()> listings;  // one per item but the last
};

// The frame is drawn once; after a listing the menu comes back over what the
// listing left on the screen.
void RunSecondaryMenu(const SecondaryMenu& menu) {
  DrawBox(27, 2, menu.bottom_row, 23, 2, ColorAttr(15, 0), ColorAttr(0, 0), 0);
  PrintIn(kTitleColour, 27, 10, " MENU ");
  PrintIn(kTitleColour, menu.bottom_row, 7, " SECUNDARIO ");
  const int back = static_cast<int>(menu.items.size()) - 1;
  for (;;) {
    const int item = ChooseItem(menu.items, 29);
    if (item == back) return;
    if (item >= 1 && item < back) menu.listings[static_cast<std::size_t>(item - 1)]();
  }
}

}  // namespace

void DrawRecordsPanel() {
  DrawRecordsFrame();
  DrawRecordsTitle();
  DrawNameSlots();
}

void DrawQueryMessagesBox() {
  DrawMessagesFrame();
  DrawMessagesTitle();
  DrawInputFrameAndHint();
}

void QuickDiskMenu() {
  static const SecondaryMenu menu = {
      35,
      {"", "Todos los Nombres ", "Por Tipo", "Regresar"},
      {ListAllQuickDisks, ListQuickDisksByType},
  };
  RunSecondaryMenu(menu);
}

void GamesMenu() {
  static const SecondaryMenu menu = {
      37,
      {"", "Todos los Nombres ", "Por Compañia", "Por Distribuidora", "Por Género", "Regresar"},
      {ListAllGames, ListGamesByCompany, ListGamesByDistributor, ListGamesByGenre},
  };
  RunSecondaryMenu(menu);
}

void UtilitiesMenu() {
  static const SecondaryMenu menu = {
      36,
      {"", "Todos los Nombres ", "Por Compañia", "Por Distribuidora", "Regresar"},
      {ListAllUtilities, ListUtilitiesByCompany, ListUtilitiesByDistributor},
  };
  RunSecondaryMenu(menu);
}

void AdvancedViewerMain() {
  for (;;) {
    BuildScreen();
    switch (ChooseItem(kCatalogueMenu, 15)) {
      case 1:
        QuickDiskMenu();
        break;
      case 2:
        GamesMenu();
        break;
      case 3:
        UtilitiesMenu();
        break;
      case kLeave:
        ScreenClock(kClockRow, kClockColumn, ColorAttr(15, 0), 0, 0);
        return;
      default:
        break;
    }
  }
}

}  // namespace fx
