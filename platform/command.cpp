/*
 * Runs DOS command lines: the commands of the table work through Dos, and a name outside it is
 * looked up as a COM or EXE file and started as a host process. ParseCommand splits a line into
 * name, tail and arguments; Execute then picks the drive change, the table entry or the program.
 * CommandInterpreter chooses between the program named by COMSPEC, the prompt loop and a single
 * command. The commands print their results and errors on the emulated screen instead of returning
 * them. They share the current drive and directories kept by Dos, and the tick handler, which
 * TickHandlerOut swaps while a command runs.
 */
#include "platform/command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/dos.h"
#include "platform/exec_list.h"
#include "platform/machine.h"
#include "platform/presenter.h"

// POSIX leaves the declaration of this variable to the program. ProgramEnvironment reads it to
// pass on the inherited entries.
extern char** environ;

namespace fx {

namespace fs = std::filesystem;

namespace {

// --- Text helpers ------------------------------------------------------------

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Changes ASCII letters alone, through Upper, so accented characters and other high bytes come out
// as they went in.
std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text, so it must not outlive that text. A string of
// blanks gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Ends a command name; the same characters separate parameters.
bool IsNameDelimiter(char c) { return IsBlank(c) || c == '/' || c == ',' || c == ';' || c == '='; }

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

// --- Screen output: the BIOS teletype, as DOS writes its console ----------------

void Say(std::string_view text) {
  Video& video = Pc().video();
  // The cast keeps bytes from 128 up as 128 to 255; a plain char may be signed and would turn them
  // negative.
  for (char ch : text) video.Teletype(static_cast<std::uint8_t>(ch));
}

void SayLine(std::string_view text) {
  Say(text);
  Say("\r\n");
}

// A key read without echo; extended keys are not answers.
int ReadAnswerKey() {
  // Key codes of 0 or less and from 256 up are dropped and the wait goes on, so a caller gets a
  // value from 1 to 255.
  for (;;) {
    int key = Pc().ReadKeyCode();
    if (key > 0 && key < 256) return key;
  }
}

// Reads keys until one of the letters (upper case) comes, echoes it and ends the line.
char AskLetter(std::string_view letters) {
  // The letters must be given in upper case, since the key is raised before the search. A key
  // outside the set is ignored without echo or beep.
  for (;;) {
    char key = Upper(static_cast<char>(ReadAnswerKey()));
    if (letters.find(key) != std::string_view::npos) {
      Say(std::string(1, key));
      Say("\r\n");
      return key;
    }
  }
}

// While the interpreter works, the program's tick handler is out: the one of
// the program's start is in place, and the program's comes back afterwards.
class TickHandlerOut {
 public:
  // The handler is saved in the initialiser, before the body replaces it. Objects of this class
  // may nest: an inner one saves the start handler and puts that same one back.
  TickHandlerOut() : saved_(Pc().TickVector()) { Pc().SetTickVector(Pc().StartTickVector()); }
  ~TickHandlerOut() { Pc().SetTickVector(saved_); }
  // A copy would restore the handler a second time, at the end of its own life, so copying is
  // ruled out.
  TickHandlerOut(const TickHandlerOut&) = delete;
  TickHandlerOut& operator=(const TickHandlerOut&) = delete;

 private:
  TickHandler saved_;
};

// --- Messages --------------------------------------------------------------------

char DriveOf(std::string_view path) {
  // A path without a drive letter belongs to the current drive. "b:\X" gives 'B'.
  if (path.size() >= 2 && path[1] == ':') return Upper(path[0]);
  return Dos::Get().CurrentDrive();
}

// The drive errors, which every command reports the same way. True when the
// error was one of them.
bool SayDriveError(DosError error, std::string_view path) {
  if (error == DosError::InvalidDrive) {
    SayLine("Invalid drive specification");
    return true;
  }
  if (error == DosError::DiskNotReady) {
    SayLine(std::string("Not ready reading drive ") + DriveOf(path));
    return true;
  }
  // Nothing has been printed at this point, so the caller must follow a false with a message of
  // its own.
  return false;
}

// --- Host programs -----------------------------------------------------------------

// The environment of a started program: this process's own, with the DOS
// layer's settings of the drives and current directories, and any `extra`
// entries, in place of any it has.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> env_text = Dos::Get().ChildEnvironment();
  env_text.insert(env_text.end(), extra.begin(), extra.end());
  // Compares names up to and including the '=', so an entry "PATHS=x" is not taken for "PATH=y".
  // The name of our own entry decides how much of the inherited one is compared.
  auto replaced = [&](std::string_view entry) {
    for (const auto& own : env_text) {
      auto eq = own.find('=');
      if (entry.substr(0, eq + 1) == std::string_view(own).substr(0, eq + 1)) return true;
    }
    return false;
  };
  std::vector<std::string> inherited;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (!replaced(*e)) inherited.emplace_back(*e);
  }
  // Inherited entries come first and ours after them. The names cannot clash, because the loop
  // above left out the inherited entries that ours replace.
  env_text.insert(env_text.begin(), inherited.begin(), inherited.end());
  return env_text;
}

