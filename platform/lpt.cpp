#include "platform/lpt.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/exec_list.h"

namespace fx {

namespace {

constexpr std::uint8_t kStatusReady = 0x90;           // not busy, selected
constexpr std::uint8_t kStatusNoPrinter = 0x09;       // time-out, I/O error, not selected
constexpr std::uint8_t kStatusIoError = 0x08 | 0x10;  // I/O error (selected but failing)

enum class Target { None, Path, Cups, Command };

struct PrinterConfig {
  Target target = Target::None;
  std::string path;               // Path: the device or file
  std::string queue;              // Cups: empty for the default destination
  std::vector<std::string> argv;  // Command: the program and its arguments
};

struct PrinterState {
  bool configured = false;
  PrinterConfig config;
  int fd = -1;          // the device, the file, or the pipe to lp or the command
  pid_t child = -1;     // lp or the command
  bool failed = false;  // a write failed: the device stays in fault
};

PrinterState& State() {
  static PrinterState state;
  return state;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// The environment with LC_ALL=C: lpstat's answers are read by their English
// words, which a user's locale would translate.
std::vector<std::string> UntranslatedEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with("LC_ALL=")) entries.emplace_back(*entry);
  }
  entries.emplace_back("LC_ALL=C");
  return entries;
}

// Runs a host program with an argument vector (found on PATH, as a user's
// printer command is) in the C locale, its standard output captured. nullopt
// when it could not be started; the exit status in *status.
std::optional<std::string> Capture(const std::vector<std::string>& words, int* status) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return std::nullopt;
  }
  std::vector<std::string> copy = words;
  std::vector<char*> argv = ExecList(copy);
  std::vector<std::string> environment = UntranslatedEnvironment();
  std::vector<char*> envp = ExecList(environment);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      ::dup2(null_fd, 0);
      ::dup2(null_fd, 2);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execvpe(argv[0], argv.data(), envp.data());
    int error = errno;
    [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(report[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(report[0]);
    return std::nullopt;
  }
  std::string text;
  char buffer[512];
  for (;;) {
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int child_error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int wait_status = 0;
  while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof child_error)) return std::nullopt;
  if (status != nullptr) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return text;
}

// The CUPS default destination that lpstat names, if any.
std::optional<std::string> DefaultDestination() {
  int status = 0;
  auto text = Capture({"lpstat", "-d"}, &status);
  if (!text || status != 0) return std::nullopt;
  // "system default destination: NAME"; "no system default destination".
  const std::string marker = "default destination:";
  auto at = text->find(marker);
  if (at == std::string::npos) return std::nullopt;
  auto words = SplitWords(text->substr(at + marker.size()));
  if (words.empty()) return std::nullopt;
  std::string name = words[0];
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  if (name.empty()) return std::nullopt;
  return name;
}

PrinterConfig ReadConfig() {
  PrinterConfig config;
  const char* setting = std::getenv("FICHALIA_LPT1");
  if (setting == nullptr) {
    if (auto name = DefaultDestination()) {
      config.target = Target::Cups;
      config.queue = *name;
    }
    return config;
  }
  std::string_view text = setting;
  if (text.empty()) return config;
  if (text.starts_with("cups:")) {
    config.target = Target::Cups;
    config.queue = std::string(text.substr(5));
    return config;
  }
  if (text.starts_with("|")) {
    config.argv = SplitWords(text.substr(1));
    if (!config.argv.empty()) config.target = Target::Command;
    return config;
  }
  config.target = Target::Path;
  config.path = std::string(text);
  return config;
}

PrinterConfig& Config() {
  PrinterState& state = State();
  if (!state.configured) {
    state.config = ReadConfig();
    state.configured = true;
  }
  return state.config;
}

bool ProgramOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    std::string dir(dirs.substr(start, end - start));
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + program;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// The words after the queue's name in the line of lpstat's answer about it
// that starts with `lead` and the name: "printer NAME is idle.  enabled
// since ...", "NAME accepting requests since ...". nullopt when no line
// names the queue.
std::optional<std::string> AnswerAbout(std::string_view text, std::string_view lead,
                                       std::string_view queue) {
  for (std::string_view line : Lines(text)) {
    if (!line.starts_with(lead)) continue;
    line.remove_prefix(lead.size());
    const std::size_t end = line.find(' ');
    if (end == std::string_view::npos || !EqualNoCase(line.substr(0, end), queue)) continue;
    return std::string(line.substr(end + 1));
  }
  return std::nullopt;
}

// A queue is ready when lpstat knows it, it is enabled ("printer NAME is
// idle", "... now printing ...", not "printer NAME disabled since ...") and
// it accepts jobs ("NAME accepting requests", not "NAME not accepting
// requests"), and lp is there to hand it the job. A scheduler that does not
// run, or a queue it does not know, makes lpstat fail.
bool QueueReady(const std::string& queue) {
  if (!ProgramOnPath("lp")) return false;
  std::string name = queue;
  if (name.empty()) {
    auto destination = DefaultDestination();
    if (!destination) return false;
    name = *destination;
  }
  int status = 0;
  const auto printer = Capture({"lpstat", "-p", name}, &status);
  if (!printer || status != 0) return false;
  const auto state = AnswerAbout(*printer, "printer ", name);
  if (!state || state->starts_with("disabled")) return false;
  const auto accepting = Capture({"lpstat", "-a", name}, &status);
  if (!accepting || status != 0) return false;
  const auto answer = AnswerAbout(*accepting, "", name);
  return answer && answer->starts_with("accepting requests");
}

