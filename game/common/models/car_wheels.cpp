// A car's wheels: the palette exchange some cars draw with, the wheel's
// rotation stretched to the tyre, its position on the car, the wheel itself
// (a WheelModel of textured quads at a level of detail, projected into the
// ordering table) and the driver that draws the four of a model set.
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/gte_ops.h"
#include "game/common/models/car_lib.h"
#include "game/hooks/course_objects.h"
#include "runtime/hooks.h"

using gte_ops::s16;

namespace {

constexpr uint32_t kGpf = 0x0198003D;     // IR1-3 times IR0, shifted right 12, saturated
constexpr uint32_t kRtpt = 0x00280030;    // perspective transform of vectors 0-2
constexpr uint32_t kRtps = 0x00180001;    // perspective transform of vector 0
constexpr uint32_t kNclip = 0x01400006;   // signed doubled area of the screen queue
constexpr uint32_t kTexQuadTag = 0x09000000;
constexpr uint32_t kTexQuadCmd = 0x2D000000;  // four-point textured polygon, not modulated
constexpr uint32_t kWheelPacket = 40;
constexpr uint32_t kSwapPacket = 52;

// A VRAM-to-VRAM copy of one 16-pixel colour-table line, from src to dst
// (y << 16 | x each), at p.
void put_copy(uint32_t p, uint32_t src, uint32_t dst) {
  sw(p, 0x80000000u);
  sw(p + 4, src);
  sw(p + 8, dst);
  sw(p + 12, 0x00010010u);  // 16 x 1
}

// Bit position of the highest bit of v, counted by the GTE (-1 for 0).
int32_t top_bit(CPU* cpu, uint32_t v) { return 31 - int32_t(gte_ops::lzc(cpu, v)); }

uint32_t magnitude(uint32_t v) { return int32_t(v) < 0 ? 0 - v : v; }

// The processor's signed division behind the console compiler's checks: a
// zero divisor and -2^31 / -1 end in the break trap.
uint32_t checked_divide(CPU* cpu, uint32_t n, uint32_t d, uint32_t routine) {
  if (d == 0 || (d == 0xFFFFFFFFu && n == 0x80000000u)) rt_break(cpu, routine);
  return quot_s(n, d);
}

}  // namespace

