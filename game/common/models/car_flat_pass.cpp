// The second car pass: a car's flat model (the model file's tail of black
// triangles and quads) at the placement in PolyWork, culled by its box, drawn
// straight when the box lies inside the view, else polygon by polygon with
// the near limit, the screen and the GPU's size limits, handing what crosses
// a limit to the flat clip kernel.
#include "game/common/models/car_lib.h"
#include "game/common/maths/gte_ops.h"
#include "game/common/engine/prim_buffer.h"

using gte_ops::s16;

namespace {

constexpr uint32_t kTriBytes = 24, kQuadBytes = 32;    // records of the list
constexpr uint32_t kTriPacket = 20, kQuadPacket = 24;  // their packets
constexpr uint32_t kTriTag = 0x04000000, kTriCmd = 0x20000000;    // flat three-point, black
constexpr uint32_t kQuadTag = 0x05000000, kQuadCmd = 0x28000000;  // flat four-point, black

uint32_t deepest(CPU* cpu, int from) {
  uint32_t z = 0;
  for (int i = from; i <= 3; ++i) {
    uint32_t s = gte_mfc2(cpu, GTE_SZ0 + i);
    if (s > z) z = s;
  }
  return z;
}

// A polygon of the walk: its points, and what the projection gave.
struct Polygon {
  bool quad;
  uint32_t p[4];
  uint32_t screen[4];  // screen xy of each point
  uint32_t flag;       // the transforms' error flags, ORed
  uint32_t facing;     // the winding test: negative when it faces away
  uint32_t z;          // the deepest screen depth
};

// Projects the polygon: triangles as p2, p1, p0; quads as p1, p2, p0 and
// then p3, their winding tests on (p1, p2, p0) and (p2, p0, p3).
void project(CPU* cpu, Polygon& g) {
  const uint32_t* p = g.p;
  const uint32_t order[3] = {g.quad ? p[1] : p[2], g.quad ? p[2] : p[1], p[0]};
  for (int v = 0; v < 3; ++v) {
    gte_mtc2(cpu, GTE_VXY0 + 2 * v, lw(order[v]));
    gte_mtc2(cpu, GTE_VZ0 + 2 * v, lw(order[v] + 4));
  }
  gte_cmd(cpu, render::kRtpt);
  g.flag = gte_cfc2(cpu, GTE_FLAG);
  gte_cmd(cpu, render::kNclip);
  uint32_t c1 = gte_mfc2(cpu, GTE_MAC0);
  if (!g.quad) {
    g.screen[2] = gte_mfc2(cpu, GTE_SXY0);
    g.screen[1] = gte_mfc2(cpu, GTE_SXY1);
    g.screen[0] = gte_mfc2(cpu, GTE_SXY2);
    g.facing = c1;
    g.z = deepest(cpu, 1);
    return;
  }
  g.screen[1] = gte_mfc2(cpu, GTE_SXY0);
  gte_mtc2(cpu, GTE_VXY0, lw(p[3]));
  gte_mtc2(cpu, GTE_VZ0, lw(p[3] + 4));
  gte_cmd(cpu, render::kRtps);
  g.flag |= gte_cfc2(cpu, GTE_FLAG);
  gte_cmd(cpu, render::kNclip);
  const uint32_t c2 = gte_mfc2(cpu, GTE_MAC0);
  g.screen[2] = gte_mfc2(cpu, GTE_SXY0);
  g.screen[0] = gte_mfc2(cpu, GTE_SXY1);
  g.screen[3] = gte_mfc2(cpu, GTE_SXY2);
  g.facing = (0 - c1) & c2;
  g.z = deepest(cpu, 0);
}

// Writes the polygon's packet at pk (quads in the GPU's order p0, p1, p3,
// p2) and links it into the entry; gives the next write pointer.
uint32_t put_packet(CPU* cpu, const Polygon& g, uint32_t entry, uint32_t pk) {
  charge(cpu, 10);
  sw(pk, g.quad ? kQuadTag : kTriTag);
  sw(pk + 4, g.quad ? kQuadCmd : kTriCmd);
  for (uint32_t pos = 0; pos < (g.quad ? 4u : 3u); ++pos)
    sw(pk + 8 + 4 * pos, g.screen[g.quad ? render::kGpuOrder[pos] : pos]);
  render::link(entry, pk);
  return pk + (g.quad ? kQuadPacket : kTriPacket);
}

// One polygon of the careful walk: dropped when nearer than the near
// depth, facing away (judged in model space when the GTE could not project
// it), or off screen; written when the GPU can take it, else handed to the
// kernel. Gives the next write pointer.
uint32_t draw_careful(CPU* cpu, const CarLib& lib, uint32_t r, Polygon& g, uint32_t pk) {
  charge(cpu, 30);
  if (g.z < lhu(r + kPwNear)) return pk;
  const uint32_t n = g.quad ? 4 : 3;
  const uint32_t entry = lw(r + kPwOt) + 4 * render::ot_index(g.z, lhu(r + kPwDepthShift));
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t slot = r + kPwClipSlots + kCsSize * k;
    sw(slot + kCsPos, lw(g.p[k]));
    sw(slot + kCsPos + 4, lw(g.p[k] + 4));
  }
  const int32_t facing =
      (g.flag & 0x80000000u) ? render::facing_exact(cpu, r, g.p) : int32_t(g.facing);
  if (facing < 0) return pk;
  int32_t min_x = 0x7FFFFFFF, max_x = -0x7FFFFFFF - 1, min_y = min_x, max_y = max_x;
  for (uint32_t k = 0; k < n; ++k) {
    sw(r + kPwClipSlots + kCsSize * k + kCsScreen, g.screen[k]);
    const int32_t x = s16(g.screen[k]), y = s16(g.screen[k] >> 16);
    min_x = x < min_x ? x : min_x;
    max_x = x > max_x ? x : max_x;
    min_y = y < min_y ? y : min_y;
    max_y = y > max_y ? y : max_y;
  }
  if (!(max_x > 0 && min_x < s16(lh(r + kPwWidth)) && max_y > 0 && min_y < s16(lh(r + kPwHeight))))
    return pk;
  const uint32_t oversize = g.flag | uint32_t(1023 + min_x - max_x) | uint32_t(511 + min_y - max_y);
  if (int32_t(oversize) >= 0) return put_packet(cpu, g, entry, pk);
  sw(r + kPwCmd, g.quad ? kQuadCmd : kTriCmd);
  sw(r + kPwEntry, entry);
  sw(r + kPwChainFirst, pk);
  sh(r + kPwClipCount, n);
  lib_call(cpu, lib.render->clip_flat, r);
  return lw(r + kPwChainEnd);
}

}  // namespace

