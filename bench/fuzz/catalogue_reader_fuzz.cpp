// libFuzzer target for the line-file reader: any bytes, read item by item
// as texts and numbers, must end in an item error without a crash, without
// a value made of bytes past the end of the data, without a request that
// consumes nothing, and with the same items whatever the size of the reads.
//
// The first input byte picks the read size, the second which requests are
// numbers; the rest is the file.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t chunk_bytes = 1 + (data[0] & 0x0F);
  const std::uint8_t kinds = data[1];
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const std::vector<Item> small_reads = ReadAll(bytes, chunk_bytes, kinds);
  const std::vector<Item> whole = ReadAll(bytes, 1 << 16, kinds);
  Check(SameItems(small_reads, whole));

  // Spelled numbers on their own: no crash, never NaN.
  auto number = fx::ParseSpelledNumber(bytes);
  if (number) Check(*number == *number);
  return 0;
}
