#include "platform/dos.h"

namespace fx {

Dos& Dos::Get() {
  static Dos dos;
  return dos;
}

void Dos::Configure(const std::filesystem::path& a, const std::filesystem::path& b,
                    const std::filesystem::path& c) {
  drives_[0] = a;
  drives_[1] = b;
  drives_[2] = c;
  for (bool& set : drive_set_) set = true;
  for (auto& dir : current_dir_) dir.assign(1, '\\');
  current_drive_ = 'C';
  loaded_ = true;
}

std::optional<std::filesystem::path> Dos::DriveFolder(char) const { return std::nullopt; }
DosError Dos::SetCurrentDrive(char) { return DosError::InvalidDrive; }
std::string Dos::CurrentDirectory(char) const { return "\\"; }
DosError Dos::ChangeDirectory(std::string_view) { return DosError::PathNotFound; }
std::string Dos::CurrentPathText() const { return "C:\\"; }
DosResult<ResolvedPath> Dos::Resolve(std::string_view) const {
  return {{}, DosError::PathNotFound};
}
DosError Dos::Delete(std::string_view) { return DosError::FileNotFound; }
DosError Dos::Rename(std::string_view, std::string_view) { return DosError::FileNotFound; }
DosError Dos::MakeDirectory(std::string_view) { return DosError::PathNotFound; }
DosError Dos::RemoveDirectory(std::string_view) { return DosError::PathNotFound; }
DosResult<Dos::Attributes> Dos::GetAttributes(std::string_view) const {
  return {{}, DosError::FileNotFound};
}
DosResult<std::vector<DirEntry>> Dos::ListDirectory(std::string_view) const {
  return {{}, DosError::PathNotFound};
}
DosResult<std::uintmax_t> Dos::FileSize(std::string_view) const {
  return {0, DosError::FileNotFound};
}
void Dos::LoadFromEnvironment() {}
void Dos::FollowHostDirectory() {}

DosFile::~DosFile() = default;
DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
DosFile& DosFile::operator=(DosFile&& other) noexcept {
  fd_ = other.fd_;
  other.fd_ = -1;
  return *this;
}
DosResult<DosFile> DosFile::Open(std::string_view, OpenMode) {
  return {DosFile{}, DosError::FileNotFound};
}
DosResult<std::size_t> DosFile::Read(std::span<std::uint8_t>) { return {0, DosError::BadFileMode}; }
DosError DosFile::Write(std::span<const std::uint8_t>) { return DosError::BadFileMode; }
DosError DosFile::Write(std::string_view) { return DosError::BadFileMode; }
DosResult<std::uint64_t> DosFile::Seek(std::int64_t, int) { return {0, DosError::BadFileMode}; }
DosResult<std::uint64_t> DosFile::Size() const { return {0, DosError::BadFileMode}; }
DosError DosFile::Truncate(std::uint64_t) { return DosError::BadFileMode; }
DosError DosFile::Sync() { return DosError::None; }
DosResult<DosFileTime> DosFile::GetTime() const { return {{}, DosError::BadFileMode}; }
DosError DosFile::SetTime(DosFileTime) { return DosError::BadFileMode; }
DosError DosFile::Close() { return DosError::None; }

void CloseAllFiles() {}

}  // namespace fx