namespace cars {

// the second pass: the flat model a1 at PolyWork a0's placement, black
void flat_pass(CPU* cpu, const CarLib& lib) {
  charge(cpu, 50);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  const uint32_t r = cpu->a0(), model = cpu->a1();
  const MathLib& math = *lib.math;

  // The model's offset from the camera, shifted to the GTE's 16 bits with the
  // model's own scale; the model in the view.
  uint32_t d[3];
  const int32_t m = model_offset(cpu, r, r + kPwPlacement, d);
  const int32_t e = int32_t(lhu(model + kTailScale));
  const int32_t q = m > e ? m : e;
  store_shifts(r, d, q - 12 > 0 ? q - 12 : 0, q - e);
  cars::load_model_view(cpu, math, r, r + kPwModelRot, r + kPwRotCopy, 4096, uint32_t(q - e));

  // The box against the view: wholly outside one limit draws nothing.
  for (uint32_t j = 0; j < 8; ++j) {
    const uint32_t at = r + kPwBoxCorners + 8 * j;
    sh(at, lhu(model + ((j & 1) ? kTailBoxMax : kTailBoxMin)));
    sh(at + 2, lhu(model + ((j & 2) ? kTailBoxMax : kTailBoxMin) + 2));
    sh(at + 4, lhu(model + ((j & 4) ? kTailBoxMax : kTailBoxMin) + 4));
  }
  const uint32_t outcodes = lib_call(cpu, math.box_test, r, r + kPwBoxCorners, 8);
  if (outcodes & 0x1F) {
    f.leave();
    return;
  }

  // The eye in model space, for the careful path's facing test.
  const uint32_t work = r + kPwWorkMatrix;
  lib_call(cpu, math.transpose, work, r + kPwModelRot);
  lib_call(cpu, math.scale_matrix, work, work, uint32_t(-4096) & 0xFFFF);
  lib_call(cpu, math.rotate_short, r + kPwEyeModel, work, r + kPwOffsetShifted);
  gte_ops::load_matrix(cpu, r + kPwRotCopy);

  const uint32_t write_cell = lib.frame->prim_buffer + kPrimWrite;
  sw(r + kPwPacket, lw(write_cell));
  const bool careful = (outcodes >> 16) & 0x3F;
  const uint32_t ot = lw(r + kPwOt), shift = lhu(r + kPwDepthShift);
  uint32_t list = lw(model + kTailRecordsA);
  for (int pass = 0; pass < 2; ++pass) {
    Polygon g{};
    g.quad = pass == 1;
    const uint32_t count = lhu(model + (g.quad ? kTailCountB : kTailCountA));
    const uint32_t bytes = g.quad ? kQuadBytes : kTriBytes;
    uint32_t pk = lw(r + kPwPacket);
    for (uint32_t i = 0; i < count; ++i, list += bytes) {
      for (uint32_t k = 0; k < 4; ++k) g.p[k] = list + 8 * k;
      project(cpu, g);
      if (careful) {
        pk = draw_careful(cpu, lib, r, g, pk);
      } else if (int32_t(g.facing) >= 0) {
        pk = put_packet(cpu, g, ot + 4 * render::ot_index(g.z, shift), pk);
      }
      loop_edge(cpu, 40, 0x8006d668);
    }
    sw(r + kPwPacket, pk);
  }
  sw(write_cell, lw(r + kPwPacket));
  f.leave();
}
TA_LIB_COPIES(cars::flat_pass, tamain_8006d668, taos_8002d940, tamenu_800339e4);

}  // namespace cars
