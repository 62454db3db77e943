// The part installs: a part just fitted in the current section gives the
// car record its own default settings, with the step position of each
// stepped default, and the debug output says what was written. Reached only
// through the part-section table; each returns -1 when the section has no
// part, else its own constant. The caller recomputes the parameter block.
#include "game/common/cars/garage_car.h"
#include "game/tamain/settings/part_records.h"
#include "game/tamain/tamain_data.h"

namespace {

constexpr uint32_t kNoPart = 0xFFFFFFFF;

// The debug texts: the heading and the section with its part, then each
// routine's own.
constexpr uint32_t kHeadingText = 0x8008d560, kPartText = 0x8008d59c;
constexpr uint32_t kRangeText = 0x8008d73c;  // lowest, highest of a stepped value
constexpr uint32_t kSection33Texts[14] = {0x8008d5d4, 0x8008d5ec, 0x8008d604, 0x8008d5ec, 0x8008d61c,
                                          0x8008d5ec, 0x8008d634, 0x8008d650, 0x8008d66c, 0x8008d688,
                                          0x8008d6a4, 0x8008d6c0, 0x8008d6dc, 0x8008d6f8};
constexpr uint32_t kSection31Text = 0x8008d714, kSection32Text = 0x8008d760;
constexpr uint32_t kSection17TextA = 0x8008d788, kSection17TextB = 0x8008d7a8;
constexpr uint32_t kSection35Text = 0x8008d7c8;
constexpr uint32_t kGearCountText = 0x8008d7e0;
constexpr uint32_t kGearTexts[8] = {0x8008d7f8, 0x8008d810, 0x8008d828, 0x8008d840,
                                    0x8008d858, 0x8008d870, 0x8008d888, 0x8008d8a0};
constexpr uint32_t kSection30TextA = 0x8008d8b8, kSection30TextB = 0x8008d8d0;

// Section 33's group values in the order they are printed: value j of the
// first group, then of the second, j = 0, 1, 2, then the stepped ones.
constexpr uint32_t kSection33Printed[14] = {
    kGarageSetting33 + 0, kGarageSetting33 + 0 + kGarageSecondValue,
    kGarageSetting33 + 1, kGarageSetting33 + 1 + kGarageSecondValue,
    kGarageSetting33 + 2, kGarageSetting33 + 2 + kGarageSecondValue,
    kGarageSetting33Stepped + 0, kGarageSetting33Stepped + 2,
    kGarageSetting33Stepped + 1, kGarageSetting33Stepped + 3,
    kGarageSetting33Stepped + 0 + kGarageSecondValue, kGarageSetting33Stepped + 2 + kGarageSecondValue,
    kGarageSetting33Stepped + 1 + kGarageSecondValue, kGarageSetting33Stepped + 3 + kGarageSecondValue};
// The stepped values in the order the install writes them.
constexpr uint32_t kSteppedOrder[4] = {0, 2, 1, 3};

void print(CPU* cpu, uint32_t text, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
  CALL_RA(tamain_8008b840, kCallRa, text, a, b, c);
}

// The current section, its fitted part and that part's record (the first
// record's address is taken whatever the part).
struct Fitted {
  uint32_t section, part, record;
};
Fitted fitted(CPU* cpu, uint32_t size) {
  const uint32_t s = lh(kSettingsSection);
  const uint32_t first = CALL_RA(tamain_8001eb94, kCallRa, s);
  const uint32_t p = fitted_part(lw(kSettingsCar), s);
  return {s, p, first + (p - 1) * size};
}

void heading(CPU* cpu, const Fitted& at) {
  print(cpu, kHeadingText);
  print(cpu, kPartText, at.section, at.part);
}

// The checking step of the default at r + value on the range at r + low
// (its highest next) in the steps at r + steps.
uint32_t step(CPU* cpu, uint32_t r, uint32_t low, uint32_t value, uint32_t steps) {
  return CALL_RA(tamain_80041774, kCallRa, lbu(r + low), lbu(r + low + 1), lbu(r + value), lbu(r + steps));
}

// Writes a stepped default into the car record at +value, with its step
// position at +position, the position first.
void set_stepped(CPU* cpu, uint32_t value, uint32_t position, uint32_t r, uint32_t low, uint32_t def,
                 uint32_t steps) {
  sb(lw(kSettingsCar) + position, step(cpu, r, low, def, steps));
  sb(lw(kSettingsCar) + value, lbu(r + def));
}

// A stepped value's lines: value, position + 1 and step count, then its range.
void print_stepped(CPU* cpu, uint32_t text, uint32_t g, uint32_t value, uint32_t position, uint32_t r,
                   uint32_t low, uint32_t steps) {
  print(cpu, text, lbu(g + value), lbu(g + position) + 1, lbu(r + steps));
  print(cpu, kRangeText, lbu(r + low), lbu(r + low + 1));
}


// The pair section 31 begins (section 32 its second): one stepped value
// at +value with its position at +position, printed after the heading;
// gives `result`.
void install_pair31(CPU* cpu, uint32_t value, uint32_t position, uint32_t text, uint32_t result) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const Fitted at = fitted(cpu, kPart31Size);
  if (at.part != 0) {
    const uint32_t r = at.record;
    set_stepped(cpu, value, position, r, kPart31Low, kPart31Default, kPart31Steps);
    heading(cpu, at);
    print_stepped(cpu, text, lw(kSettingsCar), value, position, r, kPart31Low, kPart31Steps);
  } else {
    result = kNoPart;
  }
  f.leave();
  ret(cpu, result);
}

}  // namespace

