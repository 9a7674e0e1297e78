/*
 * Paces animations and draws lines and capital letters one pixel at a time through Pc().video().
 * The frame loop calls the caller's function, waits for a tick and then empties the keyboard, so a
 * key takes effect only between frames. The drawing functions keep nothing from call to call and
 * set no video mode, so the caller selects a graphics mode first.
 */
#include "intro/animation.h"

#include <array>
#include <cstdlib>

#include "platform/keys.h"
#include "platform/machine.h"

namespace fx {

namespace {

// The capitals A to Z, seven rows of five pixels each, bit 4 the leftmost.
constexpr std::array<std::array<std::uint8_t, kFontHeight>, 26> kCapitals = {{
    {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // A
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110},  // B
    {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110},  // C
    {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110},  // D
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111},  // E
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000},  // F
    {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01110},  // G
    {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // H
    {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},  // I
    {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100},  // J
    {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001},  // K
    {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111},  // L
    {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001},  // M
    {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001},  // N
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // O
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000},  // P
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101},  // Q
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001},  // R
    {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110},  // S
    {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100},  // T
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // U
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100},  // V
    {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010},  // W
    {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001},  // X
    {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100},  // Y
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111},  // Z
}};

}  // namespace

void RunFramesUntilEsc(const std::function<void(int frame)>& frame) {
  // The mask wraps the counter to 0 after 0x3FFFFFFF, so it never overflows or turns negative. An
  // animation that times its opening by the frame number would then play it again.
  for (int n = 0;; n = (n + 1) & 0x3FFFFFFF) {
    frame(n);
    Pc().WaitTick();
    // Takes every waiting key, not one per frame, so a burst of typing cannot delay Esc. Keys
    // typed after Esc stay unread.
    while (Pc().KeyAvailable()) {
      if (Pc().ReadKeyCode() == key::kEsc) return;
    }
    // Once the headless key script is over, reading a key ends the program
    // instead of animating for ever.
    if (Pc().InputEnded()) Pc().ReadKeyCode();
  }
}

// Bresenham's method: integer steps only, in any direction, with dx kept positive and dy negative.
// From (0,0) to (3,1), error starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1).
void DrawLine(int x0, int y0, int x1, int y1, std::uint8_t colour) {
  Video& video = Pc().video();
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    video.PutPixel(x0, y0, colour);
    // Tested after drawing, so a line whose ends coincide still gets its one pixel.
    if (x0 == x1 && y0 == y1) return;
    // Both tests below must judge the same value, although the first changes error; when both
    // hold, the step is diagonal.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void DrawPixelText(std::string_view text, int x, int y, int scale,
                   const std::function<std::uint8_t(int x, int y)>& colour_of) {
  Video& video = Pc().video();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char letter = text[i];
    if (letter < 'A' || letter > 'Z') continue;
    const auto& rows = kCapitals[static_cast<std::size_t>(letter - 'A')];
    // Placed by index, not by letters drawn, so a skipped character still takes up its cell. At
    // scale 10 the third letter starts 120 pixels right of x.
    const int left = x + static_cast<int>(i) * kFontAdvance * scale;
    for (int row = 0; row < kFontHeight; ++row) {
      for (int column = 0; column < kFontWidth; ++column) {
        // Column 0 tests bit 4 and column 4 tests bit 0. Unlit pixels are left alone, so the
        // background shows through.
        if ((rows[static_cast<std::size_t>(row)] & (0x10 >> column)) == 0) continue;
        for (int py = y + row * scale; py < y + (row + 1) * scale; ++py) {
          for (int px = left + column * scale; px < left + (column + 1) * scale; ++px) {
            video.PutPixel(px, py, colour_of(px, py));
          }
        }
      }
    }
  }
}

int PixelTextWidth(std::string_view text, int scale) {
  // Without this, the formula would give a negative width, as there is no last gap to take off.
  if (text.empty()) return 0;
  // Eight letters at scale 10 give (8 * 6 - 1) * 10 = 470.
  return (static_cast<int>(text.size()) * kFontAdvance - (kFontAdvance - kFontWidth)) * scale;
}

}  // namespace fx
