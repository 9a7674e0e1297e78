// LOANENT: the loaned-disks catalogue's editor.
#include "editors/form.h"
#include "platform/program.h"

int main() { return fx::RunProgram("LOANENT", fx::RunLoanEditor); }
