// The engine speed, gear selection, wall force, longitudinal speed and
// wheel work against the independent model (tests/game/tamain/physics/gen_physics.py):
// 10,000 seeded states per stage, drawn here from the model's own field
// tables with its generator, many far outside what a race gives; and a
// manual car's run through the dynamics body, 1,800 frames through the
// gears at full throttle, then full brake. The per-car loop (tested on its
// own) does not run here: the run's harness stands in for its share of
// each frame and for the speed readouts after the body; the body's stages
// of the other parts of the car physics do nothing.
#include "engine_model_test.routines.h"
#include "game/common/cars/curve.h"
#include "game/common/cars/fixed.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"
#include "tests/game/tamain/physics/physics_draw.h"

#include <vector>

namespace {

namespace golden {
#include "tests/game/tamain/physics/engine_vectors.inc"
}

// The stage tests share one pattern: a lambda plants a drawn state, calls one routine and returns
// the outputs as words. Those words are checked through hashes, so their number and order are part
// of the contract with the model, and a mismatch does not by itself tell which field was wrong.
class EngineModel : public PhysicsTest {
 protected:
  // Runs `one` on kStageCases drawn states against the model's hashes.
  template <size_t N, typename One>
  void stage(const golden::DrawField (&table)[N], uint32_t seed, const uint32_t* hashes, One one) {
    check_car_stage(table, seed, hashes, golden::kStageCases, one);
  }
};

// Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF; the byte and halfword stores then take the low
// part, which preserves the two's complement value of a negative field.
uint32_t u(int64_t v) { return uint32_t(v); }

// Checks the selector on its own: the gear it returns in v0 and the shift latch it leaves in the
// car. EngineSpeed replaces this routine, so its decisions are covered here and in the manual
// car's run.
TEST_F(EngineModel, GearSelection) {
  using namespace golden::gear_field;
  stage(golden::kGearFields, golden::kGearSeed, golden::kGearHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          const uint32_t req = gear_request(i);
          sb(req + kGrReverseRequest, u(v[reverse_request]));
          // A fixed pattern where the neighbouring requests take drawn values: the result has to
          // match the model without the clutch request playing a part.
          sb(req + kGrClutchRequest, 0x5A);
          sb(req + kGrShiftRequest, u(v[shift_request]));
          sh(car + kObjHoldTimer, u(v[hold_timer]));
          sb(car + kObjAiMode, u(v[ai_mode]));
          sb(car + kObjGearboxMode, u(v[gearbox_mode]));
          sb(car + kObjGear, u(v[gear]));
          sb(car + kObjGearCount, u(v[gear_count]));
          sh(car + kObjThrottleRequest, u(v[throttle_request]));
          sh(car + kObjThrottle, u(v[throttle]));
          sb(car + kObjShiftLatch, u(v[shift_latch]));
          sw(car + kObjForwardSpeed, u(v[forward_speed]));
          sh(car + kObjRevLimitRpm, u(v[rev_limit_rpm]));
          for (uint32_t g = 0; g < 6; ++g) sw(car + kObjGearRatio + 4 * g, u(v[gear_ratio0 + g]));
          sb(car + kObjClutchState, u(v[clutch_state]));
          // Eleven consecutive halfwords, 22 bytes from kObjUpshiftRpm on, filled from one run of
          // drawn fields; the loop relies on the shift speeds lying side by side in the car
          // object.
          for (uint32_t k = 0; k < 11; ++k) sh(car + kObjUpshiftRpm + 2 * k, u(v[shift_rpm0 + k]));
          sh(car + kObjRpm, u(v[rpm]));
          sb(car + kObjDriverKind, u(v[driver_kind]));
          sb(car + kObjDriveLayout, u(v[drive_layout]));
          // The layout tables are global, not per car, so every state rewrites all entries before
          // the selector looks up the drawn layout.
          for (uint32_t l = 0; l < kDriveLayouts; ++l)
            sw(kLayoutUpshiftWheels + 4 * l, u(v[upshift_table0 + l]));
          for (uint32_t w = 0; w < kWheels; ++w) {
            sb(obj_wheel(car, w) + kWbContact, u(v[contact0 + w]));
            sh(obj_wheel(car, w) + kWbWheelSlip, u(v[wheel_slip0 + w]));
          }
          sh(car + kObjUpshiftGripFront, u(v[upshift_grip_front]));
          sh(car + kObjUpshiftGripRear, u(v[upshift_grip_rear]));
          const uint32_t g = guest_call(tamain_800678a4, {car, req}).v0;
          return std::vector<uint32_t>{g, lbu(car + kObjShiftLatch)};
        });
}