// Starts a host program with an argument vector (never through a shell,
// never found on a search path), in the host folder of the current DOS
// directory, with the DOS layer's drives and directories in its environment,
// and waits for it. The terminal is handed over and the tick handler is out
// meanwhile. Returns the errno of a failed start, 0 once it ran.
int RunHostProgram(const fs::path& program, const std::vector<std::string>& arguments) {
  Dos& dos = Dos::Get();
  auto folder = dos.CurrentHostDirectory();
  // Checked before the pipe, the signals and the terminal are touched, so this early return has
  // nothing to undo.
  if (!folder.ok()) return ENOENT;

  std::vector<std::string> argv_text;
  // By convention the first argument is the program itself; the user's arguments follow from index
  // 1.
  argv_text.push_back(program.string());
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = ExecList(argv_text);

  Machine& pc = Pc();
  // The key bytes this program put back go to the child, and what the child
  // leaves unread comes back here when it ends.
  ChildKeyPlace key_place(pc.presenter().Input());
  const int key_place_fd = key_place.Fd();
  // The entry for the key place is added only when there is a descriptor to hand over. All strings
  // and vectors for the child are built before the fork, because allocating memory in the child is
  // not async-signal-safe.
  std::vector<std::string> env_text =
      key_place_fd >= 0 ? ProgramEnvironment({key_place.EnvironmentEntry()}) : ProgramEnvironment();
  std::vector<char*> envp = ExecList(env_text);
  const std::string folder_text = folder.value.string();

  // The child reports a failed start through this pipe. Both ends are close-on-exec, so a
  // successful execve closes the child's writing end and the parent reads end of file, while a
  // failed one leaves the end open for the errno to be written.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;

  // As system() does: the interrupt keys belong to the child while it runs.
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  // Set before the fork, so that there is no moment at which an interrupt key could end this
  // program while the child is already running. The old settings are kept for the child and for
  // the restore at the end.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  // Comes before the fork, so that the terminal is already handed over when the child starts.
  // EndChild below is reached whether or not the fork worked.
  pc.BeginChild();
  const pid_t pid = ::fork();
  // The child gets back the signal settings from before the parent began to ignore the interrupt
  // keys: an ignored signal stays ignored across execve, and the program would then not react to
  // Ctrl+C.
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    if (key_place_fd >= 0) ::fcntl(key_place_fd, F_SETFD, 0);
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    // The mask of blocked signals also survives execve, so it is emptied for the new program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    int error = 0;
    // The folder changes in the child, so this process keeps its own working directory. The DOS
    // current directory thus becomes the program's host directory.
    if (::chdir(folder_text.c_str()) != 0) {
      error = errno;
    } else {
      ::execve(argv[0], argv.data(), envp.data());
      error = errno;
    }
    // Reached only when chdir or execve failed. The _exit that follows skips the exit handlers and
    // stream buffers copied from the parent, which would otherwise run or be flushed twice.
    [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  // The parent has to close its own copy of the writing end before it reads. While that copy is
  // open the pipe never reports end of file, and the read below would wait forever after a
  // successful start.
  int start_error = 0;
  ::close(report[1]);
  if (pid < 0) {
    start_error = errno;
  } else {
    SetRunningChild(pid);
    int child_error = 0;
    ssize_t n;
    do {
      // Blocks until the child has either started the program (0 bytes) or failed to (one int). A
      // signal that interrupts the read just repeats it.
      n = ::read(report[0], &child_error, sizeof child_error);
    } while (n < 0 && errno == EINTR);
    // A complete int means that the start failed, with that errno. At end of file start_error
    // stays 0, and the program counts as having run.
    if (n == static_cast<ssize_t>(sizeof child_error)) start_error = child_error;
    int status = 0;
    // Waits for the program to end, again repeating after an interrupting signal. The exit status
    // is collected but not passed on: a program that ran and ended with an error still gives 0.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Cleared once the child has been collected, because the system may give its process number to
    // another process from then on.
    SetRunningChild(0);
  }
  ::close(report[0]);
  key_place.TakeBack();
  pc.EndChild();
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return start_error;
}

// Only these two extensions count, in either case: "edit.Com" does, "RUN.BAT" does not.
bool IsProgramExtension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext = UpperText(name.substr(dot + 1));
  return ext == "COM" || ext == "EXE";
}

// NAME.COM, then NAME.EXE (or the name itself when it carries one of these
// extensions), in the current directory or on the path typed.
std::optional<fs::path> FindProgram(std::string_view name) {
  // The extension is judged on the last part of the path alone, so a dot in a folder name
  // ("A.B\PROG") does not keep .COM and .EXE from being tried.
  std::string_view last = name;
  if (auto cut = last.find_last_of("\\/:"); cut != std::string_view::npos)
    last.remove_prefix(cut + 1);
  if (last.empty() || HasWildcard(name)) return std::nullopt;
  std::vector<std::string> candidates;
  if (last.find('.') != std::string_view::npos) {
    // A name with some other extension is refused here and not tried with .COM added: "NOTES.TXT"
    // is no program even if the file exists.
    if (!IsProgramExtension(last)) return std::nullopt;
    candidates.emplace_back(name);
  } else {
    // The order matters: where PROG.COM and PROG.EXE both exist, typing PROG starts the .COM file.
    candidates.push_back(std::string(name) + ".COM");
    candidates.push_back(std::string(name) + ".EXE");
  }
  for (const auto& candidate : candidates) {
    auto resolved = Dos::Get().Resolve(candidate);
    std::error_code ec;
    // A folder named like a program must not be started, hence the test for a regular file. A
    // failed candidate, whatever its error, just leads to the next one.
    if (resolved.ok() && resolved.value.exists && fs::is_regular_file(resolved.value.host, ec)) {
      return resolved.value.host;
    }
  }
  return std::nullopt;
}

