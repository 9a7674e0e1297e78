// End-to-end sessions with the real programs, headless: FXMAIN installed in
// a temporary drive C:, the cover intro left with Esc, a test program
// launched as NAME.IMP, a screen saver; and the intro and savers alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/menu/run_process.h"
#include "tests/support/program_session.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::TempFolder;
using test::WriteWholeFile;

bool ShowsMainMenuOnItemOne(const Screen& screen) {
  return screen.mode == "80x50" && screen.Text(15, 7, 16) == " MENU PRINCIPAL " &&
         screen.Text(18, 4, 21) == "Editores de datos    " && screen.Attr(18, 4) == 0x1F &&
         screen.Text(6, 67, 1) == ":" &&
         (screen.Text(6, 73, 2) == "am" || screen.Text(6, 73, 2) == "pm");
}

// Drives A:, B:, C: in a temporary folder with the build's programs
// installed in C:\FICHALIA.
class Session : public test::ProgramSession {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall"}));
    ASSERT_TRUE(fs::exists(Installed("FXMAIN.EXE")));
  }
};

TEST_F(Session, IntroThenALaunchedProgramThatSeesItsExeThenTheRebuiltMenu) {
  ASSERT_TRUE(fs::exists(bin_ / "fxchild"));
  fs::copy_file(bin_ / "fxchild", Installed("AYUDA.IMP"), fs::copy_options::overwrite_existing);

  // Esc leaves the intro; A chooses "Ayuda completa".
  const std::vector<Screen> screens = RunFxmain(
      "\x1b"
      "A");
  ASSERT_GE(screens.size(), 4u);

  // The intro in 640x480 graphics, ended on a text screen.
  EXPECT_EQ(screens[0].mode, "640x480");
  EXPECT_EQ(screens[1].reason, "exit");
  EXPECT_TRUE(screens[1].mode.starts_with("80x")) << screens[1].mode;
  // FXMAIN's main menu, where A is read.
  EXPECT_TRUE(ShowsMainMenuOnItemOne(screens[2]));

  // The child ran in C:\FICHALIA under the name AYUDA.EXE.
  std::size_t child = 0;
  while (child < screens.size() && screens[child].Text(1, 1, 18) != "PROGRAMA DE PRUEBA") ++child;
  ASSERT_LT(child, screens.size()) << "the test program's screen";
  const Screen& seen = screens[child];
  EXPECT_EQ(seen.Text(2, 1, 11), "C:\\FICHALIA");
  bool sees_exe = false, sees_imp = false;
  for (int row = 3; row <= 50; ++row) {
    sees_exe = sees_exe || seen.Text(row, 1, 10) == "AYUDA.EXE ";
    sees_imp = sees_imp || seen.Text(row, 1, 10) == "AYUDA.IMP ";
  }
  EXPECT_TRUE(sees_exe);
  EXPECT_FALSE(sees_imp);

  // Back in FXMAIN: the rebuilt main screen with the bar on item 1, and the
  // program under its stored name again.
  EXPECT_GT(screens.size(), child + 1);
  EXPECT_TRUE(ShowsMainMenuOnItemOne(screens.back()));
  EXPECT_TRUE(fs::exists(Installed("AYUDA.IMP")));
  EXPECT_FALSE(fs::exists(Installed("AYUDA.EXE")));
  EXPECT_TRUE(fs::exists(Installed("PORTADA.IMP")));
  EXPECT_FALSE(fs::exists(Installed("PORTADA.EXE")));
}

