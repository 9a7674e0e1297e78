/*
 * Maps DOS drives, paths and file operations onto host folders and POSIX calls. A DOS path is
 * split into components, applied on top of the drive's current directory and walked through the
 * real folders without regard to case; the operations then act on the host path that results.
 * Drives and current directories sit in one shared Dos object, set by Configure or loaded from the
 * environment on first use. Open DosFile objects are listed by address in a registry, which lets
 * CloseAllFiles close them. File operations report failures as DosError values.
 */
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <system_error>

namespace fx {

namespace fs = std::filesystem;

namespace {

// The position of a letter here is its index in drives_, drive_set_ and current_dir_, and must
// agree with DriveIndex.
constexpr char kDriveLetters[3] = {'A', 'B', 'C'};

int DriveIndex(char drive) {
  switch (drive) {
    case 'A':
    case 'a':
      return 0;
    case 'B':
    case 'b':
      return 1;
    case 'C':
    case 'c':
      return 2;
    default:
      return -1;
  }
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// Characters DOS never accepts in a file name. Wildcards are for the command
// interpreter's patterns, not for a single path.
bool IsBadNameChar(unsigned char c) {
  // The parameter is unsigned so that bytes from 80h up, as in accented letters, are not taken for
  // control characters.
  if (c < 32) return true;
  switch (c) {
    case '"':
    case '*':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

// Splits the directory part of a DOS path into components, applying "." and
// ".." (which stops at the root). Returns false on a bad component.
bool ApplyComponents(std::string_view text, std::vector<std::string>& parts) {
  // parts may already hold the current directory, which relative components extend or shorten:
  // with DATA in it, the text "..\OLD\X." leaves OLD and X. On false, parts keeps what was applied
  // before the bad component.
  std::size_t start = 0;
  // For the last component end is text.size(), so start lands one past it and the loop stops. An
  // empty text makes one pass with an empty part and changes nothing.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    // "NAME." is NAME with an empty extension; a name of dots only is not a name.
    while (!part.empty() && part.back() == '.') part.remove_suffix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.empty()) return false;
    for (char c : part) {
      if (IsBadNameChar(static_cast<unsigned char>(c))) return false;
    }
    parts.emplace_back(part);
  }
  return true;
}

// Turns a stored current directory such as \DATA\OLD back into DATA and OLD. A component that is
// not accepted ends the split, and those before it are kept.
std::vector<std::string> SplitDosDirectory(const std::string& dir) {
  std::vector<std::string> parts;
  ApplyComponents(dir, parts);
  return parts;
}

// Joins the first count components in capitals: data and old give \DATA\OLD. A count of 0 gives
// the root, a single backslash, so the result is not empty.
std::string JoinDosDirectory(const std::vector<std::string>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += '\\';
    out += UpperAscii(parts[i]);
  }
  if (out.empty()) out.assign(1, '\\');
  return out;
}

// Compares whole components rather than characters, so /d/AB is not inside /d/A. A root is inside
// itself. Links and ".." are not resolved here, which is why callers pass canonical paths.
bool IsInside(const fs::path& root, const fs::path& candidate) {
  auto r = root.begin();
  auto c = candidate.begin();
  for (; r != root.end(); ++r, ++c) {
    if (r->empty() && std::next(r) == root.end()) break;  // trailing separator
    if (c == candidate.end() || *r != *c) return false;
  }
  return true;
}

// The entry of folder that matches name: exact first, then without regard
// to case (an all-capitals spelling before others, then the first in order).
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& name) {
  // lstat also finds a link whose target is missing, which leaves the judgement of such links to
  // ResolveParts.
  struct stat st {};
  if (::lstat((folder / name).c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (EqualNoCase(entry_name, name)) matches.emplace_back(entry_name);
  }
  ::closedir(dir);
  if (matches.empty()) return std::nullopt;
  // readdir promises no order, so sorting makes the choice repeatable. With Data and DATA present,
  // data finds DATA; with Data and dATA, it finds Data.
  std::sort(matches.begin(), matches.end());
  const std::string upper = UpperAscii(name);
  for (const auto& m : matches) {
    if (m == upper) return m;
  }
  return matches.front();
}

// Packs local time into two words: the date holds years since 1980, month and day in 7, 4 and 5
// bits, the time holds hour, minute and half seconds in 5, 6 and 5 bits. 15 March 1990, 10:30:20
// gives date 146Fh and time 53CAh.
DosFileTime ToDosTime(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  // Years that do not fit in the seven bits are clamped, to 1 January 1980 at midnight or to 31
  // December 2107 at 23:59:58.
  if (year < 1980) return DosFileTime{static_cast<std::uint16_t>((1 << 5) | 1), 0};
  if (year > 2107) {
    return DosFileTime{static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
                       static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
  }
  DosFileTime out;
  out.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  // An odd second is lost: 21 is stored as 10 and reads back as 20.
  out.time =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return out;
}

std::time_t FromDosTime(DosFileTime stamp) {
  std::tm local{};
  local.tm_year = ((stamp.date >> 9) & 0x7F) + 1980 - 1900;
  local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
  local.tm_mday = stamp.date & 0x1F;
  local.tm_hour = (stamp.time >> 11) & 0x1F;
  local.tm_min = (stamp.time >> 5) & 0x3F;
  local.tm_sec = (stamp.time & 0x1F) * 2;
  // A negative value lets mktime work out whether summer time applied on that date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// An unset variable and an empty one look the same to the callers.
std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Resolves links in the part of the path that exists and tidies the rest, so a missing target
// still gets a path that can be compared. On an error only the text is tidied and no link is
// followed.
fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path out = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : out;
}

// Every DosFile still open, so that a program's end can close them.
std::vector<DosFile*>& OpenFiles() {
  // Made on first use. The list holds plain addresses and owns nothing, so a DosFile that moves in
  // memory has to be listed again under its new address.
  static std::vector<DosFile*> files;
  return files;
}

void Register(DosFile* file) { OpenFiles().push_back(file); }
void Unregister(DosFile* file) {
  auto& files = OpenFiles();
  files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

}  // namespace

// Only the letters A to Z are folded; accented letters in UTF-8 names must match byte for byte.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// Creates a folder and its missing parents, each with mode 0700 (the
// per-user data folder holds people's addresses and telephone numbers).
bool MakePrivateFolders(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // Climbs until it meets a folder that exists, then creates on the way back down. The second test
  // ends the climb at the host root, which is its own parent.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (!MakePrivateFolders(folder.parent_path())) return false;
  }
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  // Another process may have made the folder since the first check, which is as good, provided it
  // really is a folder.
  return errno == EEXIST && fs::is_directory(folder, ec);
}

DosFileTime ToDosFileTime(std::int64_t unix_seconds) {
  return ToDosTime(static_cast<std::time_t>(unix_seconds));
}

std::int64_t FromDosFileTime(DosFileTime stamp) { return FromDosTime(stamp); }

// --- Drives ------------------------------------------------------------------

Dos& Dos::Get() {
  static Dos dos;
  return dos;
}

void Dos::EnsureLoaded() const {
  // Loading waits for the first use, so a program that calls Configure first does not have its
  // drives taken from the environment. The cast lets const queries trigger the load.
  if (!loaded_) const_cast<Dos*>(this)->LoadFromEnvironment();
}

// An empty path leaves its drive unset, and paths on it then answer DiskNotReady. With
// follow_host_cwd_ off, later directory changes leave the working directory of the process alone.
void Dos::Configure(const fs::path& a, const fs::path& b, const fs::path& c) {
  const fs::path* folders[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    drives_[i] = folders[i]->empty() ? fs::path() : fs::absolute(*folders[i]);
    drive_set_[i] = !folders[i]->empty();
    current_dir_[i].assign(1, '\\');
  }
  current_drive_ = 'C';
  loaded_ = true;
  follow_host_cwd_ = false;
}

void Dos::ConfigureFromEnvironment() { LoadFromEnvironment(); }

void Dos::LoadFromEnvironment() {
  loaded_ = true;
  follow_host_cwd_ = true;
  std::string data_home = GetEnv("XDG_DATA_HOME");
  fs::path base;
  // A relative XDG_DATA_HOME is passed over in favour of HOME. With neither usable, base stays
  // empty and a drive not named in the environment is left unset.
  if (!data_home.empty() && fs::path(data_home).is_absolute()) {
    base = fs::path(data_home) / "fichalia";
  } else if (std::string home = GetEnv("HOME"); !home.empty()) {
    base = fs::path(home) / ".local" / "share" / "fichalia";
  }
  for (int i = 0; i < 3; ++i) {
    current_dir_[i].assign(1, '\\');
    std::string name = std::string("FICHALIA_DRIVE_") + kDriveLetters[i];
    std::string folder = GetEnv(name.c_str());
    if (!folder.empty()) {
      // A folder named in the environment is a disk the user provides: a
      // missing one is an empty drive, never created here.
      std::error_code ec;
      drives_[i] = fs::absolute(folder, ec);
      drive_set_[i] = !ec;
    } else if (!base.empty()) {
      drives_[i] = base / std::string(1, kDriveLetters[i]);
      drive_set_[i] = true;
      // The result can be ignored: each lookup on the drive tests its folder again and answers
      // DiskNotReady if it is not there.
      MakePrivateFolders(drives_[i]);
    } else {
      drives_[i].clear();
      drive_set_[i] = false;
    }
  }

  std::string wanted = UpperAscii(GetEnv("FICHALIA_CWD_DRIVE"));
  // Anything but a single letter A, B or C counts as C.
  char wanted_drive = (wanted.size() == 1 && DriveIndex(wanted[0]) >= 0) ? wanted[0] : 'C';

  // The current drive is the one whose folder holds the host working
  // directory (the one named by FICHALIA_CWD_DRIVE first, then the deepest).
  std::error_code ec;
  // The working directory and the drive folders are both made canonical, so that a link in either
  // spelling does not hide a match.
  fs::path cwd = Canonical(fs::current_path(ec));
  int found = -1;
  std::size_t found_depth = 0;
  for (int i = 0; i < 3 && !ec; ++i) {
    if (!drive_set_[i]) continue;
    fs::path root = Canonical(drives_[i]);
    if (!IsInside(root, cwd)) continue;
    std::size_t depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
    // The bonus puts the wanted drive ahead of ordinary depths. With A at /d and B at /d/x, a
    // start in /d/x/y compares 2 with 3 and picks B, current directory \Y; if A is wanted, 1002
    // beats 3 and A gets \X\Y.
    if (kDriveLetters[i] == wanted_drive) depth += 1000;
    if (found < 0 || depth > found_depth) {
      found = i;
      found_depth = depth;
    }
  }
  if (found >= 0) {
    current_drive_ = kDriveLetters[found];
    fs::path relative = cwd.lexically_relative(Canonical(drives_[found]));
    std::string dos;
    for (const auto& part : relative) {
      // A working directory equal to the drive folder gives a relative path of ".", which leaves
      // dos empty and so means the root.
      if (part == ".") continue;
      dos += '\\';
      dos += UpperAscii(part.string());
    }
    current_dir_[found] = dos.empty() ? std::string(1, '\\') : dos;
  } else if (!ec) {
    // Started in a folder that lies in no drive: it becomes the root of the
    // current drive (a viewer started in any folder that holds its files).
    int i = DriveIndex(wanted_drive);
    // Replaces whatever folder the drive had, for this process; ChildEnvironment then hands the
    // new folder on. The drive's current directory is already the root from the loop above.
    drives_[i] = cwd;
    drive_set_[i] = true;
    current_drive_ = wanted_drive;
  }

  // The other drives' current directories, as the parent program left them.
  for (int i = 0; i < 3; ++i) {
    // The current drive's directory was settled above from the host working directory, which takes
    // precedence over the variable.
    if (kDriveLetters[i] == current_drive_) continue;
    std::string name = std::string("FICHALIA_CWD_") + kDriveLetters[i];
    std::string dir = GetEnv(name.c_str());
    if (dir.empty()) continue;
    // parts starts empty, so the value is read from the root with or without a leading backslash.
    // A directory that is malformed or gone leaves that drive at its root.
    std::vector<std::string> parts;
    if (!ApplyComponents(dir, parts)) continue;
    auto resolved = ResolveParts(kDriveLetters[i], parts);
    if (resolved.ok() && resolved.value.exists && fs::is_directory(resolved.value.host, ec)) {
      current_dir_[i] = JoinDosDirectory(parts, parts.size());
    }
  }
}

std::optional<fs::path> Dos::DriveFolder(char drive) const {
  EnsureLoaded();
  int i = DriveIndex(drive);
  // The folder comes back as it was set; whether it exists at the moment is not checked.
  if (i < 0 || !drive_set_[i]) return std::nullopt;
  return drives_[i];
}

char Dos::CurrentDrive() const {
  EnsureLoaded();
  return current_drive_;
}

DosError Dos::SetCurrentDrive(char drive) {
  EnsureLoaded();
  int i = DriveIndex(drive);
  if (i < 0) return DosError::InvalidDrive;
  std::error_code ec;
  // Tested at each change, so a drive folder that has disappeared since loading is noticed and the
  // current drive stays as it was.
  if (!drive_set_[i] || !fs::is_directory(drives_[i], ec)) return DosError::DiskNotReady;
  // A current directory that vanished meanwhile falls back to the root.
  auto resolved = ResolveParts(kDriveLetters[i], SplitDosDirectory(current_dir_[i]));
  if (!resolved.ok() || !resolved.value.exists || !fs::is_directory(resolved.value.host, ec)) {
    current_dir_[i].assign(1, '\\');
  }
  current_drive_ = kDriveLetters[i];
  FollowHostDirectory();
  return DosError::None;
}

// A letter that is no drive here gives the root rather than an error.
std::string Dos::CurrentDirectory(char drive) const {
  EnsureLoaded();
  int i = DriveIndex(drive);
  return i < 0 ? std::string(1, '\\') : current_dir_[i];
}

// Changes the directory of the drive named in the path without making that drive current. With C
// current, A:\DATA changes only what A: refers to, and the host working directory stays put.
DosError Dos::ChangeDirectory(std::string_view path) {
  EnsureLoaded();
  auto resolved = Resolve(path);
  if (!resolved.ok()) return resolved.error;
  std::error_code ec;
  if (!resolved.value.exists || !fs::is_directory(resolved.value.host, ec)) {
    return DosError::PathNotFound;
  }
  int i = DriveIndex(resolved.value.drive);
  // Drops the drive and colon: A:\DATA is stored as \DATA.
  current_dir_[i] = resolved.value.dos_path.substr(2);
  if (resolved.value.drive == current_drive_) FollowHostDirectory();
  return DosError::None;
}

std::string Dos::CurrentPathText() const {
  EnsureLoaded();
  return std::string(1, current_drive_) + ":" + current_dir_[DriveIndex(current_drive_)];
}

// Brings the working directory of the process in line with the current DOS directory. It reads
// current_drive_ and current_dir_, so callers must update those first.
void Dos::FollowHostDirectory() {
  if (!follow_host_cwd_) return;
  auto host = CurrentHostDirectory();
  if (host.ok()) {
    // Best effort: a launched program gets its folder explicitly anyway.
    [[maybe_unused]] int rc = ::chdir(host.value.c_str());
  }
}

// Resolved anew at each call, so a folder removed from the host meanwhile gives an error and not a
// stale path.
DosResult<fs::path> Dos::CurrentHostDirectory() const {
  EnsureLoaded();
  auto resolved =
      ResolveParts(current_drive_, SplitDosDirectory(current_dir_[DriveIndex(current_drive_)]));
  if (!resolved.ok()) return {{}, resolved.error};
  std::error_code ec;
  if (!resolved.value.exists || !fs::is_directory(resolved.value.host, ec)) {
    return {{}, DosError::PathNotFound};
  }
  return {resolved.value.host, DosError::None};
}

// Produces the variables that LoadFromEnvironment reads, as NAME=value strings, so that a program
// started with them finds the same drives and directories. An unset drive gets no folder entry but
// still its current directory. The rest of the environment is not included.
std::vector<std::string> Dos::ChildEnvironment() const {
  EnsureLoaded();
  std::vector<std::string> out;
  for (int i = 0; i < 3; ++i) {
    std::string letter(1, kDriveLetters[i]);
    if (drive_set_[i]) out.push_back("FICHALIA_DRIVE_" + letter + "=" + drives_[i].string());
    out.push_back("FICHALIA_CWD_" + letter + "=" + current_dir_[i]);
  }
  out.push_back(std::string("FICHALIA_CWD_DRIVE=") + current_drive_);
  return out;
}

// --- Paths ---------------------------------------------------------------------

DosResult<ResolvedPath> Dos::Resolve(std::string_view dos_path) const {
  EnsureLoaded();
  // A NUL ends a DOS name.
  if (auto nul = dos_path.find('\0'); nul != std::string_view::npos) {
    dos_path = dos_path.substr(0, nul);
  }
  char drive = current_drive_;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    char letter = UpperAscii(dos_path[0]);
    // D to Z are well-formed drives that do not exist here; anything else before the colon, as in
    // 1:X, is a bad name.
    if (letter < 'A' || letter > 'Z') return {{}, DosError::BadFileName};
    if (DriveIndex(letter) < 0) return {{}, DosError::InvalidDrive};
    drive = letter;
    dos_path.remove_prefix(2);
  }
  bool absolute = !dos_path.empty() && (dos_path[0] == '\\' || dos_path[0] == '/');
  std::vector<std::string> parts;
  // Each drive has its own current directory, so A:FILE starts from that of A even while C is
  // current.
  if (!absolute) parts = SplitDosDirectory(current_dir_[DriveIndex(drive)]);
  if (!ApplyComponents(dos_path, parts)) return {{}, DosError::BadFileName};
  return ResolveParts(drive, parts);
}

// Walks the host folders one component at a time. Only the last component may be missing: for DATA
// and new.txt, with a folder Data and no such file, host ends in Data/NEW.TXT, exists is false and
// the call still succeeds, which is how files and folders get created.
DosResult<ResolvedPath> Dos::ResolveParts(char drive, const std::vector<std::string>& parts) const {
  int index = DriveIndex(drive);
  std::error_code ec;
  if (index < 0) return {{}, DosError::InvalidDrive};
  if (!drive_set_[index] || !fs::is_directory(drives_[index], ec)) {
    return {{}, DosError::DiskNotReady};
  }
  // Links in the drive folder's own path are resolved first; otherwise the canonical link targets
  // compared with it below would seem to lie outside the drive.
  const fs::path root = Canonical(drives_[index]);
  fs::path folder = root;
  ResolvedPath out;
  out.drive = UpperAscii(drive);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    auto entry = FindEntry(folder, parts[i]);
    if (!entry) {
      if (!last) return {{}, DosError::PathNotFound};
      // A new file or folder gets an upper-case name, as DOS makes them.
      out.host = folder / UpperAscii(parts[i]);
      out.exists = false;
      break;
    }
    fs::path next = folder / *entry;
    if (fs::is_symlink(next, ec)) {
      // A link may point anywhere inside its drive, never out of it. A link
      // whose target is missing is judged by where it would lead.
      fs::path target = Canonical(next);
      if (!IsInside(root, target)) return {{}, DosError::PathNotFound};
      // A link in mid-path is replaced by its target, which keeps folder canonical. A link in last
      // place stays as it is, so that Delete and Rename act on the link and not on what it points
      // to.
      if (!last) next = target;
    }
    if (!last) {
      if (!fs::is_directory(next, ec)) return {{}, DosError::PathNotFound};
      folder = next;
      continue;
    }
    out.host = next;
    out.exists = fs::exists(next, ec);
    if (!out.exists) {
      // A dangling link inside the drive: treat as missing, but never
      // create a file through it.
      return {{}, DosError::PathNotFound};
    }
  }
  // No components means the root of the drive, for which the loop above did nothing.
  if (parts.empty()) {
    out.host = root;
    out.exists = true;
  }
  // dos_path is in capitals throughout, while host keeps the spelling found on disk.
  out.dos_path = std::string(1, out.drive) + ":" + JoinDosDirectory(parts, parts.size());
  return {out, DosError::None};
}

