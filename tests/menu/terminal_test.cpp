// FXMAIN installed in temporary drives and run in a real terminal (tmux),
// as the user starts it from a shell: the notice of a terminal too small for
// the screen of the moment.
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
  EXPECT_TRUE(WaitFor([&] { return terminal_.Shows(" MENU PRINCIPAL "); }))
      << terminal_.Capture();
  EXPECT_FALSE(terminal_.Shows("Se necesita"));
}

}  // namespace
}  // namespace fx
