// Reading line files item by item. Kept free of the program's end handling
// so that the fuzzer can build it alone.
#include <algorithm>
#include <cmath>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/line_file_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FX_MAP_WITH_AVX2 1
#endif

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

// Where an item's bytes go: into a string, or nowhere when the item is only
// skipped; either way they count against the reader's item limit.
class ItemBytes {
 public:
  ItemBytes(std::string* value, std::size_t max_bytes) : value_(value), max_bytes_(max_bytes) {
    if (value_) value_->clear();
  }
  // False when the item grows past the limit; the value then holds its
  // first max_bytes bytes.
  bool Add(const char* bytes, std::size_t count) {
    const bool fits = count <= max_bytes_ - size_;
    if (!fits) count = max_bytes_ - size_;
    size_ += count;
    if (value_) {
      try {
        value_->append(bytes, count);
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    return fits;
  }
  void TrimTrailingBlanks() {
    if (!value_) return;
    const std::size_t last = value_->find_last_not_of(' ');
    value_->erase(last == std::string::npos ? 0 : last + 1);
  }

 private:
  std::string* value_;
  std::size_t max_bytes_;
  std::size_t size_ = 0;
};

// Bytes allocated after a block. The scans below load up to 66 bytes past
// the start of the data's last 64-byte word, and FindQuote up to 31 past
// its limit: the padding keeps those loads inside the allocation. What they
// load there is never taken for data.
constexpr std::size_t kBlockPadding = 128;

// The first quote in [from, limit), or null. Items are short (a catalogue
// line holds a few dozen bytes), so 32 bytes are compared at a time inline,
// which costs less than a call to memchr for each and takes nearly every
// line in one step; bytes loaded past the limit (inside the padding) are
// not looked at.
inline const char* FindQuote(const char* from, const char* limit) {
#if defined(__SSE2__)
  const __m128i quotes = _mm_set1_epi8(static_cast<char>(kQuote));
  for (const char* at = from; at < limit; at += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, quotes))) |
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, quotes))) << 16;
    if (mask != 0) {
      const char* quote = at + __builtin_ctz(mask);
      return quote < limit ? quote : nullptr;
    }
  }
  return nullptr;
#else
  return static_cast<const char*>(
      std::memchr(from, kQuote, static_cast<std::size_t>(limit - from)));
#endif
}

// The first of `count` bytes that is a comma, a CR or an LF; `count` when
// none is.
std::size_t UnquotedStop(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == kComma || byte == kCr || byte == kLf) return i;
  }
  return count;
}

// Bit i of a word of a map: byte 64 * word + i of the block.
constexpr std::size_t kWordBits = 64;

// The set bits of a word, without the POPCNT instruction (which x86-64
// does not always have; the builtin would call a library routine).
inline unsigned CountBits(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<unsigned>((bits * 0x0101010101010101ULL) >> 56);
}

// The maps of a block, 64 bytes (a map word) at a time. Made in three
// kinds that give the same bits: plain C++, SSE2 (every x86-64) and AVX2
// with POPCNT (chosen when the processor has them).
//
// MapBlock: line_ends has a bit at each quote followed by CR LF (where a
// written line ends). irregular has one at each quote that is neither such
// an end nor the opening quote 3 bytes after one, at each that is both, and
// where an opening quote should follow an end and does not. end_counts[w]
// is the number of line ends in the words before w (words + 1 of them).
// Up to the first irregular bit after an opening quote, the bytes are
// written lines one after the other, and each end is where an item ends.
//
// KeyStops: for the words from `from` to `to` (each at least length + 1
// bytes into the block), stops has the irregular bits and the line ends
// where a written line of `length` bytes of text could end: the byte
// length + 1 before is a quote, and the text's first and last bytes are
// `first` and `last`.
using MapBlockFunction = void (*)(const char* bytes, std::size_t words, std::size_t end,
                                  std::uint64_t* line_ends, std::uint64_t* irregular,
                                  std::uint32_t* end_counts);
using KeyStopsFunction = void (*)(const char* block, std::size_t from, std::size_t to,
                                  std::size_t length, char first, char last,
                                  const std::uint64_t* line_ends, const std::uint64_t* irregular,
                                  std::uint64_t* stops);

