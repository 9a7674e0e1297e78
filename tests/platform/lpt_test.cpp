// LPT1: a file or device, a printer program, a CUPS queue (through stand-ins
// for lpstat and lp), the status the toolbox asks for, and write errors.
#include "platform/lpt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/scoped_env.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;
using test::ScopedEnv;
using test::WriteWholeFile;

bool Ready(std::uint8_t status) { return status == 0x90; }
bool Fault(std::uint8_t status) { return (status & 0x6F) != 0; }

// A temporary folder with stand-ins for lpstat and lp first on PATH: lpstat
// knows the queues Office (idle) and Broken (disabled) and names
// $FAKE_DEFAULT as the default; lp records its arguments and its input.
class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    root_ = folder_.path();
    fs::create_directories(root_ / "fakebin");
    fs::create_directories(root_ / "nothing");
    WriteWholeFile(
        root_ / "fakebin" / "lpstat",
        "#!/bin/sh\n"
        "case \"$1\" in\n"
        "  -d) if [ -n \"$FAKE_DEFAULT\" ]; then echo \"system default destination: "
        "$FAKE_DEFAULT\"; else echo \"no system default destination\"; fi ;;\n"
        "  -p) case \"$2\" in\n"
        "      Office) echo \"printer Office is idle.  enabled since Tue 15 Mar 1994\" ;;\n"
        "      Broken) echo \"printer Broken disabled since Tue 15 Mar 1994 -\" ;;\n"
        "      *) echo \"lpstat: Invalid destination name in list\" >&2; exit 1 ;;\n"
        "    esac ;;\n"
        "esac\n");
    WriteWholeFile(root_ / "fakebin" / "lp",
                   "#!/bin/sh\n"
                   "echo \"$*\" >> \"$FAKE_OUT.calls\"\n"
                   "cat >> \"$FAKE_OUT.data\"\n");
    for (const char* name : {"lpstat", "lp"}) {
      fs::permissions(root_ / "fakebin" / name, fs::perms::owner_all);
    }
    PrinterClose();
  }
  void TearDown() override { PrinterClose(); }
  std::string Sink() const {
    const char* bin = std::getenv("FICHALIA_BIN");
    return (fs::path(bin != nullptr ? bin : ".") / "platform_lpt_sink").string();
  }
  void UseFakeCups() { path_.Set((root_ / "fakebin").string() + ":/usr/bin:/bin"); }

  test::TempFolder folder_{"fichalia-lpt"};
  fs::path root_;
  ScopedEnv path_{
      "PATH", std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt};
  ScopedEnv setting_{"FICHALIA_LPT1", std::nullopt};
  ScopedEnv default_{"FAKE_DEFAULT", std::nullopt};
  ScopedEnv out_{"FAKE_OUT", std::nullopt};
};

// Runs `body` in a child process, which a hang or a signal cannot take the
// test down with: its exit code, 1000 + the signal that ended it, or -1 when
// it was still running after five seconds (it is then killed).
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// A games heading: byte 14, nine blanks, text with a code page 437 'ñ' (A4h).
const std::string kLine = std::string("\x0E") + "         Compa\xA4ia: X\r\n";
const std::string kFormFeed = "\x0C\r\n";

TEST_F(Printer, FileGetsTheBytesUnchangedAndAppended) {
  const fs::path out = root_ / "lpt1.prn";
  WriteWholeFile(out, "earlier job\r\n");
  setting_.Set(out.string());
  EXPECT_TRUE(Ready(PrinterStatus()));
  EXPECT_EQ(PrinterWrite(kLine), DosError::None);
  EXPECT_EQ(PrinterWrite(kFormFeed), DosError::None);
  PrinterClose();
  EXPECT_EQ(ReadWholeFile(out), "earlier job\r\n" + kLine + kFormFeed);

  // Asking for the status opens nothing and creates nothing.
  const fs::path fresh = root_ / "fresh.prn";
  setting_.Set(fresh.string());
  EXPECT_TRUE(Ready(PrinterStatus()));
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(PrinterWrite("A"), DosError::None);
  PrinterClose();
  EXPECT_EQ(ReadWholeFile(fresh), "A");
  EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Printer, CommandReadsTheBytesWithoutAShell) {
  const fs::path out = root_ / "sink.out";
  setting_.Set("|" + Sink() + " " + out.string());
  EXPECT_TRUE(Ready(PrinterStatus()));
  EXPECT_EQ(PrinterWrite(kLine), DosError::None);
  EXPECT_EQ(PrinterWrite(kFormFeed), DosError::None);
  PrinterClose();
  EXPECT_EQ(ReadWholeFile(out), kLine + kFormFeed);

  // Shell syntax in the setting is only text in the argument vector.
  setting_.Set("|" + Sink() + " " + (root_ / "a;touch").string() + " " +
               (root_ / "HACKED").string() + " $(touch " + (root_ / "HACKED2").string() + ")");
  EXPECT_EQ(PrinterWrite("x"), DosError::None);
  PrinterClose();
  EXPECT_EQ(ReadWholeFile(root_ / "a;touch"), "x");
  EXPECT_FALSE(fs::exists(root_ / "HACKED"));
  EXPECT_FALSE(fs::exists(root_ / "HACKED2"));
}

