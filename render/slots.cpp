// The triangle, rectangle and line slots: the software renderer draws first,
// then the primitive is rebuilt as hardware vertices and routed: the HD sky and
// hills, the HD controller picture, HUD text, the 3D path or the 2D path.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "settings/config.h"
#include "render/render_d3d11.h"
#include "render/render_host.h"
#include "render/sky_view.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"

namespace {

// Full alpha on top, red in the low byte: r 255, g 128, b 0 gives 0xFF0080FF.
uint32_t rgb(const RVtx& v) { return 0xFF000000u | uint32_t(v.b) << 16 | uint32_t(v.g) << 8 | v.r; }

uint32_t float_bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// One byte per inclusive texel bound: u 0 to 63 and v 16 to 31 give 0x1F3F1000.
uint32_t box_of(const RState& s) {
  return uint32_t(s.uv_min_u) | uint32_t(s.uv_min_v) << 8 | uint32_t(s.uv_max_u) << 16 |
         uint32_t(s.uv_max_v) << 24;
}

// Whether the sky has a ring-less HD image; asked again only when the name changes.
bool ring_replaced(HdLink* store, const std::string& name) {
  // A one-entry cache, since this is asked for each textured sky triangle. `asked` lets even an
  // empty first name reach the store.
  static std::string last;
  static bool answer = false;
  static bool asked = false;
  if (asked && name == last) return answer;
  asked = true;
  last = name;
  // Swaps the four-character prefix, so "sky_alps" asks for "noring_alps"; the min keeps substr
  // from throwing on a shorter name.
  answer = store->named("noring_" + name.substr(std::min<size_t>(4, name.size()))) != nullptr;
  return answer;
}

// Two triangles sharing the top-right to bottom-left diagonal. Only x and y are written; callers
// fill in the rest.
void quad(HwVtx* q, float x0, float y0, float x1, float y1) {
  const float p[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 6; ++i) q[i].x = p[i][0], q[i].y = p[i][1];
}

}  // namespace

// The HD art learns of each new drawing area once: drawing there overwrites
// what was uploaded under it.
void ScaledRenderer::note_drawing_area(const RState& s) {
  // The area is not remembered while the art is disabled, so it is still reported once the art is
  // enabled.
  if (!art->enabled() || (s.area_left == last_area[0] && s.area_top == last_area[1] &&
                          s.area_right == last_area[2] && s.area_bottom == last_area[3]))
    return;
  last_area[0] = s.area_left, last_area[1] = s.area_top;
  last_area[2] = s.area_right, last_area[3] = s.area_bottom;
  art->on_overwrite(s.area_left, s.area_top, s.area_right - s.area_left + 1,
                    s.area_bottom - s.area_top + 1);
}

