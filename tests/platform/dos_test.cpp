// Drives, paths and files of the DOS layer over a temporary drive tree.
#include "platform/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;
using test::ScopedEnv;
using test::WriteWholeFile;

// A drive tree: A, C and an outside folder, B missing (no disk).
//   C:\FICHALIA\CONRAP.CON, C:\FICHALIA\rapidisc.dat, C:\Mixed\,
//   C:\LINK_IN -> C:\FICHALIA, C:\LINK_OUT -> outside, C:\FICHALIA\esc ->
//   ../../outside (relative), C:\FILE_OUT -> outside/secret.txt,
//   C:\DANGLING -> outside/missing.txt
class DosTree : public ::testing::Test {
 protected:
  // Every test gets its own fixture object and so its own tree, but the Dos object behind Get() is
  // shared by the whole process. Configure must therefore point it at the new tree before a test
  // touches a path.
  void SetUp() override {
    // An empty path means no temporary folder was made. Going on would make every path below
    // relative to the host's working directory and build the tree there.
    ASSERT_FALSE(folder_.path().empty());
    root_ = folder_.path();
    fs::create_directories(root_ / "A");
    fs::create_directories(root_ / "C" / "FICHALIA");
    fs::create_directories(root_ / "C" / "Mixed");
    fs::create_directories(root_ / "outside");
    WriteWholeFile(root_ / "outside" / "secret.txt", "secret");
    WriteWholeFile(C() / "FICHALIA" / "CONRAP.CON", " 0 \r\n");
    WriteWholeFile(C() / "FICHALIA" / "rapidisc.dat", "\"X\"\r\n");
    fs::create_directory_symlink(C() / "FICHALIA", C() / "LINK_IN");
    fs::create_directory_symlink(root_ / "outside", C() / "LINK_OUT");
    // A relative link is read from the folder that holds it, so from C/FICHALIA the two steps up
    // lead to the tree's root and then into outside.
    fs::create_directory_symlink("../../outside", C() / "FICHALIA" / "esc");
    fs::create_symlink(root_ / "outside" / "secret.txt", C() / "FILE_OUT");
    // The host lets a link be made to a target that does not exist, and missing.txt is not
    // created.
    fs::create_symlink(root_ / "outside" / "missing.txt", C() / "DANGLING");
    // B's folder is configured but not created, which is how the tests get a known drive letter
    // that answers DiskNotReady.
    Dos::Get().Configure(root_ / "A", root_ / "B", root_ / "C");
    // Bare names such as CONRAP.CON in the tests below count on this being the current directory.
    ASSERT_EQ(Dos::Get().ChangeDirectory("\\FICHALIA"), DosError::None);
  }
  // Files are closed before the fixture's temporary folder goes away. The error_code overload
  // keeps a failing permission change from throwing out of the teardown.
  void TearDown() override {
    CloseAllFiles();
    std::error_code ignored;
    fs::permissions(C() / "FICHALIA", fs::perms::owner_all, ignored);
  }
  fs::path C() const { return root_ / "C"; }

  test::TempFolder folder_{"fichalia-dos"};
  fs::path root_;
};

