// Rewriting a data file whole, and deleting it.
#include <string>

#include "catalogue/catalogue.h"
#include "platform/dos_replace.h"
#include "platform/program.h"

namespace fx {

namespace {

// The data file's folder and stem with the extension "$$$"
// (RAPIDISC.DAT -> RAPIDISC.$$$).
std::string TemporaryFor(std::string_view dos_path) {
  std::size_t name_start = dos_path.find_last_of("\\/:");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  const std::size_t dot = dos_path.find('.', name_start);
  std::string temporary(dos_path.substr(0, dot));
  temporary += ".$$$";
  return temporary;
}

}  // namespace

DosError TryRewriteDataFile(std::string_view data_file, std::span<const Record> records) {
  // The old file is replaced, not deleted first: the conditions under which
  // deleting it would fail are checked before anything is written.
  auto present = Dos::Get().GetAttributes(data_file);
  if (!present.ok()) return present.error;
  if (present.value.directory) return DosError::PathFileAccessError;
  if (present.value.read_only) return DosError::PermissionDenied;

  std::string bytes;
  for (const Record& record : records)
    for (const std::string& text : record) bytes += TextLine(text);

  const std::string temporary = TemporaryFor(data_file);
  auto created = DosFile::Open(temporary, OpenMode::Create);
  if (!created.ok()) return created.error;
  DosFile file = std::move(created.value);
  DosError error = file.Write(bytes);
  if (error == DosError::None) error = file.Sync();
  const DosError close_error = file.Close();
  if (error == DosError::None) error = close_error;
  if (error == DosError::None) error = ReplaceFile(temporary, data_file);
  if (error != DosError::None) Dos::Get().Delete(temporary);
  return error;
}

void RewriteDataFile(const Catalogue& catalogue, std::span<const Record> records) {
  const DosError error = TryRewriteDataFile(catalogue.data_file, records);
  if (error != DosError::None) FatalError(error);
}

void DeleteDataFile(const Catalogue& catalogue) {
  const DosError error = Dos::Get().Delete(catalogue.data_file);
  if (error != DosError::None) FatalError(error);
}

}  // namespace fx
