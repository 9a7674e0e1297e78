// LPT1. FICHALIA_LPT1 names a host device or file (bytes appended
// unchanged), "cups:" or "cups:NAME" (a CUPS queue through lp, text
// converted from code page 437 to UTF-8), or "|COMMAND ARGS" (a program
// reading the bytes on standard input, started without a shell). Unset: the
// CUPS default destination if lpstat names one. A queue or a printer program
// gets one job for the bytes written up to PrinterEndJob.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_error.h"

namespace fx {

// The BIOS printer status byte (INT 17h function 02h): 90h ready; a fault
// sets time-out (01h), I/O error (08h) or out of paper (20h). A CUPS queue
// is ready when it exists, is enabled and accepts jobs and lp is there; a
// printer program when it is on PATH; a file or device when it can be
// opened for writing.
std::uint8_t PrinterStatus();

// Writes bytes to LPT1, opened on the first byte: a device or file stays
// open until the end of the program, a queue or printer program until
// PrinterEndJob. Errors: DeviceTimeout, OutOfPaper, DeviceFault,
// DeviceUnavailable, DeviceIoError.
DosError PrinterWrite(std::string_view bytes);

// Hands the job written so far to the printer and tells whether it was
// taken. A CUPS queue or a printer program gets the end of its input and is
// waited for: one that exits with an error or is ended by a signal has
// refused the job (DeviceFault); the next write starts a new job. A device
// or file stays open and has nothing more to report. None when no job is
// open.
DosError PrinterEndJob();

// Ends the print job without a report (the program's end).
void PrinterClose();

}  // namespace fx
