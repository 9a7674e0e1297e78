// Rewriting a data file whole, and deleting it.
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/line_file_internal.h"
#include "platform/program.h"

namespace fx {

// All records are joined in memory before the disk is touched, so the file is replaced in one
// step. No records gives an empty file, and a missing file is an error.
DosError TryRewriteDataFile(std::string_view data_file, std::span<const Record> records) {
  std::string bytes;
  for (const Record& record : records)
    for (const std::string& text : record) bytes += TextLine(text);
  return ReplaceFileContent(data_file, bytes);
}

void RewriteDataFile(const Catalogue& catalogue, std::span<const Record> records) {
  const DosError error = TryRewriteDataFile(catalogue.data_file, records);
  // The old content is still intact here, since a failed replacement leaves it.
  if (error != DosError::None) FatalError(error);
}

void DeleteDataFile(const Catalogue& catalogue) {
  const DosError error = Dos::Get().Delete(catalogue.data_file);
  if (error != DosError::None) FatalError(error);
}

}  // namespace fx
