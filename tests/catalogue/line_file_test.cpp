// The line-file format: the bytes written for each value and the items read
// back from byte strings, in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/line_file_internal.h"
#include "platform/cp437.h"

namespace fx {
namespace {

// Shows bytes in failure messages: printable ASCII stays, the rest becomes a backslash, x and two
// hex digits. The backslash itself is escaped too, so two different byte strings cannot print
// alike, and comparing two printed strings is as strict as comparing the bytes.
std::string Printable(std::string_view bytes) {
  std::string out;
  // Unsigned matters here: where char is signed, the byte A5 would widen to FFFFFFA5, and the
  // 8-byte buffer would cut it to the same seven characters for every byte above 127.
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
  // 8 letters and 30 blanks make 38 characters, the full width of the first field of a game
  // record. The blanks have to reach the file and not be trimmed.
  const std::string name_left_with_esc = "LEMMINGS" + std::string(30, ' ');
  struct Case {
    std::string text;
    std::string bytes;
  };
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
  // A number goes out bare: no quotes, no blank in front, no exponent even at 16777216 (2 to the
  // 24th), and negative zero without its sign.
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
  char kind = 'T';  // 'T' text item, 'N' number item
  std::string text;
  float number = 0;
  DosError error = DosError::None;
};
// These four build the expected side of a request. A failing one carries no value worth comparing,
// since RunReadCases looks at the value only when no error is expected.
Request Text(std::string value) { return {'T', std::move(value), 0, DosError::None}; }
Request Number(float value) { return {'N', "", value, DosError::None}; }
Request TextFails(DosError error) { return {'T', "", 0, error}; }
Request NumberFails(DosError error) { return {'N', "", 0, error}; }

// The requests run in order on one reader, so each starts where the one before it stopped. A
// request that is to fail belongs at the end of the list, because nothing after it is run.
struct ReadCase {
  std::string name;
  std::string bytes;
  std::vector<Request> requests;
};

void RunReadCases(const std::vector<ReadCase>& cases) {
  // Every case also with the file's bytes arriving one, two and three at a
  // time, so that no rule depends on where a read ends. Beside the reader
  // that reads each text, one views it and one skips it: all three must
  // give the same texts and errors and stand at the same offset after each
  // request.
  for (std::size_t chunk : {std::size_t{4096}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    for (const ReadCase& c : cases) {
      // Each call gives a new reader standing at the start of the same bytes, so the three readers
      // share no position and can be compared after each request.
      auto open = [&] {
        return LineFileReader::FromBytes(c.bytes, LineFileReader::kDefaultMaxItemBytes, chunk);
      };
      LineFileReader reader = open();
      LineFileReader viewer = open();
      LineFileReader skipper = open();
      for (std::size_t i = 0; i < c.requests.size(); ++i) {
        const Request& want = c.requests[i];
        const std::string where = c.name + " [" + Printable(c.bytes) + "] request " +
                                  std::to_string(i + 1) + " chunk " + std::to_string(chunk);
        if (want.kind == 'T') {
          std::string value;
          DosError error = reader.TryReadText(value);
          EXPECT_EQ(error, want.error) << where;
          std::string_view view;
          EXPECT_EQ(viewer.TryReadTextView(view), want.error) << where << " (viewed)";
          EXPECT_EQ(skipper.TrySkipTexts(1), want.error) << where << " (skipped)";
          if (want.error == DosError::None) {
            EXPECT_EQ(Printable(value), Printable(want.text)) << where;
            EXPECT_EQ(Printable(view), Printable(want.text)) << where << " (viewed)";
            EXPECT_EQ(viewer.consumed_offset(), reader.consumed_offset()) << where;
            EXPECT_EQ(skipper.consumed_offset(), reader.consumed_offset()) << where;
          }
        } else {
          // No case expects -1, so a read that reports success without storing a number is caught,
          // also where the expected number is 0, as for "abc".
          float value = -1;
          DosError error = reader.TryReadNumber(value);
          EXPECT_EQ(error, want.error) << where;
          if (want.error == DosError::None) {
            EXPECT_EQ(value, want.number) << where;
          }
          // The other two readers take the number as well, without a check, so that they stand at
          // the right item for a text that follows, as in "a number then a text".
          float ignored = 0;
          viewer.TryReadNumber(ignored);
          skipper.TryReadNumber(ignored);
        }
        if (want.error != DosError::None) break;
      }
    }
  }
}

TEST(LineFileRead, TextItems) {
  const std::string past_end = "";
  // An item that opens with a quote runs to the next quote or to the end of the data and keeps
  // commas, blanks and line ends. An unquoted one ends at a comma or CR. It loses blanks and tabs
  // in front but only blanks behind: blank, blank, tab, blank, "hola  mundo", blank, tab, blank
  // gives "hola  mundo", blank, tab. The Ctrl-Z literal is split before "cd" because c and d are
  // hex digits and would be taken into the escape.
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
  // Digits are read as far as they make a number: "12abc" gives 12, and "abc" gives 0 without an
  // error. D marks an exponent as E does, so 15D-1 is 1.5. 1E39 is above the largest single, about
  // 3.4E38, and is an overflow error, not an infinity. The literal with Ctrl-Z is split so that
  // the digit 2 is not taken into the hex escape.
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

// Works on the spelling alone, without a file. An absent value means overflow and nothing else:
// text that spells no number gives 0, and so does a number too small for single precision.
TEST(LineFileRead, SpelledNumbers) {
  struct Case {
    std::string spelled;
    std::optional<float> value;
  };
  // An exponent letter without digits is ignored, so "1e" is 1. The 14-digit exponents do not fit
  // in 32 bits, yet must still come out as 0 or as overflow, not wrap round to some ordinary
  // power. 16777217 is 2 to the 24th plus 1, which a single cannot hold, so it becomes 16777216.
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
    // Has to stop the test on a mismatch: below, *c.value is read whenever the parser gave a
    // number, which is valid only if the case holds one too.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << "\"" << c.spelled << "\"";
    if (got) {
      EXPECT_FLOAT_EQ(*got, *c.value) << "\"" << c.spelled << "\"";
    }
  }
}

TEST(LineFileRead, EveryWrittenTextReadsBackExactly) {
  // Every byte a field can hold, at both ends of a value, with and without
  // trailing blanks, in one file.
  std::string every_typeable;
  for (int c = 32; c < 127; ++c) {
    // The quote is left out because it is what ends a quoted item, so a text holding one could not
    // come back whole.
    if (c != '"') every_typeable += static_cast<char>(c);
  }
  const std::vector<std::string> texts = {
      "", " ", "  A, B", "A,B,C", "trailing   ", "  ", every_typeable, ",", "\\", "1,5 Mg."};
  std::string bytes;
  for (const std::string& text : texts) bytes += TextLine(text);
  // Five bytes at a time cut most of the lines in the middle, so the texts have to be put together
  // across reads.
  LineFileReader reader = LineFileReader::FromBytes(bytes, LineFileReader::kDefaultMaxItemBytes, 5);
  for (const std::string& text : texts) {
    std::string value;
    ASSERT_EQ(reader.TryReadText(value), DosError::None) << Printable(text);
    EXPECT_EQ(value, text);
  }
  // Reading the last text must also take its CR LF; otherwise two bytes would be left here and the
  // data would not be at its end.
  EXPECT_TRUE(reader.AtEndOfData());
}

// The limit is on the bytes of the item itself, without quotes and line end: the quoted line is
// 1004 bytes long, fails with a limit of 999 and is read whole with 1000. The loop covers a quoted
// item, an unquoted one ended by CR LF, and one ended by the end of the data.
TEST(LineFileRead, AnItemBeyondTheMemoryLimitIsOutOfMemory) {
  const std::string long_text(1000, 'X');
  for (const std::string& bytes : {TextLine(long_text), long_text + "\r\n", long_text}) {
    LineFileReader reader = LineFileReader::FromBytes(bytes, 999, 64);
    std::string value;
    EXPECT_EQ(reader.TryReadText(value), DosError::OutOfMemory) << Printable(bytes.substr(0, 4));
    float number = 0;
    // A thousand sevens would overflow a single as well. Out of memory is expected instead, so the
    // length limit has to apply before the digits are turned into a number.
    LineFileReader digits = LineFileReader::FromBytes(std::string(1000, '7'), 999, 64);
    EXPECT_EQ(digits.TryReadNumber(number), DosError::OutOfMemory);
  }
  // At the limit it is read whole.
  LineFileReader reader = LineFileReader::FromBytes(TextLine(long_text), 1000, 64);
  std::string value;
  EXPECT_EQ(reader.TryReadText(value), DosError::None);
  EXPECT_EQ(value, long_text);
}

TEST(LineFileRead, ConsumedOffsetIsWhereTheNextItemStarts) {
  const std::string bytes = "\"AB\"\r\n\"\"\r\n  x , y\r\n\"z\"\x1A\"rest\"";
  struct Step {
    std::string text;
    std::uint64_t offset;  // after the item and its separator
  };
  // The offset counts what the items have used, not what has been read ahead, so it is the same
  // for each chunk size. From 10, two blanks, x, a blank and the comma are 5 bytes, giving 15; a
  // blank, y and CR LF are 4 more, giving 19. After "z" it is 22, the place of the Ctrl-Z itself,
  // which is not stepped over.
  const std::vector<Step> steps = {{"AB", 6}, {"", 10}, {"x", 15}, {"y", 19}, {"z", 22}};
  for (std::size_t chunk : {std::size_t{4096}, std::size_t{1}, std::size_t{5}}) {
    LineFileReader reader =
        LineFileReader::FromBytes(bytes, LineFileReader::kDefaultMaxItemBytes, chunk);
    EXPECT_EQ(reader.consumed_offset(), 0u);
    for (const Step& step : steps) {
      std::string value;
      ASSERT_EQ(reader.TryReadText(value), DosError::None) << step.text << " chunk " << chunk;
      EXPECT_EQ(value, step.text) << "chunk " << chunk;
      EXPECT_EQ(reader.consumed_offset(), step.offset) << step.text << " chunk " << chunk;
    }
    // Nothing after the Ctrl-Z is data.
    EXPECT_EQ(reader.TrySkipTexts(1), DosError::InputPastEndOfFile) << "chunk " << chunk;
  }
}

// Byte strings made of what matters to the item rules, in every mix: the
// fast ways of reading (skipping runs of items, looking records up) must
// consume exactly what reading the items one by one does.
class RuleBytes {
 public:
  // The seed fixes the whole sequence, so a round that fails comes back with the same bytes on the
  // next run.
  explicit RuleBytes(std::uint32_t seed) : state_(seed) {}
  std::string Next() {
    // Mostly written lines, with the pieces that break them in between.
    static constexpr std::string_view kWritten[] = {"\"A\"\r\n", "\"BC\"\r\n", "\"\"\r\n",
                                                    "\"LONG LINE OF TEXT, 40 BYTES........\"\r\n"};
    // These break the regular pattern of a written line: a lone quote, CR or LF, bare commas and
    // blanks, line ends inside quotes, a Ctrl-Z that ends the data early.
    static constexpr std::string_view kOthers[] = {
        "\"",   "\r\n",     "\r", "\n", ",", " ", "x", "\"a\r\nb\"\r\n", "\"\r\nb\"\r\n",
        "\x1A", "\"q\"  ,", "\t"};
    std::string bytes;
    // 0 to 39 pieces, so a string may also hold no data at all.
    const std::uint32_t pieces = Random() % 40;
    for (std::uint32_t i = 0; i < pieces; ++i) {
      // 24 of the 32 picks, three in four, give a written line, each of the four equally often.
      // The other picks draw a second number to choose among the pieces that break the pattern.
      const std::uint32_t pick = Random() % 32;
      bytes +=
          pick < 24 ? kWritten[pick % std::size(kWritten)] : kOthers[Random() % std::size(kOthers)];
    }
    return bytes;
  }
  // A linear congruential generator; the unsigned product wraps at 2 to the 32nd, which is well
  // defined. The low bits of such a generator repeat after short periods, and callers take
  // remainders by small numbers, so the lowest 8 bits are dropped.
  std::uint32_t Random() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }

 private:
  std::uint32_t state_;
};

// What TryFindRecord must give, read one text at a time.
struct FoundRecord {
  // When error is set, found, record and offset keep these starting values, so a caller may
  // compare just the error and records_read.
  DosError error = DosError::None;
  std::uint64_t records_read = 0;
  bool found = false;
  Record record;
  std::uint64_t offset = 0;
};

// The slow reference for TryFindRecord. It reads all the lines of a record before it looks at the
// key, so after a match the offset is past the whole record. A record cut short by an error is not
// counted. key_line must be below lines.
FoundRecord FindByEachText(LineFileReader& reader, std::size_t lines, std::size_t key_line,
                           std::string_view key, std::uint64_t most) {
  FoundRecord result;
  for (; result.records_read < most;) {
    Record record(lines);
    for (std::string& text : record) {
      result.error = reader.TryReadText(text);
      if (result.error != DosError::None) return result;
    }
    // Counted before the comparison, so the matching record is included: a key in the third record
    // gives 3.
    ++result.records_read;
    if (record[key_line] == key) {
      result.found = true;
      result.record = record;
      break;
    }
  }
  result.offset = reader.consumed_offset();
  return result;
}

// Every kind of block scan the processor has, each in turn, then the
// widest again.
class EachReaderScan {
 public:
  // The choice of scan outlives the readers, so it is put back when the test function is left,
  // also when an ASSERT returns from the middle of it.
  ~EachReaderScan() { UseReaderScans(ReaderScans::Avx2); }
  std::vector<ReaderScans> Kinds() const {
    return {ReaderScans::Plain, ReaderScans::Sse2, ReaderScans::Avx2};
  }
};

TEST(LineFileRead, FastWaysConsumeWhatTheRulesDo) {
  EachReaderScan scans;
  for (ReaderScans kind : scans.Kinds()) {
    const ReaderScans used = UseReaderScans(kind);
    // A new maker with the same seed for each scan, and no draw depends on what a reader returns,
    // so each scan is tried on the same 3000 rounds.
    RuleBytes maker(7);
    for (int round = 0; round < 3000; ++round) {
      const std::string bytes = maker.Next();
      // A string has at most 39 pieces of at most 39 bytes, so 4096 delivers it in one read. The
      // other two rounds in three use reads of 1 to 70 bytes, which cut items and the scanned
      // blocks at changing places.
      const std::size_t chunk = round % 3 == 0 ? 4096 : 1 + maker.Random() % 70;
      const std::string where = "[" + Printable(bytes) + "] chunk " + std::to_string(chunk);
      auto open = [&] {
        return LineFileReader::FromBytes(bytes, LineFileReader::kDefaultMaxItemBytes, chunk);
      };

      // A run of skips, and of copies, against the same count of reads: a
      // copy gives what writing the texts read gives.
      const std::uint64_t count = 1 + maker.Random() % 12;
      LineFileReader reading = open();
      LineFileReader skipping = open();
      LineFileReader copying = open();
      DosError read_error = DosError::None;
      std::string rewritten;
      for (std::uint64_t i = 0; i < count && read_error == DosError::None; ++i) {
        std::string text;
        read_error = reading.TryReadText(text);
        // The copy is compared with the texts written afresh, not with the source bytes: an
        // unquoted x followed by a comma must come out as a quoted line with CR LF.
        if (read_error == DosError::None) rewritten += TextLine(text);
      }
      EXPECT_EQ(skipping.TrySkipTexts(count), read_error) << where << " count " << count;
      std::string copied;
      // The pieces may be cut in any way, since only their sum is compared. Returning None tells
      // the copy to go on.
      EXPECT_EQ(copying.TryCopyTexts(count,
                                     [&copied](std::string_view piece) {
                                       copied += piece;
                                       return DosError::None;
                                     }),
                read_error)
          << where << " count " << count;
      // After an error the callers get no promise about position or partial output, so just the
      // error itself is compared.
      if (read_error == DosError::None) {
        EXPECT_EQ(skipping.consumed_offset(), reading.consumed_offset()) << where;
        EXPECT_EQ(copying.consumed_offset(), reading.consumed_offset()) << where;
        EXPECT_EQ(Printable(copied), Printable(rewritten)) << where;
      }

      // The first texts of records against records read one text at a time.
      {
        const std::size_t lines = 1 + maker.Random() % 5;
        const std::uint64_t most = 1 + maker.Random() % 10;
        LineFileReader by_text = open();
        std::vector<std::string> want;
        DosError want_error = DosError::None;
        while (want.size() < most && want_error == DosError::None) {
          std::string first;
          for (std::size_t line = 0; line < lines && want_error == DosError::None; ++line) {
            std::string text;
            want_error = by_text.TryReadText(text);
            if (line == 0) first = text;
          }
          // The first text counts only once its whole record has been read. With 3 lines to a
          // record and 7 texts in the data, two first texts are kept and the third record ends in
          // the error.
          if (want_error == DosError::None) want.push_back(first);
        }
        // Taken in batches of a random size, each used before the next.
        LineFileReader each = open();
        std::vector<std::string> got;
        std::vector<std::string_view> batch(1 + maker.Random() % 4);
        DosError got_error = DosError::None;
        while (got.size() < most) {
          std::size_t in_batch = 0;
          // The request shrinks by what has already arrived, so the batches together cannot run
          // past `most` records, whatever the batch size.
          got_error = each.TryNextFirstTexts(lines, most - got.size(), batch, in_batch);
          ASSERT_LE(in_batch, batch.size()) << where;
          // Taken over before the error is looked at, because whole records read ahead of the
          // failure still count. The views are copied into strings here, since the next call
          // reuses the batch.
          for (std::size_t k = 0; k < in_batch; ++k) got.emplace_back(batch[k]);
          // An empty batch without an error would otherwise loop for ever; leaving here makes the
          // comparison of got and want fail instead.
          if (got_error != DosError::None || in_batch == 0) break;
        }
        EXPECT_EQ(got_error, want_error) << where << " lines " << lines << " most " << most;
        EXPECT_EQ(got, want) << where << " lines " << lines << " most " << most;
        if (want_error == DosError::None) {
          EXPECT_EQ(each.consumed_offset(), by_text.consumed_offset()) << where;
        }
      }

      // A look-up against records read one text at a time. The key is one of
      // the file's own texts, or one it does not hold.
      const std::size_t lines = 1 + maker.Random() % 5;
      const std::size_t key_line = maker.Random() % lines;
      const std::uint64_t most = 1 + maker.Random() % 10;
      // One key in four is "NONE", which no mix of the pieces spells. Otherwise the key is one of
      // the first eight texts, whatever line of a record it falls on, so it may be in the data and
      // still not be found on key_line.
      std::string key = maker.Random() % 4 == 0 ? "NONE" : "";
      if (key.empty()) {
        LineFileReader texts = open();
        const std::uint32_t skip = maker.Random() % 8;
        for (std::uint32_t i = 0; i <= skip; ++i)
          if (texts.TryReadText(key) != DosError::None) break;
      }
      LineFileReader by_text = open();
      const FoundRecord want = FindByEachText(by_text, lines, key_line, key, most);
      LineFileReader finding = open();
      FoundRecord got;
      Record record;
      got.error =
          finding.TryFindRecord(lines, key_line, key, most, record, got.records_read, got.found);
      const std::string look = where + " lines " + std::to_string(lines) + " key line " +
                               std::to_string(key_line) + " key [" + Printable(key) + "] most " +
                               std::to_string(most);
      ASSERT_EQ(got.error, want.error) << look;
      EXPECT_EQ(got.records_read, want.records_read) << look;
      // The reference gives no offset after an error, so a failed look-up is compared by its error
      // and by its count of whole records alone.
      if (want.error != DosError::None) continue;
      ASSERT_EQ(got.found, want.found) << look;
      if (want.found) {
        EXPECT_EQ(record, want.record) << look;
      }
      EXPECT_EQ(finding.consumed_offset(), want.offset)
          << look << " scans " << static_cast<int>(used);
    }
  }
}

TEST(LineFileRead, LookUpsOverManyWrittenRecordsAcrossBlocks) {
  EachReaderScan scans;
  for (ReaderScans kind : scans.Kinds()) {
    UseReaderScans(kind);
    // Written records of three lines, read in blocks that cut them anywhere.
    std::string bytes;
    // Record i has its number, a word that is "seven" for each seventh record, and 0 to 49 dots,
    // so record lengths vary. The file comes to 99890 bytes, so even reads of 65536 cut it once.
    for (int i = 0; i < 2000; ++i) {
      bytes += TextLine("NAME " + std::to_string(i));
      bytes += TextLine(i % 7 == 0 ? "seven" : "other");
      bytes += TextLine(std::string(static_cast<std::size_t>(i % 50), '.'));
    }
    struct Case {
      std::size_t key_line;
      std::string key;
      std::uint64_t most;
      bool found;
      std::uint64_t records_read;
    };
    // The key must match a whole text on its own line: "NAME 20000" is not found although "NAME
    // 200" is there. 49 dots first occur in record 49 counted from 0, so 50 records are read. With
    // 2001 asked for, the match in record 2000 ends the search before the data runs out, so there
    // is no error.
    const std::vector<Case> cases = {
        {0, "NAME 1999", 2000, true, 2000},
        {0, "NAME 1999", 1999, false, 1999},  // beyond the records asked for
        {0, "NAME 0", 2000, true, 1},
        {1, "seven", 2000, true, 1},
        {0, "NAME 20000", 2000, false, 2000},
        {2, std::string(49, '.'), 2000, true, 50},
        {0, "NAME 1999", 2001, true, 2000},
    };
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{4096}, std::size_t{100},
                              std::size_t{61}, std::size_t{7}}) {
      for (const Case& c : cases) {
        LineFileReader reader =
            LineFileReader::FromBytes(bytes, LineFileReader::kDefaultMaxItemBytes, chunk);
        Record record;
        std::uint64_t records_read = 0;
        bool found = false;
        const std::string where =
            c.key + " most " + std::to_string(c.most) + " chunk " + std::to_string(chunk);
        ASSERT_EQ(reader.TryFindRecord(3, c.key_line, c.key, c.most, record, records_read, found),
                  DosError::None)
            << where;
        EXPECT_EQ(found, c.found) << where;
        EXPECT_EQ(records_read, c.records_read) << where;
        if (found) {
          EXPECT_EQ(record[c.key_line], c.key) << where;
          // Names count from 0 and records_read from 1, so the 50th record is "NAME 49". This
          // shows that the record returned is the one counted, not a neighbour.
          EXPECT_EQ(record[0], "NAME " + std::to_string(c.records_read - 1)) << where;
        }
      }
      // Asking for one record more than the file holds: the records read
      // whole are counted, then the data runs out.
      LineFileReader reader =
          LineFileReader::FromBytes(bytes, LineFileReader::kDefaultMaxItemBytes, chunk);
      Record record;
      std::uint64_t records_read = 0;
      bool found = true;
      EXPECT_EQ(reader.TryFindRecord(3, 0, "NONE", 2001, record, records_read, found),
                DosError::InputPastEndOfFile);
      EXPECT_EQ(records_read, 2000u) << "chunk " << chunk;
      // Skipping every line of the file lands at its end.
      LineFileReader skipper =
          LineFileReader::FromBytes(bytes, LineFileReader::kDefaultMaxItemBytes, chunk);
      // 2000 records of 3 lines. Reaching the end exactly is no error; asking for one more item
      // would be.
      EXPECT_EQ(skipper.TrySkipTexts(6000), DosError::None) << "chunk " << chunk;
      EXPECT_EQ(skipper.consumed_offset(), bytes.size()) << "chunk " << chunk;
      EXPECT_TRUE(skipper.AtEndOfData());
    }
  }
}

