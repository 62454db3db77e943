// The race entry build: the car data block loaded, the opponents' parameter
// blocks from the opponent pick list, the player cars' garage copies from
// the source the mode runner names (the arcade's car choices, the career
// garage, cars handed over whole, the stored second car), the model each
// player car races with, and the player cars' parameter blocks.
#include "game/common/cars/car_data.h"
#include "game/hooks/race_entry.h"
#include "game/tamain/cars/car_choice.h"
#include "game/tamain/cars/opponent_pick.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

// The sections of the car data block the player cars' records come from.
constexpr uint32_t kChoiceSection = 1, kChoiceOptionSection = 2;

// The player car sources (a1) and second cars (a2) of the build.
constexpr uint32_t kFromChoices = 1, kFromGarage = 2;
constexpr uint32_t kWithStoredCar = 1, kWithSecondPlayer = 2;

constexpr uint32_t kVariantLetter = 4;  // the code's fifth letter: 'r' names the variant model

uint32_t copy_of(uint32_t i) { return kRaceGarageCopies + kGarageCarSize * i; }
uint32_t params_of(uint32_t i) { return kCarParamBlocks + kCarParamSize * i; }

}  // namespace

// the address of car a0's 108-byte record in section a2 of the block a1:
// the record of its code, record 0 when the section has none
void tamain_8001e580(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t block = cpu->a1(), section = cpu->a2();
  const uint32_t code = CALL_RA(tamain_8006b648, kCallRa, cpu->a0());
  int32_t index = int32_t(CALL_RA(tamain_8006b778, kCallRa, code, block, section));
  charge(cpu, 12);
  if (index < 0) index = 0;
  ret(cpu, car_section(block, section) + kCarSectionRecords + kCarConfigSize * uint32_t(index));
  f.leave();
}

// player car a0's copy from its car choice: the chosen car's record with
// the choice's colour OR-ed into its car word and the choice's driver
// settings; the model cell takes the chosen car
void tamain_8001e600(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t i = cpu->a0(), block = cpu->a1();
  const uint32_t choice = kCarChoices + kCarChoiceSize * i, copy = copy_of(i);
  sh(kPlayerModels + 2 * i, lhu(choice + kChoiceCar));
  const uint32_t section = lbu(choice + kChoiceSetupOption) != 0 ? kChoiceOptionSection : kChoiceSection;
  const uint32_t record = CALL_RA(tamain_8001e580, kCallRa, lh(choice + kChoiceCar), block, section);
  CALL_RA(tamain_8007bd34, kCallRa, copy, record, kGarageCarSize);
  charge(cpu, 16);
  sh(copy + kGarageParts, lhu(copy + kGarageParts) | lbu(choice + kChoiceColour) << kGarageColourShift);
  sb(copy + kGarageDriverKind, lbu(choice + kChoiceDriverKind));
  sb(copy + kGarageGearboxMode, lbu(choice + kChoiceGearboxMode));
  sb(copy + kGarageSetupOption, lbu(choice + kChoiceSetupOption));
  f.leave();
}

// player car a0's model cell from its copy: the catalogue car's code, or
// with a variant part its code with 'r' fifth when the game has that model
// (-1 when the code is not in the car code table)
void tamain_8001e6d4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 48, .s_count = 3}> f(cpu);
  const uint32_t i = cpu->a0(), block = cpu->a1(), copy = copy_of(i);
  const uint32_t code = f.sp() + 16;  // 32 bytes below the kept registers
  const uint32_t car = lhu(copy + kGarageParts) & kGarageCarNumberMask;
  const uint32_t entry =
      car_section(block, kCarSectionCatalogue) + kCarSectionRecords + kCatalogueSize * (car - 1);
  CALL_RA(tamain_8007bd70, kCallRa, code, entry + kCatalogueCode);
  uint32_t model = CALL_RA(tamain_8006b808, kCallRa, code);
  charge(cpu, 6);
  if (lhu(copy + kGarageVariantPart) != 0) {
    sb(code + kVariantLetter, 'r');
    const uint32_t variant = CALL_RA(tamain_8006b808, kCallRa, code);
    if (int32_t(variant) >= 0) model = variant;
  }
  charge(cpu, 4);
  sh(kPlayerModels + 2 * i, model);
  f.leave();
}

