// The race start against its independent model (tests/game/tamain/cars/gen_race_start.py):
// the race-wide set-up, the state reset's arithmetic, the placement with the
// body geometry (the course queries and the angle of a vector stood in,
// their arguments checked), the time step and the line choice, over the
// model's seeded synthetic cases.
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race_cells.h"
#include "race_start_model_test.routines.h"
#include "tests/game/tamain/cars/start_kit.h"

namespace {
#include "tests/game/tamain/cars/race_start_vectors.inc"

using namespace start_test;

// Base of a table of six words. RaceWideSetUp rewrites it for each case, so a routine that kept an
// earlier case's table would give the wrong result.
constexpr uint32_t kRaceKindActions = 0x8008df20;
constexpr uint32_t kLineTable = 0x80111000;
// Written over the output cells before each race-wide call, so a cell the routine skips reads back
// as this mark and not as the previous case's correct-looking result.
constexpr uint32_t kCellMark = 0x5A5A5A5A;

using RaceStartModel = PhysicsTest;

TEST_F(RaceStartModel, RaceWideSetUp) {
  StandIn physics(TA_SLOT(tamain_80058f60));
  // The log may already hold such lines, so only the growth from this count is compared with the
  // model's total.
  const int breaks_before = log_lines_with("break at 800592a0");
  int breaks = 0;
  for (size_t n = 0; n < std::size(kWideCases); ++n) {
    const WideCase& c = kWideCases[n];
    SCOPED_TRACE(n);
    sb(kTamainRaceMode, c.mode);
    sb(kRaceKind, c.kind);
    for (uint32_t k = 0; k < 6; ++k) sw(kRaceKindActions + 4 * k, c.table[k]);
    put_bytes(kRaceParameters, c.rp, sizeof c.rp);
    put_bytes(kRacePreset + 8, c.preset, sizeof c.preset);
    sw(kStepRate, uint32_t(c.rate));
    // The bound is inclusive because kPaceBaseFactor is itself the offset of a cell to be marked.
    for (uint32_t at = 0; at <= kPaceBaseFactor; at += 4) sw(kPaceSettings + at, kCellMark);
    for (uint32_t at = 0; at < kAiProfileBytes * kAiProfileCount; at += 4) sw(kAiProfiles + at, kCellMark);
    for (uint32_t at = kWorkLimit; at <= kWorkLossAtKnee; at += 4) sw(at, kCellMark);
    guest_call(tamain_80051c50);

    EXPECT_EQ(s32_at(kPaceSettings + kPaceRaceTimeFactor), c.time_factor);
    // The ten ramp words run from +4 (k = 0) to +40 (k = 9) of the pace settings.
    for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(lw(kPaceSettings + 4 + 4 * k), uint32_t(c.ramps[k])) << k;
    // These seven bytes lie inside the preset block and are read after the call, so what counts is
    // the state the set-up leaves there, not what the case planted.
    for (uint32_t k = 0; k < 7; ++k) EXPECT_EQ(lbu(kRacePreset + kPresetWheelCurve + k), c.wheel_inputs[k]) << k;
    for (uint32_t i = 0; i < kAiProfileCount; ++i) {
      const uint32_t p = kAiProfiles + kAiProfileBytes * i;
      // The order follows the model's columns, not the record's layout. Six fields are signed
      // halfwords and three are full words; a wrong width here would mix in a neighbouring field.
      const int32_t got[9] = {s16_at(p + kAiBrakeDivisor), s16_at(p + kAiCornerScale),
                              s32_at(p + kAiCornerOffset), s16_at(p + kAiSteerGain),
                              s16_at(p + kAiOverloadThrottle), s16_at(p + kAiOverloadBrake),
                              s16_at(p + kAiLookRate), s32_at(p + kAiLookAtRest), s32_at(p + kAiLookFull)};
      for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(got[k], c.profiles[i][k]) << "profile " << i << " field " << k;
    }
    for (uint32_t k = 0; k < 7; ++k) EXPECT_EQ(s32_at(kWorkLimit + 4 * k), c.wheel[k]) << k;
    // The sets are interleaved: a kind takes four bytes and a set picks the halfword inside it, so
    // s = 1 and k = 2 reads at +10.
    for (uint32_t s = 0; s < kControlSets; ++s)
      for (uint32_t k = 0; k < kControlStepKinds; ++k)
        EXPECT_EQ(lhu(kPedalRates + 4 * k + 2 * s), c.steps[s][k]) << s << " " << k;
    breaks += c.breaks;
    // Stops at the first bad case, which the trace names by its index, so one fault does not
    // repeat through the remaining vectors.
    if (HasFailure()) break;
  }
  // Both totals assume the loop ran to its end. After an early stop they fail too, as a
  // consequence of the case reported above.
  EXPECT_EQ(physics.calls().size(), std::size(kWideCases));
  EXPECT_EQ(log_lines_with("break at 800592a0") - breaks_before, breaks);
}

TEST_F(RaceStartModel, StateResetArithmetic) {
  for (size_t n = 0; n < std::size(kResetCases); ++n) {
    const ResetCase& c = kResetCases[n];
    SCOPED_TRACE(n);
    // The refill has to come first: the pace adjustment, the brake mass ratio and the load term
    // planted below are part of the same record and would be overwritten.
    fill_record(0);
    sw(kPaceSettings + kPaceRaceTimeFactor, uint32_t(c.race_factor));
    sb(kPaceMode, c.pace_mode);
    sw(kWorkLimit, uint32_t(c.limit));
    sw(kWorkLowLimit, uint32_t(c.low));
    sw(kWorkLossAtLow, c.loss);
    sh(kCar + kObjPaceAdjust, c.pace_before);
    sw(kCar + kObjBrakeMassRatio, uint32_t(c.capacity));
    sw(kCar + kObjLoadTermA, uint32_t(c.load));
    // The reset runs before the wheel routine, the same order the full car set-up keeps, and the
    // results are read only after both.
    guest_call(tamain_800517c8, {kCar});
    guest_call(tamain_80051360, {kCar});
    EXPECT_EQ(lhu(kCar + kObjTimeFactor), c.time_factor);
    EXPECT_EQ(lhu(kCar + kObjPaceAdjust), c.pace);
    EXPECT_EQ(lhu(kCar + kObjBrakeStrength), c.ratio);
    // The model gives one work, level and scale per case, so the wheels must all come out alike.
    for (uint32_t w = 0; w < kWheels; ++w) {
      EXPECT_EQ(s32_at(obj_wheel(kCar, w) + kWbWheelWork), c.work) << w;
      EXPECT_EQ(lbu(obj_wheel(kCar, w) + kWbWorkLevel), c.level) << w;
      EXPECT_EQ(lhu(obj_wheel(kCar, w) + kWbLoadScale), c.scale) << w;
    }
    if (HasFailure()) break;
  }
}

TEST_F(RaceStartModel, PlacementAndBodyGeometry) {
  for (size_t n = 0; n < std::size(kPlaceCases); ++n) {
    const PlaceCase& c = kPlaceCases[n];
    SCOPED_TRACE(n);
    fill_record(0);
    // Marks the three centre words and the two sets of three halfwords, so the last branch can
    // tell that other driver kinds left them alone.
    for (uint32_t k = 0; k < 12; ++k) sb(kOvalCentre + k, kMark);
    for (uint32_t k = 0; k < 6; ++k) sb(kOvalAcross + k, kMark), sb(kOvalAlong + k, kMark);
    Body b;
    b.front = c.body_front, b.rear = c.body_rear, b.width = c.width;
    b.front_arm = c.front_arm, b.rear_arm = c.rear_arm, b.cg = c.cg;
    b.half_front = c.half_front, b.half_rear = c.half_rear, b.height_mean = c.height_mean;
    for (uint32_t j = 0; j < 2; ++j)
      b.ext[j] = c.ext[j], b.defl[j] = c.defl[j], b.preload[j] = c.preload[j], b.sprung[j] = c.sprung[j];
    put_body(kCar, b);
    // Wheelbase and track are not handed over in the body, so they must come out of put_body as
    // the model has them. If they differed, the geometry compared below would start from other
    // inputs.
    ASSERT_EQ(s16_at(kCar + kObjWheelbase), c.wheelbase);
    ASSERT_EQ(s16_at(kCar + kObjTrackWidth), c.track);
    sb(kCar + kObjDriverKind, uint32_t(c.driver));
    sb(kCar + kObjStatusFlags, c.flags);

    // Made anew for each case, so the counts below cover a single placement call.
    PlacementStandIns q;
    q.start_height = uint32_t(c.h);
    q.found_section = c.found;
    q.distance = uint32_t(c.distance);
    for (uint32_t w = 0; w < 4; ++w)
      q.wheels[w] = {c.miss[w] != 0, c.ground[w], c.surf[w][0], c.surf[w][1], c.surf[w][2]};
    // Answers are handed out in the order of asking: heading, pitch, roll.
    q.angles = {c.answers[0], c.answers[1], c.answers[2]};
    // Six arguments: the first four travel in registers, the sine and cosine on the stack.
    guest_call(tamain_80051460, {kCar, c.section, uint32_t(c.x), uint32_t(c.z), uint32_t(c.sine),
                                 uint32_t(c.cosine)});

    // what the stand-ins were asked
    ASSERT_EQ(q.start_calls().size(), 1u);
    const StandIn::Call& start = q.start_calls()[0];
    EXPECT_EQ(start[0], uint32_t(c.x));
    EXPECT_EQ(start[1], uint32_t(c.z));
    EXPECT_EQ(start[2], 409600u);
    // The query gets the address of the record's section index, the cell in which the found
    // section is expected further down.
    EXPECT_EQ(start[3], kCar + kObjSectionIndex);
    // An assertion and not an expectation, because the entries are indexed next and a short list
    // would be read past its end.
    ASSERT_EQ(q.angle_asked.size(), 3u);
    EXPECT_EQ(q.angle_asked[0][0], c.heading_args[0]);
    EXPECT_EQ(q.angle_asked[0][1], c.heading_args[1]);
    EXPECT_EQ(q.angle_asked[1][0], c.pitch_args[0]);
    EXPECT_EQ(q.angle_asked[1][1], c.pitch_args[1]);
    EXPECT_EQ(q.angle_asked[2][0], c.roll_args[0]);
    EXPECT_EQ(q.angle_asked[2][1], c.roll_args[1]);
    ASSERT_EQ(q.distance_asked.size(), 1u);
    EXPECT_EQ(q.distance_asked[0].hint, c.distance_section);
    EXPECT_EQ(q.distance_asked[0].x, c.distance_point[0]);
    EXPECT_EQ(q.distance_asked[0].y, c.distance_point[1]);
    EXPECT_EQ(q.distance_asked[0].z, c.distance_point[2]);
    ASSERT_EQ(q.wheel_asked.size(), 4u);
    for (uint32_t w = 0; w < 4; ++w) {
      // The wheel queries start from the section just found, not the one passed in, and get only
      // its low halfword: 0x00012345 would arrive as 0x2345. The record keeps the full word.
      EXPECT_EQ(q.wheel_asked[w].hint, c.found & 0xFFFF) << w;
      EXPECT_EQ(q.wheel_asked[w].x, c.wheel_points[w][0]) << w;
      EXPECT_EQ(q.wheel_asked[w].y, c.wheel_points[w][1]) << w;
      EXPECT_EQ(q.wheel_asked[w].z, c.wheel_points[w][2]) << w;
    }

    // what the car holds
    EXPECT_EQ(s32_at(kCar + kObjPosition), c.x);
    EXPECT_EQ(s32_at(kCar + kObjPosition + 4), c.z);
    EXPECT_EQ(s32_at(kCar + kObjPosition + 8), c.height);
    EXPECT_EQ(lw(kCar + kObjSectionIndex), c.found);
    EXPECT_EQ(s32_at(kCar + kObjCourseProgress), c.distance);
    EXPECT_EQ(s16_at(kCar + kObjBodyYaw), c.answers[0]);
    EXPECT_EQ(s16_at(kCar + kObjBodyPitch), c.answers[1]);
    EXPECT_EQ(s16_at(kCar + kObjBodyRoll), c.answers[2]);
    EXPECT_EQ(s16_at(kCar + kObjGroundPitch), c.answers[1]);
    EXPECT_EQ(s16_at(kCar + kObjGroundRoll), c.answers[2]);
    // k counts through a 3 x 3 matrix by rows: k = 5 is row 1, column 2, at one stride plus 4
    // bytes.
    for (uint32_t k = 0; k < 9; ++k) {
      EXPECT_EQ(s16_at(kCar + kObjAxisLong + kObjAxisStride * (k / 3) + 2 * (k % 3)), c.body[k]) << k;
      EXPECT_EQ(s16_at(kCar + kObjGroundAxisLong + kObjAxisStride * (k / 3) + 2 * (k % 3)), c.ground_matrix[k])
          << k;
    }
    for (uint32_t w = 0; w < 4; ++w) {
      const uint32_t wb = obj_wheel(kCar, w);
      for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(s16_at(wb + kWbGroundOffsetA + 2 * k), c.offsets[w][k]) << w;
      EXPECT_EQ(s32_at(wb + kWbGroundHeight), c.wheel_height[w]) << w;
      EXPECT_EQ(lbu(wb + kWbDragClass), c.wheel_bytes[w][0]) << w;
      EXPECT_EQ(lbu(wb + kWbSurfaceByte), c.wheel_bytes[w][1]) << w;
      // Wheels 0 and 1 share entry 0 and wheels 2 and 3 entry 1, and the same load goes into three
      // fields.
      for (uint32_t at : {kWbContactWeight, kWbWheelLoad, kWbSideWeight})
        EXPECT_EQ(s32_at(wb + at), c.axle[w / 2]) << w;
      EXPECT_EQ(lhu(wb + kWbPointHeight), c.ext[w / 2]) << w;
      EXPECT_EQ(lhu(wb + kWbSuspExtension), c.defl[w / 2]) << w;
    }
    EXPECT_EQ(lbu(kCar + kObjStatusFlags), c.flags_after);
    EXPECT_EQ(lbu(kCar + kObjCornerBank), 1u);
    // Both corner banks must hold the same eight words, although the bank byte is 1.
    for (uint32_t s = 0; s < 2; ++s)
      for (uint32_t k = 0; k < 8; ++k)
        EXPECT_EQ(s32_at(kCar + kObjBodyCorner + kObjCornerBankSize * s + 4 * k), c.corners[k]) << s << " " << k;
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(s32_at(kCar + kObjGroundPoint + 4 * k), c.ground_point[k]) << k;
    // Only driver kind 4 writes the oval cells. The pairing crosses the names: kOvalAcross takes
    // flat_long and kOvalAlong takes flat_lat.
    if (c.driver == 4) {
      EXPECT_EQ(s32_at(kOvalCentre), c.x);
      EXPECT_EQ(s32_at(kOvalCentre + 4), c.z);
      EXPECT_EQ(s32_at(kOvalCentre + 8), c.height);
      for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(s16_at(kOvalAcross + 2 * k), c.flat_long[k]) << k;
        EXPECT_EQ(s16_at(kOvalAlong + 2 * k), c.flat_lat[k]) << k;
      }
    } else {
      // Four untouched mark bytes read as one word; the other probe is the last halfword of
      // kOvalAlong.
      EXPECT_EQ(lw(kOvalCentre), 0xAAAAAAAAu);
      EXPECT_EQ(lhu(kOvalAlong + 4), 0xAAAAu);
    }
    if (HasFailure()) break;
  }
}

