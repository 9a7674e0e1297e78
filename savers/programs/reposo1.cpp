/*
 * Runs the bouncing-outline screen saver through RunProgram as REPOSO1.
 */
#include "platform/program.h"
#include "savers/savers.h"

int main() { return fx::RunProgram("REPOSO1", fx::RunReposo1); }