// Each row starts from C:\FICHALIA. "..\mixed" climbs to the root, then finds the host folder
// Mixed in spite of the case, so the DOS name is C:\MIXED while the host path keeps its own
// spelling. A run of ".." cannot climb past the root, so "..\..\..\outside\secret.txt" asks for
// C:\OUTSIDE, which is not there, and ends in PathNotFound.
TEST_F(DosTree, ResolvesPathsInsideTheirDrive) {
  using namespace std::literals;
  struct Case {
    // A view made with the sv suffix keeps the zero byte and what follows it, 19 bytes in
    // "CONRAP.CON\0trailing". A plain char pointer would end at the zero and the row would test
    // nothing.
    std::string_view dos_path;
    DosError error;
    const char* normalised;  // when no error
    // A missing last component is no error: NEW.DAT resolves with exists false, ready to be
    // created, while a missing folder before it gives PathNotFound.
    bool exists;
    const char* host;  // relative to the tree's root
  };
  const Case cases[] = {
      {"CONRAP.CON", DosError::None, "C:\\FICHALIA\\CONRAP.CON", true, "C/FICHALIA/CONRAP.CON"},
      {"conrap.con", DosError::None, "C:\\FICHALIA\\CONRAP.CON", true, "C/FICHALIA/CONRAP.CON"},
      {"RAPIDISC.DAT", DosError::None, "C:\\FICHALIA\\RAPIDISC.DAT", true,
       "C/FICHALIA/rapidisc.dat"},
      {"new.dat", DosError::None, "C:\\FICHALIA\\NEW.DAT", false, "C/FICHALIA/NEW.DAT"},
      {"NEW.", DosError::None, "C:\\FICHALIA\\NEW", false, "C/FICHALIA/NEW"},
      {"..\\mixed", DosError::None, "C:\\MIXED", true, "C/Mixed"},
      {"C:/FICHALIA/CONRAP.CON", DosError::None, "C:\\FICHALIA\\CONRAP.CON", true,
       "C/FICHALIA/CONRAP.CON"},
      {".\\.\\CONRAP.CON", DosError::None, "C:\\FICHALIA\\CONRAP.CON", true,
       "C/FICHALIA/CONRAP.CON"},
      {"CONRAP.CON\0trailing"sv, DosError::None, "C:\\FICHALIA\\CONRAP.CON", true,
       "C/FICHALIA/CONRAP.CON"},
      // ".." at the root stays at the root.
      {"..\\..\\..\\..", DosError::None, "C:\\", true, "C"},
      {"\\..\\..\\FICHALIA\\CONRAP.CON", DosError::None, "C:\\FICHALIA\\CONRAP.CON", true,
       "C/FICHALIA/CONRAP.CON"},
      {"..\\..\\..\\outside\\secret.txt", DosError::PathNotFound, "", false, ""},
      // Links: inside the drive they serve, out of it they are refused.
      {"\\LINK_IN\\CONRAP.CON", DosError::None, "C:\\LINK_IN\\CONRAP.CON", true,
       "C/FICHALIA/CONRAP.CON"},
      {"\\LINK_OUT\\secret.txt", DosError::PathNotFound, "", false, ""},
      {"\\LINK_OUT", DosError::PathNotFound, "", false, ""},
      {"\\link_out\\NEW.TXT", DosError::PathNotFound, "", false, ""},
      {"ESC\\secret.txt", DosError::PathNotFound, "", false, ""},
      {"\\FILE_OUT", DosError::PathNotFound, "", false, ""},
      {"\\DANGLING", DosError::PathNotFound, "", false, ""},
      // Missing folders, files in the way, drives, bad names.
      {"NOPE\\X.DAT", DosError::PathNotFound, "", false, ""},
      {"CONRAP.CON\\X", DosError::PathNotFound, "", false, ""},
      {"A:\\X", DosError::None, "A:\\X", false, "A/X"},
      {"a:", DosError::None, "A:\\", true, "A"},
      {"B:\\X", DosError::DiskNotReady, "", false, ""},
      {"D:\\X", DosError::InvalidDrive, "", false, ""},
      {"BAD*NAME", DosError::BadFileName, "", false, ""},
      {"A|B", DosError::BadFileName, "", false, ""},
      {"...", DosError::BadFileName, "", false, ""},
  };
  for (const auto& c : cases) {
    // Built from the view, the string carries the embedded zero on to Resolve, which has to end
    // the name there.
    const std::string path(c.dos_path);
    auto got = Dos::Get().Resolve(path);
    EXPECT_EQ(got.error, c.error) << "path " << c.dos_path;
    // Refused paths have no value to compare. A row that fails unexpectedly stops here too, so one
    // wrong error code is not followed by three more failures.
    if (c.error != DosError::None || got.error != DosError::None) continue;
    EXPECT_EQ(got.value.dos_path, c.normalised) << "path " << c.dos_path;
    EXPECT_EQ(got.value.exists, c.exists) << "path " << c.dos_path;
    // Both sides are made canonical because the host path may run through a link:
    // \LINK_IN\CONRAP.CON must land on C/FICHALIA/CONRAP.CON. The weak form also accepts files
    // that do not exist yet, such as NEW.DAT.
    EXPECT_EQ(fs::weakly_canonical(got.value.host), fs::weakly_canonical(root_ / c.host))
        << "path " << c.dos_path;
  }
}

