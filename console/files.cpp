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

// A free name for the new copy in the target's folder, or an empty text.
// The numbers start anywhere, so that copies seldom try the same names.
std::string CopyNameBeside(const std::string& dos_target) {
  const auto seed = static_cast<unsigned>(Pc().clock().MonotonicMicros() & 0xFFFF);
  return TemporaryNameBeside(dos_target, "FXCP", seed).value;
}

// A copy in progress: the temporary file is removed unless the copy is
// committed, also when the program ends through FatalError on the way.
class PendingCopy {
 public:
  explicit PendingCopy(std::string dos_name) : name_(std::move(dos_name)) {}
  ~PendingCopy() { Discard(); }
  PendingCopy(const PendingCopy&) = delete;
  PendingCopy& operator=(const PendingCopy&) = delete;

  const std::string& name() const { return name_; }
  DosFile& file() { return file_; }
  void Commit() { committed_ = true; }
  void Discard() {
    if (committed_ || name_.empty()) return;
    if (file_.is_open()) (void)file_.Close();
    (void)Dos::Get().Delete(name_);
    name_.clear();
  }

 private:
  std::string name_;
  DosFile file_;
  bool committed_ = false;
};

// The failure of one step of a copy: a drive or media error ends the program
// (the temporary file removed first), anything else makes the copy fail.
int Fail(DosError error, PendingCopy* pending, bool writing) {
  if (pending != nullptr) pending->Discard();
  if (writing ? WriteMediaError(error) : DriveOrMediaError(error)) FatalError(error);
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

DosResult<std::string> TemporaryNameBeside(std::string_view dos_target, std::string_view prefix,
                                           unsigned first_number) {
  const std::size_t slash = dos_target.rfind('\\');
  const std::string folder =
      slash == std::string_view::npos ? std::string() : std::string(dos_target.substr(0, slash + 1));
  for (unsigned attempt = 0; attempt < 10000; ++attempt) {
    char number[16];
    std::snprintf(number, sizeof number, "%04u", (first_number + attempt) % 10000);
    const std::string candidate = folder + std::string(prefix) + number + ".TMP";
    const auto found = Dos::Get().Resolve(candidate);
    if (!found.ok()) return {{}, found.error};
    if (!found.value.exists) return {candidate, DosError::None};
  }
  return {};
}

int CopyFile(std::string_view source_name, std::string_view target_name) {
  const std::string_view source = NameBeforeNul(source_name);
  const std::string_view target = NameBeforeNul(target_name);
  if (source.empty() || target.empty()) return -1;

  auto opened = DosFile::Open(source, OpenMode::Read);
  if (!opened.ok()) return Fail(opened.error, nullptr, false);
  DosFile& from = opened.value;
  const auto stamp = from.GetTime();
  if (!stamp.ok()) return Fail(stamp.error, nullptr, false);

  // The target is written beside itself and replaced only when complete: a
  // copy that fails part-way leaves the old target as it was.
  const auto resolved = Dos::Get().Resolve(target);
  if (!resolved.ok()) return Fail(resolved.error, nullptr, true);
  if (resolved.value.exists) {
    // The source itself under another name, a folder or a read-only file
    // cannot be the target.
    if (SameDosFile(source, target)) return -1;
    const auto attributes = Dos::Get().GetAttributes(target);
    if (!attributes.ok()) return Fail(attributes.error, nullptr, true);
    if (attributes.value.directory || attributes.value.read_only) return -1;
  }
  PendingCopy pending(CopyNameBeside(resolved.value.dos_path));
  if (pending.name().empty()) return -1;
  auto created = DosFile::Open(pending.name(), OpenMode::Create);
  if (!created.ok()) return Fail(created.error, &pending, true);
  pending.file() = std::move(created.value);

  std::array<std::uint8_t, 2048> buffer{};
  for (;;) {
    const auto got = from.Read(buffer);
    if (!got.ok()) return Fail(got.error, &pending, false);
    if (got.value == 0) break;
    const DosError written = pending.file().Write(std::span(buffer.data(), got.value));
    if (written != DosError::None) return Fail(written, &pending, true);
  }
  if (const DosError error = pending.file().SetTime(stamp.value); error != DosError::None)
    return Fail(error, &pending, true);
  // Some removable media report write errors only when the data reaches the
  // device or the file is closed.
  if (const DosError error = pending.file().Sync(); error != DosError::None)
    return Fail(error, &pending, true);
  if (const DosError error = pending.file().Close(); error != DosError::None)
    return Fail(error, &pending, true);
  // Not every file system keeps permission bits (a FAT floppy does not).
  (void)CopyDosPermissions(source, pending.name());
  if (const DosError error = ReplaceFile(pending.name(), target); error != DosError::None)
    return Fail(error, &pending, true);
  pending.Commit();
  (void)from.Close();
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
