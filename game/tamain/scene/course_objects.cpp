// The course's placed objects: the groups the visible sections name and the
// group drawn every frame, each placement at its level of detail, scaled so
// that the GTE's 16-bit registers hold object and distance alike, culled by
// its bounding box and handed to the plain or the clipping renderer; then
// its mesh's billboards (upright rectangles turned to the camera) and glows
// (stars that shine toward one direction).
#include "game/hooks/course_objects.h"
#include "game/common/maths/gte_ops.h"
#include "game/common/cars/race_entry.h"
#include "game/common/models/render_lib.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/course_draw/course_poly.h"
#include "game/tamain/scene/course_objects.h"
#include "game/tamain/tamain_data.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

using gte_ops::s16;

constexpr uint32_t kTurn = 0x004BE012;            // light matrix times IR, shifted
constexpr uint32_t kFacingProduct = 0x004CE012;   // light-colour matrix times vector 1, shifted
constexpr uint32_t kBillboardWords = 9;
constexpr uint32_t kBillboardBytes = 40;
constexpr uint32_t kBothNegative = 0x80008000;    // the signs of a screen word's x and y
constexpr uint32_t kLastDepth = 0x1FFFFFF;
constexpr uint32_t kLastEntry = 4095;
constexpr uint32_t kLodReturn = 0x8002f388;       // the level-of-detail hook keys on it
constexpr uint32_t kCullCodes = 0x1F;             // shared by every corner: skip
constexpr uint32_t kCrossCodes = 0x3F0000;        // had by any corner: clip

inline int32_t tdiv(int32_t n, int32_t d) { return int32_t(quot_s(uint32_t(n), uint32_t(d))); }

void put_corner(uint32_t at, int32_t x, int32_t y, int32_t z) {
  sh(at + 0, uint32_t(x));
  sh(at + 2, uint32_t(y));
  sh(at + 4, uint32_t(z));
}

// One billboard at rec into the packet at pk; gives the new write pointer.
// A skipped or dropped one leaves what it wrote beyond the pointer.
uint32_t draw_billboard(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t pk, uint32_t ot,
                        uint32_t cue, uint32_t shift) {
  charge(cpu, 56);
  const int32_t x = s16(lh(rec + kObBbX)), y = s16(lh(rec + kObBbY)), z = s16(lh(rec + kObBbZ));
  const int32_t h = int32_t(lhu(rec + kObBbHeight));
  gte_mtc2(cpu, GTE_IR1, lhu(rec + kObBbWidth));
  gte_cmd(cpu, kTurn);
  const int32_t wc = s16(gte_mfc2(cpu, GTE_IR1)), ws = s16(gte_mfc2(cpu, GTE_IR2));
  const uint32_t corners = pw + kPwBillboardCorners;
  put_corner(corners + 0, x - wc, y + h, z + ws);
  put_corner(corners + 8, x + wc, y + h, z - ws);
  put_corner(corners + 16, x - wc, y, z + ws);
  put_corner(corners + 24, x + wc, y, z - ws);

  course_draw::load_vertex(cpu, 0, corners);
  const uint32_t first = gte_cmd(cpu, render::kRtps);
  gte_lwc2(cpu, GTE_RGBC, rec + kObBbColour);
  gte_swc2(cpu, GTE_SXY2, pk + 8);
  const uint32_t s0 = gte_mfc2(cpu, GTE_SXY2);
  for (int c = 0; c < 3; ++c) course_draw::load_vertex(cpu, c, corners + 8 + 8 * uint32_t(c));
  const uint32_t rest = gte_cmd(cpu, render::kRtpt);
  if (first & 0x80000000u) return pk;
  sw(pk + 12, lw(rec + kObBbTexture));
  sw(pk + 20, lw(rec + kObBbTexture + 4));
  const uint32_t last = lw(rec + kObBbTexture + 8);
  sw(pk + 28, last);
  sh(pk + 36, last >> 16);
  if (rest & 0x80000000u) return pk;

  const uint32_t mean = (gte_mfc2(cpu, GTE_SZ0) + gte_mfc2(cpu, GTE_SZ1) +
                         gte_mfc2(cpu, GTE_SZ2) + gte_mfc2(cpu, GTE_SZ3)) >> 2;
  const uint32_t d = sll(mean, shift);
  const uint32_t depth = d > kLastDepth ? kLastEntry : d >> 13;
  gte_mtc2(cpu, GTE_IR0, (lh(rec + kObBbFlags) & kObBbNoCue) ? 0 : lhu(cue + 2 * depth));
  gte_swc2(cpu, GTE_SXY0, pk + 16);
  gte_swc2(cpu, GTE_SXY1, pk + 24);
  gte_swc2(cpu, GTE_SXY2, pk + 32);
  sb(pk + 3, kBillboardWords);
  gte_cmd(cpu, course_draw::kDpcs);
  // Dropped only when wholly left of or wholly above the screen.
  const uint32_t all =
      s0 & gte_mfc2(cpu, GTE_SXY0) & gte_mfc2(cpu, GTE_SXY1) & gte_mfc2(cpu, GTE_SXY2);
  if (all & kBothNegative) return pk;
  gte_swc2(cpu, GTE_RGB2, pk + 4);
  render::link(ot + 4 * depth, pk);
  return pk + kBillboardBytes;
}