// --- Files and folders -----------------------------------------------------------

namespace {

// Follows links, so attributes and sizes are those of the target.
DosError StatError(const fs::path& host, struct stat& st) {
  if (::stat(host.c_str(), &st) != 0) return ErrorFromErrno(errno);
  return DosError::None;
}

// The owner's write bit stands for the DOS read-only attribute, whoever runs the program.
bool ReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

}  // namespace

DosError Dos::Delete(std::string_view path) {
  auto resolved = Resolve(path);
  if (!resolved.ok()) return resolved.error;
  if (!resolved.value.exists) return DosError::FileNotFound;
  struct stat st {};
  // Looks at the entry itself: a link to a folder is not a directory here and is unlinked, leaving
  // the folder alone.
  if (::lstat(resolved.value.host.c_str(), &st) != 0) return ErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return DosError::PathFileAccessError;
  // DOS refuses to delete a read-only file; the host would not ask.
  if (!S_ISLNK(st.st_mode) && ReadOnly(st)) return DosError::PermissionDenied;
  if (::unlink(resolved.value.host.c_str()) != 0) return ErrorFromErrno(errno);
  return DosError::None;
}

DosError Dos::Rename(std::string_view from, std::string_view to) {
  auto source = Resolve(from);
  if (!source.ok()) return source.error;
  if (!source.value.exists) return DosError::FileNotFound;
  auto target = Resolve(to);
  if (!target.ok()) return target.error;
  if (target.value.drive != source.value.drive) return DosError::RenameAcrossDisks;
  fs::path target_host = target.value.host;
  if (target.value.exists) {
    if (target_host != source.value.host) return DosError::FileAlreadyExists;
    // The same entry under another spelling: a change of case only.
    target_host = target_host.parent_path() / UpperAscii(target_host.filename().string());
    // The name is in capitals already, so nothing is left to do. Renaming Data to data goes on and
    // gives DATA.
    if (target_host == source.value.host) return DosError::None;
  }
  // The flag makes the check and the rename one step, so a file that appears after Resolve is not
  // overwritten.
  if (::renameat2(AT_FDCWD, source.value.host.c_str(), AT_FDCWD, target_host.c_str(),
                  RENAME_NOREPLACE) != 0) {
    // Some file systems and kernels do not know the flag. There an lstat check, which sees
    // dangling links too, comes before a plain rename; if that fails, its errno is the one judged
    // below.
    if (errno == EINVAL || errno == ENOSYS) {
      struct stat st {};
      if (::lstat(target_host.c_str(), &st) == 0) return DosError::FileAlreadyExists;
      if (::rename(source.value.host.c_str(), target_host.c_str()) == 0) return DosError::None;
    }
    if (errno == EEXIST) return DosError::FileAlreadyExists;
    return ErrorFromErrno(errno);
  }
  return DosError::None;
}

