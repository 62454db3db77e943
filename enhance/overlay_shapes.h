// The shapes the in-car overlays are made of: a filled quad and a polyline
// stroke, appended to an overlay list as the overlay drawer's kinds 7 and 5,
// and the racing wheel the cockpit draws for race cars.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "enhance/telemetry.h"
#include "render/ui_item.h"

namespace cockpit {

// Four corners in drawing order; colour on the first two, colour2 on the
// last two; a feather above 0 softens every edge outwards by that width.
void quad(std::vector<UiItem>& items, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
          float y3, uint32_t colour, uint32_t colour2, float feather);
// A stroke through the x, y pairs of `points` (copied), fading to alpha 0
// over `feather` on both sides; `closed` joins the last point to the first.
void line(std::vector<UiItem>& items, const std::vector<float>& points, float width, uint32_t colour,
          float feather, bool closed);

// A disc shaded from colour at the centre to colour2 at the rim (kind 2).
void disc(std::vector<UiItem>& items, float cx, float cy, float radius, uint32_t colour, uint32_t colour2);
// A dot of colour with a ring of width `ring` out to colour2 (kind 6).
void dot(std::vector<UiItem>& items, float cx, float cy, float radius, uint32_t colour, uint32_t colour2,
         float ring);

// The game picture's viewport in output pixels: a point (u, v) of an
// overlay is (X(u), Y(v)); k, the unit of thin lines and feathers, never
// drops below one pixel.
struct Picture {
  float x, y, w, h, k;
  Picture(float x, float y, float w, float h) : x(x), y(y), w(w), h(h), k(std::max(h / 1080.0f, 1.0f)) {}
  float X(float u) const { return x + u * w; }
  float Y(float v) const { return y + v * h; }
  // A quad with its corners given as points of the picture.
  void quad(std::vector<UiItem>& items, float u0, float v0, float u1, float v1, float u2, float v2, float u3,
            float v3, uint32_t colour, uint32_t colour2, float feather) const {
    cockpit::quad(items, X(u0), Y(v0), X(u1), Y(v1), X(u2), Y(v2), X(u3), Y(v3), colour, colour2, feather);
  }
};

// A viewport the overlays can be drawn in: finite, with room on both axes
// (an empty or inverted one gets nothing).
inline bool drawable(float x, float y, float w, float h) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

// The race car's steering wheel at the bottom of the picture x, y, w, h,
// turned by `steer` quarter turns, its shift lights from the engine in `tel`.
void racing_wheel(std::vector<UiItem>& items, float x, float y, float w, float h, float steer,
                  const CarTelemetry& tel);

}  // namespace cockpit
