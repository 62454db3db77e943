// Least stand-in until the overlay drawer lands: it never becomes ready, and
// an overlay that is not ready draws nothing and measures every text as 0.
#include "render/hud_overlay.h"

std::vector<UiItem> g_ui;

bool HudOverlay::init(DrawDevice*, int) { return false; }
void HudOverlay::draw_ui(DrawDevice*, const std::vector<UiItem>&, int, int) {}
HdImage HudOverlay::font(DrawDevice*) { return nullptr; }
bool HudOverlay::glyph(int, FontGlyph&) const { return false; }
FontMetrics HudOverlay::metrics() const { return {}; }
float HudOverlay::text_width(const std::string&, float) const { return 0.0f; }