// section 33's fourteen values and the positions of its two stepped groups
void tamain_80042120(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const Fitted at = fitted(cpu, kPart33Size);
  uint32_t result = kNoPart;
  if (at.part != 0) {
    const uint32_t r = at.record;
    for (uint32_t j = 3; j-- > 0;) {
      sb(lw(kSettingsCar) + kGarageSetting33 + j, lbu(r + part33_default(0, j)));
      sb(lw(kSettingsCar) + kGarageSetting33 + j + kGarageSecondValue, lbu(r + part33_default(1, j)));
    }
    const uint32_t j = kPart33FirstStepped;
    for (uint32_t grp = 0; grp < 2; ++grp)
      sb(lw(kSettingsCar) + kGaragePosition33 + kGarageSecondValue * grp,
         step(cpu, r, part33_low(grp, j), part33_default(grp, j), part33_steps(grp)));
    const uint32_t g = lw(kSettingsCar);
    for (uint32_t grp = 0; grp < 2; ++grp)
      for (uint32_t k : kSteppedOrder)
        sb(g + kGarageSetting33Stepped + k + kGarageSecondValue * grp, lbu(r + part33_default(grp, j + k)));
    heading(cpu, at);
    for (uint32_t i = 0; i < 14; ++i) print(cpu, kSection33Texts[i], lbu(lw(kSettingsCar) + kSection33Printed[i]));
    result = 0;
  }
  f.leave();
  ret(cpu, result);
}


// section 31's value and its position
void tamain_80042440(CPU* cpu) { install_pair31(cpu, kGarageSetting31, kGaragePosition31, kSection31Text, 1); }

// section 32's value and its position, the second of the pair section 31
// begins
void tamain_80042560(CPU* cpu) {
  install_pair31(cpu, kGarageSetting31 + kGarageSecondValue, kGaragePosition31 + kGarageSecondValue,
                 kSection32Text, 2);
}

// section 17's two values and their positions, each printed as it is set
void tamain_80042680(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const Fitted at = fitted(cpu, kPart17Size);
  uint32_t result = kNoPart;
  if (at.part != 0) {
    const uint32_t r = at.record;
    heading(cpu, at);
    set_stepped(cpu, kGarageSetting17, kGaragePosition17, r, kPart17LowA, kPart17DefaultA, kPart17StepsA);
    print_stepped(cpu, kSection17TextA, lw(kSettingsCar), kGarageSetting17, kGaragePosition17, r, kPart17LowA,
                  kPart17StepsA);
    constexpr uint32_t kValueB = kGarageSetting17 + kGarageSecondValue;
    constexpr uint32_t kPositionB = kGaragePosition17 + kGarageSecondValue;
    set_stepped(cpu, kValueB, kPositionB, r, kPart17LowB, kPart17DefaultB, kPart17StepsB);
    print_stepped(cpu, kSection17TextB, lw(kSettingsCar), kValueB, kPositionB, r, kPart17LowB, kPart17StepsB);
    result = 2;
  }
  f.leave();
  ret(cpu, result);
}

// section 35's value
void tamain_80042804(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const Fitted at = fitted(cpu, kPart35Size);
  uint32_t result = kNoPart;
  if (at.part != 0) {
    sb(lw(kSettingsCar) + kGarageMaxBoost, lbu(at.record + kPart35Default));
    heading(cpu, at);
    print(cpu, kSection35Text, lbu(lw(kSettingsCar) + kGarageMaxBoost));
    result = 3;
  }
  f.leave();
  ret(cpu, result);
}

// the gearbox's gear count, its seven ratio slots whatever the count, and
// its final ratio
void tamain_800428d8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const Fitted at = fitted(cpu, kGearboxSize);
  uint32_t result = kNoPart;
  if (at.part != 0) {
    const uint32_t r = at.record;
    sb(lw(kSettingsCar) + kGarageGearCount, lbu(r + kGearboxGears));
    for (uint32_t i = 0; i < kGearboxMaxGears; ++i) {
      sh(lw(kSettingsCar) + kGarageGearRatios + 2 * i, lhu(r + kGearboxRatios + 2 * i));
      loop_edge(cpu, 8, 0x800428d8);
    }
    sh(lw(kSettingsCar) + kGarageFinalDrive, lhu(r + kGearboxFinal));
    heading(cpu, at);
    const uint32_t g = lw(kSettingsCar);
    print(cpu, kGearCountText, lbu(g + kGarageGearCount));
    for (uint32_t i = 0; i < 8; ++i) print(cpu, kGearTexts[i], lhu(lw(kSettingsCar) + kGarageGearRatios + 2 * i));
    result = 4;
  }
  f.leave();
  ret(cpu, result);
}

// section 30's two values
void tamain_80042ad0(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const Fitted at = fitted(cpu, kPart30Size);
  uint32_t result = kNoPart;
  if (at.part != 0) {
    sb(lw(kSettingsCar) + kGarageSetting30, lbu(at.record + kPart30DefaultA));
    sb(lw(kSettingsCar) + kGarageSetting30 + kGarageSecondValue, lbu(at.record + kPart30DefaultB));
    heading(cpu, at);
    print(cpu, kSection30TextA, lbu(lw(kSettingsCar) + kGarageSetting30));
    print(cpu, kSection30TextB, lbu(lw(kSettingsCar) + kGarageSetting30 + kGarageSecondValue));
    result = 5;
  }
  f.leave();
  ret(cpu, result);
}
