// The front end's operation lists: layers of items, HD and news images, the
// game's picture, the sprites the game drew and preview videos, each drawn
// over the ones before it straight into the back buffer.
#include <algorithm>
#include <cmath>

#include "render/compose.h"
#include "render/fe_draw_state.h"
#include "render/render_d3d11.h"
#include "render/render_host.h"

namespace {

// The primitive flags sit from bit 22 of a vertex's tex word, so they are shifted there before
// use.
constexpr uint32_t kHdRawTex = (kTexHd | kTexRaw) << 22;
// Covers both pass flags, so that clearing with it removes whichever one a recorded vertex carries
// before a single one is set.
constexpr uint32_t kPassBits = (kTexPass1 | kTexPass2) << 22;
constexpr float kSmallSprite = 40.0f;  // the exclusion leaves out sprites up to this size

// Two triangles over the rectangle: top-left, top-right, bottom-left and
// top-right, bottom-right, bottom-left.
void fe_quad(HwVtx* q, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             uint32_t colour, uint32_t win) {
  // Each row is x, y, u, v; the two triangles share the top-right and bottom-left corners.
  const float p[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x0, y1, u0, v1},
                         {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
  for (int i = 0; i < 6; ++i) {
    // Zeroes the whole vertex first; the texel box is the one field not set below, and it stays 0.
    q[i] = HwVtx{};
    q[i].x = p[i][0], q[i].y = p[i][1], q[i].u = p[i][2], q[i].v = p[i][3];
    q[i].w = 1.0f;
    q[i].colour = colour;
    q[i].tex = kHdRawTex;
    q[i].win = win;
  }
}

}  // namespace

// Runs the frame's operations in list order, so later ones cover earlier ones. A break leaves only
// the switch: an operation whose image is not there is skipped and the rest still draw. Quads and
// sprites go through fe_draw, the game's picture straight to the device, and item layers through
// the overlay drawers.
void ScaledRenderer::draw_fe_ops(const DisplayInfo& d) {
  // The game's picture and sprites read the GPU copy of video memory.
  upload_dirty();
  // Output pixels to video-memory units, which the batch vertices use: x = out_w / 2 becomes
  // kVramW / 2, the middle of the output again.
  const float kx = float(kVramW) / float(out_w), ky = float(kVramH) / float(out_h);
  // Source units of 320 x 240 to display pixels: with d.w = 640, fx is 2 and a source x of 160
  // means pixel 320.
  const float fx = float(d.w) / 320.0f, fy = float(d.h) / 240.0f;
  HwVtx q[6];
  for (const FeOp& op : fe->ops) {
    switch (op.kind) {
      case FeOp::kItems: {
        if (op.items.empty()) break;
        HudOverlay& ov = op.font == 1 && overlay_narrow_ready ? overlay_narrow : overlay;
        ov.draw_ui(dev, op.items, out_w, out_h);
        break;
      }
      case FeOp::kImage: {
        HdImage view = nullptr;
        if (op.name.compare(0, 5, "news:") == 0) {
          const std::string key = op.name.substr(5);
          auto it = fe->news_textures.find(key);
          if (it != fe->news_textures.end()) {
            view = it->second;
          } else {
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            // Nothing is cached on this path, so the picture is asked for again the next time the
            // operation comes.
            if (!g_render_host.news_image_take(key, rgba, w, h)) break;
            // Kept even when null, so that a picture that cannot be made is not tried again.
            view = dev->make_mipped_image(w, h, rgba.data());
            fe->news_textures.emplace(key, view);
          }
        } else {
          // The flag makes the prefetch happen once, however many frames the screen stays up.
          if (!fe->cars_queued && fe_screen() == 12 && art->enabled()) {
            fe->cars_queued = true;
            art->prefetch("ui_car_");
          }
          if (art->enabled()) view = art->named("ui_" + op.name);
        }
        // The value is both the switch and the colour: 0 draws nothing, another value fills the
        // rectangle with the same colour at both ends of the gradient.
        if (!view && op.empty) {
          UiItem frame;
          frame.kind = UiItem::kGradientRect;
          frame.x0 = op.x0, frame.y0 = op.y0, frame.x1 = op.x1, frame.y1 = op.y1;
          frame.colour = frame.colour2 = op.empty;
          frame.mode = -1;
          overlay.draw_ui(dev, {frame}, out_w, out_h);
          break;
        }
        if (!view) break;
        fe_quad(q, op.x0 * kx, op.y0 * ky, op.x1 * kx, op.y1 * ky, op.su0, op.sv0, op.su1, op.sv1,
                op.tint, fe_tint_win(op.tint));
        fe_draw(q, 6, view, 5);
        break;
      }
      case FeOp::kPicture: {
        const float r[4] = {float(d.x) + op.su0 * fx, float(d.y) + op.sv0 * fy,
                            float(d.x) + op.su1 * fx, float(d.y) + op.sv1 * fy};
        PresentConsts p = {};
        PictureSource src = PictureSource::kTarget;
        // The layer serves as source only when it holds the whole display area; with any edge
        // outside it the picture is read from the target.
        if (layer.active && d.x >= layer.x && d.y >= layer.y && layer.x + layer.w >= d.x + d.w &&
            layer.y + layer.h >= d.y + d.h) {
          src = PictureSource::kLayer;
          // Rebased to the layer's own corner: for a layer at x 0 and 640 wide, r[0] = 320 gives
          // 0.5.
          p.src_rect[0] = (r[0] - float(layer.x)) / float(layer.w);
          p.src_rect[1] = (r[1] - float(layer.y)) / float(layer.h);
          p.src_rect[2] = (r[2] - float(layer.x)) / float(layer.w);
          p.src_rect[3] = (r[3] - float(layer.y)) / float(layer.h);
        } else {
          p.src_rect[0] = r[0] / kVramW, p.src_rect[1] = r[1] / kVramH;
          p.src_rect[2] = r[2] / kVramW, p.src_rect[3] = r[3] / kVramH;
        }
        p.disp[0] = d.x, p.disp[1] = d.y, p.disp[2] = d.w, p.disp[3] = d.h;
        p.scale[0] = float(scale_x), p.scale[1] = float(scale_y), p.scale[3] = 1.0f;
        dev->draw_picture(p, Viewport{op.x0, op.y0, op.x1 - op.x0, op.y1 - op.y0}, src, 5);
        break;
      }
      case FeOp::kSprites: {
        const float s0x = op.su0 * fx, s0y = op.sv0 * fy, s1x = op.su1 * fx, s1y = op.sv1 * fy;
        // At least one pixel, so that an empty source range cannot divide by zero below.
        const float szx = std::max(s1x - s0x, 1.0f), szy = std::max(s1y - s0y, 1.0f);
        const float mx = (op.x1 - op.x0) / szx, my = (op.y1 - op.y0) / szy;
        // fe_draw reads this for its scissor, so it has to be set before the first sprite is
        // drawn.
        fe->clip = op.sprite_flag;
        if (fe->clip == 1) {
          // Rounded outwards so that partly covered edge pixels stay inside, then held to the
          // output.
          fe->clip_rect[0] = std::max(int(std::floor(op.x0)), 0);
          fe->clip_rect[1] = std::max(int(std::floor(op.y0)), 0);
          fe->clip_rect[2] = std::min(int(std::ceil(op.x1)), out_w);
          fe->clip_rect[3] = std::min(int(std::ceil(op.y1)), out_h);
        }
        for (const FeRecordedPrim& sp : fe->sprites_shown) {
          const float* b = sp.bounds;
          if (op.sprite_flag == 1) {
            // Strict comparisons: a sprite that only touches the range's edge does not overlap it.
            if (!(s1x > b[0] && s1y > b[1] && b[2] > s0x && b[3] > s0y)) continue;
          } else {
            const float cx = (b[0] + b[2]) * 0.5f, cy = (b[1] + b[3]) * 0.5f;
            if (!(cx >= s0x && cx <= s1x && cy >= s0y && cy <= s1y)) continue;
          }
          // The page index is the low four bits of tex; the first vertex speaks for the whole
          // primitive.
          if (op.sprite_page >= 0 && int32_t(sp.v[0].tex & 15) != op.sprite_page) continue;
          // The exclusion works only when e2 is greater than e0. It tests the sprite's top-left
          // corner against the box scaled to display pixels, while the size limit is compared with
          // the unscaled bounds.
          if (op.e2 > op.e0 && b[2] - b[0] <= kSmallSprite && b[3] - b[1] <= kSmallSprite &&
              b[0] >= op.e0 * fx && b[0] <= op.e2 * fx && b[1] >= op.e1 * fy && b[1] <= op.e3 * fy)
            continue;
          // The local array holds six vertices, so the recorded count is held to that.
          const int n = std::clamp(int(sp.count), 0, 6);
          HwVtx v[6];
          for (int i = 0; i < n; ++i) {
            v[i] = sp.v[i];
            // Source to output, then to video-memory units: with x = 50, s0x = 10, mx = 4 and
            // op.x0 = 100 the output pixel is 260, which kx then converts.
            v[i].x = ((sp.v[i].x - s0x) * mx + op.x0) * kx;
            v[i].y = ((sp.v[i].y - s0y) * my + op.y0) * ky;
          }
          if (sp.blend == 0) {
            fe_draw(v, n, nullptr, 0);
            continue;
          }
          // Texels without bit 15 opaque, then those with it blended.
          for (int i = 0; i < n; ++i) v[i].tex = (v[i].tex & ~kPassBits) | (kTexPass1 << 22);
          fe_draw(v, n, nullptr, 0);
          for (int i = 0; i < n; ++i) v[i].tex = (v[i].tex & ~kPassBits) | (kTexPass2 << 22);
          fe_draw(v, n, nullptr, sp.blend);
        }
        // Without this reset the operations that follow would be cut to this one's rectangle.
        fe->clip = 0;
        break;
      }
      case FeOp::kVideo: {
        HdImage view = fe->preview.frame(op.name);
        if (!view) break;
        fe_quad(q, op.x0 * kx, op.y0 * ky, op.x1 * kx, op.y1 * ky, 0, 0, 1, 1, 0xFFFFFFFFu, 0);
        fe_draw(q, 6, view, 5);
        break;
      }
      default:
        break;
    }
  }
}

// Sends one run of vertices to the back buffer as a single call, scissored to the clip rectangle
// when the clip is 1 and to the whole output otherwise. The vertices are copied into out_verts,
// replacing the last run, so v must not point into it.
void ScaledRenderer::fe_draw(const HwVtx* v, int n, HdImage view, int kind) {
  if (n <= 0) return;
  out_verts.assign(v, v + n);
  const Scissor sc = fe->clip == 1 ? Scissor{fe->clip_rect[0], fe->clip_rect[1], fe->clip_rect[2],
                                            fe->clip_rect[3]}
                                  : Scissor{0, 0, out_w, out_h};
  // Kind 4, which is blend mode 3 plus one, takes a factor of a quarter; the other kinds get a
  // half.
  out_calls.assign(1, DrawCall{0, n, kind, kind == 4 ? 0.25f : 0.5f, sc, view});
  dev->draw_output(out_verts, out_calls);
}
