// The installation: the drive folders it makes and the ones it never makes,
// a fresh layout, an installation run over an existing one or over what a
// killed one left, a full disk, a build without FXMAIN, the stripped
// programs it installs, and ./fichalia's start of FXMAIN in C:\FICHALIA as
// a real process.
#include "tools/install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/command.h"
#include "platform/dos.h"
#include "platform/testing.h"
#include "tests/menu/run_process.h"
#include "tests/support/full_disk.h"
#include "tests/support/scoped_env.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteWholeFile;

const std::string kFreshDriver = "\"C:\"\r\n\"CD \\FICHALIA\"\r\n\"DELTREE /Y FICHALIA\"\r\n";
const std::set<std::string> kCountFiles = {"CONRAP.CON", "CONJUG.CON", "CONUTI.CON", "DISPRES.CON"};

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.path().empty());
    bin_ = root_.path() / "bin";
    fs::create_directories(bin_);
    fs::create_directories(drive_c_);
    // No floppy in A: or B:: the installation needs none.
    Dos::Get().Configure(root_.path() / "A", root_.path() / "B", drive_c_);
  }

  void AddProgram(const std::string& file, const std::string& content) {
    WriteWholeFile(bin_ / file, content);
    fs::permissions(bin_ / file, fs::perms::owner_all);
  }

  fs::path Installed(const std::string& name) const { return drive_c_ / "FICHALIA" / name; }

  TempFolder root_;
  fs::path bin_;
  fs::path drive_c_ = root_.path() / "C";
};

TEST_F(Installation, FreshLayout) {
  AddProgram("fxmain", "main program");
  AddProgram("portada", "cover intro");
  AddProgram("reposo2", "saver two");
  AddProgram("ayuda", "help");
  AddProgram("notes", "not a program of the system");
  AddProgram("BORRA", "only lower-case names are the programs");

  const InstallResult result = InstallFichalia(bin_);
  ASSERT_TRUE(result.ok) << result.error;

  std::set<std::string> expected = {"FXMAIN.EXE", "PORTADA.IMP", "REPOSO2.IMP", "AYUDA.IMP",
                                    "DRIVER.HUT"};
  expected.insert(kCountFiles.begin(), kCountFiles.end());
  EXPECT_EQ(Names(drive_c_ / "FICHALIA"), expected);

  const std::vector<std::pair<std::string, std::string>> copies = {{"FXMAIN.EXE", "main program"},
                                                                   {"PORTADA.IMP", "cover intro"},
                                                                   {"REPOSO2.IMP", "saver two"},
                                                                   {"AYUDA.IMP", "help"}};
  for (const auto& [name, content] : copies) {
    EXPECT_EQ(ReadWholeFile(Installed(name)), content) << name;
    EXPECT_NE(fs::status(Installed(name)).permissions() & fs::perms::owner_exec, fs::perms::none)
        << name << " must be executable";
  }
  EXPECT_EQ(ReadWholeFile(Installed("DRIVER.HUT")), kFreshDriver);
  for (const std::string& count : kCountFiles) {
    EXPECT_EQ(ReadWholeFile(Installed(count)), "0\r\n") << count;
  }
  for (const char* drive : {"A", "B"}) EXPECT_FALSE(fs::exists(root_.path() / drive)) << drive;

  // FXMAIN reads DRIVER.HUT item by item: the three commands come back whole.
  LineFileReader driver = LineFileReader::Open("C:\\FICHALIA\\DRIVER.HUT");
  EXPECT_EQ(ReadTextItem(driver), "C:");
  EXPECT_EQ(ReadTextItem(driver), "CD \\FICHALIA");
  EXPECT_EQ(ReadTextItem(driver), "DELTREE /Y FICHALIA");
}

