// Frame composition: the output frame in the window's back buffer from the
// VRAM-shaped target, the supersampled menu layer, the HD side strips and
// 24-bit pictures, the menu glyphs, the overlays, the screenshot and Present.
#include "render/compose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "render/render_d3d11.h"
#include "render/render_host.h"
#include "runtime/cpu.h"
#include "runtime/file_replace.h"
#include "runtime/log.h"
#include "runtime/sched.h"

namespace {

// Builds and presents one output frame. compose advances the artwork loaders, flushes the waiting
// batches, settles the menu layer for the batches to come, and then draws either the front end's
// own screen, a gate screen or the game's picture with its sides, glyphs, cockpit and HUD; the
// general overlay goes on top. The functions that draw quads share out_verts and out_calls and
// clear them before use, and they give positions in video memory units stretched over the whole
// output. The sizing, fitting and encoding helpers keep no state.
constexpr int kLayerIdleFrames = 180;  // three seconds without a front-end screen
// Limit on the layer's area, reached for example at 8000 by 6000.
constexpr double kLayerPixels = 48000000.0;
constexpr double kLayerSide = 16384.0;  // the largest Direct3D 11 texture side
constexpr uint32_t kHdRawTex = (kTexHd | kTexRaw) << 22;

// A whole number of pixels from a size that should be one: ceil, not
// pushed to the next pixel by rounding in the products.
int ceil_px(double v) { return int(std::ceil(v - 1e-6)); }

// Appends six vertices, two triangles sharing the diagonal from top right to bottom left, which is
// why callers count 6 per quad. With w at 1 there is no perspective.
void quad(std::vector<HwVtx>& out, float x0, float y0, float x1, float y1, float u0, float v0,
          float u1, float v1, uint32_t colour, uint32_t tex, uint32_t win) {
  HwVtx c[4] = {};
  const float p[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}};
  for (int i = 0; i < 4; ++i) {
    c[i].x = p[i][0], c[i].y = p[i][1], c[i].u = p[i][2], c[i].v = p[i][3];
    c[i].w = 1.0f;
    c[i].colour = colour;
    c[i].tex = tex;
    c[i].win = win;
  }
  const int order[6] = {0, 1, 2, 1, 3, 2};
  for (int i : order) out.push_back(c[i]);
}

}  // namespace

// With the display on, a 24-bit picture is accepted here for screen 8 alone. Screens 7, 10 and 26
// pass even with the display off, and 13 passes then if the callback agrees.
bool compose_tries_front_end(const DisplayInfo& d, int s, bool (*brief_holding)()) {
  if (d.enabled && d.w != 0 && d.h != 0 && (!d.is_24bit || s == 8)) return true;
  if (s == 7 || s == 10 || s == 26) return true;
  return s == 13 && brief_holding();
}

// Largest centred rectangle of the given aspect: 1920 by 1080 at 4:3 gives 1440 by 1080 at x 240,
// y 0. The output height and the aspect must not be zero.
Viewport compose_fit(int out_w, int out_h, float aspect) {
  float w, h;
  if (float(out_w) / float(out_h) > aspect) {
    w = aspect * float(out_h);
    h = float(out_h);
  } else {
    w = float(out_w);
    h = float(out_w) / aspect;
  }
  return {(float(out_w) - w) * 0.5f, (float(out_h) - h) * 0.5f, w, h};
}

// Scales the layer so that the displayed area, and not the whole region, sets the density. With
// ssaa 2 and height 1080, k is 10; a 320 by 240 display then has scale 10 both ways, and a region
// of 320 by 480 needs 3200 by 4800 pixels.
LayerSize menu_layer_size(int ssaa, int out_h, int disp_w, int disp_h, int region_w, int region_h,
                          int scale_x, int scale_y) {
  const double k = double(ssaa) * double(out_h) * 5.0 / 1080.0;
  // Not coarser than the main target, unless the limits below force it.
  double sx = std::max(k * 320.0 / double(disp_w), double(scale_x));
  double sy = std::max(k * 240.0 / double(disp_h), double(scale_y));
  const double pw = sx * region_w, ph = sy * region_h;
  // Area falls with the square of the factor, hence the root. Both axes shrink by the same factor,
  // so the proportions hold.
  double f = std::sqrt(kLayerPixels / (pw * ph));
  f = std::min({f, kLayerSide / pw, kLayerSide / ph});
  if (f < 1.0) sx *= f, sy *= f;
  LayerSize s;
  s.w = std::max(1, ceil_px(sx * region_w));
  s.h = std::max(1, ceil_px(sy * region_h));
  // Taken again from the rounded size, so the region's far edge lands exactly on the layer's last
  // pixel.
  s.sx = float(s.w) / float(region_w);
  s.sy = float(s.h) / float(region_h);
  return s;
}