// One glow at rec; gives the new write pointer.
uint32_t draw_glow(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t pk, uint32_t ot) {
  charge(cpu, 70);
  gte_lwc2(cpu, GTE_VXY0, rec + kLightPoint);
  gte_lwc2(cpu, GTE_VZ0, rec + kLightPoint + 4);
  const uint32_t flag = gte_cmd(cpu, render::kRtps);
  gte_swc2(cpu, GTE_SXY2, pw + kPwStarCentre);
  uint32_t cue = gte_mfc2(cpu, GTE_IR0);
  const uint32_t x = gte_mfc2(cpu, GTE_IR1), y = gte_mfc2(cpu, GTE_IR2), z = gte_mfc2(cpu, GTE_IR3);
  gte_ctc2(cpu, GTE_LCM + 0, lw(rec + kLightPoint));
  gte_ctc2(cpu, GTE_LCM + 1, lw(rec + kLightPoint + 4));
  gte_lwc2(cpu, GTE_VXY1, rec + kLightFacing);
  gte_lwc2(cpu, GTE_VZ1, rec + kLightFacing + 4);
  gte_cmd(cpu, kFacingProduct);
  const uint32_t light_dot = gte_mfc2(cpu, GTE_MAC1), camera_dot = gte_mfc2(cpu, GTE_IR3);
  if (flag & 0x80000000u) return pk;

  uint32_t depth = sll(z, lhu(pw + kPwDepthShift)) >> 13;
  if (depth > kLastEntry) depth = kLastEntry;
  uint32_t len = scene::coarse_length(x, y, z);
  len += len >> 2;
  // Colour A: half way to the far colour.
  gte_mtc2(cpu, GTE_IR0, uint32_t(kStarHalf));
  gte_mtc2(cpu, GTE_RGBC, lw(rec + kLightColour) | kStarGapCommand);
  gte_cmd(cpu, course_draw::kDpcs);
  const uint32_t half = gte_mfc2(cpu, GTE_RGB2);
  uint32_t f = sra(camera_dot, lhu(pw + kPwMatrixShift)) - light_dot;
  f += sra(f, 2);
  if (int32_t(f) <= 0) return pk;
  // The exponent is read unsigned: one stored negative shifts left by its
  // low five bits.
  const uint32_t e = lhu(pw + kPwObjGlowShift);
  const uint32_t w = sll(lhu(rec + kLightSize), e);
  cue = sll(cue, e);
  const scene::Measure mm = scene::star_measure(cpu, len, f, cue, w, 0x8002eb6c);
  const int32_t c = mm.ratio, r = mm.size;
  const int32_t big = tdiv(int32_t(uint32_t(r) * uint32_t(tdiv(int32_t(uint32_t(c) + 4096), 2))), 4096);
  const int32_t s = s16(lh(kFacingSine + 2 * uint32_t(c)));
  const int32_t rc = tdiv(int32_t(uint32_t(big) * uint32_t(kCos30)), 4096);
  int32_t q = big >> 7;
  if (q < 1) q = 1;
  const int32_t qc = rc < 128 ? 1 : rc >> 7;
  const scene::Star st{big, rc, tdiv(big, 2), q, qc, tdiv(q, 2), c, s};
  return scene::star_write(cpu, pw, pk, ot + 4 * depth, lw(rec + kLightColour), half, st);
}

}  // namespace

// draws the a2 billboards from a1 of the object the GTE is set up for, in
// the view record a0; v0 = the address after them (the glows)
void tamain_8002e91c(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t pw = cpu->a0(), first = cpu->a1(), n = cpu->a2();
  if (n == 0) {
    ret(cpu, first);
    return;
  }
  charge(cpu, 16);
  course_draw::load_heading(cpu, pw + kPwObjHalfCos, pw + kPwObjHalfSin);
  const uint32_t ot = lw(pw + kPwObjOt), cue = lw(pw + kPwObjCue);
  const uint32_t shift = lhu(pw + kPwDepthShift);
  uint32_t pk = lw(pw + kPwObjPacket), rec = first;
  for (uint32_t i = 0; i < n; ++i, rec += kObBbBytes) {
    pk = draw_billboard(cpu, pw, rec, pk, ot, cue, shift);
    loop_edge(cpu, 4, 0x8002e91c);
  }
  sw(pw + kPwObjPacket, pk);
  ret(cpu, first + kObBbBytes * n);
}

