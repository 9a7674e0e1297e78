#include "platform/keys.h"
#include "platform/machine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/program.h"
#include "platform/testing.h"

namespace fx {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

// Handlers are plain functions without arguments, so their counts have to live in globals.
int g_ticks_seen = 0;
void CountTick() { ++g_ticks_seen; }
int g_other_ticks = 0;
void OtherTick() { ++g_other_ticks; }

class MachineTest : public ::testing::Test {
 protected:
  // Without this reset, counts from an earlier test in the same process would add to the exact
  // values expected here.
  void SetUp() override {
    g_ticks_seen = 0;
    g_other_ticks = 0;
  }
};

TEST(Ticks, ConversionsRoundTrip) {
  // The stride samples tick numbers up to two million, more than the 1573042 ticks of a day
  // checked below.
  for (std::int64_t tick = 0; tick < 2'000'000; tick += 997)
    ASSERT_EQ(MicrosToTicks(TickToMicros(tick)), tick) << tick;
  // A tick lasts about 54925.4 microseconds and only whole ticks count: one second holds 18.2 of
  // them, giving 18, and ten seconds hold 182.07, giving 182.
  EXPECT_EQ(MicrosToTicks(kSecond), 18);
  EXPECT_EQ(MicrosToTicks(10 * kSecond), 182);
  EXPECT_EQ(MicrosToTicks(3600 * kSecond), 65543);
  EXPECT_EQ(MicrosToTicks(86400 * kSecond), 1573042);
  // Rounded up: at 54925 microseconds the first tick has not quite come, so rounding down would
  // convert back to tick 0 and break the round trip.
  EXPECT_EQ(TickToMicros(1), 54926);
}

TEST_F(MachineTest, TicksRunAtTheTimersRate) {
  TestMachine test;
  Machine& pc = Pc();
  pc.SetTickVector(CountTick);
  const std::int64_t start = test.clock().MonotonicMicros();
  pc.IdleUntil(start + 10 * kSecond, false);
  // The wait ends at the requested moment, not at a tick boundary, although 182 ticks ran on the
  // way.
  EXPECT_EQ(test.clock().MonotonicMicros(), start + 10 * kSecond);
  EXPECT_EQ(pc.TickCount(), 182);
  EXPECT_EQ(g_ticks_seen, 182);
  pc.IdleUntil(start + 3600 * kSecond, false);
  EXPECT_EQ(g_ticks_seen, 65543);
}

TEST_F(MachineTest, WaitTickWaitsForExactlyTheNextTick) {
  TestMachine test;
  Machine& pc = Pc();
  pc.SetTickVector(CountTick);
  for (int i = 1; i <= 40; ++i) {
    pc.WaitTick();
    ASSERT_EQ(g_ticks_seen, i);
    // The fake clock and the tick count both start from zero here, so tick i falls at
    // TickToMicros(i) with no offset and no drift over the 40 waits.
    ASSERT_EQ(test.clock().MonotonicMicros(), TickToMicros(i));
  }
}

// Ticks that fall while the program works without waiting run at its next
// wait, every one of them, so a clock that counts them loses no time.
TEST_F(MachineTest, TicksMissedDuringLongWorkAreCaughtUp) {
  TestMachine test;
  Machine& pc = Pc();
  pc.SetTickVector(CountTick);
  // Moving the clock directly bypasses the machine, so the handler has no chance to run until the
  // next wait.
  test.clock().Advance(5 * kSecond);  // long work: no wait
  EXPECT_EQ(g_ticks_seen, 0);
  pc.WaitTick();
  EXPECT_EQ(g_ticks_seen, 92);  // the 91 of the five seconds and the next
  EXPECT_EQ(pc.TickCount(), 92);
}

TEST_F(MachineTest, TheVectorOfTheStartRunsDuringAChild) {
  TestMachine test;
  Machine& pc = Pc();
  EXPECT_EQ(pc.TickVector(), nullptr);
  pc.SetTickVector(CountTick);
  pc.WaitTick();
  // BeginChild puts back the vector the machine started with, and EndChild reinstates the parent's
  // own.
  pc.BeginChild();
  EXPECT_EQ(pc.TickVector(), pc.StartTickVector());
  // Three seconds span 54 ticks. They are not caught up after EndChild, unlike ticks missed during
  // the program's own work, so CountTick goes from 1 to just 2.
  test.clock().Advance(3 * kSecond);
  pc.EndChild();
  EXPECT_EQ(pc.TickVector(), &CountTick);
  pc.WaitTick();
  EXPECT_EQ(g_ticks_seen, 2);  // none for the child's time
  pc.SetTickVector(OtherTick);
  pc.WaitTick();
  EXPECT_EQ(g_ticks_seen, 2);
  EXPECT_EQ(g_other_ticks, 1);
}

TEST_F(MachineTest, KeyReadsTakeNoTimeAndEndTheProgramAtTheEndOfInput) {
  TestMachine test("ab");
  Machine& pc = Pc();
  pc.SetTickVector(CountTick);
  const std::int64_t start = test.clock().MonotonicMicros();
  EXPECT_EQ(pc.ReadKeyCode(), 'a');
  EXPECT_EQ(pc.ReadKeyCode(), 'b');
  EXPECT_EQ(test.clock().MonotonicMicros(), start);
  // Caught by hand, not with EXPECT_THROW, because the exit status has to be read from the
  // exception.
  try {
    pc.ReadKeyCode();
    ADD_FAILURE() << "no end at the end of input";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 3);
  }
  const std::vector<Screen> screens = test.Screens();
  // Two keys but three reads: the third still records a "key" screen before the end of input adds
  // the "eof" one.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0].reason, "key");
  EXPECT_EQ(screens[2].reason, "key");
  EXPECT_EQ(screens[3].reason, "eof");
}