// The bits of map word `word` for the bytes before `limit`.
constexpr std::uint64_t BitsBefore(std::size_t limit, std::size_t word) {
  if (limit <= word * kWordBits) return 0;
  const std::size_t count = limit - word * kWordBits;
  return count >= kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// The word-level part of MapBlock, once the quotes (in irregular) and the
// line ends of each word are there.
template <bool kHasPopcount>
inline void FinishMap(std::size_t words, std::size_t end, std::uint64_t* line_ends,
                      std::uint64_t* irregular, std::uint32_t* end_counts) {
  // A quote past the data, or an end whose LF is not in the block, is not one.
  if (words > 0) {
    irregular[words - 1] &= BitsBefore(end, words - 1);
    for (std::size_t word = words >= 2 ? words - 2 : 0; word < words; ++word)
      line_ends[word] &= BitsBefore(end >= 2 ? end - 2 : 0, word);
  }
  std::uint64_t previous_ends = 0;
  std::uint32_t count = 0;
  for (std::size_t word = 0; word < words; ++word) {
    const std::uint64_t quotes = irregular[word];
    const std::uint64_t ends = line_ends[word];
    // Where the opening quotes of the lines after the ends must stand.
    const std::uint64_t starts = (ends << 3) | (previous_ends >> 61);
    irregular[word] = (quotes ^ (ends | starts)) | (ends & starts);
    end_counts[word] = count;
    if constexpr (kHasPopcount) {
      count += static_cast<std::uint32_t>(__builtin_popcountll(ends));
    } else {
      count += CountBits(ends);
    }
    previous_ends = ends;
  }
  end_counts[words] = count;
}

void MapBlockPlain(const char* bytes, std::size_t words, std::size_t end,
                   std::uint64_t* line_ends, std::uint64_t* irregular,
                   std::uint32_t* end_counts) {
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t word_quotes = 0;
    std::uint64_t word_ends = 0;
    const char* at = bytes + word * kWordBits;
    for (std::size_t i = 0; i < kWordBits; ++i) {
      if (static_cast<std::uint8_t>(at[i]) != kQuote) continue;
      word_quotes |= std::uint64_t{1} << i;
      if (static_cast<std::uint8_t>(at[i + 1]) == kCr &&
          static_cast<std::uint8_t>(at[i + 2]) == kLf)
        word_ends |= std::uint64_t{1} << i;
    }
    irregular[word] = word_quotes;
    line_ends[word] = word_ends;
  }
  FinishMap<false>(words, end, line_ends, irregular, end_counts);
}

// Whether the text of a line that ends at `end` could be the key, by the
// quote before it and its first and last bytes.
inline bool MayBeKey(const char* end, std::size_t length, char first, char last) {
  const char* start = end - length - 1;
  return static_cast<std::uint8_t>(*start) == kQuote &&
         (length == 0 || (start[1] == first && end[-1] == last));
}

void KeyStopsPlain(const char* block, std::size_t from, std::size_t to, std::size_t length,
                   char first, char last, const std::uint64_t* line_ends,
                   const std::uint64_t* irregular, std::uint64_t* stops) {
  for (std::size_t word = from; word < to; ++word) {
    std::uint64_t candidates = 0;
    for (std::uint64_t bits = line_ends[word]; bits != 0; bits &= bits - 1) {
      const auto bit = static_cast<std::size_t>(__builtin_ctzll(bits));
      if (MayBeKey(block + word * kWordBits + bit, length, first, last))
        candidates |= std::uint64_t{1} << bit;
    }
    stops[word] = irregular[word] | candidates;
  }
}

#if defined(__SSE2__)
inline __m128i Load16(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void MapBlockSse2(const char* bytes, std::size_t words, std::size_t end,
                  std::uint64_t* line_ends, std::uint64_t* irregular,
                  std::uint32_t* end_counts) {
  const __m128i quote = _mm_set1_epi8(static_cast<char>(kQuote));
  const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
  const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t word_quotes = 0;
    std::uint64_t word_ends = 0;
    for (int part = 0; part < 4; ++part) {
      const char* at = bytes + word * kWordBits + part * 16;
      const __m128i is_quote = _mm_cmpeq_epi8(Load16(at), quote);
      const __m128i ends = _mm_and_si128(
          is_quote,
          _mm_and_si128(_mm_cmpeq_epi8(Load16(at + 1), cr), _mm_cmpeq_epi8(Load16(at + 2), lf)));
      word_quotes |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_quote))}
                     << (part * 16);
      word_ends |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(ends))}
                   << (part * 16);
    }
    irregular[word] = word_quotes;
    line_ends[word] = word_ends;
  }
  FinishMap<false>(words, end, line_ends, irregular, end_counts);
}