void RunProgramCommand(const ParsedCommand& command) {
  auto program = FindProgram(command.name);
  if (!program) {
    SayLine("Bad command or file name");
    return;
  }
  int error = RunHostProgram(*program, command.args);
  // The host refused to start the file. Other start errors share the text below, among them the
  // ENOENT that RunHostProgram gives when the current directory cannot be found.
  if (error == EACCES || error == EPERM) {
    SayLine("Access denied");
  } else if (error != 0) {
    SayLine("Error in EXE file");
  }
}

// --- File name patterns ----------------------------------------------------------------

bool MatchPart(std::string_view pattern, std::string_view name) {
  // Matches one character per call, ignoring ASCII case. A used-up pattern fits only a used-up
  // name, so "AB" does not match "ABC".
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // Lets the star swallow 0, 1, 2 and more characters until the rest of the pattern fits. For
    // "*N" and "CON" the tries with 0 and 1 fail, and with 2 the remaining "N" matches.
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchPart(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (pattern[0] == '?') {
    // '?' stands for one character, or none at the end of a name.
    if (name.empty()) return MatchPart(pattern.substr(1), name);
    return MatchPart(pattern.substr(1), name.substr(1));
  }
  return !name.empty() && Upper(pattern[0]) == Upper(name[0]) &&
         MatchPart(pattern.substr(1), name.substr(1));
}

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  // The last dot divides the name: "A.B.C" gives "A.B" and "C". A name that starts with its only
  // dot, such as ".." seen from its first one, is not cut there.
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// DOS patterns: base name and extension matched apart ("*.CON", "*.*").
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Needed because the general rule treats a missing extension as an empty one: without this line
  // "*" would match "README" but not "README.TXT".
  if (pattern == "*" || pattern == "*.*") return true;
  auto [pattern_base, pattern_ext] = SplitExtension(pattern);
  auto [name_base, name_ext] = SplitExtension(name);
  return MatchPart(pattern_base, name_base) && MatchPart(pattern_ext, name_ext);
}

// Splits "DIR\*.CON" into its folder ("DIR", "" for the current one) and pattern.
std::pair<std::string, std::string> SplitPattern(std::string_view path) {
  auto cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    // "B:*.CON" has no backslash but still names a drive: it gives "B:" and "*.CON".
    if (path.size() >= 2 && path[1] == ':') {
      return {std::string(path.substr(0, 2)), std::string(path.substr(2))};
    }
    return {std::string(), std::string(path)};
  }
  // The separator stays with the folder, so "DIR\*.CON" gives "DIR\". This keeps the root apart
  // from the current folder: "\X" gives "\" and not an empty text.
  std::string folder(path.substr(0, cut + 1));
  return {folder, std::string(path.substr(cut + 1))};
}

// Puts SplitPattern's halves together again without doubling the separator. After "B:" none is
// added, since "B:\X" would mean the root and not that drive's current directory.
std::string JoinDos(const std::string& folder, std::string_view name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/' || folder.back() == ':') {
    return folder + std::string(name);
  }
  return folder + "\\" + std::string(name);
}

// --- The commands ----------------------------------------------------------------

bool Need(const ParsedCommand& command, std::size_t minimum, std::size_t maximum) {
  // Switches count as parameters here, because the check runs on the unfiltered arguments.
  // Commands that accept switches use WithoutSwitches and do their own counting.
  if (command.args.size() < minimum) {
    SayLine("Required parameter missing");
    return false;
  }
  if (command.args.size() > maximum) {
    SayLine("Too many parameters");
    return false;
  }
  return true;
}

std::vector<std::string> WithoutSwitches(const std::vector<std::string>& args,
                                         std::string* switches = nullptr) {
  std::vector<std::string> out;
  for (const auto& arg : args) {
    if (!arg.empty() && arg[0] == '/') {
      // The switches are joined in upper case into one text, such as "/Y/W", for the caller to
      // search. With a null pointer they are dropped, so DEL, DIR and COPY accept them without
      // effect.
      if (switches != nullptr) *switches += UpperText(arg);
    } else {
      out.push_back(arg);
    }
  }
  return out;
}

void CommandCls(const ParsedCommand&) { Pc().video().ClearScreen(); }

void CommandMode(const ParsedCommand& command) {
  if (!Need(command, 1, 1)) return;
  const std::string mode = UpperText(command.args[0]);
  // The three names lead to the same 80x25 text mode; there is no separate black and white one
  // here.
  if (mode == "CO80" || mode == "80" || mode == "BW80") {
    Pc().video().SetMode(VideoMode::Text80x25);
  } else {
    SayLine("Invalid parameter - " + command.args[0]);
  }
}

void CommandRename(const ParsedCommand& command) {
  if (!Need(command, 2, 2)) return;
  const std::string& from = command.args[0];
  const std::string& to = command.args[1];
  // The new name stays in the old one's folder: no drive or path of its own.
  if (to.find_first_of("\\/:") != std::string::npos) {
    SayLine("Invalid parameter");
    return;
  }
  auto [folder, name] = SplitPattern(from);
  // The old path goes in whole and the new name is joined to the old one's folder: REN A:\DIR\X Y
  // asks for A:\DIR\Y.
  DosError error = Dos::Get().Rename(from, JoinDos(folder, to));
  if (error == DosError::None) return;
  if (!SayDriveError(error, from)) SayLine("Duplicate file name or file not found");
}

