// The live clock, the date text and the waits.
#include "platform/clock.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/detail.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx {

namespace {

// The live clock's state, kept for the whole program run. The tick handler is
// a plain function, so everything it touches lives here.
struct LiveClock {
  TickHandler previous_handler = nullptr;
  bool installed = false;
  int display_kind = 0;  // 0 not yet known, 1 monochrome, 2 colour
  std::uint16_t cell_offset = 0;
  std::uint8_t attr = 0;
  std::uint8_t countdown = 0;
  int hours = 0, minutes = 0, seconds = 0;
  std::array<char, 10> text = {'0', '0', ':', '0', '0', ':', '0', '0', 'a', 'm'};
};

LiveClock clock_state;

void PutTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

// One timer tick: a second passes every 18 ticks (the timer runs at about
// 18.2 a second, so the clock gains some 41 seconds an hour until it is
// started again), and then the ten cells are rewritten.
void ClockTick() {
  LiveClock& c = clock_state;
  if (--c.countdown != 0) return;
  int carry = 0;
  if (++c.seconds == 60) {
    c.seconds = 0;
    carry = 1;
  }
  c.minutes += carry;
  carry = 0;
  if (c.minutes == 60) {
    c.minutes = 0;
    carry = 1;
  }
  c.hours = (c.hours + carry) % 24;

  const int twelve_hour = c.hours % 12 == 0 ? 12 : c.hours % 12;
  PutTwoDigits(&c.text[0], twelve_hour);
  c.text[2] = ':';
  PutTwoDigits(&c.text[3], c.minutes);
  c.text[5] = ':';
  PutTwoDigits(&c.text[6], c.seconds);
  c.text[8] = c.hours / 12 == 1 ? 'p' : 'a';
  c.text[9] = 'm';

  // Straight into video memory, whatever the program is drawing meanwhile.
  Video& video = Pc().video();
  for (std::size_t i = 0; i < c.text.size(); ++i) {
    const std::size_t offset = static_cast<std::size_t>(c.cell_offset) + 2 * i;
    video.Poke(offset, static_cast<std::uint8_t>(c.text[i]));
    video.Poke(offset + 1, c.attr);
  }
  c.countdown = 18;
}

// The handler counts as installed only while the tick vector still holds it:
// the end of a program run puts back the vector of its start, and a later run
// in the same process (the in-process tests) must install the clock anew.
bool ClockInstalled() { return clock_state.installed && Pc().TickVector() == &ClockTick; }

void StartClock(int row, int column, int attr, int page) {
  LiveClock& c = clock_state;
  // The clock assumes 80 columns whatever the screen's width.
  c.cell_offset = static_cast<std::uint16_t>(160 * (row - 1) + 2 * (column - 1) + 4096 * page);
  c.attr = static_cast<std::uint8_t>(attr & 0xFF);
  if (c.display_kind == 0) c.display_kind = console_detail::MonochromeDisplay() ? 1 : 2;

  const DosTime now = Pc().clock().TimeOfDay();
  c.hours = now.hours;
  c.minutes = now.minutes;
  c.seconds = now.seconds;
  // One tick at once: the clock shows straight away, one second ahead.
  c.countdown = 1;
  ClockTick();

  if (!ClockInstalled()) {
    c.previous_handler = Pc().TickVector();
    Pc().SetTickVector(&ClockTick);
    c.installed = true;
  }
}

void StopClock() {
  LiveClock& c = clock_state;
  if (!c.installed) return;
  c.installed = false;
  // A vector that is no longer ours was already put back by the program's end.
  if (Pc().TickVector() == &ClockTick) Pc().SetTickVector(c.previous_handler);
}

// The date names: the seven weekdays (0 Sunday, as DOS numbers them), then
// the twelve months.
constexpr std::array<std::string_view, 19> kDateNames = {
    "Sunday",  "Monday",    "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "January", "February",  "March",   "April",     "May",      "June",   "July",
    "August",  "September", "October", "November",  "December"};

constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 12> kDaysBeforeLeap = {0,   31,  60,  91,  121, 152,
                                                 182, 213, 244, 274, 305, 335};

// Divisible by 4: exact for the DOS dates, 1980 to 2099.
bool LeapYear(int year) { return year % 4 == 0; }

// Writes value right-aligned into the digits of a zero-filled field.
void PutDigits(std::string& text, std::size_t at, std::size_t width, int value) {
  for (std::size_t i = 0; i < width; ++i) {
    text[at + width - 1 - i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Waits until the monotonic clock has moved on by a number of microseconds.
// The machine sleeps meanwhile, the timer ticks run and typed keys stay in the
// keyboard buffer. The monotonic clock keeps a wait its length across any
// change of the wall clock.
void WaitMicros(std::int64_t micros) {
  Machine& pc = Pc();
  const std::int64_t until = pc.clock().MonotonicMicros() + micros;
  while (pc.clock().MonotonicMicros() < until) pc.IdleUntil(until, false);
}

}  // namespace

void ScreenClock(int row, int column, int attr, int page, int mode) {
  if (mode == 1) {
    StartClock(row, column, attr, page);
  } else if (mode == 0) {
    StopClock();
  }
}

std::string SpaceOrEmpty(int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

std::string DateText(std::string_view format) {
  if (format.empty()) return SpaceOrEmpty(0);
  const DosDate date = Pc().clock().Today();
  const int month_index = (date.month >= 1 && date.month <= 12) ? date.month - 1 : 0;
  const int weekday = (date.weekday >= 0 && date.weekday <= 6) ? date.weekday : 0;
  const int year_2 = date.year % 100;
  const int day_of_year =
      (LeapYear(date.year) ? kDaysBeforeLeap : kDaysBefore)[static_cast<std::size_t>(month_index)] +
      date.day;

  std::string text;
  switch (static_cast<unsigned char>(format[0]) | 0x20) {
    case 'w': {
      const std::string_view name = kDateNames[static_cast<std::size_t>(weekday)];
      text = SpaceOrEmpty(static_cast<int>(name.size()));
      text.replace(0, name.size(), name);
      break;
    }
    case 'm': {
      const std::string_view name = kDateNames[7 + static_cast<std::size_t>(month_index)];
      text = SpaceOrEmpty(static_cast<int>(name.size()));
      text.replace(0, name.size(), name);
      break;
    }
    case 'd':
      text = std::string(3, '0');
      PutDigits(text, 0, 3, day_of_year);
      break;
    case 'j':
      text = std::string(5, '0');
      PutDigits(text, 0, 2, year_2);
      PutDigits(text, 2, 3, day_of_year);
      break;
    case 'n': {
      text = SpaceOrEmpty(11);
      PutDigits(text, 0, 2, date.day);
      text.replace(3, 3, kDateNames[7 + static_cast<std::size_t>(month_index)].substr(0, 3));
      PutDigits(text, 7, 4, date.year);
      break;
    }
    case 'u':
      text = "  /  /  ";
      PutDigits(text, 0, 2, date.month);
      PutDigits(text, 3, 2, date.day);
      PutDigits(text, 6, 2, year_2);
      break;
    case 'e':
      text = "  /  /  ";
      PutDigits(text, 0, 2, date.day);
      PutDigits(text, 3, 2, date.month);
      PutDigits(text, 6, 2, year_2);
      break;
    case 'o':
      text = "  /  /  ";
      PutDigits(text, 0, 2, year_2);
      PutDigits(text, 3, 2, date.month);
      PutDigits(text, 6, 2, date.day);
      break;
    case 's':
      text = SpaceOrEmpty(8);
      PutDigits(text, 0, 4, date.year);
      PutDigits(text, 4, 2, date.month);
      PutDigits(text, 6, 2, date.day);
      break;
    default:
      text = SpaceOrEmpty(0);
  }
  return text;
}

void WaitSeconds(int n) {
  // The count is an unsigned 16-bit number of seconds.
  const auto seconds = static_cast<std::uint16_t>(n);
  if (seconds == 0) return;
  WaitMicros(static_cast<std::int64_t>(seconds) * 1'000'000);
}

void WaitHundredths(int hundredths) {
  if (hundredths <= 0) return;
  WaitMicros(static_cast<std::int64_t>(hundredths) * 10'000);
}

}  // namespace fx
