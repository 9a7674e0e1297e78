#include "platform/dos_replace.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "platform/dos.h"

namespace fx {

namespace {

// fsync of a host folder, so that the renames and deletions in it are on
// the device. File systems that cannot sync a folder (EINVAL), and a
// read-only one, which changed nothing, keep nothing to flush.
DosError SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno);
  DosError error = DosError::None;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = ErrorFromErrno(errno);
  ::close(fd);
  return error;
}

}  // namespace

std::string StagedNameOf(std::string_view dos_path) {
  std::string staged(dos_path);
  staged += kStagedSuffix;
  return staged;
}

DosError ReplaceFile(std::string_view from, std::string_view to, bool* renamed) {
  if (renamed != nullptr) *renamed = false;
  auto source = Dos::Get().Resolve(from);
  if (!source.ok()) return source.error;
  if (!source.value.exists) return DosError::FileNotFound;
  auto target = Dos::Get().Resolve(to);
  if (!target.ok()) return target.error;
  if (source.value.drive != target.value.drive) return DosError::RenameAcrossDisks;
  if (source.value.host.parent_path() != target.value.host.parent_path()) {
    return DosError::PathFileAccessError;
  }
  if (std::rename(source.value.host.c_str(), target.value.host.c_str()) != 0) {
    return ErrorFromErrno(errno);
  }
  if (renamed != nullptr) *renamed = true;
  return SyncFolder(target.value.host.parent_path());
}

DosError SyncDosFolder(std::string_view dos_folder) {
  const auto resolved = Dos::Get().Resolve(dos_folder);
  if (!resolved.ok()) return resolved.error;
  if (!resolved.value.exists) return DosError::PathNotFound;
  return SyncFolder(resolved.value.host);
}

}  // namespace fx
