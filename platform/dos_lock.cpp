#include "platform/dos_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"

namespace fx {

namespace {

// One folder this program has locked: the open folder that carries the lock
// and how many holders want it shared or exclusive.
struct LockEntry {
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;        // -1: the file system gave no lock
  int shared = 0;     // holders
  int exclusive = 0;  // holders
  bool in_use() const { return shared + exclusive > 0; }
};

std::vector<LockEntry>& Table() {
  static std::vector<LockEntry> table;
  return table;
}

unsigned& Generation() {
  static unsigned generation = 0;
  return generation;
}

// flock, waiting as long as it takes; false when the file system has no locks.
bool Flock(int fd, int operation) {
  for (;;) {
    if (::flock(fd, operation) == 0) return true;
    if (errno == EINTR) continue;
    return false;  // ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL, EBADF: no lock here
  }
}

struct OpenedFolder {
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
};

// The folder opened for locking, or fd -1 when it cannot be reached.
OpenedFolder OpenFolder(std::string_view dos_folder) {
  const auto resolved = Dos::Get().Resolve(dos_folder);
  OpenedFolder folder;
  if (!resolved.ok() || !resolved.value.exists) return folder;
  folder.fd = ::open(resolved.value.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.fd < 0) return folder;
  struct stat st {};
  if (::fstat(folder.fd, &st) != 0) {
    ::close(folder.fd);
    folder.fd = -1;
    return folder;
  }
  folder.device = st.st_dev;
  folder.inode = st.st_ino;
  return folder;
}

int FindEntry(dev_t device, ino_t inode) {
  std::vector<LockEntry>& table = Table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].in_use() && table[i].device == device && table[i].inode == inode) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int NewEntry(const OpenedFolder& folder) {
  std::vector<LockEntry>& table = Table();
  LockEntry entry;
  entry.device = folder.device;
  entry.inode = folder.inode;
  entry.fd = folder.fd;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].in_use()) {
      table[i] = entry;
      return static_cast<int>(i);
    }
  }
  table.push_back(entry);
  return static_cast<int>(table.size() - 1);
}

// Takes the folder's lock in the mode, or adds a holder to the lock this
// program already has. An exclusive request over a shared lock of this
// program converts it.
int Acquire(const OpenedFolder& folder, LockMode mode) {
  int index = FindEntry(folder.device, folder.inode);
  if (index < 0) {
    index = NewEntry(folder);
  } else {
    ::close(folder.fd);
  }
  LockEntry& entry = Table()[static_cast<std::size_t>(index)];
  const bool had_exclusive = entry.exclusive > 0;
  const bool had_any = had_exclusive || entry.shared > 0;
  if (mode == LockMode::Exclusive) {
    ++entry.exclusive;
    if (!had_exclusive && entry.fd >= 0 && !Flock(entry.fd, LOCK_EX)) {
      ::close(entry.fd);
      entry.fd = -1;
    }
  } else {
    ++entry.shared;
    if (!had_any && entry.fd >= 0 && !Flock(entry.fd, LOCK_SH)) {
      ::close(entry.fd);
      entry.fd = -1;
    }
  }
  return index;
}

void ReleaseOne(int index, LockMode mode) {
  std::vector<LockEntry>& table = Table();
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return;
  LockEntry& entry = table[static_cast<std::size_t>(index)];
  if (!entry.in_use()) return;
  if (mode == LockMode::Exclusive && entry.exclusive > 0) {
    --entry.exclusive;
  } else if (entry.shared > 0) {
    --entry.shared;
  }
  if (entry.exclusive == 0 && entry.shared == 0) {
    if (entry.fd >= 0) ::close(entry.fd);  // closing lets go of the lock
    entry = LockEntry{};
  } else if (entry.exclusive == 0 && entry.fd >= 0) {
    Flock(entry.fd, LOCK_SH);  // back to the outer holders' shared lock
  }
}

}  // namespace

FolderLocks::FolderLocks(std::initializer_list<FolderLockRequest> requests) {
  struct Wanted {
    OpenedFolder folder;
    LockMode mode;
  };
  std::vector<Wanted> wanted;
  for (const FolderLockRequest& request : requests) {
    OpenedFolder folder = OpenFolder(request.dos_folder);
    if (folder.fd < 0) continue;
    // The same folder asked twice: one lock in the stronger mode.
    auto same = std::find_if(wanted.begin(), wanted.end(), [&](const Wanted& w) {
      return w.folder.device == folder.device && w.folder.inode == folder.inode;
    });
    if (same != wanted.end()) {
      ::close(folder.fd);
      if (request.mode == LockMode::Exclusive) same->mode = LockMode::Exclusive;
      continue;
    }
    wanted.push_back({folder, request.mode});
  }
  // One order for every program: by device and inode.
  std::sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
    return std::tie(a.folder.device, a.folder.inode) < std::tie(b.folder.device, b.folder.inode);
  });
  for (const Wanted& w : wanted) {
    held_.push_back({Acquire(w.folder, w.mode), w.mode, Generation()});
  }
}

FolderLocks::~FolderLocks() { Release(); }

FolderLocks::FolderLocks(FolderLocks&& other) noexcept : held_(std::move(other.held_)) {
  other.held_.clear();
}

FolderLocks& FolderLocks::operator=(FolderLocks&& other) noexcept {
  if (this != &other) {
    Release();
    held_ = std::move(other.held_);
    other.held_.clear();
  }
  return *this;
}

void FolderLocks::Release() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    if (it->generation == Generation()) ReleaseOne(it->entry, it->mode);
  }
  held_.clear();
}

void ReleaseAllFolderLocks() {
  for (LockEntry& entry : Table()) {
    if (entry.in_use() && entry.fd >= 0) ::close(entry.fd);
    entry = LockEntry{};
  }
  ++Generation();
}

std::string_view DosFolderOf(std::string_view dos_path) {
  const std::size_t slash = dos_path.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    // "A:\NAME" keeps its root's backslash; "C:\FICHALIA\NAME" does not need one.
    if (slash == 2 && dos_path.size() > 1 && dos_path[1] == ':') return dos_path.substr(0, 3);
    if (slash == 0) return dos_path.substr(0, 1);
    return dos_path.substr(0, slash);
  }
  if (dos_path.size() >= 2 && dos_path[1] == ':') return dos_path.substr(0, 2);
  return {};
}

}  // namespace fx
