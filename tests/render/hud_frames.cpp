/*
 * Resets the HUD capture's shared state and appends hand-made glyphs straight to the shown frame,
 * where they pile up until the next reset.
 */
#include "tests/render/hud_frames.h"

#include "render/render_d3d11.h"
#include "runtime/pgxp.h"

void hud_frames_reset() {
  using namespace ta_hud;
  shown = ta_hud::Frame{};
  building = ta_hud::Frame{};
  path = ta_hud::MapPath{};
  lic_targets[0] = lic_targets[1] = lic_targets[2] = 0;
  g_hud_vblank = 0;
  // All ones means none seen; 0 would equal the vblank count just set.
  g_results_from = g_results_last = ~uint64_t(0);
  g_bar_from = g_bar_last = ~uint64_t(0);
  g_ta_hud_edges = false;
  pgxp_set_ws_active(false);
  pgxp_set_ws_scale(1.0);
}

ta_hud::Glyph glyph(char ch, uint8_t role, uint8_t size, int x0, int y0, int x1, int y1) {
  return {ch, role, size, int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), 0x00808080u};
}

void result_line(const std::string& text, int y, uint32_t colour) {
  int x = 20;
  for (char c : text) {
    if (c == ' ' || c == '|') {
      // Gaps move x without recording a glyph: in "2 YOU" the 2 starts at 20 and the Y at 30.
      x += c == ' ' ? 4 : 20;
      continue;
    }
    ta_hud::Glyph g = glyph(c, ta_hud::Role::kResults, 1, x, y, x + 6, y + 10);
    g.colour = colour;
    ta_hud::shown.glyphs.push_back(g);
    x += 6;
  }
}
