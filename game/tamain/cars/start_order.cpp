// The race's start tables and its order: before the first frame the race
// clock and time lists emptied, the car-contact tables reset, the race order
// built from the car indices and sorted once, and each car's index, line
// slot and first corner-speed factor; every frame the order sorted again,
// finished cars kept in their places, and each car's race position.
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/contact_tables.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kOrderUpdate = 0x80065348;
constexpr uint32_t kNoCar = 0xFF;
constexpr uint32_t kUnsetCornerFactor = 0xFFFF;  // the race-object set-up's mark

uint32_t object_of(uint32_t first, uint32_t index) { return first + kCarSize * index + kCarObject; }

int32_t car_count() { return int32_t(lh(kCarCount)); }

}  // namespace

// the further race initialisation of every car: the start tables and the
// first race order, then each car's index, line slot (its index + 3 on a
// course with the pit lane's line) and the corner-speed factor of its place
void tamain_80051cf8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  CALL(tamain_80057428);
  CALL(tamain_80061fd4);
  CALL_RA(tamain_800652c8, kCallRa, kCars, car_count());
  CALL_RA(tamain_80065348, kCallRa, kCars, car_count());
  for (uint32_t i = 0; int32_t(i) < car_count(); ++i) {
    const uint32_t car = car_object(i);
    sb(car + kObjPairRow, i);
    // the pit-lane test with the car's index as its addend, carried out here
    const bool pit_lane = lw(lw(kLineTableCell) + kLtLines + 4 * kLinePitLane) != 0;
    sb(car + kObjLineSlot, pit_lane ? i + 3 : 0);
    if (lhu(car + kObjCornerFactor) == kUnsetCornerFactor)
      sh(car + kObjCornerFactor, lhu(kPositionFactors + 4 * lb(car + kObjRacePosition)));
    loop_edge(cpu, 20, 0x80051cf8);
  }
  f.leave();
}

// the race clock at 0 and the eight time lists emptied
void tamain_80057428(CPU* cpu) {
  charge(cpu, 4);
  sw(kRaceClock, 0);
  for (uint32_t j = 0; j < kOrderIndices; ++j) {
    for (uint32_t k = 0; k < kOrderPlaces; ++k) sw(kOrderTimes + kOrderRowBytes * j + 4 * k, kEmptyTime);
    sw(kOrderGroup + 4 * j, 0xFFFFFFFF);
    sw(kSplitCrossings + 4 * j, 0);
    sw(kOrderTaken + 4 * j, 0);
    loop_edge(cpu, 16, 0x80057428);
  }
}

// the car-contact tables of every car pair reset: both banks' corners and
// flags cleared, no crossing anywhere, bank 1 last in use
void tamain_80061fd4(CPU* cpu) {
  charge(cpu, 6);
  for (uint32_t b = 0; b < kPairBanks; ++b) {
    for (uint32_t k = 0; k < kPairs; ++k) {
      const uint32_t entry = pair_corner_entry(b, 0, k, 0);
      for (uint32_t i = 0; i < kPairCorners * kPairCornerEntry; i += 4) sw(entry + i, 0);
      sw(pair_corner_flag(b, 0, k, 0), 0);
      loop_edge(cpu, 14, 0x80061fd4);
    }
  }
  for (uint32_t k = 0; k < kPairs; ++k) {
    sh(kPairHitTime + 2 * k, kNoPairHitTime);
    sb(kPairHitCorner + k, kNoPairHit);
    sb(kPairHitSide + k, kNoPairHit);
    loop_edge(cpu, 8, 0x80061fd4);
  }
  sw(kContactBank, 1);
}

// the race order of the a1 cars from a0 reset to their index order, each
// car's position its index + 1
void tamain_800652c8(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t first = cpu->a0();
  const int32_t count = int32_t(cpu->a1());
  for (uint32_t p = 0; p < kMaxCars; ++p) sb(kRaceOrder + p, kNoCar);
  for (int32_t i = 0; i < count; ++i) {
    sb(object_of(first, uint32_t(i)) + kObjRacePosition, uint32_t(i + 1));
    sb(kRaceOrder + uint32_t(i), uint32_t(i));
    loop_edge(cpu, 8, 0x800652c8);
  }
}

// the race order of the a1 cars from a0 sorted by the race comparison, an
// insertion sort that moves an unfinished car up past every car behind it
// and leaves finished cars in place; then each car's position
void tamain_80065348(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t first = cpu->a0();
  const int32_t count = int32_t(cpu->a1());
  for (int32_t s = 1; s < count; ++s) {
    const uint32_t c = lb(kRaceOrder + uint32_t(s));
    if (lbu(object_of(first, c) + kObjFinished) == 0) {
      int32_t j = s - 1;
      while (j >= 0) {
        const uint32_t ahead = lb(kRaceOrder + uint32_t(j));
        if (int32_t(CALL_RA(tamain_800651f8, kCallRa, first, ahead, c)) >= 0) break;
        sb(kRaceOrder + uint32_t(j + 1), ahead);
        --j;
        loop_edge(cpu, 12, kOrderUpdate);
      }
      sb(kRaceOrder + uint32_t(j + 1), c);
    }
    loop_edge(cpu, 10, kOrderUpdate);
  }
  for (int32_t p = 0; p < count; ++p) {
    sb(object_of(first, lb(kRaceOrder + uint32_t(p))) + kObjRacePosition, uint32_t(p + 1));
    loop_edge(cpu, 8, kOrderUpdate);
  }
  f.leave();
}