// Drive errors get their own text first; of the rest, two mean a refusal, and whatever remains is
// told as a missing file. Callers must have a real error in hand, as None would print "File not
// found" too.
void SayFileError(DosError error, std::string_view path) {
  if (SayDriveError(error, path)) return;
  if (error == DosError::PermissionDenied || error == DosError::PathFileAccessError) {
    SayLine("Access denied");
  } else {
    SayLine("File not found");
  }
}

void CommandDelete(const ParsedCommand& command) {
  auto args = WithoutSwitches(command.args);
  if (args.empty()) {
    SayLine("Required parameter missing");
    return;
  }
  if (args.size() > 1) {
    SayLine("Too many parameters");
    return;
  }
  Dos& dos = Dos::Get();
  std::string path = args[0];
  if (!HasWildcard(path)) {
    // A plain name is deleted at once, without a question. If it turns out to be a folder, the
    // path becomes a pattern and goes on to the listing below.
    auto attributes = dos.GetAttributes(path);
    if (!attributes.ok()) {
      SayFileError(attributes.error, path);
      return;
    }
    if (!attributes.value.directory) {
      if (DosError error = dos.Delete(path); error != DosError::None) SayFileError(error, path);
      return;
    }
    path = JoinDos(path, "*.*");  // DEL of a folder empties it
  }
  auto [folder, pattern] = SplitPattern(path);
  // An empty folder means that the pattern had no path, so "." stands in for the listing. The
  // deletions still join to the empty folder and use the bare name.
  auto listing = dos.ListDirectory(folder.empty() ? std::string(".") : folder);
  if (!listing.ok()) {
    SayFileError(listing.error, path);
    return;
  }
  // The question comes only for the patterns that take in the whole folder, which includes a
  // folder given by name. "*.CON" deletes without asking.
  if (pattern == "*.*" || pattern == "*") {
    SayLine("All files in directory will be deleted!");
    Say("Are you sure (Y/N)?");
    if (AskLetter("YN") != 'Y') return;
  }
  bool any = false;
  DosError failure = DosError::None;
  for (const auto& entry : listing.value) {
    // Subfolders are passed over, so DEL removes files alone and leaves the tree below as it is.
    if (entry.directory || !MatchesPattern(pattern, entry.name)) continue;
    any = true;
    if (DosError error = dos.Delete(JoinDos(folder, entry.name)); error != DosError::None) {
      // One failed file does not stop the others. The last failure is kept and reported once after
      // the loop, instead of a message for each file.
      failure = error;
    }
  }
  if (!any) {
    SayLine("File not found");
  } else if (failure != DosError::None) {
    SayFileError(failure, path);
  }
}

void CommandChangeDirectory(const ParsedCommand& command) {
  if (!Need(command, 0, 1)) return;
  Dos& dos = Dos::Get();
  if (command.args.empty()) {
    SayLine(dos.CurrentPathText());
    return;
  }
  const std::string& path = command.args[0];
  if (path.size() == 2 && path[1] == ':') {
    // "CD A:" shows that drive's current directory.
    const char drive = Upper(path[0]);
    // Checked here because CurrentDirectory is asked for the drive directly and returns a path,
    // not an error that could be reported.
    if (drive < 'A' || drive > 'C') {
      SayLine("Invalid drive specification");
    } else {
      SayLine(std::string(1, drive) + ":" + dos.CurrentDirectory(drive));
    }
    return;
  }
  DosError error = dos.ChangeDirectory(path);
  if (error == DosError::None) return;
  if (!SayDriveError(error, path)) SayLine("Invalid directory");
}

void CommandMakeDirectory(const ParsedCommand& command) {
  if (!Need(command, 1, 1)) return;
  DosError error = Dos::Get().MakeDirectory(command.args[0]);
  if (error == DosError::None) return;
  if (!SayDriveError(error, command.args[0])) SayLine("Unable to create directory");
}

void CommandRemoveDirectory(const ParsedCommand& command) {
  if (!Need(command, 1, 1)) return;
  DosError error = Dos::Get().RemoveDirectory(command.args[0]);
  if (error == DosError::None) return;
  if (!SayDriveError(error, command.args[0])) {
    SayLine("Invalid path, not directory,");
    SayLine("or directory not empty");
  }
}

