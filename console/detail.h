// Internal to the toolbox: the few ways its routines reach the emulated PC's
// screen and keyboard the way the BIOS and DOS offer them.
#pragma once

#include <cstdint>

namespace fx::console_detail {

// One key through DOS console input without echo: a character's code, or the
// negative scan code of an extended key (a zero byte, then the scan code).
int ReadDosKey();

// Writes a cell (character and attribute) straight into text video memory at
// the cell (row, column) of a page, rows and columns from 1.
void PokeCell(int row, int column, std::uint8_t ch, std::uint8_t attr, int page);
void PokeAttr(int row, int column, std::uint8_t attr, int page);

// True when the BIOS equipment word reports a monochrome adapter.
bool MonochromeDisplay();

}  // namespace fx::console_detail
