// The bytes a terminal sends to put a text into a field while Caps Lock is
// on (the programs switch it on): the letters with their case swapped.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace fx::test {

inline std::string Typed(std::string_view text) {
  std::string keys;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    keys += std::isupper(byte)   ? static_cast<char>(std::tolower(byte))
            : std::islower(byte) ? static_cast<char>(std::toupper(byte))
                                 : ch;
  }
  return keys;
}

}  // namespace fx::test
