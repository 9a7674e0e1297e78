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

}  // namespace fx
