// The short and the long curve lookups on hand-worked curves: the cut to
// whole 4.12 units, points hit exactly, the two search phases, clamping and
// extrapolation, the short form's 16-bit argument, and a zero span at an
// end. Every case runs on both forms where the forms agree.
#include "curve_eval_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

constexpr uint32_t kHeader = 0x80100000, kPoints = 0x80100100;

enum class Form { kShort, kLong };

int32_t evaluate(Form form, const TestCurve& c, int32_t x) {
  if (form == Form::kShort) {
    put_short_curve(kHeader, kPoints, c);
    return int32_t(guest_call(tamain_80067d10, {kHeader, uint32_t(x)}).v0);
  }
  put_long_curve(kHeader, kPoints, c);
  return int32_t(guest_call(tamain_80058bfc, {kHeader, uint32_t(x)}).v0);
}

class CurveEval : public PhysicsTest, public ::testing::WithParamInterface<Form> {};

struct Case {
  const char* what;
  TestCurve curve;
  int32_t x, y;
};

const TestCurve kRamp = {{0, 4096}, {0, 4096}, true, true};
// Nine points: the binary phase's first middle is point 4.
const TestCurve kNine = {{-4000, -3000, -1000, 0, 500, 1200, 2000, 3500, 4000},
                         {7, -300, 900, 4096, -2048, 100, 3333, -1, 12},
                         true,
                         true};

TEST_P(CurveEval, HandWorkedCases) {
  const Case cases[] = {
      {"500 / 4,096 cuts to 0 before the division", {{0, 10}, {0, 100}}, 5, 0},
      {"the ramp's middle", {{0, 4096}, {0, 4096}}, 2048, 2048},
      {"slope 2 a quarter along", {{0, 4096}, {0, 8192}}, 1024, 2048},
      // 8,192 x 3 / 4,096 = 6 whole units; 6 x 4,096 / 8 = 3,072
      {"whole units divide exactly", {{0, 8}, {0, 8192}}, 3, 3072},
      {"below the start, clamped", {{-10, 10, 30}, {5, 6, 7}}, -11, 5},
      {"above the end, clamped", {{-10, 10, 30}, {5, 6, 7}}, 31, 7},
      {"far below, clamped", {{-10, 10, 30}, {5, 6, 7}}, -30000, 5},
      {"ramp extrapolated up", kRamp, 8192, 8192},
      {"ramp extrapolated down", kRamp, -4096, -4096},
      {"one point, clamped both ways", {{100}, {-42}}, -5000, -42},
      {"one point at its x", {{100}, {-42}}, 100, -42},
      {"one point above", {{100}, {-42}}, 5000, -42},
      // (1,000 - 200) x (4,096 - 0) / 4,096 = 800; 0 + 800 x 4,096 / 1,000 = 3,276
      {"inside the first segment", {{200, 1200, 3000}, {0, 4096, 0}}, 1000, 3276},
      // 4,096 x 1,000 / 4,096 + (3,000 - 2,200) x 0 = 1,000; x 4,096 / 1,800 = 2,275
      {"inside the last segment", {{200, 1200, 3000}, {0, 0, 4096}}, 2200, 2275},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(GetParam(), c.curve, c.x), c.y) << c.what;
}

TEST_P(CurveEval, APointsOwnXGivesItsYAtBothEndsAndInside) {
  for (size_t k = 0; k < kNine.xs.size(); ++k)
    EXPECT_EQ(evaluate(GetParam(), kNine, kNine.xs[k]), kNine.ys[k]) << "point " << k;
  TestCurve clamped = kNine;
  clamped.extend_low = clamped.extend_high = false;
  EXPECT_EQ(evaluate(GetParam(), clamped, -4000), 7);
  EXPECT_EQ(evaluate(GetParam(), clamped, 4000), 12);
}

// Curves whose second x is out of order show which search ran: from point
// 0 the first x above 150 is point 1's; a bisection of five points starts
// again from its middle, point 2.
TEST_P(CurveEval, FourPointsSearchLinearlyAndFiveBisectOnceFromTheMiddle) {
  const TestCurve four = {{0, 300, 100, 400}, {0, 600, 0, 0}};
  // segment 0-1: 4,096 x (600 x 150 / 4,096 = 21) / 300 = 286
  EXPECT_EQ(evaluate(GetParam(), four, 150), 286);
  const TestCurve five = {{0, 300, 100, 200, 400}, {0, 600, 1000, 2000, 0}};
  // segment 2-3: 4,096 x (2,000 x 50 / 4,096 = 24, + 50 x 1,000 / 4,096 = 12) / 100 = 1,474
  EXPECT_EQ(evaluate(GetParam(), five, 150), 1474);
  // the middle point met by the bisection itself
  EXPECT_EQ(evaluate(GetParam(), five, 100), 1000);
}

INSTANTIATE_TEST_SUITE_P(BothForms, CurveEval, ::testing::Values(Form::kShort, Form::kLong),
                         [](const auto& info) {
                           return info.param == Form::kShort ? "Short" : "Long";
                         });

class ShortCurveEval : public PhysicsTest {};

