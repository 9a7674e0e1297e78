/*
 * Checks copying files and testing for them by DOS name, the reading of a printer status byte, and
 * the alert tune. The fixture gives the file tests a session with folders on drives C and A; they
 * call the toolbox with DOS names and then inspect the same files through host paths. Two tests
 * take drive A away and expect the program to end with a message instead of an error return.
 * Another lowers the process's file size limit, to make a copy fail part-way.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/detail.h"
#include "platform/dos.h"
#include "tests/console/console_test_support.h"
#include "tests/support/files.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;
using test::WriteWholeFile;

// The i / 251 term breaks the 256-byte cycle of i * 7, so a block written twice or in the wrong
// place changes the contents: byte 0 is 0 but byte 2048 is 8, where i * 7 alone would give 0
// again.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A modification time on an even second, so that the DOS time stamp (2-second
// steps) holds it exactly.
const fs::file_time_type kStamp =
    fs::file_time_type::clock::now() - std::chrono::hours(24 * 400) - std::chrono::seconds(1);

fs::file_time_type EvenSecond(fs::file_time_type t) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch());
  // Whole-number division drops the odd second: 101 becomes 100.
  return fs::file_time_type(std::chrono::seconds(seconds.count() / 2 * 2));
}

// Files in a folder other than the ones a test names.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before they are compared.
  // Folders are listed as well as files, and a temporary file left behind would show up here.
  std::sort(names.begin(), names.end());
  return names;
}

class CopyFileTest : public ::testing::Test {
 protected:
  CopyFileTest() : session_("x") {
    c_ = session_.machine().DriveFolder('C');
    a_ = session_.machine().DriveFolder('A');
    fs::create_directories(c_ / "FICHALIA");
    fs::create_directories(a_ / "ORAPIDO");
    // Names without a path, such as RAPIDISC.DAT, are looked up here, so the tests rely on this
    // being the current folder.
    Dos::Get().ChangeDirectory("C:\\FICHALIA");
  }

  // The order matters: writing would renew the modification time, so the stamp is set afterwards,
  // and the permissions come last because they may take away the right to write.
  fs::path Source(const std::string& bytes, fs::perms perms = fs::perms::owner_read |
                                                              fs::perms::owner_write |
                                                              fs::perms::group_read) {
    const fs::path path = c_ / "FICHALIA" / "RAPIDISC.DAT";
    WriteWholeFile(path, bytes);
    fs::last_write_time(path, EvenSecond(kStamp));
    fs::permissions(path, perms);
    return path;
  }

  ConsoleSession session_;
  // Host folders that stand for the two drives; removing a_ leaves drive A without a disk.
  fs::path c_, a_;
};

TEST_F(CopyFileTest, CopiesBytesDateAndTime) {
  // The target stays from one size to the next, so the empty file replaces 5000 bytes and 4097
  // bytes replace 2048; a leftover tail or a short copy would show.
  for (const std::size_t size :
       {std::size_t{5000}, std::size_t{0}, std::size_t{2048}, std::size_t{4097}}) {
    const fs::path source = Source(Pattern(size));
    const fs::path target = a_ / "ORAPIDO" / "RAPIDISC.DAT";
    // Both names end in a NUL, as DOS calls want them, and must work the same as the bare names in
    // the other tests.
    EXPECT_EQ(CopyFile(std::string("RAPIDISC.DAT") + '\0',
                       std::string("A:\\ORAPIDO\\RAPIDISC.DAT") + '\0'),
              0)
        << size;
    EXPECT_EQ(ReadWholeFile(target), Pattern(size)) << size;
    EXPECT_EQ(fs::last_write_time(target), EvenSecond(kStamp)) << size;
    EXPECT_EQ(ReadWholeFile(source), Pattern(size)) << size;
    EXPECT_EQ(Listing(a_ / "ORAPIDO"), std::vector<std::string>{"RAPIDISC.DAT"}) << size;
  }
}

TEST_F(CopyFileTest, ReplacesAnOlderTarget) {
  Source("new contents");
  // The old text is longer than the new one, so that a target written over without being cut would
  // keep a visible tail.
  WriteWholeFile(c_ / "FICHALIA" / "COPIA.DAT", "old contents that were longer");
  EXPECT_EQ(CopyFile("RAPIDISC.DAT", "C:\\FICHALIA\\COPIA.DAT"), 0);
  EXPECT_EQ(ReadWholeFile(c_ / "FICHALIA" / "COPIA.DAT"), "new contents");
}

TEST_F(CopyFileTest, KeepsPermissionBitsWithOwnerWrite) {
  struct Case {
    fs::perms source;
    fs::perms expected;
  };
  using P = fs::perms;
  // The bits carry over, with owner write added where the source lacks it: 0444 becomes 0644,
  // while 0750 stays as it is.
  const Case cases[] = {
      {P::owner_read | P::owner_write | P::owner_exec | P::group_read | P::group_exec,
       P::owner_read | P::owner_write | P::owner_exec | P::group_read | P::group_exec},
      {P::owner_read | P::group_read | P::others_read,
       P::owner_read | P::owner_write | P::group_read | P::others_read},
  };
  for (const Case& c : cases) {
    Source("program", c.source);
    // Removed so that the second case does not start from a target that already carries the first
    // one's permissions.
    fs::remove(a_ / "MINIVIEW.EXE");
    EXPECT_EQ(CopyFile("RAPIDISC.DAT", "A:\\MINIVIEW.EXE"), 0);
    EXPECT_EQ(fs::status(a_ / "MINIVIEW.EXE").permissions() & P::all, c.expected);
  }
}

TEST_F(CopyFileTest, FailuresReturnMinusOneAndChangeNothing) {
  Source("source bytes");
  WriteWholeFile(c_ / "FICHALIA" / "VIEJO.DAT", "old target");
  fs::create_directories(c_ / "FICHALIA" / "CARPETA");
  WriteWholeFile(c_ / "FICHALIA" / "SOLOLEE.DAT", "read only");
  fs::permissions(c_ / "FICHALIA" / "SOLOLEE.DAT", fs::perms::owner_read);
  const std::vector<std::string> before = Listing(c_ / "FICHALIA");
  struct Case {
    std::string source, target;
  };
  // The third source needs its explicit length of 13 to keep the leading NUL, which makes the name
  // empty. The self-copies reach one file through different case, "." and "..", so comparing the
  // names as typed would not be enough to refuse them.
  const std::vector<Case> cases = {
      {"", "VIEJO.DAT"},
      {"RAPIDISC.DAT", ""},
      {std::string("\0RAPIDISC.DAT", 13), "VIEJO.DAT"},
      {"NOESTA.DAT", "VIEJO.DAT"},               // missing source
      {"NOESTA.DAT", "NUEVO.DAT"},               // and no target is created
      {"RAPIDISC.DAT", "C:\\NOHAY\\NUEVO.DAT"},  // missing target folder
      {"RAPIDISC.DAT", "RAPIDISC.DAT"},          // onto itself
      {"RAPIDISC.DAT", "rapidisc.dat"},          // the same file in other case
      {"RAPIDISC.DAT", "C:\\FICHALIA\\.\\RAPIDISC.DAT"},
      {"RAPIDISC.DAT", "..\\FICHALIA\\RAPIDISC.DAT"},
      {"RAPIDISC.DAT", "CARPETA"},      // a folder
      {"RAPIDISC.DAT", "SOLOLEE.DAT"},  // a read-only file
      {"CARPETA", "NUEVO.DAT"},         // a folder as the source
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyFile(c.source, c.target), -1) << c.source << " -> " << c.target;
    // An unchanged listing shows that neither a new target nor a temporary file was left by the
    // failed copy.
    EXPECT_EQ(Listing(c_ / "FICHALIA"), before) << c.source << " -> " << c.target;
    EXPECT_EQ(ReadWholeFile(c_ / "FICHALIA" / "RAPIDISC.DAT"), "source bytes");
    EXPECT_EQ(ReadWholeFile(c_ / "FICHALIA" / "VIEJO.DAT"), "old target");
    EXPECT_EQ(ReadWholeFile(c_ / "FICHALIA" / "SOLOLEE.DAT"), "read only");
  }
}

TEST_F(CopyFileTest, SameFileThroughALink) {
  Source("linked");
  // A hard link is a second name for the same file, so the two paths differ even when fully
  // resolved.
  fs::create_hard_link(c_ / "FICHALIA" / "RAPIDISC.DAT", c_ / "FICHALIA" / "ENLACE.DAT");
  EXPECT_EQ(CopyFile("RAPIDISC.DAT", "ENLACE.DAT"), -1);
  EXPECT_EQ(ReadWholeFile(c_ / "FICHALIA" / "ENLACE.DAT"), "linked");
}

// The disk fills up part-way: the process may write no file beyond a size.
class FileSizeLimit {
 public:
  // SIGXFSZ ends the process by default; ignored, it lets the write fail with an error that
  // CopyFile can handle. Only the soft limit is lowered, because an unprivileged process could not
  // raise the hard one again.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the old signal handler returns, so no write in between can raise
    // the signal under it.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(CopyFileTest, FullDiskKeepsTheOldTarget) {
  Source(Pattern(5000));
  const fs::path target = a_ / "ORAPIDO" / "RAPIDISC.DAT";
  WriteWholeFile(target, "the previous good backup");
  int result = 0;
  {
    // The limit of 3000 bytes lies below the 5000 of the source, so the copy breaks off part-way.
    // It holds for the whole process, hence the narrow scope that ends before the checks.
    FileSizeLimit limit(3000);
    result = CopyFile("RAPIDISC.DAT", "A:\\ORAPIDO\\RAPIDISC.DAT");
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ReadWholeFile(target), "the previous good backup");
  EXPECT_EQ(Listing(a_ / "ORAPIDO"), std::vector<std::string>{"RAPIDISC.DAT"});
  EXPECT_EQ(ReadWholeFile(c_ / "FICHALIA" / "RAPIDISC.DAT"), Pattern(5000));
}

TEST_F(CopyFileTest, NoDiskInTheDriveEndsTheProgram) {
  Source("bytes");
  fs::remove_all(a_);
  // With the drive's folder gone the call does not return -1 to its caller: the program ends on a
  // message, and still with status 0.
  const int status = session_.Run([] { CopyFile("RAPIDISC.DAT", "A:\\RAPIDISC.DAT"); });
  EXPECT_EQ(status, 0);
  const Screen last = session_.machine().Now();
  std::string all;
  for (const std::string& row : last.rows) all += row + "\n";
  EXPECT_NE(all.find("Disk not ready"), std::string::npos) << all;
}

TEST_F(CopyFileTest, FileMissing) {
  WriteWholeFile(c_ / "FICHALIA" / "CONRAP.CON", "0\r\n");
  struct Case {
    std::string name;
    int expected;
  };
  // The result is 0 for something that exists and -1 for something missing. Folders count as
  // existing, with or without a closing backslash, case is ignored, and an empty name or a lone
  // NUL is missing.
  const std::vector<Case> cases = {
      {std::string("A:\\ORAPIDO") + '\0', 0},
      {"A:\\ORAPIDO", 0},
      {"a:\\orapido\\", 0},
      {std::string("A:\\OJUEG") + '\0', -1},
      {"CONRAP.CON", 0},
      {"conrap.con", 0},
      {"C:\\FICHALIA\\CONRAP.CON", 0},
      {"CONJUG.CON", -1},
      {"C:\\NOHAY\\CONRAP.CON", -1},
      {"", -1},
      {std::string(1, '\0'), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileMissing(c.name), c.expected) << testing::PrintToString(c.name);
}

TEST_F(CopyFileTest, FileMissingOnAnEmptyDriveEndsTheProgram) {
  fs::remove_all(a_);
  const int status = session_.Run([] { FileMissing("A:\\ORAPIDO"); });
  EXPECT_EQ(status, 0);
  std::string all;
  for (const std::string& row : session_.machine().Now().rows) all += row + "\n";
  EXPECT_NE(all.find("Disk not ready"), std::string::npos) << all;
}

TEST(PrinterNotReady, StatusBits) {
  struct Case {
    unsigned status;
    int expected;
  };
  // Bits 0x80 and 0x10 do not matter, set or clear. One bit out of 0x01, 0x02, 0x04, 0x08, 0x20
  // and 0x40 is enough for -1: 0x30 fails through 0x20, and 0xD0 through 0x40.
  for (const Case c :
       {Case{0x90, 0}, Case{0x10, 0}, Case{0x80, 0}, Case{0x00, 0}, Case{0x30, -1}, Case{0xD0, -1},
        Case{0x11, -1}, Case{0x18, -1}, Case{0x92, -1}, Case{0x94, -1}})
    EXPECT_EQ(console_detail::NotReadyFromStatus(static_cast<std::uint8_t>(c.status)), c.expected)
        << std::hex << c.status;
}

TEST(AlertTune, DivisorFollowsTheModelByte) {
  struct Case {
    int model;
    int divisor;
  };
  // For the same tone the divisor is 496 with model bytes 0xFD to 0xFF and 0x00, and 493 with the
  // others listed; kPcModelByte must fall in the second group.
  for (const Case c : {Case{0xFC, 493}, Case{0xFF, 496}, Case{0xFE, 496}, Case{0xFD, 496},
                       Case{0x00, 496}, Case{0xFB, 493}, Case{0xF8, 493}})
    EXPECT_EQ(AlertToneDivisor(c.model, 2417), c.divisor) << std::hex << c.model;
  EXPECT_EQ(AlertToneDivisor(kPcModelByte, 2417), 493);
}

TEST(AlertTune, ThreeBurstsOfFiveTonesWithTwoPauses) {
  ConsoleSession session("k");
  int key = 0;
  std::int64_t waited = 0;
  session.Run([&] {
    const std::int64_t start = Pc().clock().MonotonicMicros();
    AlertTune();
    waited = Pc().clock().MonotonicMicros() - start;
    key = Pc().ReadKeyCode();
  });
  // 15 tones of 5/100 s and two pauses of 10/100 s.
  EXPECT_GE(waited, 950'000);
  // Each of the 17 waits may run over by up to one timer tick of about 54.9 ms, so the upper bound
  // allows 17 ticks more.
  EXPECT_LE(waited, 950'000 + 17 * 54'926);
  EXPECT_EQ(key, 'k') << "a key typed meanwhile stays in the buffer";
}

}  // namespace
}  // namespace fx
