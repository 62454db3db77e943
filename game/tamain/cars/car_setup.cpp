// The car set-up computation: once before the race a car's parameter block
// becomes the constants its physics read every frame (body box and axle
// geometry, masses, tuning curves, axle grip curves, chassis terms,
// suspension with its static state, top speed), and the builder of each
// axle's grip curves that it calls. All of it is the game's 4.12 integer
// arithmetic; every rounding is part of the result.
#include "game/common/cars/car_params.h"
#include "game/common/cars/curve.h"
#include "game/tamain/car_object.h"
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/cars/setup_fixed.h"
#include "game/tamain/physics/dynamics_data.h"
#include "runtime/log.h"

#include <cstdio>

using namespace setup;
using physics::mul12;       // the 4.12 product on 32 bits
using physics::mul12_wide;  // the 4.12 product on 64 bits

namespace {

constexpr uint32_t kCarSetup = 0x8004eff8;
constexpr int32_t kGravity = 40141;  // 9.8 in 4.12

void put_curve_header(uint32_t h, uint32_t count, uint32_t xs, uint32_t ys) {
  sw(h + kCurveXs, xs);
  sw(h + kCurveYs, ys);
  sb(h + kCurveExtendLow, 0);
  sb(h + kCurveExtendHigh, 0);
  sh(h + kCurveCount, count);
}

// The counts of a block that lie outside their rows, each clamped, for the
// car's one log line.
struct Clamps {
  static constexpr uint32_t kMost = 13;  // nine curve rows and four grip sides
  uint32_t at[kMost], value[kMost];
  uint32_t n = 0;
  void note(uint32_t offset, uint32_t v) {
    if (n < kMost) at[n] = offset, value[n] = v, ++n;
  }
};

// An axle grip side holds 1 to 6 points: the positive side starts at slot
// n1 - 1 of a 12-entry x row.
bool side_count_ok(int32_t n) { return n >= 1 && n <= int32_t(kCarParamGripSidePoints); }
int32_t side_count(int32_t n) {
  return n < 1 ? 1 : n > int32_t(kCarParamGripSidePoints) ? int32_t(kCarParamGripSidePoints) : n;
}

// A tuning curve of the block: its count byte, then `points` x bytes and
// `points` y bytes; the curve's header and point rows in the object.
struct TuningRow {
  uint32_t count;           // block offset of the count byte
  uint32_t points;          // the row's most points
  uint32_t header, xs, ys;  // object offsets
  bool wide;                // a LongCurve: 32-bit points
  bool clear_x, clear_y;    // the first x and y bytes cleared before the build
};

constexpr uint32_t kSideGap = kCarParamCurveGroupSize;  // front to rear cornering row
constexpr TuningRow kCorneringFront = {kCarParamCornering, 8, kObjCorneringCurveFront,
                                       kObjCorneringFrontXs, kObjCorneringFrontYs, false, true, true};
constexpr TuningRow kCorneringRear = {kCarParamCornering + kSideGap, 8, kObjCorneringCurveRear,
                                      kObjCorneringRearXs, kObjCorneringRearYs, false, true, true};
constexpr TuningRow kSideSlipFront = {kCarParamSideSlip, 6, kObjSideSlipCurveFront,
                                      kObjSideSlipFrontXs, kObjSideSlipFrontYs, false, true, true};
constexpr TuningRow kSideSlipRear = {kCarParamSideSlip + kCarParamPairGroupSize, 6,
                                     kObjSideSlipCurveRear, kObjSideSlipRearXs, kObjSideSlipRearYs,
                                     false, true, true};
constexpr TuningRow kGripLoadFront = {kCarParamGripLoad, 4, kObjGripLoadCurveFront,
                                      kObjGripLoadFrontXs, kObjGripLoadFrontYs, true, true, false};
constexpr TuningRow kGripLoadRear = {kCarParamGripLoad + kCarParamNineGroupSize, 4,
                                     kObjGripLoadCurveRear, kObjGripLoadRearXs, kObjGripLoadRearYs,
                                     true, true, false};
constexpr TuningRow kCamberFront = {kCarParamCamber, 4, kObjCamberCurveFront, kObjCamberFrontXs,
                                    kObjCamberFrontYs, false, true, false};
constexpr TuningRow kCamberRear = {kCarParamCamber + kCarParamNineGroupSize, 4, kObjCamberCurveRear,
                                   kObjCamberRearXs, kObjCamberRearYs, false, true, false};
constexpr TuningRow kAngleLimit = {kCarParamAngleLimitCurve, 6, kObjAngleLimitCurve,
                                   kObjAngleLimitXs, kObjAngleLimitYs, false, false, false};

// Builds one tuning curve from its bytes: x = xv(b), y = yv(b, x). Its first
// bytes are cleared even for a count of 0; a count past the row is clamped.
template <typename XValue, typename YValue>
void build_curve(CPU* cpu, uint32_t obj, uint32_t block, const TuningRow& row, Clamps& clamps,
                 XValue xv, YValue yv) {
  uint32_t xb = block + row.count + 1, yb = xb + row.points;
  if (row.clear_x) sb(xb, 0);
  if (row.clear_y) sb(yb, 0);
  uint32_t n = lbu(block + row.count);
  if (n > row.points) {
    clamps.note(row.count, n);
    n = row.points;
  }
  for (uint32_t i = 0; i < n; ++i) {
    int32_t x = xv(int32_t(lbu(xb + i)));
    int32_t y = yv(int32_t(lbu(yb + i)), x);
    if (row.wide) {
      sw(obj + row.xs + 4 * i, uint32_t(x));
      sw(obj + row.ys + 4 * i, uint32_t(y));
    } else {
      sh(obj + row.xs + 2 * i, uint32_t(x));
      sh(obj + row.ys + 2 * i, uint32_t(y));
    }
    loop_edge(cpu, 16, kCarSetup);
  }
  put_curve_header(obj + row.header, n, obj + row.xs, obj + row.ys);
}

// A factor byte of 200 is 1.0.
int32_t factor(int32_t b) { return q(b * 4096, 200); }

// Stage 2: the body box, the axles and the weight distribution.
void chassis(uint32_t obj, uint32_t block, int32_t kind) {
  if (kind == kDriverKindFixed) {
    sw(obj + kObjBodyFront, 40960);
    sw(obj + kObjBodyRear, 40960);
    sh(obj + kObjWheelbase, 16384);
    sh(obj + kObjRearAxleArm, 8192);
    sh(obj + kObjFrontWeightShare, 2048);
    sh(obj + kObjCgFraction, 2048);
    sh(obj + kObjBodyWidth, 14745);
    sh(obj + kObjFrontHalfTrack, 7372);
    sh(obj + kObjRearHalfTrack, 7372);
    sw(obj + kObjPlacementOffset, 0);
    sh(obj + kObjBodyHeight, 8192);
    sh(obj + kObjFrontAxleArm, uint32_t(q(h16(obj + kObjWheelbase), 2)));
    sh(obj + kObjTrackWidth, uint32_t(h16(obj + kObjFrontHalfTrack) + 7372));
    return;
  }
  // lengths in thousandths to 4.12
  auto length = [&](uint32_t at, int32_t per) { return q(h16(block + at) * 4096, per); };
  sw(obj + kObjBodyFront, uint32_t(length(kCarParamFrontLength, 1000)));
  sw(obj + kObjBodyRear, uint32_t(length(kCarParamRearLength, 1000)));
  sh(obj + kObjWheelbase, uint32_t(length(kCarParamWheelbase, 1000)));
  int32_t front_percent = int32_t(lbu(block + kCarParamFrontWeight));
  sh(obj + kObjRearAxleArm, uint32_t(q(front_percent * h16(obj + kObjWheelbase), 100)));
  sh(obj + kObjFrontAxleArm, uint32_t(h16(obj + kObjWheelbase) - h16(obj + kObjRearAxleArm)));
  // The box is given from the axles' middle; it moves to the centre of mass.
  int32_t offset = q(h16(obj + kObjRearAxleArm) - h16(obj + kObjFrontAxleArm), 2);
  sw(obj + kObjPlacementOffset, uint32_t(offset));
  sw(obj + kObjBodyFront, uint32_t(sub(w32(obj + kObjBodyFront), offset)));
  sw(obj + kObjBodyRear, uint32_t(add(w32(obj + kObjBodyRear), offset)));
  sh(obj + kObjFrontWeightShare, uint32_t(q(front_percent * 4096, 100)));
  sh(obj + kObjCgFraction, uint32_t(4096 - h16(obj + kObjFrontWeightShare)));
  sh(obj + kObjBodyWidth, uint32_t(length(kCarParamWidth, 1000)));
  sh(obj + kObjFrontHalfTrack, uint32_t(length(kCarParamFrontTrack, 2000)));
  sh(obj + kObjRearHalfTrack, uint32_t(length(kCarParamRearTrack, 2000)));
  sh(obj + kObjTrackWidth, uint32_t(h16(obj + kObjFrontHalfTrack) + h16(obj + kObjRearHalfTrack)));
  sh(obj + kObjBodyHeight, uint32_t(length(kCarParamHeight, 1000)));
}

// f(b) of the tyre work gains: 1.0 at 175, a percent per step below, two
// above, at least 1/8.
int32_t work_gain(int32_t b) {
  int32_t v = 4096 + (b < 175 ? q((b - 175) * 4096, 100) : q((b - 175) * 4096, 50));
  return v < 512 ? 512 : v;
}

// Stage 10: one axle's suspension record from its 12 bytes, the damper line
// of each direction rewritten to pass through its knee and limit points.
void axle_suspension(CPU* cpu, uint32_t susp, uint32_t bytes) {
  auto P = [&](uint32_t at) { return int32_t(lbu(bytes + at)); };
  auto put = [&](uint32_t at, int32_t v) { sw(susp + at, uint32_t(v)); };
  auto get = [&](uint32_t at) { return w32(susp + at); };
  put(kSuspSpringRate, mul12_wide(P(kCarParamSuspSpring) * 400, kGravity));
  // speeds in hundredths; forces 196 1/1024 a byte
  auto force = [](int32_t b) { return q(b * 802820, 4096); };
  put(kSuspCompressKneeSpeed, q(P(kCarParamSuspCompressKneeSpeed) * 4096, 100));
  put(kSuspExtendKneeSpeed, q(P(kCarParamSuspExtendKneeSpeed) * 4096, 100));
  put(kSuspCompressKneeForce, force(P(kCarParamSuspCompressKneeForce)));
  put(kSuspExtendKneeForce, force(P(kCarParamSuspExtendKneeForce)));
  put(kSuspCompressLimitSpeed, q(P(kCarParamSuspCompressLimitSpeed) * 4096, 100));
  put(kSuspExtendLimitSpeed, q(P(kCarParamSuspExtendLimitSpeed) * 4096, 100));
  put(kSuspCompressLimitForce, force(P(kCarParamSuspCompressLimitForce)));
  put(kSuspExtendLimitForce, force(P(kCarParamSuspExtendLimitForce)));
  struct Line {
    uint32_t knee_speed, knee_force, low, limit_speed, limit_force, high;
  };
  static constexpr Line kLines[] = {
      {kSuspCompressKneeSpeed, kSuspCompressKneeForce, kSuspCompressDampingLow,
       kSuspCompressLimitSpeed, kSuspCompressLimitForce, kSuspCompressDampingHigh},
      {kSuspExtendKneeSpeed, kSuspExtendKneeForce, kSuspExtendDampingLow, kSuspExtendLimitSpeed,
       kSuspExtendLimitForce, kSuspExtendDampingHigh},
  };
  for (const Line& l : kLines) put(l.low, fdiv(cpu, get(l.knee_force), get(l.knee_speed)));
  for (const Line& l : kLines) put(l.knee_force, mul12_wide(get(l.knee_speed), get(l.low)));
  for (const Line& l : kLines) {
    put(l.high, fdiv(cpu, sub(get(l.limit_force), get(l.knee_force)),
                     sub(get(l.limit_speed), get(l.knee_speed))));
  }
  for (const Line& l : kLines) {
    int32_t span = sub(get(l.limit_speed), get(l.knee_speed));
    put(l.limit_force, add(mul12_wide(get(l.high), span), get(l.knee_force)));
  }
  put(kSuspAntiRollRate, q(mul_lo(P(kCarParamSuspAntiRoll), 1605640), 4096));
  // 40,141 x 400 a byte: the product wraps on 32 bits from a byte of 134
  put(kSuspProgressiveRate, q(mul_lo(P(kCarParamSuspProgressive), 16056400), 4096));
  put(kSuspWheelMass, P(kCarParamSuspWheelMass));
  put(kSuspPreload, q(P(kCarParamSuspWheelMass) * 160564, 16384));
}

// Stage 12: the spring's compression under the axle's sprung load, the
// quadratic root when the spring is progressive, and the ride limits.
void static_state(CPU* cpu, uint32_t obj, uint32_t susp, int32_t load, uint32_t j,
                  uint32_t height_at) {
  int32_t k = w32(susp + kSuspSpringRate), p = w32(susp + kSuspProgressiveRate);
  sh(susp + kSuspStaticDeflection, uint32_t(neg(fdiv(cpu, q(load, 2), k))));
  if (p != 0) {
    // the positive root of p x^2 + k x = load / 2
    int32_t c = q(neg(load), 2);
    int32_t d = sub(mul12_wide(k, k), mul_lo(4, mul12_wide(c, p)));
    int32_t r = int32_t(CALL_RA(tamain_8006af9c, kCallRa, uint32_t(d), 6u));
    int64_t n = int64_t(uint64_t(uint32_t(sub(r, k))) * 4096);
    sh(susp + kSuspStaticDeflection, uint32_t(neg(div64(cpu, n, mul_lo(2, p)))));
  }
  int32_t radius = h16(obj + kObjWheelRadius + 2 * j);
  sh(susp + kSuspExtensionOffset,
     uint32_t(radius - h16(obj + height_at) + h16(susp + kSuspStaticDeflection)));
  sh(susp + kSuspMinExtension, uint32_t(h16(susp + kSuspExtensionOffset) - radius));
  sh(susp + kSuspMaxExtension, uint32_t(fdiv(cpu, w32(susp + kSuspPreload), k)));
}

}  // namespace

