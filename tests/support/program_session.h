// The build's real programs as separate processes on the headless
// presenter, over drives A:, B: and C: in a fresh temporary folder: the
// installation by fxinstall, and runs over scripted keys that give back the
// screens of the program and of every program it ran, in order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing.h"
#include "tests/menu/run_process.h"
#include "tests/support/files.h"

namespace fx::test {

class ProgramSession : public ::testing::Test {
 protected:
  // The drive settings every program is run with.
  std::map<std::string, std::string> Drives() const {
    return {{"FICHALIA_DRIVE_A", (root_.path() / "A").string()},
            {"FICHALIA_DRIVE_B", (root_.path() / "B").string()},
            {"FICHALIA_DRIVE_C", (root_.path() / "C").string()}};
  }

  // A file of the installation folder C:\FICHALIA.
  std::filesystem::path Installed(const std::string& name) const {
    return root_.path() / "C" / "FICHALIA" / name;
  }

  // Installs the build's programs in C:\FICHALIA with fxinstall, once the
  // programs named are found built. Call it inside ASSERT_NO_FATAL_FAILURE.
  void InstallPrograms(std::initializer_list<const char*> programs) {
    ASSERT_FALSE(root_.path().empty());
    for (const char* program : programs) {
      ASSERT_TRUE(std::filesystem::exists(bin_ / program))
          << program << " in FICHALIA_BIN " << bin_;
    }
    // Folders named by FICHALIA_DRIVE_* are the user's to provide: a
    // floppy in A: and in B:, and C:.
    for (const char* drive : {"A", "B", "C"})
      std::filesystem::create_directories(root_.path() / drive);
    WriteWholeFile(root_.path() / "no-keys", "");
    const ProcessResult installed = RunProcess({(bin_ / "fxinstall").string(), bin_.string()},
                                               Drives(), root_.path(), root_.path() / "no-keys");
    ASSERT_EQ(installed.status, 0);
  }

  // The program run in the folder over the keys, headless, with the extra
  // settings added to the drives; its screens, and its exit status in
  // `status`.
  std::vector<Screen> RunHeadless(const std::filesystem::path& program,
                                  const std::filesystem::path& folder, std::string_view keys,
                                  int& status,
                                  const std::map<std::string, std::string>& extra_settings = {},
                                  InputThrough through = InputThrough::File) {
    const std::filesystem::path key_file = root_.path() / "keys";
    const std::filesystem::path screen_file = root_.path() / "screens";
    WriteWholeFile(key_file, keys);
    std::filesystem::remove(screen_file);
    std::map<std::string, std::string> settings = Drives();
    settings["FICHALIA_CONSOLE"] = "headless";
    settings["FICHALIA_SCREEN"] = screen_file.string();
    for (const auto& [name, value] : extra_settings) settings[name] = value;
    const ProcessResult run = RunProcess({program.string()}, settings, folder, key_file, through);
    EXPECT_FALSE(run.timed_out);
    status = run.status;
    return ParseScreens(ReadWholeFile(screen_file));
  }

  // FXMAIN in C:\FICHALIA over the keys (from a file, or through a pipe); by
  // default it is expected to end with 3, its keys run out in its menu.
  std::vector<Screen> RunFxmain(std::string_view keys, int expected_status = 3,
                                InputThrough through = InputThrough::File) {
    int status = -1;
    std::vector<Screen> screens =
        RunHeadless(Installed("FXMAIN.EXE"), Installed(""), keys, status, {}, through);
    EXPECT_EQ(status, expected_status);
    return screens;
  }

  TempFolder root_;
  std::filesystem::path bin_ = BinFolder();
};

}  // namespace fx::test