std::string Grouped(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Puts a comma wherever a multiple of three digits is left. For 1234567 that is at i = 1 (6
    // left) and i = 4 (3 left): "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Padded(std::string text, std::size_t width, bool right) {
  // A text that is too long is returned whole, never cut, so a wide value pushes its line to the
  // right instead of losing digits.
  if (text.size() >= width) return text;
  std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

std::string StampText(DosFileTime stamp) {
  // The packed DOS date holds the years since 1980 in its top 7 bits, then 4 bits of month and 5
  // of day. A date word of 0x2821 gives 20 + 1980, month 1 and day 1: "01-01-00".
  int year = ((stamp.date >> 9) & 0x7F) + 1980;
  int month = (stamp.date >> 5) & 0x0F;
  int day = stamp.date & 0x1F;
  int hour = (stamp.time >> 11) & 0x1F;
  int minute = (stamp.time >> 5) & 0x3F;
  char suffix = hour < 12 ? 'a' : 'p';
  // Hour 0 is shown as 12 with 'a', 12 as 12 with 'p', and 15 as 3 with 'p'.
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", month, day, year % 100, hour12,
                minute, suffix);
  return text;
}

std::string DirLine(const DirEntry& entry) {
  auto [base, ext] = SplitExtension(entry.name);
  std::string name;
  // Names that do not fit the 8 and 3 columns, and the two dot entries, are shown as they are.
  // Both forms fill 12 columns (8 + 1 + 3), so the sizes line up unless a name is longer.
  if (entry.name == "." || entry.name == ".." || base.size() > 8 || ext.size() > 3) {
    name = Padded(entry.name, 12, false);
  } else {
    name = Padded(std::string(base), 8, false) + " " + Padded(std::string(ext), 3, false);
  }
  std::string size =
      entry.directory ? Padded("<DIR>", 14, false) : Padded(Grouped(entry.size), 14, true);
  return name + size + " " + StampText(entry.stamp);
}

void CommandDirectory(const ParsedCommand& command) {
  auto args = WithoutSwitches(command.args);
  if (args.size() > 1) {
    SayLine("Too many parameters");
    return;
  }
  Dos& dos = Dos::Get();
  std::string folder = args.empty() ? std::string() : args[0];
  std::string pattern = "*.*";
  if (!folder.empty()) {
    if (HasWildcard(folder)) {
      // A path with wildcards is split into folder and pattern. A path that names a file becomes
      // its folder with the name as pattern, and a folder or a bare drive such as "A:" is listed
      // with "*.*".
      std::tie(folder, pattern) = SplitPattern(folder);
    } else if (!(folder.size() == 2 && folder[1] == ':')) {
      auto attributes = dos.GetAttributes(folder);
      if (attributes.ok() && !attributes.value.directory) {
        std::tie(folder, pattern) = SplitPattern(folder);
      } else if (!attributes.ok() && attributes.error != DosError::FileNotFound) {
        SayFileError(attributes.error, folder);
        return;
      } else if (!attributes.ok()) {
        SayLine("File not found");
        return;
      }
    }
  }
  const std::string where = folder.empty() ? std::string(".") : folder;
  auto resolved = dos.Resolve(where);
  auto listing = dos.ListDirectory(where);
  if (!resolved.ok() || !listing.ok()) {
    SayFileError(resolved.ok() ? listing.error : resolved.error, where);
    return;
  }
  std::vector<DirEntry> shown;
  const std::string dos_path = resolved.value.dos_path;
  // A root such as "C:\" is 3 characters long, so a longer path lies below it.
  if (dos_path.size() > 3 && pattern == "*.*") {
    // A folder below the root shows its "." and ".." entries first.
    DirEntry self;
    self.directory = true;
    struct stat st {};
    // Both dot entries carry the listed folder's own time; if stat fails they keep the default
    // stamp.
    if (::stat(resolved.value.host.c_str(), &st) == 0) self.stamp = ToDosFileTime(st.st_mtime);
    self.name = ".";
    shown.push_back(self);
    self.name = "..";
    shown.push_back(self);
  }
  for (const auto& entry : listing.value) {
    if (MatchesPattern(pattern, entry.name)) shown.push_back(entry);
  }
  SayLine("");
  SayLine(std::string(" Volume in drive ") + resolved.value.drive + " has no label");
  SayLine(" Directory of " + dos_path);
  SayLine("");
  if (shown.empty()) {
    SayLine("File not found");
    return;
  }
  std::uintmax_t bytes = 0;
  for (const auto& entry : shown) {
    SayLine(DirLine(entry));
    bytes += entry.size;
  }
  // The count is that of the lines shown, so subfolders and the dot entries are included.
  SayLine(Padded(std::to_string(shown.size()), 9, true) + " file(s)" +
          Padded(Grouped(bytes), 15, true) + " bytes");
  struct statvfs fs_info {};
  std::uintmax_t free_bytes = 0;
  if (::statvfs(resolved.value.host.c_str(), &fs_info) == 0) {
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. It is widened
    // before the multiplication so that the product is not cut on large disks. If statvfs fails, 0
    // is shown.
    free_bytes = static_cast<std::uintmax_t>(fs_info.f_bavail) * fs_info.f_frsize;
  }
  SayLine(Padded(Grouped(free_bytes), 32, true) + " bytes free");
}

void CommandType(const ParsedCommand& command) {
  if (!Need(command, 1, 1)) return;
  const std::string& path = command.args[0];
  auto file = DosFile::Open(path, OpenMode::Read);
  if (!file.ok()) {
    // This error would otherwise read "Access denied"; for TYPE it is told as a missing file.
    SayFileError(file.error == DosError::PathFileAccessError ? DosError::FileNotFound : file.error,
                 path);
    return;
  }
  Video& video = Pc().video();
  std::array<std::uint8_t, 4096> buffer{};
  for (;;) {
    auto got = file.value.Read(buffer);
    if (!got.ok()) {
      SayFileError(got.error, path);
      return;
    }
    if (got.value == 0) break;
    for (std::size_t i = 0; i < got.value; ++i) {
      const std::uint8_t byte = buffer[i];
      if (byte == 0x1A) return;  // the end-of-file mark of text files
      if (byte == '\t') {
        // Fills with blanks up to the next tab stop, at least one. Stops are at columns 1, 9, 17
        // and so on: from column 3 six blanks lead to 9, and from column 9 eight lead to 17.
        do {
          video.Teletype(' ');
        } while ((video.Cursor().column - 1) % 8 != 0);
      } else {
        video.Teletype(byte);
      }
    }
  }
}

void CommandCopy(const ParsedCommand& command) {
  auto args = WithoutSwitches(command.args);
  if (args.empty()) {
    SayLine("Required parameter missing");
    return;
  }
  if (args.size() > 2) {
    SayLine("Too many parameters");
    return;
  }
  Dos& dos = Dos::Get();
  const std::string& source = args[0];
  auto none_copied = [] { SayLine("        0 file(s) copied"); };
  auto from = dos.Resolve(source);
  std::error_code ec;
  if (!from.ok() || !from.value.exists || fs::is_directory(from.value.host, ec)) {
    if (!from.ok() && SayDriveError(from.error, source)) {
      none_copied();
      return;
    }
    SayLine("File not found - " + source);
    none_copied();
    return;
  }
  auto [source_folder, source_name] = SplitPattern(source);
  // Without a second parameter the copy goes to the current directory, under the source's name.
  std::string target = args.size() > 1 ? args[1] : std::string(".");
  auto to = dos.Resolve(target);
  // A target that is an existing folder receives the file under its own name, so the path is
  // extended and resolved again; the checks below then apply to the final file.
  if (to.ok() && to.value.exists && fs::is_directory(to.value.host, ec)) {
    target = JoinDos(target, source_name);
    to = dos.Resolve(target);
  }
  if (!to.ok()) {
    if (!SayDriveError(to.error, target)) SayLine("Invalid directory");
    none_copied();
    return;
  }
  // Compares the files themselves, not their paths, so two spellings of one file are caught. It
  // has to come before the target is opened with Create.
  if (to.value.exists && fs::equivalent(from.value.host, to.value.host, ec)) {
    SayLine("File cannot be copied onto itself");
    none_copied();
    return;
  }
  auto in = DosFile::Open(source, OpenMode::Read);
  if (!in.ok()) {
    SayFileError(in.error, source);
    none_copied();
    return;
  }
  auto out = DosFile::Open(target, OpenMode::Create);
  if (!out.ok()) {
    SayFileError(out.error, target);
    none_copied();
    return;
  }
  std::vector<std::uint8_t> buffer(64 * 1024);
  DosError failure = DosError::None;
  for (;;) {
    auto got = in.value.Read(buffer);
    if (!got.ok()) {
      failure = got.error;
      break;
    }
    if (got.value == 0) break;
    failure = out.value.Write(std::span<const std::uint8_t>(buffer.data(), got.value));
    if (failure != DosError::None) break;
  }
  if (failure == DosError::None) {
    // The time is set after the last write, because writing would change it again.
    if (auto stamp = in.value.GetTime(); stamp.ok()) out.value.SetTime(stamp.value);
    struct stat st {};
    // The copy takes over the source's permission bits, with write permission for the owner added,
    // so the copy of a read-only file can still be changed.
    if (::fstat(in.value.host_fd(), &st) == 0)
      ::fchmod(out.value.host_fd(), (st.st_mode & 0777) | S_IWUSR);
    // The result of closing counts as part of the copy, so an error that appears only then also
    // leads to the failure branch below.
    failure = out.value.Close();
  }
  if (failure != DosError::None) {
    // A copy that did not complete is not left behind.
    out.value.Close();
    dos.Delete(target);
    SayLine(failure == DosError::DiskFull ? "Insufficient disk space"
                                          : std::string(ErrorText(failure)));
    none_copied();
    return;
  }
  SayLine("        1 file(s) copied");
}

// Drives whose current directory went away fall back to their root.
void CheckCurrentDirectories() {
  Dos& dos = Dos::Get();
  for (char drive : {'A', 'B', 'C'}) {
    std::string current = std::string(1, drive) + ":" + dos.CurrentDirectory(drive);
    auto resolved = dos.Resolve(current);
    std::error_code ec;
    // A drive that is not ready says nothing about its folders, so its current directory is kept.
    if (resolved.error == DosError::DiskNotReady) continue;
    if (!resolved.ok() || !resolved.value.exists || !fs::is_directory(resolved.value.host, ec)) {
      dos.ChangeDirectory(std::string(1, drive) + ":\\");
    }
  }
}

void CommandDeleteTree(const ParsedCommand& command) {
  std::string switches;
  auto args = WithoutSwitches(command.args, &switches);
  if (args.empty()) {
    SayLine("Required parameter missing");
    return;
  }
  const bool ask = switches.find("/Y") == std::string::npos;
  Dos& dos = Dos::Get();
  for (const auto& path : args) {
    auto resolved = dos.Resolve(path);
    if (!resolved.ok()) {
      SayFileError(resolved.error, path);
      continue;
    }
    if (!resolved.value.exists) continue;  // nothing to delete
    // A DOS path of 3 characters or fewer is a drive's root, which is refused along with
    // wildcards.
    if (resolved.value.dos_path.size() <= 3 || HasWildcard(path)) {
      SayLine("Invalid path");
      continue;
    }
    std::error_code ec;
    // Looks at the entry itself and does not follow a link, in keeping with the removal below: a
    // link to a folder is asked about as a file.
    const bool folder = fs::is_directory(fs::symlink_status(resolved.value.host, ec));
    if (ask) {
      Say(folder ? "Delete directory \"" + path + "\" and all its subdirectories? [yn] "
                 : "Delete file \"" + path + "\"? [yn] ");
      if (AskLetter("YN") != 'Y') continue;
    }
    SayLine("Deleting " + path + "...");
    // Links inside the tree are removed as links, never followed.
    fs::remove_all(resolved.value.host, ec);
    if (ec) SayLine("Access denied");
  }
  // Done after the whole list, since a removed tree may have held the current directory of a
  // drive.
  CheckCurrentDirectories();
}

void CommandVersion(const ParsedCommand&) {
  SayLine("");
  SayLine("Fichalia DOS Version 1.00");
}

// "A:" makes the drive current; "A:\" makes its root current as well.
void CommandDriveChange(const ParsedCommand& command) {
  Dos& dos = Dos::Get();
  DosError error = dos.SetCurrentDrive(command.name[0]);
  // The root is selected only after the drive change has worked; otherwise "\" would refer to the
  // drive that was current before.
  if (error == DosError::None && command.tail == "\\") error = dos.ChangeDirectory("\\");
  if (error != DosError::None) SayDriveError(error, command.name);
}

// An empty second name means that there is no alias. A null run marks EXIT, which Execute answers
// with false instead of a call.
struct CommandSpec {
  std::array<std::string_view, 2> names;
  bool joined = false;  // "CD\", "CD.." need no blank after the name
  void (*run)(const ParsedCommand&) = nullptr;
};

// The built-in commands with their aliases. EXIT is the interpreter's own.
constexpr CommandSpec kCommands[] = {
    {{"CLS", ""}, false, CommandCls},
    {{"REN", "RENAME"}, false, CommandRename},
    {{"DEL", "ERASE"}, false, CommandDelete},
    {{"CD", "CHDIR"}, true, CommandChangeDirectory},
    {{"MD", "MKDIR"}, true, CommandMakeDirectory},
    {{"RD", "RMDIR"}, true, CommandRemoveDirectory},
    {{"MODE", ""}, false, CommandMode},
    {{"DIR", ""}, true, CommandDirectory},
    {{"TYPE", ""}, false, CommandType},
    {{"COPY", ""}, false, CommandCopy},
    {{"DELTREE", ""}, false, CommandDeleteTree},
    {{"VER", ""}, false, CommandVersion},
    {{"EXIT", ""}, false, nullptr},
};

const CommandSpec* FindCommand(std::string_view name) {
  for (const auto& spec : kCommands) {
    for (auto alias : spec.names) {
      // The comparison is exact, so the name must already be in upper case, as ParseCommand leaves
      // it. The empty filler aliases are skipped, or an empty name would match the first of them.
      if (!alias.empty() && alias == name) return &spec;
    }
  }
  return nullptr;
}

std::vector<std::string> SplitArguments(std::string_view tail) {
  // Cuts at blanks, commas, semicolons and '=', and starts a new parameter at each '/'. "A.TXT,B:
  // /Y" gives "A.TXT", "B:" and "/Y". Runs of separators produce no empty parameters, and quotes
  // have no special meaning.
  std::vector<std::string> args;
  std::string current;
  for (char c : tail) {
    if (IsBlank(c) || c == ',' || c == ';' || c == '=') {
      if (!current.empty()) args.push_back(std::move(current));
      // After the move the string's content is unspecified, so it is cleared before it is used
      // again.
      current.clear();
    } else if (c == '/') {
      // A switch starts a parameter of its own ("DIR/W", "A:/Y").
      if (!current.empty()) args.push_back(std::move(current));
      current.assign(1, c);
    } else {
      current += c;
    }
  }
  if (!current.empty()) args.push_back(std::move(current));
  return args;
}

// Runs one parsed command line; false for EXIT.
bool Execute(const ParsedCommand& command) {
  if (command.name.empty()) return true;
  // The drive change is tested first, because "A:" is not in the table and would be looked up as a
  // program.
  if (command.name.size() == 2 && command.name[1] == ':') {
    CommandDriveChange(command);
    return true;
  }
  const CommandSpec* spec = FindCommand(command.name);
  if (spec == nullptr) {
    RunProgramCommand(command);
    return true;
  }
  // Must come before the call below: EXIT has no function to run.
  if (spec->run == nullptr) return false;
  spec->run(command);
  return true;
}

// One line typed at the prompt, echoed; Backspace edits, Esc starts the line
// again, Ctrl+C abandons it (nullopt).
std::optional<std::string> ReadCommandLine() {
  constexpr std::size_t kMaxLine = 127;
  Video& video = Pc().video();
  std::string line;
  for (;;) {
    const int key = Pc().ReadKeyCode();
    if (key == key::kEnter) return line;
    if (key == key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        // The backspace moves the cursor back, the blank wipes the character, and a second
        // backspace returns to its place.
        Say("\b \b");
      }
    } else if (key == key::kEsc) {
      Say("\\\r\n");
      // The screen goes to a new line after a backslash, and typing starts again there without a
      // new prompt.
      line.clear();
    } else if (key == 3) {
      Say("^C\r\n");
      return std::nullopt;
    } else if (key >= 32 && key < 256 && key != 127) {
      // At 127 characters further ones are refused with a beep, while Enter and the editing keys
      // still work.
      if (line.size() < kMaxLine) {
        line += static_cast<char>(key);
        video.Teletype(static_cast<std::uint8_t>(key));
      } else {
        Pc().Beep();
      }
    }
  }
}

