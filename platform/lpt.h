// LPT1. FICHALIA_LPT1 names a host device or file (bytes appended
// unchanged), "cups:" or "cups:NAME" (a CUPS queue through lp, text
// converted from code page 437 to UTF-8, one job per program run), or
// "|COMMAND ARGS" (a program reading the bytes on standard input, started
// without a shell). Unset: the CUPS default destination if lpstat names one.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_error.h"

namespace fx {

// The BIOS printer status byte (INT 17h function 02h): 90h ready; a fault
// sets time-out (01h), I/O error (08h) or out of paper (20h).
std::uint8_t PrinterStatus();

// Writes bytes to LPT1 (opened on the first byte, kept open until the end of
// the program). Errors: DeviceTimeout, OutOfPaper, DeviceFault,
// DeviceUnavailable, DeviceIoError.
DosError PrinterWrite(std::string_view bytes);

// Ends the print job (the program's end).
void PrinterClose();

}  // namespace fx
