// A won car joins the career garage: its default record from the car data
// block (loaded again, over the course), a random colour of those it comes
// in, and its catalogue value as the slot's value word.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/hooks/race_entry.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kMissingCarText = 0x8008b94c;  // the console print's format for a code not found

}  // namespace

// adds the car of code a0 to the garage with a random colour; v0 = 1, or 0
// when the garage is full (or its count, from the career save, is below 0)
void tamain_8001ee20_orig(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  const uint32_t code = cpu->a0(), seed = f.sp() + 16;
  sw(seed, CALL_RA(tamain_8006c294, kCallRa));
  const uint32_t car = CALL_RA(tamain_8006b808, kCallRa, code);
  const uint32_t colours = CALL_RA(tamain_8006c2cc, kCallRa, car);
  const uint32_t colour = rem_u(CALL_RA(tamain_8006c2fc, kCallRa, seed), colours);
  charge(cpu, 8);
  const int32_t n = int32_t(lh(kTamainGarageCount));
  if (n >= int32_t(kCareerMaxCars)) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  if (n < 0) {
    rt_log(0, "prize car: the garage counts %d cars; the car is not added", n);
    ret(cpu, 0);
    f.leave();
    return;
  }
  CALL_RA(tamain_8006c124, kCallRa, kCarDataLoadArea);
  sw(kLoadedCourse, 0xFFFFFFFF);
  int32_t k = int32_t(CALL_RA(tamain_8006b778, kCallRa, code, kCarDataLoadArea, kCarSectionDefaultSetups));
  if (k < 0) {
    CALL_RA(tamain_8008b840, kCallRa, kMissingCarText, code);
    k = 0;
  }
  charge(cpu, 20);
  const uint32_t record = car_section(kCarDataLoadArea, kCarSectionDefaultSetups) + kCarSectionRecords +
                          kCarConfigSize * uint32_t(k);
  const uint32_t slot = kTamainGarage + kGarageCarSize * uint32_t(n);
  CALL_RA(tamain_8007bd34, kCallRa, slot, record, kGarageCarSize);
  charge(cpu, 20);
  sh(slot + kGarageParts, lhu(slot + kGarageParts) | colour << kGarageColourShift);
  const uint32_t number = lhu(record + kGarageParts) & kGarageCarNumberMask;
  const uint32_t entry =
      car_section(kCarDataLoadArea, kCarSectionCatalogue) + kCarSectionRecords + kCatalogueSize * (number - 1);
  sw(kTamainGarageValues + 4 * uint32_t(n), lw(entry + kCataloguePrice));
  sh(kTamainGarageCount, uint32_t(n + 1));
  ret(cpu, 1);
  f.leave();
}

// The HD prize screen's hook learns the car the prize award adds.
void tamain_8001ee20(CPU* cpu) {
  hook_stub(cpu, hook_prize_car_add, tamain_8001ee20_orig, HookGate::kOffInBothModes);
}
