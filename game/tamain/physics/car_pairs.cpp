// Car against car. Each frame every taking-part car sees the other cars'
// body corners in its own body frame (this frame's bank and last frame's);
// a corner whose path entered a car's body box gives the pair its first
// crossing, which turns into an impulse along the face crossed, a fixed
// separating speed and a separation of the two cars (through the wall
// test unless one is a fixed-body car). The cars moved get their corner
// rows rebuilt, and corners still deep inside a box at the end of the
// frame give both cars a push for the next frame's dynamics.
//
// The resolution changes cars in place, pair after pair: a car in two
// contacts enters the second with what the first left.
#include "game/common/cars/fixed.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/contact_tables.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"

#include <initializer_list>

using physics::abs32;
using physics::add;
using physics::div12;
using physics::div_pow2;
using physics::div_unguarded;
using physics::mul12;
using physics::mul12_wide;
using physics::s16_at;
using physics::s32_at;
using physics::step_mul;
using physics::sub;

namespace {

constexpr uint32_t kAngleMask = 0xFFF, kQuarterTurn = 1024;
constexpr int32_t kNearHeight = 8192;     // height differences in (-8192, 8192] are looked at
constexpr int32_t kRangeFixed = 147456;   // corners this near (36 x 4,096) with a fixed-body car
constexpr int32_t kRangeNormal = 65536;   // 16 x 4,096 between normal cars
constexpr int32_t kWhole = 4096;
constexpr int32_t kSeparationSpeed = 5690;
constexpr int32_t kGainFixed = 41, kGainNormal = 164;  // contact_level per 4,096 of |J|
constexpr int32_t kShareNone = 0, kShareOne = 4096, kShareDouble = 8192;
constexpr uint32_t kMarkMoved = 1, kMarkRefresh = 2;
constexpr uint32_t kSeparateMode = 2;   // the wall-tested move of its own
constexpr int32_t kPushFloor = 2048;    // added to the depth ratio
constexpr int32_t kPushMost = 313601;   // the push of a ratio of 2,048 or more

// The four sides of a body box: the front edge, the rear, the minus-half
// width edge, the plus-half width edge; a crossing's outcode bits.
enum Side : int32_t { kFront = 0, kRear = 1, kMinus = 2, kPlus = 3 };
constexpr uint32_t kBeyondFront = 8, kBeyondRear = 4, kBeyondMinus = 2, kBeyondPlus = 1;
struct Edge {
  uint32_t bit;
  int32_t line, side;
};

uint32_t object_of(uint32_t base, int32_t i) { return base + kCarSize * uint32_t(i) + kCarObject; }

bool fixed_body(uint32_t car) { return int8_t(lbu(car + kObjDriverKind)) == kDriverKindFixed; }

struct SinCos {
  int32_t s, c;
};
SinCos heading_of(uint32_t car) {
  const uint32_t a = lhu(car + kObjBodyYaw) & kAngleMask;
  return {s16_at(kSineTable + 2 * a), s16_at(kSineTable + 2 * (a + kQuarterTurn))};
}

// Car j's corners in car i's frame (heading h, position p) into row
// (g, i, k): flags 0 for a car too far above or below, else 1 and the
// entry for each corner in range, 0 and the entry kept for the others.
void corner_row(uint32_t g, uint32_t i, uint32_t k, uint32_t car_i, SinCos h, const int32_t p[3], uint32_t car_j) {
  const int32_t dy = sub(s32_at(car_j + kObjPosition + 8), p[2]);
  if (!(-kNearHeight < dy && dy <= kNearHeight)) {
    for (uint32_t c = 0; c < kPairCorners; ++c) sb(pair_corner_flag(g, i, k, c), 0);
    return;
  }
  const int32_t range = fixed_body(car_i) || fixed_body(car_j) ? kRangeFixed : kRangeNormal;
  const uint32_t bank = lbu(car_j + kObjCornerBank);
  for (uint32_t c = 0; c < kPairCorners; ++c) {
    const uint32_t at = car_j + kObjBodyCorner + kObjCornerBankSize * bank + 8 * c;
    const int32_t dx = sub(s32_at(at), p[0]), dz = sub(s32_at(at + 4), p[1]);
    const uint32_t flag = pair_corner_flag(g, i, k, c);
    if (-range < dx && dx < range && -range < dz && dz < range) {
      sb(flag, 1);
      const uint32_t entry = pair_corner_entry(g, i, k, c);
      sw(entry, uint32_t(add(mul12_wide(h.c, dx), mul12_wide(h.s, dz))));
      sw(entry + 4, uint32_t(add(mul12_wide(-h.s, dx), mul12_wide(h.c, dz))));
    } else {
      sb(flag, 0);
    }
  }
}

// Car i's row of bank g: every other taking-part car in its slot; a car
// that does not take part keeps its slot's entries.
void corner_rows(CPU* cpu, uint32_t base, int32_t n, int32_t i, uint32_t g) {
  const uint32_t car_i = object_of(base, i);
  const SinCos h = heading_of(car_i);
  const int32_t p[3] = {s32_at(car_i + kObjPosition), s32_at(car_i + kObjPosition + 4),
                        s32_at(car_i + kObjPosition + 8)};
  uint32_t k = 0;
  for (int32_t j = 0; j < n; ++j) {
    if (j == i) continue;
    const uint32_t car_j = object_of(base, j);
    if (takes_part_in_contact(car_j)) corner_row(g, uint32_t(i), k, car_i, h, p, car_j);
    ++k;
    loop_edge(cpu, 40, 0x800621fc);
  }
}

// The outcode of a point of car i's frame (lateral z, longitudinal x)
// against its box.
uint32_t outcode(int32_t x, int32_t z, int32_t front, int32_t rear, int32_t half) {
  return (x >= front ? kBeyondFront : 0) | (x <= rear ? kBeyondRear : 0) | (z <= -half ? kBeyondMinus : 0) |
         (z >= half ? kBeyondPlus : 0);
}

// A 3 x s16 axis row, negated as 16-bit values when `minus`.
void axis_of(uint32_t at, bool minus, int16_t n[3]) {
  for (uint32_t m = 0; m < 3; ++m) n[m] = int16_t(minus ? 0 - lhu(at + 2 * m) : lhu(at + 2 * m));
}

}  // namespace

