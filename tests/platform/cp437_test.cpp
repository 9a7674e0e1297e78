/*
 * Checks the conversions between UTF-8 and code page 437 in both directions, at run time and at
 * compile time, and then holds the string literals of the source tree to the same conversion. The
 * first tests compare the glyph table and fixed texts with their expected bytes, and look at how
 * characters without a byte are reported. A small C++ scanner, tested alone on a short source,
 * then feeds the last test, which reads the tree from disk while it runs and is skipped where no
 * tree is found.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fx {
namespace {

// Every glyph of the table maps back to its byte, the control range
// included; ASCII is itself, so 00h (shown blank) comes back as a blank.
TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = kCp437Glyphs[byte];
    // Byte 0 stays out of the set: its glyph is the blank of 20h, so with it in, byte 32 would
    // count as repeated.
    if (byte > 0) {
      EXPECT_TRUE(seen.insert(glyph).second) << "glyph of byte " << byte << " repeated";
    }
    const auto back = UnicodeToCp437(glyph);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << "byte " << byte;
    EXPECT_EQ(*back, byte == 0 ? 0x20 : byte) << "byte " << byte;
    const std::string utf8 = GlyphUtf8(static_cast<std::uint8_t>(byte));
    // Starts as the opposite of the expected result, so a conversion that leaves the flag
    // untouched fails; the test of missing characters starts from true for the same reason.
    bool ok = false;
    EXPECT_EQ(Utf8ToCp437(utf8, &ok), std::string(1, static_cast<char>(byte == 0 ? 0x20 : byte)));
    EXPECT_TRUE(ok);
  }
}

TEST(Cp437, GlyphsOfTheScreen) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0x01, "☺"}, {0x10, "►"}, {0x11, "◄"},      {0x7F, "⌂"}, {0x91, "æ"}, {0xA4, "ñ"},
      {0xA5, "Ñ"}, {0xA6, "ª"}, {0xA7, "º"},      {0xA8, "¿"}, {0xAD, "¡"}, {0xB0, "░"},
      {0xB3, "│"}, {0xBA, "║"}, {0xC9, "╔"},      {0xCD, "═"}, {0xDB, "█"}, {0xDF, "▀"},
      {0xE1, "ß"}, {0xFE, "■"}, {0xFF, "\u00a0"},
  };
  for (const auto& [byte, glyph] : cases)
    EXPECT_EQ(GlyphUtf8(static_cast<std::uint8_t>(byte)), glyph) << std::hex << byte;
}

TEST(Cp437, SpanishTextsBecomeTheirBytes) {
  // A hex escape takes in every hex digit that follows it, so the literal is split after \xa8:
  // unsplit, the D of "Desea" would become part of the number.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"¿Desea continuar en esta sección? S/N",
       "\xa8"
       "Desea continuar en esta secci\xa2n? S/N"},
      {"Organizador Rápido de Discos", "Organizador R\xa0pido de Discos"},
      {"áéíóú ñÑ ªº ¡", "\xa0\x82\xa1\xa2\xa3 \xa4\xa5 \xa6\xa7 \xad"},
      {"Éxito ü", "\x90xito \x81"},
      {"╔═╗║╚╝─│┌┐└┘", "\xc9\xcd\xbb\xba\xc8\xbc\xc4\xb3\xda\xbf\xc0\xd9"},
      {"░▒▓█▄▀", "\xb0\xb1\xb2\xdb\xdc\xdf"},
      {"line\r\n", "line\r\n"},
  };
  for (const auto& [utf8, bytes] : cases) {
    bool ok = false;
    EXPECT_EQ(Utf8ToCp437(utf8, &ok), bytes) << utf8;
    EXPECT_TRUE(ok) << utf8;
    // The way back needs the text form: the screen form would turn the \r\n of the last case into
    // ♪◙.
    EXPECT_EQ(Cp437ToUtf8Text(bytes), utf8);
  }
}

// Texts converted when the program is compiled are the bytes of the
// conversion at run time: Spanish letters, box lines, look-alikes, ASCII
// controls.
TEST(Cp437, LiteralsConvertedAtCompileTimeMatchTheRunTimeConversion) {
  static constexpr Cp437Literal kSpanish(" Página ¿Desea continuar en esta sección? ñÑ ª ¡");
  static constexpr Cp437Literal kBoxes("╔═╗║╚╝─│┌┐└┘░▒▓█");
  // The comparison is only between the two conversions, so no particular byte is fixed here for a
  // look-alike; that each one has a byte follows from the check of ok.
  static constexpr Cp437Literal kLookAlikes("β∑Ω∅∊∈");
  static constexpr Cp437Literal kControls("line\r\n\a");
  static constexpr Cp437Literal kEmpty("");
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {kSpanish.view(), " Página ¿Desea continuar en esta sección? ñÑ ª ¡"},
      {kBoxes.view(), "╔═╗║╚╝─│┌┐└┘░▒▓█"},
      {kLookAlikes.view(), "β∑Ω∅∊∈"},
      {kControls.view(), "line\r\n\a"},
      {kEmpty.view(), ""},
  };
  for (const auto& [bytes, utf8] : cases) {
    bool ok = false;
    EXPECT_EQ(bytes, Utf8ToCp437(utf8, &ok)) << utf8;
    EXPECT_TRUE(ok) << utf8;
  }
}

TEST(Cp437, MissingCharactersAreReported) {
  // The last two are malformed UTF-8, a lead byte with nothing after it and a byte that UTF-8
  // never uses; they must be reported like a character the code page lacks.
  for (const std::string text : {"\u20ac", "\u2026", "\u201cquoted\u201d", "\xc3",
                                 "a\xff"
                                 "b"}) {
    bool ok = true;
    const std::string bytes = Utf8ToCp437(text, &ok);
    EXPECT_FALSE(ok) << text;
    EXPECT_NE(bytes.find('?'), std::string::npos) << text;
  }
}

TEST(Cp437, DisplayAndTextForms) {
  // On screen every byte is a glyph; as printed text the control bytes stay.
  EXPECT_EQ(Cp437ToUtf8("\x01\r\n"), "☺♪◙");
  EXPECT_EQ(Cp437ToUtf8Text("\x0c\x01"
                            "A\r\n"),
            "\x0c\x01"
            "A\r\n");
  EXPECT_EQ(Cp437ToUtf8Text("\xa8Qu\x82?"), "¿Qué?");
}

// --- The source's literals ---------------------------------------------------

// The string literals of a C++ source with their line numbers; comments are
// skipped, escapes kept as written (they are ASCII).
std::vector<std::pair<int, std::string>> StringLiterals(const std::string& source) {
  // One forward pass in which the order of the branches matters: comments go first so that quotes
  // inside them open nothing, and raw strings and digit separators are taken before the general
  // quote branch can claim them.
  std::vector<std::pair<int, std::string>> literals;
  int line = 1;
  std::size_t i = 0;
  const std::size_t n = source.size();
  while (i < n) {
    const char c = source[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < n && source[i + 1] == '/') {
      while (i < n && source[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(source[i] == '*' && source[i + 1] == '/')) {
        if (source[i] == '\n') ++line;
        ++i;
      }
      i += 2;
    } else if (c == 'R' && i + 1 < n && source[i + 1] == '"' &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1])) ||
                source[i - 1] == '8')) {
      // The closing mark is built from the delimiter: R"x(año)x" has x before the parenthesis, so
      // the body ends at )x" and is año. An unterminated raw string ends the scan with what was
      // found so far.
      const std::size_t open = source.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string end = ")" + source.substr(i + 2, open - i - 2) + "\"";
      const std::size_t close = source.find(end, open);
      if (close == std::string::npos) break;
      const std::string body = source.substr(open + 1, close - open - 1);
      literals.emplace_back(line, body);
      // Counted after the literal is stored, so a raw string of several lines is reported at the
      // line where it starts.
      for (const char b : body) line += b == '\n';
      i = close + end.size();
    } else if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(source[i - 1]))) {
      ++i;  // a digit separator: 1'000
    } else if (c == '"' || c == '\'') {
      std::string body;
      ++i;
      while (i < n && source[i] != c && source[i] != '\n') {
        // Copies the backslash here and the character after it below, unexamined, so an escaped
        // quote does not end the literal.
        if (source[i] == '\\' && i + 1 < n) body.push_back(source[i++]);
        body.push_back(source[i++]);
      }
      ++i;
      // Character literals are scanned too, though not kept: otherwise the quote in '"' would open
      // a string.
      if (c == '"') literals.emplace_back(line, body);
    } else {
      ++i;
    }
  }
  return literals;
}

TEST(Cp437, LiteralScannerFindsLiterals) {
  const auto literals =
      StringLiterals("// \"no\"\nauto a = \"sí\"; /* \"no\" */ int b = 1'000;\nc = R\"x(año)x\";");
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_EQ(literals[0], (std::pair<int, std::string>{2, "sí"}));
  EXPECT_EQ(literals[1], (std::pair<int, std::string>{3, "año"}));
}

