#include "tests/game/tamain/cars/setup_kit.h"

#include "setup_kit.routines.h"

// Widths other than 1, 2 and 4 write nothing. The value is 64-bit so that one field type holds
// both negative numbers and guest addresses above the signed 32-bit range; only the low bytes are
// stored, so -1 at width 2 becomes 0xFFFF.
void put_field(uint32_t address, uint32_t width, int64_t value) {
  uint32_t v = uint32_t(value);
  if (width == 1) sb(address, v);
  if (width == 2) sh(address, v);
  if (width == 4) sw(address, v);
}

void put_typical_block(uint32_t block) {
  for (uint32_t i = 0; i < kCarParamSize; ++i) sb(block + i, 0);
  put_typical_fields(block);
}

void put_typical_fields(uint32_t block) {
  auto b = [&](uint32_t at, int v) { sb(block + at, uint32_t(v)); };
  auto h = [&](uint32_t at, int v) { sh(block + at, uint32_t(v)); };
  // Lengths are in millimetres: 2,300 + 2,300 is the 4.6 m car. The weight of 300 below stands for
  // 1,200 kg, four kilograms a unit.
  h(kCarParamFrontLength, 2300), h(kCarParamRearLength, 2300), h(kCarParamWidth, 1800);
  h(kCarParamHeight, 1300), h(kCarParamWheelbase, 2500), b(kCarParamFrontWeight, 50);
  h(kCarParamFrontTrack, 1500), h(kCarParamRearTrack, 1500), h(kCarParamWeight, 300);
  b(kCarParamHeightOffset, 30), b(kCarParamSetting4, 120), b(kCarParamSetting4 + 1, 120);
  b(kCarParamYawInertia, 30), b(kCarParamPitchInertia, 30), b(kCarParamRollInertia, 30);
  b(kCarParamBrakes, 100), b(kCarParamBrakes + 1, 80), b(kCarParamDrag, 30);
  b(kCarParamSetting1, 10), b(kCarParamSetting1 + 1, 20);
  b(kCarParamGrip, 175), b(kCarParamGrip + 1, 175);
  b(kCarParamSideSlipScale, 200), b(kCarParamSideSlipScale + 1, 200);
  for (uint32_t g : {kCarParamSettingsFirst, kCarParamSettingsSecond}) {
    b(g + kCarParamSuspSpring, 50), b(g + kCarParamSuspWheelMass, 20);
    b(g + kCarParamSuspCompressKneeSpeed, 20), b(g + kCarParamSuspCompressKneeForce, 100);
    b(g + kCarParamSuspCompressLimitSpeed, 60), b(g + kCarParamSuspCompressLimitForce, 150);
    b(g + kCarParamSuspExtendKneeSpeed, 20), b(g + kCarParamSuspExtendKneeForce, 100);
    b(g + kCarParamSuspExtendLimitSpeed, 60), b(g + kCarParamSuspExtendLimitForce, 150);
  }
  // This first byte of each side's grip group is its point count, and 1 keeps it from being zero.
  for (uint32_t side = 0; side < 4; ++side) b(kCarParamAxleGrip + kCarParamRunGroupSize * side, 1);
}

void put_drivable_curves(uint32_t block) {
  // A row is a count byte, room for `most` xs, then the ys. Six cornering points with room for 8
  // put xs at +1 to +6 and ys at +9 to +14 from the count. More xs than `most` would run into the
  // ys, and the two lists must be equally long because the count comes from xs alone.
  auto row = [block](uint32_t count, std::initializer_list<int> xs, std::initializer_list<int> ys, uint32_t most) {
    sb(block + count, uint32_t(xs.size()));
    uint32_t i = 0;
    for (int x : xs) sb(block + count + 1 + i++, uint32_t(x));
    i = 0;
    for (int y : ys) sb(block + count + 1 + most + i++, uint32_t(y));
  };
  for (uint32_t j = 0; j < 2; ++j) {
    // cornering over slip angle: full force by 3.5 degrees, falling off past it
    row(kCarParamCornering + kCarParamCurveGroupSize * j, {0, 4, 10, 20, 40, 80}, {0, 150, 200, 200, 180, 150}, 8);
    row(kCarParamSideSlip + kCarParamPairGroupSize * j, {0, 20, 60, 120, 200, 250}, {0, 60, 100, 120, 120, 120}, 6);
    // grip over load, nearly linear; camber, nearly flat
    row(kCarParamGripLoad + kCarParamNineGroupSize * j, {0, 60, 120, 200}, {200, 200, 190, 180}, 4);
    row(kCarParamCamber + kCarParamNineGroupSize * j, {0, 30, 80, 200}, {200, 200, 190, 170}, 4);
    // grip over the slip ratio on each side: its best at about 8 %
    for (uint32_t side = 0; side < 2; ++side) {
      const uint32_t g = block + kCarParamAxleGrip + kCarParamRunGroupSize * (2 * j + side);
      const int xs[4] = {0, 8, 20, 80}, as[4] = {0, 190, 200, 170};
      sb(g, 4);
      for (uint32_t i = 0; i < 4; ++i) {
        sb(g + kCarParamGripSideX + i, uint32_t(xs[i]));
        sb(g + kCarParamGripSideA + i, uint32_t(as[i]));
        sb(g + kCarParamGripSideB + i, uint32_t(as[i]));
        // The third value row lies outside the side's group, in a table of its own with
        // kCarParamGripSidePoints bytes a side.
        sb(block + kCarParamGripSideC + kCarParamGripSidePoints * (2 * j + side) + i, 200);
      }
    }
  }
  // the steering's angle limit over speed
  row(kCarParamAngleLimitCurve, {0, 10, 30, 60, 100, 200}, {255, 200, 150, 110, 90, 70}, 6);
}