// Tries creating, making a folder, deleting, renaming and changing directory through each kind of
// way out, then looks at the outside folder from the host to prove that nothing there changed.
TEST_F(DosTree, NothingIsWrittenOutsideTheDrive) {
  for (const char* path : {"\\LINK_OUT\\NEW.TXT", "ESC\\NEW.TXT", "\\DANGLING", "\\FILE_OUT",
                           "..\\..\\..\\outside\\NEW.TXT"}) {
    auto file = DosFile::Open(path, OpenMode::Create);
    EXPECT_FALSE(file.ok()) << "path " << path;
    // The errors are compared with None and not with one code, since what matters here is the
    // refusal; the exact codes for these links are pinned in the path table.
    EXPECT_NE(Dos::Get().MakeDirectory(std::string(path) + "\\SUB"), DosError::None) << path;
    EXPECT_NE(Dos::Get().Delete(path), DosError::None) << path;
  }
  // A rename has to check its target as well as its source. The source is looked for again at the
  // end, because a refused rename must leave it in place.
  EXPECT_EQ(Dos::Get().Rename("CONRAP.CON", "\\LINK_OUT\\CONRAP.CON"), DosError::PathNotFound);
  EXPECT_NE(Dos::Get().ChangeDirectory("\\LINK_OUT"), DosError::None);
  std::vector<std::string> outside;
  for (const auto& entry : fs::directory_iterator(root_ / "outside")) {
    outside.push_back(entry.path().filename().string());
  }
  // Comparing the whole listing catches a stray file under any name, and with a single expected
  // entry the host's listing order does not matter.
  EXPECT_EQ(outside, std::vector<std::string>{"secret.txt"});
  EXPECT_EQ(ReadWholeFile(root_ / "outside" / "secret.txt"), "secret");
  EXPECT_TRUE(fs::exists(C() / "FICHALIA" / "CONRAP.CON"));
}

TEST_F(DosTree, ListingLeavesOutLinksThatLeadOut) {
  auto listing = Dos::Get().ListDirectory("\\");
  ASSERT_TRUE(listing.ok());
  std::vector<std::string> names;
  for (const auto& entry : listing.value) names.push_back(entry.name);
  // LINK_OUT, FILE_OUT and DANGLING are absent, while LINK_IN stays because its target lies in the
  // drive. The comparison also fixes the order of the entries and shows that Mixed is listed in
  // its host spelling.
  EXPECT_EQ(names, (std::vector<std::string>{"FICHALIA", "LINK_IN", "Mixed"}));
}

// Each drive remembers its own directory, so leaving C: for A: and coming back must find \FICHALIA
// again. The steps build on each other and cannot be reordered freely.
TEST_F(DosTree, CurrentDirectoriesPerDrive) {
  Dos& dos = Dos::Get();
  EXPECT_EQ(dos.CurrentPathText(), "C:\\FICHALIA");
  ASSERT_EQ(dos.MakeDirectory("A:\\orapido"), DosError::None);
  EXPECT_TRUE(fs::is_directory(root_ / "A" / "ORAPIDO"));  // new names in capitals
  // Without a backslash after the colon the name is relative to A's own current directory, still
  // the root at this point.
  EXPECT_EQ(dos.ChangeDirectory("A:ORAPIDO"), DosError::None);
  EXPECT_EQ(dos.CurrentDrive(), 'C');  // CD on another drive keeps the current drive
  EXPECT_EQ(dos.CurrentDirectory('A'), "\\ORAPIDO");
  EXPECT_EQ(dos.SetCurrentDrive('a'), DosError::None);
  EXPECT_EQ(dos.CurrentPathText(), "A:\\ORAPIDO");
  // Both failed switches must leave the current drive alone, which the check for 'A' after them
  // confirms.
  EXPECT_EQ(dos.SetCurrentDrive('B'), DosError::DiskNotReady);
  EXPECT_EQ(dos.SetCurrentDrive('E'), DosError::InvalidDrive);
  EXPECT_EQ(dos.CurrentDrive(), 'A');
  // A path without a drive letter applies to the current drive, so this resets A: and leaves C: in
  // \FICHALIA.
  EXPECT_EQ(dos.ChangeDirectory("\\"), DosError::None);
  EXPECT_EQ(dos.SetCurrentDrive('C'), DosError::None);
  EXPECT_EQ(dos.CurrentPathText(), "C:\\FICHALIA");
  EXPECT_EQ(dos.CurrentDirectory('A'), "\\");
  EXPECT_EQ(dos.ChangeDirectory("NOPE"), DosError::PathNotFound);
  // An existing file is not a directory, and it gives the same error as a missing name.
  EXPECT_EQ(dos.ChangeDirectory("CONRAP.CON"), DosError::PathNotFound);
  EXPECT_EQ(dos.ChangeDirectory(".."), DosError::None);
  EXPECT_EQ(dos.CurrentPathText(), "C:\\");
}