bool PathWritable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
      // A device answers only when opened (a printer that is off, a FIFO
      // without a reader); nothing is written here.
      int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return false;
      ::close(fd);
      return true;
    }
    return ::access(path.c_str(), W_OK) == 0;
  }
  std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
  if (folder.empty()) folder = "/";
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Starts a program whose standard input is the printer; its output is
// dropped, so that it never writes over the screen.
DosError StartPipe(const std::vector<std::string>& words, bool search_path) {
  PrinterState& state = State();
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return DosError::DeviceUnavailable;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return DosError::DeviceUnavailable;
  }
  std::vector<std::string> copy = words;
  std::vector<char*> argv = ExecList(copy);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      ::dup2(null_fd, 1);
      ::dup2(null_fd, 2);
    }
    ::signal(SIGPIPE, SIG_DFL);
    if (search_path) {
      ::execvp(argv[0], argv.data());
    } else {
      ::execv(argv[0], argv.data());
    }
    int error = errno;
    [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(report[1]);
  if (pid < 0) {
    ::close(in[1]);
    ::close(report[0]);
    return DosError::DeviceUnavailable;
  }
  int child_error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof child_error)) {
    ::close(in[1]);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return DosError::DeviceUnavailable;
  }
  state.fd = in[1];
  state.child = pid;
  return DosError::None;
}

DosError OpenPrinter() {
  PrinterState& state = State();
  const PrinterConfig& config = Config();
  // A printer program, or a FIFO whose reader, that ends early must give a
  // write error, not a signal that ends this program.
  ::signal(SIGPIPE, SIG_IGN);
  switch (config.target) {
    case Target::None:
      return DosError::DeviceUnavailable;
    case Target::Path: {
      // Opened without waiting (a FIFO with no reader would wait for ever),
      // then written to as usual.
      int fd = ::open(config.path.c_str(),
                      O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0600);
      if (fd < 0) return DosError::DeviceUnavailable;
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return DosError::DeviceUnavailable;
      }
      state.fd = fd;
      return DosError::None;
    }
    case Target::Cups: {
      // One job for the whole program run: lp gets everything on its input
      // and queues it when the input ends.
      std::vector<std::string> words = {"lp", "-s", "-t", "Fichalia"};
      if (!config.queue.empty()) {
        words.push_back("-d");
        words.push_back(config.queue);
      }
      return StartPipe(words, true);
    }
    case Target::Command:
      return StartPipe(config.argv, true);
  }
  return DosError::DeviceUnavailable;
}

DosError WriteError(int error) {
  switch (error) {
    case ETIMEDOUT:
    case EAGAIN:
    case EBUSY:
      return DosError::DeviceTimeout;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::OutOfPaper;
    case ENODEV:
    case ENXIO:
    case ENOENT:
      return DosError::DeviceUnavailable;
    case EPIPE:
    case EBADF:
      return DosError::DeviceFault;
    default:
      return DosError::DeviceIoError;
  }
}

// A CUPS text queue takes UTF-8 text: code page 437 becomes its glyphs, the
// line ends and form feeds stay, and the other control bytes (the
// double-width shift of dot-matrix printers) are dropped.
std::string ForTextQueue(std::string_view bytes) {
  std::string kept;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\f' && byte != '\t') continue;
    if (byte == 0x7F) continue;
    kept += c;
  }
  return Cp437ToUtf8Text(kept);
}

}  // namespace

std::uint8_t PrinterStatus() {
  PrinterState& state = State();
  const PrinterConfig& config = Config();
  if (state.failed) return kStatusIoError;
  if (state.fd >= 0) return kStatusReady;
  switch (config.target) {
    case Target::None:
      return kStatusNoPrinter;
    case Target::Path:
      return PathWritable(config.path) ? kStatusReady : kStatusIoError;
    case Target::Cups:
      return QueueReady(config.queue) ? kStatusReady : kStatusIoError;
    case Target::Command:
      return ProgramOnPath(config.argv[0]) ? kStatusReady : kStatusIoError;
  }
  return kStatusNoPrinter;
}

DosError PrinterWrite(std::string_view bytes) {
  PrinterState& state = State();
  if (bytes.empty()) return DosError::None;
  if (state.failed) return DosError::DeviceFault;
  if (state.fd < 0) {
    if (DosError error = OpenPrinter(); error != DosError::None) return error;
  }
  std::string converted;
  if (Config().target == Target::Cups) {
    converted = ForTextQueue(bytes);
    bytes = converted;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(state.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      state.failed = true;
      return WriteError(errno);
    }
    if (n == 0) {
      state.failed = true;
      return DosError::DeviceFault;
    }
    done += static_cast<std::size_t>(n);
  }
  return DosError::None;
}

DosError PrinterEndJob() {
  PrinterState& state = State();
  if (state.child <= 0) return DosError::None;
  // The end of its input tells lp to queue the job, and a printer program to
  // finish; its exit says whether the job was taken.
  ::close(state.fd);
  state.fd = -1;
  int status = 0;
  pid_t ended;
  do {
    ended = ::waitpid(state.child, &status, 0);
  } while (ended < 0 && errno == EINTR);
  state.child = -1;
  const bool taken = ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (state.failed || !taken) {
    state.failed = true;
    return DosError::DeviceFault;
  }
  return DosError::None;
}

void PrinterClose() {
  // lp queues the job once its input ends; waiting for it keeps it from
  // being cut off by the end of the program. Nothing is reported here.
  (void)PrinterEndJob();
  PrinterState& state = State();
  if (state.fd >= 0) ::close(state.fd);
  state = PrinterState{};
}

}  // namespace fx
