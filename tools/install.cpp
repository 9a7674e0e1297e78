/*
 * Builds the C:\FICHALIA folder through the DOS layer and picks the host folders that stand for
 * drives A:, B: and C:. The drives must be configured in Dos::Get() before InstallFichalia
 * resolves paths on them, which UseDriveFoldersFromEnvironment does. The helpers hand back a
 * problem as text, empty for success, and the first problem ends the installation with the earlier
 * steps left in place. A repeat run replaces programs but keeps an existing DRIVER.HUT and
 * existing count files.
 */
#include "tools/install.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "catalogue/catalogue.h"
#include "platform/dos.h"
#include "platform/dos_error.h"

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

constexpr fs::perms kProgramFile = fs::perms::owner_all;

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

// A drive folder that does not exist yet is made private to the user.
std::string MakeDriveFolder(char drive) {
  const auto folder = Dos::Get().DriveFolder(drive);
  if (!folder) return std::string("no folder is configured for drive ") + drive + ":";
  std::error_code error;
  // An existing folder keeps the permissions it has. A failed lookup also gives false and leads on
  // to the attempt to create the folder.
  if (fs::is_directory(*folder, error)) return {};
  if (!MakePrivateFolders(*folder)) return "cannot create " + folder->string();
  return {};
}

// Copies an executable in beside the old one and renames it over it, so a
// copy of the program that is running keeps working and a failed copy leaves
// the old one in place.
std::string CopyProgram(const fs::path& source, std::string_view dos_name) {
  const auto target = Dos::Get().Resolve(InFolder(dos_name));
  if (!target.ok()) return DosFailure("cannot place", InFolder(dos_name), target.error);
  // The temporary file lies in the target's own folder, so the rename stays a plain replacement
  // within one directory.
  fs::path temporary = target.value.host;
  temporary += ".new";
  std::error_code error;
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
  // The mode is set before the rename, so the program never stands under its final name without
  // it.
  if (!error) fs::permissions(temporary, kProgramFile, error);
  if (!error) fs::rename(temporary, target.value.host, error);
  if (error) {
    // A separate error code keeps the cleanup from overwriting the reason reported below.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot install " + source.string() + " as " + InFolder(dos_name) + ": " +
           error.message();
  }
  return {};
}

// Writes a file that is not there yet; an existing one stays as it is.
std::string WriteIfMissing(std::string_view dos_name, std::string_view content) {
  const std::string dos_path = InFolder(dos_name);
  const auto where = Dos::Get().Resolve(dos_path);
  if (!where.ok()) return DosFailure("cannot place", dos_path, where.error);
  if (where.value.exists) return {};
  auto file = DosFile::Open(dos_path, OpenMode::Create);
  if (!file.ok()) return DosFailure("cannot create", dos_path, file.error);
  DosError error = file.value.Write(content);
  // The file is closed even after a failed write. The write error wins, and a close error counts
  // only when the write succeeded.
  const DosError close_error = file.value.Close();
  if (error == DosError::None) error = close_error;
  if (error != DosError::None) {
    // A partly written file has to go, or the next run would find it existing and keep it.
    Dos::Get().Delete(dos_path);
    return DosFailure("cannot write", dos_path, error);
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
  // A relative XDG_DATA_HOME is ignored and HOME is used instead.
  if (const std::string data_home = Setting("XDG_DATA_HOME");
      !data_home.empty() && fs::path(data_home).is_absolute()) {
    base = fs::path(data_home) / "fichalia";
  } else if (const std::string home = Setting("HOME"); !home.empty()) {
    base = fs::path(home) / ".local" / "share" / "fichalia";
  }
  std::array<fs::path, 3> folders;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const char letter = static_cast<char>('A' + i);
    const std::string named = Setting((std::string("FICHALIA_DRIVE_") + letter).c_str());
    std::error_code error;
    if (!named.empty()) {
      // A relative folder is fixed against the current directory now, so a later change of
      // directory does not move the drive.
      folders[i] = fs::absolute(named, error);
      if (error) return "FICHALIA_DRIVE_" + std::string(1, letter) + ": " + error.message();
    } else if (!base.empty()) {
      folders[i] = base / std::string(1, letter);
    } else {
      return std::string("no folder for drive ") + letter + ": set FICHALIA_DRIVE_" + letter +
             " or HOME";
    }
  }
  // Reached only with all three folders known, so a failure above leaves the DOS layer's
  // configuration as it was.
  Dos::Get().Configure(folders[0], folders[1], folders[2]);
  return {};
}

std::span<const std::string_view> InstalledProgramNames() { return kProgramNames; }

InstallResult InstallFichalia(const fs::path& bin_folder) {
  const fs::path fxmain = bin_folder / "fxmain";
  std::error_code error;
  // Checked before anything is created, so a wrong bin_folder leaves no trace on the drives.
  if (!fs::is_regular_file(fxmain, error)) {
    return Failure("no fxmain program in " + bin_folder.string());
  }
  for (char drive : {'C', 'A', 'B'}) {
    if (std::string problem = MakeDriveFolder(drive); !problem.empty()) return Failure(problem);
  }

  Dos& dos = Dos::Get();
  const auto folder = dos.Resolve(kInstallFolder);
  if (!folder.ok()) return Failure(DosFailure("cannot reach", kInstallFolder, folder.error));
  if (!folder.value.exists) {
    if (DosError made = dos.MakeDirectory(kInstallFolder); made != DosError::None) {
      return Failure(DosFailure("cannot create", kInstallFolder, made));
    }
  }

  if (std::string problem = CopyProgram(fxmain, "FXMAIN.EXE"); !problem.empty()) {
    return Failure(problem);
  }
  for (std::string_view name : kProgramNames) {
    const fs::path source = bin_folder / Lower(name);
    // A program that was not built is skipped without an error, and an .IMP installed earlier
    // stays. Otherwise qdsklst, for example, becomes QDSKLST.IMP.
    if (!fs::is_regular_file(source, error)) continue;
    const std::string stored = std::string(name) + ".IMP";
    if (std::string problem = CopyProgram(source, stored); !problem.empty()) {
      return Failure(problem);
    }
    // A NAME.EXE left by a run that was cut short would make the next
    // launch's rename fail and run the old copy.
    const std::string running = InFolder(std::string(name) + ".EXE");
    // The leftover is removed only after the new .IMP is in place, so a failed copy does not cost
    // the old program.
    if (const auto leftover = dos.Resolve(running); leftover.ok() && leftover.value.exists) {
      if (DosError removed = dos.Delete(running); removed != DosError::None) {
        return Failure(DosFailure("cannot remove", running, removed));
      }
    }
  }

  std::string driver;
  for (std::string_view item : kDriverItems) driver += TextLine(item);
  if (std::string problem = WriteIfMissing("DRIVER.HUT", driver); !problem.empty()) {
    return Failure(problem);
  }
  for (const Catalogue& catalogue : Catalogues()) {
    // A new catalogue starts with a count of zero, while an existing count must survive because
    // the data files are kept too.
    if (std::string problem = WriteIfMissing(catalogue.count_file, NumberLine(0));
        !problem.empty()) {
      return Failure(problem);
    }
  }
  return {true, {}};
}

}  // namespace fx