// Each block ends the life of its DosFile before the host reads the file back, so what is compared
// is the content after closing.
TEST_F(DosTree, FilesReadWriteCreateAppend) {
  {
    auto file = DosFile::Open("new.dat", OpenMode::Create);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value.Write("hello\r\n"), DosError::None);
    EXPECT_EQ(file.value.Close(), DosError::None);
  }
  EXPECT_EQ(ReadWholeFile(C() / "FICHALIA" / "NEW.DAT"), "hello\r\n");
  {
    auto file = DosFile::Open("NEW.DAT", OpenMode::Append);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value.Write("more"), DosError::None);
    // Append starts behind the 7 bytes already there: 7 + 4 = 11.
    EXPECT_EQ(file.value.Size().value, 11u);
  }
  EXPECT_EQ(ReadWholeFile(C() / "FICHALIA" / "NEW.DAT"), "hello\r\nmore");
  {
    auto file = DosFile::Open("New.Dat", OpenMode::Read);
    ASSERT_TRUE(file.ok());
    // The buffer is smaller than the 11 byte file, so the reads give 8, then 3, then 0.
    std::uint8_t buffer[8];
    auto got = file.value.Read(buffer);
    EXPECT_EQ(got.value, 8u);
    got = file.value.Read(buffer);
    EXPECT_EQ(got.value, 3u);
    got = file.value.Read(buffer);
    // The end of the file is a successful read of zero bytes, so callers have to test the count
    // and not the error.
    EXPECT_TRUE(got.ok());
    EXPECT_EQ(got.value, 0u);
    EXPECT_EQ(file.value.Write("x"), DosError::BadFileMode);
  }
  {
    // Create empties an existing file.
    auto file = DosFile::Open("NEW.DAT", OpenMode::Create);
    // Nothing is written in this block; opening alone has to cut the 11 bytes to none.
    ASSERT_TRUE(file.ok());
  }
  EXPECT_EQ(ReadWholeFile(C() / "FICHALIA" / "NEW.DAT"), "");
  {
    auto file = DosFile::Open("APPENDED.DAT", OpenMode::Append);  // created when missing
    ASSERT_TRUE(file.ok());
  }
  EXPECT_TRUE(fs::exists(C() / "FICHALIA" / "APPENDED.DAT"));
}

TEST_F(DosTree, OpenErrors) {
  struct Case {
    const char* path;
    OpenMode mode;
    DosError error;
  };
  // A missing file and a missing folder are told apart even when the file is absent in both:
  // MISSING.CON gives FileNotFound, NODIR\MISSING.CON gives PathNotFound. Opening a folder as a
  // file is an access error.
  const Case cases[] = {
      {"MISSING.CON", OpenMode::Read, DosError::FileNotFound},
      {"MISSING.CON", OpenMode::ReadWrite, DosError::FileNotFound},
      {"NODIR\\MISSING.CON", OpenMode::Read, DosError::PathNotFound},
      {"NODIR\\MISSING.CON", OpenMode::Create, DosError::PathNotFound},
      {"B:\\CONRAP.CON", OpenMode::Read, DosError::DiskNotReady},
      {"\\FICHALIA", OpenMode::Read, DosError::PathFileAccessError},
      {"BAD?.CON", OpenMode::Create, DosError::BadFileName},
  };
  for (const auto& c : cases) {
    auto file = DosFile::Open(c.path, c.mode);
    EXPECT_EQ(file.error, c.error) << "path " << c.path;
    // A failed open still returns a DosFile, and it must be a closed one.
    EXPECT_FALSE(file.value.is_open()) << "path " << c.path;
  }
}

