// The GPU renderer's record: creation with its fall-back to the software
// renderer, the per-frame bookkeeping of present and list_end, and the free
// functions the window and the overlays call.
#include "render/render_d3d11.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/fe_draw_state.h"
#include "render/render_host.h"
#include "settings/config.h"
#include "runtime/cpu.h"
#include "runtime/log.h"
#include "runtime/pgxp.h"
#include "runtime/sched.h"

std::vector<UiItem> g_ui;
bool g_capture_next = false;
std::string g_capture_path;
bool g_ta_hud_on = false;
bool g_ta_hud_edges = false;

namespace {

ScaledRenderer* g_d3d = nullptr;
bool g_settings_changed = false;

int clamp_ssaa(int v) { return std::clamp(v, 0, 4); }

// The overlays and their flags, from the video settings (at creation and after a change).
void read_hud_settings(ScaledRenderer& r) {
  r.hud.mode = config_int("video.hud", 2);
  g_ta_hud_on = r.hud.hd;
  g_ta_hud_edges = r.hud.mode == 2 && g_cfg.widescreen;
}

}  // namespace

void d3d11_scale(int render_w, int render_h, int& sx, int& sy) {
  auto one = [](double v) {
    long s = std::lround(v);
    return int(s < 2 ? 1 : s > 16 ? 16 : s);
  };
  sx = one(render_w / 320.0);
  sy = one(render_h / 240.0);
}

ScaledRenderer::ScaledRenderer() : fe(new FeDrawState) {}

ScaledRenderer::~ScaledRenderer() {
  // The HUD flags follow the renderer in use: once it is gone, nothing draws
  // an HD HUD, and the game's own HUD must be built again.
  if (g_d3d == this) g_d3d = nullptr, g_ta_hud_on = false, g_ta_hud_edges = false;
  delete art;
  delete sky.art;
  delete fe;
}

// Five losses in one run point to a device that cannot keep going: the
// software picture then stays.
constexpr int kMaxDeviceLosses = 5;

bool d3d11_result_lost(int32_t result) {
  return uint32_t(result) == 0x887A0005u || uint32_t(result) == 0x887A0007u;
}

void ScaledRenderer::attach_device() {
  int hud_style = config_int("video.hud_style", 1);
  int menu_style = config_int("video.menu_style", 0);
  // The first overlay draws the in-car views, the panels and the notices
  // whatever HUD is chosen; the narrow one serves only the HD HUD.
  if (ok) {
    overlay_ready = overlay.init(dev, 0);
    hud.hd = hud_style == 1 && overlay_ready;
    if (hud.hd) overlay_narrow_ready = overlay_narrow.init(dev, 1);
  }
  menu_hd = menu_style == 1 && overlay_ready;
  read_hud_settings(*this);
  std::string dir = render_module_dir();
  std::string folder = dir.empty() ? std::string("hd") : dir + "hd";
  if (ok) {
    if (config_int("video.menu_art", 1) != 0)
      art->init(dev->native_device(), dev->native_context(), folder);
    fe->preview.init(dev->native_device(), dev->native_context(), folder);
    white_srv = dev->white();
    if (g_cfg.hd_sky || g_cfg.hd_hills)
      sky.ok = sky.art->init(dev->native_device(), dev->native_context(), folder);
  }
}