// Resolve has already required the parent folder to exist, so one level is made at most, under a
// name in capitals.
DosError Dos::MakeDirectory(std::string_view path) {
  auto resolved = Resolve(path);
  if (!resolved.ok()) return resolved.error;
  if (resolved.value.exists) return DosError::PathFileAccessError;
  if (::mkdir(resolved.value.host.c_str(), 0777) != 0) {
    // Something took the name after Resolve looked; the answer is the same as if it had been there
    // before.
    if (errno == EEXIST) return DosError::PathFileAccessError;
    return ErrorFromErrno(errno);
  }
  return DosError::None;
}

DosError Dos::RemoveDirectory(std::string_view path) {
  auto resolved = Resolve(path);
  if (!resolved.ok()) return resolved.error;
  if (!resolved.value.exists) return DosError::PathNotFound;
  struct stat st {};
  if (::lstat(resolved.value.host.c_str(), &st) != 0) return ErrorFromErrno(errno);
  // To lstat a link to a folder is not a directory, so it is not removed here.
  if (!S_ISDIR(st.st_mode)) return DosError::PathNotFound;
  // Neither a drive's root nor a drive's current directory can go.
  const std::string dos_dir = resolved.value.dos_path.substr(2);
  if (dos_dir == "\\") return DosError::PathFileAccessError;
  int drive = DriveIndex(resolved.value.drive);
  const std::string& current = current_dir_[drive];
  // The added backslash compares whole names: a current directory of \DATA\OLD protects \DATA, but
  // \DATA2 does not. The directory checked is that of the drive in the path, current or not.
  if (current == dos_dir || current.starts_with(dos_dir + "\\")) {
    return DosError::PathFileAccessError;
  }
  if (::rmdir(resolved.value.host.c_str()) != 0) {
    if (errno == ENOTEMPTY || errno == EEXIST || errno == EBUSY) {
      return DosError::PathFileAccessError;
    }
    return ErrorFromErrno(errno);
  }
  return DosError::None;
}

