/*
 * Two four-cornered outlines drift about a 320x200 screen until Esc, their corners bouncing off
 * the edges independently. Each frame moves the corners, appends the new outline to its figure's
 * trail and blacks out the oldest one, then repaints what remains. The 80x50 text mode is set on
 * the way out.
 */
#include <array>
#include <cstdint>
#include <deque>
#include <random>

#include "intro/animation.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "savers/savers.h"

namespace fx {

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr std::size_t kTrailLength = 10;

struct Corner {
  int x = 0, y = 0, dx = 1, dy = 1;
};
using Figure = std::array<Corner, 4>;
using Outline = std::array<std::array<int, 2>, 4>;

struct Shape {
  Figure corners;
  std::deque<Outline> trail;  // oldest first
  std::uint8_t colour = 1;
};

// Mirrors an overshoot back into 0 to limit - 1 and reverses the step: with limit 320, 318 plus 5
// gives 323, which becomes 638 - 323 = 315. One reflection is enough only while steps stay smaller
// than the limit, as the 2 to 5 used here do.
void Bounce(int& position, int& step, int limit) {
  position += step;
  if (position < 0) {
    position = -position;
    step = -step;
  } else if (position >= limit) {
    position = 2 * (limit - 1) - position;
    step = -step;
  }
}

void DrawOutline(const Outline& outline, std::uint8_t colour) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto& from = outline[i];
    const auto& to = outline[(i + 1) % outline.size()];
    DrawLine(from[0], from[1], to[0], to[1], colour);
  }
}

}  // namespace

void RunReposo1() {
  Video& video = Pc().video();
  video.SetMode(VideoMode::Graphics320x200);

  std::mt19937 random(static_cast<std::uint32_t>(Pc().clock().MonotonicMicros()));
  std::uniform_int_distribution<int> any_x(0, kWidth - 1), any_y(0, kHeight - 1), any_step(2, 5);
  std::array<Shape, 2> shapes;
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    // Colours 1 and 2, which leaves 3 free for the newest outlines.
    shapes[s].colour = static_cast<std::uint8_t>(s + 1);
    for (Corner& corner : shapes[s].corners) {
      corner = {any_x(random), any_y(random), any_step(random), any_step(random)};
      if (random() & 1) corner.dx = -corner.dx;
      if (random() & 1) corner.dy = -corner.dy;
    }
  }

  RunFramesUntilEsc([&](int) {
    for (Shape& shape : shapes) {
      Outline outline;
      for (std::size_t i = 0; i < shape.corners.size(); ++i) {
        Corner& corner = shape.corners[i];
        Bounce(corner.x, corner.dx, kWidth);
        Bounce(corner.y, corner.dy, kHeight);
        outline[i] = {corner.x, corner.y};
      }
      shape.trail.push_back(outline);
      // The oldest outline must be blacked out before it is popped, since the trail holds the only
      // copy of its coordinates.
      if (shape.trail.size() > kTrailLength) {
        DrawOutline(shape.trail.front(), 0);
        shape.trail.pop_front();
      }
    }
    // Repaint what is left, so erasing the oldest outline leaves no gaps in
    // the others; the newest of each figure stands out in colour 3.
    for (const Shape& shape : shapes) {
      for (std::size_t i = 0; i + 1 < shape.trail.size(); ++i)
        DrawOutline(shape.trail[i], shape.colour);
    }
    // Drawn after both trails so that neither covers a newest outline; the push above guarantees
    // back() exists.
    for (const Shape& shape : shapes) DrawOutline(shape.trail.back(), 3);
  });

  video.SetMode(VideoMode::Text80x50);
}

}  // namespace fx
