// Pace balancing and the race gap between two cars. A trailing car is sped
// up and, over order neighbours, a car leading away from the player slowed,
// each by a gain that ramps in between two gap thresholds and is full from
// one lap on; the pace scales the car's time factor or goes to the AI. The
// race order comparison counts laps and progress the same way.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"

using physics::div12;
using physics::mul12;

namespace {

constexpr int32_t kOne = 4096;
// Mode 2's speed offset of a pace of 2.0, in the AI's corner-speed units.
constexpr int64_t kPaceSpeedSpan = 113800;

int32_t pace_word(uint32_t offset) { return int32_t(lw(kPaceSettings + offset)); }

inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t neg(int32_t a) { return int32_t(0 - uint32_t(a)); }

// The laps the car has run as its progress counts them: a lap less while
// its count is already one ahead.
int32_t laps_of(uint32_t car) {
  const int32_t laps = int32_t(lh(car + kObjLapCount));
  return (lbu(car + kObjStatusFlags) & kStatusLapAhead) ? laps - 1 : laps;
}

int32_t progress_of(uint32_t car) { return int32_t(lw(car + kObjCourseProgress)); }

// The share of the gain at PaceSettings + gain_at (its low and high gap
// thresholds follow it) for a lap gap d and progress gap g: all of it from
// a lap on or from the high gap, none up to the low gap, in between
// (g - low) / (high - low) of it by the game's 64-bit division.
int32_t gain_share(CPU* cpu, uint32_t gain_at, int32_t d, int32_t g) {
  const int32_t gain = pace_word(gain_at), low = pace_word(gain_at + 4), high = pace_word(gain_at + 8);
  if (d >= 1 || g >= high) return gain;
  if (g <= low) return 0;
  return mul12(gain, div12(cpu, sub(g, low), sub(high, low)));
}

static_assert(kPacePairGapLow == kPacePairGain + 4 && kPacePairGapHigh == kPacePairGain + 8);
static_assert(kPaceLeadGapLow == kPaceLeadGain + 4 && kPaceLeadGapHigh == kPaceLeadGain + 8);
static_assert(kPaceTrailGapLow == kPaceTrailGain + 4 && kPaceTrailGapHigh == kPaceTrailGain + 8);

}  // namespace

// the two-car pass's factor of car a1 from its deficit (a2 laps, a3
// progress) on car a0: 4,096, raised toward 4,096 + pair_gain when it
// trails on the same lap, fully a lap or more behind; times the race's time
// factor
void tamain_80061964(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> frame(cpu);
  const uint32_t car = cpu->a1();
  const int32_t d = int32_t(cpu->a2()), g = int32_t(cpu->a3());
  int32_t f = kOne;
  if ((lbu(car + kObjStatusFlags) & kStatusOffSurface) == 0 && d >= 0)
    f = add(kOne, gain_share(cpu, kPacePairGain, d, g));
  sh(car + kObjTimeFactor, uint32_t(mul12(f, pace_word(kPaceRaceTimeFactor))));
  frame.leave();
}

// the two-car pass on cars 0 (a0) and 1 (a1): whichever trails is sped up,
// both from the gap taken before either changes; nothing while pair_gain is 0
void tamain_80061a74(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const uint32_t a = cpu->a0(), b = cpu->a1();
  if (pace_word(kPacePairGain) != 0) {
    const uint32_t gap = f.sp() + 16;
    CALL_RA(tamain_8006515c, kCallRa, a, b, gap, gap + 4);
    const int32_t d = int32_t(lw(gap)), g = int32_t(lw(gap + 4));
    CALL_RA(tamain_80061964, kCallRa, a, b, d, g);
    CALL_RA(tamain_80061964, kCallRa, b, a, neg(d), neg(g));
  }
  f.leave();
}

// the time factor of a trailing car a0 from its deficit (a1 laps, a2
// progress): 4,096 raised toward 4,096 + trail_gain; not raised for a car
// off the surface
void tamain_80061ae8(CPU* cpu) {
  charge(cpu, 28);
  GuestFrame<{.size = 24, .ra_at = 16}> frame(cpu);
  const uint32_t car = cpu->a0();
  const int32_t d = int32_t(cpu->a1()), g = int32_t(cpu->a2());
  int32_t f = kOne;
  if ((lbu(car + kObjStatusFlags) & kStatusOffSurface) == 0)
    f = add(kOne, gain_share(cpu, kPaceTrailGain, d, g));
  sh(car + kObjTimeFactor, uint32_t(f));
  frame.leave();
}

