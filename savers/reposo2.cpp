/*
 * Ninety stars stream outward from the middle of the text screen until Esc. Each frame blanks a
 * star's previous cell, brings it nearer, projects it to a new cell and remembers that cell for
 * the next erase. A star that comes too near or leaves the screen starts again at depth 1.
 */
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "intro/animation.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "savers/savers.h"

namespace fx {

namespace {

constexpr int kRows = 50;  // the columns are the screen's kColumns
constexpr double kNearest = 0.05;
constexpr double kStepPerTick = 0.012;

struct Star {
  double x = 0, y = 0, depth = 1;  // x, y in [-1, 1]; depth in (kNearest, 1]
  int row = 0, column = 0;         // where it was last drawn (0: nowhere)
};

}  // namespace

void RunReposo2() {
  Video& video = Pc().video();
  video.SetMode(VideoMode::Text80x50);
  video.SetCursorShape(kCursorHidden);

  std::mt19937 random(static_cast<std::uint32_t>(Pc().clock().MonotonicMicros()));
  std::uniform_real_distribution<double> any_place(-1.0, 1.0), any_depth(kNearest, 1.0);
  std::vector<Star> stars(90);
  for (Star& star : stars) star = {any_place(random), any_place(random), any_depth(random), 0, 0};

  RunFramesUntilEsc([&](int) {
    for (Star& star : stars) {
      if (star.row != 0) video.WriteCell(star.row, star.column, ' ', 0x00);
      star.depth -= kStepPerTick;
      int row = 0, column = 0;
      for (;;) {
        // Dividing by depth pushes a star outward as it nears: with 80 columns, x = 0.5 lands in
        // column 61 at depth 1 and in 81, off screen, at depth 0.5. Depth is still above zero
        // here, as stars at kNearest or below were replaced a frame earlier and one step is
        // smaller than kNearest.
        column = static_cast<int>(kColumns / 2 + 1 + star.x / star.depth * (kColumns / 2));
        row = static_cast<int>(kRows / 2 + 1 + star.y / star.depth * (kRows / 2));
        const bool on_screen = row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
        if (star.depth > kNearest && on_screen) break;
        // At depth 1 the projection falls on the screen, so the next pass ends the loop.
        star = {any_place(random), any_place(random), 1.0, 0, 0};
      }
      // Nearer stars are bigger and brighter.
      const bool near = star.depth < 0.33, middle = star.depth < 0.66;
      const std::uint8_t glyph = near ? '*' : middle ? '+' : '.';
      const std::uint8_t colour = near ? 15 : middle ? 7 : 8;
      video.WriteCell(row, column, glyph, colour);
      star.row = row;
      star.column = column;
    }
  });

  video.SetMode(VideoMode::Text80x50);
  video.SetCursorShape(kCursorUnderline);
}

}  // namespace fx