void ScaledRenderer::triangle(const RVtx* rv, const RState& s) {
  soft->triangle(rv, s);
  if (!ok) return;
  note_drawing_area(s);
  // The whole drawing area is marked, not the triangle's bounds. Its edges are inclusive, hence
  // the + 1, and an inverted area is skipped.
  if (s.area_right >= s.area_left && s.area_bottom >= s.area_top)
    mark_dirty(s.area_left, s.area_top, s.area_right - s.area_left + 1,
               s.area_bottom - s.area_top + 1);

  const bool precise = s.precise && g_cfg.pgxp;
  const bool persp = precise && s.perspective;
  HwVtx v[3] = {};
  for (int i = 0; i < 3; ++i) {
    const RVtx& r = rv[i];
    const bool own = precise && r.precise;
    v[i].x = own ? r.px : float(r.x);
    v[i].y = own ? r.py : float(r.y);
    // A depth below 1, or a state without perspective, falls back to 1, which keeps later
    // divisions by w finite.
    v[i].w = persp && r.w >= 1.0f ? r.w : 1.0f;
    v[i].colour = rgb(s.gouraud ? r : rv[0]);
    v[i].u = float(r.u), v[i].v = float(r.v);
    v[i].win = pack_win(s);
    v[i].box = box_of(s);
  }
  const Scissor sc = area_scissor(s);

  TaSkyView view;
  if (sky.ok && g_dma_ot_entry != 0 && g_render_host.sky_view(g_dma_ot_entry, &view)) {
    HdImage sky_image = g_cfg.hd_sky ? sky.art->named(view.name) : nullptr;
    if (sky_image) {
      // The first sky triangle of an ordering-table list pushes one quad over the whole drawing
      // area; later ones in that list find it already there.
      if (int32_t(g_dma_list_no) != sky.list) {
        sky.list = int32_t(g_dma_list_no);
        const float ws = float(pgxp_ws_scale());
        const float X[4] = {float(s.area_left), float(s.area_right + 1), float(s.area_left),
                            float(s.area_right + 1)};
        const float Y[4] = {float(s.area_top), float(s.area_top), float(s.area_bottom + 1),
                            float(s.area_bottom + 1)};
        HwVtx c[4] = {};
        for (int k = 0; k < 4; ++k) {
          // Turns each corner into a view direction: undo the screen offset, projection and
          // widescreen scale, then combine the rotation rows. With ws 1, h 320 and ofx 160, a
          // 320-wide area spans sx -0.5 to 0.5.
          float sx = (X[k] - float(s.area_left) - view.ofx) / (ws * view.h);
          float sy = (Y[k] - float(s.area_top) - view.ofy) / view.h;
          float d[3];
          for (int j = 0; j < 3; ++j) d[j] = sx * view.r0[j] + sy * view.r1[j] + view.r2[j];
          // The direction travels in the vertex itself: x and y in u and v, and the bits of z in
          // the box field, which holds no texel bounds here.
          c[k] = {X[k], Y[k], 1.0f, 0xFFFFFFFFu, d[0], d[1], (kTexHd | kTexRaw) << 22, 8,
                  float_bits(d[2])};
        }
        const HwVtx six[6] = {c[0], c[1], c[2], c[1], c[3], c[2]};
        push(six, 6, 5, sc, sky_image);
      }
      // Flat sky triangles are replaced by the quad. Textured ones are dropped only when a
      // ring-less image exists; otherwise they carry on and are drawn over it.
      if (!s.textured || ring_replaced(sky.art, view.name)) {
        prims += 1;
        return;
      }
    } else if (s.textured && s.depth == 0 && g_cfg.hd_hills) {
      char name[128];
      // The key is the course, texture page, palette and texel box, such as
      // "hill_alps_p512_0_c0_480_d0_0_0_63_31".
      std::snprintf(name, sizeof name, "hill_%s_p%d_%d_c%d_%d_d%d_%d_%d_%d_%d",
                    view.name.substr(std::min<size_t>(4, view.name.size())).c_str(), s.page_x,
                    s.page_y, s.clut_x, s.clut_y, 0, s.uv_min_u, s.uv_min_v, s.uv_max_u,
                    s.uv_max_v);
      if (HdImage hill = sky.art->named(name)) {
        prims += 1;
        const uint32_t win = s.semi ? uint32_t(s.blend + 1) : 0;
        const uint32_t tex = pack_tex(s, kTexHd | (s.raw ? kTexRaw : 0));
        for (HwVtx& h : v) {
          // Texels become fractions of the box, whose bounds are inclusive: with u 64 to 127,
          // texel 96 gives 32 / 64 = 0.5.
          h.u = (h.u - s.uv_min_u) / float(s.uv_max_u - s.uv_min_u + 1);
          h.v = (h.v - s.uv_min_v) / float(s.uv_max_v - s.uv_min_v + 1);
          h.tex = tex;
          h.win = win;
        }
        // Opaque and blend 0 use kind 5, blend 2 (win 3) uses kind 3, and blends 1 and 3 use kind
        // 2.
        push(v, 3, win <= 1 ? 5 : win == 3 ? 3 : 2, sc, hill);
        return;
      }
    }
  }

  // Text is tried before the controller and 3D paths; a call that returns true has dealt with the
  // triangle, so nothing more is pushed.
  if (s.precise && s.textured && g_dma_packet != 0) {
    if (text_glyph_2d(v, 3, s, s, true)) return;
    if (menu_hd && menu_word(v, s)) return;
  }

  if (s.precise && pad_seen && art->enabled() && g_original_game == 0) {
    HdImage pad = art->named(g_render_host.prompt_style() == 2 ? "ui_pad_hapticor" : "ui_pad_xbox");
    if (pad) {
      float b[4] = {v[0].x, v[0].y, v[0].x, v[0].y};
      for (const HwVtx& p : v) {
        b[0] = std::min(b[0], p.x), b[1] = std::min(b[1], p.y);
        b[2] = std::max(b[2], p.x), b[3] = std::max(b[3], p.y);
      }
      // Two pictures are tracked, split at y 256: bounds of 240 to 280 have their middle at 260
      // and belong to the second.
      const int h = (b[1] + b[3]) / 2 >= 256 ? 1 : 0;
      bool counted = false;
      if (!s.textured) {
        // Flat triangles grow this frame's box, which starts inverted so that the first one sets
        // it. They are swallowed even while pad_box is not yet valid.
        float* n = pad_box_now[h];
        n[0] = std::min(n[0], b[0]), n[1] = std::min(n[1], b[1]);
        n[2] = std::max(n[2], b[2]), n[3] = std::max(n[3], b[3]);
        counted = true;
      } else if (s.perspective && pad_box_valid[h]) {
        // A textured triangle belongs to the controller only if all three depths lie in 150 to 236
        // and it fits the known box within one unit. Others continue to the 3D path.
        bool depth_ok = true;
        for (int i = 0; i < 3; ++i) depth_ok = depth_ok && rv[i].w >= 150 && rv[i].w <= 236;
        const float* pb = pad_box[h];
        counted = depth_ok && b[0] >= pb[0] - 1 && b[1] >= pb[1] - 1 && b[2] <= pb[2] + 1 &&
                  b[3] <= pb[3] + 1;
      }
      if (counted) {
        gte_prims += 1;
        prims += 1;
        // One picture replaces the many triangles, so it is pushed once per half and the remaining
        // ones are just counted.
        if (!pad_drawn[h] && pad_box_valid[h]) {
          pad_drawn[h] = 1;
          const float* pb = pad_box[h];
          // The smaller ratio keeps the 136 x 100 shape, enlarged by 4%: a 68 x 60 box gives k =
          // 1.04 * 0.5 = 0.52, so about 70.7 x 52.
          float k = 1.04f * std::min((pb[2] - pb[0]) / 136.0f, (pb[3] - pb[1]) / 100.0f);
          float cx = (pb[0] + pb[2]) / 2, cy = (pb[1] + pb[3]) / 2;
          HwVtx q[6] = {};
          quad(q, cx - 68 * k, cy - 50 * k, cx + 68 * k, cy + 50 * k);
          for (HwVtx& p : q) {
            p.u = p.x > cx ? 1.0f : 0.0f;
            p.v = p.y > cy ? 1.0f : 0.0f;
            p.w = 1.0f;
            p.colour = 0xFFFFFFFFu;
            p.tex = (kTexHd | kTexRaw) << 22;
          }
          push(q, 6, 5, sc, pad);
        }
        return;
      }
    }
  }

  if (s.precise) {
    gte_prims += 1;
    if (g_dma_packet != 0) drop_unconfirmed_candidates();
    // Raised only around this push; lines that reach push_prim leave it at 0.
    in_3d = 1;
    push_prim(v, 3, s);
    in_3d = 0;
    return;
  }
  push_2d(v, 3, s, s);
}

