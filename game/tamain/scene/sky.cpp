// The race's sky: the horizon fill that paints the view in the sky file's
// two colours on either side of the horizon line, the renderer that turns
// the sky mesh's prebuilt packets with the view (never moved, so the sky
// stays round the eye) and writes their screen words in place, and the sky
// routine of a view that runs both.
//
// The sky file is disc data: vertex indices are 12 bits and counts 16, so
// every read is a guest read at a bounded distance from the file, and the
// renderer writes only the packets' screen words and links in the file and
// the clip kernels' packets in the primitive buffer. A damaged file draws
// damaged polygons and harms nothing outside guest memory.
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"
#include "game/hooks/race_view.h"
#include "game/tamain/course/course_image.h"
#include "game/tamain/scene/scene_cells.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The fill's points: the view rectangle's corners and the horizon's
// crossings of its edges, screen words of the camera record from +44 on.
enum Point : uint8_t { C0, C1, C2, C3, EL, ET, ER, EB };
uint32_t point_word(uint32_t cam, Point p) { return lw(cam + kCamCorners + 4 * uint32_t(p)); }

// One packet of a fill layout: triangle or quadrilateral, in the colour of
// corner 3's side (X) or the other (Y).
struct Piece {
  uint8_t points;  // 3 or 4
  bool x_side;
  Point at[4];
};
struct Layout {
  uint32_t address;  // the case's code address in the game
  uint8_t count;
  Piece pieces[3];
};
constexpr Layout kLayouts[] = {
    {0x8001a1a4, 1, {{4, true, {C0, C1, C2, C3}}}},
    {0x8001a204, 3, {{3, false, {C0, EL, ET}}, {3, true, {ET, C1, C3}}, {4, true, {ET, EL, C3, C2}}}},
    {0x8001a2f8, 3, {{3, false, {ET, C1, ER}}, {3, true, {ET, C0, C2}}, {4, true, {ET, ER, C2, C3}}}},
    {0x8001a3ec, 2, {{4, false, {EL, C0, ER, C1}}, {4, true, {EL, C2, ER, C3}}}},
    {0x8001a4a0, 3, {{3, false, {EB, C2, EL}}, {3, true, {EB, C0, EL}}, {4, true, {EB, C0, C3, C1}}}},
    {0x8001a594, 2, {{4, false, {ET, C0, EB, C2}}, {4, true, {ET, C1, EB, C3}}}},
    {0x8001a648, 3, {{3, true, {EB, ER, C3}}, {3, false, {EB, ER, C1}}, {4, false, {EB, C1, C2, C0}}}},
    {0x8001a73c, 0, {}},  // the routine's end: diagonal corners alike, nothing
};
constexpr uint32_t kQuadBit = 0x08000000;  // a polygon command's four-point bit

// What differs between the sky's eight polygon kinds, in list order.
enum class Kernel : uint8_t { kFlat, kShaded, kTex, kShadedTex };
struct Kind {
  uint8_t points;
  uint8_t words;             // the tag's count of command words
  Kernel kernel;
  bool shaded, textured;
  uint8_t screen[4];         // packet offsets of the screen words, by vertex
  uint8_t colour[4];         // ... of the colour words (shaded kinds)
  uint8_t texture[4];        // ... of the texture words (textured kinds)
};
constexpr Kind kKinds[kSkyKinds] = {
    {3, 4, Kernel::kFlat, false, false, {8, 12, 16}, {}, {}},
    {4, 5, Kernel::kFlat, false, false, {8, 12, 16, 20}, {}, {}},
    {3, 6, Kernel::kShaded, true, false, {8, 16, 24}, {4, 12, 20}, {}},
    {4, 8, Kernel::kShaded, true, false, {8, 16, 24, 32}, {4, 12, 20, 28}, {}},
    {3, 7, Kernel::kTex, false, true, {8, 16, 24}, {}, {12, 20, 28}},
    {4, 9, Kernel::kTex, false, true, {8, 16, 24, 32}, {}, {12, 20, 28, 36}},
    {3, 9, Kernel::kShadedTex, true, true, {8, 20, 32}, {4, 16, 28}, {12, 24, 36}},
    {4, 12, Kernel::kShadedTex, true, true, {8, 20, 32, 44}, {4, 16, 28, 40}, {12, 24, 36, 48}},
};
constexpr uint32_t kPacketAt = 8;         // a record's packet follows its two index words
constexpr uint32_t kSkyVertexBytes = 8;   // int16 x, y, z and a word the sky does not read
constexpr uint32_t kIndexMask = 0xFFF;    // 12-bit vertex indices
constexpr uint32_t kFlagsEntry = 0x01;    // flags bit 0: entry 0 of the sky's table, else entry 1
constexpr uint32_t kNormalH = 1024;       // below it the sky is never clipped
constexpr uint32_t kRtpt = 0x00280030, kRtps = 0x00180001;
constexpr uint32_t kNegative = 0x80008000;  // both halves' sign bits
// Three-point polygons larger than the GPU draws go to a kernel.
constexpr int32_t kTriWidthLimit = 1023, kTriHeightLimit = 511;
// The clip kernels' point slots: four-point kinds go round the edge.
constexpr uint8_t kTriSlots[4] = {0, 1, 2, 3}, kQuadSlots[4] = {0, 1, 3, 2};

