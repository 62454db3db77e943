// The arcade race's grid on the whole game's synthetic disc (tests/game/
// game_disc_race.h), through the real run time and devices from power-on
// (tests/game/game_disc_arcade.h): the six cars as the race start places
// them on the course's start slots, and their first second and a half from
// the go, the player on full throttle and the opponents driven by the AI.
// The grid is checked against plain geometry worked out here: each car
// faces along the straight it stands on (the line from its section's start
// plane point to the next section's), and no two cars' body boxes overlap,
// so that no car is thrown off the grid when the contact passes start at
// the go. Each car's course distance then grows frame by frame.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race_cells.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/kit/guest_kit.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kModeOpponents = 0;
constexpr uint32_t kRaceCars = 6;
// The race's frames from the go the launch is followed for, and the least
// course distance each car covers in them: 2 m (65,536 course units a
// metre), about a third of what a car on full throttle covers by then.
constexpr uint64_t kLaunchFrames = 60;
constexpr int32_t kLaunchLeast = 2 * 65536;

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
uint32_t object(uint32_t n) { return car_at(n) + kCarObject; }
int32_t progress(uint32_t n) { return int32_t(lw(object(n) + kObjCourseProgress)); }
int32_t s32_at(uint32_t a) { return int32_t(lw(a)); }
bool racing() { return resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0; }

// A car on the grid, as the go finds it.
struct GridCar {
  uint32_t section = 0;
  int16_t yaw = 0;  // the physics' body yaw: the car faces (-sin, cos) of it
  double x = 0, y = 0;                  // car units (a sixteenth of a course unit)
  double front = 0, rear = 0, width = 0;  // the body box about the position
};

struct Launch {
  uint64_t go = 0;
  int16_t start_heading = 0;
  double straight = 0;  // the direction of section 0's straight, radians from +z towards +x
  std::array<GridCar, kRaceCars> grid{};
  std::array<int32_t, kRaceCars> at_go{}, last{};
  std::vector<std::string> fell;  // a car's course distance falling, frame by frame
};
Launch g_launch;

// The direction of a heading: a car of heading h faces (sin, cos) of it in
// the ground plane's (x, z), 4,096 units a turn; of a body yaw, (-sin, cos).
double heading_angle(int32_t h) { return 2 * std::numbers::pi * double(h) / 4096; }
double yaw_angle(int16_t yaw) { return heading_angle(-int32_t(yaw)); }

// How far apart two directions lie, in degrees.
double degrees_between(double a, double b) {
  double d = std::remainder(a - b, 2 * std::numbers::pi);
  return std::abs(d) * 180 / std::numbers::pi;
}

// Whether the body boxes of cars a and b, both facing `angle` (checked
// above), overlap.
bool overlap(const GridCar& a, const GridCar& b, double angle) {
  const double fx = std::sin(angle), fz = std::cos(angle);
  const double dx = b.x - a.x, dz = b.y - a.y;
  const double along = dx * fx + dz * fz, across = dx * fz - dz * fx;
  const bool apart_along = along - b.rear >= a.front || along + b.front <= -a.rear;
  const bool apart_across = std::abs(across) >= (a.width + b.width) / 2;
  return !apart_along && !apart_across;
}

void on_grid(uint64_t f) {
  Launch& l = g_launch;
  l.go = f;
  const uint32_t course = lw(kCourseDataCell), table = lw(kSectionTableCell);
  l.start_heading = int16_t(lh(course + kCdStartHeading));
  const uint32_t s0 = lw(table + kStSections), s1 = lw(table + kStSections + 4);
  const double ax = s32_at(s0 + kSecPlanePoint), az = s32_at(s0 + kSecPlanePoint + 8);
  const double bx = s32_at(s1 + kSecPlanePoint), bz = s32_at(s1 + kSecPlanePoint + 8);
  l.straight = std::atan2(bx - ax, bz - az);
  for (uint32_t i = 0; i < kRaceCars; ++i) {
    const uint32_t o = object(i);
    GridCar& c = l.grid[i];
    c.section = lw(car_at(i) + kCarSection);
    c.yaw = int16_t(lh(o + kObjBodyYaw));
    c.x = s32_at(o + kObjPosition);
    c.y = s32_at(o + kObjPosition + 4);
    c.front = s32_at(o + kObjBodyFront);
    c.rear = s32_at(o + kObjBodyRear);
    c.width = int16_t(lh(o + kObjBodyWidth));
    l.at_go[i] = l.last[i] = progress(i);
  }
  game_run::capture("grid");
}