DosResult<Dos::Attributes> Dos::GetAttributes(std::string_view path) const {
  auto resolved = Resolve(path);
  if (!resolved.ok()) return {{}, resolved.error};
  if (!resolved.value.exists) return {{}, DosError::FileNotFound};
  struct stat st {};
  if (DosError e = StatError(resolved.value.host, st); e != DosError::None) return {{}, e};
  return {Attributes{S_ISDIR(st.st_mode), ReadOnly(st)}, DosError::None};
}

DosResult<std::vector<DirEntry>> Dos::ListDirectory(std::string_view path) const {
  auto resolved = Resolve(path);
  if (!resolved.ok()) return {{}, resolved.error};
  std::error_code ec;
  if (!resolved.value.exists || !fs::is_directory(resolved.value.host, ec)) {
    return {{}, DosError::PathNotFound};
  }
  const fs::path root = Canonical(drives_[DriveIndex(resolved.value.drive)]);
  DIR* dir = ::opendir(resolved.value.host.c_str());
  if (dir == nullptr) return {{}, ErrorFromErrno(errno)};
  std::vector<DirEntry> entries;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    fs::path host = resolved.value.host / name;
    // Links that lead out of the drive are not part of it.
    if (fs::is_symlink(host, ec) && !IsInside(root, Canonical(host))) continue;
    struct stat st {};
    // A dangling link, or an entry that vanished since readdir, is left out and the listing goes
    // on.
    if (::stat(host.c_str(), &st) != 0) continue;
    DirEntry out;
    out.name = name;
    out.directory = S_ISDIR(st.st_mode);
    out.size = out.directory ? 0 : static_cast<std::uintmax_t>(st.st_size);
    out.stamp = ToDosTime(st.st_mtime);
    entries.push_back(std::move(out));
  }
  ::closedir(dir);
  // Sorts by byte value, so capitals come before small letters.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return {std::move(entries), DosError::None};
}

