// A car's body geometry from its position, heading and body matrix: the
// attitude of the ground under it from the wheels' ground heights, the four
// wheels' offsets from the body centre, and the footprint's four corners on
// the ground plane in two sets (this frame's and the last). Straight 4.12
// arithmetic, each product cut toward zero on its own.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/cars/setup_fixed.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

using physics::div_pow2;
using physics::mul12;
using setup::add;
using setup::neg;
using setup::sub;

namespace {

constexpr uint32_t kAngleMask = 0xFFF, kQuarterTurn = 1024;

int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
int32_t half(int32_t v) { return div_pow2(v, 1); }

uint32_t corner_set(uint32_t car, uint32_t s) { return car + kObjBodyCorner + kObjCornerBankSize * s; }

}  // namespace

// the ground under car a0: its reference point at the body centre's place
// along the wheelbase, its pitch over the wheelbase and roll over the track,
// and its matrix at the car's heading
void tamain_80052728(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  const uint32_t car = cpu->a0();
  int32_t h[kWheels];
  for (uint32_t w = 0; w < kWheels; ++w) h[w] = s32_at(obj_wheel(car, w) + kWbGroundHeight);
  const int32_t p = s16_at(car + kObjCgFraction);
  const int32_t left = add(h[0], mul12(p, sub(h[2], h[0])));
  const int32_t right = add(h[1], mul12(p, sub(h[3], h[1])));
  sw(car + kObjGroundPoint + 0, lw(car + kObjPosition + 0));
  sw(car + kObjGroundPoint + 4, lw(car + kObjPosition + 4));
  sw(car + kObjGroundPoint + 8, uint32_t(half(add(left, right))));

  const uint32_t pitch = CALL_RA(tamain_8007176c, kCallRa, uint32_t(half(sub(sub(add(h[0], h[1]), h[3]), h[2]))),
                                 lh(car + kObjWheelbase));
  sh(car + kObjGroundPitch, pitch);
  const uint32_t roll = CALL_RA(tamain_8007176c, kCallRa, uint32_t(sub(left, right)), lh(car + kObjTrackWidth));
  sh(car + kObjGroundRoll, roll);
  CALL_RA(tamain_8005efc8, kCallRa, car + kObjGroundAxisLong, car + kObjGroundAxisLat,
          car + kObjGroundAxisUp, lh(car + kObjGroundPitch), lh(car + kObjGroundRoll),
          lh(car + kObjBodyYaw));
  f.leave();
}

// the offsets of car a0's wheels from the body centre along its forward and
// sideways rows: the front axle F ahead, the rear B behind, each wheel its
// axle's half-track to the side (wheels 0 and 2 on the -sideways side)
void tamain_8005f504(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t car = cpu->a0();
  const int32_t front = s16_at(car + kObjFrontAxleArm), rear = s16_at(car + kObjRearAxleArm);
  const int32_t track_front = s16_at(car + kObjFrontHalfTrack), track_rear = s16_at(car + kObjRearHalfTrack);
  for (uint32_t k = 0; k < 3; ++k) {
    const int32_t fwd = s16_at(car + kObjAxisLong + 2 * k), side = s16_at(car + kObjAxisLat + 2 * k);
    const int32_t ahead = mul12(fwd, front), behind = mul12(fwd, rear);
    const int32_t aside_front = mul12(side, track_front), aside_rear = mul12(side, track_rear);
    const uint32_t at = kWbGroundOffsetA + 2 * k;
    sh(obj_wheel(car, 0) + at, uint32_t(sub(ahead, aside_front)));
    sh(obj_wheel(car, 1) + at, uint32_t(add(ahead, aside_front)));
    sh(obj_wheel(car, 2) + at, uint32_t(sub(neg(behind), aside_rear)));
    sh(obj_wheel(car, 3) + at, uint32_t(sub(aside_rear, behind)));
    charge(cpu, 30);
  }
}

// car a0's footprint corners in its current set: front pair L0 ahead of the
// position, rear pair L4 behind, each half the width to a side, turned to
// the heading
void tamain_800613f0(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t car = cpu->a0();
  const uint32_t heading = lhu(car + kObjBodyYaw) & kAngleMask;
  const int32_t sn = s16_at(kSineTable + 2 * heading);
  const int32_t cs = s16_at(kSineTable + 2 * (heading + kQuarterTurn));
  const int32_t x = s32_at(car + kObjPosition), z = s32_at(car + kObjPosition + 4);
  const int32_t l0 = s32_at(car + kObjBodyFront), l4 = s32_at(car + kObjBodyRear);
  const int32_t width = s16_at(car + kObjBodyWidth);
  const int32_t a = mul12(l0, sn), b = mul12(l0, cs), c = mul12(l4, sn), d = mul12(l4, cs);
  const int32_t e = half(mul12(width, cs)), g = half(mul12(width, sn));
  const int32_t corners[8] = {sub(sub(x, a), e), sub(add(z, b), g), sub(add(x, e), a), add(add(z, g), b),
                              add(sub(x, e), c), sub(sub(z, g), d), add(add(x, e), c), sub(add(z, g), d)};
  const uint32_t set = corner_set(car, lbu(car + kObjCornerBank));
  for (uint32_t i = 0; i < 8; ++i) sw(set + 4 * i, uint32_t(corners[i]));
}

// car a0's current footprint corners copied over its other set
void tamain_8006158c(CPU* cpu) {
  charge(cpu, 22);
  const uint32_t car = cpu->a0();
  const uint32_t s = lbu(car + kObjCornerBank);
  const uint32_t from = corner_set(car, s), to = corner_set(car, 1 - s);
  for (uint32_t i = 0; i < 8; ++i) sw(to + 4 * i, lw(from + 4 * i));
}
