// Pictures of what the overlay drawer drew, for tests that check a drawing as
// a picture: the overlay triangles a device was handed, rasterised as
// Direct3D 11 draws them; an expected picture painted independently from
// shapes (polygons, circles, vertical gradients) with the pixels a test does
// not judge marked; the comparison; and PNG files of both for a person to
// look at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/draw_device.h"

// A frame of 0xAABBGGRR pixels, rows top to bottom.
struct RasterFrame {
  int w = 0, h = 0;
  std::vector<uint32_t> px;

  RasterFrame() = default;
  RasterFrame(int w, int h, uint32_t fill = 0xFF000000u) : w(w), h(h), px(size_t(w) * size_t(h), fill) {}
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// A glyph atlas as the device was given it: single-channel coverage rows.
struct RasterAtlas {
  int w = 0, h = 0;
  const uint8_t* px = nullptr;
};

// Draws `n` overlay vertices (clip space, triangles) over the frame as the
// overlay program does: vertex colours interpolated at pixel centres, the
// alpha of textured vertices (u >= 0) scaled by the atlas's coverage (nearest
// texel), blended by source alpha, each triangle owning the pixels of its
// shared edges by the top-left rule.
void overlay_raster(RasterFrame& frame, const OvVtx* v, int n, const RasterAtlas& atlas);

// 0xAABBGGRR mixed channel by channel, t = 0 giving a, rounded.
uint32_t raster_mix(uint32_t a, uint32_t b, float t);
// The colour over the pixel by its alpha, as the blend state does, rounded to 8 bits.
uint32_t raster_blend(uint32_t dst, uint32_t src);

// The expected picture: painted shape by shape, each blended at once, with
// the pixels the comparison leaves alone (edges, feathered fringes, text).
class RefPicture {
 public:
  RefPicture(int w, int h, uint32_t background = 0xFF000000u);

  struct Pt {
    float x, y;
  };
  // A convex polygon holding the pixel centres inside it, coloured `top` at
  // y_top and `bottom` at y_bottom, linearly between (clamped outside).
  void polygon(const std::vector<Pt>& pts, uint32_t top, uint32_t bottom, float y_top, float y_bottom);
  void polygon(const std::vector<Pt>& pts, uint32_t colour) { polygon(pts, colour, colour, 0, 1); }
  // Corners (x0, y0)-(x1, y1), the gradient from the top edge to the bottom.
  void rect(float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom);
  void circle(float cx, float cy, float r, uint32_t colour);
  // A line of `width` as the rectangle around it.
  void line(float x0, float y0, float x1, float y1, float width, uint32_t colour);
  // Leaves the pixels within `band` of the polygon's edges (or of the circle) unjudged.
  void edge_band(const std::vector<Pt>& pts, float band);
  void circle_band(float cx, float cy, float r, float band);
  void skip_box(float x0, float y0, float x1, float y1);
  // One pixel painted and judged, for expectations worked out pixel by pixel.
  void set(int x, int y, uint32_t colour);

  const RasterFrame& frame() const { return img; }
  bool judged(int x, int y) const { return care[size_t(y) * size_t(img.w) + size_t(x)] != 0; }
  size_t judged_count() const;

 private:
  RasterFrame img;
  std::vector<uint8_t> care;
};

// The judged pixels whose red, green or blue differ by more than `tolerance`.
struct RasterDiff {
  size_t judged = 0, differing = 0;
  int first_x = -1, first_y = -1;
  uint32_t got = 0, want = 0;
};
RasterDiff raster_compare(const RasterFrame& got, const RefPicture& want, int tolerance);

// Writes the frame as an opaque PNG; false where the build has no PNG writer.
bool raster_write_png(const std::string& path, const RasterFrame& frame);
// The comparison as a picture: the drawn frame dimmed, unjudged pixels grey,
// differing ones magenta.
RasterFrame raster_diff_picture(const RasterFrame& got, const RefPicture& want, int tolerance);
// The folder the picture tests write into (made when missing).
std::string raster_picture_dir();