DosResult<std::uintmax_t> Dos::FileSize(std::string_view path) const {
  auto resolved = Resolve(path);
  if (!resolved.ok()) return {0, resolved.error};
  if (!resolved.value.exists) return {0, DosError::FileNotFound};
  struct stat st {};
  if (DosError e = StatError(resolved.value.host, st); e != DosError::None) return {0, e};
  if (S_ISDIR(st.st_mode)) return {0, DosError::PathFileAccessError};
  return {static_cast<std::uintmax_t>(st.st_size), DosError::None};
}

// --- Open files --------------------------------------------------------------------

DosFile::~DosFile() {
  // A closed or moved-from object holds -1 and has nothing to release. A failure of close is lost
  // here; Close reports it.
  if (fd_ >= 0) {
    ::close(fd_);
    Unregister(this);
  }
}

// The registry entry moves along with the descriptor, as it records an address. The -1 left in
// other keeps its destructor from closing the descriptor now held here.
DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_) {
  if (fd_ >= 0) {
    Unregister(&other);
    Register(this);
  }
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test a self-move would close the very descriptor it should keep.
  if (this == &other) return *this;
  if (fd_ >= 0) {
    ::close(fd_);
    Unregister(this);
  }
  fd_ = other.fd_;
  if (fd_ >= 0) {
    Unregister(&other);
    Register(this);
  }
  other.fd_ = -1;
  return *this;
}

