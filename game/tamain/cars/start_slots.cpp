// Cars on their start slots: each stands facing the course's start heading
// with its nose on its slot, moved back by its model's front length, in
// the section the walk from the start section finds; the model's lengths
// in the car's parameter block; the course's start section, slots and
// heading; and the single-car set-up of the player's car.
#include "game/common/maths/math_lib.h"
#include "game/tamain/car_record.h"
#include "game/tamain/cars/model_size.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kCosineBytes = 2048;  // the cosine table: the sine table a quarter turn on
constexpr uint32_t kAngleBytes = 0x1ffe;  // an angle as the byte offset of its entry

// A size header's lengths at the scale `unit` (12: course units, 16: 4.12).
uint32_t scaled(uint32_t length, int32_t exponent, int32_t unit) {
  return exponent >= unit ? sll(length, uint32_t(exponent - unit)) : sra(length, uint32_t(unit - exponent));
}

int32_t sine_at(uint32_t offset) { return int16_t(lhu(kTamainMathLib.sine_table + offset)); }

// (s x d) >> 12 on the 64-bit product, its low word.
uint32_t mul12(int32_t s, uint32_t d) { return uint32_t((int64_t(s) * int32_t(d)) >> 12); }

// The lengths' parameter block fields, in thousandths of the model's length.
constexpr uint32_t kParamFrontLength = 8, kParamRearLength = 10;  // int16

}  // namespace

// the single-car set-up of the player's car: its lengths, its start slot,
// its car object cleared up to the placement and set up for the race, then
// the race's cars
void tamain_8001ecdc(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 44, .s_count = 1}> f(cpu);
  const uint32_t car = kCars, object = car_object(0), copy = kRaceGarageCopy1;
  CALL_RA(tamain_8001fca0, kCallRa, lw(car + kCarModel), kCarParamBlocks);
  const uint32_t start = CALL_RA(tamain_80023c14, kCallRa);
  CALL_RA(tamain_8001fd1c, kCallRa, car, lbu(kRaceEntries + kEntryStartSlot), start);
  CALL_RA(tamain_8007bc90, kCallRa, object, 0u, kObjClearedSize);
  charge(cpu, 24);
  const uint32_t h = (lhu(car + kCarHeading) * 2) & kAngleBytes;
  CALL_RA(tamain_80051a48, kCallRa, object, kCarParamBlocks, lw(car + kCarSection),
          sra(lw(car + kCarPlacement), 4), sra(lw(car + kCarPlacement + 8), 4), uint32_t(sine_at(h)),
          uint32_t(sine_at(kCosineBytes + h)), lbu(copy + kGarageDriverKind), lbu(copy + kGarageGearboxMode), 0u,
          lbu(copy + kGarageSetupOption));
  CALL_RA(tamain_80051cf8, kCallRa);
  f.leave();
}

// the front length of the model a0 in course units
void tamain_8001fc6c(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t header = lw(cpu->a0() + kModelSizeHeader);
  ret(cpu, scaled(lh(header + kSizeFront), int32_t(lh(header + kSizeExponent)), 12));
}

// the parameter block a1's front and rear lengths (thousandths) from the
// model a0, none without a model
void tamain_8001fca0(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t model = cpu->a0(), block = cpu->a1();
  if (model == 0) return;
  charge(cpu, 20);
  const uint32_t header = lw(model + kModelSizeHeader);
  const int32_t e = int32_t(lh(header + kSizeExponent));
  const uint32_t rear = scaled(lh(header + kSizeRear), e, 16), front = scaled(lh(header + kSizeFront), e, 16);
  sh(block + kParamFrontLength, sra(front * 125, 9));
  sh(block + kParamRearLength, sra(rear * uint32_t(-125), 9));
}

// car record a0 on start slot a1, facing the start heading, its nose on
// the slot when it has a model, in the section the walk from a2 finds
void tamain_8001fd1c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), section = cpu->a2();
  const uint32_t course = lw(kCourseDataCell);
  const uint32_t slot = course + kCdStartSlots + kCdStartSlotBytes * cpu->a1();
  const uint32_t at = car + kCarPlacement;
  for (uint32_t i = 0; i < 12; i += 4) sw(at + i, lw(slot + i));
  const uint32_t heading = lh(course + kCdStartHeading);
  sh(car + kCarAngles, 0);
  sh(car + kCarHeading, heading);
  sh(car + kCarAngles + 4, 0);
  const uint32_t model = lw(car + kCarModel);
  if (model != 0) {
    const uint32_t d = CALL_RA(tamain_8001fc6c, kCallRa, model);
    charge(cpu, 20);
    const uint32_t h = (heading * 2) & kAngleBytes;
    sw(at, lw(at) - mul12(sine_at(h), d));
    sw(at + 8, lw(at + 8) - mul12(sine_at(kCosineBytes + h), d));
  }
  sw(car + kCarSection, CALL_RA(tamain_80023d9c, kCallRa, section, at));
  f.leave();
}

// the start section: the section nearest the course's start point
void tamain_80023c14(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, CALL_RA(tamain_80023cb8, kCallRa, lw(kCourseDataCell) + kCdStartPoint));
  f.leave();
}

// the address of start slot a0 in the course data
void tamain_80023c3c(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, lw(kCourseDataCell) + kCdStartSlots + kCdStartSlotBytes * cpu->a0());
}

// the course's start heading
void tamain_80023c6c(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, lh(lw(kCourseDataCell) + kCdStartHeading));
}
