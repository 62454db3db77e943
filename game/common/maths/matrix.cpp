// Matrix and vector routines: a rotation from three angles and its inverse,
// transpose, product, the full-precision transform, the camera orientation,
// interpolation, difference, scaling into 16 bits and normalisation.
// Matrices are nine int16 in 4.12, row by row, read as five words.
#include "game/common/maths/gte_ops.h"
#include "game/common/maths/math_lib.h"
#include "game/common/maths/view_work.h"

using namespace gte_ops;

namespace {

// (x, y, z) into input vector 0.
inline void put_v0(CPU* cpu, uint32_t x, uint32_t y, uint32_t z) {
  gte_mtc2(cpu, GTE_VXY0, (x & 0xFFFF) | (y << 16));
  gte_mtc2(cpu, GTE_VZ0, z);
}

}  // namespace

namespace math {

// the rotation matrix a0 of the angles alpha (a1), beta (a2) and gamma (a3):
// the forward axis from alpha and beta, gamma rolling the other two columns
// about it through the GTE
void rotation_from_angles(CPU* cpu, const MathLib& lib) {
  charge(cpu, 70);
  uint32_t out = cpu->a0();
  auto sine = [&](uint32_t a) { return s16(lh(lib.sine_table + 2 * (a & 0xFFF))); };
  auto cosine = [&](uint32_t a) { return s16(lh(lib.sine_table + 2 * ((a & 0xFFF) + 1024))); };
  uint32_t a = cpu->a1(), b = cpu->a2(), g = cpu->a3();
  int32_t sa = sine(a), ca = cosine(a), sb = sine(b), cb = cosine(b), sg = sine(g), cg = cosine(g);
  auto mul12 = [](int32_t p, int32_t q) { return sra(uint32_t(p) * uint32_t(q), 12); };
  uint32_t r13 = mul12(-sa, sb), r33 = mul12(-ca, sb);
  gte_ctc2(cpu, GTE_RT + 0, uint32_t(ca));
  gte_ctc2(cpu, GTE_RT + 1, r13 & 0xFFFF);
  gte_ctc2(cpu, GTE_RT + 2, uint32_t(cb) << 16);
  gte_ctc2(cpu, GTE_RT + 3, uint32_t(-sa));
  gte_ctc2(cpu, GTE_RT + 4, r33);
  put_v0(cpu, uint32_t(cg), 0, uint32_t(sg));
  gte_cmd(cpu, kRotV0);
  gte_mtc2(cpu, GTE_VXY1, uint32_t(-sg) & 0xFFFF);
  gte_mtc2(cpu, GTE_VZ1, uint32_t(cg));
  sh(out + 4, mul12(sa, cb));
  sh(out + 0, ir(cpu, 1));
  sh(out + 6, ir(cpu, 2));
  sh(out + 12, ir(cpu, 3));
  gte_cmd(cpu, kRotV1);
  sh(out + 10, uint32_t(sb));
  sh(out + 16, mul12(ca, cb));
  sh(out + 2, ir(cpu, 1));
  sh(out + 8, ir(cpu, 2));
  sh(out + 14, ir(cpu, 3));
}
TA_LIB_COPIES(math::rotation_from_angles, tamain_8006b114, taos_8002cec8, tamenu_80032f6c);

// the angles of the matrix a1 into a0: beta (+0) from m12 by arcsine,
// alpha (+2) and gamma (+4) by direction angles, one of them 0 when the
// test table marks the matrix degenerate
void angles_from_matrix(CPU* cpu, const MathLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t out = cpu->a0(), m = cpu->a1();
  int32_t m12 = s16(lh(m + 10));
  int32_t beta = arcsine_of(lib, m12);
  sh(out + 0, uint32_t(beta));
  int32_t m21 = s16(lh(m + 14));
  uint32_t am21 = uint32_t(m21 < 0 ? -m21 : m21);
  bool plain = am21 <= 4095 && lh(lib.test_table + 2 * am21) != 0;
  uint32_t alpha, gamma;
  if (plain) {
    gamma = lib_call(cpu, lib.atan2_16, lh(m + 6), lh(m + 8));
    alpha = lib_call(cpu, lib.atan2_16, lh(m + 4), lh(m + 16));
  } else {
    gamma = 0;
    alpha =
        lib_call(cpu, lib.atan2_16, uint32_t(s16(0 - lh(m + 2))), uint32_t(s16(0 - lh(m + 14))));
  }
  sh(out + 2, alpha);
  sh(out + 4, gamma);
  f.leave();
}
TA_LIB_COPIES(math::angles_from_matrix, tamain_8006c48c, taos_800317b4, tamenu_8003714c);

// the camera a0's orientation: its angles, the view matrix as the transpose
// of the orientation, then premultiplied by the matrix a1 when there is one
void camera_orientation(CPU* cpu, const MathLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t cam = cpu->a0(), x = cpu->a1();
  lib_call(cpu, lib.angles_from_matrix, cam + kCamAngles, cam + kCamOrient);
  lib_call(cpu, lib.transpose, cam + kCamViewRot, cam + kCamOrient);
  if (x != 0) lib_call(cpu, lib.multiply, cam + kCamViewRot, x, cam + kCamViewRot);
  f.leave();
}
TA_LIB_COPIES(math::camera_orientation, tamain_8006b3ec, taos_8002d0ec, tamenu_80033190);

}  // namespace math

