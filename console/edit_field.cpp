// The one-line field editor.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/detail.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx {

// The keys that can end a field, in the order that gives EditField's result.
// clang-format off
const std::array<int, 51> ExitKeyTable = {
    key::kEsc, key::kEnter, key::kCtrlEnter, key::kTab, key::kShiftTab, key::kUp, key::kDown,
    key::kPgUp, key::kPgDn,
    7,  // Ctrl+G
    1,  // Ctrl+A
    -59, -60, -61, -62, -63, -64, -65, -66, -67, -68,            // F1..F10
    -84, -85, -86, -87, -88, -89, -90, -91, -92, -93,            // Shift+F1..F10
    -94, -95, -96, -97, -98, -99, -100, -101, -102, -103,        // Ctrl+F1..F10
    -104, -105, -106, -107, -108, -109, -110, -111, -112, -113,  // Alt+F1..F10
};
// clang-format on

namespace {

// Run draws the text, then loops: it places the cursor, reads a key and either returns an exit
// index or hands the key to Act. The text keeps its opening length throughout, since edits only
// overwrite, shift or blank characters inside it. position_ stays within 0..length_; the value
// length_ is the cell just past the field, where the cursor may stand but nothing can be typed.
class FieldEditor {
 public:
  FieldEditor(std::string_view allowed, std::string& text, int row, int column, int colour,
              int page, int last_key)
      : allowed_(allowed),
        text_(text),
        length_(static_cast<int>(text.size())),
        row_(row),
        column_(column),
        page_(page),
        exit_count_(last_key <= 0 ? 51 : std::min(last_key + 1, 51)),
        // The colour comes with its halves swapped; the blink bit is dropped.
        attr_(static_cast<std::uint8_t>((((colour & 0x0F) << 4) | ((colour & 0xF0) >> 4)) & 0x7F)),
        monochrome_(console_detail::MonochromeDisplay()) {}

  int Run() {
    Video& video = Pc().video();
    // A BIOS scroll by 0 lines blanks the window, which gives the cells the field's attribute
    // before Teletype writes characters into them. An empty field is skipped because its right
    // edge would lie left of its left edge.
    if (length_ > 0) video.ScrollUp(0, attr_, row_, column_, row_, column_ + length_ - 1, page_);
    const CursorPos saved_position = video.Cursor(page_);
    const std::uint16_t saved_shape = video.CursorShape();
    video.SetCursorShape(ModeShape());
    Show();

    for (;;) {
      PlaceCursor();
      const int key = console_detail::ReadDosKey();
      // Exit keys are tested before editing keys, so a key with both roles ends the field. Only
      // the cursor is put back here; edits already made stay in the caller's text, even after Esc.
      if (const int exit_index = ExitIndex(key); exit_index >= 0) {
        video.SetCursor(page_, saved_position.row, saved_position.column);
        video.SetCursorShape(saved_shape);
        return exit_index;
      }
      Act(key);
    }
  }

 private:
  std::uint16_t ModeShape() const {
    if (monochrome_) return insert_ ? kCursorMonoInsert : kCursorHidden;
    return insert_ ? kCursorBlock : kCursorUnderline;
  }

  void PlaceCursor() { Pc().video().SetCursor(page_, row_, column_ + position_); }

  // Writes the whole text with the cursor hidden (the cells keep the field's
  // attribute), then puts the cursor back.
  void Show() {
    Video& video = Pc().video();
    video.SetCursorShape(kCursorHidden);
    video.SetCursor(page_, row_, column_);
    for (const char ch : text_) video.Teletype(static_cast<std::uint8_t>(ch), page_);
    PlaceCursor();
    video.SetCursorShape(ModeShape());
  }

  // Keys beyond the first exit_count_ entries are not found here and go on to Act like ordinary
  // keys.
  int ExitIndex(int key) const {
    for (int i = 0; i < exit_count_; ++i)
      if (ExitKeyTable[static_cast<std::size_t>(i)] == key) return i;
    return -1;
  }