TEST_F(DosTree, ReadOnlyFilesRefuseWritesAndDeletion) {
  // On the host, deleting a file depends on the rights to its folder and not on the file's own
  // mode. The refusal to delete below therefore has to come from the DOS layer looking at the
  // file.
  fs::permissions(C() / "FICHALIA" / "CONRAP.CON", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(DosFile::Open("CONRAP.CON", OpenMode::Create).error, DosError::PermissionDenied);
  EXPECT_EQ(DosFile::Open("CONRAP.CON", OpenMode::Append).error, DosError::PermissionDenied);
  EXPECT_TRUE(DosFile::Open("CONRAP.CON", OpenMode::Read).ok());
  EXPECT_EQ(Dos::Get().Delete("CONRAP.CON"), DosError::PermissionDenied);
  // Create would empty the file, so its unchanged content shows that the refusal came before any
  // truncation.
  EXPECT_EQ(ReadWholeFile(C() / "FICHALIA" / "CONRAP.CON"), " 0 \r\n");
  auto attributes = Dos::Get().GetAttributes("conrap.con");
  ASSERT_TRUE(attributes.ok());
  EXPECT_TRUE(attributes.value.read_only);
  EXPECT_FALSE(attributes.value.directory);
}

TEST_F(DosTree, DeleteRenameDirectories) {
  Dos& dos = Dos::Get();
  // The host file is in small letters, so the rename must find it by its capital name and then
  // store the new name in capitals, whatever case the caller typed.
  WriteWholeFile(C() / "FICHALIA" / "portada.imp", "program");
  EXPECT_EQ(dos.Rename("PORTADA.IMP", "portada.exe"), DosError::None);
  EXPECT_TRUE(fs::exists(C() / "FICHALIA" / "PORTADA.EXE"));
  EXPECT_FALSE(fs::exists(C() / "FICHALIA" / "portada.imp"));
  // The host's plain rename would silently replace the target, so an existing one has to be
  // detected first.
  EXPECT_EQ(dos.Rename("PORTADA.EXE", "CONRAP.CON"), DosError::FileAlreadyExists);
  EXPECT_EQ(dos.Rename("MISSING.IMP", "X.EXE"), DosError::FileNotFound);
  EXPECT_EQ(dos.Rename("PORTADA.EXE", "A:\\PORTADA.EXE"), DosError::RenameAcrossDisks);
  // Both names resolve to the same file here. The check for an existing target must not take the
  // file for an obstacle to itself.
  EXPECT_EQ(dos.Rename("rapidisc.dat", "RAPIDISC.DAT"), DosError::None);  // a change of case
  EXPECT_TRUE(fs::exists(C() / "FICHALIA" / "RAPIDISC.DAT"));
  EXPECT_EQ(ReadWholeFile(C() / "FICHALIA" / "PORTADA.EXE"), "program");

  EXPECT_EQ(dos.Delete("portada.exe"), DosError::None);
  EXPECT_EQ(dos.Delete("PORTADA.EXE"), DosError::FileNotFound);
  EXPECT_EQ(dos.Delete("NODIR\\X"), DosError::PathNotFound);
  // Delete is for files; a folder gives an access error and has to go through RemoveDirectory.
  EXPECT_EQ(dos.Delete("\\MIXED"), DosError::PathFileAccessError);

  EXPECT_EQ(dos.MakeDirectory("sub"), DosError::None);
  EXPECT_EQ(dos.MakeDirectory("SUB"), DosError::PathFileAccessError);
  EXPECT_TRUE(fs::is_directory(C() / "FICHALIA" / "SUB"));
  // Written through the host so that SUB is not empty for the next check, and removed the same way
  // afterwards.
  WriteWholeFile(C() / "FICHALIA" / "SUB" / "F", "x");
  EXPECT_EQ(dos.RemoveDirectory("SUB"), DosError::PathFileAccessError);  // not empty
  fs::remove(C() / "FICHALIA" / "SUB" / "F");
  EXPECT_EQ(dos.RemoveDirectory("\\FICHALIA"), DosError::PathFileAccessError);  // current
  EXPECT_EQ(dos.RemoveDirectory("\\"), DosError::PathFileAccessError);
  EXPECT_EQ(dos.RemoveDirectory("sub"), DosError::None);
  EXPECT_EQ(dos.RemoveDirectory("SUB"), DosError::PathNotFound);
  // The same missing name gives FileNotFound here but PathNotFound from RemoveDirectory just
  // above.
  EXPECT_EQ(dos.GetAttributes("SUB").error, DosError::FileNotFound);
  EXPECT_TRUE(dos.GetAttributes("\\MIXED").value.directory);
  // The content " 0 \r\n" is three characters plus the two of the line end, 5 bytes.
  EXPECT_EQ(dos.FileSize("CONRAP.CON").value, 5u);
}

TEST_F(DosTree, FileTimeRoundTrip) {
  auto file = DosFile::Open("STAMP.DAT", OpenMode::Create);
  ASSERT_TRUE(file.ok());
  DosFileTime stamp;
  // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day below: 14,
  // 3 and 15 give 7168 + 96 + 15 = 7279.
  stamp.date = static_cast<std::uint16_t>((14 << 9) | (3 << 5) | 15);    // 1994-03-15
  // The time packs the hour from bit 11, the minute from bit 5 and the seconds in steps of two, so
  // the last 15 stands for 30 seconds. Odd seconds could not survive the round trip.
  stamp.time = static_cast<std::uint16_t>((10 << 11) | (15 << 5) | 15);  // 10:15:30
  EXPECT_EQ(file.value.SetTime(stamp), DosError::None);
  auto back = file.value.GetTime();
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value.date, stamp.date);
  EXPECT_EQ(back.value.time, stamp.time);
  // The listing is taken while the file is still open, so a stamp set through the handle must
  // already show on the host file.
  auto listing = Dos::Get().ListDirectory(".");
  ASSERT_TRUE(listing.ok());
  bool seen = false;
  for (const auto& entry : listing.value) {
    if (entry.name == "STAMP.DAT") {
      seen = true;
      EXPECT_EQ(entry.stamp.date, stamp.date);
    }
  }
  EXPECT_TRUE(seen);
}

