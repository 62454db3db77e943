// The builder of one frame's front-end operation list: the band of 16:9 the
// screens are laid out in, the layers of vector items, HD pictures, windows
// onto the game's picture and drawing, video frames, and the widgets every
// redrawn screen shares (backdrop, header, footer with pad-button glyphs,
// cards, meters, arrows, logos, spec rows), with the text helpers beside them.
//
// Screens are laid out in a 1920 x 1080 reference frame: reference (X, Y)
// lies at (left + X * scale, Y * scale). The item and picture operations take
// output pixels; the widgets place their own parts in reference units.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/fe_ops.h"
#include "render/ui_item.h"

// One entry of the footer's prompt bar: a button id and its label.
using FeFooterEntry = std::pair<int, std::string>;

// Text alignment of `FeCanvas::text`.
constexpr int kFeLeft = -1, kFeCentre = 0, kFeRight = 1;

struct FeCanvas {
  std::vector<FeOp>* ops;  // the list being built; the caller's
  float w;                 // output width
  float h;                 // layout height: the output's, or 9 / 16 of the width when taller
  float scale;             // h / 1080
  float left, right;       // the centred 16:9 band
  float top;               // margin above and below the layout height on a taller output
  uint64_t frame;          // frame number when the canvas was made
  const char* title;       // the front end's default title

  // Fits the band to a w x h output and opens the first layer.
  FeCanvas(std::vector<FeOp>& ops, int w, int h);

  // --- Items and operations (output pixels) ---
  // Three empty kind-0 operations: shapes, text in the first face, text in the second.
  void layer();
  void shape(const UiItem& item);
  void shape(UiItem&& item);  // a built item's points moved, not copied
  // Room for n more shapes in the current layer, for a picture of many. It
  // gives that layer's shapes, to which such a picture may add its quads
  // itself (`quad_item` on a new item) until the next layer or operation.
  std::vector<UiItem>& reserve_shapes(size_t n);
  void rect(float x0, float y0, float x1, float y1, uint32_t colour, uint32_t colour2);
  void rrect(float x0, float y0, float x1, float y1, float radius, uint32_t colour,
             uint32_t colour2);
  // Corners in order; the first two in `colour`, the last two in `colour2`.
  void quad(float xa, float ya, float xb, float yb, float xc, float yc, float xd, float yd,
            uint32_t colour, uint32_t colour2, float feather);
  // The new item `it` as `quad` fills it.
  static void quad_item(UiItem& it, float xa, float ya, float xb, float yb, float xc, float yc,
                        float xd, float yd, uint32_t colour, uint32_t colour2, float feather);
  // The slanted panel: the top edge shifted right by `offset`.
  void slant(float x0, float y0, float x1, float y1, float offset, uint32_t colour,
             uint32_t colour2, float feather);
  void line(float x0, float y0, float x1, float y1, float width, uint32_t colour);
  void disc(float x, float y, float radius, uint32_t colour, uint32_t colour2);
  // Font 0 the first face, any other the narrow second; gives the text's width.
  float text(const std::string& s, float x, float y, float size, uint32_t colour,
             uint32_t colour2, int align, int font, float outline = 0, float shadow = 0);
  float text_w(const std::string& s, float size, int font) const;
  // An HD picture by name ("news:" + key for a news picture); the source in texture fractions.
  void image(const std::string& name, float x0, float y0, float x1, float y1,
             uint32_t tint = 0xFFFFFFFFu, float sx0 = 0, float sy0 = 0, float sx1 = 1,
             float sy1 = 1);
  // A 16:9 picture covering the whole output, cropped at the sides of a
  // taller one and at the top and bottom of a wider one.
  void cover(const std::string& name, float sx0 = 0, float sy0 = 0, float sx1 = 1, float sy1 = 1);
  // A part of the game's picture, the source in 320 x 240 units.
  void game(float sx0, float sy0, float sx1, float sy1, float x0, float y0, float x1, float y1);
  void video(const std::string& name, float x0, float y0, float x1, float y1);
  // An HD picture in a frame of the card: where the picture is not there (no
  // HD art ships), a plain frame of `empty`, the card's colour, instead of a hole.
  void framed(const std::string& name, float x0, float y0, float x1, float y1, uint32_t empty,
              uint32_t tint = 0xFFFFFFFFu);
  // The game's own 2D drawing under `src` (320 x 240 units); `exclude` null for none.
  void sprite(float sx0, float sy0, float sx1, float sy1, float x0, float y0, float x1, float y1,
              int page = -1, bool overlap = false, const float* exclude = nullptr);

  // --- Widgets ---
  // The dark gradient, the 16:9 picture covering the whole output, a black veil of 0..1.
  void backdrop(const std::string& name, float veil);
  // The header band; gives the width of its last text (the note's, else the title's).
  float header(const std::string& label, const std::string& title, const std::string& note);
  // One pad-button glyph of radius r in the active prompt style.
  void button(int id, float x, float y, float r);
  // The bottom prompt bar, entries laid out from the right.
  void footer(const std::vector<FeFooterEntry>& entries);
  void card(float x0, float y0, float x1, float y1, bool selected, bool dim, uint32_t colour);
  // n slanted segments filled up to `fill` (0..1).
  void meter(float x0, float y0, float x1, float y1, float fill, int n, uint32_t colour);
  // Selector triangles either side of (x, y), `gap` from it; they pulse while active.
  void arrows(float x, float y, float gap, float size, bool active);
  // The maker logo "logo_" + name over the square of side `size`; nothing for null.
  void logo(const char* name, float x, float y, float size, uint32_t tint);
  // A spec row: the label at x0, the value right-aligned at x1, an underline.
  void stat(float x0, float x1, float y, const std::string& label, const std::string& value,
            float size);

 private:
  // The item slot of the current layer (0 shapes, 1 first face, 2 second face),
  // opening a layer when the list does not end in one.
  UiItem& slot(int k);
  // A kind-1..4 operation, then a new layer above it.
  void op(FeOp&& o);
};

// In the header: a canvas picture can hold thousands of items.
inline UiItem& FeCanvas::slot(int k) {
  const size_t n = ops->size();
  if (n < 3 || (*ops)[n - 1].kind != FeOp::kItems || (*ops)[n - 2].kind != FeOp::kItems ||
      (*ops)[n - 3].kind != FeOp::kItems)
    layer();
  std::vector<UiItem>& items = (*ops)[ops->size() - 3 + size_t(k)].items;
  return items.emplace_back();
}

inline void FeCanvas::quad(float xa, float ya, float xb, float yb, float xc, float yc, float xd,
                           float yd, uint32_t colour, uint32_t colour2, float feather) {
  quad_item(slot(0), xa, ya, xb, yb, xc, yc, xd, yd, colour, colour2, feather);  // filled in place
}

inline void FeCanvas::quad_item(UiItem& it, float xa, float ya, float xb, float yb, float xc,
                                float yc, float xd, float yd, uint32_t colour, uint32_t colour2,
                                float feather) {
  it.kind = UiItem::kQuad;
  it.colour = colour, it.colour2 = colour2;
  it.mode = -1;
  it.outline = feather;
  it.points = {xa, ya, xb, yb, xc, yc, xd, yd};
}

// Lines of `text` that fit `width` pixels at `size` in the second face,
// broken at blanks; a word wider than the width stands alone.
std::vector<std::string> wrap(const std::string& text, float size, float width);
std::vector<std::string> fe_wrap(const std::string& text, float size, float width);
// Every byte through the C library's toupper.
std::string fe_upper(std::string text);