inline int32_t s16(uint32_t v) { return int16_t(v & 0xFFFF); }

// Links the prebuilt packet p at the head of the entry: only the link bits
// of its tag change.
void link_in_place(uint32_t entry, uint32_t p) {
  constexpr uint32_t kLink = 0x00FFFFFF;
  sw(p, (lw(p) & ~kLink) | (lw(entry) & kLink));
  sw(entry, (lw(entry) & ~kLink) | (p & kLink));
}

void run_kernel(CPU* cpu, Kernel k, uint32_t v) {
  switch (k) {
    case Kernel::kFlat: CALL_RA(tamain_80068c78, kCallRa, v); break;
    case Kernel::kShaded: CALL_RA(tamain_8006921c, kCallRa, v); break;
    case Kernel::kTex: CALL_RA(tamain_8006a67c, kCallRa, v); break;
    case Kernel::kShadedTex: CALL_RA(tamain_8006982c, kCallRa, v); break;
  }
}

}  // namespace

// the horizon fill of view a0: the view rectangle cut along the horizon,
// each side in its sky colour, linked into the entry above the sky's
void tamain_8001a0e0_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  const uint32_t v = cpu->a0(), sky = lw(kSkyModelCell);
  const uint32_t above = lw(sky + kSkyFillAbove), below = lw(sky + kSkyFillBelow);
  sh(v + kPwHorizon, lhu(v + kPwViewRot + 2));
  sh(v + kPwHorizon + 2, lhu(v + kPwViewRot + 8));
  sh(v + kPwHorizon + 4, lhu(v + kPwViewRot + 14));
  const uint32_t cam = lw(v + kPwCamera), entry = lw(v + kPwSkyEntry) + 4;
  const uint32_t code = CALL_RA(tamain_8006a368, kCallRa, cam, v + kPwHorizon);
  const uint32_t x = (code & 8) ? above : below, y = (code & 8) ? below : above;

  const uint32_t target = lw(kFillCases + 4 * (code & 0xF));
  const Layout* layout = nullptr;
  for (const Layout& l : kLayouts)
    if (l.address == target) layout = &l;
  if (layout == nullptr) {
    f.leave();
    rt_jump(cpu, target);
    return;
  }
  for (uint32_t i = 0; i < layout->count; ++i) {
    const Piece& piece = layout->pieces[i];
    const bool quad = piece.points == 4;
    const uint32_t p = prim_take(kPrimBuffer, quad ? 24 : 20);
    prim_link(entry, p, quad ? 5 : 4);
    const uint32_t colour = piece.x_side ? x : y;
    sw(p + 4, quad ? colour | kQuadBit : colour & ~kQuadBit);
    for (uint32_t k = 0; k < piece.points; ++k) sw(p + 8 + 4 * k, point_word(cam, piece.at[k]));
    charge(cpu, 16);
  }
  f.leave();
}

