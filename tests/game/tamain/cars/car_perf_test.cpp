// The car-performance stages one by one on synthetic blocks, curves and
// records, the expected values worked out by hand from the stages' rules;
// the table dispatch of stage two; the peak angle search; the entries; and
// blocks whose counts or bytes are out of their rows.
#include "car_perf_test.routines.h"
#include "tests/game/tamain/cars/perf_kit.h"

namespace {

constexpr uint32_t kStageOne = 0x8005e97c, kBoostFactor = 0x8005e580, kCappedBoost = 0x8005e640;
constexpr uint32_t kStageTwo = 0x80057f9c, kStageThree = 0x8005ecbc, kStageFour = 0x80058910;
constexpr uint32_t kShortEntry = 0x80058b10, kPeakAngle = 0x8005bf1c;
constexpr uint32_t kUnknownCode = 0x8000f000;  // no executable's code: a planted recorder

// Work records of the stages run alone, marked like the kit's.
constexpr uint32_t kCurve = 0x80121000, kDrive = 0x80121200;

class CarPerf : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    prepare_perf_memory();
    for (uint32_t i = 0; i < 0x300; ++i) sb(kCurve + i, kPerfMark);
    plant_perf_tables(kTamainPerf, {kRearAxle, kFrontAxle, kRearAxle, kFrontAxle, kFrontAxle},
                      {kRearRadius, kFrontRadius, kRearRadius, kRearRadius, kRearRadius});
    typical_block();
  }

  // A 2.0-litre coupe: four points at 2,000 .. 5,000 rpm of 15, 20, 22 and
  // 18 kgf m, rev limit 6,500, low speed 800; five gears, final drive 4.1,
  // shift-up 6,000, shift-down floor 2,500; 215/45 R17 tyres; axle bytes
  // 20; rear drive; no boost.
  void typical_block() {
    put_u8(kPerfBlock + kCarParamCurveSpeeds, {20, 30, 40, 50});
    put_s16(kPerfBlock + kCarParamCurveTorques, {1500, 2000, 2200, 1800});
    u8(kCarParamCurveCount, 4), u8(kCarParamTorqueScale, 100), u8(kCarParamLowEngineSpeed, 80);
    u8(kCarParamRevLimit, 65), u8(kCarParamEngineFigure, 100);
    put_s16(kPerfBlock + kCarParamGearRatios, {3300, 3500, 2100, 1450, 1100, 880});
    s16(kCarParamFinalDrive, 4100), u8(kCarParamGearCount, 5), u8(kCarParamRatioPercent, 100);
    u8(kCarParamShiftUp, 60), u8(kCarParamShiftDown, 250);
    put_u8(kPerfBlock + kCarParamAxles, {20, 20, 17, 17, 21, 21, 9, 9});
    u8(kCarParamDriveLayout, 0), u8(kCarParamDriveValue, 50);
  }
  static void u8(uint32_t at, int v) { sb(kPerfBlock + at, uint32_t(v)); }
  static void s16(uint32_t at, int v) { sh(kPerfBlock + at, uint32_t(v)); }
  static int block_u8(uint32_t at) { return int(lbu(kPerfBlock + at)); }
  static void boost(int max, std::initializer_list<int> stages) {
    u8(kCarParamMaxBoost, max);
    put_u8(kPerfBlock + kCarParamBoostStages, stages);
  }

  static void stage_one() { guest_call_at(kStageOne, {kPerfBlock, kCurve}); }
  static void stage_two() { guest_call_at(kStageTwo, {kPerfBlock, kDrive, kCurve}); }
  static int32_t factor(int32_t s, int32_t t, uint32_t at = kBoostFactor) {
    return int32_t(guest_call_at(at, {kCurve, uint32_t(s), uint32_t(t)}).v0);
  }
  static int32_t e16(uint32_t at) { return int16_t(lhu(kCurve + at)); }
  static int32_t e32(uint32_t at) { return int32_t(lw(kCurve + at)); }
  static int32_t d8(uint32_t at) { return int32_t(lbu(kDrive + at)); }
  static int32_t d16(uint32_t at) { return int16_t(lhu(kDrive + at)); }
  static uint32_t du16(uint32_t at) { return lhu(kDrive + at); }
  static int32_t d32(uint32_t at) { return int32_t(lw(kDrive + at)); }
  static std::vector<int32_t> ys() {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < e16(kCurveCount); ++i) v.push_back(e32(kEcYs + 4 * uint32_t(i)));
    return v;
  }
  static bool marked(uint32_t at, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
      if (lbu(at + i) != kPerfMark) return false;
    return true;
  }
  static int breaks(uint32_t routine) {
    char text[40];
    std::snprintf(text, sizeof text, "break at %08x (ignored)", routine);
    return log_lines_with(text);
  }

  StandIn print_{TA_SLOT(tamain_8008b840)};  // the 64-bit division's diagnostic
};

// (T x 160,564 / 4,096) x 100 / 10,000 of the torques 1,500, 2,000, 2,200, 1,800.
const std::vector<int32_t> kTypicalYs = {588, 784, 862, 705};

