// The parts-settings menu's state, rebuilt every frame from the car being
// set: each tuned section's rows get the car's values from its parameter
// block (positions 1-based on the fitted part's steps), and the rows of a
// section with no part fitted cannot be chosen. Reached only through the
// part-section table; the return values are the game's, read by nobody.
#include "game/common/cars/car_data.h"
#include "game/common/cars/car_params.h"
#include "game/common/cars/garage_car.h"
#include "game/tamain/settings/part_records.h"
#include "game/tamain/tamain_data.h"
#include "runtime/log.h"

namespace {

// Row bytes of the parts-settings tables: bit 0x20 set, the row cannot be
// chosen; clearing it keeps only the row kind (bits 0-4).
constexpr uint32_t kRowLocked = 0x20, kRowKind = 0x1f;
constexpr uint32_t kRows33[4] = {0x80092820, 0x80092828, 0x80092830, 0x80092838};
constexpr uint32_t kRow31And32 = 0x80092840, kRow17 = 0x80092848;
constexpr uint32_t kRow35 = 0x800928dc, kRowGears = 0x800928e4, kRow30 = 0x80092918;

// The rows' data records' values (16-bit).
constexpr uint32_t kSpringValues = 0x800927dc, kHeightValues = 0x800927e8, kSteppedValues = 0x800927f4;
constexpr uint32_t kCamberValues = 0x80092800, kSection31Value = 0x8009280c, kSection32Value = 0x8009280e;
constexpr uint32_t kSection17Values = 0x80092818, kSection35Value = 0x80092884, kSection30Values = 0x80092910;

// The gear list record: its row count, the rows' label addresses and values;
// the gears' labels in the executable's data, the final ratio's text.
constexpr uint32_t kGearListCount = 0x800928a8;  // byte
constexpr uint32_t kGearListLabels = 0x800928ac;
constexpr uint32_t kGearListValues = 0x800928cc;
constexpr uint32_t kGearLabels = 0x80092888;
constexpr uint32_t kFinalRatioLabel = 0x800bd2cc;

void lock(uint32_t row) { sb(row, lbu(row) | kRowLocked); }
void unlock(uint32_t row) { sb(row, lbu(row) & kRowKind); }

uint32_t car() { return lw(kSettingsCar); }
uint32_t params() { return lw(kSettingsParams); }
// The current section's fitted part.
uint32_t current_part() { return fitted_part(car(), lh(kSettingsSection)); }

// position(lo, hi, v, n): the step of v from 1.
uint32_t position(CPU* cpu, uint32_t low, uint32_t high, uint32_t value, uint32_t steps) {
  return CALL_RA(tamain_80041948, kCallRa, low, high, value, steps) + 1;
}

}  // namespace

// section 33's rows by its part's kind, their values and its two stepped
// groups' positions
void tamain_80041a30(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t p = current_part();
  const uint32_t first = CALL_RA(tamain_8001eb94, kCallRa, kPart33Section);
  for (uint32_t row : kRows33) lock(row);
  uint32_t pos1 = 0, pos2 = 0;
  if (p != 0) {
    const uint32_t r = first + (p - 1) * kPart33Size, j = kPart33FirstStepped;
    pos1 = position(cpu, lbu(r + part33_low(0, j)), lbu(r + part33_low(0, j) + 1),
                    lbu(params() + kCarParamSettingsFirst + kCarParamGroupSetting6), lbu(r + part33_steps(0)));
    pos2 = position(cpu, lbu(r + part33_low(1, j)), lbu(r + part33_low(1, j) + 1),
                    lbu(params() + kCarParamSettingsSecond + kCarParamGroupSetting6), lbu(r + part33_steps(1)));
    const int32_t kind = int32_t(CALL_RA(tamain_8006c098, kCallRa, kPart33Section, p, kCarDataLoadArea));
    // Kind 2 opens all four rows, 1 the last three, 0 the last two.
    if (kind >= 0 && kind <= 2)
      for (uint32_t i = 2 - uint32_t(kind); i < 4; ++i) unlock(kRows33[i]);
  }
  const uint32_t P = params();
  sh(kSpringValues, lbu(P + kCarParamSettingsFirst + kCarParamGroupSetting5));
  sh(kSpringValues + 2, lbu(P + kCarParamSettingsSecond + kCarParamGroupSetting5));
  sh(kHeightValues, lbu(P + kCarParamSetting4));
  sh(kHeightValues + 2, lbu(P + kCarParamSetting4 + 1));
  sh(kCamberValues, lbu(P + kCarParamSetting3));
  sh(kSteppedValues, pos1);
  sh(kSteppedValues + 2, pos2);
  sh(kCamberValues + 2, lbu(P + kCarParamSetting3 + 1));
  f.leave();
}

