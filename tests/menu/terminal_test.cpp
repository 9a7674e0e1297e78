// FXMAIN installed in temporary drives and run in a real terminal (tmux),
// as the user starts it from a shell: the notice of a terminal too small for
// the screen of the moment, and what stays on the terminal after the end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_session.h"
#include "tests/support/tmux_session.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using test::WaitFor;

class FxmainInTerminal : public test::ProgramSession {
 protected:
  void SetUp() override {
    if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall"}));
  }

  // The shell command that runs FXMAIN in C:\FICHALIA on the test's drives,
  // after the shell's own steps.
  std::string FxmainAfter(const std::string& shell_steps) const {
    std::string command = "sh -c '" + shell_steps + " exec env -u FICHALIA_CONSOLE -u COMSPEC ";
    command += "-u FICHALIA_LPT1 TERM=tmux-256color";
    for (const auto& [name, value] : Drives()) command += " " + name + "=" + value;
    return command + " ./FXMAIN.EXE'";
  }

  // The cover intro is drawn in half blocks; Esc ends it.
  void LeaveTheIntro() {
    ASSERT_TRUE(WaitFor([&] { return terminal_.Shows("▀"); })) << terminal_.Capture();
    terminal_.Keys("Escape");
  }

  test::TmuxSession terminal_;
};

// While the terminal is too small its one line names the size of the screen
// of the moment: 80x25 before the main screen is built, 80x50 once FXMAIN
// waits in its main menu, also after the terminal grows to 80x25; each
// request to grow asks for that size. At 80x50 the main menu shows.
TEST_F(FxmainInTerminal, TheTooSmallNoticeFollowsTheDisplayMode) {
  terminal_.Start(FxmainAfter("read line;"), 80, 24, Installed(""));
  const std::string log = terminal_.LogOutput();
  terminal_.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(LeaveTheIntro());
  EXPECT_TRUE(WaitFor([&] {
    return terminal_.Shows("Se necesita un terminal de 80x50 como mínimo (ahora 80x24)");
  })) << terminal_.Capture();
  std::string output;
  EXPECT_TRUE(WaitFor([&] {
    output = test::TmuxSession::LoggedOutput(log);
    return output.find("\x1b[8;50;80t") != std::string::npos;
  }));
  // The screen before the main one asked for 25 rows, and did so first.
  EXPECT_LT(output.find("\x1b[8;25;80t"), output.find("\x1b[8;50;80t"));

  terminal_.Resize(80, 25);
  EXPECT_TRUE(WaitFor([&] {
    return terminal_.Shows("Se necesita un terminal de 80x50 como mínimo (ahora 80x25)");
  })) << terminal_.Capture();
  terminal_.Resize(80, 50);
  EXPECT_TRUE(WaitFor([&] { return terminal_.Shows(" MENU PRINCIPAL "); })) << terminal_.Capture();
  EXPECT_FALSE(terminal_.Shows("Se necesita"));
}

// After FXMAIN ends the terminal shows again what it showed before, and
// below it the lines that an uninstall prints on its way out to DOS (the
// command interpreter's report of the removed folder, then "Fichalia
// desinstalado"); leaving through "Salir al DOS" from the 50-row main
// screen adds nothing.
TEST_F(FxmainInTerminal, TheLastLinesOfAnUninstallStayOnTheTerminal) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;  // from the main menu
    std::vector<std::string> lines_after;
  };
  const std::vector<Case> cases = {
      {"leave", {"Down 14", "Enter"}, {}},
      {"uninstall",
       {"Down 13", "Enter", "Enter", "S", "Enter"},
       {"Deleting FICHALIA...", "Fichalia desinstalado"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TmuxSession terminal;
    terminal.Start(FxmainAfter("echo ANTES DE FICHALIA;"), 80, 50, Installed(""));
    ASSERT_TRUE(WaitFor([&] { return terminal.Shows("▀"); })) << terminal.Capture();
    terminal.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return terminal.Shows(" MENU PRINCIPAL "); })) << terminal.Capture();
    for (const std::string& key : c.keys) {
      if (key.starts_with("Down ")) {
        terminal.Keys("-N " + key.substr(5) + " Down");
      } else {
        terminal.Keys(key);
      }
    }
    // The uninstall waits five seconds before its end.
    ASSERT_TRUE(WaitFor([&] { return terminal.Ended(); }, seconds(20))) << terminal.Capture();
    EXPECT_EQ(terminal.Format("#{alternate_on}"), "0\n");
    std::vector<std::string> lines;
    const std::string shown = terminal.Capture(true);
    for (std::size_t at = 0; at < shown.size();) {
      std::size_t end = shown.find('\n', at);
      if (end == std::string::npos) end = shown.size();
      std::string line = shown.substr(at, end - at);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty() && !line.starts_with("Pane is dead")) lines.push_back(line);
      at = end + 1;
    }
    std::vector<std::string> expected = {"ANTES DE FICHALIA"};
    expected.insert(expected.end(), c.lines_after.begin(), c.lines_after.end());
    EXPECT_EQ(lines, expected) << shown;
  }
  EXPECT_FALSE(fs::exists(Installed("")));
}

}  // namespace
}  // namespace fx
