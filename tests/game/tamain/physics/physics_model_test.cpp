// The physics routines against the independent model's goldens
// (tests/game/tamain/physics/gen_physics.py): seeded random well-formed curves of 1 to 16
// points with both flags, arguments across and beyond their ends, angles and
// scalars. The routines are reached only from the physics stages, so each is
// called at its address with tamain resident, as the stages reach it.
#include "game/common/cars/fixed.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

namespace golden {
#include "tests/game/tamain/physics/physics_vectors.inc"
}

constexpr uint32_t kHeader = 0x80100000, kPoints = 0x80100100;
constexpr uint32_t kShortCurve = 0x80067d10, kLongCurve = 0x80058bfc;
constexpr uint32_t kWrap = 0x8005f194, kDifference = 0x8005f1d0;
constexpr uint32_t kAngleValue = 0x8005bdfc, kScalarValue = 0x8005be94;

TestCurve curve_of(const golden::CurveVector& v) {
  TestCurve c;
  c.xs.assign(v.xs, v.xs + v.n);
  c.ys.assign(v.ys, v.ys + v.n);
  c.extend_low = v.low != 0;
  c.extend_high = v.high != 0;
  return c;
}

// Runs the cases of a curve table through the routine at `routine`, each
// curve written once, as a short or a long curve.
template <size_t NC, size_t NK>
void run_curve_cases(const golden::CurveVector (&curves)[NC], const golden::CurveCase (&cases)[NK],
                     uint32_t routine, bool long_form) {
  int written = -1;
  for (const golden::CurveCase& k : cases) {
    if (k.curve != written) {
      written = k.curve;
      if (long_form)
        put_long_curve(kHeader, kPoints, curve_of(curves[k.curve]));
      else
        put_short_curve(kHeader, kPoints, curve_of(curves[k.curve]));
    }
    ASSERT_EQ(int32_t(guest_call_at(routine, {kHeader, uint32_t(k.x)}).v0), k.y)
        << "curve " << k.curve << " at " << k.x;
  }
}

using PhysicsModel = PhysicsTest;

TEST_F(PhysicsModel, FixedPointForms) {
  for (const auto& c : golden::kFixedCases) {
    EXPECT_EQ(physics::mul12(c.a, c.b), c.mul12) << c.a << " x " << c.b;
    EXPECT_EQ(physics::mul12_wide(c.a, c.b), c.mul12_wide) << c.a << " x " << c.b;
    EXPECT_EQ(physics::step_mul(c.a, c.b), c.step) << c.a << " x " << c.b;
  }
}

TEST_F(PhysicsModel, ShortCurves) {
  run_curve_cases(golden::kShortCurves, golden::kShortCases, kShortCurve, false);
}

TEST_F(PhysicsModel, LongCurves) {
  run_curve_cases(golden::kLongCurves, golden::kLongCases, kLongCurve, true);
}

TEST_F(PhysicsModel, AngleWrapAndDifference) {
  for (const auto& c : golden::kWrapCases)
    ASSERT_EQ(int32_t(guest_call_at(kWrap, {uint32_t(c.a)}).v0), c.wrapped) << c.a;
  for (const auto& c : golden::kDifferenceCases)
    ASSERT_EQ(int32_t(guest_call_at(kDifference, {uint32_t(c.a), uint32_t(c.b)}).v0), c.d)
        << c.a << " - " << c.b;
}

TEST_F(PhysicsModel, SignedCurveValues) {
  run_curve_cases(golden::kAngleCurves, golden::kAngleCases, kAngleValue, false);
  run_curve_cases(golden::kScalarCurves, golden::kScalarCases, kScalarValue, false);
}

}  // namespace
