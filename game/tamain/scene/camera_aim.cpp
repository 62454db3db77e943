// What the race cameras share to aim: the look-at orientation of a
// direction (no roll), the coarse length that the zooming trackside camera
// measures the car by, and the projection set-up that gives a camera a new
// zoom and loads it into the GTE.
#include "game/common/maths/gte_ops.h"
#include "game/common/maths/view_work.h"
#include "runtime/guest.h"

using namespace gte_ops;

namespace {

constexpr uint32_t kSqrPositive = 0x00A00428;  // IR1-3 squared into MAC1-3, no shift, limited to 0 and up

uint32_t magnitude(uint32_t v) { return int32_t(v) < 0 ? 0 - v : v; }

// A component shifted right by s (left by -s when s is negative).
uint32_t scaled(uint32_t v, int32_t s) { return s >= 0 ? sra(v, uint32_t(s)) : sll(v, uint32_t(-s)); }

// The GTE's squares of IR1 and IR2 (and IR3 when `three`), into MAC1-3.
void squares(CPU* cpu, uint32_t a, uint32_t b, uint32_t c, bool three) {
  gte_mtc2(cpu, GTE_IR1, a);
  gte_mtc2(cpu, GTE_IR2, b);
  if (three) gte_mtc2(cpu, GTE_IR3, c);
  gte_cmd(cpu, kSqrPositive);
}

uint32_t root(CPU* cpu, uint32_t v) { return CALL_RA(tamain_8006af9c, kCallRa, v, 0u); }

}  // namespace

// the orientation a0 of a camera looking along the direction a1 (three
// int32) without roll: its columns the horizontal right axis, the up axis
// and the unit direction; a zero direction gives the unit matrix
void tamain_8001c870(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t out = cpu->a0(), dir = cpu->a1();
  const uint32_t x = lw(dir), y = lw(dir + 4), z = lw(dir + 8);

  // Pitch: the direction scaled to 15 bits, its full and its level length.
  int32_t s = 17 - int32_t(lzc(cpu, magnitude(x) | magnitude(y) | magnitude(z)));
  const uint32_t x1 = scaled(x, s), y1 = scaled(y, s), z1 = scaled(z, s);
  squares(cpu, x1, y1, z1, true);
  const uint32_t xx = mac(cpu, 1), yy = mac(cpu, 2), zz = mac(cpu, 3);
  const uint32_t length = root(cpu, xx + yy + zz);
  const uint32_t level = root(cpu, xx + zz);
  uint32_t sin_p = 0, cos_p = 4096;
  if (length != 0) {
    sin_p = quot_s(y1 << 12, length);
    cos_p = quot_s(level << 12, length);
  }

  // Yaw: the level part alone, scaled again.
  s = 17 - int32_t(lzc(cpu, magnitude(x) | magnitude(z)));
  const uint32_t x2 = scaled(x, s), z2 = scaled(z, s);
  squares(cpu, x2, z2, 0, false);
  const uint32_t flat = root(cpu, mac(cpu, 1) + mac(cpu, 2));
  uint32_t sin_y = 0, cos_y = 4096;
  if (flat != 0) {
    sin_y = quot_s(x2 << 12, flat);
    cos_y = quot_s(z2 << 12, flat);
  }

  auto mul12 = [](uint32_t a, uint32_t b) { return sra(a * b, 12); };
  sh(out + 0, cos_y);
  sh(out + 2, 0 - mul12(sin_p, sin_y));
  sh(out + 4, mul12(sin_y, cos_p));
  sh(out + 6, 0);
  sh(out + 8, cos_p);
  sh(out + 10, sin_p);
  sh(out + 12, 0 - sin_y);
  sh(out + 14, 0 - mul12(sin_p, cos_y));
  sh(out + 16, mul12(cos_y, cos_p));
  f.leave();
}

// v0 = the length of the vector a0 (three int32) in units of 1,024: each
// component shifted down first, the squares and their sum in 32 bits
void tamain_8001ccd4(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t v = cpu->a0();
  uint32_t sum = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t c = sra(lw(v + 4 * i), 10);
    sum += c * c;
  }
  const uint32_t length = root(cpu, sum);
  f.leave();
  ret(cpu, length);
}

// gives camera a0 the projection distance a1: the view values derived
// again, and the screen centre and the distance loaded into the GTE
void tamain_8001df30(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t cam = cpu->a0();
  sh(cam + kCamH, cpu->a1());
  CALL_RA(tamain_8006b3c0, kCallRa, cam);
  gte_ctc2(cpu, GTE_OFX, lhu(cam + kCamCx) << 16);
  gte_ctc2(cpu, GTE_OFY, lhu(cam + kCamCy) << 16);
  gte_ctc2(cpu, GTE_H, lhu(cam + kCamH));
  f.leave();
}
