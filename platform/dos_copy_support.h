// What a file copy needs beyond reading and writing: telling whether two
// names lead to one file, and carrying the permission bits over.
#pragma once

#include <string_view>

#include "platform/dos_error.h"

namespace fx {

// Both DOS names lead to one existing file (another spelling, a relative
// path, a link).
bool SameDosFile(std::string_view a, std::string_view b);

// Gives `to` the permission bits of `from`, with write permission for the
// owner (the normal attributes of a new DOS file), so that a copied program
// stays a program. File systems without permission bits (FAT) report an
// error that the caller may ignore.
DosError CopyDosPermissions(std::string_view from, std::string_view to);

// Why a copy failed, and on which side: the source's reading or the
// target's writing (callers judge the two differently).
struct CopyFailure {
  DosError error = DosError::None;
  bool writing = false;
  bool failed() const { return error != DosError::None; }
};

// Writes a new file `target` (created, or emptied when present) with the
// bytes of `source`, gives it the source's date and time, flushes it to the
// device and closes it. On failure the target is removed again. The caller
// checks beforehand that the target may be written (not the source itself,
// not a folder, not read-only).
CopyFailure CopyDosFileContent(std::string_view source, std::string_view target);

}  // namespace fx