void KeyStopsSse2(const char* block, std::size_t from, std::size_t to, std::size_t length,
                  char first, char last, const std::uint64_t* line_ends,
                  const std::uint64_t* irregular, std::uint64_t* stops) {
  const __m128i quote = _mm_set1_epi8(static_cast<char>(kQuote));
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i lasts = _mm_set1_epi8(last);
  for (std::size_t word = from; word < to; ++word) {
    std::uint64_t candidates = 0;
    for (int part = 0; part < 4; ++part) {
      const char* end = block + word * kWordBits + part * 16;
      __m128i at = _mm_cmpeq_epi8(Load16(end - length - 1), quote);
      if (length > 0) {
        at = _mm_and_si128(at, _mm_and_si128(_mm_cmpeq_epi8(Load16(end - length), firsts),
                                             _mm_cmpeq_epi8(Load16(end - 1), lasts)));
      }
      candidates |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(at))}
                    << (part * 16);
    }
    stops[word] = irregular[word] | (line_ends[word] & candidates);
  }
}
#endif

#if defined(FX_MAP_WITH_AVX2)
__attribute__((target("avx2"))) inline __m256i Load32(const char* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2,popcnt"))) void MapBlockAvx2(const char* bytes, std::size_t words,
                                                         std::size_t end,
                                                         std::uint64_t* line_ends,
                                                         std::uint64_t* irregular,
                                                         std::uint32_t* end_counts) {
  const __m256i quote = _mm256_set1_epi8(static_cast<char>(kQuote));
  const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCr));
  const __m256i lf = _mm256_set1_epi8(static_cast<char>(kLf));
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t word_quotes = 0;
    std::uint64_t word_ends = 0;
    for (int half = 0; half < 2; ++half) {
      const char* at = bytes + word * kWordBits + half * 32;
      const __m256i is_quote = _mm256_cmpeq_epi8(Load32(at), quote);
      const __m256i ends = _mm256_and_si256(
          is_quote, _mm256_and_si256(_mm256_cmpeq_epi8(Load32(at + 1), cr),
                                     _mm256_cmpeq_epi8(Load32(at + 2), lf)));
      word_quotes |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(is_quote))}
                     << (half * 32);
      word_ends |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(ends))}
                   << (half * 32);
    }
    irregular[word] = word_quotes;
    line_ends[word] = word_ends;
  }
  FinishMap<true>(words, end, line_ends, irregular, end_counts);
}

__attribute__((target("avx2"))) void KeyStopsAvx2(const char* block, std::size_t from,
                                                  std::size_t to, std::size_t length, char first,
                                                  char last, const std::uint64_t* line_ends,
                                                  const std::uint64_t* irregular,
                                                  std::uint64_t* stops) {
  const __m256i quote = _mm256_set1_epi8(static_cast<char>(kQuote));
  const __m256i firsts = _mm256_set1_epi8(first);
  const __m256i lasts = _mm256_set1_epi8(last);
  for (std::size_t word = from; word < to; ++word) {
    std::uint64_t candidates = 0;
    for (int half = 0; half < 2; ++half) {
      const char* end = block + word * kWordBits + half * 32;
      __m256i at = _mm256_cmpeq_epi8(Load32(end - length - 1), quote);
      if (length > 0) {
        at = _mm256_and_si256(at,
                              _mm256_and_si256(_mm256_cmpeq_epi8(Load32(end - length), firsts),
                                               _mm256_cmpeq_epi8(Load32(end - 1), lasts)));
      }
      candidates |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(at))}
                    << (half * 32);
    }
    stops[word] = irregular[word] | (line_ends[word] & candidates);
  }
}
#endif

struct BlockScans {
  ReaderScans kind = ReaderScans::Plain;
  MapBlockFunction map_block = MapBlockPlain;
  KeyStopsFunction key_stops = KeyStopsPlain;
};

// The widest kind the processor has, not wider than `widest`.
BlockScans ScansUpTo(ReaderScans widest) {
#if defined(FX_MAP_WITH_AVX2)
  if (widest == ReaderScans::Avx2 && __builtin_cpu_supports("avx2") &&
      __builtin_cpu_supports("popcnt"))
    return {ReaderScans::Avx2, MapBlockAvx2, KeyStopsAvx2};
#endif
#if defined(__SSE2__)
  if (widest != ReaderScans::Plain) return {ReaderScans::Sse2, MapBlockSse2, KeyStopsSse2};
#endif
  return {};
}

BlockScans& Scans() {
  static BlockScans scans = ScansUpTo(ReaderScans::Avx2);
  return scans;
}

}  // namespace

bool LineFileReader::AtWrittenLine() const {
  return max_item_bytes_ >= chunk_bytes_ && position_ < end_ &&
         static_cast<std::uint8_t>(block_[position_]) == kQuote;
}

LineFileReader::~LineFileReader() { Close(); }

LineFileReader::LineFileReader(LineFileReader&& other) noexcept { *this = std::move(other); }

