// The wheel ground passes, the body attitude pass, the suspension (springs
// alone and the whole pass with its body motion and bottoming), the tyre
// effect levels and the speed readouts against the independent model
// (tests/game/tamain/physics/gen_body.py): 10,000 seeded states per stage, drawn here from
// the model's own field tables with its generator, many far outside what a
// race gives. The car index runs through 0..5 (the scratch records' strides);
// in the suspension the cars before it are of driver kind 4, which it skips.
// In the attitude pass the stages built elsewhere stand in.
#include "body_model_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/physics/physics_draw.h"
#include "tests/game/tamain/physics/body_kit.h"

#include <vector>

namespace {

namespace golden {
#include "tests/game/tamain/physics/body_vectors.inc"
}

// Keeps the low 32 bits, so a negative draw becomes its two's complement pattern: -1 gives
// 0xFFFFFFFF, of which a halfword store then keeps 0xFFFF and a byte store 0xFF.
uint32_t u(int64_t v) { return uint32_t(v); }

// A synthetic racing-line table for the hold's alignment: line 4 at
// kLineAt, each case's target planted at the point its line_slot names.
constexpr uint32_t kLineTableAt = 0x80140000, kLineAt = 0x80150000;

// Writes three drawn fields as packed halfwords. x is the index of the first one, so the y and z
// fields must directly follow it in the drawn table.
void put_axis(uint32_t at, const std::vector<int64_t>& v, uint32_t x) {
  for (uint32_t k = 0; k < 3; ++k) sh(at + 2 * k, u(v[x + k]));
}

// The halfwords are read zero-extended, so a component of -1 enters the output as 65,535 and not
// as 0xFFFFFFFF.
std::vector<uint32_t> halfwords(uint32_t at, uint32_t n) {
  std::vector<uint32_t> out;
  for (uint32_t k = 0; k < n; ++k) out.push_back(lhu(at + 2 * k));
  return out;
}

void append(std::vector<uint32_t>& out, const std::vector<uint32_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

class BodyModel : public BodyTest {
 protected:
  // Runs `one` on kStageCases drawn states, car n % 6 of the case cleared,
  // and compares each case's output words with the model's hash.
  template <size_t N, typename One>
  void stage(const golden::DrawField (&table)[N], uint32_t seed, const uint32_t* hashes, One one) {
    // One generator serves the whole stage in case order, so a case can only be drawn again by
    // drawing the ones before it, and a change to the field table moves the later cases too.
    FieldDraw d(seed);
    for (uint32_t n = 0; n < golden::kStageCases; ++n) {
      const std::vector<int64_t> v = d.fields(table);
      // The car follows from the case number and is not drawn: case 7 uses car 1, case 11 car 5.
      const uint32_t i = n % 6;
      // The record is cleared before `one` runs, so a field that the stage does not plant is zero.
      // Only car i is cleared; the other five keep what their own last cases left.
      const std::vector<uint32_t> out = one(v, clear_car(i), i);
      // The first mismatch leaves this function, so a single case is reported with its drawn
      // fields and outputs. It does not end the calling test: checks placed after the stage still
      // run.
      ASSERT_EQ(output_hash(out), hashes[n]) << "case " << n << ": " << drawn_case(table, v, out);
    }
  }
};

// Plants the car's geometry, two of its axes, its speeds and its position, then reads from each
// wheel the two ground offsets and the speed weight, and from the wheel's query the section and
// the point to look up.
TEST_F(BodyModel, WheelPlacementAndQueries) {
  using namespace golden::wheels_field;
  stage(golden::kWheelsFields, golden::kWheelsSeed, golden::kWheelsHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          sh(car + kObjFrontAxleArm, u(v[front_axle_arm]));
          sh(car + kObjRearAxleArm, u(v[rear_axle_arm]));
          sh(car + kObjFrontHalfTrack, u(v[front_half_track]));
          sh(car + kObjRearHalfTrack, u(v[rear_half_track]));
          put_axis(car + kObjAxisLong, v, axis_long_x);
          put_axis(car + kObjAxisLat, v, axis_lat_x);
          sw(car + kObjForwardSpeed, u(v[forward_speed]));
          sw(car + kObjSideSpeed, u(v[side_speed0]));
          sw(car + kObjSideSpeed + 4, u(v[side_speed1]));
          // The section index is a word in the car but a halfword in the query, where it is read
          // back below.
          sw(car + kObjSectionIndex, u(v[section_index]));
          for (uint32_t k = 0; k < 3; ++k) sw(car + kObjPosition + 4 * k, u(v[position_x + k]));
          // A field name ending in 0 is the first of a run with one field per wheel, so the
          // wheels' fields must stay consecutive and in wheel order in the drawn table.
          for (uint32_t w = 0; w < kWheels; ++w) sh(obj_wheel(car, w) + kWbHeightOffset, u(v[height_offset0 + w]));
          // The arguments are the base of the car records and a count; i + 1 is the smallest count
          // that still takes in car i.
          guest_call(tamain_8005f6fc, {kCars, i + 1});
          std::vector<uint32_t> out;
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w), q = wheel_query(i, w);
            // Seven words for each wheel, in wheel order. The expected hash was made over the same
            // sequence, so words may only be added, dropped or moved together with the model.
            out.insert(out.end(), {lhu(wheel + kWbGroundOffsetA), lhu(wheel + kWbGroundOffsetB),
                                   lhu(wheel + kWbSpeedWeight), lhu(q + kPosSection), lw(q + kPosPoint),
                                   lw(q + kPosPoint + 4), lw(q + kPosPoint + 8)});
          }
          return out;
        });
}

