// Count files and data files of the catalogues.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "catalogue/line_file_internal.h"
#include "platform/dos_replace.h"
#include "platform/program.h"

namespace fx {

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
  const std::string temporary = StagedNameOf(dos_path);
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
  // A catalogue's count is read with its data file, as one pair.
  if (const std::optional<CataloguePair> pair = PairOfFile(count_file);
      pair && pair->count_file == count_file) {
    return ReadPairCount(*pair);
  }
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

namespace {

// Where the records that the count covers end: the offset after the last
// item of record `count`, or nullopt when the data file holds fewer (a
// damaged catalogue; then the append goes where it always went).
std::optional<std::uint64_t> EndOfCountedRecords(std::string_view data_file, float count,
                                                 std::size_t lines_per_record) {
  // A count that is negative, not whole or beyond any file is a damaged one.
  constexpr float kMostRecords = 1e15f;
  if (!(count >= 0) || count > kMostRecords ||
      count != static_cast<float>(static_cast<std::uint64_t>(count))) {
    return std::nullopt;
  }
  const double items = static_cast<double>(count) * static_cast<double>(lines_per_record);
  if (items == 0) return 0;
  LineFileReader reader = LineFileReader::Open(data_file);
  const DosError error = reader.TrySkipTexts(static_cast<std::uint64_t>(items));
  if (error == DosError::InputPastEndOfFile) return std::nullopt;
  if (error != DosError::None) FatalError(error);
  return reader.consumed_offset();
}

}  // namespace

float AppendRecordAndRaiseCount(const Catalogue& catalogue, std::span<const std::string> texts) {
  assert(texts.size() == catalogue.lines_per_record);
  const CataloguePair pair = PairInFolder(catalogue, "");
  // Nobody else changes the pair from the count's reading to its rewrite.
  PairChange change(pair);
  const float count = ReadRecordCount(catalogue);
  // The count file must be replaceable before anything is written.
  const auto count_there = Dos::Get().GetAttributes(pair.count_file);
  if (!count_there.ok()) FatalError(count_there.error);
  if (count_there.value.directory) FatalError(DosError::PathFileAccessError);
  if (count_there.value.read_only) FatalError(DosError::PermissionDenied);

  const auto data_there = Dos::Get().Resolve(pair.data_file);
  if (!data_there.ok()) FatalError(data_there.error);
  DosResult<LineFileWriter> writer;
  std::optional<std::uint64_t> records_end;
  if (data_there.value.exists) {
    records_end = EndOfCountedRecords(pair.data_file, count, catalogue.lines_per_record);
  }
  writer = records_end ? LineFileWriter::TryOpenAt(pair.data_file, *records_end)
                       : LineFileWriter::TryOpenAppend(pair.data_file);
  if (!writer.ok()) FatalError(writer.error);
  for (const std::string& text : texts) WriteTextLine(writer.value, text);
  writer.value.Close();

  // The record is on the device after the counted ones; the count that
  // takes it in arrives in one rename.
  const float raised = count + 1;
  if (const DosError error = ReplaceFileContent(pair.count_file, NumberLine(raised));
      error != DosError::None) {
    FatalError(error);
  }
  ForgetPairSnapshot(pair);
  return raised;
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

DosError RecordReader::TryNextFirstLineBatch(std::uint64_t most, std::span<std::string_view> out,
                                             std::size_t& got) {
  const DosError error = file_.TryNextFirstTexts(lines_per_record_, most, out, got);
  records_read_ += got;
  return error;
}

bool RecordReader::NextWithKey(std::size_t key_line, std::string_view key, Record& record) {
  // The records Next would still read.
  const std::uint64_t covered = RecordsNextReads(count_);
  if (records_read_ >= covered) return false;
  const std::uint64_t most = covered == UINT64_MAX ? UINT64_MAX : covered - records_read_;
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
