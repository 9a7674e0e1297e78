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
  DosError Add(std::string_view bytes) {
    if (block_.size() + bytes.size() > kBlockBytes) {
      if (const DosError error = Flush(); error != DosError::None) return error;
      // A piece as big as a block goes straight through.
      if (bytes.size() >= kBlockBytes) return file_.Write(bytes);
    }
    block_ += bytes;
    return DosError::None;
  }
  DosError Flush() {
    if (block_.empty()) return DosError::None;
    const DosError error = file_.Write(block_);
    block_.clear();
    return error;
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  DosFile& file_;
  std::string block_;
};

void Check(DosError error) {
  if (error != DosError::None) FatalError(error);
}

}  // namespace

void RewriteWithoutRecord(PairChange& change, const Catalogue& catalogue, float count,
                          std::size_t number) {
  const DosResult<DosFile*> staged = change.StageData();
  Check(staged.error);
  BlockWriter out(*staged.value);
  const auto add = [&out](std::string_view bytes) { return out.Add(bytes); };
  // The records before it and after it pass as the file holds them (each
  // line as WriteTextLine writes its text); its own lines are skipped.
  // The records the count covers as the look-up that found it read them.
  const std::uint64_t records = RecordsNextReads(count);
  if (number < 1 || number > records) FatalError(DosError::InputPastEndOfFile);
  const std::uint64_t lines = catalogue.lines_per_record;
  LineFileReader data = LineFileReader::Open(catalogue.data_file);
  Check(data.TryCopyTexts((number - 1) * lines, add));
  Check(data.TrySkipTexts(lines));
  Check(data.TryCopyTexts((records - number) * lines, add));
  data.Close();
  Check(out.Flush());
  Check(change.FinishStagedData());
  Check(change.StageCount(count - 1));
  Check(change.Commit());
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