// --- Stage one ----------------------------------------------------------------

TEST_F(CarPerf, TheCurveOfTheTypicalCar) {
  stage_one();
  EXPECT_EQ(e16(kCurveCount), 4);
  EXPECT_EQ(lbu(kCurve + kCurveExtendLow), 0u);
  EXPECT_EQ(lbu(kCurve + kCurveExtendHigh), 0u);
  EXPECT_EQ(lw(kCurve + kCurveXs), kCurve + kEcXs);
  EXPECT_EQ(lw(kCurve + kCurveYs), kCurve + kEcYs);
  // hundreds of rpm x 409,600 / 60
  EXPECT_EQ(e32(kEcXs), 136533);
  EXPECT_EQ(e32(kEcXs + 12), 341333);
  EXPECT_EQ(ys(), kTypicalYs);
  EXPECT_EQ(lhu(kCurve + kEcRevLimit), 6500u);
  EXPECT_EQ(lhu(kCurve + kEcLowSpeed), 800u);
  // 100 x 160,564 / 4,096 = 3,919; x 4,096 / 341,333
  EXPECT_EQ(e32(kEcTopScale), 3919 * 4096 / 341333);
  EXPECT_TRUE(marked(kCurve + 12 + 4 * 4, 48)) << "only the first n x values";
  EXPECT_TRUE(marked(kCurve + kEngineCurveSize - 2, 2)) << "the last two bytes are never written";
}

TEST_F(CarPerf, ARevLimitOfZeroTakesTheLastPointsSpeed) {
  put_u8(kPerfBlock + kCarParamCurveSpeeds, {20, 30, 40, 50, 60, 72, 99});
  put_s16(kPerfBlock + kCarParamCurveTorques + 8, {1500, 1200, 77});
  u8(kCarParamCurveCount, 6), u8(kCarParamRevLimit, 0);
  stage_one();
  EXPECT_EQ(block_u8(kCarParamRevLimit), 72) << "the byte at +57, the sixth point's";
  EXPECT_EQ(lhu(kCurve + kEcRevLimit), 7200u);
}

TEST_F(CarPerf, ALastTorqueOfZeroTakesTheOneBeforeInTheBlock) {
  put_s16(kPerfBlock + kCarParamCurveTorques, {1500, 2000, 2000, 0});
  stage_one();
  EXPECT_EQ(lhu(kPerfBlock + kCarParamCurveTorques + 6), 2000u);
  EXPECT_EQ(ys(), (std::vector<int32_t>{588, 784, 784, 784}));
}

TEST_F(CarPerf, WithoutBoostTheFactorIsOneAndTheCurveUnchanged) {
  const struct {
    const char* name;
    int max;
    std::initializer_list<int> stages;
  } cases[] = {
      {"no maximum boost", 0, {40, 5, 12, 50, 5, 12}},
      {"stage 0 speed 0", 8, {0, 5, 12, 50, 5, 12}},
      {"stage 0 gain 0", 8, {40, 0, 12, 50, 5, 12}},
      {"stage 0 third value 0", 8, {40, 5, 0, 50, 5, 12}},
  };
  for (const auto& c : cases) {
    for (uint32_t i = 0; i < kEngineCurveSize; ++i) sb(kCurve + i, kPerfMark);
    boost(c.max, c.stages);
    stage_one();
    for (uint32_t at = kEcBoostPeak; at < kEngineCurveSize - 2; ++at)
      ASSERT_EQ(lbu(kCurve + at), 0u) << c.name << ": boost byte +" << at;
    for (int32_t s : {-30000, 0, 1000, 4000, 8000, 32767})
      EXPECT_EQ(factor(s, s), 4096) << c.name << " at " << s;
    EXPECT_EQ(factor(4000, 4000, kCappedBoost), 4096) << c.name;
    EXPECT_EQ(ys(), kTypicalYs) << c.name;
  }
}

// Stage 0 at 4,000 rpm with gain 0.5: h0 = 2,048, c0 = 4,000, third 4,915,
// a0 = 2,048 x 4,096 / (4,000^2 / 4,096 = 3,906) = 2,147.
TEST_F(CarPerf, StageOneStaysOffUnlessAllItsBytesAreSet) {
  for (auto stage1 : {std::initializer_list<int>{0, 5, 10}, {60, 5, 0}, {60, 0, 10}}) {
    for (uint32_t i = 0; i < kEngineCurveSize; ++i) sb(kCurve + i, kPerfMark);
    boost(8, {40, 5, 12});
    put_u8(kPerfBlock + kCarParamBoostStages + 3, stage1);
    stage_one();
    EXPECT_EQ(e16(kEcBoostCap), 3276);  // 8 tenths
    EXPECT_EQ(e16(kEcBoostPeak), 4000);
    EXPECT_EQ(e16(kEcBoostGain), 2048);
    EXPECT_EQ(e32(kEcBoostThird), 4915);
    EXPECT_EQ(e32(kEcBoostCurvature), 2147);
    EXPECT_EQ(e16(kEcBoostPeak + 2), 0);
    EXPECT_EQ(e16(kEcBoostGain + 2), 0);
    EXPECT_EQ(e32(kEcBoostThird + 4), 0);
    EXPECT_EQ(e32(kEcBoostCurvature + 4), 0);
  }
  put_u8(kPerfBlock + kCarParamBoostStages + 3, {60, 5, 10});
  stage_one();
  // 6,000 rpm, 2,048, 4,096; 2,048 x 4,096 / (36,000,000 / 4,096 = 8,789) = 954
  EXPECT_EQ(e16(kEcBoostPeak + 2), 6000);
  EXPECT_EQ(e32(kEcBoostThird + 4), 4096);
  EXPECT_EQ(e32(kEcBoostCurvature + 4), 954);
}