void ScaledRenderer::rect(int x, int y, int w, int h, const RVtx& rv, const RState& s, bool flip_x,
                         bool flip_y) {
  soft->rect(x, y, w, h, rv, s, flip_x, flip_y);
  if (!ok) return;
  note_drawing_area(s);
  // The start is clamped but the size is not reduced, so the mark may reach past the sprite yet
  // still covers its part inside the area.
  mark_dirty(std::max(s.area_left, x), std::max(s.area_top, y), w, h);
  const int tu = rv.u, tv = rv.v;
  // A flipped run starts one texel further and counts down, so pixel centres hit the right texels:
  // tu 16, w 8 runs from 17 to 9, sampling 16.5 down to 9.5.
  const int ul = flip_x ? tu + 1 : tu, ur = flip_x ? tu + 1 - w : tu + w;
  const int vt = flip_y ? tv + 1 : tv, vb = flip_y ? tv + 1 - h : tv + h;
  // Keeps each bound within its byte; an edge at 266 is stored as 255 instead of spilling into the
  // next field.
  auto c8 = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
  const uint32_t box = c8(std::min(tu, ur)) | c8(std::min(tv, vb)) << 8 |
                       c8(std::max(tu, ur)) << 16 | c8(std::max(tv, vb)) << 24;
  HwVtx q[6] = {};
  quad(q, float(x), float(y), float(x + w), float(y + h));
  for (HwVtx& p : q) {
    // Exact comparison works because quad copies these same converted values.
    const bool right = p.x != float(x), bottom = p.y != float(y);
    p.u = float(right ? ur : ul);
    p.v = float(bottom ? vb : vt);
    p.w = 1.0f;
    p.colour = rgb(rv);
    p.win = pack_win(s);
    p.box = box;
  }
  RState a = s, b = s;
  // Rectangles take the 2D path whatever s.precise says, unlike triangles and lines.
  push_2d(q, 6, a, b);
}