// Samples up to eight columns at one edge on every second row: 320 by 240 gives 960 samples, and
// 480 black ones give 0.5. An empty area gives 0.
float edge_black_share(const uint16_t* vram, int x, int y, int w, int h, bool right) {
  const int n = std::min(8, w);
  int total = 0, black = 0;
  for (int row = y; row < y + h; row += 2)
    for (int c = 0; c < n; ++c) {
      // Wraps round the edges of video memory; the masks need its sides to be powers of two.
      int px = (right ? x + w - 1 - c : x + c) & (kVramW - 1), py = row & (kVramH - 1);
      ++total;
      // The top bit is not part of the colour, so it is masked off.
      if ((vram[py * kVramW + px] & 0x7FFF) == 0) ++black;
    }
  return total ? float(black) / float(total) : 0.0f;
}

// Comparing the whole word sorts by its top byte: 0xC0 and up gives 0, 0x60 to 0xBF gives 1, and
// anything lower gives 4.
uint32_t fe_tint_win(uint32_t tint) {
  if (tint >= 0xC0000000u) return 0;
  if (tint >= 0x60000000u) return 1;
  return 4;
}

std::vector<uint8_t> bmp_encode(const uint32_t* px, int w, int h) {
  // Rows are padded to a multiple of four bytes, as the format requires: 5 pixels take 15 bytes
  // and are stored in 16, so a 5 by 2 picture is 86 bytes with its header.
  const uint32_t row = (uint32_t(w) * 3 + 3) & ~3u;
  const uint32_t size = row * uint32_t(h) + 54;
  std::vector<uint8_t> b(size, 0);
  // Written byte by byte, low byte first, whatever the host's byte order. Header fields not set
  // below stay zero from the vector's fill.
  auto put16 = [&](size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  b[0] = 'B', b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  put16(26, 1);
  put16(28, 24);
  // Rows bottom-up, each pixel blue, green, red.
  for (int y = 0; y < h; ++y) {
    uint8_t* out = &b[54 + size_t(row) * size_t(h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      uint32_t c = px[size_t(y) * size_t(w) + size_t(x)];
      // The source word has red in its lowest byte, so the bytes are turned round here.
      out[3 * x] = uint8_t(c >> 16), out[3 * x + 1] = uint8_t(c >> 8), out[3 * x + 2] = uint8_t(c);
    }
  }
  return b;
}

bool bmp_write(const std::string& path, const uint32_t* px, int w, int h) {
  std::vector<uint8_t> bytes = bmp_encode(px, w, h);
  return bool(file_replace(path, bytes.data(), bytes.size()));
}

// With again set, the menu layer is left as it stands; the other steps run as usual.
void ScaledRenderer::compose(const DisplayInfo& d, bool again) {
  if (!ok) return;
  if (sky.ok) {
    const char* stem = g_render_host.sky_course_stem();
    const std::string now = stem ? stem : "";
    // Counts the calls in a row with the same stem. Loading starts at 30, so a stem that changes
    // sooner loads nothing, and prefetched keeps it from being asked for again on every later
    // frame.
    sky.steady = now == sky.seen ? sky.steady + 1 : 0;
    sky.seen = now;
    if (stem && sky.steady >= 30 && now != sky.prefetched) {
      sky.prefetched = now;
      if (g_cfg.hd_sky) sky.art->prefetch(now);
      // The hills' name swaps the stem's first four characters for its own prefix: "abcdefg" asks
      // for "hill_efg_". The min keeps substr in range for a shorter stem.
      if (g_cfg.hd_hills) sky.art->prefetch("hill_" + now.substr(std::min<size_t>(4, now.size())) + "_");
    }
    sky.art->pump();
  }
  art->pump();
  // Comes before menu_layer, because the waiting batches are drawn into the layer with its present
  // region and scale.
  flush();
  if (!again) menu_layer(d);
  // flush returns before its upload when there are no batches, so a 24-bit picture that arrived
  // without any drawing is uploaded here.
  if (d.is_24bit && !dirty.empty()) upload_dirty();
  dev->begin_output();

  const int s = fe_screen();
  bool done = false;
  if (s != 0 && compose_tries_front_end(d, s, g_render_host.fe_brief_holding)) {
    fe->ops.clear();
    // If the builder declines, done stays false and the game's picture is tried below.
    if (g_render_host.fe_build(fe->ops, out_w, out_h)) {
      draw_fe_ops(d);
      done = true;
    }
  }
  if (!done && d.enabled && d.w != 0 && d.h != 0) {
    if (g_render_host.fe_gate_hides_game(d.is_24bit != 0, scene != 0)) {
      fe->ops.clear();
      if (g_render_host.fe_gate_build(fe->ops, out_w, out_h, prev_prims > 0)) draw_fe_ops(d);
    } else {
      const bool wide = scene && g_cfg.widescreen && scene_ws < 1.0f;
      const Viewport vp = compose_fit(out_w, out_h, wide ? 16.0f / 9.0f : 4.0f / 3.0f);
      PresentConsts p = {};
      p.src_rect[0] = float(d.x) / kVramW, p.src_rect[1] = float(d.y) / kVramH;
      p.src_rect[2] = float(d.x + d.w) / kVramW, p.src_rect[3] = float(d.y + d.h) / kVramH;
      p.disp[0] = d.x, p.disp[1] = d.y, p.disp[2] = d.w, p.disp[3] = d.h;
      p.scale[0] = float(scale_x), p.scale[1] = float(scale_y);
      p.scale[2] = d.is_24bit ? 1.0f : 0.0f;
      dev->draw_picture(p, vp, PictureSource::kTarget, 0);
      // The images and side strips follow the picture because they lie over it; the strips reach
      // three pixels in to cover the seam.
      if (d.is_24bit)
        draw_hd_true_colour(vp, d);
      else
        draw_sides(vp, wide ? scene_ws : 1.0f, d);
      if (!d.is_24bit && !scene) draw_menu_glyphs(vp, d);
      float steer = 0;
      if (!d.is_24bit && scene == 1 && g_render_host.interior_active(&steer)) {
        cockpit_items.clear();
        if (g_render_host.interior_looking_back())
          g_render_host.rear_window_build(cockpit_items, vp.x, vp.y, vp.w, vp.h);
        else
          g_render_host.cockpit_build(cockpit_items, vp.x, vp.y, vp.w, vp.h, steer);
        overlay.draw_ui(dev, cockpit_items, out_w, out_h);
      }
      if (hud.hd && !d.is_24bit && scene == 1) {
        hud.items.clear();
        HudOverlay& ov = overlay_narrow_ready ? overlay_narrow : overlay;
        if (g_render_host.hud_build(hud.items, ov, vp.x, vp.y, vp.w, vp.h, wide ? hud.mode : 1))
          ov.draw_ui(dev, hud.items, out_w, out_h);
      }
    }
  }
  // Drawn last, so it lies above whichever picture was chosen.
  if (!g_ui.empty()) overlay.draw_ui(dev, g_ui, out_w, out_h);
  // Read before presenting, since the back buffer's contents cannot be relied on afterwards. The
  // overlay is in the shot.
  if (g_capture_next) take_screenshot();
  dev->present_output();
  survive_device_loss();
}

void ScaledRenderer::menu_layer(const DisplayInfo& d) {
  if (menu_ssaa > 0 && fe_screen() != 0 && d.enabled && d.w != 0 && d.h != 0 && !d.is_24bit) {
    layer.idle = 0;
    int x0 = d.x, y0 = d.y, x1 = d.x + d.w, y1 = d.y + d.h;
    // Two frame buffers of the same size alternate: the layer covers both.
    if (display_area_before[2] == d.w && display_area_before[3] == d.h) {
      // Buffers at 0,0 and 0,240, both 320 by 240, give a region from 0,0 to 320,480, so
      // alternating between them does not rebuild the layer.
      x0 = std::min(x0, display_area_before[0]), y0 = std::min(y0, display_area_before[1]);
      x1 = std::max(x1, display_area_before[0] + display_area_before[2]), y1 = std::max(y1, display_area_before[1] + display_area_before[3]);
    }
    x0 = std::clamp(x0, 0, kVramW), x1 = std::clamp(x1, 0, kVramW);
    y0 = std::clamp(y0, 0, kVramH), y1 = std::clamp(y1, 0, kVramH);
    if (x0 >= x1 || y0 >= y1) {
      layer.active = 0;
      return;
    }
    // Still covered: the layer keeps its contents and needs no seeding.
    if (layer.active && x0 >= layer.x && y0 >= layer.y && x1 <= layer.x + layer.w && y1 <= layer.y + layer.h) return;
    if (layer.w > 0 && layer.h > 0) {
      // The region only grows while the layer lives.
      x0 = std::min(x0, layer.x), y0 = std::min(y0, layer.y);
      x1 = std::max(x1, layer.x + layer.w), y1 = std::max(y1, layer.y + layer.h);
    }
    const int rw = x1 - x0, rh = y1 - y0;
    const LayerSize ls = menu_layer_size(menu_ssaa, out_h, d.w, d.h, rw, rh, scale_x, scale_y);
    if (ls.w != layer.px_w || ls.h != layer.px_h) {
      dev->layer_release();
      // Cleared before the attempt, so a failed creation leaves no size recorded for a texture
      // that is gone.
      layer.px_w = layer.px_h = 0;
      if (!dev->layer_create(ls.w, ls.h)) {
        rt_log(0x10, "menu supersampling: %dx%d alloc failed", ls.w, ls.h);
        // Turns supersampling off, so the failed allocation is not repeated every frame.
        menu_ssaa = 0;
        layer.active = 0;
        return;
      }
      layer.px_w = ls.w, layer.px_h = ls.h;
      rt_log(0x10, "menu supersampling: layer %dx%d for VRAM %d,%d %dx%d (%.2f x %.2f)", ls.w, ls.h,
             x0, y0, rw, rh, double(ls.sx), double(ls.sy));
    }
    layer.x = x0, layer.y = y0, layer.w = rw, layer.h = rh;
    layer.scale_x = ls.sx, layer.scale_y = ls.sy;
    const float win[4] = {float(x0), float(y0), float(rw), float(rh)};
    dev->layer_window(win);
    layer.active = 1;
    // A new or enlarged region lacks what was drawn before, so it is filled from the main target.
    layer_seed(x0, y0, rw, rh);
    return;
  }
  // Drawing into the layer stops at once, but the texture is kept for 180 idle calls and released
  // on the next, so a short gap between menus does not cost a new allocation.
  layer.active = 0;
  if (layer.px_w > 0 || layer.px_h > 0) {
    if (layer.idle++ >= kLayerIdleFrames) {
      dev->layer_release();
      layer.px_w = layer.px_h = 0;
      layer.x = layer.y = layer.w = layer.h = 0;
      layer.scale_x = layer.scale_y = 0.0f;
    }
  }
}

// Copies a video memory rectangle into the layer, rounded outwards to whole layer pixels and cut
// to its bounds.
void ScaledRenderer::layer_seed(int x, int y, int w, int h) {
  Scissor r = {int(std::floor((x - layer.x) * layer.scale_x + 0.001f)),
               int(std::floor((y - layer.y) * layer.scale_y + 0.001f)),
               int(std::ceil((x + w - layer.x) * layer.scale_x - 0.001f)),
               int(std::ceil((y + h - layer.y) * layer.scale_y - 0.001f))};
  r.left = std::clamp(r.left, 0, layer.px_w), r.right = std::clamp(r.right, 0, layer.px_w);
  r.top = std::clamp(r.top, 0, layer.px_h), r.bottom = std::clamp(r.bottom, 0, layer.px_h);
  if (r.left >= r.right || r.top >= r.bottom) return;
  PresentConsts p = {};
  // Worked back from the rounded pixels and not from x and y, so the source matches the pixels
  // that are really filled.
  p.src_rect[0] = (float(r.left) / layer.scale_x + float(layer.x)) / kVramW;
  p.src_rect[1] = (float(r.top) / layer.scale_y + float(layer.y)) / kVramH;
  p.src_rect[2] = (float(r.right) / layer.scale_x + float(layer.x)) / kVramW;
  p.src_rect[3] = (float(r.bottom) / layer.scale_y + float(layer.y)) / kVramH;
  p.scale[3] = 1.0f;
  dev->layer_seed(p, r);
}

void ScaledRenderer::draw_sides(const Viewport& vp, float hscale, const DisplayInfo& d) {
  std::vector<SidePiece> list;
  const uint16_t* vram = soft->vram();
  for (const UploadSides& u : sides.uploads) {
    // Only uploads that cover the whole displayed area get side strips.
    if (!(u.x <= d.x && u.y <= d.y && u.x + u.w >= d.x + d.w && u.y + u.h >= d.y + d.h)) continue;
    const float black[2] = {edge_black_share(vram, u.x, u.y, u.w, u.h, false),
                            edge_black_share(vram, u.x, u.y, u.w, u.h, true)};
    const HdImage img[2] = {u.left, u.right};
    // The shares measured at upload serve as the baseline: with 0.1 stored, a strip is dropped
    // once its edge is more than 0.6 black.
    const float stored[2] = {u.left_black, u.right_black};
    const float strip[2] = {u.left_w, u.right_w};
    for (int side = 0; side < 2; ++side) {
      // An edge much blacker than at upload time: the game faded or covered its picture.
      if (!img[side] || black[side] > stored[side] + 0.5f) continue;
      SidePiece p = {};
      p.image = img[side];
      // Positions are relative to the display, so with the upload at the display's left edge a
      // strip 50 wide runs from -50 to 0.
      p.x0 = side == 0 ? float(u.x - d.x) - strip[0] : float(u.x + u.w - d.x);
      p.x1 = side == 0 ? float(u.x - d.x) : p.x0 + strip[1];
      p.y0 = float(u.y - d.y);
      p.y1 = p.y0 + float(u.h);
      p.v_min = 0, p.v_max = 1;
      p.area_w = float(d.w);
      p.colour = 0xFF808080u;
      p.raw = 1, p.flat = 0, p.side = uint8_t(side);
      list.push_back(p);
    }
  }
  list.insert(list.end(), sides.shown.begin(), sides.shown.end());
  if (list.empty() || !g_cfg.widescreen || hud.mode == 0) return;

  const float dh = float(std::max(d.h, 1));
  // Turns output pixels into the units of the vertices: x equal to out_w becomes kVramW.
  const float kx = float(kVramW) / float(out_w), ky = float(kVramH) / float(out_h);
  out_verts.clear();
  out_calls.clear();
  // Pieces are cut to a centred 16:9 area: on 2560 by 1080 it is 1920 wide, from 320 to 2240.
  const float sw = std::min(float(out_h) * 16.0f / 9.0f, float(out_w));
  const Scissor sc = {int(std::lround((float(out_w) - sw) * 0.5f)), int(std::lround(vp.y)),
                      int(std::lround((float(out_w) + sw) * 0.5f)), int(std::lround(vp.y + vp.h))};
  for (const SidePiece& p : list) {
    const float W = p.area_w, s = p.flat == 1 ? hscale : 1.0f;
    // Squeezes about the picture's centre: with W 320 and s 0.75, x 0 moves to 40, an eighth of
    // the way across. Only pieces with flat 1 are squeezed.
    auto ox = [&](float x) { return vp.x + vp.w * (W / 2 + s * (x - W / 2)) / W; };
    float x0 = ox(p.x0), x1 = ox(p.x1);
    const float y0 = vp.y + p.y0 * vp.h / dh, y1 = vp.y + p.y1 * vp.h / dh;
    // At least one pixel, as the texture coordinates divide by it.
    const float wpx = std::max(1.0f, x1 - x0);
    float u0 = 0, u1 = 1;
    // Three pixels under the picture's edge hide the seam; the sampler clamps.
    if (p.side == 0)
      x1 += 3, u1 = 1 + 3 / wpx;
    else
      x0 -= 3, u0 = -3 / wpx;
    const uint32_t tex = (kTexHd | (p.raw ? kTexRaw : 0)) << 22;
    const int first = int(out_verts.size());
    quad(out_verts, x0 * kx, y0 * ky, x1 * kx, y1 * ky, u0, p.v_min, u1, p.v_max, p.colour, tex, 0);
    // Quads are appended one after another, so neighbours with the same image can share one call.
    if (!out_calls.empty() && out_calls.back().image == p.image)
      out_calls.back().count += 6;
    else
      out_calls.push_back({first, 6, 5, 0.5f, sc, p.image});
  }
  dev->draw_output(out_verts, out_calls);
}

void ScaledRenderer::draw_hd_true_colour(const Viewport& vp, const DisplayInfo& d) {
  const uint64_t now = frame_number(g_cpu.cycles);
  const float kx = float(kVramW) / float(out_w), ky = float(kVramH) / float(out_h);
  const Scissor sc = {int(std::lround(vp.x)), int(std::lround(vp.y)), int(std::lround(vp.x + vp.w)),
                      int(std::lround(vp.y + vp.h))};
  out_verts.clear();
  out_calls.clear();
  for (const HdTrueColourImage& e : hd_true_colour) {
    // Images more than six frames old are skipped. The subtraction is unsigned, so a frame number
    // ahead of now is skipped too.
    if (now - e.frame > 6) continue;
    // A 24-bit display pixel is 1.5 video-memory halfwords.
    const float x0 = float(e.x - d.x) / 1.5f, x1 = float(e.x + e.w - d.x) / 1.5f;
    const float y0 = float(e.y - d.y), y1 = y0 + float(e.h);
    // Keeps images that overlap the display at least in part; the scissor cuts off the rest.
    if (!(x1 > 0 && y1 > 0 && x0 < float(d.w) && y0 < float(d.h))) continue;
    auto ox = [&](float x) { return (vp.x + x * vp.w / float(d.w)) * kx; };
    auto oy = [&](float y) { return (vp.y + y * vp.h / float(d.h)) * ky; };
    const int first = int(out_verts.size());
    quad(out_verts, ox(x0), oy(y0), ox(x1), oy(y1), 0, 0, 1, 1, 0xFFFFFFFFu, kHdRawTex, 0);
    out_calls.push_back({first, 6, 5, 0.5f, sc, e.image});
  }
  if (!out_calls.empty()) dev->draw_output(out_verts, out_calls);
}

void ScaledRenderer::draw_menu_glyphs(const Viewport& vp, const DisplayInfo& d) {
  if (menu_glyphs_shown.empty()) return;
  const float sx = vp.w / float(d.w), sy = vp.h / float(d.h);
  std::vector<UiItem> items;
  items.reserve(menu_glyphs_shown.size());
  for (const MenuGlyph& g : menu_glyphs_shown) {
    UiItem it;
    it.kind = UiItem::kText;
    it.x0 = g.x * sx + vp.x;
    // The glyph's y is its middle, so half the size is taken off to reach the top edge.
    it.y0 = (g.y - g.size / 2) * sy + vp.y;
    it.size = g.size * sy * 0.92f;
    it.colour = g.colour, it.colour2 = g.colour2;
    it.mode = 0;
    it.shadow = 0;
    it.outline = 0.9f * sy;
    it.outline_colour = 0xFF000000u;
    it.text = std::string(1, char(g.ch));
    items.push_back(std::move(it));
  }
  HudOverlay& ov = overlay_narrow_ready ? overlay_narrow : overlay;
  ov.draw_ui(dev, items, out_w, out_h);
}

void ScaledRenderer::take_screenshot() {
  // Cleared first, so a failed read or write is not tried again on the next frame.
  g_capture_next = false;
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!dev->read_output(px, w, h) || w < 1 || h < 1) return;
  if (bmp_write(g_capture_path, px.data(), w, h))
    rt_log(0x10, "screenshot saved to %s", g_capture_path.c_str());
}