// The gear selector is replaced by one that returns a drawn gear, so this stage meets selections
// that the real selector might not make from the same state, and a fault in the selector cannot
// show up here.
TEST_F(EngineModel, EngineSpeed) {
  using namespace golden::engine_field;
  StandIn select(TA_SLOT(tamain_800678a4));
  size_t calls = 0;
  stage(golden::kEngineFields, golden::kEngineSeed, golden::kEngineHashes,
        [&](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          // The result has to be set before the call below, since the stage asks for the gear
          // while it runs.
          select.result = u(v[selected]);
          sb(car + kObjClutchState, u(v[clutch_state]));
          sb(car + kObjDriveLayout, u(v[drive_layout]));
          for (uint32_t l = 0; l < kDriveLayouts; ++l)
            sw(kLayoutEngineAxle + 4 * l, u(v[engine_axle_table0 + l]));
          sb(car + kObjGear, u(v[gear]));
          for (uint32_t g = 0; g < 6; ++g) sw(car + kObjGearRatio + 4 * g, u(v[gear_ratio0 + g]));
          sw(car + kObjAxleSpeed, u(v[axle_speed0]));
          sw(car + kObjAxleSpeed + 4, u(v[axle_speed1]));
          // In the body these two speeds are left in scratch by the drive train stage; planting
          // them here lets the engine stage run without it.
          sw(dynamics_scratch(i) + kDynClutchAxleSpeed, u(v[clutch_axle]));
          sw(dynamics_scratch(i) + kDynClutchEngineSpeed, u(v[clutch_engine]));
          sw(car + kObjEngineSpeed, u(v[engine_speed]));
          sh(car + kObjRevLimitRpm, u(v[rev_limit_rpm]));
          sh(car + kObjIdleRpm, u(v[idle_rpm]));
          sw(car + kObjEngineRevGain, u(v[engine_rev_gain]));
          sw(kDynamicsStep, u(v[h]));
          sh(car + kObjThrottle, u(v[throttle]));
          sh(car + kObjRpm, u(v[rpm]));
          sb(car + kObjRevLimiter, u(v[rev_limiter]));
          sw(car + kObjFullTorque, u(v[full_torque]));
          sw(car + kObjFrictionTorque, u(v[friction_torque]));
          guest_call(tamain_8005b438, {car, i});
          // One selection per state, counted over the whole test, with the car and its own request
          // block as arguments. These are EXPECTs because gtest's ASSERT macros need a function
          // returning void, and this lambda returns the outputs.
          EXPECT_EQ(select.calls().size(), ++calls);
          EXPECT_EQ(select.calls().back()[0], car);
          EXPECT_EQ(select.calls().back()[1], gear_request(i));
          return std::vector<uint32_t>{lw(car + kObjEngineSpeed), lbu(car + kObjClutchState),
                                       lbu(car + kObjGear), lbu(car + kObjRevLimiter)};
        });
}