// Fills the wheels' query records with drawn answers instead of looking the course up. The wheels'
// old ground height, drag class and surface values are drawn as well, so a case in which the pass
// keeps one shows that drawn value in the output.
TEST_F(BodyModel, GroundFromTheAnswers) {
  using namespace golden::ground_field;
  stage(golden::kGroundFields, golden::kGroundSeed, golden::kGroundHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          // The bump strengths are one table of sixteen halfwords shared by the cars; clearing a
          // car does not touch it, so each case plants it whole.
          for (uint32_t k = 0; k < 16; ++k) sh(kBumpStrength + 2 * k, u(v[bump0 + k]));
          // The section index and the status flags are planted here and read back after the pass,
          // so the hash covers both a change and a value left alone.
          sw(car + kObjSectionIndex, u(v[section_index]));
          sb(car + kObjStatusFlags, u(v[status_flags]));
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t q = wheel_query(i, w), wheel = obj_wheel(car, w);
            sb(q + kPosSurfaceKind, u(v[kind0 + w]));
            sb(q + kPosSurfaceA, u(v[value_a0 + w]));
            sb(q + kPosSurfaceB, u(v[value_b0 + w]));
            sh(q + kPosSection, u(v[section0 + w]));
            sw(q + kPosHeight, u(v[height0 + w]));
            // Only the first and third words of the point are drawn. The word at + 4 between them
            // keeps whatever it held, so the expected results must not depend on it.
            sw(q + kPosPoint, u(v[query_x0 + w]));
            sw(q + kPosPoint + 8, u(v[query_z0 + w]));
            sw(wheel + kWbGroundHeight, u(v[ground_height0 + w]));
            sh(wheel + kWbSpeedWeight, u(v[speed_weight0 + w]));
            sb(wheel + kWbDragClass, u(v[drag_class0 + w]));
            sb(wheel + kWbSurfaceByte, u(v[surface_byte0 + w]));
            sh(wheel + kWbSurfaceBump, u(v[surface_bump0 + w]));
          }
          guest_call(tamain_8005fafc, {kCars, i + 1});
          std::vector<uint32_t> out = {lw(car + kObjSectionIndex), lbu(car + kObjStatusFlags)};
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            out.insert(out.end(), {lw(wheel + kWbGroundHeight), lbu(wheel + kWbDragClass),
                                   lbu(wheel + kWbSurfaceByte), lhu(wheel + kWbSurfaceBump)});
          }
          return out;
        });
}