LineFileReader& LineFileReader::operator=(LineFileReader&& other) noexcept {
  if (this != &other) {
    Close();
    source_ = std::move(other.source_);
    chunk_bytes_ = other.chunk_bytes_;
    block_ = std::move(other.block_);
    line_ends_ = std::move(other.line_ends_);
    irregular_ = std::move(other.irregular_);
    end_counts_ = std::move(other.end_counts_);
    stops_ = std::move(other.stops_);
    mapped_ = other.mapped_;
    irregular_known_ = false;
    key_mapped_ = other.key_mapped_;
    mapped_key_ = std::move(other.mapped_key_);
    position_ = other.position_;
    end_ = other.end_;
    block_offset_ = other.block_offset_;
    physical_end_ = other.physical_end_;
    end_of_data_ = other.end_of_data_;
    read_error_ = other.read_error_;
    max_item_bytes_ = other.max_item_bytes_;
    // The other reader is left closed and empty.
    other.position_ = other.end_ = 0;
    other.physical_end_ = true;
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
  block_.reset();
  line_ends_.reset();
  irregular_.reset();
  end_counts_.reset();
  stops_.reset();
  mapped_ = false;
  key_mapped_ = false;
  block_offset_ += position_;
  position_ = end_ = 0;
  physical_end_ = true;
}

// Called when the block is used up: reads the next one. A Ctrl-Z in it cuts
// the data there, so that nothing else needs to look for one.
bool LineFileReader::Fill() {
  block_offset_ += end_;
  position_ = end_ = 0;
  mapped_ = false;
  key_mapped_ = false;
  if (end_of_data_ || physical_end_ || read_error_ != DosError::None || !source_) return false;
  if (!block_) {
    // Zeroed, padding included, so that no byte a search loads is undefined.
    block_.reset(new (std::nothrow) char[chunk_bytes_ + kBlockPadding]());
    if (!block_) {
      read_error_ = DosError::OutOfMemory;
      return false;
    }
  }
  auto got = source_->Read(std::span(reinterpret_cast<std::uint8_t*>(block_.get()), chunk_bytes_));
  if (!got.ok()) {
    // What came with a failed read is not used.
    read_error_ = got.error;
    return false;
  }
  const std::size_t received = std::min(got.value, chunk_bytes_);
  if (received == 0) {
    physical_end_ = true;
    return false;
  }
  end_ = received;
  if (const void* ctrl_z = std::memchr(block_.get(), kCtrlZ, received)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - block_.get());
    end_of_data_ = true;
  }
  return end_ > 0;
}

void LineFileReader::SkipBlanks() {
  while (Available() && static_cast<std::uint8_t>(block_[position_]) == kBlank) ++position_;
}

// After an item: a comma, or a CR with one LF after it, is consumed.
void LineFileReader::ConsumeSeparator() {
  if (!Available()) return;
  const auto next = static_cast<std::uint8_t>(block_[position_]);
  if (next == kComma) {
    ++position_;
  } else if (next == kCr) {
    ++position_;
    if (Available() && static_cast<std::uint8_t>(block_[position_]) == kLf) ++position_;
  }
}

// Nearly every item is a line as the system writes it, '"' text '"' CR LF,
// and nearly always whole in the block: that one is found with one search,
// and its text is handed out where it stands. Anything else (blanks, a comma,
// an item across two blocks, the end of the data) goes the general way,
// where the rules are written out.
inline bool LineFileReader::TakeWrittenLine(const char*& text, std::size_t& length) {
  if (position_ >= end_ || static_cast<std::uint8_t>(block_[position_]) != kQuote) return false;
  const char* start = block_.get() + position_ + 1;
  const char* limit = block_.get() + end_;
  const char* quote = FindQuote(start, limit);
  if (!quote || limit - quote < 3 || static_cast<std::uint8_t>(quote[1]) != kCr ||
      static_cast<std::uint8_t>(quote[2]) != kLf ||
      static_cast<std::size_t>(quote - start) > max_item_bytes_) {
    return false;
  }
  text = start;
  length = static_cast<std::size_t>(quote - start);
  position_ = static_cast<std::size_t>(quote + 3 - block_.get());
  return true;
}

inline DosError LineFileReader::ReadText(std::string* value) {
  const char* text = nullptr;
  std::size_t length = 0;
  if (!TakeWrittenLine(text, length)) return ReadItemByTheRules(value);
  if (value) {
    try {
      value->clear();
      value->append(text, length);
    } catch (const std::bad_alloc&) {
      return DosError::OutOfMemory;
    }
  }
  return DosError::None;
}

DosError LineFileReader::TryReadText(std::string& value) { return ReadText(&value); }

DosError LineFileReader::TrySkipTexts(std::uint64_t count) {
  while (count > 0) {
    // Runs of written lines go by the maps; each item they do not cover
    // goes by the rules.
    if (count > 1 && AtWrittenLine()) {
      count -= SkipWrittenLines(count);
      if (count == 0) break;
    }
    const DosError error = ReadText(nullptr);
    if (error != DosError::None) return error;
    --count;
  }
  return DosError::None;
}

