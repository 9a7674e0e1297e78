// The command interpreter: every command the programs hand to DOS, and the
// interactive DOS shell. When COMSPEC is set it names the DOS path of an
// interpreter program, run with "/C " and the command; otherwise the built-in
// interpreter serves. A command line never reaches a host shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fx {

struct ParsedCommand {
  std::string name;               // upper case: "REN", "CD", "A:", "" for empty
  std::vector<std::string> args;  // as typed
  std::string tail;               // everything after the name, trimmed
};

// Pure parsing ("CD\" and "CD.." need no blank; "A:\" is a drive change).
ParsedCommand ParseCommand(std::string_view line);

// Runs one command ("/C" semantics) and waits for it; with an empty command,
// the interactive interpreter until EXIT. The caller's tick handler is out
// and the terminal handed over while a program runs. Messages go to the
// screen; nothing is returned to the caller.
void CommandInterpreter(std::string_view command = {});

// Runs one command in the built-in interpreter (what CommandInterpreter does
// without COMSPEC). Returns false for EXIT.
bool RunBuiltinCommand(std::string_view command);

}  // namespace fx
