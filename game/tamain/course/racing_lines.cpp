// Racing lines: the set-up that runs once a course is parsed, relocating
// the line table and giving every point its course distance, the surface
// height under it and the road's slope along and across the line; the
// walk of a segment (straight or arc) from point to point over the
// sections; the surface probe around a point; and the physics' ramp of a
// hold count against the step rate.
#include "game/common/cars/fixed.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_file.h"
#include "game/tamain/course/course_query.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

namespace {

using physics::abs32;
using physics::mul12;       // of the product's low 32 bits
using physics::mul12_wide;  // of the whole product

constexpr int32_t kStraightStep = 81920;  // line units a straight segment's walk steps at most
constexpr int32_t kArcStep = 170;         // angle units an arc's walk steps at most
constexpr int32_t kProbeReach = 2048;     // line units from the point to each probe
constexpr uint32_t kProbeY = 0x640000;    // the probe's height, above every road
constexpr int32_t kRampTop = 1228;
constexpr int32_t kTurn = 4096;

int32_t sine(uint32_t a) { return int16_t(lhu(kSineTable + 2 * (a & 0xfff))); }
int32_t cosine(uint32_t a) { return int16_t(lhu(kCosineTable + 2 * (a & 0xfff))); }

// A walk step: the course point of (x, z) in line units into `q`, and the
// section walk from s to it.
uint32_t walk_to(CPU* cpu, uint32_t q, int32_t x, int32_t z, uint32_t s) {
  sw(q, uint32_t(x) << 4);
  sw(q + 4, 0);
  sw(q + 8, uint32_t(z) << 4);
  return CALL_RA(tamain_80023d9c, kCallRa, s, q);
}

uint32_t angle(CPU* cpu, int32_t p, int32_t q) { return CALL_RA(tamain_8007176c, kCallRa, uint32_t(p), uint32_t(q)); }

// The slope between two probes 2 x 2,048 apart, or between the centre and
// the one that found the road.
uint32_t slope(CPU* cpu, int32_t c, int32_t forward, int32_t backward) {
  if (uint32_t(forward) == kNoSurface) return angle(cpu, c - backward, kProbeReach);
  if (uint32_t(backward) == kNoSurface) return angle(cpu, forward - c, kProbeReach);
  return angle(cpu, forward - backward, 2 * kProbeReach);
}

}  // namespace

// the ramp of a hold count a0 against the step rate: 0 for the first half
// second, then 1,228, falling back to 0 over the half second before five
// seconds; the class (0, 2, 1) goes to the word at a1
void tamain_80052f28(CPU* cpu) {
  charge(cpu, 16);
  int32_t n = int32_t(cpu->a0()), rate = int32_t(lw(kStepRate));
  int32_t half = int32_t(quot_s(uint32_t(rate), 2)), five = physics::mul(5, rate);
  uint32_t kind, v;
  if (n >= physics::sub(five, half)) {
    if (half == 0) rt_break(cpu, 0x80052f28);
    kind = 1, v = quot_s(uint32_t(physics::mul(kRampTop, physics::sub(five, n))), uint32_t(half));
  } else if (n < half) {
    kind = 0, v = 0;
  } else {
    kind = 2, v = kRampTop;
  }
  sw(cpu->a1(), kind);
  ret(cpu, v);
}

// the section of point a1 of the line whose first point is a0, walked from
// a2 (point a1 - 1's section) in steps along the segment between them
void tamain_80053110(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  uint32_t b = cpu->a0() + kLinePointBytes * cpu->a1(), a = b - kLinePointBytes;
  uint32_t s = cpu->a2(), q = f.sp() + 16;
  int32_t ax = int32_t(lw(a + kLpX)), az = int32_t(lw(a + kLpZ));
  int32_t bx = int32_t(lw(b + kLpX)), bz = int32_t(lw(b + kLpZ));
  if (lw(a + kLpKind) == 0) {
    int32_t dx = bx - ax, dz = bz - az;
    int32_t m = abs32(dx) < abs32(dz) ? abs32(dx) : abs32(dz);
    int32_t length = abs32(dx) + abs32(dz) - m / 2;
    int32_t n = int32_t(quot_s(uint32_t(length), kStraightStep));
    if (n == 0) n = 1;
    for (int32_t j = 1; j <= n; ++j) {
      int32_t t = int32_t(quot_s(uint32_t(kTurn * j), uint32_t(n)));
      s = walk_to(cpu, q, ax + mul12_wide(t, dx), az + mul12_wide(t, dz), s);
      loop_edge(cpu, 30, 0x80053110);
    }
  } else {
    int32_t r = int32_t(lw(a + kLpRadius));
    uint32_t heading = lw(a + kLpHeading);
    int32_t cx = ax - mul12_wide(r, cosine(heading)), cz = az - mul12_wide(r, sine(heading));
    int32_t a0 = int32_t(angle(cpu, cx - ax, az - cz)), a1 = int32_t(angle(cpu, cx - bx, bz - cz));
    int32_t sweep;
    if (r > 0) {
      sweep = a1 - a0;
      if (a1 < a0) a1 += kTurn, sweep += kTurn;
    } else {
      r = -r;
      if (a1 > a0) a0 += kTurn;
      sweep = a0 - a1;
    }
    int32_t n = int32_t(quot_s(uint32_t(sweep), kArcStep));
    if (n == 0) n = 1;
    for (int32_t j = 1; j <= n; ++j) {
      int32_t t = int32_t(quot_s(uint32_t(kTurn * j), uint32_t(n)));
      uint32_t h = uint32_t(mul12(kTurn - t, a0) + mul12(t, a1)) & 0xfff;
      s = walk_to(cpu, q, cx - mul12_wide(r, sine(h)), cz + mul12_wide(r, cosine(h)), s);
      loop_edge(cpu, 40, 0x80053110);
    }
  }
  ret(cpu, s);
  f.leave();
}

