// A parent program for the terminal tests of launching: it shows "PADRE" and,
// on "c", hands the command "DEMO" to the command interpreter, the way the
// launcher runs a program of the installation, and waits for it; "q" ends it.
#include "platform/command.h"
#include "platform/machine.h"
#include "platform/program.h"

int main() {
  return fx::RunProgram("PROBE", [] {
    fx::Machine& pc = fx::Pc();
    pc.video().SetMode(fx::VideoMode::Text80x50);
    pc.video().SetTextColor(15);
    pc.video().PrintAt(2, 2, "PADRE");
    for (;;) {
      const int code = pc.ReadKeyCode();
      if (code == 'q') return;
      if (code == 'c') fx::CommandInterpreter("DEMO");
    }
  });
}