TEST_F(CarPerf, TheBoostFactorOfOneStage) {
  boost(8, {40, 5, 12});
  stage_one();
  EXPECT_EQ(factor(4000, 0), 4096 + 2048) << "the peak";
  // d = -4,000: 16,000,000 / 4,096 = 3,906; 2,147 x 3,906 / 4,096 = 2,047
  EXPECT_EQ(factor(0, 0), 4096 + 1);
  // d = 3,999: 3,904; 2,147 x 3,904 / 4,096 = 2,046
  EXPECT_EQ(factor(7999, 0), 4096 + 2);
  EXPECT_EQ(factor(8000, 0), 4096) << "at twice the peak the stage is left out";
  EXPECT_EQ(factor(30000, 0), 4096);
  // below 0 the bump goes negative: d = -4,100: 4,104; 2,147 x 4,104 / 4,096 = 2,151
  EXPECT_EQ(factor(-100, 0), 4096 + 2048 - 2151);
  // the arguments count as 16 bits: 0x10000 + 4,000 is 4,000
  EXPECT_EQ(factor(0x10000 + 4000, 0x7777), 4096 + 2048);
  EXPECT_EQ(factor(4000, 8000, kCappedBoost), 4096 + 2048) << "below the cap of 3,276";
}

TEST_F(CarPerf, TheCappedFactorIsExactlyTheCapAboveIt) {
  boost(3, {40, 5, 12});  // cap 1,228
  stage_one();
  EXPECT_EQ(factor(4000, 0, kCappedBoost), 4096 + 1228);
  EXPECT_EQ(factor(3000, 0, kCappedBoost), 4096 + 1228);
  EXPECT_EQ(factor(7999, 0, kCappedBoost), 4098);
  // each point's torque times 5,324 x 4,096 / factor, / 4,096: at 4,000 rpm
  // 6,144 gives 3,549 and 862 -> 746; at 3,000 and 5,000 rpm 6,017 gives
  // 3,624 (784 -> 693, 705 -> 623); at 2,000 5,633 gives 3,871 (588 -> 555)
  EXPECT_EQ(ys(), (std::vector<int32_t>{555, 693, 746, 623}));
}

// Stage 0 with a gain byte of 150: 61,440 kept as 16 bits is -4,096, so at
// its peak the factor is 0 and the cut divides by zero.
TEST_F(CarPerf, AFactorOfZeroTrapsOnceAndTakesMinusOne) {
  put_u8(kPerfBlock + kCarParamCurveSpeeds, {40});
  u8(kCarParamCurveCount, 1);
  boost(8, {40, 150, 12});
  const int before = breaks(kStageOne);
  stage_one();
  EXPECT_EQ(e16(kEcBoostGain), -4096);
  EXPECT_EQ(factor(4000, 0), 0);
  EXPECT_EQ(breaks(kStageOne) - before, 1);
  // 0 / 0 is -1 on the console: 588 x -1 / 4,096 toward zero
  EXPECT_EQ(ys(), (std::vector<int32_t>{0}));
}

// No points is not expected of a block: the rev limit comes from the byte at
// +51, and the top point's speed is the word before the x row, the y row's
// guest address, so the division is no division by zero and gives 0.
TEST_F(CarPerf, NoPointsDivideByTheWordBeforeTheXRow) {
  u8(kCarParamCurveCount, 0), u8(kCarParamRevLimit, 0), u8(kCarParamEngineFigure, 255);
  u8(kCarParamCurveSpeeds - 1, 66);
  stage_one();
  EXPECT_EQ(e16(kCurveCount), 0);
  EXPECT_EQ(block_u8(kCarParamRevLimit), 66) << "the byte at +51";
  EXPECT_EQ(lhu(kCurve + kEcRevLimit), 6600u);
  // 255 x 160,564 / 4,096 = 9,996; 9,996 x 4,096 over 0x8012104c read signed
  ASSERT_LT(int32_t(kCurve + kEcYs), -(9996 * 4096));
  EXPECT_EQ(e32(kEcTopScale), 0);
  EXPECT_TRUE(print_.calls().empty()) << "no division by zero";
  EXPECT_TRUE(marked(kCurve + kEcXs, 4));
}

// --- Stage two ----------------------------------------------------------------

