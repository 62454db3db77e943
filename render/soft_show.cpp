// The software path's share of the window: whether it is in force, where its
// picture fits, and its screenshots.
#include "render/soft_show.h"

#include <cmath>

#include "render/compose.h"
#include "render/render_d3d11.h"
#include "runtime/log.h"
#include "runtime/renderer.h"

bool soft_show_active() {
  const ScaledRenderer* r = d3d11_renderer();
  return !r || !r->ok;
}

ShowRect soft_show_fit(int out_w, int out_h) {
  if (out_w < 1 || out_h < 1) return {0, 0, 0, 0};
  const Viewport vp = compose_fit(out_w, out_h, 4.0f / 3.0f);
  // Whole pixels with the edges rounded, so the bars on both sides.pieces differ by at most one.
  const int x0 = int(std::lround(vp.x)), y0 = int(std::lround(vp.y));
  const int x1 = int(std::lround(vp.x + vp.w)), y1 = int(std::lround(vp.y + vp.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

bool soft_show_capture() {
  if (!g_capture_next || !soft_show_active()) return false;
  g_capture_next = false;
  if (soft_dump_bmp(g_capture_path.c_str(), false))
    rt_log(0x10, "screenshot saved to %s", g_capture_path.c_str());
  return true;
}
