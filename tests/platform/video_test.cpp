#include "platform/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/presenter.h"
#include "platform/testing.h"

namespace fx {
namespace {

// A cell is two bytes, a row 160 and a page 4096, so the offset is (row - 1) * 160 + (column - 1)
// * 2 + page * 4096. Row 6, column 65 gives 800 + 128 = 928. Rows above 50 follow the same sum.
TEST(Video, CellOffsets) {
  struct Case {
    int row, column, page;
    std::size_t offset;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, 0},      {1, 2, 0, 2},    {2, 1, 0, 160},  {50, 80, 0, 7998}, {51, 1, 0, 8000},
      {54, 80, 0, 8638}, {1, 1, 1, 4096}, {6, 65, 0, 928}, {1, 1, 7, 28672},  {25, 80, 0, 3998},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellOffset(c.row, c.column, c.page), c.offset)
        << c.row << "," << c.column << " page " << c.page;
}

TEST(Video, CellsLandAtTheirOffsetsAndWritesOutsideAreDropped) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  video.WriteCell(6, 65, 'X', 0x1F);
  EXPECT_EQ(video.Peek(928), 'X');
  EXPECT_EQ(video.Peek(929), 0x1F);
  EXPECT_EQ(video.CharAt(6, 65), 'X');
  // Pages are 4096 bytes apart, but 50 rows take 8000, so page 1 starts inside the visible part of
  // page 0, at row 26, column 49.
  video.WriteCell(1, 1, 'P', 0x07, 1);  // page 1
  EXPECT_EQ(video.Peek(4096), 'P');
  EXPECT_EQ(video.CharAt(1, 1), ' ');

  // Past the 32 KiB and before the start: dropped, no crash, memory intact.
  const auto before = video.TextMemory();
  video.WriteCell(300, 1, 'Z', 0x4F);
  // Page 8 begins at 8 * 4096 = 32768, the first byte past the memory.
  video.WriteCell(1, 1, 'Z', 0x4F, 8);
  // Row 0 works out at -160 and column 0 on the next line at -2. A negative offset has to be
  // caught before it is used as an unsigned index.
  video.WriteCell(0, 1, 'Z', 0x4F);
  video.WriteCell(1, 0, 'Z', 0x4F);
  video.WriteCell(-5, -5, 'Z', 0x4F, -1);
  video.Poke(kTextMemorySize, 'Z');
  // The largest size_t: a bounds check that adds to the offset before comparing would wrap round
  // to a small number and let it through.
  video.Poke(static_cast<std::size_t>(-1), 'Z');
  video.WriteAttr(1000, 80, 0x4F);
  EXPECT_EQ(video.TextMemory(), before);
  EXPECT_EQ(video.Peek(kTextMemorySize + 10), 0);

  // The last cell of the memory is reachable.
  video.Poke(kTextMemorySize - 1, 0x5A);
  EXPECT_EQ(video.Peek(kTextMemorySize - 1), 0x5A);
}

// Row 51 starts at byte 8000, just after the 50 visible rows. It keeps what is written to it, but
// the formatted screen stops at row 50.
TEST(Video, RowsPastTheLastAreMemoryButNotShown) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  for (int row = 1; row <= 54; ++row)
    for (int column = 1; column <= 80; ++column) video.WriteAttr(row, column, 0x90);
  video.WriteCell(51, 1, 'H', 0x90);
  EXPECT_EQ(video.CharAt(51, 1), 'H');
  const Screen screen = ParseScreens(FormatHeadlessScreen(video, ScreenReason::Key, 1)).front();
  EXPECT_EQ(screen.rows.size(), 50u);
  EXPECT_EQ(screen.attributes.size(), 50u);
  EXPECT_EQ(screen.Attr(50, 80), 0x90u);
}