// the surface around a line point (x, z at sp + 16, + 20, heading at + 24,
// section hint at + 28): its height to a0, the road's slope along the
// heading to a1 and across it to a2, from probes 2,048 ahead, behind and to
// either side; v0 = 1 when the point or both probes of a pair are off the
// road (the three then left alone). The off-road flag goes to a3 either way.
void tamain_800535e8(CPU* cpu) {
  charge(cpu, 40);
  uint32_t out_h = cpu->a0(), out_along = cpu->a1(), out_across = cpu->a2(), out_flag = cpu->a3();
  int32_t x = arg<4, int32_t>(cpu), z = arg<5, int32_t>(cpu);
  uint32_t heading = arg<6>(cpu), s = arg<7>(cpu);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 48, .s_count = 4}> f(cpu);
  uint32_t pos = f.sp() + 16, hint = f.sp() + 40;
  int32_t u = mul12(sine(heading), kProbeReach), w = mul12(cosine(heading), kProbeReach);
  sh(pos + kPosSection, s);
  sw(pos + kPosPoint, uint32_t(x) << 4);
  sw(pos + kPosPoint + 4, kProbeY);
  sw(pos + kPosPoint + 8, uint32_t(z) << 4);
  CALL_RA(tamain_80025a2c, kCallRa, pos);
  uint32_t h = lw(pos + kPosHeight);
  int32_t c = int32_t(h == kNoSurface ? h : sra(h, 4));
  sw(out_flag, h == kNoSurface ? 0 : lbu(pos + kPosSurfaceB) & 2);
  sw(hint, s);
  auto probe = [&](int32_t px, int32_t pz) {
    return int32_t(CALL_RA(tamain_800210ec, kCallRa, uint32_t(px), uint32_t(pz), kProbeY >> 4, hint));
  };
  int32_t ahead = probe(x - u, z + w), behind = probe(x + u, z - w);
  int32_t side_a = probe(x - w, z - u), side_b = probe(x + w, z + u);
  auto none = [](int32_t v) { return uint32_t(v) == kNoSurface; };
  if (none(c) || (none(ahead) && none(behind)) || (none(side_a) && none(side_b))) {
    ret(cpu, 1);
    f.leave();
    return;
  }
  sw(out_h, uint32_t(c));
  sw(out_along, slope(cpu, c, ahead, behind));
  sw(out_across, slope(cpu, c, side_a, side_b));
  ret(cpu, 0);
  f.leave();
}

// sets up the course's racing lines a0 once: the table made the lines'
// cell, its offsets turned into addresses, and every point given its course
// distance (line 4's run on past the course length beyond the start), its
// surface height and its slopes
void tamain_80053860(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 96, .ra_at = 88, .s_at = 64, .s_count = 6}> f(cpu);
  uint32_t t = cpu->a0(), q = f.sp() + 32, res = f.sp() + 44;
  sw(kLineTableCell, t);
  course_file_need(t, kLtLines + 4 * kLineSlots, "the racing-line table");
  int32_t length = int32_t(lw(lw(kSectionTableCell) + kStLength));
  int32_t half = int32_t(quot_s(uint32_t(length), 2));
  for (uint32_t k = 0; k < kLineSlots; ++k) {
    uint32_t line = lw(t + kLtLines + 4 * k);
    if (line == 0) continue;
    if (int32_t(lw(t + kLtState)) > 0) {
      line += t;
      sw(t + kLtLines + 4 * k, line);
    }
    course_file_need(line, kLinePoints, "a racing line");
    int32_t n = int32_t(lw(line));
    uint32_t points = line + kLinePoints;
    if (n > 0) course_file_need(line, kLinePoints + uint64_t(kLinePointBytes) * uint32_t(n), "a racing line");
    uint32_t s = CALL_RA(tamain_80023c14, kCallRa);
    for (int32_t i = 0; i < n; ++i) {
      uint32_t p = points + kLinePointBytes * uint32_t(i);
      int32_t x = int32_t(lw(p + kLpX)), z = int32_t(lw(p + kLpZ));
      sw(q, uint32_t(x) << 4);
      sw(q + 4, 0);
      sw(q + 8, uint32_t(z) << 4);
      s = i == 0 ? CALL_RA(tamain_80023d9c, kCallRa, s, q) : CALL_RA(tamain_80053110, kCallRa, points, uint32_t(i), s);
      sw(p + kLpDistance, CALL_RA(tamain_80023f74, kCallRa, s, q));
      uint32_t failed = CALL_RA(tamain_800535e8, kCallRa, res, res + 4, res + 8, res + 12, uint32_t(x), uint32_t(z),
                                lw(p + kLpHeading), s);
      sw(p + kLpHeight, failed ? 0 : lw(res));
      sw(p + kLpSlope, failed ? 0 : lw(res + 4));
      sw(p + kLpBank, failed ? 0 : lw(res + 8));
      if (k == kLineCrossingStart && int32_t(lw(p + kLpDistance)) < half)
        sw(p + kLpDistance, lw(p + kLpDistance) + uint32_t(length));
      loop_edge(cpu, 40, 0x80053860);
    }
  }
  if (int32_t(lw(t + kLtState)) > 0) sw(t + kLtState, 0u - lw(t + kLtState));
  f.leave();
}
