// The race executable's own routines of its card records: the recordings'
// total and the unpack as second car, the slot check and the index name
// buffer.
#include "game/common/cards/card_code.h"
#include "game/common/cars/garage_car.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/cards/settings_file.h"
#include "game/tamain/course/course_data.h"

namespace {

const CardCode& lib = kTamainCardCode;

constexpr uint32_t kIndexNameBuffer = 0x800bea70;  // an index entry's name while it is edited
constexpr uint32_t kPartKinds = 0x800935e8;        // 16-bit part kinds the slot check tests, ended by a negative

// The GarageCarRecord halfwords a stored setting must share with the car.
constexpr uint32_t kSharedHalves[] = {30, 34, 4, 12, 16, 24};
constexpr uint32_t kStoredPartMisfit = 0xFFFFFFFE;

}  // namespace

// v0 = the packed size of the recordings to save: the first buffer's, and
// the second's when the race had two cars
void tamain_8002cb04(CPU* cpu) {
  charge(cpu, 16);
  uint32_t n = card::packed_length(lib.recording1);
  if (lbu(lib.recording1 + kRecordingCars) == kRecordingTwoCars) n += card::packed_length(lib.recording2);
  ret(cpu, n);
}

// unpacks the recording a0 into the second buffer as the car raced against,
// and has the next race set-up build its entries anew
void tamain_8002cbb4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t src = cpu->a0();
  CALL_RA(tamain_8002cb60, kCallRa, lib.recording2, src, card::packed_length(src));
  sh(kCarLoadMark, 0);
  f.leave();
}

// v0 = the index entry's name buffer
void tamain_80048520(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, kIndexNameBuffer);
}

// v0 = how the stored GarageCarRecord a0 fits the current car: 0 fits, -1
// another car, -2 (or -3) a part not owned or not found or another value
void tamain_8004ac80(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t car = lw(lib.current_car);
  uint32_t result = 0;
  if ((lhu(cpu->s(0)) & kGarageCarNumberMask) != (lhu(car) & kGarageCarNumberMask)) {
    result = 0xFFFFFFFFu;
  } else {
    for (cpu->s(1) = kPartKinds; result == 0 && int32_t(lh(cpu->s(1))) >= 0; cpu->s(1) += 2) {
      result = CALL_RA(tamain_8004ab60, kCallRa, cpu->s(0), lh(cpu->s(1)));
      loop_edge(cpu, 10, 0x8004ac80);
    }
    car = lw(lib.current_car);
    for (uint32_t h : kSharedHalves)
      if (result == 0 && lhu(cpu->s(0) + h) != lhu(car + h)) result = kStoredPartMisfit;
  }
  f.leave();
  ret(cpu, result);
}
