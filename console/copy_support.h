// What the toolbox's file copy shares with the programs that stage copies of
// their own: which DOS errors end the program, and a free temporary name
// beside a target.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos.h"
#include "platform/dos_error.h"

namespace fx {

// Errors of the drive or the medium (no disk, a failing disk) never come back
// to the caller: they end the program, as DOS's critical-error handler did.
bool DriveOrMediaError(DosError error);

// Writing to a write-protected disk is a media error as well.
bool WriteMediaError(DosError error);

// A name PREFIXnnnn.TMP (prefix of four letters) that no file has in the
// folder of a DOS path, the numbers tried from first_number on, wrapping
// after 9999. The error of the folder when a name there cannot be resolved
// (a missing folder, a drive not ready); an empty name when all are taken.
DosResult<std::string> TemporaryNameBeside(std::string_view dos_target, std::string_view prefix,
                                           unsigned first_number);

}  // namespace fx
