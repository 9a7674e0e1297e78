/*
 * Runs the starfield screen saver through RunProgram as REPOSO2.
 */
#include "platform/program.h"
#include "savers/savers.h"

int main() { return fx::RunProgram("REPOSO2", fx::RunReposo2); }