  char& At(int position) { return text_[static_cast<std::size_t>(position)]; }

  // The characters after p move one place left; the last becomes a blank.
  void DeleteAt(int p) {
    for (int i = p; i < length_ - 1; ++i) At(i) = At(i + 1);
    At(length_ - 1) = ' ';
    Show();
  }

  void Blank(int from, int to_excluding) {
    for (int i = from; i < to_excluding; ++i) At(i) = ' ';
  }

  bool Allowed(int key) const {
    // The range is checked before the cast because extended keys are negative: F1's -59 would
    // otherwise narrow to the byte C5h and could match a character of the set.
    if (key < 32 || key > 127) return false;
    return allowed_.find(static_cast<char>(key)) != std::string_view::npos;
  }

  void Act(int key) {
    switch (key) {
      case key::kIns:
        insert_ = !insert_;
        Pc().video().SetCursorShape(ModeShape());
        return;
      case key::kDel:
        if (position_ <= length_ - 1) DeleteAt(position_);
        return;
      case key::kBackspace:
        if (position_ > 0) {
          // Stepping back first makes DeleteAt remove the character left of the cursor; it also
          // brings a cursor standing at length_ back onto a real cell.
          --position_;
          DeleteAt(position_);
        }
        return;
      case key::kLeft:
        if (position_ == 0) {
          Beep();
        } else {
          --position_;
        }
        return;
      case key::kRight:
        if (position_ == length_) {
          Beep();
        } else {
          ++position_;
        }
        return;
      case key::kHome:
        position_ = 0;
        return;
      case key::kEnd: {
        // The cursor goes just after the last non-blank: "AB  " gives 2, an all-blank field 0 and
        // a full one length_.
        int end = length_;
        while (end > 0 && At(end - 1) == ' ') --end;
        position_ = end;
        return;
      }
      case key::kCtrlHome:
        Blank(0, length_);
        position_ = 0;
        Show();
        return;
      case key::kCtrlEnd:
        Blank(position_, length_);
        Show();
        return;
      case key::kCtrlBackspace:
        // The cell under the cursor is blanked too, and the cursor stays put: at position 3, cells
        // 0 to 3 go. The min keeps the range inside the text when the cursor is at length_.
        Blank(0, std::min(position_ + 1, length_));
        Show();
        return;
      default:
        break;
    }
    if (!Allowed(key)) {
      Beep();
      return;
    }
    if (position_ == length_) {
      Beep();
      return;
    }
    const char typed = static_cast<char>(key);
    if (!insert_) {
      At(position_) = typed;
      PlaceCursor();
      Pc().video().Teletype(static_cast<std::uint8_t>(typed), page_);
      ++position_;
      return;
    }
    // Inserting needs a blank in the last cell, so that the shift never pushes a character out of
    // the field.
    if (At(length_ - 1) != ' ') {
      Beep();
      return;
    }
    // Copying from the right end keeps each character until it has been moved: X typed at position
    // 1 of "AB  " gives "AXB ".
    for (int i = length_ - 1; i > position_; --i) At(i) = At(i - 1);
    At(position_) = typed;
    Show();
    ++position_;
  }

  std::string_view allowed_;
  std::string& text_;
  int length_ = 0;
  int row_ = 1;
  int column_ = 1;
  int page_ = 0;
  // A last_key of 8 gives 9 entries, Esc to PgDn; 0 or less gives all 51, not Esc alone.
  int exit_count_ = 51;
  // For example, a colour of 1Fh swaps to F1h and becomes 71h without the top bit.
  std::uint8_t attr_ = 0;
  bool monochrome_ = false;
  bool insert_ = false;
  int position_ = 0;
};

}  // namespace

// The editor lives for this one call, so each field opens in overwrite mode with the cursor on its
// first cell.
int EditField(std::string_view allowed, std::string& text, int row, int column, int colour,
              int page, int last_key) {
  return FieldEditor(allowed, text, row, column, colour, page, last_key).Run();
}

}  // namespace fx