void Interactive() {
  TickHandlerOut tick_out;
  for (;;) {
    Video& video = Pc().video();
    CursorPos at = video.Cursor();
    // Ends a line that a command left unfinished. The next statement then adds an empty line
    // before the prompt, except on a screen just cleared, where the cursor was at row 1, column 1.
    if (at.column != 1) Say("\r\n");
    if (!(at.row == 1 && at.column == 1)) Say("\r\n");
    Say(Dos::Get().CurrentPathText() + ">");
    auto line = ReadCommandLine();
    // An abandoned line runs nothing; ReadCommandLine has already ended it on the screen, and a
    // new prompt follows.
    if (!line) continue;
    Say("\r\n");
    if (!Execute(ParseCommand(*line))) return;
  }
}

}  // namespace

// The name comes out in upper case, while the tail and arguments keep the case typed. A blank line
// gives an empty name, which Execute treats as nothing to do.
ParsedCommand ParseCommand(std::string_view line) {
  ParsedCommand out;
  line = Trim(line);
  if (line.empty()) return out;
  // "A:" and "A:\" change the current drive; checked before any program.
  if (IsLetter(line[0]) && line.size() >= 2 && line[1] == ':' &&
      (line.size() == 2 || (line.size() == 3 && (line[2] == '\\' || line[2] == '/')))) {
    out.name = std::string(1, Upper(line[0])) + ":";
    // "A:/" is accepted like "A:\", and the tail is brought to the one form that
    // CommandDriveChange compares with.
    if (line.size() == 3) out.tail = "\\";
    return out;
  }
  std::size_t end = 0;
  while (end < line.size() && !IsNameDelimiter(line[end])) ++end;
  // A '/' ends the name as well, so "DIR/W" gives "DIR" with the tail "/W".
  std::string token = UpperText(line.substr(0, end));
  std::size_t tail_start = end;
  if (FindCommand(token) == nullptr) {
    // "CD\", "CD..", "MD\X": a built-in name followed at once by a path.
    for (const auto& spec : kCommands) {
      if (!spec.joined) continue;
      for (auto alias : spec.names) {
        if (alias.empty() || !token.starts_with(alias)) continue;
        std::string_view rest = std::string_view(token).substr(alias.size());
        if (rest.starts_with("\\") || rest == "." || rest.starts_with("..") ||
            rest.starts_with(".\\")) {
          // "CD..\X" arrives as one token. It starts with "CD" and the rest starts with "..", so
          // the name becomes "CD" and the tail, cut from the typed line at position 2, is "..\X".
          // A name such as "CDROM" has no path after the alias and stays whole, to be looked up as
          // a program.
          token = std::string(alias);
          tail_start = alias.size();
          break;
        }
      }
      // Leaves the outer loop once an alias has fitted. The test is reliable because the rest was
      // not empty, so the new start lies before the old end.
      if (tail_start != end) break;
    }
  }
  out.name = token;
  out.tail = std::string(Trim(line.substr(tail_start)));
  out.args = SplitArguments(out.tail);
  return out;
}

