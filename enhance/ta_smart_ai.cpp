// Smart AI: the opponents spread over the road, pass, leave room, defend and
// brake safer. The game's own AI still drives; its target point moves
// sideways by an offset each car keeps, its braking value and corner speed
// shrink the further the car runs off its line, and its throttle and brakes
// are capped while the car is boxed in behind another.
//
// Offsets are in course units across the car's racing line, positive to the
// line's left as seen along it; positions count 4,096 a unit, course
// distances 65,536.
#include "enhance/ta_smart_ai.h"
#include "game/hooks/ai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hook_calls.h"
#include "runtime/sched.h"
#include "settings/config.h"

namespace {

// The table keeps an entry for each of the eight cars the AI may name; only
// the race's six records exist (the race start caps the count at six), and
// a seventh would lie over the race's cells.
constexpr int kEntries = 8;
constexpr uint32_t kRaceCars = 6;

constexpr double kUnit = 4096.0;       // position counts a unit
constexpr double kDistUnit = 65536.0;  // course distance a unit
constexpr uint32_t kLinePointRoutine = 0x8005412c;
constexpr uint32_t kNoPoint = 0x80000000;  // the result word's preset: no point found
constexpr uint32_t kCallFrame = 256;       // reserved below the aligned stack pointer
constexpr uint32_t kRamFirstFree = 0x10000, kRamEnd = 0x200000;  // physical: above the system area
constexpr int32_t kLineMostPoints = 128;
// Where a line table and its point lists may lie: the executable's data and
// heap in main RAM.
constexpr uint32_t kTableFirst = 0x80010000, kTableEnd = 0x80200000;
constexpr int32_t kLateralReach = 196608;  // 3 units of distance ahead for the line's direction

constexpr uint8_t kDriverPlayer = 0, kDriverAi = 2;
constexpr int32_t kCornerSpeedFloor = 22760;
constexpr uint8_t kCornerAdjusts = 1;

constexpr int kWaves[kEntries] = {3, 2, 3, 4, 2, 5, 3, 4};
constexpr double kCarBias[kEntries] = {0, -0.45, 0.4, -0.15, 0.55, -0.6, 0.2, -0.3};

enum Mode { kFree = 0, kPassing = 1, kSideBySide = 2, kDefending = 3, kFollowing = 4 };

using Ai = SmartAiEntry;

Ai ai[kEntries];
uint32_t last_clock = 0;

struct V2 {
  double x, z;
};

double nearest(double v) { return std::round(v); }  // halves away from zero

int32_t to_word(double v) {
  return int32_t(std::clamp(nearest(v), double(INT32_MIN), double(INT32_MAX)));
}

bool in_tables(uint32_t a) { return a >= kTableFirst && a < kTableEnd; }

// The race car of car object `obj`, -1 for any other address.
int car_index(uint32_t obj) {
  const uint32_t rec = obj - kCarObject - kCars;
  if (rec % kCarSize != 0 || rec / kCarSize >= kRaceCars) return -1;
  return int(rec / kCarSize);
}

uint32_t object(uint32_t car) { return kCars + kCarSize * car + kCarObject; }

int32_t s32(uint32_t a) { return int32_t(lw(a)); }
V2 position(uint32_t obj) { return {s32(obj + kObjPosition) / kUnit, s32(obj + kObjPosition + 4) / kUnit}; }
V2 motion(uint32_t obj) { return {s32(obj + kObjVelocity) / kUnit, s32(obj + kObjVelocity + 4) / kUnit}; }
double height(uint32_t obj) { return s32(obj + kObjPosition + 8) / kUnit; }
int32_t course_distance(uint32_t obj) { return s32(obj + kObjCourseProgress); }
uint32_t racing_line(uint32_t obj) { return lbu(obj + kObjRacingLine); }
bool pit_line(uint32_t line) { return line == kLinePitSide || line == kLinePitLane; }
bool smart_ai_car(uint32_t obj) { return g_cfg.smart_ai == 1 && lbu(obj + kObjDriverKind) == kDriverAi; }

// The game's own point of `line` near point `hint` at distance d, asked
// without a trace: every register, hi, lo and the clock as before, no event
// taken meanwhile.
bool game_line_point(CPU* cpu, uint32_t line, int32_t hint, int32_t d, int32_t& x, int32_t& z) {
  // The call's frame must lie in main RAM for its result words to be read
  // back; under the isolated cache they would not be written.
  const uint32_t sp = (cpu->sp() & ~7u) - kCallFrame;
  if ((sp & 0x1fffffff) < kRamFirstFree || (sp & 0x1fffffff) + kCallFrame > kRamEnd || g_isolate_cache) return false;
  NativeFn fn = dispatch_lookup(kLinePointRoutine, nullptr);
  if (!fn) return false;
  const GuestSaved saved = guest_save_and_freeze(cpu);
  cpu->sp() = sp;
  sw(sp + 64, kNoPoint);
  ta_call(cpu, fn, kCallRa, line, uint32_t(hint), uint32_t(d), sp + 64, sp + 68);
  const uint32_t rx = lw(sp + 64), rz = lw(sp + 68);
  guest_restore_and_thaw(cpu, saved);
  if (rx == kNoPoint) return false;
  x = int32_t(rx), z = int32_t(rz);
  return true;
}

}  // namespace

