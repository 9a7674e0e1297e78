#include "platform/command.h"

namespace fx {

ParsedCommand ParseCommand(std::string_view) { return {}; }
void CommandInterpreter(std::string_view) {}
bool RunBuiltinCommand(std::string_view) { return true; }

}  // namespace fx
