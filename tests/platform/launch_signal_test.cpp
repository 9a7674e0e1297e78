// A program killed while a program it launched runs: in a detached tmux
// session the probe parent runs the demo program as C:\DEMO.EXE through the
// command interpreter, and the parent alone gets the signal, as "kill PID"
// sends it. The child must end with it, and the terminal must come back out
// of the alternate screen that the child kept for its parent.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/tmux_session.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

using test::Shell;
using test::WaitFor;

bool ProcessAlive(pid_t pid) {
  // A zombie is gone for the terminal's sake: it draws nothing any more.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_text, name, state;
  if (!(stat >> pid_text >> name >> state)) return false;
  return state != "Z";
}

class LaunchSignalTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!test::HaveTmux()) GTEST_SKIP() << "no tmux";
    const char* bin = std::getenv("FICHALIA_BIN");
    if (!bin) GTEST_SKIP() << "FICHALIA_BIN not set";
    const fs::path probe = fs::path(bin) / "platform_launch_probe";
    const fs::path demo = fs::path(bin) / "screen_demo";
    if (!fs::exists(probe) || !fs::exists(demo)) GTEST_SKIP() << "helper programs not built";
    drive_c_ = fs::temp_directory_path() / ("fichalia-launch-" + std::to_string(getpid()));
    fs::remove_all(drive_c_);
    fs::create_directories(drive_c_);
    fs::copy_file(demo, drive_c_ / "DEMO.EXE");
    // Started in the drive's folder, which makes C:\ the current directory.
    session_.Start("env -u FICHALIA_CONSOLE -u COMSPEC TERM=tmux-256color FICHALIA_DRIVE_C='" +
                       drive_c_.string() + "' FICHALIA_CWD_DRIVE=C '" + probe.string() + "'",
                   80, 50, drive_c_);
    ASSERT_TRUE(WaitFor([&] { return Capture().find("PADRE") != std::string::npos; }))
        << Capture();
  }

  void TearDown() override {
    if (child_ > 0 && ProcessAlive(child_)) kill(child_, SIGKILL);
    if (!drive_c_.empty()) fs::remove_all(drive_c_);
  }

  std::string Tmux(const std::string& arguments) { return session_.Tmux(arguments); }
  std::string Capture() { return session_.Capture(); }
  std::string Format(const std::string& format) { return session_.Format(format); }

  test::TmuxSession session_;
  fs::path drive_c_;
  pid_t child_ = 0;
};

TEST_P(LaunchSignalTest, TheLaunchedProgramEndsWithItsParent) {
  const std::string parent = Format("#{pane_pid}");
  ASSERT_FALSE(parent.empty());
  Tmux("send-keys -t test c");
  ASSERT_TRUE(WaitFor([&] { return Capture().find("PARPADEO") != std::string::npos; }))
      << Capture();
  const std::string children =
      Shell("cat /proc/" + std::to_string(std::atoi(parent.c_str())) + "/task/*/children");
  child_ = std::atoi(children.c_str());
  ASSERT_GT(child_, 0) << children;

  Shell(std::string("kill -") + GetParam() + " " + parent);
  EXPECT_TRUE(WaitFor([&] { return !ProcessAlive(child_); }))
      << "DEMO.EXE still runs after its parent got SIG" << GetParam();
  EXPECT_TRUE(WaitFor([&] { return Format("#{pane_dead}") == "1\n"; }));
  EXPECT_TRUE(WaitFor([&] { return Format("#{alternate_on}") == "0\n"; }))
      << "the terminal was left in the alternate screen";
}

INSTANTIATE_TEST_SUITE_P(Signals, LaunchSignalTest, ::testing::Values("TERM", "HUP"));

}  // namespace
}  // namespace fx
