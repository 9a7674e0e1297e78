// The screen cells a UTF-8 text takes: one per code point (every character
// the programs show is one cell of code page 437).
#pragma once

#include <string_view>

namespace fx::test {

inline int Utf8Cells(std::string_view utf8) {
  int cells = 0;
  for (const char byte : utf8) cells += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return cells;
}

}  // namespace fx::test
