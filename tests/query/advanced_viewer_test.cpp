// FXQUERY's screen and menus: the cells of the start-up screen, the
// catalogue menu and the three secondary menus, their keys, and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/query/query_test_support.h"

namespace fx {
namespace {

using namespace query_test;

std::string Repeat(std::string_view utf8, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += utf8;
  return text;
}

struct Cell {
  int row, column;
  std::string text;
  unsigned attr;
};

void ExpectCells(const Screen& screen, const std::vector<Cell>& cells, const std::string& where) {
  for (const Cell& cell : cells) {
    const std::string at =
        where + " (" + std::to_string(cell.row) + "," + std::to_string(cell.column) + ")";
    EXPECT_EQ(screen.Text(cell.row, cell.column, Utf8Cells(cell.text)), cell.text) << at;
    for (int c = cell.column; c < cell.column + Utf8Cells(cell.text); ++c) {
      EXPECT_EQ(screen.Attr(cell.row, c), cell.attr) << at << " column " << c;
    }
  }
}

// The screen that every build leaves, with the catalogue menu's bar on item 1.
void ExpectBuiltScreen(const Screen& screen, const std::string& where) {
  EXPECT_EQ(screen.mode, "80x50") << where;
  const std::vector<Cell> cells = {
      // Background, with the boxes' shadows black on black.
      {1, 1, std::string(80, ' '), 0x90},
      {50, 1, std::string(80, ' '), 0x90},
      {11, 5, std::string(19, ' '), 0x00},   // below the date box
      {41, 29, std::string(51, ' '), 0x00},  // below the records panel
      {49, 5, std::string(75, ' '), 0x00},   // below the messages box
      // Date box, date and clock.
      {3, 3, "╔" + Repeat("═", 17) + "╗", 0x0B},
      {10, 3, "╚" + Repeat("═", 17) + "╝", 0x0B},
      {5, 5, "Fecha:15/03/94", 0x0F},
      {7, 5, "Hora: ", 0x0F},
      {7, 11, "10:15:31am", 0x0F},
      // Menu box and the catalogue menu at row 15, column 3.
      {13, 2, "╔══", 0x0F},
      {13, 5, " MENU PRINCIPAL ", 0x0E},
      {13, 21, "══╗", 0x0F},
      {22, 2, "╚════════════════════╝", 0x0F},
      {15, 3, "┌──────────────────┐", 0x03},
      {16, 4, "O.R. de Discos    ", 0x1F},  // the bar
      {17, 4, "O", 0x04},
      {17, 5, ".C. de Juegos    ", 0x03},
      {18, 4, "O", 0x04},
      {18, 5, ".C. de Utilidades", 0x03},
      {19, 4, "S", 0x04},
      {19, 5, "alir             ", 0x03},
      {20, 3, "└──────────────────┘", 0x03},
      // Records panel, its title and the 11 empty name slots.
      {3, 27, "╔══════════════", 0x0A},
      {3, 42, " R E G I S T R O S ", 0x0E},
      {3, 61, Repeat("═", 16) + "╗", 0x0A},
      {4, 27, "║", 0x0A},
      {38, 28, std::string(49, ' '), 0x0A},
      {40, 27, "╚" + Repeat("═", 49) + "╝", 0x0A},
      // Messages box, its title, the hint and the input frame.
      {43, 3, "╔═", 0x04},
      {43, 5, " PREGUNTAS/MENSAJES ", 0x0E},
      {43, 50, " Ponga SAL para regresar ", 0x0F},
      {43, 75, "══╗", 0x04},
      {48, 3, "╚", 0x04},
      {44, 5, "┌─────", 0x0F},
      {45, 5, "│", 0x0F},
      {45, 6, std::string(69, ' '), 0x0F},
      {45, 75, "│", 0x0F},
      {46, 75, "┘", 0x0F},
      // Nothing drawn where the secondary menus go.
      {27, 2, std::string(22, ' '), 0x90},
      {37, 2, std::string(22, ' '), 0x90},
  };
  ExpectCells(screen, cells, where);
  for (int k = 1; k <= 11; ++k) {
    const std::string slot = where + " slot " + std::to_string(k);
    ExpectCells(screen,
                {{3 * k + 2, 29, "╔" + Repeat("═", 45) + "╗", 0x09},
                 {3 * k + 3, 29, "║", 0x09},
                 {3 * k + 3, 30, std::string(45, ' '), 0x09},
                 {3 * k + 3, 75, "║", 0x09},
                 {3 * k + 4, 29, "╚", 0x09},
                 {3 * k + 4, 75, "╝", 0x09}},
                slot);
  }
}

TEST(AdvancedViewerScreen, StartUpScreen) {
  const QueryRun run = RunQuery("s");
  ASSERT_FALSE(run.screens.empty());
  ExpectBuiltScreen(run.screens.front(), "start-up");
  EXPECT_EQ(run.screens.front().cursor_row, 16);  // behind the bar's last character
  EXPECT_EQ(run.screens.front().cursor_column, 22);
}

// "Salir" ends at once, the screen left as it is and the clock stopped by
// the program itself; nothing is read, so missing count files do not matter.
TEST(AdvancedViewerScreen, SalirEndsAtOnceWithTheScreenLeftShown) {
  for (const std::string& keys :
       std::vector<std::string>{"s", "S", kDown + kDown + kDown + kEnter}) {
    const QueryRun run = RunQuery(keys);
    const std::string label = "keys " + testing::PrintToString(keys);
    EXPECT_EQ(run.status, 0) << label;
    EXPECT_TRUE(run.clock_stopped_at_end) << label;
    EXPECT_EQ(run.Last().reason, "exit") << label;
    EXPECT_EQ(run.Last().Text(19, 4, 5), "Salir") << label;
    EXPECT_EQ(run.Last().Attr(19, 4), 0x1Fu) << label;  // left highlighted
    EXPECT_EQ(run.Last().Text(3, 42, 19), " R E G I S T R O S ") << label;
    EXPECT_EQ(run.Last().Text(7, 11, 10), "10:15:31am") << label;
    EXPECT_EQ(run.beeps, 0) << label;
  }
}

bool ShowsSecondaryMenu(const Screen& screen, int bottom_row,
                        const std::vector<std::string>& items) {
  if (screen.Text(27, 2, 22) != "╔═══════ MENU ═══════╗") return false;
  if (screen.Text(bottom_row, 2, 22) != "╚════ SECUNDARIO ════╝") return false;
  if (screen.Attr(27, 10) != 0x0E || screen.Attr(bottom_row, 7) != 0x0E) return false;
  if (screen.Attr(27, 2) != 0x0F) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (screen.Text(30 + static_cast<int>(i), 4, Utf8Cells(items[i])) != items[i]) return false;
  }
  return screen.Text(29, 3, 1) == "┌" && screen.Attr(30, 4) == 0x1F;
}

const std::vector<std::string> kQuickDiskItems = {"Todos los Nombres ", "Por Tipo", "Regresar"};
const std::vector<std::string> kGamesItems = {"Todos los Nombres ", "Por Compañia",
                                              "Por Distribuidora", "Por Género", "Regresar"};
const std::vector<std::string> kUtilitiesItems = {"Todos los Nombres ", "Por Compañia",
                                                  "Por Distribuidora", "Regresar"};

TEST(AdvancedViewerMenus, CatalogueMenuKeys) {
  const struct {
    std::string keys;
    int bottom_row;  // of the secondary menu shown next; 0: none
    const std::vector<std::string>* items;
    int beeps;
  } cases[] = {
      {"o", 35, &kQuickDiskItems, 0},
      {"O", 35, &kQuickDiskItems, 0},
      {"\r", 35, &kQuickDiskItems, 0},
      {kGames, 37, &kGamesItems, 0},
      {kUtilities, 36, &kUtilitiesItems, 0},
      // Esc shows the menu again with the bar back on item 1, silently.
      {kDown + kEsc + "\r", 35, &kQuickDiskItems, 0},
      {kDown + kLeft + "\r", 35, &kQuickDiskItems, 1},
      {kRight + kRight + kGames, 37, &kGamesItems, 2},
      // No item begins with J or U: a beep, and the bar stays.
      {"j" + kGames, 37, &kGamesItems, 1},
      {"u\r", 35, &kQuickDiskItems, 1},
  };
  for (const auto& c : cases) {
    const QueryRun run = RunQuery(c.keys);
    const std::string label = "keys " + testing::PrintToString(c.keys);
    EXPECT_EQ(run.status, 3) << label;  // the keys ran out in the secondary menu
    EXPECT_TRUE(ShowsSecondaryMenu(run.Last(), c.bottom_row, *c.items)) << label;
    EXPECT_EQ(run.beeps, c.beeps) << label;
    // The catalogue menu stays drawn beside it.
    EXPECT_EQ(run.Last().Text(13, 5, 16), " MENU PRINCIPAL ") << label;
  }
}

// Each case: a secondary menu, then keys in it; what comes next.
TEST(AdvancedViewerMenus, SecondaryMenuKeys) {
  const std::vector<Lines> games = {Game("DOOM", "Id", "Gt", "Accion")};
  const std::vector<Lines> tools = {Utility("PCTOOLS", "Central", "Ibersoft")};
  const std::vector<Lines> disks = {QuickDisk("ARKANOID", "Juego")};
  const CatalogueSet catalogues = {Files(disks), Files(games), Files(tools)};
  enum class Next { AllNames, CompanyPrompt, TypePrompt, SameMenu, CatalogueMenu };
  const struct {
    std::string keys;
    Next next;
    int beeps;
  } cases[] = {
      // clang-format off
      {kQuickDisks + "t", Next::AllNames, 0},
      {kQuickDisks + "p", Next::TypePrompt, 0},
      {kQuickDisks + "r", Next::CatalogueMenu, 0},
      {kQuickDisks + kEsc, Next::SameMenu, 0},
      {kQuickDisks + kLeft, Next::SameMenu, 1},
      {kGames + "T", Next::AllNames, 0},
      {kGames + "p", Next::CompanyPrompt, 0},  // the first P item
      {kGames + kThirdItem, Next::TypePrompt, 0},
      {kGames + kFourthItem, Next::TypePrompt, 0},
      {kGames + "d", Next::SameMenu, 1},  // "Por Distribuidora" has no hot letter of its own
      {kGames + "g", Next::SameMenu, 1},
      {kGames + "R", Next::CatalogueMenu, 0},
      {kGames + kRight, Next::SameMenu, 1},
      {kUtilities + "t", Next::AllNames, 0},
      {kUtilities + "P", Next::CompanyPrompt, 0},
      {kUtilities + kThirdItem, Next::TypePrompt, 0},
      {kUtilities + "r", Next::CatalogueMenu, 0},
      // clang-format on
  };

  for (const auto& c : cases) {
    const QueryRun run = RunQuery(c.keys, catalogues);
    const std::string label = "keys " + testing::PrintToString(c.keys);
    const Screen& next = run.Last();
    EXPECT_EQ(run.beeps, c.beeps) << label;
    switch (c.next) {
      case Next::AllNames:
        EXPECT_EQ(SlotNames(next).front().empty(), false) << label;
        EXPECT_EQ(next.Text(40, 62, 11), " Página  0 ") << label;
        break;
      case Next::CompanyPrompt:
        EXPECT_EQ(next.Text(45, 6, 43), "* Programas que correspondan a la Compañia:") << label;
        EXPECT_EQ(next.cursor_column, 50) << label;
        break;
      case Next::TypePrompt:
        EXPECT_EQ(next.Text(45, 6, 37), "* Programas que correspondan al Tipo:") << label;
        EXPECT_EQ(next.cursor_column, 44) << label;
        break;
      case Next::SameMenu:
        EXPECT_EQ(next.Text(27, 10, 6), " MENU ") << label;
        EXPECT_EQ(next.Attr(30, 4), 0x1Fu) << label;  // the bar on item 1
        break;
      case Next::CatalogueMenu:
        ExpectBuiltScreen(next, label);
        break;
    }
  }
}

// A listing leaves its names for the menu that comes back; "Regresar"
// builds the whole screen anew, which empties the panel.
TEST(AdvancedViewerMenus, ListingStaysUntilRegresarRebuildsTheScreen) {
  const std::vector<Lines> disks = {QuickDisk("ARKANOID", "Juego"), QuickDisk("TETRIS", "Bloques")};
  const QueryRun run = RunQuery(kQuickDisks + "t" + kEsc + "r" + "s", QuickDisksOnly(Files(disks)));
  EXPECT_EQ(run.status, 0);
  // One screen for each key read (o, t, Esc, r, s), then the end.
  ASSERT_EQ(run.screens.size(), 6u);
  for (int i : {2, 3}) {
    const Screen& menu_again = run.screens[static_cast<std::size_t>(i)];
    const std::string at = "screen " + std::to_string(i);
    EXPECT_EQ(ListedNames(menu_again), (std::vector<std::string>{"ARKANOID", "TETRIS"})) << at;
    EXPECT_EQ(menu_again.Text(40, 62, 11), " Página  0 ") << at;
    EXPECT_TRUE(ShowsSecondaryMenu(menu_again, 35, kQuickDiskItems)) << at;
  }
  const Screen& rebuilt = run.screens[4];
  ExpectBuiltScreen(rebuilt, "after Regresar");
  EXPECT_TRUE(ListedNames(rebuilt).empty());
  EXPECT_EQ(run.beeps, 0);
}

// Nothing is read before a listing starts: without any catalogue file the
// menus work, and only a listing ends the program.
TEST(AdvancedViewerMenus, MissingCountFilesMatterOnlyToAListing) {
  {
    const QueryRun run = RunQuery(kGames + "r" + kUtilities + "r" + "s");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(FatalReportOf(run.Last()), "");
  }
  {
    const QueryRun run = RunQuery(kGames + "t" + "k");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(FatalReportOf(run.Last()).substr(0, 14), "File not found");
  }
}

}  // namespace
}  // namespace fx
