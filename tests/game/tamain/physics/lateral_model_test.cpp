// The lateral dynamics against the independent model
// (tests/game/tamain/physics/gen_physics.py): 10,000 seeded states per stage (grip
// weights, side speeds and travel angles through the real square root and
// vector angle, cornering, holding and side-slip forces, yaw, velocity),
// many far outside what a race gives; and 1,000 seeded car states each
// through one frame: the per-car loop's two side stages, then the whole
// dynamics body, all reached through rt_call at their addresses. The
// per-car loop (tested on its own) does not run here: the harness stands
// in for the rest of its frame (timers, controls, engine curve values), the state it would
// leave being drawn.
#include "lateral_model_test.routines.h"
#include "game/common/cars/curve.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "settings/config.h"
#include "tests/game/tamain/car_builder.h"
#include "tests/game/tamain/physics/physics_draw.h"

#include <vector>

namespace {

namespace golden {
#include "tests/game/tamain/physics/lateral_vectors.inc"
}

// Where the tests put the curves' points (the headers lie in the car).
constexpr uint32_t kCurvePoints = 0x80120000;

// Narrows a drawn 64-bit value to its low 32 bits, the form the store helpers take. A negative
// value becomes its two's complement, so -1 is stored as 0xFFFFFFFF, and a halfword or byte store
// then keeps the low bits of that.
uint32_t u(int64_t v) { return uint32_t(v); }

// Writes one curve's header and places its points at `points`, then moves `points` on to where the
// next curve may start. Because the cursor is passed by reference, consecutive calls pack their
// curves one after another without overlap.
void put_curve(uint32_t header, uint32_t& points, const golden::Curve& c, bool wide) {
  TestCurve t;
  t.xs.assign(c.xs, c.xs + c.n);
  t.ys.assign(c.ys, c.ys + c.n);
  // The two extend flags are kept as numbers in the generated table, and whatever is not zero
  // counts as set.
  t.extend_low = c.low != 0;
  t.extend_high = c.high != 0;
  // The long and the short form have different writers, so `wide` has to match the form which the
  // routine reading that header expects.
  points = wide ? put_long_curve(header, points, t) : put_short_curve(header, points, t);
}

// The car's curve set s, front then rear of each kind.
void put_curves(uint32_t car, int64_t s) {
  // The set number is itself a drawn field and indexes the table unchecked, so the generator's
  // range for it and the number of sets must agree.
  const golden::CurveSet& set = golden::kCurveSets[s];
  // The cursor starts again at the same address on each call, so one case's points overwrite those
  // of the case before. That works because a single car has curves at a time. Curves for two cars
  // at once would need separate point areas.
  uint32_t points = kCurvePoints;
  for (uint32_t j = 0; j < 2; ++j) {
    put_curve(car + (j ? kObjCorneringCurveRear : kObjCorneringCurveFront), points, set.cornering[j], false);
    put_curve(car + (j ? kObjSideLoadCurveRear : kObjSideLoadCurveFront), points, set.side_load[j], false);
    put_curve(car + (j ? kObjSideSlipCurveRear : kObjSideSlipCurveFront), points, set.side_slip[j], false);
    // The grip against load curve is the one kind written in the long form. The other five kinds
    // use the short form, so swapping this flag would make the routine read points of the wrong
    // width.
    put_curve(car + (j ? kObjGripLoadCurveRear : kObjGripLoadCurveFront), points, set.grip_load[j], true);
    put_curve(car + (j ? kObjCamberCurveRear : kObjCamberCurveFront), points, set.camber[j], false);
    put_curve(car + (j ? kObjLoadCurveRear : kObjLoadCurveFront), points, set.load[j], false);
  }
}

// The surface grip factors s0 .. s7 of a drawn state.
void put_surface(const std::vector<int64_t>& v, uint32_t first) {
  // Relies on the eight factors being neighbours in the draw table, since callers pass the first
  // one's index alone. The table in memory holds halfwords, hence the step of 2, and a wheel's
  // drag class is the index into it.
  for (uint32_t k = 0; k < 8; ++k) sh(kSurfaceGrip + 2 * k, u(v[first + k]));
}

// Fixture for the hashed stages. A test supplies a lambda that puts a drawn state into memory,
// calls one routine and returns the words it left behind. The drawing, the loop and the comparison
// with the model's hashes lie in `stage`.
class LateralModel : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    plant_arc_tangent();  // the model's vector angle tables
    // The setting is a global that outlives the test, so its value is kept here and put back in
    // TearDown. Otherwise tests that run later in the same process would see it switched off.
    braking_ = g_cfg.stable_braking;
    g_cfg.stable_braking = 0;  // the game's own dynamics
  }
  void TearDown() override {
    // Restored before the base class tears down, in the reverse order of SetUp.
    g_cfg.stable_braking = braking_;
    PhysicsTest::TearDown();
  }
  uint8_t braking_ = 0;

  // Runs `one` on `count` drawn states against the model's hashes.
  template <size_t N, typename One>
  void stage(const golden::DrawField (&table)[N], uint32_t seed, const uint32_t* hashes, One one,
             uint32_t count = golden::kStageCases) {
    // The lambda receives the drawn values, the car's address and the car's index, and the words
    // it returns are what gets hashed. Adding, dropping or reordering a returned word therefore
    // means generating the hashes again from the model.
    check_car_stage(table, seed, hashes, count, one);
  }
};

