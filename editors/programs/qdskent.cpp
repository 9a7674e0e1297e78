// QDSKENT: the quick-disk catalogue's editor.
#include "editors/form.h"
#include "platform/program.h"

int main() { return fx::RunProgram("QDSKENT", fx::RunQuickDiskEditor); }