void CommandInterpreter(std::string_view command) {
  const char* comspec = std::getenv("COMSPEC");
  // An unset or empty COMSPEC selects the interpreter built in here.
  if (comspec != nullptr && *comspec != '\0') {
    // The named interpreter is a DOS path on one of the drives, started as
    // "/C command", or alone for the interactive mode.
    auto resolved = Dos::Get().Resolve(comspec);
    std::error_code ec;
    if (!resolved.ok() || !resolved.value.exists || !fs::is_regular_file(resolved.value.host, ec)) {
      SayLine("Bad or missing Command Interpreter");
      return;
    }
    std::vector<std::string> args;
    if (!Trim(command).empty()) {
      args.emplace_back("/C");
      // The command travels as one argument after "/C", however many words it has; splitting it is
      // left to the started interpreter.
      args.emplace_back(command);
    }
    // A non-zero result means that the interpreter could not be started. An error of the command
    // it ran is not seen here.
    if (int error = RunHostProgram(resolved.value.host, args); error != 0) {
      SayLine("Bad or missing Command Interpreter");
    }
    return;
  }
  if (Trim(command).empty()) {
    Interactive();
    return;
  }
  RunBuiltinCommand(command);
}

// Not limited to the table: Execute also changes drives and starts programs. The result is false
// for EXIT alone, not for a command that failed, and the tick handler is back in place on return.
bool RunBuiltinCommand(std::string_view command) {
  TickHandlerOut tick_out;
  return Execute(ParseCommand(command));
}

