// The frame's car contact: every car's proximity results cleared, every car
// moved by its step against the walls in index order (the player's first),
// the car-to-car passes in their fixed order, the proximity of every pair,
// and the contact intensity of each car clamped, with the hit timer raised
// for a car that had contact.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"
#include "runtime/guest.h"

namespace {

constexpr int32_t kLevelMost = 4096;

uint32_t object_of(uint32_t base, int32_t i) { return base + kCarSize * uint32_t(i) + kCarObject; }

}  // namespace

// the contact of the a1 cars from the record a0: resets, wall-tested moves,
// the pair passes, the pairs' proximity, then each contact_level clamped to
// 4,096 and hit_timer raised to FrameRate below three fifths of it
void tamain_80067330(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  const uint32_t base = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  for (int32_t i = 0; i < n; ++i) {
    CALL_RA(tamain_800680ec, kCallRa, object_of(base, i));
    loop_edge(cpu, 6, 0x80067330);
  }
  for (int32_t i = 0; i < n; ++i) {
    CALL_RA(tamain_800672c4, kCallRa, object_of(base, i), step_vector(uint32_t(i)));
    loop_edge(cpu, 8, 0x80067330);
  }
  charge(cpu, 15);
  CALL_RA(tamain_800621fc, kCallRa, base, n);
  CALL_RA(tamain_80062b4c, kCallRa, base, n);
  CALL_RA(tamain_80062ce0, kCallRa, base, n);
  CALL_RA(tamain_800644ec, kCallRa, base, n);
  CALL_RA(tamain_8006496c, kCallRa, base, n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) {
      CALL_RA(tamain_80068118, kCallRa, object_of(base, i), object_of(base, j));
      loop_edge(cpu, 9, 0x80067330);
    }

  const uint32_t rate = lw(kStepRate);
  const int32_t limit = int32_t(3 * rate) / 5;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = object_of(base, i);
    const int32_t level = int16_t(lhu(car + kObjContactLevel));
    if (level != 0) {
      if (level > kLevelMost) sh(car + kObjContactLevel, kLevelMost);
      if (int16_t(lhu(car + kObjHitTimer)) < limit) sh(car + kObjHitTimer, rate);
    }
    loop_edge(cpu, 14, 0x80067330);
  }
  f.leave();
}

// clears the proximity results of car a0 before the pairs rebuild them
void tamain_800680ec(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t car = cpu->a0();
  sh(car + kObjSlipstream, 0);
  sw(car + kObjAheadWarning, 0);
  for (uint32_t k = 0; k < kObjNeighbourCells; ++k) sb(car + kObjNeighbour + k, 0);
}
