// libFuzzer target for the line-file reader: any bytes, read item by item
// as texts and numbers, must end in an item error without a crash, without
// a value made of bytes past the end of the data, without a request that
// consumes nothing, and with the same items whatever the size of the reads.
// The fast ways over the same bytes (skipping runs of texts, looking a
// record up, handing out first texts) must consume exactly what reading
// text by text does.
//
// The first input byte picks the read size and the kind of block scan
// (plain, SSE2, AVX2), the second which requests are numbers (and the shape
// of the look-up); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/line_file_internal.h"

namespace {

constexpr std::size_t kMaxItemBytes = 512;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

struct Item {
  fx::DosError error = fx::DosError::None;
  std::string text;
  float number = 0;
};

std::vector<Item> ReadAll(const std::string& bytes, std::size_t chunk_bytes, std::uint8_t kinds) {
  fx::LineFileReader reader = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  // Only the bytes before the first Ctrl-Z are data.
  const std::size_t data_end = std::min(bytes.find('\x1A'), bytes.size());
  std::vector<Item> items;
  std::size_t value_bytes = 0;
  for (std::size_t request = 0;; ++request) {
    // Every successful request consumes at least one byte of the data.
    Check(request <= data_end + 1);
    Item item;
    if ((kinds >> (request % 8)) & 1) {
      item.error = reader.TryReadNumber(item.number);
    } else {
      item.error = reader.TryReadText(item.text);
    }
    if (item.error != fx::DosError::None) {
      Check(item.error == fx::DosError::InputPastEndOfFile ||
            item.error == fx::DosError::OutOfMemory || item.error == fx::kNumberOverflow);
      items.push_back(item);
      return items;
    }
    // Values are made of data bytes, each used once, never of a Ctrl-Z.
    Check(item.text.size() <= kMaxItemBytes);
    Check(item.text.find('\x1A') == std::string::npos);
    value_bytes += item.text.size();
    Check(value_bytes <= data_end);
    items.push_back(item);
  }
}

bool SameItems(const std::vector<Item>& a, const std::vector<Item>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].error != b[i].error || a[i].text != b[i].text) return false;
    // NaN never comes out of the reader; compare bit for bit otherwise.
    if (!(a[i].number == b[i].number)) return false;
  }
  return true;
}

// Skipping, and copying, `count` texts at once against reading them one by
// one: a copy gives the bytes of the texts read written anew.
void CheckSkips(const std::string& bytes, std::size_t chunk_bytes, std::uint64_t count) {
  fx::LineFileReader reading = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  fx::LineFileReader skipping = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  fx::LineFileReader copying = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  fx::DosError error = fx::DosError::None;
  std::string rewritten;
  for (std::uint64_t i = 0; i < count && error == fx::DosError::None; ++i) {
    std::string text;
    error = reading.TryReadText(text);
    if (error == fx::DosError::None) rewritten += "\"" + text + "\"\r\n";
  }
  Check(skipping.TrySkipTexts(count) == error);
  std::string copied;
  Check(copying.TryCopyTexts(count, [&copied](std::string_view piece) {
    copied += piece;
    return fx::DosError::None;
  }) == error);
  if (error == fx::DosError::None) {
    Check(skipping.consumed_offset() == reading.consumed_offset());
    Check(copying.consumed_offset() == reading.consumed_offset());
    Check(copied == rewritten);
  }
}

// A look-up for the file's first text against records read text by text.
void CheckLookUp(const std::string& bytes, std::size_t chunk_bytes, std::uint8_t shape) {
  const std::size_t lines = 1 + shape % 5;
  const std::size_t key_line = (shape / 5) % lines;
  const std::uint64_t most = 1 + shape % 7;
  std::string key;
  fx::LineFileReader first = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  if (first.TryReadText(key) != fx::DosError::None) key = "none";

  fx::LineFileReader by_text = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  fx::DosError want_error = fx::DosError::None;
  std::uint64_t want_read = 0;
  bool want_found = false;
  fx::Record want_record(lines);
  while (want_read < most && !want_found && want_error == fx::DosError::None) {
    for (std::string& text : want_record) {
      want_error = by_text.TryReadText(text);
      if (want_error != fx::DosError::None) break;
    }
    if (want_error != fx::DosError::None) break;
    ++want_read;
    want_found = want_record[key_line] == key;
  }

  fx::LineFileReader finding = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  fx::Record record;
  std::uint64_t read = 0;
  bool found = false;
  Check(finding.TryFindRecord(lines, key_line, key, most, record, read, found) == want_error);
  Check(read == want_read);
  if (want_error != fx::DosError::None) return;
  Check(found == want_found);
  if (found) Check(record == want_record);
  Check(finding.consumed_offset() == by_text.consumed_offset());
}

// The first texts of records, taken in batches, against records read text
// by text.
void CheckFirstTexts(const std::string& bytes, std::size_t chunk_bytes, std::uint8_t shape) {
  const std::size_t lines = 1 + shape % 5;
  const std::uint64_t most = 1 + shape % 9;
  fx::LineFileReader by_text = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  std::vector<std::string> want;
  fx::DosError want_error = fx::DosError::None;
  while (want.size() < most && want_error == fx::DosError::None) {
    std::string first, text;
    for (std::size_t line = 0; line < lines && want_error == fx::DosError::None; ++line) {
      want_error = by_text.TryReadText(line == 0 ? first : text);
    }
    if (want_error == fx::DosError::None) want.push_back(first);
  }

  fx::LineFileReader batches = fx::LineFileReader::FromBytes(bytes, kMaxItemBytes, chunk_bytes);
  std::vector<std::string_view> batch(1 + (shape >> 5));
  std::vector<std::string> got;
  fx::DosError error = fx::DosError::None;
  while (got.size() < most) {
    std::size_t in_batch = 0;
    error = batches.TryNextFirstTexts(lines, most - got.size(), batch, in_batch);
    Check(in_batch <= batch.size());
    for (std::size_t k = 0; k < in_batch; ++k) got.emplace_back(batch[k]);
    if (error != fx::DosError::None) break;
    Check(in_batch > 0);
  }
  Check(error == want_error);
  Check(got == want);
  if (error == fx::DosError::None) Check(batches.consumed_offset() == by_text.consumed_offset());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t chunk_bytes = 1 + (data[0] & 0x0F);
  fx::UseReaderScans(static_cast<fx::ReaderScans>((data[0] >> 4) % 3));
  const std::uint8_t kinds = data[1];
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const std::vector<Item> small_reads = ReadAll(bytes, chunk_bytes, kinds);
  const std::vector<Item> whole = ReadAll(bytes, 1 << 16, kinds);
  Check(SameItems(small_reads, whole));

  CheckSkips(bytes, chunk_bytes, 1 + kinds % 16);
  CheckSkips(bytes, 1 << 16, 1 + kinds % 16);
  CheckLookUp(bytes, chunk_bytes, kinds);
  CheckLookUp(bytes, 1 << 16, kinds);
  CheckFirstTexts(bytes, chunk_bytes, kinds);
  CheckFirstTexts(bytes, 1 << 16, kinds);

  // Spelled numbers on their own: no crash, never NaN.
  auto number = fx::ParseSpelledNumber(bytes);
  if (number) Check(*number == *number);
  return 0;
}
