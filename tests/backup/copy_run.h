// A run of BACKUP or RESTORE in-process on the test machine: files written
// into the drive folders with known dates, the commands handed to DOS
// recorded (and run by the built-in interpreter), the screens kept.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backup/backup.h"
#include "catalogue/catalogue.h"
#include "platform/command.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "tests/support/files.h"

namespace fx::testing_backup {

namespace fs = std::filesystem;

inline const std::string kEnter = "\r";
inline const std::string kDown = "\x1b[B";
inline const std::string kLeft = "\x1b[D";
inline const std::string kRight = "\x1b[C";
inline const std::string kF1 = "\x1bOP";     // 0, then scan code 59 (';')
inline const std::string kDel = "\x1b[3~";   // 0, then scan code 83 ('S')
inline const std::string kPgDn = "\x1b[6~";  // 0, then scan code 81 ('Q')
inline const std::string kF7 = "\x1b[18~";   // 0, then scan code 65 ('A')

// The menu keys that choose catalogue 1..4 (the bar moved down, Enter).
inline std::string MenuItem(int item) {
  std::string keys;
  for (int i = 1; i < item; ++i) keys += kDown;
  return keys + kEnter;
}
inline const std::string kLeave = "s";  // the exit item's hot letter

// The keys of one whole operation from the menu: the catalogue, the drive,
// yes, a key at the insert prompt.
inline std::string OperationKeys(int item, char drive) {
  return MenuItem(item) + std::string(1, drive) + "s" + "x";
}
// The index of the screen at which the menu waits again after the whole
// operation of OperationKeys (a screen per key read: the menu keys, the
// three answers).
inline std::size_t MenuAfterOperation(int item) { return static_cast<std::size_t>(item) + 3; }

// Attributes of printed text on black.
inline constexpr unsigned kMessageAttr = 0x0B;
inline constexpr unsigned kErrorAttr = 0x86;  // brown, blinking
inline constexpr unsigned kBarAttr = 0x04;
inline constexpr unsigned kPercentAttr = 0x09;

// A file's modification time, seconds since 1970.
inline std::int64_t ModifiedAt(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return st.st_mtime;
}

inline void SetModifiedAt(const fs::path& path, std::int64_t seconds) {
  struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// An even number of seconds, which a DOS file stamp keeps exactly.
inline std::int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

using test::ReadWholeFile;
using test::WriteWholeFile;

// The names in a folder, sorted.
inline std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Copies a folder's tree into another, keeping the files' dates.
inline void CopyTree(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
      SetModifiedAt(target, ModifiedAt(entry.path()));
    }
  }
}

inline std::string AllText(const Screen& screen) {
  std::string all;
  for (const std::string& row : screen.rows) all += row + "\n";
  return all;
}

// Characters of a UTF-8 text.
inline int Length(std::string_view utf8) { return static_cast<int>(Utf8ToCp437(utf8).size()); }

