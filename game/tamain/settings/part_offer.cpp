// The part chooser's offer and a part's fitting: which choices of a part
// kind the player may pick (the owned parts of this car, one per grade, and
// a first choice of no part) and what each fits, and the record of a section
// written into the car being set.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/menus/gen_menu.h"
#include "game/tamain/settings/part_choice_slot.h"
#include "game/tamain/settings/part_records.h"
#include "game/tamain/tamain_data.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kItemLocked = 0x40, kItemUnlock = 0x3f;  // bit 0x40 and the bit above it cleared
constexpr uint32_t kChoiceText = 0x80092218;                // the slots' placeholder text
constexpr uint32_t kSection34Remap = 0x80093230;            // signed byte per slot

// The debug lines of the offer.
constexpr uint32_t kBareRefusedText = 0x8008de24, kNoPartsText = 0x8008de40;
constexpr uint32_t kOfferedText = 0x8008de58, kOfferedWord = 0x8008de84, kNotThisCarText = 0x8008de8c;

void lock(uint32_t item) { sb(item, lbu(item) | kItemLocked); }
void unlock(uint32_t item) { sb(item, lbu(item) & kItemUnlock); }

}  // namespace

// fits record a1 (from 1; 0 removes the part) of section a0 to the car
// being set; sections 27 and 35 exclude each other
void tamain_8004aaf8(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t section = cpu->a0(), car = lw(kSettingsCar);
  sh(fitted_field(car, section), cpu->a1());
  if (section == kPart27Section)
    sh(fitted_field(car, kPart35Section), 0);
  else if (section == kPart35Section)
    sh(fitted_field(car, kPart27Section), 0);
}

// the offer of a2 choices of section a3 into the items a0 and the slots a1:
// item 0 fits no part, item k > 0 the highest owned record of grade k - 1
// that belongs to the car; an item that offers nothing cannot be chosen.
// The slots hold twelve choices: a count above that (from the disc's data)
// is taken as twelve
void tamain_8004af94(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t items = cpu->a0(), slots = cpu->a1(), section = cpu->a3();
  int32_t n = int32_t(cpu->a2());
  if (n > int32_t(kPartChoiceMax)) {
    rt_log(0, "part offer: %d choices of section %d; the chooser holds %u", n, int32_t(section), kPartChoiceMax);
    n = int32_t(kPartChoiceMax);
  }
  const uint32_t car_record = lw(kSettingsCar);
  const uint32_t car = lhu(car_record + kGarageParts) & kGarageCarNumberMask;
  for (int32_t k = 0; k < n; ++k) {
    lock(items + kGenItemSize * uint32_t(k) + kGenItemKind);
    const uint32_t slot = slots + kPartChoiceSlotSize * uint32_t(k);
    sh(slot + kPartChoiceRecord, 0);
    sw(slot + kPartChoiceText, kChoiceText);
    loop_edge(cpu, 12, 0x8004af94);
  }
  unlock(items + kGenItemKind);
  if (lbu(car_record + kGaragePartsExempt) != 0) {
    lock(items + kGenItemKind);
    CALL_RA(tamain_8008b840, kCallRa, kBareRefusedText);
  }
  const uint32_t owned = CALL_RA(tamain_8006c10c, kCallRa, lw(kSettingsOwned), section);
  const uint32_t count = CALL_RA(tamain_8001ebc4, kCallRa, section);

  // A car for which the section holds no part cannot take "no part" either.
  bool any = false;
  for (uint32_t i = 1; i <= count && !any; ++i) {
    any = CALL_RA(tamain_8006c038, kCallRa, car, section, i, kCarDataLoadArea) != 0;
    loop_edge(cpu, 10, 0x8004af94);
  }
  if (!any) {
    lock(items + kGenItemKind);
    CALL_RA(tamain_8008b840, kCallRa, kNoPartsText);
  }

  for (uint32_t i = 1; i <= count; ++i) {
    if ((lbu(owned + ((i - 1) >> 3)) >> ((i - 1) & 7) & 1) != 0) {
      const int32_t grade = int32_t(CALL_RA(tamain_8006c098, kCallRa, section, i, kCarDataLoadArea));
      if (CALL_RA(tamain_8006c038, kCallRa, car, section, i, kCarDataLoadArea) != 0) {
        int32_t k = grade + 1;
        if (k > 0 && k < n) {
          if (section == kPart34Section) k = int32_t(lb(kSection34Remap + uint32_t(k)));
          sh(slots + kPartChoiceSlotSize * uint32_t(k) + kPartChoiceRecord, i);
          unlock(items + kGenItemSize * uint32_t(k) + kGenItemKind);
          CALL_RA(tamain_8008b840, kCallRa, kOfferedText, i, uint32_t(grade), kOfferedWord);
        }
      } else {
        CALL_RA(tamain_8008b840, kCallRa, kNotThisCarText, i, uint32_t(grade));
      }
    }
    loop_edge(cpu, 20, 0x8004af94);
  }
  f.leave();
}
