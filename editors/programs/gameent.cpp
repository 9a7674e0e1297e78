// GAMEENT: the games catalogue's editor.
#include "editors/form.h"
#include "platform/program.h"

int main() { return fx::RunProgram("GAMEENT", fx::RunGameEditor); }