std::vector<Field> typical_engine() {
  // The curve header points at absolute addresses in car 0's object, +532 and +596, where the loop
  // below puts the points. The offsets and the count of 4 must change together with that loop.
  std::vector<Field> f = {
      {kObjEngineTorqueCurve + kCurveCount, 2, 4},
      {kObjEngineTorqueCurve + kCurveExtendLow, 1, 0},
      {kObjEngineTorqueCurve + kCurveExtendHigh, 1, 0},
      {kObjEngineTorqueCurve + kCurveXs, 4, kSetupObj + 532},
      {kObjEngineTorqueCurve + kCurveYs, 4, kSetupObj + 596},
      {kObjRevLimitRpm, 2, 8000},
      {kObjIdleRpm, 2, 900},
  };
  const int32_t xs[] = {0, 200000, 400000, 600000}, ys[] = {1000, 1500, 1600, 1200};
  for (uint32_t i = 0; i < 4; ++i) {
    f.push_back({532 + 4 * i, 4, xs[i]});
    f.push_back({596 + 4 * i, 4, ys[i]});
  }
  return f;
}

std::vector<Field> typical_gearbox() {
  // The radius and its inverse must agree, since both are given: 4,096 x 4,096 / 1,230 = 13,640.
  std::vector<Field> f = {
      {kObjDriveLayout, 1, 0}, {kObjGearCount, 1, 5},
      {kObjWheelRadius, 2, 1230}, {kObjWheelRadius + 2, 2, 1230},
      {kObjWheelRadiusInverse, 2, 13640}, {kObjWheelRadiusInverse + 2, 2, 13640},
      {kObjAxleMass, 2, 60}, {kObjAxleMass + 2, 2, 60},
      // written again by the set-up's own brake stage
      {kObjBrakeGain, 4, 111}, {kObjBrakeGain + 4, 4, 222}, {kObjExtraBrakeGain, 4, 333},
  };
  const int32_t ratios[] = {20000, 24000, 16000, 12000, 9000, 7000, 0, 0};
  for (uint32_t g = 0; g < 8; ++g) f.push_back({kObjGearRatio + 4 * g, 4, ratios[g]});
  for (uint32_t g = 0; g < 5; ++g) f.push_back({kObjUpshiftRpm + 2 * g, 2, 7000});
  return f;
}

void put_typical_cells() {
  sw(kParamScale, 4915);
  sw(kParamDragFactors, 4096);
  put_long_curve(kRollingDragCurve, kParamDragXs, {{0, 45520}, {61, 82}});
  put_u8(kPresetGripFront, {100, 90, 110, 100});
  put_u8(kPresetGripRear, {100, 120, 95, 100});
}

CarSetupTest::CarSetupTest()
    : engine_stage(TA_SLOT(tamain_8005e97c),
                   [this](CPU* cpu) {
                     // The stage receives the address of the torque curve, not of the object.
                     // Taking that offset off gives the object's start, from which the fields'
                     // offsets count; the gearbox stage does the same from the drive layout.
                     for (const Field& f : engine_fields)
                       put_field(cpu->a1() - kObjEngineTorqueCurve + f.at, f.width, f.value);
                   }),
      gearbox_stage(TA_SLOT(tamain_80057f9c),
                    [this](CPU* cpu) {
                      for (const Field& f : gearbox_fields)
                        put_field(cpu->a1() - kObjDriveLayout + f.at, f.width, f.value);
                    }),
      peak_grip(TA_SLOT(tamain_8005bf1c), [this](CPU* cpu) { cpu->r[R_V0] = uint32_t(peak_angle); }) {}

void CarSetupTest::SetUp() {
  PhysicsTest::SetUp();
  for (uint32_t i = 0; i < kObjBytes; ++i) sb(kSetupObj + i, kObjMark);
  put_typical_block();
  put_typical_cells();
  engine_fields = typical_engine();
  gearbox_fields = typical_gearbox();
}

void CarSetupTest::run_setup(int32_t kind, uint32_t scan, uint32_t option) {
  guest_call(tamain_8004eff8, {kSetupObj + kObjSetup, kSetupBlock, uint32_t(kind), scan, option});
}

// Narrow points are sign-extended halfwords, wide ones are words; the flag must match how the
// curve was stored. A count of 0 gives an empty list. A header still holding the mark would read
// as 0xA5A5 = 42,405 points.
std::vector<int32_t> CarSetupTest::curve_xs(uint32_t at, bool wide) {
  std::vector<int32_t> v;
  uint32_t n = lhu(kSetupObj + at + kCurveCount), xs = lw(kSetupObj + at + kCurveXs);
  for (uint32_t i = 0; i < n; ++i) v.push_back(wide ? int32_t(lw(xs + 4 * i)) : int16_t(lhu(xs + 2 * i)));
  return v;
}

std::vector<int32_t> CarSetupTest::curve_ys(uint32_t at, bool wide) {
  std::vector<int32_t> v;
  uint32_t n = lhu(kSetupObj + at + kCurveCount), ys = lw(kSetupObj + at + kCurveYs);
  for (uint32_t i = 0; i < n; ++i) v.push_back(wide ? int32_t(lw(ys + 4 * i)) : int16_t(lhu(ys + 2 * i)));
  return v;
}
