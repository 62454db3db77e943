// The 2D path: every sprite, flat rectangle, 2D line and untransformed
// triangle after the software renderer has drawn it. On a redrawn front-end
// screen it is only recorded; otherwise it may become the HD bar, HD text, a
// front-end menu glyph or a side extension before it is drawn; what is drawn
// becomes a candidate of the HUD squeeze, which keeps 2D elements undistorted
// in 16:9.
#include <algorithm>
#include <cstdio>

#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "render/hud_classify.h"
#include "render/render_d3d11.h"
#include "render/render_host.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"

namespace {

// The vertex colours by which push_2d knows the grey and the coloured triangle of the bar; all_of3
// compares them without the top byte.
constexpr uint32_t kBarGrey[2] = {0x000000u, 0x323232u};
constexpr uint32_t kBarColour[2] = {0x9B6636u, 0xDFC989u};
constexpr size_t kFeSpritesMax = 512;

struct Bounds {
  float x0, y0, x1, y1;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};

// Reads v[0] unconditionally, so n must be at least 1.
Bounds bounds_of(const HwVtx* v, int n) {
  Bounds b = {v[0].x, v[0].y, v[0].x, v[0].y};
  for (int i = 1; i < n; ++i) {
    b.x0 = std::min(b.x0, v[i].x), b.y0 = std::min(b.y0, v[i].y);
    b.x1 = std::max(b.x1, v[i].x), b.y1 = std::max(b.y1, v[i].y);
  }
  return b;
}

// A quad as two triangles: top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
void quad(HwVtx* q, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  const float p[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 6; ++i) {
    // Clears texture, blend and window fields, so the quad is flat and opaque unless the caller
    // sets them afterwards.
    q[i] = {};
    q[i].x = p[i][0], q[i].y = p[i][1], q[i].w = 1.0f;
    q[i].colour = (i == 0 || i == 1 || i == 3) ? top : bottom;
  }
}

// Each vertex may have either colour of the pair, so a triangle of one colour passes too.
bool all_of3(const HwVtx* v, const uint32_t (&set)[2]) {
  for (int i = 0; i < 3; ++i) {
    const uint32_t c = v[i].colour & 0xFFFFFFu;
    if (c != set[0] && c != set[1]) return false;
  }
  return true;
}


}  // namespace

// Tells whether 2D drawn right now counts as HUD: the squeeze must be on, and either the scene is
// 1 or at least 31 3D primitives have been counted.
bool ScaledRenderer::hud_active() const {
  return hud.mode != 0 && ws_in_force() < 1.0f && (scene == 1 || gte_prims >= 31);
}

// Pulls the vertices towards the middle of their area, in place, so a candidate must go through
// only once: a second pass would squeeze it again. At a factor of 0.75 in an area from 0 to 320, x
// 40 becomes (40 - 160) * 0.75 + 160 = 70.
void ScaledRenderer::squeeze_hud(std::vector<HudSqueezeCandidate>& list) {
  const float s = ws_in_force();
  for (const HudSqueezeCandidate& c : list) {
    // Skips narrow areas and ranges that no longer lie within the queued vertices.
    if (c.count <= 0 || c.area_w < 64 || size_t(c.first) + size_t(c.count) > verts.size()) continue;
    float lo = verts[size_t(c.first)].x, hi = lo;
    for (int i = c.first; i < c.first + c.count; ++i)
      lo = std::min(lo, verts[size_t(i)].x), hi = std::max(hi, verts[size_t(i)].x);
    // Full-width elements are left alone.
    if (hi - lo > 0.9f * c.area_w) continue;
    const float mid = c.area_left + c.area_w / 2;
    for (int i = c.first; i < c.first + c.count; ++i) {
      float& x = verts[size_t(i)].x;
      x = (x - mid) * s + mid;
    }
  }
}

// Keeps only candidates whose packet the host named as HUD. Text from the 3D path calls this, so
// unmarked 2D drawn before it is not squeezed.
void ScaledRenderer::drop_unconfirmed_candidates() {
  std::erase_if(hud.squeeze_candidates, [](const HudSqueezeCandidate& c) { return c.hud_packet != 1; });
}

