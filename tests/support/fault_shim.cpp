// A library preloaded into a real program (LD_PRELOAD) by the fault tests:
// it counts the program's file-changing operations under the folders named
// by FX_FAULT_ROOT and makes the one numbered FX_FAULT_AT go wrong the way
// FX_FAULT_KIND says, as a crash or a failing disk would:
//   kill      the process is killed (SIGKILL) just before the operation:
//             no cleanup of the program's runs
//   halfkill  a write writes half its bytes, then the process is killed
//             (other operations: as kill)
//   eio       the operation fails with EIO, once; later ones succeed
//   enospc    the disk is full from that operation on: every later write,
//             new file or new folder fails with ENOSPC
//   readonly  a write-protected disk: every one fails with EROFS
// File-changing operations: opening for writing, write, fsync, truncate,
// rename, delete, making a folder, setting times or permissions, copy.
// With FX_FAULT_REPORT, the number of operations counted is written to that
// file when the program ends normally. With FX_FAULT_WARP, timed waits
// return at once and the monotonic clock jumps by the wait, so programs
// that pause between steps run at full speed.
// The settings are taken out of the environment at start, so programs that
// this one starts run untouched.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

enum class Kind { None, Kill, HalfKill, Eio, Enospc, ReadOnly };

struct Settings {
  std::vector<std::string> roots;
  long fault_at = 0;
  Kind kind = Kind::None;
  std::string report;
  bool warp = false;
  bool active() const { return !roots.empty(); }
};

Settings& Config() {
  static Settings settings;
  return settings;
}

long g_count = 0;
bool g_disk_full = false;
long long g_warp_ns = 0;
constexpr int kMaxFd = 4096;
bool g_tracked[kMaxFd];

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string Absolute(const char* path, int dirfd = AT_FDCWD) {
  if (path == nullptr) return {};
  if (path[0] == '/') return path;
  char base[4096];
  if (dirfd == AT_FDCWD) {
    if (getcwd(base, sizeof base) == nullptr) return path;
  } else {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    ssize_t n = readlink(link, base, sizeof base - 1);
    if (n < 0) return path;
    base[n] = '\0';
  }
  return std::string(base) + "/" + path;
}

bool UnderRoot(const std::string& path) {
  for (const std::string& root : Config().roots) {
    if (path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
        (path.size() == root.size() || path[root.size()] == '/')) {
      return true;
    }
  }
  return false;
}

bool Tracked(int fd) { return fd >= 0 && fd < kMaxFd && g_tracked[fd]; }

void WriteReport() {
  const Settings& s = Config();
  if (s.report.empty()) return;
  int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, s.report.c_str(),
                                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd < 0) return;
  char text[32];
  int length = snprintf(text, sizeof text, "%ld\n", g_count);
  (void)!syscall(SYS_write, fd, text, static_cast<size_t>(length));
  syscall(SYS_close, fd);
}

__attribute__((constructor)) void Start() {
  Settings& s = Config();
  if (const char* roots = getenv("FX_FAULT_ROOT")) {
    std::string all = roots;
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) s.roots.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  }
  if (const char* at = getenv("FX_FAULT_AT")) s.fault_at = atol(at);
  if (const char* kind = getenv("FX_FAULT_KIND")) {
    const std::string k = kind;
    s.kind = k == "kill"       ? Kind::Kill
             : k == "halfkill" ? Kind::HalfKill
             : k == "eio"      ? Kind::Eio
             : k == "enospc"   ? Kind::Enospc
             : k == "readonly" ? Kind::ReadOnly
                               : Kind::None;
  }
  if (const char* report = getenv("FX_FAULT_REPORT")) s.report = report;
  s.warp = getenv("FX_FAULT_WARP") != nullptr;
  for (const char* name :
       {"FX_FAULT_ROOT", "FX_FAULT_AT", "FX_FAULT_KIND", "FX_FAULT_REPORT", "FX_FAULT_WARP",
        "LD_PRELOAD"}) {
    unsetenv(name);
  }
  if (!s.report.empty()) atexit(WriteReport);
}

enum class Op { Write, SpaceTaking, Other };

// What to do with the operation about to run: 0 go on, else the errno to
// fail with. A kill does not come back.
int Judge(Op op) {
  const Settings& s = Config();
  ++g_count;
  if (s.kind == Kind::ReadOnly) return EROFS;
  if (s.kind == Kind::Enospc && s.fault_at > 0 && g_count >= s.fault_at) g_disk_full = true;
  if (g_disk_full && op != Op::Other) return ENOSPC;
  if (s.fault_at <= 0 || g_count != s.fault_at) return 0;
  switch (s.kind) {
    case Kind::Kill:
      raise(SIGKILL);
      break;
    case Kind::HalfKill:
      if (op != Op::Write) raise(SIGKILL);
      return -1;  // the write itself does the half
    case Kind::Eio:
      return EIO;
    default:
      break;
  }
  return 0;
}