DosError LineFileReader::TryCopyTexts(std::uint64_t count,
                                      const std::function<DosError(std::string_view)>& out) {
  while (count > 0) {
    // A written line's bytes are what writing its text gives: '"' text '"'
    // CR LF, the text holding no quote.
    const std::size_t start = position_;
    if (count > 1 && AtWrittenLine()) {
      const std::uint64_t skipped = SkipWrittenLines(count);
      if (skipped > 0) {
        if (const DosError error = out(std::string_view(block_.get() + start, position_ - start));
            error != DosError::None) {
          return error;
        }
        count -= skipped;
        continue;
      }
    }
    const char* text = nullptr;
    std::size_t length = 0;
    if (TakeWrittenLine(text, length)) {
      if (const DosError error = out(std::string_view(block_.get() + start, position_ - start));
          error != DosError::None) {
        return error;
      }
    } else {
      if (const DosError error = ReadItemByTheRules(&scratch_); error != DosError::None) {
        return error;
      }
      for (std::string_view piece : {std::string_view("\""), std::string_view(scratch_),
                                     std::string_view("\"\r\n")}) {
        if (const DosError error = out(piece); error != DosError::None) return error;
      }
    }
    --count;
  }
  return DosError::None;
}

// The first irregular bit of the mapped block at or after `from`, or end_.
std::size_t LineFileReader::NextIrregular(std::size_t from) {
  // Batches of first texts ask again and again from within one regular
  // stretch: the stop found last is kept until the block is mapped anew.
  if (irregular_known_ && from >= irregular_from_ && from <= irregular_at_) return irregular_at_;
  const std::size_t words = (end_ + kWordBits - 1) / kWordBits;
  std::size_t word = from / kWordBits;
  std::size_t at = end_;
  if (word < words) {
    std::uint64_t bits = irregular_[word] & (~std::uint64_t{0} << (from % kWordBits));
    while (bits == 0 && ++word < words) bits = irregular_[word];
    if (bits != 0) at = std::min(end_, word * kWordBits + static_cast<std::size_t>(__builtin_ctzll(bits)));
  }
  irregular_known_ = true;
  irregular_from_ = from;
  irregular_at_ = at;
  return at;
}

DosError LineFileReader::TryNextFirstTexts(std::size_t lines, std::uint64_t most,
                                           std::span<std::string_view> out, std::size_t& got) {
  got = 0;
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(most, out.size()));
  if (lines == 0 || wanted == 0) return DosError::None;
  // Records of written lines, whole before the block's first irregular
  // byte: each line runs from its opening quote to the next line end, and
  // the next line opens 3 bytes after that end.
  if (AtWrittenLine() && (mapped_ || MapLines()) &&
      ((line_ends_[position_ / kWordBits] >> (position_ % kWordBits)) & 1) == 0) {
    const std::size_t limit = NextIrregular(position_ + 1);
    const std::size_t words = (end_ + kWordBits - 1) / kWordBits;
    const std::uint64_t* const ends = line_ends_.get();
    const char* const block = block_.get();
    std::size_t at = position_;
    // The line ends from the record's first line on, one after the other.
    std::size_t word = (at + 1) / kWordBits;
    std::uint64_t bits =
        word < words ? ends[word] & (~std::uint64_t{0} << ((at + 1) % kWordBits)) : 0;
    auto next_end = [&]() -> std::size_t {
      while (bits == 0) {
        if (++word >= words) return end_;
        bits = ends[word];
      }
      const std::size_t end = word * kWordBits + static_cast<std::size_t>(__builtin_ctzll(bits));
      bits &= bits - 1;
      return end;
    };
    // An end passed over: only its bit goes.
    auto pass_end = [&]() {
      while (bits == 0) {
        if (++word >= words) return;
        bits = ends[word];
      }
      bits &= bits - 1;
    };
    while (got < wanted && at < limit) {
      const std::size_t name_end = next_end();
      // Line ends only grow, and past the last one the walk stays at end_:
      // the record's last end alone tells whether it is whole and regular.
      std::size_t record_end = name_end;
      if (lines > 1) {
        for (std::size_t line = 2; line < lines; ++line) pass_end();
        record_end = next_end();
      }
      if (record_end >= limit) break;  // not whole and regular here
      out[got++] = std::string_view(block + at + 1, name_end - at - 1);
      at = record_end + 3;
    }
    position_ = at;
    // The batch ends where the block's ways end; the next call reads on.
    if (got > 0) return DosError::None;
  }
  // The next record does not stand whole and regular in the block: it is
  // read by the rules, its first text kept while the others are read.
  std::string_view view;
  if (const DosError error = TryReadTextView(view); error != DosError::None) return error;
  try {
    first_text_.assign(view);
  } catch (const std::bad_alloc&) {
    return DosError::OutOfMemory;
  }
  for (std::size_t line = 1; line < lines; ++line) {
    if (const DosError error = ReadText(nullptr); error != DosError::None) return error;
  }
  out[0] = first_text_;
  got = 1;
  return DosError::None;
}