// The fill's entry: the HD sky may first draw the whole sky into the mirror.
void tamain_8001a0e0(CPU* cpu) { hook_stub(cpu, hook_sky_fill, tamain_8001a0e0_orig, HookGate::kOffInBothModes); }

// draws polygon list a1 of the course's sky for view a0: each polygon
// turned with the view alone and written in place into its packet, linked
// into the sky's entries by its flag; with a long lens, one too large, out
// of the view or in error is handed to a clip kernel instead
void tamain_8001a758(CPU* cpu) {
  charge(cpu, 12);
  if (lbu(kNoSky) != 0) return;
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 20, .s_count = 8}> f(cpu);
  const uint32_t v = cpu->a0(), list_index = cpu->a1(), sky = lw(kSkyModelCell);
  CALL_RA(tamain_8006a5dc, kCallRa, v, 0u);
  CALL_RA(tamain_8006a62c, kCallRa, v, v + kPwViewRot);
  sw(v + kPwSkyPackets, lw(kPrimBuffer + kPrimWrite));
  sw(v + kPwSkyVertices, lw(sky + kSkyVertices));
  const uint32_t vertices = lw(v + kPwSkyVertices);
  const int32_t width = s16(lhu(v + kPwWidth)), height = s16(lhu(v + kPwHeight));
  uint32_t record = lw(sky + kSkyLists + 4 * list_index);

  for (uint32_t k = 0; k < kSkyKinds; ++k) {
    const Kind& kind = kKinds[k];
    const uint32_t count = lhu(sky + kSkyCounts + 2 * k);
    const bool quad = kind.points == 4;
    for (uint32_t n = 0; n < count; ++n, record += kSkyRecordBytes[k]) {
      loop_edge(cpu, 40, 0x8001a758);
      const uint32_t w0 = lw(record), w1 = lw(record + 4), p = record + kPacketAt;
      const uint32_t index[4] = {w0 & kIndexMask, (w0 >> 12) & kIndexMask, w1 & kIndexMask,
                                 (w1 >> 12) & kIndexMask};
      auto vertex = [&](uint32_t i) { return vertices + kSkyVertexBytes * index[i]; };
      for (uint32_t i = 0; i < 3; ++i) {
        gte_lwc2(cpu, GTE_VXY0 + 2 * int(i), vertex(i));
        gte_lwc2(cpu, GTE_VZ0 + 2 * int(i), vertex(i) + 4);
      }
      gte_cmd(cpu, kRtpt);
      uint32_t e = gte_cfc2(cpu, GTE_FLAG);
      // Vertex 0's point and screen word wait in slot 0 while vertex 3 is
      // turned: the screen registers then hold vertices 1, 2 and 3.
      const uint32_t slot0 = v + kPwClipSlots;
      if (quad) {
        sw(slot0 + kCsPos, lw(vertex(0)));
        sw(slot0 + kCsPos + 4, lw(vertex(0) + 4));
        sw(slot0 + kCsScreen, gte_mfc2(cpu, GTE_SXY0));
        gte_lwc2(cpu, GTE_VXY0, vertex(3));
        gte_lwc2(cpu, GTE_VZ0, vertex(3) + 4);
        gte_cmd(cpu, kRtps);
        e |= gte_cfc2(cpu, GTE_FLAG);
      }
      uint32_t screen[4];  // by vertex
      if (quad) {
        screen[0] = lw(slot0 + kCsScreen);
        for (uint32_t i = 1; i < 4; ++i) screen[i] = gte_mfc2(cpu, GTE_SXY0 + int(i) - 1);
      } else {
        for (uint32_t i = 0; i < 3; ++i) screen[i] = gte_mfc2(cpu, GTE_SXY0 + int(i));
      }

      const uint32_t h = gte_cfc2(cpu, GTE_H);
      const bool normal = h < kNormalH;
      if (int32_t(e) < 0) {
        if (normal) continue;
      } else if (!quad) {
        const uint32_t z = gte_mfc2(cpu, GTE_SZ1) | gte_mfc2(cpu, GTE_SZ2) | gte_mfc2(cpu, GTE_SZ3);
        if (int32_t(z) < int32_t(h >> 1)) continue;
      }

      bool clip = false;
      if (!normal) {
        int32_t min_x = 0x7FFF, max_x = -0x8000, min_y = 0x7FFF, max_y = -0x8000;
        for (uint32_t i = 0; i < kind.points; ++i) {
          sw(slot0 + kCsSize * i + kCsScreen, screen[i]);
          const int32_t sx = s16(screen[i]), sy = s16(screen[i] >> 16);
          min_x = sx < min_x ? sx : min_x;
          max_x = sx > max_x ? sx : max_x;
          min_y = sy < min_y ? sy : min_y;
          max_y = sy > max_y ? sy : max_y;
        }
        if (max_x <= 0 || min_x >= width || max_y <= 0 || min_y >= height) continue;
        if (quad)
          e |= uint32_t(width - max_x) | uint32_t(min_x) | uint32_t(height - max_y) | uint32_t(min_y);
        else
          e |= uint32_t(kTriWidthLimit - (max_x - min_x)) | uint32_t(kTriHeightLimit - (max_y - min_y));
        clip = int32_t(e) < 0;
      }
      const uint32_t entry = lw(v + kPwSkyEntry) + (((w0 >> 24) & kFlagsEntry) ? 0 : 4);

      if (!clip) {
        uint32_t all = kNegative;
        for (uint32_t i = 0; i < kind.points; ++i) all &= screen[i];
        if (all != 0) continue;
        for (uint32_t i = 0; i < kind.points; ++i) sw(p + kind.screen[i], screen[i]);
        link_in_place(entry, p);
        continue;
      }

      // The kernel's polygon: its points round the edge in model space (the
      // GTE still holds the view), colours and texels by point.
      sw(v + kPwEntry, entry);
      sw(v + kPwChainFirst, lw(v + kPwSkyPackets));
      sh(v + kPwClipCount, kind.points);
      sw(v + kPwCmd, lw(p + 4));
      if (kind.textured) {
        sh(v + kPwPalette, lhu(p + kind.texture[0] + 2));
        sh(v + kPwPage, lhu(p + kind.texture[1] + 2));
      }
      const uint8_t* slots = quad ? kQuadSlots : kTriSlots;
      for (uint32_t s = 0; s < kind.points; ++s) {
        const uint32_t i = slots[s], slot = slot0 + kCsSize * s;
        sw(slot + kCsPos, lw(vertex(i)));
        sw(slot + kCsPos + 4, uint32_t(s16(lhu(vertex(i) + 4))));
        if (kind.shaded) sw(slot + kCsColour, lw(p + kind.colour[i]));
        if (kind.textured) {
          const uint32_t t = lw(p + kind.texture[i]);
          sh(slot + kCsU, (t & 0xFF) * 128 + 64);
          sh(slot + kCsV, ((t >> 8) & 0xFF) * 128 + 64);
        }
      }
      run_kernel(cpu, kind.kernel, v);
      sw(v + kPwSkyPackets, lw(v + kPwChainEnd));
    }
  }
  sw(kPrimBuffer + kPrimWrite, lw(v + kPwSkyPackets));
  f.leave();
}

// the sky of view a0 into the ordering table a1 for view index a2: the
// polygons of the split screen's list for its half, or of the drawn
// buffer's list for the single view, then the horizon fill under them
void tamain_8001c108_orig(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t v = cpu->a0(), view = cpu->a2();
  sw(v + kPwSkyEntry, cpu->a1());
  const uint32_t list = view != 0 ? view - 1 : lw(kDrawnBuffer);
  CALL_RA(tamain_8001a758, 0x8001c134, v, list);
  CALL_RA(tamain_8001a0e0, 0x8001c13c, v);
  f.leave();
}

// The sky's entry: the HD sky records the view it was drawn from.
void tamain_8001c108(CPU* cpu) { hook_stub(cpu, hook_sky, tamain_8001c108_orig, HookGate::kOffInBothModes); }
