// The line-file format: the bytes written for each value and the items read
// back from byte strings, in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/line_file_internal.h"
#include "platform/cp437.h"

namespace fx {
namespace {

// Fixes the line-file format in both directions: the bytes that TextLine and NumberLine give for a
// value, and the items a LineFileReader takes from a byte string. Most reading tests are tables of
// requests that RunReadCases plays against a new reader, once for each of four chunk sizes.
// Failure messages pass through Printable, which spells control bytes, code page 437 letters and
// the backslash as hex, so "A" and CR becomes A\x0D and no two byte strings look alike. The last
// test checks the sets of characters that fields accept.
std::string Printable(std::string_view bytes) {
  std::string out;
  // Unsigned matters here: a byte such as A5 held in a signed char would turn negative and print
  // as FFFFFFA5.
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

TEST(LineFileWrite, ValuesAndTheirBytes) {
  // 8 letters and 30 blanks make 38, the width of a name field; the blanks have to reach the file.
  const std::string name_left_with_esc = "LEMMINGS" + std::string(30, ' ');
  struct Case {
    std::string text;
    std::string bytes;
  };
  // Texts are quoted but nothing inside them is escaped, so commas and outer blanks need no
  // special care.
  const std::vector<Case> texts = {
      {"", "\"\"\r\n"},
      {"  A, B", "\"  A, B\"\r\n"},
      {name_left_with_esc, "\"" + name_left_with_esc + "\"\r\n"},
      {"Tarjetas: H,C,E", "\"Tarjetas: H,C,E\"\r\n"},
      {"\xA5\xFF", "\"\xA5\xFF\"\r\n"},  // bytes go out unchanged
  };
  for (const Case& c : texts) {
    EXPECT_EQ(TextLine(c.text), c.bytes) << "text \"" << Printable(c.text) << "\"";
  }

  struct NumberCase {
    double number;
    std::string bytes;
  };
  // A number carries neither quotes nor a blank in front, and minus zero loses its sign. 16777216
  // is 2^24, written out in digits and not with an exponent.
  const std::vector<NumberCase> numbers = {
      {0, "0\r\n"},          {5, "5\r\n"},         {12, "12\r\n"},
      {100000, "100000\r\n"}, {16777216, "16777216\r\n"}, {-3, "-3\r\n"},
      {-0.0, "0\r\n"},
  };
  for (const NumberCase& c : numbers) {
    EXPECT_EQ(NumberLine(c.number), c.bytes) << "number " << c.number;
  }
}

// One request of a reading script: a text or a number item, and what it
// gives (a value or an error).
struct Request {
  // Selects which of the two value fields counts; neither is looked at when an error is expected.
  char kind = 'T';  // 'T' text item, 'N' number item
  std::string text;
  float number = 0;
  DosError error = DosError::None;
};
Request Text(std::string value) { return {'T', std::move(value), 0, DosError::None}; }
Request Number(float value) { return {'N', "", value, DosError::None}; }
Request TextFails(DosError error) { return {'T', "", 0, error}; }
Request NumberFails(DosError error) { return {'N', "", 0, error}; }

struct ReadCase {
  std::string name;
  std::string bytes;
  // The requests need not use up all the bytes; what follows the last one goes unchecked.
  std::vector<Request> requests;
};

void RunReadCases(const std::vector<ReadCase>& cases) {
  // Every case also with the file's bytes arriving one, two and three at a
  // time, so that no rule depends on where a read ends.
  for (std::size_t chunk : {std::size_t{4096}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    for (const ReadCase& c : cases) {
      // Each case gets a new reader, so nothing carries over from one case or chunk size to the
      // next.
      LineFileReader reader =
          LineFileReader::FromBytes(c.bytes, LineFileReader::kDefaultMaxItemBytes, chunk);
      for (std::size_t i = 0; i < c.requests.size(); ++i) {
        const Request& want = c.requests[i];
        const std::string where = c.name + " [" + Printable(c.bytes) + "] request " +
                                  std::to_string(i + 1) + " chunk " + std::to_string(chunk);
        if (want.kind == 'T') {
          std::string value;
          DosError error = reader.TryReadText(value);
          EXPECT_EQ(error, want.error) << where;
          if (want.error == DosError::None) {
            // Comparing the printable forms loses nothing, since each byte has a form of its own,
            // and keeps failures legible.
            EXPECT_EQ(Printable(value), Printable(want.text)) << where;
          }
        } else {
          // Starts at -1 so that a reader which leaves the value alone does not pass where 0 is
          // expected, as for "abc".
          float value = -1;
          DosError error = reader.TryReadNumber(value);
          EXPECT_EQ(error, want.error) << where;
          if (want.error == DosError::None) {
            EXPECT_EQ(value, want.number) << where;
          }
        }
        // An expected error ends the script, so an error is the last request of a case.
        if (want.error != DosError::None) break;
      }
    }
  }
}

// A quoted item ends at the next quote and keeps all between, line ends included. An unquoted one
// ends at a comma or CR. Ctrl-Z ends the data wherever it stands; an item it cuts short is still
// given, and the request after it fails.
TEST(LineFileRead, TextItems) {
  const std::string past_end = "";
  // In "  \t hola  mundo \t \r\n" the blanks and tabs in front go, but at the end only blanks do,
  // so the last tab stays. In "A, B ,C" the blanks on both sides of B are lost, which is why texts
  // that must keep theirs are written in quotes.
  RunReadCases({
      {"quoted with commas and blanks", "\"  A, B \"\r\n\"x\"\r\n",
       {Text("  A, B "), Text("x"), TextFails(DosError::InputPastEndOfFile)}},
      {"empty text", "\"\"\r\n\"\"\r\n", {Text(""), Text(""), TextFails(DosError::InputPastEndOfFile)}},
      {"unquoted line with commas splits", "A, B ,C\r\nD\r\n",
       {Text("A"), Text("B"), Text("C"), Text("D")}},
      {"unquoted loses outer blanks and tabs", "  \t hola  mundo \t \r\n",
       {Text("hola  mundo \t")}},
      {"LF inside an unquoted item is dropped", "ab\ncd\r\nef\n",
       {Text("abcd"), Text("ef"), TextFails(DosError::InputPastEndOfFile)}},
      // The LF after a closing quote is not a line end: it starts the next
      // item, which then does not begin with a quote and keeps its quotes.
      {"quoted lines ended by LF alone", "\"a\"\n\"b\"\n", {Text("a"), Text("\"b\"")}},
      {"CR alone ends a line", "\"a\"\r\"b\"\r\n", {Text("a"), Text("b")}},
      {"CR LF inside quotes is kept", "\"a\r\nb\"\r\n", {Text("a\r\nb")}},
      {"blanks and a comma after the closing quote", "\"a\"   ,\"b\"  \r\n\"c\"",
       {Text("a"), Text("b"), Text("c")}},
      {"a byte after the closing quote starts the next item", "\"a\"x y\r\n",
       {Text("a"), Text("x y")}},
      {"empty line is an empty item", "\r\n\"a\"\r\n", {Text(""), Text("a")}},
      {"item reaching the end is complete", "\"abc", {Text("abc"), TextFails(DosError::InputPastEndOfFile)}},
      {"unquoted at the end", "abc  ", {Text("abc"), TextFails(DosError::InputPastEndOfFile)}},
      {"Ctrl-Z at the end", "\"a\"\r\n\x1A", {Text("a"), TextFails(DosError::InputPastEndOfFile)}},
      {"Ctrl-Z before the end", "\"a\"\r\n\x1A\"b\"\r\n",
       {Text("a"), TextFails(DosError::InputPastEndOfFile)}},
      {"Ctrl-Z inside quotes ends the data", "\"ab\x1A" "cd\"\r\n",
       {Text("ab"), TextFails(DosError::InputPastEndOfFile)}},
      {"no data", past_end, {TextFails(DosError::InputPastEndOfFile)}},
      {"only blanks", "    ", {TextFails(DosError::InputPastEndOfFile)}},
      {"code page 437 bytes unchanged", "\"\xA5\xA8\xFF\"\r\n", {Text("\xA5\xA8\xFF")}},
  });
}

TEST(LineFileRead, NumberItems) {
  // "5 , 6" gives two numbers: blanks followed by a comma are one separator, with no empty item
  // between. The letter D introduces an exponent as E does, so 15D-1 is 1.5. The literal "1\x1A"
  // "2\r\n" is in two pieces because the hex escape would otherwise take in the 2.
  RunReadCases({
      {"count line", "12\r\n", {Number(12), NumberFails(DosError::InputPastEndOfFile)}},
      {"blanks around the digits", " 7 ", {Number(7)}},
      {"no CR LF", "7", {Number(7)}},
      {"blanks then CR LF", " 7  \r\n5\r\n", {Number(7), Number(5)}},
      {"comma after trailing blanks", "5 , 6\r\n", {Number(5), Number(6)}},
      {"empty count file", "", {NumberFails(DosError::InputPastEndOfFile)}},
      {"letters spell no number", "abc\r\n", {Number(0)}},
      {"negative", "-3\r\n", {Number(-3)}},
      {"digits then letters", "12abc\r\n", {Number(12)}},
      {"fraction and exponent", "2.5\r\n1E3\r\n15D-1\r\n", {Number(2.5F), Number(1000), Number(1.5F)}},
      {"Ctrl-Z ends the digits", "1\x1A" "2\r\n", {Number(1), NumberFails(DosError::InputPastEndOfFile)}},
      {"beyond single precision", "1E39\r\n", {NumberFails(kNumberOverflow)}},
      {"a number then a text", "3\r\n\"x\"\r\n", {Number(3), Text("x")}},
  });
}

TEST(LineFileRead, SpelledNumbers) {
  struct Case {
    std::string spelled;
    std::optional<float> value;
  };
  // Whatever cannot be used is passed over: "1e" is 1 and "e5" is 0. Too small gives 0, too large
  // gives no value; the largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not. Very
  // long exponents must not overflow while they are being read.
  const std::vector<Case> cases = {
      {"0", 0.0F},
      {"000123", 123.0F},
      {"+42", 42.0F},
      {"-0", 0.0F},
      {".5", 0.5F},
      {"5.", 5.0F},
      {"0.000125", 0.000125F},
      {"1e", 1.0F},
      {"1e+2", 100.0F},
      {"3.4e38", 3.4e38F},
      {"3.5e38", std::nullopt},
      {"1" + std::string(60, '0'), std::nullopt},
      {"0." + std::string(500, '0') + "1", 0.0F},
      {"1e-99999999999999", 0.0F},
      {"1e99999999999999", std::nullopt},
      {"", 0.0F},
      {"-", 0.0F},
      {".", 0.0F},
      {"e5", 0.0F},
      {"16777217", 16777216.0F},  // single precision
  };
  for (const Case& c : cases) {
    auto got = ParseSpelledNumber(c.spelled);
    // Stops the test on a mismatch, so below, a value in got means that c.value holds one as well.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << "\"" << c.spelled << "\"";
    if (got) {
      // Allows a difference of 4 units in the last place. 16777217 is 2^24 + 1, which a float
      // cannot hold, so the nearest, 16777216, is expected.
      EXPECT_FLOAT_EQ(*got, *c.value) << "\"" << c.spelled << "\"";
    }
  }
}

TEST(LineFileRead, EveryWrittenTextReadsBackExactly) {
  // Every byte a field can hold, at both ends of a value, with and without
  // trailing blanks, in one file.
  std::string every_typeable;
  for (int c = 32; c < 127; ++c) {
    // The quote is left out because nothing escapes it: a text holding one would end there when
    // read back.
    if (c != '"') every_typeable += static_cast<char>(c);
  }
  const std::vector<std::string> texts = {
      "", " ", "  A, B", "A,B,C", "trailing   ", "  ", every_typeable, ",", "\\", "1,5 Mg."};
  std::string bytes;
  for (const std::string& text : texts) bytes += TextLine(text);
  // Chunks of 5 bytes make most lines straddle a read.
  LineFileReader reader = LineFileReader::FromBytes(bytes, LineFileReader::kDefaultMaxItemBytes, 5);
  for (const std::string& text : texts) {
    std::string value;
    ASSERT_EQ(reader.TryReadText(value), DosError::None) << Printable(text);
    EXPECT_EQ(value, text);
  }
  // True only if reading the last text also took the CR LF behind it.
  EXPECT_TRUE(reader.AtEndOfData());
}

TEST(LineFileRead, AnItemBeyondTheMemoryLimitIsOutOfMemory) {
  const std::string long_text(1000, 'X');
  // The same 1000 characters in quotes, ended by CR LF, and ended by the end of the data: the
  // limit of 999 must hold on each way out of an item.
  for (const std::string& bytes : {TextLine(long_text), long_text + "\r\n", long_text}) {
    LineFileReader reader = LineFileReader::FromBytes(bytes, 999, 64);
    std::string value;
    EXPECT_EQ(reader.TryReadText(value), DosError::OutOfMemory) << Printable(bytes.substr(0, 4));
    float number = 0;
    // A number item is held to the same limit, even though its digits would overflow a float
    // anyway.
    LineFileReader digits = LineFileReader::FromBytes(std::string(1000, '7'), 999, 64);
    EXPECT_EQ(digits.TryReadNumber(number), DosError::OutOfMemory);
  }
  // At the limit it is read whole.
  LineFileReader reader = LineFileReader::FromBytes(TextLine(long_text), 1000, 64);
  std::string value;
  EXPECT_EQ(reader.TryReadText(value), DosError::None);
  EXPECT_EQ(value, long_text);
}

TEST(InputSets, AsTheEditorsBuildThem) {
  // The allowed strings in the editors' own spelling, code page 437 included.
  struct Case {
    std::string_view name;
    std::string_view set;
    std::string utf8;
    std::string typeable;  // characters 32 to 126 it holds, in code order
  };
  // UpperSet has no lower-case letters, and also lacks the quote, which could not be read back
  // from a file.
  const std::string upper_typeable = " !$%&()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ\\";
  const std::vector<Case> cases = {
      {"UpperSet", UpperSet,
       "0123456789 ABCDEFGHIJKLÑMNOPKRSQTUVWXYZª!,$%&/()=?¡¡¿+-*/∩ :.;=+-*\\><", upper_typeable},
      {"MixedSet", MixedSet,
       "0123456789 ABCDEFGHIJKLÑMNOPKRSQTUVWXYZqwertyuioplkjhgfdsazxcvbnm∙ª!,$%&/()=?¡¿+-*/∩ "
       ":.;=+-*\\><",
       upper_typeable + "abcdefghijklmnopqrstuvwxyz"},
      {"NumericSet", NumericSet, "0123456789 ∙ª!,$%&/()=?¡¿+-*/∩ :.;=+-*\\><",
       " !$%&()*+,-./0123456789:;<=>?\\"},
      {"LetterSet", LetterSet,
       "ABCDEFGHIJKLÑMNOPKRSQTUVWXYZqwertyuioplkjhgfdsazxcvbnm∙ª!,$%&/()=?¡¿+-*/∩ :.;=+-*\\><",
       " !$%&()*+,-./:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ\\abcdefghijklmnopqrstuvwxyz"},
      {"YesNoSet", YesNoSet, "snSN", "NSns"},
  };
  for (const Case& c : cases) {
    bool converted = true;
    // Compares the sets byte for byte, so order and repeated characters count here, unlike in the
    // check of typeable characters below.
    EXPECT_EQ(Printable(c.set), Printable(Utf8ToCp437(c.utf8, &converted))) << c.name;
    // Guards the expected text itself: a character without a code page 437 equivalent would make
    // the comparison meaningless.
    EXPECT_TRUE(converted) << c.name;
    std::string typeable;
    // Walking the codes upwards drops repeats and the set's own order, so "snSN" comes out as
    // "NSns".
    for (int code = 32; code < 127; ++code) {
      if (c.set.find(static_cast<char>(code)) != std::string_view::npos) {
        typeable += static_cast<char>(code);
      }
    }
    EXPECT_EQ(typeable, c.typeable) << c.name;
  }
}

}  // namespace
}  // namespace fx
