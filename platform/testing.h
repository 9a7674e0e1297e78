// In-process test harness: a machine with the headless presenter reading
// keys from a string and keeping its screens in memory, a fake clock, and
// drives A:, B:, C: in a fresh temporary folder. Used by the tests of every
// layer; not used by the programs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace fx {

struct Screen {
  int number = 0;
  std::string reason;  // "key", "exit", "eof"
  int cursor_row = 1, cursor_column = 1;
  unsigned shape = 0;
  std::string mode;                     // as in the headless header line
  std::vector<std::string> rows;        // UTF-8 text of each visible row
  std::vector<std::string> attributes;  // 160 hex digits a row
  // Attribute byte of a cell (row, column from 1).
  unsigned Attr(int row, int column) const;
  // The UTF-8 text of cells [column, column + length) of a row.
  std::string Text(int row, int column, int length) const;
};

// Parses the headless screen file format.
std::vector<Screen> ParseScreens(std::string_view text);

class TestMachine {
 public:
  // keys: the bytes a terminal would send. The clock starts at the given
  // date and time; it moves only when the program waits.
  explicit TestMachine(std::string keys = {}, DosDate date = {1994, 3, 15, 2},
                       DosTime time = {10, 15, 30, 0});
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  FakeClock& clock();
  // The drive folders (created) and the temporary root holding them.
  std::filesystem::path DriveFolder(char drive) const;
  const std::filesystem::path& Root() const { return root_; }

  // Runs a program body as RunProgram would (same end handling, exit status
  // returned), on this machine.
  int Run(std::string_view module_name, const std::function<void()>& body);

  // Screens written so far (one per key read, one at the end).
  std::vector<Screen> Screens() const;
  // The current video state as a screen (no file round trip).
  Screen Now() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path screen_file_;
  std::filesystem::path original_directory_;
  int key_fd_ = -1;
  FakeClock* clock_ = nullptr;
};

}  // namespace fx