void launching(uint64_t f) {
  Launch& l = g_launch;
  for (uint32_t i = 0; i < kRaceCars; ++i) {
    const int32_t p = progress(i);
    if (p < l.last[i])
      l.fell.push_back("car " + std::to_string(i) + " at frame " + std::to_string(f - l.go) + ": " +
                       std::to_string(l.last[i]) + " to " + std::to_string(p));
    l.last[i] = p;
  }
  if (f == l.go + kLaunchFrames) {
    game_run::capture("launch");
    game_run::stop_leg();
  }
}

class WholeGameArcadeGrid : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    game_run::GameDiscTest::SetUp();
    g_launch = Launch{};
  }
};

game_run::Pad throttle(uint64_t) { return game_run::kCross; }

TEST_F(WholeGameArcadeGrid, TheSixCarsStartApartFacingAlongTheStraightAndAllDriveAwayFromTheGrid) {
  const std::string why =
      arcade_run::to_race(arcade_disc::disc_image(), "whole_game_arcade_grid_disc", kModeOpponents);
  write_log();
  ASSERT_EQ(why, "");
  game_run::on_frame([](uint64_t f) {
    if (g_launch.go == 0 && racing()) on_grid(f);
    else if (g_launch.go != 0) launching(f);
  });
  const game_run::Leg race = game_run::leg(throttle, 3000);
  write_log();
  ASSERT_EQ(race, game_run::Leg::kStopped) << "the race never reached its go and " << kLaunchFrames << " frames on";
  ASSERT_EQ(lh(kCarCount), int32_t(kRaceCars));

  const Launch& l = g_launch;
  // The grid: the start heading runs along section 0's straight, and every
  // car stands on section 0 facing along it.
  EXPECT_LT(degrees_between(heading_angle(l.start_heading), l.straight), 1.0)
      << "the start heading " << l.start_heading << " against the straight's " << l.straight * 4096 / (2 * std::numbers::pi);
  for (uint32_t i = 0; i < kRaceCars; ++i) {
    EXPECT_EQ(l.grid[i].section, 0u) << "car " << i;
    EXPECT_LT(degrees_between(yaw_angle(l.grid[i].yaw), l.straight), 1.0) << "car " << i << " yaw " << l.grid[i].yaw;
    EXPECT_GT(l.grid[i].front, 0) << "car " << i << " has no body box";
  }
  for (uint32_t i = 0; i < kRaceCars; ++i)
    for (uint32_t j = i + 1; j < kRaceCars; ++j)
      EXPECT_FALSE(overlap(l.grid[i], l.grid[j], yaw_angle(l.grid[i].yaw)))
          << "cars " << i << " and " << j << " overlap on the grid";

  // The launch: every car's course distance grows, none falls back.
  EXPECT_TRUE(l.fell.empty()) << l.fell.size() << " falls, the first: " << (l.fell.empty() ? "" : l.fell[0]);
  for (uint32_t i = 0; i < kRaceCars; ++i)
    EXPECT_GE(l.last[i] - l.at_go[i], kLaunchLeast) << "car " << i << " in " << kLaunchFrames << " frames";

  const std::string log = ::read_file("tarecomp.log");
  EXPECT_EQ(log.find("break at"), std::string::npos) << "the run time met a break";
  expect_pictures();
}

}  // namespace
