// File copy and the existence test.
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/copy_support.h"
#include "platform/dos.h"
#include "platform/dos_copy_support.h"
#include "platform/dos_error.h"
#include "platform/dos_lock.h"
#include "platform/dos_replace.h"
#include "platform/machine.h"
#include "platform/program.h"

namespace fx {

namespace {

// The callers end their names with a NUL; the name is what comes before it.
std::string_view NameBeforeNul(std::string_view name) {
  const std::size_t nul = name.find('\0');
  return nul == std::string_view::npos ? name : name.substr(0, nul);
}

// A failed copy: a drive or media error ends the program, anything else
// makes the copy fail.
int Fail(DosError error, bool writing) {
  EndOnMediaError(error, writing);
  return -1;
}

}  // namespace

bool DriveOrMediaError(DosError error) {
  switch (error) {
    case DosError::DiskNotReady:
    case DosError::DeviceIoError:
    case DosError::DeviceFault:
    case DosError::DeviceTimeout:
    case DosError::DeviceUnavailable:
      return true;
    default:
      return false;
  }
}

bool WriteMediaError(DosError error) {
  return DriveOrMediaError(error) || error == DosError::PermissionDenied;
}

void EndOnMediaError(DosError error, bool writing) {
  if (writing ? WriteMediaError(error) : DriveOrMediaError(error)) FatalError(error);
}

int CopyFile(std::string_view source_name, std::string_view target_name) {
  const std::string_view source = NameBeforeNul(source_name);
  const std::string_view target = NameBeforeNul(target_name);
  if (source.empty() || target.empty()) return -1;

  const auto source_there = Dos::Get().GetAttributes(source);
  if (!source_there.ok()) return Fail(source_there.error, false);
  if (source_there.value.directory) return -1;

  // The target is written beside itself under its fixed staged name and
  // replaces it only when complete: a copy that fails part-way, or a program
  // stopped during it, leaves the old target as it was.
  const auto resolved = Dos::Get().Resolve(target);
  if (!resolved.ok()) return Fail(resolved.error, true);
  if (resolved.value.exists) {
    // The source itself under another name, a folder or a read-only file
    // cannot be the target.
    if (SameDosFile(source, target)) return -1;
    const auto attributes = Dos::Get().GetAttributes(target);
    if (!attributes.ok()) return Fail(attributes.error, true);
    if (attributes.value.directory || attributes.value.read_only) return -1;
  }
  // The staged name is a fixed one, which a program setting a pair of that
  // folder right takes for a leftover: the folder is this copy's meanwhile.
  const FolderLocks lock({{DosFolderOf(resolved.value.dos_path), LockMode::Exclusive}});
  const std::string staged = StagedNameOf(resolved.value.dos_path);
  const CopyFailure copied = CopyDosFileContent(source, staged);
  if (copied.failed()) return Fail(copied.error, copied.writing);
  if (const DosError error = ReplaceFile(staged, target); error != DosError::None) {
    (void)Dos::Get().Delete(staged);
    return Fail(error, true);
  }
  return 0;
}

int FileMissing(std::string_view name) {
  const std::string_view path = NameBeforeNul(name);
  if (path.empty()) return -1;
  const auto attributes = Dos::Get().GetAttributes(path);
  if (attributes.ok()) return 0;
  if (DriveOrMediaError(attributes.error)) FatalError(attributes.error);
  return -1;
}

}  // namespace fx
