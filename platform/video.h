// The colour VGA of the emulated PC: text video memory, display modes, the
// BIOS video services and the few BIOS data-area values and ports that the
// toolbox reads. Positions given to these functions are (row, column) from 1,
// as the programs count them; the BIOS's own zero-based numbering stays inside.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fx {

enum class VideoMode : std::uint8_t {
  Text80x25,        // "MODE CO80"
  Text80x50,        // every program's screen
  Graphics640x480,  // 16 colours
  Graphics320x200,  // 4 colours
};

inline constexpr std::size_t kTextMemorySize = 32 * 1024;
inline constexpr int kColumns = 80;
inline constexpr int kPageBytes = 4096;

// Cursor shapes as start and end scan lines.
inline constexpr std::uint16_t kCursorUnderline = 0x0607;
inline constexpr std::uint16_t kCursorBlock = 0x0407;
inline constexpr std::uint16_t kCursorHidden = 0x0B0C;  // below the 8-line cell
inline constexpr std::uint16_t kCursorMonoInsert = 0x090C;

// Byte offset of cell (row, column) of a page in the text video memory.
constexpr std::size_t CellOffset(int row, int column, int page = 0) {
  return static_cast<std::size_t>(((row - 1) * kColumns + (column - 1)) * 2 + kPageBytes * page);
}

struct CursorPos {
  int row = 1;
  int column = 1;
};

class Video {
 public:
  Video();

  // Raw text memory. A write outside the 32 KiB is dropped; a read there gives 0.
  std::uint8_t Peek(std::size_t offset) const;
  void Poke(std::size_t offset, std::uint8_t value);
  std::uint8_t CharAt(int row, int column, int page = 0) const;
  std::uint8_t AttrAt(int row, int column, int page = 0) const;
  void WriteCell(int row, int column, std::uint8_t ch, std::uint8_t attr, int page = 0);
  void WriteAttr(int row, int column, std::uint8_t attr, int page = 0);
  const std::array<std::uint8_t, kTextMemorySize>& TextMemory() const { return text_; }
  // `count` cells from the cell at `offset` (its character byte), as Poke
  // would write them one by one: characters and attributes, or attributes
  // alone. Cells past the end of the memory are dropped.
  void FillCells(std::size_t offset, std::size_t count, std::uint8_t ch, std::uint8_t attr);
  void FillAttrs(std::size_t offset, std::size_t count, std::uint8_t attr);
  // Bytes of the text memory from `offset` on, as Poke would write them one
  // by one (a copy of memory read with TextMemory); those past its end are
  // dropped.
  void WriteMemory(std::size_t offset, std::span<const std::uint8_t> bytes);
  // Code page 437 glyphs into the cells of one row from (row, column) on,
  // in the attribute, as printing them there would leave the cells; the
  // cursor and the text colour stay as they are. False, writing nothing,
  // when the text holds a control that printing acts on or does not fit in
  // the row.
  bool PutGlyphs(int row, int column, std::string_view cp437, std::uint8_t attr, int page = 0);

  // Setting a mode clears the screen (text cells to blank on attribute 07h,
  // graphics to colour 0) and homes the cursor.
  void SetMode(VideoMode mode);
  VideoMode Mode() const { return mode_; }
  bool IsTextMode() const;
  int Rows() const;  // 25 or 50 in text modes
  int Columns() const { return kColumns; }

  // BIOS services (INT 10h). Page is 0 to 7.
  void SetCursor(int page, int row, int column);  // function 02h
  CursorPos Cursor(int page = 0) const;           // function 03h
  void SetCursorShape(std::uint16_t shape);       // function 01h
  std::uint16_t CursorShape() const { return cursor_shape_; }
  // Function 06h: scrolls the window up by lines (0 clears it), filling with attr.
  void ScrollUp(int lines, std::uint8_t attr, int top, int left, int bottom, int right,
                int page = 0);
  // Function 09h: writes ch with attr count times from the cursor; the cursor stays.
  void WriteCharAttr(std::uint8_t ch, std::uint8_t attr, int count, int page = 0);
  // Function 0Eh: teletype. BEL beeps, CR, LF and BS move the cursor, other
  // bytes are written keeping the cell's attribute; scrolls at the last row.
  void Teletype(std::uint8_t ch, int page = 0);
  int VideoStateColumns() const { return kColumns; }  // function 0Fh

  // BIOS data area and ports.
  std::uint16_t EquipmentWord() const { return 0x0020; }  // colour 80x25 adapter
  std::uint16_t BiosColumns() const { return kColumns; }  // 0040:004A
  std::uint16_t CrtBasePort() const { return 0x3D4; }     // 0040:0063
  std::uint8_t CrtModeControl() const { return 0x29; }    // 0040:0065
  // The status port's retrace bit toggles on every read, so a retrace wait
  // ends at once; the mode-control port is accepted and has no effect.
  std::uint8_t InPort(std::uint16_t port);
  void OutPort(std::uint16_t port, std::uint8_t value);

  // Text output of the programs: a current colour (0-15 on black, 16-31
  // blinking), printed at the cursor of page 0. Text is UTF-8 and is converted
  // to code page 437 here. '\n' moves to the start of the next row.
  void SetTextColor(int colour) { text_colour_ = colour & 31; }
  int TextColor() const { return text_colour_; }
  std::uint8_t TextAttr() const { return AttrOfColour(text_colour_); }
  // Foreground on black; 16 to 31 are the blinking forms of 0 to 15.
  static constexpr std::uint8_t AttrOfColour(int colour) {
    return static_cast<std::uint8_t>((colour & 15) | ((colour & 31) >= 16 ? 0x80 : 0));
  }
  void Locate(int row, int column) { SetCursor(0, row, column); }
  void Print(std::string_view utf8);
  void PrintAt(int row, int column, std::string_view utf8);
  // Already code page 437; CR, LF and BEL act as in Print, other bytes are glyphs.
  void PrintBytes(std::string_view cp437);
  void ClearScreen();  // CLS: blank in the text colour, cursor home

  // Graphics modes: pixels are palette indexes.
  int GraphicsWidth() const;
  int GraphicsHeight() const;
  void PutPixel(int x, int y, std::uint8_t colour);
  std::uint8_t GetPixel(int x, int y) const;
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // 24-bit RGB of a palette index in the current mode.
  std::uint32_t PaletteRgb(std::uint8_t index) const;

  // Bumped on every visible change, so a presenter knows when to draw.
  std::uint64_t Generation() const { return generation_; }

  // What the bell character does (the machine makes it beep).
  void SetBellHandler(std::function<void()> handler) { bell_ = std::move(handler); }

 private:
  void Touch() { ++generation_; }
  void ScrollPageUp(int page);
  void PrintGlyph(std::uint8_t byte);
  void PrintControl(char c);
  void PrintNewLine();

  std::array<std::uint8_t, kTextMemorySize> text_{};
  std::vector<std::uint8_t> pixels_;
  VideoMode mode_ = VideoMode::Text80x25;
  std::array<CursorPos, 8> cursors_{};
  std::uint16_t cursor_shape_ = kCursorUnderline;
  int text_colour_ = 7;
  std::uint8_t status_toggle_ = 0;
  std::uint64_t generation_ = 1;
  bool print_wrap_pending_ = false;  // Print reached column 80 of a row
  std::function<void()> bell_;
};

// The screen form of a number: a blank for the sign ('-' when negative), the
// digits, and a trailing blank (" 5 ", "-5 ").
std::string NumberText(double value);
// The same, added to the end of `text` (no allocation once it has room).
void AppendNumberText(std::string& text, double value);

}  // namespace fx