// Every non-ASCII character of every string literal in the sources must
// exist in code page 437: the texts reach the screen and the printer as
// bytes, and a character without one would print as '?'.
TEST(Cp437, EveryLiteralOfTheSourcesHasItsBytes) {
  namespace fs = std::filesystem;
  // The source tree: FICHALIA_SOURCE, else three levels above this file.
  const char* from_environment = std::getenv("FICHALIA_SOURCE");
  // From tests/platform/cp437_test.cpp the three steps give tests/platform, tests and the root.
  const fs::path root =
      from_environment ? fs::path(from_environment)
                       : fs::absolute(fs::path(__FILE__)).parent_path().parent_path().parent_path();
  if (!fs::exists(root / "platform" / "cp437.h")) GTEST_SKIP() << "no source tree at " << root;
  int files = 0;
  // The iterator is advanced by hand because pruning a folder is a call on the iterator itself,
  // which a range-based loop would hide.
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().filename().string();
    if (entry->is_directory() && (name.starts_with("build") || name.starts_with("."))) {
      entry.disable_recursion_pending();
      continue;
    }
    const std::string extension = entry->path().extension().string();
    if (!entry->is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    ++files;
    std::ifstream in(entry->path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& [line, literal] : StringLiterals(text.str())) {
      if (std::all_of(literal.begin(), literal.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        continue;
      bool ok = false;
      Utf8ToCp437(literal, &ok);
      EXPECT_TRUE(ok) << entry->path().string() << ":" << line << ": " << literal;
    }
  }
  // Without this a sweep that matched no file would pass.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace fx
