// BACKUP and RESTORE: one catalogue's data file and count file copied from
// the installation directory into a directory of the catalogue's own in the
// root of a floppy in A: or B: (ORAPIDO, OJUEG, OUTIL, OPRES), and back.
//
// A backup on the floppy is that directory holding the two files under their
// installation names, byte for byte and with their date and time; nothing
// else is written to the floppy. Both programs show the utility menu screen
// with a progress box and a messages box, offer the four catalogues and an
// exit item, and ask the same three questions (drive, confirmation, insert
// the disk) before they copy.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

namespace fx {

// BACKUP: the screen, then the menu until its last item (clock stopped).
void BackupMain();
// One backup: the count checked, the questions, the backup directory found
// or created, the data file and then the count file copied.
void BackupCatalogue(const Catalogue& catalogue);
// The messages box drawn afresh (blank inside), and the progress box with an
// empty bar.
void DrawBackupMessagesBox();
void DrawBackupProgressBox();

// RESTORE: the screen, then the menu until its last item (clock stopped).
void RestoreMain();
// One restore: the questions, the backup directory looked for, the data file
// and then the count file copied back; "C:" handed to the command
// interpreter at the end, however the operation ends (but FatalError).
void RestoreCatalogue(const Catalogue& catalogue);
void DrawRestoreMessagesBox();
void DrawRestoreProgressBox();

// The backup directory of a catalogue on a drive: "A:\ORAPIDO".
std::string BackupDirectoryPath(std::string_view drive_text, const Catalogue& catalogue);

// --- Test seam --------------------------------------------------------------
// Every command the two programs hand to DOS goes through this runner; by
// default the platform's CommandInterpreter. Passing an empty function
// restores the default.
using FloppyCommandRunner = std::function<void(std::string_view command)>;
void SetFloppyCommandRunner(FloppyCommandRunner runner);

}  // namespace fx
