// The car-model driver: one model at one placement (a car body in the race,
// a car or trophy in the menu views). It picks the level of detail, brings
// the position into the GTE's 16-bit range, loads the model-to-view
// transform, culls the part's bounding box, prepares the environment-map
// overlay and hands the part to renderer A, or to renderer B when the box
// reaches the near limit or a side plane.
#include "game/common/models/car_lib.h"
#include "game/common/maths/gte_ops.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"

using gte_ops::ir;
using gte_ops::lzc;
using gte_ops::s16;

namespace {

constexpr uint32_t kLodReturn = 0x8006cc90; // the chooser's call site, which its hook knows

inline uint32_t mag(uint32_t v) { return int32_t(v) < 0 ? 0 - v : v; }

// A signed division as the processor does it, its trap logged with the
// driver's address.
inline uint32_t divide(CPU* cpu, uint32_t n, uint32_t d) {
  if (d == 0 || (n == 0x80000000u && d == 0xFFFFFFFFu)) rt_break(cpu, 0x8006cb7c);
  return quot_s(n, d);
}

// The overlay's grey: it falls linearly with the distance d measured against
// the view scale t, damped by g (0 full .. 4,096 none), within 0 .. 64.
uint32_t overlay_grey(CPU* cpu, uint32_t d, uint32_t t, int32_t g) {
  int64_t wide = int64_t(int32_t(sra(t, 8))) * 2560;
  uint32_t scale = uint32_t(uint64_t(wide) >> 8);
  uint32_t q = divide(cpu, sra(d, 8) << 12, scale);
  uint32_t f = sra(q * 80, 12);
  uint32_t w = g > 4096 ? 0 : uint32_t(4096 - g);
  int32_t level = int32_t(sra(w * (80 - f), 12));
  level = level < 0 ? 0 : level > 64 ? 64 : level;
  return uint32_t(level) * 0x010101u;
}

}  // namespace

// The level chooser: tamain's through its hook stub, the others' directly.
TA_ROLE(CarLib::choose_level, tamain_80070810, taos_80031ab8, tamenu_80037450);

