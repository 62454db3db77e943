// How two cars stand to each other, for their drivers: where each sees the
// other in its neighbour map, the closing warning of a computer-driven car
// running up to one ahead, and the slipstream of a car that follows a fast
// one closely. Nothing is moved or pushed here.
#include "game/common/cars/fixed.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/contact_tables.h"

using physics::abs32;
using physics::add;
using physics::div12;
using physics::mul12;
using physics::mul12_wide;
using physics::s16_at;
using physics::s32_at;
using physics::sub;

namespace {

constexpr int32_t kFarthest = 409600;      // beyond it (rough distance) the pair is not looked at
constexpr int32_t kClose = 81920;          // up to it: neighbour maps and warnings
constexpr int32_t kHeightMargin = 20480;   // added to the body heights of the height test
constexpr int32_t kClosingFast = -40968;   // closing speeds below it: the highest warning
constexpr int32_t kClosingAtAll = -1138;   // below it (1 km/h): the time to contact counts
constexpr int32_t kSoonTime = 12288;       // 3 s in 4.12
constexpr int32_t kVeryClose = 4096;
constexpr int32_t kWarnFast = 4096, kWarnSoon = 2048, kWarnClose = 1024;
constexpr int32_t kSlipstreamSpeed = 113800;  // 100 km/h: a slower leader gives none
constexpr int32_t kSlipstreamMost = 4096;

// The three components of a 3 x s32 field of b less those of a.
struct Diff {
  int32_t v[3];
};
Diff difference(uint32_t a, uint32_t b, uint32_t field) {
  Diff d;
  for (uint32_t k = 0; k < 3; ++k) d.v[k] = sub(s32_at(b + field + 4 * k), s32_at(a + field + 4 * k));
  return d;
}

// The s16 axis row at `axis` against d, each term on its product's low 32
// bits.
int32_t project(uint32_t axis, const Diff& d) {
  int32_t sum = 0;
  for (uint32_t k = 0; k < 3; ++k) sum = add(sum, mul12(s16_at(axis + 2 * k), d.v[k]));
  return sum;
}

// The same on the whole 64-bit products.
int32_t project_wide(uint32_t axis, const Diff& d) {
  int32_t sum = 0;
  for (uint32_t k = 0; k < 3; ++k) sum = add(sum, mul12_wide(s16_at(axis + 2 * k), d.v[k]));
  return sum;
}

// The larger part of the distance plus a quarter of the other two.
int32_t rough_distance(const Diff& d) {
  const int32_t a = abs32(d.v[0]), b = abs32(d.v[1]), c = abs32(d.v[2]);
  const int32_t most = a >= b ? (a >= c ? a : c) : (b >= c ? b : c);
  const int32_t rest = sub(add(add(a, b), c), most);
  return add(most, int32_t(sra(uint32_t(rest), 2)));
}

// Marks in car x's neighbour map where car y stands, (u, w) y's place in x's
// frame and `half` half the two widths.
void mark(uint32_t x, uint32_t y, int32_t u, int32_t w, int32_t half) {
  const uint32_t map = x + kObjNeighbour;
  auto row = [&](uint32_t minus, uint32_t centre, uint32_t plus) {
    if (w < -half) {
      sb(map + minus, kCellBody);
    } else if (w <= half) {
      sb(map + centre, kCellBody);
      sb(map + (w < 1 ? minus : plus), kCellCorner);
    } else {
      sb(map + plus, kCellBody);
    }
  };
  if (u > add(s32_at(x + kObjBodyFront), s32_at(y + kObjBodyRear))) {
    row(kCellAheadMinus, kCellAhead, kCellAheadPlus);
  } else if (u < sub(0, add(s32_at(y + kObjBodyFront), s32_at(x + kObjBodyRear)))) {
    row(kCellBehindMinus, kCellBehind, kCellBehindPlus);
  } else if (w < 0) {
    sb(map + kCellBesideMinus, kCellBody);
    sb(map + (u > 0 ? kCellAheadMinus : kCellBehindMinus), kCellCorner);
  } else {
    sb(map + kCellBesidePlus, kCellBody);
    sb(map + (u > 0 ? kCellAheadPlus : kCellBehindPlus), kCellCorner);
  }
}

// The closing warning of car x (a computer-driven one) for the car gap ahead
// at lateral place w, closing at speed c (negative closing).
void warn(CPU* cpu, uint32_t x, int32_t gap, int32_t w, int32_t width, int32_t c) {
  if (int8_t(lbu(x + kObjDriverKind)) == 0 && lbu(x + kObjAiMode) == 0) return;
  if (gap <= 0 || w <= -width || w >= width) return;
  charge(cpu, 20);
  const uint32_t at = x + kObjAheadWarning;
  if (c < kClosingFast) {
    sw(at, kWarnFast);
  } else if (c < kClosingAtAll) {
    const int32_t t = int32_t(quot_s(uint32_t(gap) << 12, uint32_t(abs32(c))));
    if (abs32(t) < kSoonTime) sw(at, kWarnSoon);
  }
  if (lw(at) == 0 && gap < kVeryClose) sw(at, kWarnClose);
}

// The slipstream car x gains behind a leader at speed s, (u, w) x's place
// in the leader's frame.
void slipstream(CPU* cpu, uint32_t x, int32_t u, int32_t w, int32_t width, int32_t s) {
  const uint32_t at = x + kObjSlipstream;
  if (s16_at(at) == kSlipstreamMost || s <= kSlipstreamSpeed) return;
  if (u >= 0 || u <= -s || w <= -width || w >= width) return;
  charge(cpu, 16);
  sh(at, lhu(at) + uint32_t(div12(cpu, add(u, s), s)));
  if (s16_at(at) > kSlipstreamMost) sh(at, kSlipstreamMost);
}

void proximity(CPU* cpu, uint32_t a, uint32_t b) {
  // two cars are only compared while their status bit 0x10 agrees
  if (!takes_part_in_contact(a) || !takes_part_in_contact(b) ||
      ((lbu(a + kObjStatusFlags) ^ lbu(b + kObjStatusFlags)) & kStatusOffSurface) != 0)
    return;
  charge(cpu, 30);
  const Diff e = difference(a, b, kObjPosition);
  const int32_t dist = rough_distance(e);
  if (dist > kFarthest) return;
  const int32_t h = e.v[2];
  if (h < sub(-kHeightMargin, s16_at(b + kObjBodyHeight)) || add(s16_at(a + kObjBodyHeight), kHeightMargin) < h)
    return;

  charge(cpu, 60);
  const int32_t u = project(a + kObjAxisLong, e), w = project(a + kObjAxisLat, e);
  const int32_t ub = sub(0, project(b + kObjAxisLong, e)), wb = sub(0, project(b + kObjAxisLat, e));
  const int32_t width = s16_at(a + kObjBodyWidth) + s16_at(b + kObjBodyWidth);
  if (dist <= kClose) {
    mark(a, b, u, w, width / 2);
    mark(b, a, ub, wb, width / 2);
    const Diff r = difference(a, b, kObjVelocity);
    warn(cpu, a, sub(sub(u, s32_at(b + kObjBodyRear)), s32_at(a + kObjBodyFront)), w, width,
         project_wide(a + kObjAxisLong, r));
    warn(cpu, b, sub(sub(ub, s32_at(a + kObjBodyRear)), s32_at(b + kObjBodyFront)), wb, width,
         sub(0, project_wide(b + kObjAxisLong, r)));
  }
  slipstream(cpu, a, ub, wb, width, s32_at(b + kObjForwardSpeed));
  slipstream(cpu, b, u, w, width, s32_at(a + kObjForwardSpeed));
}

}  // namespace

// the proximity of cars a0 and a1 (a0 the lower index): near enough and
// level enough, each car's neighbour map and, for computer-driven cars, the
// closing warning; behind a leader above 100 km/h, the follower's
// slipstream; v0 0
void tamain_80068118(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  proximity(cpu, cpu->a0(), cpu->a1());
  ret(cpu, 0);
  f.leave();
}
