// The installation: a fresh layout, an installation run over an existing
// one, a build without FXMAIN, and ./fichalia's start of FXMAIN in
// C:\FICHALIA as a real process.
#include "tools/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "catalogue/catalogue.h"
#include "platform/command.h"
#include "platform/dos.h"
#include "platform/testing.h"
#include "tests/menu/run_process.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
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
    // A and B do not exist yet: the installation makes them.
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
  for (const char* drive : {"A", "B"}) {
    ASSERT_TRUE(fs::is_directory(root_.path() / drive)) << drive;
    EXPECT_EQ(fs::status(root_.path() / drive).permissions() & fs::perms::all, fs::perms::owner_all)
        << drive;
  }

  // FXMAIN reads DRIVER.HUT item by item: the three commands come back whole.
  LineFileReader driver = LineFileReader::Open("C:\\FICHALIA\\DRIVER.HUT");
  EXPECT_EQ(ReadTextItem(driver), "C:");
  EXPECT_EQ(ReadTextItem(driver), "CD \\FICHALIA");
  EXPECT_EQ(ReadTextItem(driver), "DELTREE /Y FICHALIA");
}

// The per-user data folder that holds the drives is made by the
// installation too, and private like them: the catalogues hold people's
// addresses and telephone numbers.
TEST_F(Installation, MissingParentsOfTheDrivesArePrivate) {
  const fs::path data = root_.path() / "share" / "fichalia";
  Dos::Get().Configure(data / "A", data / "B", drive_c_);
  AddProgram("fxmain", "main program");
  const InstallResult result = InstallFichalia(bin_);
  ASSERT_TRUE(result.ok) << result.error;
  for (const fs::path& folder : {root_.path() / "share", data, data / "A", data / "B"}) {
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  }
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

  const test::ProcessResult run =
      test::RunProcess({(bin / "fxinstall").string(), "--start", bin.string()},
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
