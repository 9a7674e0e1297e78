#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/presenter.h"
#include "platform/program.h"
#include "platform/testing.h"
#include "tests/menu/run_process.h"
#include "tests/support/files.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Utf8Length(const std::string& text) {
  std::size_t length = 0;
  for (const char c : text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return length;
}

void DrawSample(Video& video) {
  video.SetMode(VideoMode::Text80x50);
  const std::string frame = Utf8ToCp437("╔═╗");
  for (int i = 0; i < 3; ++i) video.WriteCell(3, 10 + i, static_cast<std::uint8_t>(frame[i]), 0x0E);
  video.SetTextColor(20);
  video.PrintAt(4, 12, "¡Sí!");
  video.WriteAttr(50, 80, 0x90);
  video.SetCursor(0, 12, 34);
  video.SetCursorShape(kCursorBlock);
}

// One screen, line by line: the header, 50 rows of 80 glyphs, "---", and 50
// rows of 160 hex digits.
TEST(HeadlessFormat, OneScreenExactly) {
  Video video;
  DrawSample(video);
  const std::vector<std::string> lines = Lines(FormatHeadlessScreen(video, ScreenReason::Key, 7));
  ASSERT_EQ(lines.size(), 1u + 50u + 1u + 50u);
  EXPECT_EQ(lines[0], "=== screen 7 key cursor=12,34 shape=0407 mode=80x50");
  for (int row = 1; row <= 50; ++row) EXPECT_EQ(Utf8Length(lines[row]), 80u) << row;
  EXPECT_EQ(lines[3], std::string(9, ' ') + "╔═╗" + std::string(68, ' '));
  EXPECT_EQ(lines[4].substr(11, 6), "¡Sí!");  // UTF-8 bytes of four glyphs
  EXPECT_EQ(lines[51], "---");
  const std::regex hex_row("[0-9A-F]{160}");
  for (int row = 1; row <= 50; ++row)
    EXPECT_TRUE(std::regex_match(lines[51 + row], hex_row)) << row;
  EXPECT_EQ(lines[52 + 2].substr(18, 6), "0E0E0E");
  EXPECT_EQ(lines[52 + 3].substr(22, 2), "84");
  EXPECT_EQ(lines[52 + 49].substr(158, 2), "90");
}

TEST(HeadlessFormat, ModesAndReasons) {
  Video video;
  EXPECT_EQ(Lines(FormatHeadlessScreen(video, ScreenReason::Exit, 1))[0],
            "=== screen 1 exit cursor=1,1 shape=0607 mode=80x25");
  EXPECT_EQ(Lines(FormatHeadlessScreen(video, ScreenReason::Eof, 2)).size(), 1u + 25u + 1u + 25u);
  video.SetCursorShape(kCursorHidden);
  video.SetMode(VideoMode::Graphics640x480);
  video.PutPixel(3, 1, 12);
  const std::vector<std::string> lines = Lines(FormatHeadlessScreen(video, ScreenReason::Eof, 3));
  EXPECT_EQ(lines[0], "=== screen 3 eof cursor=1,1 shape=0607 mode=640x480");
  ASSERT_EQ(lines.size(), 1u + 1u + 480u);  // no text rows; one hex digit a pixel
  EXPECT_EQ(lines[1], "---");
  EXPECT_EQ(lines[3].substr(0, 5), "000C0");
  EXPECT_EQ(lines[2].size(), 640u);
  video.SetMode(VideoMode::Graphics320x200);
  EXPECT_EQ(Lines(FormatHeadlessScreen(video, ScreenReason::Key, 4))[0],
            "=== screen 4 key cursor=1,1 shape=0607 mode=320x200");
}

TEST(HeadlessFormat, ParsedBack) {
  Video video;
  DrawSample(video);
  const std::string text = FormatHeadlessScreen(video, ScreenReason::Key, 1) +
                           FormatHeadlessScreen(video, ScreenReason::Exit, 2);
  const std::vector<Screen> screens = ParseScreens(text);
  ASSERT_EQ(screens.size(), 2u);
  const Screen& screen = screens[0];
  EXPECT_EQ(screen.number, 1);
  EXPECT_EQ(screens[1].reason, "exit");
  EXPECT_EQ(screen.cursor_row, 12);
  EXPECT_EQ(screen.cursor_column, 34);
  EXPECT_EQ(screen.shape, 0x0407u);
  EXPECT_EQ(screen.mode, "80x50");
  EXPECT_EQ(screen.Text(3, 10, 3), "╔═╗");
  EXPECT_EQ(screen.Text(4, 12, 4), "¡Sí!");
  EXPECT_EQ(screen.Attr(3, 11), 0x0Eu);
  EXPECT_EQ(screen.Attr(4, 12), 0x84u);
  EXPECT_EQ(screen.Attr(50, 80), 0x90u);
}

