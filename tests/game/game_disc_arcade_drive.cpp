// The player's drive of the whole game's race course (tests/game/
// game_disc_arcade.h), apart from the arcade's menus: the race executable's
// cells and taos's share names.
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <cmath>

namespace arcade_run {

namespace {

// The race course's centre line as its maker laid it out (position units,
// 4,096 a metre): the first straight at x = middle + radius running
// towards +z, the bend round the far end towards -x, the second straight
// back along -z, the bend round the near end.
constexpr double kMetre = 4096, kMiddle = 0x2000000 / 16.0;
constexpr double kHalfStraight = 36 * kMetre, kRadius = 48 * kMetre;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBend = kPi * kRadius, kLoop = 4 * kHalfStraight + 2 * kBend;
constexpr double kTurn = 4096;  // angle units a turn

// The drive's tuning, found by driving the course: the look-ahead of the
// steering (1.3 s of travel, at least 12 m; at a second the car leaves the
// bends too fast for it and swerves on the straights), its gain over the
// circle's angle, the speed aimed for in the bends on at most 13 of the 15
// throttle steps (the throttle grows with the shortfall, so the car holds
// about 15.5 m/s; aiming at 18, or looking a second ahead, it runs into the
// walls or the other cars), the braking assumed on the straights,
// the start's throttle below 6 m/s (whole, the wheels spin and the car
// turns on the grid), the brake at most two fifths (harder, the wheels
// lock: the front no longer steers, and the automatic gearbox, seeing the
// engine slow, drops to first).
constexpr double kLookTime = 1.3, kLookLeast = 12, kSteerGain = 1.5;
constexpr double kBendSpeed = 17, kBraking = 5, kStartSpeed = 6, kSliding = 8;
constexpr int kBendThrottle = 13, kStartThrottle = 10, kMostBrake = 6, kFullPedal = 15;

// The distance along the centre line of the point nearest (x, z), from the
// first straight's near end.
double along(double x, double z) {
  const double dx = x - kMiddle, dz = z - kMiddle;
  if (dz > kHalfStraight) return 2 * kHalfStraight + std::atan2(dz - kHalfStraight, dx) * kRadius;
  if (dz < -kHalfStraight) {
    double a = std::atan2(dz + kHalfStraight, dx);  // -pi .. 0 round the near end
    if (a > 0) a -= 2 * kPi;
    return 4 * kHalfStraight + kBend + (a + kPi) * kRadius;
  }
  return dx >= 0 ? dz + kHalfStraight : 2 * kHalfStraight + kBend + (kHalfStraight - dz);
}

// The centre line's point at distance s along it.
void centre_point(double s, double& x, double& z) {
  s = std::fmod(s, kLoop);
  if (s < 0) s += kLoop;
  const double l = 2 * kHalfStraight;
  if (s < l) {
    x = kMiddle + kRadius, z = kMiddle - kHalfStraight + s;
  } else if (s < l + kBend) {
    const double a = (s - l) / kRadius;
    x = kMiddle + kRadius * std::cos(a), z = kMiddle + kHalfStraight + kRadius * std::sin(a);
  } else if (s < 2 * l + kBend) {
    x = kMiddle - kRadius, z = kMiddle + kHalfStraight - (s - l - kBend);
  } else {
    const double a = kPi + (s - 2 * l - kBend) / kRadius;
    x = kMiddle + kRadius * std::cos(a), z = kMiddle - kHalfStraight + kRadius * std::sin(a);
  }
}


// The distance from s to the next bend's start (0 inside a bend).
double to_bend(double s) {
  s = std::fmod(s, kLoop);
  const double l = 2 * kHalfStraight;
  if (s < l) return l - s;
  if (s < l + kBend) return 0;
  if (s < 2 * l + kBend) return 2 * l + kBend - s;
  return 0;
}

}  // namespace

game_run::Pad race_course_drive(uint64_t f) {
  const bool going = resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0;
  if (!going) return f % 20 < 3 ? game_run::kCross : game_run::kIdle;
  const uint32_t car = kCars + kCarObject;
  const double x = int32_t(lw(car + kObjPosition)), z = int32_t(lw(car + kObjPosition + 4));
  const double speed = int32_t(lw(car + kObjForwardSpeed)) / kMetre;  // m/s
  const double s = along(x, z);
  // Pure pursuit of the centre line: the wheels at the angle of the circle
  // through the car, along the way it travels (its body slips in the bends),
  // to the point a look-ahead further on.
  const double ahead = std::max(kLookLeast, kLookTime * speed) * kMetre;
  double tx, tz;
  centre_point(s + ahead, tx, tz);
  double alpha = game_run::heading_error(tx, tz);
  const double vx = int32_t(lw(car + kObjVelocity)), vz = int32_t(lw(car + kObjVelocity + 4));
  if (speed > kStartSpeed / 2)
    alpha = std::atan2(vx * (tz - z) - vz * (tx - x), vx * (tx - x) + vz * (tz - z));
  const double wheelbase = int16_t(lhu(car + kObjWheelbase));
  double want = kSteerGain * std::atan(2 * wheelbase * std::sin(alpha) / ahead) * kTurn / (2 * kPi);
  // At speed, never more than the front's best grip angle past the way the
  // front axle travels: beyond it the tyres give less, and the car runs wide.
  if (speed > kSliding) {
    const double travel = int16_t(lhu(car + kObjTravelAngle)), peak = int16_t(lhu(car + kObjPeakGripAngle));
    want = std::clamp(want, travel - peak, travel + peak);
  }
  // The stick's share of the steering limit, whose square the wheels take;
  // of the wider side's limit, so that a side narrowed for this frame (where
  // the front axle slides) is not asked for more than the pursuit wants.
  const double limit = std::max(int16_t(lhu(car + kObjSteerLimitHigh)), int16_t(-int16_t(lhu(car + kObjSteerLimitLow))));
  const double stick = limit <= 0 ? 0 : (want > 0 ? -64 : 64) * std::sqrt(std::min(1.0, std::fabs(want) / limit));
  // The speed: the bends' own, and on the straights what braking from it
  // reaches the next bend at, looked at a third of a second ahead.
  const double target = std::sqrt(kBendSpeed * kBendSpeed + 2 * kBraking * to_bend(s + kMetre * speed * 0.3) / kMetre);
  const double gap = target - speed;
  int throttle = 0, brake = 0;
  if (gap > 0) throttle = int(std::min(double(to_bend(s) == 0 ? kBendThrottle : kFullPedal), 2 + 4 * gap));
  else if (gap < -0.5) brake = int(std::min(double(kMostBrake), 3 - 4 * gap));
  if (speed < kStartSpeed) throttle = kStartThrottle, brake = 0;
  return game_run::analogue_pad(stick, throttle, brake);
}

}  // namespace arcade_run