TEST_F(MachineTest, ExtendedKeysComeAsZeroAndTheScanCode) {
  TestMachine test("\x1b[6~x\x1bOP");
  Machine& pc = Pc();
  // One extended key takes two byte reads, so the machine must hold the scan code between calls.
  EXPECT_EQ(pc.ReadConsoleByte(), 0);
  EXPECT_EQ(pc.ReadConsoleByte(), 'Q');  // PgDn, scan code 81
  EXPECT_EQ(pc.ReadKey(), "x");
  // Built with a length because the literal "\0" would convert to an empty string.
  EXPECT_EQ(pc.ReadKey(), std::string(1, '\0'));
  EXPECT_EQ(pc.ReadKey(), ";");  // F1, scan code 59
}

TEST_F(MachineTest, CapsLockInvertsLetters) {
  TestMachine test("aZ1aZ");
  Machine& pc = Pc();
  pc.SetCapsLock(true);
  EXPECT_TRUE(pc.CapsLock());
  EXPECT_EQ(pc.ReadKeyCode(), 'A');
  EXPECT_EQ(pc.ReadKeyCode(), 'z');
  EXPECT_EQ(pc.ReadKeyCode(), '1');
  pc.SetCapsLock(false);
  EXPECT_EQ(pc.ReadKeyCode(), 'a');
  EXPECT_EQ(pc.ReadConsoleByte(), 'Z');
}

TEST_F(MachineTest, KeyAvailableKeepsTheKey) {
  TestMachine test("k\x1b[A");
  Machine& pc = Pc();
  EXPECT_TRUE(pc.KeyAvailable());
  EXPECT_TRUE(pc.KeyAvailable());
  EXPECT_EQ(pc.ReadKeyCode(), 'k');
  EXPECT_TRUE(pc.KeyAvailable());
  // ReadKeyCode gives an extended key as one negative number, the negated scan code: Up is 72,
  // hence -72.
  EXPECT_EQ(pc.ReadKeyCode(), -72);
  EXPECT_FALSE(pc.KeyAvailable());
}

