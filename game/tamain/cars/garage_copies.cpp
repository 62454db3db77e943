// The first player car's garage copy after the entry build: written back
// to the career garage after a career race, its parameter block rebuilt
// after a settings change, and its gearbox option set for the car, the copy
// and the next race's hand-over.
#include "game/common/cars/car_data.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// The race kinds whose cars a career race does not write back: the
// two-player race and the licence test.
constexpr uint32_t kTwoPlayerKind = 2, kLicenceKind = 4;

constexpr uint32_t kKeep = 0xFFFFFFFF;  // a setting the driver setting routine leaves

}  // namespace

// after a career race (of a kind other than 2 and 4) the first player
// car's copy goes back to the current garage slot; a slot outside the
// garage (the career save gives it) is not written
void tamain_8001e868(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t kind = lbu(kRaceKind);
  if (lbu(kTamainRaceMode) == kModeCareer && kind != kTwoPlayerKind && kind != kLicenceKind) {
    const int32_t slot = int32_t(lh(kTamainGarageCar));
    if (slot >= 0 && slot < int32_t(kCareerMaxCars)) {
      CALL_RA(tamain_8007bd34, kCallRa, kTamainGarage + kGarageCarSize * uint32_t(slot), kRaceGarageCopy1,
              kGarageCarSize);
    } else {
      rt_log(0, "garage write-back: current car %d lies outside the garage; not written", slot);
    }
  }
  f.leave();
}

// the first player car's parameter block rebuilt from its copy and the
// car data block
void tamain_8001eb08(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8006bab4, kCallRa, kCarParamBlocks, kRaceGarageCopy1, kCarDataLoadArea);
  f.leave();
}
TA_COPIES(tamain_8001eb08, tamain_8001eca8);

// the gearbox option from a flag: manual when a0 is non-zero
void tamain_8001ee00(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_800204ec, kCallRa, cpu->a0() != 0 ? 1u : 0u);
  f.leave();
}

// gearbox mode a0 for the first player car: its car object as its driver
// kind allows, its copy and the hand-over whatever the kind
void tamain_800204ec(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t mode = cpu->a0();
  CALL_RA(tamain_8004ef64, kCallRa, car_object(0), kKeep, kKeep, mode);
  charge(cpu, 4);
  sb(kRaceGarageCopy1 + kGarageGearboxMode, mode);
  sb(kHandedGearboxMode, mode);
  f.leave();
}
