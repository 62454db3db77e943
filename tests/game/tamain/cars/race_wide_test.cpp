// The race-wide set-up by hand: the race time factor by mode, the race
// kind's actions through the table of the executable's data (synthetic
// words), the factor ramps, the built-in presets, the wheel curve's switch,
// the AI profiles' adjustments and the control-ramp steps with their cap and
// zero divisors. Expected values are worked out in the comments.
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race_cells.h"
#include "race_wide_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

constexpr uint32_t kActions = 0x8008df20;
// Places inside tamain_80051c50 itself. The first two lead to the ramps call and then the wheel
// preset call with 0, the other two to the ramps call alone; off and on are the 0 or 1 passed to
// tamain_800617dc.
constexpr uint32_t kRampsOffWheelOff = 0x80051ca8, kRampsOnWheelOff = 0x80051cb0;
constexpr uint32_t kRampsOff = 0x80051ccc, kRampsOn = 0x80051cd4;

int32_t cell(uint32_t pace_offset) { return s32_at(kPaceSettings + pace_offset); }
uint32_t profile(uint32_t i) { return kAiProfiles + kAiProfileBytes * i; }
// The two sets are interleaved halfwords, so step k of both sets shares a word: step_at(1, 2) is
// kPedalRates + 10.
uint32_t step_at(uint32_t set, uint32_t k) { return kPedalRates + 4 * k + 2 * set; }

class RaceWide : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    sw(kStepRate, 60);
    // Nonzero bytes in both ramp sets keep tamain_800592a0 from dividing by zero, which would log
    // a break line in tests that are not about the ramps.
    for (uint32_t k = 0; k < 2 * kRpControlRampStride; ++k) sb(kRaceParameters + kRpControlRamps + k, 100);
    const uint32_t words[6] = {kRampsOffWheelOff, kRampsOnWheelOff, kRampsOff, kRampsOn, kRampsOn, kRampsOff};
    for (uint32_t k = 0; k < 6; ++k) sw(kActions + 4 * k, words[k]);
  }
  // The set-up with its callees logged (none of them run).
  Names run_logged() {
    SlotLog s;
    s.add(TA_SLOT(tamain_800617dc), "ramps");
    s.add(TA_SLOT(tamain_80051e04), "wheel_preset");
    s.add(TA_SLOT(tamain_800592a0), "derived");
    guest_call(tamain_80051c50);
    // The log is local, so its arguments are copied for the test to read; args_[n] belongs to the
    // call named at index n of the returned names.
    args_ = s.args;
    return s.log;
  }
  std::vector<std::array<uint32_t, 4>> args_;
  StandIn physics_{TA_SLOT(tamain_80058f60)};
};

TEST_F(RaceWide, TheArcadeModeRunsAQuarterFaster) {
  for (uint32_t mode : {0u, 1u, 2u, 3u, 4u}) {
    sb(kTamainRaceMode, mode);
    run_logged();
    EXPECT_EQ(cell(kPaceRaceTimeFactor), mode == 1 ? 5120 : 4096) << mode;  // 125 or 100 x 4,096 / 100
  }
}

TEST_F(RaceWide, EachRaceKindRunsItsTableAction) {
  const Names expected[6] = {{"ramps", "wheel_preset", "derived"}, {"ramps", "wheel_preset", "derived"},
                             {"ramps", "derived"}, {"ramps", "derived"}, {"ramps", "derived"},
                             {"ramps", "derived"}};
  const uint32_t ramps_arg[6] = {0, 1, 0, 1, 1, 0};
  for (uint32_t kind = 0; kind < 6; ++kind) {
    sb(kRaceKind, kind);
    EXPECT_EQ(run_logged(), expected[kind]) << kind;
    EXPECT_EQ(args_[0][0], ramps_arg[kind]) << kind;
    if (expected[kind].size() == 3) {
      EXPECT_EQ(args_[1][0], 0u) << kind;
    }
  }
  // 6 is the first kind past the table's six words. Such a kind takes no action and goes straight
  // on to the derived values.
  for (uint32_t kind : {6u, 7u, 255u}) {
    sb(kRaceKind, kind);
    EXPECT_EQ(run_logged(), Names{"derived"}) << kind;
  }
}

