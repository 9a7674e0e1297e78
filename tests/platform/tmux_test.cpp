// The terminal presenter in a real terminal: the demo program runs in a
// detached tmux session of 80x50, keys go in with send-keys and the picture
// comes back with capture-pane -e (text and SGR colours).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tmux_session.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

// A cell as tmux shows it: glyph and ANSI colours (-1 the default).
struct TermCell {
  std::string glyph = " ";
  int fg = -1, bg = -1;
  bool blink = false;
};

using TermScreen = std::vector<std::vector<TermCell>>;

// Reads capture-pane -e output: SGR sequences set the state, every other
// character is a cell. The state runs on from line to line, as tmux writes it.
TermScreen ParseCapture(const std::string& text) {
  TermScreen screen(1);
  TermCell state;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      screen.emplace_back();
      ++i;
    } else if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      const std::size_t end = text.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') {
        std::vector<int> codes;
        std::string params = text.substr(i + 2, end - i - 2);
        if (params.empty()) params = "0";
        std::size_t start = 0;
        while (start <= params.size()) {
          std::size_t stop = params.find_first_of(";:", start);
          if (stop == std::string::npos) stop = params.size();
          codes.push_back(std::atoi(params.substr(start, stop - start).c_str()));
          start = stop + 1;
        }
        for (std::size_t k = 0; k < codes.size(); ++k) {
          const int code = codes[k];
          if (code == 0) {
            state = TermCell{};
          } else if (code == 5) {
            state.blink = true;
          } else if (code == 25) {
            state.blink = false;
          } else if (code >= 30 && code <= 37) {
            state.fg = code - 30;
          } else if (code >= 90 && code <= 97) {
            state.fg = code - 90 + 8;
          } else if (code == 39) {
            state.fg = -1;
          } else if (code >= 40 && code <= 47) {
            state.bg = code - 40;
          } else if (code >= 100 && code <= 107) {
            state.bg = code - 100 + 8;
          } else if (code == 49) {
            state.bg = -1;
          } else if ((code == 38 || code == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
            (code == 38 ? state.fg : state.bg) = codes[k + 2];
            k += 2;
          }
        }
      }
      i = end + 1;
    } else {
      const auto lead = static_cast<unsigned char>(c);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      TermCell cell = state;
      cell.glyph = text.substr(i, length);
      screen.back().push_back(cell);
      i += length;
    }
  }
  return screen;
}

using test::HaveTmux;
using test::Shell;
using test::WaitFor;

class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const char* bin = std::getenv("FICHALIA_BIN");
    if (!bin) GTEST_SKIP() << "FICHALIA_BIN not set";
    const fs::path demo = fs::path(bin) / "screen_demo";
    if (!fs::exists(demo)) GTEST_SKIP() << "screen_demo not built";
    session_.Start("env -u FICHALIA_CONSOLE TERM=tmux-256color '" + demo.string() + "'", 80, 50,
                   fs::current_path());
    ASSERT_TRUE(WaitFor([&] { return Row(4).find("PARPADEO") != std::string::npos; })) << Capture();
  }

  std::string Tmux(const std::string& arguments) { return session_.Tmux(arguments); }
  std::string Capture() { return session_.Capture(); }
  TermScreen CaptureCells() { return ParseCapture(Tmux("capture-pane -p -N -e -t test")); }
  std::string Row(int row) {
    const std::string text = Capture();
    std::size_t start = 0;
    for (int i = 1; i < row; ++i) {
      start = text.find('\n', start);
      if (start == std::string::npos) return {};
      ++start;
    }
    return text.substr(start, text.find('\n', start) - start);
  }
  void Keys(const std::string& keys) { session_.Keys(keys); }
  std::string Format(const std::string& format) { return session_.Format(format); }

  // Starts copying what the program writes to the terminal into a file.
  std::string LogOutput() { return session_.LogOutput(); }

  static std::string ReadFile(const std::string& path) {
    std::string text;
    // pipe-pane's cat may still be writing the last bytes.
    WaitFor([&] {
      text = test::TmuxSession::LoggedOutput(path);
      return text.find("\x1b[?1049l") != std::string::npos;
    });
    return text;
  }

  static void ExpectRestored(const std::string& output) {
    for (const char* sequence : {"\x1b[>4;0m", "\x1b[?25h", "\x1b[?1l", "\x1b[?1049l"})
      EXPECT_NE(output.find(sequence), std::string::npos) << sequence;
    EXPECT_EQ(output.find("\x1b[>4;1m"), std::string::npos);
  }

  test::TmuxSession session_;
};