bool WantsWrite(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

int TrackOpen(int fd, bool under) {
  if (fd >= 0 && fd < kMaxFd) g_tracked[fd] = under;
  return fd;
}

int DoOpen(int dirfd, const char* path, int flags, mode_t mode, bool at) {
  const std::string where = Absolute(path, dirfd);
  const bool under = Config().active() && UnderRoot(where);
  if (under && WantsWrite(flags)) {
    struct stat st;
    const bool creates = (flags & O_CREAT) != 0 && stat(where.c_str(), &st) != 0;
    if (int error = Judge(creates ? Op::SpaceTaking : Op::Other); error > 0) {
      errno = error;
      return -1;
    }
  }
  int fd = at ? Real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode)
              : Real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
  return TrackOpen(fd, under);
}

// A path operation under the roots: judged, then done or failed.
template <typename Call>
auto PathOp(const std::string& where, Op op, Call call) -> decltype(call()) {
  if (Config().active() && UnderRoot(where)) {
    if (int error = Judge(op); error > 0) {
      errno = error;
      return -1;
    }
  }
  return call();
}

template <typename Call>
auto FdOp(int fd, Op op, Call call) -> decltype(call()) {
  if (Config().active() && Tracked(fd)) {
    const int verdict = Judge(op);
    if (verdict > 0) {
      errno = verdict;
      return -1;
    }
    // A write that cannot be cut in half here: killed before any of it.
    if (verdict < 0) raise(SIGKILL);
  }
  return call();
}

template <typename Full>
ssize_t WriteOp(int fd, size_t count, Full full) {
  if (Config().active() && Tracked(fd)) {
    const int verdict = Judge(Op::Write);
    if (verdict > 0) {
      errno = verdict;
      return -1;
    }
    if (verdict < 0) {  // half of it, then killed
      full(count / 2);
      raise(SIGKILL);
    }
  }
  return full(count);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  return DoOpen(AT_FDCWD, path, flags, mode, false);
}
// The 64-bit names are the same calls on this system.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  return DoOpen(dirfd, path, flags, mode, true);
}
int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));
int creat(const char* path, mode_t mode) {
  return DoOpen(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, false);
}
int creat64(const char* path, mode_t mode) { return creat(path, mode); }

