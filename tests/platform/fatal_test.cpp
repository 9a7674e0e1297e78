// FatalError and the end of a program: the report's exact text where the
// runtime writes it, the key, the exit code, and what the end puts back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <regex>
#include <stdexcept>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/testing.h"
#include "tests/support/files.h"

// POSIX leaves this declaration to the program; the last test copies the list for its child
// process.
extern char** environ;

namespace fx {
namespace {

namespace fs = std::filesystem;

// The module name is padded to eight, so the seven letters of QDSKENT are followed by two blanks.
// The address is matched by its form alone, since its value depends on the call.
const std::regex kReportLine(
    "File not found in module QDSKENT  at address [0-9A-F]{4}:[0-9A-F]{4}");

// Screen rows come padded with blanks, which would spoil a comparison with the bare text.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// Does nothing; it merely gives the test a tick vector that differs from null.
void Tick() {}

// The two functions have the same body on purpose: what separates their reports is the place of
// the call.
[[noreturn]] void FailHere() { FatalError(DosError::FileNotFound); }
[[noreturn]] void FailThere() { FatalError(DosError::FileNotFound); }

TEST(FatalError, ReportOnTheProgramsScreenThenOneKeyAndExitZero) {
  // The report's wait takes "x" and must leave "y", which the second run at the end of the test
  // reads.
  TestMachine machine("xy");
  // Declared outside the program's body so that it outlives the run and can show that the end
  // closed it.
  DosFile left_open;
  const int status = machine.Run("QDSKENT", [&] {
    Video& video = Pc().video();
    video.SetMode(VideoMode::Text80x50);
    video.SetTextColor(14);
    video.PrintAt(2, 1, "Cargando");
    left_open = std::move(DosFile::Open("OTHER.DAT", OpenMode::Create).value);
    ASSERT_TRUE(left_open.is_open());
    Pc().SetTickVector(Tick);
    // The file does not exist on this machine's drive, so the open supplies the FileNotFound
    // passed on.
    auto count = DosFile::Open("CONRAP.CON", OpenMode::Read);
    FatalError(count.error);
  });
  EXPECT_EQ(status, 0);
  const Screen last = machine.Now();
  EXPECT_EQ(Trimmed(last.rows[1]), "Cargando");
  // Rows count from 0 here while Attr and Cursor count from 1, so rows[2] and Attr(3, 1) are the
  // same line, the one below "Cargando".
  EXPECT_TRUE(std::regex_match(Trimmed(last.rows[2]), kReportLine)) << last.rows[2];
  EXPECT_EQ(Trimmed(last.rows[3]), "");
  EXPECT_EQ(Trimmed(last.rows[4]), "Hit any key to return to system");
  EXPECT_EQ(last.Attr(3, 1), 0x0Eu);  // the current text colour
  EXPECT_EQ(last.Attr(5, 1), 0x0Eu);
  EXPECT_EQ(Pc().video().Cursor().row, 6);  // the line break after the key
  EXPECT_EQ(Pc().video().Cursor().column, 1);
  // The end put back the start's tick vector and closed every file.
  EXPECT_EQ(Pc().TickVector(), nullptr);
  EXPECT_FALSE(left_open.is_open());
  // The screen of the wait shows the report; one key was taken.
  const auto screens = machine.Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().reason, "exit");
  machine.Run("NEXT", [] { EXPECT_EQ(Pc().ReadKeyCode(), 'y'); });
}

TEST(FatalError, LocationIsStablePerCallSite) {
  // Each call uses a new machine with one key for the wait, so two reports can differ in nothing
  // but the location.
  auto report = [](void (*fail)()) {
    TestMachine machine("k");
    machine.Run("QDSKENT", fail);
    return Trimmed(machine.Now().rows[1]);
  };
  const std::string here = report(FailHere);
  EXPECT_TRUE(std::regex_match(here, kReportLine)) << here;
  EXPECT_EQ(report(FailHere), here);
  EXPECT_NE(report(FailThere), here);
}

TEST(FatalError, ModuleNamePaddedToEightAndOwnTexts) {
  TestMachine machine("k");
  machine.Run("MENU", [] { FatalError("Disk not ready"); });
  // MENU has four letters, so four blanks of padding and the separating one make five before "at".
  EXPECT_TRUE(std::regex_match(Trimmed(machine.Now().rows[1]),
                               std::regex("Disk not ready in module MENU     at address "
                                          "[0-9A-F]{4}:[0-9A-F]{4}")))
      << machine.Now().rows[1];
  EXPECT_EQ(ModuleName(), "MENU");
}

TEST(FatalError, WithoutAKeyTheInputEndEndsIt) {
  TestMachine machine("");
  // With no key to read, the wait meets the end of the input and the status is 3, where a key
  // would give 0.
  EXPECT_EQ(machine.Run("QDSKENT", [] { FailHere(); }), 3);
  const auto screens = machine.Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().reason, "eof");
  EXPECT_EQ(Trimmed(screens.back().rows[3]), "Hit any key to return to system");
}

