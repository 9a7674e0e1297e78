// Helpers of the eraser tests: a BORRA run over catalogue files in drive C:
// of a test machine, the keys a terminal sends, and catalogue file bytes.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "eraser/eraser.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "tests/support/files.h"
#include "tests/support/typed_keys.h"

namespace fx::eraser_testing {

constexpr std::string_view kEnter = "\r";
constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kLeft = "\x1b[D";
constexpr std::string_view kF1 = "\x1bOP";
// The menu's exit item by its hot letter.
constexpr std::string_view kExit = "s";

// Attributes of printed text: colour on black, 16-31 blinking.
constexpr unsigned kWhite = 0x0F;
constexpr unsigned kCyan = 0x0B;
constexpr unsigned kYellow = 0x0E;
constexpr unsigned kRed = 0x04;
constexpr unsigned kBlinkingRed = 0x84;

// Keys as typed under Caps Lock.
using test::Typed;

// The keys that choose menu item `item` (1..5) with the bar.
inline std::string MenuItem(int item) {
  std::string keys;
  for (int i = 1; i < item; ++i) keys += kDown;
  keys += kEnter;
  return keys;
}

// A record of a catalogue: `name` and the other lines made from it.
inline Record MakeRecord(const Catalogue& catalogue, std::string name) {
  Record record{std::move(name)};
  for (std::size_t line = 1; line < catalogue.lines_per_record; ++line)
    record.push_back(record.front() + " l" + std::to_string(line + 1));
  return record;
}

// The data file bytes of these records, as the editors write them.
inline std::string DataBytes(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records)
    for (const std::string& text : record) bytes += '"' + text + "\"\r\n";
  return bytes;
}

class EraserRun {
 public:
  explicit EraserRun(std::string keys) : machine_(std::move(keys)) {
    for (const Catalogue& catalogue : Catalogues()) WriteFile(catalogue.count_file, "0\r\n");
  }

  std::filesystem::path PathOf(std::string_view name) const {
    return machine_.DriveFolder('C') / std::string(name);
  }
  void WriteFile(std::string_view name, std::string_view bytes) {
    test::WriteWholeFile(PathOf(name), bytes);
  }
  void RemoveFile(std::string_view name) { std::filesystem::remove(PathOf(name)); }
  bool HasFile(std::string_view name) const { return std::filesystem::exists(PathOf(name)); }
  std::string ReadFile(std::string_view name) const { return test::ReadWholeFile(PathOf(name)); }
  // The catalogue's count file and data file for these records.
  void WriteCatalogue(const Catalogue& catalogue, const std::vector<Record>& records) {
    WriteFile(catalogue.count_file, std::to_string(records.size()) + "\r\n");
    WriteFile(catalogue.data_file, DataBytes(records));
  }
  // Names of the files in C:'s root.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(machine_.DriveFolder('C')))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // Runs BORRA; returns the exit status.
  int Run() {
    return machine_.Run("BORRA", [this] {
      const std::int64_t start_us = Pc().clock().MonotonicMicros();
      EraserMain();
      elapsed_us_ = Pc().clock().MonotonicMicros() - start_us;
      clock_stopped_ = Pc().TickVector() == Pc().StartTickVector();
      beeps_ = Pc().BeepCount();
    });
  }

  std::vector<Screen> Screens() const { return machine_.Screens(); }
  Screen Now() const { return machine_.Now(); }
  bool clock_stopped() const { return clock_stopped_; }
  std::int64_t beeps() const { return beeps_; }
  // Time the program waited (its tunes; key reads take no time).
  std::int64_t elapsed_us() const { return elapsed_us_; }

 private:
  TestMachine machine_;
  bool clock_stopped_ = false;
  std::int64_t beeps_ = -1;
  std::int64_t elapsed_us_ = -1;
};

// The whole screen as text, for failure messages and searches.
inline std::string AllText(const Screen& screen) {
  std::string all;
  for (const std::string& row : screen.rows) all += row + "\n";
  return all;
}

}  // namespace fx::eraser_testing