TEST_F(DosTree, CloseAllFilesClosesWhatIsOpen) {
  auto first = DosFile::Open("CONRAP.CON", OpenMode::Read);
  auto second = DosFile::Open("OUT.DAT", OpenMode::Create);
  ASSERT_TRUE(first.ok() && second.ok());
  // After the move the open file belongs to another object, and CloseAllFiles has to reach it
  // there and not at its old place.
  DosFile moved = std::move(second.value);
  // The number is read beforehand because it is needed after the close, when the object no longer
  // counts as open.
  const int fd = moved.host_fd();
  CloseAllFiles();
  EXPECT_FALSE(first.value.is_open());
  EXPECT_FALSE(moved.is_open());
  // Asking for the flags of a closed descriptor fails with -1. This comes straight after the close
  // because the host may give the same number to the next file opened.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // the descriptor really is closed
}

TEST_F(DosTree, ShortWriteIsDiskFull) {
  // A file size limit makes the host store only part of a write, then refuse.
  struct sigaction ignore {
  }, old{};
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
  // EFBIG, which the error mapping turns into DiskFull.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Of the 3000 bytes the host takes 1000 and refuses the rest, so a writer that trusted one short
  // write would miss the error. Lowering just the soft limit allows it to be raised again without
  // privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto file = DosFile::Open("BIG.DAT", OpenMode::Create);
  // The result is kept and checked once the limit and the signal handler are back, since a failing
  // ASSERT returns at once and would leave both changed for later tests.
  DosError error = DosError::None;
  if (file.ok()) error = file.value.Write(std::string(3000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(error, DosError::DiskFull);
  EXPECT_EQ(fs::file_size(C() / "FICHALIA" / "BIG.DAT"), 1000u);
}

TEST_F(DosTree, TooManyOpenFiles) {
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit small = saved;
  // With at most 32 descriptors, some of them already in use, the 64 attempts are sure to run into
  // the limit.
  small.rlim_cur = 32;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &small), 0);
  std::vector<DosFile> files;
  DosError error = DosError::None;
  for (int i = 0; i < 64 && error == DosError::None; ++i) {
    auto file = DosFile::Open("CONRAP.CON", OpenMode::Read);
    error = file.error;
    // Moving the file into the vector keeps its descriptor taken; left in the local variable it
    // would be closed at the end of each round and the limit would not be reached.
    if (file.ok()) files.push_back(std::move(file.value));
  }
  // Gives the descriptors back before the check, which may need some itself to report a failure.
  files.clear();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(error, DosError::TooManyFiles);
}