// the time factor of a leading car a0 from its lead (a1 laps, a2
// progress): 4,096 lowered toward 4,096 - lead_gain
void tamain_80061bcc(CPU* cpu) {
  charge(cpu, 26);
  GuestFrame<{.size = 24, .ra_at = 16}> frame(cpu);
  const uint32_t car = cpu->a0();
  const int32_t d = int32_t(cpu->a1()), g = int32_t(cpu->a2());
  sh(car + kObjTimeFactor, uint32_t(sub(kOne, gain_share(cpu, kPaceLeadGain, d, g))));
  frame.leave();
}

// the pace of car a1 from its gap to its order neighbour a0, the car nearer
// the player: sped up trailing, slowed leading, as the pace mode hands the
// pace on (time factor, AI corner-speed factor or offset); a car whose
// place is fixed keeps its values
void tamain_80061c9c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const uint32_t a = cpu->a0(), b = cpu->a1();
  if (lbu(b + kObjOrderFixed) != 0) {
    f.leave();
    return;
  }
  const uint32_t gap = f.sp() + 16;
  CALL_RA(tamain_8006515c, kCallRa, a, b, gap, gap + 4);
  const int32_t d = int32_t(lw(gap)), g = int32_t(lw(gap + 4));
  const bool b_trails = d > 0 || (d == 0 && g > 0);
  const int32_t gain = pace_word(b_trails ? kPaceTrailGain : kPaceLeadGain);
  auto run_factor = [&] {
    if (b_trails)
      CALL_RA(tamain_80061ae8, kCallRa, b, d, g);
    else
      CALL_RA(tamain_80061bcc, kCallRa, b, neg(d), neg(g));
  };
  const uint32_t base = uint32_t(pace_word(kPaceBaseFactor));
  const uint32_t factor = b + kObjTimeFactor, adjust = b + kObjPaceAdjust;
  switch (lbu(kPaceMode)) {
    case 0:
      if (gain == 0) {
        sh(factor, base);
      } else {
        run_factor();
        sh(factor, uint32_t(mul12(int32_t(lh(factor)), int32_t(base))));
      }
      break;
    case 1:
      if (gain == 0) {
        sh(adjust, uint32_t(kOne));
      } else {
        run_factor();
        sh(adjust, lhu(factor));
      }
      sh(factor, base);
      break;
    case 2:
      if (gain == 0) {
        sh(adjust, 0);
      } else {
        run_factor();
        const int64_t pace = int64_t(int32_t(lh(factor))) - kOne;
        sh(adjust, uint32_t(physics::div_pow2_64(pace * kPaceSpeedSpan, 12)));
      }
      sh(factor, base);
      break;
    default: break;
  }
  f.leave();
}

// the race gap of car a0 over car a1 into the words a2 (laps) and a3
// (progress): laps as the progress counts them, and a lap's lead that the
// progress has not reached yet taken as progress within the lap
void tamain_8006515c(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t a = cpu->a0(), b = cpu->a1();
  int32_t d = sub(laps_of(a), laps_of(b));
  int32_t g = sub(progress_of(a), progress_of(b));
  if (d > 0 && g < 0) {
    d -= 1;
    g = int32_t(uint32_t(g) + lw(lw(kSectionTableCell) + kStLength));
  } else if (d < 0 && g > 0) {
    d += 1;
    g = int32_t(uint32_t(g) - lw(lw(kSectionTableCell) + kStLength));
  }
  sw(cpu->a2(), uint32_t(d));
  sw(cpu->a3(), uint32_t(g));
}

// the race order's comparison of cars a1 and a2 (indexes into the records
// from a0): 1 when a1 is ahead, -1 when a2 is, 0 when level or when a1's
// place is fixed
void tamain_800651f8(CPU* cpu) {
  charge(cpu, 28);
  const uint32_t first = cpu->a0() + kCarObject;
  const uint32_t a = first + kCarSize * cpu->a1(), b = first + kCarSize * cpu->a2();
  int32_t v = 0;
  if (lbu(a + kObjOrderFixed) == 0) {
    const int32_t laps_a = laps_of(a), laps_b = laps_of(b);
    if (laps_b < laps_a)
      v = 1;
    else if (laps_a < laps_b)
      v = -1;
    else if (progress_of(b) < progress_of(a))
      v = 1;
    else if (progress_of(a) < progress_of(b))
      v = -1;
  }
  ret(cpu, uint32_t(v));
}
