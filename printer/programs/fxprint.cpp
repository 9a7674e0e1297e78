/*
 * Hands RunProgram the printer's menu; the lambda selects PrinterMain's no-argument overload.
 */
#include "platform/program.h"
#include "printer/printer.h"

int main() {
  return fx::RunProgram("IMPRIME", [] { fx::PrinterMain(); });
}
