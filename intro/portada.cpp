/*
 * Plays the cover animation and leaves a text screen behind. The frame number alone decides the
 * stage: letters appear, a rule grows, then subtitle and blinking prompt join in. Only the stars
 * and their random generator carry state from frame to frame. The moving stars rub out whatever
 * they cross, so each stage is painted again in every later frame.
 */
#include "intro/portada.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "intro/animation.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr std::string_view kName = "FICHALIA";
constexpr std::string_view kSubtitle = "CATALOGO DE PROGRAMAS Y DISCOS";
constexpr std::string_view kPrompt = "PULSE ESC";

constexpr int kWidth = 640, kHeight = 480;
constexpr int kNameScale = 10;
constexpr int kNameTop = 140;
constexpr int kFramesPerLetter = 3;

// Bands of blue to white that roll down through the letters.
constexpr std::array<std::uint8_t, 6> kShimmer = {1, 9, 11, 15, 11, 9};
// Far stars are dim and slow, near ones bright and fast.
constexpr std::array<std::uint8_t, 3> kStarColours = {8, 7, 15};

// The speed is both the pixels moved per frame and, less one, the index into kStarColours, so it
// must stay within 1 to 3.
struct Star {
  int x = 0, y = 0, speed = 1;
};

// The name is 470 pixels wide at scale 10, so it starts at (640 - 470) / 2 = 85.
int CentredLeft(std::string_view text, int scale) {
  return (kWidth - PixelTextWidth(text, scale)) / 2;
}

void ShowEndScreen() {
  Video& video = Pc().video();
  video.SetMode(VideoMode::Text80x25);
  Color(15);
  PrintAt(11, 33, "F I C H A L I A");
  Color(7);
  PrintAt(13, 24, "Catalogador de programas y discos");
  // Leaves the cursor below the text, so later output does not overwrite it.
  Locate(16, 1);
}

}  // namespace

void RunPortada() {
  Video& video = Pc().video();
  video.SetMode(VideoMode::Graphics640x480);

  // Seeded from the clock so that the star field differs between runs.
  std::mt19937 random(static_cast<std::uint32_t>(Pc().clock().MonotonicMicros()));
  std::uniform_int_distribution<int> any_x(0, kWidth - 1), any_y(0, kHeight - 1), any_speed(1, 3);
  std::vector<Star> stars(160);
  for (Star& star : stars) star = {any_x(random), any_y(random), any_speed(random)};

  const int name_left = CentredLeft(kName, kNameScale);
  const int name_width = PixelTextWidth(kName, kNameScale);
  const int rule_top = kNameTop + kFontHeight * kNameScale + 16;
  // 8 letters at 3 frames each: the last appears at frame 21 and the rule starts at frame 24.
  const int letters_done = static_cast<int>(kName.size()) * kFramesPerLetter;

  RunFramesUntilEsc([&](int frame) {
    for (Star& star : stars) {
      // The old position is blacked out before the move, or each star would leave a trail.
      video.PutPixel(star.x, star.y, 0);
      star.x -= star.speed;
      // A star that leaves on the left returns at the right edge with a new row and speed, so the
      // number of stars stays constant.
      if (star.x < 0) star = {kWidth - 1, any_y(random), any_speed(random)};
      video.PutPixel(star.x, star.y, kStarColours[static_cast<std::size_t>(star.speed - 1)]);
    }

    // The letters come one by one; every frame repaints them over the stars.
    const auto shown = static_cast<std::size_t>(
        std::min<int>(static_cast<int>(kName.size()), frame / kFramesPerLetter + 1));
    DrawPixelText(kName.substr(0, shown), name_left, kNameTop, kNameScale, [&](int, int y) {
      const int bands = static_cast<int>(kShimmer.size());
      // The remainder is negative once the frame outruns the row, hence the added bands. In the
      // top row at frame 2, -1 becomes 5, which picks colour 9.
      const int band = (((y - kNameTop) / kNameScale - frame / 2) % bands + bands) % bands;
      return kShimmer[static_cast<std::size_t>(band)];
    });
    if (frame < letters_done) return;

    // Then a rule grows under the name, and the subtitle and prompt follow.
    const int rule_width = std::min(name_width, (frame - letters_done + 1) * 24);
    for (int y = rule_top; y < rule_top + 4; ++y) {
      // DrawLine includes both ends, hence the - 1.
      DrawLine(name_left, y, name_left + rule_width - 1, y, 14);
    }
    if (rule_width < name_width) return;
    DrawPixelText(kSubtitle, CentredLeft(kSubtitle, 2), rule_top + 30, 2,
                  [](int, int) -> std::uint8_t { return 10; });
    // Nine frames grey, nine black. The black phase has to be drawn too, since nothing else clears
    // the letters.
    const std::uint8_t prompt_colour = (frame / 9) % 2 == 0 ? 7 : 0;
    DrawPixelText(kPrompt, CentredLeft(kPrompt, 2), 420, 2,
                  [prompt_colour](int, int) { return prompt_colour; });
  });

  ShowEndScreen();
}

}  // namespace fx
