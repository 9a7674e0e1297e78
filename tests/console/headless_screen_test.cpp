// The toolbox end to end: a small program built from it runs headless on
// scripted keys, and its screens hold exactly the cells expected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>

#include "platform/testing.h"
#include "tests/support/files.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;

std::string Repeat(std::string_view glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(HeadlessScreen, PickListAndFieldOnABuiltScreen) {
  const char* bin = std::getenv("FICHALIA_BIN");
  ASSERT_NE(bin, nullptr);
  const fs::path root =
      fs::temp_directory_path() / ("fx-console-demo-" + std::to_string(::getpid()));
  fs::create_directories(root / "A");
  fs::create_directories(root / "B");
  fs::create_directories(root / "C");
  {
    std::ofstream keys(root / "keys", std::ios::binary);
    keys << "\x1b[B\r"
         << "abc\r";  // Down, Enter; then a field typed with Caps Lock on
  }
  const std::string command =
      "cd " + Quoted(root / "C") +
      " && FICHALIA_CONSOLE=headless FICHALIA_SCREEN=" + Quoted(root / "screens") +
      " FICHALIA_DRIVE_A=" + Quoted(root / "A") + " FICHALIA_DRIVE_B=" + Quoted(root / "B") +
      " FICHALIA_DRIVE_C=" + Quoted(root / "C") + " " + Quoted(fs::path(bin) / "console_demo") +
      " < " + Quoted(root / "keys") + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<Screen> screens = ParseScreens(ReadWholeFile(root / "screens"));
  fs::remove_all(root);

  // One screen as each of the six keys is read, and the last one.
  ASSERT_EQ(screens.size(), 7u);
  const Screen& menu = screens[0];
  ASSERT_EQ(menu.rows.size(), 50u);
  EXPECT_EQ(menu.Text(17, 3, 17), "┌───────────────┐");
  EXPECT_EQ(menu.Text(18, 3, 17), "│Altas de discos│");
  EXPECT_EQ(menu.Text(19, 3, 17), "│Consultas      │");
  EXPECT_EQ(menu.Text(20, 3, 17), "│Salir          │");
  EXPECT_EQ(menu.Text(21, 3, 17), "└───────────────┘");
  EXPECT_EQ(menu.Attr(17, 3), 0x03u);
  for (int column = 4; column <= 18; ++column) EXPECT_EQ(menu.Attr(18, column), 0x1Fu);
  EXPECT_EQ(menu.Attr(19, 4), 0x04u);
  EXPECT_EQ(menu.Attr(19, 5), 0x03u);
  EXPECT_EQ(menu.Attr(19, 14), 0x03u);  // the row's blank rest in the frame's colour
  EXPECT_EQ(menu.cursor_row, 18);
  EXPECT_EQ(menu.cursor_column, 19);

  // The box, its title, the date and the clock; the shade and the shadow.
  EXPECT_EQ(menu.Text(3, 20, 39),
            "╔" + Repeat("═", 12) + " Menú de prueba " + Repeat("═", 9) + "╗");
  EXPECT_EQ(menu.Text(11, 20, 39), "╚" + Repeat("═", 37) + "╝");
  EXPECT_TRUE(std::regex_match(menu.Text(5, 22, 15), std::regex("Fecha: \\d\\d/\\d\\d/\\d\\d")))
      << menu.Text(5, 22, 15);
  EXPECT_TRUE(
      std::regex_match(menu.Text(6, 22, 16), std::regex("Hora: \\d\\d:[0-5]\\d:[0-5]\\d[ap]m")))
      << menu.Text(6, 22, 16);
  EXPECT_EQ(menu.Attr(6, 28), 0x0Fu);
  EXPECT_EQ(menu.Attr(3, 33), 0x0Eu);
  EXPECT_EQ(menu.Attr(4, 21), 0x0Fu);
  EXPECT_EQ(menu.Attr(1, 1), 0x90u);
  EXPECT_EQ(menu.Attr(50, 80), 0x90u);
  EXPECT_EQ(menu.Attr(12, 22), 0x00u);
  EXPECT_EQ(menu.Attr(12, 21), 0x90u);
  EXPECT_EQ(menu.Attr(4, 60), 0x00u);
  EXPECT_EQ(menu.Attr(3, 59), 0x90u);

  // Down: the bar on item 2.
  EXPECT_EQ(screens[1].Attr(18, 4), 0x04u);
  EXPECT_EQ(screens[1].Attr(19, 4), 0x1Fu);

  // The field: chosen item left highlighted, an empty field in bright white
  // on black in its panel, the underline cursor at its start.
  const Screen& field = screens[2];
  EXPECT_EQ(field.Attr(19, 4), 0x1Fu);
  EXPECT_EQ(field.Attr(18, 4), 0x04u);
  EXPECT_EQ(field.Text(29, 9, 10), "┌────────┐");
  EXPECT_EQ(field.Text(30, 9, 10), "│        │");
  for (int column = 10; column <= 17; ++column) EXPECT_EQ(field.Attr(30, column), 0x0Fu);
  EXPECT_EQ(field.cursor_row, 30);
  EXPECT_EQ(field.cursor_column, 10);
  EXPECT_EQ(field.shape, 0x0607u);

  const Screen& typed = screens[5];
  EXPECT_EQ(typed.Text(30, 10, 8), "ABC     ");
  EXPECT_EQ(typed.cursor_column, 13);

  const Screen& last = screens[6];
  EXPECT_EQ(last.reason, "exit");
  EXPECT_EQ(last.Text(33, 1, 25), "Resultado: 2 1 [ABC     ]");
}

}  // namespace
}  // namespace fx