// the first contact pass of the frame: ContactBank flipped, then in the new
// bank every taking-part car's view of each other taking-part car's corners
void tamain_800621fc(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t base = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  const uint32_t g = 1 - lw(kContactBank);
  sw(kContactBank, g);
  for (int32_t i = 0; i < n; ++i) {
    if (takes_part_in_contact(object_of(base, i))) corner_rows(cpu, base, n, i, g);
    loop_edge(cpu, 12, 0x800621fc);
  }
}

// whether a corner of the other car in car a0's slot a1 entered car a2's
// body box over the frame: v0 the earliest crossing's time (4,096 none),
// its corner to the word a3 and the side crossed to the word at sp + 16
// (-1 each for none); of equal times the lower corner, then the front or
// rear edge before the sides
void tamain_80062668(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t i = cpu->a0(), k = cpu->a1(), car = cpu->a2(), corner_out = cpu->a3();
  const uint32_t side_out = arg<4>(cpu);  // the caller's stack word, read before the frame
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 28, .s_count = 8}> f(cpu);
  const int32_t front = s32_at(car + kObjBodyFront), rear = sub(0, s32_at(car + kObjBodyRear));
  const int32_t half = div_pow2(s16_at(car + kObjBodyWidth), 1);
  const uint32_t g = lw(kContactBank), before = 1 - g;
  int32_t best = kWhole, corner = -1, side = -1;
  for (uint32_t c = 0; c < kPairCorners; ++c) {
    loop_edge(cpu, 12, 0x80062668);
    if (lbu(pair_corner_flag(before, i, k, c)) == 0 || lbu(pair_corner_flag(g, i, k, c)) == 0) continue;
    const uint32_t p1 = pair_corner_entry(before, i, k, c), p2 = pair_corner_entry(g, i, k, c);
    const int32_t z1 = s32_at(p1), x1 = s32_at(p1 + 4), z2 = s32_at(p2), x2 = s32_at(p2 + 4);
    const uint32_t o1 = outcode(x1, z1, front, rear, half), o2 = outcode(x2, z2, front, rear, half);
    if (o1 == 0 || (o1 & o2) != 0) continue;
    const uint32_t d = o1 ^ o2;
    charge(cpu, 16);
    const Edge edges[] = {{kBeyondFront, front, kFront}, {kBeyondRear, rear, kRear},
                          {kBeyondMinus, -half, kMinus}, {kBeyondPlus, half, kPlus}};
    for (const Edge& e : edges) {
      if ((d & e.bit) == 0) continue;
      if (e.side == kFront || e.side == kRear) {
        // an end edge: the crossing's lateral place within (-h, h]
        const int32_t t = div12(cpu, sub(e.line, x1), sub(x2, x1));
        if (t >= best) continue;
        const int32_t zc = add(z1, mul12(t, sub(z2, z1)));
        if ((sub(-half, zc) ^ sub(half, zc)) < 0) best = t, corner = int32_t(c), side = e.side;
      } else {
        // a side edge: the crossing's longitudinal place within (R, F]
        const int32_t t = div12(cpu, sub(e.line, z1), sub(z2, z1));
        if (t >= best) continue;
        const int32_t xc = add(x1, mul12(t, sub(x2, x1)));
        if (rear < xc && xc <= front) best = t, corner = int32_t(c), side = e.side;
      }
    }
  }
  sw(corner_out, uint32_t(corner));
  sw(side_out, uint32_t(side));
  ret(cpu, uint32_t(best));
  f.leave();
}