TEST_F(TmuxTest, BoxBlinkingTextAndGlyphsInTheirColours) {
  const TermScreen screen = CaptureCells();
  ASSERT_GE(screen.size(), 20u);
  struct Expected {
    int row, column;
    std::string glyph;
    int fg, bg;
    bool blink;
  };
  // VGA colours as ANSI numbers: yellow 14 is bright yellow 11, red 4 is 1,
  // blue 1 is 4; bit 7 of the attribute blinks.
  const std::vector<Expected> cells = {
      {3, 10, "╔", 11, 0, false}, {3, 11, "═", 11, 0, false}, {3, 29, "╗", 11, 0, false},
      {4, 10, "║", 11, 0, false}, {6, 10, "╚", 11, 0, false}, {6, 29, "╝", 11, 0, false},
      {4, 12, "P", 1, 0, true},   {4, 19, "O", 1, 0, true},   {5, 12, "¿", 14, 0, false},
      {5, 14, "ñ", 14, 0, false}, {8, 12, "☺", 15, 4, false}, {20, 40, " ", 0, 4, true},
  };
  for (const Expected& want : cells) {
    ASSERT_LT(static_cast<std::size_t>(want.row - 1), screen.size());
    const auto& line = screen[want.row - 1];
    ASSERT_LT(static_cast<std::size_t>(want.column - 1), line.size()) << want.row;
    const TermCell& cell = line[want.column - 1];
    const std::string where = std::to_string(want.row) + "," + std::to_string(want.column);
    EXPECT_EQ(cell.glyph, want.glyph) << where;
    EXPECT_EQ(cell.fg, want.fg) << where;
    EXPECT_EQ(cell.bg, want.bg) << where;
    EXPECT_EQ(cell.blink, want.blink) << where;
  }
  // The running clock, and the cursor where the program left it, visible.
  EXPECT_TRUE(WaitFor([&] {
    return std::regex_search(Row(1), std::regex("\\d\\d:\\d\\d:\\d\\dam"));
  })) << Row(1);
  EXPECT_EQ(Format("#{cursor_y},#{cursor_x},#{cursor_flag}"), "11,1,1\n");
}

TEST_F(TmuxTest, KeysAsTheTerminalSendsThem) {
  for (const char* key : {"Up", "C-Enter", "F1", "S-F1", "C-Home", "BSpace", "C-BSpace", "PPage",
                          "BTab", "Escape", "M-x", "C-c", "C-z"}) {
    Keys(key);
  }
  const std::string expected = "-72 10 -59 -84 -119 8 127 -73 -15 27 -45 3 26 ";
  EXPECT_TRUE(WaitFor([&] { return Row(10).find(expected) != std::string::npos; })) << Row(10);
}

TEST_F(TmuxTest, TooSmallTerminalShowsTheSizeNeededAndComesBack) {
  const std::string log = LogOutput();
  Tmux("resize-window -t test -x 80 -y 24");
  EXPECT_TRUE(WaitFor([&] {
    return Capture().find("Se necesita un terminal de 80x50") != std::string::npos;
  })) << Capture();
  // The window was asked to grow to the size needed (xterm's request).
  EXPECT_NE(test::TmuxSession::LoggedOutput(log).find("\x1b[8;50;80t"), std::string::npos);
  Tmux("resize-window -t test -x 80 -y 50");
  EXPECT_TRUE(WaitFor([&] { return Row(4).find("PARPADEO") != std::string::npos; })) << Capture();
}

TEST_F(TmuxTest, ChildProgramAndBackThenACleanEnd) {
  Keys("a");
  const std::string hand_over = LogOutput();
  Keys("c");
  EXPECT_TRUE(WaitFor([&] { return Row(20).find("HIJO") != std::string::npos; })) << Capture();
  Keys("q");
  // The parent takes the terminal back and repaints all of its screen.
  EXPECT_TRUE(WaitFor([&] {
    return Row(20).find("HIJO") == std::string::npos && Row(10).find("97 99 ") != std::string::npos;
  })) << Capture();
  EXPECT_NE(Row(4).find("PARPADEO"), std::string::npos);
  // The child's screen and then the parent's, and the alternate screen never
  // left in between: the user's shell screen did not show.
  std::string between;
  EXPECT_TRUE(WaitFor([&] {
    between = Shell("cat '" + hand_over + "'");
    const std::size_t child = between.find("HIJO");
    return child != std::string::npos && between.find("PARPADEO", child) != std::string::npos;
  }));
  EXPECT_EQ(between.find("\x1b[?1049l"), std::string::npos);
  // The child gave back extended keys and keypad mode at its end; the
  // parent switched both on again when it took the terminal back.
  const std::size_t child_end = between.rfind("\x1b[>4;0m");
  ASSERT_NE(child_end, std::string::npos);
  EXPECT_NE(between.find("\x1b[>4;1m", child_end), std::string::npos);
  EXPECT_NE(between.find("\x1b[?1h", child_end), std::string::npos);
  Tmux("pipe-pane -t test");
  Keys("x");
  EXPECT_TRUE(WaitFor([&] { return Row(10).find("97 99 120 ") != std::string::npos; })) << Row(10);
  const std::string log = LogOutput();
  Keys("q");
  EXPECT_TRUE(WaitFor([&] { return Format("#{pane_dead}") == "1\n"; }));
  EXPECT_EQ(Format("#{alternate_on}"), "0\n");
  ExpectRestored(ReadFile(log));
}

