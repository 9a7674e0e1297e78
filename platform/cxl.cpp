/*
 * Draws text windows, fills and strings by writing character and attribute cells to the video
 * layer, with clipping done cell by cell in two small helpers. One shared state holds the list of
 * opened windows and what is needed to bring a hidden cursor back. wopen appends to that list, and
 * wshadow and wmessage work on its last entry, so they must follow a successful wopen. The cells
 * under a window are not saved, and only videoinit empties the list: clrscrn and setlines leave it
 * as it is.
 */
#include "platform/cxl.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx::cxl {

namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kClearAttr = 0x07;

// Double-line border characters.
constexpr std::uint8_t kTopLeft = 0xC9;
constexpr std::uint8_t kHorizontal = 0xCD;
constexpr std::uint8_t kTopRight = 0xBB;
constexpr std::uint8_t kVertical = 0xBA;
constexpr std::uint8_t kBottomLeft = 0xC8;
constexpr std::uint8_t kBottomRight = 0xBC;

// Border corners, inclusive and counted from 0, so the interior runs from top + 1 to bottom - 1.
struct Window {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct KitState {
  std::vector<Window> windows;  // in the order opened; the last is the active one
  bool cursor_hidden = false;
  std::uint16_t shown_cursor_shape = kCursorUnderline;
};

KitState& State() {
  // Built on the first call, so it does not depend on the order in which static objects are set
  // up.
  static KitState state;
  return state;
}

Video& Screen() { return Pc().video(); }

bool OnScreen(int row, int column) {
  // The row count is asked for each time because setlines can change it; the column count is
  // fixed.
  return row >= 0 && row < Screen().Rows() && column >= 0 && column < kColumns;
}

// The one place where the kit's positions from 0 meet the video layer's from 1.
void PutCell(int row, int column, std::uint8_t ch, std::uint8_t attr) {
  if (OnScreen(row, column)) Screen().WriteCell(row + 1, column + 1, ch, attr);
}

void PutAttr(int row, int column, std::uint8_t attr) {
  if (OnScreen(row, column)) Screen().WriteAttr(row + 1, column + 1, attr);
}

// Code page 437 bytes from (row, column) on one row.
void PutBytes(int row, int column, std::uint8_t attr, std::string_view cp437) {
  for (const char byte : cp437) {
    // Text is cut at the right edge, not wrapped. A negative start column is clipped instead:
    // "ABC" from column -2 shows only the C, in column 0.
    if (column >= kColumns) break;
    PutCell(row, column++, static_cast<std::uint8_t>(byte), attr);
  }
}

}  // namespace

void videoinit() {
  KitState& state = State();
  state.windows.clear();
  state.cursor_hidden = false;
  state.shown_cursor_shape = Screen().CursorShape();
}

void clrscrn() {
  for (int row = 0; row < Screen().Rows(); ++row) {
    for (int column = 0; column < kColumns; ++column) PutCell(row, column, kBlank, kClearAttr);
  }
  // The cursor call bypasses PutCell, so it takes the video layer's 1, 1 for the kit's 0, 0.
  Screen().SetCursor(0, 1, 1);
}

bool setlines(int lines) {
  if (lines != 25 && lines != 50) return false;
  const bool hidden = State().cursor_hidden;
  Screen().SetMode(lines == 50 ? VideoMode::Text80x50 : VideoMode::Text80x25);
  // The mode set gives the cursor its default shape; a hidden cursor stays hidden.
  if (hidden) Screen().SetCursorShape(kCursorHidden);
  return true;
}

void fill_(int top, int left, int bottom, int right, std::uint8_t ch, std::uint8_t attr) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) PutCell(row, column, ch, attr);
  }
}

void hidecur() {
  KitState& state = State();
  // A second hide would save the hidden shape as the one to restore, and showcur would then bring
  // back nothing visible.
  if (state.cursor_hidden) return;
  state.shown_cursor_shape = Screen().CursorShape();
  state.cursor_hidden = true;
  Screen().SetCursorShape(kCursorHidden);
}

void showcur() {
  KitState& state = State();
  if (!state.cursor_hidden) return;
  state.cursor_hidden = false;
  Screen().SetCursorShape(state.shown_cursor_shape);
}

int wopen(int top, int left, int bottom, int right, int box_type, std::uint8_t border_attr,
          std::uint8_t interior_attr) {
  if (box_type != kDoubleBox) return 0;
  if (top < 0 || left < 0 || top >= bottom || left >= right) return 0;
  // With top and left not negative and smaller than bottom and right, testing this one corner
  // covers the whole rectangle.
  if (!OnScreen(bottom, right)) return 0;

  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const bool top_row = row == top, bottom_row = row == bottom;
      const bool left_column = column == left, right_column = column == right;
      std::uint8_t ch = kBlank;
      std::uint8_t attr = interior_attr;
      if (top_row || bottom_row || left_column || right_column) {
        attr = border_attr;
        if (top_row) {
          ch = left_column ? kTopLeft : right_column ? kTopRight : kHorizontal;
        } else if (bottom_row) {
          ch = left_column ? kBottomLeft : right_column ? kBottomRight : kHorizontal;
        } else {
          ch = kVertical;
        }
      }
      PutCell(row, column, ch, attr);
    }
  }
  KitState& state = State();
  state.windows.push_back(Window{top, left, bottom, right});
  // The handle is the list size after the push, so the first is 1 and 0 stays free for failure.
  return static_cast<int>(state.windows.size());
}

bool wshadow(std::uint8_t attr) {
  const KitState& state = State();
  if (state.windows.empty()) return false;
  const Window& window = state.windows.back();
  // For a window from (2, 5) to (10, 40), this shades columns 41 and 42 in rows 3 to 11, and the
  // loop below shades row 11 from column 7 to 40. The corner belongs to this loop, so the other
  // stops at window.right.
  for (int row = window.top + 1; row <= window.bottom + 1; ++row) {
    PutAttr(row, window.right + 1, attr);
    PutAttr(row, window.right + 2, attr);
  }
  for (int column = window.left + 2; column <= window.right; ++column) {
    PutAttr(window.bottom + 1, column, attr);
  }
  return true;
}

bool wmessage(std::string_view utf8, int border, int offset, std::uint8_t attr) {
  const KitState& state = State();
  if (state.windows.empty()) return false;
  if (border != kTopBorder && border != kBottomBorder) return false;
  const Window& window = state.windows.back();
  // Converted before measuring, because one byte is then one cell, while a UTF-8 character may
  // take several bytes.
  const std::string text = Utf8ToCp437(utf8);
  const int first = window.left + offset;
  const int last = first + static_cast<int>(text.size()) - 1;
  // With left 10, right 20 and offset 2, eight characters end at column 19 and fit; a ninth would
  // overwrite the corner at 20.
  if (offset < 1 || last >= window.right) return false;
  PutBytes(border == kTopBorder ? window.top : window.bottom, first, attr, text);
  return true;
}

void prints(int row, int column, std::uint8_t attr, std::string_view utf8) {
  PutBytes(row, column, attr, Utf8ToCp437(utf8));
}

std::string& cvtic(std::string& text, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  // Compared as int, so a zero or negative width simply adds no blanks. A minus sign counts
  // towards the width: -7 in width 4 gets two blanks.
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  text = std::move(digits);
  return text;
}

}  // namespace fx::cxl
