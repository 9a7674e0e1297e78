#include "platform/program.h"

#include <string>

namespace fx {

namespace {
std::string g_module_name;
}

int RunProgram(std::string_view module_name, const std::function<void()>& body) {
  return RunProgramInProcess(module_name, body);
}

int RunProgramInProcess(std::string_view module_name, const std::function<void()>& body) {
  g_module_name = std::string(module_name);
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

std::string_view ModuleName() { return g_module_name; }

void FatalError(DosError error, std::source_location where) { FatalError(ErrorText(error), where); }
void FatalError(std::string_view, std::source_location) { throw ProgramExit{0}; }
void EndProgram(int status) { throw ProgramExit{status}; }

}  // namespace fx
