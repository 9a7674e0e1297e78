// Line files: writing by appending, opening files for reading, and the
// reading operations that end the program on an error.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <memory>
#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "catalogue/line_file_internal.h"
#include "platform/program.h"

namespace fx {

namespace {

constexpr std::uint8_t kCtrlZ = 0x1A;
// How far back from the end an append looks for a Ctrl-Z to write over.
constexpr std::uint64_t kCtrlZWindow = 128;

// Reads exactly buffer.size() bytes unless the file ends first.
DosResult<std::size_t> ReadFully(DosFile& file, std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    auto got = file.Read(buffer.subspan(total));
    if (!got.ok()) return {total, got.error};
    if (got.value == 0) break;
    total += got.value;
  }
  return {total, DosError::None};
}

}  // namespace

// --- Writing ---------------------------------------------------------------

std::string TextLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 4);
  line += '"';
  line += text;
  line += "\"\r\n";
  return line;
}

std::string NumberLine(double whole_number) {
  double rounded = std::round(whole_number);
  if (rounded == 0) rounded = 0;  // no "-0"
  std::array<char, 400> digits{};
  auto result = std::to_chars(digits.data(), digits.data() + digits.size(), rounded,
                              std::chars_format::fixed, 0);
  std::string line(digits.data(), result.ptr);
  line += "\r\n";
  return line;
}

LineFileWriter::~LineFileWriter() {
  // Dropped without Close(): nothing is written, the file stays as it was.
  if (file_.is_open()) file_.Close();
}

LineFileWriter::LineFileWriter(LineFileWriter&& other) noexcept
    : file_(std::move(other.file_)),
      dos_path_(std::move(other.dos_path_)),
      created_(other.created_),
      old_size_(other.old_size_),
      write_offset_(other.write_offset_),
      overwritten_(std::move(other.overwritten_)),
      cut_on_failure_(other.cut_on_failure_),
      pending_(std::move(other.pending_)) {}

LineFileWriter& LineFileWriter::operator=(LineFileWriter&& other) noexcept {
  if (this != &other) {
    if (file_.is_open()) file_.Close();
    file_ = std::move(other.file_);
    dos_path_ = std::move(other.dos_path_);
    created_ = other.created_;
    old_size_ = other.old_size_;
    write_offset_ = other.write_offset_;
    overwritten_ = std::move(other.overwritten_);
    cut_on_failure_ = other.cut_on_failure_;
    pending_ = std::move(other.pending_);
  }
  return *this;
}

DosResult<LineFileWriter> LineFileWriter::TryOpenAppend(std::string_view dos_path) {
  DosResult<LineFileWriter> result;
  LineFileWriter& writer = result.value;
  writer.dos_path_ = std::string(dos_path);

  // An existing file is opened as it is; a missing one is created, and
  // removed again should the append fail.
  auto opened = DosFile::Open(dos_path, OpenMode::ReadWrite);
  if (opened.error == DosError::FileNotFound) {
    opened = DosFile::Open(dos_path, OpenMode::Append);
    writer.created_ = opened.ok();
  }
  if (!opened.ok()) {
    result.error = opened.error;
    return result;
  }
  writer.file_ = std::move(opened.value);

  auto size = writer.file_.Size();
  if (!size.ok()) {
    result.error = size.error;
    return result;
  }
  writer.old_size_ = size.value;
  writer.write_offset_ = size.value;

  // A Ctrl-Z among the last 128 bytes (files written elsewhere may carry
  // one) is where the append starts: it and what follows are written over.
  std::uint64_t window = std::min(size.value, kCtrlZWindow);
  if (window > 0) {
    std::array<std::uint8_t, kCtrlZWindow> tail{};
    std::uint64_t tail_start = size.value - window;
    auto sought = writer.file_.Seek(static_cast<std::int64_t>(tail_start), SEEK_SET);
    if (!sought.ok()) {
      result.error = sought.error;
      return result;
    }
    auto got = ReadFully(writer.file_, std::span(tail.data(), static_cast<std::size_t>(window)));
    if (!got.ok()) {
      result.error = got.error;
      return result;
    }
    auto* end = tail.data() + got.value;
    auto* ctrl_z = std::find(tail.data(), end, kCtrlZ);
    if (ctrl_z != end) {
      writer.write_offset_ = tail_start + static_cast<std::uint64_t>(ctrl_z - tail.data());
      writer.overwritten_.assign(reinterpret_cast<const char*>(ctrl_z),
                                 static_cast<std::size_t>(end - ctrl_z));
    }
  }
  return result;
}

DosResult<LineFileWriter> LineFileWriter::TryOpenAt(std::string_view dos_path,
                                                    std::uint64_t offset) {
  DosResult<LineFileWriter> result;
  LineFileWriter& writer = result.value;
  writer.dos_path_ = std::string(dos_path);
  auto opened = DosFile::Open(dos_path, OpenMode::ReadWrite);
  if (!opened.ok()) {
    result.error = opened.error;
    return result;
  }
  writer.file_ = std::move(opened.value);
  auto size = writer.file_.Size();
  if (!size.ok()) {
    result.error = size.error;
    return result;
  }
  writer.old_size_ = size.value;
  writer.write_offset_ = std::min(offset, size.value);
  writer.cut_on_failure_ = true;
  return result;
}

