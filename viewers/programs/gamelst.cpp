/*
 * Starts the games catalogue viewer through RunProgram under its module name.
 */
#include "platform/program.h"
#include "viewers/viewer.h"

int main() { return fx::RunProgram("GAMELST", fx::RunGameViewer); }