// Returns only on failure, with a text that says why; on success execve replaces this process and
// nothing after it runs. The program gets no arguments, and unlike RunHostProgram there is no
// fork, no wait and no handing over of the terminal.
std::string ReplaceProcessWithProgram(std::string_view dos_path) {
  Dos& dos = Dos::Get();
  const auto folder = dos.CurrentHostDirectory();
  if (!folder.ok()) return "the current directory: " + std::string(ErrorText(folder.error));
  const auto program = dos.Resolve(dos_path);
  if (!program.ok()) return std::string(dos_path) + ": " + std::string(ErrorText(program.error));
  if (!program.value.exists) return std::string(dos_path) + " is missing";

  // Built before the folder changes, from the same DOS settings that a started child would get,
  // but without an entry for the key place.
  std::vector<std::string> env_text = ProgramEnvironment();
  std::vector<char*> envp = ExecList(env_text);
  std::vector<std::string> argv_text = {program.value.host.string()};
  std::vector<char*> argv = ExecList(argv_text);
  if (::chdir(folder.value.c_str()) != 0) {
    return "cannot enter " + folder.value.string() + ": " + std::strerror(errno);
  }
  ::execve(argv[0], argv.data(), envp.data());
  return "cannot start " + argv_text.front() + ": " + std::strerror(errno);
}

}  // namespace fx
