// FXSTATS in-process on the test machine over catalogue files written into
// drive C:, its screen checked cell by cell. Positions in these tests are
// the program's own, (row, column) from 0.
#include "stats/statistics.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/program.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/support/text_cells.h"

namespace fx {
namespace {

// Window order on the screen: quick disks, utilities, games, loaned disks.
constexpr std::array<int, 4> kTopRows = {3, 13, 23, 33};
// Index i means the same window in kTopRows, kCountFiles and kDataFiles, so the three arrays must
// keep one order. The names can't be derived from each other: window 2 pairs CONJUG.CON with
// COMJUG.DAT.
constexpr std::array<const char*, 4> kCountFiles = {"CONRAP.CON", "CONUTI.CON", "CONJUG.CON",
                                                    "DISPRES.CON"};
// The tests fill these files with filler bytes; what they compare on the screen is the file's
// size.
constexpr std::array<const char*, 4> kDataFiles = {"RAPIDISC.DAT", "CONUTI.DAT", "COMJUG.DAT",
                                                   "DISPRES.DAT"};

// Screen cells at a position from 0.
std::string TextAt(const Screen& screen, int row, int column, int length) {
  // Screen counts rows and columns from 1, hence the + 1: the prompt at (45, 23) is read as
  // Text(46, 24, 35). The length counts cells, not bytes, so "╗" has length 1 although it takes
  // three bytes in UTF-8.
  return screen.Text(row + 1, column + 1, length);
}
unsigned AttrAt(const Screen& screen, int row, int column) {
  return screen.Attr(row + 1, column + 1);
}

using test::Utf8Cells;

// Takes a string rather than a char because the box and block characters take several bytes in
// UTF-8. Zero times gives an empty string, as a bar of 0 blocks needs.
std::string Repeat(std::string_view piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

// One catalogue's files: nullopt leaves a file out.
struct Files {
  // Missing and empty are different states: without the file the window shows 0, while an empty
  // file leaves the brackets blank.
  std::optional<std::string> count;
  std::optional<std::string> data;
};

// Both files exist in this case, even with data_bytes 0, which makes an empty data file. A test of
// a missing file builds Files itself with nullopt.
Files Counted(std::string count, std::size_t data_bytes) {
  return {std::move(count), std::string(data_bytes, 'x')};
}

// Holds what the tests need after the TestMachine of RunStats is gone. Waiting() is the first
// screen, taken while the program waits for its key; it needs at least one screen, since front()
// of an empty vector is undefined.
struct StatsRun {
  int status = -1;
  std::vector<Screen> screens;
  std::array<bool, 4> data_file_exists_after{};
  const Screen& Waiting() const { return screens.front(); }
};

// Runs the program once over the given files. They must be on drive C: before Run, because the
// program reads them as it draws; the default "x" is the single key that ends its wait.
StatsRun RunStats(const std::array<Files, 4>& files, std::string keys = "x") {
  TestMachine machine(std::move(keys));
  const std::filesystem::path folder = machine.DriveFolder('C');
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // program starts. Binary mode keeps CR, LF and Ctrl-Z exactly as the case gives them.
    if (files[i].count) std::ofstream(folder / kCountFiles[i], std::ios::binary) << *files[i].count;
    if (files[i].data) std::ofstream(folder / kDataFiles[i], std::ios::binary) << *files[i].data;
  }
  StatsRun run;
  // The status is the program's own result handed on through EndProgram: 1 after a key, while a
  // run whose keys give out ends with 3.
  run.status = machine.Run("FXSTATS", [] { EndProgram(StatisticsMain()); });
  run.screens = machine.Screens();
  for (std::size_t i = 0; i < files.size(); ++i) {
    run.data_file_exists_after[i] = std::filesystem::exists(folder / kDataFiles[i]);
  }
  return run;
}

// --- The pure rules ----------------------------------------------------------

TEST(StatisticsRules, CountTextIsWhatTheTextStreamReadsWithoutItsLastCharacter) {
  // The length cases fit a read of up to 8 characters that then drops the last one. "1234567\r\n"
  // reads as seven digits and LF and loses the LF; "12345678\r\n" fills the 8 with digits and
  // loses the 8, so both give 1234567.
  const struct {
    // Two cases need care in how they are written: "\x1a" stands apart from "5" because a hex
    // escape would take the 5 as another digit, and the text with a zero byte passes its length,
    // 4, because a plain literal would end at the zero.
    std::string file;
    std::string text;
  } cases[] = {
      {"5\r\n", "5"},
      {"0\r\n", "0"},
      {"12345\r\n", "12345"},
      {"5\n", "5"},
      {"5", ""},  // the last character stored is the digit itself
      {"", ""},
      {"\r\n", ""},
      {"5\r", "5"},           // a lone CR is a character of its own
      {"5\r\r\n", "5\r"},     // only CR LF reads as one LF
      {"5\r\n\x1aZZZ", "5"},  // Ctrl-Z ends the file
      {"\x1a"
       "5\r\n",
       ""},
      {"1234567\r\n", "1234567"},
      {"12345678\r\n", "1234567"},  // at most 7 characters
      {"123456789012\r\n", "1234567"},
      {std::string("5\0"
                   "9\r\n",
                   4),
       "5"},  // a zero byte ends the text
      {" 42\r\n", " 42"},
      {"-3\r\n", "-3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountText(c.file), c.text) << "file bytes \"" << c.file << "\"";
  }
}

TEST(StatisticsRules, LeadingNumberOfTheCountText) {
  const struct {
    std::string text;
    // EXPECT_EQ on floats is exact here: 7.5 and 0.5 are exact in binary, and 9999999 lies below
    // 2^24, up to which a float holds whole numbers exactly.
    float value;
  } cases[] = {
      {"5", 5},
      {"0", 0},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"12abc", 12},
      {" 42", 42},
      {"\t7", 7},
      {"-3", -3},
      {"+8", 8},
      {"7.5", 7.5f},
      {".5", 0.5f},
      {"9999999", 9999999},
      {"5\r", 5},
      {"1e9", 1},  // no exponent: a count is never written so
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

// The bar is count * 25 / largest with the fraction cut off, kept within 0 to 25. For 5 against 7
// that is 125 / 7 = 17.86, so 17 blocks; 1 against 100 gives 0.25 and so none; 7.5 against 7 gives
// 26.8, held at 25.
TEST(StatisticsRules, BarBlocksAgainstTheLargestCount) {
  const struct {
    float count;
    std::int64_t largest;
    int blocks;
  } cases[] = {
      {5, 7, 17},
      {7, 7, 25},
      {0, 7, 0},
      {2, 7, 7},
      {1, 3, 8},
      {1, 100, 0},
      {4, 100, 1},
      {3, 3, 25},
      {32767, 32767, 25},
      {40000, 70000, 14},  // counts beyond 16 bits
      {9999999, 9999999, 25},
      {-3, 0, 0},
      {-3, 5, 0},
      {0.5f, 0, 0},   // no division by a largest count of 0
      {7.5f, 7, 25},  // a fraction above the whole largest stays in the frame
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BarBlocks(c.count, c.largest), c.blocks)
        << "count " << c.count << " against " << c.largest;
  }
}

// --- The program --------------------------------------------------------------

TEST(Statistics, ScreenOfFourWindowsAndTheFinalWindow) {
  const StatsRun run = RunStats(
      {Counted("5\r\n", 812), Counted("0\r\n", 0), Counted("7\r\n", 40000), Counted("2\r\n", 10)});
  EXPECT_EQ(run.status, 1);
  // Screens are kept at the key read and at the end, so two of them prove that the program asked
  // for just one key. The assertion also makes front() and back() different screens below.
  ASSERT_EQ(run.screens.size(), 2u);  // one key read, then the end
  const Screen& s = run.Waiting();
  EXPECT_EQ(s.mode, "80x50");
  EXPECT_EQ(s.shape, kCursorHidden);

  // The solid blue background, rows 0 to 49.
  for (int row : {0, 1, 2, 11, 12, 42, 49}) {
    // Row 11 is 3 + 8, the row of the first window's shadow, so it isn't blue all the way across.
    // On rows 11 and 12 the check keeps to columns 0 to 3, left of the windows.
    const int width = row == 11 || row == 12 ? 4 : 80;
    EXPECT_EQ(TextAt(s, row, 0, width), Repeat("█", width)) << "row " << row;
    EXPECT_EQ(AttrAt(s, row, 0), 0x01u) << "row " << row;
    EXPECT_EQ(AttrAt(s, row, width - 1), 0x01u) << "row " << row;
  }

  const std::array<std::string, 4> titles = {
      "[ ESTADISTICA SOBRE EL ORGANIZADOR RAPIDO DE DISCOS ]",
      "[ ESTADISTICA SOBRE EL ORGANIZADOR COMPLETO DE UTILIDADES ]",
      "[ ESTADISTICA SOBRE EL ORGANIZADOR COMPLETO DE JUEGOS ]",
      "[ ESTADISTICA SOBRE EL ORGANIZADOR DE DISCOS PRESTADOS ]",
  };
  // The row counts from the window's top row, but the column is the screen's, as the four windows
  // stand in the same columns. The attribute is checked on the first cell of the text alone.
  struct Cell {
    int row_offset, column;
    std::string text;
    unsigned attr;
  };
  // The shadow cells still read "█" because the background's blocks stay in place and just their
  // attribute turns to 00h. The bar's frame at columns 45 and 71 leaves 25 cells between, one for
  // each possible block.
  const std::vector<Cell> cells = {
      {0, 4, "╔═", 0x0C},
      {0, 75, "╗", 0x0C},
      {7, 4, "╚" + Repeat("═", 70) + "╝", 0x0C},
      {1, 4, "║", 0x0C},
      {1, 5, std::string(70, ' '), 0x04},
      {1, 75, "║", 0x0C},
      {3, 8, "Nº DE REGISTROS", 0x0F},
      {5, 12, "[", 0x0F},
      {5, 17, "]", 0x0F},
      {3, 25, "ESPACIO QUE OCUPA", 0x0F},
      {5, 35, "Bytes", 0x0F},
      {2, 45, "   % OCUPADO RELATIVO", 0x0F},
      {3, 45, "┌" + Repeat("─", 25) + "┐", 0x0F},
      {4, 45, "│", 0x0F},
      {4, 71, "│ ", 0x0F},
      {5, 45, "└" + Repeat("─", 25) + "┘", 0x0F},
      // The shadow: two columns on the right, one row below from column 6.
      {1, 76, "██", 0x00},
      {8, 77, "█", 0x00},
      {8, 6, "█", 0x00},
      {8, 5, "█", 0x01},
      {0, 76, "█", 0x01},
  };
  for (std::size_t w = 0; w < 4; ++w) {
    const int r = kTopRows[w];
    // The titles are plain ASCII, so their size in bytes is also their length in cells.
    EXPECT_EQ(TextAt(s, r, 6, static_cast<int>(titles[w].size())), titles[w]) << "window " << w;
    EXPECT_EQ(AttrAt(s, r, 6), 0x0Eu) << "window " << w;
    for (const Cell& cell : cells) {
      const int row = r + cell.row_offset;
      const std::string at = "window " + std::to_string(w) + " (" + std::to_string(row) + "," +
                             std::to_string(cell.column) + ")";
      // The length must come from Utf8Cells: the text "║" has a size() of 3 but fills one cell,
      // and asking for 3 would bring in its neighbours.
      EXPECT_EQ(TextAt(s, row, cell.column, Utf8Cells(cell.text)), cell.text) << at;
      EXPECT_EQ(AttrAt(s, row, cell.column), cell.attr) << at;
    }
  }

  // The final window, its title and the prompt.
  EXPECT_EQ(TextAt(s, 43, 20, 2), "╔═");
  EXPECT_EQ(AttrAt(s, 43, 20), 0x02u);
  EXPECT_EQ(TextAt(s, 43, 22, 15), "[ ESTADISTICA ]");
  EXPECT_EQ(AttrAt(s, 43, 22), 0x0Eu);
  EXPECT_EQ(TextAt(s, 47, 60, 1), "╝");
  EXPECT_EQ(TextAt(s, 45, 23, 35), "PULSE UNA TECLA PARA VOLVER AL MENU");
  EXPECT_EQ(AttrAt(s, 45, 23), 0x0Cu);
  EXPECT_EQ(AttrAt(s, 44, 21), 0x00u);  // black interior
  // The window's last corner is at (47, 60). Its shadow reaches one row down and two columns
  // right, so (48, 62) is its last cell and (48, 63) is background again.
  EXPECT_EQ(AttrAt(s, 48, 62), 0x00u);  // its shadow
  EXPECT_EQ(AttrAt(s, 48, 63), 0x01u);

  // The end: the same screen, the cursor shown again.
  const Screen& end = run.screens.back();
  EXPECT_EQ(end.reason, "exit");
  EXPECT_EQ(end.shape, kCursorUnderline);
  // Rows and attributes are compared whole, so a stray cell changed anywhere on leaving fails the
  // test, not just one in a window.
  EXPECT_EQ(end.rows, s.rows);
  EXPECT_EQ(end.attributes, s.attributes);
}

// What a window shows in its brackets, its size field and its bar.
struct WindowShows {
  std::string brackets;  // the 5 cells from column 13 (the closing bracket at 17)
  std::string size;      // columns 26-31
  // Must stay within 0 to 25: the test turns 25 - bar into an unsigned length for the blanks after
  // the bar.
  int bar = 0;
};

// Entry w of files and of shows belongs to the same window, in the order of kTopRows.
struct StateCase {
  std::string name;
  std::array<Files, 4> files;
  std::array<WindowShows, 4> shows;
};

// The cases rest on two rules. One count other than 0, even -3 or 0.5, brings out the sizes in all
// four windows; with none they stay blank. Bars are measured against the largest count as a whole
// number, so 0.5 gives a largest of 0 and no bar, and 1000000 against 1234567 gives 20.25, drawn
// as 20.
TEST(Statistics, CountsSizesAndBarsForCatalogueStates) {
  // Stands for a size field the program left alone: the window's blank interior, still in the
  // interior's attribute 04h.
  const std::string blank_size(6, ' ');
  const std::vector<StateCase> cases = {
      {"four empty catalogues",
       {Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0)},
       {{{"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0}}}},
      {"empty counts with data files: no sizes are shown",
       {Counted("0\r\n", 812), Counted("0\r\n", 5), Counted("0\r\n", 0), Counted("0\r\n", 9)},
       {{{"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0}}}},
      {"counts 5 0 7 2",
       {Counted("5\r\n", 812), Counted("0\r\n", 0), Counted("7\r\n", 40000), Counted("2\r\n", 99)},
       {{{"5   ]", "   812", 17},
         {"0   ]", "     0", 0},
         {"7   ]", " 40000", 25},
         {"2   ]", "    99", 7}}}},
      {"two catalogues share the largest count",
       {Counted("3\r\n", 1), Counted("3\r\n", 2), Counted("1\r\n", 3), Counted("0\r\n", 4)},
       {{{"3   ]", "     1", 25},
         {"3   ]", "     2", 25},
         {"1   ]", "     3", 8},
         {"0   ]", "     4", 0}}}},
      {"a missing count file shows 0 and counts 0",
       {Counted("4\r\n", 100), Files{std::nullopt, std::string(50, 'x')}, Counted("2\r\n", 60),
        Files{std::nullopt, std::nullopt}},
       {{{"4   ]", "   100", 25},
         {"0   ]", "    50", 0},
         {"2   ]", "    60", 12},
         {"0   ]", "     0", 0}}}},
      {"all count files missing",
       {Files{}, Files{}, Files{}, Files{}},
       {{{"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0}}}},
      {"a missing data file with a count above 0 shows the size 0",
       {Files{"6\r\n", std::nullopt}, Counted("3\r\n", 120), Counted("0\r\n", 0),
        Counted("0\r\n", 0)},
       {{{"6   ]", "     0", 25},
         {"3   ]", "   120", 12},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0}}}},
      {"five digits cover the closing bracket",
       {Counted("12345\r\n", 7), Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0)},
       {{{"12345", "     7", 25},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0}}}},
      {"a count file without its line end loses its last digit",
       {Counted("5", 10), Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0)},
       {{{"    ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0},
         {"0   ]", blank_size, 0}}}},
      {"an empty count file shows nothing and counts 0",
       {Counted("", 10), Counted("1\r\n", 20), Counted("0\r\n", 0), Counted("0\r\n", 0)},
       {{{"    ]", "    10", 0},
         {"1   ]", "    20", 25},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0}}}},
      {"sizes of six digits and more run on to the left",
       {Counted("1\r\n", 123456), Counted("1\r\n", 99999), Counted("1\r\n", 100000),
        Counted("0\r\n", 0)},
       {{{"1   ]", "123456", 25},
         {"1   ]", " 99999", 25},
         {"1   ]", "100000", 25},
         {"0   ]", "     0", 0}}}},
      {"a negative count: sizes, but no bars",
       {Counted("-3\r\n", 30), Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0)},
       {{{"-3  ]", "    30", 0},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0}}}},
      {"a count below 1: sizes, but no bars",
       {Counted("0.5\r\n", 30), Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0)},
       {{{"0.5 ]", "    30", 0},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0}}}},
      {"a long count file is cut to 7 characters over the bracket",
       {Counted("123456789\r\n", 1), Counted("1000000\r\n", 2), Counted("0\r\n", 0),
        Counted("0\r\n", 0)},
       {{{"12345", "     1", 25},
         {"10000", "     2", 20},
         {"0   ]", "     0", 0},
         {"0   ]", "     0", 0}}}},
  };

  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StatsRun run = RunStats(c.files);
    EXPECT_EQ(run.status, 1);
    // Ends the whole test, not just this case, because Waiting() can't be called without a screen.
    ASSERT_FALSE(run.screens.empty());
    const Screen& s = run.Waiting();
    for (std::size_t w = 0; w < 4; ++w) {
      const int r = kTopRows[w];
      const WindowShows& shows = c.shows[w];
      const std::string where = "window " + std::to_string(w);
      EXPECT_EQ(TextAt(s, r + 5, 13, 5), shows.brackets) << where;
      // A count is drawn in 0Dh; with an empty count text the blank between the brackets keeps
      // their 0Fh. The choice goes by the first character, so a case whose count begins with a
      // space would be taken for an empty one.
      EXPECT_EQ(AttrAt(s, r + 5, 13), shows.brackets[0] == ' ' ? 0x0Fu : 0x0Du) << where;
      EXPECT_EQ(TextAt(s, r + 5, 26, 6), shows.size) << where;
      // Sizes end at column 31 however long they are, so this cell tells a size, in 0Dh, from an
      // untouched field.
      EXPECT_EQ(AttrAt(s, r + 5, 31), shows.size.back() == ' ' ? 0x04u : 0x0Du) << where;
      EXPECT_EQ(TextAt(s, r + 4, 46, 25),
                Repeat("█", shows.bar) + std::string(static_cast<std::size_t>(25 - shows.bar), ' '))
          << where;
      // Checks the last block of the bar and then the first cell after it. Without the two
      // conditions a bar of 0 would look at column 45 and a full one at column 71, which are the
      // frame's sides.
      if (shows.bar > 0) {
        EXPECT_EQ(AttrAt(s, r + 4, 46 + shows.bar - 1), 0x0Du) << where;
      }
      if (shows.bar < 25) {
        EXPECT_EQ(AttrAt(s, r + 4, 46 + shows.bar), 0x0Fu) << where;
      }
      // Nothing is written: a missing data file stays missing.
      EXPECT_EQ(run.data_file_exists_after[w], c.files[w].data.has_value()) << where;
    }
  }
}

TEST(Statistics, LongestCountAndALargeDataFileKeepToTheirOwnCells) {
  // The machine is set up by hand because RunStats writes its data files from strings in memory,
  // which would mean a string of 4 GiB here.
  TestMachine machine("x");
  const std::filesystem::path folder = machine.DriveFolder('C');
  std::ofstream(folder / "CONRAP.CON", std::ios::binary) << "1234567\r\n";
  for (const char* name : {"CONUTI.CON", "CONJUG.CON", "DISPRES.CON"}) {
    std::ofstream(folder / name, std::ios::binary) << "0\r\n";
  }
  // A sparse file of 4 GiB: its size needs more than 32 bits.
  std::ofstream(folder / "RAPIDISC.DAT", std::ios::binary).close();
  // resize_file needs an existing file, so an empty one is made first. The shift is done in
  // uintmax_t, as a 32-bit int can't hold 2^32 = 4294967296.
  std::filesystem::resize_file(folder / "RAPIDISC.DAT", std::uintmax_t{1} << 32);
  ASSERT_EQ(machine.Run("FXSTATS", [] { EndProgram(StatisticsMain()); }), 1);
  const Screen s = machine.Screens().front();
  // The 28 cells run from column 12 to 39. The count fills 13 to 19, over the closing bracket at
  // 17, and the ten digits of the size end at 31 and so start at 22, which leaves two blanks
  // between them.
  EXPECT_EQ(TextAt(s, 8, 12, 28), "[1234567  4294967296   Bytes");
}

TEST(Statistics, ControlBytesOfACountFileShowAsTheirGlyphs) {
  const StatsRun run = RunStats(
      {Counted("5\x01\r\n", 5), Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0)});
  // Byte 01h is ☺ in the PC character set. The screen gives it back as UTF-8, and the length 2
  // counts the digit and the glyph as one cell each.
  EXPECT_EQ(TextAt(run.Waiting(), 8, 13, 2), "5☺");
}

TEST(Statistics, EndsAfterOneKeyWhateverItIs) {
  const std::array<Files, 4> files = {Counted("1\r\n", 1), Counted("0\r\n", 0), Counted("0\r\n", 0),
                                      Counted("0\r\n", 0)};
  // The escape sequences for F1 and Down are several bytes but must count as one key. If their
  // bytes were read as separate keys, or "abc" were read too, there would be more than the two
  // screens expected below.
  for (const std::string keys : {"x", "\r", "\x1b", "\x1bOP" /* F1 */, "\x1b[B" /* Down */}) {
    // The keys after the first are left for whatever runs next.
    const StatsRun run = RunStats(files, keys + "abc");
    EXPECT_EQ(run.status, 1) << "key \"" << keys << "\"";
    ASSERT_EQ(run.screens.size(), 2u) << "key \"" << keys << "\"";
    EXPECT_EQ(run.screens.back().reason, "exit");
  }
}

TEST(Statistics, WithoutAKeyTheInputEndsInTheWait) {
  const StatsRun run = RunStats(
      {Counted("1\r\n", 1), Counted("0\r\n", 0), Counted("0\r\n", 0), Counted("0\r\n", 0)}, "");
  // 3 is the status of a run whose keys have given out, so the program didn't take the end of
  // input for a key. The last screen still shows the prompt.
  EXPECT_EQ(run.status, 3);
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(TextAt(run.screens.back(), 45, 23, 35), "PULSE UNA TECLA PARA VOLVER AL MENU");
}

TEST(Statistics, ACountFileThatIsAFolderCountsAsMissing) {
  TestMachine machine("x");
  const std::filesystem::path folder = machine.DriveFolder('C');
  // The name exists but can't be read as a file, so a check for existence alone would not be
  // enough to pass this test.
  std::filesystem::create_directory(folder / "CONRAP.CON");
  std::ofstream(folder / "CONUTI.CON", std::ios::binary) << "2\r\n";
  const int status = machine.Run("FXSTATS", [] { EndProgram(StatisticsMain()); });
  EXPECT_EQ(status, 1);
  const Screen s = machine.Screens().front();
  EXPECT_EQ(TextAt(s, 8, 13, 5), "0   ]");
  EXPECT_EQ(TextAt(s, 18, 13, 5), "2   ]");
  // There is no RAPIDISC.DAT, yet a size of 0 is shown and not a blank, because the 2 in the
  // utilities window is a count other than 0.
  EXPECT_EQ(TextAt(s, 8, 26, 6), "     0");
  // Row 17 is 13 + 4, the bar of the utilities window. Its 2 is the largest count, so the bar is
  // full.
  EXPECT_EQ(TextAt(s, 17, 46, 25), Repeat("█", 25));
}

}  // namespace
}  // namespace fx
