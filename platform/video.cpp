#include "platform/video.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace fx {

namespace {

// Whether the bytes hold a control that printing acts on (line feed,
// carriage return, bell) rather than shows.
[[gnu::always_inline]] inline bool HasControl(const char* bytes, std::size_t count) {
#if defined(__SSE2__)
  if (count >= 16) {
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), bell = _mm_set1_epi8('\a');
    auto hit = [&](const char* at) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i found = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)),
          _mm_cmpeq_epi8(chunk, bell));
      return _mm_movemask_epi8(found) != 0;
    };
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16) {
      if (hit(bytes + k)) return true;
    }
    // The last bytes as the last 16, overlapping what was looked at.
    return k < count && hit(bytes + count - 16);
  }
#endif
  if (count >= 8) {
    // 8 bytes at a time as one word, the last 8 overlapping: a byte equal to
    // a control leaves a zero byte in the word XORed with it.
    auto hit = [](const char* at) {
      constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
      std::uint64_t word;
      std::memcpy(&word, at, sizeof word);
      auto zero_in = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
      return zero_in(word ^ (kOnes * '\n')) || zero_in(word ^ (kOnes * '\r')) ||
             zero_in(word ^ (kOnes * '\a'));
    };
    for (std::size_t k = 0; k + 8 <= count; k += 8) {
      if (hit(bytes + k)) return true;
    }
    return hit(bytes + count - 8);
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (bytes[k] == '\n' || bytes[k] == '\r' || bytes[k] == '\a') return true;
  }
  return false;
}

// Glyphs into consecutive cells, each with the attribute.
[[gnu::always_inline]] inline void WriteGlyphRun(std::uint8_t* cells, const char* glyphs, std::size_t count,
                                                std::uint8_t attr) {
#if defined(__SSE2__)
  if (count >= 16) {
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    auto put = [&](std::size_t k) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glyphs + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 2 * k), _mm_unpacklo_epi8(chunk, attrs));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 2 * k + 16),
                       _mm_unpackhi_epi8(chunk, attrs));
    };
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16) put(k);
    // The last glyphs as the last 16, writing some cells twice alike.
    if (k < count) put(count - 16);
    return;
  }
  if (count >= 8) {
    // The first 8 and the last 8, overlapping.
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    auto put8 = [&](std::size_t k) {
      const __m128i chunk = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(glyphs + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 2 * k), _mm_unpacklo_epi8(chunk, attrs));
    };
    put8(0);
    put8(count - 8);
    return;
  }
#endif
  for (std::size_t k = 0; k < count; ++k) {
    cells[2 * k] = static_cast<std::uint8_t>(glyphs[k]);
    cells[2 * k + 1] = attr;
  }
}

constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kDefaultAttr = 0x07;

// The 16 colours of the VGA text palette, as the BIOS loads them.
constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The BIOS default of the four-colour mode: black, cyan, magenta, white (the
// bright forms, as a VGA shows them).
constexpr std::array<std::uint32_t, 4> kFourColourPalette = {0x000000, 0x55FFFF, 0xFF55FF,
                                                             0xFFFFFF};

}  // namespace

// Goes through SetMode because the zero-filled array would otherwise hold character 0 on attribute
// 0 instead of blanks on 07h.
Video::Video() { SetMode(VideoMode::Text80x25); }

std::uint8_t Video::Peek(std::size_t offset) const {
  return offset < kTextMemorySize ? text_[offset] : 0;
}

// Rewriting the same value leaves the generation alone, so redrawing identical text by itself
// gives a presenter nothing new to draw.
void Video::Poke(std::size_t offset, std::uint8_t value) {
  if (offset >= kTextMemorySize) return;
  if (text_[offset] == value) return;
  text_[offset] = value;
  Touch();
}

void Video::FillCells(std::size_t offset, std::size_t count, std::uint8_t ch, std::uint8_t attr) {
  if (count == 0 || offset >= kTextMemorySize) return;
  const std::size_t cells = std::min(count, (kTextMemorySize - offset) / 2);
  std::uint8_t* cell = text_.data() + offset;
  for (std::size_t k = 0; k < cells; ++k, cell += 2) {
    cell[0] = ch;
    cell[1] = attr;
  }
  // A cell whose character is the last byte of the memory keeps only that.
  if (cells < count && offset + 2 * cells < kTextMemorySize) *cell = ch;
  Touch();
}

void Video::FillAttrs(std::size_t offset, std::size_t count, std::uint8_t attr) {
  if (count == 0 || offset + 1 >= kTextMemorySize) return;
  const std::size_t cells = std::min(count, (kTextMemorySize - offset) / 2);
  std::uint8_t* cell = text_.data() + offset + 1;
  for (std::size_t k = 0; k < cells; ++k, cell += 2) *cell = attr;
  Touch();
}