TEST_F(CarPerf, TheDrivetrainOfTheTypicalCar) {
  stage_one();
  stage_two();
  EXPECT_EQ(d8(kDtKind), 0);
  EXPECT_EQ(d8(kDtFlag), 1);
  EXPECT_EQ(d32(kDtShare), 0);
  EXPECT_EQ(d8(kDtGears), 5);
  EXPECT_TRUE(marked(kDrive + 1, 1)) << "+1 is the option byte, not this stage's";
  // 3,500 x 4,100 x 4,096 / 1,000,000
  EXPECT_EQ(d32(kDtRatio + 4), 58777);
  EXPECT_TRUE(marked(kDrive + kDtRatio + 4 * 6, 8)) << "entries 6 and 7 beyond five gears";
  // the rear tyre: 1,280 x 25,736 / 4,096 = 8,042 a turn; 58,777 x 4,096 / 8,042
  EXPECT_EQ(d32(kDtRevsPerMetre + 4), 29936);
  EXPECT_EQ(d16(kDtAxleTerm), 8);
  EXPECT_EQ(d16(kDtAxleTerm + 2), 8);
  // 58,777 x 409,600 / 4,096 / 100 = 58,777, + 8 x 1,024: 2^24 / 66,969
  EXPECT_EQ(d32(kDtEntryTerm + 4), 250);
  // 13,107^2 / 4,096 = 41,941; x 8 / 4,096
  EXPECT_EQ(d16(kDtAxleMass), 81);
  EXPECT_EQ(d32(kDtEngineGain), 267059200 / 400);
  EXPECT_EQ(d16(kDtDriveValue), 50 * 160564 / 4096);
  EXPECT_EQ(d16(kDtTorqueLimit), 862 * 15 / 10) << "1.5 x the curve's peak";
  EXPECT_EQ(du16(kDtFloor), 2500u);
  EXPECT_EQ(du16(kDtShiftUp), 6000u);
  for (uint32_t i = 1; i < 5; ++i) EXPECT_EQ(du16(kDtShiftUp + 2 * i), 6000u) << i;
}

TEST_F(CarPerf, EachDriveLayoutGivesItsKindFlagAndShare) {
  const struct {
    int layout, four, kind, flag;
    uint32_t share;
  } cases[] = {
      {0, 9, 0, 1, 0},          {1, 9, 1, 0, 0},          {2, 0, 2, 0, 1228},       {2, 1, 3, 1, 1228},
      {2, 2, 3, 1, 1228},       {2, 3, 4, 1, 1228},       {2, 7, 0xA5, 0xA5, 1228}, {3, 9, 0, 1, 0},
      {5, 0, 0xA5, 0xA5, 0xA5A5A5A5}, {255, 3, 0xA5, 0xA5, 0xA5A5A5A5},
  };
  stage_one();
  u8(kCarParamDriveShare, 30);  // 30 x 4,096 / 100
  for (const auto& c : cases) {
    for (uint32_t i = 0; i < kDrivetrainSize; ++i) sb(kDrive + i, kPerfMark);
    u8(kCarParamDriveLayout, c.layout), u8(kCarParamFourWheelKind, c.four);
    stage_two();
    EXPECT_EQ(d8(kDtKind), c.kind) << c.layout << "/" << c.four;
    EXPECT_EQ(d8(kDtFlag), c.flag) << c.layout << "/" << c.four;
    EXPECT_EQ(lw(kDrive + kDtShare), c.share) << c.layout << "/" << c.four;
  }
}

// A front axle byte of 30 (term 18) and a rear tyre of 195/65 R15 (radius
// 1,298) tell the axles and tyres apart.
TEST_F(CarPerf, LayoutFiveKeepsTheOldKindForBothTables) {
  u8(kCarParamAxles, 30);
  u8(kCarParamRims + 1, 15), u8(kCarParamTyreWidths + 1, 19), u8(kCarParamTyreAspects + 1, 13);
  stage_one();
  u8(kCarParamDriveLayout, 5);
  sb(kDrive + kDtKind, 7);
  stage_two();
  EXPECT_EQ(d8(kDtKind), 7);
  // no driven term: 2^24 / 58,777
  EXPECT_EQ(d32(kDtEntryTerm + 4), (1 << 24) / 58777);
  EXPECT_TRUE(marked(kDrive + kDtRevsPerMetre, 32));
  // the old kind 1 picks table A's front axle (58,777 + 18 x 1,024) and
  // table B's front tyre (1,280: 8,042 a turn)
  sb(kDrive + kDtKind, 1);
  stage_two();
  EXPECT_EQ(d8(kDtKind), 1);
  EXPECT_EQ(d32(kDtEntryTerm + 4), (1 << 24) / 77209);
  EXPECT_EQ(d32(kDtRevsPerMetre + 4), 58777 * 4096 / 8042);
  // and kind 0 the rear ones (term 8; 1,298 x 25,736 / 4,096 = 8,155)
  sb(kDrive + kDtKind, 0);
  stage_two();
  EXPECT_EQ(d32(kDtEntryTerm + 4), (1 << 24) / 66969);
  EXPECT_EQ(d32(kDtRevsPerMetre + 4), 58777 * 4096 / 8155);
}

