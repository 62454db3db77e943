// A car put on the course at its start slot before the race: its section and
// the surface height under the slot, position, heading and course distance,
// the flat body, the ground under each wheel, the axles' start loads, the
// footprint, then the body tilted to the ground's attitude. With the
// reference frame a car of driver kind 4 keeps for the course position of
// such cars.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/cars/setup_fixed.h"
#include "game/tamain/course/course_query.h"
#include "game/tamain/course/lap_timing.h"
#include "runtime/guest.h"
#include "runtime/log.h"

using physics::div_pow2;
using setup::add;

namespace {

// The start height's query looks down from far above the course: 409,600 x 16.
constexpr uint32_t kProbeHeight = 409600;
constexpr uint32_t kSurfaceFlagBit = 2;  // of a course position's third surface byte

// The placement's frame: the course position of one wheel, then the start
// point in course units, above the two stack words it passes on.
constexpr uint32_t kWheelPosAt = 24, kPointAt = 48;

// The axles' start values: the preload plus half the sprung load, and the
// suspension's two start words; front axle for wheels 0 and 1, rear for 2, 3.
struct AxleStart {
  uint32_t preload, sprung_load, susp;
};
constexpr AxleStart kAxleStarts[2] = {
    {kObjSuspension + kSuspPreload, kObjSprungLoadFront, kObjSuspension},
    {kObjSuspension + kAxleSuspensionSize + kSuspPreload, kObjSprungLoadRear,
     kObjSuspension + kAxleSuspensionSize},
};

void body_matrix(CPU* cpu, uint32_t car) {
  CALL_RA(tamain_8005efc8, kCallRa, car + kObjAxisLong, car + kObjAxisLat, car + kObjAxisUp,
          lh(car + kObjBodyPitch), lh(car + kObjBodyRoll), lh(car + kObjBodyYaw));
}

}  // namespace

// car a0 placed on its start slot: section a1, x / 16 a2, z / 16 a3, the
// heading's sine and cosine at sp + 16 and sp + 20
void tamain_80051460(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t car = cpu->a0(), section = cpu->a1(), x = cpu->a2(), z = cpu->a3();
  const uint32_t sine = arg<4>(cpu), cosine = arg<5>(cpu);
  GuestFrame<{.size = 80, .ra_at = 76, .s_at = 60, .s_count = 4}> f(cpu);
  const uint32_t hint = car + kObjSectionIndex;

  sw(hint, section);
  const uint32_t h = CALL_RA(tamain_800210ec, kCallRa, x, z, kProbeHeight, hint);
  // Start slots lie on the course; a slot without surface under it is the
  // course data's fault, and the car is placed with the height the query
  // reported, as the game places it.
  if (h == kNoSurface)
    rt_log(0, "race start: no course surface under the start point (%d, %d) of car %08x",
           int32_t(x), int32_t(z), car);
  charge(cpu, 12);
  sw(car + kObjPosition + 0, x);
  sw(car + kObjPosition + 4, z);
  sh(car + kObjBodyPitch, 0);
  sh(car + kObjBodyRoll, 0);
  sw(car + kObjPosition + 8, h + lh(car + kObjHeightMean));
  sh(car + kObjBodyYaw, CALL_RA(tamain_8007176c, kCallRa, 0u - sine, cosine));

  const uint32_t point = f.sp() + kPointAt;
  sw(point + 0, x << 4);
  sw(point + 4, h << 4);
  sw(point + 8, z << 4);
  sw(car + kObjCourseProgress, CALL_RA(tamain_80023f74, kCallRa, lhu(hint), point));

  body_matrix(cpu, car);
  if (int32_t(lb(car + kObjDriverKind)) == kDriverKindFixed)
    CALL_RA(tamain_8005f228, kCallRa, car + kObjPosition, car + kObjAxisLong, car + kObjAxisLat);
  CALL_RA(tamain_8005f504, kCallRa, car);

  // The ground under each wheel, taken with the flat body's offsets.
  uint32_t flagged = 0;
  const uint32_t pos = f.sp() + kWheelPosAt;
  for (uint32_t w = 0; w < kWheels; ++w) {
    const uint32_t b = obj_wheel(car, w);
    sh(pos + kPosSection, lhu(hint));
    sw(pos + kPosPoint + 0, (lw(car + kObjPosition + 0) + lh(b + kWbGroundOffsetA)) << 4);
    sw(pos + kPosPoint + 4, (lw(car + kObjPosition + 8) + lh(b + kWbHeightOffset)) << 4);
    sw(pos + kPosPoint + 8, (lw(car + kObjPosition + 4) + lh(b + kWbGroundOffsetB)) << 4);
    CALL_RA(tamain_80025a2c, kCallRa, pos);
    charge(cpu, 14);
    const uint32_t ground = lw(pos + kPosHeight);
    if (ground == kNoSurface) {
      sb(b + kWbDragClass, 0);
      sb(b + kWbSurfaceByte, 0);
      sw(b + kWbGroundHeight, lh(b + kWbHeightOffset) + h);
    } else {
      sw(b + kWbGroundHeight, sra(ground, 4));
      sb(b + kWbDragClass, lbu(pos + kPosSurfaceKind));
      sb(b + kWbSurfaceByte, lbu(pos + kPosSurfaceA));
      flagged += lbu(pos + kPosSurfaceB) & kSurfaceFlagBit;
    }
    loop_edge(cpu, 20, 0x80051460);
  }
  const uint32_t flags = lbu(car + kObjStatusFlags);
  sb(car + kObjStatusFlags, flagged != 0 ? flags | kStatusOffSurface : flags & ~kStatusOffSurface);

  for (uint32_t w = 0; w < kWheels; ++w) {
    const AxleStart& a = kAxleStarts[w / 2];
    const uint32_t b = obj_wheel(car, w);
    const uint32_t v = uint32_t(add(int32_t(lw(car + a.preload)), div_pow2(int32_t(lw(car + a.sprung_load)), 1)));
    sw(b + kWbContactWeight, v);
    sw(b + kWbWheelLoad, v);
    sw(b + kWbSideWeight, v);
    sh(b + kWbPointHeight, lhu(car + a.susp + kSuspExtensionOffset));
    sh(b + kWbSuspExtension, lhu(car + a.susp + kSuspStaticDeflection));
    loop_edge(cpu, 14, 0x80051460);
  }

  charge(cpu, 6);
  sb(car + kObjCornerBank, 1);
  CALL_RA(tamain_800613f0, kCallRa, car);
  CALL_RA(tamain_8006158c, kCallRa, car);
  CALL_RA(tamain_80052728, kCallRa, car);
  sh(car + kObjBodyRoll, lhu(car + kObjGroundRoll));
  sh(car + kObjBodyPitch, lhu(car + kObjGroundPitch));
  body_matrix(cpu, car);
  CALL_RA(tamain_8005f504, kCallRa, car);
  f.leave();
}

// the reference frame of a car of driver kind 4: the three words at a0, the
// rows at a1 and a2
void tamain_8005f228(CPU* cpu) {
  charge(cpu, 22);
  const uint32_t words = cpu->a0(), across = cpu->a1(), along = cpu->a2();
  for (uint32_t k = 0; k < 3; ++k) {
    sw(kOvalCentre + 4 * k, lw(words + 4 * k));
    sh(kOvalAcross + 2 * k, lhu(across + 2 * k));
    sh(kOvalAlong + 2 * k, lhu(along + 2 * k));
  }
}
