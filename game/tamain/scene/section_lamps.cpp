// A track section's lamps and its transform. Each lamp that faces the viewer
// becomes a six-pointed additive star, sized by its distance and by how
// squarely it faces, sorted by its depth. The transform takes the section's
// 16-bit model coordinates to view space from its 32-bit world position,
// scaled down by powers of two for far sections so that the GTE's 16-bit
// values hold them.
#include "game/common/maths/gte_ops.h"
#include "game/common/maths/view_work.h"
#include "game/hooks/course_objects.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/course_poly.h"
#include "game/tamain/scene/course_objects.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

using gte_ops::s16;

// Light-colour matrix times vector 1, shifted; the viewer is its third row.
constexpr uint32_t kFacingProduct = 0x004CE012;
// Matrix times vector 0, no translation: rotation shifted, light matrix
// shifted, light-colour matrix not shifted.
constexpr uint32_t kRotFine = 0x00486012;
constexpr uint32_t kLightFine = 0x004A6012;
constexpr uint32_t kColourCoarse = 0x00446012;

constexpr uint32_t kLastEntry = 4095;
constexpr uint64_t kScaleLimit = uint64_t(1) << 46;  // squared distance of 2^15 model units

inline int64_t square(int32_t v) { return int64_t(v) * v; }

}  // namespace

// draws a flare for each of the a2 lamps from a1 that faces the viewer of
// the view record a0, each a 392-byte star in the section's ordering table
void tamain_800267b4_orig(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t pw = cpu->a0(), n = cpu->a2();
  if (n == 0) return;
  scene::star_begin(cpu, pw);
  const uint32_t zshift = lh(pw + kPwSecZShift), k = lh(pw + kPwSecScale);
  const uint32_t ot = lw(pw + kPwSecOt);
  uint32_t pk = lw(pw + kPwSecPacket), lamp = cpu->a1();
  for (uint32_t i = 0; i < n; ++i, lamp += kLightBytes) {
    charge(cpu, 60);
    gte_lwc2(cpu, GTE_VXY0, lamp + kLightPoint);
    gte_lwc2(cpu, GTE_VZ0, lamp + kLightPoint + 4);
    const uint32_t flag = gte_cmd(cpu, render::kRtps);
    gte_swc2(cpu, GTE_SXY2, pw + kPwStarCentre);
    const uint32_t ir0 = gte_mfc2(cpu, GTE_IR0), x = gte_mfc2(cpu, GTE_IR1),
                   y = gte_mfc2(cpu, GTE_IR2), z = gte_mfc2(cpu, GTE_IR3);
    gte_lwc2(cpu, GTE_VXY1, lamp + kLightFacing);
    gte_lwc2(cpu, GTE_VZ1, lamp + kLightFacing + 4);
    gte_ctc2(cpu, GTE_LCM + 0, lw(lamp + kLightPoint));
    gte_ctc2(cpu, GTE_LCM + 1, lw(lamp + kLightPoint + 4));
    gte_cmd(cpu, kFacingProduct);
    const uint32_t lamp_dot = gte_mfc2(cpu, GTE_MAC1), viewer_dot = gte_mfc2(cpu, GTE_MAC3);
    uint32_t depth = sra(z, zshift);
    if (flag & 0x80000000u) {
      loop_edge(cpu, 4, 0x800267b4);
      continue;
    }
    uint32_t d = scene::coarse_length(x, y, z);
    d += d >> 2;
    // Colour A: half way to the far colour.
    gte_mtc2(cpu, GTE_RGBC, lw(lamp + kLightColour) | kStarGapCommand);
    gte_mtc2(cpu, GTE_IR0, uint32_t(kStarHalf));
    gte_cmd(cpu, course_draw::kDpcs);
    const uint32_t half = gte_mfc2(cpu, GTE_RGB2);
    uint32_t p = sra(viewer_dot, k) - lamp_dot;
    p += sra(p, 2);
    const uint32_t g = sra(ir0, k);
    if (int32_t(p) <= 0) {
      loop_edge(cpu, 4, 0x800267b4);
      continue;
    }
    const uint32_t size = srl(lhu(lamp + kLightSize), k);
    const scene::Measure mm = scene::star_measure(cpu, d, p, g, size, 0x800267b4);
    const int32_t f = mm.ratio, s = mm.size;
    const int32_t w = int32_t(uint32_t(s) * uint32_t(int32_t(uint32_t(f) + 4096) >> 1)) >> 12;
    const int32_t c = int32_t(uint32_t(w) * uint32_t(kCos30)) >> 12;
    const int32_t t = s16(lh(kFacingSine + 2 * uint32_t(f)));
    if (depth > kLastEntry) depth = kLastEntry;
    int32_t wi = w >> 7;
    if (wi == 0) wi = 1;
    const int32_t ci = uint32_t(c) < 128 ? 1 : c >> 7;
    const scene::Star st{w, c, w >> 1, wi, ci, wi >> 1, f, t};
    pk = scene::star_write(cpu, pw, pk, ot + 4 * depth, lw(lamp + kLightColour), half, st);
    loop_edge(cpu, 4, 0x800267b4);
  }
  sw(pw + kPwSecPacket, pk);
}

