/*
 * Runs EditField on scripted keys and checks its result code, the edited text, the beeps and the
 * cursor. RunEdit makes one call in a fresh session and gathers the outcome, which the
 * table-driven tests compare case by case. Cursor positions and shapes during editing come from
 * the screens the test machine records as keys are read, so a screen shows the state before its
 * key acts. The last two tests call EditField directly, to look at the video cells around and
 * inside the field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console/console_test_support.h"

namespace fx {
namespace {

using namespace test_keys;

// The upper-case input set of the name fields.
constexpr std::string_view kUpper = " !$%&()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ\\";

// If the session ends before EditField returns, result keeps -99, a value no case expects, so the
// failure shows.
struct EditRun {
  int result = -99;
  std::string text;
  int beeps = 0;
  int last_position = -1;  // the field position of the cursor as the exit key was read
};

constexpr int kRow = 20, kColumn = 30;

// The text is taken by value and edited in place through the lambda's reference; its length sets
// the field's width, so five blanks make a five-cell field.
EditRun RunEdit(const std::string& keys, std::string text, int last_key = 8,
                std::string_view allowed = kUpper) {
  ConsoleSession session(keys);
  EditRun run;
  session.Run(
      [&] { run.result = EditField(allowed, text, kRow, kColumn, ColorAttr(0, 15), 0, last_key); });
  run.text = text;
  run.beeps = session.beeps();
  const std::vector<Screen> screens = session.machine().Screens();
  // Walks back from the newest screen, because the run may record one at its end that belongs to
  // no key. The newest one marked "key" was taken as the exit key was read; a cursor at column 33
  // then gives position 3.
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    if (it->reason == "key") {
      run.last_position = it->cursor_column - kColumn;
      break;
    }
  }
  return run;
}

std::string Keys(std::initializer_list<std::string_view> parts) {
  std::string keys;
  for (const std::string_view part : parts) keys += part;
  return keys;
}

TEST(EditField, EditingKeys) {
  struct Case {
    std::string name;
    std::string text;
    std::string keys;
    int result;
    std::string expected;
    int beeps;
    int position;  // before the exit key
  };
  const std::string five(5, ' ');
  // Texts keep their five characters throughout. Backspace at position 2 of VWXYZ removes the W,
  // closes the gap and fills the end with a blank: "VXYZ ", position 1. End goes one past the last
  // non-blank, so "A B  " gives 3 and a full field gives 5, beyond the last cell. There an
  // overwritten sixth character beeps and is dropped. Ctrl+Backspace blanks the cells left of the
  // cursor without moving the rest or the cursor.
  const std::vector<Case> cases = {
      {"typing", five, Keys({"XYZ", kEnter}), 1, "XYZ  ", 0, 3},
      {"Esc keeps the text", five, Keys({"XYZ", kEsc}), 0, "XYZ  ", 0, 3},
      {"sixth character, overwrite", five, Keys({"ABCDEF", kEnter}), 1, "ABCDE", 1, 5},
      {"insert into a full field", "VWXYZ", Keys({kIns, "A", kEnter}), 1, "VWXYZ", 1, 0},
      {"insert", "AB   ", Keys({kRight, kIns, "X", kEnter}), 1, "AXB  ", 0, 2},
      {"insert at the end", "AB   ", Keys({kEnd, kIns, "CD", kEnter}), 1, "ABCD ", 0, 4},
      {"insert toggled back", "AB   ", Keys({kIns, kIns, "X", kEnter}), 1, "XB   ", 0, 1},
      {"Del", "VWXYZ", Keys({kRight, kRight, kDel, kEnter}), 1, "VWYZ ", 0, 2},
      {"Del at the end", "VWXYZ", Keys({kEnd, kDel, kEnter}), 1, "VWXYZ", 0, 5},
      {"Backspace", "VWXYZ", Keys({kRight, kRight, kBackspace, kEnter}), 1, "VXYZ ", 0, 1},
      {"Backspace at 0 is silent", "VWXYZ", Keys({kBackspace, kEnter}), 1, "VWXYZ", 0, 0},
      {"End after text", "VW   ", Keys({kEnd, kEnter}), 1, "VW   ", 0, 2},
      {"End on a full field", "VWXYZ", Keys({kEnd, kEnter}), 1, "VWXYZ", 0, 5},
      {"End on blanks", five, Keys({kEnd, kEnter}), 1, five, 0, 0},
      {"End on inner blanks", "A B  ", Keys({kEnd, kEnter}), 1, "A B  ", 0, 3},
      {"Home", "VWXYZ", Keys({kEnd, kHome, "A", kEnter}), 1, "AWXYZ", 0, 1},
      {"Left at 0", "VWXYZ", Keys({kLeft, kEnter}), 1, "VWXYZ", 1, 0},
      {"Right at the end", "VWXYZ", Keys({kEnd, kRight, kEnter}), 1, "VWXYZ", 1, 5},
      {"Left and Right", "VWXYZ", Keys({kRight, kRight, kRight, kLeft, kEnter}), 1, "VWXYZ", 0, 2},
      {"Ctrl+Home", "VWXYZ", Keys({kEnd, kCtrlHome, kEnter}), 1, five, 0, 0},
      {"Ctrl+End", "VWXYZ", Keys({kRight, kRight, kCtrlEnd, kEnter}), 1, "VW   ", 0, 2},
      {"Ctrl+Backspace", "VWXYZ", Keys({kRight, kRight, kCtrlBackspace, kEnter}), 1, "   YZ", 0, 2},
      {"Ctrl+Backspace at the end", "VWXYZ", Keys({kEnd, kCtrlBackspace, kEnter}), 1, five, 0, 5},
      {"lower case refused", five, Keys({"a", kEnter}), 1, five, 1, 0},
      {"double quote refused", five, Keys({"\"", kEnter}), 1, five, 1, 0},
      {"a letter of the field's own set", five, Keys({"a", kEnter}), 1, "a    ", 0, 1},
      {"function key not enabled", five, Keys({kF1, kEnter}), 1, five, 1, 0},
      {"Ctrl+G not enabled", five, Keys({kCtrlG, kEnter}), 1, five, 1, 0},
      {"Ctrl+A not enabled", five, Keys({kCtrlA, kEnter}), 1, five, 1, 0},
      {"accented letter refused", five, Keys({"Ñ", kEnter}), 1, five, 1, 0},
  };
  for (const Case& c : cases) {
    // The case is picked by its name, so renaming it in the table would run it with kUpper, where
    // the "a" is refused.
    const std::string_view allowed =
        c.name == "a letter of the field's own set" ? std::string_view("abc") : kUpper;
    const EditRun run = RunEdit(c.keys, c.text, 8, allowed);
    EXPECT_EQ(run.result, c.result) << c.name;
    EXPECT_EQ(run.text, c.expected) << c.name;
    EXPECT_EQ(run.beeps, c.beeps) << c.name;
    EXPECT_EQ(run.last_position, c.position) << c.name;
  }
}

TEST(EditField, ExitKeys) {
  struct Case {
    std::string_view key;
    int last_key;
    int result;
  };
  // A key ends the field with its own number if last_key lets it: 8 admits the numbers up to 8,
  // while F1 and its like need 0 or, as for Ctrl+A here, -3. Function keys run on in blocks of
  // ten: F1 is 11 and F10 20, Shift+F1 21, Ctrl+F10 40, Alt+F1 41 and Alt+F10 50.
  const std::vector<Case> cases = {
      {kEsc, 8, 0},          {kEnter, 8, 1}, {kCtrlEnter, 8, 2}, {kTab, 8, 3},
      {kShiftTab, 8, 4},     {kUp, 8, 5},    {kDown, 8, 6},      {kPgUp, 8, 7},
      {kPgDn, 8, 8},         {kF1, 0, 11},   {kCtrlG, 0, 9},     {kCtrlA, -3, 10},
      {"\x1b[21~", 0, 20},    // F10
      {"\x1b[1;2P", 0, 21},   // Shift+F1
      {"\x1b[21;5~", 0, 40},  // Ctrl+F10
      {"\x1b[1;3P", 0, 41},   // Alt+F1
      {"\x1b[21;3~", 0, 50},  // Alt+F10
      {kTab, 3, 3},
  };
  for (const Case& c : cases) {
    const EditRun run = RunEdit(std::string(c.key), "AB", c.last_key);
    EXPECT_EQ(run.result, c.result) << testing::PrintToString(std::string(c.key));
    EXPECT_EQ(run.beeps, 0) << testing::PrintToString(std::string(c.key));
    EXPECT_EQ(run.text, "AB");
  }
  // Beyond the last key in force a key beeps like any other.
  const EditRun run = RunEdit(Keys({kShiftTab, kEnter}), "AB", 3);
  // Shift+Tab is number 4, above the limit of 3, so it beeps once and editing goes on until Enter
  // returns 1.
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.beeps, 1);
}

TEST(EditField, FieldCellsCursorShapeAndRestore) {
  ConsoleSession session(Keys({"AB", kIns, "C", kEnter}));
  int result = -1;
  std::string text = "    ";
  session.Run([&] {
    Video& video = Pc().video();
    // The whole row is filled with a marker and a different attribute, so that a write one cell
    // too far on either side of the field shows.
    for (int column = 1; column <= 80; ++column) video.WriteCell(kRow, column, '#', 0x1E);
    // Position and shape differ from those used while editing, so the checks after the call prove
    // a real restore.
    video.SetCursor(0, 3, 7);
    video.SetCursorShape(0x0D0E);
    result = EditField(kUpper, text, kRow, kColumn, ColorAttr(0, 15), 0, 8);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text, "ABC ");
  Video& video = Pc().video();
  EXPECT_EQ(CellBytes(kRow, kColumn - 1, 6), "#ABC #");
  for (int column = kColumn; column < kColumn + 4; ++column)
    EXPECT_EQ(video.AttrAt(kRow, column), 0x0Fu) << column;
  EXPECT_EQ(video.AttrAt(kRow, kColumn - 1), 0x1Eu);
  EXPECT_EQ(video.AttrAt(kRow, kColumn + 4), 0x1Eu);
  // Cursor position and shape as they were before the call.
  EXPECT_EQ(video.Cursor(0).row, 3);
  EXPECT_EQ(video.Cursor(0).column, 7);
  EXPECT_EQ(video.CursorShape(), 0x0D0E);
  // While editing: the underline in overwrite mode, the block in insert mode.
  const std::vector<Screen> screens = session.machine().Screens();
  // Five keys give at least five screens. Index 2 is taken as Ins is read, still in overwrite
  // mode; index 3 as C is read, after Ins has acted and with A and B already typed.
  ASSERT_GE(screens.size(), 5u);
  EXPECT_EQ(screens[0].shape, 0x0607u);
  EXPECT_EQ(screens[0].cursor_row, kRow);
  EXPECT_EQ(screens[0].cursor_column, kColumn);
  EXPECT_EQ(screens[2].shape, 0x0607u);
  EXPECT_EQ(screens[3].shape, 0x0407u);
  EXPECT_EQ(screens[3].cursor_column, kColumn + 2);
}

TEST(EditField, FieldAttributeIsTheColourSwappedWithoutBlink) {
  struct Case {
    int colour;
    unsigned attr;
  };
  // The two halves of the attribute change places and bit 7 is cleared: 0x1E becomes 0xE1 and then
  // 0x61, and 0x9F becomes 0xF9 and then 0x79. The second, blank cell is checked too, since the
  // colour must cover the full width.
  for (const Case c : {Case{0xF0, 0x0F}, Case{0x1E, 0x61}, Case{0x07, 0x70}, Case{0x9F, 0x79}}) {
    ConsoleSession session{std::string(kEnter)};
    std::string text = "X ";
    session.Run([&] { EditField(kUpper, text, 5, 5, c.colour, 0, 8); });
    EXPECT_EQ(Pc().video().AttrAt(5, 5), c.attr) << c.colour;
    EXPECT_EQ(Pc().video().AttrAt(5, 6), c.attr) << c.colour;
    EXPECT_EQ(Pc().video().CharAt(5, 5), 'X');
  }
}

}  // namespace
}  // namespace fx
