// RESTORE: copies a catalogue's files back from a floppy.
#include "backup/backup.h"
#include "platform/program.h"

int main() { return fx::RunProgram("RESTORE", fx::RestoreMain); }