TEST(DosErrors, HostErrorsAndTexts) {
  // Several host errors share one DOS error: the per-process EMFILE and the system-wide ENFILE
  // both become TooManyFiles, and a file size limit counts as a full disk. Zero must stay None.
  const std::map<int, DosError> mapping = {
      {ENOENT, DosError::FileNotFound},
      {ENOTDIR, DosError::PathNotFound},
      {EACCES, DosError::PermissionDenied},
      {EPERM, DosError::PermissionDenied},
      {EROFS, DosError::PermissionDenied},
      {ENOSPC, DosError::DiskFull},
      {EDQUOT, DosError::DiskFull},
      {EFBIG, DosError::DiskFull},
      {EMFILE, DosError::TooManyFiles},
      {ENFILE, DosError::TooManyFiles},
      {ENOMEDIUM, DosError::DiskNotReady},
      {ENXIO, DosError::DiskNotReady},
      {EIO, DosError::DeviceIoError},
      {EEXIST, DosError::FileAlreadyExists},
      {ENOTEMPTY, DosError::PathFileAccessError},
      {EXDEV, DosError::RenameAcrossDisks},
      {ENAMETOOLONG, DosError::BadFileName},
      {ETIMEDOUT, DosError::DeviceTimeout},
      {ENOMEM, DosError::OutOfMemory},
      {0, DosError::None},
  };
  for (const auto& [host, dos] : mapping) {
    EXPECT_EQ(ErrorFromErrno(host), dos) << "errno " << host;
  }
  // These texts reach the user's screen in the fatal error report, so they are compared letter by
  // letter.
  const std::map<DosError, std::string_view> texts = {
      {DosError::FileNotFound, "File not found"},
      {DosError::InputPastEndOfFile, "Input past end of file"},
      {DosError::DiskFull, "Disk full"},
      {DosError::DiskNotReady, "Disk not ready"},
      {DosError::PermissionDenied, "Permission denied"},
      {DosError::PathNotFound, "Path not found"},
      {DosError::DeviceTimeout, "Device timeout"},
      {DosError::OutOfPaper, "Out of paper"},
      {DosError::DeviceFault, "Device fault"},
      {DosError::DeviceUnavailable, "Device unavailable"},
      {DosError::DeviceIoError, "Device I/O error"},
      {DosError::IllegalFunctionCall, "Illegal function call"},
      {DosError::TooManyFiles, "Too many files"},
      {DosError::BadFileName, "Bad file name"},
      {DosError::OutOfMemory, "Out of memory"},
      {DosError::PathFileAccessError, "Path/File access error"},
      {DosError::InvalidDrive, "Invalid drive specification"},
  };
  for (const auto& [error, text] : texts) {
    EXPECT_EQ(ErrorText(error), text) << "error " << static_cast<int>(error);
  }
}

// Loading from the environment, as every program starts.
class DosEnvironment : public ::testing::Test {
 protected:
  // The working directory belongs to the whole process and these tests change it, so it is kept
  // for the teardown.
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    root_ = folder_.path();
    saved_cwd_ = fs::current_path();
  }
  // The process leaves the temporary tree first, so that its working directory does not lie in a
  // folder about to disappear.
  void TearDown() override {
    fs::current_path(saved_cwd_);
    Dos::Get().Configure(root_ / "A", root_ / "B", root_ / "C");  // stop following the host cwd
  }
  test::TempFolder folder_{"fichalia-env"};
  fs::path root_;
  fs::path saved_cwd_;
};

