// Code page 437: the 256 screen glyphs and the conversion of the UTF-8 texts
// in our source to the bytes the PC shows and prints.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fx {

// Screen glyph of each byte, control range included (01h is the smiling face).
extern const std::array<char32_t, 256> kCp437Glyphs;

// The byte whose glyph is this code point; nullopt when code page 437 has none.
// Plain ASCII maps to itself, so control bytes written as escapes stay bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t code_point);

// UTF-8 text to code page 437. A character with no byte becomes '?', and
// `ok` (when given) turns false, so tests can catch such literals.
std::string Utf8ToCp437(std::string_view utf8, bool* ok = nullptr);

// Code page 437 bytes to UTF-8 with the screen glyphs (for display).
std::string Cp437ToUtf8(std::string_view cp437);
// One glyph as UTF-8.
std::string GlyphUtf8(std::uint8_t byte);
// Code page 437 bytes to UTF-8 as printed text: bytes below 20h stay control
// characters (CR, LF, FF keep their meaning); the rest are their glyphs.
std::string Cp437ToUtf8Text(std::string_view cp437);

}  // namespace fx
