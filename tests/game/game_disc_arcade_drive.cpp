// The player's drive of the whole game's race course (tests/game/
// game_disc_arcade.h), apart from the arcade's menus: the race executable's
// cells and taos's share names.
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_arcade.h"
#include "tests/kit/guest_kit.h"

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

}  // namespace

game_run::Pad race_course_drive(uint64_t f) {
  const bool going = resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0;
  if (!going) return f % 20 < 3 ? game_run::kCross : game_run::kIdle;
  const uint32_t car = kCars + kCarObject;
  const double x = int32_t(lw(car + kObjPosition)), z = int32_t(lw(car + kObjPosition + 4));
  double tx, tz;
  centre_point(along(x, z) + 14 * kMetre, tx, tz);
  const double error = game_run::heading_error(tx, tz);
  // The speed along the car, 4,096 a metre a second: at most 16 m/s
  // through the bends (about 0.55 g at 48 m); whatever the error, throttle
  // while it barely moves.
  const bool in_bend = std::fabs(z - kMiddle) > kHalfStraight - 8 * kMetre;
  const double speed = int32_t(lw(car + kObjForwardSpeed));
  const bool slow = std::fabs(speed) < 1.5 * kMetre;
  return game_run::steer_pad(error, slow || (std::fabs(error) < 0.25 && (!in_bend || speed < 16 * kMetre)));
}

}  // namespace arcade_run