bool ScaledRenderer::survive_device_loss() {
  if (!ok || !dev || !dev->lost()) return ok != 0;
  device_losses += 1;
  if (device_losses == 1) rt_log(0, "D3D11 device lost (removed or reset); opening it again");
  // Everything made on the old device goes with it: the pending draws, the
  // HD pictures and strips, the news pictures, the menu layer, the overlays'
  // atlases, the HD stores' textures and the preview's picture.
  verts.clear();
  batches.clear();
  tri_starts.clear();
  calls.clear();
  sides.uploads.clear();
  sides.pieces.clear();
  sides.shown.clear();
  hd_true_colour.clear();
  for (BarArt& b : bar_art) b.image = nullptr, b.valid = 0;
  fe->news_textures.clear();
  font_srv = nullptr;
  white_srv = nullptr;
  layer.active = 0;
  layer.px_w = layer.px_h = 0;
  overlay.release();
  overlay_narrow.release();
  overlay_ready = overlay_narrow_ready = false;
  delete art;
  art = hd_link_make();
  delete sky.art;
  sky.art = hd_link_make();
  sky.ok = false;
  sky.prefetched.clear();  // the new stores fetch again what the old ones held
  sky.steady = 0;
  fe->cars_queued = false;
  fe->preview.release();
  delete dev;
  dev = device_losses <= kMaxDeviceLosses && reopen ? reopen(hwnd, out_w, out_h, scale_x, scale_y) : nullptr;
  if (!dev) {
    ok = 0;
    hud.hd = 0;
    menu_hd = 0;
    read_hud_settings(*this);
    rt_log(0, "D3D11 device could not be opened again; falling back to software renderer");
    return false;
  }
  attach_device();
  // The new target starts black: video memory goes up whole and is drawn
  // into it at scale, as an upload would be, so a picture the game does not
  // redraw every frame shows again too.
  dirty.assign(1, Rect{0, 0, kVramW, kVramH});
  HwVtx q[6] = {};
  const float p[6][2] = {{0, 0}, {kVramW, 0}, {0, kVramH}, {kVramW, 0}, {kVramW, kVramH}, {0, kVramH}};
  for (int i = 0; i < 6; ++i) {
    q[i].x = p[i][0], q[i].y = p[i][1], q[i].w = 1.0f;
    q[i].u = p[i][0], q[i].v = p[i][1];
    q[i].colour = 0xFFFFFFFFu;
    q[i].tex = kTexBlit << 22;
  }
  push(q, 6, 0, whole_target(), nullptr);
  flush();
  return true;
}

Renderer* d3d11_renderer_create(DrawDevice* dev, void* hwnd, int w, int h) {
  auto* r = new ScaledRenderer();
  r->soft = make_soft_renderer();
  r->hwnd = hwnd;
  r->out_w = w;
  r->out_h = h;
  d3d11_scale(g_cfg.render_width, g_cfg.render_height, r->scale_x, r->scale_y);
  r->dev = dev;
  r->art = hd_link_make();
  r->sky.art = hd_link_make();
  if (dev) {
    r->menu_ssaa = r->menu_ssaa_setting = clamp_ssaa(config_int("video.menu_ssaa", 2));
    rt_log(0, "D3D11 renderer: VRAM target %dx%d (scale %dx%d), output %dx%d",
           kVramW * r->scale_x, kVramH * r->scale_y, r->scale_x, r->scale_y, w, h);
    r->ok = 1;
  }
  r->attach_device();
  g_d3d = r;
  if (!r->ok) {
    rt_log(0, "falling back to software renderer");
    return r->soft;
  }
  return r;
}

Renderer* make_d3d11_renderer(void* hwnd, int w, int h) {
  int sx, sy;
  d3d11_scale(g_cfg.render_width, g_cfg.render_height, sx, sy);
  Renderer* r = d3d11_renderer_create(d3d11_device_open(hwnd, w, h, sx, sy), hwnd, w, h);
  if (g_d3d) g_d3d->reopen = d3d11_device_open;
  return r;
}

ScaledRenderer* d3d11_renderer() { return g_d3d; }
void d3d11_forget_for_tests() { g_d3d = nullptr, g_ta_hud_on = false, g_ta_hud_edges = false; }

void d3d11_resize(int w, int h) {
  if (!g_d3d || !g_d3d->ok || w < 1 || h < 1) return;
  g_d3d->out_w = w;
  g_d3d->out_h = h;
  g_d3d->dev->resize(w, h);
  g_d3d->survive_device_loss();
}

void render_settings_changed() { g_settings_changed = true; }

void ui_redraw() {
  if (g_d3d && g_d3d->ok && g_d3d->last_display_valid) g_d3d->compose(g_d3d->last_display, true);
}

float ui_text_width_font(const std::string& s, float size, int font) {
  if (!g_d3d || !g_d3d->ok) return 0.6f * size * float(s.size());
  if (font == 1 && g_d3d->overlay_narrow_ready)
    return g_d3d->overlay_narrow.text_width(s, size);
  return g_d3d->overlay_ready ? g_d3d->overlay.text_width(s, size) : 0.0f;
}

float ui_text_width(const std::string& s, float size) {
  if (!g_d3d || !g_d3d->ok) return 0.6f * size * float(s.size());
  return g_d3d->overlay_ready ? g_d3d->overlay.text_width(s, size) : 0.0f;
}

