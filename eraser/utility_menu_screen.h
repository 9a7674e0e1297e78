// The menu screen of the four catalogue utilities (BORRA, FXPRINT, BACKUP,
// RESTORE), as data, and the routines that draw it and its boxes.
//
// All four screens are one design: a menu-help box, a date and time box with
// the live clock, a menu box holding the pick list, an options-help box, a
// lower area (BORRA's four record-count panels, or a progress box) and a
// questions box at the bottom. What differs between the programs is a
// UtilityMenuScreen value; the four values are UtilityMenuScreenFor().
//
// The screen is built once at start (DrawUtilityMenuScreen, which starts the
// live clock); afterwards the programs redraw single boxes with the routines
// below. Positions are (row, column) from 1 on the 80x50 text screen; texts
// are UTF-8 (the video layer turns them into code page 437); colour numbers
// are printed-text colours on black (16-31 the blinking forms).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fx {

enum class UtilityProgram { Eraser, Printer, Backup, Restore };

struct UtilityRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

struct UtilityText {
  int row = 0;
  int column = 0;
  int colour = 0;
  std::string_view text;  // UTF-8
};

enum class UtilityLowerArea {
  CountPanels,  // BORRA: one record-count panel per catalogue
  ProgressBox,  // the others: a progress box with an empty bar frame
};

// Every box is a shadowed double-line DrawBox on page 0, every inner frame a
// plain single-line DrawPanel on page 0 without divider rows.
struct UtilityMenuScreen {
  UtilityProgram program = UtilityProgram::Eraser;

  // Menu box (frame ColorAttr(6, 0), shadow ColorAttr(2, 0)) and its pick
  // list, whose frame's top left corner is at (kUtilityMenuRow, menu_column).
  UtilityRect menu_box;
  int menu_column = 0;
  // The items 1..n in menu order; the first is padded with blanks to the
  // pick list's inner width; the last leaves the program.
  std::vector<std::string_view> menu_items;

  // Options-help box (10, 43, options_help_bottom, 77) and its texts: per
  // catalogue a heading in colour 11 and two lines in colour 9.
  int options_help_bottom = 0;
  std::vector<UtilityText> options_help;

  // "Fecha: " and the date at (4, date_column), "Hora: " at (6, date_column),
  // the clock at (6, date_column + 7).
  int date_column = 0;
  // BACKUP and RESTORE print the date, start the clock and print "Hora: "
  // before the box titles; the others after the options help.
  bool date_before_titles = false;

  UtilityLowerArea lower_area = UtilityLowerArea::CountPanels;
  // ProgressBox: box 31, 5, 37, 74 (ColorAttr(4, 0), shadow ColorAttr(3, 0)),
  // this title at (31, 7) in colour 14, inner frame 33, 7, 35, 55 in
  // ColorAttr(13, 0). Unused for CountPanels.
  std::string_view progress_title;

  // Questions box 42, 2, 47, 77 (ColorAttr(4, 0), shadow ColorAttr(3, 0)),
  // its title at (42, 4) in colour 14, optionally an inner frame 43, 4, 45, 75
  // in ColorAttr(9, 0), and its hints on the borders in colour 15.
  std::string_view questions_title;
  bool questions_inner_frame = false;
  std::vector<UtilityText> question_hints;
};

// Fixed places shared by all four screens.
inline constexpr int kUtilityMenuRow = 16;      // the pick list frame's top row
inline constexpr int kUtilityDateRow = 4;       // "Fecha: " and the date
inline constexpr int kUtilityClockRow = 6;      // "Hora: " and the clock
inline constexpr int kUtilityQuestionRow = 44;  // every question and message
inline constexpr UtilityRect kUtilityQuestionsBox = {42, 2, 47, 77};
inline constexpr UtilityRect kUtilityQuestionsFrame = {43, 4, 45, 75};
inline constexpr UtilityRect kUtilityProgressBox = {31, 5, 37, 74};
inline constexpr UtilityRect kUtilityProgressFrame = {33, 7, 35, 55};  // inside: row 34, 8-54

const UtilityMenuScreen& UtilityMenuScreenFor(UtilityProgram program);

// Builds the whole screen from scratch: clear, Caps Lock on, text colour 3,
// the display reset to 80x50 colour text through VGA graphics (FatalError
// "Illegal function call" without VGA), the blue shading, boxes, titles,
// lower area, questions box, menu help, options help, date and live clock,
// hints. The clock is left running and the text colour at 15. BORRA's count
// panels show no count.
void DrawUtilityMenuScreen(const UtilityMenuScreen& screen);

// The program's pick list, with the bar on the first item: 1..n for an item,
// 0 Esc, -1 Left, -2 Right. Normal items ColorAttr(3, 0), hot letters
// ColorAttr(4, 0), the bar ColorAttr(31, 0), page 0.
int RunUtilityMenu(const UtilityMenuScreen& screen);

// Stops the live clock started by DrawUtilityMenuScreen (ScreenClock mode 0).
void StopUtilityMenuClock(const UtilityMenuScreen& screen);

// Redraws the questions box whole, blanking its inside: the box, its inner
// frame (when the screen has one), the hints, the title. Text colour 14
// afterwards (the title's).
void DrawUtilityQuestionsBox(const UtilityMenuScreen& screen);

// Redraws the progress box whole with an empty bar frame: the box, its
// title, the inner frame. Only for screens with a ProgressBox.
void DrawUtilityProgressBox(const UtilityMenuScreen& screen);

// --- BORRA's redraws ----------------------------------------------------------

// Redraws the questions box's inner frame (blanking row 44 from column 5 to
// 74), then " PREGUNTAS " and the two hints; the outer box is left alone.
// Text colour 15 afterwards.
void DrawEraserQuestionsBox();

// Redraws the four count panels as the screen build draws them (boxes,
// titles, labels, inner frames), which blanks the counts shown.
void DrawEraserCountPanels();

}  // namespace fx
