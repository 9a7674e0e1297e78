// The text-window kit that FXSTATS draws with: positions from 0, cells off
// the screen dropped, windows refused rather than drawn in part.
#include <gtest/gtest.h>

#include <string>

#include "platform/cxl.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"

namespace fx {
namespace {

// A screen of 'x' in attribute 70h, so every cell the kit writes shows.
class TextWindowKit : public ::testing::Test {
 protected:
  void SetUp() override {
    cxl::videoinit();
    cxl::setlines(50);
    cxl::fill_(0, 0, 49, 79, 'x', 0x70);
  }
  Screen Now() const { return machine_.Now(); }
  // A cell from 0.
  std::string Char(int row, int column) const { return Now().Text(row + 1, column + 1, 1); }
  unsigned Attr(int row, int column) const { return Now().Attr(row + 1, column + 1); }

  TestMachine machine_;
};

TEST_F(TextWindowKit, WindowBorderInteriorAndShadow) {
  ASSERT_EQ(cxl::wopen(2, 3, 5, 10, cxl::kDoubleBox, 0x0C, 0x04), 1);
  ASSERT_TRUE(cxl::wshadow(0x00));
  const Screen s = Now();
  EXPECT_EQ(s.Text(3, 4, 8), "╔══════╗");
  EXPECT_EQ(s.Text(4, 4, 8), "║      ║");
  EXPECT_EQ(s.Text(6, 4, 8), "╚══════╝");
  EXPECT_EQ(Attr(2, 3), 0x0Cu);
  EXPECT_EQ(Attr(3, 4), 0x04u);
  EXPECT_EQ(Attr(3, 10), 0x0Cu);
  // Shadow: columns 11-12 from row 3 to row 6, row 6 from column 5 on; the
  // characters under it stay.
  const struct {
    int row, column;
    unsigned attr;
  } cells[] = {
      {2, 11, 0x70}, {3, 11, 0x00}, {3, 12, 0x00}, {6, 12, 0x00}, {6, 13, 0x70},
      {7, 11, 0x70}, {6, 4, 0x70},  {6, 5, 0x00},  {6, 10, 0x00},
  };
  for (const auto& cell : cells) {
    EXPECT_EQ(Attr(cell.row, cell.column), cell.attr) << cell.row << "," << cell.column;
  }
  EXPECT_EQ(Char(3, 11), "x");
  EXPECT_EQ(Char(6, 5), "x");
}

TEST_F(TextWindowKit, WindowsThatCannotBeDrawnWholeAreRefused) {
  const struct {
    int top, left, bottom, right, box_type;
  } cases[] = {
      {0, 0, 50, 10, cxl::kDoubleBox},  // below the 50 rows
      {0, 70, 5, 80, cxl::kDoubleBox},  // past column 79
      {-1, 0, 5, 10, cxl::kDoubleBox},
      {5, 5, 5, 10, cxl::kDoubleBox},  // no room for the border
      {5, 5, 8, 5, cxl::kDoubleBox},
      {2, 2, 6, 9, 0},  // a box type the kit does not draw
      {2, 2, 6, 9, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cxl::wopen(c.top, c.left, c.bottom, c.right, c.box_type, 0x0C, 0x04), 0)
        << c.top << "," << c.left << "," << c.bottom << "," << c.right << " type " << c.box_type;
  }
  EXPECT_EQ(Now().rows, std::vector<std::string>(50, std::string(80, 'x')));
  EXPECT_FALSE(cxl::wshadow(0));  // still no window
  EXPECT_FALSE(cxl::wmessage("T", cxl::kTopBorder, 2, 0x0E));
}

TEST_F(TextWindowKit, BorderTitlesOnTheActiveWindow) {
  ASSERT_EQ(cxl::wopen(0, 0, 4, 20, cxl::kDoubleBox, 0x0C, 0x04), 1);
  ASSERT_EQ(cxl::wopen(10, 4, 17, 30, cxl::kDoubleBox, 0x0C, 0x04), 2);
  EXPECT_TRUE(cxl::wmessage("[ Año ]", cxl::kTopBorder, 2, 0x0E));
  EXPECT_TRUE(cxl::wmessage("abajo", cxl::kBottomBorder, 1, 0x0E));
  const Screen s = Now();
  EXPECT_EQ(s.Text(11, 5, 10), "╔═[ Año ]═");
  EXPECT_EQ(Attr(10, 6), 0x0Eu);
  EXPECT_EQ(Attr(10, 12), 0x0Eu);
  EXPECT_EQ(Attr(10, 13), 0x0Cu);
  EXPECT_EQ(s.Text(18, 5, 7), "╚abajo═");
  EXPECT_EQ(s.Text(1, 1, 5), "╔════");  // the first window is untouched

  // A title must leave both corners alone: 25 cells lie between them.
  EXPECT_TRUE(cxl::wmessage(std::string(24, 'a'), cxl::kTopBorder, 2, 0x0E));
  EXPECT_FALSE(cxl::wmessage(std::string(25, 'b'), cxl::kTopBorder, 2, 0x0E));
  EXPECT_FALSE(cxl::wmessage("c", cxl::kTopBorder, 0, 0x0E));
  EXPECT_FALSE(cxl::wmessage("d", 2, 2, 0x0E));
  EXPECT_EQ(Now().Text(11, 5, 27), "╔═" + std::string(24, 'a') + "╗");
}

TEST_F(TextWindowKit, StringsAndFillsStayOnTheScreen) {
  cxl::prints(3, 75, 0x0F, "Nº 12345");  // runs past column 79
  cxl::prints(-1, 0, 0x0F, "above");
  cxl::prints(50, 0, 0x0F, "below");
  cxl::fill_(48, 78, 51, 81, 219, 0x01);  // rows 50-51, columns 80-81 are off the screen
  const Screen s = Now();
  EXPECT_EQ(s.Text(4, 76, 5), "Nº 12");
  EXPECT_EQ(s.Text(5, 1, 3), "xxx");  // nothing wrapped onto the next row
  EXPECT_EQ(s.Text(49, 79, 2), "██");
  EXPECT_EQ(s.Text(50, 79, 2), "██");
  EXPECT_EQ(s.Text(49, 78, 1), "x");
  EXPECT_EQ(Attr(49, 79), 0x01u);
  // Video memory past the 50 rows is left as the mode set made it.
  for (std::size_t offset = 2 * 80 * 50; offset < 2 * 80 * 53; offset += 2) {
    EXPECT_EQ(Pc().video().Peek(offset), 0x20) << offset;
    EXPECT_EQ(Pc().video().Peek(offset + 1), 0x07) << offset;
  }
}

TEST_F(TextWindowKit, ClearAndLineModes) {
  cxl::clrscrn();
  EXPECT_EQ(Now().rows, std::vector<std::string>(50, std::string(80, ' ')));
  EXPECT_EQ(Attr(49, 79), 0x07u);
  EXPECT_FALSE(cxl::setlines(43));
  EXPECT_EQ(Pc().video().Mode(), VideoMode::Text80x50);
  EXPECT_TRUE(cxl::setlines(25));
  EXPECT_EQ(Pc().video().Mode(), VideoMode::Text80x25);
}

TEST_F(TextWindowKit, HiddenCursorComesBackWithItsShape) {
  Pc().video().SetCursorShape(kCursorBlock);
  cxl::videoinit();
  cxl::hidecur();
  cxl::hidecur();  // twice: the shape to come back is still the block
  EXPECT_EQ(Pc().video().CursorShape(), kCursorHidden);
  cxl::setlines(50);  // a mode set keeps a hidden cursor hidden
  EXPECT_EQ(Pc().video().CursorShape(), kCursorHidden);
  cxl::showcur();
  EXPECT_EQ(Pc().video().CursorShape(), kCursorBlock);
  cxl::showcur();
  EXPECT_EQ(Pc().video().CursorShape(), kCursorBlock);
}

TEST(TextWindowKitNumbers, IntegersRightAligned) {
  const struct {
    std::int64_t value;
    int width;
    std::string text;
  } cases[] = {
      {0, 5, "    0"},     {812, 5, "  812"},     {40000, 5, "40000"},
      {99999, 5, "99999"}, {100000, 5, "100000"}, {4294967296, 5, "4294967296"},
      {-12, 5, "  -12"},   {7, 1, "7"},           {7, 0, "7"},
  };
  for (const auto& c : cases) {
    std::string text = "old";
    EXPECT_EQ(cxl::cvtic(text, c.value, c.width), c.text) << c.value << " width " << c.width;
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace fx
