// Printing through a real CUPS scheduler: a private cupsd of this test, on a
// socket of its own in a temporary folder, with queues whose backend appends
// each job to a file. The tests skip when the scheduler and its tools are
// not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/lpt.h"
#include "printer_testing.h"
#include "tests/support/files.h"
#include "tests/support/program_session.h"
#include "tests/support/scoped_env.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using namespace printer_testing;

// The program's path on PATH, or in the system folders that root's PATH
// holds (cupsd and lpadmin live in sbin); empty when it is nowhere.
fs::path FindProgram(const std::string& name, bool path_only = false) {
  std::string dirs = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  if (!path_only) dirs += ":/usr/sbin:/sbin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

// The backend of the test queues: the job's bytes appended to the file that
// the queue's device URI names ("fxout:/path").
constexpr std::string_view kBackend =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && { echo 'direct fxout \"Unknown\" \"Fichalia test output\"'; exit 0; }\n"
    "out=\"${DEVICE_URI#fxout:}\"\n"
    "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";

class PrivateCups : public test::ProgramSession {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.path().empty());
    for (const char* tool : {"lp", "lpstat"}) {
      if (FindProgram(tool, true).empty()) GTEST_SKIP() << tool << " is not on PATH";
    }
    for (const char* tool : {"cupsd", "lpadmin", "cupsreject", "cupsdisable"}) {
      tools_[tool] = FindProgram(tool);
      if (tools_[tool].empty()) GTEST_SKIP() << tool << " is not installed";
    }
    cups_ = root_.path() / "cups";
    for (const char* dir : {"etc", "lib/backend", "spool", "cache", "state", "tmp", "log", "out"})
      fs::create_directories(cups_ / dir);
    // The scheduler runs its helpers from its own ServerBin.
    for (const char* dir : {"daemon", "notifier"}) {
      if (fs::exists(fs::path("/usr/lib/cups") / dir))
        fs::create_directory_symlink(fs::path("/usr/lib/cups") / dir, cups_ / "lib" / dir);
    }
    // Owner-only, so that a scheduler running as root runs it as root.
    test::WriteWholeFile(cups_ / "lib/backend/fxout", kBackend);
    fs::permissions(cups_ / "lib/backend/fxout", fs::perms::owner_all);
    socket_ = cups_ / "cups.sock";
    test::WriteWholeFile(cups_ / "etc/cupsd.conf",
                         "Listen " + socket_.string() +
                             "\n"
                             "LogLevel warn\nDefaultAuthType None\nBrowsing No\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                             "  </Limit>\n</Policy>\n");
    std::string files;
    for (const auto& [key, dir] :
         std::vector<std::pair<std::string, std::string>>{{"ServerRoot", "etc"},
                                                          {"ServerBin", "lib"},
                                                          {"RequestRoot", "spool"},
                                                          {"CacheDir", "cache"},
                                                          {"StateDir", "state"},
                                                          {"TempDir", "tmp"}})
      files += key + " " + (cups_ / dir).string() + "\n";
    for (const char* log : {"ErrorLog", "AccessLog", "PageLog"})
      files += std::string(log) + " " + (cups_ / "log" / log).string() + "\n";
    files += "Sandboxing Relaxed\n";
    test::WriteWholeFile(cups_ / "etc/cups-files.conf", files);

    server_.Set(socket_.string());
    StartScheduler();
    if (scheduler_ < 0) {
      GTEST_SKIP() << "the private cupsd did not start:\n"
                   << test::ReadWholeFile(cups_ / "log" / "ErrorLog")
                   << test::ReadWholeFile(cups_ / "log" / "stderr");
    }
    for (const char* queue : {"Office", "Closed", "Paused"}) AddQueue(queue);
    ASSERT_EQ(Tool("cupsreject", {"Closed"}), 0);
    ASSERT_EQ(Tool("cupsdisable", {"Paused"}), 0);
    PrinterClose();
  }

  void TearDown() override {
    PrinterClose();
    if (scheduler_ > 0) {
      ::kill(scheduler_, SIGTERM);
      ::waitpid(scheduler_, nullptr, 0);
    }
  }

  // cupsd in the foreground, ended with the test (also when the test
  // process dies); scheduler_ is -1 when it did not come up.
  void StartScheduler() {
    const std::string cupsd = tools_["cupsd"].string();
    const std::string conf = (cups_ / "etc/cupsd.conf").string();
    const std::string files = (cups_ / "etc/cups-files.conf").string();
    const std::string log = (cups_ / "log" / "stderr").string();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(1);
      const int null_fd = ::open("/dev/null", O_RDONLY);
      const int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (null_fd >= 0) ::dup2(null_fd, 0);
      if (log_fd >= 0) {
        ::dup2(log_fd, 1);
        ::dup2(log_fd, 2);
      }
      ::execl(cupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
      ::_exit(127);
    }
    if (pid < 0) return;
    scheduler_ = pid;
    // Up when it takes connections on its socket.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) break;  // it gave up
      if (Listening()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    scheduler_ = -1;
  }

  bool Listening() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.string();
    if (path.size() >= sizeof address.sun_path) {
      ::close(fd);
      return false;
    }
    path.copy(address.sun_path, path.size());
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
  }

  void AddQueue(const std::string& name) {
    ASSERT_EQ(
        Tool("lpadmin", {"-p", name, "-v", "fxout:" + Output(name).string(), "-m", "raw", "-E"}), 0)
        << name;
  }

  // One of the CUPS tools run over the private scheduler; its exit status.
  int Tool(const std::string& name, const std::vector<std::string>& args) {
    fs::path program = tools_.contains(name) ? tools_[name] : FindProgram(name);
    std::vector<std::string> command = {program.string()};
    command.insert(command.end(), args.begin(), args.end());
    test::WriteWholeFile(cups_ / "no-input", "");
    return test::RunProcess(command, {}, cups_, cups_ / "no-input").status;
  }

  fs::path Output(const std::string& queue) const { return cups_ / "out" / (queue + ".txt"); }

  // The queue's output once it holds `size` bytes (the backend runs after
  // lp has handed the job over), or what it holds when the wait gives up.
  std::string WaitForOutput(const std::string& queue, std::size_t size) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string bytes = test::ReadWholeFile(Output(queue));
    while (bytes.size() < size && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      bytes = test::ReadWholeFile(Output(queue));
    }
    return bytes;
  }

  // FXPRINT, the real program, in C:\ over the games catalogue, LPT1 the
  // queue; its screens.
  std::vector<Screen> RunFxprint(const std::string& queue, std::string_view keys) {
    const fs::path c_root = root_.path() / "C";
    fs::create_directories(c_root);
    for (const Catalogue& catalogue : Catalogues())
      test::WriteWholeFile(c_root / catalogue.count_file, "0\r\n");
    const Catalogue& games = CatalogueFor(CatalogueId::Games);
    test::WriteWholeFile(c_root / games.count_file, std::to_string(games_.size()) + "\r\n");
    test::WriteWholeFile(c_root / games.data_file, DataFile(games_));
    int status = -1;
    std::vector<Screen> screens =
        RunHeadless(bin_ / "fxprint", c_root, keys, status,
                    {{"FICHALIA_LPT1", "cups:" + queue}, {"CUPS_SERVER", socket_.string()}});
    EXPECT_EQ(status, 0);
    return screens;
  }

  // A game record as a text queue gets it: UTF-8, without the double-width
  // control byte.
  static std::string AsText(const Record& game) {
    std::string bytes = OneRecordBytes(CatalogueId::Games, game);
    std::erase(bytes, '\x0E');
    return Cp437ToUtf8Text(bytes);
  }

  std::map<std::string, fs::path> tools_;
  fs::path cups_;
  fs::path socket_;
  pid_t scheduler_ = -1;
  test::ScopedEnv server_{"CUPS_SERVER", nullptr};
  const std::vector<Record> games_ = {Game("DOOM"), Game("HERETIC")};
};

