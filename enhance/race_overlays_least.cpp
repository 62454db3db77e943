// Least stand-in until the HD race overlays land: no course sky, no rear
// view, no HD HUD, and the cockpit and rear-window builders add nothing.
#include "enhance/race_overlays.h"
#include "render/render_d3d11.h"

namespace {
const char* sky_stem = nullptr;  // STAND-IN test control, see the header
}

const char* ta_sky_course_stem() { return sky_stem; }
bool ta_interior_looking_back() { return false; }
bool ta_hud_build(std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) {
  return false;
}
void ta_sky_standin_stem(const char* stem) { sky_stem = stem; }

void D3D11Renderer::build_cockpit(std::vector<UiItem>&, float, float, float, float, float,
                                  const CarTelemetry&) {}
void D3D11Renderer::build_rear_window(std::vector<UiItem>&, float, float, float, float, bool) {}