// Calls the routine of a single wheel directly, with wheel 1 of the car and one axle's suspension,
// and compares its return value together with what it writes to the wheel and to the airborne
// count.
TEST_F(BodyModel, SpringAndDamperOfAWheel) {
  using namespace golden::spring_field;
  // The count is passed by address, so car 0's scratch word serves here whichever car the case
  // uses.
  const uint32_t count = suspension_scratch(0) + kSsAirborneCount;
  stage(golden::kSpringFields, golden::kSpringSeed, golden::kSpringHashes,
        [&](const std::vector<int64_t>& v, uint32_t car, uint32_t) {
          const uint32_t wheel = obj_wheel(car, 1), susp = car + kObjSuspension;
          sw(car + kObjStepInverse, u(v[step_inverse]));
          sh(wheel + kWbSuspExtension, u(v[previous]));
          // Starts from a drawn count and not from zero, so that an addition can be told from a
          // plain store.
          sw(count, u(v[airborne_count]));
          // Field k of the suspension is taken k places after the first drawn one, so the drawn
          // table has to list the axle's fields in the order in which put_suspension asks for
          // them.
          put_suspension(susp, [&](uint32_t k) { return v[axle_min_extension + k]; });
          const uint32_t r = guest_call(tamain_8005fdb0, {car, wheel, u(v[extension]), susp, count}).v0;
          return std::vector<uint32_t>{r,
                                       lbu(wheel + kWbContact),
                                       lhu(wheel + kWbSuspExtension),
                                       lw(wheel + kWbContactWeight),
                                       lw(wheel + kWbExtensionSpeed),
                                       lw(wheel + kWbSpringForce),
                                       lw(wheel + kWbDamperForce),
                                       lw(count)};
        });
}