// A word that is none of the four known places is still jumped to, and the set-up does not go on
// afterwards: even the derived step, which kinds past the table reach, is missing from the log.
TEST_F(RaceWide, AForeignActionWordJumpsAndRunsNoMore) {
  StandIn elsewhere(0x80051d00);
  sw(kActions + 4 * 3, 0x80051d00);
  sb(kRaceKind, 3);
  EXPECT_EQ(run_logged(), Names{});
  EXPECT_EQ(elsewhere.calls().size(), 1u);
}

TEST_F(RaceWide, TheTimeFactorSetterTakesASignedPercentage) {
  // 33 x 4,096 = 135,168 / 100 = 1,351.68, toward zero either way
  EXPECT_EQ(int32_t(guest_call(tamain_800617b0, {33}).v0), 1351);
  EXPECT_EQ(cell(kPaceRaceTimeFactor), 1351);
  // Rounding down would give -1,352 here, so the negative case tells truncation from a floored
  // division.
  EXPECT_EQ(int32_t(guest_call(tamain_800617b0, {uint32_t(-33)}).v0), -1351);
  EXPECT_EQ(cell(kPaceRaceTimeFactor), -1351);
}

TEST_F(RaceWide, RampsOffLeaveTheDefaultFactorAtTheRaceFactor) {
  sw(kPaceSettings + kPaceRaceTimeFactor, 5120);
  // The fill makes a cell the routine skips show up as 0x12345 instead of 0. The race time factor
  // is the input and stays outside the filled range.
  for (uint32_t at = 4; at <= kPaceBaseFactor; at += 4) sw(kPaceSettings + at, 0x12345);
  EXPECT_EQ(guest_call(tamain_800617dc, {0}).v0, 5120u);
  for (uint32_t at = 4; at < kPaceBaseFactor; at += 4) EXPECT_EQ(cell(at), 0) << at;
  EXPECT_EQ(cell(kPaceBaseFactor), 5120);
}

// The ramp bytes and the default factor are not written here, so the test rests on the fixture
// leaving them zero. The base factor is then 0 percent of 4,096.
TEST_F(RaceWide, RampsOnWithZeroInputsAreAllZero) {
  sw(kPaceSettings + kPaceRaceTimeFactor, 4096);
  for (uint32_t at = 4; at <= kPaceBaseFactor; at += 4) sw(kPaceSettings + at, 0x12345);
  EXPECT_EQ(guest_call(tamain_800617dc, {1}).v0, 0u);
  for (uint32_t at = 4; at <= kPaceBaseFactor; at += 4) EXPECT_EQ(cell(at), 0) << at;
}

// The argument 7 counts as on just as 1 does. Each ramp is three bytes: a gain in percent, stored
// in 4,096ths, then a low and a high gap stored with 16 fraction bits.
TEST_F(RaceWide, RampsOnFromTheirBytes) {
  sw(kPaceSettings + kPaceRaceTimeFactor, 5120);
  put_u8(kRaceParameters + kRpRamp1, {15, 20, 100});
  put_u8(kRacePreset + kPresetRamp2, {30, 2, 7});
  put_u8(kRacePreset + kPresetRamp3, {255, 255, 255});
  sb(kRacePreset + kPresetDefaultFactor, 90);
  // 90 x 5,120 = 460,800 / 100
  EXPECT_EQ(guest_call(tamain_800617dc, {7}).v0, 4608u);
  EXPECT_EQ(cell(kPacePairGain), 614);          // 15 x 4,096 / 100 = 614.4
  EXPECT_EQ(cell(kPacePairGapLow), 20 << 16);
  EXPECT_EQ(cell(kPacePairGapHigh), 100 << 16);
  EXPECT_EQ(cell(kPaceLeadGain), 1228);         // 30 x 4,096 / 100 = 1,228.8
  EXPECT_EQ(cell(kPaceLeadGapLow), 2 << 16);
  EXPECT_EQ(cell(kPaceLeadGapHigh), 70 << 16);  // in tens
  // The byte is unsigned: read as signed, 255 would be -1 and the gain -40.
  EXPECT_EQ(cell(kPaceTrailGain), 10444);       // 255 x 4,096 / 100 = 10,444.8
  EXPECT_EQ(cell(kPaceTrailGapLow), 255 << 16);
  EXPECT_EQ(cell(kPaceTrailGapHigh), 2550 << 16);
  EXPECT_EQ(cell(kPaceBaseFactor), 4608);
}

