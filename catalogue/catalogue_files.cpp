// Count files and data files of the catalogues.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "catalogue/catalogue.h"
#include "catalogue/line_file_internal.h"
#include "platform/dos_replace.h"
#include "platform/program.h"

namespace fx {

namespace {

// The temporary file of a rewrite: the file's folder and stem with the
// extension "$$$" (CONRAP.CON -> CONRAP.$$$).
std::string TemporaryBeside(std::string_view dos_path) {
  std::size_t name_start = dos_path.find_last_of("\\/:");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = dos_path.find('.', name_start);
  std::string temporary(dos_path.substr(0, dot));
  temporary += ".$$$";
  return temporary;
}

}  // namespace

DosError ReplaceFileContent(std::string_view dos_path, std::string_view bytes) {
  // The file must be there and deletable, as when it is deleted to be
  // written anew: present, not a directory, not read-only (DOS refuses to
  // delete a read-only file).
  auto present = Dos::Get().GetAttributes(dos_path);
  if (!present.ok()) return present.error;
  if (present.value.directory) return DosError::PathFileAccessError;
  if (present.value.read_only) return DosError::PermissionDenied;

  // The new content goes to a file beside the old one, reaches the disk, and
  // replaces the old one in one rename: a crash or a full disk leaves the
  // old content or the new one, never no file.
  const std::string temporary = TemporaryBeside(dos_path);
  auto created = DosFile::Open(temporary, OpenMode::Create);
  if (!created.ok()) return created.error;
  DosFile file = std::move(created.value);
  DosError error = file.Write(bytes);
  if (error == DosError::None) error = file.Sync();
  const DosError close_error = file.Close();
  if (error == DosError::None) error = close_error;
  if (error == DosError::None) error = ReplaceFile(temporary, dos_path);
  if (error != DosError::None) Dos::Get().Delete(temporary);
  return error;
}

float ReadRecordCount(std::string_view count_file) {
  LineFileReader file = LineFileReader::Open(count_file);
  float count = ReadNumberItem(file);
  file.Close();
  return count;
}

float ReadRecordCount(const Catalogue& catalogue) { return ReadRecordCount(catalogue.count_file); }

DosError TryRewriteRecordCount(std::string_view count_file, double count) {
  return ReplaceFileContent(count_file, NumberLine(count));
}

void RewriteRecordCount(std::string_view count_file, double count) {
  DosError error = TryRewriteRecordCount(count_file, count);
  if (error != DosError::None) FatalError(error);
}

void RewriteRecordCount(const Catalogue& catalogue, double count) {
  RewriteRecordCount(catalogue.count_file, count);
}

DosError TryAppendRecord(std::string_view data_file, std::span<const std::string> texts) {
  auto opened = LineFileWriter::TryOpenAppend(data_file);
  if (!opened.ok()) return opened.error;
  for (const std::string& text : texts) WriteTextLine(opened.value, text);
  return opened.value.TryClose();
}

void AppendRecord(std::string_view data_file, std::span<const std::string> texts) {
  DosError error = TryAppendRecord(data_file, texts);
  if (error != DosError::None) FatalError(error);
}

void AppendRecord(const Catalogue& catalogue, std::span<const std::string> texts) {
  assert(texts.size() == catalogue.lines_per_record);
  AppendRecord(catalogue.data_file, texts);
}

RecordReader RecordReader::Open(std::string_view data_file, std::size_t lines_per_record,
                                float count) {
  RecordReader reader;
  reader.file_ = LineFileReader::Open(data_file);
  reader.lines_per_record_ = lines_per_record;
  reader.count_ = count;
  return reader;
}

RecordReader RecordReader::Open(const Catalogue& catalogue, float count) {
  return Open(catalogue.data_file, catalogue.lines_per_record, count);
}

bool RecordReader::Next(Record& record) {
  if (static_cast<double>(records_read_) >= static_cast<double>(count_)) return false;
  DosError error = TryReadRecord(file_, lines_per_record_, record);
  if (error != DosError::None) FatalError(error);
  ++records_read_;
  return true;
}

DosError RecordReader::TryNextFirstLines(std::size_t kept, Record& record) {
  kept = std::min(kept, lines_per_record_);
  DosError error = TryReadRecord(file_, kept, record);
  if (error == DosError::None) error = file_.TrySkipTexts(lines_per_record_ - kept);
  if (error == DosError::None) ++records_read_;
  return error;
}

bool RecordReader::NextWithKey(std::size_t key_line, std::string_view key, Record& record) {
  // The records Next would still read: while fewer than the count are read.
  const double count = static_cast<double>(count_);
  const double read = static_cast<double>(records_read_);
  if (!(read < count)) return false;
  const double left = std::ceil(count) - read;
  const std::uint64_t most = left >= 0x1p63 ? UINT64_MAX : static_cast<std::uint64_t>(left);
  bool found = false;
  const DosError error = TryNextWithKey(key_line, key, most, record, found);
  if (error != DosError::None) FatalError(error);
  return found;
}

DosError RecordReader::TryNextWithKey(std::size_t key_line, std::string_view key,
                                      std::uint64_t most, Record& record, bool& found) {
  std::uint64_t read = 0;
  const DosError error =
      file_.TryFindRecord(lines_per_record_, key_line, key, most, record, read, found);
  records_read_ += read;
  return error;
}

}  // namespace fx