// a0 = P (a1) + (Q (a2) - P) * t (a3) for three int32, the products 64-bit
void tamain_8006b088(CPU* cpu) {
  charge(cpu, 40);
  uint32_t out = cpu->a0(), p = cpu->a1(), q = cpu->a2();
  int64_t t = int32_t(cpu->a3());
  for (uint32_t i = 0; i < 3; ++i) {
    uint32_t pv = lw(p + 4 * i);
    int64_t d = int32_t(lw(q + 4 * i) - pv);
    sw(out + 4 * i, pv + uint32_t(uint64_t(d * t) >> 12));
  }
}

// a0 = the matrix a1 times the position a2 at full 32-bit precision: the
// position in 12-bit slices, each through the GTE
void tamain_8006b2ac(CPU* cpu) {
  charge(cpu, 50);
  uint32_t out = cpu->a0(), m = cpu->a1(), pos = cpu->a2();
  load_matrix(cpu, m);
  uint32_t p[3] = {lw(pos), lw(pos + 4), lw(pos + 8)};
  put_v0(cpu, p[0] & 0xFFF, p[1] & 0xFFF, p[2] & 0xFFF);
  gte_cmd(cpu, kRotV0);
  uint32_t s1[3] = {ir(cpu, 1), ir(cpu, 2), ir(cpu, 3)};
  put_v0(cpu, (p[0] >> 12) & 0xFFF, (p[1] >> 12) & 0xFFF, (p[2] >> 12) & 0xFFF);
  gte_cmd(cpu, kRotV0Raw);
  uint32_t s2[3] = {mac(cpu, 1), mac(cpu, 2), mac(cpu, 3)};
  put_v0(cpu, sra(p[0], 24), sra(p[1], 24), sra(p[2], 24));
  gte_cmd(cpu, kRotV0Raw);
  for (int i = 0; i < 3; ++i) sw(out + 4 * uint32_t(i), s1[i] + s2[i] + (mac(cpu, i + 1) << 12));
}
TA_COPIES(MathLib::rotate_full, tamain_8006b2ac, taos_8002cfd8, tamenu_8003307c);

// a0 = P (a1) + d * t (a3) for three int16 angles, d the shortest turn from
// P to Q (a2)
void tamain_8006b224(CPU* cpu) {
  charge(cpu, 40);
  uint32_t out = cpu->a0(), p = cpu->a1(), q = cpu->a2(), t = cpu->a3();
  static constexpr uint32_t kOrder[3] = {2, 0, 4};
  for (uint32_t off : kOrder) {
    uint32_t pv = lh(p + off);
    uint32_t d = sra((lh(q + off) - pv) << 20, 20);
    sh(out + off, pv + sra(d * t, 12));
  }
}

