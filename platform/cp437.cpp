/*
 * Converts text between UTF-8 and code page 437 bytes at run time. Going to bytes, the text is
 * decoded one character at a time and looked up in a reverse table built from kCp437Glyphs on
 * first use; going to text, a byte indexes that array directly and the glyph is encoded as UTF-8.
 * Malformed input does not stop a conversion: it becomes question marks and clears the caller's
 * flag.
 */
#include "platform/cp437.h"

#include <unordered_map>

namespace fx {

namespace {

const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  // emplace keeps the first byte entered for a glyph, so the order of the loops decides ties, and
  // look-alikes come last. Byte 00h is left out, because its glyph is the blank that 20h stands
  // for.
  static const std::unordered_map<char32_t, std::uint8_t> table = [] {
    std::unordered_map<char32_t, std::uint8_t> map;
    // Bytes 80h-FFh by glyph. The control-range glyphs (01h-1Fh, 7Fh) are
    // added too, but ASCII stays itself: a '\n' in a text is a line break.
    for (int byte = 0x80; byte <= 0xFF; ++byte) map.emplace(kCp437Glyphs[byte], byte);
    for (int byte = 0x01; byte < 0x20; ++byte) map.emplace(kCp437Glyphs[byte], byte);
    map.emplace(kCp437Glyphs[0x7F], 0x7F);
    for (const Cp437LookAlike& alike : kCp437LookAlikes) map.emplace(alike.code_point, alike.byte);
    return map;
  }();
  return table;
}

// Uses the shortest form for the range: U+2551 gives E2 95 91. The value is not range-checked, as
// the callers here pass entries of kCp437Glyphs.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 character at text[i], advancing i; nullopt for a
// malformed sequence (i then skips the bad byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  // C0h and C1h could only begin overlong forms, and F5h upwards would pass 10FFFFh, so they count
  // as malformed, as a stray continuation byte does.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return std::nullopt;
  }
  // A sequence cut off by the end of the text skips its lead byte only; the bytes after it are
  // then decoded anew.
  if (i + extra >= text.size()) {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto cont = static_cast<unsigned char>(text[i + k]);
    if ((cont & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (cont & 0x3F);
  }
  i += extra + 1;
  const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  // Here i is already past the whole sequence, so an overlong form or a surrogate costs one
  // question mark. E0 80 80 decodes to 0, below the 800h minimum for three bytes.
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

}  // namespace

std::optional<std::uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  const auto& table = ReverseTable();
  const auto found = table.find(code_point);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::string Utf8ToCp437(std::string_view utf8, bool* ok) {
  std::string out;
  out.reserve(utf8.size());
  bool all_ok = true;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto cp = NextCodePoint(utf8, i);
    const auto byte = cp ? UnicodeToCp437(*cp) : std::nullopt;
    if (byte) {
      out.push_back(static_cast<char>(*byte));
    } else {
      out.push_back('?');
      all_ok = false;
    }
  }
  if (ok) *ok = all_ok;
  return out;
}

std::string GlyphUtf8(std::uint8_t byte) {
  std::string out;
  AppendUtf8(out, kCp437Glyphs[byte]);
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  // Without the cast, bytes from 80h up would be negative indexes where char is signed.
  for (const char c : cp437) AppendUtf8(out, kCp437Glyphs[static_cast<unsigned char>(c)]);
  return out;
}

std::string Cp437ToUtf8Text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    // 0Ah stays a line feed here, where Cp437ToUtf8 gives U+25D9.
    if (byte < 0x20)
      out.push_back(c);
    else
      AppendUtf8(out, kCp437Glyphs[byte]);
  }
  return out;
}

}  // namespace fx