// One game printed by name reaches the queue's output as text, as soon as
// it was printed (FXPRINT still runs until its exit key).
TEST_F(PrivateCups, RecordPrintedThroughTheScheduler) {
  ASSERT_TRUE(fs::exists(bin_ / "fxprint")) << "fxprint in FICHALIA_BIN " << bin_;
  const std::vector<Screen> screens =
      RunFxprint("Office", MenuItem(CatalogueId::Games) + Answer("HERETIC") + "x" + Answer("N") +
                               std::string(kExit));
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().reason, "exit");
  const std::string expected = AsText(games_[1]);
  EXPECT_EQ(WaitForOutput("Office", expected.size()), expected);
}

// A queue that rejects jobs (cupsreject) or is disabled (cupsdisable) gives
// the printer-off notice before anything is sent: no job reaches it.
TEST_F(PrivateCups, QueueNotTakingJobsGivesTheNotice) {
  for (const char* queue : {"Closed", "Paused"}) {
    const std::vector<Screen> screens =
        RunFxprint(queue, MenuItem(CatalogueId::Games) + Answer("DOOM") + "x" + std::string(kExit));
    ASSERT_GE(screens.size(), 2u) << queue;
    const Screen& menu = screens.at(screens.size() - 2);
    EXPECT_EQ(menu.Text(44, 15, 50), " * No tiene la impresora encendida o no la posee *") << queue;
    EXPECT_FALSE(fs::exists(Output(queue))) << queue;
  }
}

// A queue that stops taking jobs between the readiness test and the hand
// over: lp refuses the job, and the layer reports the device fault.
TEST_F(PrivateCups, QueueRejectingAfterTheReadinessTest) {
  test::ScopedEnv setting{"FICHALIA_LPT1", "cups:Office"};
  ASSERT_EQ(PrinterStatus(), 0x90);
  ASSERT_EQ(Tool("cupsreject", {"Office"}), 0);
  const DosError written = PrinterWrite("Nombre: DOOM\r\n");
  const DosError ended = PrinterEndJob();
  EXPECT_EQ(written != DosError::None ? written : ended, DosError::DeviceFault);
  EXPECT_NE(PrinterStatus() & 0x6F, 0);
}

}  // namespace
}  // namespace fx
