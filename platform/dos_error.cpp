#include "platform/dos_error.h"

#include <cerrno>

namespace fx {

std::string_view ErrorText(DosError error) {
  switch (error) {
    case DosError::None: return "";
    case DosError::IllegalFunctionCall: return "Illegal function call";
    case DosError::OutOfMemory: return "Out of memory";
    case DosError::DeviceTimeout: return "Device timeout";
    case DosError::DeviceFault: return "Device fault";
    case DosError::OutOfPaper: return "Out of paper";
    case DosError::BadFileMode: return "Bad file mode";
    case DosError::FileAlreadyOpen: return "File already open";
    case DosError::FileNotFound: return "File not found";
    case DosError::DeviceIoError: return "Device I/O error";
    case DosError::FileAlreadyExists: return "File already exists";
    case DosError::DiskFull: return "Disk full";
    case DosError::InputPastEndOfFile: return "Input past end of file";
    case DosError::BadFileName: return "Bad file name";
    case DosError::TooManyFiles: return "Too many files";
    case DosError::DeviceUnavailable: return "Device unavailable";
    case DosError::PermissionDenied: return "Permission denied";
    case DosError::DiskNotReady: return "Disk not ready";
    case DosError::RenameAcrossDisks: return "Rename across disks";
    case DosError::PathFileAccessError: return "Path/File access error";
    case DosError::PathNotFound: return "Path not found";
    case DosError::InvalidDrive: return "Invalid drive specification";
  }
  return "Unprintable error";
}

DosError ErrorFromErrno(int host_errno) {
  switch (host_errno) {
    case 0: return DosError::None;
    case ENOENT: return DosError::FileNotFound;
    case ENOTDIR: return DosError::PathNotFound;
    default: return DosError::DeviceIoError;
  }
}

}  // namespace fx
