// The race start's picture on the whole game's synthetic disc checked as a
// picture: the arcade race against opponents on the race course (the
// stadium, six cars) from power-on through the real run time and devices,
// the frame shown as the go comes against a picture worked out here from
// the disc's own data (tests/game/game_disc_race.h) and the race HUD's
// placement rules, never from what the renderer drew. The leg stops as
// the picture is taken. It writes whole_game_race_start_expected.png,
// _actual.png and _diff.png into the picture tests' folder.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/whole_game_pictures.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool racing() { return resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0; }

// A 15-bit colour as the frame shows it (0xAABBGGRR), each five bits widened.
uint32_t shown_colour(uint16_t c) {
  auto wide = [c](int shift) { return uint32_t(c >> shift & 31) << 3; };
  return 0xFF000000u | wide(0) | wide(5) << 8 | wide(10) << 16;
}

// The course map as the HUD places it: the composer's corner (16, 144),
// the picture's top left 16 left of it and 16 below, one texel a pixel.
constexpr int kMapLeft = 16 - 16, kMapTop = 144 + 16;

// A car's dot: X and Y from the high halves of its x and z (arithmetic
// shifts), the black outer square from (X + 46, Y + 46) to (X + 49, Y + 49)
// and the coloured inner one from +47 to +48, corners included.
struct Dot {
  int x, y;
};
Dot dot_of(uint32_t car) {
  auto high = [car](uint32_t at) { return int32_t(int16_t(lhu(car + kCarPlacement + at + 2))); };
  return {16 - 16 + ((high(0) * 163) >> 12), 144 - ((high(8) * 163) >> 12)};
}

// What places the horizon: the active camera's view rectangle (left, top,
// width, height), its edge slopes (left, top, right, bottom; 4,096 = 1)
// and its view rotation's column 1 (u, v, w), the world's vertical in the
// view.
using Horizon = std::array<int32_t, 11>;
Horizon horizon_now() {
  const uint32_t c = lw(kActiveCamera);
  auto h = [c](uint32_t at) { return int32_t(int16_t(lhu(c + at))); };
  return {h(kCamX0),         h(kCamY0),          h(kCamWidth),          h(kCamHeight),
          h(kCamSlopeLeft),  h(kCamSlopeTop),    h(kCamSlopeRight),     h(kCamSlopeBottom),
          h(kCamViewRot + 2), h(kCamViewRot + 8), h(kCamViewRot + 14)};
}

// The horizon value at a pixel's centre: the view-edge slopes taken
// linearly across the rectangle, the direction through the pixel
// (x slope, y slope, 1) against (u, v, w); and how far it changes over a
// pixel.
struct HorizonValue {
  double value, per_pixel;
};
HorizonValue horizon_value(const Horizon& h, int x, int y) {
  const double fx = (x + 0.5 - h[0]) / h[2], fy = (y + 0.5 - h[1]) / h[3];
  const double sx = h[4] + (h[6] - h[4]) * fx, sy = h[5] + (h[7] - h[5]) * fy;
  const double dx = (h[6] - h[4]) / double(h[2]) * h[8] / 4096, dy = (h[7] - h[5]) / double(h[3]) * h[9] / 4096;
  return {sx * h[8] / 4096 + sy * h[9] / 4096 + h[10], std::fabs(dx) + std::fabs(dy)};
}

// A flat polygon's colour word as the frame shows it: its 24-bit colour
// through the 15-bit frame (0xAABBGGRR, red the word's low byte).
uint32_t shown_flat(uint32_t word) {
  auto five = [word](int shift) { return (word >> shift & 0xFF) >> 3 << 3; };
  return 0xFF000000u | five(0) | five(8) << 8 | five(16) << 16;
}

class WholeGameRacePicture : public game_run::GameDiscTest {};

