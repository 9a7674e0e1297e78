// Screen boxes, shading, the pick-list menu, Caps Lock and the display reset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/detail.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/video.h"

namespace fx {

namespace console_detail {

namespace {

// Byte offset of a cell with the column count of the BIOS data area (80 on
// this system). A position before the start of video memory gives an offset
// past its end, so that the write is dropped.
std::size_t CellByteOffset(int row, int column, int page) {
  const long columns = Pc().video().BiosColumns();
  const long offset = ((static_cast<long>(row) - 1) * columns + (column - 1)) * 2 +
                      static_cast<long>(kPageBytes) * page;
  return offset < 0 ? kTextMemorySize : static_cast<std::size_t>(offset);
}

}  // namespace

int ReadDosKey() {
  const std::uint8_t first = Pc().ReadConsoleByte();
  if (first != 0) return first;
  return -static_cast<int>(Pc().ReadConsoleByte());
}

// The boxes are written straight into video memory. The PC waited for a
// horizontal retrace before each cell (or switched the picture off for a
// panel) against snow on old adapters; our video memory shows no snow, so
// the writes go in directly.
void PokeCell(int row, int column, std::uint8_t ch, std::uint8_t attr, int page) {
  Video& video = Pc().video();
  const std::size_t offset = CellByteOffset(row, column, page);
  if (offset >= kTextMemorySize) return;
  video.Poke(offset, ch);
  video.Poke(offset + 1, attr);
}

namespace {

// A run of cells of one row from `column` on, `count` of them, as PokeCell
// writes them one by one (or their attributes alone); past column 80 they run on into the
// next row, as in the PC's memory.
void PokeRun(int row, int column, int count, std::optional<std::uint8_t> ch, std::uint8_t attr,
             int page) {
  if (count <= 0) return;
  Video& video = Pc().video();
  const long columns = video.BiosColumns();
  long offset = ((static_cast<long>(row) - 1) * columns + (column - 1)) * 2 +
                static_cast<long>(kPageBytes) * page;
  // Cells before the start of video memory are dropped.
  if (offset < 0) {
    const long skipped = std::min<long>(count, (-offset + 1) / 2);
    count -= static_cast<int>(skipped);
    offset += skipped * 2;
    if (count <= 0) return;
  }
  if (ch) {
    video.FillCells(static_cast<std::size_t>(offset), static_cast<std::size_t>(count), *ch, attr);
  } else {
    video.FillAttrs(static_cast<std::size_t>(offset), static_cast<std::size_t>(count), attr);
  }
}

}  // namespace

bool MonochromeDisplay() { return (Pc().video().EquipmentWord() & 0x30) == 0x30; }

}  // namespace console_detail

using console_detail::PokeCell;
using console_detail::PokeRun;

namespace {

// Line characters of one box style (code page 437).
struct BoxChars {
  std::uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right, left_tee,
      right_tee;
};

constexpr BoxChars kBoxStyles[] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // any other value: blanks
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC3, 0xB4},  // 1 single
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xCC, 0xB9},  // 2 double
    {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD, 0xC7, 0xB6},  // 3 double vertical, single horizontal
    {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE, 0xC6, 0xB5},  // 4 single vertical, double horizontal
};

const BoxChars& StyleChars(int style) {
  return (style >= 1 && style <= 4) ? kBoxStyles[style] : kBoxStyles[0];
}

std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Shades and shadows keep only the background and blink bits.
std::uint8_t ShadeOf(int attr) { return static_cast<std::uint8_t>(attr & 0xF8); }

// A frame with a blank interior, every cell in attr.
void DrawFrame(int top, int left, int bottom, int right, const BoxChars& chars, std::uint8_t attr,
               int page) {
  const int inside = right - left - 1;
  PokeCell(top, left, chars.top_left, attr, page);
  PokeRun(top, left + 1, inside, chars.horizontal, attr, page);
  PokeCell(top, right, chars.top_right, attr, page);
  for (int row = top + 1; row < bottom; ++row) {
    PokeCell(row, left, chars.vertical, attr, page);
    PokeRun(row, left + 1, inside, 0x20, attr, page);
    PokeCell(row, right, chars.vertical, attr, page);
  }
  PokeCell(bottom, left, chars.bottom_left, attr, page);
  PokeRun(bottom, left + 1, inside, chars.horizontal, attr, page);
  PokeCell(bottom, right, chars.bottom_right, attr, page);
}

// Writes code page 437 bytes through the BIOS from (row, column): the cursor
// is placed, each character written with its attribute and the cursor moved
// one column on, so it ends after the last character drawn.
void BiosWrite(int row, int column, std::string_view bytes, std::uint8_t first_attr,
               std::uint8_t rest_attr, int page) {
  if (bytes.empty()) return;
  Video& video = Pc().video();
  video.SetCursor(page, row, column);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    video.WriteCharAttr(static_cast<std::uint8_t>(bytes[i]), i == 0 ? first_attr : rest_attr, 1,
                        page);
    video.SetCursor(page, row, column + static_cast<int>(i) + 1);
  }
}

}  // namespace

int ColorAttr(int fg, int bg) { return static_cast<std::int16_t>(fg + 16 * (bg & 15)); }

void ShadeRect(int top, int left, int bottom, int right, int attr, int page) {
  const std::uint8_t shade = ShadeOf(attr);
  for (int row = top; row <= bottom; ++row)
    PokeRun(row, left, right - left + 1, std::nullopt, shade, page);
}

