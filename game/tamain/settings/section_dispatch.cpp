// The part-section table's two walks (every section's menu state, one
// section's install) and the mappings between a setting's value and its
// position on a slider of equal steps.
#include "game/common/cars/fixed.h"
#include "game/common/cars/step_scale.h"
#include "game/tamain/settings/part_records.h"
#include "game/tamain/tamain_data.h"

namespace {

using physics::div_unguarded;
using physics::sub;
using scale::clamp_step;
using scale::raw_step;

// The debug texts of the checking mapping and of the install walk.
constexpr uint32_t kRuleText = 0x8008d4b8;     // a line of rule, around each report
constexpr uint32_t kOffGridText = 0x8008d4fc;  // value, step + 1, the step's value
constexpr uint32_t kUnevenText = 0x8008d530;   // lowest, highest, step count
constexpr uint32_t kInstalledText = 0x8008d8e8;

void report(CPU* cpu, uint32_t text, uint32_t a, uint32_t b, uint32_t c) {
  CALL_RA(tamain_8008b840, kCallRa, kRuleText);
  CALL_RA(tamain_8008b840, kCallRa, text, a, b, c);
  CALL_RA(tamain_8008b840, kCallRa, kRuleText);
}

}  // namespace

// the step of value a2 on lowest a0 to highest a1 in a3 steps, with checks
// that print when the value is off the grid or the range is not a whole
// number of steps
void tamain_80041774(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const int32_t low = int32_t(cpu->a0()), high = int32_t(cpu->a1());
  const int32_t value = int32_t(cpu->a2()), count = int32_t(cpu->a3());
  int32_t q = 0;
  if (high != low) {
    q = raw_step(cpu, low, high, value, count, 0x80041774);
    const int32_t range = sub(high, low), steps = sub(count, 1);
    const int32_t back = div_unguarded(cpu, int32_t(uint32_t(q) * uint32_t(range)), steps, 0x80041774);
    if (back != sub(value, low))
      report(cpu, kOffGridText, uint32_t(value), uint32_t(q + 1), uint32_t(back) + uint32_t(low));
    const int32_t whole = int32_t(uint32_t(div_unguarded(cpu, range, steps, 0x80041774)) * uint32_t(steps));
    if (whole != range) report(cpu, kUnevenText, uint32_t(low), uint32_t(high), uint32_t(count));
    q = clamp_step(q, count);
  }
  ret(cpu, uint32_t(q));
  f.leave();
}

// the step of value a2 on lowest a0 to highest a1 in a3 steps: 0 for an
// empty range, clamped to 0 ... a3 - 1
void tamain_80041948(CPU* cpu) {
  charge(cpu, 14);
  ret(cpu, uint32_t(scale::step_of(cpu, int32_t(cpu->a0()), int32_t(cpu->a1()), int32_t(cpu->a2()),
                                   int32_t(cpu->a3()), 0x80041948)));
}

// the value of step a2 on lowest a0 to highest a1 in a3 steps, clamped to
// the range; one step divides by zero and gives the lowest
void tamain_800419c4(CPU* cpu) {
  charge(cpu, 16);
  const int32_t low = int32_t(cpu->a0()), high = int32_t(cpu->a1());
  const int32_t product = int32_t(uint32_t(sub(high, low)) * cpu->a2());
  int32_t v = int32_t(uint32_t(low) + uint32_t(div_unguarded(cpu, product, sub(int32_t(cpu->a3()), 1), 0x800419c4)));
  if (v < low) v = low;
  if (v > high) v = high;
  ret(cpu, uint32_t(v));
}

// every section's menu state, in the part-section table's order
void tamain_80042bc0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (uint32_t e = kPartSectionTable; int32_t(lh(e + kPartSectionNumber)) >= 0; e += kPartSectionEntrySize) {
    sh(kSettingsSection, lhu(e + kPartSectionNumber));
    CALL_RA(tamain_80041754, kCallRa, lw(e + kPartSectionMenuState));
    loop_edge(cpu, 9, 0x80042bc0);
  }
  f.leave();
}

// the part of section a0 starts from its defaults: every install routine
// the table names for the section, the walk always run to the table's end
void tamain_80042c10(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t section = cpu->a0();
  for (uint32_t e = kPartSectionTable; int32_t(lh(e + kPartSectionNumber)) >= 0; e += kPartSectionEntrySize) {
    sh(kSettingsSection, section);
    if (lh(e + kPartSectionNumber) == section) CALL_RA(tamain_80041754, kCallRa, lw(e + kPartSectionInstall));
    loop_edge(cpu, 10, 0x80042c10);
  }
  CALL_RA(tamain_8008b840, kCallRa, kInstalledText);
  f.leave();
}