// a0 = P (a1) - Q (a2) for three int32
void tamain_8006b454(CPU* cpu) {
  charge(cpu, 14);
  uint32_t out = cpu->a0(), p = cpu->a1(), q = cpu->a2();
  uint32_t x = lw(p) - lw(q), y = lw(p + 4) - lw(q + 4), z = lw(p + 8) - lw(q + 8);
  sw(out, x);
  sw(out + 4, y);
  sw(out + 8, z);
}
TA_COPIES(MathLib::vector_sub, tamain_8006b454, taos_8002f11c);

// a0 = the position a1 shifted by a power of two so that its largest
// component's top bit is bit 12, as int16; v0 = the right shift (negative: left)
void tamain_8006b48c(CPU* cpu) {
  charge(cpu, 30);
  uint32_t out = cpu->a0(), pos = cpu->a1();
  uint32_t v[3] = {lw(pos), lw(pos + 4), lw(pos + 8)};
  uint32_t m = 0;
  for (uint32_t c : v) m |= int32_t(c) < 0 ? 0 - c : c;
  int32_t s = 19 - int32_t(lzc(cpu, m));
  for (uint32_t i = 0; i < 3; ++i)
    sh(out + 2 * i, s >= 0 ? sra(v[i], uint32_t(s)) : sll(v[i], uint32_t(-s)));
  ret(cpu, uint32_t(s));
}

// a0 = the int16 direction a1 scaled to length 4,096; v0 = its length
void tamain_8006b510(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t out = cpu->a0(), in = cpu->a1();
  uint32_t x = lh(in), y = lh(in + 2), z = lh(in + 4);
  if ((x | y | z) == 0) {
    sh(out, 0);
    sh(out + 2, 0);
    sh(out + 4, 0);
    f.leave();
    ret(cpu, 0);
    return;
  }
  uint32_t len = CALL_RA(tamain_8006af9c, kCallRa, x * x + y * y + z * z, 0u);
  sh(out, quot_s(x << 12, len));
  sh(out + 2, quot_s(y << 12, len));
  sh(out + 4, quot_s(z << 12, len));
  f.leave();
  ret(cpu, len);
}

// a0 = the matrix A (a1) times B (a2); A stays in the GTE rotation
void tamain_80070300(CPU* cpu) {
  charge(cpu, 60);
  uint32_t out = cpu->a0(), a = cpu->a1(), b = cpu->a2();
  load_matrix(cpu, a);
  uint32_t e[9];
  for (uint32_t i = 0; i < 9; ++i) e[i] = lh(b + 2 * i);
  for (uint32_t j = 0; j < 3; ++j) {
    put_v0(cpu, e[j], e[3 + j], e[6 + j]);
    gte_cmd(cpu, kRotV0);
    sh(out + 2 * j, ir(cpu, 1));
    sh(out + 6 + 2 * j, ir(cpu, 2));
    sh(out + 12 + 2 * j, ir(cpu, 3));
  }
}
TA_COPIES(MathLib::multiply, tamain_80070300, taos_80031930, tamenu_800372c8);

// a0 = the transpose of the matrix a1 (a0 may be a1)
void tamain_80070a40(CPU* cpu) {
  charge(cpu, 24);
  uint32_t out = cpu->a0(), m = cpu->a1();
  uint32_t e[9];
  for (uint32_t i = 0; i < 9; ++i) e[i] = lh(m + 2 * i);
  for (uint32_t r = 0; r < 3; ++r)
    for (uint32_t c = 0; c < 3; ++c) sh(out + 2 * (3 * r + c), e[3 * c + r]);
}
TA_COPIES(MathLib::transpose, tamain_80070a40, taos_80031884, tamenu_8003721c);
