/*
 * Turns host errno values into DosError codes and those codes into texts. A failed host call
 * passes its errno through ErrorFromErrno, and ErrorText can later word the result; both are plain
 * switches without state. Several errno values share one code, so the host's exact reason cannot
 * be recovered from a DosError.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace fx {

// The views point at string literals, so they stay valid for the whole run. Without a default, the
// switch lets a compiler warn about an enumerator that has no text.
std::string_view ErrorText(DosError error) {
  switch (error) {
    case DosError::None:
      return "";
    case DosError::IllegalFunctionCall:
      return "Illegal function call";
    case DosError::OutOfMemory:
      return "Out of memory";
    case DosError::DeviceTimeout:
      return "Device timeout";
    case DosError::DeviceFault:
      return "Device fault";
    case DosError::OutOfPaper:
      return "Out of paper";
    case DosError::BadFileMode:
      return "Bad file mode";
    case DosError::FileAlreadyOpen:
      return "File already open";
    case DosError::FileNotFound:
      return "File not found";
    case DosError::DeviceIoError:
      return "Device I/O error";
    case DosError::FileAlreadyExists:
      return "File already exists";
    case DosError::DiskFull:
      return "Disk full";
    case DosError::InputPastEndOfFile:
      return "Input past end of file";
    case DosError::BadFileName:
      return "Bad file name";
    case DosError::TooManyFiles:
      return "Too many files";
    case DosError::DeviceUnavailable:
      return "Device unavailable";
    case DosError::PermissionDenied:
      return "Permission denied";
    case DosError::DiskNotReady:
      return "Disk not ready";
    case DosError::RenameAcrossDisks:
      return "Rename across disks";
    case DosError::PathFileAccessError:
      return "Path/File access error";
    case DosError::PathNotFound:
      return "Path not found";
    case DosError::InvalidDrive:
      return "Invalid drive specification";
  }
  // Reached by a number cast to DosError that no enumerator has.
  return "Unprintable error";
}

// Takes the number as an argument, so a caller has to hand over errno before another call changes
// it.
DosError ErrorFromErrno(int host_errno) {
  switch (host_errno) {
    case 0:
      return DosError::None;
    // ENOENT also stands for a missing folder on the way, which is therefore reported as
    // FileNotFound; PathNotFound comes from ENOTDIR and ELOOP.
    case ENOENT:
      return DosError::FileNotFound;
    case ENOTDIR:
    case ELOOP:
      return DosError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return DosError::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::DiskFull;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyFiles;
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
      return DosError::DiskNotReady;
    case EEXIST:
      return DosError::FileAlreadyExists;
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
      return DosError::PathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL:
      return DosError::BadFileName;
    case EXDEV:
      return DosError::RenameAcrossDisks;
    case ENOMEM:
      return DosError::OutOfMemory;
    case ETIMEDOUT:
    case EAGAIN:
      return DosError::DeviceTimeout;
    case EBADF:
      return DosError::BadFileMode;
    default:
      return DosError::DeviceIoError;  // EIO and the rest
  }
}

}  // namespace fx
