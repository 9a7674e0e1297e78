// Code page 437: the 256 screen glyphs and the conversion of the UTF-8 texts
// in our source to the bytes the PC shows and prints.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fx {

// Screen glyph of each byte, control range included (01h is the smiling
// face). Byte 00h shows as a blank and FFh as a no-break space, as on the PC
// screen.
inline constexpr std::array<char32_t, 256> kCp437Glyphs = {
    // 00h-0Fh
    0x0020,
    0x263A,
    0x263B,
    0x2665,
    0x2666,
    0x2663,
    0x2660,
    0x2022,
    0x25D8,
    0x25CB,
    0x25D9,
    0x2642,
    0x2640,
    0x266A,
    0x266B,
    0x263C,
    // 10h-1Fh
    0x25BA,
    0x25C4,
    0x2195,
    0x203C,
    0x00B6,
    0x00A7,
    0x25AC,
    0x21A8,
    0x2191,
    0x2193,
    0x2192,
    0x2190,
    0x221F,
    0x2194,
    0x25B2,
    0x25BC,
    // 20h-2Fh
    0x0020,
    0x0021,
    0x0022,
    0x0023,
    0x0024,
    0x0025,
    0x0026,
    0x0027,
    0x0028,
    0x0029,
    0x002A,
    0x002B,
    0x002C,
    0x002D,
    0x002E,
    0x002F,
    // 30h-3Fh
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 40h-4Fh
    0x0040,
    0x0041,
    0x0042,
    0x0043,
    0x0044,
    0x0045,
    0x0046,
    0x0047,
    0x0048,
    0x0049,
    0x004A,
    0x004B,
    0x004C,
    0x004D,
    0x004E,
    0x004F,
    // 50h-5Fh
    0x0050,
    0x0051,
    0x0052,
    0x0053,
    0x0054,
    0x0055,
    0x0056,
    0x0057,
    0x0058,
    0x0059,
    0x005A,
    0x005B,
    0x005C,
    0x005D,
    0x005E,
    0x005F,
    // 60h-6Fh
    0x0060,
    0x0061,
    0x0062,
    0x0063,
    0x0064,
    0x0065,
    0x0066,
    0x0067,
    0x0068,
    0x0069,
    0x006A,
    0x006B,
    0x006C,
    0x006D,
    0x006E,
    0x006F,
    // 70h-7Fh
    0x0070,
    0x0071,
    0x0072,
    0x0073,
    0x0074,
    0x0075,
    0x0076,
    0x0077,
    0x0078,
    0x0079,
    0x007A,
    0x007B,
    0x007C,
    0x007D,
    0x007E,
    0x2302,
    // 80h-8Fh
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    // 90h-9Fh
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    // A0h-AFh
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    // B0h-BFh
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // C0h-CFh
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // D0h-DFh
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // E0h-EFh
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // F0h-FFh
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// Characters that the PC draws with the glyph of another: they convert to
// that glyph's byte.
struct Cp437LookAlike {
  char32_t code_point;
  std::uint8_t byte;
};
inline constexpr Cp437LookAlike kCp437LookAlikes[] = {
    {U'\u03B2', 0xE1},  // beta as sharp s
    {U'\u2211', 0xE4},  // n-ary sum as sigma
    {U'\u2126', 0xEA},  // ohm sign
    {U'\u2205', 0xED}, {U'\u220A', 0xEE}, {U'\u2208', 0xEE},
};

// The byte whose glyph is this code point; nullopt when code page 437 has none.
// Plain ASCII maps to itself, so control bytes written as escapes stay bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t code_point);

// UTF-8 text to code page 437. A character with no byte becomes '?', and
// `ok` (when given) turns false, so tests can catch such literals.
std::string Utf8ToCp437(std::string_view utf8, bool* ok = nullptr);

// A UTF-8 text of our source as code page 437 bytes, converted when the
// program is compiled: a character that code page 437 lacks does not
// compile. For PrintBytes, which takes CR, LF and BEL as controls: a glyph
// of those bytes (U+25D9 is 0Ah) does not compile either.
//   constexpr Cp437Literal kPrompt(" Pulse una tecla ");
//   video.PrintBytes(kPrompt.view());
template <std::size_t N>
class Cp437Literal {
 public:
  consteval Cp437Literal(const char (&utf8)[N]) {  // NOLINT: made from literals
    std::size_t i = 0;
    while (i + 1 < N) {  // the last char is the literal's NUL
      const auto lead = static_cast<unsigned char>(utf8[i]);
      int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
      if (extra < 0 || i + extra + 1 >= N) NotCodePage437();
      char32_t code_point = extra == 0 ? lead : lead & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80) NotCodePage437();
        code_point = (code_point << 6) | (next & 0x3F);
      }
      i += static_cast<std::size_t>(extra) + 1;
      bytes_[size_++] = static_cast<char>(ByteOf(code_point));
    }
  }
  constexpr std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  // The byte UnicodeToCp437 gives, found the way its table is built.
  static consteval std::uint8_t ByteOf(char32_t code_point) {
    if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
    for (int byte = 0x80; byte <= 0xFF; ++byte)
      if (kCp437Glyphs[byte] == code_point) return static_cast<std::uint8_t>(byte);
    for (int byte = 0x01; byte < 0x20; ++byte) {
      if (kCp437Glyphs[byte] != code_point) continue;
      if (byte == 0x07 || byte == 0x0A || byte == 0x0D) NotCodePage437();
      return static_cast<std::uint8_t>(byte);
    }
    if (kCp437Glyphs[0x7F] == code_point) return 0x7F;
    for (const Cp437LookAlike& alike : kCp437LookAlikes)
      if (alike.code_point == code_point) return alike.byte;
    NotCodePage437();
    return 0;
  }
  // Not constexpr: reaching it stops the compilation.
  static void NotCodePage437() {}

  std::array<char, N> bytes_{};
  std::size_t size_ = 0;
};

// Code page 437 bytes to UTF-8 with the screen glyphs (for display).
std::string Cp437ToUtf8(std::string_view cp437);
// One glyph as UTF-8.
std::string GlyphUtf8(std::uint8_t byte);
// Code page 437 bytes to UTF-8 as printed text: bytes below 20h stay control
// characters (CR, LF, FF keep their meaning); the rest are their glyphs.
std::string Cp437ToUtf8Text(std::string_view cp437);

}  // namespace fx
