// A small program on the platform layer for the terminal tests: a shaded
// 80x50 screen with a double-line box, a blinking text, code page 437 glyphs
// in colours and a running clock; it shows the code of every key read and
// ends on "q" (or when its input ends). "c" runs a copy of itself as a child
// program, the way the launcher does, and takes the terminal back after it.
// "L" runs a child that leaves the alternate screen, as a program of the
// host may. "F" ends it through FatalError and "E" with an internal exception, the
// other ways out of a program.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/presenter.h"
#include "platform/program.h"

namespace {

void DrawScreen(fx::Video& video) {
  video.SetMode(fx::VideoMode::Text80x50);
  for (int row = 1; row <= 51; ++row)
    for (int column = 1; column <= 80; ++column) video.WriteAttr(row, column, 0x90);
  const std::string frame = fx::Utf8ToCp437("╔══════════════════╗║║╚══════════════════╝");
  // Box at rows 3-6, columns 10-29 in yellow on black.
  for (int column = 10; column <= 29; ++column) {
    video.WriteCell(3, column, static_cast<std::uint8_t>(frame[column - 10]), 0x0E);
    video.WriteCell(6, column, static_cast<std::uint8_t>(frame[22 + column - 10]), 0x0E);
  }
  for (int row = 4; row <= 5; ++row) {
    video.WriteCell(row, 10, static_cast<std::uint8_t>(frame[20]), 0x0E);
    for (int column = 11; column <= 28; ++column) video.WriteCell(row, column, ' ', 0x0E);
    video.WriteCell(row, 29, static_cast<std::uint8_t>(frame[21]), 0x0E);
  }
  video.SetTextColor(20);  // blinking red
  video.PrintAt(4, 12, "PARPADEO");
  video.SetTextColor(11);
  video.PrintAt(5, 12, "¿Año? ñ");
  video.WriteCell(8, 12, 0x01, 0x1F);  // the face, bright white on blue
  video.SetTextColor(15);
  video.PrintAt(10, 2, "Teclas:");
  video.Locate(12, 2);
}

int g_seconds = 0;
int g_countdown = 1;

// Ten cells a second, as the programs' live clock writes them.
void ClockTick() {
  if (--g_countdown > 0) return;
  g_countdown = 18;
  ++g_seconds;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02dam", g_seconds / 3600 % 12, g_seconds / 60 % 60,
                g_seconds % 60);
  fx::Video& video = fx::Pc().video();
  for (int i = 0; i < 10; ++i) video.WriteCell(1, 65 + i, static_cast<std::uint8_t>(text[i]), 0x0F);
}

}  // namespace

extern "C" char** environ;

void RunChild(fx::Machine& pc, const char* self, const char* role) {
  pc.BeginChild();
  char child_argument[16] = {};
  std::snprintf(child_argument, sizeof child_argument, "%s", role);
  char* arguments[] = {const_cast<char*>(self), child_argument, nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self, nullptr, nullptr, arguments, environ) == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
  }
  pc.EndChild();
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "leave") {
    // A foreign child: it leaves the alternate screen as it ends.
    std::fputs("\x1b[?1049l", stdout);
    return 0;
  }
  const bool is_child = argc > 1 && std::string(argv[1]) == "child";
  fx::InstallMachine(std::make_unique<fx::Machine>(fx::MakePresenterFromEnvironment(),
                                                   std::make_unique<fx::HostClock>()));
  fx::Machine& pc = fx::Pc();
  DrawScreen(pc.video());
  if (is_child) pc.video().PrintAt(20, 2, "HIJO");
  pc.SetTickVector(ClockTick);
  std::string codes;
  const int status = fx::RunProgramInProcess("DEMO", [&] {
    for (;;) {
      const int code = pc.ReadKeyCode();
      if (code == 'q') break;
      if (code == 'F') fx::FatalError(fx::DosError::FileNotFound);
      if (code == 'E') throw std::runtime_error("demo failure");
      if (code == 'c' && !is_child) RunChild(pc, argv[0], "child");
      if (code == 'L' && !is_child) RunChild(pc, argv[0], "leave");
      codes += std::to_string(code) + " ";
      pc.video().PrintAt(10, 10, codes.substr(codes.size() > 70 ? codes.size() - 70 : 0));
    }
  });
  fx::RemoveMachine();
  return status;
}