void Video::WriteMemory(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || offset >= kTextMemorySize) return;
  const std::size_t count = std::min(bytes.size(), kTextMemorySize - offset);
  std::copy_n(bytes.begin(), count, text_.begin() + static_cast<std::ptrdiff_t>(offset));
  Touch();
}

bool Video::PutGlyphs(int row, int column, std::string_view cp437, std::uint8_t attr, int page) {
  const std::size_t count = cp437.size();
  if (row < 1 || column < 1 || page < 0 || count > static_cast<std::size_t>(kColumns - column + 1)) {
    return false;
  }
  const std::size_t offset = CellOffset(row, column, page);
  if (offset + 2 * count > kTextMemorySize) return false;
  if (HasControl(cp437.data(), count)) return false;
  WriteGlyphRun(text_.data() + offset, cp437.data(), count, attr);
  Touch();
  return true;
}

// Reads are stricter than WriteCell: a column past 80 gives 0 here instead of running on into the
// next row. A row too large is caught by Peek.
std::uint8_t Video::CharAt(int row, int column, int page) const {
  if (row < 1 || column < 1 || column > kColumns || page < 0) return 0;
  return Peek(CellOffset(row, column, page));
}

std::uint8_t Video::AttrAt(int row, int column, int page) const {
  if (row < 1 || column < 1 || column > kColumns || page < 0) return 0;
  return Peek(CellOffset(row, column, page) + 1);
}

void Video::WriteCell(int row, int column, std::uint8_t ch, std::uint8_t attr, int page) {
  // A position before the start of memory is dropped like one past its end;
  // columns past 80 run on into the next row, as in the PC's memory.
  if (row < 1 || column < 1 || page < 0) return;
  // Pages lie 4096 bytes apart, but 50 rows need 8000, so the lower rows of page 0 share memory
  // with page 1: row 26, column 49 is (25 * 80 + 48) * 2 = 4096, the first byte of page 1.
  const std::size_t offset = CellOffset(row, column, page);
  Poke(offset, ch);
  Poke(offset + 1, attr);
}

void Video::WriteAttr(int row, int column, std::uint8_t attr, int page) {
  if (row < 1 || column < 1 || page < 0) return;
  Poke(CellOffset(row, column, page) + 1, attr);
}

void Video::SetMode(VideoMode mode) {
  mode_ = mode;
  for (std::size_t i = 0; i < kTextMemorySize; i += 2) {
    text_[i] = kBlank;
    text_[i + 1] = kDefaultAttr;
  }
  // Needs mode_ already set, since the size comes from it. In the text modes both dimensions are 0
  // and the buffer becomes empty.
  pixels_.assign(static_cast<std::size_t>(GraphicsWidth()) * GraphicsHeight(), 0);
  cursors_.fill(CursorPos{});
  cursor_shape_ = kCursorUnderline;
  print_wrap_pending_ = false;
  Touch();
}

bool Video::IsTextMode() const {
  return mode_ == VideoMode::Text80x25 || mode_ == VideoMode::Text80x50;
}

// The graphics modes have text rows too, and scrolling and clearing rely on them: 480 lines make
// 30 rows of 16, 200 lines make 25 rows of 8.
int Video::Rows() const {
  switch (mode_) {
    case VideoMode::Text80x25:
      return 25;
    case VideoMode::Text80x50:
      return 50;
    case VideoMode::Graphics640x480:
      return 30;
    case VideoMode::Graphics320x200:
      return 25;
  }
  return 25;
}

void Video::SetCursor(int page, int row, int column) {
  if (page < 0 || page >= static_cast<int>(cursors_.size())) return;
  cursors_[page] = CursorPos{row, column};
  // A wrap still owed belongs to the old position; kept, it would push the next glyph one row
  // below the place just set.
  if (page == 0) print_wrap_pending_ = false;
  Touch();
}

CursorPos Video::Cursor(int page) const {
  if (page < 0 || page >= static_cast<int>(cursors_.size())) return CursorPos{};
  return cursors_[page];
}

void Video::SetCursorShape(std::uint16_t shape) {
  if (cursor_shape_ == shape) return;
  cursor_shape_ = shape;
  Touch();
}

void Video::ScrollUp(int lines, std::uint8_t attr, int top, int left, int bottom, int right,
                     int page) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, Rows());
  right = std::min(right, kColumns);
  if (top > bottom || left > right || page < 0) return;
  const int height = bottom - top + 1;
  // A full-height scroll puts every source row below the window, so the loop only blanks.
  if (lines <= 0 || lines >= height) lines = height;
  for (int row = top; row <= bottom; ++row) {
    const int source = row + lines;
    for (int column = left; column <= right; ++column) {
      if (source <= bottom)
        WriteCell(row, column, CharAt(source, column, page), AttrAt(source, column, page), page);
      else
        WriteCell(row, column, kBlank, attr, page);
    }
  }
}

