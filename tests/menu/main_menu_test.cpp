// FXMAIN in-process on the test machine: the commands it hands to DOS are
// recorded instead of run, so every menu path is checked by the commands it
// gives and the screens it leaves.
#include "menu/main_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/support/terminal_keys.h"
#include "tests/support/text_cells.h"

namespace fx {
namespace {

namespace keys = test::keys;

const std::vector<std::string> kIntroCommands = {"rename portada.imp portada.exe", "portada ",
                                                 "rename portada.exe portada.imp"};

std::vector<std::string> Launch(std::string_view name) {
  const std::string n(name);
  return {"CLS", "REN " + n + ".IMP " + n + ".EXE", n, "REN " + n + ".EXE " + n + ".IMP"};
}

constexpr DosTime kStartTime = {10, 15, 30, 0};

std::uint32_t TicksAt(DosTime time) {
  const double seconds =
      time.hours * 3600.0 + time.minutes * 60.0 + time.seconds + time.hundredths / 100.0;
  return static_cast<std::uint32_t>(seconds * kTicksPerSecond);
}

struct Session {
  int status = -1;
  int beeps = 0;
  std::vector<std::string> commands;  // after the intro's three
  std::vector<std::string> intro;
  std::vector<Screen> screens;
};

// Runs FXMAIN over the keys until they run out (status 3). on_command sees
// each command as it is handed over.
Session RunMenu(std::string key_bytes,
                const std::function<void(std::string_view, TestMachine&)>& on_command = {},
                DosTime start = kStartTime) {
  Session session;
  TestMachine machine(std::move(key_bytes), {1994, 3, 15, 2}, start);
  std::vector<std::string> all;
  SetCommandRunner([&](std::string_view command) {
    all.emplace_back(command);
    if (on_command) on_command(command, machine);
  });
  session.status = machine.Run("MENU", [&] {
    Pc().video().SetBellHandler([&] { ++session.beeps; });
    RunMainMenu();
  });
  SetCommandRunner({});
  session.screens = machine.Screens();
  for (std::size_t i = 0; i < all.size(); ++i) {
    (i < 3 ? session.intro : session.commands).push_back(all[i]);
  }
  return session;
}

using test::Utf8Cells;

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string all;
  for (std::string_view part : parts) all += part;
  return all;
}

// The main menu's bar on item 1, the other items with their hot letters.
void ExpectMainMenuOnItemOne(const Screen& screen) {
  EXPECT_EQ(screen.Text(18, 4, 21), "Editores de datos    ");
  for (int column = 4; column < 25; ++column) EXPECT_EQ(screen.Attr(18, column), 0x1Fu) << column;
  EXPECT_EQ(screen.Text(19, 4, 21), "Visualizador de datos");
  EXPECT_EQ(screen.Attr(19, 4), 0x04u);
  EXPECT_EQ(screen.Attr(19, 5), 0x03u);
  EXPECT_EQ(screen.Text(15, 40, 13), " EL FICHALIA ");
}

TEST(MainMenu, StartsWithTheIntroCommandsThenWaitsInTheMainMenu) {
  const Session session = RunMenu("");
  EXPECT_EQ(session.intro, kIntroCommands);
  EXPECT_TRUE(session.commands.empty());
  EXPECT_EQ(session.status, 3);  // the keys ran out in the menu
  ASSERT_FALSE(session.screens.empty());
  ExpectMainMenuOnItemOne(session.screens.back());
}

TEST(MainMenu, MainScreenCells) {
  const Session session = RunMenu("");
  ASSERT_FALSE(session.screens.empty());
  const Screen& screen = session.screens.front();
  EXPECT_EQ(screen.rows.size(), 50u);

  struct Cell {
    int row, column;
    std::string text;
    unsigned attr;
  };
  const std::vector<Cell> cells = {
      // Boxes: corners in their colours.
      {3, 2, "╔", 0x0B},
      {8, 16, "╝", 0x0B},
      {3, 63, "╔", 0x0B},
      {8, 77, "╝", 0x0B},
      {15, 2, "╔", 0x0F},
      {34, 26, "╝", 0x0F},
      {15, 31, "╔", 0x0D},
      {48, 77, "╝", 0x0D},
      {37, 2, "╔", 0x0F},
      {45, 27, "╝", 0x0F},
      {11, 58, "╝", 0},
      // Titles on the top borders in colour 14.
      {3, 6, " FECHA ", 0x0E},
      {3, 67, " HORA ", 0x0E},
      {15, 7, " MENU PRINCIPAL ", 0x0E},
      {15, 40, " EL FICHALIA ", 0x0E},
      {37, 7, " MENU SECUNDARIO ", 0x0E},
      // The date of the build.
      {6, 5, "15/03/94", 0x0F},
      // The information text.
      {18, 33, "¿QUE ES EL FICHALIA?", 0x0A},
      {20, 35, "El Fichalia es un clasi-", 0x0C},
      {21, 33, "ficador que le permite catalogar de una ma-", 0x0C},
      {22, 33, "nera muy completa todos sus programas y dis-", 0x0C},
      {23, 33, "cos. Para ello el Fichalia dispone ", 0x0C},
      {24, 33, "de 4 bases de datos independientes y que ", 0x0C},
      {25, 33, "tienen funciones diferentes.", 0x0C},
      // The menu list's frame in the normal colour.
      {17, 3, "┌", 0x03},
      {17, 25, "┐", 0x03},
      {33, 3, "└", 0x03},
      {33, 25, "┘", 0x03},
      // Shadows are black, the rest of the screen blue.
      {12, 60, " ", 0x00},
      {49, 79, " ", 0x00},
      {35, 28, " ", 0x00},
      {1, 1, " ", 0x90},
      {50, 80, " ", 0x90},
      {13, 40, " ", 0x90},
      {36, 1, " ", 0x90},
  };
  for (const Cell& cell : cells) {
    const int cells_wide = Utf8Cells(cell.text);
    EXPECT_EQ(screen.Text(cell.row, cell.column, cells_wide), cell.text)
        << "at " << cell.row << "," << cell.column;
    if (cell.row == 11 && cell.column == 58) continue;  // title colour, checked below
    for (int i = 0; i < cells_wide; ++i) {
      EXPECT_EQ(screen.Attr(cell.row, cell.column + i), cell.attr)
          << "attribute at " << cell.row << "," << cell.column + i;
    }
  }

  // The live clock: ten cells at (6, 65) in bright white, hh:mm:ssam.
  const std::string clock = screen.Text(6, 65, 10);
  ASSERT_EQ(clock.size(), 10u) << clock;
  EXPECT_EQ(clock.substr(0, 6), "10:15:") << clock;
  EXPECT_EQ(clock.substr(8), "am") << clock;
  for (int column = 65; column < 75; ++column) EXPECT_EQ(screen.Attr(6, column), 0x0Fu);

  // Menu items with their hot letters (item 1 under the bar).
  const std::array<std::string_view, 15> items = {"Editores de datos    ",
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
                                                  "Salir al DOS"};
  for (int i = 1; i <= 15; ++i) {
    const std::string_view item = items[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(screen.Text(17 + i, 4, Utf8Cells(item)), item) << "item " << i;
    if (i > 1) {
      EXPECT_EQ(screen.Attr(17 + i, 4), 0x04u) << "hot letter of item " << i;
      EXPECT_EQ(screen.Attr(17 + i, 5), 0x03u) << "item " << i;
    }
  }
  ExpectMainMenuOnItemOne(screen);

  // Title frame, product name and asterisks in the colours drawn at the
  // build's tick: the fake clock stands still, so all three are equal.
  const unsigned colour = static_cast<unsigned>(TitleColourForTicks(TicksAt(kStartTime)));
  ASSERT_NE(colour, 0u);
  EXPECT_EQ(screen.Text(3, 20, 1), "╔");
  EXPECT_EQ(screen.Attr(3, 20), colour);
  EXPECT_EQ(screen.Attr(11, 58), colour);
  EXPECT_EQ(screen.Text(7, 32, 15), "F I C H A L I A");
  for (int column = 32; column < 47; ++column) EXPECT_EQ(screen.Attr(7, column), colour);
  for (const auto& [row, column] : {std::pair{4, 21}, {4, 57}, {10, 21}, {10, 57}}) {
    EXPECT_EQ(screen.Text(row, column, 1), "*") << row << "," << column;
    EXPECT_EQ(screen.Attr(row, column), colour) << row << "," << column;
  }
}

TEST(MainMenu, ItemsByLetterAndByBar) {
  const std::string saver(ScreenSaverForTicks(TicksAt(kStartTime)));
  struct Case {
    std::string keys;
    std::vector<std::string> commands;
  };
  const std::string down = std::string(keys::kDown);
  auto downs = [&](int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += down;
    return bytes + std::string(keys::kEnter);
  };
  const std::vector<Case> cases = {
      {"I", Launch("FXPRINT")},
      {"i", Launch("FXPRINT")},
      {"B", Launch("BORRA")},
      {"R", Launch("RESTORE")},
      {"r", Launch("RESTORE")},
      {"A", Launch("AYUDA")},
      {"S", Launch(saver)},
      {"M\x1b", {}},  // Mini-View: Esc in the export menu goes back
      {"C ", {}},
      {"EO", Launch("QDSKENT")},
      {"VD", Launch("QDSKLST")},
      // Items 5, 6, 7 and 14 have no letter of their own: the bar reaches them.
      {downs(4), Launch("FXQUERY")},
      {downs(5), Launch("FXSTATS")},
      {downs(6), Launch("BACKUP")},
      {downs(13) + "\x1b", {}},  // Desinstalar programa: Esc in its menu goes back
      {"X", {}},        // no item begins with X: a beep, the menu stays
  };
  for (const Case& c : cases) {
    const Session session = RunMenu(c.keys);
    EXPECT_EQ(session.commands, c.commands) << "keys " << c.keys;
    EXPECT_EQ(session.status, 3) << "keys " << c.keys;
    ASSERT_FALSE(session.screens.empty());
    ExpectMainMenuOnItemOne(session.screens.back());
  }
}

TEST(MainMenu, LettersOfLaterItemsSelectTheFirstItemWithThatLetter) {
  // V, E, B, D and S begin items 5, 6, 7, 14 and 15 too, but choose items
  // 2, 1, 4, 13 and 10.
  EXPECT_EQ(RunMenu("V").screens.back().Text(45, 8, 14), " VISUALIZADOR ");
  EXPECT_EQ(RunMenu("E").screens.back().Text(45, 10, 10), " EDITORES ");
  EXPECT_EQ(RunMenu("b").commands, Launch("BORRA"));
  // DosShell looks for DRIVER.HUT first, which this machine lacks.
  const Session shell = RunMenu("d");
  EXPECT_TRUE(shell.commands.empty());
  bool reported = false;
  for (const std::string& row : shell.screens.back().rows) {
    reported = reported || row.find("File not found in module MENU") != std::string::npos;
  }
  EXPECT_TRUE(reported);
  EXPECT_EQ(RunMenu("s").commands, Launch(ScreenSaverForTicks(TicksAt(kStartTime))));
}

TEST(MainMenu, SalirAlDosEndsTheProgram) {
  // Up from item 1 reaches item 15.
  const Session session = RunMenu(Cat({keys::kUp, keys::kEnter, "I"}));
  EXPECT_EQ(session.status, 0);
  EXPECT_TRUE(session.commands.empty());  // the I after it was never read
}

TEST(MainMenu, EscShowsTheMenuAgainLeftAndRightBeep) {
  struct Case {
    std::string keys;
    int beeps;
  };
  const std::vector<Case> cases = {
      {Cat({keys::kEsc}), 0},
      {Cat({keys::kEsc, keys::kEsc}), 0},
      {Cat({keys::kLeft}), 1},
      {Cat({keys::kRight}), 1},
      {Cat({keys::kLeft, keys::kEsc, keys::kRight}), 2},
  };
  for (const Case& c : cases) {
    const Session session = RunMenu(c.keys + "I");
    EXPECT_EQ(session.beeps, c.beeps) << "keys " << c.keys;
    // Still in the main menu afterwards: I launches FXPRINT.
    EXPECT_EQ(session.commands, Launch("FXPRINT")) << "keys " << c.keys;
  }
}

TEST(MainMenu, SubMenus) {
  const std::string down(keys::kDown), enter(keys::kEnter);
  struct Case {
    std::string keys;
    std::vector<std::string> commands;
    int beeps = 0;
  };
  const std::vector<Case> cases = {
      {"EO", Launch("QDSKENT")},
      {"Eo", Launch("QDSKENT")},
      {"E" + down + enter, Launch("TOOLENT")},
      {"E" + down + down + enter, Launch("GAMEENT")},
      {"E" + down + down + down + enter, Launch("LOANENT")},
      {"EM", {}},
      {"Em", {}},
      {"VD", Launch("QDSKLST")},
      {"V" + down + enter, Launch("TOOLLST")},
      {"V" + down + down + enter, Launch("GAMELST")},
      {"V" + down + down + down + enter, Launch("LOANLST")},
      {"VM", {}},
      // Esc shows the sub-menu again without a beep; Left and Right beep.
      {Cat({"E", keys::kEsc, "o"}), Launch("QDSKENT"), 0},
      {Cat({"V", keys::kEsc, keys::kEsc, "D"}), Launch("QDSKLST"), 0},
      {Cat({"E", keys::kLeft, keys::kRight, "O"}), Launch("QDSKENT"), 2},
      {Cat({"V", keys::kRight, "M"}), {}, 1},
      // A letter that begins no item beeps and the sub-menu stays.
      {"EXO", Launch("QDSKENT"), 1},
  };
  for (const Case& c : cases) {
    const Session session = RunMenu(c.keys);
    EXPECT_EQ(session.commands, c.commands) << "keys " << c.keys;
    EXPECT_EQ(session.beeps, c.beeps) << "keys " << c.keys;
    ASSERT_FALSE(session.screens.empty());
    const Screen& last = session.screens.back();
    ExpectMainMenuOnItemOne(last);
    // The rebuild leaves the secondary box empty under its own title.
    EXPECT_EQ(last.Text(37, 7, 17), " MENU SECUNDARIO ");
    EXPECT_EQ(last.Text(45, 2, 26), "╚════════════════════════╝") << "keys " << c.keys;
  }
}

TEST(MainMenu, SubMenuScreens) {
  struct Case {
    std::string keys;
    std::string title;
    int title_column;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {"E",
       " EDITORES ",
       10,
       {"O. Rápido de Discos   ", "O. C. de Utilidades", "O. C. de Juegos",
        "O. de Discos Prestados", "Menú Principal"}},
      {"V",
       " VISUALIZADOR ",
       8,
       {"Datos del O. Rápido   ", "Datos O. C. Utilidades", "Datos O. C. Juegos",
        "Datos O. D. Prestados", "Menú Principal"}},
  };
  for (const Case& c : cases) {
    const Session session = RunMenu(c.keys);
    ASSERT_GE(session.screens.size(), 2u);
    const Screen& screen = session.screens[1];  // waiting in the sub-menu
    EXPECT_EQ(screen.Text(45, c.title_column, static_cast<int>(c.title.size())), c.title);
    EXPECT_EQ(screen.Attr(45, c.title_column), 0x0Eu);
    EXPECT_EQ(screen.Text(38, 3, 1), "┌");
    EXPECT_EQ(screen.Text(38, 26, 1), "┐");
    EXPECT_EQ(screen.Text(44, 3, 1), "└");
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(screen.Text(39 + static_cast<int>(i), 4, Utf8Cells(c.items[i])), c.items[i])
          << c.title << i;
    }
    EXPECT_EQ(screen.Attr(39, 4), 0x1Fu);  // the bar on item 1
    EXPECT_EQ(screen.Attr(40, 4), 0x04u);
    // The main menu keeps item 1 chosen behind it.
    EXPECT_EQ(screen.Text(15, 7, 16), " MENU PRINCIPAL ");
  }
}

TEST(MainMenu, CreditsChosenWithTheSpaceBar) {
  const Session session = RunMenu(Cat({"C", keys::kEsc, keys::kLeft, keys::kRight, " "}));
  EXPECT_EQ(session.beeps, 2);
  EXPECT_TRUE(session.commands.empty());
  ASSERT_GE(session.screens.size(), 3u);
  const Screen& credits = session.screens[1];
  EXPECT_EQ(credits.Text(15, 49, 10), " CREDITOS ");
  EXPECT_EQ(credits.Attr(15, 49), 0x0Eu);
  EXPECT_EQ(credits.Text(15, 31, 1), "╔");
  EXPECT_EQ(credits.Attr(15, 31), 0x0Du);
  EXPECT_EQ(credits.Text(45, 10, 10), " CREDITOS ");
  EXPECT_EQ(credits.Text(39, 4, 22), "        SALIR         ");
  EXPECT_EQ(credits.Attr(39, 4), 0x1Fu);
  EXPECT_EQ(credits.Text(18, 33, 20), "EL FICHALIA         ");
  // The information text is gone under the credits.
  EXPECT_EQ(credits.Text(21, 33, 10), "          ");
  // After the space bar: the rebuilt main screen.
  ExpectMainMenuOnItemOne(session.screens.back());
  EXPECT_EQ(session.screens.back().Text(21, 33, 10), "ficador qu");
}

TEST(MainMenu, TheDateIsThatOfTheLastRebuild) {
  // A child that runs past midnight: the screen it returns to shows the new day.
  const Session session = RunMenu("A",
                                  [](std::string_view command, TestMachine& machine) {
                                    if (command == "AYUDA") machine.clock().Advance(5'000'000);
                                  },
                                  {23, 59, 58, 0});
  ASSERT_GE(session.screens.size(), 2u);
  EXPECT_EQ(session.screens.front().Text(6, 5, 8), "15/03/94");
  EXPECT_EQ(session.screens.back().Text(6, 5, 8), "16/03/94");
  EXPECT_EQ(session.screens.back().Text(6, 65, 6), "12:00:");
}

TEST(MainMenu, RebuildAfterALaunchDrawsNewTitleColours) {
  // The child takes some seconds; pick a time whose colour differs, so that
  // the test shows the colours are drawn anew.
  int advance_s = 1;
  const int before = TitleColourForTicks(TicksAt(kStartTime));
  auto at = [](int extra_s) {
    DosTime time = kStartTime;
    time.seconds += extra_s;
    time.minutes += time.seconds / 60;
    time.seconds %= 60;
    return time;
  };
  while (TitleColourForTicks(TicksAt(at(advance_s))) == before) ++advance_s;
  const unsigned after = static_cast<unsigned>(TitleColourForTicks(TicksAt(at(advance_s))));

  const Session session = RunMenu("B", [&](std::string_view command, TestMachine& machine) {
    if (command == "BORRA") machine.clock().Advance(std::int64_t{advance_s} * 1'000'000);
  });
  EXPECT_EQ(session.commands, Launch("BORRA"));
  ASSERT_GE(session.screens.size(), 2u);
  EXPECT_EQ(session.screens.front().Attr(3, 20), static_cast<unsigned>(before));
  const Screen& rebuilt = session.screens.back();
  EXPECT_EQ(rebuilt.Attr(3, 20), after);
  EXPECT_EQ(rebuilt.Attr(7, 32), after);
  EXPECT_EQ(rebuilt.Attr(10, 57), after);
  ExpectMainMenuOnItemOne(rebuilt);
}

TEST(MainMenu, LaunchWithTheRealInterpreterOfAMissingProgramComesBack) {
  TestMachine machine("I", {1994, 3, 15, 2}, kStartTime);
  const int status = machine.Run("MENU", [] { RunMainMenu(); });
  EXPECT_EQ(status, 3);
  const std::vector<Screen> screens = machine.Screens();
  ASSERT_GE(screens.size(), 2u);
  ExpectMainMenuOnItemOne(screens.back());
  EXPECT_EQ(screens.back().Text(3, 6, 7), " FECHA ");
}

TEST(TitleColours, NeverBlackAndFifteenTwiceAsLikely) {
  std::map<int, int> counts;
  constexpr std::uint32_t kSamples = 160'000;
  for (std::uint32_t ticks = 0; ticks < kSamples; ++ticks) ++counts[TitleColourForTicks(ticks)];
  EXPECT_EQ(counts.count(0), 0u);
  EXPECT_EQ(counts.begin()->first, 1);
  EXPECT_EQ(counts.rbegin()->first, 15);
  const double each = kSamples / 16.0;
  for (int colour = 1; colour <= 14; ++colour) {
    EXPECT_NEAR(counts[colour], each, each * 0.05) << "colour " << colour;
  }
  EXPECT_NEAR(counts[15], 2 * each, 2 * each * 0.05);
}

TEST(TitleColours, EqualWithinOneTickAndVaryingBetweenTicks) {
  TestMachine machine;
  machine.Run("MENU", [&] {
    // Two times of day a few hundredths apart within one timer tick.
    DosTime early = {10, 15, 30, 1};
    while (TicksAt(early) == TicksAt({10, 15, 30, early.hundredths - 1})) ++early.hundredths;
    // early is the first hundredth of a tick, which lasts 5.49 hundredths.
    const DosTime late = {10, 15, 30, early.hundredths + 3};
    ASSERT_EQ(TicksAt(early), TicksAt(late));
    machine.clock().Set({1994, 3, 15, 2}, early);
    const int first = DrawTitleColour();
    EXPECT_EQ(first, TitleColourForTicks(TicksAt(early)));
    EXPECT_EQ(DrawTitleColour(), first);
    machine.clock().Set({1994, 3, 15, 2}, late);
    EXPECT_EQ(DrawTitleColour(), first);
  });
  // Rebuilds a few ticks apart get colours of their own, not a slow drift.
  std::set<int> seen;
  for (std::uint32_t ticks = 600'000; ticks < 600'040; ++ticks)
    seen.insert(TitleColourForTicks(ticks));
  EXPECT_GE(seen.size(), 10u);
}

TEST(ScreenSaver, BothSaversAreChosen) {
  std::set<std::string_view> chosen;
  for (std::uint32_t ticks = 0; ticks < 64; ++ticks) chosen.insert(ScreenSaverForTicks(ticks));
  EXPECT_EQ(chosen, (std::set<std::string_view>{"REPOSO1", "REPOSO2"}));
}

}  // namespace
}  // namespace fx
