// The ground under the wheels: each wheel placed around the car on the
// ground plane and asked of the course, the course's answer smoothed into
// the wheel's ground height, with the surface's kind and a bump that grows
// with the wheel's speed. Three passes of the simulation step, each over
// every car; the next frame's suspension and dynamics read what they leave.
#include "game/common/cars/fixed.h"
#include "game/common/maths/math_lib.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12;
using physics::mul12_wide;

namespace {

inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t iabs(int32_t v) { return v < 0 ? int32_t(0 - uint32_t(v)) : v; }

// Course units are 16 of the car's.
constexpr uint32_t kCourseScale = 16;
// The speed weight: 82 / 4,096 of the speed estimate, at most 1.0.
constexpr int32_t kSpeedWeightGain = 82, kSpeedWeightFull = 4096;
// A new ground height counts three quarters against the last one.
constexpr int32_t kOldHeightShare = 1024, kNewHeightShare = 3072;
// The bump's two sine entries: from the query's ground coordinates, their
// bits 4-12 as a byte offset into the table and into its cosine part.
constexpr uint32_t kBumpPhaseMask = 0x1ff0;
constexpr uint32_t kCosinePart = 2 * 1024;
// The surface's value B: this bit marks ground off the road.
constexpr uint32_t kOffRoad = 0x2;

// The four wheels' offsets along one ground axis k: the axles' arms along
// the forward row, the half tracks along the lateral row, each product
// rounded on its own.
void offsets_on_axis(uint32_t car, uint32_t k, uint32_t field) {
  const int32_t f = s16_at(car + kObjAxisLong + 2 * k), s = s16_at(car + kObjAxisLat + 2 * k);
  const int32_t f0 = mul12(s16_at(car + kObjFrontAxleArm), f);
  const int32_t s0 = mul12(s16_at(car + kObjFrontHalfTrack), s);
  const int32_t f1 = mul12(s16_at(car + kObjRearAxleArm), f);
  const int32_t s1 = mul12(s16_at(car + kObjRearHalfTrack), s);
  const int32_t v[kWheels] = {f0 - s0, f0 + s0, -(s1 + f1), s1 - f1};
  for (uint32_t w = 0; w < kWheels; ++w) sh(obj_wheel(car, w) + field, uint32_t(v[w]));
}

}  // namespace

// places the wheels of every car (a0 = the first CarRecord, a1 = the car
// count) around it on the ground plane and writes each wheel's course
// query: the car's section as the hint, the wheel's point in course units,
// and the weight of its speed for the surface bump
void tamain_8005f6fc(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t first = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = first + kCarSize * uint32_t(i) + kCarObject;
    offsets_on_axis(car, 0, kWbGroundOffsetA);
    offsets_on_axis(car, 1, kWbGroundOffsetB);
    loop_edge(cpu, 60, 0x8005f6fc);
  }
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = first + kCarSize * uint32_t(i) + kCarObject;
    const int32_t a = iabs(s32_at(car + kObjForwardSpeed));
    for (uint32_t w = 0; w < kWheels; ++w) {
      const uint32_t wheel = obj_wheel(car, w), q = wheel_query(uint32_t(i), w);
      // a + b - min(a, b) / 2: the speed's length from its two parts
      const int32_t b = iabs(s32_at(car + kObjSideSpeed + 4 * (w / 2)));
      const int32_t m = (a < b ? a : b) >> 1;
      const int32_t estimate = int32_t(uint32_t(a) + uint32_t(b) - uint32_t(m));
      int32_t weight = int32_t(physics::div_pow2_64(int64_t(kSpeedWeightGain) * estimate, 12));
      if (weight > kSpeedWeightFull) weight = kSpeedWeightFull;
      sh(wheel + kWbSpeedWeight, uint32_t(weight));
      sh(q + kPosSection, lw(car + kObjSectionIndex));
      const uint32_t x = uint32_t(s16_at(wheel + kWbGroundOffsetA)) + lw(car + kObjPosition);
      const uint32_t h = uint32_t(s16_at(wheel + kWbHeightOffset)) + lw(car + kObjPosition + 8);
      const uint32_t y = uint32_t(s16_at(wheel + kWbGroundOffsetB)) + lw(car + kObjPosition + 4);
      sw(q + kPosPoint, x * kCourseScale);
      sw(q + kPosPoint + 4, h * kCourseScale);
      sw(q + kPosPoint + 8, y * kCourseScale);
      loop_edge(cpu, 30, 0x8005f6fc);
    }
  }
}

// the course's position lookup on every wheel query of every car (a0 = the
// first CarRecord, a1 = the car count), car by car, wheel by wheel
void tamain_8005fa64(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const int32_t n = int32_t(cpu->a1());
  for (int32_t i = 0; i < n; ++i) {
    for (uint32_t w = 0; w < kWheels; ++w) {
      CALL_RA(tamain_80025a2c, kCallRa, wheel_query(uint32_t(i), w));
      loop_edge(cpu, 6, 0x8005fa64);
    }
  }
  f.leave();
}

// the course's answers to every car's wheel queries (a0 = the first
// CarRecord, a1 = the car count): the section wheel 0 found becomes the
// car's, and each wheel with ground under it takes a quarter of its old
// height and three of the new, the surface's kind and byte, and the bump of
// its kind at the wheel's speed; a wheel without ground keeps all of it.
// The off-surface status bit: some wheel's surface says it is off the road.
void tamain_8005fafc(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t first = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = first + kCarSize * uint32_t(i) + kCarObject;
    sw(car + kObjSectionIndex, lhu(wheel_query(uint32_t(i), 0) + kPosSection));
    bool off = false;
    for (uint32_t w = 0; w < kWheels; ++w) {
      const uint32_t wheel = obj_wheel(car, w), q = wheel_query(uint32_t(i), w);
      const uint32_t h = lw(q + kPosHeight);
      loop_edge(cpu, 40, 0x8005fafc);
      if (h == kNoSurface) continue;
      const int32_t old = mul12_wide(s32_at(wheel + kWbGroundHeight), kOldHeightShare);
      const int32_t now = mul12_wide(int32_t(sra(h, 4)), kNewHeightShare);
      sw(wheel + kWbGroundHeight, uint32_t(old) + uint32_t(now));
      const uint32_t kind = lbu(q + kPosSurfaceKind);
      sb(wheel + kWbDragClass, kind);
      sb(wheel + kWbSurfaceByte, lbu(q + kPosSurfaceA));
      if (lbu(q + kPosSurfaceB) & kOffRoad) off = true;
      const int32_t k = s16_at(kBumpStrength + 2 * lbu(wheel + kWbDragClass));
      if (k == 0) {
        sh(wheel + kWbSurfaceBump, 0);
        continue;
      }
      const uint32_t sine = kTamainMathLib.sine_table;
      const int32_t s = s16_at(sine + (lw(q + kPosPoint) & kBumpPhaseMask)) +
                        s16_at(sine + kCosinePart + (lw(q + kPosPoint + 8) & kBumpPhaseMask));
      const int32_t u = mul12(s16_at(wheel + kWbSpeedWeight), s / 8);
      sh(wheel + kWbSurfaceBump, uint32_t(mul12(k, u)));
    }
    const uint32_t status = lbu(car + kObjStatusFlags);
    sb(car + kObjStatusFlags, off ? status | kStatusOffSurface : status & ~kStatusOffSurface);
  }
}