TEST_F(Installation, OverAnExistingInstallationReplacesOnlyThePrograms) {
  AddProgram("fxmain", "new main");
  AddProgram("ayuda", "new help");
  fs::create_directories(drive_c_ / "FICHALIA");
  const std::vector<std::pair<std::string, std::string>> kept = {
      {"DRIVER.HUT", "\"D:\"\r\n\"CD \\CAT\"\r\n\"RD CAT\"\r\n"},
      {"CONRAP.CON", "3\r\n"},
      {"RAPIDISC.DAT", "\"A\"\r\n\"B\"\r\n"},
      {"CONJUG.CON", "0\r\n"},
      {"COMJUG.DAT", ""},
  };
  for (const auto& [name, content] : kept) WriteWholeFile(Installed(name), content);
  WriteWholeFile(Installed("FXMAIN.EXE"), "old main");
  WriteWholeFile(Installed("AYUDA.IMP"), "old help");
  WriteWholeFile(Installed("AYUDA.EXE"), "left by an interrupted run");

  const InstallResult result = InstallFichalia(bin_);
  ASSERT_TRUE(result.ok) << result.error;

  for (const auto& [name, content] : kept)
    EXPECT_EQ(ReadWholeFile(Installed(name)), content) << name;
  EXPECT_EQ(ReadWholeFile(Installed("FXMAIN.EXE")), "new main");
  EXPECT_EQ(ReadWholeFile(Installed("AYUDA.IMP")), "new help");
  EXPECT_FALSE(fs::exists(Installed("AYUDA.EXE")));
  // The count files that were missing are made; the others stay.
  EXPECT_EQ(ReadWholeFile(Installed("CONUTI.CON")), "0\r\n");
  EXPECT_EQ(ReadWholeFile(Installed("DISPRES.CON")), "0\r\n");
}

TEST_F(Installation, ABuildWithoutFxmainInstallsNothing) {
  AddProgram("portada", "cover intro");
  const InstallResult result = InstallFichalia(bin_);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("fxmain"), std::string::npos) << result.error;
  EXPECT_TRUE(Names(drive_c_).empty());
}