TEST(LineFileRead, RecordsToReadAsAForLoopOverTheCount) {
  struct Case {
    double count;
    std::uint64_t records;
  };
  // A loop from 1 to 2.5 runs twice, so a fraction is cut off, unlike in RecordReader::Next, which
  // reads a third record for 2.5. From 2 to the 53rd on, adding 1 to a double no longer changes
  // it, so such a loop would not end; the largest 64-bit number stands for that. A count that is
  // not a number gives no records.
  const std::vector<Case> cases = {
      {0, 0},
      {-3, 0},
      {0.5, 0},
      {1, 1},
      {2.5, 2},
      {100000, 100000},
      {9007199254740992.0, UINT64_MAX},
      {3.4e38, UINT64_MAX},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordsToRead(c.count), c.records) << c.count;
}

TEST(InputSets, AsTheEditorsBuildThem) {
  // The allowed strings in the editors' own spelling, code page 437 included.
  struct Case {
    std::string_view name;
    std::string_view set;
    std::string utf8;
    std::string typeable;  // characters 32 to 126 it holds, in code order
  };
  // In code order the small letters come after the backslash, so the sets that hold them can
  // append a to z to this string and stay sorted.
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
    // Compares the sets byte for byte, order and repeated characters included, after turning the
    // readable spelling into code page 437.
    EXPECT_EQ(Printable(c.set), Printable(Utf8ToCp437(c.utf8, &converted))) << c.name;
    EXPECT_TRUE(converted) << c.name;
    std::string typeable;
    // Asks for each code once, so neither the order of the set nor its repeats, such as the second
    // + in UpperSet, show in the result.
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
