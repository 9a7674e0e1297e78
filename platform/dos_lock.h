// Locks on DOS folders, so that programs running at the same time (two
// terminals on one installation, a drive folder on a shared disk) take turns
// on the files that must change together. A lock covers a whole folder: the
// folder is the one thing of a catalogue that is never replaced, so every
// program locks the same object whatever files were renamed meanwhile.
//
// A program waits for a lock without spinning (the kernel wakes it). A file
// system that refuses locks (some network shares) gives no lock, and that is
// not an error: the program goes on unlocked. A lock taken again by the
// program that holds it is free, so the routines that take one can call each
// other. Locks are never inherited by the programs a program starts.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace fx {

enum class LockMode { Shared, Exclusive };

struct FolderLockRequest {
  std::string_view dos_folder;  // "C:\FICHALIA", "A:\", "" for the current directory
  LockMode mode = LockMode::Shared;
};

// Holds locks on one or more folders while it lives. Folders are locked in
// one fixed order whatever the order asked, so two programs that each lock
// two folders cannot wait for each other for ever. A folder that cannot be
// reached (no disk, a missing folder) is not locked; the file operation that
// follows meets that error itself.
class FolderLocks {
 public:
  FolderLocks() = default;
  explicit FolderLocks(std::initializer_list<FolderLockRequest> requests);
  ~FolderLocks();
  FolderLocks(FolderLocks&& other) noexcept;
  FolderLocks& operator=(FolderLocks&& other) noexcept;
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

  void Release();

 private:
  struct Held {
    int entry = -1;        // in the program's lock table
    LockMode mode = LockMode::Shared;
    unsigned generation = 0;  // of the table; ReleaseAllFolderLocks starts a new one
  };
  std::vector<Held> held_;
};

// Lets go of every lock the program holds (before FatalError waits for its
// key, so that a failed program does not hold the others up).
void ReleaseAllFolderLocks();

// The DOS folder of a DOS file path: "C:\FICHALIA\CONRAP.CON" gives
// "C:\FICHALIA", "A:\MINIVIEW.CON" gives "A:\", "CONRAP.CON" gives "".
std::string_view DosFolderOf(std::string_view dos_path);


}  // namespace fx
