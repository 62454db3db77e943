// The slider pages of the parts-settings menu: each row's set-up fills its
// page's sliders from the fitted part's ranges and the car record's
// settings, and its store writes the sliders back, a step slider's position
// turned into values on the part's steps; the two routines that run a row's
// set-up or store from the category's slider table, and the set-up of the
// cells that name the car being set. The set-ups and stores are reached only
// through the slider tables.
#include "game/common/cars/garage_car.h"
#include "game/common/cars/car_params.h"
#include "game/tamain/settings/part_records.h"
#include "game/tamain/settings/slider_record.h"
#include "game/tamain/tamain_data.h"
#include "runtime/log.h"

namespace {

// The sliders the set-ups fill, two to a page unless noted.
constexpr uint32_t kSliders33Third = 0x800929a8;   // value 3 of each group
constexpr uint32_t kSliders33Second = 0x800929c8;  // value 2
constexpr uint32_t kSliders33Stepped = 0x800929e8;
constexpr uint32_t kSliders33First = 0x80092a08;   // value 1
constexpr uint32_t kSliders31And32 = 0x80092a28;
constexpr uint32_t kSliders17 = 0x80092a48;
constexpr uint32_t kSlider35 = 0x80092a68;         // one
constexpr uint32_t kSlidersGears = 0x80092a78;     // one per gear, then the final ratio
constexpr uint32_t kSliders30 = 0x80092af8;

// The gears' label texts, four bytes apart, and the final ratio's after them.
constexpr uint32_t kGearLabelTexts = 0x800bd2b0, kFinalRatioLabel = 0x800bd2cc;

constexpr uint32_t kCellsText = 0x8008d8fc;

uint32_t car() { return lw(kSettingsCar); }

// Part p of `section` fitted to the car, and its record (p - 1 wraps when
// no part is fitted: the record read is the one below the section's first).
struct Fitted {
  uint32_t part, record;
};
Fitted fitted(CPU* cpu, uint32_t section, uint32_t size) {
  const uint32_t p = fitted_part(car(), section);
  return {p, CALL_RA(tamain_8001eb94, kCallRa, section) + (p - 1) * size};
}

void fill(uint32_t slider, uint32_t low, uint32_t high, uint32_t current) {
  sh(slider + kSliderLow, low);
  sh(slider + kSliderHigh, high);
  sh(slider + kSliderCurrent, current);
}

// The slider's current value as a position, and that position's value.
int32_t position_of(uint32_t slider) { return int32_t(lh(slider + kSliderCurrent)) - 1; }
uint32_t value(CPU* cpu, uint32_t r, uint32_t low, int32_t k, uint32_t steps) {
  return CALL_RA(tamain_800419c4, kCallRa, lbu(r + low), lbu(r + low + 1), uint32_t(k), lbu(r + steps));
}

// Section 33's value sliders for value j of each group.
void setup_33(CPU* cpu, uint32_t sliders, uint32_t j) {
  const uint32_t r = fitted(cpu, kPart33Section, kPart33Size).record;
  fill(sliders, lbu(r + part33_low(0, j)), lbu(r + part33_low(0, j) + 1), lbu(car() + kGarageSetting33 + j));
  fill(sliders + kSliderSize, lbu(r + part33_low(1, j)), lbu(r + part33_low(1, j) + 1),
       lbu(car() + kGarageSetting33 + j + kGarageSecondValue));
}

void store_33(uint32_t sliders, uint32_t j) {
  sb(car() + kGarageSetting33 + j, lhu(sliders + kSliderCurrent));
  sb(car() + kGarageSetting33 + j + kGarageSecondValue, lhu(sliders + kSliderSize + kSliderCurrent));
}

// The slider table of category a0: 1, 0, or the third for any other value.
uint32_t slider_entry(uint32_t category, uint32_t row) {
  const uint32_t table = category == 1 ? kSliderTable1 : category == 0 ? kSliderTable0 : kSliderTableOther;
  return table + kSliderEntrySize * row;
}

}  // namespace

// section 33's third values
void tamain_80042c80(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  setup_33(cpu, kSliders33Third, 2);
  f.leave();
}

// section 33's second values
void tamain_80042d18(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  setup_33(cpu, kSliders33Second, 1);
  f.leave();
}

