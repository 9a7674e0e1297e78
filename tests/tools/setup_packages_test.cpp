// tools/setup-packages, which ./fichalia runs first: which packages it finds
// missing, and whether it installs them (as root, or through sudo without a
// password prompt) or prints the command that would. dpkg-query, id, sudo
// and apt-get are stand-ins on PATH that record what they are asked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::TempFolder;
using test::WriteWholeFile;

// Every package is installed but those in FAKE_MISSING; those in
// FAKE_CONFIG_ONLY were removed and left their configuration files.
constexpr const char* kDpkgQuery = R"sh(#!/bin/sh
package="$3"
for name in $FAKE_MISSING; do
  if [ "$name" = "$package" ]; then
    echo "dpkg-query: no packages found matching $package" >&2
    exit 1
  fi
done
for name in $FAKE_CONFIG_ONLY; do
  if [ "$name" = "$package" ]; then printf config-files; exit 0; fi
done
printf installed
)sh";

// Prints the uid whatever it is asked, so FAKE_UID=0 makes the script believe it runs as root.
constexpr const char* kId = R"sh(#!/bin/sh
echo "$FAKE_UID"
)sh";

// A sudo that never prompts: with -n it runs the command when the user may
// do so without a password (FAKE_SUDO=nopasswd), and fails otherwise.
constexpr const char* kSudo = R"sh(#!/bin/sh
echo "sudo $*" >> "$FAKE_LOG"
[ "$1" = -n ] || exit 1
shift
if [ "$FAKE_SUDO" != nopasswd ]; then
  echo "sudo: a password is required" >&2
  exit 1
fi
while :; do
  case "$1" in
    *=*) export "$1"; shift ;;
    *) break ;;
  esac
done
[ "$1" = true ] && exit 0
exec "$@"
)sh";

// Logs before it exits, so a failing call is recorded too. The value in parentheses is
// DEBIAN_FRONTEND as it arrived, which shows whether the setting got through sudo. Every call ends
// with the same status, 0 unless FAKE_APT_STATUS says otherwise.
constexpr const char* kAptGet = R"sh(#!/bin/sh
echo "apt-get $* ($DEBIAN_FRONTEND)" >> "$FAKE_LOG"
exit "${FAKE_APT_STATUS:-0}"
)sh";

// None leaves sudo off PATH altogether; the other two install kSudo and differ only in FAKE_SUDO.
enum class Sudo { None, AsksForAPassword, NoPassword };

struct Outcome {
  // Exit code of the script; stays -1 when it could not be started or was ended by a signal, a
  // value no case expects.
  int status = -1;
  std::string output;            // standard output and error
  std::vector<std::string> log;  // what sudo and apt-get were asked, in order
};

// The computer the script believes it runs on. The defaults describe an ordinary user without sudo
// and with every package installed, so a case names only what differs.
struct Machine {
  std::string missing{};      // packages not installed
  std::string config_only{};  // packages removed but for their configuration
  int uid = 1000;
  Sudo sudo = Sudo::None;
  bool dpkg = true;
  int apt_status = 0;
};

void WriteProgram(const fs::path& file, const char* text) {
  WriteWholeFile(file, text);
  fs::permissions(file, fs::perms::owner_all);
}

Outcome RunSetup(const std::string& mode, const Machine& machine) {
  TempFolder root;
  const fs::path stand_ins = root.path() / "bin";
  fs::create_directories(stand_ins);
  if (machine.dpkg) WriteProgram(stand_ins / "dpkg-query", kDpkgQuery);
  WriteProgram(stand_ins / "id", kId);
  WriteProgram(stand_ins / "apt-get", kAptGet);
  if (machine.sudo != Sudo::None) WriteProgram(stand_ins / "sudo", kSudo);
  const fs::path log = root.path() / "log";
  const fs::path output = root.path() / "output";

  // FICHALIA_SOURCE must be set, to the folder that holds tools/setup-packages.
  const std::string script = std::string(std::getenv("FICHALIA_SOURCE")) + "/tools/setup-packages";
  std::vector<std::string> args = {"/bin/bash", script, mode};
  std::vector<std::string> environment = {
      "PATH=" + stand_ins.string(),
      "FAKE_LOG=" + log.string(),
      "FAKE_MISSING=" + machine.missing,
      "FAKE_CONFIG_ONLY=" + machine.config_only,
      "FAKE_UID=" + std::to_string(machine.uid),
      std::string("FAKE_SUDO=") + (machine.sudo == Sudo::NoPassword ? "nopasswd" : "password"),
      "FAKE_APT_STATUS=" + std::to_string(machine.apt_status),
  };
  // These point into the strings of args and environment, which must stay unchanged until the
  // spawn. Both lists end with a null pointer, as posix_spawn requires.
  std::vector<char*> argv, envp;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Anything that tries to read an answer meets end of file instead of waiting at the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the opening of 1: both then share one file position, and messages and errors land
  // in the order written.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  Outcome outcome;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int wait_status = 0;
    ::waitpid(pid, &wait_status, 0);
    outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.output = ReadWholeFile(output);
  std::istringstream lines(ReadWholeFile(log));
  for (std::string line; std::getline(lines, line);) outcome.log.push_back(line);
  return outcome;
}

TEST(SetupPackages, InstallsWhatIsMissingOrPrintsTheCommand) {
  const std::string update = "apt-get -qq update (noninteractive)";
  const std::string sudo_update = "sudo -n DEBIAN_FRONTEND=noninteractive apt-get -qq update";
  const std::string missing_text = "fichalia: these packages are missing: ";
  struct Case {
    std::string what;
    std::string mode;
    Machine machine;
    int status = 0;
    std::vector<std::string> log;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"nothing missing", "test", {}, 0, {}, ""},
      {"the test packages are not needed to build",
       "build",
       {.missing = "tmux locales"},
       0,
       {},
       ""},
      {"root installs what the tests lack",
       "test",
       {.missing = "tmux locales", .uid = 0},
       0,
       {update, "apt-get -qq install -y tmux locales (noninteractive)"},
       "fichalia: installing tmux locales\n"},
      {"a package removed but for its configuration is missing",
       "build",
       {.config_only = "cmake", .uid = 0},
       0,
       {update, "apt-get -qq install -y cmake (noninteractive)"},
       "fichalia: installing cmake\n"},
      {"sudo without a password",
       "build",
       {.missing = "g++ cmake", .sudo = Sudo::NoPassword},
       0,
       {"sudo -n true", sudo_update, update,
        "sudo -n DEBIAN_FRONTEND=noninteractive apt-get -qq install -y cmake g++",
        "apt-get -qq install -y cmake g++ (noninteractive)"},
       "fichalia: installing cmake g++\n"},
      {"sudo would ask for a password: the command is printed",
       "build",
       {.missing = "libgtest-dev", .sudo = Sudo::AsksForAPassword},
       1,
       {"sudo -n true"},
       missing_text + "libgtest-dev; install them with:\n    sudo apt-get install libgtest-dev\n"},
      {"no sudo and not root: the command is printed",
       "test",
       {.missing = "cmake tmux"},
       1,
       {},
       missing_text + "cmake tmux; install them with:\n    su -c 'apt-get install cmake tmux'\n"},
      {"apt-get fails",
       "test",
       {.missing = "tmux", .uid = 0, .apt_status = 100},
       1,
       {update},
       "fichalia: installing tmux\nfichalia: apt-get could not install tmux\n"},
      {"no dpkg: nothing is checked", "test", {.missing = "cmake", .dpkg = false}, 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunSetup(c.mode, c.machine);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(outcome.log, c.log);
  }
}

}  // namespace
}  // namespace fx
