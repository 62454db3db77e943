// The passes after the dynamics end to end: the test builder's car, with the
// model's body and suspension, released above the open course and run
// through the simulation step on the run time, frame by frame against the
// model's drop (tests/game/tamain/physics/gen_body.py); then held there until it rests at
// its static deflection; a drop onto the ramp, whose ground plane the body
// takes up; and the wheels' spin angles as the car drawing hands them on.
//
// Real: the simulation step, the wheel ground passes with the course
// lookup on the parsed course, the body attitude pass with the suspension,
// body motion, bottoming, tyre effects and readouts, the angle routines, the
// rotation and the placement update. Standing in: the per-car loop (#77)
// gives the frame's time step and turns the velocity into the step vector
// without running the dynamics; the contact driver (#92) moves the car by
// that vector; the race start's vector update (#114) puts the wheel offsets
// from the body axes; the race order and progress do nothing for one car.
#include "body_e2e_test.routines.h"
#include "game/common/models/car_model.h"
#include "game/common/cars/fixed.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/car_builder.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/game/tamain/physics/body_kit.h"

#include <cstdlib>
#include <vector>

namespace {

#include "tests/game/tamain/physics/body_drop.inc"

using physics::mul12;
using physics::step_mul;

constexpr uint32_t kDropFrames = sizeof(kDropRows) / sizeof(kDropRows[0]);
// The open course's ramp: section 2, climbing 10 % along the course and
// 2.5 % across it; at its middle the road lies 320 up (physics units).
constexpr int32_t kRampY = kDropY + 5120 + 2560, kRampGround = 320;

class BodyEndToEnd : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    course_test::parse_course(course_test::kOpenCourse);
    sh(kCarCount, 1);
    sh(kStartTimer, 0);
    sh(kStartCount, 0);  // the race is on: contact runs, the suspension runs
    sw(kStepRate, kDropFrameRate);
    sw(kFrameStep, 2);
    sb(kRaceKind, 6);  // no race-kind pass
    sb(kFollowYawIndex, 0);
    for (uint32_t j = 0; j < 2; ++j) {
      sw(kFollowYawStiffness + 4 * j, uint32_t(kFollowStiffness[j]));
      sw(kFollowYawDamping + 4 * j, uint32_t(kFollowDamping[j]));
    }
    for (uint32_t k = 0; k < 16; ++k) sh(kBumpStrength + 2 * k, 0);  // the model's smooth surfaces