TEST_F(RaceStartModel, TimeStep) {
  for (size_t n = 0; n < std::size(kStepCases); ++n) {
    const StepCase& c = kStepCases[n];
    SCOPED_TRACE(n);
    sh(kCar + kObjTimeFactor, uint32_t(c.factor));
    sw(kStepTime, uint32_t(c.time));
    sw(kStepRate, uint32_t(c.rate));
    // The factor comes from the car record, while time and rate are shared cells. In the race
    // object test, a rate of 30 with a race time factor of 4096 ends as an inverse of 30 << 12, or
    // 122880.
    guest_call(tamain_80061f40, {kCar});
    EXPECT_EQ(s32_at(kCar + kObjStepTime), c.step_time);
    EXPECT_EQ(s32_at(kCar + kObjStepInverse), c.step_inverse);
    if (HasFailure()) break;
  }
}

TEST_F(RaceStartModel, LineChoice) {
  sw(kLineTableCell, kLineTable);
  for (size_t n = 0; n < std::size(kLineCases); ++n) {
    const LineCase& c = kLineCases[n];
    SCOPED_TRACE(n);
    // A zero word means the line is absent. Present slots get distinct nonzero words, which serve
    // only as a presence sign here.
    for (uint32_t l = 0; l < kLineSlots; ++l) sw(kLineTable + kLtLines + 4 * l, c.present[l] ? 0x80112000 + l : 0);
    // Fills the lists of all kinds, not just the one asked for, so picking the wrong kind's row
    // can show in the result.
    for (uint32_t k = 0; k < kLineKinds; ++k)
      for (uint32_t i = 0; i < kLinePreferenceLines; ++i)
        sw(kLinePreferences + kLinePreferenceBytes * k + 4 * i, uint32_t(c.prefs[k][i]));
    EXPECT_EQ(int32_t(guest_call(tamain_80053ab8, {uint32_t(c.kind)}).v0), c.line);
    if (HasFailure()) break;
  }
}

}  // namespace