TEST_F(RaceWide, ThePresetsWriteTheirRows) {
  const uint8_t wheel[3][7] = {{0, 0, 0, 0, 0, 0, 0}, {35, 25, 13, 5, 10, 30, 15}, {18, 25, 13, 3, 10, 15, 15}};
  const uint8_t ramp[3][3] = {{0, 0, 0}, {15, 20, 100}, {20, 10, 20}};
  for (uint32_t n : {1u, 2u, 0u, 3u, 0xFFFFFFFFu}) {
    const uint32_t row = n == 1 || n == 2 ? n : 0;
    // No row holds a 9, so a byte left unwritten shows in each pass.
    put_u8(kRacePreset + kPresetWheelCurve, {9, 9, 9, 9, 9, 9, 9});
    put_u8(kRaceParameters + kRpRamp1, {9, 9, 9});
    guest_call(tamain_80051e04, {n});
    guest_call(tamain_80051ecc, {n});
    for (uint32_t k = 0; k < 7; ++k) EXPECT_EQ(lbu(kRacePreset + kPresetWheelCurve + k), wheel[row][k]) << n;
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(lbu(kRaceParameters + kRpRamp1 + k), ramp[row][k]) << n;
  }
}

TEST_F(RaceWide, ThePresetsGiveTheirWheelCurves) {
  // From preset 1's bytes 35 25 13 5 10 30 15: distances are x 10,000 (the fourth negated) and
  // losses are percentages of 4,096. The third is the remainder, 87 % = 3,563.5, cut to 3,563;
  // subtracting a truncated 13 % would give 3,564.
  const int32_t expected[2][7] = {{350000, 1024, 3563, -50000, 409, 300000, 614},
                                  {180000, 1024, 3563, -30000, 409, 150000, 614}};
  for (uint32_t n : {1u, 2u}) {
    guest_call(tamain_80051e04, {n});
    guest_call(tamain_800592a0);
    const uint32_t cells[7] = {kWorkLimit, kWorkLossAtLimit, kWorkWarnScale, kWorkLowLimit,
                               kWorkLossAtLow, kWorkKnee, kWorkLossAtKnee};
    for (uint32_t k = 0; k < 7; ++k) EXPECT_EQ(s32_at(cells[k]), expected[n - 1][k]) << n << " " << k;
  }
}

TEST_F(RaceWide, AWheelCurveOutOfOrderIsOff) {
  // W5 = W0; then W6 = W1; then W2 = W1; then W0 = 0
  const std::vector<std::vector<int>> inputs = {{30, 25, 13, 5, 10, 30, 15}, {35, 25, 13, 5, 10, 30, 25},
                                                {35, 25, 25, 5, 10, 30, 15}, {0, 25, 13, 5, 10, 0, 15}};
  // Equality is enough to switch the curve off: both presets keep W5 under W0, and W6 and W2 under
  // W1. The last row also has W5 = W0, both zero.
  for (const auto& w : inputs) {
    for (uint32_t k = 0; k < 7; ++k) sb(kRacePreset + kPresetWheelCurve + k, uint32_t(w[k]));
    for (uint32_t at = kWorkLimit; at <= kWorkLossAtKnee; at += 4) sw(at, 77);
    guest_call(tamain_800592a0);
    for (uint32_t at = kWorkLimit; at <= kWorkLossAtKnee; at += 4) EXPECT_EQ(lw(at), 0u) << w[0];
  }
}

TEST_F(RaceWide, ControlStepsAreCappedAtOneAndZeroGivesTheProcessorsQuotient) {
  // A step is 100 x 4,096 / (byte x steps a second), cut to a whole number: byte 255 gives 409,600
  // / 15,300 = 26. The -1 of the zero byte lies under the cap and is stored as 0xFFFF.
  put_u8(kRaceParameters + kRpControlRamps, {1, 100, 0, 255, 60, 200});
  put_u8(kRaceParameters + kRpControlRamps + kRpControlRampStride, {2, 3, 4, 5, 6, 7});
  const int breaks = log_lines_with("break at 800592a0");
  guest_call(tamain_800592a0);
  // 409,600 / 60 = 6,826 capped; / 6,000 = 68; / 0 = -1; / 15,300 = 26;
  // / 3,600 = 113; / 12,000 = 34
  const uint16_t set0[6] = {4096, 68, 0xFFFF, 26, 113, 34};
  // / 120 = 3,413; / 180 = 2,275; / 240 = 1,706; / 300 = 1,365; / 360 = 1,137; / 420 = 975
  const uint16_t set1[6] = {3413, 2275, 1706, 1365, 1137, 975};
  for (uint32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(lhu(step_at(0, k)), set0[k]) << k;
    EXPECT_EQ(lhu(step_at(1, k)), set1[k]) << k;
  }
  EXPECT_EQ(log_lines_with("break at 800592a0 (ignored)") - breaks, 1);
  // at 30 frames a second 100 gives 136
  sw(kStepRate, 30);
  // The steps are worked out for a rate when this runs, so a changed kStepRate needs another call:
  // 409,600 / (100 x 30) = 136.5.
  guest_call(tamain_800592a0);
  EXPECT_EQ(lhu(step_at(0, 1)), 136u);
}