// The key stream is shared with the programs this one starts: after a key
// the input stands just past it, also when a byte had to be looked at.
// Keys are read from a file in blocks; when the program ends, or starts
// another that reads the same input, the file stands right after the key
// read.
TEST_F(MachineTest, InputStandsRightAfterTheKeyRead) {
  const std::vector<std::pair<std::string, off_t>> cases = {
      {"\x1b[Bzz", 3}, {"\x1bqzz", 1}, {"\x1b[xzz", 1}, {"\xc3\xb1zz", 2}, {"\x1bOPzz", 3},
  };
  for (const auto& [keys, offset] : cases) {
    {
      TestMachine test(keys);
      Pc().ReadKeyCode();
      HandBackUnreadKeys(Pc().presenter().Input());
      EXPECT_EQ(lseek(Pc().presenter().InputFd(), 0, SEEK_CUR), offset) << keys;
    }
    {
      TestMachine test(keys);
      Pc().ReadKeyCode();
      Pc().BeginChild();
      EXPECT_EQ(lseek(Pc().presenter().InputFd(), 0, SEEK_CUR), offset) << keys;
      Pc().EndChild();
      // The program reads on from there (the file's next byte is a key of
      // its own in every case).
      EXPECT_EQ(Pc().ReadKeyCode(), keys[static_cast<std::size_t>(offset)]) << keys;
    }
    {
      // A child's key place: the file stands there too, for a child that
      // reads it itself, and nothing of the file is also in the place.
      TestMachine test(keys);
      Pc().ReadKeyCode();
      {
        ChildKeyPlace place(Pc().presenter().Input());
        EXPECT_EQ(lseek(Pc().presenter().InputFd(), 0, SEEK_CUR), offset) << keys;
        struct stat info {};
        ASSERT_EQ(fstat(place.Fd(), &info), 0);
        EXPECT_EQ(info.st_size, 0) << keys;
      }
      EXPECT_EQ(Pc().ReadKeyCode(), keys[static_cast<std::size_t>(offset)]) << keys;
    }
  }
}

TEST_F(MachineTest, HeadlessFlushKeepsTheScript) {
  TestMachine test("xy");
  Machine& pc = Pc();
  pc.FlushKeyboard();
  EXPECT_EQ(pc.ReadKeyCode(), 'x');
  // Looking ahead at "y" first checks that the flush also spares a key already examined.
  EXPECT_TRUE(pc.KeyAvailable());
  pc.FlushKeyboard();
  EXPECT_EQ(pc.ReadKeyCode(), 'y');
}

TEST_F(MachineTest, IdleWakesOnAKeyOnlyWhenAsked) {
  {
    TestMachine test("x");
    const std::int64_t start = test.clock().MonotonicMicros();
    // A waiting key ends this idle before any time passes and stays unread; the next call ignores
    // it and lasts its full two seconds.
    Pc().IdleUntil(start + 10 * kSecond, true);
    EXPECT_EQ(test.clock().MonotonicMicros(), start);
    Pc().IdleUntil(start + 2 * kSecond, false);
    EXPECT_EQ(test.clock().MonotonicMicros(), start + 2 * kSecond);
    EXPECT_EQ(Pc().ReadKeyCode(), 'x');
  }
  {
    TestMachine test;  // the input has ended: that is no key
    const std::int64_t start = test.clock().MonotonicMicros();
    Pc().IdleUntil(start + 10 * kSecond, true);
    EXPECT_EQ(test.clock().MonotonicMicros(), start + 10 * kSecond);
  }
}

