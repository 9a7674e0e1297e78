// The screen that FXMAIN's Mini-View export and uninstaller share: a menu
// box with a two-item list, a questions box, an information box with a
// progress frame, and a title box with the date and the live clock.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fx::menu_detail {

struct ScreenText {
  int row = 0, column = 0, colour = 0;
  std::string_view text;
};

struct ToolScreen {
  std::string_view menu_subtitle;    // on the menu box's bottom border
  std::string_view questions_title;  // on the questions box's top border
  std::array<ScreenText, 3> title_lines;
};

// The display reset, the blue shading, the four boxes with their titles, the
// date, the live clock, the title lines and the empty progress frame.
void BuildToolScreen(const ToolScreen& screen);

// The questions box, empty, with its title.
void DrawQuestionsBox(std::string_view title);

// The progress frame (rows 42 to 44, columns 7 to 57), empty.
void DrawProgressFrame();
// count bar cells from first_column on the frame's inner row.
void PrintProgressCells(int first_column, int count);

void PrintIn(int colour, int row, int column, std::string_view utf8);

// The two-item list in the menu box: 1 or 2, 0 Esc, -1 Left, -2 Right.
int ToolMenu(const std::vector<std::string>& items);

// One key read with ReadKey: an extended key comes as two keys.
std::string ReadOneKey();

// Edits a one-character field and gives the answer: trimmed on the right
// unless the field was left with Esc (so Esc alone gives a blank).
std::string AskOneCharacter(std::string_view allowed, int row, int column);

void StopLiveClock();

}  // namespace fx::menu_detail
