// A full disk for tests: while the guard lives, a write that would make a
// file larger than the limit fails (the process's file size limit, which the
// DOS layer reports as "Disk full"). The limit applies to every file the
// process writes, the test machine's screen file included.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace fx {

class FullDiskAt {
 public:
  explicit FullDiskAt(rlim_t limit_bytes) {
    previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = limit_bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDiskAt() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_signal_);
  }
  FullDiskAt(const FullDiskAt&) = delete;
  FullDiskAt& operator=(const FullDiskAt&) = delete;

 private:
  rlimit previous_{};
  void (*previous_signal_)(int) = nullptr;
};

}  // namespace fx