TEST_F(CarPerf, ATyreCodePairGivesWidthAndRadius) {
  u8(kCarParamRims, 17), u8(kCarParamTyreWidths, 21), u8(kCarParamTyreAspects, 9);  // 215/45 R17
  u8(kCarParamRims + 1, 15), u8(kCarParamTyreWidths + 1, 19), u8(kCarParamTyreAspects + 1, 13);  // 195/65 R15
  stage_one();
  stage_two();
  EXPECT_EQ(d16(kDtWidth), 880);  // 215 mm in 4.12
  EXPECT_EQ(d16(kDtRadius), 884 + 396);
  EXPECT_EQ(d16(kDtRadiusInverse), (1 << 24) / 1280);
  // 195 x 4,096 / 1,000 = 798; 15 x 1,040,384 / 20,000 = 780, 13 x 5 x 798 / 100 = 518
  EXPECT_EQ(d16(kDtWidth + 2), 798);
  EXPECT_EQ(d16(kDtRadius + 2), 780 + 518);
  EXPECT_EQ(d16(kDtRadiusInverse + 2), (1 << 24) / 1298);
}

TEST_F(CarPerf, AnAxleByteLessTwelveIsAtLeastOne) {
  for (auto [b, term] : {std::pair{5, 1}, {12, 1}, {13, 1}, {20, 8}, {255, 243}}) {
    u8(kCarParamAxles, b);
    stage_one();
    stage_two();
    EXPECT_EQ(d16(kDtAxleTerm), term) << b;
  }
}

TEST_F(CarPerf, OneGearLeavesTheShiftRowsUnwritten) {
  u8(kCarParamGearCount, 1);
  stage_one();
  stage_two();
  EXPECT_TRUE(marked(kDrive + 12, 24)) << "+12 .. +35";
  EXPECT_EQ(du16(kDtShiftUp), 6000u);
}

TEST_F(CarPerf, TheFloorAndTheCeilingMove) {
  const struct {
    int low, down, up, limit;
    uint32_t floor, ceiling;
  } cases[] = {
      {100, 120, 60, 70, 1500, 6000},  // 1,000 rpm reaches 1,200 - 500: the floor is 1,500
      {100, 150, 60, 70, 1500, 6000},  // 1,000 = 1,500 - 500 still moves it
      {100, 151, 60, 70, 1510, 6000},  // 1,000 < 1,010: kept
      {50, 250, 68, 70, 2500, 6500},   // 6,800 within 500 of 7,000: the ceiling is 6,500
      {50, 250, 65, 70, 2500, 6500},   // 6,500 exactly
      {50, 250, 64, 70, 2500, 6400},
  };
  for (const auto& c : cases) {
    u8(kCarParamLowEngineSpeed, c.low), u8(kCarParamShiftDown, c.down);
    u8(kCarParamShiftUp, c.up), u8(kCarParamRevLimit, c.limit);
    stage_one();
    stage_two();
    EXPECT_EQ(du16(kDtFloor), c.floor) << c.low << " " << c.down;
    EXPECT_EQ(du16(kDtShiftUp), c.ceiling) << c.up << " " << c.limit;
  }
}

// Gears of 3.0 and 2.0 (final drive 4.0): overall 49,152 and 32,768, the
// next over this one 2,730; 4,000 rpm is 273,066, x 2,730 / 4,096 = 181,999,
// x 60 / 4,096 = 2,666 rpm after the change.
TEST_F(CarPerf, ChangingUpWithinAThousandAboveTheFloorLandsAtTheFloorPlusFiveHundred) {
  put_s16(kPerfBlock + kCarParamGearRatios, {3300, 3000, 2000});
  s16(kCarParamFinalDrive, 4000), u8(kCarParamGearCount, 2), u8(kCarParamLowEngineSpeed, 50);
  u8(kCarParamShiftUp, 40);
  for (auto [down, after] : {std::pair{166, 2166u}, {167, 2170u}, {100, 2166u}, {200, 2500u}}) {
    u8(kCarParamShiftDown, down);
    stage_one();
    stage_two();
    EXPECT_EQ(d32(kDtRatio + 4), 49152);
    EXPECT_EQ(d32(kDtRatio + 8), 32768);
    EXPECT_EQ(du16(kDtShiftUp + 2), 4000u);
    EXPECT_EQ(du16(kDtAfterShift + 2), after) << "floor " << down * 10;
    EXPECT_TRUE(marked(kDrive + kDtAfterShift + 4, 2)) << "only i = 1 of n - 1";
  }
}

TEST_F(CarPerf, AnUnknownAxleWordIsJumpedToAndTheStageEnds) {
  StandIn code(kUnknownCode);
  stage_one();
  sw(kTamainPerf.axle_table, kUnknownCode);  // kind 0
  stage_two();
  ASSERT_EQ(code.calls().size(), 1u);
  EXPECT_EQ(d16(kDtAxleTerm + 2), 8) << "written before the dispatch";
  EXPECT_EQ(d32(kDtEngineGain), 667648);
  EXPECT_TRUE(marked(kDrive + kDtEntryTerm, 36)) << "nothing after it";
  EXPECT_TRUE(marked(kDrive + kDtFloor, 4));
  EXPECT_TRUE(marked(kDrive + kDtRevsPerMetre, 32));
}