TEST_F(LateralModel, GripWeights) {
  using namespace golden::grip_field;
  // The inputs cover both halves of the routine: the load weight from contact weight and load
  // scale, and the grip weight from curves, camber and surface.
  stage(golden::kGripFields, golden::kGripSeed, golden::kGripHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t) {
          put_curves(car, v[curves]);
          put_surface(v, surface0);
          // This word works as a switch: the load scale acts while it is nonzero and bit 0x10 of
          // the status flags is clear. Both are drawn, so scaled and unscaled cases occur
          // according to the draw.
          sw(kWorkLimit, u(v[enable]));
          sb(car + kObjStatusFlags, u(v[status_flags]));
          sh(car + kObjBodyRoll, u(v[body_roll]));
          sh(car + kObjGroundRoll, u(v[ground_roll]));
          sh(car + kObjCamberFront, u(v[camber_front]));
          sh(car + kObjCamberRear, u(v[camber_rear]));
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            sw(wheel + kWbContactWeight, u(v[contact_weight0 + w]));
            sh(wheel + kWbLoadScale, u(v[load_scale0 + w]));
            sb(wheel + kWbDragClass, u(v[drag_class0 + w]));
          }
          guest_call(tamain_8005c088, {car});
          std::vector<uint32_t> out;
          // The four side weights come first and the four wheel loads after them. The two loops
          // stay apart to keep that order.
          for (uint32_t w = 0; w < kWheels; ++w) out.push_back(lw(obj_wheel(car, w) + kWbSideWeight));
          for (uint32_t w = 0; w < kWheels; ++w) out.push_back(lw(obj_wheel(car, w) + kWbWheelLoad));
          return out;
        });
}

TEST_F(LateralModel, SideSpeedsAndTravelAngles) {
  using namespace golden::side_field;
  stage(golden::kSideFields, golden::kSideSeed, golden::kSideHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t) {
          // The yaw rate and the two arms turn the centre's side speed into one side speed per
          // axle. Load and travel angle then follow from that side speed and the axle's own speed.
          sw(car + kObjYawRate, u(v[yaw_rate]));
          sw(car + kObjSideSpeedCentre, u(v[side_speed_centre]));
          sh(car + kObjFrontAxleArm, u(v[front_axle_arm]));
          sh(car + kObjRearAxleArm, u(v[rear_axle_arm]));
          sw(car + kObjAxleSpeed, u(v[axle_speed0]));
          sw(car + kObjAxleSpeed + 4, u(v[axle_speed1]));
          guest_call(tamain_8005c4dc, {car});
          // Angles and loads are halfwords read without sign extension, so a travel angle of -50
          // enters the hash as 0x0000FFCE.
          return std::vector<uint32_t>{lw(car + kObjSideSpeed), lw(car + kObjSideSpeed + 4),
                                       lhu(car + kObjTravelAngle), lhu(car + kObjTravelAngle + 2),
                                       lhu(car + kObjCorneringLoad), lhu(car + kObjCorneringLoad + 2)};
        });
}