// draws the a2 glows from a1 of the object the GTE is set up for, in the
// view record a0, each facing the camera a star; v0 = the address after them
void tamain_8002eb6c(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t pw = cpu->a0(), first = cpu->a1(), n = cpu->a2();
  if (n == 0) {
    ret(cpu, first);
    return;
  }
  scene::star_begin(cpu, pw);
  const uint32_t ot = lw(pw + kPwObjOt);
  uint32_t pk = lw(pw + kPwObjPacket), rec = first;
  for (uint32_t i = 0; i < n; ++i, rec += kLightBytes) {
    pk = draw_glow(cpu, pw, rec, pk, ot);
    loop_edge(cpu, 4, 0x8002eb6c);
  }
  sw(pw + kPwObjPacket, pk);
  ret(cpu, first + kLightBytes * n);
}

// draws the placements of the ObjectGroup a1 in the view record a0
void tamain_8002f254(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 16, .s_count = 8}> f(cpu);
  const uint32_t pw = cpu->a0(), group = cpu->a1();
  const int32_t count = int32_t(lw(group + kOgCount));
  const uint32_t models = lw(lw(kCourseDataCell) + kCdModels) + kCdModelAt;
  const uint32_t cam = lw(pw + kPwCamera);
  uint32_t p = group + kOgPlacements;
  for (int32_t i = 0; i < count; ++i, p += kPlacementBytes) {
    charge(cpu, 80);
    loop_edge(cpu, 4, 0x8002f254);
    const uint32_t pos[3] = {lw(p + kOpPosition), lw(p + kOpPosition + 4), lw(p + kOpPosition + 8)};
    for (uint32_t c = 0; c < 3; ++c) sw(pw + kPwObjPosition + 4 * c, pos[c]);
    const uint32_t mat = pw + kPwObjMatrix;
    CALL_RA(tamain_8006b114, kCallRa, mat, lh(p + kOpYaw), lh(p + kOpPitch), lh(p + kOpRoll));
    CALL_RA(tamain_80070754, kCallRa, mat, mat, p + kOpScale);
    uint32_t d[3];
    for (uint32_t c = 0; c < 3; ++c) {
      d[c] = pos[c] - lw(pw + kPwEye + 4 * c);
      sw(pw + kPwObjOffset + 4 * c, d[c]);
    }

    // Level of detail by the size over the camera's projection ratio.
    uint32_t size = lh(p + kOpSize) << 4;
    const uint32_t model = lw(models + 4 * lh(p + kOpModel));
    const uint64_t scale = uint64_t(int64_t(int32_t(lw(cam + kCamRatioSq))) * int32_t(size));
    const uint32_t level = CALL_RA(tamain_80070810, kLodReturn, model, pw + kPwObjOffset,
                                   uint32_t(scale >> 12), uint32_t(int64_t(scale) >> 44));
    if (level == 0xFFFFFFFFu) continue;
    const uint32_t mesh = lw(model + kLodLevels + kLodLevelSize * level + 4);

    // Exponents that keep vertices and translation inside 16 bits.
    auto mag = [](uint32_t v) { return int32_t(v) < 0 ? 0 - v : v; };
    const int32_t e = 31 - int32_t(gte_ops::lzc(cpu, size));
    const int32_t m = 31 - int32_t(gte_ops::lzc(cpu, mag(d[0]) | mag(d[1]) | mag(d[2])));
    const int32_t a = s16(lh(mesh + kOmScale)) + e - 16;
    const int32_t u = m > a ? m : a;
    const int32_t s1 = u - a;
    const int32_t t = u - 12 < 0 ? 0 : u - 12;
    for (uint32_t c = 0; c < 3; ++c) sh(pw + kPwObjOffsetShifted + 2 * c, sra(d[c], uint32_t(t)));
    sh(pw + kPwDepthShift, uint32_t(t));
    sh(pw + kPwMatrixShift, uint32_t(s1));
    sh(pw + kPwObjGlowShift, uint32_t(20 - u));
    if (e - 12 >= 1)
      size = sra(size, uint32_t(e - 12));
    else if (e < 12)
      size = sll(size, uint32_t(12 - e));

    // Translation: the view rotation on the shifted offset.
    CALL_RA(tamain_8006eaec, kCallRa, pw + kPwViewRot);
    gte_mtc2(cpu, GTE_VXY0, lw(pw + kPwObjOffsetShifted));
    gte_mtc2(cpu, GTE_VZ0, lh(pw + kPwObjOffsetShifted + 4));
    gte_cmd(cpu, gte_ops::kRotV0);
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = gte_ops::mac(cpu, c + 1);
      sw(pw + kPwTrCopy + 4 * uint32_t(c), v);
      gte_ctc2(cpu, GTE_TRX + c, v);
    }
    // View times object, scaled by S / 4,096 and shifted by s1.
    const uint32_t vm = pw + kPwRotCopy;
    CALL_RA(tamain_80070300, kCallRa, vm, pw + kPwViewRot, mat);
    CALL_RA(tamain_800708c8, kCallRa, vm, vm, size & 0xFFFF);
    CALL_RA(tamain_80070988, kCallRa, vm, vm, uint32_t(s1));
    CALL_RA(tamain_8006a62c, kCallRa, pw, vm);
    CALL_RA(tamain_8006eb3c, kCallRa, pw);

    // The bounding box against the view.
    const uint32_t box = pw + kPwBoxCorners;
    for (uint32_t k = 0; k < 8; ++k)
      put_corner(box + 8 * k, s16(lh(mesh + ((k & 1) ? kOmBoxMax : kOmBoxMin))),
                 s16(lh(mesh + ((k & 2) ? kOmBoxMax : kOmBoxMin) + 2)),
                 s16(lh(mesh + ((k & 4) ? kOmBoxMax : kOmBoxMin) + 4)));
    const uint32_t codes = CALL_RA(tamain_8006eb94, kCallRa, pw, box, 8);
    if (codes & kCullCodes) continue;

    // The camera in the object's model space.
    const uint32_t inv = pw + kPwObjInverse;
    CALL_RA(tamain_80070a40, kCallRa, inv, mat);
    CALL_RA(tamain_800708c8, kCallRa, inv, inv, (0 - size) & 0xFFFF);
    CALL_RA(tamain_80070aec, kCallRa, pw + kPwEyeModel, inv, pw + kPwObjOffsetShifted);

    gte_ops::load_matrix(cpu, vm);
    sw(pw + kPwObjModel, mesh);
    sw(pw + kPwObjVertices, lw(mesh + kObjVertices));
    sw(pw + kPwObjRecord, lw(mesh + kObjPrims));
    if (codes & kCrossCodes)
      CALL_RA(tamain_80016bcc, kCallRa, pw, mesh);
    else
      CALL_RA(tamain_800150a4, kCallRa, pw, mesh);
    const uint32_t glows =
        CALL_RA(tamain_8002e91c, kCallRa, pw, lw(pw + kPwObjRecord), lhu(mesh + kOmBillboards));
    CALL_RA(tamain_8002eb6c, kCallRa, pw, glows, lhu(mesh + kOmGlows));
  }
  f.leave();
}

