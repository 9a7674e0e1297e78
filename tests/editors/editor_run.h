// An editor program run in-process on the test machine, and the keys that a
// terminal sends for its answers.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/support/files.h"
#include "tests/support/typed_keys.h"

namespace fx::editor_test {

inline const std::string kEsc = "\x1b";
inline const std::string kEnter = "\r";

// The editors switch Caps Lock on, which inverts the case of the letters a
// terminal sends: Typed gives the bytes that make a text arrive.
using test::Typed;

inline std::string Field(std::string_view wanted, std::string_view exit_key = kEnter) {
  return Typed(wanted) + std::string(exit_key);
}

// Every answer typed and ended with Enter.
inline std::string Fields(std::span<const std::string> answers) {
  std::string keys;
  for (const std::string& answer : answers) keys += Field(answer);
  return keys;
}

inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\"\r\n"; }

inline std::string QuotedLines(std::span<const std::string> texts) {
  std::string bytes;
  for (const std::string& text : texts) bytes += Quoted(text);
  return bytes;
}

inline const std::string kYes = Field("S");
inline const std::string kNo = Field("N");

// The number of keys typed before question `question` (from 0) opens, when
// every answer is typed and ended with Enter.
inline std::size_t KeysBefore(std::span<const std::string> answers, std::size_t question) {
  std::size_t keys = 0;
  for (std::size_t i = 0; i < question; ++i) keys += Field(answers[i]).size();
  return keys;
}

// Texts expected on a screen, each in one attribute.
struct Cells {
  int row, column;
  std::string text;  // UTF-8
  unsigned attr;     // of every cell of the text
};

// Checks every text and the attribute of each of its cells; `who` names the
// program in the messages.
inline void ExpectCells(const Screen& s, std::span<const Cells> cells, std::string_view who = {}) {
  const std::string prefix = who.empty() ? std::string() : std::string(who) + " ";
  for (const Cells& c : cells) {
    const int length = static_cast<int>(Utf8ToCp437(c.text).size());
    EXPECT_EQ(s.Text(c.row, c.column, length), c.text)
        << prefix << "at " << c.row << "," << c.column;
    for (int i = 0; i < length; ++i) {
      ASSERT_EQ(s.Attr(c.row, c.column + i), c.attr)
          << prefix << "attribute at " << c.row << "," << c.column + i << " (" << c.text << ")";
    }
  }
}

// One run of an editor on a fresh test machine whose drive C: holds the
// installation's files.
class EditorRun {
 public:
  EditorRun(std::string_view module_name, std::function<void()> editor, std::string keys)
      : module_name_(module_name), editor_(std::move(editor)), machine_(std::move(keys)) {}

  void WriteFile(std::string_view name, std::string_view bytes) {
    test::WriteWholeFile(machine_.DriveFolder('C') / std::string(name), bytes);
  }
  void MakeFolder(std::string_view name) {
    std::filesystem::create_directory(machine_.DriveFolder('C') / std::string(name));
  }
  bool HasFile(std::string_view name) const {
    return std::filesystem::exists(machine_.DriveFolder('C') / std::string(name));
  }
  std::string ReadFile(std::string_view name) const {
    return test::ReadWholeFile(machine_.DriveFolder('C') / std::string(name));
  }

  // Runs the editor; returns the exit status.
  int Run() {
    return machine_.Run(module_name_, [this] {
      Pc().video().SetBellHandler([this] { ++beeps_; });
      editor_();
      clock_stopped_ = Pc().TickVector() == Pc().StartTickVector();
    });
  }

  std::vector<Screen> Screens() const { return machine_.Screens(); }
  Screen Now() const { return machine_.Now(); }
  int beeps() const { return beeps_; }
  bool clock_stopped() const { return clock_stopped_; }

  // The whole screen as text, one row a line (for messages).
  static std::string AllText(const Screen& screen) {
    std::string all;
    for (const std::string& row : screen.rows) all += row + "\n";
    return all;
  }

 private:
  std::string module_name_;
  std::function<void()> editor_;
  TestMachine machine_;
  int beeps_ = 0;
  bool clock_stopped_ = false;
};

}  // namespace fx::editor_test
