// FXSTATS: one screen of four windows, one per catalogue, with the record
// count its count file holds, the size of its data file and a bar setting
// its count against the largest of the four. It reads the catalogue files
// of the current directory, writes nothing, and draws with the text-window
// kit (platform/cxl.h), so every position here counts from 0.
//
// It fails on nothing: a count file that cannot be read shows "0" and
// counts 0, a data file that cannot be measured counts 0 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fx {

// The program: the screen, then one key. Returns 1, the program's exit code.
int StatisticsMain();

// Count files are read as text streams: CR LF reads as LF, a Ctrl-Z byte
// ends the file. The count text is the characters read without the last one
// (the line end of a count file the system wrote), at most 7 of them, and it
// ends at a zero byte. So "5" CR LF gives "5", a lone "5" gives "", and an
// empty file gives "". Only the first kCountFileBytesUsed bytes of a file
// can matter; file_start holds those (or the whole file, if shorter).
inline constexpr std::size_t kCountTextMax = 7;
inline constexpr std::size_t kCountFileBytesUsed = 2 * (kCountTextMax + 1) + 1;
std::string CountText(std::string_view file_start);

// The decimal number at the start of a text: blanks skipped, an optional
// sign, digits and an optional fraction. 0 when the text holds no such
// number ("", "abc", "-").
float LeadingNumber(std::string_view text);

// Blocks of a catalogue's bar, 0 to 25: its count against the largest count
// (a whole number), worked out in single precision as count / largest, then
// times 100, then divided by 4 and cut toward zero. 5 against 7 gives 17.
// No blocks when the largest count is not above 0.
inline constexpr int kBarBlocksMax = 25;
int BarBlocks(float count, std::int64_t largest);

}  // namespace fx