    car_ = build_car(0, CarSetup{}, 3);
    const DropBody& b = kDropBody;
    sh(car_ + kObjFrontAxleArm, uint32_t(b.front_axle_arm));
    sh(car_ + kObjRearAxleArm, uint32_t(b.rear_axle_arm));
    sh(car_ + kObjWheelbase, uint32_t(b.wheelbase));
    sh(car_ + kObjTrackWidth, uint32_t(b.track_width));
    sh(car_ + kObjCgFraction, uint32_t(b.cg_fraction));
    sh(car_ + kObjFrontHalfTrack, uint32_t(b.front_half_track));
    sh(car_ + kObjRearHalfTrack, uint32_t(b.rear_half_track));
    sh(car_ + kObjRollTransferGain, uint32_t(b.roll_transfer_gain));
    sh(car_ + kObjPitchTransferGain, uint32_t(b.pitch_transfer_gain));
    sw(car_ + kObjHeaveGain, uint32_t(b.heave_gain));
    for (uint32_t j = 0; j < 2; ++j) {
      sw(car_ + kObjPitchGain + 4 * j, uint32_t(b.pitch_gain[j]));
      sw(car_ + kObjRollGain + 4 * j, uint32_t(b.roll_gain[j]));
      put_suspension(car_ + kObjSuspension + kAxleSuspensionSize * j,
                     [j](uint32_t k) { return kDropSusp[j].v[k]; });
    }
    for (uint32_t w = 0; w < kWheels; ++w)
      sh(obj_wheel(car_, w) + kWbSuspExtension, uint32_t(kDropSusp[w / 2].v[1]));  // hanging
    for (uint32_t row : {kObjAxisLong, kObjGroundAxisLong}) {
      put_s16(car_ + row, {0, 4096, 0});  // along the course
      put_s16(car_ + row + kObjAxisStride, {4096, 0, 0});
      put_s16(car_ + row + 2 * kObjAxisStride, {0, 0, 4096});
    }
    place(kDropY, 0, kDropSection);
  }

  // The car at rest kDropHeight above its ride height over ground at
  // height g.
  void place(int32_t y, int32_t g, int32_t section) const {
    put_s32(car_ + kObjPosition, {kDropX, y, g + kRideHeight + kDropHeight});
    put_s32(car_ + kObjGroundPoint, {kDropX, y, g});
    sw(car_ + kObjSectionIndex, uint32_t(section));
  }

  static void frame() {
    guest_call_at(0x80052c10);
    run_vblanks(1);
  }

  uint32_t wheel(uint32_t w) const { return obj_wheel(car_, w); }
  uint32_t contact_bits() const {
    uint32_t m = 0;
    for (uint32_t w = 0; w < kWheels; ++w) m |= lbu(wheel(w) + kWbContact) << w;
    return m;
  }

  uint32_t car_ = 0;

  // The per-car loop: the time step of a frame at the pace and its step
  // vector from the velocity (the dynamics are not run).
  StandIn loop_{TA_SLOT(tamain_80052174), [](CPU* cpu) {
                  for (uint32_t i = 0; i < cpu->a1(); ++i) {
                    const uint32_t car = kCars + kCarSize * i + kCarObject;
                    sw(car + kObjStepTime, uint32_t(kDropPaceStep));
                    sw(car + kObjStepInverse, uint32_t(kDropFrameRate << 12));
                    sw(kDynamicsStep, uint32_t(kDropPaceStep));
                    for (uint32_t k = 0; k < 3; ++k)
                      sw(step_vector(i) + 4 * k, uint32_t(step_mul(kDropPaceStep, s32_at(car + kObjVelocity + 4 * k))));
                    sw(step_vector(i) + 12, uint32_t(step_mul(kDropPaceStep, s32_at(car + kObjYawRate))));
                  }
                }};
  // The contact driver: each car moved by its step.
  StandIn contact_{TA_SLOT(tamain_80067330), [](CPU* cpu) {
                     for (uint32_t i = 0; i < cpu->a1(); ++i) {
                       const uint32_t car = kCars + kCarSize * i + kCarObject;
                       for (uint32_t k = 0; k < 3; ++k)
                         sw(car + kObjPosition + 4 * k, lw(car + kObjPosition + 4 * k) + lw(step_vector(i) + 4 * k));
                       sh(car + kObjBodyYaw, lhu(car + kObjBodyYaw) + lw(step_vector(i) + 12));
                     }
                   }};
  // The race start's vector update: the wheel offsets along the ground axes
  // and the mount heights, from the body's long and lateral axes.
  StandIn vectors_{TA_SLOT(tamain_8005f504), [](CPU* cpu) {
                     const uint32_t car = cpu->a0();
                     const int32_t F = s16_at(car + kObjFrontAxleArm), B = s16_at(car + kObjRearAxleArm);
                     const int32_t TF = s16_at(car + kObjFrontHalfTrack), TB = s16_at(car + kObjRearHalfTrack);
                     const uint32_t field[3] = {kWbGroundOffsetA, kWbGroundOffsetB, kWbHeightOffset};
                     for (uint32_t k = 0; k < 3; ++k) {
                       const int32_t r0 = s16_at(car + kObjAxisLong + 2 * k), r1 = s16_at(car + kObjAxisLat + 2 * k);
                       const int32_t v[4] = {mul12(r0, F) - mul12(r1, TF), mul12(r0, F) + mul12(r1, TF),
                                             -mul12(r0, B) - mul12(r1, TB), mul12(r1, TB) - mul12(r0, B)};
                       for (uint32_t w = 0; w < kWheels; ++w) sh(obj_wheel(car, w) + field[k], uint32_t(v[w]));
                     }
                   }};
  StandIn order_{TA_SLOT(tamain_80065348)}, progress_{TA_SLOT(tamain_80057d80)};
};