TEST_F(BodyModel, SuspensionBodyMotionAndBottoming) {
  using namespace golden::suspension_field;
  // Two pointers lead to the line: the cell holds the table's address, and the table's entry
  // kLineCrossingStart holds the line's. They are planted once, as the cases write only into the
  // line's points.
  sw(kLineTableCell, kLineTableAt);
  sw(kLineTableAt + kLtLines + 4 * kLineCrossingStart, kLineAt);
  stage(golden::kSuspensionFields, golden::kSuspensionSeed, golden::kSuspensionHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          // This has to be repeated in each case, because a car planted earlier keeps its drawn
          // kind. In case 8, which uses car 2, car 1 still has the kind drawn for case 7 and might
          // otherwise be worked as well. For car 0 the loop does nothing.
          for (uint32_t k = 0; k < i; ++k) sb(car_object(k) + kObjDriverKind, uint32_t(kDriverKindFixed));
          // The scratch is not part of the car record, so clear_car leaves it alone. Without this
          // the results of the case that used the same car six cases earlier would still be there.
          for (uint32_t at = 4; at <= kSuspensionScratchSize; at += 4) sw(suspension_scratch(i) + at, 0);
          sb(car + kObjDriverKind, u(v[driver_kind]));
          sw(car + kObjStepInverse, u(v[step_inverse]));
          sw(car + kObjStepTime, u(v[step_time]));
          // The step word and the step rate are global cells, not car fields. The step word is
          // read back as the last output, which shows whether the pass left or replaced it.
          sw(kDynamicsStep, u(v[step_word]));
          sw(kStepRate, u(v[frame_rate]));
          sh(car + kObjHoldTimer, u(v[hold_timer]));
          sb(car + kObjLineSlot, u(v[line_slot]));
          // The slot is a signed byte: a drawn 255 means slot -1.
          const int32_t slot = int8_t(v[line_slot]);
          // A negative slot wraps in the unsigned product and so addresses backwards: slot -1 puts
          // the target one point size before the line's first point, where a signed index would
          // look for it.
          sw(kLineAt + kLinePoints + kLinePointBytes * uint32_t(slot) + kLpHeading, u(v[line_target]));
          // Of the position and the ground point only the third component is drawn, and likewise
          // of the two up axes below; their other components stay zero from the clearing.
          sw(car + kObjPosition + 8, u(v[position_z]));
          sw(car + kObjGroundPoint + 8, u(v[ground_point_z]));
          sh(car + kObjAxisUp + 4, u(v[axis_up_z]));
          sh(car + kObjGroundAxisUp + 4, u(v[ground_axis_up_z]));
          put_axis(car + kObjGroundAxisLong, v, ground_axis_long_x);
          put_axis(car + kObjGroundAxisLat, v, ground_axis_lat_x);
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            sh(wheel + kWbHeightOffset, u(v[height_offset0 + w]));
            sw(wheel + kWbGroundHeight, u(v[ground_height0 + w]));
            sh(wheel + kWbSurfaceBump, u(v[surface_bump0 + w]));
            // The extension and contact of the step before are inputs here. The pass overwrites
            // the same fields, so they must be planted for each case.
            sh(wheel + kWbSuspExtension, u(v[susp_extension0 + w]));
            sb(wheel + kWbContact, u(v[contact0 + w]));
          }
          put_suspension(car + kObjSuspension, [&](uint32_t k) { return v[front_min_extension + k]; });
          // The second axle's suspension lies directly behind the first, and its drawn fields
          // start at a separate index.
          put_suspension(car + kObjSuspension + kAxleSuspensionSize,
                         [&](uint32_t k) { return v[rear_min_extension + k]; });
          // These four are pairs indexed by j. The wheel radii are halfwords and stand 2 bytes
          // apart, the others are words and stand 4 apart.
          for (uint32_t j = 0; j < 2; ++j) {
            sh(car + kObjWheelRadius + 2 * j, u(v[wheel_radius0 + j]));
            sw(car + kObjAxleAirLoad + 4 * j, u(v[axle_air_load0 + j]));
            sw(car + kObjPitchGain + 4 * j, u(v[pitch_gain0 + j]));
            sw(car + kObjRollGain + 4 * j, u(v[roll_gain0 + j]));
          }
          sh(car + kObjRollTransferGain, u(v[roll_transfer_gain]));
          sh(car + kObjPitchTransferGain, u(v[pitch_transfer_gain]));
          sw(car + kObjSideAccel, u(v[side_accel]));
          sw(car + kObjLongForce, u(v[long_force]));
          sw(car + kObjLongForceExtra, u(v[long_force_extra]));
          sw(car + kObjHeaveGain, u(v[heave_gain]));
          for (uint32_t k = 0; k < 3; ++k) sw(car + kObjVelocity + 4 * k, u(v[velocity_x + k]));
          sh(car + kObjBodyPitch, u(v[body_pitch]));
          sh(car + kObjBodyRoll, u(v[body_roll]));
          sh(car + kObjBodyYaw, u(v[body_yaw]));
          sw(car + kObjBodyPitchRate, u(v[body_pitch_rate]));
          sw(car + kObjBodyRollRate, u(v[body_roll_rate]));
          // The airborne byte and the bottom mask go in with drawn old values and come back as the
          // first two outputs, so cases in which the pass depends on the earlier state are
          // covered.
          sb(car + kObjAirborne, u(v[airborne]));
          sb(car + kObjBottomMask, u(v[bottom_mask]));
          sh(car + kObjCgFraction, u(v[cg_fraction]));
          sh(car + kObjWheelbase, u(v[wheelbase]));
          sh(car + kObjTrackWidth, u(v[track_width]));
          sh(car + kObjFrontAxleArm, u(v[front_axle_arm]));
          sh(car + kObjRearAxleArm, u(v[rear_axle_arm]));
          sh(car + kObjFrontHalfTrack, u(v[front_half_track]));
          sh(car + kObjRearHalfTrack, u(v[rear_half_track]));

          guest_call(tamain_80060054, {kCars, i + 1});

          std::vector<uint32_t> out = {lbu(car + kObjBottomMask),     lbu(car + kObjAirborne),
                                       lhu(car + kObjBodyPitch),      lhu(car + kObjBodyRoll),
                                       lhu(car + kObjBodyYaw),        lw(car + kObjBodyPitchRate),
                                       lw(car + kObjBodyRollRate),    lw(car + kObjPosition + 8)};
          // The velocity was planted above and is read again because the pass may change it along
          // with the body's angles and position.
          append(out, guest_words(car + kObjVelocity, 3));
          // Of these three rows only the third component of the up axis was planted; the others
          // started at zero, so anything else in them was written by the pass.
          for (uint32_t row : {kObjAxisLong, kObjAxisLat, kObjAxisUp}) append(out, halfwords(car + row, 3));
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            out.insert(out.end(), {lbu(wheel + kWbContact), lhu(wheel + kWbSuspExtension),
                                   lhu(wheel + kWbHeightOffset), lw(wheel + kWbContactWeight),
                                   lw(wheel + kWbExtensionSpeed), lw(wheel + kWbSpringForce),
                                   lw(wheel + kWbDamperForce)});
          }
          // The scratch results follow the wheels: the extension scale and the airborne count,
          // then four words each of extensions, spring loads and damper loads.
          const uint32_t s = suspension_scratch(i);
          out.insert(out.end(), {lw(s + kSsExtensionScale), lw(s + kSsAirborneCount)});
          append(out, guest_words(s + kSsExtension, 4));
          append(out, guest_words(s + kSsSpringLoad, 4));
          append(out, guest_words(s + kSsDamperLoad, 4));
          out.push_back(lw(kDynamicsStep));
          return out;
        });
}