// Each pass dirties the cells, a distant page, the cursor and its shape before the mode change, so
// a value left over from the old mode shows up. Page 3 starts at byte 12288, beyond the visible
// 8000, so clearing just the screen would not be enough.
TEST(Video, SettingAModeClearsTheScreen) {
  const std::vector<std::pair<VideoMode, int>> modes = {
      {VideoMode::Text80x25, 25},
      {VideoMode::Text80x50, 50},
      {VideoMode::Graphics640x480, 30},
      {VideoMode::Graphics320x200, 25},
  };
  for (const auto& [mode, rows] : modes) {
    Video video;
    video.SetMode(VideoMode::Text80x50);
    video.WriteCell(10, 10, 'A', 0x4E);
    video.WriteCell(1, 1, 'B', 0x4E, 3);
    video.SetCursor(0, 20, 30);
    video.SetCursorShape(kCursorHidden);
    video.SetMode(mode);
    EXPECT_EQ(video.Mode(), mode);
    EXPECT_EQ(video.Rows(), rows);
    EXPECT_EQ(video.CharAt(10, 10), ' ');
    EXPECT_EQ(video.AttrAt(10, 10), 0x07);
    EXPECT_EQ(video.CharAt(1, 1, 3), ' ');
    EXPECT_EQ(video.Cursor(0).row, 1);
    EXPECT_EQ(video.Cursor(0).column, 1);
    EXPECT_EQ(video.CursorShape(), kCursorUnderline);
    // ASSERT leaves the test at the first wrong pixel instead of reporting up to 307200 of them.
    for (const std::uint8_t pixel : video.Pixels()) ASSERT_EQ(pixel, 0);
  }
}

TEST(Video, GraphicsFramebuffers) {
  Video video;
  video.SetMode(VideoMode::Graphics640x480);
  EXPECT_EQ(video.GraphicsWidth(), 640);
  EXPECT_EQ(video.GraphicsHeight(), 480);
  EXPECT_EQ(video.Pixels().size(), 640u * 480u);
  video.PutPixel(639, 479, 14);
  video.PutPixel(640, 0, 14);  // outside: dropped
  video.PutPixel(-1, 0, 14);
  EXPECT_EQ(video.GetPixel(639, 479), 14);
  EXPECT_EQ(video.PaletteRgb(1), 0x0000AAu);
  EXPECT_EQ(video.PaletteRgb(14), 0xFFFF55u);

  // The palette goes with the mode: after this change the same PaletteRgb call answers for the
  // four-colour set, where 3 is white.
  video.SetMode(VideoMode::Graphics320x200);
  EXPECT_EQ(video.Pixels().size(), 320u * 200u);
  video.PutPixel(5, 5, 7);  // four colours: 7 is 3
  EXPECT_EQ(video.GetPixel(5, 5), 3);
  EXPECT_EQ(video.PaletteRgb(0), 0x000000u);
  EXPECT_EQ(video.PaletteRgb(3), 0xFFFFFFu);
  video.ClearScreen();
  EXPECT_EQ(video.GetPixel(5, 5), 0);
}

TEST(Video, CursorPositionAndShapePerPage) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  // SetCursor takes the page first, whereas WriteCell takes it last. The shape has no page
  // argument: one value serves them all.
  video.SetCursor(0, 17, 4);
  video.SetCursor(2, 3, 9);
  EXPECT_EQ(video.Cursor(0).row, 17);
  EXPECT_EQ(video.Cursor(0).column, 4);
  EXPECT_EQ(video.Cursor(2).row, 3);
  EXPECT_EQ(video.Cursor(2).column, 9);
  for (const std::uint16_t shape :
       {kCursorBlock, kCursorHidden, kCursorMonoInsert, kCursorUnderline}) {
    video.SetCursorShape(shape);
    EXPECT_EQ(video.CursorShape(), shape);
  }
}

TEST(Video, ScrollWindowUpOrClearIt) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  for (int row = 1; row <= 5; ++row)
    video.WriteCell(row, 3, static_cast<std::uint8_t>('0' + row), 0x1E);
  // The arguments are lines, fill attribute, then top, left, bottom and right, both ends included.
  // Rows 4 and 5 move to 2 and 3, and the two rows freed at the bottom become blanks in 0x4F.
  video.ScrollUp(2, 0x4F, 2, 2, 5, 4);
  EXPECT_EQ(video.CharAt(1, 3), '1');  // outside the window
  EXPECT_EQ(video.CharAt(2, 3), '4');
  EXPECT_EQ(video.CharAt(3, 3), '5');
  EXPECT_EQ(video.CharAt(4, 3), ' ');
  EXPECT_EQ(video.AttrAt(4, 3), 0x4F);
  EXPECT_EQ(video.AttrAt(5, 2), 0x4F);
  EXPECT_EQ(video.AttrAt(5, 5), 0x07);  // right of the window
  // Lines 0 clears the window: the field editor's one-row clear.
  video.ScrollUp(0, 0x0F, 1, 1, 1, 10);
  EXPECT_EQ(video.CharAt(1, 3), ' ');
  EXPECT_EQ(video.AttrAt(1, 10), 0x0F);
  EXPECT_EQ(video.AttrAt(1, 11), 0x07);
}

