// The DOS shell: the 80x25 reminder screen, the interactive interpreter left
// with EXIT, DRIVER.HUT's items 1 and 2 that lead back to C:\FICHALIA, and
// the 80x50 screen left for the main menu.
#include "menu/dos_shell.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "menu/main_menu.h"
#include "tests/menu/installation_fixture.h"

namespace fx {
namespace {

using test::Installation;
using test::ToolRun;

const std::string kDriverHut =
    TextLine("C:") + TextLine("CD \\FICHALIA") + TextLine("DELTREE /Y FICHALIA");

TEST(DosShell, RoundTripThroughTheInteractiveInterpreter) {
  // Caps Lock is on, so the letters typed here arrive as capitals: the user
  // goes to the root of C:, then to A:, and leaves with EXIT.
  Installation installation("cd \\\ra:\rexit\r");
  installation.Put("DRIVER.HUT", kDriverHut);
  std::vector<std::string> places;  // the current drive and directory after each command
  installation.after_command = [&](std::string_view) {
    places.push_back(Dos::Get().CurrentPathText());
  };
  const ToolRun run = installation.Run([] {
    CapsLockOn();
    DosShell();
    EXPECT_EQ(Dos::Get().CurrentDrive(), 'C');
    EXPECT_EQ(Dos::Get().CurrentDirectory('C'), "\\FICHALIA");
    EXPECT_EQ(Pc().video().Mode(), VideoMode::Text80x50);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"MODE CO80", "", "C:", "CD \\FICHALIA"}));
  // The shell left A: current; item 1 made it C: (the root, where the user
  // left it) and item 2 brought back the installation directory.
  EXPECT_EQ(places, (std::vector<std::string>{"C:\\FICHALIA", "A:\\", "C:\\", "C:\\FICHALIA"}));

  // The reminder on the 80x25 screen, and the prompt below it.
  ASSERT_FALSE(run.screens.empty());
  const Screen& shell = run.screens.front();
  EXPECT_EQ(shell.mode, "80x25");
  EXPECT_EQ(shell.rows.size(), 25u);
  EXPECT_EQ(shell.Text(1, 1, 21), "ACUERDESE DE ESCRIBIR");
  EXPECT_EQ(shell.Attr(1, 1), 0x0Bu);
  EXPECT_EQ(shell.Text(3, 10, 4), "EXIT");
  EXPECT_EQ(shell.Attr(3, 10), 0x84u);  // blinking red
  EXPECT_EQ(shell.Text(5, 1, 26), "PARA REGRESAR AL FICHALIA.");
  EXPECT_EQ(shell.Attr(5, 1), 0x0Bu);
  EXPECT_EQ(shell.Text(7, 1, 12), "C:\\FICHALIA>");
  // The commands typed ran: the prompt went to the root, then to A:.
  bool root_prompt = false, floppy_prompt = false;
  for (const Screen& screen : run.screens) {
    root_prompt = root_prompt || test::ScreenShows(screen, "C:\\>");
    floppy_prompt = floppy_prompt || test::ScreenShows(screen, "A:\\>");
  }
  EXPECT_TRUE(root_prompt);
  EXPECT_TRUE(floppy_prompt);
  // A cleared 80x50 screen for the main menu to rebuild.
  EXPECT_EQ(run.last.mode, "80x50");
  EXPECT_EQ(run.last.Text(1, 1, 21), std::string(21, ' '));
}

TEST(DosShell, DriverHutIsReadItemByItem) {
  struct Case {
    std::string driver_hut;
    std::vector<std::string> items;  // handed after EXIT
  };
  const std::vector<Case> cases = {
      {kDriverHut, {"C:", "CD \\FICHALIA"}},
      {"C:\r\nCD \\FICHALIA\r\n", {"C:", "CD \\FICHALIA"}},
      // Unquoted: blanks around an item go, a comma ends it.
      {"  C:  \r\n CD \\FICHALIA\r\n", {"C:", "CD \\FICHALIA"}},
      {"C:,CD \\FICHALIA\r\nDELTREE /Y FICHALIA\r\n", {"C:", "CD \\FICHALIA"}},
      {"COPY A:X,B:Y\r\nC:\r\n", {"COPY A:X", "B:Y"}},
      // Quoted: one item, commas and blanks included.
      {"\"COPY A:X,B:Y\"\r\n\" CD \\FICHALIA \"\r\n", {"COPY A:X,B:Y", " CD \\FICHALIA "}},
      // Lines beyond the second are never read.
      {"C:\r\nCD \\FICHALIA\r\n\"unterminated", {"C:", "CD \\FICHALIA"}},
      // A blank item is an empty command line: nothing runs, and above all
      // not a second interactive interpreter.
      {"\"C:\"\r\n\"\"\r\n", {"C:"}},
      {",CD \\FICHALIA\r\n", {"CD \\FICHALIA"}},
      {"\"  \"\r\n\"\t\"\r\n", {}},
  };
  for (const Case& c : cases) {
    Installation installation("");  // the interactive interpreter is only recorded
    installation.Put("DRIVER.HUT", c.driver_hut);
    const ToolRun run = installation.Run([] { DosShell(); }, /*record_only=*/true);
    std::vector<std::string> expected = {"MODE CO80", ""};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(run.commands, expected) << c.driver_hut;
  }
}

TEST(DosShell, AMissingOrShortDriverHutEndsTheProgramBeforeTheScreenChanges) {
  struct Case {
    std::string name;
    std::optional<std::string> driver_hut;
    std::string report;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "File not found in module MENU"},
      {"one item", std::string("C:\r\n"), "Input past end of file in module MENU"},
      {"empty", std::string(""), "Input past end of file in module MENU"},
  };
  for (const Case& c : cases) {
    Installation installation("");
    if (c.driver_hut) installation.Put("DRIVER.HUT", *c.driver_hut);
    const ToolRun run = installation.Run([] {
      Pc().video().SetMode(VideoMode::Text80x50);
      DosShell();
    });
    EXPECT_TRUE(run.commands.empty()) << c.name;
    ASSERT_FALSE(run.screens.empty()) << c.name;
    EXPECT_EQ(run.screens.back().mode, "80x50") << c.name;
    EXPECT_TRUE(test::ScreenShows(run.screens.back(), c.report)) << c.name;
  }
}

