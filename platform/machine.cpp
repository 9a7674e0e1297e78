#include "platform/machine.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/program.h"

namespace fx {

namespace {

std::unique_ptr<Machine>& InstalledMachine() {
  static std::unique_ptr<Machine> machine;
  return machine;
}

// Tones closer together than this are one sound to the ear, and ring the
// bell once.
constexpr std::int64_t kToneGapUs = 30'000;

}  // namespace

Machine::Machine(std::unique_ptr<Presenter> presenter, std::unique_ptr<Clock> clock)
    : presenter_(std::move(presenter)), clock_(std::move(clock)) {
  origin_us_ = clock_->MonotonicMicros();
  video_.SetBellHandler([this] { Beep(); });
}

Machine::~Machine() {
  if (!shut_down_ && presenter_) presenter_->Shutdown();
}

// --- Waiting -----------------------------------------------------------------

std::int64_t Machine::NextTickAt() const { return origin_us_ + TickToMicros(ticks_run_ + 1); }

void Machine::ServiceTicks() {
  if (!in_tick_) {
    in_tick_ = true;
    serviced_at_us_ = clock_->MonotonicMicros();
    const std::int64_t due = MicrosToTicks(serviced_at_us_ - origin_us_);
    // Ticks that fell during long work run now, one by one, so a clock that
    // counts them never loses time.
    while (ticks_run_ < due) {
      ++ticks_run_;
      if (tick_vector_) tick_vector_();
    }
    in_tick_ = false;
  }
  presenter_->Present(video_);
}

bool Machine::InputReady() {
  if (input_ended_) return false;
  if (presenter_->Input().Buffered()) return true;
  const int fd = presenter_->InputFd();
  if (fd < 0) return false;
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Lets time pass until until_us or, when watch_input, until input arrives;
// a signal (a resize) also ends it early. Never spins: the host sleeps in
// poll, a fake clock jumps.
void Machine::SleepOrPoll(std::int64_t until_us, bool watch_input) {
  const std::int64_t now = clock_->MonotonicMicros();
  if (now >= until_us) return;
  if (clock_->IsFake()) {
    clock_->AdvanceTo(until_us);
    return;
  }
  const std::int64_t wait_us = until_us - now;
  const int timeout_ms = static_cast<int>(std::min<std::int64_t>((wait_us + 999) / 1000, 60'000));
  const int fd = presenter_->InputFd();
  if (watch_input && fd >= 0 && !input_ended_) {
    pollfd entry{fd, POLLIN, 0};
    poll(&entry, 1, timeout_ms);
  } else {
    poll(nullptr, 0, timeout_ms);
  }
}

bool Machine::WaitForInput(std::int64_t until_us) {
  for (;;) {
    ServiceTicks();
    if (InputReady()) return true;
    if (clock_->MonotonicMicros() >= until_us) return false;
    SleepOrPoll(std::min(until_us, NextTickAt()), true);
  }
}

void Machine::IdleUntil(std::int64_t until_us, bool wake_on_key) {
  for (;;) {
    ServiceTicks();
    if (wake_on_key && KeyAvailable()) return;
    if (clock_->MonotonicMicros() >= until_us) return;
    SleepOrPoll(std::min(until_us, NextTickAt()), wake_on_key);
  }
}

void Machine::WaitTick() {
  ServiceTicks();
  IdleUntil(NextTickAt(), false);
}

// --- Keyboard ----------------------------------------------------------------

std::optional<int> Machine::DecodeKey(int timeout_ms) {
  KeyDecoder decoder(presenter_->Input(), presenter_->Decoding());
  const std::optional<int> key = decoder.Next(timeout_ms);
  if (!key) input_ended_ = true;
  return key;
}

void Machine::EndOfInput() {
  input_ended_ = true;
  Shutdown(ScreenReason::Eof);
  throw ProgramExit{3};
}

int Machine::ReadKeyCode() {
  ServiceTicks();
  presenter_->Snapshot(video_, ScreenReason::Key);
  for (;;) {
    if (pending_key_) {
      const int code = *pending_key_;
      pending_key_.reset();
      return ApplyCapsLock(code, caps_lock_);
    }
    if (input_ended_) EndOfInput();
    std::optional<int> key;
    if (clock_->IsFake()) {
      // Fake time moves only in the program's own waits: a key read takes
      // what the script holds, or stands until more is written.
      key = DecodeKey(-1);
    } else {
      // The clock as the ticks were just serviced (a key read follows at
      // once), unless this read runs inside a tick.
      const std::int64_t now_us = in_tick_ ? clock_->MonotonicMicros() : serviced_at_us_;
      const std::int64_t wait_us = NextTickAt() - now_us;
      const int timeout_ms =
          static_cast<int>(std::clamp<std::int64_t>((wait_us + 999) / 1000, 0, 60'000));
      key = DecodeKey(timeout_ms);
    }
    if (!key) EndOfInput();
    if (*key == KeyDecoder::kNoKey) {
      ServiceTicks();
      continue;
    }
    return ApplyCapsLock(*key, caps_lock_);
  }
}

std::uint8_t Machine::ReadConsoleByte() {
  if (pending_scan_) {
    const std::uint8_t scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  const int code = ReadKeyCode();
  if (code < 0) {
    pending_scan_ = static_cast<std::uint8_t>(-code);
    return 0;
  }
  return static_cast<std::uint8_t>(code);
}

std::string Machine::ReadKey() { return std::string(1, static_cast<char>(ReadConsoleByte())); }

bool Machine::KeyAvailable() {
  if (pending_key_ || pending_scan_) return true;
  while (InputReady()) {
    const std::optional<int> key = DecodeKey(0);
    if (!key) return false;
    if (*key == KeyDecoder::kNoKey) continue;
    pending_key_ = *key;
    return true;
  }
  return false;
}

void Machine::FlushKeyboard() {
  // Headless input is the script of what the user will type, not keys
  // already in the buffer: dropping it would change the script.
  if (!presenter_->Decoding().timed) return;
  pending_key_.reset();
  pending_scan_.reset();
  while (InputReady())
    if (!DecodeKey(0)) break;
}

// --- Speaker -----------------------------------------------------------------

void Machine::Beep() {
  ++beep_count_;
  presenter_->Beep();
}

void Machine::Tone(int frequency_hz, int duration_ms) {
  const std::int64_t start = clock_->MonotonicMicros();
  if (frequency_hz > 0 && start - last_tone_end_us_ > kToneGapUs) Beep();
  IdleUntil(start + std::int64_t{std::max(duration_ms, 0)} * 1000, false);
  last_tone_end_us_ = clock_->MonotonicMicros();
}

// --- Child programs and the end ------------------------------------------------

void Machine::BeginChild() {
  if (in_child_) return;
  // A child that reads the shared input itself finds it where this program
  // stopped using it.
  presenter_->Input().ReturnReadAhead();
  ServiceTicks();
  saved_vector_ = tick_vector_;
  tick_vector_ = StartTickVector();
  presenter_->Release();
  in_child_ = true;
}

void Machine::EndChild() {
  if (!in_child_) return;
  in_child_ = false;
  presenter_->Reacquire(video_);
  // The ticks of the child's time belonged to the handler of the start,
  // which does nothing here; the program's own handler carries on from now.
  ticks_run_ = std::max(ticks_run_, MicrosToTicks(clock_->MonotonicMicros() - origin_us_));
  tick_vector_ = saved_vector_;
}

void Machine::Shutdown(ScreenReason reason) {
  if (shut_down_) return;
  shut_down_ = true;
  presenter_->Present(video_);
  presenter_->Snapshot(video_, reason);
  presenter_->Shutdown();
}

Machine& Pc() {
  auto& machine = InstalledMachine();
  if (!machine) {
    std::fputs("fichalia: no machine installed (RunProgram sets one up)\n", stderr);
    std::abort();
  }
  return *machine;
}

bool HaveMachine() { return InstalledMachine() != nullptr; }

void InstallMachine(std::unique_ptr<Machine> machine) { InstalledMachine() = std::move(machine); }

std::unique_ptr<Machine> RemoveMachine() { return std::move(InstalledMachine()); }

}  // namespace fx