// Maps the block for the skips over written lines (MapBlock above).
bool LineFileReader::MapLines() {
  const std::size_t words = (end_ + kWordBits - 1) / kWordBits;
  if (!line_ends_) {
    const std::size_t capacity = chunk_bytes_ / kWordBits + 2;
    line_ends_.reset(new (std::nothrow) std::uint64_t[capacity]);
    irregular_.reset(new (std::nothrow) std::uint64_t[capacity]);
    end_counts_.reset(new (std::nothrow) std::uint32_t[capacity + 1]);
    if (!line_ends_ || !irregular_ || !end_counts_) {
      line_ends_.reset();
      irregular_.reset();
      end_counts_.reset();
      return false;
    }
  }
  Scans().map_block(block_.get(), words, end_, line_ends_.get(), irregular_.get(),
                    end_counts_.get());
  mapped_ = true;
  irregular_known_ = false;
  return true;
}

// The line ends of the block before `position`.
std::uint64_t LineFileReader::EndsBefore(std::size_t position) const {
  const std::size_t word = position / kWordBits;
  const std::uint64_t below = (std::uint64_t{1} << (position % kWordBits)) - 1;
  return end_counts_[word] + CountBits(line_ends_[word] & below);
}

// The position after the block's `number`-th line end (from 1): where the
// next line starts.
std::size_t LineFileReader::AfterEnd(std::uint64_t number, std::size_t from_word) const {
  const std::size_t words = (end_ + kWordBits - 1) / kWordBits;
  // The word that holds it: end_counts_ grows along the words.
  const std::uint32_t* counts = end_counts_.get();
  const std::uint32_t* after =
      std::lower_bound(counts + from_word + 1, counts + words + 1, number);
  const std::size_t word = static_cast<std::size_t>(after - counts) - 1;
  std::uint64_t ends = line_ends_[word];
  for (std::uint64_t more = number - counts[word]; more > 1; --more) ends &= ends - 1;
  return word * kWordBits + static_cast<std::size_t>(__builtin_ctzll(ends)) + 3;
}

// From the opening quote at position_: skips up to `count` written lines in
// a row by counting their ends in the maps. Returns how many it skipped.
std::uint64_t LineFileReader::SkipWrittenLines(std::uint64_t count) {
  if (!mapped_ && !MapLines()) return 0;
  const std::size_t first = position_;
  // An opening quote followed by CR LF starts a text that holds them: the
  // rules take that item.
  if ((line_ends_[first / kWordBits] >> (first % kWordBits)) & 1) return 0;
  const std::size_t words = (end_ + kWordBits - 1) / kWordBits;
  const std::uint64_t before = EndsBefore(first);
  const std::uint64_t wanted = count > UINT64_MAX - before ? UINT64_MAX : before + count;
  // The ends up to the first irregular bit, or to the word that holds the
  // last one wanted.
  std::uint64_t available = end_counts_[words];
  const std::size_t first_word = (first + 1) / kWordBits;
  std::uint64_t keep = ~std::uint64_t{0} << ((first + 1) % kWordBits);
  for (std::size_t word = first_word; word < words; ++word, keep = ~std::uint64_t{0}) {
    if (end_counts_[word] >= wanted) break;  // the ends wanted are before it
    const std::uint64_t irregular = irregular_[word] & keep;
    if (irregular != 0) {
      available = EndsBefore(word * kWordBits + static_cast<std::size_t>(__builtin_ctzll(irregular)));
      break;
    }
  }
  const std::uint64_t skipped = std::min(count, available - before);
  if (skipped > 0) position_ = AfterEnd(before + skipped, first / kWordBits);
  return skipped;
}