TEST_F(MachineTest, BellsAreCounted) {
  TestMachine test;
  Machine& pc = Pc();
  pc.Beep();
  EXPECT_EQ(pc.BeepCount(), 1);
  pc.video().Teletype(0x07);
  EXPECT_EQ(pc.BeepCount(), 2);
  // Three bursts of five tones back to back, 100 ms apart: three bells, and
  // the time the tones last.
  const std::int64_t start = test.clock().MonotonicMicros();
  for (int burst = 0; burst < 3; ++burst) {
    if (burst > 0) pc.IdleUntil(test.clock().MonotonicMicros() + 100'000, false);
    for (int tone = 0; tone < 5; ++tone) pc.Tone(2417, 50);
  }
  // Adjoining tones merge into one bell, so the three bursts add 3 to the 2 already counted.
  EXPECT_EQ(pc.BeepCount(), 5);
  // Fifteen tones of 50 ms plus two gaps of 100 ms make 950 ms.
  EXPECT_EQ(test.clock().MonotonicMicros() - start, 15 * 50'000 + 2 * 100'000);
}

TEST(FakeClock, TimeAndDateFollowTheMonotonicClock) {
  struct Case {
    DosDate date;
    DosTime time;
    std::int64_t advance_us;
    DosDate want_date;
    DosTime want_time;
  };
  // Weekdays count from Sunday as 0. The cases carry over midnight, the year's end and a leap day;
  // in the fifth, 10,000 microseconds are one hundredth, enough to turn 11:59:59.99 into
  // 12:00:00.00.
  const std::vector<Case> cases = {
      {{1994, 3, 15, 2}, {10, 15, 30, 0}, 0, {1994, 3, 15, 2}, {10, 15, 30, 0}},
      {{1994, 3, 15, 2}, {23, 59, 58, 50}, 5 * kSecond, {1994, 3, 16, 3}, {0, 0, 3, 50}},
      {{1996, 12, 31, 2}, {23, 0, 0, 0}, 3600 * kSecond, {1997, 1, 1, 3}, {0, 0, 0, 0}},
      {{2000, 2, 28, 1}, {12, 0, 0, 0}, 86400 * kSecond, {2000, 2, 29, 2}, {12, 0, 0, 0}},
      {{2005, 3, 7, 1}, {11, 59, 59, 99}, 10'000, {2005, 3, 7, 1}, {12, 0, 0, 0}},
      {{2099, 12, 31, 4}, {23, 59, 59, 0}, kSecond, {2100, 1, 1, 5}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    FakeClock clock(c.date, c.time);
    clock.Advance(c.advance_us);
    const DosDate date = clock.Today();
    const DosTime time = clock.TimeOfDay();
    const std::string where = std::to_string(c.date.year) + "-" + std::to_string(c.date.month) +
                              "-" + std::to_string(c.date.day);
    EXPECT_EQ(date.year, c.want_date.year) << where;
    EXPECT_EQ(date.month, c.want_date.month) << where;
    EXPECT_EQ(date.day, c.want_date.day) << where;
    EXPECT_EQ(date.weekday, c.want_date.weekday) << where;
    EXPECT_EQ(time.hours, c.want_time.hours) << where;
    EXPECT_EQ(time.minutes, c.want_time.minutes) << where;
    EXPECT_EQ(time.seconds, c.want_time.seconds) << where;
    EXPECT_EQ(time.hundredths, c.want_time.hundredths) << where;
  }
}

TEST(FakeClock, SetTakesEffectNow) {
  FakeClock clock({1994, 3, 15, 2}, {10, 0, 0, 0});
  clock.Advance(90 * kSecond);
  // Set replaces date and time but leaves the monotonic clock alone: three seconds later it is
  // 00:00:01 on the 8th, while the monotonic total is 90 + 3 seconds.
  clock.Set({2005, 3, 7, 1}, {23, 59, 58, 0});
  clock.Advance(3 * kSecond);
  EXPECT_EQ(clock.Today().day, 8);
  EXPECT_EQ(clock.TimeOfDay().seconds, 1);
  clock.AdvanceTo(0);  // never backwards
  EXPECT_EQ(clock.MonotonicMicros(), 93 * kSecond);
}

TEST(HostClock, GivesAPlausibleDateAndTime) {
  HostClock clock;
  const DosDate date = clock.Today();
  const DosTime time = clock.TimeOfDay();
  EXPECT_GE(date.year, 2020);
  EXPECT_TRUE(date.month >= 1 && date.month <= 12);
  EXPECT_TRUE(date.weekday >= 0 && date.weekday <= 6);
  EXPECT_TRUE(time.hours >= 0 && time.hours <= 23);
  EXPECT_TRUE(time.hundredths >= 0 && time.hundredths <= 99);
  const std::int64_t first = clock.MonotonicMicros();
  // Equality is allowed because two readings can fall within the same microsecond.
  EXPECT_GE(clock.MonotonicMicros(), first);
  EXPECT_FALSE(clock.IsFake());
}

}  // namespace
}  // namespace fx
