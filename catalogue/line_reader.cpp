// Reading line files item by item. Kept free of the program's end handling
// so that the fuzzer can build it alone.
#include <charconv>
#include <cfloat>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/line_file_internal.h"

namespace fx {

namespace {

constexpr std::uint8_t kQuote = 0x22;
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kComma = 0x2C;

class MemorySource final : public LineFileSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  DosResult<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    std::size_t count = std::min(buffer.size(), bytes_.size() - offset_);
    if (count > 0) std::memcpy(buffer.data(), bytes_.data() + offset_, count);
    offset_ += count;
    return {count, DosError::None};
  }
  void Close() override {}

 private:
  std::string bytes_;
  std::size_t offset_ = 0;
};

// Appends one byte to an item within the reader's limit.
bool AppendByte(std::string& value, std::uint8_t byte, std::size_t max_item_bytes) {
  if (value.size() >= max_item_bytes) return false;
  try {
    value.push_back(static_cast<char>(byte));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

LineFileReader::~LineFileReader() { Close(); }
LineFileReader::LineFileReader(LineFileReader&&) noexcept = default;
LineFileReader& LineFileReader::operator=(LineFileReader&& other) noexcept {
  if (this != &other) {
    Close();
    source_ = std::move(other.source_);
    chunk_bytes_ = other.chunk_bytes_;
    buffer_ = std::move(other.buffer_);
    position_ = other.position_;
    dropped_ = other.dropped_;
    physical_end_ = other.physical_end_;
    end_of_data_ = other.end_of_data_;
    read_error_ = other.read_error_;
    max_item_bytes_ = other.max_item_bytes_;
  }
  return *this;
}

LineFileReader LineFileReader::FromBytes(std::string bytes, std::size_t max_item_bytes,
                                         std::size_t chunk_bytes) {
  LineFileReader reader;
  reader.source_ = std::make_unique<MemorySource>(std::move(bytes));
  reader.max_item_bytes_ = max_item_bytes;
  reader.chunk_bytes_ = chunk_bytes == 0 ? 1 : chunk_bytes;
  return reader;
}

void LineFileReader::Close() {
  if (source_) source_->Close();
  source_.reset();
  buffer_.clear();
  position_ = 0;
  physical_end_ = true;
}

DosError LineFileReader::Fill() {
  // Drop what was consumed, then read the next chunk behind what is left.
  buffer_.erase(0, position_);
  dropped_ += position_;
  position_ = 0;
  std::size_t kept = buffer_.size();
  try {
    buffer_.resize(kept + chunk_bytes_);
  } catch (const std::bad_alloc&) {
    return DosError::OutOfMemory;
  }
  auto got = source_->Read(
      std::span(reinterpret_cast<std::uint8_t*>(buffer_.data()) + kept, chunk_bytes_));
  std::size_t received = got.ok() ? std::min(got.value, chunk_bytes_) : 0;
  buffer_.resize(kept + received);
  if (!got.ok()) return got.error;
  if (received == 0) physical_end_ = true;
  return DosError::None;
}

std::optional<std::uint8_t> LineFileReader::Peek() {
  while (true) {
    if (end_of_data_ || read_error_ != DosError::None) return std::nullopt;
    if (position_ < buffer_.size()) {
      auto byte = static_cast<std::uint8_t>(buffer_[position_]);
      if (byte == kCtrlZ) {
        // Nothing after the first Ctrl-Z is data.
        end_of_data_ = true;
        return std::nullopt;
      }
      return byte;
    }
    if (physical_end_ || !source_) return std::nullopt;
    read_error_ = Fill();
  }
}

bool LineFileReader::AtEndOfData() { return !Peek().has_value(); }

void LineFileReader::SkipBlanks() {
  while (Peek() == kBlank) Advance();
}

// After an item: a comma, or a CR with one LF after it, is consumed.
void LineFileReader::ConsumeSeparator() {
  auto next = Peek();
  if (next == kComma) {
    Advance();
  } else if (next == kCr) {
    Advance();
    if (Peek() == kLf) Advance();
  }
}

DosError LineFileReader::TryReadText(std::string& value) {
  value.clear();
  SkipBlanks();
  auto first = Peek();
  if (read_error_ != DosError::None) return read_error_;
  if (!first) return DosError::InputPastEndOfFile;

  if (*first == kQuote) {
    Advance();
    while (auto byte = Peek()) {
      Advance();
      if (*byte == kQuote) break;
      if (!AppendByte(value, *byte, max_item_bytes_)) return DosError::OutOfMemory;
    }
    if (read_error_ != DosError::None) return read_error_;
    SkipBlanks();
    ConsumeSeparator();
    return read_error_;
  }

  // Unquoted: leading blanks, tabs and LFs are not part of the value.
  while (true) {
    auto byte = Peek();
    if (byte != kBlank && byte != kTab && byte != kLf) break;
    Advance();
  }
  while (auto byte = Peek()) {
    if (*byte == kComma || *byte == kCr) break;
    Advance();
    if (*byte == kLf) continue;  // an LF alone does not end the item
    if (!AppendByte(value, *byte, max_item_bytes_)) return DosError::OutOfMemory;
  }
  if (read_error_ != DosError::None) return read_error_;
  ConsumeSeparator();
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return read_error_;
}

DosError LineFileReader::TryReadNumber(float& value) {
  value = 0;
  SkipBlanks();
  auto first = Peek();
  if (read_error_ != DosError::None) return read_error_;
  if (!first) return DosError::InputPastEndOfFile;

  std::string spelled;
  while (auto byte = Peek()) {
    if (*byte == kBlank || *byte == kComma || *byte == kCr) break;
    Advance();
    if (*byte == kLf) continue;
    if (!AppendByte(spelled, *byte, max_item_bytes_)) return DosError::OutOfMemory;
  }
  if (read_error_ != DosError::None) return read_error_;
  SkipBlanks();
  ConsumeSeparator();
  if (read_error_ != DosError::None) return read_error_;
  auto number = ParseSpelledNumber(spelled);
  if (!number) return kNumberOverflow;
  value = *number;
  return DosError::None;
}

// A number as the decimal it spells: [+|-] digits [. digits] [E|D [+|-]
// digits], then anything, which is ignored. Nothing that spells a number
// gives 0: a count file holding "abc" reads as 0 and one holding "-3" as -3,
// and a reader that trusts such a count reads no record. nullopt when the
// value is beyond single precision.
std::optional<float> ParseSpelledNumber(std::string_view spelled) {
  std::size_t at = 0;
  while (at < spelled.size() && spelled[at] == '\t') ++at;
  bool negative = false;
  if (at < spelled.size() && (spelled[at] == '+' || spelled[at] == '-')) {
    negative = spelled[at] == '-';
    ++at;
  }
  auto is_digit = [&](std::size_t i) {
    return i < spelled.size() && spelled[i] >= '0' && spelled[i] <= '9';
  };

  // The significant digits (leading zeros dropped; more than single
  // precision can tell apart are not kept) and the power of ten that puts
  // the decimal point before the first of them.
  constexpr std::size_t kKeptDigits = 40;
  std::string significant;
  long long power = 0;
  bool any_digit = false;
  for (; is_digit(at); ++at) {
    any_digit = true;
    if (significant.empty() && spelled[at] == '0') continue;
    if (significant.size() < kKeptDigits) significant += spelled[at];
    ++power;
  }
  if (at < spelled.size() && spelled[at] == '.') {
    ++at;
    for (; is_digit(at); ++at) {
      any_digit = true;
      if (significant.empty() && spelled[at] == '0') {
        --power;
        continue;
      }
      if (significant.size() < kKeptDigits) significant += spelled[at];
    }
  }
  if (!any_digit || significant.empty()) return 0.0F;

  if (at < spelled.size() &&
      (spelled[at] == 'E' || spelled[at] == 'e' || spelled[at] == 'D' || spelled[at] == 'd')) {
    std::size_t e = at + 1;
    bool exponent_negative = false;
    if (e < spelled.size() && (spelled[e] == '+' || spelled[e] == '-')) {
      exponent_negative = spelled[e] == '-';
      ++e;
    }
    long long exponent = 0;
    for (; is_digit(e); ++e) {
      if (exponent < 1000000) exponent = exponent * 10 + (spelled[e] - '0');
    }
    power += exponent_negative ? -exponent : exponent;
  }

  // The value is 0.<significant> x 10^power.
  if (power > 40) return std::nullopt;
  if (power < -60) return 0.0F;
  std::string normal = "0." + significant + "e" + std::to_string(power);
  double magnitude = 0;
  auto parsed = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
  if (parsed.ec != std::errc{}) return 0.0F;
  if (magnitude > FLT_MAX) return std::nullopt;
  auto result = static_cast<float>(magnitude);
  return negative ? -result : result;
}

DosError TryReadRecord(LineFileReader& file, std::size_t lines, Record& record) {
  try {
    record.resize(lines);
  } catch (const std::bad_alloc&) {
    return DosError::OutOfMemory;
  }
  for (std::string& text : record) {
    DosError error = file.TryReadText(text);
    if (error != DosError::None) return error;
  }
  return DosError::None;
}

}  // namespace fx