namespace cars {

void load_model_view(CPU* cpu, const MathLib& math, uint32_t w, uint32_t model_rot, uint32_t product,
                     uint32_t scale, uint32_t shift) {
  lib_call(cpu, math.load_rotation, w + kPwViewRot);
  gte_mtc2(cpu, GTE_VXY0, lw(w + kPwOffsetShifted));
  gte_mtc2(cpu, GTE_VZ0, lw(w + kPwOffsetShifted + 4));
  gte_cmd(cpu, gte_ops::kRotV0);
  for (int i = 0; i < 3; ++i) {
    uint32_t t = ir(cpu, 1 + i);
    sw(w + kPwTrCopy + 4 * uint32_t(i), t);
    gte_ctc2(cpu, GTE_TRX + i, t);
  }
  lib_call(cpu, math.multiply, product, w + kPwViewRot, model_rot);
  lib_call(cpu, math.scale_matrix, w + kPwRotCopy, product, scale);
  lib_call(cpu, math.shift_matrix, w + kPwRotCopy, w + kPwRotCopy, shift);
  lib_call(cpu, math.load_rotation_kept, w, w + kPwRotCopy);
  lib_call(cpu, math.load_planes, w);
}

// draws the model with level-of-detail table a1 (ModelFile +60) at the
// placement in PolyWork a0 +864; a2: 0 = level by distance, 1 = level 0,
// other = level 2 whenever the distance finds a level; v0 = the level drawn,
// or -1 when nothing was
void draw_model(CPU* cpu, const CarLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  const MathLib& m = *lib.math;
  const uint32_t w = cpu->a0(), table = cpu->a1(), mode = cpu->a2();
  uint32_t r[3];
  for (uint32_t i = 0; i < 3; ++i) {
    r[i] = lw(w + kPwPlacement + 4 * i) - lw(w + kPwEye + 4 * i);
    sw(w + kPwOffset + 4 * i, r[i]);
  }
  const uint32_t d = rough_distance(r[0], r[1], r[2]);
  const uint32_t cam = lw(w + kPwCamera);

  uint32_t level =
      lib_call_ra(cpu, lib.choose_level, kLodReturn, table, w + kPwOffset, lw(cam + kCamRatioSq) << 4);
  if (level == 0xFFFFFFFFu) {
    f.leave();
    ret(cpu, level);
    return;
  }
  if (mode == 1)
    level = 0;
  else if (mode != 0)
    level = 2;
  const uint32_t part = lw(table + kLodLevels + kLodLevelSize * level + 4);

  // The shifted position fits 13 bits and sign; the rotation follows by k.
  const int32_t top = 31 - int32_t(lzc(cpu, mag(r[0]) | mag(r[1]) | mag(r[2])));
  const int32_t e = s16(lh(part + kPartScale));
  const int32_t v = top > e + 1 ? top : e + 1;
  const uint32_t s = uint32_t(v - 13 > 0 ? v - 13 : 0);
  const uint32_t k = uint32_t(v - e - 1);
  sh(w + kPwDepthShift, s);
  sh(w + kPwMatrixShift, k);
  for (uint32_t i = 0; i < 3; ++i) sh(w + kPwOffsetShifted + 2 * i, sra(r[i], s));

  // The model in the view, at the position's scale.
  load_model_view(cpu, m, w, w + kPwModelRot, w + kPwViewModel, 4096, k);

  // Bounding box: corner j takes the maximum x, y, z by its bits 0, 1, 2.
  for (uint32_t j = 0; j < 8; ++j) {
    uint32_t c = w + kPwBoxCorners + 8 * j;
    sh(c, lh(part + ((j & 1) ? kPartBoxMax : kPartBoxMin)));
    sh(c + 2, lh(part + ((j & 2) ? kPartBoxMax : kPartBoxMin) + 2));
    sh(c + 4, lh(part + ((j & 4) ? kPartBoxMax : kPartBoxMin) + 4));
  }
  const uint32_t box = lib_call(cpu, m.box_test, w, w + kPwBoxCorners, 8u);
  if (box & 0x1F) {
    f.leave();
    ret(cpu, 0xFFFFFFFFu);
    return;
  }

  // The eye in the model's axes, for the renderers' facing tests.
  lib_call(cpu, m.transpose, w + kPwWorkMatrix, w + kPwModelRot);
  lib_call(cpu, m.scale_matrix, w + kPwWorkMatrix, w + kPwWorkMatrix, 0xFFFFF000u);
  lib_call(cpu, m.rotate_short, w + kPwEyeModel, w + kPwWorkMatrix, w + kPwOffsetShifted);

  if (lw(w + kPwOverlayMask) != 0) {
    uint32_t grey = overlay_grey(cpu, d, lw(cam + kCamRatioSq) << 4, s16(lh(w + kPwOverlayDamping)));
    sw(w + kPwOverlayTriCmd, grey | 0x26000000u);
    sw(w + kPwOverlayQuadCmd, grey | 0x2E000000u);
    lib_call(cpu, m.shift_matrix, w + kPwViewModel, w + kPwViewModel, lh(w + kPwOverlayShift));
    if (lh(w + kPwMirror) == 0) lib_call(cpu, m.mirror_matrix, w + kPwViewModel, w + kPwViewModel);
    gte_ctc2(cpu, GTE_RBK, lh(w + kPwOverlayCentre));
    gte_ctc2(cpu, GTE_GBK, lh(w + kPwOverlayCentre + 2));
    for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_LLM + i, lw(w + kPwViewModel + 4 * uint32_t(i)));
  }
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + i, lw(w + kPwRotCopy + 4 * uint32_t(i)));

  const uint32_t write = lib.frame->prim_buffer + kPrimWrite;
  sw(w + kPwPart, part);
  sw(w + kPwVertices, lw(part + kPartVertices));
  sw(w + kPwNormals, lw(part + kPartNormals));
  sw(w + kPwPacket, lw(write));
  lib_call(cpu, (box >> 16) & 0x3F ? lib.render->draw_clipped : lib.render->draw_inside, part, w);
  sw(write, lw(w + kPwPacket));
  f.leave();
  ret(cpu, level);
}
TA_LIB_COPIES(cars::draw_model, tamain_8006cb7c, taos_8002d20c, tamenu_800332b0);

}  // namespace cars
