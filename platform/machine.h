// The emulated PC as the programs see it: one per process, reached with Pc().
// It owns the video memory, the presenter, the clock, the keyboard, the timer
// tick vector and the speaker. Waiting (for a key, for a tick) happens only
// here: the tick handler runs from these waits, ticks that fell during long
// work are caught up at the next one, and the presenter shows the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/presenter.h"
#include "platform/video.h"

namespace fx {

// The INT 1Ch vector: a plain function run once per timer tick.
using TickHandler = void (*)();

class Machine {
 public:
  Machine(std::unique_ptr<Presenter> presenter, std::unique_ptr<Clock> clock);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Video& video() { return video_; }
  Clock& clock() { return *clock_; }
  Presenter& presenter() { return *presenter_; }

  // --- Keyboard -----------------------------------------------------------
  // Waits for a key (running ticks meanwhile) and gives its DOS code, with
  // Caps Lock applied. At the end of the input the last screen is written
  // (reason eof) and the program ends with status 3 (ProgramExit).
  int ReadKeyCode();
  // DOS console input without echo (function 07h): a character, or 0 and
  // then the scan code of an extended key.
  std::uint8_t ReadConsoleByte();
  // ReadKey: one key as a one-character string (two calls for extended keys).
  std::string ReadKey();
  // A key is waiting (decodes at most one key, and keeps it for the next read).
  bool KeyAvailable();
  // The headless key script has run out: no key will ever be available, so
  // a program that polls KeyAvailable ends by reading a key.
  bool InputEnded() const { return input_ended_; }
  // Empties the keyboard buffer: keys already typed are dropped. Headless
  // input is a script of keys still to be typed, so nothing is dropped there.
  void FlushKeyboard();
  void SetCapsLock(bool on) { caps_lock_ = on; }
  bool CapsLock() const { return caps_lock_; }

  // --- Timer tick ---------------------------------------------------------
  TickHandler TickVector() const { return tick_vector_; }
  void SetTickVector(TickHandler handler) { tick_vector_ = handler; }
  // The vector that was in place when the program started (nullptr).
  TickHandler StartTickVector() const { return nullptr; }
  // Runs every tick that is due, then shows the screen.
  void ServiceTicks();
  // Waits until the monotonic clock reaches until_us (ticks run, screen
  // shown, no busy spinning), or earlier when wake_on_key and a key is typed.
  void IdleUntil(std::int64_t until_us, bool wake_on_key);
  // Waits for the next timer tick.
  void WaitTick();
  // Timer ticks since the program started (the BIOS tick counter's steps).
  std::int64_t TickCount() const { return ticks_run_; }

  // --- Speaker ------------------------------------------------------------
  void Beep();
  // A tone of a frequency for a time; the ticks run meanwhile. The terminal
  // has only its bell: tones played back to back ring it once.
  void Tone(int frequency_hz, int duration_ms);
  // Bells rung so far (Beep, the bell character, each run of tones).
  std::int64_t BeepCount() const { return beep_count_; }

  // --- Child programs -----------------------------------------------------
  // Before a command runs: the start's tick vector is put back and the
  // presenter hands over the terminal. EndChild undoes both.
  void BeginChild();
  void EndChild();

  // Last screen (headless) and terminal restored. Called once at the end.
  void Shutdown(ScreenReason reason);
  // Makes a shut-down machine usable again (a test running a second body).
  void Reopen() { shut_down_ = false; }

 private:
  std::optional<int> DecodeKey(int timeout_ms);
  bool WaitForInput(std::int64_t until_us);
  bool InputReady();
  void SleepOrPoll(std::int64_t until_us, bool watch_input);
  std::int64_t NextTickAt() const;
  [[noreturn]] void EndOfInput();

  Video video_;
  std::unique_ptr<Presenter> presenter_;
  std::unique_ptr<Clock> clock_;
  std::optional<int> pending_key_;            // decoded by KeyAvailable, not yet read
  std::optional<std::uint8_t> pending_scan_;  // second byte of an extended key
  bool caps_lock_ = false;
  TickHandler tick_vector_ = nullptr;
  TickHandler saved_vector_ = nullptr;
  bool in_child_ = false;
  std::int64_t origin_us_ = 0;
  std::int64_t ticks_run_ = 0;
  std::int64_t serviced_at_us_ = 0;  // the clock at the last ServiceTicks
  bool shut_down_ = false;
  bool in_tick_ = false;
  bool input_ended_ = false;
  std::int64_t beep_count_ = 0;
  std::int64_t last_tone_end_us_ = -1'000'000'000;
};

// The machine of this process. Created by RunProgram (or by a test).
Machine& Pc();
bool HaveMachine();
void InstallMachine(std::unique_ptr<Machine> machine);
std::unique_ptr<Machine> RemoveMachine();

}  // namespace fx
