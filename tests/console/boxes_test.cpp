/*
 * Checks the shading, box, panel and menu routines cell by cell, and Caps Lock and the screen
 * reset, on an in-process test machine. The drawing tests make a ConsoleSession first, call a
 * routine, then read characters and attributes back from text memory through Pc(). Box and shade
 * tests start with FillPattern, so a cell left alone can be told from a drawn one. Menu tests go
 * through RunPick, which lets PickList read the session's key bytes and hands back its result and
 * the beeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/keys.h"
#include "tests/console/console_test_support.h"

namespace fx {
namespace {

using namespace test_keys;

// Fills the first 54 rows of page 0 with a known pattern, so that tests see
// which cells a routine touched.
void FillPattern() {
  // Neighbours in a row or column get different letters, so text moved by one cell shows up. No
  // test expects 0x5A from a drawing routine, so that attribute marks an untouched cell.
  for (int row = 1; row <= 54; ++row)
    for (int column = 1; column <= 80; ++column)
      Pc().video().WriteCell(row, column, static_cast<std::uint8_t>('a' + (row + column) % 26),
                             0x5A);
}

// The background counts with its low four bits only: 25 has low bits 9, so {1, 25} gives 9 * 16 +
// 1 = 145, as {1, 9} does. Foreground 31 goes in whole, and its bit 4 lands in the background
// half: 0x1F.
TEST(ColorAttr, ForegroundIsNotMasked) {
  struct Case {
    int fg, bg, expected;
  };
  const Case cases[] = {{31, 0, 31}, {1, 9, 145}, {0, 15, 240}, {4, 0, 4},
                        {15, 0, 15}, {3, 1, 19},  {1, 25, 145}};
  for (const Case& c : cases)
    EXPECT_EQ(ColorAttr(c.fg, c.bg), c.expected) << "ColorAttr(" << c.fg << ", " << c.bg << ")";
}

TEST(ShadeRect, KeepsCharactersAndClearsLowForegroundBits) {
  ConsoleSession session;
  struct Case {
    int attr;
    unsigned expected;
  };
  // The shade keeps attr & 0xF8: 145 is 0x91 and leaves 0x90, while 7 leaves 0. The pattern is
  // laid again for each case because the last shade overwrote its attributes.
  for (const Case c : {Case{145, 0x90}, Case{7, 0x00}, Case{0x1F, 0x18}, Case{0xFF, 0xF8}}) {
    FillPattern();
    ShadeRect(2, 3, 4, 6, c.attr, 0);
    // The loops reach one cell beyond the rectangle on every side, so a shade that is one row or
    // column too large fails.
    for (int row = 1; row <= 5; ++row) {
      for (int column = 1; column <= 7; ++column) {
        const bool inside = row >= 2 && row <= 4 && column >= 3 && column <= 6;
        EXPECT_EQ(Pc().video().CharAt(row, column), 'a' + (row + column) % 26);
        EXPECT_EQ(Pc().video().AttrAt(row, column), inside ? c.expected : 0x5Au)
            << "attr " << c.attr << " at " << row << "," << column;
      }
    }
  }
}

TEST(ShadeRect, WholeScreenAsTheProgramsShadeIt) {
  ConsoleSession session;
  FillPattern();
  ShadeRect(1, 1, 51, 80, ColorAttr(1, 9), 0);
  // ASSERT stops at the first wrong cell; a bad shade could otherwise report 51 * 80 = 4080
  // failures.
  for (int row = 1; row <= 51; ++row)
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(Pc().video().AttrAt(row, column), 0x90u) << row << "," << column;
  EXPECT_EQ(Pc().video().AttrAt(52, 1), 0x5Au);
}

TEST(DrawBox, ShadowStripsAndDoubleFrame) {
  ConsoleSession session;
  FillPattern();
  // The shadow is the box moved one row down and two columns right, here rows 4-12, columns 22-60,
  // and the box is drawn over it. Shadow attribute 7 goes through the same masking as in
  // ShadeRect, so it shows as 0x00.
  DrawBox(3, 20, 11, 58, 2, ColorAttr(14, 1), 7, 0);
  Video& video = Pc().video();
  EXPECT_EQ(CellBytes(3, 20, 39), "\xC9" + std::string(37, '\xCD') + "\xBB");
  for (int row = 4; row <= 10; ++row)
    EXPECT_EQ(CellBytes(row, 20, 39), "\xBA" + std::string(37, ' ') + "\xBA") << row;
  EXPECT_EQ(CellBytes(11, 20, 39), "\xC8" + std::string(37, '\xCD') + "\xBC");
  for (int row = 3; row <= 11; ++row)
    for (int column = 20; column <= 58; ++column)
      ASSERT_EQ(video.AttrAt(row, column), 0x1Eu) << row << "," << column;

  // What stays visible of the shadow: row 12, columns 22-60, and columns
  // 59-60, rows 4-12; the characters there are kept.
  for (int row = 1; row <= 13; ++row) {
    for (int column = 18; column <= 62; ++column) {
      if (row >= 3 && row <= 11 && column >= 20 && column <= 58) continue;
      const bool shadow = (row == 12 && column >= 22 && column <= 60) ||
                          (row >= 4 && row <= 12 && (column == 59 || column == 60));
      EXPECT_EQ(video.AttrAt(row, column), shadow ? 0x00u : 0x5Au) << row << "," << column;
      EXPECT_EQ(video.CharAt(row, column), 'a' + (row + column) % 26) << row << "," << column;
    }
  }
}

// Boxes at the edges of the memory: a shadow past column 80 runs on into
// the next row, as in the PC's memory; cells before the start or past the
// end of the memory are dropped.
TEST(DrawBox, AtTheEdgesOfTheMemory) {
  ConsoleSession session;
  Video& video = Pc().video();
  FillPattern();
  // The shadow covers rows 3-5, columns 72-82.
  DrawBox(2, 70, 4, 80, 1, 0x1F, 0x70, 0);
  EXPECT_EQ(CellBytes(2, 70, 11), "\xDA" + std::string(9, '\xC4') + "\xBF");
  // The shadow's columns 81 and 82 of rows 3 to 5 are columns 1 and 2 of
  // rows 4 to 6; the frame of row 4 is drawn after it.
  for (int row = 4; row <= 6; ++row) {
    EXPECT_EQ(video.AttrAt(row, 1), 0x70u) << row;
    EXPECT_EQ(video.AttrAt(row, 2), 0x70u) << row;
    EXPECT_EQ(video.AttrAt(row, 3), 0x5Au) << row;
  }
  EXPECT_EQ(video.AttrAt(5, 72), 0x70u);  // the bottom strip
  // This cell lies in both the shadow and the frame, so it shows that the frame is drawn last.
  EXPECT_EQ(video.AttrAt(4, 80), 0x1Fu);

  // A box from row 0: its top row is before the memory; the rest is drawn.
  FillPattern();
  DrawBox(0, 10, 3, 20, 2, 0x1F, 0x70, 0);
  EXPECT_EQ(CellBytes(1, 10, 11), "\xBA" + std::string(9, ' ') + "\xBA");
  EXPECT_EQ(CellBytes(3, 10, 11), "\xC8" + std::string(9, '\xCD') + "\xBC");
  EXPECT_EQ(video.AttrAt(1, 12), 0x1Fu);

  // A shade down to row 400 of page 7 stops at the end of the memory.
  ShadeRect(1, 1, 400, 80, 0x1F, 7);
  // The last byte of the memory is the attribute of its last cell: 0x1F & 0xF8 = 0x18.
  EXPECT_EQ(video.Peek(kTextMemorySize - 1), 0x18u);
  // One page of 4096 bytes earlier is the last attribute of page 6; it would read 0x18 if the
  // shade had started too early.
  EXPECT_EQ(video.Peek(kTextMemorySize - 4096 - 1), 0x07u);  // page 6 is not page 7
}

TEST(DrawBox, StylesAndShadowAttribute) {
  ConsoleSession session;
  struct Case {
    int style;
    std::string top;  // top left, horizontal, top right
    std::string side;
    std::string bottom;
  };
  // Styles 5, 6 and 8 draw as 1, 2 and 4, four less. Styles outside the range, such as 0, 9 and
  // -1, draw a frame of blanks but still clear the inside and cast the shadow.
  const std::vector<Case> cases = {
      {1, "\xDA\xC4\xBF", "\xB3", "\xC0\xC4\xD9"},
      {2, "\xC9\xCD\xBB", "\xBA", "\xC8\xCD\xBC"},
      {3, "\xD6\xC4\xB7", "\xBA", "\xD3\xC4\xBD"},
      {4, "\xD5\xCD\xB8", "\xB3", "\xD4\xCD\xBE"},
      {5, "\xDA\xC4\xBF", "\xB3", "\xC0\xC4\xD9"},
      {6, "\xC9\xCD\xBB", "\xBA", "\xC8\xCD\xBC"},
      {8, "\xD5\xCD\xB8", "\xB3", "\xD4\xCD\xBE"},
      {0, "   ", " ", "   "},
      {9, "   ", " ", "   "},
      {-1, "   ", " ", "   "},
  };
  for (const Case& c : cases) {
    FillPattern();
    DrawBox(5, 10, 7, 12, c.style, 0x31, 0x91, 0);
    EXPECT_EQ(CellBytes(5, 10, 3), c.top) << "style " << c.style;
    EXPECT_EQ(CellBytes(6, 10, 3), c.side + " " + c.side) << "style " << c.style;
    EXPECT_EQ(CellBytes(7, 10, 3), c.bottom) << "style " << c.style;
    // The shadow of this 3 by 3 box covers rows 6-8, columns 12-14: this is its far corner, and
    // the next check is the top of its right strip. 0x91 is masked to 0x90.
    EXPECT_EQ(Pc().video().AttrAt(8, 14), 0x90u) << "style " << c.style;
    EXPECT_EQ(Pc().video().AttrAt(6, 13), 0x90u) << "style " << c.style;
  }
}

TEST(DrawPanel, PlainFrameAndDividers) {
  ConsoleSession session;
  FillPattern();
  const std::vector<int> rows = {5, 7};
  // The number before the rows says how many of them are used, so row 7 gets no divider in this
  // call; the number after them is the style.
  DrawPanel(3, 10, 9, 20, 1, rows, 1, 0x04, 0);
  EXPECT_EQ(CellBytes(3, 10, 11), "\xDA" + std::string(9, '\xC4') + "\xBF");
  EXPECT_EQ(CellBytes(4, 10, 11), "\xB3" + std::string(9, ' ') + "\xB3");
  EXPECT_EQ(CellBytes(5, 10, 11), "\xC3" + std::string(9, '\xC4') + "\xB4");
  EXPECT_EQ(CellBytes(7, 10, 11), "\xB3" + std::string(9, ' ') + "\xB3");  // count 1 only
  EXPECT_EQ(CellBytes(9, 10, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
  EXPECT_EQ(Pc().video().AttrAt(5, 15), 0x04u);
  // No shadow.
  EXPECT_EQ(Pc().video().AttrAt(10, 12), 0x5Au);
  // DrawBox would shade this cell and the one checked above for the same rectangle.
  EXPECT_EQ(Pc().video().AttrAt(4, 21), 0x5Au);

  // Style 2 has double tees; style 5 and more draw blanks (no minus 4 here).
  DrawPanel(3, 10, 9, 20, 2, rows, 2, 0x04, 0);
  EXPECT_EQ(CellBytes(7, 10, 11), "\xCC" + std::string(9, '\xCD') + "\xB9");
  DrawPanel(3, 10, 9, 20, 0, {}, 5, 0x04, 0);
  for (int row = 3; row <= 9; ++row) EXPECT_EQ(CellBytes(row, 10, 11), std::string(11, ' '));
}

// Menu items as the programs pass them: element 0 holds no item.
std::vector<std::string> MenuItems(const std::vector<std::string>& texts) {
  // With the blank in front, item n sits at index n, the number PickList returns for it.
  std::vector<std::string> items = {""};
  items.insert(items.end(), texts.begin(), texts.end());
  return items;
}

// Each text is 16 characters wide and fills columns 4-19 of the menu. The lower-case "sistema"
// stands before "Salir al DOS", so the letter s has two candidates and the first must win.
const std::vector<std::string> kFifteen = {
    "Alta de discos  ", "Borrar          ", "Copiar          ", "Disco rápido    ",
    "Estadísticas    ", "Fichas          ", "Guardar         ", "Help            ",
    "Imprimir        ", "Juegos          ", "sistema         ", "Salir al DOS    ",
    "Utilidades      ", "Ver             ", "Zona            "};

// 99 is no answer the menu tests expect, so it shows that PickList never returned.
struct PickRun {
  int result = 99;
  int beeps = 0;
};

// The frame's top left corner is row 17, column 3, and the normal colour is 3, so item i is on row
// 17 + i with its first letter in column 4. A list of 26 items ends at row 44, which needs the
// 50-row mode.
PickRun RunPick(ConsoleSession& session, const std::vector<std::string>& texts, int hot_attr,
                int highlight = 31) {
  PickRun run;
  session.Run([&] {
    Pc().video().SetMode(VideoMode::Text80x50);
    run.result = PickList(static_cast<int>(texts.size()), MenuItems(texts), 17, 3, 3, hot_attr,
                          highlight, 0);
  });
  // Read after Run, which adds the beeps up only once the body has ended.
  run.beeps = session.beeps();
  return run;
}

TEST(PickList, FrameItemsAndHotLetters) {
  // The braces matter: with parentheses this line would declare a function with a parameter named
  // kEnter.
  ConsoleSession session{std::string(kEnter)};
  const std::vector<std::string> items = {"Primera opción del me", "Segunda", "Tercera"};
  const PickRun run = RunPick(session, items, 4);
  EXPECT_EQ(run.result, 1);
  // Frame from item 1's width (21 code page 437 characters): columns 3 to 25.
  EXPECT_EQ(CellBytes(17, 3, 23), "\xDA" + std::string(21, '\xC4') + "\xBF");
  // The width counts characters, not the bytes of the source text: the accented letter is the
  // single byte A2 on screen.
  EXPECT_EQ(CellBytes(18, 3, 23), "\xB3Primera opci\xA2n del me\xB3");
  EXPECT_EQ(CellBytes(19, 3, 23), "\xB3Segunda              \xB3");
  EXPECT_EQ(CellBytes(21, 3, 23), "\xC0" + std::string(21, '\xC4') + "\xD9");
  Video& video = Pc().video();
  for (int column = 3; column <= 25; ++column) EXPECT_EQ(video.AttrAt(17, column), 0x03u);
  // Item 1 chosen: left highlighted; the others show their hot letter.
  for (int column = 4; column <= 24; ++column) EXPECT_EQ(video.AttrAt(18, column), 0x1Fu);
  EXPECT_EQ(video.AttrAt(19, 4), 0x04u);
  EXPECT_EQ(video.AttrAt(19, 5), 0x03u);
  // The cursor stays after the last character drawn.
  EXPECT_EQ(video.Cursor(0).row, 18);
  EXPECT_EQ(video.Cursor(0).column, 25);
}

TEST(PickList, Keys) {
  struct Case {
    std::string keys;
    int result;
    int beeps;
  };
  const std::string s(kEnter);
  // Up and Down wrap round at the ends, while Home on the first item and End on the last beep. A
  // letter that matches chooses at once, without Enter; a key that is refused beeps and leaves the
  // bar where it was, as the Enter after it shows.
  const std::vector<Case> cases = {
      {s, 1, 0},
      {std::string(kEsc), 0, 0},
      {std::string(kLeft), -1, 0},
      {std::string(kRight), -2, 0},
      {std::string(kDown) + std::string(kDown) + s, 3, 0},
      {std::string(kUp) + s, 15, 0},
      {std::string(kEnd) + std::string(kDown) + s, 1, 0},
      {std::string(kHome) + s, 1, 1},
      {std::string(kEnd) + std::string(kEnd) + s, 15, 1},
      {std::string(kDown) + std::string(kHome) + s, 1, 0},
      {"s", 11, 0},  // the first item that begins with s or S
      {"S", 11, 0},
      {"v", 14, 0},
      {"Q" + s, 1, 1},  // no item begins with Q
      {"1" + s, 1, 1},
      {std::string(kF1) + s, 1, 1},
      {std::string(kDown) + "\x1b[3~" + s, 2, 1},  // Del is no key of the menu
  };
  for (const Case& c : cases) {
    ConsoleSession session(c.keys);
    const PickRun run = RunPick(session, kFifteen, 4);
    EXPECT_EQ(run.result, c.result) << "keys " << testing::PrintToString(c.keys);
    EXPECT_EQ(run.beeps, c.beeps) << "keys " << testing::PrintToString(c.keys);
  }
}

TEST(PickList, ChosenItemStaysHighlightedAndEscLeavesNone) {
  {
    ConsoleSession session("s");
    EXPECT_EQ(RunPick(session, kFifteen, 4).result, 11);
    for (int i = 1; i <= 15; ++i)
      EXPECT_EQ(Pc().video().AttrAt(17 + i, 4), i == 11 ? 0x1Fu : 0x04u) << "item " << i;
    // Column 19 is the last cell of item 11, a padding blank: the bar covers the full width.
    EXPECT_EQ(Pc().video().AttrAt(28, 19), 0x1Fu);
  }
  {
    ConsoleSession session(std::string(kDown) + std::string(kEsc));
    EXPECT_EQ(RunPick(session, kFifteen, 4).result, 0);
    for (int i = 1; i <= 15; ++i) {
      EXPECT_EQ(Pc().video().AttrAt(17 + i, 4), 0x04u) << "item " << i;
      EXPECT_EQ(Pc().video().AttrAt(17 + i, 5), 0x03u) << "item " << i;
    }
    // The cursor after the last item drawn, item 2 redrawn in normal colours.
    EXPECT_EQ(Pc().video().Cursor(0).row, 19);
    // Column 4 plus 16 characters is the cell just after the text.
    EXPECT_EQ(Pc().video().Cursor(0).column, 4 + 16);
  }
}

TEST(PickList, BarFollowsTheKeysOnEveryScreen) {
  ConsoleSession session(std::string(kDown) + std::string(kDown) + std::string(kUp) +
                         std::string(kEnter));
  EXPECT_EQ(RunPick(session, kFifteen, 4).result, 2);
  const std::vector<Screen> screens = session.machine().Screens();
  // One screen as each key is read: the bar on item 1, 2, 3, then 2.
  const int bar_items[] = {1, 2, 3, 2};
  // Guards the indexes 0 to 3 used below.
  ASSERT_GE(screens.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    for (int i = 1; i <= 15; ++i) {
      const unsigned expected = i == bar_items[k] ? 0x1F : 0x04;
      EXPECT_EQ(screens[static_cast<std::size_t>(k)].Attr(17 + i, 4), expected)
          << "screen " << k << " item " << i;
    }
  }
}

TEST(PickList, HotLettersOffBeepAndDrawEverythingNormal) {
  std::vector<std::string> twenty_six;
  for (int i = 0; i < 26; ++i)
    twenty_six.push_back(std::string(1, static_cast<char>('A' + i)) + "x");
  std::vector<std::string> with_empty = {"Alfa", "", "Gama"};
  struct Case {
    std::vector<std::string> items;
    int hot_attr;
  };
  // Three ways to lose the hot letters: 26 items, an empty item, and hot attribute 0. All four
  // letters then beep, even those that begin an item, and only Esc ends the menu.
  const std::vector<Case> cases = {{twenty_six, 4}, {with_empty, 4}, {kFifteen, 0}};
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    ConsoleSession session("agsz" + std::string(kEsc));
    const PickRun run = RunPick(session, c.items, c.hot_attr);
    EXPECT_EQ(run.result, 0) << "case " << n;
    EXPECT_EQ(run.beeps, 4) << "case " << n;
    for (int i = 1; i <= static_cast<int>(c.items.size()); ++i) {
      // An empty item has no first letter to look at.
      if (!c.items[static_cast<std::size_t>(i - 1)].empty()) {
        EXPECT_EQ(Pc().video().AttrAt(17 + i, 4), 0x03u) << "case " << n << " item " << i;
      }
    }
  }
}

TEST(PickList, HighlightArgument) {
  struct Case {
    int argument;
    unsigned bar;
  };
  // Only the low byte counts. If its high half is zero, the low three bits become the background
  // under a black foreground: 3 gives 0x30, 15 gives 0x70, and 0x10F is cut to 0x0F and gives 0x70
  // too. Otherwise the byte is used as it stands.
  for (const Case c :
       {Case{3, 0x30}, Case{31, 0x1F}, Case{15, 0x70}, Case{0x10F, 0x70}, Case{0x8F, 0x8F}}) {
    ConsoleSession session{std::string(kEnter)};
    RunPick(session, kFifteen, 4, c.argument);
    // Enter leaves the chosen item highlighted, so the bar can still be read after the menu has
    // ended.
    EXPECT_EQ(Pc().video().AttrAt(18, 4), c.bar) << "argument " << c.argument;
  }
}

TEST(CapsLock, OnAndOff) {
  ConsoleSession session;
  CapsLockOn();
  EXPECT_TRUE(Pc().CapsLock());
  CapsLockOff();
  EXPECT_FALSE(Pc().CapsLock());
}

TEST(ScreenReset, LeavesABlank80x50ScreenInColour3WithCapsLock) {
  ConsoleSession session;
  // Without the pattern, the blank rows below could be just what the new machine started with.
  FillPattern();
  ScreenReset();
  Video& video = Pc().video();
  EXPECT_EQ(video.Mode(), VideoMode::Text80x50);
  EXPECT_EQ(video.TextColor(), 3);
  EXPECT_TRUE(Pc().CapsLock());
  EXPECT_EQ(CellBytes(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(CellBytes(50, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace fx