TEST_F(BodyModel, AttitudeFollowYawAxesAndGroundPlane) {
  using namespace golden::attitude_field;
  StandIn suspension(TA_SLOT(tamain_80060054)), effects(TA_SLOT(tamain_800664ac));
  StandIn vectors(TA_SLOT(tamain_8005f504)), readouts(TA_SLOT(tamain_80065f2c));
  stage(golden::kAttitudeFields, golden::kAttitudeSeed, golden::kAttitudeHashes,
        [&](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          sh(kStartCount, u(v[countdown]));
          sb(kFollowYawIndex, u(v[yaw_index]));
          // Both entries of the stiffness and damping tables get their own drawn values, so that
          // taking the wrong one can show in the follow yaw.
          for (uint32_t j = 0; j < 2; ++j) {
            sw(kFollowYawStiffness + 4 * j, u(v[stiffness0 + j]));
            sw(kFollowYawDamping + 4 * j, u(v[damping0 + j]));
          }
          sw(car + kObjStepTime, u(v[step_time]));
          sh(car + kObjBodyYaw, u(v[body_yaw]));
          sh(car + kObjFollowYaw, u(v[follow_yaw]));
          sh(car + kObjFollowYawRate, u(v[follow_yaw_rate]));
          sh(car + kObjBodyPitch, u(v[body_pitch]));
          sh(car + kObjBodyRoll, u(v[body_roll]));
          for (uint32_t k = 0; k < 3; ++k) sw(car + kObjPosition + 4 * k, u(v[position_x + k]));
          for (uint32_t w = 0; w < kWheels; ++w) sw(obj_wheel(car, w) + kWbGroundHeight, u(v[ground_height0 + w]));
          sh(car + kObjCgFraction, u(v[cg_fraction]));
          sh(car + kObjWheelbase, u(v[wheelbase]));
          sh(car + kObjTrackWidth, u(v[track_width]));
          // The log grows through the whole stage, so the calls of this case are the difference
          // from the size taken just before the run. That number is the first output word and is
          // part of the hash.
          const size_t before = suspension.calls().size();
          guest_call(tamain_8005284c, {kCars, i + 1});
          std::vector<uint32_t> out = {uint32_t(suspension.calls().size() - before), lhu(car + kObjFollowYaw),
                                       lhu(car + kObjFollowYawRate), lhu(car + kObjYawLag)};
          // Six rows of three halfwords, the body's axes first and the ground plane's after them.
          // None of them is planted, so they start at zero.
          for (uint32_t row : {kObjAxisLong, kObjAxisLat, kObjAxisUp, kObjGroundAxisLong, kObjGroundAxisLat,
                               kObjGroundAxisUp})
            append(out, halfwords(car + row, 3));
          append(out, guest_words(car + kObjGroundPoint, 3));
          out.insert(out.end(), {lhu(car + kObjGroundPitch), lhu(car + kObjGroundRoll), lw(kDynamicsStep)});
          return out;
        });
  // How many cars reach the effects is not fixed here, only that both routines are called equally
  // often.
  EXPECT_EQ(effects.calls().size(), vectors.calls().size());
  // The readouts must be called once per run, not once per car: a call for each car would give 1 +
  // 2 + ... + 6 = 21 calls in every six cases instead of 6.
  EXPECT_EQ(readouts.calls().size(), size_t(golden::kStageCases));
}