TEST(DosShell, ItemsThatDoNotLeadBackStillLeaveFxmainInItsFolder) {
  // A hand-edited DRIVER.HUT whose items go elsewhere: FXMAIN comes back to
  // the folder it works in, so no later launch or deletion happens elsewhere.
  Installation installation("a:\rexit\r");
  installation.Put("DRIVER.HUT", TextLine("B:") + TextLine("CD \\"));
  const ToolRun run = installation.Run([] {
    CapsLockOn();
    DosShell();
    EXPECT_EQ(Dos::Get().CurrentPathText(), "C:\\FICHALIA");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, (std::vector<std::string>{"MODE CO80", "", "B:", "CD \\"}));
}

TEST(DosShell, ChosenFromTheMainMenuWithDAndBackToARebuiltMainScreen) {
  Installation installation("Dmode co80\rexit\r");
  installation.Put("DRIVER.HUT", kDriverHut);
  // The cover intro's commands are only recorded; the rest run.
  std::vector<std::string> commands;
  SetCommandRunner([&](std::string_view command) {
    commands.emplace_back(command);
    if (command.find("portada") == std::string_view::npos) CommandInterpreter(command);
  });
  const int status = installation.machine().Run("MENU", [] {
    ASSERT_EQ(Dos::Get().ChangeDirectory("C:\\FICHALIA"), DosError::None);
    RunMainMenu();
  });
  SetCommandRunner({});
  EXPECT_EQ(status, 3);
  ASSERT_GE(commands.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(commands.begin() + 3, commands.end()),
            (std::vector<std::string>{"MODE CO80", "", "C:", "CD \\FICHALIA"}));
  const std::vector<Screen> screens = installation.machine().Screens();
  const Screen& rebuilt = screens.back();
  EXPECT_EQ(rebuilt.mode, "80x50");
  EXPECT_EQ(rebuilt.Text(15, 7, 16), " MENU PRINCIPAL ");
  EXPECT_EQ(rebuilt.Text(18, 4, 21), "Editores de datos    ");
  EXPECT_EQ(rebuilt.Attr(18, 4), 0x1Fu);
}

}  // namespace
}  // namespace fx