// The text stands at (row, column), every cell in `attr`.
inline ::testing::AssertionResult TextAt(const Screen& screen, int row, int column,
                                         std::string_view text, unsigned attr) {
  const int length = Length(text);
  const std::string shown = screen.Text(row, column, length);
  if (shown != text) {
    return ::testing::AssertionFailure() << "at " << row << "," << column << ": \"" << shown
                                         << "\" instead of \"" << text << "\"";
  }
  for (int i = 0; i < length; ++i) {
    if (screen.Attr(row, column + i) != attr) {
      return ::testing::AssertionFailure()
             << "attribute " << std::hex << screen.Attr(row, column + i) << " at " << std::dec
             << row << "," << column + i << " in \"" << text << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// The inside of the messages box, row 44, is blank.
inline bool MessagesBoxBlank(const Screen& screen) {
  return screen.Text(43, 3, 74) == std::string(74, ' ') &&
         screen.Text(44, 3, 74) == std::string(74, ' ') &&
         screen.Text(45, 3, 74) == std::string(74, ' ') &&
         screen.Text(46, 3, 74) == std::string(74, ' ');
}

// The bar's inside, row 34 columns 8-54, is empty, and no percentage shows.
inline bool ProgressEmpty(const Screen& screen) {
  return screen.Text(34, 8, 47) == std::string(47, ' ') &&
         screen.Text(34, 58, 12) == std::string(12, ' ');
}

inline std::string Blocks(int n) {
  std::string bar;
  for (int i = 0; i < n; ++i) bar += "▒";
  return bar;
}

// The fourteen installation files' stand-ins: a few records' worth of bytes
// that differ per catalogue, with a Ctrl-Z and bytes above 127 that a text
// copy would spoil.
inline std::string DataBytes(const Catalogue& catalogue, std::string_view tag = "") {
  std::string bytes;
  for (int i = 0; i < 3; ++i) {
    bytes += "\"" + std::string(catalogue.data_file) + " " + std::string(tag) + " " +
             std::to_string(i) + " \xA4\xA0\"\r\n";
  }
  return bytes + "\x1a\x00\xFF" + std::string(5000, 'x');
}

enum class Program { Backup, Restore };

class CopyRun {
 public:
  explicit CopyRun(std::string keys) : machine_(std::move(keys)) {}

  fs::path Folder(char drive) const { return machine_.DriveFolder(drive); }

  // Writes a file under a drive folder (relative host path), with a date.
  void Write(char drive, const fs::path& relative, std::string_view bytes,
             std::int64_t modified_at = 0) {
    const fs::path path = Folder(drive) / relative;
    fs::create_directories(path.parent_path());
    WriteWholeFile(path, bytes);
    if (modified_at != 0) SetModifiedAt(path, modified_at);
  }
  std::string Read(char drive, const fs::path& relative) const {
    return ReadWholeFile(Folder(drive) / relative);
  }
  bool Has(char drive, const fs::path& relative) const {
    return fs::exists(Folder(drive) / relative);
  }

  // The catalogues' files on C: with the given count (and data unless
  // data is false); returns nothing.
  void Install(const Catalogue& catalogue, std::string_view count, bool data = true,
               std::int64_t modified_at = 0) {
    Write('C', fs::path(installation_) / std::string(catalogue.count_file), count, modified_at);
    if (data) {
      Write('C', fs::path(installation_) / std::string(catalogue.data_file), DataBytes(catalogue),
            modified_at);
    }
  }

  // The installation directory below C:'s root ("" for the root itself).
  void SetInstallation(std::string folder) {
    installation_ = folder;
    fs::create_directories(Folder('C') / installation_);
  }
  fs::path Installation() const { return Folder('C') / installation_; }

  // Runs the program; returns the exit status. `during_command` sees the
  // screen when a command is handed over.
  int Run(Program program) {
    const int status =
        machine_.Run(program == Program::Backup ? "BACKUP" : "RESTORE", [this, program] {
          if (!installation_.empty()) Dos::Get().ChangeDirectory("C:\\" + installation_);
          SetFloppyCommandRunner([this](std::string_view command) {
            commands_.emplace_back(command);
            screens_at_commands_.push_back(machine_.Now());
            CommandInterpreter(command);
          });
          if (program == Program::Backup) {
            BackupMain();
          } else {
            RestoreMain();
          }
          clock_stopped_ = Pc().TickVector() == Pc().StartTickVector();
        });
    SetFloppyCommandRunner({});
    bells_ = static_cast<int>(Pc().BeepCount());
    current_drive_ = Dos::Get().CurrentDrive();
    current_directory_ = Dos::Get().CurrentDirectory('C');
    return status;
  }

  std::vector<Screen> Screens() const { return machine_.Screens(); }
  Screen Now() const { return machine_.Now(); }
  const std::vector<std::string>& commands() const { return commands_; }
  const std::vector<Screen>& screens_at_commands() const { return screens_at_commands_; }
  int bells() const { return bells_; }
  bool clock_stopped() const { return clock_stopped_; }
  char current_drive() const { return current_drive_; }
  const std::string& current_directory() const { return current_directory_; }

 private:
  TestMachine machine_;
  std::string installation_;
  std::vector<std::string> commands_;
  std::vector<Screen> screens_at_commands_;
  int bells_ = 0;
  bool clock_stopped_ = false;
  char current_drive_ = '?';
  std::string current_directory_;
};

}  // namespace fx::testing_backup
