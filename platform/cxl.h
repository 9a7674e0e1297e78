// A small text-window kit over the emulated VGA text memory: video set-up,
// the 50-line mode, clearing, filled rectangles, the cursor, bordered
// windows with a shadow and a border title, strings at a position and
// integers as right-aligned text. FXSTATS draws its screen with it instead
// of the console toolbox.
//
// Positions are (row, column) counted from 0, as the kit's callers count
// them; they become the video layer's positions from 1 only in here. Cells
// that fall outside the screen are not drawn. Attributes are whole bytes:
// foreground + 16 x background.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fx::cxl {

// Box type of a window border: 1 is the double line (╔ ═ ╗ ║ ╚ ╝), the only
// one the kit draws.
inline constexpr int kDoubleBox = 1;

// Where a border title goes.
inline constexpr int kTopBorder = 0;
inline constexpr int kBottomBorder = 1;

// Finds the display and forgets any windows of an earlier use; call first.
void videoinit();

// Blanks every cell of the screen (attribute 07h) and homes the cursor.
void clrscrn();

// Sets the 25- or 50-line colour text mode, which clears the screen. False
// for any other number of lines (nothing changes then).
bool setlines(int lines);

// Writes ch in attr into every cell of rows top..bottom, columns
// left..right (inclusive).
void fill_(int top, int left, int bottom, int right, std::uint8_t ch, std::uint8_t attr);

// Hides the text cursor; showcur gives it back the shape it had.
void hidecur();
void showcur();

// Opens a window over rows top..bottom and columns left..right: the border
// in border_attr, the interior blank in interior_attr. The new window is the
// active one. Returns its handle (1, 2, ...), or 0 when the window does not
// fit on the screen, has no room for its border or asks for a box type the
// kit does not draw; nothing is drawn then.
int wopen(int top, int left, int bottom, int right, int box_type, std::uint8_t border_attr,
          std::uint8_t interior_attr);

// A shadow in attr to the right of the active window (two columns, from its
// second row to one row below it) and below it (one row, from its third
// column on); the characters stay. False when no window is open.
bool wshadow(std::uint8_t attr);

// Writes a UTF-8 text on the active window's top (kTopBorder) or bottom
// (kBottomBorder) border, starting offset columns right of its left border
// column. False, drawing nothing, when no window is open or the text would
// reach a corner.
bool wmessage(std::string_view utf8, int border, int offset, std::uint8_t attr);

// Writes a UTF-8 text (converted to code page 437) from (row, column) in
// attr, on one row: what passes the last column is not drawn.
void prints(int row, int column, std::uint8_t attr, std::string_view utf8);

// The integer as decimal digits, right-aligned with blanks in front in a
// field of width characters; a number with more digits is given whole.
// The result goes into text, which is also returned.
std::string& cvtic(std::string& text, std::int64_t value, int width);

}  // namespace fx::cxl