// The two extra forces and the longitudinal force are planted and then read back from the same
// cells, so the hash covers both what the stage changes and what it has to leave alone when no
// wall force applies.
TEST_F(EngineModel, WallForce) {
  using namespace golden::wall_field;
  stage(golden::kWallFields, golden::kWallSeed, golden::kWallHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          const uint32_t dyn = dynamics_scratch(i);
          sb(car + kObjScrape, u(v[scrape]));
          sb(car + kObjStatusFlags, u(v[status_flags]));
          sb(car + kObjStepMark, u(v[step_mark]));
          sh(dyn + kDynSteerSin, u(v[steer_sin]));
          sh(dyn + kDynSteerCos, u(v[steer_cos]));
          for (uint32_t j = 0; j < 2; ++j) {
            sw(car + kObjTractionForce + 4 * j, u(v[traction0 + j]));
            sw(car + kObjBrakingForce + 4 * j, u(v[braking0 + j]));
            sw(car + kObjLatForce + 4 * j, u(v[lat0 + j]));
          }
          sh(car + kObjAxisLong, u(v[axis_long_x]));
          sh(car + kObjAxisLong + 2, u(v[axis_long_z]));
          sh(car + kObjAxisLat, u(v[axis_lat_x]));
          sh(car + kObjAxisLat + 2, u(v[axis_lat_z]));
          sh(car + kObjHitTangent, u(v[tangent_x]));
          sh(car + kObjHitTangent + 2, u(v[tangent_z]));
          sw(car + kObjBodyWeight, u(v[body_weight]));
          sw(kStepRate, u(v[step_rate]));
          sw(car + kObjLongForceExtra, u(v[long_force_extra]));
          sw(car + kObjLongForce, u(v[long_force]));
          sw(car + kObjLatForceExtra, u(v[lat_force_extra]));
          guest_call(tamain_8005b75c, {car, i});
          return std::vector<uint32_t>{lw(car + kObjLongForceExtra), lw(car + kObjLongForce),
                                       lw(car + kObjLatForceExtra)};
        });
}

// The inverse mass is a result of the drive train stage and is drawn here in its place. The speed
// is integrated from the planted value, so the old speed and the new one share a cell.
TEST_F(EngineModel, LongitudinalSpeed) {
  using namespace golden::speed_field;
  stage(golden::kSpeedFields, golden::kSpeedSeed, golden::kSpeedHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          const uint32_t dyn = dynamics_scratch(i);
          sh(dyn + kDynSteerSin, u(v[steer_sin]));
          sh(dyn + kDynSteerCos, u(v[steer_cos]));
          sw(dyn + kDynInverseMass, u(v[inverse_mass]));
          sw(dyn + kDynRollingDrag, u(v[rolling_drag]));
          sw(kDynamicsStep, u(v[h]));
          for (uint32_t j = 0; j < 2; ++j) {
            sw(car + kObjTractionForce + 4 * j, u(v[traction0 + j]));
            sw(car + kObjBrakingForce + 4 * j, u(v[braking0 + j]));
          }
          // Of the lateral and cornering forces, just the first axle's entry is drawn, unlike the
          // traction and braking forces above. A change that makes the stage read the second entry
          // needs a new field on the model's side too.
          sw(car + kObjLatForce, u(v[lat0]));
          sw(car + kObjCorneringForce, u(v[cornering0]));
          sh(car + kObjLongForceInput, u(v[long_force_input]));
          sw(car + kObjLongAccel, u(v[long_accel]));
          sw(car + kObjLongForceExtra, u(v[long_force_extra]));
          sw(car + kObjLongForce, u(v[long_force]));
          sw(car + kObjForwardSpeed, u(v[forward_speed]));
          sw(car + kObjStepTime, u(v[step_time]));
          guest_call(tamain_8005bb1c, {car, i});
          return std::vector<uint32_t>{lw(car + kObjLongForce), lw(car + kObjLongAccel),
                                       lw(car + kObjForwardSpeed)};
        });
}