// the lamp flares' entry: the lamp patch redraws the stars the body wrote
void tamain_800267b4(CPU* cpu) {
  hook_stub(cpu, hook_lamp_flares, tamain_800267b4_orig, HookGate::kOffInBothModes);
}

// sets the GTE up for the section a1 in the view record a0: the adapted
// view matrix scaled down by 2^k and the translation from the section's
// coarse and fine position, with k, 5 - k and the viewer in the section's
// model space in the record
void tamain_80026e78_orig(CPU* cpu) {
  charge(cpu, 120);
  const uint32_t pw = cpu->a0(), sec = cpu->a1();
  const uint32_t sx = lw(sec + kSecCentre), sy = lw(sec + kSecCentre + 4),
                 sz = lw(sec + kSecCentre + 8);
  const uint32_t ex = lw(pw + kPwEye), ey = lw(pw + kPwEye + 4), ez = lw(pw + kPwEye + 8);
  uint64_t sum = uint64_t(square(int32_t(sx - ex))) + uint64_t(square(int32_t(sy - ey))) +
                 uint64_t(square(int32_t(sz - ez))) +
                 uint64_t(square(int32_t(lw(sec + kSecExtent))));
  uint32_t k = 0;
  while (sum > kScaleLimit) {
    sum >>= 2;
    ++k;
    loop_edge(cpu, 8, 0x80026e78);
  }
  sh(pw + kPwSecZShift, 5 - k);
  sh(pw + kPwSecScale, k);
  for (uint32_t i = 0; i < 9; ++i)
    sh(pw + kPwRotCopy + 2 * i, sra(lh(pw + kPwSecMatrix + 2 * i), k));
  sh(pw + kPwRotCopy + 18, lh(pw + kPwSecMatrix + 18));
  // The viewer from the section's coarse corner, in model order X, Z, Y.
  sh(pw + kPwEyeModel + 0, sra(ex - (sx & kMeshOrigin), k + 8));
  sh(pw + kPwEyeModel + 2, sra(ez - (sz & kMeshOrigin), k + 8));
  sh(pw + kPwEyeModel + 4, sra(ey - (sy & kMeshOrigin), k + 8));

  // A: the scaled matrix, B: the unscaled one, both on the section's fine
  // position; C: the view matrix on its coarse offset from the viewer's.
  gte_ops::load_matrix(cpu, pw + kPwRotCopy);
  const uint32_t fx = (sx >> 8) & 0xFFF, fy = (sy >> 8) & 0xFFF, fz = (sz >> 8) & 0xFFF;
  gte_mtc2(cpu, GTE_VXY0, fx | fz << 16);
  gte_mtc2(cpu, GTE_VZ0, fy);
  gte_cmd(cpu, kRotFine);
  uint32_t a[3], b[3], c[3];
  for (int i = 0; i < 3; ++i) a[i] = gte_ops::mac(cpu, i + 1);
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_LLM + i, lw(pw + kPwSecMatrix + 4 * uint32_t(i)));
  gte_cmd(cpu, kLightFine);
  for (int i = 0; i < 3; ++i) b[i] = gte_ops::mac(cpu, i + 1);
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_LCM + i, lw(pw + kPwViewRot + 4 * uint32_t(i)));
  const uint32_t gx = sra(sx - lw(pw + kPwEyeHigh), 20), gy = sra(sy - lw(pw + kPwEyeHigh + 4), 20),
                 gz = sra(sz - lw(pw + kPwEyeHigh + 8), 20);
  gte_mtc2(cpu, GTE_VXY0, (gx & 0xFFFF) | gy << 16);
  gte_mtc2(cpu, GTE_VZ0, gz);
  gte_cmd(cpu, kColourCoarse);
  for (int i = 0; i < 3; ++i) c[i] = gte_ops::mac(cpu, i + 1);
  // The middle row of the adapted matrix is the view matrix's negated: the
  // coarse term enters the middle component the other way.
  const uint32_t low[3] = {lw(pw + kPwEyeLow), lw(pw + kPwEyeLow + 4), lw(pw + kPwEyeLow + 8)};
  const uint32_t tr[3] = {sra(c[0] - low[0], k) + (sra(b[0], k) - a[0]),
                          (sra(b[1], k) - a[1]) - sra(c[1] - low[1], k),
                          sra(c[2] - low[2], k) + (sra(b[2], k) - a[2])};
  for (uint32_t i = 0; i < 3; ++i) {
    gte_ctc2(cpu, GTE_TRX + int(i), tr[i]);
    sw(pw + kPwTrCopy + 4 * i, tr[i]);
  }
}

// the section transform's entry: geometry correction refines the
// translation the body leaves
void tamain_80026e78(CPU* cpu) {
  hook_stub(cpu, hook_object_xform, tamain_80026e78_orig, HookGate::kOffInPreservationOnly);
}
