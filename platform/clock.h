// Time for the emulated PC: a monotonic clock that paces the timer tick and
// the waits, and the wall clock that gives DOS its date and time of day.
// Injected, so tests set the time and never sleep.
#pragma once

#include <chrono>
#include <cstdint>

namespace fx {

struct DosTime {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

struct DosDate {
  int year = 1980, month = 1, day = 1;
  int weekday = 2;  // 0 Sunday .. 6 Saturday; 1 January 1980 was a Tuesday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time in microseconds from an arbitrary origin.
  virtual std::int64_t MonotonicMicros() = 0;
  virtual DosTime TimeOfDay() = 0;
  virtual DosDate Today() = 0;
  // Lets time pass until the monotonic clock reaches the given value, or
  // returns earlier. The host clock does not sleep here (the machine polls
  // its input instead); a fake clock jumps forward.
  virtual void AdvanceTo(std::int64_t /*monotonic_micros*/) {}
  virtual bool IsFake() const { return false; }
};

class HostClock : public Clock {
 public:
  std::int64_t MonotonicMicros() override;
  DosTime TimeOfDay() override;
  DosDate Today() override;
};

// A clock that only moves when told to, or when the machine waits on it: the
// wall time moves with the monotonic time.
class FakeClock : public Clock {
 public:
  FakeClock(DosDate date, DosTime time) : date_(date), start_(time) {}
  std::int64_t MonotonicMicros() override { return now_us_; }
  DosTime TimeOfDay() override;
  DosDate Today() override;
  void AdvanceTo(std::int64_t micros) override {
    if (micros > now_us_) now_us_ = micros;
  }
  void Advance(std::int64_t micros) { now_us_ += micros; }
  void Set(DosDate date, DosTime time) {
    date_ = date;
    start_ = time;
    set_at_us_ = now_us_;
  }
  bool IsFake() const override { return true; }

 private:
  DosDate date_;
  DosTime start_;
  std::int64_t now_us_ = 0;
  std::int64_t set_at_us_ = 0;
};

// The PC timer runs at 1193182 / 65536 Hz, about 18.2 ticks a second.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
std::int64_t TickToMicros(std::int64_t tick);
std::int64_t MicrosToTicks(std::int64_t micros);

}  // namespace fx