void DrawBox(int top, int left, int bottom, int right, int style, int box_attr, int shadow_attr,
             int page) {
  // Styles 5 to 8 are the four styles again; 9 and more draw blanks.
  const BoxChars& chars = StyleChars(style >= 5 ? style - 4 : style);
  const std::uint8_t shadow = ShadeOf(shadow_attr);
  for (int row = top + 1; row <= bottom + 1; ++row)
    PokeRun(row, left + 2, right - left + 1, std::nullopt, shadow, page);
  DrawFrame(top, left, bottom, right, chars, LowByte(box_attr), page);
}

void DrawPanel(int top, int left, int bottom, int right, int divider_count,
               std::span<const int> divider_rows, int style, int attr, int page) {
  const BoxChars& chars = StyleChars(style);
  const std::uint8_t cell_attr = LowByte(attr);
  DrawFrame(top, left, bottom, right, chars, cell_attr, page);
  const std::size_t dividers =
      divider_count <= 0 ? 0
                         : std::min(static_cast<std::size_t>(divider_count), divider_rows.size());
  for (std::size_t i = 0; i < dividers; ++i) {
    const int row = divider_rows[i];
    PokeCell(row, left, chars.left_tee, cell_attr, page);
    PokeRun(row, left + 1, right - left - 1, chars.horizontal, cell_attr, page);
    PokeCell(row, right, chars.right_tee, cell_attr, page);
  }
}

int PickList(int n, const std::vector<std::string>& items, int row, int column, int normal_attr,
             int hot_attr, int highlight_attr, int page) {
  if (n < 1) return 0;

  std::vector<std::string> texts(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i)
    if (static_cast<std::size_t>(i) < items.size())
      texts[static_cast<std::size_t>(i)] = Utf8ToCp437(items[static_cast<std::size_t>(i)]);

  // A low byte below 16 is a background colour for the bar.
  const int bar = (highlight_attr & 0xFF) < 16 ? (highlight_attr * 16) & 0x7F : highlight_attr;
  const std::uint8_t bar_attr = LowByte(bar);
  const std::uint8_t normal = LowByte(normal_attr);
  const std::uint8_t hot = LowByte(hot_attr);

  bool hot_letters = hot_attr != 0 && n <= 25;
  for (int i = 1; i <= n && hot_letters; ++i)
    if (texts[static_cast<std::size_t>(i)].empty()) hot_letters = false;
  // First letters with bit 5 set, so that either case of a letter matches.
  std::vector<int> hot_table(static_cast<std::size_t>(n) + 1, -1);
  if (hot_letters)
    for (int i = 1; i <= n; ++i)
      hot_table[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(texts[static_cast<std::size_t>(i)][0]) | 0x20;

  const int width = static_cast<int>(texts[1].size());
  const BoxChars& line = kBoxStyles[1];
  auto frame_row = [&](int at_row, std::uint8_t first, char middle, std::uint8_t last) {
    std::string bytes;
    bytes += static_cast<char>(first);
    bytes.append(static_cast<std::size_t>(width), middle);
    bytes += static_cast<char>(last);
    BiosWrite(at_row, column, bytes, normal, normal, page);
  };
  frame_row(row, line.top_left, static_cast<char>(line.horizontal), line.top_right);
  for (int i = 1; i <= n; ++i) frame_row(row + i, line.vertical, ' ', line.vertical);
  frame_row(row + n + 1, line.bottom_left, static_cast<char>(line.horizontal), line.bottom_right);

  auto draw_item = [&](int i) {
    BiosWrite(row + i, column + 1, texts[static_cast<std::size_t>(i)], hot_letters ? hot : normal,
              normal, page);
  };
  for (int i = 1; i <= n; ++i) draw_item(i);

  int current = 1;
  std::optional<int> result;
  for (;;) {
    BiosWrite(row + current, column + 1, texts[static_cast<std::size_t>(current)], bar_attr,
              bar_attr, page);
    if (result) return *result;
    const int key = console_detail::ReadDosKey();
    draw_item(current);
    switch (key) {
      case key::kEsc:
        return 0;
      case key::kLeft:
        return -1;
      case key::kRight:
        return -2;
      case key::kUp:
        current = current == 1 ? n : current - 1;
        break;
      case key::kDown:
        current = current == n ? 1 : current + 1;
        break;
      case key::kHome:
        if (current == 1) Beep();
        current = 1;
        break;
      case key::kEnd:
        if (current == n) Beep();
        current = n;
        break;
      case key::kEnter:
        result = current;
        break;
      default: {
        if (hot_letters) {
          const int wanted = key | 0x20;
          for (int i = 1; i <= n; ++i) {
            if (hot_table[static_cast<std::size_t>(i)] == wanted) {
              current = i;
              result = i;
              break;
            }
          }
        }
        if (!result) Beep();
      }
    }
  }
}

void CapsLockOn() { Pc().SetCapsLock(true); }
void CapsLockOff() { Pc().SetCapsLock(false); }

void Beep() { Pc().video().Teletype(0x07, 0); }

void ScreenReset() {
  Video& video = Pc().video();
  video.ClearScreen();
  CapsLockOn();
  video.SetMode(VideoMode::Graphics640x480);
  // A display that cannot take the VGA graphics mode ends the program.
  if (video.Mode() != VideoMode::Graphics640x480) FatalError(DosError::IllegalFunctionCall);
  video.SetTextColor(3);
  video.SetMode(VideoMode::Text80x50);
}

void Color(int colour) { Pc().video().SetTextColor(colour); }
void Locate(int row, int column) { Pc().video().Locate(row, column); }
void Print(std::string_view utf8) { Pc().video().Print(utf8); }
void PrintAt(int row, int column, std::string_view utf8) {
  Pc().video().PrintAt(row, column, utf8);
}
void Cls() { Pc().video().ClearScreen(); }

}  // namespace fx
