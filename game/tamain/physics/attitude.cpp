// The body attitude pass: after the wheels have found the ground, every
// car's suspension and body motion (from the go), its tyre effects, a
// spring-damper copy of its yaw that lags behind it, the race start's vector
// update, the body axes from pitch, roll and yaw, the ground plane under the
// centre of mass, and last the speed readouts. Each stage runs over every
// car before the next.
#include "game/common/cars/fixed.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12;
using physics::step_mul;

namespace {

inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t half(int32_t v) { return v / 2; }

}  // namespace

// the attitude of every car (a0 = the first CarRecord, a1 = the car count):
// suspension and body motion once the start countdown is over, the tyre
// effects on each car's own step, the follow yaw, the vector update, the
// body axes, the ground plane and its axes, the speed readouts
void tamain_8005284c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  const uint32_t first = cpu->a0(), count = cpu->a1();
  const int32_t n = int32_t(count);
  auto object = [&](int32_t i) { return first + kCarSize * uint32_t(i) + kCarObject; };

  if (lh(kStartCount) == 0) CALL_RA(tamain_80060054, kCallRa, first, count);

  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = object(i);
    sw(kDynamicsStep, lw(car + kObjStepTime));
    CALL_RA(tamain_800664ac, kCallRa, car);
    loop_edge(cpu, 8, 0x8005284c);
  }

  // the follow yaw: a spring towards body_yaw and a damper on its rate, on
  // the step word as the effects left it (the last car's step)
  const uint32_t j = lbu(kFollowYawIndex);
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = object(i);
    const int32_t e = int32_t(CALL_RA(tamain_8005f1d0, kCallRa, uint32_t(s16_at(car + kObjBodyYaw)),
                                      uint32_t(s16_at(car + kObjFollowYaw))));
    const int32_t a = mul12(s32_at(kFollowYawStiffness + 4 * j), e);
    const int32_t b = mul12(s32_at(kFollowYawDamping + 4 * j), s16_at(car + kObjFollowYawRate));
    const int32_t dt = s32_at(kDynamicsStep);
    sh(car + kObjFollowYawRate,
       lhu(car + kObjFollowYawRate) + uint32_t(step_mul(int32_t(uint32_t(a) - uint32_t(b)), dt)));
    const int32_t r = s16_at(car + kObjFollowYawRate);
    sh(car + kObjFollowYaw, lhu(car + kObjFollowYaw) + uint32_t(step_mul(r, dt)));
    const uint32_t y = CALL_RA(tamain_8005f194, kCallRa, uint32_t(s16_at(car + kObjFollowYaw)));
    sh(car + kObjFollowYaw, y);
    sh(car + kObjYawLag, CALL_RA(tamain_8005f1d0, kCallRa, uint32_t(s16_at(car + kObjBodyYaw)),
                                 uint32_t(s16_at(car + kObjFollowYaw))));
    loop_edge(cpu, 40, 0x8005284c);
  }

  for (int32_t i = 0; i < n; ++i) {
    CALL_RA(tamain_8005f504, kCallRa, object(i));
    loop_edge(cpu, 6, 0x8005284c);
  }

  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = object(i);
    CALL_RA(tamain_8005efc8, kCallRa, car + kObjAxisLong, car + kObjAxisLat, car + kObjAxisUp,
            uint32_t(s16_at(car + kObjBodyPitch)), uint32_t(s16_at(car + kObjBodyRoll)),
            uint32_t(s16_at(car + kObjBodyYaw)));
    loop_edge(cpu, 14, 0x8005284c);
  }

  // the ground plane: the wheels' heights at the centre of mass along each
  // side, its pitch over the wheelbase and its roll over the track
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = object(i);
    int32_t z[kWheels];
    for (uint32_t w = 0; w < kWheels; ++w) z[w] = s32_at(obj_wheel(car, w) + kWbGroundHeight);
    const int32_t k = s16_at(car + kObjCgFraction);
    auto sub = [](int32_t p, int32_t q) { return int32_t(uint32_t(p) - uint32_t(q)); };
    auto add = [](int32_t p, int32_t q) { return int32_t(uint32_t(p) + uint32_t(q)); };
    const int32_t left = add(z[0], mul12(k, sub(z[2], z[0])));
    const int32_t right = add(z[1], mul12(k, sub(z[3], z[1])));
    sw(car + kObjGroundPoint, lw(car + kObjPosition));
    sw(car + kObjGroundPoint + 4, lw(car + kObjPosition + 4));
    sw(car + kObjGroundPoint + 8, uint32_t(half(add(left, right))));
    const int32_t along = half(sub(add(z[0], z[1]), add(z[2], z[3])));
    sh(car + kObjGroundPitch,
       CALL_RA(tamain_8007176c, kCallRa, uint32_t(along), uint32_t(s16_at(car + kObjWheelbase))));
    sh(car + kObjGroundRoll, CALL_RA(tamain_8007176c, kCallRa, uint32_t(sub(left, right)),
                                     uint32_t(s16_at(car + kObjTrackWidth))));
    CALL_RA(tamain_8005efc8, kCallRa, car + kObjGroundAxisLong, car + kObjGroundAxisLat,
            car + kObjGroundAxisUp, uint32_t(s16_at(car + kObjGroundPitch)),
            uint32_t(s16_at(car + kObjGroundRoll)), uint32_t(s16_at(car + kObjBodyYaw)));
    loop_edge(cpu, 50, 0x8005284c);
  }

  CALL_RA(tamain_80065f2c, kCallRa, first, count);
  f.leave();
}
