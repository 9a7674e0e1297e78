// Pieces of the line-file reader that its tests and the fuzzer reach.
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

}  // namespace fx