TEST_F(BodyEndToEnd, TheDropFrameByFrameAsTheModelHasIt) {
  for (uint32_t f = 0; f < kDropFrames; ++f) {
    frame();
    const DropRow& r = kDropRows[f];
    SCOPED_TRACE(testing::Message() << "frame " << f + 1);
    ASSERT_EQ(s32_at(car_ + kObjPosition + 8), r.height);
    ASSERT_EQ(s32_at(car_ + kObjVelocity + 8), r.vz);
    ASSERT_EQ(s16_at(car_ + kObjBodyPitch), r.pitch);
    ASSERT_EQ(s16_at(car_ + kObjBodyRoll), r.roll);
    ASSERT_EQ(lbu(car_ + kObjAirborne), r.airborne);
    ASSERT_EQ(lbu(car_ + kObjBottomMask), r.bottom_mask);
    ASSERT_EQ(contact_bits(), r.contact);
    for (uint32_t w = 0; w < kWheels; ++w) {
      SCOPED_TRACE(w);
      ASSERT_EQ(s16_at(wheel(w) + kWbSuspExtension), r.extension[w]);
      ASSERT_EQ(s32_at(wheel(w) + kWbContactWeight), r.contact_weight[w]);
      ASSERT_EQ(s32_at(wheel(w) + kWbGroundHeight), r.ground_height[w]);
    }
    ASSERT_EQ(s32_at(car_ + kObjSectionIndex), r.section);
  }
  EXPECT_EQ(loop_.calls().size(), kDropFrames);
  EXPECT_EQ(contact_.calls().size(), kDropFrames);
  EXPECT_EQ(vectors_.calls().size(), kDropFrames);
}

