/*
 * Supplies the time for the emulated machine, either from the host or from a fake clock, and
 * converts between timer ticks and microseconds. The fake clock stores a starting date and time
 * and derives the present from the microseconds passed since they were set, carrying whole days
 * into the date. All conversions use integers, so long runs gather no rounding drift.
 */
#include "platform/clock.h"

#include <ctime>

namespace fx {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
// One tick lasts 65536 / 1193182 s: micros = ticks * 65536e6 / 1193182.
constexpr std::int64_t kTickNumerator = 65'536'000'000;  // 65536 * 1e6
constexpr std::int64_t kTickDenominator = 1'193'182;

// Days since 1 January 1970 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // The year is counted from March, which puts the leap day at its end: January and February
  // belong to the year before. In the day formula March then gives 0 days and April (153 + 2) / 5
  // = 31.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = static_cast<int>(year - era * 400);
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

DosDate CivilFromDays(std::int64_t days) {
  const std::int64_t shifted = days + 719468;
  // Division rounds towards zero, so negative days are shifted first to round down to the era that
  // holds them.
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const int day_of_era = static_cast<int>(shifted - era * 146097);
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives 146096 -
  // 100 + 4 - 1 = 145999 and so year 399; without the last term it would be 400.
  const int year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int mp = (5 * day_of_year + 2) / 153;
  DosDate date;
  date.day = day_of_year - (153 * mp + 2) / 5 + 1;
  date.month = mp < 10 ? mp + 3 : mp - 9;
  date.year = static_cast<int>(year_of_era + era * 400) + (date.month <= 2 ? 1 : 0);
  // 1 January 1970 was a Thursday (4).
  date.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);
  return date;
}

std::int64_t MicrosOfDay(const DosTime& time) {
  return ((time.hours * 60LL + time.minutes) * 60 + time.seconds) * kMicrosPerSecond +
         time.hundredths * 10'000LL;
}

}  // namespace

std::int64_t HostClock::MonotonicMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

DosTime HostClock::TimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return DosTime{local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<int>(now.tv_nsec / 10'000'000)};
}

DosDate HostClock::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

DosTime FakeClock::TimeOfDay() {
  const std::int64_t of_day = (MicrosOfDay(start_) + (now_us_ - set_at_us_)) % kMicrosPerDay;
  const std::int64_t hundredths = of_day / 10'000;
  return DosTime{static_cast<int>(hundredths / 360'000), static_cast<int>(hundredths / 6000 % 60),
                 static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

DosDate FakeClock::Today() {
  // Passing midnight moves the date: a start at 23:59 plus two minutes is one whole day, and
  // TimeOfDay keeps the remainder, 00:01.
  const std::int64_t days_passed = (MicrosOfDay(start_) + (now_us_ - set_at_us_)) / kMicrosPerDay;
  return CivilFromDays(DaysFromCivil(date_.year, date_.month, date_.day) + days_passed);
}

// Rounded up, so that MicrosToTicks(TickToMicros(n)) == n: a wait until the
// time of tick n always sees tick n due.
std::int64_t TickToMicros(std::int64_t tick) {
  // Splitting off whole periods keeps the product within 64 bits. Tick 1 falls at 54925.4
  // microseconds and becomes 54926, which MicrosToTicks turns back into 1, while 54925 would give
  // 0.
  const std::int64_t whole = tick / kTickDenominator;
  const std::int64_t rest = tick % kTickDenominator;
  return whole * kTickNumerator + (rest * kTickNumerator + kTickDenominator - 1) / kTickDenominator;
}

std::int64_t MicrosToTicks(std::int64_t micros) {
  const std::int64_t whole = micros / kTickNumerator;
  const std::int64_t rest = micros % kTickNumerator;
  return whole * kTickDenominator + rest * kTickDenominator / kTickNumerator;
}

}  // namespace fx