// the crossing pass: for every taking-part car i and every other
// taking-part car, the first crossing of its corners into i's box, to
// PairHitTime, PairHitCorner and PairHitSide of (i, its slot)
void tamain_80062b4c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 28, .s_count = 8}> f(cpu);
  const uint32_t base = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  const uint32_t corner_word = f.sp() + 20, side_word = f.sp() + 24;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car_i = object_of(base, i);
    loop_edge(cpu, 8, 0x80062b4c);
    if (!takes_part_in_contact(car_i)) continue;
    uint32_t k = 0;
    for (int32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      if (takes_part_in_contact(object_of(base, j))) {
        const uint32_t t = CALL_RA(tamain_80062668, kCallRa, uint32_t(i), k, car_i, corner_word, side_word);
        const uint32_t at = pair_index(uint32_t(i), k);
        sh(kPairHitTime + 2 * at, t);
        sb(kPairHitCorner + at, lw(corner_word));
        sb(kPairHitSide + at, lw(side_word));
      }
      ++k;
      loop_edge(cpu, 14, 0x80062b4c);
    }
  }
  f.leave();
}

// the contact of every pair that crossed: the box car B entered first by a
// corner of C, the impulse J along the face's normal n from their
// time-weighted momenta, both contact levels raised and the cars marked;
// then both velocities changed by the impulse and a fixed separation
// speed, and the cars separated by the impulse's motion over the rest of
// the frame plus a fixed push, directly against a fixed-body car, else
// through the wall-tested move, a wall's stopped share passed to the other
void tamain_80062ce0(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 88, .ra_at = 84, .s_at = 52, .s_count = 8}> f(cpu);
  const uint32_t base = cpu->a0();
  const int32_t count = int32_t(cpu->a1());
  const uint32_t stopped_b = f.sp() + 16, stopped_c = f.sp() + 20;
  int16_t n[3] = {0, 0, 0};  // a side out of range keeps the last pair's normal
  for (int32_t i = 1; i < count; ++i) {
    for (int32_t j = 0; j < i; ++j) {
      loop_edge(cpu, 10, 0x80062ce0);
      const uint32_t ij = pair_index(uint32_t(i), uint32_t(j)), ji = pair_index(uint32_t(j), uint32_t(i - 1));
      const int16_t t_ij = int16_t(lhu(kPairHitTime + 2 * ij)), t_ji = int16_t(lhu(kPairHitTime + 2 * ji));
      if (t_ij == kNoPairHitTime && t_ji == kNoPairHitTime) continue;

      charge(cpu, 120);
      const bool i_entered = t_ji < t_ij;  // a tie: car j's corner entered car i's box
      const uint32_t box = object_of(base, i_entered ? j : i), other = object_of(base, i_entered ? i : j);
      const uint32_t hit = i_entered ? ji : ij;
      const int16_t t = i_entered ? t_ji : t_ij;
      const int32_t corner = int8_t(lbu(kPairHitCorner + hit)), side = int8_t(lbu(kPairHitSide + hit));
      const int32_t rest = int16_t(kWhole - t);
      if (side == kFront || side == kRear) axis_of(box + kObjAxisLong, side == kRear, n);
      if (side == kMinus || side == kPlus) axis_of(box + kObjAxisLat, side == kMinus, n);

      const int32_t tf_b = s16_at(box + kObjTimeFactor), tf_c = s16_at(other + kObjTimeFactor);
      int32_t along = 0;
      for (uint32_t m = 0; m < 3; ++m) {
        const int32_t pb = mul12_wide(tf_b, s32_at(box + kObjVelocity + 4 * m));
        const int32_t pc = mul12_wide(tf_c, s32_at(other + kObjVelocity + 4 * m));
        along = add(along, mul12_wide(sub(pb, pc), n[m]));
      }
      const int32_t impulse = div12(cpu, along, add(tf_b, tf_c));
      int32_t v[3];
      for (uint32_t m = 0; m < 3; ++m) v[m] = mul12_wide(impulse, n[m]);

      const bool b_fixed = fixed_body(box), c_fixed = fixed_body(other);
      const int32_t gain = b_fixed || c_fixed ? kGainFixed : kGainNormal;
      const int32_t level = div_pow2(int32_t(uint32_t(gain) * uint32_t(abs32(impulse))), 12);
      for (uint32_t car : {box, other}) sh(car + kObjContactLevel, lhu(car + kObjContactLevel) + uint32_t(level));

      int32_t w_b, w_c;
      if (b_fixed) {
        sh(other + kObjHitTangent, uint32_t(n[1]));
        sh(other + kObjHitTangent + 2, uint32_t(0 - uint32_t(n[0])));
        sb(other + kObjScrape, 0);
        sb(other + kObjHitCorner, uint32_t(corner));
        CALL_RA(tamain_80066bac, kCallRa, other);
        sb(box + kObjStepMark, lbu(box + kObjStepMark) | kMarkRefresh);
        sb(other + kObjStepMark, lbu(other + kObjStepMark) | kMarkMoved);
        w_b = kShareNone, w_c = kShareDouble;
      } else if (c_fixed) {
        sb(box + kObjStepMark, lbu(box + kObjStepMark) | kMarkMoved);
        sb(other + kObjStepMark, lbu(other + kObjStepMark) | kMarkRefresh);
        w_b = kShareDouble, w_c = kShareNone;
      } else {
        for (uint32_t car : {box, other}) sb(car + kObjStepMark, lbu(car + kObjStepMark) | kMarkRefresh);
        w_b = w_c = kShareOne;
      }

      // the velocities: the impulse, then the separation speed along n
      for (uint32_t m = 0; m < 3; ++m) {
        const uint32_t vb = box + kObjVelocity + 4 * m, vc = other + kObjVelocity + 4 * m;
        sw(vb, lw(vb) - uint32_t(mul12_wide(v[m], w_b)));
        sw(vc, lw(vc) + uint32_t(mul12_wide(v[m], w_c)));
      }
      for (uint32_t m = 0; m < 3; ++m) {
        const int32_t s = mul12(kSeparationSpeed, n[m]);
        const uint32_t vb = box + kObjVelocity + 4 * m, vc = other + kObjVelocity + 4 * m;
        sw(vb, lw(vb) - uint32_t(mul12_wide(s, w_b)));
        sw(vc, lw(vc) + uint32_t(mul12_wide(s, w_c)));
      }

      // the impulse's motion over the rest of the frame
      int32_t d[3];
      for (uint32_t m = 0; m < 3; ++m) d[m] = int16_t(step_mul(s32_at(kStepTime), mul12_wide(v[m], rest)));

      if (b_fixed || c_fixed) {
        for (uint32_t m = 0; m < 3; ++m) {
          const uint32_t pb = box + kObjPosition + 4 * m, pc = other + kObjPosition + 4 * m;
          sw(pb, lw(pb) - uint32_t(mul12_wide(d[m], w_b)));
          sw(pc, lw(pc) + uint32_t(mul12_wide(d[m], w_c)));
        }
        for (uint32_t m = 0; m < 3; ++m) {
          const int32_t p = n[m] >> 5;
          const uint32_t pb = box + kObjPosition + 4 * m, pc = other + kObjPosition + 4 * m;
          sw(pb, lw(pb) - uint32_t(mul12(w_b, p)));
          sw(pc, lw(pc) + uint32_t(mul12(w_c, p)));
        }
        continue;
      }

      const uint32_t move_b = step_vector(0), move_c = step_vector(1);
      for (uint32_t m = 0; m < 3; ++m) {
        const int32_t push = n[m] >> 3;
        sw(move_b + kSvPosition + 4 * m, uint32_t(sub(sub(0, mul12_wide(d[m], w_b)), mul12(push, w_b))));
        sw(move_c + kSvPosition + 4 * m, uint32_t(add(mul12_wide(d[m], w_c), mul12(push, w_c))));
      }
      sw(move_b + kSvYaw, 0);
      sw(move_c + kSvYaw, 0);
      const uint32_t hit_b = CALL_RA(tamain_80066d64, kCallRa, box, move_b, stopped_b, kSeparateMode);
      const uint32_t hit_c = CALL_RA(tamain_80066d64, kCallRa, other, move_c, stopped_c, kSeparateMode);
      if (hit_b == 0 && hit_c != 0) {
        const int32_t share = mul12(s32_at(stopped_c), w_c);
        for (uint32_t m = 0; m < 3; ++m) {
          const uint32_t pb = box + kObjPosition + 4 * m;
          sw(pb, lw(pb) - uint32_t(mul12_wide(d[m], share)));
        }
      } else if (hit_b != 0 && hit_c == 0) {
        const int32_t share = mul12(s32_at(stopped_b), w_b);
        for (uint32_t m = 0; m < 3; ++m) {
          const uint32_t pc = other + kObjPosition + 4 * m;
          sw(pc, lw(pc) + uint32_t(mul12_wide(d[m], share)));
        }
      }
    }
  }
  f.leave();
}