TEST(Video, WriteCharAttrRepeatsAndLeavesTheCursor) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  video.SetCursor(0, 10, 79);
  // Four cells from column 79 are 79 and 80 of row 10, then 1 and 2 of row 11, because the rows
  // follow one another in memory.
  video.WriteCharAttr(0xCD, 0x03, 4);
  EXPECT_EQ(video.CharAt(10, 79), 0xCD);
  EXPECT_EQ(video.CharAt(10, 80), 0xCD);
  EXPECT_EQ(video.CharAt(11, 1), 0xCD);  // runs on in memory
  EXPECT_EQ(video.AttrAt(11, 2), 0x03);
  EXPECT_EQ(video.CharAt(11, 3), ' ');
  EXPECT_EQ(video.Cursor(0).row, 10);
  EXPECT_EQ(video.Cursor(0).column, 79);
}

TEST(Video, TeletypeKeepsAttributesMovesAndBeeps) {
  Video video;
  int bells = 0;
  // Set before the mode change on purpose of the order below: the handler has to survive SetMode
  // for the bell to be counted.
  video.SetBellHandler([&] { ++bells; });
  video.SetMode(VideoMode::Text80x50);
  video.WriteAttr(5, 10, 0x4E);
  video.SetCursor(0, 5, 10);
  video.Teletype('A');
  EXPECT_EQ(video.CharAt(5, 10), 'A');
  EXPECT_EQ(video.AttrAt(5, 10), 0x4E);
  EXPECT_EQ(video.Cursor(0).column, 11);
  video.Teletype(0x07);
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(video.Cursor(0).column, 11);
  video.Teletype(0x08);
  EXPECT_EQ(video.Cursor(0).column, 10);
  video.Teletype('\r');
  video.Teletype('\n');
  EXPECT_EQ(video.Cursor(0).row, 6);
  EXPECT_EQ(video.Cursor(0).column, 1);

  // At the end of the last row the page scrolls up one row.
  video.WriteCell(1, 1, 'T', 0x07);
  video.WriteCell(2, 1, 'S', 0x07);
  // Z is written at row 50, column 80, and the cursor wraps at once. The scroll then carries Z to
  // row 49 and puts S over T in row 1. Print, by contrast, puts the wrap off until more text
  // comes.
  video.SetCursor(0, 50, 80);
  video.Teletype('Z');
  EXPECT_EQ(video.Cursor(0).row, 50);
  EXPECT_EQ(video.Cursor(0).column, 1);
  EXPECT_EQ(video.CharAt(1, 1), 'S');
  EXPECT_EQ(video.CharAt(49, 80), 'Z');
  EXPECT_EQ(video.CharAt(50, 80), ' ');
}

TEST(Video, PrintedTextInTheCurrentColour) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  // Colours 0 to 15 are the attribute itself. From 16 on, 16 is taken off and the blink bit 0x80
  // set: 20 gives 4 + 0x80 = 0x84.
  const std::vector<std::pair<int, std::uint8_t>> colours = {
      {3, 0x03}, {15, 0x0F}, {20, 0x84}, {31, 0x8F}, {16, 0x80}, {0, 0x00},
  };
  for (const auto& [colour, attr] : colours) {
    video.SetTextColor(colour);
    EXPECT_EQ(video.TextAttr(), attr) << colour;
  }
  video.SetTextColor(14);
  // The text is UTF-8 but takes one cell per character, not per byte: ten characters from column
  // 19 leave the cursor at 29.
  video.PrintAt(7, 19, "Hora: ¿sí?");
  EXPECT_EQ(video.CharAt(7, 19), 'H');
  EXPECT_EQ(video.CharAt(7, 25), 0xA8);  // ¿
  EXPECT_EQ(video.CharAt(7, 27), 0xA1);  // í
  EXPECT_EQ(video.AttrAt(7, 28), 0x0E);
  EXPECT_EQ(video.Cursor(0).row, 7);
  EXPECT_EQ(video.Cursor(0).column, 29);
  video.Print("\nX");
  EXPECT_EQ(video.CharAt(8, 1), 'X');
  // Glyphs of the control range print as glyphs.
  video.PrintAt(9, 1, "◙♪");
  // These codes equal line feed and carriage return, so Print has to tell line breaks from glyphs
  // before the text is converted to code page bytes.
  EXPECT_EQ(video.CharAt(9, 1), 0x0A);
  EXPECT_EQ(video.CharAt(9, 2), 0x0D);
}

