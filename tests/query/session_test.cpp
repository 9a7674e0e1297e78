// FXQUERY as the real program, headless: run by itself in C:\, and installed
// as FXQUERY.IMP and launched from FXMAIN's main menu.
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

constexpr std::string_view kQuickDiskData =
    "\"ARKANOID\"\r\n\"Juego\"\r\n\"1 Doble\"\r\n\"VGA\"\r\n\"Bueno\"\r\n"
    "\"TETRIS\"\r\n\"Bloques\"\r\n\"1 Alta\"\r\n\"Todas\"\r\n\"Clasico\"\r\n"
    "\"DOOM\"\r\n\"Juego\"\r\n\"4 Alta\"\r\n\"VGA\"\r\n\"Muy bueno\"\r\n";

class QuerySession : public test::ProgramSession {};

TEST_F(QuerySession, SearchAndLeave) {
  ASSERT_TRUE(fs::exists(bin_ / "fxquery")) << "fxquery in FICHALIA_BIN " << bin_;
  const fs::path c_root = root_.path() / "C";
  fs::create_directories(c_root);
  test::WriteWholeFile(c_root / "CONRAP.CON", "3\r\n");
  test::WriteWholeFile(c_root / "RAPIDISC.DAT", kQuickDiskData);
  // O the quick disks, P the type search for Juego (typed under Caps Lock),
  // R back, S leaves.
  int status = -1;
  const std::vector<Screen> screens = RunHeadless(bin_ / "fxquery", c_root, "opjUEGO\rrs", status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(screens.size(), 11u);     // 10 keys and the end
  const Screen& listed = screens[8];  // back in the menu, reading R
  EXPECT_EQ(listed.Text(6, 31, 8), "ARKANOID");
  EXPECT_EQ(listed.Text(9, 31, 8), "DOOM    ");
  EXPECT_EQ(listed.Text(40, 62, 11), " Página  0 ");
  EXPECT_EQ(listed.Text(27, 10, 6), " MENU ");
  const Screen& end = screens.back();
  EXPECT_EQ(end.reason, "exit");
  EXPECT_EQ(end.mode, "80x50");
  EXPECT_EQ(end.Text(13, 5, 16), " MENU PRINCIPAL ");
  EXPECT_EQ(end.Text(6, 31, 8), std::string(8, ' '));              // the screen built anew
  EXPECT_EQ(test::ReadWholeFile(c_root / "CONRAP.CON"), "3\r\n");  // nothing written
}

TEST_F(QuerySession, FromTheMainMenuAndBack) {
  ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall", "fxmain", "fxquery"}));
  const fs::path folder = root_.path() / "C" / "FICHALIA";
  ASSERT_TRUE(fs::exists(folder / "FXQUERY.IMP"));
  test::WriteWholeFile(folder / "CONRAP.CON", "3\r\n");
  test::WriteWholeFile(folder / "RAPIDISC.DAT", kQuickDiskData);

  // Esc leaves the intro; the fifth item of the main menu is the advanced
  // viewer; there O, T lists all names, R goes back, S leaves.
  int status = -1;
  const std::vector<Screen> screens = RunHeadless(folder / "FXMAIN.EXE", folder,
                                                  "\x1b"
                                                  "\x1b[B\x1b[B\x1b[B\x1b[B\r"
                                                  "otrs",
                                                  status);
  EXPECT_EQ(status, 3);  // the keys ran out in FXMAIN's menu
  std::size_t listed = 0;
  while (listed < screens.size() && screens[listed].Text(12, 31, 4) != "DOOM") ++listed;
  ASSERT_LT(listed, screens.size()) << "the listed names";
  EXPECT_EQ(screens[listed].Text(6, 31, 8), "ARKANOID");
  EXPECT_EQ(screens[listed].Text(9, 31, 6), "TETRIS");
  EXPECT_EQ(screens[listed].Text(3, 42, 19), " R E G I S T R O S ");
  EXPECT_EQ(screens.back().Text(15, 7, 16), " MENU PRINCIPAL ");
  EXPECT_TRUE(fs::exists(folder / "FXQUERY.IMP"));
  EXPECT_FALSE(fs::exists(folder / "FXQUERY.EXE"));
}

}  // namespace
}  // namespace fx
