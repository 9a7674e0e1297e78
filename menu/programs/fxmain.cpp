/*
 * Runs the main menu as the program MENU and returns its status.
 */
#include "menu/main_menu.h"
#include "platform/program.h"

int main() { return fx::RunProgram("MENU", fx::RunMainMenu); }