// Beyond the course end (the lines that run on past the start) the point
// lies on a Catmull-Rom curve through the line's points; elsewhere it is the
// game's own.
bool line_point(CPU* cpu, uint32_t line, int32_t distance, int32_t& x, int32_t& z) {
  if (line >= kLineSlots) return false;
  const uint32_t table = lw(kLineTableCell);
  if (!in_tables(table) || int32_t(line) >= s32(table + kLtCount)) return false;
  const uint32_t list = lw(table + kLtLines + 4 * line);
  if (!in_tables(list)) return false;
  const int32_t n = s32(list);
  if (n < 1 || n > kLineMostPoints) return false;
  const uint32_t points = list + kLinePoints;
  auto at = [&](int32_t i) { return points + kLinePointBytes * uint32_t(std::clamp(i, 0, n - 1)); };
  auto dist = [&](int32_t i) { return int64_t(s32(at(i) + kLpDistance)); };

  const int64_t length = course_maths::course_length();
  int64_t d = distance;
  if (length > 0) {
    d = ((d % length) + length) % length;
    if (d < dist(0) && d + length <= dist(n - 1)) d += length;
  }
  if (d >= length) {
    for (int32_t j = 0; j + 1 < n; ++j) {
      const int64_t t0 = dist(j), t1 = dist(j + 1);
      if (!(t0 < t1 && t0 <= d && d <= t1)) continue;
      const double s = double(d - t0) / double(t1 - t0), s2 = s * s, s3 = s2 * s;
      auto curve = [&](uint32_t field) {
        const double p0 = s32(at(j - 1) + field), p1 = s32(at(j) + field);
        const double p2 = s32(at(j + 1) + field), p3 = s32(at(j + 2) + field);
        return to_word(0.5 * (2 * p1 + (p2 - p0) * s + (2 * p0 - 5 * p1 + 4 * p2 - p3) * s2 +
                              (3 * p1 - p0 - 3 * p2 + p3) * s3));
      };
      x = curve(kLpX), z = curve(kLpZ);
      return true;
    }
    return false;
  }
  int32_t i = 0;
  while (i < n - 1 && dist(i) <= d) ++i;
  return game_line_point(cpu, line, i, int32_t(d), x, z);
}

namespace {

// The signed offset of `pos` (units) across racing line `line` at `distance`.
bool line_lateral(CPU* cpu, uint32_t line, int32_t distance, V2 pos, double& out) {
  int32_t px, pz, qx, qz;
  if (!line_point(cpu, line, distance, px, pz)) return false;
  if (!line_point(cpu, line, int32_t(uint32_t(distance) + kLateralReach), qx, qz)) return false;
  const V2 u{(double(qx) - px) / kUnit, (double(qz) - pz) / kUnit};
  const double n = std::hypot(u.x, u.z);
  if (n < 0.5) return false;
  const V2 r{pos.x - px / kUnit, pos.z - pz / kUnit};
  if (std::abs((r.x * u.x + r.z * u.z) / n) > 6) return false;
  out = (u.x * r.z - u.z * r.x) / n;
  return std::abs(out) < 15;
}

}  // namespace

// The car's own weave around its line, -1 .. 1: a few waves a lap.
double wander(int car, int32_t distance) {
  const int64_t length = course_maths::course_length();
  if (length <= 0) return kCarBias[car];
  const double f = double(((distance % length) + length) % length) / double(length);
  const double w = kCarBias[car] + 0.5 * std::sin(2 * std::numbers::pi * (f * kWaves[car] + 0.137 * car));
  return std::clamp(w, -1.0, 1.0);
}

