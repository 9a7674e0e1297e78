/*
 * Hands RunPortada to RunProgram under the name PORTADA and returns the result as exit status.
 */
#include "intro/portada.h"

#include "platform/program.h"

int main() { return fx::RunProgram("PORTADA", fx::RunPortada); }
