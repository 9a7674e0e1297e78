// The installation: lays out C:\FICHALIA in drive C:'s folder from the
// program executables of a build, as the programs expect to find it.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fx {

// Every program of the system but FXMAIN, each installed as NAME.IMP from
// the executable whose name is NAME in lower case.
std::span<const std::string_view> InstalledProgramNames();

// The DOS folder of the installation.
inline constexpr std::string_view kInstallFolder = "C:\\FICHALIA";

// The three items of a fresh DRIVER.HUT: back to the installation after the
// DOS shell (items 1 and 2), and the removal of what is left of it, run from
// the root of C: (item 3).
inline constexpr std::string_view kDriverItems[3] = {"C:", "CD \\FICHALIA", "DELTREE /Y FICHALIA"};

// Points the DOS layer at the drive folders the programs will use:
// FICHALIA_DRIVE_A/B/C, else A, B and C under
// ${XDG_DATA_HOME:-$HOME/.local/share}/fichalia. Only those default folders
// are made where missing (mode 0700, their missing parents too); a folder
// the user named is never made: A: or B: without it has no disk, and C:
// without it is an error. Unlike a program, the installation does not take
// the folder it was started in for a drive. Returns what went wrong, or an
// empty text.
std::string UseDriveFoldersFromEnvironment();

struct InstallResult {
  bool ok = false;
  std::string error;  // what went wrong, for the user
};

// Makes the folder FICHALIA on C: (whose folder must exist), copies
// bin_folder/fxmain as FXMAIN.EXE and every other program present in
// bin_folder as NAME.IMP (replacing older copies and any NAME.EXE left by an
// interrupted run), and writes DRIVER.HUT and the four count files ("0" CR
// LF) where they are missing. Every file is written under a staged name
// (its host name plus ".FXNEW"), flushed and renamed into place, so that it
// appears whole or not at all; staged files that a killed run left are
// removed. An empty DRIVER.HUT is written anew, and an empty count file
// only when its catalogue's data file is missing or empty. Catalogue data
// files are never touched.
InstallResult InstallFichalia(const std::filesystem::path& bin_folder);

}  // namespace fx

namespace fx {

// Makes C:\FICHALIA the current directory and replaces this process with
// its FXMAIN.EXE, the drives and current directories handed on as every
// program of the system receives them. Returns only on failure, with the
// reason.
std::string StartInstalledFxmain();

}  // namespace fx