TEST_F(Printer, CupsQueueGetsTextInOneJob) {
  UseFakeCups();
  out_.Set((root_ / "job").string());
  default_.Set("Office");
  // Unset: the default destination that lpstat names.
  EXPECT_TRUE(Ready(PrinterStatus()));
  EXPECT_EQ(PrinterWrite(kLine), DosError::None);
  EXPECT_EQ(PrinterWrite(kFormFeed), DosError::None);
  PrinterClose();
  EXPECT_EQ(ReadWholeFile(root_ / "job.calls"), "-s -t Fichalia -d Office\n");
  EXPECT_EQ(ReadWholeFile(root_ / "job.data"), "         Compañia: X\r\n\f\r\n");

  fs::remove(root_ / "job.calls");
  setting_.Set("cups:");
  EXPECT_EQ(PrinterWrite("A"), DosError::None);
  PrinterClose();
  EXPECT_EQ(ReadWholeFile(root_ / "job.calls"), "-s -t Fichalia\n");
}

TEST_F(Printer, StatusCases) {
  struct Case {
    const char* what;
    std::optional<std::string> setting;
    bool fake_cups;
    const char* default_queue;  // nullptr: lpstat names none
    bool ready;
  };
  const std::string file = (root_ / "out.prn").string();
  const Case cases[] = {
      {"unset, no lpstat", std::nullopt, false, nullptr, false},
      {"unset, no default queue", std::nullopt, true, nullptr, false},
      {"unset, default queue", std::nullopt, true, "Office", true},
      {"empty", std::string(), true, "Office", false},
      {"file in a folder", file, false, nullptr, true},
      {"file in a missing folder", (root_ / "nodir" / "out.prn").string(), false, nullptr, false},
      {"a folder", root_.string(), false, nullptr, false},
      {"command", "|" + Sink() + " " + file, false, nullptr, true},
      {"missing command", std::string("|no-such-printer-program x"), false, nullptr, false},
      {"named queue", std::string("cups:Office"), true, nullptr, true},
      {"disabled queue", std::string("cups:Broken"), true, "Office", false},
      {"missing queue", std::string("cups:Nope"), true, "Office", false},
      {"default queue", std::string("cups:"), true, "Office", true},
      {"no default queue", std::string("cups:"), true, nullptr, false},
  };
  for (const auto& c : cases) {
    PrinterClose();
    setting_.Set(c.setting);
    if (c.fake_cups) {
      UseFakeCups();
    } else {
      path_.Set((root_ / "nothing").string());
    }
    default_.Set(c.default_queue ? std::optional<std::string>(c.default_queue) : std::nullopt);
    const std::uint8_t status = PrinterStatus();
    if (c.ready) {
      EXPECT_TRUE(Ready(status)) << c.what << ": " << std::hex << int(status);
    } else {
      EXPECT_TRUE(Fault(status)) << c.what << ": " << std::hex << int(status);
    }
  }
}

TEST_F(Printer, WriteErrors) {
  path_.Set((root_ / "nothing").string());
  EXPECT_EQ(PrinterWrite("A"), DosError::DeviceUnavailable);  // no printer at all
  PrinterClose();

  setting_.Set((root_ / "nodir" / "out.prn").string());
  EXPECT_EQ(PrinterWrite("A"), DosError::DeviceUnavailable);
  PrinterClose();

  // A printer program that stops reading: the writer gets an error, not a signal.
  setting_.Set("|" + Sink());  // without its file argument it ends at once
  const std::string page(1 << 20, 'x');
  EXPECT_EQ(PrinterWrite(page), DosError::DeviceFault);
  EXPECT_TRUE(Fault(PrinterStatus()));
  EXPECT_EQ(PrinterWrite("A"), DosError::DeviceFault);
  PrinterClose();

  if (fs::exists("/dev/full")) {
    setting_.Set("/dev/full");
    EXPECT_EQ(PrinterWrite("A"), DosError::OutOfPaper);
    PrinterClose();
  }
}

// A FIFO as LPT1: without a reader the device is unavailable at once (the
// open does not wait for one); a reader that goes away gives a write error,
// not a signal that ends the program.
TEST_F(Printer, FifoWithoutOrLosingItsReader) {
  const fs::path fifo = root_ / "lpt1.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  setting_.Set(fifo.string());
  EXPECT_EQ(InChild([] { return static_cast<int>(PrinterWrite("A")); }),
            static_cast<int>(DosError::DeviceUnavailable));

  EXPECT_EQ(InChild([&fifo] {
              ::signal(SIGPIPE, SIG_DFL);  // as a program starts, whatever ran before
              const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
              if (reader < 0) return 200;
              if (PrinterWrite("A") != DosError::None) return 201;
              ::close(reader);
              return static_cast<int>(PrinterWrite("B"));
            }),
            static_cast<int>(DosError::DeviceFault));
}

// lpstat is read in the C locale: a user's translated answers would hide the
// default queue and every queue's state.
TEST_F(Printer, CupsStatusInAnyLocale) {
  UseFakeCups();
  WriteWholeFile(
      root_ / "fakebin" / "lpstat",
      "#!/bin/sh\n"
      "if [ \"$LC_ALL\" != C ]; then echo \"destino predeterminado del sistema: Office\"; "
      "echo \"la impresora Office está inactiva\"; exit 0; fi\n"
      "case \"$1\" in\n"
      "  -d) echo \"system default destination: Office\" ;;\n"
      "  -p) echo \"printer $2 is idle.  enabled since Tue 15 Mar 1994\" ;;\n"
      "esac\n");
  fs::permissions(root_ / "fakebin" / "lpstat", fs::perms::owner_all);
  ScopedEnv all{"LC_ALL", std::string("es_ES.UTF-8")};
  ScopedEnv lang{"LANG", std::string("es_ES.UTF-8")};
  for (const std::optional<std::string>& setting :
       {std::optional<std::string>(), std::optional<std::string>("cups:"),
        std::optional<std::string>("cups:Office")}) {
    PrinterClose();
    setting_.Set(setting);
    EXPECT_TRUE(Ready(PrinterStatus())) << setting.value_or("(unset)");
  }
}

}  // namespace
}  // namespace fx
