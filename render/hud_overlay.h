// The drawer of every UiItem list, with its glyph atlas. An instance that is
// not initialised (impl null) draws nothing, measures every text as 0 and has
// no glyphs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/draw_device.h"
#include "render/ui_item.h"

// One glyph of the atlas as the HD text paths use it.
struct FontGlyph {
  float left, top, right, bottom;  // the whole cell in atlas texture coordinates
  float width, height;             // cell size in atlas pixels (height 192)
  float ink_left, ink_right;       // inked columns within the cell
  uint8_t has_ink;
  float advance;
  float margin;  // the character is drawn this far into its cell (52)
};

// Capital top, x-height top and baseline of the font, in cell pixels.
struct FontMetrics {
  float cap_top = 0, x_top = 0, baseline = 1;
};

class HudOverlay {
 public:
  struct Impl;

  HudOverlay() = default;
  ~HudOverlay();
  HudOverlay(const HudOverlay&) = delete;
  HudOverlay& operator=(const HudOverlay&) = delete;

  // Builds the atlas and the drawing objects; variant 0 italic, 1 upright.
  bool init(DrawDevice* dev, int variant);
  // Forgets the atlas and the drawing objects (their device is gone); the
  // drawer is then not initialised.
  void release();
  // Draws the list over the device's current output target of w x h pixels.
  void draw_ui(DrawDevice* dev, const std::vector<UiItem>& items, int w, int h);
  // The atlas image, uploaded on first use; null when not initialised.
  HdImage font(DrawDevice* dev);
  bool glyph(int c, FontGlyph& out) const;
  FontMetrics metrics() const;
  float text_width(const std::string& s, float size) const;

  Impl* impl = nullptr;
};
