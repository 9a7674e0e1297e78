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

#include "platform/testing.h"
#include "tests/support/cups_stand_ins.h"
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

// A temporary folder with the stand-ins for lpstat and lp
// (tests/support/cups_stand_ins.h) in fakebin/, and a folder with lpstat
// alone for a machine without lp.
class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    root_ = folder_.path();
    test::WriteCupsStandIns(root_ / "fakebin");
    fs::create_directories(root_ / "nothing");
    // lpstat and the tools it uses, without the lp that may be installed.
    fs::create_directories(root_ / "lpstat-only");
    fs::create_symlink(root_ / "fakebin" / "lpstat", root_ / "lpstat-only" / "lpstat");
    for (const char* tool : {"cat", "tr"}) {
      for (const char* dir : {"/usr/bin", "/bin"}) {
        const fs::path found = fs::path(dir) / tool;
        if (!fs::exists(found)) continue;
        fs::create_symlink(found, root_ / "lpstat-only" / tool);
        break;
      }
    }
    PrinterClose();
  }
  void TearDown() override { PrinterClose(); }
  std::string Sink() const {
    const char* bin = std::getenv("FICHALIA_BIN");
    return (fs::path(bin != nullptr ? bin : ".") / "platform_lpt_sink").string();
  }
  void UseFakeCups() { path_.Set((root_ / "fakebin").string() + ":/usr/bin:/bin"); }
  // A printer program of a shell script in fakebin/.
  std::string Script(const std::string& name, const std::string& text) {
    const fs::path script = root_ / "fakebin" / name;
    WriteWholeFile(script, text);
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }

  test::TempFolder folder_{"fichalia-lpt"};
  fs::path root_;
  ScopedEnv path_{
      "PATH", std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt};
  ScopedEnv setting_{"FICHALIA_LPT1", std::nullopt};
  ScopedEnv default_{"FAKE_DEFAULT", std::nullopt};
  ScopedEnv out_{"FAKE_OUT", std::nullopt};
  ScopedEnv lp_{"FAKE_LP", std::nullopt};
  ScopedEnv no_scheduler_{"FAKE_NO_SCHEDULER", std::nullopt};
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
  // What is on PATH: nothing of CUPS, the scheduler running or not running
  // behind lpstat and lp, or lpstat without lp.
  enum class Cups { Absent, Running, NotRunning, WithoutLp };
  struct Case {
    const char* what;
    std::optional<std::string> setting;
    Cups cups;
    const char* default_queue;  // nullptr: lpstat names none
    bool ready;
  };
  const std::string file = (root_ / "out.prn").string();
  const Case cases[] = {
      {"unset, no lpstat", std::nullopt, Cups::Absent, nullptr, false},
      {"unset, no default queue", std::nullopt, Cups::Running, nullptr, false},
      {"unset, default queue", std::nullopt, Cups::Running, "Office", true},
      {"unset, default queue rejecting jobs", std::nullopt, Cups::Running, "Closed", false},
      {"unset, no scheduler", std::nullopt, Cups::NotRunning, "Office", false},
      {"empty", std::string(), Cups::Running, "Office", false},
      {"file in a folder", file, Cups::Absent, nullptr, true},
      {"file in a missing folder", (root_ / "nodir" / "out.prn").string(), Cups::Absent, nullptr,
       false},
      {"a folder", root_.string(), Cups::Absent, nullptr, false},
      {"command", "|" + Sink() + " " + file, Cups::Absent, nullptr, true},
      {"missing command", std::string("|no-such-printer-program x"), Cups::Absent, nullptr, false},
      {"named queue", std::string("cups:Office"), Cups::Running, nullptr, true},
      {"named queue in another case", std::string("cups:oFFICE"), Cups::Running, nullptr, true},
      {"disabled queue", std::string("cups:Broken"), Cups::Running, "Office", false},
      {"queue rejecting jobs", std::string("cups:Closed"), Cups::Running, "Office", false},
      {"missing queue", std::string("cups:Nope"), Cups::Running, "Office", false},
      {"named queue, no scheduler", std::string("cups:Office"), Cups::NotRunning, "Office", false},
      {"named queue, no lp", std::string("cups:Office"), Cups::WithoutLp, nullptr, false},
      {"default queue", std::string("cups:"), Cups::Running, "Office", true},
      {"no default queue", std::string("cups:"), Cups::Running, nullptr, false},
  };
  for (const auto& c : cases) {
    PrinterClose();
    setting_.Set(c.setting);
    switch (c.cups) {
      case Cups::Absent:
        path_.Set((root_ / "nothing").string());
        break;
      case Cups::Running:
      case Cups::NotRunning:
        UseFakeCups();
        break;
      case Cups::WithoutLp:
        path_.Set((root_ / "lpstat-only").string());
        break;
    }
    no_scheduler_.Set(c.cups == Cups::NotRunning ? std::optional<std::string>("1") : std::nullopt);
    default_.Set(c.default_queue ? std::optional<std::string>(c.default_queue) : std::nullopt);
    const std::uint8_t status = PrinterStatus();
    if (c.ready) {
      EXPECT_TRUE(Ready(status)) << c.what << ": " << std::hex << int(status);
    } else {
      EXPECT_TRUE(Fault(status)) << c.what << ": " << std::hex << int(status);
    }
  }
}

