#include "tests/game/tamain/physics/contact_kit.h"

#include "contact_kit.routines.h"
#include "game/common/fixed.h"
#include "tests/game/car_builder.h"

namespace {

int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

}  // namespace

void put_body_corners(uint32_t car) {
  using physics::mul12_wide;
  const uint32_t a = lhu(car + kObjBodyYaw) & 4095;
  const int32_t s = s16_at(kSine + 2 * a), c = s16_at(kSine + 2 * (a + 1024));
  const int32_t half = s16_at(car + kObjBodyWidth) >> 1;
  const int32_t front = s32_at(car + kObjBodyFront), rear = int32_t(0 - lw(car + kObjBodyRear));
  const int32_t box[4][2] = {{front, -half}, {front, half}, {rear, -half}, {rear, half}};
  const int32_t x = s32_at(car + kObjPosition), z = s32_at(car + kObjPosition + 4);
  for (uint32_t k = 0; k < 4; ++k) {
    const int32_t l = box[k][0], t = box[k][1];
    put_corner(car, lbu(car + kObjCornerBank), k,
               {wrap_add(x, wrap_add(mul12_wide(c, t), -mul12_wide(s, l))),
                wrap_add(z, wrap_add(mul12_wide(s, t), mul12_wide(c, l)))});
  }
}

BodyCorners::BodyCorners() : standin_(TA_SLOT(tamain_800613f0), [](CPU* cpu) { put_body_corners(cpu->a0()); }) {}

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