// section 31's position on its part's steps; its row opens with a part
void tamain_80041c48(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t p = current_part();
  const uint32_t first = CALL_RA(tamain_8001eb94, kCallRa, kPart31Section);
  if (p != 0) {
    const uint32_t r = first + (p - 1) * kPart31Size;
    sh(kSection31Value, position(cpu, lbu(r + kPart31Low), lbu(r + kPart31High),
                                 lbu(params() + kCarParamSettingsFirst + kCarParamGroupSetting2),
                                 lbu(r + kPart31Steps)));
    unlock(kRow31And32);
  } else {
    sh(kSection31Value, 0);
    lock(kRow31And32);
  }
  f.leave();
  ret(cpu, 1);
}

// section 32's position, on the row it shares with section 31: a part
// opens the row, none leaves it as section 31 left it
void tamain_80041d10(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t p = current_part();
  const uint32_t first = CALL_RA(tamain_8001eb94, kCallRa, kPart32Section);
  if (p != 0) {
    const uint32_t r = first + (p - 1) * kPart31Size;
    sh(kSection32Value, position(cpu, lbu(r + kPart31Low), lbu(r + kPart31High),
                                 lbu(params() + kCarParamSettingsSecond + kCarParamGroupSetting2),
                                 lbu(r + kPart31Steps)));
    unlock(kRow31And32);
  } else {
    sh(kSection32Value, 0);
  }
  f.leave();
  ret(cpu, 1);
}

// section 17's two positions; its row opens with a part
void tamain_80041dbc(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t p = current_part();
  const uint32_t first = CALL_RA(tamain_8001eb94, kCallRa, kPart17Section);
  if (p != 0) {
    const uint32_t r = first + (p - 1) * kPart17Size;
    sh(kSection17Values, position(cpu, lbu(r + kPart17LowA), lbu(r + kPart17HighA),
                                  lbu(params() + kCarParamSetting0), lbu(r + kPart17StepsA)));
    sh(kSection17Values + 2, position(cpu, lbu(r + kPart17LowB), lbu(r + kPart17HighB),
                                      lbu(params() + kCarParamSetting0 + 1), lbu(r + kPart17StepsB)));
    unlock(kRow17);
  } else {
    sh(kSection17Values, 0);
    sh(kSection17Values + 2, 0);
    lock(kRow17);
  }
  f.leave();
  ret(cpu, 2);
}

// section 35's value counted from its part's lowest (from 1; a value below
// it is stored as it comes); the section's own fitted part, whatever the
// current section
void tamain_80041ec4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t p = fitted_part(car(), kPart35Section);
  const uint32_t first = CALL_RA(tamain_8001eb94, kCallRa, kPart35Section);
  if (p == 0) {
    lock(kRow35);
    sh(kSection35Value, 0);
  } else {
    unlock(kRow35);
    const uint32_t r = first + (p - 1) * kPart35Size;
    sh(kSection35Value, lbu(car() + kGarageMaxBoost) - lbu(r + kPart35Low) + 1);
  }
  f.leave();
  ret(cpu, 2);
}

// the gear list: one row per gear of the car, then the final ratio; a car
// of more than seven gears (the data comes from the disc) is listed with
// seven, as the list has room for eight rows
void tamain_80041f78(CPU* cpu) {
  charge(cpu, 16);
  if (current_part() == 0)
    lock(kRowGears);
  else
    unlock(kRowGears);
  const uint32_t P = params();
  uint32_t n = lbu(P + kCarParamGearCount);
  if (n > kGearboxMaxGears) {
    rt_log(0, "gear list: the car has %u gears; %u listed", n, kGearboxMaxGears);
    n = kGearboxMaxGears;
  }
  sb(kGearListCount, n + 1);
  for (uint32_t i = 0; i < n; ++i) {
    sw(kGearListLabels + 4 * i, lw(kGearLabels + 4 * i));
    sh(kGearListValues + 2 * i, lhu(P + kCarParamGearOne + 2 * i));
    loop_edge(cpu, 10, 0x80041f78);
  }
  sw(kGearListLabels + 4 * n, kFinalRatioLabel);
  sh(kGearListValues + 2 * n, lhu(P + kCarParamFinalDrive));
  ret(cpu, 3);
}

// section 30's two values; its row opens with a part
void tamain_80042094(CPU* cpu) {
  charge(cpu, 14);
  if (current_part() == 0)
    lock(kRow30);
  else
    unlock(kRow30);
  const uint32_t P = params();
  sh(kSection30Values, lbu(P + kCarParamSetting1));
  sh(kSection30Values + 2, lbu(P + kCarParamSetting1 + 1));
  ret(cpu, 4);
}
