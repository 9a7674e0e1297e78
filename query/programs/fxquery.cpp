/*
 * Runs the catalogue name viewer through RunProgram under the name LISTA2.
 */
#include "platform/program.h"
#include "query/advanced_viewer.h"

int main() { return fx::RunProgram("LISTA2", fx::AdvancedViewerMain); }