TEST_F(ShortCurveEval, OnlyTheArgumentsLowSixteenBitsCountSigned) {
  const TestCurve line = {{-4096, 4096}, {-4096, 4096}};
  put_short_curve(kHeader, kPoints, line);
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 100}).v0), 100);
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 65636}).v0), 100);
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 0xFFFF}).v0), -1);
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 0xABCD0000u + 0xFFFF}).v0), -1);
}

TEST_F(ShortCurveEval, TheValueIsCutToSixteenBitsAndSignExtended) {
  // extrapolated a whole segment on: 8,192 x 20,000 / 4,096 = 40,000 units,
  // x 4,096 / 4,096 = 40,000, which wraps to -25,536
  const TestCurve steep = {{0, 4096}, {0, 20000}, false, true};
  put_short_curve(kHeader, kPoints, steep);
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 8192}).v0), 40000 - 65536);
}

// Equal x values at an end divide by zero: the processor's quotient, -1 for
// a non-negative dividend and 1 for a negative one, and the trap's line.
TEST_F(ShortCurveEval, AZeroSpanAtAnEndGivesTheProcessorsQuotientAndOneTrapLine) {
  const std::string trap = "break at 80067d10 (ignored)";
  int before = log_lines_with(trap);
  // whole((0 - 10) x (0 - 4,096)) = 40,960 / 0 = -1; 4,096 - 1
  put_short_curve(kHeader, kPoints, {{10, 10, 20}, {0, 4096, 8000}, true, false});
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 0}).v0), 4095);
  EXPECT_EQ(log_lines_with(trap), before + 1);
  // whole((30 - 10) x (4,096 - 0)) = 81,920 / 0 = -1 at the high end too
  put_short_curve(kHeader, kPoints, {{0, 10, 10}, {5, 0, 4096}, false, true});
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 30}).v0), -1);
  // a negative dividend: whole((0 - 10) x 4,096) / 0 = 1
  put_short_curve(kHeader, kPoints, {{10, 10, 20}, {4096, 0, 0}, true, false});
  EXPECT_EQ(int32_t(guest_call(tamain_80067d10, {kHeader, 0}).v0), 1);
  EXPECT_EQ(log_lines_with(trap), before + 3);
}

class LongCurveEval : public PhysicsTest {};

// The long form's products and quotients are 64-bit: no wrap where the
// short form's 32-bit product would.
TEST_F(LongCurveEval, LargePointsKeepTheirWholeProducts) {
  // (x - X0) x (Y1 - Y0) = 500,000 x 1,000,000 = 5 x 10^11; / 4,096 = 122,070,312;
  // x 4,096 / 1,000,000 = 499,999
  put_long_curve(kHeader, kPoints, {{0, 1000000}, {0, 1000000}});
  EXPECT_EQ(int32_t(guest_call(tamain_80058bfc, {kHeader, 500000}).v0), 499999);
  // At 0 the two weighted halves, each 2 x 10^9 squared / 4,096 on 64 bits,
  // cancel in the 32-bit sum; the span, 4 x 10^9, wraps but divides 0.
  put_long_curve(kHeader, kPoints, {{-2000000000, 2000000000}, {-2000000000, 2000000000}});
  EXPECT_EQ(int32_t(guest_call(tamain_80058bfc, {kHeader, 0}).v0), 0);
  EXPECT_EQ(int32_t(guest_call(tamain_80058bfc, {kHeader, 2000000000}).v0), 2000000000);
}

// Equal x values at an end: the 64-bit division prints its diagnostic and
// answers 0, so the value is the anchoring point's y; nothing traps.
TEST_F(LongCurveEval, AZeroSpanAtAnEndGivesTheAnchorsYAfterTheDivisionsPrint) {
  StandIn print(TA_SLOT(tamain_8008b840));
  const std::string trap = "break at";
  int before = log_lines_with(trap);
  put_long_curve(kHeader, kPoints, {{10, 10, 20}, {0, 4096, 8000}, true, false});
  EXPECT_EQ(int32_t(guest_call(tamain_80058bfc, {kHeader, 0}).v0), 4096);
  put_long_curve(kHeader, kPoints, {{0, 10, 10}, {5, 0, 4096}, false, true});
  EXPECT_EQ(int32_t(guest_call(tamain_80058bfc, {kHeader, 30}).v0), 0);
  EXPECT_EQ(print.calls().size(), 2u);
  EXPECT_EQ(log_lines_with(trap), before);
}

TEST_F(LongCurveEval, CallsItsExecutablesDivision) {
  StandIn div(TA_SLOT(tamain_8001e4a8), 777);
  put_long_curve(kHeader, kPoints, {{0, 4096}, {0, 8192}});
  EXPECT_EQ(int32_t(guest_call(tamain_80058bfc, {kHeader, 1024}).v0), 777);
  ASSERT_EQ(div.calls().size(), 1u);
  // m = 8,192 x 1,024 / 4,096 + 0 = 2,048, handed on as 2,048 x 4,096 over 4,096
  EXPECT_EQ(div.calls()[0][0], 2048u * 4096);
  EXPECT_EQ(div.calls()[0][1], 0u);
  EXPECT_EQ(div.calls()[0][2], 4096u);
  EXPECT_EQ(div.calls()[0][3], 0u);
}

}  // namespace
