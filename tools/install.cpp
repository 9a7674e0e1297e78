#include "tools/install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/dos.h"
#include "platform/dos_error.h"
#include "platform/dos_replace.h"

namespace fx {

namespace {

namespace fs = std::filesystem;

// FXMAIN is absent because it is mandatory and stored as .EXE, while these are optional and stored
// as .IMP. Change the array size together with the list: too small does not compile, too large
// leaves empty names at the end.
constexpr std::array<std::string_view, 19> kProgramNames = {
    "PORTADA", "REPOSO1", "REPOSO2", "QDSKENT", "QDSKLST",  "GAMEENT", "TOOLENT",
    "LOANENT", "GAMELST", "TOOLLST", "LOANLST", "MINIVIEW", "BORRA",   "FXQUERY",
    "FXPRINT", "BACKUP",  "RESTORE", "FXSTATS", "AYUDA",
};

// Installed programs are private to the user, like the drives that hold them.
constexpr mode_t kProgramMode = 0700;
// The other files get what DOS files get on the host: 0666 less the umask.
constexpr mode_t kDataMode = 0666;
// A file is written under its target's host name with the staged suffix
// that every writer of the system uses (platform/dos_replace.h), flushed,
// and renamed over the target, so the target appears whole or not at all.
// What installations before this one staged their programs under.
constexpr std::string_view kOldStagedSuffix = ".new";

// The cast to unsigned char matters because tolower is undefined for negative char values.
std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string InFolder(std::string_view file) {
  return std::string(kInstallFolder) + "\\" + std::string(file);
}

InstallResult Failure(std::string text) { return {false, std::move(text)}; }

std::string DosFailure(std::string_view what, std::string_view dos_path, DosError error) {
  return std::string(what) + " " + std::string(dos_path) + ": " + std::string(ErrorText(error));
}

std::string HostFailure(std::string_view what, std::string_view name, int host_errno) {
  return DosFailure(what, name, ErrorFromErrno(host_errno));
}

fs::path WithSuffix(const fs::path& host, std::string_view suffix) {
  fs::path staged = host;
  staged += std::string(suffix);
  return staged;
}

// The file beside a resolved target under the target's host name plus the
// suffix, as a DOS path (the name's case kept, so that it resolves to that
// very file).
std::string DosSibling(const ResolvedPath& target, const fs::path& sibling) {
  const std::size_t folder_end = target.dos_path.rfind('\\');
  return target.dos_path.substr(0, folder_end + 1) + sibling.filename().string();
}

// The file that an installation cut short may have left staged beside the
// target goes, so that it neither lingers nor is taken for the target.
std::string RemoveLeftover(const ResolvedPath& target, std::string_view suffix) {
  const fs::path leftover = WithSuffix(target.host, suffix);
  struct stat st {};
  if (::lstat(leftover.c_str(), &st) != 0) return {};
  if (S_ISDIR(st.st_mode)) return "cannot remove " + DosSibling(target, leftover) + ": a folder";
  if (::unlink(leftover.c_str()) != 0) {
    return HostFailure("cannot remove", DosSibling(target, leftover), errno);
  }
  return {};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes the bytes under the staged name, flushes them, and renames the
// staged file over the target (flushing the folder), so that a run killed
// at any point leaves the target as it was or whole, never in part. A
// running copy of a program being replaced keeps working. `exact_mode` sets
// the mode whatever the umask.
std::string WriteWhole(const ResolvedPath& target, std::string_view bytes, mode_t mode,
                       bool exact_mode) {
  const fs::path staged = WithSuffix(target.host, kStagedSuffix);
  const std::string staged_dos = DosSibling(target, staged);
  const int fd =
      ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return HostFailure("cannot create", staged_dos, errno);
  bool written =
      WriteAll(fd, bytes) && (!exact_mode || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  int saved_errno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    saved_errno = errno;
  }
  if (!written) {
    ::unlink(staged.c_str());
    return HostFailure("cannot write", staged_dos, saved_errno);
  }
  if (DosError replaced = ReplaceFile(staged_dos, target.dos_path); replaced != DosError::None) {
    ::unlink(staged.c_str());
    return DosFailure("cannot write", target.dos_path, replaced);
  }
  return {};
}

std::string ReadHostFile(const fs::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return HostFailure("cannot read", path.string(), errno);
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int saved_errno = errno;
      ::close(fd);
      return HostFailure("cannot read", path.string(), saved_errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return {};
}

// Resolves a file of the installation folder, for writing or repair.
std::string Locate(std::string_view dos_name, ResolvedPath& where) {
  const std::string dos_path = InFolder(dos_name);
  const auto resolved = Dos::Get().Resolve(dos_path);
  if (!resolved.ok()) return DosFailure("cannot place", dos_path, resolved.error);
  where = resolved.value;
  return {};
}

bool IsEmptyFile(const ResolvedPath& file) {
  std::error_code error;
  return file.exists && fs::is_regular_file(file.host, error) &&
         fs::file_size(file.host, error) == 0;
}

// Installs a build's executable under its DOS name.
std::string CopyProgram(const fs::path& source, std::string_view dos_name) {
  ResolvedPath target;
  if (std::string problem = Locate(dos_name, target); !problem.empty()) return problem;
  std::string bytes;
  if (std::string problem = ReadHostFile(source, bytes); !problem.empty()) return problem;
  return WriteWhole(target, bytes, kProgramMode, true);
}

// Writes a file that is missing, or empty (as an installation killed while
// writing it in place used to leave it); one with content stays as it is.
std::string WriteIfMissingOrEmpty(std::string_view dos_name, std::string_view content) {
  ResolvedPath target;
  if (std::string problem = Locate(dos_name, target); !problem.empty()) return problem;
  if (target.exists && !IsEmptyFile(target)) return {};
  return WriteWhole(target, content, kDataMode, false);
}

// A count file is written when missing. An empty one is repaired only when
// its data file is missing or empty too: a count of 0 over records that
// exist would hide them.
std::string WriteCountFile(const Catalogue& catalogue) {
  ResolvedPath count;
  if (std::string problem = Locate(catalogue.count_file, count); !problem.empty()) return problem;
  if (count.exists && !IsEmptyFile(count)) return {};
  if (count.exists) {
    ResolvedPath data;
    if (std::string problem = Locate(catalogue.data_file, data); !problem.empty()) return problem;
    if (data.exists && !IsEmptyFile(data)) return {};
  }
  return WriteWhole(count, NumberLine(0), kDataMode, false);
}

// Every file the installation writes, by its DOS name in the folder.
std::vector<std::string> WrittenNames() {
  std::vector<std::string> names = {"FXMAIN.EXE", "DRIVER.HUT"};
  for (std::string_view name : kProgramNames) names.push_back(std::string(name) + ".IMP");
  for (const Catalogue& catalogue : Catalogues()) names.emplace_back(catalogue.count_file);
  return names;
}

// Removes what earlier runs cut short left staged: exactly the staged names
// of the files this installation writes, and the programs' staged names of
// installations before this one.
std::string RemoveLeftovers() {
  for (const std::string& name : WrittenNames()) {
    ResolvedPath target;
    if (std::string problem = Locate(name, target); !problem.empty()) return problem;
    if (std::string problem = RemoveLeftover(target, kStagedSuffix); !problem.empty())
      return problem;
    const bool program = name.ends_with(".IMP") || name.ends_with(".EXE");
    if (!program) continue;
    if (std::string problem = RemoveLeftover(target, kOldStagedSuffix); !problem.empty()) {
      return problem;
    }
  }
  return {};
}

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string UseDriveFoldersFromEnvironment() {
  fs::path base;
  if (const std::string data_home = Setting("XDG_DATA_HOME");
      !data_home.empty() && fs::path(data_home).is_absolute()) {
    base = fs::path(data_home) / "fichalia";
  } else if (const std::string home = Setting("HOME"); !home.empty()) {
    base = fs::path(home) / ".local" / "share" / "fichalia";
  }
  std::array<fs::path, 3> folders;
  std::array<bool, 3> named_by_user = {false, false, false};
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const char letter = static_cast<char>('A' + i);
    const std::string variable = std::string("FICHALIA_DRIVE_") + letter;
    const std::string named = Setting(variable.c_str());
    std::error_code error;
    if (!named.empty()) {
      folders[i] = fs::absolute(named, error);
      if (error) return variable + ": " + error.message();
      named_by_user[i] = true;
    } else if (!base.empty()) {
      folders[i] = base / std::string(1, letter);
    } else {
      return std::string("no folder for drive ") + letter + ": set " + variable + " or HOME";
    }
  }
  // A folder the user named is a disk the user provides (a mounted floppy
  // or stick): it is never made. A: or B: without it is a drive with no
  // disk; C: must hold the installation.
  std::error_code error;
  if (named_by_user[2] && !fs::is_directory(folders[2], error)) {
    return "FICHALIA_DRIVE_C: the folder " + folders[2].string() +
           (fs::exists(folders[2], error) ? " is not a folder" : " does not exist");
  }
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (!named_by_user[i] && !MakePrivateFolders(folders[i])) {
      return "cannot create " + folders[i].string();
    }
  }
  Dos::Get().Configure(folders[0], folders[1], folders[2]);
  return {};
}

std::span<const std::string_view> InstalledProgramNames() { return kProgramNames; }

InstallResult InstallFichalia(const fs::path& bin_folder) {
  const fs::path fxmain = bin_folder / "fxmain";
  std::error_code error;
  if (!fs::is_regular_file(fxmain, error)) {
    return Failure("no fxmain program in " + bin_folder.string());
  }
  Dos& dos = Dos::Get();
  const auto drive_c = dos.DriveFolder('C');
  if (!drive_c) return Failure("no folder is configured for drive C:");
  if (!fs::is_directory(*drive_c, error)) {
    return Failure("the folder of drive C: does not exist: " + drive_c->string());
  }

  const auto folder = dos.Resolve(kInstallFolder);
  if (!folder.ok()) return Failure(DosFailure("cannot reach", kInstallFolder, folder.error));
  if (!folder.value.exists) {
    if (DosError made = dos.MakeDirectory(kInstallFolder); made != DosError::None) {
      return Failure(DosFailure("cannot create", kInstallFolder, made));
    }
  }
  if (std::string problem = RemoveLeftovers(); !problem.empty()) return Failure(problem);

  if (std::string problem = CopyProgram(fxmain, "FXMAIN.EXE"); !problem.empty()) {
    return Failure(problem);
  }
  for (std::string_view name : kProgramNames) {
    const fs::path source = bin_folder / Lower(name);
    if (!fs::is_regular_file(source, error)) continue;
    const std::string stored = std::string(name) + ".IMP";
    if (std::string problem = CopyProgram(source, stored); !problem.empty()) {
      return Failure(problem);
    }
    // A NAME.EXE left by a run that was cut short would make the next
    // launch's rename fail and run the old copy.
    const std::string running = InFolder(std::string(name) + ".EXE");
    if (const auto leftover = dos.Resolve(running); leftover.ok() && leftover.value.exists) {
      if (DosError removed = dos.Delete(running); removed != DosError::None) {
        return Failure(DosFailure("cannot remove", running, removed));
      }
    }
  }

  std::string driver;
  for (std::string_view item : kDriverItems) driver += TextLine(item);
  if (std::string problem = WriteIfMissingOrEmpty("DRIVER.HUT", driver); !problem.empty()) {
    return Failure(problem);
  }
  for (const Catalogue& catalogue : Catalogues()) {
    if (std::string problem = WriteCountFile(catalogue); !problem.empty()) return Failure(problem);
  }
  return {true, {}};
}

}  // namespace fx