// The possible uses are tried in order and the first that returns owns the primitive; whatever
// reaches the end is drawn as the game sent it. `st` is the primitive's own state, `area` supplies
// the drawing area, whose right and bottom edges are inclusive.
void ScaledRenderer::push_2d(HwVtx* v, int n, const RState& st, const RState& area) {
  const Bounds b = bounds_of(v, n);
  const float left = float(area.area_left), top = float(area.area_top);
  const float aw = float(area.area_right - area.area_left + 1);
  const float ah = float(area.area_bottom - area.area_top + 1);
  // In an area of 320 x 240 this means opaque and at least 288 wide and 180 high.
  const bool background = !st.semi && b.w() >= 0.9f * aw && b.h() >= 0.75f * ah;

  if (const int screen = fe_screen(); screen != 0) {
    // A redrawn screen is up: the game's drawing is only recorded for it, and
    // its backgrounds leave a transparent hole in the game picture.
    prims += 1;
    if (background) {
      // Sends out what is already queued, so that the hole is cut after it and not before.
      flush();
      HwVtx q[6];
      quad(q, left, top, left + aw, top + ah, 0xFF000000u, 0xFF000000u);
      for (HwVtx& p : q) p.win = kWinClear;
      push(q, 6, 0, area_scissor(area), nullptr);
      return;
    }
    // A large opaque picture on this screen also gets a hole, limited to its own box, but unlike a
    // background it goes on to be recorded below.
    if (!st.semi && st.textured && screen == 12 && b.w() >= 120 && b.h() >= 120) {
      flush();
      const int X = int(b.x0), Y = int(b.y0), W = int(b.w()), H = int(b.h());
      HwVtx q[6];
      quad(q, float(X), float(Y), float(X + W), float(Y + H), 0xFF000000u, 0xFF000000u);
      for (HwVtx& p : q) p.win = kWinClear;
      push(q, 6, 0, {X * scale_x, Y * scale_y, (X + W) * scale_x, (Y + H) * scale_y}, nullptr);
    }
    // Relative to the drawing area, so a record is the same whichever part of video memory is
    // drawn to: y 300 in an area starting at 256 becomes 44.
    const float rel[4] = {b.x0 - left, b.y0 - top, b.x1 - left, b.y1 - top};
    if (!st.textured) {
      g_render_host.fe_note_box(rel[0], rel[1], rel[2], rel[3], v[0].colour & 0xFFFFFFu,
                                st.semi != 0);
      return;
    }
    // Full once it holds more than kFeSpritesMax.
    if (n == 4 || n == 5 || fe->sprites.size() > kFeSpritesMax) return;
    FeRecordedPrim f = {};
    // The texture state is packed into the recorded vertices, as `st` describes only the current
    // primitive.
    const uint32_t tex = pack_tex(st, kTexTextured | kTexFilter | kTexClamp | (st.raw ? kTexRaw : 0));
    float u0 = v[0].u, u1 = v[0].u, v0 = v[0].v, v1 = v[0].v;
    for (int i = 0; i < n && i < 6; ++i) {
      f.v[i] = v[i];
      f.v[i].x -= left, f.v[i].y -= top;
      f.v[i].w = 1.0f;
      f.v[i].tex = tex;
      u0 = std::min(u0, v[i].u), u1 = std::max(u1, v[i].u);
      v0 = std::min(v0, v[i].v), v1 = std::max(v1, v[i].v);
    }
    f.count = n;
    f.blend = st.semi ? st.blend + 1 : 0;
    std::copy(rel, rel + 4, f.bounds);
    fe->sprites.push_back(f);
    const int um = int(u0), vm = int(v0), us = int(u1 - u0), vs = int(v1 - v0);
    char name[64];
    // Built from texture page, palette and texture box, so one image has one name wherever it is
    // drawn.
    std::snprintf(name, sizeof name, "%d_%d_%d_%d_%d_%d_%d_%d", st.page_x, st.page_y, st.clut_x,
                  st.clut_y, um, vm, us, vs);
    g_render_host.fe_note_sprite(name, rel[0], rel[1], rel[2], rel[3], um, vm, us, vs,
                                 v[0].colour & 0xFFFFFFu);
    return;
  }

  // The HD bar: the game's two-part bar, a grey and a coloured triangle, drawn
  // over the box of its HD image.
  if (n == 3 && art->enabled() && !g_cfg.preservation && !st.textured && !st.semi &&
      b.w() <= 260 && b.h() >= 10 && b.h() <= 14) {
    // Each part knows one end of the bar and the dividing point; the other end is remembered from
    // the other part. Grey from 20 to 80 with a remembered right end of 220 gives t = 60 / 200 =
    // 0.3.
    const bool grey = all_of3(v, kBarGrey), coloured = !grey && all_of3(v, kBarColour);
    if (grey || coloured) {
      float X;
      if (grey) {
        bar_x0 = b.x0;
        X = b.x1;
      } else {
        bar_x1 = b.x1;
        X = b.x0;
      }
      const float t = std::clamp((X - bar_x0) / std::max(bar_x1 - bar_x0, 1.0f), 0.0f, 1.0f);
      // The bar may be drawn in either of two picture halves 256 lines apart. If only the other
      // half's art is known, it is borrowed and moved by 256 lines.
      const int k = b.y0 >= 256 ? 1 : 0;
      const BarArt* rec = nullptr;
      float dy = 0;
      if (bar_art[k].valid) {
        rec = &bar_art[k];
      } else if (bar_art[1 - k].valid) {
        rec = &bar_art[1 - k];
        dy = k == 0 ? -256.0f : 256.0f;
      }
      if (rec && rec->image) {
        // Either part draws the complete bar, so the remaining triangles of the same frame and
        // half are dropped.
        if (bar_frame == int64_t(frame_no) && bar_half == k) return;  // drawn this frame
        bar_frame = int64_t(frame_no);
        bar_half = k;
        const float x0 = rec->pos[0], y0 = rec->pos[1] + dy, x1 = rec->pos[2], y1 = rec->pos[3] + dy;
        // The dividing point on the HD box: from 100 to 300 with t 0.3 it is 160. The dark fill
        // lies left of it, the image right of it.
        const float J = x0 + (x1 - x0) * t;
        const Scissor sc = area_scissor(area);
        HwVtx q[6];
        if (t > 0) {
          quad(q, x0, y0, J, y1, 0xFF100B08u, 0xFF2E241Eu);
          push(q, 6, 0, sc, nullptr);
        }
        if (t < 1) {
          quad(q, J, y0, x1, y1, 0xFFFFFFFFu, 0xFFFFFFFFu);
          // The image is cut, not squashed: its left texture edge moves along with the dividing
          // point.
          const float ua = rec->uv[0] + (rec->uv[1] - rec->uv[0]) * t;
          // Corners in quad order: left at 0, 2, 5; top at 0, 1, 3.
          for (int i = 0; i < 6; ++i) {
            q[i].u = (i == 0 || i == 2 || i == 5) ? ua : rec->uv[1];
            q[i].v = (i == 0 || i == 1 || i == 3) ? rec->uv[2] : rec->uv[3];
            q[i].tex = (kTexHd | kTexRaw) << 22;
          }
          push(q, 6, 0, sc, rec->image);
        }
        prims += 1;
        return;
      }
    }
  }

  if (background) display_drawn = display_drawn_frame = 1;

  if (text_glyph_2d(v, n, st, area, false)) return;

  // A glyph of a front-end menu: recorded for the composition to set in HD.
  char ch;
  float gdy, gsize;
  if (hud.hd && n == 6 && st.textured && g_dma_packet != 0 &&
      g_render_host.front_glyph(g_dma_packet, ch, gdy, gsize) && st.uv_max_u > st.uv_min_u &&
      st.uv_max_v > st.uv_min_v) {
    GlyphInk ink;
    // A glyph without ink leaves nothing to set, so it is dropped uncounted.
    if (!glyph_ink(st, soft->vram(), st.uv_min_u, st.uv_min_v, st.uv_max_u, st.uv_max_v, ink))
      return;
    MenuGlyph g;
    g.ch = uint8_t(ch);
    // The middle of the ink, relative to the area: v[0].x 100, ink 2 to 8 and left 0 give 105.
    g.x = v[0].x + float(ink.left + ink.right) / 2 - left;
    g.y = v[0].y + gdy - top;
    g.size = gsize;
    g.area_left = left, g.area_top = top, g.area_w = aw, g.area_h = ah;
    g.colour = modulate_ink(ink.colour, v[0].colour, st.raw);
    g.colour2 = modulate_ink(ink.colour2, v[0].colour, st.raw);
    menu_glyphs.push_back(g);
    prims += 1;
    return;
  }

  // Full-width bars reach into the 16:9 side area when side art is shown.
  if (white_srv && !st.textured && !st.semi && !sides.pieces.empty() && b.x0 <= left + 0.5f &&
      b.x1 >= float(area.area_right) && b.h() <= float(area.area_bottom - area.area_top) * 0.5f) {
    float m = 0;
    // The widest side piece sets how far the bar reaches. Pieces added here have that same width,
    // so they do not make later bars longer.
    for (const SidePiece& p : sides.pieces) m = std::max(m, p.x1 - p.x0);
    if (m > 0) {
      for (int side = 0; side < 2; ++side) {
        SidePiece p = {};
        p.image = white_srv;
        p.x0 = side == 0 ? -m : aw;
        p.x1 = side == 0 ? 0 : aw + m;
        p.y0 = b.y0 - top, p.y1 = b.y1 - top;
        p.v_min = 0, p.v_max = 1;
        p.area_w = aw;
        // Halves each colour channel; the mask removes the bit shifted in from the neighbouring
        // channel, so 0x80 becomes 0x40. Alpha is set to full.
        p.colour = ((v[0].colour >> 1) & 0x7F7F7Fu) | 0xFF000000u;
        p.raw = 0, p.flat = 1, p.side = uint8_t(side);
        // Compares image and box, so a bar drawn again does not pile up pieces. The bar itself is
        // still drawn below.
        const bool queued = std::any_of(sides.pieces.begin(), sides.pieces.end(), [&](const SidePiece& q) {
          return q.image == p.image && q.x0 == p.x0 && q.x1 == p.x1 && q.y0 == p.y0 && q.y1 == p.y1;
        });
        if (!queued) sides.pieces.push_back(p);
      }
    }
  }

  if (menu_hd && g_dma_packet != 0 && st.textured) {
    HudItem item;
    if (hud_classify(st, soft->vram(), b.x0, b.y0, b.x1, b.y1, item) && item.kind == 8) {
      push_word(item, st, area, v[0].colour, false);
      return;
    }
  }

  const int32_t flushes = flush_count;
  const size_t first = verts.size();
  push_prim(v, n, st);
  if (flush_count != flushes || hud.mode == 0 || ws_in_force() >= 1.0f) return;
  // Small off-screen targets (the mirror, the rear view) are never squeezed.
  if (!(area.area_right - area.area_left > 139 || area.area_bottom - area.area_top >= 50)) return;
  HudSqueezeCandidate c = {int32_t(first), int32_t(verts.size() - first), left, aw,
            uint8_t(g_render_host.hud_packet(g_dma_packet) ? 1 : 0)};
  // Packet drawing is held as a candidate, since a later 3D primitive may still drop it. Without a
  // packet the choice is made at once, from what has been counted so far.
  if (g_dma_packet != 0) {
    hud.squeeze_candidates.push_back(c);
  } else if (hud_active()) {
    std::vector<HudSqueezeCandidate> one = {c};
    squeeze_hud(one);
  }
}
