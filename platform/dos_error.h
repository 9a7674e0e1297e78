// Errors of the DOS layer, numbered and worded as the BASIC runtime reports
// them, so that FatalError can show the standard texts.
#pragma once

#include <string_view>

namespace fx {

enum class DosError : int {
  None = 0,
  IllegalFunctionCall = 5,
  OutOfMemory = 7,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  FileNotFound = 53,
  DeviceIoError = 57,
  FileAlreadyExists = 58,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  RenameAcrossDisks = 74,
  PathFileAccessError = 75,
  PathNotFound = 76,
  InvalidDrive = 1015,  // the command interpreter's "Invalid drive specification"
};

// "File not found", "Disk full", ...
std::string_view ErrorText(DosError error);
// A host errno as the DOS error it stands for.
DosError ErrorFromErrno(int host_errno);

}  // namespace fx
