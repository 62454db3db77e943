// The common primitive pusher: HD-art replacement, the cross-faded pair,
// side strips, and the two passes of semi-transparent game textures.
#include <algorithm>
#include <cmath>

#include "settings/config.h"
#include "render/render_d3d11.h"

namespace {

constexpr uint64_t kFadeA = 0x83503B07943F1484ull, kFadeB = 0xBE7F19A5AD34B160ull;
// These are compared with the upper 32 bits of a hit's key only, whereas the fade pair above needs
// the whole key.
constexpr uint32_t kPadHigh = 0xC7EE5904u, kOpaqueMode0High = 0xED42BBB4u, kBarHigh = 0x462E4FF6u;

uint8_t chan(uint32_t c, int i) { return uint8_t(c >> (8 * i)); }

// Scales the three low bytes, r on the lowest, rounding and clamping: 100 by 1.5 gives 150, 128 by
// 2 gives 255. The top byte is always set to 0xFF.
uint32_t scale_colour(uint32_t c, float r, float g, float b) {
  const float k[3] = {r, g, b};
  uint32_t out = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    int v = int(float(chan(c, i)) * k[i] + 0.5f);
    out |= uint32_t(std::clamp(v, 0, 255)) << (8 * i);
  }
  return out;
}

}  // namespace

// Bits 0-3 hold page_x / 64, bit 4 page_y / 256, depth starts at bit 5, clut_x / 16 at bit 7,
// clut_y at bit 13 and the flags at bit 22. For example page_x 640, page_y 256 and depth 1 give 10
// + 16 + 32 = 58.
uint32_t pack_tex(const RState& s, uint32_t flags) {
  return uint32_t(s.page_x) >> 6 | flags << 22 | (uint32_t(s.page_y) >> 4 & ~15u) |
         uint32_t(s.depth) << 5 | (uint32_t(s.clut_x) << 3 & ~127u) | uint32_t(s.clut_y) << 13;
}

// Four 5-bit fields in units of 8 pixels, at bits 0, 5, 10 and 15: masks 8 and 16 with offsets 24
// and 0 give 1 + 64 + 3072 = 3137.
uint32_t pack_win(const RState& s) {
  return uint32_t(s.win_mask_x) >> 3 | (uint32_t(s.win_mask_y) & ~7u) << 2 |
         (uint32_t(s.win_off_x) & ~7u) << 7 | (uint32_t(s.win_off_y) & ~7u) << 12;
}

// The area's right and bottom are inclusive, hence the + 1: 0 to 319 at scale 4 becomes 0 to 1280.
Scissor ScaledRenderer::area_scissor(const RState& s) const {
  return {s.area_left * scale_x, s.area_top * scale_y, (s.area_right + 1) * scale_x,
          (s.area_bottom + 1) * scale_y};
}