TEST(Video, PrintingTheLastCellDoesNotScroll) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  video.WriteCell(1, 1, 'T', 0x07);
  // The b fills the last cell and the wrap stays pending, which lets a program draw the bottom
  // right corner without losing row 1.
  video.PrintAt(50, 79, "ab");
  EXPECT_EQ(video.CharAt(50, 80), 'b');
  EXPECT_EQ(video.CharAt(1, 1), 'T');
  video.Print("c");  // more text: now it wraps and scrolls
  EXPECT_EQ(video.CharAt(49, 80), 'b');
  EXPECT_EQ(video.CharAt(50, 1), 'c');
  // A full row followed by a line break moves down one row, not two.
  video.PrintAt(10, 1, std::string(80, '-') + "\nz");
  // The 80 dashes leave a wrap pending and the line break uses it up. Wrapping early would put z
  // on row 12.
  EXPECT_EQ(video.CharAt(11, 1), 'z');
}

// PrintBytes takes a row's glyphs in one go; it must leave memory, cursor
// and the pending wrap exactly as printing them one by one does (Print of
// the same text), at the row's end, the screen's end, around controls and
// from places outside the screen.
TEST(Video, PrintBytesAsPrintingGlyphByGlyph) {
  struct Case {
    int row, column;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {3, 31, "ARKANOID 0000012"},
      {3, 75, "0123456789"},                  // past column 80: wraps
      {7, 80, "xy"},                          // starts on the last column
      {50, 70, std::string(30, 'z')},         // the end of the screen: scrolls
      {50, 79, "ab"},                         // the last cell: no scroll yet
      {10, 1, std::string(80, '-') + "\nz"},  // a full row, then a line break
      {12, 5, "ab\rcd\ae\nf\x01\x1F\xFF"},    // controls and control-range glyphs
      {14, 3, "abcdefghijklmn\r"},             // runs of 8 to 15 glyphs, a control last
      {15, 3, "abcdefgh\aij"},
      {16, 3, "ABCDEFGHIJKLMNO"},
      {60, 1, "off screen"},                  // memory past the visible rows
      {205, 70, std::string(40, 'q')},        // past the end of the memory
      {0, 1, "row 0"},
      {5, 0, "column 0"},
      {5, 85, "past column 80"},
  };
  for (const Case& c : cases) {
    Video by_bytes;
    Video by_glyphs;
    for (Video* video : {&by_bytes, &by_glyphs}) {
      video->SetMode(VideoMode::Text80x50);
      video->SetTextColor(13);
      video->Locate(c.row, c.column);
    }
    by_bytes.PrintBytes(c.bytes);
    by_glyphs.Print(Cp437ToUtf8Text(c.bytes));
    // One more glyph shows whether a wrap was pending.
    by_bytes.PrintBytes("#");
    by_glyphs.Print("#");
    const std::string where = std::to_string(c.row) + "," + std::to_string(c.column) + " \"" +
                              c.bytes.substr(0, 20) + "\"";
    EXPECT_TRUE(by_bytes.TextMemory() == by_glyphs.TextMemory()) << where;
    EXPECT_EQ(by_bytes.Cursor(0).row, by_glyphs.Cursor(0).row) << where;
    EXPECT_EQ(by_bytes.Cursor(0).column, by_glyphs.Cursor(0).column) << where;
  }
}

