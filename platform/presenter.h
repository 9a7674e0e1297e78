// The seam between the emulated PC and whatever shows it: a terminal through
// ncursesw, or the headless presenter of the tests. Only presenters know about
// escape sequences or files of screens; the PC writes cells into Video.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/video.h"

namespace fx {

enum class ScreenReason { Key, Exit, Eof };

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows what changed in video since the last call (cheap when nothing did).
  virtual void Present(const Video& video) = 0;
  // The key bytes, read without reading ahead of what is decoded.
  virtual ByteSource& Input() = 0;
  virtual DecoderOptions Decoding() const = 0;
  // File descriptor to wait on for key bytes (-1: none).
  virtual int InputFd() const = 0;
  virtual void Beep() = 0;
  // Called each time a program reads a key (before it waits), and once at the
  // end of the program or of the input.
  virtual void Snapshot(const Video& /*video*/, ScreenReason /*reason*/) {}
  // Hands the terminal to a child program, and takes it back: the second
  // undoes every step of the first and repaints in full.
  virtual void Release() = 0;
  virtual void Reacquire(const Video& video) = 0;
  // Restores the terminal for good. Safe to call more than once.
  virtual void Shutdown() = 0;
};

// The process id of the program started from here that is running now (0
// when none), set by whoever waits for it. A signal that ends this program
// ends that one first, so that it is not left drawing on a terminal that the
// user's shell has taken back.
void SetRunningChild(int pid);

// FICHALIA_CONSOLE=headless chooses the headless presenter (keys from
// standard input, screens appended to the file FICHALIA_SCREEN); otherwise
// the terminal.
std::unique_ptr<Presenter> MakePresenterFromEnvironment();
std::unique_ptr<Presenter> MakeTerminalPresenter();
// The terminal presenter on given streams (a pty or a pipe, as in the
// benchmarks); term names the terminal type (nullptr: $TERM).
std::unique_ptr<Presenter> MakeTerminalPresenter(std::FILE* output, std::FILE* input,
                                                 const char* term = nullptr);
// Headless over given file descriptors; screen_path empty writes no screens.
std::unique_ptr<Presenter> MakeHeadlessPresenter(int input_fd, std::string_view screen_path);
// One screen in the headless file format (docs/headless.md).
std::string FormatHeadlessScreen(const Video& video, ScreenReason reason, int number);

}  // namespace fx
