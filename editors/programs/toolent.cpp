// TOOLENT: the utilities catalogue's editor.
#include "editors/form.h"
#include "platform/program.h"

int main() { return fx::RunProgram("TOOLENT", fx::RunUtilityEditor); }