namespace cars {

int32_t model_offset(CPU* cpu, uint32_t r, uint32_t pos, uint32_t d[3]) {
  for (uint32_t i = 0; i < 3; ++i) {
    d[i] = lw(pos + 4 * i) - lw(r + kPwEye + 4 * i);
    sw(r + kPwOffset + 4 * i, d[i]);
  }
  return top_bit(cpu, magnitude(d[0]) | magnitude(d[1]) | magnitude(d[2]));
}

void store_shifts(uint32_t r, uint32_t d[3], int32_t depth_shift, int32_t matrix_shift) {
  for (uint32_t i = 0; i < 3; ++i) {
    d[i] = sra(d[i], uint32_t(depth_shift));
    sh(r + kPwOffsetShifted + 2 * i, d[i]);
  }
  sh(r + kPwDepthShift, uint32_t(depth_shift));
  sh(r + kPwMatrixShift, uint32_t(matrix_shift));
}

// the wheel rotation (+960) with its third column stretched by the width
// factor a1 (4.12), then turned by the car's rotation (+884)
void wheel_matrix(CPU* cpu, const CarLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t r = cpu->a0(), m = r + kPwWheelRot;
  for (uint32_t i = 0; i < 3; ++i) gte_mtc2(cpu, GTE_IR1 + int(i), lh(m + 4 + 6 * i));
  gte_mtc2(cpu, GTE_IR0, cpu->a1());
  gte_cmd(cpu, kGpf);
  for (uint32_t i = 0; i < 3; ++i) sh(m + 4 + 6 * i, gte_mfc2(cpu, GTE_IR1 + int(i)));
  lib_call(cpu, lib.math->multiply, m, r + kPwModelRot, m);
  f.leave();
}
TA_LIB_COPIES(cars::wheel_matrix, tamain_8006d1c0, taos_800381fc, tamenu_8003dbe4);

// the wheel's world position (+940): the offset a1, a2, a3 (16 world units
// each) turned by the car's rotation at full precision, plus the car's position
void wheel_position(CPU* cpu, const CarLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t r = cpu->a0(), at = r + kPwWheel;
  sw(at, uint32_t(s16(cpu->a1())) << 4);
  sw(at + 4, uint32_t(s16(cpu->a2())) << 4);
  sw(at + 8, uint32_t(s16(cpu->a3())) << 4);
  lib_call(cpu, lib.math->rotate_full, at, r + kPwModelRot, at);
  for (uint32_t i = 0; i < 3; ++i) sw(at + 4 * i, lw(at + 4 * i) + lw(r + kPwPlacement + 4 * i));
  charge(cpu, 12);
  f.leave();
}
TA_LIB_COPIES(cars::wheel_position, tamain_8006d22c, taos_80038268, tamenu_8003dc50);

// one wheel: the WheelModel of level a2 at the wheel's placement (+940),
// scaled by a1 (16 x the tyre size), its quads projected, the ones facing
// away or the GTE could not project dropped, the others linked by depth
void wheel_body(CPU* cpu, const CarLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t r = cpu->a0(), scale = cpu->a1(), level = cpu->a2();
  const MathLib& math = *lib.math;

  // The wheel's offset from the camera, shifted so that its largest part and
  // the scale fit the GTE's 16 bits; the scale brought to 4,096 .. 8,191.
  uint32_t d[3];
  const int32_t m = model_offset(cpu, r, r + kPwWheel, d);
  const int32_t t = top_bit(cpu, scale);
  const int32_t q = m > t + 1 ? m : t + 1;
  store_shifts(r, d, q - 13 > 0 ? q - 13 : 0, q - t - 1);
  const uint32_t norm = t > 12 ? sra(scale, uint32_t(t - 12)) : sll(scale, uint32_t(12 - t));

  // The eye in the wheel's space, the wheel in the view.
  const uint32_t work = r + kPwWorkMatrix;
  lib_call(cpu, math.transpose, work, r + kPwWheelRot);
  lib_call(cpu, math.scale_matrix, work, work, (0 - norm) & 0xFFFF);
  lib_call(cpu, math.rotate_short, r + kPwEyeModel, work, r + kPwOffsetShifted);
  cars::load_model_view(cpu, math, r, r + kPwWheelRot, r + kPwRotCopy, norm, uint32_t(q - t - 1));

  const uint32_t model = lw(lib.wheel_models + 4 * level);
  const uint32_t n = lhu(model + kWheelCount);
  if (n == 0) {
    f.leave();
    return;
  }
  const uint32_t write_cell = lib.frame->prim_buffer + kPrimWrite;
  const uint32_t ot = lw(r + kPwOt);
  const uint32_t shift = lhu(r + kPwDepthShift);
  const bool mirrored = lh(r + kPwMirror) != 0;
  const uint32_t clut = lhu(r + kPwWheelClut), page = lhu(r + kPwWheelPage);
  uint32_t pk = lw(write_cell);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t p0 = model + kWheelQuads + kWheelQuadSize * i, p1 = p0 + 8, p2 = p0 + 16, p3 = p0 + 24;
    gte_mtc2(cpu, GTE_VXY0, lw(p1));
    gte_mtc2(cpu, GTE_VZ0, lw(p1 + 4));
    gte_mtc2(cpu, GTE_VXY1, lw(p2));
    gte_mtc2(cpu, GTE_VZ1, lw(p2 + 4));
    gte_mtc2(cpu, GTE_VXY2, lw(p0));
    gte_mtc2(cpu, GTE_VZ2, lw(p0 + 4));
    gte_cmd(cpu, kRtpt);
    uint32_t flag = gte_cfc2(cpu, GTE_FLAG);
    gte_swc2(cpu, GTE_SXY0, pk + 16);  // p1
    uint32_t sum = gte_mfc2(cpu, GTE_SZ1) + gte_mfc2(cpu, GTE_SZ2) + gte_mfc2(cpu, GTE_SZ3);
    sh(pk + 12, lhu(p0 + 6));
    sh(pk + 20, lhu(p1 + 6));
    sh(pk + 36, lhu(p2 + 6));
    sh(pk + 28, lhu(p3 + 6));
    gte_cmd(cpu, kNclip);
    uint32_t c1 = gte_mfc2(cpu, GTE_MAC0);
    gte_mtc2(cpu, GTE_VXY0, lw(p3));
    gte_mtc2(cpu, GTE_VZ0, lw(p3 + 4));
    gte_cmd(cpu, kRtps);
    sum += gte_mfc2(cpu, GTE_SZ3);
    flag |= gte_cfc2(cpu, GTE_FLAG);
    sw(pk, kTexQuadTag);
    sw(pk + 4, kTexQuadCmd);
    sh(pk + 14, clut);
    sh(pk + 22, page);
    if (!mirrored) c1 = 0 - c1;
    gte_cmd(cpu, kNclip);  // p2, p0, p3
    uint32_t c2 = gte_mfc2(cpu, GTE_MAC0);
    if (mirrored) c2 = 0 - c2;
    if (!(flag & 0x80000000u) && int32_t(c1 & c2) >= 0) {
      // The index kept inside the table at both ends: a depth sum shifted
      // past bit 31 would otherwise link below entry 0.
      int32_t k = int32_t(sll(sum, shift)) >> 15;
      k = k < 0 ? 0 : k > 4095 ? 4095 : k;
      gte_swc2(cpu, GTE_SXY1, pk + 8);   // p0
      gte_swc2(cpu, GTE_SXY2, pk + 24);  // p3
      gte_swc2(cpu, GTE_SXY0, pk + 32);  // p2
      render::link(ot + 4 * uint32_t(k), pk);
      pk += kWheelPacket;
    }
    loop_edge(cpu, 60, 0x8006d2a4);
  }
  sw(write_cell, pk);
  f.leave();
}
TA_LIB_COPIES(cars::wheel_body, tamain_8006d2a4_orig, taos_800382e0, tamenu_8003dcc8);

