// The dynamics' tuning bytes into their parameter cells and the rolling-drag
// curve (synthetic bytes at the image's addresses).
#include "tuning_test.routines.h"
#include "game/common/cars/curve.h"
#include "game/tamain/physics/dynamics_data.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

using Tuning = PhysicsTest;

// Seeds the tuning bytes that tamain_80058f60 turns into parameter cells, where 4,096 stands for
// one; each test then runs that routine and checks the cells or the curve record it fills. A test
// that varies a byte must do so after this call, which would overwrite it. The third scale byte
// sets three drag points, so the 9s are filler that must not reach the cells.
void put_tuning() {
  put_u8(kTuneScale, {10, 5, 3});
  put_u8(kTuneDragXs, {1, 10, 20, 9, 9, 9, 9, 9});
  put_u8(kTuneDragYs, {250, 125, 1, 9, 9, 9, 9, 9});
  put_u8(kTuneTableA, {100, 1, 0, 255, 2, 3, 4, 5});
  put_u8(kTuneTableB, {50, 25, 10, 1, 0, 99, 100, 200});
  put_u8(kTuneDragFactors, {255, 10, 0, 1, 5, 15, 20, 30});
  put_u8(kTuneCells, {50, 5, 25, 99, 1, 2, 3});
}

TEST_F(Tuning, TheBytesBecomeTheirCells) {
  put_tuning();
  // Markers in the slots past the third point show that the routine writes only as many points as
  // the count gives.
  for (uint32_t k = 3; k < 8; ++k) {
    sw(kParamDragXs + 4 * k, 0xAAAA);
    sw(kParamDragYs + 4 * k, 0xBBBB);
  }
  // Both flags start at 1 so that the zeros expected below prove a write.
  sb(kRollingDragCurve + kCurveExtendLow, 1);
  sb(kRollingDragCurve + kCurveExtendHigh, 1);
  guest_call(tamain_80058f60);
  EXPECT_EQ(s32_at(kParamScale), 4096);  // 10 x 4,096 / 10
  EXPECT_EQ(s32_at(kParamRatio), 2048);  // 5 x 4,096 / 10
  EXPECT_EQ(s32_at(kParamDragPoints), 3);
  // Each x byte counts 2,276: 10 gives 22,760. Each y byte is a thousandth of 4,096, cut down: 1
  // gives 4.
  const int32_t xs[8] = {2276, 22760, 45520, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
  const int32_t ys[8] = {1024, 512, 4, 0xBBBB, 0xBBBB, 0xBBBB, 0xBBBB, 0xBBBB};  // 4.096
  for (uint32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(s32_at(kParamDragXs + 4 * k), xs[k]) << k;
    EXPECT_EQ(s32_at(kParamDragYs + 4 * k), ys[k]) << k;
  }
  // Hundredths of 4,096 with the fraction dropped: 255 gives 10,444.8, stored as 10,444.
  const int16_t a[8] = {4096, 40, 0, 10444, 81, 122, 163, 204};
  const int16_t b[8] = {2048, 1024, 409, 40, 0, 4055, 4096, 8192};
  // Tenths here, in 32-bit cells: 255 gives 104,448, too large for the 16-bit cells of the two
  // tables.
  const int32_t drag[8] = {104448, 4096, 0, 409, 2048, 6144, 8192, 12288};
  for (uint32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(s16_at(kParamTableA + 2 * k), a[k]) << k;
    EXPECT_EQ(s16_at(kParamTableB + 2 * k), b[k]) << k;
    EXPECT_EQ(s32_at(kParamDragFactors + 4 * k), drag[k]) << k;
  }
  EXPECT_EQ(s32_at(kParamCellA), 2048);  // 50 hundredths
  EXPECT_EQ(s32_at(kParamCellB), 2048);  // 5 tenths
  EXPECT_EQ(s32_at(kParamCellC), 1024);
  EXPECT_EQ(s32_at(kParamCellD), 4055);  // 4,055.04
  EXPECT_EQ(s32_at(kParamWhole), 4096);
  EXPECT_EQ(s32_at(kParamWhole + 4), 8192);
  EXPECT_EQ(s32_at(kParamWhole + 8), 12288);
  EXPECT_EQ(lhu(kRollingDragCurve + kCurveCount), 3u);
  EXPECT_EQ(lbu(kRollingDragCurve + kCurveExtendLow), 0u);
  EXPECT_EQ(lbu(kRollingDragCurve + kCurveExtendHigh), 0u);
  // The curve holds the addresses of the point cells, so it reads whatever they contain.
  EXPECT_EQ(lw(kRollingDragCurve + kCurveXs), kParamDragXs);
  EXPECT_EQ(lw(kRollingDragCurve + kCurveYs), kParamDragYs);
}

TEST_F(Tuning, TheDragCurveReadsAsALongCurve) {
  put_tuning();
  guest_call(tamain_80058f60);
  // Speeds outside the points hold the end values. 12,518 lies midway between the first two
  // points, where exact arithmetic gives 768 but the integer routine gives 767.
  const struct {
    int32_t speed, drag;
  } cases[] = {{0, 1024}, {2276, 1024}, {12518, 767}, {22760, 512}, {45520, 4}, {90000, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(int32_t(guest_call(tamain_80058bfc, {kRollingDragCurve, uint32_t(c.speed)}).v0), c.drag)
        << c.speed;
}

TEST_F(Tuning, AZeroScaleGivesZeroInBothItsCells) {
  put_tuning();
  sb(kTuneScale, 0);
  // Nonzero markers tell a written zero from a skipped cell; the ratio's own byte is still 5.
  sw(kParamScale, 0xBAD);
  sw(kParamRatio, 0xBAD);
  guest_call(tamain_80058f60);
  EXPECT_EQ(s32_at(kParamScale), 0);
  EXPECT_EQ(s32_at(kParamRatio), 0);
}

TEST_F(Tuning, NoPointsLeaveThePointCellsAndMakeAnEmptyCurve) {
  put_tuning();
  sb(kTuneDragPoints, 0);
  for (uint32_t k = 0; k < 8; ++k) {
    sw(kParamDragXs + 4 * k, 0xAAAA);
    sw(kParamDragYs + 4 * k, 0xBBBB);
  }
  // A stale count of 5 must be overwritten with 0, even though no point is converted.
  sh(kRollingDragCurve + kCurveCount, 5);
  guest_call(tamain_80058f60);
  for (uint32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(lw(kParamDragXs + 4 * k), 0xAAAAu);
    EXPECT_EQ(lw(kParamDragYs + 4 * k), 0xBBBBu);
  }
  EXPECT_EQ(lhu(kRollingDragCurve + kCurveCount), 0u);
}

}  // namespace