void Video::WriteCharAttr(std::uint8_t ch, std::uint8_t attr, int count, int page) {
  const CursorPos at = Cursor(page);
  if (at.row < 1 || at.column < 1) return;
  // The offset runs on linearly, so a count longer than the row continues on the next one, and
  // Poke drops what passes the end of memory.
  std::size_t offset = CellOffset(at.row, at.column, page);
  for (int i = 0; i < count; ++i, offset += 2) {
    Poke(offset, ch);
    Poke(offset + 1, attr);
  }
}

void Video::ScrollPageUp(int page) {
  // The new bottom row takes the attribute of the cell at the cursor, as the
  // BIOS teletype does.
  const CursorPos at = Cursor(page);
  ScrollUp(1, AttrAt(at.row, at.column, page), 1, 1, Rows(), kColumns, page);
}

void Video::Teletype(std::uint8_t ch, int page) {
  if (page < 0 || page >= static_cast<int>(cursors_.size())) return;
  CursorPos at = cursors_[page];
  switch (ch) {
    case 0x07:
      if (bell_) bell_();
      return;
    case 0x08:
      if (at.column > 1) --at.column;
      break;
    case 0x0D:
      at.column = 1;
      break;
    case 0x0A:
      ++at.row;
      break;
    default:
      if (at.row >= 1 && at.column >= 1) Poke(CellOffset(at.row, at.column, page), ch);
      // Wraps as soon as column 80 is written, unlike PrintGlyph, so a byte in the last cell of
      // the last row scrolls the page at once.
      if (++at.column > kColumns) {
        at.column = 1;
        ++at.row;
      }
      break;
  }
  if (at.row > Rows()) {
    at.row = Rows();
    // Stored before the scroll because ScrollPageUp reads the cursor back to choose the fill
    // attribute; the old row would lie below the screen.
    cursors_[page] = at;
    ScrollPageUp(page);
  }
  cursors_[page] = at;
  Touch();
}

// Clearing the owed wrap means that 80 glyphs followed by a line feed advance one row, not two.
// The row uncovered by a scroll gets attribute 07h, whatever the text colour.
void Video::PrintNewLine() {
  print_wrap_pending_ = false;
  CursorPos& at = cursors_[0];
  at.column = 1;
  if (++at.row > Rows()) {
    at.row = Rows();
    ScrollUp(1, kDefaultAttr, 1, 1, Rows(), kColumns, 0);
  }
  Touch();
}

void Video::PrintGlyph(std::uint8_t byte) {
  // A full row wraps only when more text follows, so that writing the last
  // cell of the screen does not scroll it.
  if (print_wrap_pending_) PrintNewLine();
  CursorPos& at = cursors_[0];
  WriteCell(at.row, at.column, byte, TextAttr());
  // The cursor stays on column 80 while the wrap is owed, so Cursor never reports column 81 from
  // here.
  if (at.column >= kColumns)
    print_wrap_pending_ = true;
  else
    ++at.column;
  Touch();
}

void Video::PrintControl(char c) {
  if (c == '\n') {
    PrintNewLine();
  } else if (c == '\r') {
    print_wrap_pending_ = false;
    cursors_[0].column = 1;
    Touch();
  } else if (c == '\a') {
    if (bell_) bell_();
  }
}

void Video::Print(std::string_view utf8) {
  // Line breaks are taken from the UTF-8 side, so that the glyphs of the
  // control range (U+25D9 is byte 0Ah) are printed as glyphs.
  std::size_t start = 0;
  // Runs one step past the end so that the last piece is printed without a closing break. For
  // "ab\ncd", index 2 prints "ab" and breaks the line, and index 5 prints "cd". Cutting at these
  // bytes cannot split a character, as UTF-8 sequences of several bytes hold no byte below 80h.
  for (std::size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && utf8[i] != '\n' && utf8[i] != '\r' && utf8[i] != '\a') continue;
    if (i > start)
      for (const char c : Utf8ToCp437(utf8.substr(start, i - start)))
        PrintGlyph(static_cast<std::uint8_t>(c));
    if (i < utf8.size()) PrintControl(utf8[i]);
    start = i + 1;
  }
}

void Video::PrintAt(int row, int column, std::string_view utf8) {
  Locate(row, column);
  Print(utf8);
}

