// The scaled video-memory mirror: which rectangles of the GPU copy are stale,
// and fills, uploads and copies redrawn in the high-resolution target. The
// software image stays the authority; nothing is read back from the GPU.
#include <algorithm>
#include <cmath>

#include "render/render_d3d11.h"
#include "render/render_host.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"

namespace {

// At most this many separate rectangles are tracked. One more that touches none of them replaces
// the whole list with a single rectangle covering all of video memory.
constexpr int kMaxDirty = 16;

// Edges are half open: x 0 to 64 and x 64 to 128 only touch, so they don't overlap.
bool overlaps(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// A rectangle covers a display area when it overlaps three quarters of it both ways.
bool covers(const int32_t* d, int x, int y, int w, int h) {
  // An area of zero width would otherwise pass the test below with 0 >= 0.
  if (d[2] == 0) return false;
  // The test stays in integers: a display 320 wide and 240 high needs an overlap of at least 240
  // by 180.
  return 4 * (std::min(d[0] + d[2], x + w) - std::max(d[0], x)) >= 3 * d[2] &&
         4 * (std::min(d[1] + d[3], y + h) - std::max(d[1], y)) >= 3 * d[3];
}

// Share of pixels with all 15 colour bits clear in `cols` columns from x0
// (going in direction dx), over every second row.
float black_share(const uint16_t* vram, int x0, int dx, int cols, int y, int h) {
  // Coordinates wrap at the edges of video memory through the masks, so a strip running past the
  // right edge reads on from column 0. Bit 15 is ignored, and a height below 1 gives 0.
  int total = 0, black = 0;
  for (int row = y; row < y + h; row += 2)
    for (int c = 0; c < cols; ++c) {
      int px = (x0 + dx * c) & (kVramW - 1), py = row & (kVramH - 1);
      ++total;
      if ((vram[py * kVramW + px] & 0x7FFF) == 0) ++black;
    }
  return total ? float(black) / float(total) : 0.0f;
}

}  // namespace

// Either of the two display areas is enough, so a write to the earlier one still counts as
// touching the picture.
bool ScaledRenderer::covers_display(int x, int y, int w, int h) const {
  return covers(display_area, x, y, w, h) || covers(display_area_before, x, y, w, h);
}

void ScaledRenderer::mark_dirty(int x, int y, int w, int h) {
  // Clipped to video memory; a rectangle wholly outside ends up empty and is dropped.
  Rect n{std::max(x, 0), std::max(y, 0), std::min(x + w, kVramW), std::min(y + h, kVramH)};
  if (n.x0 >= n.x1 || n.y0 >= n.y1) return;
  for (Rect& r : dirty) {
    // Touching edges merge too: (0,0)-(64,64) and (64,0)-(128,64) become (0,0)-(128,64). The grown
    // rectangle isn't tested against the others, so entries may overlap, which costs only a
    // repeated upload.
    if (r.x1 >= n.x0 && r.x0 <= n.x1 && r.y1 >= n.y0 && r.y0 <= n.y1) {
      r = {std::min(r.x0, n.x0), std::min(r.y0, n.y0), std::max(r.x1, n.x1),
           std::max(r.y1, n.y1)};
      return;
    }
  }
  if (int(dirty.size()) < kMaxDirty)
    dirty.push_back(n);
  else
    dirty.assign(1, Rect{0, 0, kVramW, kVramH});
}

// The list records places, not contents: pixels are read from the software image as it stands at
// this moment.
void ScaledRenderer::upload_dirty() {
  for (const Rect& r : dirty) dev->upload_vram(r, soft->vram());
  dirty.clear();
}

void ScaledRenderer::fill(int x, int y, int w, int h, uint32_t colour) {
  soft->fill(x, y, w, h, colour);
  if (!ok) return;
  bool hit = covers_display(x, y, w, h);
  // This branch puts a clear quad in the target instead of the colour, and returns without setting
  // the display_drawn flags.
  if (hit && fe_screen() != 0) {
    // The HD front end shows through where the game clears its picture.
    art->on_overwrite(x, y, w, h);
    mark_dirty(x, y, w, h);
    flush();
    float x0 = float(x), y0 = float(y), x1 = float(x + w), y1 = float(y + h);
    HwVtx q[6] = {};
    const float p[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 6; ++i) {
      q[i].x = p[i][0], q[i].y = p[i][1], q[i].w = 1.0f;
      q[i].colour = 0xFF000000u;
      q[i].win = kWinClear;
    }
    // Vertices are in video-memory units, but the scissor is in target pixels, hence the scaling.
    push(q, 6, 0, Scissor{x * scale_x, y * scale_y, (x + w) * scale_x, (y + h) * scale_y},
         nullptr);
    flush();
    return;
  }
  if (hit) display_drawn = display_drawn_frame = 1;
  art->on_overwrite(x, y, w, h);
  std::erase_if(sides.uploads, [&](const UploadSides& u) {
    return overlaps(u.x, u.y, u.w, u.h, x, y, w, h);
  });
  mark_dirty(x, y, w, h);
  flush();
  float x0 = float(x), y0 = float(y), x1 = float(x + w), y1 = float(y + h);
  const float p[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
  HwVtx q[6] = {};
  for (int i = 0; i < 6; ++i) {
    q[i].x = p[i][0], q[i].y = p[i][1], q[i].w = 1.0f;
    // Keeps the top five bits of each channel, the precision of a 15-bit pixel: 0x12345F becomes
    // 0x103058.
    q[i].colour = (colour & 0xF8F8F8u) | 0xFF000000u;
  }
  RState s = {};
  // The drawing area's right and bottom are inclusive: x 0 and w 320 give 319.
  s.area_left = x, s.area_top = y, s.area_right = x + w - 1, s.area_bottom = y + h - 1;
  s.uv_max_u = s.uv_max_v = 255;
  push_prim(q, 6, s);
  flush();
}

void ScaledRenderer::vram_write(int x, int y, int w, int h, const uint16_t* pixels, bool set_mask,
                               bool check_mask) {
  // Goes before the software write, so work pushed earlier is flushed while the software image
  // still holds its old contents.
  flush();
  soft->vram_write(x, y, w, h, pixels, set_mask, check_mask);
  if (!ok) return;
  // Only uploads set display_uploaded; fills and copies set just the other two.
  if (covers_display(x, y, w, h)) display_drawn = display_drawn_frame = display_uploaded = 1;
  mark_dirty(x, y, w, h);
  std::erase_if(sides.uploads, [&](const UploadSides& u) {
    return overlaps(u.x, u.y, u.w, u.h, x, y, w, h);
  });
  // upload_image below is given only the rectangle, so the pixels have to be passed on here first.
  art->on_upload(x, y, w, h, pixels, soft->vram());
  g_render_host.fe_note_upload(w, h);
  std::erase_if(hd_true_colour, [&](const HdTrueColourImage& e) { return overlaps(e.x, e.y, e.w, e.h, x, y, w, h); });
  const bool art_on = art->enabled();
  if (art_on) {
    if (HdImage img = art->upload_image(x, y, w, h))
      hd_true_colour.push_back({x, y, w, h, img, frame_number(g_cpu.cycles)});
  }
  HdImage img = art_on ? art->upload_image(x, y, w, h) : nullptr;
  if (img) {
    UploadSides u = {x, y, w, h, nullptr, nullptr, 0, 0, 0, 0};
    art->upload_sides(x, y, w, h, u.left, u.left_w, u.right, u.right_w);
    if (w >= 1 && h >= 1) {
      int cols = std::min(w, 8);
      u.left_black = black_share(soft->vram(), x, 1, cols, y, h);
      // Walks inwards from the last column: x 0 and w 320 sample columns 319 down to 312.
      u.right_black = black_share(soft->vram(), x + w - 1, -1, cols, y, h);
    }
    if (u.left || u.right) sides.uploads.push_back(u);
  }
  float x0 = float(x), y0 = float(y);
  // A replacement image keeps the full rectangle, since its coordinates run 0 to 1 across it. A
  // plain upload is cut at the edge of video memory.
  float x1 = float(img ? x + w : std::min(x + w, kVramW));
  float y1 = float(img ? y + h : std::min(y + h, kVramH));
  const float p[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
  HwVtx q[6] = {};
  for (int i = 0; i < 6; ++i) {
    q[i].x = p[i][0], q[i].y = p[i][1], q[i].w = 1.0f;
    q[i].colour = 0xFFFFFFFFu;
    if (img) {
      q[i].u = p[i][0] == x0 ? 0.0f : 1.0f;
      q[i].v = p[i][1] == y0 ? 0.0f : 1.0f;
      // Unmodulated, like its side strips and the 24-bit pictures: white
      // would scale it by 255/128.
      q[i].tex = (kTexHd | kTexRaw) << 22;
    } else {
      // Position and texture coordinate are the same, so each pixel is fetched from its own place
      // in video memory.
      q[i].u = p[i][0], q[i].v = p[i][1];
      q[i].tex = kTexBlit << 22;
    }
  }
  push(q, 6, 0, whole_target(), img);
  flush();
}

void ScaledRenderer::vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool set_mask,
                              bool check_mask) {
  flush();
  soft->vram_copy(sx, sy, dx, dy, w, h, set_mask, check_mask);
  if (!ok) return;
  if (covers_display(dx, dy, w, h)) display_drawn = display_drawn_frame = 1;
  art->on_copy(sx, sy, dx, dy, w, h);
  std::erase_if(sides.uploads, [&](const UploadSides& u) {
    return overlaps(u.x, u.y, u.w, u.h, dx, dy, w, h);
  });
  mark_dirty(dx, dy, w, h);
  // The side starting further right or lower sets the limit, so source and destination both fit:
  // with sx 0 and dx 40 short of the edge, a width of 64 becomes 40.
  int cw = std::min(w, kVramW - std::max(sx, dx));
  int ch = std::min(h, kVramH - std::max(sy, dy));
  if (cw < 1 || ch < 1) return;
  dev->copy_target(sx * scale_x, sy * scale_y, cw * scale_x, ch * scale_y, dx * scale_x,
                   dy * scale_y);
  if (!layer.active || !overlaps(dx, dy, cw, ch, layer.x, layer.y, layer.w, layer.h)) return;
  auto inside = [&](int x, int y) {
    return x >= layer.x && y >= layer.y && x + cw <= layer.x + layer.w && y + ch <= layer.y + layer.h;
  };
  // A copy within the layer needs both rectangles wholly inside it. Otherwise the destination is
  // handed to layer_seed.
  if (!inside(sx, sy) || !inside(dx, dy)) {
    layer_seed(dx, dy, cw, ch);
    return;
  }
  // lo and hi round outwards to cover partly touched pixels, with a tolerance for float error:
  // 2.9999 starts at 3, not 2, and 5.0004 ends at 5, not 6.
  auto lo = [](float v) { return int(std::floor(v + 0.001f)); };
  auto hi = [](float v) { return int(std::ceil(v - 0.001f)); };
  auto cx = [&](int v) { return std::clamp(v, 0, layer.px_w); };
  auto cy = [&](int v) { return std::clamp(v, 0, layer.px_h); };
  int sx0 = cx(lo((sx - layer.x) * layer.scale_x)), sy0 = cy(lo((sy - layer.y) * layer.scale_y));
  int sx1 = cx(hi((sx + cw - layer.x) * layer.scale_x)), sy1 = cy(hi((sy + ch - layer.y) * layer.scale_y));
  int dx0 = cx(lo((dx - layer.x) * layer.scale_x)), dy0 = cy(lo((dy - layer.y) * layer.scale_y));
  int dx1 = cx(hi((dx + cw - layer.x) * layer.scale_x)), dy1 = cy(hi((dy + ch - layer.y) * layer.scale_y));
  // At a fractional scale equal widths can round differently. With scale 1.5, layer.x 0 and cw 2,
  // sx 0 spans 0 to 3 but dx 1 spans 1 to 5; the smaller width, 3, is used.
  int lw = std::min(sx1 - sx0, dx1 - dx0), lh = std::min(sy1 - sy0, dy1 - dy0);
  if (lw <= 0 || lh <= 0) return;
  // When the device reports that the copy failed, the destination is seeded instead.
  if (!dev->copy_layer(sx0, sy0, lw, lh, dx0, dy0)) layer_seed(dx, dy, cw, ch);
}