// What a killed installation can leave, and what the next one makes of it:
// a complete installation that keeps every file of the user's.
TEST_F(Installation, FinishesWhatAKilledInstallationLeft) {
  const std::string records = "\"Disco 1\"\r\n\"Juegos\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n";
  struct Case {
    std::string what;
    std::map<std::string, std::string> before;
    std::map<std::string, std::optional<std::string>> after;  // nullopt: absent
  };
  const std::vector<Case> cases = {
      {"staged files of a fresh installation",
       {{"FXMAIN.EXE.FXNEW", "main pro"},
        {"AYUDA.IMP.FXNEW", ""},
        {"DRIVER.HUT.FXNEW", "\"C:\"\r\n"},
        {"CONRAP.CON.FXNEW", ""}},
       {{"DRIVER.HUT", kFreshDriver}, {"CONRAP.CON", "0\r\n"}}},
      {"staged files beside a working installation; the user's look-alikes stay",
       {{"DRIVER.HUT", "\"D:\"\r\n\"CD \\CAT\"\r\n\"RD CAT\"\r\n"},
        {"DRIVER.HUT.FXNEW", ""},
        {"CONRAP.CON", "1\r\n"},
        {"RAPIDISC.DAT", records},
        {"CONRAP.CON.FXNEW", "0\r\n"},
        {"AYUDA.IMP.new", "staged by an older installation"},
        {"RAPIDISC.DAT.FXNEW", "not the installation's"},
        {"NOTAS.FXNEW", "the user's"},
        {"CONRAP.CON.FXNEW.txt", "the user's"}},
       {{"DRIVER.HUT", "\"D:\"\r\n\"CD \\CAT\"\r\n\"RD CAT\"\r\n"},
        {"CONRAP.CON", "1\r\n"},
        {"RAPIDISC.DAT", records},
        {"AYUDA.IMP.new", std::nullopt},
        {"RAPIDISC.DAT.FXNEW", "not the installation's"},
        {"NOTAS.FXNEW", "the user's"},
        {"CONRAP.CON.FXNEW.txt", "the user's"}}},
      {"an empty DRIVER.HUT", {{"DRIVER.HUT", ""}}, {{"DRIVER.HUT", kFreshDriver}}},
      {"an empty count file, no data file", {{"CONJUG.CON", ""}}, {{"CONJUG.CON", "0\r\n"}}},
      {"an empty count file, an empty data file",
       {{"CONJUG.CON", ""}, {"COMJUG.DAT", ""}},
       {{"CONJUG.CON", "0\r\n"}, {"COMJUG.DAT", ""}}},
      {"an empty count file over records: a count of 0 would hide them",
       {{"CONRAP.CON", ""}, {"RAPIDISC.DAT", records}},
       {{"CONRAP.CON", ""}, {"RAPIDISC.DAT", records}}},
      {"a missing count file",
       {{"DRIVER.HUT", kFreshDriver},
        {"CONRAP.CON", "1\r\n"},
        {"RAPIDISC.DAT", records},
        {"CONJUG.CON", "0\r\n"},
        {"CONUTI.CON", "0\r\n"}},
       {{"CONRAP.CON", "1\r\n"}, {"RAPIDISC.DAT", records}, {"DISPRES.CON", "0\r\n"}}},
      {"host names in lower case",
       {{"conrap.con", ""}, {"conrap.con.FXNEW", "0\r"}, {"driver.hut", ""}},
       {{"conrap.con", "0\r\n"},
        {"conrap.con.FXNEW", std::nullopt},
        {"driver.hut", kFreshDriver},
        {"CONRAP.CON", std::nullopt},
        {"DRIVER.HUT", std::nullopt}}},
  };
  AddProgram("fxmain", "main program");
  AddProgram("ayuda", "help");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(drive_c_ / "FICHALIA");
    fs::create_directories(drive_c_ / "FICHALIA");
    for (const auto& [name, content] : c.before) WriteWholeFile(Installed(name), content);

    const InstallResult result = InstallFichalia(bin_);
    ASSERT_TRUE(result.ok) << result.error;

    for (const auto& [name, content] : c.after) {
      if (!content) {
        EXPECT_FALSE(fs::exists(Installed(name))) << name;
      } else {
        EXPECT_TRUE(fs::exists(Installed(name))) << name;
        EXPECT_EQ(ReadWholeFile(Installed(name)), *content) << name;
      }
    }
    // Complete: the programs, a DRIVER.HUT and the four count files, and
    // no staged file of the installation's left.
    EXPECT_EQ(ReadWholeFile(Installed("FXMAIN.EXE")), "main program");
    EXPECT_EQ(ReadWholeFile(Installed("AYUDA.IMP")), "help");
    const std::set<std::string> names = Names(drive_c_ / "FICHALIA");
    for (const std::string& file : kCountFiles) {
      std::string lower = file;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(names.contains(file) || names.contains(lower)) << file;
    }
    for (const std::string& name : names) {
      if (!name.ends_with(".FXNEW") || c.before.contains(name)) continue;
      ADD_FAILURE() << name << " left staged";
    }
    for (const char* name :
         {"FXMAIN.EXE.FXNEW", "AYUDA.IMP.FXNEW", "DRIVER.HUT.FXNEW", "CONRAP.CON.FXNEW"}) {
      EXPECT_FALSE(fs::exists(Installed(name))) << name;
    }
  }
}

