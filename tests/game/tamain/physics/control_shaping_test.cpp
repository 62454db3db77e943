// The player control shaping against the model of tests/game/tamain/physics/gen_percar.py:
// named edge cases and seeded frames of every input form, and a scripted
// 300-frame digital sequence whose state carries on in the car; the curve
// arguments and a few values worked by hand. Curves, gains and pedal rates
// are synthetic.
#include "control_shaping_test.routines.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race/control_record.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <vector>

namespace {

#include "tests/game/tamain/physics/percar_vectors.inc"

constexpr uint32_t kInput = 0x801f0000;
constexpr uint32_t kLimitPoints = 0x80120000, kResponsePoints = 0x80120100;
const uint32_t kCar = car_object(0);

TestCurve test_curve(const ModelCurve& c) {
  // The first n points of each array make the curve; the model's end flags become true for any
  // value but 0.
  return {{c.xs, c.xs + c.n}, {c.ys, c.ys + c.n}, c.low != 0, c.high != 0};
}

void put_car(const ShapeCar& c) {
  sw(kCar + kObjForwardSpeed, uint32_t(c.forward_speed));
  sh(kCar + kObjTravelAngle, uint32_t(c.travel));
  sh(kCar + kObjPeakGripAngle, uint32_t(c.peak));
  sh(kCar + kObjAngleTermB, uint32_t(c.term_b));
  sh(kCar + kObjSteerAngle, uint32_t(c.angle));
  sh(kCar + kObjSteerRate, uint32_t(c.rate));
  sh(kCar + kObjThrottleRequest, uint32_t(c.throttle));
  sh(kCar + kObjBrakeRequest, uint32_t(c.brake));
  sh(kCar + kObjExtraBrakeInput, uint32_t(c.extra));
  sh(kCar + kObjHoldTimer, c.hold);
  sh(kCar + kObjRpm, uint32_t(c.rpm));
  sh(kCar + kObjIdleRpm, c.idle);
  sh(kCar + kObjClutchEngageRpm, c.engage);
  sb(kCar + kObjHandbrakeDeclutch, c.declutch);
  sb(kCar + kObjCountdownActive, c.countdown);
  sb(kCar + kObjClutchState, c.clutch_state);
  sb(kCar + kObjAiMode, c.ai_mode);
  sh(kCar + kObjSteerLimitHigh, uint32_t(c.high));
  sh(kCar + kObjSteerLimitLow, uint32_t(c.low));
  // The case picks its limit curve by index, and its points replace the previous case's at the
  // same address, so no two limit curves exist at once.
  put_short_curve(kCar + kObjAngleLimitCurve, kLimitPoints, test_curve(kLimitCurves[c.curve]));
}

void put_input(const ShapeInput& d) {
  sh(kInput + kDiAnalogue, d.flags);
  sh(kInput + kDiSteer, uint32_t(d.steer));
  sh(kInput + kDiBrake, uint32_t(d.brake));
  sh(kInput + kDiThrottle, uint32_t(d.throttle));
  sb(kInput + kDiGear, uint32_t(d.shift));
  sb(kInput + kDiReverse, d.reverse);
  sb(kInput + kDiExtraBrake, d.extra);
}

// Car fields are read from car 0 whatever i is; i selects just the gear request block, as in run.
void expect_out(const ShapeOut& o, uint32_t i) {
  EXPECT_EQ(s16_at(kCar + kObjSteerLimitLow), o.low);
  EXPECT_EQ(s16_at(kCar + kObjSteerLimitHigh), o.high);
  EXPECT_EQ(s16_at(kCar + kObjSteerAngle), o.angle);
  EXPECT_EQ(s16_at(kCar + kObjSteerRate), o.rate);
  EXPECT_EQ(s16_at(kCar + kObjThrottleRequest), o.throttle);
  EXPECT_EQ(s16_at(kCar + kObjBrakeRequest), o.brake);
  EXPECT_EQ(s16_at(kCar + kObjExtraBrakeInput), o.extra);
  // Reverse and shift are compared as signed bytes, so 0xff reads as -1, while the clutch request
  // is compared as 0..255.
  EXPECT_EQ(int8_t(lbu(gear_request(i) + kGrReverseRequest)), o.reverse);
  EXPECT_EQ(lbu(gear_request(i) + kGrClutchRequest), o.clutch);
  EXPECT_EQ(int8_t(lbu(gear_request(i) + kGrShiftRequest)), o.shift);
}

class ControlShaping : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // The response curve, gains and pedal rates are global cells shared by the tests, unlike the
    // limit curve, which belongs to the car and is set by put_car.
    put_short_curve(kSteerResponseCurve, kResponsePoints, test_curve(kResponseCurve));
    put_s32(kSteerSpringGain, {kSpringGain, kDampingGain, kCentringGain});
    for (uint32_t k = 0; k < 12; ++k) sh(kPedalRates + 2 * k, kPedalRateCells[k]);
  }
  static void run(uint32_t i, int32_t step) {
    // The step is no argument of the routine: it travels through this scratch cell, so it must be
    // stored before the call. It counts in 65,536ths.
    sw(kDynamicsStep, uint32_t(step));
    guest_call(tamain_80065488, {kCar, kInput, gear_request(i), i});
  }
};

TEST_F(ControlShaping, EveryCaseAsTheModelGives) {
  for (const ShapeCase& c : kShapeCases) {
    SCOPED_TRACE(c.name);
    put_car(c.car);
    put_input(c.input);
    // Fills the three request bytes with 0x55, so one that the routine fails to write shows up as
    // 85 instead of a plausible 0.
    put_u8(gear_request(c.index), {0x55, 0x55, 0x55});
    run(c.index, c.step);
    expect_out(c.out, c.index);
  }
}