// player car a0's copy from garage slot a1, and its model cell; a slot
// outside the garage (the career save gives it) is not read
void tamain_8001e7a0(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t i = cpu->a0(), block = cpu->a2();
  const int32_t slot = int32_t(cpu->a1());
  if (slot >= 0 && slot < int32_t(kCareerMaxCars)) {
    CALL_RA(tamain_8007bd34, kCallRa, copy_of(i), kTamainGarage + kGarageCarSize * uint32_t(slot),
            kGarageCarSize);
  } else {
    rt_log(0, "race entries: garage slot %d lies outside the garage; player car %u keeps its copy", slot, i);
  }
  CALL_RA(tamain_8001e6d4, kCallRa, i, block);
  f.leave();
}

// player car a0's copy from the GarageCarRecord a1, and its model cell
void tamain_8001e810(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t i = cpu->a0(), block = cpu->a2();
  CALL_RA(tamain_8007bd34, kCallRa, copy_of(i), cpu->a1(), kGarageCarSize);
  CALL_RA(tamain_8001e6d4, kCallRa, i, block);
  f.leave();
}

// the opponents' parameter blocks (car slots 1-5) from the pick list's
// cars' records in section a1 of the block a0; their colours play no part
void tamain_8001e8dc_orig(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t block = cpu->a0(), section = cpu->a1();
  for (uint32_t i = 1; i < kMaxCars; ++i) {
    const uint32_t pick = lhu(kOpponentPicks + 2 * (i - 1));
    const uint32_t record = CALL_RA(tamain_8001e580, kCallRa, pick & kPickCarMask, block, section);
    CALL_RA(tamain_8006bab4, kCallRa, params_of(i), record, block);
    loop_edge(cpu, 12, 0x8001e8dc);
  }
  f.leave();
}

// The custom race's hook chooses its opponents' records.
void tamain_8001e8dc(CPU* cpu) {
  hook_stub(cpu, hook_opponent_records, tamain_8001e8dc_orig, HookGate::kOffInBothModes);
}

// the race entry build (a0 the block's load address, a1 the player cars'
// source, a2 the second car, a3 the opponents' section): the block loaded,
// the opponents' parameter blocks, the player cars' copies by a2 and a1,
// and their parameter blocks, a second player car's in slot 1
void tamain_8001e988(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t block = cpu->a0(), source = cpu->a1(), second = cpu->a2(), section = cpu->a3();
  sb(kOpponentSection, section);
  CALL_RA(tamain_8006c124, kCallRa);  // the registers as received
  CALL_RA(tamain_8001e8dc, kCallRa, block, section);

  charge(cpu, 10);
  uint32_t players = 2;
  if (second == kWithStoredCar) {
    CALL_RA(tamain_8001e810, kCallRa, 1u, kStoredSecondCar, block);
    if (source == kFromChoices) CALL_RA(tamain_8001e600, kCallRa, 0u, block);
    if (source == kFromGarage) CALL_RA(tamain_8001e7a0, kCallRa, 0u, lh(kTamainGarageCar), block);
  } else if (second == kWithSecondPlayer) {
    if (source == kFromChoices) {
      CALL_RA(tamain_8001e600, kCallRa, 0u, block);
      CALL_RA(tamain_8001e600, kCallRa, 1u, block);
    } else if (source == kFromGarage) {
      CALL_RA(tamain_8001e810, kCallRa, 0u, kHandedCars, block);
      CALL_RA(tamain_8001e810, kCallRa, 1u, kHandedCars + kGarageCarSize, block);
    }
  } else {
    players = 1;
    if (source == kFromChoices) CALL_RA(tamain_8001e600, kCallRa, 0u, block);
    if (source == kFromGarage) CALL_RA(tamain_8001e7a0, kCallRa, 0u, lh(kTamainGarageCar), block);
  }
  for (uint32_t i = 0; i < players; ++i) {
    CALL_RA(tamain_8006bab4, kCallRa, params_of(i), copy_of(i), block);
    loop_edge(cpu, 10, 0x8001e988);
  }
  f.leave();
}