void ui_output_size(int& w, int& h) {
  if (g_d3d) {
    w = g_d3d->out_w;
    h = g_d3d->out_h;
  } else {
    w = 1280;
    h = 720;
  }
}

int ScaledRenderer::fe_screen() {
  const uint64_t now = frame_number(g_cpu.cycles);
  if (now != fe_screen_frame) fe_screen_frame = now, fe_screen_id = g_render_host.fe_screen();
  return fe_screen_id;
}

float ScaledRenderer::ws_in_force() const {
  return gte_prims <= 30 ? scene_ws : float(pgxp_ws_scale());
}

void ScaledRenderer::present(const DisplayInfo& d) {
  if (g_settings_changed) {
    g_settings_changed = false;
    if (config_int("video.hud_style", 1) == 1) {
      if (!overlay_ready && ok) overlay_ready = overlay.init(dev, 0);
      hud.hd = overlay_ready;
      if (hud.hd && !overlay_narrow_ready)
        overlay_narrow_ready = overlay_narrow.init(dev, 1);
    } else {
      hud.hd = 0;
    }
    read_hud_settings(*this);
    // A layer that could not be made stays off until the player picks another factor.
    int ssaa = clamp_ssaa(config_int("video.menu_ssaa", 2));
    if (ssaa != menu_ssaa_setting) {
      // The layer is made again at its next use, at the new size.
      if (ok) dev->layer_release();
      layer.active = 0;
      layer.px_w = layer.px_h = 0;
      menu_ssaa = menu_ssaa_setting = ssaa;
    }
  }
  soft->present(d);
  frame_no += 1;
  if (d.w != 0 && d.h != 0 &&
      (d.x != display_area[0] || d.y != display_area[1] || d.w != display_area[2] || d.h != display_area[3])) {
    std::memcpy(display_area_before, display_area, sizeof display_area);
    display_area[0] = d.x, display_area[1] = d.y, display_area[2] = d.w, display_area[3] = d.h;
  }
  if (prims >= 1) {
    if (gte_prims < 31) {
      if (display_drawn && (display_uploaded || scene_idle++ > 19)) scene = 0;
      if (!(display_drawn_frame == 0 && sides.pieces.empty() && scene == 1)) sides.pieces.swap(sides.shown);
    } else {
      scene = 1;
      scene_idle = 0;
      display_drawn = 0;
      scene_ws = float(pgxp_ws_scale());
      sides.pieces.swap(sides.shown);
    }
    menu_glyphs.swap(menu_glyphs_shown);
    fe->sprites.swap(fe->sprites_shown);
    g_render_host.fe_frame_done();
  } else if (display_uploaded && gte_prims < 31) {
    scene = 0;
  }
  sides.pieces.clear();
  menu_glyphs.clear();
  fe->sprites.clear();
  display_drawn_frame = display_uploaded = 0;
  if (prims >= 1) {
    pad_seen = pad_seen_now;
    pad_seen_now = 0;
    pad_drawn[0] = pad_drawn[1] = 0;
    for (int h = 0; h < 2; ++h) {
      if (pad_box_now[h][0] < pad_box_now[h][2]) {
        std::memcpy(pad_box[h], pad_box_now[h], sizeof pad_box[h]);
        pad_box_valid[h] = 1;
      } else if (!pad_seen) {
        pad_box_valid[h] = 0;
      }
      pad_box_now[h][0] = pad_box_now[h][1] = 1e9f;
      pad_box_now[h][2] = pad_box_now[h][3] = -1e9f;
    }
  }
  prev_prims = prims;
  gte_prims = prims = 0;
  last_display = d;
  last_display_valid = true;
  if (ok) compose(d, false);
}

void ScaledRenderer::list_end() {
  if (hud.mode != 0 && ws_in_force() < 1.0f && (scene == 1 || gte_prims > 30)) squeeze_hud(hud.squeeze_candidates);
  hud.squeeze_candidates.clear();
}

void ScaledRenderer::vram_read(int x, int y, int w, int h, uint16_t* out) {
  soft->vram_read(x, y, w, h, out);
}

const uint16_t* ScaledRenderer::vram() const { return soft->vram(); }
