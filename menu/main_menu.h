// FXMAIN: the cover intro at start-up, the main screen, the main menu with
// its two sub-menus and the credits, and the launch protocol by which every
// other program of the system runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace fx {

// The program's main routine: the cover intro once, then the main screen and
// the main menu until "Salir al DOS". Never returns (the program ends).
[[noreturn]] void RunMainMenu();

// Hands the three commands that run the cover intro PORTADA.
void RunCoverIntro();

// Builds the whole main screen from a cleared screen: boxes, titles, date,
// live clock, product name and asterisks in fresh random title colours.
void BuildMainScreen();

// The upper text of the information panel.
void ProductInfoText();

// The two sub-menus in the secondary menu box; each returns after one launch
// or after "Menú Principal".
void EditorsMenu();
void ViewersMenu();

// The credits over the information panel, left with its one-item list.
void CreditsPanel();

// Redraws the empty secondary menu box with its title.
void DrawSecondaryMenuBox();

// Runs NAME.IMP of the current directory: "CLS", REN NAME.IMP NAME.EXE, NAME,
// REN NAME.EXE NAME.IMP, each in a command interpreter of its own, then stops
// the live clock. Nothing is checked.
void LaunchProgram(std::string_view name);

// "Screen Saver": one of REPOSO1 and REPOSO2, chosen at random, by the launch
// protocol.
void RunScreenSaver();

// --- Random title colours ---------------------------------------------------
// Timer ticks since midnight, as the BIOS tick counter would hold them.
std::uint32_t TimerTicksSinceMidnight();
// One title colour from a generator reseeded with the given tick count: the
// whole part of 16 x r for one r in [0, 1), 0 replaced by 15. Never 0.
int TitleColourForTicks(std::uint32_t ticks);
// A title colour drawn now (reseeded from the timer ticks since midnight).
int DrawTitleColour();
// The saver to run for a given tick count: "REPOSO1" or "REPOSO2".
std::string_view ScreenSaverForTicks(std::uint32_t ticks);

// Hands one command to DOS through the runner below, in a command
// interpreter of its own; an empty command starts the interactive one.
void RunCommand(std::string_view command);

// --- Test seam --------------------------------------------------------------
// Every command FXMAIN hands to DOS goes through this runner; by default the
// platform's CommandInterpreter. Tests record the commands instead. Passing
// an empty function restores the default.
using CommandRunner = std::function<void(std::string_view command)>;
void SetCommandRunner(CommandRunner runner);

}  // namespace fx
