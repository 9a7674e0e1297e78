// A program in a real terminal for the tests: a detached tmux session on a
// server of its own, keys sent with send-keys, the picture read back with
// capture-pane, and what the program writes to the terminal logged to a
// file on request.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fx::test {

// What a host shell command prints.
inline std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// Polls a condition until it holds or the time is up; the last answer.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::seconds limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

inline bool HaveTmux() { return std::system("command -v tmux > /dev/null 2>&1") == 0; }

class TmuxSession {
 public:
  // A server named after this process and the count of sessions made, so
  // that a server that an earlier test killed is never reused.
  TmuxSession() {
    static int sessions_made = 0;
    socket_ = "fichalia-tmux-" + std::to_string(getpid()) + "-" + std::to_string(++sessions_made);
  }
  ~TmuxSession() {
    if (started_) Tmux("kill-server 2> /dev/null");
    for (const std::string& log : logs_) std::remove(log.c_str());
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs the shell command in a window of the size, in the folder: Esc
  // reaches the program at once, extended keys are passed on, and the pane
  // stays after the program ends so that its end can be seen.
  void Start(const std::string& command, int columns, int rows,
             const std::filesystem::path& folder) {
    started_ = true;
    Tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
         std::to_string(rows) + " -s test -c '" + folder.string() + "' \"" + command +
         "\" \\; set -g escape-time 0 \\; set -g extended-keys on \\; set -g remain-on-exit on");
  }

  std::string Tmux(const std::string& arguments) const {
    return Shell("tmux -L " + socket_ + " " + arguments);
  }
  // The visible rows, and with history the lines scrolled off above them.
  std::string Capture(bool with_history = false) const {
    return Tmux(std::string("capture-pane -p -N ") + (with_history ? "-S - " : "") + "-t test");
  }
  bool Shows(const std::string& text) const { return Capture().find(text) != std::string::npos; }
  void Keys(const std::string& keys) const { Tmux("send-keys -t test " + keys); }
  std::string Format(const std::string& format) const {
    return Tmux("display -p -t test '" + format + "'");
  }
  void Resize(int columns, int rows) const {
    Tmux("resize-window -t test -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  bool Ended() const { return Format("#{pane_dead}") == "1\n"; }

  // Starts copying what the program writes to the terminal into a file, and
  // gives its path; LoggedOutput reads it.
  std::string LogOutput() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              (socket_ + "-" + std::to_string(logs_.size()) + ".log"))
                                 .string();
    Tmux("pipe-pane -t test -o 'cat >> " + path + "'");
    logs_.push_back(path);
    return path;
  }
  static std::string LoggedOutput(const std::string& path) {
    return Shell("cat '" + path + "' 2> /dev/null");
  }

 private:
  std::string socket_;
  bool started_ = false;
  std::vector<std::string> logs_;
};

}  // namespace fx::test