TEST_F(ControlShaping, AScriptedDigitalSequenceFrameByFrame) {
  // The car is set whole just once. Each frame then renews the fields that come from outside the
  // shaping, while steer angle, steer rate, throttle and brake carry over from the call before.
  put_car(kSequenceStart);
  int f = 0;
  for (const SequenceFrame& frame : kSequence) {
    SCOPED_TRACE(f++);
    sh(kCar + kObjHoldTimer, frame.car.hold);
    sw(kCar + kObjForwardSpeed, uint32_t(frame.car.forward_speed));
    sh(kCar + kObjTravelAngle, uint32_t(frame.car.travel));
    sh(kCar + kObjRpm, uint32_t(frame.car.rpm));
    sb(kCar + kObjClutchState, frame.car.clutch_state);
    sb(kCar + kObjHandbrakeDeclutch, frame.car.declutch);
    put_input(frame.input);
    run(0, 1092);
    expect_out(frame.out, 0);
    // Later frames build on this one's state, so after a first mismatch they would report the same
    // error again.
    if (HasFailure()) break;
  }
}

TEST_F(ControlShaping, TheLimitCurveIsReadAtTheScaledSpeedAndTheResponseAtTheInputSize) {
  // Both curve reads return 300 here, so the expected angle does not depend on the curves' points.
  StandIn curve(TA_SLOT(tamain_80067d10), 300);
  struct Case {
    int32_t speed;
    uint32_t argument;
  };
  // The argument is speed x 461 / 4,096, held to 0..32,767: 290,000 gives 32,639.2, cut to 32,639,
  // while 400,000 would give 45,019 and stops at 32,767.
  const Case cases[] = {{-5, 0}, {0, 0}, {4096, 461}, {290000, 32639}, {400000, 32767}};
  put_input({8 | 1, -1500, 0, 0, 0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    sw(kCar + kObjForwardSpeed, uint32_t(c.speed));
    run(0, 1092);
    // The log grows from case to case, so this run's calls are taken from its end: the limit curve
    // is read second to last and the response curve last.
    const auto& call = curve.calls()[curve.calls().size() - 2];
    EXPECT_EQ(call[0], kCar + kObjAngleLimitCurve);
    EXPECT_EQ(call[1], c.argument);
    EXPECT_EQ(curve.calls().back()[0], kSteerResponseCurve);
    EXPECT_EQ(curve.calls().back()[1], 1500u);
    // Limits +-300; the response 300 negated, on the low side:
    // 300 x -300 / 4,096 = -21.97.
    EXPECT_EQ(s16_at(kCar + kObjSteerAngle), -21);
  }
}

TEST_F(ControlShaping, ByHand) {
  put_car({50000, 0, 341, 500, 0, 0, 999, 999, 0, 0, 3000, 900, 2500, 0, 0, 1, 0, 1, 0, 0});
  // Curve 1 at 50,000 x 461 / 4,096 = 5,627, each product cut to whole
  // units: (212 + 1,215) x 4,096 / 14,000 = 417.5.
  for (auto [t, want] : {std::pair{0, 0}, {1, 512}, {4096, 4096}, {2048, 2304}}) {
    // The same value goes to brake and throttle, so one expected number checks both pedals.
    put_input({2 | 4, 0, int16_t(t), int16_t(t), 0, 0, 0});
    run(0, 1092);
    // Zero is a case apart and gives 0, not 512. From 1 on the offset counts: 1 gives 0 + 512,
    // 2,048 gives 1,792 + 512 = 2,304, and 4,096 gives 3,584 + 512, full scale again.
    EXPECT_EQ(s16_at(kCar + kObjThrottleRequest), want) << t;  // 7t/8 + 512
    EXPECT_EQ(s16_at(kCar + kObjBrakeRequest), want) << t;
  }
  // The limits come from the last run of the loop; 417.5 loses its fraction toward zero on both
  // sides, so the low limit is -417, not -418.
  EXPECT_EQ(s16_at(kCar + kObjSteerLimitHigh), 417);
  EXPECT_EQ(s16_at(kCar + kObjSteerLimitLow), -417);

  // Released from 30 moving back at 1,500: the spring, damper and centring
  // give a = -30 x 100 + 1,500 x 12 - 30 x 30 = 14,100, the rate
  // -1,500 + 14,100 x 1,092 / 65,536 = -1,266, the angle 30 - 21 = 9:
  // short of 0, so it moves on.
  sh(kCar + kObjSteerAngle, 30);
  sh(kCar + kObjSteerRate, uint32_t(-1500));
  // An empty input has no flags and no steer, which lets the wheel return by itself.
  put_input({});
  run(0, 1092);
  // Each product is cut before it is added: 234.9 becomes 234 for the rate, and 21.1 becomes 21
  // for the angle.
  EXPECT_EQ(s16_at(kCar + kObjSteerRate), -1266);
  EXPECT_EQ(s16_at(kCar + kObjSteerAngle), 9);
  // Next frame a = -900 + 15,192 - 270 = 14,022: rate -1,266 + 233 = -1,033,
  // angle 9 - 17 = -8: it passed 0, so it lands on exactly 0 at rest.
  run(0, 1092);
  // This frame starts from the angle 9 and rate -1,266 that the previous run left in the car, so
  // the two runs must stay in this order with no put_car between them.
  EXPECT_EQ(s16_at(kCar + kObjSteerAngle), 0);
  EXPECT_EQ(s16_at(kCar + kObjSteerRate), 0);
}

}  // namespace
