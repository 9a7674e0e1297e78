// DOS drives, paths and files over host folders. Drives A:, B: and C: are
// host folders (FICHALIA_DRIVE_A/B/C, else A, B and C under the per-user data
// folder). All DOS path handling goes through Resolve; host paths appear only
// inside this layer. A path never leaves its drive's folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace fx {

template <typename T>
struct DosResult {
  T value{};
  DosError error = DosError::None;
  bool ok() const { return error == DosError::None; }
};

struct DosFileTime {
  std::uint16_t date = 0;  // DOS packed: (year-1980)<<9 | month<<5 | day
  std::uint16_t time = 0;  // hours<<11 | minutes<<5 | seconds/2
};

// Host time (seconds since 1970, local time zone) and the DOS stamp; times
// before 1980 or after 2107 are clamped to the range DOS can hold.
DosFileTime ToDosFileTime(std::int64_t unix_seconds);
std::int64_t FromDosFileTime(DosFileTime stamp);

struct DirEntry {
  std::string name;  // as stored on the host
  bool directory = false;
  std::uintmax_t size = 0;
  DosFileTime stamp;
};

struct ResolvedPath {
  char drive = 'C';
  std::string dos_path;          // normalised: "C:\FICHALIA\CONRAP.CON"
  std::filesystem::path host;    // the host file or folder
  bool exists = false;
};

class Dos {
 public:
  // Drives from the environment; the current drive and directory from the
  // host working directory (a folder in no drive becomes the root of the
  // current drive, C: unless FICHALIA_CWD_DRIVE says otherwise). Loaded on
  // first use, so that a test's Configure comes first.
  static Dos& Get();
  // For tests: drive folders given explicitly; current drive C:, its root.
  // The host working directory is left alone.
  void Configure(const std::filesystem::path& a, const std::filesystem::path& b,
                 const std::filesystem::path& c);
  // (Re)reads FICHALIA_DRIVE_A/B/C, FICHALIA_CWD_DRIVE, FICHALIA_CWD_A/B/C
  // and the host working directory; creates the default drive folders (mode
  // 0700). From then on the host working directory follows the current one.
  void ConfigureFromEnvironment();

  std::optional<std::filesystem::path> DriveFolder(char drive) const;
  char CurrentDrive() const;
  DosError SetCurrentDrive(char drive);             // InvalidDrive, DiskNotReady
  std::string CurrentDirectory(char drive) const;   // "\" or "\FICHALIA"
  DosError ChangeDirectory(std::string_view path);  // CD path
  // "C:\FICHALIA>" style prompt text, without the '>'.
  std::string CurrentPathText() const;

  // Normalises a DOS path (drive, '\' or '/', '.', '..', case) and finds it
  // on the host. Components are matched without regard to case (an exact
  // match first); a missing last component gets an upper-case host name.
  // Errors: DiskNotReady (drive folder missing), PathNotFound (a missing
  // folder on the way, or a link leading out of the drive), BadFileName.
  DosResult<ResolvedPath> Resolve(std::string_view dos_path) const;

  // Files and folders.
  DosError Delete(std::string_view path);
  DosError Rename(std::string_view from, std::string_view to);
  DosError MakeDirectory(std::string_view path);
  DosError RemoveDirectory(std::string_view path);
  // Attributes: exists (file or folder) or an error.
  struct Attributes {
    bool directory = false;
    bool read_only = false;
  };
  DosResult<Attributes> GetAttributes(std::string_view path) const;
  DosResult<std::vector<DirEntry>> ListDirectory(std::string_view path) const;
  DosResult<std::uintmax_t> FileSize(std::string_view path) const;

  // For starting a host program: the host folder of the current directory,
  // and the environment settings that make the child's DOS layer start with
  // these drives and current directories (NAME=VALUE each).
  DosResult<std::filesystem::path> CurrentHostDirectory() const;
  std::vector<std::string> ChildEnvironment() const;

 private:
  Dos() = default;
  void EnsureLoaded() const;
  void LoadFromEnvironment();
  void FollowHostDirectory();  // host cwd := current directory of current drive
  DosResult<ResolvedPath> ResolveParts(char drive, const std::vector<std::string>& parts) const;

  std::filesystem::path drives_[3];
  bool drive_set_[3] = {false, false, false};
  std::string current_dir_[3] = {"\\", "\\", "\\"};
  char current_drive_ = 'C';
  bool loaded_ = false;
  bool follow_host_cwd_ = false;
};

enum class OpenMode {
  Read,       // an existing file, read only
  Create,     // created, or an existing file emptied; write only
  Append,     // created if missing; read and write, positioned at the end
  ReadWrite,  // an existing file, read and write, positioned at the start
};

// One open DOS file. Closed by Close() (which reports errors) or on
// destruction. Every open file is registered so that a program's end can
// close them all.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  static DosResult<DosFile> Open(std::string_view dos_path, OpenMode mode);
  // The same file opened again for reading, with a position of its own from
  // the start: also when its name has been deleted or given to another file
  // meanwhile (a reader keeps reading the file it started with).
  DosResult<DosFile> OpenAgain() const;

  bool is_open() const { return fd_ >= 0; }
  // Reads up to the buffer's size; 0 bytes at the end of the file.
  DosResult<std::size_t> Read(std::span<std::uint8_t> buffer);
  // Writes all bytes: a short write is DiskFull.
  DosError Write(std::span<const std::uint8_t> bytes);
  DosError Write(std::string_view bytes);
  DosResult<std::uint64_t> Seek(std::int64_t offset, int whence);  // SEEK_SET etc.
  DosResult<std::uint64_t> Size() const;
  DosError Truncate(std::uint64_t length);
  DosError Sync();  // flush to the device
  DosResult<DosFileTime> GetTime() const;
  DosError SetTime(DosFileTime stamp);
  DosError Close();
  int host_fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Creates a host folder and its missing parents, each with mode 0700 (the
// per-user data folder holds people's addresses and telephone numbers).
bool MakePrivateFolders(const std::filesystem::path& folder);

// Closes every DosFile still open (a program's end).
void CloseAllFiles();

// Two names alike but for the case of their ASCII letters, as DOS compares
// file names (and CUPS its queue names).
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace fx
