// Internal to the toolbox: the few ways its routines reach the emulated PC's
// screen, keyboard and printer port the way the BIOS and DOS offer them.
#pragma once

#include <cstdint>

namespace fx::console_detail {

// One key through DOS console input without echo: a character's code, or the
// negative scan code of an extended key (a zero byte, then the scan code).
int ReadDosKey();

// Writes a cell (character and attribute) straight into text video memory at
// the cell (row, column) of a page, rows and columns from 1.
void PokeCell(int row, int column, std::uint8_t ch, std::uint8_t attr, int page);

// True when the BIOS equipment word reports a monochrome adapter.
bool MonochromeDisplay();

// The printer-status rule: a fault is time-out, an I/O error, out of paper,
// acknowledge or one of the unused bits 1 and 2 (mask 6Fh); busy and selected
// are not looked at. -1 for a fault, 0 for ready.
int NotReadyFromStatus(std::uint8_t status);

}  // namespace fx::console_detail