TEST_F(CarPerf, AnUnknownRadiusWordIsJumpedToAndTheStageEnds) {
  StandIn code(kUnknownCode);
  u8(kCarParamLowEngineSpeed, 100), u8(kCarParamShiftDown, 120);  // the floor would move to 1,500
  stage_one();
  sw(kTamainPerf.radius_table, kUnknownCode);  // kind 0
  stage_two();
  ASSERT_EQ(code.calls().size(), 1u);
  EXPECT_EQ(d16(kDtTorqueLimit), 1293) << "written before the dispatch";
  EXPECT_EQ(du16(kDtFloor), 1200u) << "not moved";
  EXPECT_TRUE(marked(kDrive + kDtRevsPerMetre, 32));
  EXPECT_TRUE(marked(kDrive + 12, 24)) << "no shift rows";
}

// The division answered by a stand-in that turns table B's kind-0 word to
// the front tyre while entry 0's revolutions per metre are divided: entry 0
// keeps the rear tyre, entries 1 on take the front one.
TEST_F(CarPerf, TableBIsReadAfreshForEachEntry) {
  u8(kCarParamRims, 15), u8(kCarParamTyreWidths, 19), u8(kCarParamTyreAspects, 13);  // front 1,298
  stage_one();
  bool turned = false;
  StandIn divide(TA_SLOT(tamain_8001e4a8), [&](CPU* cpu) {
    const int64_t n = int64_t(uint64_t(cpu->a1()) << 32 | cpu->a0());
    const int64_t d = int64_t(uint64_t(cpu->a3()) << 32 | cpu->a2());
    ret64(cpu, uint64_t(d == 0 ? 0 : n / d));
    if (!turned && d == 8042) {  // the rear tyre's turn: only entry 0's step divides by it
      sw(kTamainPerf.radius_table, kTamainPerf.front_radius);
      turned = true;
    }
  });
  stage_two();
  ASSERT_TRUE(turned);
  // overall 55,418 (3.3), 58,777 (3.5), 35,266 (2.1); the front turns 8,155
  EXPECT_EQ(d32(kDtRevsPerMetre), 55418 * 4096 / 8042);
  EXPECT_EQ(d32(kDtRevsPerMetre + 4), 58777 * 4096 / 8155);
  EXPECT_EQ(d32(kDtRevsPerMetre + 8), 35266 * 4096 / 8155);
}

// --- Stage three ----------------------------------------------------------------

// A curve of the given points at the record's own rows, and its rev limit.
void put_engine_curve(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, uint32_t limit) {
  sh(kCurve + kCurveCount, uint32_t(xs.size()));
  sb(kCurve + kCurveExtendLow, 0);
  sb(kCurve + kCurveExtendHigh, 0);
  sw(kCurve + kCurveXs, kCurve + kEcXs);
  sw(kCurve + kCurveYs, kCurve + kEcYs);
  for (size_t i = 0; i < xs.size(); ++i) {
    sw(kCurve + kEcXs + 4 * uint32_t(i), uint32_t(xs[i]));
    sw(kCurve + kEcYs + 4 * uint32_t(i), uint32_t(ys[i]));
  }
  sh(kCurve + kEcRevLimit, limit);
}

int32_t fig(uint32_t at) { return int16_t(lhu(kPerfFigures + at)); }
void stage_three() { guest_call_at(kStageThree, {kCurve, kPerfFigures}); }

// Torque value 784: 784 x 10 / 39 = 201 kgf m x 100, x 72,329 / 10,000 =
// 1,453; 784 x 4,096 / 40,141 = 79; at 5,900 rpm 79 x 5,900 / 4,096 = 113,
// x 4,096 / 2,864 = 161, x 1,000 / 1,014 = 158; at 6,000: 115, 164, 161.
TEST_F(CarPerf, PointSpeedsRoundToTheNearestHundred) {
  put_engine_curve({402773, 406187}, {784, 784}, 6000);  // 5,899.99 and 5,950.00 rpm
  stage_three();
  EXPECT_EQ(fig(kEfPoints), 2);
  EXPECT_EQ(fig(kEfPointRpm), 5900);
  EXPECT_EQ(fig(kEfPointRpm + 2), 6000);
  EXPECT_EQ(fig(kEfPointPower), 158);
  EXPECT_EQ(fig(kEfPointTorque), 1453);
  EXPECT_EQ(fig(kEfPointPower + 2), 161);
  EXPECT_EQ(fig(kEfPointTorque + 2), 1453);
  EXPECT_EQ(fig(kEfPeakPower), 161);
  EXPECT_EQ(fig(kEfPeakPowerRpm), 6000);
  EXPECT_EQ(fig(kEfPeakTorque), 1453);
  EXPECT_EQ(fig(kEfPeakTorqueRpm), 5900) << "equal torque keeps the lowest speed";
  EXPECT_TRUE(marked(kPerfFigures + 8, 2));
  EXPECT_TRUE(marked(kPerfFigures + kEfPointRpm + 4, 28)) << "only n entries";
}

