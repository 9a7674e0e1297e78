// Helpers of the viewer tests: keys as typed under Caps Lock, catalogue files
// written into drive C:, and a viewer run in-process with its screens.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/support/text_cells.h"
#include "tests/support/typed_keys.h"

namespace fx::viewer_testing {

// Keys as typed under Caps Lock.
using test::Typed;

// A field typed and left with Enter.
inline std::string Answer(std::string_view text) { return Typed(text) + "\r"; }

using test::Utf8Cells;

// Texts expected on a screen: the text, and the attribute of its first cell.
struct Cell {
  int row = 0, column = 0;
  std::string text;  // UTF-8
  unsigned attr = 0;
};

// Checks every text and its first cell's attribute; the context leads the
// messages.
inline void ExpectCells(const Screen& screen, const std::vector<Cell>& cells,
                        std::string_view context = {}) {
  const std::string prefix = context.empty() ? std::string() : std::string(context) + " ";
  for (const Cell& cell : cells) {
    EXPECT_EQ(screen.Text(cell.row, cell.column, Utf8Cells(cell.text)), cell.text)
        << prefix << "at " << cell.row << "," << cell.column;
    EXPECT_EQ(screen.Attr(cell.row, cell.column), cell.attr)
        << prefix << "at " << cell.row << "," << cell.column;
  }
}

inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A data file's bytes: every line of every record quoted, CR LF.
inline std::string DataFile(const std::vector<std::vector<std::string>>& records) {
  std::string bytes;
  for (const auto& record : records) {
    for (const std::string& line : record) bytes += '"' + line + "\"\r\n";
  }
  return bytes;
}

inline std::string CountFile(std::size_t count) { return std::to_string(count) + "\r\n"; }

// Attributes of printed text: colour on black, 16-31 blinking.
constexpr unsigned kValueAttr = 0x0F;       // colour 15
constexpr unsigned kPromptAttr = 0x0B;      // colour 11
constexpr unsigned kBlinkRedAttr = 0x84;    // colour 20
constexpr unsigned kBlinkGreenAttr = 0x8A;  // colour 26

struct ViewerRun {
  int status = -1;
  std::vector<Screen> screens;  // one per key read, then the end
  int text_colour_at_end = -1;
  const Screen& Last() const { return screens.back(); }
  // The screen shown while the n-th key (from 1) was being waited for.
  const Screen& AtKey(std::size_t n) const { return screens.at(n - 1); }
};

// Files of drive C:'s root by DOS name; nullopt leaves a file out.
using DriveFiles = std::map<std::string, std::optional<std::string>>;

inline ViewerRun RunViewer(std::string_view module, const std::function<void()>& program,
                           std::string keys, const DriveFiles& files) {
  TestMachine machine(std::move(keys));
  const auto folder = machine.DriveFolder('C');
  for (const auto& [name, bytes] : files) {
    if (bytes) std::ofstream(folder / name, std::ios::binary) << *bytes;
  }
  ViewerRun run;
  run.status = machine.Run(module, program);
  run.screens = machine.Screens();
  run.text_colour_at_end = Pc().video().TextColor();
  return run;
}

// The row of FatalError's report for the module, or "" when there is none.
inline std::string FatalReportOf(const Screen& screen, std::string_view module) {
  std::string padded(module);
  padded.resize(8, ' ');
  const std::string marker = " in module " + padded + " at address ";
  for (const std::string& row : screen.rows) {
    if (row.find(marker) != std::string::npos) return row;
  }
  return {};
}

inline bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace fx::viewer_testing