// Rewrites the caller's vertices in place and needs at least one, since the bounding box starts
// from v[0].
void ScaledRenderer::push_prim(HwVtx* v, int n, const RState& s) {
  // Counted even if the fade below drops the primitive; present() takes a count of 0 as a frame
  // without drawing.
  prims += 1;
  const Scissor sc = area_scissor(s);
  float bx0 = v[0].x, by0 = v[0].y, bx1 = v[0].x, by1 = v[0].y;
  for (int i = 1; i < n; ++i) {
    bx0 = std::min(bx0, v[i].x), by0 = std::min(by0, v[i].y);
    bx1 = std::max(bx1, v[i].x), by1 = std::max(by1, v[i].y);
  }
  HdHit hit;
  if (s.textured && art->enabled() && art->lookup(bx0, by0, bx1, by1, s, soft->vram(), hit)) {
    dimmed = 0;
    const uint32_t high = uint32_t(hit.key >> 32);
    if (high == kPadHigh) pad_seen_now = 1;
    if (hit.key == kFadeA || hit.key == kFadeB) {
      int own_i = hit.key == kFadeA ? 0 : 1;
      int own = s.raw ? 128 : std::max({chan(v[0].colour, 0), chan(v[0].colour, 1),
                                        chan(v[0].colour, 2)});
      // Recorded before the possible return, so the partner can compare itself with this half even
      // when it is not drawn.
      fade_pair[own_i] = {int64_t(frame_no), own};
      const FadeEntry& other = fade_pair[own_i ^ 1];
      if (other.frame != -1 && int64_t(frame_no) - other.frame <= 2 && other.brightness >= 1) {
        // The dimmer half is dropped and the brighter keeps only the difference: 96 against 32 is
        // scaled by 64 / 96 and drawn at 64. Past this line own is at least 2, so the division
        // holds.
        if (own <= other.brightness) return;
        float k = float(own - other.brightness) / float(own);
        for (int i = 0; i < n; ++i)
          v[i].colour = scale_colour(s.raw ? 0x808080u : v[i].colour, k, k, k);
        // A raw primitive now carries its brightness in the vertex colour, so the steps below must
        // neither reset that colour nor set kTexRaw.
        dimmed = s.raw;
      }
    }
    const bool unit = hit.r == 1.0f && hit.g == 1.0f && hit.b == 1.0f;
    if (!unit)
      for (int i = 0; i < n; ++i)
        v[i].colour = scale_colour(dimmed || !s.raw ? v[i].colour : 0x808080u, hit.r, hit.g, hit.b);
    uint32_t flags = kTexHd | (!dimmed && s.raw && unit ? kTexRaw : 0);
    uint32_t tex = pack_tex(s, flags);
    // For HD art win carries the blend choice instead of a texture window: 0 for opaque, else
    // blend + 1.
    uint32_t win = s.semi ? uint32_t(s.blend + 1) : 0;
    if (high == kOpaqueMode0High && win == 1) win = 0;
    float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
    for (int i = 0; i < n; ++i) {
      v[i].tex = tex;
      v[i].win = win;
      // Texels become fractions of the picture: u 32 with no offset and inv_w 1/64 gives 0.5.
      v[i].u = (v[i].u + hit.u_off) * hit.inv_w;
      v[i].v = (v[i].v + hit.v_off) * hit.inv_h;
      u0 = std::min(u0, v[i].u), u1 = std::max(u1, v[i].u);
      v0 = std::min(v0, v[i].v), v1 = std::max(v1, v[i].v);
    }
    if ((hit.left || hit.right) && bx0 < bx1) {
      // The width back in texels; under one texel, the scale p below would blow up.
      float t = (u1 - u0) / hit.inv_w;
      if (t >= 1.0f && sides.pieces.size() <= 64) {
        // Screen units per texel: a box 320 wide over 256 texels gives 1.25, so a strip with
        // left_w 32 is 40 wide.
        float p = (bx1 - bx0) / t;
        auto add = [&](HdImage img, float x0, float x1, uint8_t side) {
          SidePiece sp = {img, x0, x1, by0 - float(s.area_top), by1 - float(s.area_top), v0, v1,
                          float(s.area_right - s.area_left + 1), v[0].colour,
                          uint8_t(v[0].tex >> 23 & 1), uint8_t(!s.precise), side};
          // The same strip at the same place is kept once, with the colour of the first.
          for (const SidePiece& o : sides.pieces)
            if (o.image == img && o.x0 == sp.x0 && o.x1 == sp.x1 && o.y0 == sp.y0 && o.y1 == sp.y1)
              return;
          sides.pieces.push_back(sp);
        };
        // Only a primitive that reaches the picture's own edge gets a strip, so inner tiles of a
        // split picture add none.
        if (hit.left && u0 <= 0.01f) {
          float x1 = bx0 - float(s.area_left);
          add(hit.left, x1 - hit.left_w * p, x1, 0);
        }
        if (hit.right && u1 >= 0.99f) {
          float x0 = bx1 - float(s.area_left);
          add(hit.right, x0, x0 + hit.right_w * p, 1);
        }
      }
    }
    if (high == kBarHigh) {
      BarArt& b = bar_art[by0 >= 256 ? 1 : 0];
      b = {{bx0, by0, bx1, by1}, {u0, u1, v0, v1}, hit.image, 1};
    }
    // Opaque and blend 0 share kind 5, blend 2 takes 3, the others 2; kFadeB overrides them all
    // with 0.
    int kind = win <= 1 ? 5 : win == 3 ? 3 : 2;
    if (hit.key == kFadeB) kind = 0;
    push(v, n, kind, sc, hit.image);
    return;
  }
  uint32_t flags = (s.textured ? kTexTextured : 0) | (s.raw ? kTexRaw : 0);
  if (s.textured) flags |= kTexClamp | (g_cfg.texture_filter ? kTexFilter : 0);
  const uint32_t tex = pack_tex(s, flags);
  for (int i = 0; i < n; ++i) v[i].tex = tex;
  if (!s.semi) {
    push(v, n, 0, sc, nullptr);
  } else if (!s.textured) {
    // Without a texture there is no bit 15 to tell texels apart, so one blended pass covers the
    // whole shape.
    push(v, n, s.blend + 1, sc, nullptr);
  } else {
    // Texels with bit 15 clear are opaque, those with it set blended, as on the console.
    for (int i = 0; i < n; ++i) v[i].tex = tex | kTexPass1 << 22;
    push(v, n, 0, sc, nullptr);
    // The same vertices go again with only the pass flag changed, so the two passes cover the same
    // pixels and split the texels between them.
    for (int i = 0; i < n; ++i) v[i].tex = tex | kTexPass2 << 22;
    push(v, n, s.blend + 1, sc, nullptr);
  }
}