// A child that left the alternate screen at its end: the parent goes back
// into it, so its screen never overwrites the user's shell screen.
TEST_F(TmuxTest, BackInTheAlternateScreenAfterAChildThatLeftIt) {
  Keys("L");
  EXPECT_TRUE(WaitFor([&] { return Row(10).find("76 ") != std::string::npos; })) << Capture();
  EXPECT_EQ(Format("#{alternate_on}"), "1\n");
  EXPECT_NE(Row(4).find("PARPADEO"), std::string::npos);
  Keys("q");
  EXPECT_TRUE(WaitFor([&] { return Format("#{pane_dead}") == "1\n"; }));
  EXPECT_EQ(Format("#{alternate_on}"), "0\n");
}

// On SIGTERM and SIGHUP the terminal gets back what the program changed:
// extended keys off, the cursor shown, keypad off, the alternate screen left.
TEST_F(TmuxTest, TerminationRestoresTheTerminal) {
  const std::string pid = Format("#{pane_pid}");
  ASSERT_FALSE(pid.empty());
  const std::string log = LogOutput();
  Shell("kill -TERM " + pid);
  EXPECT_TRUE(WaitFor([&] { return Format("#{pane_dead}") == "1\n"; }));
  EXPECT_EQ(Format("#{alternate_on}"), "0\n");
  ExpectRestored(ReadFile(log));
}

TEST_F(TmuxTest, HangUpRestoresTheTerminal) {
  const std::string pid = Format("#{pane_pid}");
  ASSERT_FALSE(pid.empty());
  const std::string log = LogOutput();
  Shell("kill -HUP " + pid);
  EXPECT_TRUE(WaitFor([&] { return Format("#{pane_dead}") == "1\n"; }));
  EXPECT_EQ(Format("#{alternate_on}"), "0\n");
  ExpectRestored(ReadFile(log));
}

// FatalError writes its report on the program's own screen, from the
// cursor, waits for one key and ends, the terminal restored.
TEST_F(TmuxTest, FatalErrorReportsOnTheScreenThenRestores) {
  const std::string log = LogOutput();
  Keys("F");
  EXPECT_TRUE(WaitFor([&] {
    return Row(15).find("Hit any key to return to system") != std::string::npos;
  })) << Capture();
  EXPECT_TRUE(std::regex_match(
      Row(13), std::regex("File not found in module DEMO     at address [0-9A-F]{4}:[0-9A-F]{4} *")))
      << Row(13);
  EXPECT_EQ(Format("#{pane_dead}"), "0\n");
  // After the pause in which typed keys are dropped, one key ends it.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  Keys("z");
  // tmux does not always learn the exit status; the statuses of these ends
  // are checked where the program runs without a terminal.
  EXPECT_TRUE(WaitFor([&] { return Format("#{pane_dead}") == "1\n"; }));
  EXPECT_EQ(Format("#{alternate_on}"), "0\n");
  ExpectRestored(ReadFile(log));
}

// An exception that escapes the program ends it with the terminal restored.
TEST_F(TmuxTest, AnExceptionRestoresTheTerminal) {
  const std::string log = LogOutput();
  Keys("E");
  // tmux does not always learn the exit status; the statuses of these ends
  // are checked where the program runs without a terminal.
  EXPECT_TRUE(WaitFor([&] { return Format("#{pane_dead}") == "1\n"; }));
  EXPECT_EQ(Format("#{alternate_on}"), "0\n");
  ExpectRestored(ReadFile(log));
}

}  // namespace
}  // namespace fx