TEST_F(BodyEndToEnd, TheCarComesToRestOnItsStaticDeflection) {
  bool landed = false;
  for (int f = 1; f <= 300; ++f) {
    frame();
    if (contact_bits() == 0xF) landed = true;
    if (landed) {
      ASSERT_EQ(lbu(car_ + kObjAirborne), 0u) << "frame " << f;  // it never bounces clear again
    }
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(contact_bits(), 0xFu);
  EXPECT_LE(std::abs(s32_at(car_ + kObjVelocity + 8)), 50);
  EXPECT_LE(std::abs(s32_at(car_ + kObjPosition + 8) - kRideHeight), 5);
  for (uint32_t w = 0; w < kWheels; ++w) {
    SCOPED_TRACE(w);
    EXPECT_LE(std::abs(s16_at(wheel(w) + kWbSuspExtension) - kStaticDeflection), 5);
    EXPECT_EQ(s32_at(wheel(w) + kWbGroundHeight), 0);
  }
  // a symmetric car on level ground neither pitches nor rolls
  EXPECT_EQ(s16_at(car_ + kObjBodyPitch), 0);
  EXPECT_EQ(s16_at(car_ + kObjBodyRoll), 0);
  EXPECT_EQ(s16_at(car_ + kObjGroundPitch), 0);
  EXPECT_EQ(s16_at(car_ + kObjGroundRoll), 0);
  EXPECT_EQ(s32_at(car_ + kObjVelocity), 0);
  EXPECT_EQ(s32_at(car_ + kObjVelocity + 4), 0);
}

TEST_F(BodyEndToEnd, OnTheRampTheGroundPlaneTakesTheSlope) {
  place(kRampY, kRampGround, 2);
  std::vector<int32_t> vy;
  for (int f = 1; f <= 15; ++f) {
    frame();
    vy.push_back(s32_at(car_ + kObjVelocity + 4));
    SCOPED_TRACE(testing::Message() << "frame " << f);
    if (f < 4) continue;
    // the wheels' ground 400 higher in front over the wheelbase of 4,000
    // and 60 higher on the right over the track of 2,400, once the
    // smoothing has come up to it: atan 0.1 and atan 0.025 in 4,096ths
    // (the roll's ratio 60 x 4,096 / 2,400 = 102, atan(102 / 4,096) x
    // 4,096 / 2 pi = 16.2: 16, to the left, a small negative angle)
    EXPECT_NEAR(s16_at(car_ + kObjGroundPitch), 65, 1);
    EXPECT_EQ(s16_at(car_ + kObjGroundRoll), -16);
    // the ramp's height under the car as it slides, the smoothing a little behind
    const int32_t under = kRampGround + (s32_at(car_ + kObjPosition + 4) - kRampY) / 10;
    EXPECT_NEAR(s32_at(car_ + kObjGroundPoint + 8), under, 8);
    EXPECT_NEAR(s32_at(wheel(0) + kWbGroundHeight) - s32_at(wheel(2) + kWbGroundHeight), 400, 8);
    EXPECT_NEAR(s32_at(wheel(1) + kWbGroundHeight) - s32_at(wheel(0) + kWbGroundHeight), 60, 2);
    EXPECT_EQ(s32_at(car_ + kObjSectionIndex), 2);
    // the ground's up axis leans back and to the left
    EXPECT_LT(s16_at(car_ + kObjGroundAxisUp + 2), 0);
    EXPECT_LT(s16_at(car_ + kObjGroundAxisUp), 0);
  }
  // The highest wheel, front right, touched first, in frame 3; all four by
  // frame 6. Sprung along the tilted body, the car then pitches up and
  // rolls to the right towards the slope, and slides back down it (no
  // tyre forces stand against it here).
  EXPECT_EQ(contact_bits(), 0xFu);
  EXPECT_NEAR(s16_at(car_ + kObjBodyPitch), 65, 10);
  EXPECT_NEAR(s16_at(car_ + kObjBodyRoll), -17, 8);
  for (size_t k = 4; k < vy.size(); ++k) EXPECT_LT(vy[k], vy[k - 1]) << "frame " << k + 1;
  EXPECT_LT(s32_at(car_ + kObjForwardSpeed), -2000);
}

// The car drawing as the race scene runs it, after the car has rolled back
// down the ramp: each wheel's spin as the readouts left it, the odd wheels'
// negated, goes to the wheel's rotation.
TEST_F(BodyEndToEnd, TheDrawingTurnsEachWheelByItsSpin) {
  place(kRampY, kRampGround, 2);
  for (int f = 1; f <= 30; ++f) frame();
  const uint32_t record = kCars;
  int16_t spin[4];
  for (uint32_t w = 0; w < kWheels; ++w) spin[w] = int16_t(lh(record + kCarWheelSpin + kCarWheelSpinStep * w));
  // both axles free: they roll with the car, each on its own radius
  EXPECT_NE(spin[0], 0);
  EXPECT_NE(spin[2], 0);
  EXPECT_NE(spin[0], spin[2]);
  EXPECT_EQ(spin[0], spin[1]);
  EXPECT_EQ(spin[2], spin[3]);

  constexpr uint32_t kWork = 0x80160000, kCamera = 0x80161000, kModel = 0x80162000;
  for (uint32_t at = 0; at < 0x1000; at += 4) sw(kWork + at, 0);
  sw(kWork + kPwCamera, kCamera);
  sw(kCamera + kCamRatio, 4096);
  for (uint32_t k = 0; k < 3; ++k) sw(kWork + kPwEye + 4 * k, lw(record + kCarPlacement + 4 * k));  // up close
  sw(record + kCarModel, kModel);
  StandIn level(TA_SLOT(tamain_8006cb7c), 2);  // the body drawn, at a level without a second pass
  StandIn rotation(TA_SLOT(tamain_8006b114));
  StandIn width(TA_SLOT(tamain_8006d1c0)), offset(TA_SLOT(tamain_8006d22c)), draw(TA_SLOT(tamain_8006d2a4));
  guest_call(tamain_800219ac, {kWork, record, 0});
  ASSERT_EQ(rotation.calls().size(), 4u);
  for (uint32_t w = 0; w < kWheels; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(rotation.calls()[w][0], kWork + kPwWheelRot);
    EXPECT_EQ(int32_t(rotation.calls()[w][3]), w & 1 ? -spin[w] : spin[w]);
  }
}

}  // namespace
