// A program's life: its module name, its start and end, and FatalError, the
// one way the programs fail.
#pragma once

#include <functional>
#include <source_location>
#include <string_view>

#include "platform/dos_error.h"

namespace fx {

// Thrown to end the program from anywhere (FatalError, the end of headless
// input, a normal end deep in a program); RunProgram catches it.
struct ProgramExit {
  int status = 0;
};

// Sets up the machine from the environment (presenter, clock, drives), runs
// body, and ends cleanly on every way out: the tick vector of the start put
// back, files closed, the last screen written, the terminal restored.
// Returns the exit status.
int RunProgram(std::string_view module_name, const std::function<void()>& body);

// Runs body on the machine already installed (tests): the same end handling,
// without creating or destroying the machine.
int RunProgramInProcess(std::string_view module_name, const std::function<void()>& body);

std::string_view ModuleName();

// Ends the program: the BASIC runtime's report on the program's own screen,
// "Hit any key to return to system", one key, exit code 0. The location is
// shown as a segment:offset text derived from the caller's place.
[[noreturn]] void FatalError(DosError error,
                             std::source_location where = std::source_location::current());
[[noreturn]] void FatalError(std::string_view text,
                             std::source_location where = std::source_location::current());
// Work to be done as soon as the program fails, before FatalError shows its
// report and waits for a key: files half made are removed and locks let go
// while the other programs can still use them. Each routine is kept once.
void AtFatalError(void (*cleanup)());

// Ends the program normally with status 0 from anywhere.
[[noreturn]] void EndProgram(int status = 0);

}  // namespace fx
