// The AI's speed plan one segment ahead on its racing line: the speed for
// the segment that starts at the point ahead (the top speed on a straight,
// from the radius, the car's grip and the road's bank on an arc), the
// braking point for it, and the look-ahead that grows with the speed.
#include "game/common/cars/fixed.h"
#include "game/hooks/ai.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

using course_maths::line_entry;
using physics::mul12;
using physics::mul12_wide;

constexpr int32_t kRadiusCap = 4096;     // the radius term's largest value, |R| / 128
constexpr int32_t kBrakeReach = 1 << 24; // the braking divisor's dividend
constexpr int32_t kFullBrake = 4096;

int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// Point j of a line of n points, j brought below n.
uint32_t point_of(uint32_t line, int32_t n, int32_t j) {
  if (j >= n) j -= n;
  return line + kLinePoints + kLinePointBytes * uint32_t(j);
}

// The wheel term: the four wheels' load scales summed as 16 bits, / 4.
int32_t wheel_term(uint32_t car) {
  uint32_t sum = 0;
  for (uint32_t w = 0; w < kWheels; ++w) sum += lhu(obj_wheel(car, w) + kWbLoadScale);
  return int16_t(sum) >> 2;
}

// Whether the wheel term counts: pit stops on and no stop requested.
bool wheel_term_counts(uint32_t car) { return lw(kPitStops) != 0 && !(lbu(car + kObjProgressFlags) & kPfStopRequested); }

}  // namespace

// the look-ahead of the AiDriveParams a0 at speed a1: its value at rest,
// rising at its rate to its full value
void tamain_80053018(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t params = cpu->a0();
  const int32_t s = int32_t(cpu->a1()), rest = int32_t(lw(params + kAiLookAtRest));
  if (s <= 0) {
    ret(cpu, uint32_t(rest));
    return;
  }
  const int32_t f = mul12_wide(int16_t(lhu(params + kAiLookRate)), s);
  const int32_t full = int32_t(lw(params + kAiLookFull));
  ret(cpu, uint32_t(f < 4096 ? add(rest, mul12_wide(f, sub(full, rest))) : full));
}

// the target speed of the segment starting at car a0's point ahead: the
// top speed on a straight; on an arc the root of radius x grip (banked
// corners faster), scaled by the car's AI, never above the top speed nor
// below 22,760. The segment just entered becomes the car's state.
void tamain_80053ca0_orig(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), line = line_entry(lbu(car + kObjRacingLine));
  const int32_t n = int32_t(lw(line)), j = int32_t(lbu(car + kObjPointAhead));
  sb(car + kObjSegment, lbu(car + kObjKindAhead));
  sw(car + kObjCornerSpeedNow, lw(car + kObjCornerSpeed));
  const uint32_t p = point_of(line, n, j);
  const uint32_t kind = j == n ? kSegStraight : lbu(p + kLpKind);
  sb(car + kObjKindAhead, kind);
  if (kind == kSegStraight) sw(car + kObjCornerSpeed, lw(car + kObjTopSpeed));
  if (kind != kSegArc) {
    f.leave();
    return;
  }
  const int32_t r = int32_t(lw(p + kLpRadius));
  int32_t x = course_maths::abs32(mul12_wide(r, 32));
  if (x > kRadiusCap) x = kRadiusCap;
  int32_t g = add(int32_t(lw(car + kObjBaseGrip)), mul12_wide(x, int32_t(lw(car + kObjGripGain))));
  if (wheel_term_counts(car)) g = mul12(wheel_term(car), g);
  g = mul12(int16_t(lhu(car + kObjCornerFactor)), g);
  int32_t v = mul12_wide(r, g);
  const int32_t bank = int32_t(lw(p + kLpBank));
  if (r > 0) {
    if (bank < 0) v = course_maths::divide64(cpu, int64_t(v) * 4096, 4096 + course_maths::sine(uint32_t(bank)));
  } else {
    v = int32_t(0u - uint32_t(v));
    if (bank > 0) v = course_maths::divide64(cpu, int64_t(v) * 4096, 4096 - course_maths::sine(uint32_t(bank)));
  }
  const int32_t root = int32_t(CALL_RA(tamain_8006af9c, kCallRa, uint32_t(v), 6));
  const uint32_t params = lw(car + kObjAiParams);
  int32_t c = add(mul12_wide(root, int16_t(lhu(params + kAiCornerScale))), int32_t(lw(params + kAiCornerOffset)));
  const int32_t adjust = int16_t(lhu(car + kObjCornerAdjust));
  switch (lbu(kAiPaceMode)) {
    case 1: c = mul12_wide(c, adjust); break;
    case 2: c = add(c, adjust); break;
    default: break;
  }
  const int32_t top = int32_t(lw(car + kObjTopSpeed));
  if (top < c) {
    c = top;
  } else if (c < kPitLaneSpeed) {
    c = kPitLaneSpeed;
  }
  sw(car + kObjCornerSpeed, uint32_t(c));
  f.leave();
}

