// Shared by the toolbox tests: the bytes a terminal sends for the keys, and a
// session on the in-process test machine that counts beeps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"

namespace fx::test_keys {
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kCtrlEnter = "\n";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kIns = "\x1b[2~";
inline constexpr std::string_view kDel = "\x1b[3~";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kCtrlBackspace = "\x08";
inline constexpr std::string_view kCtrlHome = "\x1b[1;5H";
inline constexpr std::string_view kCtrlEnd = "\x1b[1;5F";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kCtrlG = "\x07";
inline constexpr std::string_view kCtrlA = "\x01";
}  // namespace fx::test_keys

namespace fx {

// A test machine fed with key bytes; Run runs a body as a program would and
// counts the beeps it makes.
class ConsoleSession {
 public:
  explicit ConsoleSession(std::string keys = {}, DosDate date = {1994, 3, 15, 2},
                          DosTime time = {10, 15, 30, 0})
      : machine_(std::move(keys), date, time) {}

  int Run(const std::function<void()>& body) {
    const std::int64_t before = Pc().BeepCount();
    const int status = machine_.Run("TEST", body);
    beeps_ += static_cast<int>(Pc().BeepCount() - before);
    return status;
  }

  TestMachine& machine() { return machine_; }
  FakeClock& clock() { return machine_.clock(); }
  int beeps() const { return beeps_; }

 private:
  TestMachine machine_;
  int beeps_ = 0;
};

// The code page 437 bytes of cells [column, column + length) of a row.
inline std::string CellBytes(int row, int column, int length, int page = 0) {
  std::string bytes;
  for (int i = 0; i < length; ++i)
    bytes += static_cast<char>(Pc().video().CharAt(row, column + i, page));
  return bytes;
}

}  // namespace fx
