// Runs a real program of the build for the end-to-end tests: its own
// environment (the caller's FICHALIA_ settings dropped, the test's added),
// working folder and standard input, with a time limit so that a hung
// program fails the test instead of stopping the run.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"

extern char** environ;

namespace fx::test {

struct ProcessResult {
  int status = -1;  // exit status; -1 when killed or not started
  bool timed_out = false;
};

inline std::filesystem::path BinFolder() {
  const char* bin = std::getenv("FICHALIA_BIN");
  return bin ? std::filesystem::path(bin) : std::filesystem::path();
}

// How the input file reaches the program: as its standard input itself, or
// through a pipe that a writer process fills with the file's bytes (as
// `printf ... | PROGRAM` does).
enum class InputThrough { File, Pipe };

inline ProcessResult RunProcess(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& settings,
                                const std::filesystem::path& working_folder,
                                const std::filesystem::path& input_file,
                                InputThrough through = InputThrough::File,
                                std::chrono::seconds limit = std::chrono::seconds(60)) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with("FICHALIA_")) continue;
    environment.emplace_back(*entry);
  }
  for (const auto& [name, value] : settings) environment.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_copies = args;
  for (std::string& arg : arg_copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipe_ends[2] = {-1, -1};
  pid_t writer = -1;
  if (through == InputThrough::Pipe) {
    const std::string bytes = ReadWholeFile(input_file);
    if (::pipe(pipe_ends) != 0) return {};
    writer = ::fork();
    if (writer < 0) return {};
    if (writer == 0) {
      ::close(pipe_ends[0]);
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(pipe_ends[1], bytes.data() + done, bytes.size() - done);
        if (put <= 0) ::_exit(1);
        done += static_cast<std::size_t>(put);
      }
      ::_exit(0);
    }
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int input =
        through == InputThrough::Pipe ? pipe_ends[0] : ::open(input_file.c_str(), O_RDONLY);
    if (input < 0 || ::dup2(input, 0) < 0 || ::chdir(working_folder.c_str()) != 0) ::_exit(126);
    ::close(input);
    if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (writer > 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
  }
  if (pid < 0) {
    if (writer > 0) ::waitpid(writer, nullptr, 0);
    return {};
  }
  // The writer ends once the program has read the bytes, or ended.
  struct WriterReaped {
    pid_t pid;
    ~WriterReaped() {
      if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
  } writer_reaped{writer};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int wait_status = 0;
    const pid_t done = ::waitpid(pid, &wait_status, WNOHANG);
    if (done == pid) {
      return {WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, false};
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      return {-1, true};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace fx::test
