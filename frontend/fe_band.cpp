// Screens are built as if the band began at the window's top; on a taller
// window the finished list moves into the band, and the backgrounds that
// reach the band's edges reach the window's instead, so no empty bar shows.
#include "frontend/fe_band.h"

namespace {

// A y on the band's top edge goes to the window's top, one on its bottom
// edge to the window's bottom (both before the move by t).
float stretch(float y, float t, float band_h) {
  if (y <= 0.5f) return -t;
  if (y >= band_h - 0.5f) return band_h + t;
  return y;
}

}  // namespace

float fe_place_band(FeCanvas& c) {
  const float t = c.top, band_h = c.h;
  if (!(t > 0)) return t;
  for (FeOp& op : *c.ops) {
    for (UiItem& it : op.items) {
      if (it.kind == UiItem::kGradientRect) {
        it.y0 = stretch(it.y0, t, band_h);
        it.y1 = stretch(it.y1, t, band_h);
      } else if (it.kind == UiItem::kQuad) {
        for (size_t i = 1; i < it.points.size(); i += 2) it.points[i] = stretch(it.points[i], t, band_h);
      }
      it.y0 += t;
      it.y1 += t;
      for (size_t i = 1; i < it.points.size(); i += 2) it.points[i] += t;
    }
    // Pictures, the game's picture and drawing and videos move unstretched.
    if (op.kind != FeOp::kItems) {
      op.y0 += t;
      op.y1 += t;
    }
  }
  return t;
}