TEST_F(CarPerf, TwoPointsRoundingEqualFillOnlyTheFirst) {
  // 3,000, 3,004 and 3,999 rpm: listed 3,000, 3,000, 4,000
  put_engine_curve({204800, 205100, 273066}, {784, 800, 900}, 4500);
  stage_three();
  EXPECT_EQ(fig(kEfPointRpm), 3000);
  EXPECT_EQ(fig(kEfPointRpm + 2), 3000);
  EXPECT_EQ(fig(kEfPointRpm + 4), 4000);
  EXPECT_NE(fig(kEfPointPower), int16_t(0xA5A5));
  EXPECT_TRUE(marked(kPerfFigures + kEfPointPower + 2, 4)) << "the next point waits for 3,000";
  EXPECT_TRUE(marked(kPerfFigures + kEfPointTorque + 2, 4));
}

TEST_F(CarPerf, ARevLimitBelowTheFirstPointLeavesThePeaksZero) {
  put_engine_curve({204800, 273066}, {784, 900}, 2900);
  stage_three();
  for (uint32_t at : {kEfPeakPower, kEfPeakPowerRpm, kEfPeakTorque, kEfPeakTorqueRpm}) EXPECT_EQ(fig(at), 0) << at;
  EXPECT_EQ(fig(kEfPointRpm), 3000);
  EXPECT_TRUE(marked(kPerfFigures + kEfPointPower, 4));
  EXPECT_TRUE(marked(kPerfFigures + kEfPointTorque, 4));
}

TEST_F(CarPerf, AFlatCurvePeaksInTorqueAtTheFirstPoint) {
  put_engine_curve({136533, 273066, 409600}, {784, 784, 784}, 6000);
  stage_three();
  EXPECT_EQ(fig(kEfPeakTorque), 1453);
  EXPECT_EQ(fig(kEfPeakTorqueRpm), 2000);
  EXPECT_EQ(fig(kEfPeakPowerRpm), 6000) << "power rises with the speed";
  EXPECT_EQ(fig(kEfPeakPower), 161);
}

// --- Stage four ----------------------------------------------------------------

int32_t gs(uint32_t at) { return int16_t(lhu(kPerfTable + at)); }

// Three gears, revolutions per metre 10, 5 and 0 (4.12): 1,000 rpm is
// 68,266 a second in 20.12, / 10 = 6,826, x 9,164 / 4,096 = 15,271 -> 3 mph;
// 6,000 rpm 40,960, 91,640 -> 22; gear 2: 3,500 rpm 47,786, 106,911 -> 26;
// 6,200 rpm 84,650, 189,387 -> 46.
TEST_F(CarPerf, GearSpeedsFromAThousandToTheRevLimit) {
  sb(kDrive + kDtGears, 3);
  put_s16(kDrive + kDtShiftUp + 2, {6000, 6200, 1111});
  put_s16(kDrive + kDtAfterShift + 2, {3500, 4000});
  put_s32(kDrive + kDtRevsPerMetre + 4, {40960, 20480, 0});
  sh(kCurve + kEcRevLimit, 6500);
  const size_t prints = print_.calls().size();
  guest_call_at(kStageFour, {kDrive, kCurve, kPerfTable});
  EXPECT_EQ(int32_t(lw(kPerfTable + kGsGears)), 3);
  EXPECT_EQ(gs(kGsLowRpm + 2), 1000);
  EXPECT_EQ(gs(kGsHighRpm + 2), 6000);
  EXPECT_EQ(gs(kGsLowSpeed + 2), 3);
  EXPECT_EQ(gs(kGsHighSpeed + 2), 22);
  EXPECT_EQ(gs(kGsLowRpm + 4), 3500);
  EXPECT_EQ(gs(kGsHighRpm + 4), 6200);
  EXPECT_EQ(gs(kGsLowSpeed + 4), 26);
  EXPECT_EQ(gs(kGsHighSpeed + 4), 46);
  EXPECT_EQ(gs(kGsLowRpm + 6), 4000);
  EXPECT_EQ(gs(kGsHighRpm + 6), 6500) << "the top gear to the rev limit";
  EXPECT_EQ(gs(kGsLowSpeed + 6), 0) << "no revolutions per metre";
  EXPECT_EQ(gs(kGsHighSpeed + 6), 0);
  EXPECT_EQ(print_.calls().size() - prints, 2u);
  EXPECT_TRUE(marked(kPerfTable + kGsHighRpm, 2)) << "gear 7's low speed is +16, gear 0 has none";
}

TEST_F(CarPerf, NoGearsWriteOnlyTheCount) {
  sb(kDrive + kDtGears, 0);
  guest_call_at(kStageFour, {kDrive, kCurve, kPerfTable});
  EXPECT_EQ(lw(kPerfTable + kGsGears), 0u);
  EXPECT_TRUE(marked(kPerfTable + 4, kGearSpeedTableSize - 4));
}

