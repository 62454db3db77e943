// The car's motion along its heading: the reaction of a wall the car
// scraped on the force terms, and the speed the frame's forces give, the
// drive freely, the resistance only down to a stop.
#include "game/common/cars/fixed.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"

using physics::mul12;
using physics::mul12_wide;
using physics::step_mul_wide;

namespace {

inline int32_t s32_at(uint32_t at) { return int32_t(lw(at)); }
inline int32_t s16_at(uint32_t at) { return int32_t(lh(at)); }
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline void add_to(uint32_t at, int32_t v) { sw(at, lw(at) + uint32_t(v)); }

}  // namespace

// the wall's reaction on car a1 (object a0) after a scraping move: the
// previous pass's tyre forces in the car's frame, pressed against the wall
// with half the car's weight, push back along the car's axes, scaled by
// the scrape and signed by its side
void tamain_8005b75c(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t car = cpu->a0(), dyn = dynamics_scratch(cpu->a1());
  const int32_t scrape = int8_t(lbu(car + kObjScrape));
  if ((lbu(car + kObjStepMark) & 1) == 0 || scrape == 0 ||
      (lbu(car + kObjStatusFlags) & kStatusOffSurface) != 0)
    return;
  charge(cpu, 110);
  const int32_t s = s16_at(dyn + kDynSteerSin), c = s16_at(dyn + kDynSteerCos);
  const int32_t lat0 = s32_at(car + kObjLatForce), lat1 = s32_at(car + kObjLatForce + 4);
  const int32_t f0 = add(s32_at(car + kObjTractionForce), s32_at(car + kObjBrakingForce));
  const int32_t fx = sub(add(add(s32_at(car + kObjTractionForce + 4), s32_at(car + kObjBrakingForce + 4)),
                             mul12_wide(c, f0)),
                         mul12_wide(s, lat0));
  const int32_t fy = add(add(lat1, mul12_wide(c, lat0)), mul12_wide(s, f0));

  const int32_t nx = s16_at(car + kObjHitTangent), nz = s16_at(car + kObjHitTangent + 2);
  const int32_t a = s16_at(car + kObjAxisLong), b = s16_at(car + kObjAxisLong + 2);
  const int32_t d = s16_at(car + kObjAxisLat), e = s16_at(car + kObjAxisLat + 2);
  const int32_t p = mul12(a, nz) - mul12(b, nx), q = mul12(d, nz) - mul12(e, nx);
  const int32_t r = add(sub(mul12_wide(p, fx), mul12_wide(q, fy)), int32_t(sra(lw(car + kObjBodyWeight), 1)));
  if (r <= 0) return;

  const int32_t r1 = int32_t(uint32_t(r) * lw(kStepRate)) / 30;
  const int32_t push = int32_t(0 - uint32_t(mul12_wide(int32_t(uint32_t(r1) << 3), scrape * 64)));
  const int32_t l = mul12(a, nx) + mul12(b, nz), t = mul12(d, nx) + mul12(e, nz);
  const int32_t h = mul12_wide(l, push) / 2;
  add_to(car + kObjLongForceExtra, h);
  add_to(car + kObjLongForce, h);
  add_to(car + kObjLatForceExtra, int32_t(0 - uint32_t(mul12_wide(push, t))));
}

// the speed of car a1 (object a0) along its heading over the step word:
// the drive forces, rolling drag and wall reaction first, without limit;
// then the resisting forces, which stop the car but never turn it back
void tamain_8005bb1c(CPU* cpu) {
  charge(cpu, 75);
  const uint32_t car = cpu->a0(), dyn = dynamics_scratch(cpu->a1());
  const int32_t s = s16_at(dyn + kDynSteerSin), c = s16_at(dyn + kDynSteerCos);
  const int32_t k = s32_at(dyn + kDynInverseMass);
  const int32_t dt = s32_at(kDynamicsStep);
  const uint32_t force = car + kObjLongForce, accel = car + kObjLongAccel;
  const uint32_t speed = car + kObjForwardSpeed;

  add_to(force, add(mul12(c, s32_at(car + kObjTractionForce)), s32_at(car + kObjTractionForce + 4)));
  add_to(force, s32_at(dyn + kDynRollingDrag));
  const int32_t sum = add(add(s16_at(car + kObjLongForceInput), s32_at(force)),
                          s32_at(car + kObjLongForceExtra));
  add_to(accel, mul12_wide(sum, k));
  add_to(speed, step_mul_wide(dt, s32_at(accel)));
  const int32_t v = s32_at(speed);
  if (v == 0) return;

  const int32_t lat = add(s32_at(car + kObjLatForce), s32_at(car + kObjCorneringForce));
  const int32_t g = sub(add(s32_at(car + kObjBrakingForce + 4), mul12(c, s32_at(car + kObjBrakingForce))),
                        mul12(s, lat));
  const int32_t u = mul12(k, g);
  const int32_t next = add(v, step_mul_wide(dt, u));
  if ((v > 0 && next > 0) || (v < 0 && next < 0)) {
    add_to(force, g);
    add_to(accel, u);
    sw(speed, uint32_t(next));
  } else {
    add_to(accel, mul12_wide(int32_t(0 - uint32_t(v)), s32_at(car + kObjStepTime)));
    sw(speed, 0);
  }
}