// A queue or a printer program gets each job whole when the job ends, not
// at the end of the program; the next bytes start a new job. A file stays
// open across jobs.
TEST_F(Printer, EachJobIsHandedOverAtItsEnd) {
  UseFakeCups();
  out_.Set((root_ / "job").string());
  const fs::path sink_out = root_ / "sink.out";
  const fs::path file = root_ / "lpt1.prn";
  struct Case {
    std::string setting;
    fs::path output;  // where the printer's bytes end up
  };
  const Case cases[] = {
      {"cups:Office", root_ / "job.data"},
      {"|" + Sink() + " " + sink_out.string(), sink_out},
      {file.string(), file},
  };
  for (const Case& c : cases) {
    PrinterClose();
    setting_.Set(c.setting);
    EXPECT_EQ(PrinterEndJob(), DosError::None) << c.setting << ": no job yet";
    ASSERT_EQ(PrinterWrite("A\r\n"), DosError::None) << c.setting;
    EXPECT_EQ(PrinterEndJob(), DosError::None) << c.setting;
    EXPECT_EQ(ReadWholeFile(c.output), "A\r\n") << c.setting;
    EXPECT_TRUE(Ready(PrinterStatus())) << c.setting;
    ASSERT_EQ(PrinterWrite("B\r\n"), DosError::None) << c.setting;
    EXPECT_EQ(PrinterEndJob(), DosError::None) << c.setting;
    EXPECT_EQ(ReadWholeFile(c.output), "A\r\nB\r\n") << c.setting;
  }
  EXPECT_EQ(ReadWholeFile(root_ / "job.calls"),
            "-s -t Fichalia -d Office\n-s -t Fichalia -d Office\n");
}

// Refusals that show only when the job is handed over, after the readiness
// test passed: lp or a printer program that cannot start, exits with an
// error or is ended by a signal. The first error of the write and the job's
// end is the refusal.
TEST_F(Printer, RefusalsAtTheHandOver) {
  UseFakeCups();
  out_.Set((root_ / "job").string());
  struct Case {
    const char* what;
    std::string setting;
    const char* lp;  // FAKE_LP
    DosError refusal;
  };
  const Case cases[] = {
      {"queue that stopped accepting jobs", "cups:Office", "refuse", DosError::DeviceFault},
      {"scheduler gone during the job", "cups:Office", "fail", DosError::DeviceFault},
      {"printer program exiting with an error",
       "|" + Script("failing-printer", "#!/bin/sh\ncat >/dev/null\nexit 3\n"), nullptr,
       DosError::DeviceFault},
      {"printer program ended by a signal",
       "|" + Script("killed-printer", "#!/bin/sh\ncat >/dev/null\nkill -TERM $$\n"), nullptr,
       DosError::DeviceFault},
      {"printer program that cannot start",
       "|" + Script("broken-printer", "#!/no/such/interpreter\n"), nullptr,
       DosError::DeviceUnavailable},
  };
  for (const Case& c : cases) {
    PrinterClose();
    setting_.Set(c.setting);
    lp_.Set(c.lp ? std::optional<std::string>(c.lp) : std::nullopt);
    EXPECT_TRUE(Ready(PrinterStatus())) << c.what;
    // lp that refuses may end before the bytes are written or after.
    const DosError written = PrinterWrite(kLine);
    const DosError ended = PrinterEndJob();
    EXPECT_EQ(written != DosError::None ? written : ended, c.refusal) << c.what;
  }
}

// A job that a program leaves open is handed over when its body returns, and
// a refusal is still reported through FatalError before the program ends.
TEST_F(Printer, AJobLeftOpenIsHandedOverBeforeTheProgramEnds) {
  const std::string failing = Script("failing-printer", "#!/bin/sh\ncat >/dev/null\nexit 1\n");
  const fs::path out = root_ / "sink.out";
  for (const bool refused : {false, true}) {
    setting_.Set("|" + (refused ? failing : Sink() + " " + out.string()));
    TestMachine machine("x");
    const int status =
        machine.Run("IMPRIME", [] { ASSERT_EQ(PrinterWrite("A\r\n"), DosError::None); });
    EXPECT_EQ(status, 0) << refused;
    std::string all;
    for (const std::string& row : machine.Now().rows) all += row + "\n";
    EXPECT_EQ(all.find("Device fault in module IMPRIME  at address") != std::string::npos, refused)
        << all;
    if (!refused) {
      EXPECT_EQ(ReadWholeFile(out), "A\r\n");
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
      "echo \"la impresora Office está inactiva\"; echo \"Office aceptando peticiones\"; "
      "exit 0; fi\n"
      "case \"$1\" in\n"
      "  -d) echo \"system default destination: Office\" ;;\n"
      "  -p) echo \"printer $2 is idle.  enabled since Tue 15 Mar 1994\" ;;\n"
      "  -a) echo \"$2 accepting requests since Tue 15 Mar 1994\" ;;\n"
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