// Maps, for a look-up of `key`, where the block's written lines could be
// that key and where its irregular bits are (KeyStops above); once a
// block for the key it was made for.
bool LineFileReader::MapKeyStops(std::string_view key) {
  if (key_mapped_ && mapped_key_ == key) return true;
  const std::size_t words = (end_ + kWordBits - 1) / kWordBits;
  if (!stops_) {
    stops_.reset(new (std::nothrow) std::uint64_t[chunk_bytes_ / kWordBits + 2]);
    if (!stops_) return false;
  }
  try {
    mapped_key_.assign(key);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::size_t length = key.size();
  const char first = length > 0 ? key.front() : '\0';
  const char last = length > 0 ? key.back() : '\0';
  const char* bytes = block_.get();
  // The words whose scan would look before the block take their ends one
  // by one; a line that ends there and could be the key starts in them.
  const std::size_t scanned_from = std::min(words, (length + 1 + kWordBits - 1) / kWordBits);
  for (std::size_t word = 0; word < scanned_from; ++word) {
    std::uint64_t candidates = 0;
    for (std::uint64_t bits = line_ends_[word]; bits != 0; bits &= bits - 1) {
      const std::size_t end = word * kWordBits + static_cast<std::size_t>(__builtin_ctzll(bits));
      if (end >= length + 1 && MayBeKey(bytes + end, length, first, last))
        candidates |= bits & (~bits + 1);
    }
    stops_[word] = irregular_[word] | candidates;
  }
  Scans().key_stops(bytes, scanned_from, words, length, first, last, line_ends_.get(),
                    irregular_.get(), stops_.get());
  key_mapped_ = true;
  return true;
}

// From a record's opening quote at position_: passes over the records of
// `lines` written lines that stand whole and regular in the block and whose
// line `key_line` is not `key`, at most `most` of them. Stops before a
// record whose key line is `key`, and before one it cannot tell. Returns
// how many it passed.
//
// The lines are not taken one by one: the scan goes from stop to stop in
// the block's maps, the irregular bits and the ends of lines that could be
// the key, and the count of line ends before a candidate tells which line
// of which record it is.
std::uint64_t LineFileReader::SkipWrittenRecords(std::size_t lines, std::size_t key_line,
                                                 std::string_view key, std::uint64_t most) {
  if (lines == 0 || key_line >= lines || (!mapped_ && !MapLines())) return 0;
  const std::size_t first = position_;
  if ((line_ends_[first / kWordBits] >> (first % kWordBits)) & 1) return 0;
  const std::size_t words = (end_ + kWordBits - 1) / kWordBits;
  const char* bytes = block_.get();
  const std::size_t length = key.size();
  // No written line holds a quote: a key with one is no written line.
  const bool key_can_match = key.find(static_cast<char>(kQuote)) == std::string_view::npos &&
                             length + 3 <= end_ && MapKeyStops(key);
  const std::uint64_t* stops = key_can_match ? stops_.get() : irregular_.get();
  const std::uint64_t before = EndsBefore(first);
  // The line ends of `most` whole records: no more are passed.
  const std::uint64_t most_ends = most > UINT64_MAX / lines ? UINT64_MAX : most * lines;
  const std::uint64_t wanted = most_ends > UINT64_MAX - before ? UINT64_MAX : before + most_ends;

  auto pass = [&](std::uint64_t passed) {
    position_ = passed == 0 ? first : AfterEnd(before + passed * lines, first / kWordBits);
    return passed;
  };
  std::uint64_t available = end_counts_[words];  // up to the first irregular bit
  const std::size_t first_word = (first + 1) / kWordBits;
  std::uint64_t keep = ~std::uint64_t{0} << ((first + 1) % kWordBits);
  for (std::size_t word = first_word; word < words; ++word, keep = ~std::uint64_t{0}) {
    if (end_counts_[word] >= wanted) break;  // the ends wanted are before it
    for (std::uint64_t bits = stops[word] & keep; bits != 0; bits &= bits - 1) {
      const auto bit = static_cast<unsigned>(__builtin_ctzll(bits));
      const std::size_t at = word * kWordBits + bit;
      if ((irregular_[word] >> bit) & 1) {
        available = EndsBefore(at);
        return pass(std::min((available - before) / lines, most));
      }
      // A line that may be the key ends here: its text, quote to quote?
      const std::size_t start = at - length - 1;
      if (start < first || std::memcmp(bytes + start + 1, key.data(), length) != 0) continue;
      // Which line of which record is it?
      const std::uint64_t line_number = EndsBefore(at) - before;
      if (line_number % lines != key_line) continue;
      return pass(std::min(line_number / lines, most));
    }
  }
  return pass(std::min((available - before) / lines, most));
}

DosError LineFileReader::TryFindRecord(std::size_t lines, std::size_t key_line,
                                       std::string_view key, std::uint64_t most, Record& record,
                                       std::uint64_t& records_read, bool& found) {
  records_read = 0;
  found = false;
  while (records_read < most) {
    if (AtWrittenLine()) {
      records_read += SkipWrittenRecords(lines, key_line, key, most - records_read);
      if (records_read == most) break;
    }
    // A record that matches, or one the maps cannot tell: by the rules.
    bool matched = false;
    const DosError error = ReadRecordIfKey(lines, key_line, key, record, matched);
    if (error != DosError::None) return error;
    ++records_read;
    if (matched) {
      found = true;
      break;
    }
  }
  return DosError::None;
}

// One record; copied out whole only when its line `key_line` is `key`.
DosError LineFileReader::ReadRecordIfKey(std::size_t lines, std::size_t key_line,
                                         std::string_view key, Record& record, bool& matched) {
  matched = false;
  try {
    record.resize(lines);
  } catch (const std::bad_alloc&) {
    return DosError::OutOfMemory;
  }
  std::size_t line = 0;
  // The lines before the key line are kept: they are wanted if it matches.
  for (; line < key_line && line < lines; ++line) {
    const DosError error = TryReadText(record[line]);
    if (error != DosError::None) return error;
  }
  if (line < lines) {
    std::string_view text;
    const DosError error = TryReadTextView(text);
    if (error != DosError::None) return error;
    matched = text == key;
    if (matched) {
      try {
        record[line].assign(text);
      } catch (const std::bad_alloc&) {
        return DosError::OutOfMemory;
      }
    }
    ++line;
  }
  if (!matched) return line < lines ? TrySkipTexts(lines - line) : DosError::None;
  for (; line < lines; ++line) {
    const DosError error = TryReadText(record[line]);
    if (error != DosError::None) return error;
  }
  return DosError::None;
}

DosError LineFileReader::TryReadTextView(std::string_view& value) {
  const char* text = nullptr;
  std::size_t length = 0;
  if (TakeWrittenLine(text, length)) {
    value = std::string_view(text, length);
    return DosError::None;
  }
  const DosError error = ReadItemByTheRules(&scratch_);
  value = scratch_;
  return error;
}

DosError LineFileReader::ReadItemByTheRules(std::string* value) {
  ItemBytes item(value, max_item_bytes_);
  SkipBlanks();
  if (!Available()) {
    return read_error_ != DosError::None ? read_error_ : DosError::InputPastEndOfFile;
  }

  if (static_cast<std::uint8_t>(block_[position_]) == kQuote) {
    ++position_;
    // Every byte up to the closing quote, a block's worth at a time.
    while (Available()) {
      const char* start = block_.get() + position_;
      const std::size_t available = end_ - position_;
      const void* quote = std::memchr(start, kQuote, available);
      const std::size_t count =
          quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - start) : available;
      if (!item.Add(start, count)) return DosError::OutOfMemory;
      position_ += count;
      if (quote) {
        ++position_;
        break;
      }
    }
    if (read_error_ != DosError::None) return read_error_;
    SkipBlanks();
    ConsumeSeparator();
    return read_error_;
  }

  // Unquoted: leading blanks, tabs and LFs are not part of the value.
  while (Available()) {
    const auto byte = static_cast<std::uint8_t>(block_[position_]);
    if (byte != kBlank && byte != kTab && byte != kLf) break;
    ++position_;
  }
  // Up to the comma or CR that ends it; an LF alone does not, and is dropped.
  while (Available()) {
    const char* start = block_.get() + position_;
    const std::size_t count = UnquotedStop(start, end_ - position_);
    if (!item.Add(start, count)) return DosError::OutOfMemory;
    position_ += count;
    if (position_ == end_) continue;
    if (static_cast<std::uint8_t>(block_[position_]) != kLf) break;
    ++position_;
  }
  if (read_error_ != DosError::None) return read_error_;
  ConsumeSeparator();
  item.TrimTrailingBlanks();
  return read_error_;
}

DosError LineFileReader::TryReadNumber(float& value) {
  value = 0;
  SkipBlanks();
  if (!Available()) {
    return read_error_ != DosError::None ? read_error_ : DosError::InputPastEndOfFile;
  }

  std::string spelled;
  ItemBytes item(&spelled, max_item_bytes_);
  while (Available()) {
    const char byte = block_[position_];
    const auto code = static_cast<std::uint8_t>(byte);
    if (code == kBlank || code == kComma || code == kCr) break;
    ++position_;
    if (code == kLf) continue;
    if (!item.Add(&byte, 1)) return DosError::OutOfMemory;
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

ReaderScans UseReaderScans(ReaderScans widest) {
  Scans() = ScansUpTo(widest);
  return Scans().kind;
}

std::uint64_t RecordsToRead(double count) {
  if (!(count >= 1)) return 0;
  if (count >= 0x1p53) return UINT64_MAX;
  return static_cast<std::uint64_t>(count);
}

std::uint64_t RecordsNextReads(double count) {
  if (!(count > 0)) return 0;
  if (count >= 0x1p53) return UINT64_MAX;
  return static_cast<std::uint64_t>(std::ceil(count));
}

}  // namespace fx