// section 33's stepped groups, as positions from 1
void tamain_80042db0(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t r = fitted(cpu, kPart33Section, kPart33Size).record;
  fill(kSliders33Stepped, 1, lbu(r + part33_steps(0)), lbu(car() + kGaragePosition33) + 1);
  fill(kSliders33Stepped + kSliderSize, 1, lbu(r + part33_steps(1)),
       lbu(car() + kGaragePosition33 + kGarageSecondValue) + 1);
  f.leave();
}

// section 33's first values
void tamain_80042e4c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  setup_33(cpu, kSliders33First, 0);
  f.leave();
}

// sections 31 and 32 as positions from 1; a section with no part gets a
// slider of 0, 0, 0
void tamain_80042ee4(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t sections[2] = {kPart31Section, kPart32Section};
  for (uint32_t k = 0; k < 2; ++k) {
    const uint32_t slider = kSliders31And32 + kSliderSize * k;
    const Fitted at = fitted(cpu, sections[k], kPart31Size);
    if (at.part == 0)
      fill(slider, 0, 0, 0);
    else
      fill(slider, 1, lbu(at.record + kPart31Steps), lbu(car() + kGaragePosition31 + kGarageSecondValue * k) + 1);
  }
  f.leave();
}

// section 17's two values as positions from 1
void tamain_80042fe8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t r = fitted(cpu, kPart17Section, kPart17Size).record;
  fill(kSliders17, 1, lbu(r + kPart17StepsA), lbu(car() + kGaragePosition17) + 1);
  fill(kSliders17 + kSliderSize, 1, lbu(r + kPart17StepsB), lbu(car() + kGaragePosition17 + kGarageSecondValue) + 1);
  f.leave();
}

// section 35's value, with the lowest - 1 beside it
void tamain_80043084(CPU* cpu) {
  charge(cpu, 18);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t r = fitted(cpu, kPart35Section, kPart35Size).record;
  fill(kSlider35, lbu(r + kPart35Low), lbu(r + kPart35High), lbu(car() + kGarageMaxBoost));
  sh(kSlider35 + kSliderBelow, lbu(r + kPart35Low) - 1);
  f.leave();
}

// the gearbox: seven gear sliders, then the final ratio's in the slider
// after the car's last gear; the page shows gears + 1 sliders. A gearbox of
// more than seven gears (the data comes from the disc) gets seven, as the
// final ratio's slider would land on section 30's
void tamain_80043108(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t r = fitted(cpu, kGearboxSection, kGearboxSize).record;
  for (uint32_t i = 0; i < kGearboxMaxGears; ++i) {
    const uint32_t slider = kSlidersGears + kSliderSize * i;
    sw(slider + kSliderLabel, kGearLabelTexts + 4 * i);
    fill(slider, lhu(r + kGearboxRanges + kGearboxRangeSize * i), lhu(r + kGearboxRanges + kGearboxRangeSize * i + 2),
         lhu(car() + kGarageGearRatios + 2 * i));
    loop_edge(cpu, 16, 0x80043108);
  }
  uint32_t n = lbu(r + kGearboxGears);
  if (n > kGearboxMaxGears) {
    rt_log(0, "gearbox sliders: the gearbox has %u gears; %u shown", n, kGearboxMaxGears);
    n = kGearboxMaxGears;
  }
  sb(kSliderList + kSliderListCount, n + 1);
  const uint32_t final_ratio = kSlidersGears + kSliderSize * n;
  sw(final_ratio + kSliderLabel, kFinalRatioLabel);
  sh(final_ratio + kSliderCurrent, lhu(car() + kGarageFinalDrive));
  sh(final_ratio + kSliderLow, lhu(r + kGearboxFinalLow));
  sh(final_ratio + kSliderHigh, lhu(r + kGearboxFinalHigh));
  f.leave();
}

// section 30's two values
void tamain_800432e8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t r = fitted(cpu, kPart30Section, kPart30Size).record;
  fill(kSliders30, lbu(r + kPart30LowA), lbu(r + kPart30HighA), lbu(car() + kGarageSetting30));
  fill(kSliders30 + kSliderSize, lbu(r + kPart30LowB), lbu(r + kPart30HighB),
       lbu(car() + kGarageSetting30 + kGarageSecondValue));
  f.leave();
}

// section 33's third values back
void tamain_80043378(CPU* cpu) {
  charge(cpu, 10);
  store_33(kSliders33Third, 2);
}

// section 33's second values back
void tamain_800433a8(CPU* cpu) {
  charge(cpu, 10);
  store_33(kSliders33Second, 1);
}

