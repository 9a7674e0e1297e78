/*
 * Hands the eraser's menu loop to RunProgram under the name BORRA.
 */
#include "eraser/eraser.h"
#include "platform/program.h"

int main() { return fx::RunProgram("BORRA", fx::EraserMain); }
