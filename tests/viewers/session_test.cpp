// QDSKLST as the real program, installed as QDSKLST.IMP and launched from
// FXMAIN's viewers sub-menu, headless, over a catalogue in C:\FICHALIA.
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

class ViewerSession : public test::ProgramSession {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall", "fxmain", "qdsklst"}));
    ASSERT_TRUE(fs::exists(Installed("QDSKLST.IMP")));
  }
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
