/*
 * Sets up flat-ground cars in guest memory for the contact tests. The guest's own routine derives
 * the corners from the stored position, yaw, box and bank, so these fields must be written before
 * it is called.
 */
#include "tests/game/tamain/physics/contact_kit.h"

#include "contact_kit.routines.h"
#include "tests/game/tamain/car_builder.h"

void put_body_corners(uint32_t car) { guest_call(tamain_800613f0, {car}); }

BodyCorners::BodyCorners() : standin_(TA_SLOT(tamain_800613f0), [](CPU* cpu) { tamain_800613f0(cpu); }) {}

void put_flat_axes(uint32_t car, int16_t yaw) {
  // The mask maps a negative yaw into 0..4,095, so -1 reads entry 4,095; the cosine lies 1,024
  // entries on, at most entry 5,119.
  const uint32_t a = uint32_t(yaw) & 4095;
  const int16_t s = s16_at(kSine + 2 * a), c = s16_at(kSine + 2 * (a + 1024));
  for (uint32_t base : {car + kObjAxisLong, car + kObjGroundAxisLong}) {
    put_s16(base, {int16_t(-s), c, 0});
    put_s16(base + kObjAxisStride, {c, s, 0});
    put_s16(base + 2 * kObjAxisStride, {0, 0, 4096});
  }
}

uint32_t contact_car(uint32_t i, int32_t x, int32_t z, int16_t yaw) {
  const uint32_t car = build_car(i, CarSetup{}, 3);
  sw(car + kObjBodyFront, 1300);
  sw(car + kObjBodyRear, 1100);
  sh(car + kObjBodyWidth, 1400);
  sw(car + kObjPosition, uint32_t(x));
  sw(car + kObjPosition + 4, uint32_t(z));
  sh(car + kObjBodyYaw, uint32_t(yaw));
  for (uint32_t b = 0; b < 2; ++b) {
    sb(car + kObjCornerBank, b);
    put_body_corners(car);
  }
  sb(car + kObjCornerBank, 0);
  return car;
}