// A program run in the test machine writes a screen at every key read and
// one at its end; when the input runs out at a key read, the last screen
// says eof and the status is 3.
TEST(HeadlessRun, ScreensAtKeysAndAtTheEnd) {
  TestMachine test("ab");
  const int status = test.Run("SAMPLE", [] {
    DrawSample(Pc().video());
    Pc().ReadKeyCode();
    Pc().video().PrintAt(5, 1, "dos");
    Pc().ReadKeyCode();
  });
  EXPECT_EQ(status, 0);
  const std::vector<Screen> screens = test.Screens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[0].reason, "key");
  EXPECT_EQ(screens[0].Text(5, 1, 3), "   ");
  EXPECT_EQ(screens[1].Text(5, 1, 3), "dos");
  EXPECT_EQ(screens[2].reason, "exit");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(screens[i].number, i + 1);
  EXPECT_EQ(test.Now().Text(5, 1, 3), "dos");
}

TEST(HeadlessRun, EndOfInputAtAKeyRead) {
  TestMachine test("a");
  const int status = test.Run("SAMPLE", [] {
    DrawSample(Pc().video());
    Pc().ReadKeyCode();
    Pc().ReadKeyCode();
    Pc().video().PrintAt(5, 1, "never");
  });
  EXPECT_EQ(status, 3);
  const std::vector<Screen> screens = test.Screens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[2].reason, "eof");
  EXPECT_EQ(screens[2].Text(4, 12, 4), "¡Sí!");
  EXPECT_EQ(screens[2].Text(5, 1, 5), "     ");
}

// --- Whole programs: the screen file and the key stream are shared ---------

class HeadlessSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("FICHALIA_BIN");
    if (!bin) GTEST_SKIP() << "FICHALIA_BIN not set";
    demo_ = fs::path(bin) / "screen_demo";
    if (!fs::exists(demo_)) GTEST_SKIP() << "screen_demo not built";
    ASSERT_FALSE(temp_.path().empty());
    folder_ = temp_.path();
  }

  // Runs the demo `runs` times in a row on one input and one screen file;
  // gives each run's exit status.
  std::vector<int> RunDemo(const std::string& keys, int runs) {
    std::ofstream(folder_ / "keys", std::ios::binary) << keys;
    const std::string command = "cd '" + folder_.string() +
                                "' && FICHALIA_CONSOLE=headless FICHALIA_SCREEN=screens.txt; "
                                "export FICHALIA_CONSOLE FICHALIA_SCREEN; for i in $(seq " +
                                std::to_string(runs) + "); do '" + demo_.string() +
                                "'; echo $? >> status; done < keys";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<int> statuses;
    std::ifstream in(folder_ / "status");
    for (int status = 0; in >> status;) statuses.push_back(status);
    return statuses;
  }

  std::vector<Screen> Screens() const {
    std::ifstream in(folder_ / "screens.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseScreens(text.str());
  }

  test::TempFolder temp_{"fichalia-headless"};
  fs::path demo_;
  fs::path folder_;
};

// Three programs one after the other on one input: each takes only its own
// keys (Esc then "q" is two keys, and the "q" is not lost to the next), the
// screens are numbered through the file, and the last ends at eof.
TEST_F(HeadlessSession, ProgramsInTurnShareTheInputAndTheFile) {
  EXPECT_EQ(RunDemo("\x1bq"
                    "bq"
                    "x",
                    3),
            (std::vector<int>{0, 0, 3}));
  const std::vector<Screen> screens = Screens();
  ASSERT_EQ(screens.size(), 9u);
  const std::vector<std::string> reasons = {"key",  "key", "exit", "key", "key",
                                            "exit", "key", "key",  "eof"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(screens[i].number, i + 1);
    EXPECT_EQ(screens[i].reason, reasons[i]) << i;
    EXPECT_EQ(screens[i].mode, "80x50");
  }
  EXPECT_EQ(screens[2].Text(10, 10, 3), "27 ");
  EXPECT_EQ(screens[5].Text(10, 10, 3), "98 ");
  EXPECT_EQ(screens[8].Text(10, 10, 4), "120 ");
  EXPECT_EQ(screens[0].Text(4, 12, 8), "PARPADEO");
  EXPECT_EQ(screens[0].Attr(4, 12), 0x84u);
  EXPECT_EQ(screens[0].Text(8, 12, 1), "☺");
}

