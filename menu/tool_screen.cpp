/*
 * Draws the shared tool screen on the 80-column text display and reads the answers typed on it.
 * BuildToolScreen lays everything out once, and the box and progress helpers then repaint single
 * parts of it while a tool works. It also starts the live clock, so a caller that is done with the
 * screen stops it with StopLiveClock.
 */
#include "menu/tool_screen.h"

#include "console/console.h"
#include "platform/machine.h"

namespace fx::menu_detail {

namespace {

constexpr int kTitleColour = 14;
constexpr int kInnerProgressRow = 43;

}  // namespace

void PrintIn(int colour, int row, int column, std::string_view utf8) {
  Color(colour);
  PrintAt(row, column, utf8);
}

void DrawQuestionsBox(std::string_view title) {
  DrawBox(17, 5, 35, 74, 2, ColorAttr(9, 0), ColorAttr(3, 0), 0);
  PrintIn(kTitleColour, 17, 7, title);
}

void DrawProgressFrame() { DrawPanel(42, 7, 44, 57, 0, {}, 1, ColorAttr(10, 0), 0); }

void PrintProgressCells(int first_column, int count) {
  std::string cells;
  // The cell takes several bytes in UTF-8, so it is appended as a string, not as a char.
  for (int i = 0; i < count; ++i) cells += "▒";
  PrintIn(13, kInnerProgressRow, first_column, cells);
}

void BuildToolScreen(const ToolScreen& screen) {
  ScreenReset();
  ShadeRect(1, 1, 51, 80, ColorAttr(1, 9), 0);

  DrawBox(3, 3, 11, 24, 2, ColorAttr(4, 0), ColorAttr(3, 0), 0);
  PrintIn(kTitleColour, 3, 4, " MENU ");
  PrintIn(kTitleColour, 11, 8, screen.menu_subtitle);
  DrawQuestionsBox(screen.questions_title);
  DrawBox(39, 2, 47, 77, 2, ColorAttr(11, 0), ColorAttr(3, 0), 0);
  PrintIn(kTitleColour, 39, 4, " INFORMACION ");
  DrawBox(3, 30, 13, 74, 2, ColorAttr(8, 0), ColorAttr(3, 0), 0);

  PrintIn(15, 4, 32, "Fecha: " + DateText("E"));
  ScreenClock(4, 63, ColorAttr(15, 0), 0, 1);
  // These seven characters fill columns 56 to 62, right up to the clock at column 63.
  PrintIn(15, 4, 56, " Hora: ");
  for (const ScreenText& line : screen.title_lines) {
    PrintIn(line.colour, line.row, line.column, line.text);
  }
  DrawProgressFrame();
}

int ToolMenu(const std::vector<std::string>& items) {
  // Choices count from 1 and item 0 is only a placeholder: three strings make two choices.
  return PickList(static_cast<int>(items.size()) - 1, items, 5, 4, ColorAttr(3, 0), ColorAttr(4, 0),
                  ColorAttr(31, 0), 0);
}

std::string ReadOneKey() { return Pc().ReadKey(); }

std::string AskOneCharacter(std::string_view allowed, int row, int column) {
  std::string answer = " ";
  const int exit_key = EditField(allowed, answer, row, column, ColorAttr(0, 15), 0, 8);
  if (exit_key > 0) {
    const auto last = answer.find_last_not_of(' ');
    // An all-blank field has no last character, so erasing from 0 gives an empty answer.
    answer.erase(last == std::string::npos ? 0 : last + 1);
  }
  return answer;
}

void StopLiveClock() { ScreenClock(0, 0, 0, 0, 0); }

}  // namespace fx::menu_detail
