// The race-wide set-up: once before the cars are set up, the race's byte
// settings (the RaceParameterBlock and the RacePreset) become the 4.12
// numbers the physics and the AI drivers read every frame: the race time
// factor, the three factor ramps and the default car factor, the four AI
// profiles, the wheel curve and the control-ramp steps. With the two
// built-in presets of the wheel curve and of the first ramp.
#include "game/common/sdk/clib/div64.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kDerivedTables = 0x800592a0;

static_assert(kRacePreset + kPresetStartPace == kPaceMode);

// The race kind's action, a word per race kind 0..5 in the executable's
// data naming one of four places of the set-up.
constexpr uint32_t kRaceKindActions = 0x8008df20;
constexpr uint32_t kRaceKindCount = 6;
constexpr uint32_t kRampsOffWheelOff = 0x80051ca8;
constexpr uint32_t kRampsOnWheelOff = 0x80051cb0;
constexpr uint32_t kRampsOff = 0x80051ccc;
constexpr uint32_t kRampsOn = 0x80051cd4;

// The race time factor: 125 % in the arcade mode, else 100 %.
constexpr uint32_t kArcadePercent = 125, kPlainPercent = 100;

// The two built-in presets of each preset routine, rows 1 and 2.
constexpr uint8_t kWheelCurvePresets[2][kPresetWheelCurveBytes] = {{35, 25, 13, 5, 10, 30, 15},
                                                                   {18, 25, 13, 3, 10, 15, 15}};
constexpr uint8_t kRamp1Presets[2][3] = {{15, 20, 100}, {20, 10, 20}};

// Wheel-curve inputs in ten-thousands, the speed unit of a km/h (AI look
// rate), the 4.12 scale of the look rate's quotient, the step numerator.
constexpr int32_t kWheelUnit = 10000;
constexpr int32_t kCornerUnit = 1138;
constexpr int32_t kLookScale = 16777216, kLookUnit = 2276;
constexpr int32_t kStepDividend = 409600;
constexpr int32_t kFull = 4096;

uint32_t preset(uint32_t at) { return lbu(kRacePreset + at); }

// The percentage byte b as 4.12: b x 4,096 / 100.
int32_t percent(int32_t b) { return int32_t(quot_s(uint32_t(b * kFull), 100)); }
// The signed percentage of the 32-bit product p: p / 100 toward zero.
int32_t of_percent(uint32_t p) { return int32_t(quot_s(p, 100)); }

int32_t race_time_factor() { return int32_t(lw(kPaceSettings + kPaceRaceTimeFactor)); }

void put_pace(uint32_t at, int32_t v) { sw(kPaceSettings + at, uint32_t(v)); }

// A ramp's amount, start and full distance from its three bytes; the full
// distance counted in tens of distance units when `tens`.
void put_ramp(uint32_t amount, uint32_t start, uint32_t full, uint32_t bytes, bool tens) {
  put_pace(amount, percent(int32_t(lbu(bytes))));
  put_pace(start, int32_t(lbu(bytes + 1) << 16));
  put_pace(full, int32_t(tens ? (lbu(bytes + 2) * 5) << 17 : lbu(bytes + 2) << 16));
}

}  // namespace

// the race-wide set-up: the race time factor (125 % in the arcade mode), the
// race kind's ramps and wheel-curve switch, then the derived tables
void tamain_80051c50(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  // the time factor's setter, carried out here as the game's code has it
  const uint32_t pct = lbu(kTamainRaceMode) == kModeArcade ? kArcadePercent : kPlainPercent;
  sw(kPaceSettings + kPaceRaceTimeFactor, quot_s(pct * kFull, 100));

  const uint32_t kind = lbu(kRaceKind);
  if (kind < kRaceKindCount) {
    charge(cpu, 5);
    const uint32_t action = lw(kRaceKindActions + 4 * kind);
    switch (action) {
      case kRampsOffWheelOff:
        CALL_RA(tamain_800617dc, kCallRa, 0u);
        CALL_RA(tamain_80051e04, kCallRa, 0u);
        break;
      case kRampsOnWheelOff:
        CALL_RA(tamain_800617dc, kCallRa, 1u);
        CALL_RA(tamain_80051e04, kCallRa, 0u);
        break;
      case kRampsOff: CALL_RA(tamain_800617dc, kCallRa, 0u); break;
      case kRampsOn: CALL_RA(tamain_800617dc, kCallRa, 1u); break;
      default:
        f.leave();
        rt_jump(cpu, action);
        return;
    }
  }
  CALL(tamain_800592a0);
  f.leave();
}

// the wheel-curve inputs W0 .. W6 of built-in preset a0 (1 or 2), zeros for
// any other
void tamain_80051e04(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t n = cpu->a0();
  for (uint32_t k = 0; k < kPresetWheelCurveBytes; ++k)
    sb(kRacePreset + kPresetWheelCurve + k, n == 1 || n == 2 ? kWheelCurvePresets[n - 1][k] : 0);
}

// the first ramp's inputs of built-in preset a0 (1 or 2), zeros for any other
void tamain_80051ecc(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t n = cpu->a0();
  for (uint32_t k = 0; k < 3; ++k)
    sb(kRaceParameters + kRpRamp1 + k, n == 1 || n == 2 ? kRamp1Presets[n - 1][k] : 0);
}