// A program that starts another: the child reads its keys from the same
// input and appends to the same file, and the parent carries on after it.
TEST_F(HeadlessSession, AChildProgramContinuesTheSession) {
  EXPECT_EQ(RunDemo("ac"
                    "bq"
                    "dq",
                    1),
            (std::vector<int>{0}));
  const std::vector<Screen> screens = Screens();
  ASSERT_EQ(screens.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screens[i].number, i + 1);
  EXPECT_EQ(screens[4].reason, "exit");  // the child's end
  EXPECT_EQ(screens[4].Text(20, 2, 4), "HIJO");
  EXPECT_EQ(screens[4].Text(10, 10, 3), "98 ");
  EXPECT_EQ(screens[7].reason, "exit");
  EXPECT_EQ(screens[7].Text(10, 10, 12), "97 99 100   ");
  EXPECT_EQ(screens[7].Text(20, 2, 4), "    ");
}

// Programs started by programs, three levels deep, over one key stream: the
// byte that a program looks at after the Esc it ends on reaches the program
// it goes back to, whether the keys come from a file or through a pipe, and
// the two bytes put back after "Esc O" go one up and then, past the "O" that
// starts a child there, one down again. The screens are the same both ways.
TEST(HeadlessKeyStream, APipeGivesTheScreensOfAFileThroughNestedPrograms) {
  const fs::path relay = test::BinFolder() / "platform_key_relay";
  if (!fs::exists(relay)) GTEST_SKIP() << "platform_key_relay not built";
  const std::string keys =
      "cc"       // level 1 starts level 2, which starts level 3
      "a\x1b"    // level 3 reads a and ends on Esc
      "b\x1bOc"  // level 2 reads b and ends on Esc; O starts level 2 again,
      "d\x1b"    // and c level 3, which reads d and ends
      "e\x1b"    // level 2 reads e and ends
      "f";       // level 1 reads f, then the keys run out
  std::vector<std::vector<Screen>> runs;
  for (const test::InputThrough through : {test::InputThrough::File, test::InputThrough::Pipe}) {
    test::TempFolder drive;
    fs::copy_file(relay, drive.path() / "RELAY.EXE");
    test::WriteWholeFile(drive.path() / "keys", keys);
    const fs::path screens = drive.path() / "screens";
    const test::ProcessResult run = test::RunProcess({(drive.path() / "RELAY.EXE").string()},
                                                     {{"FICHALIA_CONSOLE", "headless"},
                                                      {"FICHALIA_SCREEN", screens.string()},
                                                      {"FICHALIA_DRIVE_C", drive.path().string()}},
                                                     drive.path(), drive.path() / "keys", through);
    const char* how = through == test::InputThrough::File ? "file" : "pipe";
    ASSERT_FALSE(run.timed_out) << how;
    EXPECT_EQ(run.status, 3) << how;
    runs.push_back(ParseScreens(test::ReadWholeFile(screens)));
    const std::vector<Screen>& shown = runs.back();
    ASSERT_FALSE(shown.empty()) << how;
    EXPECT_EQ(shown.back().reason, "eof") << how;
    EXPECT_EQ(shown.back().Text(1, 1, 7), "NIVEL 1") << how;
    EXPECT_EQ(shown.back().Text(2, 1, 12), "99 79 102   ") << how;
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (std::size_t i = 0; i < runs[0].size(); ++i) {
    EXPECT_EQ(runs[1][i].reason, runs[0][i].reason) << "screen " << i + 1;
    EXPECT_EQ(runs[1][i].rows, runs[0][i].rows) << "screen " << i + 1;
  }
  // Each level saw its own keys: the last screen of each second-level run
  // and of each third-level run.
  std::vector<std::string> level_rows;
  for (const Screen& screen : runs[1]) {
    if (screen.reason != "exit") continue;
    const std::string level = screen.Text(1, 1, 7);
    const int row = level == "NIVEL 2" ? 3 : level == "NIVEL 3" ? 4 : 0;
    if (row == 0) continue;
    std::string codes = screen.Text(row, 1, 20);
    codes.erase(codes.find_last_not_of(' ') + 1);
    level_rows.push_back(level.substr(6) + ": " + codes);
  }
  EXPECT_EQ(level_rows, (std::vector<std::string>{"3: 97", "2: 99 98", "3: 100", "2: 99 101"}));
}

}  // namespace
}  // namespace fx
