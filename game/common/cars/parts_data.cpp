// The stored-part check of the parts data: whether the part a stored car
// record names for a section is still one the player owns and one made for
// the car. The card's settings check asks it for each section of its list.
#include "game/common/cars/car_data.h"
#include "game/common/cars/car_data_lib.h"
#include "game/common/cars/garage_car.h"
#include "game/common/cars/parts_lib.h"
#include "runtime/log.h"

// The BIOS print stub the debug lines go through, and the car data's record
// count of a section.
TA_ROLE(PartsLib::print, tamain_8008b840);
TA_ROLE(PartsLib::record_count, tamain_8001ebc4);

// The race executable's: the parts screens' set-up points the cells at the
// player's race copy of the car and at the owned-parts bits of the career.
const PartsLib kTamainPartsLib = {
    TA_CALL_SLOTS_OF(kTamainPartsLib)
    .cars = &kTamainCarDataLib,
    .current_car = kSettingsCar,
    .owned_parts = kSettingsOwned,
    .part_offsets = 0x80094201,
    .car_data = kCarDataLoadArea,
    .check_format = 0x8008dd88,
    .not_owned_format = 0x8008ddb0,
    .fits_format = 0x8008ddd4,
    .misfit_format = 0x8008ddbc,
};

namespace parts {

uint32_t section_records(CPU* cpu, const PartsLib& lib, uint32_t s) {
  if (s >= kCarDataSectionCount) {
    rt_log(0, "parts: section %u is not one of the car data's %u", s, kCarDataSectionCount);
    return 0;
  }
  return lib_call(cpu, lib.record_count, s);
}

// v0 = whether the part the car record a0 names for section a1 may stay: 0
// when it names none, when the car is exempt (every section but 34) or when
// the part is owned and made for the car; -2 not owned; -3 owned but made
// for another car, or a number past the section's records
void stored_part(CPU* cpu, const PartsLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t record = cpu->a0(), s = cpu->a1();
  const uint32_t car = lw(lib.current_car);
  if (lbu(car + kGaragePartsExempt) != 0 && s != kPartsAlwaysChecked) {
    f.leave();
    ret(cpu, kPartValid);
    return;
  }
  const uint32_t p = lhu(record + lbu(lib.part_offsets + s));
  if (p == 0) {
    f.leave();
    ret(cpu, kPartValid);
    return;
  }
  const uint32_t bit = (p - 1) & 7;
  const uint32_t bits = lw(lib.owned_parts) + lhu(lib.cars->part_bit_offsets + 2 * s) + ((p - 1) >> 3);
  const bool owned = ((lbu(bits) >> bit) & 1) != 0;
  lib_call(cpu, lib.print, lib.check_format, s, p, bit);
  uint32_t result;
  if (!owned) {
    lib_call(cpu, lib.print, lib.not_owned_format);
    result = kPartNotOwned;
  } else {
    // A number past the section's records names no record: not made for
    // the car (the game would read past the section).
    const bool fits = p <= section_records(cpu, lib, s) &&
                      lib_call(cpu, lib.cars->part_fits, lhu(car) & kGarageCarNumberMask, s, p, lib.car_data) != 0;
    lib_call(cpu, lib.print, fits ? lib.fits_format : lib.misfit_format);
    result = fits ? kPartValid : kPartOtherCar;
  }
  f.leave();
  ret(cpu, result);
}
// The arcade executable's copy waits for its cells of the parts module (the
// part-kind list and the car-data block have no given place in taos); only
// the settings slot check calls it, which taos never reaches (no request of
// taos is a settings request).
TA_LIB_COPIES(parts::stored_part, tamain_8004ab60, pending(taos_80028548));

}  // namespace parts