TEST_F(EngineModel, WheelWork) {
  using namespace golden::work_field;
  // Declared outside the stage call so that its record spans all the states; the check at the end
  // needs the total.
  StandIn print(TA_SLOT(tamain_8008b840));  // the division's diagnostic
  stage(golden::kWorkFields, golden::kWorkSeed, golden::kWorkHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t) {
          sw(kDynamicsStep, u(v[h]));
          sw(car + kObjSprungLoadRear, u(v[sprung_load_rear]));
          for (uint32_t j = 0; j < 2; ++j) {
            sh(car + kObjWorkSlipGain + 2 * j, u(v[slip_gain0 + j]));
            sh(car + kObjWorkSideGain + 2 * j, u(v[side_gain0 + j]));
          }
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            sw(wheel + kWbContactWeight, u(v[contact_weight0 + w]));
            sh(wheel + kWbSlipMagnitude, u(v[slip_magnitude0 + w]));
            sh(wheel + kWbLatForceAbs, u(v[lat_force_abs0 + w]));
            sw(wheel + kWbWheelWork, u(v[wheel_work0 + w]));
            sb(wheel + kWbDragClass, u(v[drag_class0 + w]));
            // The work step is an output, so it starts as a pattern: a path that does not write it
            // gives a different hash instead of repeating an old result.
            sb(wheel + kWbWorkStep, 0xA5);
          }
          // Cells and values are matched by position, so the two lists have to be kept in the same
          // order.
          const uint32_t cells[7] = {kWorkLimit, kWorkLossAtLimit, kWorkWarnScale, kWorkLowLimit,
                                     kWorkLossAtLow, kWorkKnee, kWorkLossAtKnee};
          const int64_t values[7] = {v[work_limit], v[loss_at_limit], v[warn_scale], v[low_limit],
                                     v[loss_at_low], v[knee], v[loss_at_knee]};
          for (uint32_t k = 0; k < 7; ++k) sw(cells[k], u(values[k]));
          sh(car + kObjLapCount, u(v[lap_count]));
          sb(car + kObjStatusFlags, u(v[status_flags]));
          sb(car + kObjStatusFlags + 1, u(v[status_high]));
          sb(car + kObjDriverKind, u(v[driver_kind]));
          guest_call(tamain_8005d6e0, {car});
          std::vector<uint32_t> out;
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            // Four words to a wheel, then one for the car: 17 in all. The widths differ by field,
            // a word for the work, a halfword for the load scale and a byte each for step and
            // level.
            out.insert(out.end(), {lw(wheel + kWbWheelWork), lhu(wheel + kWbLoadScale),
                                   lbu(wheel + kWbWorkStep), lbu(wheel + kWbWorkLevel)});
          }
          // The lap count was planted as a halfword but is read as a word, so the two bytes after
          // it go into the hash as well.
          out.push_back(lw(car + kObjLapCount));
          return out;
        });
  EXPECT_EQ(print.calls().size(), 0u) << "the range's rows never divide by zero";
}

// --- The run ---

// The body's stages that other parts of the car physics write: here they
// do nothing.
struct OtherStages {
  // Fewer stages are replaced than in the two-car run: the wall force, longitudinal speed, engine
  // speed and wheel work stay real, and with the engine speed the gear selection, so the routines
  // tested one by one above run together here.
  StandIn load{TA_SLOT(tamain_8005bdb4)}, cornering{TA_SLOT(tamain_8005c624)},
      side{TA_SLOT(tamain_8005cd24)}, yaw{TA_SLOT(tamain_8005d0dc)},
      velocity{TA_SLOT(tamain_8005d440)};
};

