// Racing-line points: where on a line the point at a course distance lies,
// on its straight or arc (the segment found by probing around a hint), the
// same on the open pit-lane line, and the tests that offer a car another
// line to move to.
#include "game/common/cars/fixed.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_maths.h"
#include "runtime/guest.h"

namespace {

using course_maths::angle;
using course_maths::cosine;
using course_maths::line_entry;
using course_maths::sine;
using physics::mul12;
using physics::mul12_wide;

constexpr int32_t kTurn = 4096;

uint32_t point_at(uint32_t points, int32_t i) { return points + kLinePointBytes * uint32_t(i); }
int32_t distance(uint32_t points, int32_t i) { return int32_t(lw(point_at(points, i) + kLpDistance)); }
int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// A course distance wrapped once into the lap.
int32_t wrap_once(int32_t d, int32_t length) {
  if (d < 0) return add(d, length);
  if (d >= length) return sub(d, length);
  return d;
}

// The point at fraction f of the segment from point s to point e: along the
// straight, or round the arc's centre at its radius.
void segment_point(CPU* cpu, uint32_t s, uint32_t e, int32_t f, int32_t& x, int32_t& z) {
  int32_t sx = int32_t(lw(s + kLpX)), sz = int32_t(lw(s + kLpZ));
  int32_t ex = int32_t(lw(e + kLpX)), ez = int32_t(lw(e + kLpZ));
  if (lw(s + kLpKind) == 0) {
    x = add(sx, mul12_wide(f, sub(ex, sx)));
    z = add(sz, mul12_wide(f, sub(ez, sz)));
    return;
  }
  int32_t r = int32_t(lw(s + kLpRadius));
  uint32_t heading = lw(s + kLpHeading);
  int32_t cx = sub(sx, mul12_wide(r, cosine(heading))), cz = sub(sz, mul12_wide(r, sine(heading)));
  int32_t a0 = angle(cpu, sub(cx, sx), sub(sz, cz)), a1 = angle(cpu, sub(cx, ex), sub(ez, cz));
  if (r <= 0) {
    r = int32_t(0u - uint32_t(r));
    if (a0 < a1) a0 += kTurn;
  } else if (a1 < a0) {
    a1 += kTurn;
  }
  uint32_t h = uint32_t(add(mul12(kTurn - f, a0), mul12(f, a1))) & 0xfff;
  x = sub(cx, mul12_wide(r, sine(h)));
  z = add(cz, mul12_wide(r, cosine(h)));
}

// A neighbouring line of the car on line a0, by the line's case in the
// case table `table`: line 0 (else line `other`), line `other`, or none;
// any other case address is jumped to.
void neighbour_line(CPU* cpu, uint32_t table, uint32_t zero_or_other, uint32_t only_other, uint32_t none,
                    uint32_t other) {
  const uint32_t k = cpu->a0(), no_line = uint32_t(-1);
  if (k > 6) {
    ret(cpu, no_line);
    return;
  }
  const uint32_t target = lw(table + 4 * k);
  if (target == zero_or_other) {
    ret(cpu, line_entry(0) ? 0 : line_entry(other) ? other : no_line);
  } else if (target == only_other) {
    ret(cpu, line_entry(other) ? other : no_line);
  } else if (target == none) {
    ret(cpu, no_line);
  } else {
    rt_jump(cpu, target);
  }
}

}  // namespace

// the first neighbouring line a car on line a0 may move to: by the line's
// case of the executable's table, line 0 (else 1), line 1 or none (-1)
void tamain_80053b2c(CPU* cpu) {
  charge(cpu, 8);
  neighbour_line(cpu, kFirstAltCases, kAltFirstZeroOrOne, kAltFirstOne, kAltFirstNone, 1);
}

// the second neighbouring line: line 0 (else 2), line 2 or none (-1)
void tamain_80053b94(CPU* cpu) {
  charge(cpu, 8);
  neighbour_line(cpu, kSecondAltCases, kAltSecondZeroOrTwo, kAltSecondTwo, kAltSecondNone, 2);
}

// the line the cars return to (line kind 6's first line), or -1 for a car
// on line 6 already
void tamain_80053bfc(CPU* cpu) {
  charge(cpu, 6);
  if (cpu->a0() == 6) {
    ret(cpu, uint32_t(-1));
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_80053ab8, kCallRa, kReturnLineKind);
  f.leave();
}

