// BACKUP: copies a catalogue's files to a floppy.
#include "backup/backup.h"

#include "platform/program.h"

int main() { return fx::RunProgram("BACKUP", fx::BackupMain); }