TEST_F(LateralModel, CorneringForce) {
  using namespace golden::corner_field;
  stage(golden::kCornerFields, golden::kCornerSeed, golden::kCornerHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t) {
          put_curves(car, v[curves]);
          sh(car + kObjSteerAngle, u(v[steer_angle]));
          for (uint32_t j = 0; j < 2; ++j) {
            sh(car + kObjCorneringLoad + 2 * j, u(v[cornering_load0 + j]));
            sw(car + kObjAxleSpeed + 4 * j, u(v[axle_speed0 + j]));
            sh(car + kObjTravelAngle + 2 * j, u(v[travel_angle0 + j]));
            // A marker in the result field. If the stage left an axle's force unwritten, as might
            // happen on its path for an unloaded axle, the marker would reach the hash and the
            // case would fail.
            sw(car + kObjCorneringForce + 4 * j, 0x5A5A5A5A);
          }
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            sh(wheel + kWbLoadGrip, u(v[load_grip0 + w]));
            sw(wheel + kWbWheelLoad, u(v[wheel_load0 + w]));
            // The magnitude starts from a drawn value although this stage replaces it. A stage
            // that added to the old value, as the side-slip stage does, would give another hash.
            sh(wheel + kWbLatForceAbs, u(v[lat_force_abs0 + w]));
          }
          guest_call(tamain_8005c624, {car});
          std::vector<uint32_t> out{lw(car + kObjCorneringForce), lw(car + kObjCorneringForce + 4)};
          for (uint32_t w = 0; w < kWheels; ++w) out.push_back(lhu(obj_wheel(car, w) + kWbLatForceAbs));
          return out;
        });
}

TEST_F(LateralModel, HoldingForce) {
  using namespace golden::hold_field;
  stage(golden::kHoldFields, golden::kHoldSeed, golden::kHoldHashes,
        [](const std::vector<int64_t>& v, uint32_t, uint32_t) {
          // This routine takes its two values in registers and returns the force in v0, so the car
          // and its index go unused.
          return std::vector<uint32_t>{guest_call(tamain_8005cc64, {u(v[y]), u(v[x])}).v0};
        });
}

TEST_F(LateralModel, SideSlipForce) {
  using namespace golden::slip_field;
  stage(golden::kSlipFields, golden::kSlipSeed, golden::kSlipHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          put_curves(car, v[curves]);
          put_surface(v, surface0);
          // The steering's sine and cosine lie in the scratch area belonging to the car's index,
          // not in the car. That is why the routine, and this lambda, need the index as well as
          // the address.
          sh(dynamics_scratch(i) + kDynSteerSin, u(v[steer_sin]));
          sh(dynamics_scratch(i) + kDynSteerCos, u(v[steer_cos]));
          sw(car + kObjForwardSpeed, u(v[forward_speed]));
          for (uint32_t j = 0; j < 2; ++j) {
            sw(car + kObjSideSpeed + 4 * j, u(v[side_speed0 + j]));
            sw(car + kObjAxleSpeed + 4 * j, u(v[axle_speed0 + j]));
          }
          // The draw has a wheel slip for wheels 0 and 2 alone, the first wheel of the front and
          // of the rear axle.
          sh(obj_wheel(car, 0) + kWbWheelSlip, u(v[wheel_slip0]));
          sh(obj_wheel(car, 2) + kWbWheelSlip, u(v[wheel_slip2]));
          for (uint32_t w = 0; w < kWheels; ++w) {
            const uint32_t wheel = obj_wheel(car, w);
            sb(wheel + kWbDragClass, u(v[drag_class0 + w]));
            sw(wheel + kWbSideWeight, u(v[side_weight0 + w]));
            // Here the old magnitude is a real input: the stage adds its own force to it up to the
            // halfword's limit of 32,767. The drawn start value decides whether that limit is
            // reached.
            sh(wheel + kWbLatForceAbs, u(v[lat_force_abs0 + w]));
          }
          guest_call(tamain_8005cd24, {car, i});
          std::vector<uint32_t> out{lw(car + kObjLatForce), lw(car + kObjLatForce + 4)};
          for (uint32_t w = 0; w < kWheels; ++w) out.push_back(lhu(obj_wheel(car, w) + kWbLatForceAbs));
          return out;
        });
}