// the corner speed's entry, patched by the smart AI
void tamain_80053ca0(CPU* cpu) { hook_stub(cpu, hook_ai_corner_speed, tamain_80053ca0_orig, HookGate::kOffInBothModes); }

// sets car a0's point ahead from its position on its line (the first point
// beyond it) and the kind of the segment it is on, then its corner speed
void tamain_800548b8(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t car = cpu->a0(), line = line_entry(lbu(car + kObjRacingLine));
  const int32_t n = int32_t(lw(line)), pos = int32_t(lw(car + kObjCourseProgress));
  sb(car + kObjPointAhead, uint32_t(n));
  for (int32_t i = 0; i < n; ++i) {
    if (pos < int32_t(lw(point_of(line, n, i) + kLpDistance))) {
      sb(car + kObjPointAhead, uint32_t(i));
      break;
    }
    loop_edge(cpu, 8, 0x800548b8);
  }
  const int32_t j = int32_t(lbu(car + kObjPointAhead));
  sb(car + kObjKindAhead, j == 0 ? kSegStraight : lbu(point_of(line, n, j - 1) + kLpKind));
  CALL_RA(tamain_80053ca0, kCallRa, car);
  f.leave();
}

// moves car a0's point ahead on as it passes it (back to the first point
// once the lap starts again), then, when the car is faster than the corner
// speed ahead and its braking distance down to it has reached the point,
// brakes: the strength from its braking capacity, the state 3 (from a
// straight) or 4. Not on the pit lane.
void tamain_80054a60_orig(CPU* cpu) {
  charge(cpu, 50);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0();
  if (lbu(car + kObjRacingLine) == kLinePitLane) {
    f.leave();
    return;
  }
  const uint32_t line = line_entry(lbu(car + kObjRacingLine));
  const int32_t n = int32_t(lw(line)), length = course_maths::course_length();
  const int32_t pos = int32_t(lw(car + kObjCourseProgress)), j = int32_t(lbu(car + kObjPointAhead));
  if (j == n && pos < int32_t(quot_s(uint32_t(length), 2))) {
    sb(car + kObjPointAhead, 0);
    CALL_RA(tamain_80053ca0, kCallRa, car);
  } else if (j < n && pos >= int32_t(lw(point_of(line, n, j) + kLpDistance))) {
    sb(car + kObjPointAhead, uint32_t(j + 1));
    CALL_RA(tamain_80053ca0, kCallRa, car);
  }
  const uint32_t segment = lbu(car + kObjSegment);
  const int32_t v = int32_t(lw(car + kObjForwardSpeed)), c = int32_t(lw(car + kObjCornerSpeed));
  if (segment == kSegBrakeOnStraight || segment == kSegBrakeOnArc || lbu(car + kObjKindAhead) == 0 || c >= v) {
    f.leave();
    return;
  }
  int32_t e = mul12_wide(add(c, v), sub(v, c));
  const int32_t grip = int32_t(lw(car + kObjBaseGrip));
  const int32_t d = int32_t(2 * uint32_t(wheel_term_counts(car) ? mul12(wheel_term(car), grip) : grip));
  const int32_t q = physics::div_unguarded(cpu, kBrakeReach, d, 0x80054a60);
  const int32_t capacity = int32_t(lw(car + kObjBrakingCapacity));
  int32_t g = kFullBrake, m = q;
  if (capacity < q) g = physics::div_unguarded(cpu, int32_t(uint32_t(capacity) * 4096), q, 0x80054a60), m = capacity;
  sh(car + kObjBrakeStrength, uint32_t(g));
  e = mul12_wide(e, m);
  const uint32_t params = lw(car + kObjAiParams);
  const int32_t divisor = int16_t(lhu(params + kAiBrakeDivisor));
  const int32_t reach = course_maths::divide64(cpu, int64_t(e) * 4096, divisor);
  sh(car + kObjBrakeStrength, uint32_t(mul12(int32_t(lhu(car + kObjBrakeStrength)), divisor)));
  if (lhu(car + kObjBrakeStrength) > uint32_t(kFullBrake)) sh(car + kObjBrakeStrength, kFullBrake);
  const uint32_t ahead = point_of(line, n, int32_t(lbu(car + kObjPointAhead)));
  if (reach >= int32_t(sra(lw(ahead + kLpDistance) - uint32_t(pos), 4)))
    sb(car + kObjSegment, segment == kSegStraight ? kSegBrakeOnStraight : kSegBrakeOnArc);
  f.leave();
}

// the brake point's entry, patched by the smart AI
void tamain_80054a60(CPU* cpu) { hook_stub(cpu, hook_ai_brake_point, tamain_80054a60_orig, HookGate::kOffInBothModes); }
