// The car-settings file's slots: a named copy of the current car's
// GarageCarRecord stored, loaded back over it, or deleted with the later
// slots moved down.
#include "game/common/cards/card_code.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/cars/garage_car.h"
#include "game/common/cards/settings_file.h"

namespace card {

// stores the current car and the settings name in slot a1 of the file a0,
// marked used
void store_slot(CPU* cpu, const CardCode& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = settings_slot(cpu->a0(), cpu->a1());
  lib_call(cpu, lib.clib->memcpy, cpu->s(0) + kSlotCar, lw(lib.current_car), kGarageCarSize);
  lib_call(cpu, lib.clib->strcpy, cpu->s(0) + kSlotName, lib.slot_name);
  sh(cpu->s(0) + kSlotUsed, 1);
  f.leave();
}
TA_LIB_COPIES(card::store_slot, tamain_8004701c, taos_8001f7b8);

// loads slot a1 of the file a0 over the current car: v0 = 1, or 0 and
// nothing copied for a slot past the last
void load_slot(CPU* cpu, const CardCode& lib) {
  charge(cpu, 8);
  uint32_t slot = cpu->a1();
  if (slot >= kSettingsSlotCount) {
    ret(cpu, 0);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clib->memcpy, lw(lib.current_car), settings_slot(cpu->a0(), slot) + kSlotCar, kGarageCarSize);
  f.leave();
  ret(cpu, 1);
}
TA_LIB_COPIES(card::load_slot, tamain_80047130, taos_8001f8cc);

}  // namespace card

// deletes slot a1 of the file a0: the later slots move down one and the
// last is free
void tamain_80046f34(CPU* cpu) {
  charge(cpu, 6);
  uint32_t file = cpu->a0();
  int32_t k = int32_t(cpu->a1());
  for (int32_t i = 0; i < int32_t(kSettingsSlotCount); ++i) {
    uint32_t slot = settings_slot(file, uint32_t(i));
    if (i == k) sh(slot + kSlotUsed, 0);
    if (i > k)
      for (uint32_t w = 0; w < kSlotBytes; w += 4) sw(slot - kSlotBytes + w, lw(slot + w));
    loop_edge(cpu, 70, 0x80046f34);
  }
  sh(settings_slot(file, kSettingsSlotCount - 1) + kSlotUsed, 0);
}
TA_COPIES(CardCode::delete_slot, tamain_80046f34, taos_8001f6d0);

// v0 = 1 when a0 names a slot of the file
void tamain_80047128(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, cpu->a0() < kSettingsSlotCount ? 1u : 0u);
}