// draws the course objects of the view record a0: the groups of the mask
// a1 (what the sections drawn in this view name), then the group of every
// frame
void tamain_8002f6b4_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t pw = cpu->a0(), mask = cpu->a1();
  sw(pw + kPwObjCue, kFogTable);
  sw(pw + kPwObjOt, lw(kCourseLayerTable));
  sw(pw + kPwObjPacket, lw(kPrimWritePtr));
  const uint32_t yaw = lh(lw(kActiveCamera) + kCamHeading) & 0xFFF;
  sh(pw + kPwObjHalfSin, uint32_t(tdiv(s16(lh(kSineTable + 2 * yaw)), 2)));
  sh(pw + kPwObjHalfCos, uint32_t(tdiv(s16(lh(kCosineTable + 2 * yaw)), 2)));
  for (uint32_t i = 0; i < kMaskedGroups; ++i) {
    loop_edge(cpu, 5, 0x8002f6b4);
    if (mask >> i & 1) CALL_RA(tamain_8002f254, kCallRa, pw, lw(lw(kCourseDataCell) + kCdGroups + 4 * i));
  }
  CALL_RA(tamain_8002f254, kCallRa, pw, lw(lw(kCourseDataCell) + kCdEveryFrameGroup));
  sw(kPrimWritePtr, lw(pw + kPwObjPacket));
  f.leave();
}

// the course objects' entry: whole-track drawing keeps the far objects
void tamain_8002f6b4(CPU* cpu) {
  hook_stub(cpu, hook_course_objects, tamain_8002f6b4_orig, HookGate::kOffInPreservationOnly);
}