// PutGlyphs writes a run of plain glyphs as printing them would, and
// refuses (writing nothing) a run holding a control or not fitting the row:
// every length up to 41 (one past the 40 cells from column 41), with a
// control at every place.
TEST(Video, PutGlyphsAsPrintingOrNothing) {
  for (std::size_t length = 1; length <= 41; ++length) {
    for (std::size_t control_at = 0; control_at <= length; ++control_at) {
      for (char control : {'\n', '\r', '\a'}) {
        std::string glyphs;
        for (std::size_t k = 0; k < length; ++k) glyphs += static_cast<char>('A' + k % 26);
        if (control_at < length) glyphs[control_at] = control;
        Video put, printed;
        for (Video* video : {&put, &printed}) video->SetMode(VideoMode::Text80x50);
        const bool plain = control_at == length;
        const std::string where = std::to_string(length) + " at " + std::to_string(control_at);
        EXPECT_EQ(put.PutGlyphs(7, 41, glyphs, 0x1E), plain && length <= 40) << where;
        if (plain && length <= 40) {
          printed.SetTextColor(14);
          printed.SetCursor(0, 7, 41);
          printed.PrintBytes(glyphs);
          // PrintBytes' colour 14 on black is 0x0E: compare the glyphs, then
          // the attributes apart.
          for (std::size_t k = 0; k < length; ++k) {
            EXPECT_EQ(put.CharAt(7, 41 + static_cast<int>(k)),
                      printed.CharAt(7, 41 + static_cast<int>(k))) << where;
            EXPECT_EQ(put.AttrAt(7, 41 + static_cast<int>(k)), 0x1E) << where;
          }
          // Nothing after the run.
          EXPECT_EQ(put.CharAt(7, 41 + static_cast<int>(length)),
                    printed.CharAt(7, 41 + static_cast<int>(length))) << where;
        } else {
          EXPECT_TRUE(put.TextMemory() == printed.TextMemory()) << where;
        }
      }
    }
  }
}

// Clears the visible rows in the current text colour, unlike SetMode, which also clears memory off
// the screen and goes back to 0x07.
TEST(Video, ClearScreenInTheTextColour) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  video.WriteCell(50, 80, 'Q', 0x1F);
  video.WriteCell(51, 1, 'R', 0x1F);
  video.SetTextColor(3);
  video.SetCursor(0, 9, 9);
  video.ClearScreen();
  EXPECT_EQ(video.CharAt(50, 80), ' ');
  EXPECT_EQ(video.AttrAt(50, 80), 0x03);
  EXPECT_EQ(video.CharAt(51, 1), 'R');  // off the screen, not cleared
  EXPECT_EQ(video.Cursor(0).row, 1);
  EXPECT_EQ(video.Cursor(0).column, 1);
}

TEST(Video, BiosValuesAndPorts) {
  // No mode is set here: the values have to hold for a newly built Video.
  Video video;
  EXPECT_EQ(video.EquipmentWord() & 0x30, 0x20);  // colour, not monochrome
  EXPECT_EQ(video.BiosColumns(), 80);
  EXPECT_EQ(video.VideoStateColumns(), 80);
  EXPECT_EQ(video.CrtBasePort(), 0x3D4);
  // A retrace wait (bit 0 clear, then set) ends within a few reads.
  const std::uint16_t status = video.CrtBasePort() + 6;
  // Both loops share this counter, so ten is the limit for the whole wait. A status bit that never
  // changes fails the check below instead of hanging the test.
  int reads = 0;
  while ((video.InPort(status) & 1) != 0 && reads < 10) ++reads;
  while ((video.InPort(status) & 1) == 0 && reads < 10) ++reads;
  EXPECT_LT(reads, 10);
  video.OutPort(video.CrtBasePort() + 4, video.CrtModeControl() & ~0x08);  // picture off: no effect
  video.OutPort(video.CrtBasePort() + 4, video.CrtModeControl() | 0x08);
}

// Writing what a cell already holds leaves the counter alone, while a cursor move counts as a
// change. The size of the step is left open, hence GT.
TEST(Video, GenerationMovesOnVisibleChanges) {
  Video video;
  video.SetMode(VideoMode::Text80x50);
  const std::uint64_t start = video.Generation();
  video.WriteCell(1, 1, ' ', 0x07);  // same as before
  EXPECT_EQ(video.Generation(), start);
  video.WriteCell(1, 1, 'x', 0x07);
  EXPECT_GT(video.Generation(), start);
  const std::uint64_t after_write = video.Generation();
  video.SetCursor(0, 2, 2);
  EXPECT_GT(video.Generation(), after_write);
}

TEST(NumberText, ScreenFormOfNumbers) {
  const std::vector<std::pair<double, std::string>> cases = {
      {5, " 5 "},          {-5, "-5 "},   {0, " 0 "},       {123, " 123 "}, {65535, " 65535 "},
      {-32768, "-32768 "}, {0.5, " .5 "}, {2.25, " 2.25 "}, {-0.5, "-.5 "}, {1234567, " 1234567 "},
      {999999999999999, " 999999999999999 "}, {-0.0, " 0 "},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
}

}  // namespace
}  // namespace fx