TEST_F(LateralModel, YawAndSideAcceleration) {
  using namespace golden::yaw_field;
  stage(golden::kYawFields, golden::kYawSeed, golden::kYawHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t i) {
          sh(dynamics_scratch(i) + kDynSteerSin, u(v[steer_sin]));
          sh(dynamics_scratch(i) + kDynSteerCos, u(v[steer_cos]));
          for (uint32_t j = 0; j < 2; ++j) {
            sw(car + kObjLatForce + 4 * j, u(v[lat0 + j]));
            sw(car + kObjCorneringForce + 4 * j, u(v[cornering0 + j]));
          }
          // Traction and braking are set for the front axle alone, because it is the front wheels'
          // forces along their own direction that the steering turns sideways. The one-frame test
          // below fills both axles.
          sw(car + kObjTractionForce, u(v[traction0]));
          sw(car + kObjBrakingForce, u(v[braking0]));
          sw(car + kObjLatForceExtra, u(v[lat_force_extra]));
          sb(car + kObjAirborne, u(v[airborne]));
          sh(car + kObjFrontAxleArm, u(v[front_axle_arm]));
          sh(car + kObjRearAxleArm, u(v[rear_axle_arm]));
          sw(car + kObjInverseYawInertia, u(v[inverse_yaw_inertia]));
          sw(car + kObjSideInverseMass, u(v[side_inverse_mass]));
          sw(car + kObjYawRate, u(v[yaw_rate]));
          // An airborne car must get a side acceleration of 0 written, not merely left alone, and
          // the marker tells the two apart.
          sw(car + kObjSideAccel, 0x5A5A5A5A);
          // The time step is a global word shared by the dynamics stages, so it has to be in place
          // before the call.
          sw(kDynamicsStep, u(v[h]));
          guest_call(tamain_8005d0dc, {car, i});
          return std::vector<uint32_t>{lw(car + kObjYawRate), lw(car + kObjSideAccel)};
        });
}

TEST_F(LateralModel, VelocityIntegration) {
  using namespace golden::velocity_field;
  stage(golden::kVelocityFields, golden::kVelocitySeed, golden::kVelocityHashes,
        [](const std::vector<int64_t>& v, uint32_t car, uint32_t) {
          // A nonzero countdown byte, a nonzero hold timer or AI mode 7 holds the car. These come
          // from the draw together with the motion, so the held path is compared on the same kind
          // of state as the moving one.
          sb(car + kObjCountdownActive, u(v[countdown_active]));
          sh(car + kObjHoldTimer, u(v[hold_timer]));
          sb(car + kObjAiMode, u(v[ai_mode]));
          sb(car + kObjAirborne, u(v[airborne]));
          for (uint32_t j = 0; j < 2; ++j) {
            sh(car + kObjCorneringLoad + 2 * j, u(v[cornering_load0 + j]));
            // The two drive bytes lie next to each other, one byte per axle, while velocities and
            // pushes are words. The differing strides in this loop follow from that.
            sb(car + kObjAxleDrive + j, u(v[axle_drive0 + j]));
            sw(car + kObjVelocity + 4 * j, u(v[velocity0 + j]));
            sw(car + kObjOverlapPush + 4 * j, u(v[overlap_push0 + j]));
          }
          sw(car + kObjVelocity + 8, 0x5A5A5A5A);
          // The pitch shares a word with the two drive bytes, so drawing it also checks that its
          // bits are not taken for an axle's.
          sh(car + kObjBodyPitch, u(v[body_pitch]));
          sw(car + kObjForwardSpeed, u(v[forward_speed]));
          sw(car + kObjLongAccel, u(v[long_accel]));
          sw(car + kObjSideAccel, u(v[side_accel]));
          sw(kDynamicsStep, u(v[h]));
          // Two components are enough for each axis, as the stage moves the velocity in the ground
          // plane.
          sh(car + kObjAxisLong, u(v[axis_long_x]));
          sh(car + kObjAxisLong + 2, u(v[axis_long_z]));
          sh(car + kObjAxisLat, u(v[axis_lat_x]));
          sh(car + kObjAxisLat + 2, u(v[axis_lat_z]));
          sw(car + kObjSideInverseMass, u(v[side_inverse_mass]));
          sw(car + kObjYawRate, u(v[yaw_rate]));
          sw(car + kObjLongForce, u(v[long_force]));
          sw(car + kObjSideSpeedCentre, u(v[side_speed_centre]));
          guest_call(tamain_8005d440, {car});
          EXPECT_EQ(lw(car + kObjVelocity + 8), 0x5A5A5A5Au) << "the vertical velocity is not the stage's";
          return std::vector<uint32_t>{lw(car + kObjVelocity),  lw(car + kObjVelocity + 4), lw(car + kObjYawRate),
                                       lw(car + kObjLongForce), lw(car + kObjLongAccel),    lw(car + kObjSideAccel),
                                       lw(car + kObjForwardSpeed), lw(car + kObjSideSpeedCentre)};
        });
}