void Video::PrintBytes(std::string_view cp437) {
  std::size_t i = 0;
  while (i < cp437.size()) {
    const char c = cp437[i];
    if (c == '\n' || c == '\r' || c == '\a') {
      PrintControl(c);
      ++i;
      continue;
    }
    CursorPos& at = cursors_[0];
    if (print_wrap_pending_ || at.row < 1 || at.column < 1 || at.column > kColumns) {
      PrintGlyph(static_cast<std::uint8_t>(c));
      ++i;
      continue;
    }
    // The glyphs up to the next control or the end of the row, written
    // straight into the row as PrintGlyph would write them one by one.
    const std::size_t room = static_cast<std::size_t>(kColumns - at.column + 1);
    std::size_t run = std::min(room, cp437.size() - i);
    if (HasControl(cp437.data() + i + 1, run - 1)) {
      std::size_t plain = 1;
      while (plain < run) {
        const char next = cp437[i + plain];
        if (next == '\n' || next == '\r' || next == '\a') break;
        ++plain;
      }
      run = plain;
    }
    const std::uint8_t attr = TextAttr();
    const std::size_t offset = CellOffset(at.row, at.column);
    const std::size_t cells = std::min(run, (kTextMemorySize - std::min(offset, kTextMemorySize)) / 2);
    WriteGlyphRun(text_.data() + offset, cp437.data() + i, cells, attr);
    at.column += static_cast<int>(run);
    if (at.column > kColumns) {
      at.column = kColumns;
      print_wrap_pending_ = true;
    }
    Touch();
    i += run;
  }
}

void Video::ClearScreen() {
  const std::uint8_t attr = TextAttr();
  for (int row = 1; row <= Rows(); ++row)
    for (int column = 1; column <= kColumns; ++column) WriteCell(row, column, kBlank, attr);
  std::fill(pixels_.begin(), pixels_.end(), 0);
  // Also cancels an owed wrap, so the next text starts on row 1.
  SetCursor(0, 1, 1);
  Touch();
}

int Video::GraphicsWidth() const {
  switch (mode_) {
    case VideoMode::Graphics640x480:
      return 640;
    case VideoMode::Graphics320x200:
      return 320;
    default:
      return 0;
  }
}

int Video::GraphicsHeight() const {
  switch (mode_) {
    case VideoMode::Graphics640x480:
      return 480;
    case VideoMode::Graphics320x200:
      return 200;
    default:
      return 0;
  }
}

void Video::PutPixel(int x, int y, std::uint8_t colour) {
  // In text modes the width and height are 0, so this test rejects every point and the empty
  // buffer is never indexed.
  if (x < 0 || y < 0 || x >= GraphicsWidth() || y >= GraphicsHeight()) return;
  // Colours wrap to the mode's range: 5 is stored as 1 in the four-colour mode and as 5 in the
  // other.
  const std::uint8_t mask = mode_ == VideoMode::Graphics320x200 ? 3 : 15;
  std::uint8_t& pixel = pixels_[static_cast<std::size_t>(y) * GraphicsWidth() + x];
  if (pixel == (colour & mask)) return;
  pixel = colour & mask;
  Touch();
}

std::uint8_t Video::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= GraphicsWidth() || y >= GraphicsHeight()) return 0;
  return pixels_[static_cast<std::size_t>(y) * GraphicsWidth() + x];
}

std::uint32_t Video::PaletteRgb(std::uint8_t index) const {
  if (mode_ == VideoMode::Graphics320x200) return kFourColourPalette[index & 3];
  return kVgaPalette[index & 15];
}

std::uint8_t Video::InPort(std::uint16_t port) {
  // 3D4h + 6 is 3DAh, the status port. Reads alternate between 09h and 00h, so a loop waiting for
  // either level of a bit ends by its second read.
  if (port == CrtBasePort() + 6) {
    // Bit 0 (display enable) and bit 3 (vertical retrace) flip on every read.
    status_toggle_ ^= 0x09;
    return status_toggle_;
  }
  return 0xFF;
}

void Video::OutPort(std::uint16_t /*port*/, std::uint8_t /*value*/) {}

void AppendNumberText(std::string& text, double value) {
  const double magnitude = std::fabs(value);
  char buffer[64];
  text += value < 0 ? '-' : ' ';
  // Whole numbers exactly, without the library's floating-point printing
  // (the cast back tells a whole number without a call to floor).
  const auto whole = magnitude < 1e15 ? static_cast<std::uint64_t>(magnitude) : 0;
  if (magnitude < 1e15 && static_cast<double>(whole) == magnitude) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole);
    text.append(buffer, result.ptr);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.7G", magnitude);
    std::string_view digits = buffer;
    // BASIC writes fractions without the leading zero (.5).
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.remove_prefix(1);
    text += digits;
  }
  text += ' ';
}

std::string NumberText(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

}  // namespace fx
