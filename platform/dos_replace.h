// Replacing a file in one step: a file written beside the target is renamed
// over it, so the target always exists with its old or its new content.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace fx {

// Renames `from` over `to` (both DOS paths in one folder of one drive),
// replacing `to` when it exists, then flushes the folder to the device so
// that the rename survives a crash. `from` should already be flushed
// (DosFile::Sync) and closed. `renamed`, when given, tells whether the
// rename itself was made (a later flush may still have failed).
DosError ReplaceFile(std::string_view from, std::string_view to, bool* renamed = nullptr);

// Flushes a folder's entries (new, renamed and deleted files) to the device.
// File systems that cannot flush a folder have nothing to flush.
DosError SyncDosFolder(std::string_view dos_folder);

// The fixed name under which a new content of a file is written before it
// takes the file's place: the file's name with ".FXNEW" added
// ("C:\FICHALIA\CONRAP.CON" -> "C:\FICHALIA\CONRAP.CON.FXNEW"). One fixed name
// a file means that a run cut short leaves at most one such file, which the
// next run that writes the file replaces or removes, and no other file is
// ever taken for one.
inline constexpr std::string_view kStagedSuffix = ".FXNEW";
std::string StagedNameOf(std::string_view dos_path);

}  // namespace fx