// --- One frame ---

// 1,000 car states, each through the per-car loop's side stages (grip
// weights, then side speeds) and the dynamics body, every routine reached
// through rt_call at its address with the race's first record.
TEST_F(LateralModel, OneFrameOfTheSideStagesAndTheBody) {
  using namespace golden::body_field;
  StandIn print(TA_SLOT(tamain_8008b840));  // the wheel work's division diagnostic
  plant_drive_layouts();
  // Replaces two entries of each planted drive layout: layouts 1 and 2 have the engine on the
  // front axle and the others on the rear, and the upshift looks at the rear wheels throughout.
  // This must follow the planting, which would otherwise have the last word.
  for (uint32_t l = 0; l < kDriveLayouts; ++l) {
    sw(kLayoutEngineAxle + 4 * l, l == 1 || l == 2 ? kEngineAxleFront : kEngineAxleRear);
    sw(kLayoutUpshiftWheels + 4 * l, kUpshiftRear);
  }
  // The tuning bytes must be in place before the routine called next.
  for (uint32_t k = 0; k < sizeof golden::kBodyTuning; ++k) sb(kTuneScale + k, golden::kBodyTuning[k]);
  guest_call(tamain_80058f60);
  const uint32_t cells[6] = {kWorkLossAtLimit, kWorkWarnScale, kWorkLowLimit,
                             kWorkLossAtLow,   kWorkKnee,      kWorkLossAtKnee};
  // Written after that call, so the model's values stand whatever the call left in these six
  // cells.
  for (uint32_t k = 0; k < 6; ++k) sw(cells[k], u(golden::kBodyWork[k]));
  sw(kStepRate, golden::kBodyStepRate);
  sh(kCarCount, 1);

  // One generator runs through the whole loop, so case n depends on the draws before it. Leaving
  // out a case or changing the field table would shift the later states away from their hashes.
  FieldDraw d(golden::kBodySeed);
  for (uint32_t n = 0; n < golden::kBodyCases; ++n) {
    const std::vector<int64_t> v = d.fields(golden::kBodyFields);
    // The car is built anew for each case, so the previous frame's results do not leak into this
    // one through the car. Curves and fields go in afterwards because they lie inside the car.
    const uint32_t car = build_car(0, CarSetup{});
    put_curves(car, v[curves]);
    put_surface(v, surface0);
    sw(kWorkLimit, u(v[enable]));
    // The fields are grouped in three tables by width, and a field must stand in the table of its
    // own width: a word store to a halfword field would overwrite its neighbour. The axle speeds
    // are drawn as offsets from the forward speed, so 20,000 with an offset of -300 gives 19,700.
    const int64_t fields_s32[][2] = {
        {kObjStepTime, v[step_time]},       {kObjForwardSpeed, v[forward_speed]},
        {kObjSideSpeedCentre, v[side_speed_centre]}, {kObjYawRate, v[yaw_rate]},
        {kObjEngineSpeed, v[engine_speed]}, {kObjFullTorque, v[full_torque]},
        {kObjFrictionTorque, v[friction_torque]}, {kObjSideInverseMass, v[side_inverse_mass]},
        {kObjInverseYawInertia, v[inverse_yaw_inertia]}, {kObjBodyWeight, v[body_weight]},
        {kObjVelocity, v[velocity0]},       {kObjVelocity + 4, v[velocity1]},
        {kObjOverlapPush, v[overlap_push0]}, {kObjOverlapPush + 4, v[overlap_push1]},
        {kObjAxleSpeed, v[forward_speed] + v[axle_offset0]},
        {kObjAxleSpeed + 4, v[forward_speed] + v[axle_offset1]},
    };
    for (const auto& f : fields_s32) sw(car + uint32_t(f[0]), u(f[1]));
    // Halfword fields, where the store keeps the low 16 bits. Pairs such as the brake axles and
    // the axis components lie 2 bytes apart.
    const int64_t fields_s16[][2] = {
        {kObjSteerAngle, v[steer_angle]},   {kObjThrottle, v[throttle]},
        {kObjBrakeAxle, v[brake0]},         {kObjBrakeAxle + 2, v[brake1]},
        {kObjExtraBrakeInput, v[extra_brake_input]}, {kObjRpm, v[rpm]},
        {kObjBodyRoll, v[body_roll]},       {kObjGroundRoll, v[ground_roll]},
        {kObjCamberFront, v[camber_front]}, {kObjCamberRear, v[camber_rear]},
        {kObjFrontAxleArm, v[front_axle_arm]}, {kObjRearAxleArm, v[rear_axle_arm]},
        {kObjHoldTimer, v[hold_timer]},     {kObjAxisLong, v[axis_long_x]},
        {kObjAxisLong + 2, v[axis_long_z]}, {kObjAxisLat, v[axis_lat_x]},
        {kObjAxisLat + 2, v[axis_lat_z]},   {kObjHitTangent, v[tangent_x]},
        {kObjHitTangent + 2, v[tangent_z]}, {kObjLongForceInput, v[long_force_input]},
        {kObjThrottleRequest, v[throttle_request]},
    };
    for (const auto& f : fields_s16) sh(car + uint32_t(f[0]), u(f[1]));
    // Byte fields: states, modes and flags, of which the low 8 bits are stored.
    const int64_t fields_u8[][2] = {
        {kObjClutchState, v[clutch_state]}, {kObjGear, v[gear]},
        {kObjDriveLayout, v[drive_layout]}, {kObjRevLimiter, v[rev_limiter]},
        {kObjStatusFlags, v[status_flags]}, {kObjAirborne, v[airborne]},
        {kObjCountdownActive, v[countdown_active]}, {kObjAiMode, v[ai_mode]},
        {kObjScrape, v[scrape]},            {kObjStepMark, v[step_mark]},
        {kObjGearboxMode, v[gearbox_mode]}, {kObjShiftLatch, v[shift_latch]},
    };
    for (const auto& f : fields_u8) sb(car + uint32_t(f[0]), u(f[1]));
    for (uint32_t j = 0; j < 2; ++j) {
      sw(car + kObjLatForce + 4 * j, u(v[lat0 + j]));
      sw(car + kObjTractionForce + 4 * j, u(v[traction0 + j]));
      sw(car + kObjBrakingForce + 4 * j, u(v[braking0 + j]));
    }
    for (uint32_t w = 0; w < kWheels; ++w) {
      const uint32_t wheel = obj_wheel(car, w);
      sw(wheel + kWbContactWeight, u(v[contact_weight0 + w]));
      sh(wheel + kWbLoadScale, u(v[load_scale0 + w]));
      sb(wheel + kWbDragClass, u(v[drag_class0 + w]));
    }
    // The gear requests are in a record of their own, found by the car's index, so building the
    // car does not stand in for setting them.
    const uint32_t req = gear_request(0);
    sb(req + kGrReverseRequest, u(v[reverse_request]));
    sb(req + kGrClutchRequest, u(v[clutch_request]));
    sb(req + kGrShiftRequest, u(v[shift_request]));

    // the per-car loop's phase 4, then its phase 6
    guest_call_at(0x8005c088, {car});
    // The order matters: the first call leaves the load and grip weights, this one the side
    // speeds, cornering loads and travel angles, and the cornering and side-slip forces in the
    // body are made from these.
    guest_call_at(0x8005c4dc, {car});
    // Takes the first car and a count, unlike the two stages before it, which take one car.
    guest_call_at(0x8005dc38, {kCars, 1});

    // The order of these words is part of what the hash compares. The last four are halfwords and
    // enter without sign extension.
    const std::vector<uint32_t> out{
        lw(car + kObjVelocity),          lw(car + kObjVelocity + 4),      lw(car + kObjYawRate),
        lw(car + kObjSideAccel),         lw(car + kObjCorneringForce),    lw(car + kObjCorneringForce + 4),
        lw(car + kObjLatForce),          lw(car + kObjLatForce + 4),      lw(car + kObjForwardSpeed),
        lhu(car + kObjTravelAngle),      lhu(car + kObjTravelAngle + 2),  lhu(car + kObjCorneringLoad),
        lhu(car + kObjCorneringLoad + 2)};
    // Stops at the first case that differs. A hash cannot say which word is wrong, so the message
    // prints the drawn fields and the results for that case.
    ASSERT_EQ(output_hash(out), golden::kBodyHashes[n])
        << "case " << n << ": " << drawn_case(golden::kBodyFields, v, out);
  }
}

}  // namespace
