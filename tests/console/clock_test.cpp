/*
 * Checks the on-screen clock, the date formats and the timed waits against a session whose date
 * and time are set by the test. ScreenClock installs a handler in the tick vector, which the tests
 * drive through RunTicks, with machine time passing, or through FastTicks, which calls the handler
 * alone. Mode 1 starts or moves the clock and mode 0 stops it; the vector and the clock outlast a
 * single call, so a test that starts the clock outside Run also stops it. The waits are measured
 * with Elapsed on the monotonic clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console/console_test_support.h"

namespace fx {
namespace {

// Lets the timer run a number of ticks through the machine's waits.
void RunTicks(int ticks) {
  for (int i = 0; i < ticks; ++i) Pc().WaitTick();
}

// Runs the installed tick handler directly, for runs of many hours.
void FastTicks(int ticks) {
  // The handler is fetched once and called without the machine's waits, so neither the time of day
  // nor the tick count is advanced here. A failed ASSERT_NE leaves this helper, not the calling
  // test.
  const TickHandler handler = Pc().TickVector();
  ASSERT_NE(handler, nullptr);
  for (int i = 0; i < ticks; ++i) handler();
}

// Ten cells hold the whole text: eight for hh:mm:ss and two for am or pm.
std::string ClockText(int row, int column) { return CellBytes(row, column, 10); }

TEST(ScreenClock, StartShowsTheNextSecondAtOnceThenASecondEvery18Ticks) {
  ConsoleSession session({}, {1994, 3, 15, 2}, {10, 15, 30, 0});
  ScreenClock(7, 19, ColorAttr(15, 0), 0, 1);
  EXPECT_EQ(ClockText(7, 19), "10:15:31am");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Pc().video().AttrAt(7, 19 + i), 0x0Fu);
  // One tick short of a second, so the text must not have changed yet.
  RunTicks(17);
  EXPECT_EQ(ClockText(7, 19), "10:15:31am");
  RunTicks(1);
  EXPECT_EQ(ClockText(7, 19), "10:15:32am");
  // 18 ticks a second, not 18.2: after 100 seconds of ticks the clock shows
  // 100 seconds on, although the timer has run a little longer than that.
  RunTicks(18 * 99);
  // One second passed above and 99 here: 10:15:31 plus 100 seconds is 10:17:11.
  EXPECT_EQ(ClockText(7, 19), "10:17:11am");
  ScreenClock(0, 0, 0, 0, 0);
}

// The text starts one second after the given time, so 23:59:58 shows 11:59:59pm at once and
// midnight after one more second. Hour 0 is written as 12am and hour 12 as 12pm.
TEST(ScreenClock, TwelveHourTextThroughMidnightAndNoon) {
  struct Case {
    DosTime start;
    int seconds_later;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{23, 59, 58, 0}, 0, "11:59:59pm"},  {{23, 59, 58, 0}, 1, "12:00:00am"},
      {{23, 59, 58, 0}, 62, "12:01:01am"}, {{11, 59, 59, 0}, 0, "12:00:00pm"},
      {{12, 59, 58, 0}, 1, "01:00:00pm"},  {{0, 0, 0, 0}, 0, "12:00:01am"},
      {{9, 5, 7, 0}, 0, "09:05:08am"},     {{21, 30, 0, 0}, 0, "09:30:01pm"},
  };
  for (const Case& c : cases) {
    ConsoleSession session({}, {1994, 3, 15, 2}, c.start);
    ScreenClock(6, 65, 0x0F, 0, 1);
    RunTicks(18 * c.seconds_later);
    EXPECT_EQ(ClockText(6, 65), c.text) << c.start.hours << ":" << c.start.minutes << ":"
                                        << c.start.seconds << " + " << c.seconds_later;
    // Stopped in each pass so that the next ScreenClock call is a start, not a move of a running
    // clock.
    ScreenClock(0, 0, 0, 0, 0);
  }
}

// The first text is 11:00:01, hence the one second less on the way to midnight: 46,799 seconds of
// 18 ticks. The 26 hours come to nearly 1.7 million ticks, which is why they go through FastTicks.
TEST(ScreenClock, RunsThroughADayAndAHalf) {
  ConsoleSession session({}, {1994, 3, 15, 2}, {11, 0, 0, 0});
  ScreenClock(1, 1, 0x0F, 0, 1);
  // From 11:00:01 on: 13 hours to midnight, 12 more to noon, one more.
  FastTicks(18 * (13 * 3600 - 1));
  EXPECT_EQ(ClockText(1, 1), "12:00:00am");
  FastTicks(18 * 12 * 3600);
  EXPECT_EQ(ClockText(1, 1), "12:00:00pm");
  FastTicks(18 * 3600);
  EXPECT_EQ(ClockText(1, 1), "01:00:00pm");
  ScreenClock(0, 0, 0, 0, 0);
}

TEST(ScreenClock, MovingResynchronisesAndLeavesTheOldText) {
  ConsoleSession session({}, {1994, 3, 15, 2}, {10, 15, 30, 0});
  ScreenClock(7, 19, 0x0F, 0, 1);
  RunTicks(18 * 5);
  // Five steps of 18 ticks from the 10:15:31 shown at the start.
  EXPECT_EQ(ClockText(7, 19), "10:15:36am");
  // 90 ticks are 4.94 seconds of the timer, so the clock has run ahead; a new
  // start reads the time of day (10:15:34.94) again.
  ScreenClock(4, 63, 0x1E, 0, 1);
  EXPECT_EQ(ClockText(4, 63), "10:15:35am");
  EXPECT_EQ(Pc().video().AttrAt(4, 63), 0x1Eu);
  RunTicks(18);
  EXPECT_EQ(ClockText(4, 63), "10:15:36am");
  // The old place still holds the text from before the move; the new one has just reached the same
  // second.
  EXPECT_EQ(ClockText(7, 19), "10:15:36am");
  ScreenClock(0, 0, 0, 0, 0);
}

TEST(ScreenClock, WritesOverWhateverWasDrawnAtTheNextSecond) {
  ConsoleSession session({}, {1994, 3, 15, 2}, {10, 15, 30, 0});
  ScreenClock(5, 10, 0x0F, 0, 1);
  DrawBox(3, 5, 8, 30, 2, 0x1E, 0, 0);
  // The box's blank interior has wiped the clock out, and it stays so until the next full second.
  EXPECT_EQ(ClockText(5, 10), std::string(10, ' '));
  RunTicks(18);
  EXPECT_EQ(ClockText(5, 10), "10:15:32am");
  EXPECT_EQ(Pc().video().AttrAt(5, 10), 0x0Fu);
  // The text covers columns 10 to 19, so column 20 is the first cell that must keep the box's
  // colour.
  EXPECT_EQ(Pc().video().AttrAt(5, 20), 0x1Eu);
  ScreenClock(0, 0, 0, 0, 0);
}

// The tick vector takes a plain function, which can't capture anything, so the count lives outside
// the test.
int other_handler_calls = 0;
void OtherHandler() { ++other_handler_calls; }

// The first start saves OtherHandler. If the move saved the vector again, it would save the
// clock's own handler, and the stop would put that back instead.
TEST(ScreenClock, StopPutsBackTheHandlerOfTheFirstStart) {
  ConsoleSession session({}, {1994, 3, 15, 2}, {10, 15, 30, 0});
  Pc().SetTickVector(&OtherHandler);
  ScreenClock(7, 19, 0x0F, 0, 1);
  EXPECT_NE(Pc().TickVector(), &OtherHandler);
  ScreenClock(8, 19, 0x0F, 0, 1);  // a move keeps the saved handler
  other_handler_calls = 0;
  RunTicks(18);
  EXPECT_EQ(other_handler_calls, 0) << "the clock does not pass the tick on";
  ScreenClock(0, 0, 0, 0, 0);
  EXPECT_EQ(Pc().TickVector(), &OtherHandler);
  // Stopped: the text stays and no longer changes.
  const std::string last = ClockText(8, 19);
  // Forty ticks are more than two seconds of the clock, enough to change the text if it were still
  // running.
  RunTicks(40);
  EXPECT_EQ(ClockText(8, 19), last);
  EXPECT_GT(other_handler_calls, 0);
  // Stopping again, or a mode of 2, does nothing.
  ScreenClock(0, 0, 0, 0, 0);
  const std::string row_9 = ClockText(9, 19);
  ScreenClock(9, 19, 0x0F, 0, 2);
  EXPECT_EQ(Pc().TickVector(), &OtherHandler);
  EXPECT_EQ(ClockText(9, 19), row_9);
  RunTicks(18);
  EXPECT_EQ(ClockText(8, 19), last);
  // Takes the test's own handler out again, since stopping the clock has put it back.
  Pc().SetTickVector(nullptr);
}

TEST(ScreenClock, ProgramEndWithoutStopLeavesNoClockForTheNextRun) {
  ConsoleSession session({}, {1994, 3, 15, 2}, {10, 15, 30, 0});
  session.Run([] { ScreenClock(7, 19, 0x0F, 0, 1); });
  // The end of the run clears the vector even though the body left the clock running.
  EXPECT_EQ(Pc().TickVector(), nullptr);
  // A second run in the same process starts the clock afresh.
  session.Run([] {
    ScreenClock(2, 2, 0x0F, 0, 1);
    EXPECT_NE(Pc().TickVector(), nullptr);
    const std::string first = CellBytes(2, 2, 10);
    RunTicks(18);
    EXPECT_NE(CellBytes(2, 2, 10), first);
    ScreenClock(0, 0, 0, 0, 0);
    // The stop puts back the empty vector found by this run's start, so nothing saved by the first
    // run is left over.
    EXPECT_EQ(Pc().TickVector(), nullptr);
  });
}

// The first letter of the format decides, in either case, so "Month" acts as "m"; an unknown or
// empty format gives an empty text. The day of the year has three digits: 7 March 2005 is 31 + 28
// + 7 = 066. The cases around 29 February cover leap years, 2000 among them.
TEST(DateText, Formats) {
  struct Case {
    DosDate date;
    std::string format;
    std::string expected;
  };
  // The last field is the day of the week, counted from Sunday as 0, so 1 is Monday.
  const DosDate march_2005 = {2005, 3, 7, 1};
  const DosDate march_1994 = {1994, 3, 15, 2};
  const std::vector<Case> cases = {
      {march_2005, "E", "07/03/05"},
      {march_2005, "e", "07/03/05"},
      {march_2005, "u", "03/07/05"},
      {march_2005, "U", "03/07/05"},
      {march_2005, "o", "05/03/07"},
      {march_2005, "j", "05066"},
      {march_2005, "d", "066"},
      {march_2005, "n", "07 Mar 2005"},
      {march_2005, "s", "20050307"},
      {march_2005, "w", "Monday"},
      {march_2005, "m", "March"},
      {march_2005, "Month", "March"},
      {march_2005, "x", ""},
      {march_2005, "", ""},
      {march_2005, "1", ""},
      {march_1994, "j", "94074"},
      {march_1994, "n", "15 Mar 1994"},
      {march_1994, "W", "Tuesday"},
      {{1996, 12, 31, 2}, "d", "366"},
      {{2000, 2, 29, 2}, "d", "060"},
      {{2001, 3, 1, 4}, "d", "060"},
      {{2000, 3, 1, 3}, "d", "061"},
      {{1980, 1, 1, 2}, "j", "80001"},
      {{2099, 12, 31, 4}, "s", "20991231"},
      {{1999, 9, 4, 6}, "w", "Saturday"},
      {{1999, 9, 1, 3}, "w", "Wednesday"},
      {{1999, 9, 5, 0}, "m", "September"},
      {{1999, 5, 5, 3}, "m", "May"},
      {{1999, 9, 5, 0}, "n", "05 Sep 1999"},
  };
  for (const Case& c : cases) {
    // The date is fixed when the session is built, so each case needs its own.
    ConsoleSession session({}, c.date, {12, 0, 0, 0});
    EXPECT_EQ(DateText(c.format), c.expected) << c.date.year << "-" << c.date.month << "-"
                                              << c.date.day << " format \"" << c.format << "\"";
  }
}

TEST(SpaceOrEmpty, BlanksOrNothing) {
  EXPECT_EQ(SpaceOrEmpty(0), "");
  EXPECT_EQ(SpaceOrEmpty(1), " ");
  EXPECT_EQ(SpaceOrEmpty(9), "         ");
}

// Elapsed monotonic time of a body, in microseconds.
std::int64_t Elapsed(const std::function<void()>& body) {
  // Monotonic time is used so that midnight or a reset of the wall clock can't distort the
  // measurement.
  const std::int64_t start = Pc().clock().MonotonicMicros();
  body();
  return Pc().clock().MonotonicMicros() - start;
}

// One tick of the PC timer, about 1/18.2 second. The tests let a wait overrun by at most this
// much, but never end early.
constexpr std::int64_t kTickMicros = 54'926;

// The wait crosses midnight: 23:59:58.50 plus 5 seconds is 00:00:03.50, and an overrun of one tick
// still leaves the seconds at 3. A count of 0 takes no time at all.
TEST(WaitSeconds, LastsTheSecondsOnTheTimer) {
  ConsoleSession session({}, {1994, 3, 15, 2}, {23, 59, 58, 50});
  EXPECT_EQ(Elapsed([] { WaitSeconds(0); }), 0);
  const std::int64_t ticks_before = Pc().TickCount();
  const std::int64_t waited = Elapsed([] { WaitSeconds(5); });
  EXPECT_GE(waited, 5'000'000);
  EXPECT_LE(waited, 5'000'000 + kTickMicros);
  const DosTime now = Pc().clock().TimeOfDay();
  EXPECT_EQ(now.hours, 0);
  EXPECT_EQ(now.minutes, 0);
  EXPECT_EQ(now.seconds, 3);
  // The timer ticks ran meanwhile.
  EXPECT_GE(Pc().TickCount() - ticks_before, 90);
}

// Both waits run before the first read, so a wait that consumed a key would lose or shift the
// codes.
TEST(WaitSeconds, KeysTypedStayInTheBuffer) {
  ConsoleSession session("ab");
  int first = 0, second = 0;
  session.Run([&] {
    WaitSeconds(1);
    WaitHundredths(10);
    first = Pc().ReadKeyCode();
    second = Pc().ReadKeyCode();
  });
  EXPECT_EQ(first, 'a');
  EXPECT_EQ(second, 'b');
}

FakeClock* jumping_clock = nullptr;
int jumps = 0;
// A tick handler that moves the wall clock back an hour once, as a change
// from summer time would.
void JumpWallClockBack() {
  // Without the jump count every tick would set the clock back to 2:00 again.
  if (jumping_clock == nullptr || jumps > 0) return;
  ++jumps;
  jumping_clock->Set({1994, 10, 30, 0}, {2, 0, 0, 0});
}

// The wait starts at 2:59:59 and should end at 3:00:01. Measured by the time of day, it would last
// about an hour longer after the jump back to 2:00.
TEST(WaitSeconds, AJumpOfTheWallClockDoesNotChangeTheLength) {
  ConsoleSession session({}, {1994, 10, 30, 0}, {2, 59, 59, 0});
  jumping_clock = &session.clock();
  jumps = 0;
  Pc().SetTickVector(&JumpWallClockBack);
  const std::int64_t waited = Elapsed([] { WaitSeconds(2); });
  // The handler is taken out before its pointer is cleared and before the session that owns the
  // clock ends.
  Pc().SetTickVector(nullptr);
  jumping_clock = nullptr;
  EXPECT_EQ(jumps, 1);
  EXPECT_GE(waited, 2'000'000);
  EXPECT_LE(waited, 2'000'000 + kTickMicros);
}

// Only the low 16 bits count: -65533 is read as 3, not as a negative or very long wait.
TEST(WaitSeconds, CountIsUnsigned) {
  ConsoleSession session;
  const std::int64_t waited = Elapsed([] { WaitSeconds(-65536 + 3); });  // 3 as 16 bits
  EXPECT_GE(waited, 3'000'000);
  EXPECT_LE(waited, 3'000'000 + kTickMicros);
}

TEST(WaitHundredths, LastsItsTime) {
  ConsoleSession session;
  // Five hundredths are 50,000 microseconds, less than one tick, so the shortest wait is covered
  // as well.
  for (const int hundredths : {5, 10, 100}) {
    const std::int64_t waited = Elapsed([&] { WaitHundredths(hundredths); });
    EXPECT_GE(waited, hundredths * 10'000) << hundredths;
    EXPECT_LE(waited, hundredths * 10'000 + kTickMicros) << hundredths;
  }
}

}  // namespace
}  // namespace fx