// Each frame goes through the same steps: plant the controls and engine torques, run the body,
// update the readouts, compare with the model's row, then check rules that need no model. The car
// state is planted once before the loop and carried on from there, so the order of these steps
// matters.
TEST_F(EngineModel, AManualCarThroughTheGearsThenFullBrake) {
  OtherStages others;
  const golden::RunStart& s = golden::kRunStart;
  plant_drive_layouts();
  for (uint32_t l = 0; l < kDriveLayouts; ++l) {
    // Layouts 1 and 2 take the engine speed from the front axle and the rest from the rear; all
    // layouts judge an upshift by the rear wheels.
    sw(kLayoutEngineAxle + 4 * l, l == 1 || l == 2 ? kEngineAxleFront : kEngineAxleRear);
    sw(kLayoutUpshiftWheels + 4 * l, kUpshiftRear);
  }
  for (uint32_t k = 0; k < sizeof golden::kRunTuning; ++k) sb(kTuneScale + k, golden::kRunTuning[k]);
  // Turns the tuning bytes just planted into the parameters the body reads, so it has to come
  // after them.
  guest_call(tamain_80058f60);
  const uint32_t cells[7] = {kWorkLimit, kWorkLossAtLimit, kWorkWarnScale, kWorkLowLimit,
                             kWorkLossAtLow, kWorkKnee, kWorkLossAtKnee};
  for (uint32_t k = 0; k < 7; ++k) sw(cells[k], uint32_t(golden::kRunWork[k]));
  sw(kStepRate, 30);
  sh(kCarCount, 1);

  CarSetup setup;
  setup.clutch_capacity = s.clutch_capacity;
  const uint32_t car = build_car(0, setup, 3);
  sb(car + kObjGearboxMode, 1);
  sb(car + kObjGear, s.gear);
  sw(car + kObjEngineSpeed, uint32_t(s.engine_speed));
  sw(car + kObjSprungLoadRear, uint32_t(s.sprung_load_rear));
  for (uint32_t j = 0; j < 2; ++j) {
    sh(car + kObjWorkSlipGain + 2 * j, uint32_t(s.work_slip_gain[j]));
    sh(car + kObjWorkSideGain + 2 * j, uint32_t(s.work_side_gain[j]));
  }
  for (uint32_t w = 0; w < kWheels; ++w) {
    sw(obj_wheel(car, w) + kWbContactWeight, uint32_t(s.contact_weight[w]));
    sw(obj_wheel(car, w) + kWbWheelLoad, uint32_t(s.wheel_load[w]));
  }
  // A request is held for kRunShiftFrames frames from its start, the end frame excluded, and is 0
  // in between. Both returns have to be int8_t, since the lambda deduces a single return type from
  // them.
  auto shift_request = [](uint32_t frame) {
    for (const golden::RunShift& r : golden::kRunShifts)
      if (frame >= r.frame && frame < r.frame + golden::kRunShiftFrames) return r.request;
    return int8_t(0);
  };

  // The highest engine speed allowed, in the car's own units: 7,010 x 4,096 / 60 = 478,549, which
  // the readout below turns back into 7,009 rpm. Multiplying first keeps the precision and still
  // fits in 32 bits.
  const int32_t cap = (7000 + 10) * 4096 / 60;
  const uint32_t frames = golden::kRunDriveFrames + golden::kRunBrakeFrames;
  // The loop indexes the rows by frame, so a table of another length has to stop the test before
  // it reads past the end.
  ASSERT_EQ(sizeof golden::kRunRows / sizeof golden::kRunRows[0], frames);
  uint32_t gear = s.gear, shifts = 0;
  bool shifting = false, stopped = false;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    // the per-car loop's share: the time step, the controls and the engine
    // curve values
    const bool braking = frame >= golden::kRunDriveFrames;
    sw(car + kObjStepTime, uint32_t(s.step_time));
    sh(car + kObjThrottleRequest, braking ? 0 : 4096);
    sh(car + kObjThrottle, braking ? 0 : 4096);
    sh(car + kObjBrakeAxle, braking ? 4096 : 0);
    sh(car + kObjBrakeAxle + 2, braking ? 4096 : 0);
    sb(gear_request(0) + kGrReverseRequest, 0);
    sb(gear_request(0) + kGrClutchRequest, braking ? 0 : 1);
    sb(gear_request(0) + kGrShiftRequest, uint32_t(shift_request(frame)));
    // The torques belong to the speed the engine has on entering the frame; read after the body,
    // they would be one step ahead of the model.
    const int32_t engine = s32_at(car + kObjEngineSpeed);
    sw(car + kObjFullTorque,
       guest_call_at(0x80058bfc, {car + kObjEngineTorqueCurve, uint32_t(engine)}).v0);
    sw(car + kObjFrictionTorque,
       uint32_t(physics::mul12_wide(engine, s32_at(car + kObjEngineDragCoeff))));

    guest_call_at(0x8005dc38, {kCars, 1});

    // the speed readouts' share: a free axle rolls with the car, the rpm
    for (uint32_t j = 0; j < 2; ++j)
      if (lbu(car + kObjAxleDrive + j) == 0) sw(car + kObjAxleSpeed + 4 * j, lw(car + kObjForwardSpeed));
    // The product is taken unsigned because a signed overflow would be undefined; the result is
    // then cut to 16 bits, as the field holds it. A speed of 54,612 gives 799.
    const int32_t rpm = int16_t(physics::div_pow2(int32_t(uint32_t(s32_at(car + kObjEngineSpeed)) * 60u), 12));
    const int32_t idle = int32_t(lhu(car + kObjIdleRpm));
    // Below idle the readout shows idle less one: with an idle of 800, a standing engine reads
    // 799. The gear selection in the next frame works from this value.
    sh(car + kObjRpm, uint32_t(rpm < idle ? idle - 1 : rpm));

    const golden::RunRow& want = golden::kRunRows[frame];
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    ASSERT_EQ(lbu(car + kObjGear), want.gear);
    ASSERT_EQ(lbu(car + kObjClutchState), want.clutch_state);
    ASSERT_EQ(s32_at(car + kObjEngineSpeed), want.engine_speed);
    ASSERT_EQ(s32_at(car + kObjForwardSpeed), want.forward_speed);
    ASSERT_EQ(s32_at(car + kObjAxleSpeed + 4), want.rear_axle);
    ASSERT_EQ(s16_at(car + kObjRpm), want.rpm);
    ASSERT_EQ(s32_at(obj_wheel(car, 2) + kWbWheelWork), want.wheel_work);
    ASSERT_EQ(s16_at(obj_wheel(car, 2) + kWbLoadScale), want.load_scale);
    ASSERT_EQ(lbu(car + kObjStatusFlags), want.status);

    // what holds whatever the model says
    const uint32_t g = lbu(car + kObjGear), clutch = lbu(car + kObjClutchState);
    ASSERT_LE(s32_at(car + kObjEngineSpeed), cap);
    // A small state machine follows each shift. A changed gear opens it and needs clutch state 3
    // in that same frame; the first later frame with another state closes it and needs state 1. A
    // second gear change while it is open fails.
    if (g != gear) {
      ASSERT_FALSE(shifting) << "a shift before the last one's clutch closed";
      ASSERT_EQ(clutch, 3u) << "a shift sets the clutch slipping";
      shifting = true;
      ++shifts;
      gear = g;
    } else if (shifting && clutch != 3) {
      ASSERT_EQ(clutch, 1u) << "a shift's clutch closes";
      shifting = false;
    }
    if (braking) {
      const int32_t v = s32_at(car + kObjForwardSpeed);
      ASSERT_GE(v, 0) << "the brake never turns the car back";
      if (stopped) {
        ASSERT_EQ(v, 0) << "a stopped car stays";
      }
      // Set after the check, so the first frame at zero is accepted and every braking frame after
      // it has to be at zero too.
      stopped = v == 0;
    }
  }
  // Each request is held over several frames yet has to give exactly one gear change: a repeated
  // shift or an ignored one makes the count differ.
  EXPECT_EQ(shifts, sizeof golden::kRunShifts / sizeof golden::kRunShifts[0]);
  EXPECT_FALSE(shifting);
  // Without this the rule for a stopped car could pass by never being tried, as the car might
  // still be rolling at the last frame.
  EXPECT_TRUE(stopped);
  // With one car, the body has to reach the velocity stage once in every frame, driving or
  // braking.
  EXPECT_EQ(others.velocity.calls().size(), frames);
}

}  // namespace