namespace {

// The cap on a speed limit: the lower of the two, or the new one alone.
void cap_speed(Ai& e, double cap) { e.speed_cap = e.speed_cap < 0 ? cap : std::min(e.speed_cap, cap); }

// The cap keeps a car from running into the one ahead; it must not pin it
// for good behind a car that has stopped (after a contact, say) where the
// road leaves no side to pass by. Below 3 the traffic checks stop and the
// capped car swings round that speed, so a car ahead under 4 is taken as
// not moving. A car held to a crawl behind one for two seconds is let go
// and the game's own driving takes it on, as it does without the smart AI,
// until it is clear of every such car.
constexpr double kNotMoving = 4;
constexpr int kLetGoSteps = 60;

// Cap car e behind car j (its planar speed sj); `still` notes a cap from a
// car not moving, which a car already let go ignores.
void cap_behind(Ai& e, double cap, double sj, bool& still) {
  if (sj < kNotMoving) {
    still = true;
    if (e.held >= kLetGoSteps) return;
  }
  cap_speed(e, cap);
}

// The offset car `c` aims at before the body, and the per-step rate it
// moves there: its weave within the band, then the traffic around it.
void aim(CPU* cpu, int c, uint32_t obj) {
  Ai& e = ai[c];
  e.speed_cap = -1, e.mode = kFree, e.passing = false;
  const uint32_t line = racing_line(obj);
  double k = 1 - (std::abs(double(int16_t(lhu(obj + kObjSteerAngle)))) - 60) / 260;
  k = std::clamp(k, 0.3, 1.0);
  if (pit_line(line)) k = std::min(k, 0.45);

  const int32_t own_d = course_distance(obj);
  double lat = 0, rate = 0.04;
  if (e.band_ok) {
    const double w = wander(c, own_d) * k;
    lat = w > 0 ? w * (e.band_hi - 0.6) : -w * (e.band_lo + 0.6);
  }
  const uint32_t clock = lw(kRaceClock);
  const V2 own_pos = position(obj), own_motion = motion(obj);
  const double v = std::hypot(own_motion.x, own_motion.z);
  double m = 0;
  if (pit_line(line)) {
    lat = 0;
  } else if (v > 3 && lbu(obj + kObjHoldStraight) == 0 && clock > 5999 &&
             line_lateral(cpu, line, own_d, own_pos, m)) {
    if (e.prev_line == int(line))
      e.lat_rate += (std::clamp((m - e.prev_lat) * 30, -8.0, 8.0) - e.lat_rate) * 0.3;
    else
      e.lat_rate = 0;
    e.prev_line = int(line), e.prev_lat = m;
    const double lo = e.band_ok ? e.band_lo - 0.3 : -1.5, hi = e.band_ok ? e.band_hi + 0.3 : 1.5;
    const int64_t length = course_maths::course_length();
    const uint32_t cars = std::min<uint32_t>(lhu(kCarCount), kRaceCars);
    bool fast = false, pass_considered = false, defend = false, still = false;
    double nearest_side = 1e9, nearest_ahead = 1e9, defence = 0;
    for (uint32_t j = 0; j < cars; ++j) {
      if (int(j) == c) continue;
      const uint32_t other = object(j);
      int64_t gap = int64_t(course_distance(other)) - own_d;
      if (length > 0) {
        gap = ((gap + length / 2) % length + length) % length - length / 2;
      }
      const double g = double(gap) / kDistUnit;
      if (g < -40 || g > 50 || std::abs(height(other) - height(obj)) > 4) continue;
      double o;
      if (!line_lateral(cpu, line, course_distance(other), position(other), o)) continue;
      const V2 mj = motion(other);
      const double sj = std::hypot(mj.x, mj.z);
      const double dot = mj.x * own_motion.x + mj.z * own_motion.z;
      const double b = sj < 8 || dot < sj * 0.85 * v ? 3.4 : 2.3;
      const double fj = s32(other + kObjForwardSpeed) / kUnit;
      const double q = v - fj;
      if (g > -5 && g < 4.5 && std::abs(o - m) < b && std::abs(g) < nearest_side) {
        const double side = o <= m ? 1 : -1;
        const double first = o + side * (b + 0.2), second = o - side * (b + 0.2);
        lat = first >= lo && first <= hi ? first : second >= lo && second <= hi ? second : std::clamp(first, lo, hi);
        e.mode = kSideBySide;
        nearest_side = std::abs(g);
        if (g > 0.5 && std::abs(lat - o) < b - 0.3) {
          cap_behind(e, std::max(fj - 1, 0.0), sj, still);
          e.mode = kFollowing;
        }
        fast = true;
      } else if (g >= 4.5 && g < 70 && q > 0.3 && e.mode != kSideBySide) {
        const double t = (g - 4.6) / q;
        if (t > 4) continue;
        const double p = std::min(t, 1.0) * e.lat_rate + m;
        const bool clear = std::abs(o - e.want_lat) >= b && std::abs(o - p) >= b;
        const bool conflict = clear ? std::abs(o - m) < b : true;
        if (!conflict) continue;
        if (g < 35) e.passing = true;
        // Only the nearest car in the way is passed, and only when it is
        // close or soon reached; the others are followed.
        const bool nearer_before = nearest_ahead < g;
        nearest_ahead = std::min(nearest_ahead, g);
        double spacing = 12;
        if (!((g >= 12 && t >= 3) || nearer_before)) {
          pass_considered = true;
          const double left = o - (b + 0.4), right = o + (b + 0.4);
          const bool left_fits = left >= lo, right_fits = right <= hi;
          int side = 0;
          if (int(j) == e.pass_car && ((e.pass_side == -1 && left_fits) || (e.pass_side == 1 && right_fits)))
            side = e.pass_side;
          else if (left_fits && right_fits)
            side = std::abs(left - p) <= std::abs(right - p) ? -1 : 1;
          else if (left_fits || right_fits)
            side = left_fits ? -1 : 1;
          if (side != 0) {
            e.pass_car = int(j), e.pass_side = side, e.mode = kPassing;
            lat = side < 0 ? left : right;
            fast = true;
            spacing = 16;
          }
        }
        if (std::min(std::abs(o - m), std::abs(o - p)) < b - 0.2) {
          const double cap = std::sqrt(std::pow(std::max(fj, 0.0), 2) + std::max(g - 6, 0.0) * spacing);
          if (cap < v) {
            cap_behind(e, cap, sj, still);
            if (e.mode != kPassing) e.mode = kFollowing;
          }
        }
      } else if (g > -30 && g < -5 && lbu(other + kObjDriverKind) == kDriverPlayer && q < -1 && k > 0.95 &&
                 clock > 24000) {
        defend = true, defence = o;
      }
    }
    rate = (fast ? 2.4 : 1.2) / 30;
    if (e.mode == kFree && !pass_considered) e.pass_car = -1, e.pass_side = 0;
    if (e.mode == kFree && defend) {
      lat += std::clamp(defence - lat, -1.5, 1.5) * 0.5;
      e.mode = kDefending;
    }
    lat = std::clamp(lat, lo, hi);
    // The count starts once the car crawls behind a car not moving (not
    // while it still brakes towards one), runs on while such a car holds it
    // and ends when none is in the way.
    if (!still)
      e.held = 0;
    else if (v < kNotMoving || e.held > 0)
      e.held = std::min(e.held + 1, kLetGoSteps);
  } else if (e.held > 0) {
    e.held = std::min(e.held + 1, kLetGoSteps);  // below the checks' speed, still crawling
  }
  lat = std::clamp(lat, -3.2, 3.2);
  e.want_lat = lat;
  e.cur_lat += std::clamp(lat - e.cur_lat, -rate, rate);
}

// The throttle and brakes after the body, while the car is held below
// another's speed.
void hold_speed(const Ai& e, uint32_t obj) {
  const double f = s32(obj + kObjForwardSpeed) / kUnit;
  if (f > e.speed_cap) {
    sh(obj + kObjThrottleRequest, 0);
    sh(obj + kObjThrottle, 0);
    int32_t x = int32_t(std::clamp(std::trunc((f - e.speed_cap) * 0.25 * kUnit), 0.0, 3600.0));
    x = std::max(x, int32_t(int16_t(lhu(obj + kObjBrakeRequest))));
    for (uint32_t at : {kObjBrakeRequest, kObjBrakeFront, kObjBrakeRear}) sh(obj + at, uint32_t(x));
  } else if (f > e.speed_cap - 1) {
    const int16_t half = int16_t(int16_t(lhu(obj + kObjThrottleRequest)) / 2);
    sh(obj + kObjThrottleRequest, uint32_t(half));
    sh(obj + kObjThrottle, uint32_t(half));
  }
}

}  // namespace