int close(int fd) {
  if (fd >= 0 && fd < kMaxFd) g_tracked[fd] = false;
  return Real<int (*)(int)>("close")(fd);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  return WriteOp(fd, count, [&](size_t n) { return real(fd, buffer, n); });
}
ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return WriteOp(fd, count, [&](size_t n) { return real(fd, buffer, n, offset); });
}
ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  return pwrite(fd, buffer, count, offset);
}
ssize_t writev(int fd, const struct iovec* iov, int count) {
  return FdOp(fd, Op::Write, [&] { return Real<ssize_t (*)(int, const iovec*, int)>("writev")(fd, iov, count); });
}
int fsync(int fd) {
  return FdOp(fd, Op::Other, [&] { return Real<int (*)(int)>("fsync")(fd); });
}
int fdatasync(int fd) {
  return FdOp(fd, Op::Other, [&] { return Real<int (*)(int)>("fdatasync")(fd); });
}
int ftruncate(int fd, off_t length) {
  return FdOp(fd, Op::SpaceTaking, [&] { return Real<int (*)(int, off_t)>("ftruncate")(fd, length); });
}
int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }
int truncate(const char* path, off_t length) {
  return PathOp(Absolute(path), Op::SpaceTaking,
                [&] { return Real<int (*)(const char*, off_t)>("truncate")(path, length); });
}
int futimens(int fd, const struct timespec times[2]) {
  return FdOp(fd, Op::Other,
              [&] { return Real<int (*)(int, const timespec*)>("futimens")(fd, times); });
}
int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
  if (path == nullptr) {
    return FdOp(dirfd, Op::Other, [&] {
      return Real<int (*)(int, const char*, const timespec*, int)>("utimensat")(dirfd, path, times, flags);
    });
  }
  return PathOp(Absolute(path, dirfd), Op::Other, [&] {
    return Real<int (*)(int, const char*, const timespec*, int)>("utimensat")(dirfd, path, times, flags);
  });
}
int fchmod(int fd, mode_t mode) {
  return FdOp(fd, Op::Other, [&] { return Real<int (*)(int, mode_t)>("fchmod")(fd, mode); });
}
int chmod(const char* path, mode_t mode) {
  return PathOp(Absolute(path), Op::Other,
                [&] { return Real<int (*)(const char*, mode_t)>("chmod")(path, mode); });
}
int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
  return PathOp(Absolute(path, dirfd), Op::Other, [&] {
    return Real<int (*)(int, const char*, mode_t, int)>("fchmodat")(dirfd, path, mode, flags);
  });
}
int rename(const char* from, const char* to) {
  const std::string a = Absolute(from), b = Absolute(to);
  return PathOp(UnderRoot(a) ? a : b, Op::Other,
                [&] { return Real<int (*)(const char*, const char*)>("rename")(from, to); });
}
int renameat(int fromfd, const char* from, int tofd, const char* to) {
  const std::string a = Absolute(from, fromfd), b = Absolute(to, tofd);
  return PathOp(UnderRoot(a) ? a : b, Op::Other, [&] {
    return Real<int (*)(int, const char*, int, const char*)>("renameat")(fromfd, from, tofd, to);
  });
}
int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned flags) {
  const std::string a = Absolute(from, fromfd), b = Absolute(to, tofd);
  return PathOp(UnderRoot(a) ? a : b, Op::Other, [&] {
    return Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromfd, from,
                                                                                tofd, to, flags);
  });
}
int unlink(const char* path) {
  return PathOp(Absolute(path), Op::Other, [&] { return Real<int (*)(const char*)>("unlink")(path); });
}
int unlinkat(int dirfd, const char* path, int flags) {
  return PathOp(Absolute(path, dirfd), Op::Other, [&] {
    return Real<int (*)(int, const char*, int)>("unlinkat")(dirfd, path, flags);
  });
}
int remove(const char* path) {
  return PathOp(Absolute(path), Op::Other, [&] { return Real<int (*)(const char*)>("remove")(path); });
}
int rmdir(const char* path) {
  return PathOp(Absolute(path), Op::Other, [&] { return Real<int (*)(const char*)>("rmdir")(path); });
}
int mkdir(const char* path, mode_t mode) {
  return PathOp(Absolute(path), Op::SpaceTaking,
                [&] { return Real<int (*)(const char*, mode_t)>("mkdir")(path, mode); });
}
int mkdirat(int dirfd, const char* path, mode_t mode) {
  return PathOp(Absolute(path, dirfd), Op::SpaceTaking, [&] {
    return Real<int (*)(int, const char*, mode_t)>("mkdirat")(dirfd, path, mode);
  });
}
ssize_t copy_file_range(int in, off64_t* in_off, int out, off64_t* out_off, size_t length,
                        unsigned flags) {
  return FdOp(out, Op::Write, [&] {
    return Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>("copy_file_range")(
        in, in_off, out, out_off, length, flags);
  });
}
ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
  return FdOp(out, Op::Write, [&] {
    return Real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile")(out, in, offset, count);
  });
}
ssize_t sendfile64(int out, int in, off_t* offset, size_t count) {
  return sendfile(out, in, offset, count);
}

// --- Time warp -------------------------------------------------------------------

int clock_gettime(clockid_t clock, struct timespec* now) {
  static auto real = Real<int (*)(clockid_t, timespec*)>("clock_gettime");
  const int result = real(clock, now);
  if (result == 0 && Config().warp &&
      (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW || clock == CLOCK_BOOTTIME)) {
    long long total = now->tv_nsec + g_warp_ns;
    now->tv_sec += static_cast<time_t>(total / 1000000000LL);
    now->tv_nsec = static_cast<long>(total % 1000000000LL);
  }
  return result;
}

int poll(struct pollfd* fds, nfds_t count, int timeout_ms) {
  static auto real = Real<int (*)(pollfd*, nfds_t, int)>("poll");
  if (!Config().warp || timeout_ms <= 0) return real(fds, count, timeout_ms);
  const int ready = real(fds, count, 0);
  if (ready != 0) return ready;
  g_warp_ns += static_cast<long long>(timeout_ms) * 1000000LL;
  return 0;
}

int nanosleep(const struct timespec* wanted, struct timespec* left) {
  static auto real = Real<int (*)(const timespec*, timespec*)>("nanosleep");
  if (!Config().warp) return real(wanted, left);
  g_warp_ns += static_cast<long long>(wanted->tv_sec) * 1000000000LL + wanted->tv_nsec;
  if (left != nullptr) *left = timespec{};
  return 0;
}

}  // extern "C"
