// What the toolbox's file copy shares with the programs that stage copies of
// their own: which DOS errors end the program.
#pragma once

#include "platform/dos_error.h"

namespace fx {

// Errors of the drive or the medium (no disk, a failing disk) never come back
// to the caller: they end the program, as DOS's critical-error handler did.
bool DriveOrMediaError(DosError error);

// Writing to a write-protected disk is a media error as well.
bool WriteMediaError(DosError error);

// A failed read (`writing` false) or write: ends the program through
// FatalError when the error is one of the above, and comes back otherwise.
void EndOnMediaError(DosError error, bool writing);

}  // namespace fx
