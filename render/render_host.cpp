/*
 * Fills the host record with captureless lambdas that convert to plain function pointers, so the
 * renderer can call an entry without testing it for null. The queries answer no, zero or null and
 * leave their outputs untouched, and the builders append nothing.
 */
#include "render/render_host.h"

RenderHostServices render_default_services() {
  // The record starts with indeterminate pointers, so an entry added to the struct needs a default
  // here too.
  RenderHostServices s;
  s.prompt_style = [] { return 1; };
  s.fe_screen = [] { return 0; };
  s.fe_build = [](std::vector<FeOp>&, int, int) { return false; };
  s.fe_gate_hides_game = [](bool, bool) { return false; };
  s.fe_gate_build = [](std::vector<FeOp>&, int, int, bool) { return false; };
  s.fe_brief_holding = [] { return false; };
  s.fe_frame_done = [] {};
  s.fe_note_upload = [](int, int) {};
  s.fe_note_box = [](float, float, float, float, uint32_t, bool) {};
  s.fe_note_sprite = [](const char*, float, float, float, float, int, int, int, int, uint32_t) {};
  s.front_glyph = [](uint32_t, char&, float&, float&) { return false; };
  s.news_image_take = [](const std::string&, std::vector<uint8_t>&, int&, int&) { return false; };
  s.sky_course_stem = []() -> const char* { return nullptr; };
  s.sky_view = [](uint32_t, TaSkyView*) { return false; };
  s.hud_packet = [](uint32_t) { return false; };
  s.interior_active = [](float*) { return false; };
  s.interior_looking_back = [] { return false; };
  s.cockpit_build = [](std::vector<UiItem>&, float, float, float, float, float) {};
  s.rear_window_build = [](std::vector<UiItem>&, float, float, float, float) {};
  s.hud_build = [](std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) {
    return false;
  };
  return s;
}

// Set by a function call during static initialisation, so an initialiser in another source file
// must not rely on it.
RenderHostServices g_render_host = render_default_services();
