// QDSKLST as the real program, installed as QDSKLST.IMP and launched from
// FXMAIN's viewers sub-menu, headless, over a catalogue in C:\FICHALIA.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/menu/run_process.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

class ViewerSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.path().empty());
    for (const char* program : {"fxinstall", "fxmain", "qdsklst"}) {
      ASSERT_TRUE(fs::exists(bin_ / program)) << program << " in FICHALIA_BIN " << bin_;
    }
    test::WriteWholeFile(root_.path() / "no-keys", "");
    const test::ProcessResult installed =
        test::RunProcess({(bin_ / "fxinstall").string(), bin_.string()}, Drives(), root_.path(),
                         root_.path() / "no-keys");
    ASSERT_EQ(installed.status, 0);
    ASSERT_TRUE(fs::exists(Installed("QDSKLST.IMP")));
  }

  std::map<std::string, std::string> Drives() const {
    return {{"FICHALIA_DRIVE_A", (root_.path() / "A").string()},
            {"FICHALIA_DRIVE_B", (root_.path() / "B").string()},
            {"FICHALIA_DRIVE_C", (root_.path() / "C").string()}};
  }

  fs::path Installed(const std::string& name) const {
    return root_.path() / "C" / "FICHALIA" / name;
  }

  // FXMAIN over the keys, ending when they run out; the screens of FXMAIN
  // and of the programs it ran, in order.
  std::vector<Screen> RunFxmain(std::string_view keys) {
    const fs::path key_file = root_.path() / "keys";
    const fs::path screen_file = root_.path() / "screens";
    test::WriteWholeFile(key_file, keys);
    std::map<std::string, std::string> settings = Drives();
    settings["FICHALIA_CONSOLE"] = "headless";
    settings["FICHALIA_SCREEN"] = screen_file.string();
    const test::ProcessResult run =
        test::RunProcess({Installed("FXMAIN.EXE").string()}, settings, Installed(""), key_file);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 3);  // the end of the keys, back in FXMAIN's menu
    return ParseScreens(test::ReadWholeFile(screen_file));
  }

  test::TempFolder root_;
  fs::path bin_ = test::BinFolder();
};

TEST_F(ViewerSession, FromTheViewersMenuAndBack) {
  test::WriteWholeFile(Installed("CONRAP.CON"), "2\r\n");
  test::WriteWholeFile(Installed("RAPIDISC.DAT"),
                       "\"ARKANOID\"\r\n\"Juego\"\r\n\"1 Doble\"\r\n\"VGA\"\r\n\"Bueno\"\r\n"
                       "\"TETRIS\"\r\n\"Bloques\"\r\n\"1 Alta\"\r\n\"Todas\"\r\n\"Clasico\"\r\n");
  // Esc leaves the intro, V the main menu's viewers item, D the quick-disk
  // viewer; TETRIS is found (typed in lower case under Caps Lock), S goes
  // on, TODO lists both, N ends; FXMAIN rebuilds its menu.
  const std::vector<Screen> screens = RunFxmain(
      "\x1b"
      "V"
      "D"
      "tetris\r"
      "s\r"
      "todo\r"
      "xy"
      "n\r");

  std::size_t found = 0;
  while (found < screens.size() && screens[found].Text(16, 13, 6) != "TETRIS") ++found;
  ASSERT_LT(found, screens.size()) << "the found record";
  EXPECT_EQ(screens[found].Text(20, 11, 7), "Bloques");
  EXPECT_EQ(screens[found].Text(10, 41, 30), " Información del visualizador ");
  EXPECT_EQ(screens[found].Text(44, 6, 37), "¿Desea continuar en esta sección? S/N");

  std::size_t listed = found;
  while (listed < screens.size() && screens[listed].Text(39, 52, 15) != " Viendo 2 de 2 ") {
    ++listed;
  }
  ASSERT_LT(listed, screens.size()) << "the second listed record";
  EXPECT_EQ(screens[listed].Text(16, 13, 8), "TETRIS  ");
  EXPECT_EQ(screens[listed].Text(13, 19, 24), " TABLA DE VISUALIZACION ");

  // Back in FXMAIN, whose main menu is rebuilt; the viewer is stored again.
  EXPECT_EQ(screens.back().Text(15, 7, 16), " MENU PRINCIPAL ");
  EXPECT_TRUE(fs::exists(Installed("QDSKLST.IMP")));
  EXPECT_FALSE(fs::exists(Installed("QDSKLST.EXE")));
  // The viewer wrote nothing.
  EXPECT_EQ(test::ReadWholeFile(Installed("CONRAP.CON")), "2\r\n");
}

}  // namespace
}  // namespace fx