// --- Peak angle ------------------------------------------------------------------

constexpr uint32_t kSetup = car_object(0) + kObjSetup;

int32_t peak_of(const TestCurve& c) {
  put_short_curve(car_object(0) + kObjCorneringCurveFront, car_object(0) + kObjCorneringCurveFront + kCurveSize, c);
  return int32_t(guest_call_at(kPeakAngle, {kSetup}).v0);
}

TEST_F(CarPerf, APeakAngleNeverPositiveIsNinetyDegrees) {
  EXPECT_EQ(peak_of({{0, 1024}, {0, 0}}), 1024);
  // zero up to 45 degrees (512), grip only beyond
  EXPECT_EQ(peak_of({{0, 512, 1024}, {0, 0, 3000}}), 1024);
}

TEST_F(CarPerf, ARisingProductPeaksAtFortyFiveDegrees) {
  // 8 x the angle: at 512 4,096 x cos 2,896; every degree below gives less
  EXPECT_EQ(peak_of({{0, 1024}, {0, 8192}}), 512);
}

// Spikes at 10 and 20 degrees (113 and 227): 3,909 x cos 4,035 / 4,096 =
// 3,850 = 4,096 x cos 3,850 / 4,096.
TEST_F(CarPerf, EqualPeaksGiveTheLowerAngle) {
  const std::vector<int32_t> xs = {0, 112, 113, 114, 226, 227, 228};
  EXPECT_EQ(peak_of({xs, {0, 0, 3909, 0, 0, 4096, 0}}), 113);
  EXPECT_EQ(peak_of({xs, {0, 0, 3908, 0, 0, 4096, 0}}), 227) << "3,849 is less";
}

// --- The entries and bad data ----------------------------------------------------

TEST_F(CarPerf, ASecondCallRepeatsTheFirst) {
  u8(kCarParamRevLimit, 0);
  put_s16(kPerfBlock + kCarParamCurveTorques + 6, {0});
  const uint32_t power = run_full_computation();
  EXPECT_EQ(block_u8(kCarParamRevLimit), 50);
  EXPECT_EQ(power, lhu(kPerfFigures + kEfPeakPower));
  const PerfRecords first = perf_records();
  EXPECT_EQ(run_full_computation(), power);
  const PerfRecords second = perf_records();
  EXPECT_EQ(second.block, first.block);
  EXPECT_EQ(second.figures, first.figures);
  EXPECT_EQ(second.table, first.table);
  EXPECT_EQ(second.curve, first.curve);
  EXPECT_EQ(second.drivetrain, first.drivetrain);
  EXPECT_EQ(perf_fences_broken(), "");
}

TEST_F(CarPerf, NoTorqueGivesAPeakPowerOfZero) {
  put_s16(kPerfBlock + kCarParamCurveTorques, {0, 0, 0, 0});
  EXPECT_EQ(run_full_computation(), 0u);
  EXPECT_EQ(fig(kEfPeakPower), 0);
}

TEST_F(CarPerf, CountsAboveTheirRowsAreClampedAndLogged) {
  u8(kCarParamCurveCount, 17), u8(kCarParamGearCount, 8);
  const int points = log_lines_with("17 engine curve points taken as 16");
  const int gears = log_lines_with("8 gears taken as 7");
  run_full_computation();
  EXPECT_EQ(log_lines_with("17 engine curve points taken as 16") - points, 1);
  EXPECT_EQ(log_lines_with("8 gears taken as 7") - gears, 1);
  EXPECT_EQ(lhu(kPerfCurve + kCurveCount), 16u);
  EXPECT_EQ(lbu(kPerfDrivetrain + kDtGears), 7u);
  EXPECT_EQ(lw(kPerfTable + kGsGears), 7u);
  EXPECT_EQ(perf_fences_broken(), "");
}

TEST_F(CarPerf, ABlockOfOnesWritesNothingOutsideTheRecordsAndTheFrame) {
  for (uint32_t i = 0; i < kCarParamSize; ++i) sb(kPerfBlock + i, 0xFF);
  std::vector<uint8_t> before(g_ram, g_ram + kRamSize);
  run_full_computation();
  EXPECT_EQ(perf_fences_broken(), "");
  struct Allowed {
    uint32_t at, size;
  } allowed[] = {{kPerfBlock, kCarParamSize},
                 {kPerfFigures, kEngineFiguresSize},
                 {kPerfTable, kGearSpeedTableSize},
                 {kKitSp - 0x1000, 0x1000}};  // the frame and its callees' below it
  for (uint32_t a = 0; a < kRamSize; ++a) {
    if (g_ram[a] == before[a]) continue;
    bool inside = false;
    for (const Allowed& r : allowed) inside |= a >= (r.at & 0x1FFFFF) && a < (r.at & 0x1FFFFF) + r.size;
    ASSERT_TRUE(inside) << std::hex << "written at 0x" << (0x80000000 | a);
  }
}

}  // namespace
