// The race entry table: the six cars of a race, each its model, colour and
// start slot, from the opponent pick list and the player cars by the race
// kind, and the model set-up's parameters for a race of six cars. The model
// loading fills the rest of each entry.
#include "game/tamain/cars/opponent_pick.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kTimeTrialKind = 1, kTwoPlayerKind = 2;

// The model set-up's parameters for the race's cars: texture-page and
// colour-table slot lists, at most six models and fourteen entries.
constexpr uint32_t kRacePageSlots = 0x8008b968, kRaceClutSlots = 0x8008b974;
constexpr uint32_t kRaceModels = 6, kRaceModelEntries = 14;

uint32_t entry_at(uint32_t i) { return kRaceEntries + kRaceEntrySize * i; }

}  // namespace

// every opponent's start slot from k (a0) up moves one back, so that the
// player's car takes slot k alone
void tamain_8001fa18(CPU* cpu) {
  charge(cpu, 4);
  const int32_t k = int32_t(cpu->a0());
  for (uint32_t i = 1; i < kMaxCars; ++i) {
    const uint32_t slot = lbu(entry_at(i) + kEntryStartSlot);
    if (int32_t(slot) >= k) sb(entry_at(i) + kEntryStartSlot, slot + 1);
    loop_edge(cpu, 8, 0x8001fa18);
  }
}

// entry a0 from player car a0: its model cell, its copy's colour, its start slot
void tamain_8001fa78(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t i = cpu->a0(), entry = entry_at(i);
  sh(entry + kEntryModel, lhu(kPlayerModels + 2 * i));
  sb(entry + kEntryVariant, lhu(kRaceGarageCopies + kGarageCarSize * i + kGarageParts) >> kGarageColourShift);
  sb(entry + kEntryStartSlot, lbu(kPlayerStartSlots + kPlayerStartSlotStep * i));
}

// entry 1 and the second copy from the stored second car, on start slot 0
void tamain_8001fae0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bd34, kCallRa, kRaceGarageCopy2, kStoredSecondCar, kGarageCarSize);
  charge(cpu, 10);
  const uint32_t entry = entry_at(1);
  sb(entry + kEntryStartSlot, 0);
  sh(entry + kEntryModel, lhu(kStoredSecondModel));
  sb(entry + kEntryVariant, lhu(kRaceGarageCopy2 + kGarageParts) >> kGarageColourShift);
  f.leave();
}

// entries 1-5 from the pick list, on start slots 0-4
void tamain_8001fb40(CPU* cpu) {
  charge(cpu, 4);
  for (uint32_t i = 1; i < kMaxCars; ++i) {
    const uint32_t pick = lhu(kOpponentPicks + 2 * (i - 1)), entry = entry_at(i);
    sh(entry + kEntryModel, pick & kPickCarMask);
    sb(entry + kEntryStartSlot, i - 1);
    sb(entry + kEntryVariant, pick >> kPickColourShift);
    loop_edge(cpu, 12, 0x8001fb40);
  }
}

// the race entry table: cleared, the opponents, the player cars by the
// race kind, and the model set-up's parameters
void tamain_8001fbac(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);  // the fifth argument at sp + 16
  CALL_RA(tamain_8007bc90, kCallRa, kRaceEntries, 0u, kMaxCars * kRaceEntrySize);
  CALL_RA(tamain_8001fb40, kCallRa);
  switch (lbu(kRaceKind)) {
    case kTimeTrialKind:
      CALL_RA(tamain_8001fa78, kCallRa, 0u);
      CALL_RA(tamain_8001fae0, kCallRa);
      break;
    case kTwoPlayerKind:
      CALL_RA(tamain_8001fa78, kCallRa, 0u);
      CALL_RA(tamain_8001fa78, kCallRa, 1u);
      break;
    default:
      CALL_RA(tamain_8001fa18, kCallRa, lb(kPlayerStartSlots));
      CALL_RA(tamain_8001fa78, kCallRa, 0u);
      break;
  }
  const uint32_t archive = CALL_RA(tamain_8006c398, kCallRa);
  CALL_RA(tamain_8006c3bc, kCallRa, archive, kRacePageSlots, kRaceClutSlots, kRaceModels, kRaceModelEntries);
  f.leave();
}