// the four wheels of the model set a1 at level 0: a2 the spin angle, a3 the
// steering angle (front wheels), the stack word the camber angle; each
// stretched to its tyre's width and moved out by half of it
void wheel_driver(CPU* cpu, const CarLib& lib) {
  charge(cpu, 16);
  const uint32_t r = cpu->a0(), set = cpu->a1(), spin = cpu->a2(), steer = cpu->a3();
  const uint32_t camber = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  for (uint32_t i = 0; i < 4; ++i) {
    const bool front = i < 2, odd = i & 1;
    const uint32_t tyre = set + (front ? kModelFrontWidth : kModelRearWidth);
    const uint32_t width = uint32_t(s16(lh(tyre))), size = uint32_t(s16(lh(tyre + 2)));
    const uint32_t factor = checked_divide(cpu, width << 12, size, 0x8007144c);
    uint32_t a = front ? steer : 0, c = spin;
    if (odd) {
      a -= 1024;
      c = 0 - c;
    } else {
      a += 1024;
    }
    lib_call(cpu, lib.math->rotation_from_angles, r + kPwWheelRot,
                uint32_t(s16(a)), uint32_t(s16(camber)), uint32_t(s16(c)));
    lib_call(cpu, lib.wheel_matrix, r, factor);
    const uint32_t at = set + kModelWheelOffsets + 8 * i;
    const uint32_t x = uint32_t(s16(lh(at))) + sra(odd ? 0 - width : width, 1);
    lib_call(cpu, lib.wheel_position, r, uint32_t(s16(x)), uint32_t(s16(lh(at + 2))),
                uint32_t(s16(lh(at + 4))));
    lib_call(cpu, lib.wheel_draw, r, size << 4, 0);
    loop_edge(cpu, 30, 0x8007144c);
  }
  f.leave();
}
TA_LIB_COPIES(cars::wheel_driver, tamain_8007144c, taos_8002d7bc, tamenu_80033860);

}  // namespace cars

// Each executable's wheel draw as its drivers reach it: tamain's through the
// stub below (the wheel-detail patch may lower the level), taos's and
// tamenu's straight to their body.
TA_ROLE(CarLib::wheel_draw, tamain_8006d2a4, taos_800382e0, tamenu_8003dcc8);

// the palette exchange before or after a car's primitives: colour tables
// a1 + 194 and a1 + 195 trade places through the VRAM spot a2, in one packet
// linked into the ordering-table entry a0; v0 the new write pointer
void tamain_8006d12c(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), spot = cpu->a2(), id = cpu->a1() + 194;
  const uint32_t a = (sra(id, 6) << 16) | ((id & 63) * 16), b = a + 16;
  const uint32_t cell = kTamainFrameLib.prim_buffer + kPrimWrite;
  const uint32_t pk = lw(cell);
  sw(pk, 0x0C000000u);
  put_copy(pk + 4, a, spot);
  put_copy(pk + 20, b, a);
  put_copy(pk + 36, spot, b);
  render::link(entry, pk);
  sw(cell, pk + kSwapPacket);
  ret(cpu, pk + kSwapPacket);
}

// the wheel draw's entry: the wheel-detail patch may choose the level
void tamain_8006d2a4(CPU* cpu) {
  hook_stub(cpu, hook_wheel_lod, TA_FN(tamain_8006d2a4_orig), HookGate::kOffInBothModes);
}