TEST_F(Session, AMissingProgramAndAScreenSaverComeBackToTheMenu) {
  fs::remove(Installed("FXPRINT.IMP"));
  // I: FXPRINT is not installed; S: a saver, where x does nothing and Esc
  // ends it.
  const std::vector<Screen> screens = RunFxmain(
      "\x1b"
      "I"
      "S"
      "x"
      "\x1b");
  ASSERT_GE(screens.size(), 5u);
  std::vector<std::string> modes;
  for (const Screen& screen : screens) modes.push_back(screen.mode + " " + screen.reason);
  // The menu after the intro, again after FXPRINT's failed launch, the
  // saver's screens, and the menu after the saver.
  EXPECT_TRUE(ShowsMainMenuOnItemOne(screens[2]));
  EXPECT_TRUE(ShowsMainMenuOnItemOne(screens[3]));
  std::size_t saver_exit = 4;
  while (saver_exit < screens.size() && screens[saver_exit].reason != "exit") ++saver_exit;
  ASSERT_LT(saver_exit, screens.size());
  EXPECT_TRUE(screens[saver_exit].mode.starts_with("80x"));
  EXPECT_TRUE(ShowsMainMenuOnItemOne(screens.back()));
  for (const char* saver : {"REPOSO1", "REPOSO2"}) {
    EXPECT_TRUE(fs::exists(Installed(std::string(saver) + ".IMP"))) << saver;
    EXPECT_FALSE(fs::exists(Installed(std::string(saver) + ".EXE"))) << saver;
  }
}

// Keys through a pipe, as `printf ... | FXMAIN` gives them, and the same keys
// from a file give the same session: the key after the Esc that ends the
// intro, and after the Esc that ends FXPRINT, reaches FXMAIN.
TEST_F(Session, KeysThroughAPipeGiveTheScreensOfKeysFromAFile) {
  // Esc ends the intro; I starts FXPRINT, whose menu ends on Esc; C shows
  // the credits, where the keys run out.
  const std::string keys =
      "\x1b"
      "I"
      "\x1b"
      "C";
  // The clock and the date are those of the moment: digits do not count.
  auto text_of = [](const std::vector<Screen>& screens) {
    std::vector<std::string> text;
    for (const Screen& screen : screens) {
      std::string shown = screen.reason + " " + screen.mode + "\n";
      for (const std::string& row : screen.rows) shown += row + "\n";
      for (char& c : shown) c = c >= '0' && c <= '9' ? '#' : c;
      text.push_back(shown);
    }
    return text;
  };
  const std::vector<Screen> from_file = RunFxmain(keys);
  const std::vector<Screen> through_pipe = RunFxmain(keys, 3, test::InputThrough::Pipe);
  EXPECT_EQ(text_of(through_pipe), text_of(from_file));
  ASSERT_FALSE(through_pipe.empty());
  bool printer_menu = false;
  for (const Screen& screen : through_pipe)
    printer_menu = printer_menu || screen.Text(17, 3, 27) == "Imprime datos del O. Rápido";
  EXPECT_TRUE(printer_menu);
  EXPECT_EQ(through_pipe.back().Text(39, 4, 22), "        SALIR         ");
}

// The intro and the savers alone: other keys do nothing, Esc ends them on a
// text screen, and a key script that ends without Esc ends them too.
TEST(Animations, RunUntilEscAndEndOnATextScreen) {
  const fs::path bin = test::BinFolder();
  struct Case {
    std::string program;
    std::string mode;  // while it runs
  };
  const std::vector<Case> cases = {
      {"portada", "640x480"}, {"reposo1", "320x200"}, {"reposo2", "80x50"}};
  for (const Case& c : cases) {
    for (const auto& [keys, status] : {std::pair<std::string, int>{"x\x1b", 0}, {"x", 3}}) {
      TempFolder root;
      const fs::path key_file = root.path() / "keys", screen_file = root.path() / "screens";
      WriteWholeFile(key_file, keys);
      const test::ProcessResult run = test::RunProcess({(bin / c.program).string()},
                                                       {{"FICHALIA_CONSOLE", "headless"},
                                                        {"FICHALIA_SCREEN", screen_file.string()},
                                                        {"FICHALIA_DRIVE_C", root.path().string()}},
                                                       root.path(), key_file);
      ASSERT_FALSE(run.timed_out) << c.program;
      EXPECT_EQ(run.status, status) << c.program << " keys " << keys.size();
      const std::vector<Screen> screens = ParseScreens(ReadWholeFile(screen_file));
      ASSERT_FALSE(screens.empty()) << c.program;
      EXPECT_EQ(screens.front().mode, c.mode) << c.program;
      if (status == 0) {
        EXPECT_EQ(screens.back().reason, "exit") << c.program;
        EXPECT_TRUE(screens.back().mode.starts_with("80x")) << c.program;
      }
    }
  }
}

}  // namespace
}  // namespace fx