DosResult<DosFile> DosFile::Open(std::string_view dos_path, OpenMode mode) {
  auto resolved = Dos::Get().Resolve(dos_path);
  if (!resolved.ok()) return {DosFile{}, resolved.error};
  // Create and Append go on with a missing file, under the host path in capitals that Resolve
  // supplied.
  if (!resolved.value.exists && (mode == OpenMode::Read || mode == OpenMode::ReadWrite)) {
    return {DosFile{}, DosError::FileNotFound};
  }
  // O_CLOEXEC keeps the descriptor from passing to programs started later, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case OpenMode::Read:
      flags |= O_RDONLY;
      break;
    case OpenMode::Create:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case OpenMode::Append:
      // Opened for reading as well, and placed at the end once, below. O_APPEND is not set, so
      // after a Seek writes go to the new position.
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenMode::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  struct stat st {};
  // These checks come before open because opening can already have effects: O_TRUNC empties the
  // file, and a named pipe can block.
  if (resolved.value.exists && ::stat(resolved.value.host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {DosFile{}, DosError::PathFileAccessError};
    if (!S_ISREG(st.st_mode)) return {DosFile{}, DosError::DeviceUnavailable};
    // A read-only file is read-only for everyone, as DOS keeps it.
    if (mode != OpenMode::Read && ReadOnly(st)) return {DosFile{}, DosError::PermissionDenied};
  }
  int fd = ::open(resolved.value.host.c_str(), flags, 0666);
  if (fd < 0) {
    if (errno == EISDIR) return {DosFile{}, DosError::PathFileAccessError};
    return {DosFile{}, ErrorFromErrno(errno)};
  }
  if (mode == OpenMode::Append && ::lseek(fd, 0, SEEK_END) < 0) {
    DosError e = ErrorFromErrno(errno);
    ::close(fd);
    return {DosFile{}, e};
  }
  DosResult<DosFile> out;
  out.value.fd_ = fd;
  // Registers the address inside the local result; if returning it moves the object, the move
  // constructor corrects the entry.
  Register(&out.value);
  return out;
}

// Goes through the descriptor's /proc entry, so it works even if the file has been renamed since.
// Unlike dup, this gives a separate read position, starting at 0.
DosResult<DosFile> DosFile::OpenAgain() const {
  if (fd_ < 0) return {DosFile{}, DosError::BadFileMode};
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  int fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {DosFile{}, ErrorFromErrno(errno)};
  DosResult<DosFile> out;
  out.value.fd_ = fd;
  Register(&out.value);
  return out;
}

DosResult<std::size_t> DosFile::Read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0) return {0, DosError::BadFileMode};
  // Reads until the buffer is full or the file ends, so a smaller count without an error means end
  // of file. On an error the count still tells how many bytes arrived.
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EBADF) return {done, DosError::BadFileMode};
      return {done, ErrorFromErrno(errno)};
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return {done, DosError::None};
}

