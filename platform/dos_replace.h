// Replacing a file in one step: a file written beside the target is renamed
// over it, so the target always exists with its old or its new content.
#pragma once

#include <string_view>

#include "platform/dos_error.h"

namespace fx {

// Renames `from` over `to` (both DOS paths in one folder of one drive),
// replacing `to` when it exists, then flushes the folder to the device so
// that the rename survives a crash. `from` should already be flushed
// (DosFile::Sync) and closed.
DosError ReplaceFile(std::string_view from, std::string_view to);

}  // namespace fx