// The frame shown at the go of the six-car race on the stadium. The course
// map, bottom left, is the race course's plan (the kit's picture in the
// course's images, its texels through its colour table, raw: no
// modulation) with the cars' dots over it. The ordering table draws an entry's latest link first, so the map's
// picture lies under every dot, the other cars' green centres over their
// black squares, and the player's black square and red centre, the
// routine's first two links, over all of them: every texel outside the
// dots is judged, and the player's dot whole. Through the 15-bit frame
// each channel is judged within 8 (its five bits widened). The sky's two
// fill colours on their sides of the horizon, below. Not judged: the other
// cars' dots (on the grid they overlap the player's within a few pixels:
// the course is small by the map's scale), the scene over the sky, the rev
// counter and the HUD's texts.
TEST_F(WholeGameRacePicture, TheRaceStartShowsTheSkyOnEitherSideOfTheHorizonAndTheCourseMapWithThePlayersDot) {
  arcade_run::Choice choice;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  // The game's own frame: in Preservation nothing of the enhancements is
  // drawn (enhanced, the HD HUD draws the map in the game's map's place).
  choice.original_game = 1;
  ASSERT_EQ(arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_race_picture", choice), "");
  RasterFrame got;
  Dot dots[kMaxCars] = {};
  int shown_cars = 0;
  // The horizon's inputs of the last frames before the picture.
  constexpr size_t kSteady = 8;
  std::vector<Horizon> horizons;
  const game_run::Leg l = game_run::leg(
      [&](uint64_t) {
        if (resident_is("tamain") && lw(kActiveCamera) != 0) horizons.push_back(horizon_now());
        if (racing()) {
          got = whole_game_pictures::shown();
          for (int32_t k = 0; k < int32_t(lh(kCarCount)); ++k) {
            const uint32_t car = kCars + kCarSize * uint32_t(k);
            if ((lw(car + kCarFlags) & kCarDriven) != 0) dots[shown_cars++] = dot_of(car);
          }
          game_run::stop_leg();
        }
        return game_run::kCross;
      },
      3000);
  ASSERT_EQ(l, game_run::Leg::kStopped) << "the race never reached its go";
  ASSERT_EQ(lw(kLoadedCourse), arcade_disc::course_index(arcade_disc::kRaceCourseCursor));
  ASSERT_EQ(lbu(kMapOff), 0u) << "the map is off";
  ASSERT_EQ(shown_cars, 6);

  // The camera stood still over the frames before the go, so the buffer
  // shown was drawn with the horizon of the last one.
  ASSERT_GE(horizons.size(), kSteady);
  for (size_t k = horizons.size() - kSteady; k < horizons.size(); ++k)
    ASSERT_EQ(horizons[k], horizons.back()) << "the camera moved " << horizons.size() - k << " frames before the go";
  const Horizon& h = horizons.back();
  ASSERT_GT(h[2], 0);
  ASSERT_GT(h[3], 0);

  RefPicture want(320, 240);
  want.skip_box(0, 0, 320, 240);
  // The sky: every pixel of the view on the side of the horizon whose value
  // is not negative in the first fill colour, the rest in the second; the
  // two pixels either side of the line not judged (the fill's crossings are
  // whole pixels, and the rasteriser's edge rule). What the scene draws over
  // the sky (the course and its walls, the cars, the rev counter: at the go
  // the start's camera stands low by the grid and they cover most of the
  // view) shows neither fill colour and is not judged; a fill colour on the
  // wrong side of the horizon is wrong, and the sky must show on at least
  // kSkyShown pixels.
  constexpr int kSkyShown = 1000;
  const uint32_t above = shown_flat(arcade_disc::kSkyFillP), below = shown_flat(arcade_disc::kSkyFillN);
  int sky = 0;
  for (int y = std::max(0, h[1]); y < std::min(240, h[1] + h[3]); ++y)
    for (int x = std::max(0, h[0]); x < std::min(320, h[0] + h[2]); ++x) {
      const HorizonValue v = horizon_value(h, x, y);
      if (std::fabs(v.value) < 2 * v.per_pixel) continue;
      const uint32_t c = got.at(x, y);
      if (c != above && c != below) continue;
      ++sky;
      want.set(x, y, v.value >= 0 ? above : below);
    }
  EXPECT_GE(sky, kSkyShown) << "the sky's fill shows on too few of the view's pixels";
  for (uint32_t y = 0; y < arcade_disc::kMapH; ++y)
    for (uint32_t x = 0; x < arcade_disc::kMapW; ++x)
      want.set(kMapLeft + int(x), kMapTop + int(y),
               shown_colour(arcade_disc::course_map_colour(arcade_disc::course_map_texel(x, y))));
  for (int k = 1; k < shown_cars; ++k)
    want.skip_box(float(dots[k].x + 46), float(dots[k].y + 46), float(dots[k].x + 50), float(dots[k].y + 50));
  const Dot& p = dots[0];
  for (int y = 46; y <= 49; ++y)
    for (int x = 46; x <= 49; ++x) {
      const bool inner = x >= 47 && x <= 48 && y >= 47 && y <= 48;
      want.set(p.x + x, p.y + y, inner ? 0xFF0000FFu : 0xFF000000u);
    }
  ASSERT_NO_FATAL_FAILURE(whole_game_pictures::expect_stage_picture("race_start", got, want, 8));
}

}  // namespace
