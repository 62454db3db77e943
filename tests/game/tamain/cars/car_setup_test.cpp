// The car set-up on hand-worked blocks: the chassis, heights and masses,
// the tuning curves and their cleared bytes, the clamped counts, the
// chassis terms, the suspension records and their static state. Each
// expected value is worked out from the set-up's rules in its comment.
#include "car_setup_test.routines.h"
#include "tests/game/tamain/cars/setup_kit.h"

namespace {

using CarSetup = CarSetupTest;

// --- Chassis ---------------------------------------------------------------

TEST_F(CarSetup, DriverKindFourGivesTheFixedBodyWhateverTheBlockHolds) {
  for (uint32_t at : {kCarParamFrontLength, kCarParamRearLength, kCarParamWidth, kCarParamHeight,
                      kCarParamWheelbase, kCarParamFrontTrack, kCarParamRearTrack})
    block_s16(at, 0x7777);
  block_u8(kCarParamFrontWeight, 99);
  run_setup(kDriverKindFixed);
  const struct {
    uint32_t at;
    bool wide;
    int32_t v;
  } fixed[] = {
      {kObjBodyFront, true, 40960},       {kObjBodyRear, true, 40960},
      {kObjWheelbase, false, 16384},      {kObjRearAxleArm, false, 8192},
      {kObjFrontAxleArm, false, 8192},    {kObjFrontWeightShare, false, 2048},
      {kObjCgFraction, false, 2048},      {kObjBodyWidth, false, 14745},
      {kObjFrontHalfTrack, false, 7372},  {kObjRearHalfTrack, false, 7372},
      {kObjTrackWidth, false, 14744},     {kObjPlacementOffset, true, 0},
      {kObjBodyHeight, false, 8192},
  };
  for (const auto& f : fixed) EXPECT_EQ(f.wide ? obj32(f.at) : obj16(f.at), f.v) << "+" << f.at;
}

TEST_F(CarSetup, ChassisGeometryFromTheBlock) {
  struct Case {
    int weight, wheelbase;
    int32_t base, rear_arm, front_arm, offset, share, cg, front, rear;
  };
  const Case cases[] = {
      // 2,500 x 4,096 / 1,000 = 10,240, split 50:50; the box 2,300 x 4.096 = 9,420 a side
      {50, 2500, 10240, 5120, 5120, 0, 2048, 2048, 9420, 9420},
      // 60 % front: rear arm 6,144, front 4,096; the box moves (6,144 - 4,096) / 2 = 1,024 back
      {60, 2500, 10240, 6144, 4096, 1024, 2457, 1639, 9420 - 1024, 9420 + 1024},
      // 45 % of 2,700 (11,059): 4,976 and 6,083, offset (4,976 - 6,083) / 2 = -553
      {45, 2700, 11059, 4976, 6083, -553, 1843, 2253, 9420 + 553, 9420 - 553},
  };
  for (const Case& c : cases) {
    block_u8(kCarParamFrontWeight, c.weight);
    block_s16(kCarParamWheelbase, c.wheelbase);
    run_setup();
    EXPECT_EQ(obj16(kObjWheelbase), c.base) << c.weight;
    EXPECT_EQ(obj16(kObjRearAxleArm), c.rear_arm) << c.weight;
    EXPECT_EQ(obj16(kObjFrontAxleArm), c.front_arm) << c.weight;
    EXPECT_EQ(obj32(kObjPlacementOffset), c.offset) << c.weight;
    EXPECT_EQ(obj16(kObjFrontWeightShare), c.share) << c.weight;
    EXPECT_EQ(obj16(kObjCgFraction), c.cg) << c.weight;
    EXPECT_EQ(obj32(kObjBodyFront), c.front) << c.weight;
    EXPECT_EQ(obj32(kObjBodyRear), c.rear) << c.weight;
  }
  // 1,800 x 4.096 = 7,372; 1,300 -> 5,324; half tracks 1,500 x 4,096 / 2,000 = 3,072
  EXPECT_EQ(obj16(kObjBodyWidth), 7372);
  EXPECT_EQ(obj16(kObjBodyHeight), 5324);
  EXPECT_EQ(obj16(kObjFrontHalfTrack), 3072);
  EXPECT_EQ(obj16(kObjTrackWidth), 6144);
}

// Heights 0 leave only the lift in the load-transfer height: (5 b - 150) x
// 4,096 / 1,000, none below 30. Tracks of 1,000 (4,096 in all) and no wheel
// mass (share 4,096) keep the numbers plain.
TEST_F(CarSetup, HeightOffsetsBelowThirtyGiveNoLift) {
  block_u8(kCarParamSetting4, 0);
  block_u8(kCarParamSetting4 + 1, 0);
  block_s16(kCarParamFrontTrack, 1000);
  block_s16(kCarParamRearTrack, 1000);
  block_u8(kCarParamSettingsFirst + kCarParamSuspWheelMass, 0);
  block_u8(kCarParamSettingsSecond + kCarParamSuspWheelMass, 0);
  const struct {
    int offset;
    int32_t roll, pitch;
  } cases[] = {
      {29, 0, 0},  // -20 is no lift (it would give -10 and -4)
      {30, 0, 0},
      {31, 10, 4},  // lift 20: 81,920 / 4,096 / 2 = 10; 81,920 / 10,240 / 2 = 4
      {60, 307, 122},  // lift 150 x 4.096 = 614: 614 / 2; 614 x 4,096 / 10,240 = 245, / 2
  };
  for (const auto& c : cases) {
    block_u8(kCarParamHeightOffset, c.offset);
    run_setup();
    EXPECT_EQ(obj16(kObjRollTransferGain), c.roll) << c.offset;
    EXPECT_EQ(obj16(kObjPitchTransferGain), c.pitch) << c.offset;
  }
}

TEST_F(CarSetup, HeightsMassesAndLoadTransfer) {
  run_setup();
  // 120 x 4.096 = 491 a side; the mean 245 + 245 = 490
  EXPECT_EQ(obj16(kObjHeightFront), 491);
  EXPECT_EQ(obj16(kObjHeightMean), 490);
  // a halfword of 300: 1,200 kg, 1,200 x 9.8 = 11,760
  EXPECT_EQ(obj32(kObjBodyMass), 1200);
  EXPECT_EQ(obj32(kObjBodyWeight), 11760);
  EXPECT_EQ(obj32(kObjSideInverseMass), 13981);  // 2^24 / 1,200
  // sprung 1,200 - 2 x (20 + 20) = 1,120: 2^24 / 1,120 = 14,979; x 9.8 = 10,976, half front
  EXPECT_EQ(obj32(kObjHeaveGain), 14979);
  EXPECT_EQ(obj32(kObjSprungLoadFront), 5488);
  EXPECT_EQ(obj32(kObjSprungLoadRear), 5488);
  // h = 490 x 4,096: / 6,144 / 2 = 163 and / 10,240 / 2 = 98, then x share
  // 1,120 x 4,096 / 1,200 = 3,822: 152 and 91
  EXPECT_EQ(obj16(kObjRollTransferGain), 152);
  EXPECT_EQ(obj16(kObjPitchTransferGain), 91);
}

// A zero track and a zero mass meet the unguarded 32-bit divisions: the
// processor's quotient -1 and the trap's line, as on the console.
TEST_F(CarSetup, AZeroTrackAndMassGiveTheProcessorsQuotients) {
  const std::string trap = "break at 8004eff8 (ignored)";
  int before = log_lines_with(trap);
  block_s16(kCarParamFrontTrack, 0);
  block_s16(kCarParamRearTrack, 0);
  block_s16(kCarParamWeight, 0);
  run_setup();
  EXPECT_EQ(log_lines_with(trap), before + 2);  // the track and the share
  // (2,007,040 / 0 = -1) / 2 = 0, then x (-80 x 4,096 / 0 = 1) = 0
  EXPECT_EQ(obj16(kObjRollTransferGain), 0);
  EXPECT_EQ(obj32(kObjSideInverseMass), 0);  // the 64-bit division's 0
}

// --- Tuning curves -------------------------------------------------------------

TEST_F(CarSetup, ACountOfZeroStillClearsTheFirstBytes) {
  const uint32_t bytes[] = {143, 151, 160, 168, 253, 259, 266, 272, 283, 292, 301, 310};
  for (uint32_t at : bytes) block_u8(at, 77);
  for (uint32_t at : {287u, 296u, 305u, 314u, 69u, 75u}) block_u8(at, 88);  // not cleared
  run_setup();
  for (uint32_t at : bytes) EXPECT_EQ(block_byte(at), 0) << "+" << at;
  for (uint32_t at : {287u, 296u, 305u, 314u, 69u, 75u}) EXPECT_EQ(block_byte(at), 88) << "+" << at;
  EXPECT_EQ(lhu(kSetupObj + kObjCorneringCurveFront + kCurveCount), 0u);
  EXPECT_EQ(lw(kSetupObj + kObjCorneringCurveFront + kCurveXs), kSetupObj + kObjCorneringFrontXs);
  EXPECT_EQ(lw(kSetupObj + kObjCorneringCurveFront + kCurveYs), kSetupObj + kObjCorneringFrontYs);
  EXPECT_EQ(lbu(kSetupObj + kObjCorneringCurveFront + kCurveExtendLow), 0u);
  EXPECT_EQ(lbu(kSetupObj + kObjCorneringCurveFront + kCurveExtendHigh), 0u);
}

TEST_F(CarSetup, CurveValuesFromTheirBytes) {
  // cornering: x 128 x 1,024 / 255 = 514, 255 -> 1,024; y 200 -> 4,096, 255 -> 5,222
  put_u8(kSetupBlock + 142, {3, 99, 128, 255});
  put_u8(kSetupBlock + 151, {99, 200, 255});
  // side slip: x 230 x 1,138 / 8 = 32,717, 231 -> 32,767 at most; y 150 x 255 x 4,096 / 76,500 = 2,048
  put_u8(kSetupBlock + 252, {3, 5, 230, 231});
  put_u8(kSetupBlock + 259, {7, 150, 100});
  block_u8(kCarParamSideSlipScale, 255);
  // camber: x 255 x 227 / 255 = 227; y 100 -> 2,048
  put_u8(kSetupBlock + 300, {2, 9, 255});
  put_u8(kSetupBlock + 305, {100, 100});
  // the angle-limit curve keeps its first point: x 5 x 128, y 90 x 4,096 / 1,800 = 204
  put_u8(kSetupBlock + 68, {2, 5, 10});
  put_u8(kSetupBlock + 75, {90, 180});
  run_setup();
  EXPECT_EQ(curve_xs(kObjCorneringCurveFront), (std::vector<int32_t>{0, 514, 1024}));
  EXPECT_EQ(curve_ys(kObjCorneringCurveFront), (std::vector<int32_t>{0, 4096, 5222}));
  EXPECT_EQ(curve_xs(kObjSideSlipCurveFront), (std::vector<int32_t>{0, 32717, 32767}));
  // y 0 (cleared), 2,048, 100 x 255 x 4,096 / 76,500 = 1,365
  EXPECT_EQ(curve_ys(kObjSideSlipCurveFront), (std::vector<int32_t>{0, 2048, 1365}));
  EXPECT_EQ(curve_xs(kObjCamberCurveFront), (std::vector<int32_t>{0, 227}));
  EXPECT_EQ(curve_ys(kObjCamberCurveFront), (std::vector<int32_t>{2048, 2048}));
  EXPECT_EQ(curve_xs(kObjAngleLimitCurve), (std::vector<int32_t>{640, 1280}));
  EXPECT_EQ(curve_ys(kObjAngleLimitCurve), (std::vector<int32_t>{204, 409}));
}

TEST_F(CarSetup, GripLoadCurvesScaleWithTheAxleFactors) {
  // x 100 x 1,605,640 / 4,096 = 39,200; the front factor 175 % x 50 % = 3,584,
  // y 200: 39,200 x 3,584 / 4,096 = 34,300, x 1.0; the rear at 175 %: 68,600
  put_u8(kSetupBlock + 282, {2, 7, 100});
  put_u8(kSetupBlock + 287, {200, 200});
  put_u8(kSetupBlock + 291, {2, 7, 100});
  put_u8(kSetupBlock + 296, {200, 100});
  block_u8(kCarParamGripPercent, 50);
  run_setup();
  EXPECT_EQ(block_byte(283), 0);
  EXPECT_EQ(block_byte(287), 200);  // its y byte is not cleared
  EXPECT_EQ(curve_xs(kObjGripLoadCurveFront, true), (std::vector<int32_t>{0, 39200}));
  EXPECT_EQ(curve_ys(kObjGripLoadCurveFront, true), (std::vector<int32_t>{0, 34300}));
  // 39,200 x 7,168 / 4,096 = 68,600, x 0.5
  EXPECT_EQ(curve_ys(kObjGripLoadCurveRear, true), (std::vector<int32_t>{0, 34300}));
}

TEST_F(CarSetup, ThePeakGripAngleIsLimitedTo341) {
  const struct {
    uint32_t v0;
    int32_t stored;
  } cases[] = {
      {1024, 341},         // no positive product: a quarter turn
      {341, 341},         {342, 341},  {200, 200}, {uint32_t(-512), -512},
      {0x12340155, 341},  // the low 16 bits, 341
      {0x0001FFFF, -1},   // -1 as 16 bits
  };
  for (const auto& c : cases) {
    peak_angle = int32_t(c.v0);
    run_setup();
    EXPECT_EQ(obj16(kObjPeakGripAngle), c.stored) << c.v0;
  }
  ASSERT_FALSE(peak_grip.calls().empty());
  EXPECT_EQ(peak_grip.calls().back()[0], kSetupObj + kObjSetup);
}

TEST_F(CarSetup, CountsPastTheirRowsAreClampedWithOneLogLine) {
  int before = clamp_lines();
  block_u8(142, 9);    // cornering front: 8 points
  block_u8(252, 200);  // side slip front: 6 points
  for (uint32_t i = 0; i < 16; ++i) block_u8(143 + i, 255);  // the front's x and y rows
  run_setup();
  EXPECT_EQ(clamp_lines(), before + 1);
  EXPECT_NE(last_log_line().find("+142=9 +252=200"), std::string::npos) << last_log_line();
  EXPECT_EQ(curve_xs(kObjCorneringCurveFront).size(), 8u);
  EXPECT_EQ(curve_xs(kObjSideSlipCurveFront).size(), 6u);
  // the rear cornering curve right after the front's rows is its own
  EXPECT_EQ(lw(kSetupObj + kObjCorneringCurveRear + kCurveXs), kSetupObj + kObjCorneringRearXs);
  // a block within its rows logs nothing
  block_u8(142, 8);
  block_u8(252, 6);
  run_setup();
  EXPECT_EQ(clamp_lines(), before + 1);
}

// --- Chassis terms -----------------------------------------------------------

TEST_F(CarSetup, TyreWorkGains) {
  const struct {
    int b;
    int32_t side, slip;
  } cases[] = {
      {175, 327, 1433},   // f = 4,096: x 8 / 100, x 35 / 100
      {0, 40, 179},       // f = -3,072 becomes 512
      {255, 851, 3727},   // f = 4,096 + 80 x 4,096 / 50 = 10,649
      {100, 81, 358},     // f = 4,096 - 75 x 4,096 / 100 = 1,024
  };
  for (const auto& c : cases) {
    block_u8(kCarParamGrip + 1, c.b);
    run_setup();
    EXPECT_EQ(obj16(kObjWorkSideGain + 2), c.side) << c.b;
    EXPECT_EQ(obj16(kObjWorkSlipGain + 2), c.slip) << c.b;
  }
}

TEST_F(CarSetup, AxleFactorPercentagesAndTheComputerDriversTables) {
  block_u8(kCarParamGrip, 100);  // 4,096
  block_u8(kCarParamGrip + 1, 100);
  const struct {
    int percent_front, layout;
    int32_t kind, load_a;
  } cases[] = {
      {0, 0, kDriverKindPlayer, 40141},  // 0 counts as 100: (4,096 + 4,096) / 2 x 9.8
      {100, 0, kDriverKindPlayer, 40141},
      {50, 0, kDriverKindPlayer, 30105},  // (2,048 + 4,096) / 2 = 3,072 x 9.8
      // layout 1: T0 90 %, T1 120 %: (3,686 + 4,915) / 2 = 4,300 x 9.8 = 42,140
      {100, 1, kDriverKindComputer, 42140},
      {100, 1, kDriverKindPlayer, 40141},  // only a computer driver's car
  };
  for (const auto& c : cases) {
    block_u8(kCarParamGripPercent, c.percent_front);
    block_u8(kCarParamDriveLayout, c.layout);
    run_setup(c.kind);
    EXPECT_EQ(obj32(kObjLoadTermA), c.load_a) << c.percent_front << " " << c.kind;
  }
  // (200 + 200) x 4,096 / 600 = 2,730 x 9.8 = 26,754
  EXPECT_EQ(obj32(kObjLoadTermB), 26754);
}

TEST_F(CarSetup, SetupTermsBrakesAnglesAndInertia) {
  const struct {
    int b;
    int32_t term;
  } terms[] = {{0, 28672}, {1, 65126}, {160, 0}, {255, -38912}};
  for (const auto& t : terms) {
    block_u8(kCarParamSetting0, t.b);
    run_setup();
    EXPECT_EQ(obj32(kObjSetupTerm), t.term) << t.b;  // (160 - b, or 70) x 4,096 / 10
  }
  block_u8(kCarParamAngleA, 90);
  block_u8(kCarParamAngleC, 9);
  block_u8(kCarParamSetting3, 15);
  run_setup();
  EXPECT_EQ(obj16(kObjAngleTermA), 1024);  // 90 degrees
  EXPECT_EQ(obj16(kObjAngleTermC), 1024);  // 9 x 40,960 / 360
  EXPECT_EQ(obj16(kObjCamberFront), -17);  // -(15 x 4,096 / 360 = 170) / 10
  // the gearbox stage's brake gains are written again: 100 x 392.0098 = 39,200
  EXPECT_EQ(obj32(kObjBrakeGain), 39200);
  EXPECT_EQ(obj32(kObjBrakeGain + 4), 31360);
  EXPECT_EQ(obj32(kObjExtraBrakeGain), 0);
  EXPECT_EQ(obj32(kObjInverseYawInertia), 222);  // 2,670,592 / 12,000
  EXPECT_EQ(obj32(kObjPitchGain), 1747);         // 5,120 x 4,096 / 12,000
  EXPECT_EQ(obj32(kObjRollGain + 4), 1048);      // 3,072 x 4,096 / 12,000
}

TEST_F(CarSetup, AerodynamicFactors) {
  run_setup();
  // area 7,372 x 5,324 / 4,096 = 9,582; r = 4,915 / 2 = 2,457
  // drag 30 %: 1,228 x 2,457 = 736, x 9,582 = 1,721; loads 10 % and 20 %: 573 and 1,148
  EXPECT_EQ(obj32(kObjAirLoadCoeff), 573);
  EXPECT_EQ(obj32(kObjAirLoadCoeff + 4), 1148);
  EXPECT_EQ(obj32(kObjAirDragCoeff), 1721 + (573 + 1148) / 10);
}

// --- Suspension --------------------------------------------------------------

TEST_F(CarSetup, DamperLinesPassThroughTheirKneeAndLimitPoints) {
  run_setup();
  for (uint32_t susp : {kObjSuspension, kObjSuspension + kAxleSuspensionSize}) {
    EXPECT_EQ(obj32(susp + kSuspSpringRate), 196000);  // 50 x 400 x 9.8
    EXPECT_EQ(obj32(susp + kSuspCompressKneeSpeed), 819);
    // 100 x 196.0010 = 19,600 over 819: 98,023; the knee force becomes
    // 819 x 98,023 / 4,096 = 19,599, not the byte's 19,600
    EXPECT_EQ(obj32(susp + kSuspCompressDampingLow), 98023);
    EXPECT_EQ(obj32(susp + kSuspCompressKneeForce), 19599);
    // (29,400 - 19,599) x 4,096 / (2,457 - 819) = 24,508; 24,508 x 1,638 / 4,096 + 19,599
    EXPECT_EQ(obj32(susp + kSuspCompressDampingHigh), 24508);
    EXPECT_EQ(obj32(susp + kSuspCompressLimitForce), 29399);
    EXPECT_EQ(obj32(susp + kSuspExtendLimitForce), 29399);
    EXPECT_EQ(obj32(susp + kSuspWheelMass), 20);
    EXPECT_EQ(obj32(susp + kSuspPreload), 196);  // 20 x 9.8
  }
}

TEST_F(CarSetup, StaticDeflectionLinearAndProgressive) {
  // no wheel masses: the sprung load 1,200 x 9.8 = 11,760, 5,880 an axle
  block_u8(kCarParamSettingsFirst + kCarParamSuspWheelMass, 0);
  block_u8(kCarParamSettingsSecond + kCarParamSuspWheelMass, 0);
  block_u8(kCarParamSettingsSecond + kCarParamSuspProgressive, 100);
  run_setup();
  const uint32_t front = kObjSuspension, rear = front + kAxleSuspensionSize;
  // linear: -(2,940 x 4,096 / 196,000) = -61
  EXPECT_EQ(obj16(front + kSuspStaticDeflection), -61);
  // progressive 100 x 40,141 x 400 / 4,096 = 392,001: D = 9,378,906 + 4 x 281,367
  // = 10,504,374, its 4.12 root 207,426; -(11,426 x 4,096 / 784,002) = -59
  EXPECT_EQ(obj32(rear + kSuspProgressiveRate), 392001);
  EXPECT_EQ(obj16(rear + kSuspStaticDeflection), -59);
  // ride heights: 1,230 - 491 - 61 = 678, less the radius -552; preload 0 / k
  EXPECT_EQ(obj16(front + kSuspExtensionOffset), 678);
  EXPECT_EQ(obj16(front + kSuspMinExtension), -552);
  EXPECT_EQ(obj16(front + kSuspMaxExtension), 0);
  EXPECT_EQ(obj16(rear + kSuspExtensionOffset), 1230 - 491 - 59);
}

TEST_F(CarSetup, OnlyTheSetupBlockIsWritten) {
  run_setup();
  for (uint32_t at = 0; at < kObjBytes; ++at) {
    if (at >= kObjSetup && at < kObjFollowYaw) continue;
    ASSERT_EQ(lbu(kSetupObj + at), kObjMark) << "+" << at;
  }
}

}  // namespace