DosError DosFile::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return DosError::BadFileMode;
  // Success means that all the bytes were written. On an error some may be in the file already,
  // and the position has moved past them.
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EBADF) return DosError::BadFileMode;
      return ErrorFromErrno(errno);
    }
    // Without this a write that makes no progress would repeat forever.
    if (n == 0) return DosError::DiskFull;
    done += static_cast<std::size_t>(n);
  }
  return DosError::None;
}

DosError DosFile::Write(std::string_view bytes) {
  return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()));
}

// whence is passed on to lseek. A position before the start gives IllegalFunctionCall; one past
// the end is accepted, and the file grows only when something is written there.
DosResult<std::uint64_t> DosFile::Seek(std::int64_t offset, int whence) {
  if (fd_ < 0) return {0, DosError::BadFileMode};
  off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (at < 0) return {0, errno == EINVAL ? DosError::IllegalFunctionCall : ErrorFromErrno(errno)};
  return {static_cast<std::uint64_t>(at), DosError::None};
}

DosResult<std::uint64_t> DosFile::Size() const {
  if (fd_ < 0) return {0, DosError::BadFileMode};
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return {0, ErrorFromErrno(errno)};
  return {static_cast<std::uint64_t>(st.st_size), DosError::None};
}

DosError DosFile::Truncate(std::uint64_t length) {
  if (fd_ < 0) return DosError::BadFileMode;
  // The file position stays where it was, even beyond the new end. A length greater than the size
  // extends the file with zero bytes.
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    return errno == EBADF || errno == EINVAL ? DosError::BadFileMode : ErrorFromErrno(errno);
  }
  return DosError::None;
}