// the pit-side line 3 for a car on another line, when the course has one
void tamain_80053c30(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, line_entry(kLinePitSide) != 0 && cpu->a0() != kLinePitSide ? kLinePitSide : uint32_t(-1));
}

// the pit lane, line 4, for a car on another line, when the course has one
void tamain_80053c68(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, line_entry(kLinePitLane) != 0 && cpu->a0() != kLinePitLane ? kLinePitLane : uint32_t(-1));
}

// the point of line a0 at course distance a2 into the words at a3 (x) and
// sp + 16 (z), line units: on the closing segment when the distance lies
// before the first point or from the last on, else on the segment found by
// probing from point a1 outwards (a1, a1 + 1, a1 - 1, a1 + 2, ...); at
// fraction 0 of the last segment probed when none holds it
void tamain_8005412c(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t out_z = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t out_x = cpu->a3(), line = line_entry(cpu->a0()), points = line + kLinePoints;
  const int32_t n = int32_t(lw(line)), hint = int32_t(cpu->a1());
  const int32_t length = course_maths::course_length();
  const int32_t d = wrap_once(int32_t(cpu->a2()), length);
  const int32_t first = distance(points, 0), last = distance(points, n - 1);
  int32_t s = 0, e = 0, o = 0, span = 0;
  bool found = true;
  if (d < first) {
    s = n - 1, o = sub(add(d, length), last), span = sub(add(length, first), last);
  } else if (d >= last) {
    s = n - 1, o = sub(d, last), span = sub(add(first, length), last);
  } else {
    found = false;
    int32_t c = hint;
    for (int32_t m = 0; m <= n; ++m) {
      c = (m & 1) ? add(c, m) : sub(c, m);
      e = c < 0 ? add(c, n) : c >= n ? sub(c, n) : c;
      if (e != 0) {
        s = e - 1;
        if (distance(points, s) <= d && d < distance(points, e)) {
          found = true, o = sub(d, distance(points, s)), span = sub(distance(points, e), distance(points, s));
          break;
        }
      }
      loop_edge(cpu, 20, 0x8005412c);
    }
  }
  const int32_t fraction = found ? course_maths::divide64(cpu, int64_t(o) * 4096, span) : 0;
  int32_t x, z;
  segment_point(cpu, point_at(points, s), point_at(points, e), fraction, x, z);
  sw(out_x, uint32_t(x));
  sw(out_z, uint32_t(z));
  f.leave();
  ret(cpu, 1);
}

// the point of the open line a0 (the pit lane, whose distances run on past
// the course length) at course distance a2 into a3 and sp + 16, on the
// straight between its points whatever their kind; v0 = 0, nothing
// written, outside the line
void tamain_80054684(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t out_z = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t out_x = cpu->a3(), line = line_entry(cpu->a0()), points = line + kLinePoints;
  const int32_t n = int32_t(lw(line)), length = course_maths::course_length();
  int32_t d = wrap_once(int32_t(cpu->a2()), length);
  if (d < int32_t(quot_s(uint32_t(length), 2))) d = add(d, length);
  if (d < distance(points, 0) || d >= distance(points, n - 1)) {
    f.leave();
    ret(cpu, 0);
    return;
  }
  int32_t i = 0, fraction = 0;
  for (; i <= n - 2; ++i) {
    if (distance(points, i) <= d && d < distance(points, i + 1)) break;
    loop_edge(cpu, 12, 0x80054684);
  }
  if (i <= n - 2) {
    fraction = course_maths::divide64(cpu, int64_t(sub(d, distance(points, i))) * 4096,
                                      sub(distance(points, i + 1), distance(points, i)));
  } else {
    i = n - 2;
  }
  const uint32_t a = point_at(points, i), b = point_at(points, i + 1);
  const int32_t ax = int32_t(lw(a + kLpX)), az = int32_t(lw(a + kLpZ));
  sw(out_x, uint32_t(add(ax, mul12_wide(fraction, sub(int32_t(lw(b + kLpX)), ax)))));
  sw(out_z, uint32_t(add(az, mul12_wide(fraction, sub(int32_t(lw(b + kLpZ)), az)))));
  f.leave();
  ret(cpu, 1);
}