// A write that fails (here a full disk) leaves no file in part: a fresh
// installation has no DRIVER.HUT or program yet, a working one keeps its old
// programs, and nothing staged remains. The next run finishes the job.
TEST_F(Installation, AFullDiskLeavesNoFileInPart) {
  const std::string program(4096, 'x');
  AddProgram("fxmain", program);
  AddProgram("ayuda", program);
  for (const bool installed_before : {false, true}) {
    SCOPED_TRACE(installed_before ? "over an installation" : "fresh");
    fs::remove_all(drive_c_ / "FICHALIA");
    if (installed_before) {
      fs::create_directories(drive_c_ / "FICHALIA");
      WriteWholeFile(Installed("FXMAIN.EXE"), "old main");
      WriteWholeFile(Installed("AYUDA.IMP"), "old help");
    }
    InstallResult result;
    {
      FullDiskAt full(1000);
      result = InstallFichalia(bin_);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Disk full"), std::string::npos) << result.error;
    for (const std::string& name : Names(drive_c_ / "FICHALIA")) {
      EXPECT_FALSE(name.ends_with(".FXNEW")) << name;
      EXPECT_NE(fs::file_size(Installed(name)), 0u) << name << " is empty";
    }
    EXPECT_EQ(ReadWholeFile(Installed("FXMAIN.EXE")), installed_before ? "old main" : "");
    EXPECT_FALSE(fs::exists(Installed("DRIVER.HUT")));

    ASSERT_TRUE(InstallFichalia(bin_).ok);
    EXPECT_EQ(ReadWholeFile(Installed("FXMAIN.EXE")), program);
    EXPECT_EQ(ReadWholeFile(Installed("DRIVER.HUT")), kFreshDriver);
  }
}

// Drive folders: the default ones under the data folder are made, private
// with their missing parents; one the user named is never made. A: or B:
// without its folder is a drive with no disk; C: without it stops the
// installation before anything is made.
TEST(DriveFolders, OnlyTheDefaultFoldersAreMade) {
  struct Case {
    std::string what;
    std::optional<std::string> a, b, c;  // FICHALIA_DRIVE_A/B/C under the root, or unset
    bool ok = true;
  };
  const std::vector<Case> cases = {
      {"all default", std::nullopt, std::nullopt, std::nullopt},
      {"A: a stick that is not plugged in", "media/stick", std::nullopt, std::nullopt},
      {"B: missing, C: the user's", std::nullopt, "floppy-b", "disk-c"},
      {"C: missing", std::nullopt, std::nullopt, "gone/c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    fs::create_directories(root.path() / "disk-c");
    const fs::path data = root.path() / "share" / "fichalia";
    auto folder = [&](const std::optional<std::string>& named) {
      return named ? std::optional<std::string>((root.path() / *named).string()) : std::nullopt;
    };
    ScopedEnv xdg("XDG_DATA_HOME", (root.path() / "share").string());
    ScopedEnv a("FICHALIA_DRIVE_A", folder(c.a));
    ScopedEnv b("FICHALIA_DRIVE_B", folder(c.b));
    ScopedEnv drive_c("FICHALIA_DRIVE_C", folder(c.c));

    const std::string problem = UseDriveFoldersFromEnvironment();
    if (!c.ok) {
      EXPECT_NE(problem.find("FICHALIA_DRIVE_C"), std::string::npos) << problem;
      EXPECT_NE(problem.find("does not exist"), std::string::npos) << problem;
      EXPECT_FALSE(fs::exists(root.path() / "gone"));
      EXPECT_FALSE(fs::exists(root.path() / "share")) << "nothing is made";
      continue;
    }
    ASSERT_EQ(problem, "");
    const std::optional<std::string> named[3] = {c.a, c.b, c.c};
    std::set<fs::path> defaults;
    for (int i = 0; i < 3; ++i) {
      const char letter = static_cast<char>('A' + i);
      if (named[i]) {
        EXPECT_EQ(*Dos::Get().DriveFolder(letter), root.path() / *named[i]);
        continue;
      }
      EXPECT_EQ(*Dos::Get().DriveFolder(letter), data / std::string(1, letter));
      defaults.insert(data / std::string(1, letter));
    }
    if (!defaults.empty()) defaults.insert({root.path() / "share", data});
    for (const fs::path& made : defaults) {
      ASSERT_TRUE(fs::is_directory(made)) << made;
      EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    for (const char* missing : {"media", "floppy-b"}) {
      EXPECT_FALSE(fs::exists(root.path() / missing)) << missing;
    }

    // The installation goes ahead; a drive whose folder is missing has no disk.
    fs::create_directories(root.path() / "bin");
    WriteWholeFile(root.path() / "bin" / "fxmain", "main program");
    const InstallResult installed = InstallFichalia(root.path() / "bin");
    ASSERT_TRUE(installed.ok) << installed.error;
    for (int i = 0; i < 2; ++i) {
      const char letter = static_cast<char>('A' + i);
      const DosError expected = named[i] ? DosError::DiskNotReady : DosError::None;
      EXPECT_EQ(Dos::Get().Resolve(std::string(1, letter) + ":\\MINIVIEW.CON").error, expected)
          << letter;
    }
    for (const char* missing : {"media", "floppy-b"}) {
      EXPECT_FALSE(fs::exists(root.path() / missing)) << missing;
    }
  }
}

// ./fichalia with C: pointed at a folder that does not exist: one line says
// so, and the installation stops with a failure before making anything.
TEST(DriveFolders, AMissingDriveCStopsFxinstallWithOneLine) {
  const fs::path bin = test::BinFolder();
  ASSERT_TRUE(fs::exists(bin / "fxinstall")) << bin;
  TempFolder root;
  const fs::path keys = root.path() / "keys";
  const fs::path errors = root.path() / "errors";
  WriteWholeFile(keys, "");
  const fs::path missing = root.path() / "usb" / "C";
  const test::ProcessResult run =
      test::RunProcess({"/bin/sh", "-c", "exec \"$0\" --start \"$1\" 2> \"$2\"",
                        (bin / "fxinstall").string(), bin.string(), errors.string()},
                       {{"FICHALIA_DRIVE_A", (root.path() / "A").string()},
                        {"FICHALIA_DRIVE_B", (root.path() / "B").string()},
                        {"FICHALIA_DRIVE_C", missing.string()},
                        {"FICHALIA_CONSOLE", "headless"}},
                       root.path(), keys);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadWholeFile(errors),
            "fxinstall: FICHALIA_DRIVE_C: the folder " + missing.string() + " does not exist\n");
  EXPECT_FALSE(fs::exists(root.path() / "usb"));
}

// What FXMAIN relies on in DRIVER.HUT, run by the built-in interpreter:
// items 1 and 2 lead back into the installation, item 3 run from the root
// removes it.
TEST(DriverItems, LeadBackAndRemoveTheInstallation) {
  TestMachine machine;
  machine.Run("TEST", [&] {
    const fs::path bin = machine.Root() / "bin";
    fs::create_directories(bin);
    WriteWholeFile(bin / "fxmain", "main program");
    ASSERT_TRUE(InstallFichalia(bin).ok);
    Dos& dos = Dos::Get();
    // As after a DOS shell that left the user on another drive.
    ASSERT_EQ(dos.SetCurrentDrive('A'), DosError::None);
    RunBuiltinCommand(kDriverItems[0]);
    RunBuiltinCommand(kDriverItems[1]);
    EXPECT_EQ(dos.CurrentPathText(), "C:\\FICHALIA");
    RunBuiltinCommand("CD\\");
    RunBuiltinCommand(kDriverItems[2]);
    EXPECT_FALSE(fs::exists(machine.DriveFolder('C') / "FICHALIA"));
    EXPECT_TRUE(fs::is_directory(machine.DriveFolder('C')));
  });
}

// The stripped copies of the build's programs, which ./fichalia installs.
fs::path StrippedFolder() { return test::BinFolder().parent_path() / "stripped"; }

// The names of an ELF file's sections, read from its section headers (64-bit,
// little-endian, as the build makes them); empty when it is no such file.
std::vector<std::string> SectionNames(const fs::path& file) {
  const std::string bytes = ReadWholeFile(file);
  auto number = [&](std::size_t at, std::size_t size) -> std::uint64_t {
    std::uint64_t value = 0;
    if (at + size > bytes.size()) return 0;
    for (std::size_t i = size; i-- > 0;)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  if (bytes.size() < 64 ||
      bytes.compare(0, 4,
                    "\x7f"
                    "ELF") != 0 ||
      bytes[4] != 2 || bytes[5] != 1) {
    return {};
  }
  const std::uint64_t table = number(0x28, 8);
  const std::uint64_t entry_size = number(0x3A, 2);
  const std::uint64_t count = number(0x3C, 2);
  const std::uint64_t names_index = number(0x3E, 2);
  const std::uint64_t names_at = number(table + names_index * entry_size + 0x18, 8);
  std::vector<std::string> names;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t name_at = names_at + number(table + i * entry_size, 4);
    if (name_at >= bytes.size()) return {};
    names.emplace_back(bytes.c_str() + name_at);
  }
  return names;
}

// ./fichalia installs programs without symbols or debug information, so that
// the Mini-View set (MINIVIEW.IMP and the records) fits on a 1.44 MB floppy
// with room to spare.
TEST(InstalledPrograms, AreStrippedAndTheViewerFitsOnAFloppy) {
  const fs::path bin = test::BinFolder();
  ASSERT_TRUE(fs::exists(bin / "fxinstall")) << bin;
  TempFolder root;
  const fs::path keys = root.path() / "keys";
  WriteWholeFile(keys, "");
  fs::create_directories(root.path() / "C");
  const test::ProcessResult run =
      test::RunProcess({(bin / "fxinstall").string(), StrippedFolder().string()},
                       {{"FICHALIA_DRIVE_A", (root.path() / "A").string()},
                        {"FICHALIA_DRIVE_B", (root.path() / "B").string()},
                        {"FICHALIA_DRIVE_C", (root.path() / "C").string()}},
                       root.path(), keys);
  ASSERT_FALSE(run.timed_out);
  ASSERT_EQ(run.status, 0);

  const fs::path folder = root.path() / "C" / "FICHALIA";
  std::set<std::string> programs = {"FXMAIN.EXE"};
  for (std::string_view name : InstalledProgramNames()) programs.insert(std::string(name) + ".IMP");
  for (const std::string& program : programs) {
    const std::vector<std::string> sections = SectionNames(folder / program);
    ASSERT_FALSE(sections.empty()) << program << " is not an ELF program";
    EXPECT_TRUE(std::find(sections.begin(), sections.end(), ".text") != sections.end()) << program;
    for (const std::string& section : sections) {
      EXPECT_FALSE(section.starts_with(".debug") || section == ".symtab")
          << program << " keeps " << section;
    }
  }
  constexpr std::uintmax_t kFloppyBytes = 1'457'664;
  EXPECT_LT(fs::file_size(folder / "MINIVIEW.IMP"), kFloppyBytes / 2);
}

// ./fichalia's last step, as a real process: the installation, then FXMAIN
// started in C:\FICHALIA runs the intro (left with Esc) and shows its menu
// until the keys run out.
TEST(InstallAndStart, StartsFxmainInTheInstallationFolder) {
  const fs::path bin = test::BinFolder();
  ASSERT_TRUE(fs::exists(bin / "fxinstall")) << bin;
  ASSERT_TRUE(fs::exists(bin / "fxmain"));
  ASSERT_TRUE(fs::exists(bin / "portada"));
  TempFolder root;
  const fs::path keys = root.path() / "keys";
  const fs::path screens = root.path() / "screens";
  WriteWholeFile(keys, "\x1b");
  fs::create_directories(root.path() / "C");

  const test::ProcessResult run =
      test::RunProcess({(bin / "fxinstall").string(), "--start", StrippedFolder().string()},
                       {{"FICHALIA_DRIVE_A", (root.path() / "A").string()},
                        {"FICHALIA_DRIVE_B", (root.path() / "B").string()},
                        {"FICHALIA_DRIVE_C", (root.path() / "C").string()},
                        {"FICHALIA_CONSOLE", "headless"},
                        {"FICHALIA_SCREEN", screens.string()}},
                       root.path(), keys);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 3);  // FXMAIN itself ended: its keys ran out in the menu

  const std::vector<Screen> shown = ParseScreens(ReadWholeFile(screens));
  ASSERT_FALSE(shown.empty());
  bool intro_drawn = false;
  for (const Screen& screen : shown)
    intro_drawn = intro_drawn || screen.mode.find("640") != std::string::npos;
  EXPECT_TRUE(intro_drawn) << "PORTADA ran from C:\\FICHALIA";
  EXPECT_EQ(shown.back().Text(15, 7, 16), " MENU PRINCIPAL ");
  const fs::path folder = root.path() / "C" / "FICHALIA";
  EXPECT_TRUE(fs::exists(folder / "PORTADA.IMP"));
  EXPECT_FALSE(fs::exists(folder / "PORTADA.EXE"));
}

}  // namespace
}  // namespace fx
