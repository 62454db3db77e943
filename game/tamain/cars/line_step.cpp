// A car's racing line and time step: the first line of a line kind's
// preference list that the course has, a car put on a line, whether the
// course has the pit lane's line, and the race's frame time and rate scaled
// by the car's time factor.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr int32_t kFull = 4096;

}  // namespace

// v0 = a0 + 3 when the course has the pit lane's line, else 0
void tamain_80053a90(CPU* cpu) {
  charge(cpu, 8);
  const bool pit_lane = lw(lw(kLineTableCell) + kLtLines + 4 * kLinePitLane) != 0;
  ret(cpu, pit_lane ? cpu->a0() + 3 : 0);
}

// v0 = the first line of line kind a0's preferences that the course has
// (kinds beyond 6, negative ones too, as kind 0), -1 when it has none
void tamain_80053ab8(CPU* cpu) {
  charge(cpu, 8);
  uint32_t kind = cpu->a0();
  if (kind >= kLineKinds) kind = 0;
  const uint32_t lines = lw(kLineTableCell) + kLtLines;
  const uint32_t prefs = kLinePreferences + kLinePreferenceBytes * kind;
  for (uint32_t n = 0; n < kLinePreferenceLines; ++n) {
    const uint32_t line = lw(prefs + 4 * n);
    if (lw(lines + 4 * line) != 0) {
      ret(cpu, line);
      return;
    }
    loop_edge(cpu, 9, 0x80053ab8);
  }
  ret(cpu, 0xFFFFFFFF);
}

// car a0 put on racing line a1, its segment and corner speeds found on it
void tamain_80054dc8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t car = cpu->a0();
  sb(car + kObjRacingLine, cpu->a1());
  CALL_RA(tamain_800548b8, kCallRa, car);
  f.leave();
}

// car a0's time step: the race's frame time scaled by its time factor and
// the frame rate (20.12) divided by it
void tamain_80061f40(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t car = cpu->a0();
  const int32_t factor = int32_t(lh(car + kObjTimeFactor));
  const uint32_t time = lw(kStepTime), rate = lw(kStepRate);
  if (factor == kFull) {
    sw(car + kObjStepTime, time);
    sw(car + kObjStepInverse, rate << 12);
    return;
  }
  charge(cpu, 8);
  sw(car + kObjStepTime, uint32_t(physics::mul12(factor, int32_t(time))));
  sw(car + kObjStepInverse, uint32_t(physics::div_unguarded(cpu, int32_t(rate << 24), factor, 0x80061f40)));
}
