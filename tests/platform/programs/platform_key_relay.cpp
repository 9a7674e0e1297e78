// A program for the tests of the key stream that programs share: at level N
// (its argument, 1 without one) it shows "NIVEL N" and the codes of the keys
// it reads on row N + 1; "c" and "O" hand "\RELAY N+1" to the command
// interpreter, which runs C:\RELAY.EXE one level down and waits for it; Esc
// ends it. "O" launches too because it is a byte that the decoder puts back
// after an Esc together with the one after it, which the child then gets.
#include <string>

#include "platform/command.h"
#include "platform/machine.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::stoi(argv[1]) : 1;
  return fx::RunProgram("RELAY", [level] {
    fx::Machine& pc = fx::Pc();
    fx::Video& video = pc.video();
    video.SetMode(fx::VideoMode::Text80x25);
    video.PrintAt(1, 1, "NIVEL " + std::to_string(level));
    std::string codes;
    for (;;) {
      const int code = pc.ReadKeyCode();
      if (code == fx::key::kEsc) return;
      codes += std::to_string(code) + " ";
      video.PrintAt(level + 1, 1, codes);
      if (code == 'c' || code == 'O')
        fx::CommandInterpreter("\\RELAY " + std::to_string(level + 1));
    }
  });
}