// builds an axle's grip, load and side-load curves over one shared x row:
// the negative side's points stored mirrored from slot n1 - 1 down, the
// positive side's from the point at 0 up, and where the grip curve's
// largest value lies on each side (the first of equal ones, nearest 0)
void tamain_8004ebb0(CPU* cpu) {
  charge(cpu, 30);
  uint32_t neg_x = cpu->a0(), neg_a = cpu->a1(), neg_b = cpu->a2(), neg_c = cpu->a3();
  int32_t n1 = arg<4, int32_t>(cpu);
  uint32_t pos_x = arg<5>(cpu), pos_a = arg<6>(cpu), pos_b = arg<7>(cpu), pos_c = arg<8>(cpu);
  int32_t n2 = arg<9, int32_t>(cpu);
  uint32_t head_a = arg<10>(cpu), head_b = arg<11>(cpu), head_c = arg<12>(cpu);
  uint32_t xs = arg<13>(cpu), ys_a = arg<14>(cpu), ys_b = arg<15>(cpu), ys_c = arg<16>(cpu);
  uint32_t peak_neg = arg<17>(cpu), peak_pos = arg<18>(cpu);
  // A side of no points would write slot -1, over the grip curve header's
  // ys; one of more than six runs past the row. The set-up logs its block's.
  n1 = side_count(n1);
  n2 = side_count(n2);
  sb(neg_x, 0);
  sb(neg_a, 0);
  sb(pos_x, 0);
  sb(pos_a, 0);
  auto side = [&](uint32_t x_row, uint32_t a_row, uint32_t b_row, uint32_t c_row, int32_t n,
                  bool negative, uint32_t peak) {
    sh(peak, 0);
    int32_t best = 0;
    for (int32_t i = 0; i < n; ++i) {
      uint32_t k = uint32_t(negative ? n1 - 1 - i : n1 - 1 + i);
      int32_t b = int32_t(lbu(x_row + uint32_t(i))) * 4096;
      int32_t x = q(negative ? -b : b, 255);
      sh(xs + 2 * k, uint32_t(x));
      int32_t a = factor(int32_t(lbu(a_row + uint32_t(i))));
      sh(ys_a + 2 * k, uint32_t(a));
      if (int16_t(a) > best) {
        best = int16_t(a);
        sh(peak, uint32_t(x));
      }
      sh(ys_b + 2 * k, uint32_t(factor(int32_t(lbu(b_row + uint32_t(i))))));
      sh(ys_c + 2 * k, uint32_t(factor(int32_t(lbu(c_row + uint32_t(i))))));
      loop_edge(cpu, 40, 0x8004ebb0);
    }
  };
  side(neg_x, neg_a, neg_b, neg_c, n1, true, peak_neg);
  side(pos_x, pos_a, pos_b, pos_c, n2, false, peak_pos);
  uint32_t count = uint32_t(n1 + n2 - 1);
  put_curve_header(head_a, count, xs, ys_a);
  put_curve_header(head_b, count, xs, ys_b);
  put_curve_header(head_c, count, xs, ys_c);
}

