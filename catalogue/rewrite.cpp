// BORRA's changes of a catalogue: a data file written anew without one
// record, and the erase of all records.
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "catalogue/line_file_internal.h"
#include "platform/program.h"

namespace fx {

namespace {

// Bytes collected for the staged data file and written in large blocks.
class BlockWriter {
 public:
  explicit BlockWriter(DosFile& file) : file_(file) { block_.reserve(kBlockBytes); }
  void Add(std::string_view text) {
    block_ += '"';
    block_ += text;
    block_ += "\"\r\n";
    if (block_.size() >= kBlockBytes) Flush();
  }
  void Flush() {
    if (block_.empty()) return;
    if (const DosError error = file_.Write(block_); error != DosError::None) FatalError(error);
    block_.clear();
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
  DosFile& file_;
  std::string block_;
};

}  // namespace

void RewriteWithoutRecord(PairChange& change, const Catalogue& catalogue, float count,
                          std::size_t number) {
  const DosResult<DosFile*> staged = change.StageData();
  if (!staged.ok()) FatalError(staged.error);
  BlockWriter out(*staged.value);
  RecordReader reader = RecordReader::Open(catalogue, count);
  Record record;
  while (reader.Next(record)) {
    if (reader.records_read() == number) continue;
    for (const std::string& text : record) out.Add(text);
  }
  reader.Close();
  out.Flush();
  if (const DosError error = change.FinishStagedData(); error != DosError::None) FatalError(error);
  if (const DosError error = change.StageCount(count - 1); error != DosError::None) {
    FatalError(error);
  }
  if (const DosError error = change.Commit(); error != DosError::None) FatalError(error);
}

void EraseAllRecords(const Catalogue& catalogue) {
  PairChange change(PairInFolder(catalogue, ""));
  if (const DosError error = change.StageDataDeletion(); error != DosError::None) {
    FatalError(error);
  }
  const float count = ReadRecordCount(catalogue);
  if (const DosError error = change.StageCount(count - count); error != DosError::None) {
    FatalError(error);
  }
  if (const DosError error = change.Commit(); error != DosError::None) FatalError(error);
}

}  // namespace fx
