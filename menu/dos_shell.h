// The DOS shell of FXMAIN's main menu, and DRIVER.HUT, the file by which the
// installation tells FXMAIN how to get back to it and how to remove it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fx {

// DRIVER.HUT in the installation directory (the current one).
inline constexpr std::string_view kInstallLocationFile = "DRIVER.HUT";

// The first `count` items of DRIVER.HUT, read as text items (a quoted line is
// one item, an unquoted line splits at its commas). A missing file or too few
// items end the program.
std::vector<std::string> ReadInstallLocationItems(int count);

// Hands one DRIVER.HUT item to DOS as a command of its own. A blank item is
// an empty command line, which runs nothing: it never opens the interactive
// interpreter, as an empty command to the runner would.
void RunInstallLocationItem(std::string_view item);

// "MODE CO80", the reminder to type EXIT, an interactive command interpreter,
// then DRIVER.HUT's items 1 and 2 to get back to the installation directory;
// leaves an 80x50 screen for the main menu to rebuild.
void DosShell();

}  // namespace fx