SmartAiEntry& smart_ai_entry_for_tests(int car) { return ai[car]; }

void hook_ai_drive(CPU* cpu, NativeFn body) {
  const uint32_t obj = cpu->a0();
  const int c = car_index(obj);
  if (c < 0) return body(cpu);
  const uint32_t clock = lw(kRaceClock);
  if (clock < last_clock)
    for (Ai& e : ai) e = Ai{};
  last_clock = clock;
  const bool smart = smart_ai_car(obj);
  if (smart) aim(cpu, c, obj);
  body(cpu);
  if (smart && ai[c].speed_cap >= 0) hold_speed(ai[c], obj);
}

void hook_ai_target(CPU* cpu, NativeFn body) {
  const uint32_t obj = cpu->a0(), out_x = cpu->a2(), out_z = cpu->a3();
  body(cpu);
  const int c = car_index(obj);
  if (c < 0 || !smart_ai_car(obj)) return;
  Ai& e = ai[c];
  const uint32_t line = racing_line(obj);
  if (pit_line(line)) {
    e.band_ok = false;
    return;
  }
  const int32_t tx = s32(out_x), tz = s32(out_z);
  const double n = std::hypot(double(tx), double(tz));
  if (n < 1) return;
  const V2 u{tx / n, tz / n};
  const double target_x = double(s32(obj + kObjPosition)) + tx, target_z = double(s32(obj + kObjPosition + 4)) + tz;
  const int32_t d = int32_t(cpu->v0() + uint32_t(course_distance(obj)));
  double lo = 0, hi = 0;
  for (uint32_t k : {0u, 1u, 2u, kReturnLineKind}) {
    if (k == line) continue;
    int32_t px, pz;
    if (!line_point(cpu, k, d, px, pz)) continue;
    const V2 g{(px - target_x) / kUnit, (pz - target_z) / kUnit};
    if (std::abs(g.x) > 15 || std::abs(g.z) > 15 || std::abs(g.x * u.x + g.z * u.z) > 8) continue;
    const double across = u.x * g.z - u.z * g.x;
    lo = std::min(lo, across), hi = std::max(hi, across);
  }
  e.band_lo = std::max(lo - 0.6, -3.2), e.band_hi = std::min(hi + 0.6, 3.2), e.band_ok = true;
  const double a = std::clamp(e.cur_lat, e.band_lo, e.band_hi);
  sw(out_x, uint32_t(tx + to_word(-u.z * a * kUnit)));
  sw(out_z, uint32_t(tz + to_word(u.x * a * kUnit)));
}