TEST_F(RaceWide, ProfilesFromTheirBytes) {
  put_u8(kRaceParameters + kRpProfiles, {100, 50, 150, 25, 75, 200, 10, 3, 255});
  put_u8(kRacePreset + kPresetProfileScale, {100, 100, 100, 100});
  put_u8(kRacePreset + kPresetProfileBrake, {100, 100, 100, 100});
  guest_call(tamain_800592a0);
  const uint32_t p = profile(0);
  EXPECT_EQ(s16_at(p + kAiBrakeDivisor), 4096);
  EXPECT_EQ(s16_at(p + kAiCornerScale), 2048);
  // The byte is taken relative to 100, so 150 gives 50.
  EXPECT_EQ(s32_at(p + kAiCornerOffset), 56900);  // 50 x 1,138
  EXPECT_EQ(s16_at(p + kAiSteerGain), 1024);
  EXPECT_EQ(s16_at(p + kAiOverloadThrottle), 3072);
  EXPECT_EQ(s16_at(p + kAiOverloadBrake), 8192);
  EXPECT_EQ(s16_at(p + kAiLookRate), 737);  // 16,777,216 / 22,760 = 737.1
  EXPECT_EQ(s32_at(p + kAiLookAtRest), 3 << 16);
  EXPECT_EQ(s32_at(p + kAiLookFull), 255 << 16);
  // profile 1's look rate byte is 0: the 64-bit division's 0
  EXPECT_EQ(s16_at(profile(1) + kAiLookRate), 0);
}

TEST_F(RaceWide, TheScaleModeHalvesAndTheOffsetModeSubtracts) {
  // The third byte differs by profile, so that offsets written to the wrong profile show: profile
  // 3 has 153, hence 53 x 1,138 = 60,314 before the mode is applied.
  for (uint32_t i = 0; i < 4; ++i)
    put_u8(kRaceParameters + kRpProfiles + kRpProfileStride * i, {100, 80, 150 + int(i), 0, 0, 0, 1, 0, 0});
  put_u8(kRacePreset + kPresetProfileScale, {50, 50, 50, 50});
  put_u8(kRacePreset + kPresetProfileBrake, {100, 100, 100, 100});
  sb(kRacePreset + kPresetProfileMode, 0);
  guest_call(tamain_800592a0);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s16_at(profile(i) + kAiCornerScale), 3276 / 2) << i;                 // 80 % = 3,276
    EXPECT_EQ(s32_at(profile(i) + kAiCornerOffset), (50 + int(i)) * 1138 / 2) << i;
  }
  sb(kRacePreset + kPresetProfileMode, 1);
  guest_call(tamain_800592a0);
  for (uint32_t i = 0; i < 4; ++i) {
    // Mode 1 leaves the corner scale alone and takes 56,900 off the offset: profile 0 ends at 0
    // and profile 3 at 60,314 - 56,900 = 3,414.
    EXPECT_EQ(s16_at(profile(i) + kAiCornerScale), 3276) << i;
    EXPECT_EQ(s32_at(profile(i) + kAiCornerOffset), (50 + int(i)) * 1138 - 56900) << i;
  }
  // the brake divisor scales by n in both modes: 30 % of 4,096 = 1,228.8
  sb(kRacePreset + kPresetProfileBrake + 2, 30);
  guest_call(tamain_800592a0);
  EXPECT_EQ(s16_at(profile(2) + kAiBrakeDivisor), 1228);
}

}  // namespace
