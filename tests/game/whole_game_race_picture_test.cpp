// The race start's picture on the whole game's synthetic disc checked as a
// picture: the arcade race against opponents on the race course (the
// stadium, six cars) from power-on through the real run time and devices,
// the frame shown as the go comes against a picture worked out here from
// the disc's own data (tests/game/game_disc_race.h) and the race HUD's
// placement rules, never from what the renderer drew. The leg stops as
// the picture is taken. It writes whole_game_race_start_expected.png,
// _actual.png and _diff.png into the picture tests' folder.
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
#include <cstdint>
#include <string>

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

class WholeGameRacePicture : public game_run::GameDiscTest {};

// The frame shown at the go of the six-car race on the stadium: the course
// map, bottom left, is the race course's plan (the kit's picture in the
// course's images, its texels through its colour table, raw: no
// modulation) with the cars' dots over it. The ordering table draws an
// entry's latest link first, so the map's picture lies under every dot,
// the other cars' green centres over their black squares, and the
// player's black square and red centre, the routine's first two links,
// over all of them: every texel outside the dots is judged, and the
// player's dot whole. Through the 15-bit frame each channel is judged
// within 8 (its five bits widened). Not judged: the other cars' dots (on
// the grid they overlap the player's within a few pixels: the course is
// small by the map's scale), and the rest of the frame (the scene, the
// rev counter, the HUD's texts).
TEST_F(WholeGameRacePicture, TheRaceStartShowsTheCourseMapWithThePlayersDotOverTheCourseImagesPlan) {
  arcade_run::Choice choice;
  choice.course = arcade_disc::kRaceCourseCursor;
  choice.manual = false;
  ASSERT_EQ(arcade_run::to_race(arcade_disc::shared_disc_image(), "whole_game_race_picture", choice), "");
  RasterFrame got;
  Dot dots[kMaxCars] = {};
  int shown_cars = 0;
  const game_run::Leg l = game_run::leg(
      [&](uint64_t) {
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

  RefPicture want(320, 240);
  want.skip_box(0, 0, 320, 240);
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
