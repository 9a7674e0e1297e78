/*
 * Hands HelpMain to RunProgram under the name AYUDA and returns the result as exit status.
 */
#include "help/help.h"
#include "platform/program.h"

int main() { return fx::RunProgram("AYUDA", fx::HelpMain); }