// the corner rows of the cars the resolution moved (step_mark bit 1): each
// such car's corners brought up to its place, then its row of the current
// bank rebuilt; the other cars' views of it stay as the pass left them
void tamain_800644ec(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 16, .s_count = 7}> f(cpu);
  const uint32_t base = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  const uint32_t g = lw(kContactBank);
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car_i = object_of(base, i);
    loop_edge(cpu, 10, 0x800644ec);
    if ((lbu(car_i + kObjStepMark) & kMarkRefresh) == 0) continue;
    CALL_RA(tamain_800613f0, kCallRa, car_i);
    if (takes_part_in_contact(car_i)) corner_rows(cpu, base, n, i, g);
  }
  f.leave();
}

// the end-of-frame push of overlapping cars: for each car i (its push
// cleared first) and each other taking-part car with corners inside i's
// box shrunk to 15/16, the deepest corner's depth toward the side that car
// stands at, turned into a push of both cars apart along that side's
// normal (only the normal car, doubled, against a fixed-body car)
void tamain_8006496c(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t base = cpu->a0();
  const int32_t count = int32_t(cpu->a1());
  const uint32_t g = lw(kContactBank);
  for (int32_t i = 0; i < count; ++i) {
    loop_edge(cpu, 16, 0x8006496c);
    const uint32_t car_i = object_of(base, i);
    const int32_t front = div_pow2(int32_t(15u * lw(car_i + kObjBodyFront)), 4);
    const int32_t rear = div_pow2(int32_t(15u * lw(car_i + kObjBodyRear)), 4);
    const int32_t half = div_pow2(int32_t(15u * uint32_t(s16_at(car_i + kObjBodyWidth))), 5);
    sw(car_i + kObjOverlapPush, 0);
    sw(car_i + kObjOverlapPush + 4, 0);
    if (!takes_part_in_contact(car_i)) continue;
    const SinCos h = heading_of(car_i);
    uint32_t k = 0;
    for (int32_t j = 0; j < count; ++j) {
      if (j == i) continue;
      const uint32_t slot = k++;
      const uint32_t car_j = object_of(base, j);
      loop_edge(cpu, 12, 0x8006496c);
      if (!takes_part_in_contact(car_j)) continue;
      int32_t inside[kPairCorners][2];
      uint32_t inside_count = 0;
      for (uint32_t c = 0; c < kPairCorners; ++c) {
        if (lbu(pair_corner_flag(g, uint32_t(i), slot, c)) == 0) continue;
        const uint32_t at = pair_corner_entry(g, uint32_t(i), slot, c);
        const int32_t z = s32_at(at), x = s32_at(at + 4);
        if (-half < z && z < half && -rear < x && x < front) inside[inside_count][0] = z, inside[inside_count++][1] = x;
      }
      if (inside_count == 0) continue;

      charge(cpu, 60);
      const int32_t dx = sub(s32_at(car_j + kObjPosition), s32_at(car_i + kObjPosition));
      const int32_t dz = sub(s32_at(car_j + kObjPosition + 4), s32_at(car_i + kObjPosition + 4));
      const int32_t across = add(mul12_wide(dx, h.c), mul12_wide(dz, h.s));
      const int32_t ahead = sub(mul12_wide(dz, h.c), mul12_wide(dx, h.s));
      int32_t best = 0, side = -1;
      const bool beside = abs32(ahead) < abs32(across);
      const int32_t span = beside ? add(half, half) : add(front, rear);
      for (uint32_t q = 0; q < inside_count; ++q) {
        const int32_t z = inside[q][0], x = inside[q][1];
        const int32_t depth = beside ? (across > 0 ? sub(half, z) : add(z, half))
                                     : (ahead > 0 ? sub(front, x) : add(x, rear));
        const int32_t r = div_unguarded(cpu, int32_t(uint32_t(depth) << 12), span, 0x8006496c);
        if (r > best) best = r, side = beside ? (across > 0 ? kPlus : kMinus) : (ahead > 0 ? kFront : kRear);
      }
      if (best == 0) continue;
      const int32_t u[4][2] = {{-h.s, h.c}, {h.s, -h.c}, {-h.c, -h.s}, {h.c, h.s}};
      const int32_t m = add(best, kPushFloor) > kWhole ? kWhole : add(best, kPushFloor);
      const int32_t push = mul12_wide(m, kPushMost);
      for (uint32_t a = 0; a < 2; ++a) {
        const int32_t q = mul12_wide(u[side][a], push);
        const uint32_t pi = car_i + kObjOverlapPush + 4 * a, pj = car_j + kObjOverlapPush + 4 * a;
        if (fixed_body(car_j)) {
          sw(pi, lw(pi) - 2 * uint32_t(q));
        } else if (fixed_body(car_i)) {
          sw(pj, lw(pj) + 2 * uint32_t(q));
        } else {
          sw(pj, lw(pj) + uint32_t(q));
          sw(pi, lw(pi) - uint32_t(q));
        }
      }
    }
  }
}
