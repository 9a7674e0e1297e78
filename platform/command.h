// The command interpreter: every command the programs hand to DOS, and the
// interactive DOS shell. When COMSPEC is set it names the DOS path of an
// interpreter program (a host program on one of the drives, "C:\TOOLS\SHELL"),
// run with the arguments "/C" and the command as one argument, or with none
// for the interactive mode; otherwise the built-in interpreter serves. A
// command line never reaches a host shell: programs are started with an
// argument vector, and a bare name runs NAME.COM or NAME.EXE of the current
// directory only, never one found on a search path.
//
// Built-in commands: CLS; REN, RENAME; DEL, ERASE; CD, CHDIR; MD, MKDIR;
// RD, RMDIR; MODE CO80; DIR; TYPE; COPY; DELTREE [/Y]; VER; EXIT; and the
// drive changes "A:", "A:\", "B:\", "C:". Messages are shown as DOS shows
// them, through the teletype at the cursor.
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

// Replaces this process with the program at a DOS path (a host program on
// one of the drives), started without arguments in the host folder of the
// current DOS directory and with the environment every program started here
// receives: this process's own, with the DOS layer's drives and current
// directories handed on. Returns only when that fails, with the reason.
std::string ReplaceProcessWithProgram(std::string_view dos_path);

}  // namespace fx
