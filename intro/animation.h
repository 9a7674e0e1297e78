// Small drawing and pacing helpers shared by the cover intro and the screen
// savers: one frame per timer tick until Esc, lines and pixel-font text in
// the graphics modes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace fx {

// Calls frame(0), frame(1), ... once per timer tick until Esc is typed;
// other keys are read and do nothing. Between frames the machine idles.
void RunFramesUntilEsc(const std::function<void(int frame)>& frame);

// A straight line of pixels, both ends included.
void DrawLine(int x0, int y0, int x1, int y1, std::uint8_t colour);

// Capital letters and the blank in a 5 x 7 pixel font, each font pixel a
// square of `scale` screen pixels, letters `scale` x 6 pixels apart. Other
// characters draw as blanks. colour_of(x, y) gives each lit pixel's colour.
inline constexpr int kFontWidth = 5, kFontHeight = 7, kFontAdvance = 6;
void DrawPixelText(std::string_view text, int x, int y, int scale,
                   const std::function<std::uint8_t(int x, int y)>& colour_of);
// Width in screen pixels of a text drawn so (the last letter without its gap).
int PixelTextWidth(std::string_view text, int scale);

}  // namespace fx