// Unlike the passes above, this routine takes one car's object and no count, so the car index
// matters only through the address.
TEST_F(BodyModel, TyreEffectLevels) {
  using namespace golden::effects_field;
  stage(golden::kEffectsFields, golden::kEffectsSeed, golden::kEffectsHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t) {
          sw(kStepRate, u(v[frame_rate]));
          sw(kDynamicsStep, u(v[step_word]));
          sw(car + kObjForwardSpeed, u(v[forward_speed]));
          sw(car + kObjSideSpeedCentre, u(v[side_speed_centre]));
          // The slip is planted for wheel 0 only; the other wheels keep the zero of the cleared
          // record.
          sh(obj_wheel(car, 0) + kWbWheelSlip, u(v[wheel_slip0]));
          sw(car + kObjTractionForce, u(v[traction_force0]));
          sw(car + kObjBrakingForce, u(v[braking_force0]));
          sh(car + kObjHitTimer, u(v[hit_timer]));
          sh(car + kObjHitLevel, u(v[hit_level]));
          sh(car + kObjContactLevel, u(v[contact_level]));
          sh(car + kObjSteerAngle, u(v[steer_angle]));
          sb(car + kObjCountdownActive, u(v[countdown_active]));
          sw(car + kObjSideSpeed, u(v[side_speed0]));
          sw(car + kObjSideSpeed + 4, u(v[side_speed1]));
          // The rough distance is planted with a drawn value and read back, so the hash covers how
          // the routine carries it from one call to the next.
          sw(car + kObjRoughDistance, u(v[rough_distance]));
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            sb(wheel + kWbContact, u(v[contact0 + w]));
            // The slip byte and the effect timer are inputs that are also read back, while the
            // wheel's effect and sound bytes start at zero and are outputs only.
            sb(wheel + kWbSlipByte, u(v[slip_byte0 + w]));
            sb(wheel + kWbDragClass, u(v[drag_class0 + w]));
            sh(wheel + kWbSpeedWeight, u(v[speed_weight0 + w]));
            sw(wheel + kWbDamperForce, u(v[damper_force0 + w]));
            sw(wheel + kWbContactWeight, u(v[contact_weight0 + w]));
            sh(wheel + kWbWheelEffectTimer, u(v[effect_timer0 + w]));
          }
          guest_call(tamain_800664ac, {car});
          std::vector<uint32_t> out = {lhu(car + kObjHitLevel), lbu(car + kObjShakeLevel),
                                       lbu(car + kObjShakePulse), lw(car + kObjRoughDistance)};
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            out.insert(out.end(), {lbu(wheel + kWbWheelEffect), lbu(wheel + kWbWheelSound),
                                   lbu(wheel + kWbSlipByte), lhu(wheel + kWbWheelEffectTimer)});
          }
          return out;
        });
}

// The forward speed, centre side speed, speed and rpm are not planted, so they start at zero and
// what is read back comes from the pass. The axle speeds and spin angles are both input and
// output.
TEST_F(BodyModel, SpeedReadoutsAndWheelSpin) {
  using namespace golden::readouts_field;
  stage(golden::kReadoutsFields, golden::kReadoutsSeed, golden::kReadoutsHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          sw(kDynamicsStep, u(v[step_word]));
          for (uint32_t k = 0; k < 3; ++k) sw(car + kObjVelocity + 4 * k, u(v[velocity_x + k]));
          put_axis(car + kObjAxisLong, v, axis_long_x);
          put_axis(car + kObjAxisLat, v, axis_lat_x);
          // Three strides for one pair: the drive bytes stand 1 apart, the axle speeds 4 and the
          // inverse radii 2.
          for (uint32_t j = 0; j < 2; ++j) {
            sb(car + kObjAxleDrive + j, u(v[axle_drive0 + j]));
            sw(car + kObjAxleSpeed + 4 * j, u(v[axle_speed0 + j]));
            sh(car + kObjWheelRadiusInverse + 2 * j, u(v[wheel_radius_inverse0 + j]));
          }
          sw(car + kObjEngineSpeed, u(v[engine_speed]));
          sh(car + kObjIdleRpm, u(v[idle_rpm]));
          for (uint32_t w = 0; w < kWheels; ++w) sh(obj_wheel(car, w) + kWbSpinAngle, u(v[spin_angle0 + w]));
          guest_call(tamain_80065f2c, {kCars, i + 1});
          std::vector<uint32_t> out = {lw(car + kObjForwardSpeed), lw(car + kObjSideSpeedCentre),
                                       lw(car + kObjAxleSpeed),    lw(car + kObjAxleSpeed + 4),
                                       lhu(car + kObjSpeed),       lhu(car + kObjRpm)};
          // The spin angle is a halfword, so a turn past 65,535 comes back wrapped to the low 16
          // bits.
          for (uint32_t w = 0; w < kWheels; ++w) out.push_back(lhu(obj_wheel(car, w) + kWbSpinAngle));
          return out;
        });
}

}  // namespace