LineFileWriter LineFileWriter::OpenAppend(std::string_view dos_path) {
  auto opened = TryOpenAppend(dos_path);
  if (!opened.ok()) FatalError(opened.error);
  return std::move(opened.value);
}

void LineFileWriter::AddLine(std::string_view line_bytes) {
  try {
    pending_ += line_bytes;
  } catch (const std::bad_alloc&) {
    FatalError(DosError::OutOfMemory);
  }
}

DosError LineFileWriter::TryClose() {
  if (!file_.is_open()) return DosError::None;

  // The append as one write; the file then ends after the new lines (what
  // followed a Ctrl-Z is gone, as if the write had cut the file there).
  std::uint64_t new_size = write_offset_ + pending_.size();
  DosError error = DosError::None;
  if (!pending_.empty() || write_offset_ != old_size_) {
    auto sought = file_.Seek(static_cast<std::int64_t>(write_offset_), SEEK_SET);
    error = sought.error;
    if (error == DosError::None) error = file_.Write(pending_);
    if (error == DosError::None && new_size < old_size_) error = file_.Truncate(new_size);
    // Some devices report a failed write only when the data reaches them.
    if (error == DosError::None) error = file_.Sync();
  }
  bool rollback_open = true;
  if (error == DosError::None) {
    error = file_.Close();
    if (error == DosError::None) return DosError::None;
    // The close failed after the data was flushed: open the file again to
    // put it back as it was.
    rollback_open = false;
    auto reopened = DosFile::Open(dos_path_, OpenMode::ReadWrite);
    if (reopened.ok()) {
      file_ = std::move(reopened.value);
      rollback_open = true;
    }
  }

  // Put the file back as it was before the append: its old length, and the
  // bytes from the Ctrl-Z on.
  if (rollback_open) {
    if (created_) {
      file_.Close();
      Dos::Get().Delete(dos_path_);
    } else if (cut_on_failure_) {
      file_.Truncate(write_offset_);
      file_.Sync();
      file_.Close();
    } else {
      file_.Truncate(old_size_);
      if (!overwritten_.empty() &&
          file_.Seek(static_cast<std::int64_t>(write_offset_), SEEK_SET).ok()) {
        file_.Write(overwritten_);
      }
      file_.Sync();
      file_.Close();
    }
  }
  return error;
}

void LineFileWriter::Close() {
  DosError error = TryClose();
  if (error != DosError::None) FatalError(error);
}

void WriteTextLine(LineFileWriter& file, std::string_view text) { file.AddLine(TextLine(text)); }

void WriteNumberLine(LineFileWriter& file, double whole_number) {
  file.AddLine(NumberLine(whole_number));
}

// --- Reading from a file ------------------------------------------------------

namespace {

class FileSource final : public LineFileSource {
 public:
  explicit FileSource(DosFile file) : file_(std::move(file)) {}
  DosResult<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    return file_.Read(buffer);
  }
  void Close() override {
    if (file_.is_open()) file_.Close();
  }

 private:
  DosFile file_;
};

}  // namespace

DosResult<LineFileReader> LineFileReader::TryOpen(std::string_view dos_path,
                                                  std::size_t max_item_bytes) {
  DosResult<LineFileReader> result;
  // A catalogue's data file is read as the pair stands with its count.
  const std::optional<CataloguePair> pair = PairOfFile(dos_path);
  auto opened = pair && pair->data_file == dos_path ? OpenPairData(*pair)
                                                    : DosFile::Open(dos_path, OpenMode::Read);
  if (!opened.ok()) {
    result.error = opened.error;
    return result;
  }
  result.value.source_ = std::make_unique<FileSource>(std::move(opened.value));
  result.value.max_item_bytes_ = max_item_bytes;
  return result;
}

LineFileReader LineFileReader::Open(std::string_view dos_path, std::size_t max_item_bytes) {
  auto opened = TryOpen(dos_path, max_item_bytes);
  if (!opened.ok()) FatalError(opened.error);
  return std::move(opened.value);
}

std::string ReadTextItem(LineFileReader& file) {
  std::string value;
  DosError error = file.TryReadText(value);
  if (error != DosError::None) FatalError(error);
  return value;
}

float ReadNumberItem(LineFileReader& file) {
  float value = 0;
  DosError error = file.TryReadNumber(value);
  if (error == kNumberOverflow) FatalError("Overflow");
  if (error != DosError::None) FatalError(error);
  return value;
}

Record ReadRecord(LineFileReader& file, std::size_t lines) {
  Record record;
  ReadRecord(file, lines, record);
  return record;
}

void ReadRecord(LineFileReader& file, std::size_t lines, Record& record) {
  DosError error = TryReadRecord(file, lines, record);
  if (error != DosError::None) FatalError(error);
}

}  // namespace fx
