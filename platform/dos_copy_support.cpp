#include "platform/dos_copy_support.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/dos.h"

namespace fx {

namespace fs = std::filesystem;

bool SameDosFile(std::string_view a, std::string_view b) {
  const auto first = Dos::Get().Resolve(a);
  const auto second = Dos::Get().Resolve(b);
  if (!first.ok() || !second.ok() || !first.value.exists || !second.value.exists) return false;
  std::error_code error;
  const bool same = fs::equivalent(first.value.host, second.value.host, error);
  // False also covers a comparison that failed, so it does not prove two different files.
  return !error && same;
}

// A source of 0555 gives the target 0755, whatever mode it had.
DosError CopyDosPermissions(std::string_view from, std::string_view to) {
  const auto source = Dos::Get().Resolve(from);
  if (!source.ok()) return source.error;
  const auto target = Dos::Get().Resolve(to);
  if (!target.ok()) return target.error;
  std::error_code error;
  const fs::perms bits = fs::status(source.value.host, error).permissions();
  if (error) return ErrorFromErrno(error.value());
  // Read, write and execute bits only: no set-user-ID on a copy.
  fs::permissions(target.value.host, (bits & fs::perms::all) | fs::perms::owner_write,
                  fs::perm_options::replace, error);
  return error ? ErrorFromErrno(error.value()) : DosError::None;
}

namespace {

CopyFailure Failed(DosError error, bool writing, DosFile* target_file, std::string_view target) {
  if (target_file != nullptr) {
    if (target_file->is_open()) (void)target_file->Close();
    (void)Dos::Get().Delete(target);
  }
  return {error, writing};
}

}  // namespace

CopyFailure CopyDosFileContent(std::string_view source, std::string_view target) {
  auto opened = DosFile::Open(source, OpenMode::Read);
  if (!opened.ok()) return Failed(opened.error, false, nullptr, target);
  DosFile& from = opened.value;
  const auto stamp = from.GetTime();
  if (!stamp.ok()) return Failed(stamp.error, false, nullptr, target);

  auto created = DosFile::Open(target, OpenMode::Create);
  if (!created.ok()) return Failed(created.error, true, nullptr, target);
  DosFile& to = created.value;
  // Large blocks: a catalogue of many records copies at the speed of the disk.
  static std::array<std::uint8_t, 1 << 16> buffer;
  for (;;) {
    const auto got = from.Read(buffer);
    if (!got.ok()) return Failed(got.error, false, &to, target);
    if (got.value == 0) break;
    const DosError written = to.Write(std::span(buffer.data(), got.value));
    if (written != DosError::None) return Failed(written, true, &to, target);
  }
  if (const DosError error = to.SetTime(stamp.value); error != DosError::None)
    return Failed(error, true, &to, target);
  // Some removable media report write errors only when the data reaches the
  // device or the file is closed.
  if (const DosError error = to.Sync(); error != DosError::None)
    return Failed(error, true, &to, target);
  if (const DosError error = to.Close(); error != DosError::None)
    return Failed(error, true, &to, target);
  (void)from.Close();
  // Not every file system keeps permission bits (a FAT floppy does not).
  (void)CopyDosPermissions(source, target);
  return {};
}

}  // namespace fx
