// The console toolbox: the screen, keyboard, clock, date, file-copy, speaker
// and printer-status routines that the text-mode programs share. Numbers are
// the 16-bit integers of the PC; texts given as std::string_view are UTF-8
// from our source unless a routine says they are code page 437 bytes.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fx {

// --- Boxes, shading, pick list, Caps Lock ---------------------------------
int ColorAttr(int fg, int bg);
void ShadeRect(int top, int left, int bottom, int right, int attr, int page);
void DrawBox(int top, int left, int bottom, int right, int style, int box_attr, int shadow_attr,
             int page);
void DrawPanel(int top, int left, int bottom, int right, int divider_count,
               std::span<const int> divider_rows, int style, int attr, int page);
// items[0] holds no item; items 1..n are UTF-8 texts. 1..n, 0 Esc, -1 Left,
// -2 Right.
int PickList(int n, const std::vector<std::string>& items, int row, int column, int normal_attr,
             int hot_attr, int highlight_attr, int page);
void CapsLockOn();
void CapsLockOff();

// The bell through the BIOS teletype service.
void Beep();

// Clear, Caps Lock on, 640x480 graphics, text colour 3, 80x50 colour text.
void ScreenReset();

// --- Single-key questions ---------------------------------------------------
// One key press without echo, read whole. DOS gives a function or cursor key
// as a 0 and then its scan code; both halves are read and the key comes back
// as the 0 alone, which answers nothing. A scan code read on its own would
// pass for a letter (Del's is the code of S), and one left behind would be
// taken by the next question.
std::string ReadWholeKey();

// --- Text output of the programs (the current colour, at the cursor) ------
void Color(int colour);  // 0-15 on black, 16-31 blinking
void Locate(int row, int column);
void Print(std::string_view utf8);  // at the cursor, cursor moves on
void PrintAt(int row, int column, std::string_view utf8);
void Cls();

// --- Clock, date, waits ----------------------------------------------------
void ScreenClock(int row, int column, int attr, int page, int mode);
std::string DateText(std::string_view format);
std::string SpaceOrEmpty(int n);
void WaitSeconds(int n);
// Waits d hundredths of a second on the timer (the ticks run).
void WaitHundredths(int hundredths);

// --- Field editor ------------------------------------------------------------
extern const std::array<int, 51> ExitKeyTable;
// allowed: code page 437 bytes; text: the field, edited in place, its length
// the field width. Returns the exit key's index in ExitKeyTable.
int EditField(std::string_view allowed, std::string& text, int row, int column, int colour,
              int page, int last_key);

// --- Files, tune, printer ----------------------------------------------------
// Names are DOS paths; a NUL ends a name (the rest is ignored).
int CopyFile(std::string_view source, std::string_view target);
int FileMissing(std::string_view name);
void AlertTune();
int PrinterNotReady();

// The PC's machine model byte (F000:FFFE); FCh, an AT, on this system.
inline constexpr int kPcModelByte = 0xFC;
// The timer constant that the speaker's divisors are worked out from on a
// machine of this model byte, and the divisor that programs a tone.
int TimerConstantForModel(int model_byte);
int AlertToneDivisor(int model_byte, int frequency_hz);

}  // namespace fx
