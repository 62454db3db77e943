/*
 * Appends overlay shapes to the caller's list, in call order. Each function starts from one
 * neutral item and overwrites only the fields its kind needs, so a field's meaning depends on the
 * kind: size is a stroke's width but a disc's radius, and outline holds a feather or a ring width.
 */
#include "enhance/overlay_shapes.h"

namespace cockpit {

namespace {

// Every field the overlay drawer reads, so an item never depends on UiItem's defaults.
UiItem shape(UiItem::Kind kind) {
  UiItem it;
  it.kind = kind;
  it.x0 = it.y0 = it.x1 = it.y1 = 0;
  it.size = 0;
  it.colour = it.colour2 = 0xFFFFFFFFu;
  it.mode = -1;
  it.shadow = 0;
  it.outline = 0;
  it.outline_colour = 0xFF000000u;
  return it;
}

}  // namespace

void quad(std::vector<UiItem>& items, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
          float y3, uint32_t colour, uint32_t colour2, float feather) {
  // The reference holds only until the next append, which may move the items.
  UiItem& it = items.emplace_back(shape(UiItem::kQuad));
  it.colour = colour;
  it.colour2 = colour2;
  it.outline = feather;
  it.points = {x0, y0, x1, y1, x2, y2, x3, y3};
}

void line(std::vector<UiItem>& items, const std::vector<float>& points, float width, uint32_t colour,
          float feather, bool closed) {
  UiItem& it = items.emplace_back(shape(UiItem::kStroke));
  it.size = width;
  it.colour = colour;
  // Clears the top byte alone: 0xFF336699 becomes 0x00336699, so the edge keeps its hue while
  // fading.
  it.colour2 = colour & 0x00FFFFFFu;  // the feather fades to nothing
  it.mode = closed ? 1 : -1;
  it.outline = feather;
  it.points = points;
}

void disc(std::vector<UiItem>& items, float cx, float cy, float radius, uint32_t colour, uint32_t colour2) {
  UiItem& it = items.emplace_back(shape(UiItem::kDisc));
  // Only the centre is stored; x1 and y1 stay 0.
  it.x0 = cx, it.y0 = cy;
  it.size = radius;
  it.colour = colour;
  it.colour2 = colour2;
}

void dot(std::vector<UiItem>& items, float cx, float cy, float radius, uint32_t colour, uint32_t colour2,
         float ring) {
  UiItem& it = items.emplace_back(shape(UiItem::kDot));
  it.x0 = cx, it.y0 = cy;
  it.size = radius;
  it.colour = colour;
  it.colour2 = colour2;
  it.outline = ring;
}

}  // namespace cockpit