void hook_ai_brake_point(CPU* cpu, NativeFn body) {
  const uint32_t obj = cpu->a0();
  const int c = car_index(obj);
  if (c < 0 || g_cfg.smart_ai != 1) return body(cpu);
  const uint32_t at = lw(obj + kObjAiParams) + kAiBrakeDivisor;
  if (at < 0x80000000u || at > 0x80ffffffu) return body(cpu);
  const double x = 1 + 0.05 * std::min(std::abs(ai[c].cur_lat), 2.5) + (ai[c].passing ? 0.1 : 0);
  if (x <= 1.001) return body(cpu);
  const uint32_t g = lhu(at);
  sh(at, uint32_t(std::max(int32_t(nearest(g / x)), 2048)));
  body(cpu);
  sh(at, g);
}

void hook_ai_corner_speed(CPU* cpu, NativeFn body) {
  const uint32_t obj = cpu->a0();
  body(cpu);
  const int c = car_index(obj);
  if (c < 0 || !smart_ai_car(obj) || lbu(obj + kObjKindAhead) != kCornerAdjusts) return;
  const double f = 1 - 0.012 * std::min(std::abs(ai[c].cur_lat), 2.5);
  if (f >= 0.999) return;
  const int32_t speed = s32(obj + kObjCornerSpeed);
  sw(obj + kObjCornerSpeed, uint32_t(std::max(int32_t(std::trunc(speed * f)), kCornerSpeedFloor)));
}