DosError DosFile::Sync() {
  if (fd_ < 0) return DosError::BadFileMode;
  // EINVAL and EROFS mean that the file does not support syncing, which counts as success.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return ErrorFromErrno(errno);
  return DosError::None;
}

DosResult<DosFileTime> DosFile::GetTime() const {
  if (fd_ < 0) return {{}, DosError::BadFileMode};
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return {{}, ErrorFromErrno(errno)};
  return {ToDosTime(st.st_mtime), DosError::None};
}

DosError DosFile::SetTime(DosFileTime stamp) {
  if (fd_ < 0) return DosError::BadFileMode;
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is; only the modification time, which GetTime reads, is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = FromDosTime(stamp);
  times[1].tv_nsec = 0;
  if (::futimens(fd_, times) != 0) return ErrorFromErrno(errno);
  return DosError::None;
}

DosError DosFile::Close() {
  if (fd_ < 0) return DosError::BadFileMode;
  // The object lets go of the descriptor even when close fails, since Linux has released the
  // number by then and a second close could hit another file. errno is saved first because
  // Unregister might change it.
  int rc = ::close(fd_);
  int saved = errno;
  fd_ = -1;
  Unregister(this);
  if (rc != 0 && saved != EINTR) return ErrorFromErrno(saved);
  return DosError::None;
}

void CloseAllFiles() {
  // Works on a copy, because Close removes its file from the list being walked. The objects
  // themselves live on, and later operations on them answer BadFileMode.
  auto files = OpenFiles();
  for (DosFile* file : files) file->Close();
  OpenFiles().clear();
}

}  // namespace fx