// section 33's stepped groups: each group's position, and its four values
// on their own ranges at that step
void tamain_800433d8(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t r = fitted(cpu, kPart33Section, kPart33Size).record;
  constexpr uint32_t kOrder[4] = {0, 2, 1, 3};  // the values in the order they are set
  for (uint32_t grp = 0; grp < 2; ++grp) {
    const int32_t k = position_of(kSliders33Stepped + kSliderSize * grp);
    sb(car() + kGaragePosition33 + kGarageSecondValue * grp, uint32_t(k));
    for (uint32_t j : kOrder)
      sb(car() + kGarageSetting33Stepped + j + kGarageSecondValue * grp,
         value(cpu, r, part33_low(grp, kPart33FirstStepped + j), k, part33_steps(grp)));
  }
  f.leave();
}

// section 33's first values back
void tamain_8004355c(CPU* cpu) {
  charge(cpu, 10);
  store_33(kSliders33First, 0);
}

// sections 31 and 32, each only with a part fitted: the position and its
// value
void tamain_8004358c(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t sections[2] = {kPart31Section, kPart32Section};
  for (uint32_t s = 0; s < 2; ++s) {
    const Fitted at = fitted(cpu, sections[s], kPart31Size);
    if (at.part == 0) continue;
    const int32_t k = position_of(kSliders31And32 + kSliderSize * s);
    sb(car() + kGaragePosition31 + kGarageSecondValue * s, uint32_t(k));
    sb(car() + kGarageSetting31 + kGarageSecondValue * s, value(cpu, at.record, kPart31Low, k, kPart31Steps));
  }
  f.leave();
}

// section 17's two positions and their values
void tamain_800436a0(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t r = fitted(cpu, kPart17Section, kPart17Size).record;
  int32_t k = position_of(kSliders17);
  sb(car() + kGaragePosition17, uint32_t(k));
  sb(car() + kGarageSetting17, value(cpu, r, kPart17LowA, k, kPart17StepsA));
  k = position_of(kSliders17 + kSliderSize);
  sb(car() + kGaragePosition17 + kGarageSecondValue, uint32_t(k));
  sb(car() + kGarageSetting17 + kGarageSecondValue, value(cpu, r, kPart17LowB, k, kPart17StepsB));
  f.leave();
}

// section 35's value back, and the car recomputed
void tamain_80043760(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(car() + kGarageMaxBoost, lhu(kSlider35 + kSliderCurrent));
  CALL_RA(tamain_8001eb08, 0x80043780);
  f.leave();
}

// the gearbox back: the page's sliders but the last are the gears, the last
// the final ratio
void tamain_80043790(CPU* cpu) {
  charge(cpu, 10);
  const int32_t n = int32_t(lb(kSliderList + kSliderListCount));
  for (int32_t i = 0; i < n - 1; ++i) {
    sh(car() + kGarageGearRatios + 2 * uint32_t(i), lhu(kSlidersGears + kSliderSize * uint32_t(i) + kSliderCurrent));
    loop_edge(cpu, 9, 0x80043790);
  }
  sh(car() + kGarageFinalDrive, lhu(kSlidersGears + kSliderSize * uint32_t(n - 1) + kSliderCurrent));
}

// section 30's two values back
void tamain_80043808(CPU* cpu) {
  charge(cpu, 10);
  sb(car() + kGarageSetting30, lhu(kSliders30 + kSliderCurrent));
  sb(car() + kGarageSetting30 + kGarageSecondValue, lhu(kSliders30 + kSliderSize + kSliderCurrent));
}

// runs the set-up of row a1 of category a0's slider page
void tamain_80043838(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_80041754, 0x800438a4, lw(slider_entry(cpu->a0(), cpu->a1()) + kSliderSetUp));
  f.leave();
  ret(cpu, 0);
}

// runs the store of row a1 of category a0's slider page, then recomputes
// the car
void tamain_800438b4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_80041754, 0x80043920, lw(slider_entry(cpu->a0(), cpu->a1()) + kSliderStore));
  CALL_RA(tamain_8001eb08, 0x80043928);
  f.leave();
  ret(cpu, 0);
}

// the settings screens work on the player car: its parameter block, its
// garage copy and the career's owned parts
void tamain_80043938(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kSettingsParams, kCarParamBlocks);
  sw(kSettingsCar, kRaceGarageCopy1);
  sw(kSettingsOwned, kOwnedParts);
  CALL_RA(tamain_8008b840, 0x80043980, kCellsText);
  f.leave();
}