TEST_F(DosEnvironment, DefaultDrivesArePrivateFoldersInTheDataFolder) {
  // Points the data folder into the temporary tree, so the default drives are not made in the data
  // folder of whoever runs the tests.
  ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
  ScopedEnv a("FICHALIA_DRIVE_A", nullptr), b("FICHALIA_DRIVE_B", nullptr),
      c("FICHALIA_DRIVE_C", nullptr), d("FICHALIA_CWD_DRIVE", nullptr);
  fs::current_path(root_);
  Dos::Get().ConfigureFromEnvironment();
  for (const char* folder :
       {"xdg/fichalia", "xdg/fichalia/A", "xdg/fichalia/B", "xdg/fichalia/C"}) {
    struct stat st {};
    ASSERT_EQ(::stat((root_ / folder).c_str(), &st), 0) << folder;
    // The mask drops the file type bits, leaving the permissions: full access for the owner and
    // none for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(*Dos::Get().DriveFolder('A'), root_ / "xdg" / "fichalia" / "A");
}

// Brings the layer up twice: first from the host's working directory and a directory given for A:,
// then as a child would from the variables its parent hands on.
TEST_F(DosEnvironment, CurrentDirectoryFromTheHostAndTheParent) {
  fs::create_directories(root_ / "c" / "Fichalia");
  fs::create_directories(root_ / "a" / "ORAPIDO");
  ScopedEnv a("FICHALIA_DRIVE_A", (root_ / "a").c_str());
  ScopedEnv b("FICHALIA_DRIVE_B", (root_ / "no-floppy").c_str());
  ScopedEnv c("FICHALIA_DRIVE_C", (root_ / "c").c_str());
  ScopedEnv cwd_a("FICHALIA_CWD_A", "\\ORAPIDO");
  ScopedEnv cwd_drive("FICHALIA_CWD_DRIVE", nullptr);
  // No current drive is named, so it follows from this folder: it lies in drive C's tree, which
  // makes it C:\FICHALIA.
  fs::current_path(root_ / "c" / "Fichalia");
  Dos& dos = Dos::Get();
  dos.ConfigureFromEnvironment();
  EXPECT_EQ(dos.CurrentPathText(), "C:\\FICHALIA");
  EXPECT_EQ(dos.CurrentDirectory('A'), "\\ORAPIDO");
  EXPECT_EQ(dos.SetCurrentDrive('B'), DosError::DiskNotReady);
  EXPECT_FALSE(fs::exists(root_ / "no-floppy"));  // a drive named by the user is never made

  // The host working directory follows the current directory.
  EXPECT_EQ(dos.SetCurrentDrive('A'), DosError::None);
  // The host reports its working directory with links resolved, so the expected path is made
  // canonical too, in case the temporary folder is reached through a link.
  EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "a" / "ORAPIDO"));

  // What a child is given brings it up in the same place.
  std::vector<std::string> env = dos.ChildEnvironment();
  // The settings have to stay in force until the end of the test, so the objects are held by
  // pointer in a vector that outlives the loop.
  std::vector<std::unique_ptr<ScopedEnv>> child;
  for (const auto& entry : env) {
    auto eq = entry.find('=');
    child.push_back(
        std::make_unique<ScopedEnv>(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str()));
  }
  // Moves away from A: first, so that finding A:\ORAPIDO later proves it was read from the
  // environment and not left over.
  ASSERT_EQ(dos.SetCurrentDrive('C'), DosError::None);
  // The switch to C: took the host's working directory along, so it is put back to where a child
  // of the A: state would start.
  fs::current_path(root_ / "a" / "ORAPIDO");
  dos.ConfigureFromEnvironment();
  EXPECT_EQ(dos.CurrentPathText(), "A:\\ORAPIDO");
  EXPECT_EQ(dos.CurrentDirectory('C'), "\\FICHALIA");
}

TEST_F(DosEnvironment, AFolderInNoDriveIsTheRootOfTheCurrentDrive) {
  fs::create_directories(root_ / "c");
  fs::create_directories(root_ / "floppy-copy");
  WriteWholeFile(root_ / "floppy-copy" / "MINIVIEW.CON", " 0 \r\n");
  ScopedEnv c("FICHALIA_DRIVE_C", (root_ / "c").c_str());
  ScopedEnv cwd_drive("FICHALIA_CWD_DRIVE", nullptr);
  // This folder lies outside the tree given for C:, so the layer serves it as the root of the
  // current drive.
  fs::current_path(root_ / "floppy-copy");
  Dos& dos = Dos::Get();
  dos.ConfigureFromEnvironment();
  EXPECT_EQ(dos.CurrentPathText(), "C:\\");
  // The file exists in floppy-copy and not in the folder given for C:, so finding it shows which
  // folder is being served.
  EXPECT_TRUE(dos.GetAttributes("miniview.con").ok());
  EXPECT_EQ(dos.Resolve("..\\..\\MINIVIEW.CON").value.dos_path, "C:\\MINIVIEW.CON");
}

}  // namespace
}  // namespace fx
