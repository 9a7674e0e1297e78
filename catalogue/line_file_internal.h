// Pieces of the catalogue code shared by its files, and the pieces of the
// line-file reader that its tests and the fuzzer reach.
#pragma once

#include <optional>
#include <string_view>

#include "platform/dos_error.h"

namespace fx {

// The BASIC runtime's "Overflow" (error 6): a number item beyond single
// precision. TryReadNumber reports it with this code.
inline constexpr DosError kNumberOverflow = static_cast<DosError>(6);

// The value of a number item's text; nullopt when beyond single precision.
std::optional<float> ParseSpelledNumber(std::string_view spelled);

// How the reader scans its blocks: in plain C++, with SSE2 or with AVX2.
// All give the same results; the widest that the processor has is used.
enum class ReaderScans { Plain, Sse2, Avx2 };
// Makes the reader use the widest kind the processor has up to `widest`
// (tests run every kind this way); returns the kind now used.
ReaderScans UseReaderScans(ReaderScans widest);

// Writes the file anew with these bytes, as deleting it and writing it
// again would, but safely: the bytes go to a temporary file beside it
// (its staged name, NAME.EXT.FXNEW), flushed to disk and renamed over it,
// so any failure leaves the old file as it was. The file must exist ("File
// not found") and not be read-only ("Permission denied").
DosError ReplaceFileContent(std::string_view dos_path, std::string_view bytes);

}  // namespace fx