// the car set-up: the parameter block a1 made into the set-up block a0
// (object +404 .. +1675) for driver kind a2, with the engine, gearbox and
// top-speed stages told the scan flag a3, and the option byte (sp + 16)
// stored; the block's first curve bytes are cleared on the way
void tamain_8004eff8(CPU* cpu) {
  charge(cpu, 60);
  uint32_t s = cpu->a0(), block = cpu->a1();
  int32_t kind = int32_t(cpu->a2());
  uint32_t scan = cpu->a3(), option = arg<4>(cpu);
  // sp + 16 .. + 75: the grip builder's fifteen stack arguments
  GuestFrame<{.size = 112, .ra_at = 108, .s_at = 76, .s_count = 8}> f(cpu);
  uint32_t obj = s - kObjSetup;
  auto P = [&](uint32_t at) { return int32_t(lbu(block + at)); };
  Clamps clamps;

  // 1, 2: the option byte, the chassis.
  sb(obj + kObjSetupOption, option);
  chassis(obj, block, kind);

  // 3, 4: the engine and the gearbox.
  CALL_RA(tamain_8005e97c, kCallRa, block, obj + kObjEngineTorqueCurve, scan);
  CALL_RA(tamain_80057f9c, kCallRa, block, obj + kObjDriveLayout, obj + kObjEngineTorqueCurve, scan);

  // 5: cornering curves over slip angle (a byte of 255 a quarter turn), then
  // the angle of the front's best grip, at most 30 degrees.
  auto corner_x = [](int32_t b) { return q(b * 1024, 255); };
  auto factor_y = [](int32_t b, int32_t) { return factor(b); };
  build_curve(cpu, obj, block, kCorneringFront, clamps, corner_x, factor_y);
  build_curve(cpu, obj, block, kCorneringRear, clamps, corner_x, factor_y);
  int32_t peak = int16_t(CALL_RA(tamain_8005bf1c, kCallRa, s));
  sh(obj + kObjPeakGripAngle, uint32_t(peak > 341 ? 341 : peak));

  // 6: the axle grip curves, front then rear.
  for (uint32_t j = 0; j < 2; ++j) {
    uint32_t neg_at = kCarParamAxleGrip + kCarParamRunGroupSize * 2 * j;
    uint32_t pos_at = neg_at + kCarParamRunGroupSize;
    uint32_t neg = block + neg_at, pos = block + pos_at;
    uint32_t c = block + kCarParamGripSideC + kCarParamGripSidePoints * 2 * j;
    int32_t n1 = P(neg_at), n2 = P(pos_at);
    if (!side_count_ok(n1)) clamps.note(neg_at, uint32_t(n1));
    if (!side_count_ok(n2)) clamps.note(pos_at, uint32_t(n2));
    uint32_t grip = obj + kObjGripCurve + kObjGripCurveStride * j;
    uint32_t load = obj + (j ? kObjLoadCurveRear : kObjLoadCurveFront);
    uint32_t side_load = obj + (j ? kObjSideLoadCurveRear : kObjSideLoadCurveFront);
    CALL_RA(tamain_8004ebb0, kCallRa, neg + kCarParamGripSideX, neg + kCarParamGripSideA,
            neg + kCarParamGripSideB, c, n1, pos + kCarParamGripSideX, pos + kCarParamGripSideA,
            pos + kCarParamGripSideB, c + kCarParamGripSidePoints, n2, grip, load, side_load,
            obj + kObjGripXs + kObjGripCurveStride * j, obj + kObjGripYs + kObjGripCurveStride * j,
            obj + (j ? kObjLoadYsRear : kObjLoadYsFront),
            obj + (j ? kObjSideLoadYsRear : kObjSideLoadYsFront),
            obj + (j ? kObjUpshiftGripRear : kObjUpshiftGripFront),
            obj + (j ? kObjGripPeakPosRear : kObjGripPeakPosFront));
  }

  // 7: side-slip curves over speed / 8 (the x bytes km/h), scaled by the
  // axle's byte.
  auto slip_x = [](int32_t b) { return b * 1138 / 8 > 32767 ? 32767 : b * 1138 / 8; };
  for (uint32_t j = 0; j < 2; ++j) {
    int32_t scale = P(kCarParamSideSlipScale + j);
    build_curve(cpu, obj, block, j ? kSideSlipRear : kSideSlipFront, clamps, slip_x,
                [scale](int32_t b, int32_t) { return q(b * scale * 4096, 76500); });
  }

  // 8: axle factors and the tyre work gains; the percentages, a computer
  // driver's preset tables; the load terms; grip-load and camber curves.
  int32_t axle[2];
  for (uint32_t j = 0; j < 2; ++j) axle[j] = q(P(kCarParamGrip + j) * 4096, 100);
  for (uint32_t j = 0; j < 2; ++j) {
    int32_t g = work_gain(P(kCarParamGrip + j));
    sh(obj + kObjWorkSideGain + 2 * j, uint32_t(q(g * 8, 100)));
    sh(obj + kObjWorkSlipGain + 2 * j, uint32_t(q(g * 35, 100)));
  }
  for (uint32_t j = 0; j < 2; ++j) {
    int32_t percent = P(kCarParamGripPercent + j);
    axle[j] = q(mul_lo(percent == 0 ? 100 : percent, axle[j]), 100);
  }
  if (kind == kDriverKindComputer) {
    uint32_t layout = lbu(block + kCarParamDriveLayout);
    axle[0] = q(mul_lo(int32_t(lbu(kPresetGripFront + layout)), axle[0]), 100);
    axle[1] = q(mul_lo(int32_t(lbu(kPresetGripRear + layout)), axle[1]), 100);
  }
  sw(obj + kObjLoadTermA, uint32_t(mul12_wide(q(add(axle[0], axle[1]), 2), kGravity)));
  int32_t scales = P(kCarParamSideSlipScale) + P(kCarParamSideSlipScale + 1);
  sw(obj + kObjLoadTermB, uint32_t(mul12_wide(q(scales * 4096, 600), kGravity)));
  auto load_x = [](int32_t b) { return q(b * 1605640, 4096); };
  for (uint32_t j = 0; j < 2; ++j) {
    int32_t a = axle[j];
    build_curve(cpu, obj, block, j ? kGripLoadRear : kGripLoadFront, clamps, load_x,
                [a](int32_t b, int32_t x) { return mul12_wide(mul12_wide(x, a), factor(b)); });
  }
  auto camber_x = [](int32_t b) { return q(b * 227, 255); };
  build_curve(cpu, obj, block, kCamberFront, clamps, camber_x, factor_y);
  build_curve(cpu, obj, block, kCamberRear, clamps, camber_x, factor_y);

  // 9: aerodynamics (a tenth of the loads added to the drag), brakes, the
  // set-up terms, the angle terms and their curve, camber, inertia.
  int32_t area = mul12_wide(h16(obj + kObjBodyWidth), h16(obj + kObjBodyHeight));
  int32_t air = q(w32(kParamScale), 2);
  auto aero = [&](uint32_t at) {
    return mul12_wide(mul12_wide(q(P(at) * 4096, 100), air), area);
  };
  sw(obj + kObjAirDragCoeff, uint32_t(aero(kCarParamDrag)));
  sw(obj + kObjAirLoadCoeff, uint32_t(aero(kCarParamSetting1)));
  sw(obj + kObjAirLoadCoeff + 4, uint32_t(aero(kCarParamSetting1 + 1)));
  int32_t loads = add(w32(obj + kObjAirLoadCoeff), w32(obj + kObjAirLoadCoeff + 4));
  sw(obj + kObjAirDragCoeff, uint32_t(add(w32(obj + kObjAirDragCoeff), q(loads, 10))));
  auto brake = [&](uint32_t at) { return q(P(at) * 1605640, 4096); };
  sw(obj + kObjBrakeGain, uint32_t(brake(kCarParamBrakes)));
  sw(obj + kObjBrakeGain + 4, uint32_t(brake(kCarParamBrakes + 1)));
  sw(obj + kObjExtraBrakeGain, uint32_t(brake(kCarParamExtraBrake)));
  for (uint32_t j = 0; j < 2; ++j) {
    int32_t b = P(kCarParamSetting0 + j);
    sw(obj + kObjSetupTerm + 4 * j, uint32_t(q((b == 0 ? 70 : 160 - b) * 4096, 10)));
  }
  sh(obj + kObjAngleTermA, uint32_t(q(P(kCarParamAngleA) * 4096, 360)));
  sh(obj + kObjAngleTermB, uint32_t(q(P(kCarParamAngleB) * 4096, 360)));
  sh(obj + kObjAngleTermC, uint32_t(q(P(kCarParamAngleC) * 40960, 360)));
  // x in steps of 128, y in fifths of a degree
  build_curve(cpu, obj, block, kAngleLimit, clamps, [](int32_t b) { return b * 128; },
              [](int32_t b, int32_t) { return q(b * 4096, 1800); });
  // minus tenths of a degree
  sh(obj + kObjCamberFront, uint32_t(q(-q(P(kCarParamSetting3) * 4096, 360), 10)));
  sh(obj + kObjCamberRear, uint32_t(q(-q(P(kCarParamSetting3 + 1) * 4096, 360), 10)));
  sw(obj + kObjInverseYawInertia, uint32_t(div64(cpu, 2670592, P(kCarParamYawInertia) * 400)));
  int32_t pitch = P(kCarParamPitchInertia) * 400, roll = P(kCarParamRollInertia) * 400;
  sw(obj + kObjPitchGain, uint32_t(fdiv(cpu, h16(obj + kObjFrontAxleArm), pitch)));
  sw(obj + kObjPitchGain + 4, uint32_t(fdiv(cpu, h16(obj + kObjRearAxleArm), pitch)));
  sw(obj + kObjRollGain, uint32_t(fdiv(cpu, h16(obj + kObjFrontHalfTrack), roll)));
  sw(obj + kObjRollGain + 4, uint32_t(fdiv(cpu, h16(obj + kObjRearHalfTrack), roll)));

  // 10: the axles' suspension records, front first.
  uint32_t front = obj + kObjSuspension, rear = front + kAxleSuspensionSize;
  axle_suspension(cpu, front, block + kCarParamSettingsFirst);
  axle_suspension(cpu, rear, block + kCarParamSettingsSecond);

  // 11: heights (a weight-share mean), the lift of the height offset, load
  // transfer gains; mass, weight, sprung mass and the sprung loads.
  sh(obj + kObjHeightFront, uint32_t(q(P(kCarParamSetting4) * 4096, 1000)));
  sh(obj + kObjHeightRear, uint32_t(q(P(kCarParamSetting4 + 1) * 4096, 1000)));
  int32_t share_front = h16(obj + kObjFrontWeightShare), share_rear = h16(obj + kObjCgFraction);
  sh(obj + kObjHeightMean, uint32_t(mul12(h16(obj + kObjHeightFront), share_front) +
                                    mul12(h16(obj + kObjHeightRear), share_rear)));
  int32_t lift = q((5 * P(kCarParamHeightOffset) - 150) * 4096, 1000);
  if (int16_t(lift) < 0) lift = 0;
  int32_t h = int16_t(h16(obj + kObjHeightMean) + lift) * 4096;
  int32_t roll_gain = physics::div_unguarded(cpu, h, h16(obj + kObjTrackWidth), kCarSetup);
  int32_t pitch_gain = physics::div_unguarded(cpu, h, h16(obj + kObjWheelbase), kCarSetup);
  sh(obj + kObjRollTransferGain, uint32_t(q(roll_gain, 2)));
  sh(obj + kObjPitchTransferGain, uint32_t(q(pitch_gain, 2)));
  int32_t mass = int32_t(lh(block + kCarParamWeight)) * 4;
  sw(obj + kObjBodyMass, uint32_t(mass));
  sw(obj + kObjSideInverseMass, uint32_t(div64(cpu, 1 << 24, mass)));
  sw(obj + kObjBodyWeight, uint32_t(mul12_wide(mass, kGravity)));
  int32_t wheels = add(w32(front + kSuspWheelMass), w32(rear + kSuspWheelMass));
  int32_t sprung = sub(mass, mul_lo(2, wheels));
  sw(obj + kObjHeaveGain, uint32_t(div64(cpu, 1 << 24, sprung)));
  int32_t sprung_weight = mul12_wide(sprung, kGravity);
  sw(obj + kObjSprungLoadFront, uint32_t(mul12_wide(sprung_weight, share_front)));
  sw(obj + kObjSprungLoadRear, uint32_t(mul12_wide(sprung_weight, share_rear)));
  int32_t share = physics::div_unguarded(cpu, mul_lo(sprung, 4096), mass, kCarSetup);
  sh(obj + kObjRollTransferGain, uint32_t(mul12(h16(obj + kObjRollTransferGain), share)));
  sh(obj + kObjPitchTransferGain, uint32_t(mul12(h16(obj + kObjPitchTransferGain), share)));

  // 12: the springs' static state under the sprung loads.
  static_state(cpu, obj, front, w32(obj + kObjSprungLoadFront), 0, kObjHeightFront);
  static_state(cpu, obj, rear, w32(obj + kObjSprungLoadRear), 1, kObjHeightRear);

  // 13: top speed.
  CALL_RA(tamain_8004e9a0, kCallRa, s, scan);

  if (clamps.n != 0) {
    char list[Clamps::kMost * 12 + 1];
    int len = 0;
    for (uint32_t i = 0; i < clamps.n; ++i)
      len += std::snprintf(list + len, sizeof list - size_t(len), " +%u=%u", clamps.at[i],
                           clamps.value[i]);
    rt_log(0, "car set-up of block %08x: counts outside their rows clamped:%s", block, list);
  }
  f.leave();
}
