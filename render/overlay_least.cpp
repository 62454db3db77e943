// Least stand-in until the overlay drawer lands: it never becomes ready, and
// an overlay that is not ready measures every text as 0.
#include "render/render_d3d11.h"

bool hud_overlay_init(HudOverlay*&, int, DrawDevice*) { return false; }
float hud_overlay_text_width(const HudOverlay*, const std::string&, float) { return 0.0f; }
HdImage hud_overlay_font(HudOverlay*) { return nullptr; }
