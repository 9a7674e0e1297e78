// A stand-in child program for the launch tests and the launch benchmark:
// it shows one screen listing the programs of its current directory (so a
// test sees its own NAME.EXE while it runs) and ends. With FXCHILD_STAMPS
// set it appends two lines to that file: the steady-clock microseconds when
// its screen was complete and when it ended.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/video.h"

namespace {

long long SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void AppendStamp(const char* what) {
  if (const char* file = std::getenv("FXCHILD_STAMPS")) {
    std::ofstream(file, std::ios::app) << what << ' ' << SteadyMicros() << '\n';
  }
}

void ShowProgramsAndEnd() {
  fx::Video& video = fx::Pc().video();
  video.SetMode(fx::VideoMode::Text80x50);
  video.SetTextColor(15);
  video.PrintAt(1, 1, "PROGRAMA DE PRUEBA");
  fx::Dos& dos = fx::Dos::Get();
  video.PrintAt(2, 1, dos.CurrentPathText());
  int row = 3;
  if (const auto listing = dos.ListDirectory(dos.CurrentPathText()); listing.ok()) {
    for (const fx::DirEntry& entry : listing.value) {
      const std::string& name = entry.name;
      if (name.size() > 4 && (name.ends_with(".EXE") || name.ends_with(".IMP"))) {
        video.PrintAt(row++, 1, name);
      }
    }
  }
  fx::Pc().ServiceTicks();  // the screen is shown
  AppendStamp("shown");
  AppendStamp("ending");
}

}  // namespace

int main() { return fx::RunProgram("FXCHILD", ShowProgramsAndEnd); }