TEST(ProgramEnd, StatusOfEveryWayOut) {
  {
    TestMachine machine;
    EXPECT_EQ(machine.Run("BORRA", [] {}), 0);
  }
  {
    TestMachine machine;
    EXPECT_EQ(machine.Run("BORRA", [] { EndProgram(5); }), 5);
  }
  {
    // Memory that runs out is the runtime's "Out of memory".
    TestMachine machine("k");
    // The exception takes the way of a fatal error, with a report and a key wait, and hence ends
    // with 0 like the others.
    EXPECT_EQ(machine.Run("BORRA", [] { throw std::bad_alloc(); }), 0);
    EXPECT_NE(machine.Now().rows[1].find("Out of memory in module BORRA    at address"),
              std::string::npos);
  }
  {
    // Any other exception is a fault of the program: the terminal is
    // restored and the status says so.
    TestMachine machine;
    // The message goes to the error stream and not to the emulated screen, so it is captured
    // around the run alone.
    testing::internal::CaptureStderr();
    const int status = machine.Run("BORRA", [] { throw std::runtime_error("boom"); });
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 70);
    EXPECT_NE(error.find("BORRA: internal error: boom"), std::string::npos) << error;
  }
}

// The whole program as a separate process on the headless presenter.
TEST(FatalError, ProgramRunIntoFileNotFound) {
  const test::TempFolder temp("fichalia-fatal");
  ASSERT_FALSE(temp.path().empty());
  const fs::path root = temp.path();
  for (const char* drive : {"A", "B", "C"}) fs::create_directories(root / drive / "FICHALIA");
  {
    // The inner block closes the stream, so the key is in the file before the child opens it.
    std::ofstream keys(root / "keys");
    keys << "k";
  }
  const fs::path screens = root / "screens.txt";
  const char* bin = std::getenv("FICHALIA_BIN");
  const std::string program =
      (fs::path(bin != nullptr ? bin : ".") / "platform_fatal_probe").string();

  // All strings are added before a pointer to any is taken, because growing the vector may move
  // them and leave the pointers dangling.
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
  env_text.push_back("FICHALIA_CONSOLE=headless");
  env_text.push_back("FICHALIA_SCREEN=" + screens.string());
  env_text.push_back("FICHALIA_DRIVE_A=" + (root / "A").string());
  env_text.push_back("FICHALIA_DRIVE_B=" + (root / "B").string());
  env_text.push_back("FICHALIA_DRIVE_C=" + (root / "C").string());
  std::vector<char*> envp;
  for (auto& entry : env_text) envp.push_back(entry.data());
  // The array carries no length; the null entry marks its end.
  envp.push_back(nullptr);
  std::string argv0 = program;
  char* argv[] = {argv0.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The key file becomes the child's standard input, in place of the keyboard.
  posix_spawn_file_actions_addopen(&actions, 0, (root / "keys").c_str(), O_RDONLY, 0);
  // The child starts in the host folder of C:\FICHALIA, from which it works out its current
  // directory.
  posix_spawn_file_actions_addchdir_np(&actions, (root / "C" / "FICHALIA").c_str());
  pid_t pid = 0;
  // posix_spawn returns the error number itself and does not use errno, so success is zero.
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit status has a meaning only after a normal end; a child killed by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string text = test::ReadWholeFile(screens);
  // The child's screen file holds a series of screens: the last is the one at the exit, the first
  // the one at the key wait.
  const auto shots = ParseScreens(text);
  ASSERT_FALSE(shots.empty()) << text;
  const Screen& last = shots.back();
  EXPECT_EQ(last.reason, "exit");
  EXPECT_EQ(Trimmed(last.rows[1]), "Cargando");
  EXPECT_TRUE(std::regex_match(Trimmed(last.rows[2]), kReportLine)) << last.rows[2];
  EXPECT_EQ(Trimmed(last.rows[3]), "");
  EXPECT_EQ(Trimmed(last.rows[4]), "Hit any key to return to system");
  EXPECT_EQ(last.Attr(3, 1), 0x0Eu);
  // The key wait shows the same report.
  EXPECT_EQ(Trimmed(shots.front().rows[4]), "Hit any key to return to system");
}

}  // namespace
}  // namespace fx