void ScaledRenderer::line(const RVtx& a, const RVtx& b, const RState& s) {
  soft->line(a, b, s);
  if (!ok) return;
  // While the in-car camera is active, lines in an area of at most 140 x 50 stay in the software
  // picture only. Null means the steering is not wanted.
  if (s.area_right - s.area_left <= 139 && s.area_bottom - s.area_top <= 49 &&
      g_render_host.interior_active(nullptr))
    return;
  // Lines become quads one unit thick around pixel centres: (10,20) to (14,20) covers x 10.5 to
  // 14.5 and y 20 to 21.
  const float p0x = a.x + 0.5f, p0y = a.y + 0.5f, p1x = b.x + 0.5f, p1y = b.y + 0.5f;
  const float dx = p1x - p0x, dy = p1y - p0y;
  const float L = std::sqrt(dx * dx + dy * dy);
  float ox = 0.0f, oy = 0.5f;
  // Half the unit normal; the length test avoids dividing by zero when both ends coincide.
  if (L >= 0.001f) ox = -dy * 0.5f / L, oy = dx * 0.5f / L;
  const uint32_t ca = rgb(a), cb = s.gouraud ? rgb(b) : ca;
  HwVtx q[6] = {};
  const float p[6][2] = {{p0x + ox, p0y + oy}, {p1x + ox, p1y + oy}, {p0x - ox, p0y - oy},
                         {p1x + ox, p1y + oy}, {p1x - ox, p1y - oy}, {p0x - ox, p0y - oy}};
  // Must follow the order of p: true marks the corners at the second end, which take its colour.
  const bool at1[6] = {false, true, false, true, true, false};
  for (int i = 0; i < 6; ++i) {
    q[i].x = p[i][0], q[i].y = p[i][1], q[i].w = 1.0f;
    q[i].colour = at1[i] ? cb : ca;
  }
  RState c = s;
  // The quad has no texture coordinates, so texturing is turned off in a copy, while the 2D path
  // also gets the original state.
  c.textured = 0;
  if (!s.precise) {
    push_2d(q, 6, c, s);
    return;
  }
  if (g_dma_packet != 0) drop_unconfirmed_candidates();
  push_prim(q, 6, c);
}