// the derived tables: the physics parameters, the four AI profiles with the
// preset's adjustments, the wheel curve (all zero unless its inputs are in
// order) and the control-ramp steps at the frame rate
void tamain_800592a0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  CALL(tamain_80058f60);

  for (uint32_t i = 0; i < kAiProfileCount; ++i) {
    const uint32_t p = kAiProfiles + kAiProfileBytes * i;
    const uint32_t in = kRaceParameters + kRpProfiles + kRpProfileStride * i;
    auto b = [in](uint32_t k) { return int32_t(lbu(in + k)); };
    charge(cpu, 40);
    sh(p + kAiBrakeDivisor, uint32_t(percent(b(0))));
    sh(p + kAiCornerScale, uint32_t(percent(b(1))));
    sw(p + kAiCornerOffset, uint32_t((b(2) - 100) * kCornerUnit));
    sh(p + kAiSteerGain, uint32_t(percent(b(3))));
    sh(p + kAiOverloadThrottle, uint32_t(percent(b(4))));
    sh(p + kAiOverloadBrake, uint32_t(percent(b(5))));
    sh(p + kAiLookRate, uint32_t(divide64(cpu, kLookScale, b(6) * kLookUnit)));
    sw(p + kAiLookAtRest, uint32_t(b(7)) << 16);
    sw(p + kAiLookFull, uint32_t(b(8)) << 16);
    loop_edge(cpu, 4, kDerivedTables);
  }

  for (uint32_t i = 0; i < kAiProfileCount; ++i) {
    const uint32_t p = kAiProfiles + kAiProfileBytes * i;
    const uint32_t m = preset(kPresetProfileScale + i), n = preset(kPresetProfileBrake + i);
    charge(cpu, 24);
    if (preset(kPresetProfileMode) == 0) {
      sh(p + kAiCornerScale, uint32_t(of_percent(m * lh(p + kAiCornerScale))));
      sw(p + kAiCornerOffset, uint32_t(of_percent(m * lw(p + kAiCornerOffset))));
    } else {
      sw(p + kAiCornerOffset, lw(p + kAiCornerOffset) + (m - 100) * kCornerUnit);
    }
    sh(p + kAiBrakeDivisor, uint32_t(of_percent(n * lh(p + kAiBrakeDivisor))));
    loop_edge(cpu, 4, kDerivedTables);
  }

  charge(cpu, 30);
  uint32_t w[kPresetWheelCurveBytes];
  for (uint32_t k = 0; k < kPresetWheelCurveBytes; ++k) w[k] = preset(kPresetWheelCurve + k);
  const bool curve = w[0] != 0 && w[5] < w[0] && w[6] < w[1] && w[2] < w[1];
  auto wheel = [curve](uint32_t cell, int32_t v) { sw(cell, curve ? uint32_t(v) : 0); };
  wheel(kWorkLimit, int32_t(w[0]) * kWheelUnit);
  wheel(kWorkLossAtLimit, percent(int32_t(w[1])));
  wheel(kWorkWarnScale, percent(100 - int32_t(w[2])));
  wheel(kWorkLowLimit, -int32_t(w[3]) * kWheelUnit);
  wheel(kWorkLossAtLow, percent(int32_t(w[4])));
  wheel(kWorkKnee, int32_t(w[5]) * kWheelUnit);
  wheel(kWorkLossAtKnee, percent(int32_t(w[6])));

  const uint32_t rate = lw(kStepRate);
  for (uint32_t s = 0; s < kControlSets; ++s) {
    const uint32_t in = kRaceParameters + kRpControlRamps + kRpControlRampStride * s;
    for (uint32_t k = 0; k < kControlStepKinds; ++k) {
      const uint32_t divisor = lbu(in + k) * rate;
      // a zero time or frame rate gives the processor's -1, kept uncapped
      if (divisor == 0) rt_break(cpu, kDerivedTables);
      sh(kPedalRates + 4 * k + 2 * s, quot_s(uint32_t(kStepDividend), divisor));
      loop_edge(cpu, 10, kDerivedTables);
    }
    for (uint32_t k = 0; k < kControlStepKinds; ++k) {
      const uint32_t at = kPedalRates + 4 * k + 2 * s;
      if (int32_t(lh(at)) > kFull) sh(at, kFull);
      loop_edge(cpu, 5, kDerivedTables);
    }
  }
  f.leave();
}

// v0 = the race time factor set to the signed percentage a0 of 4,096
void tamain_800617b0(CPU* cpu) {
  charge(cpu, 9);
  const uint32_t v = quot_s(cpu->a0() * uint32_t(kFull), 100);
  sw(kPaceSettings + kPaceRaceTimeFactor, v);
  ret(cpu, v);
}

// the three factor ramps and the default car factor: with a0 not 0 from
// their bytes (the default factor a percentage of the race time factor),
// with a0 0 the ramps off and the default factor the race time factor;
// v0 = the default factor
void tamain_800617dc(CPU* cpu) {
  charge(cpu, 12);
  const int32_t time_factor = race_time_factor();
  int32_t base = time_factor;
  if (cpu->a0() != 0) {
    charge(cpu, 40);
    put_ramp(kPacePairGain, kPacePairGapLow, kPacePairGapHigh, kRaceParameters + kRpRamp1, false);
    put_ramp(kPaceLeadGain, kPaceLeadGapLow, kPaceLeadGapHigh, kRacePreset + kPresetRamp2, true);
    put_ramp(kPaceTrailGain, kPaceTrailGapLow, kPaceTrailGapHigh, kRacePreset + kPresetRamp3, true);
    base = of_percent(preset(kPresetDefaultFactor) * uint32_t(time_factor));
  } else {
    charge(cpu, 10);
    for (uint32_t at = kPacePairGain; at <= kPaceTrailGapHigh; at += 4) put_pace(at, 0);
  }
  put_pace(kPaceBaseFactor, base);
  ret(cpu, uint32_t(base));
}
