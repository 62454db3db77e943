/*
 * Turns overlay vertices into pixels on the CPU and, separately, paints the picture those pixels
 * should match. The drawn side snaps triangles to fixed point, while the reference side computes
 * its shapes directly in float, so the two share little beyond the blending. The reference keeps a
 * mask beside its image: every pixel starts judged, the bands and boxes take out those whose value
 * depends on edge treatment, and the comparison reads only the rest. Shapes blend over what is
 * already there, so they must be added in drawing order.
 */
#include "tests/render/overlay_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "formats/image_decode.h"

namespace {

// Channels stay in float through interpolation and blending, so rounding happens once per blend,
// in to8.
struct Rgba {
  float r, g, b, a;  // 0..255
};

// Red is the lowest byte and alpha the highest: 0xFF288C3C gives r 60, g 140, b 40, a 255.
Rgba unpack(uint32_t c) {
  return {float(c & 0xFF), float((c >> 8) & 0xFF), float((c >> 16) & 0xFF), float(c >> 24)};
}

// Rounds to nearest before clamping, so an overshoot cannot spill into the neighbouring channel
// when the bytes are packed.
uint32_t to8(float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); }

// Source over destination by the source's alpha (colour); the alpha written is the source's.
uint32_t blend(uint32_t dst, Rgba s) {
  const Rgba d = unpack(dst);
  // Source 200 at alpha 128 over 100 gives 200 x 0.502 + 100 x 0.498 = 150. The destination's own
  // alpha plays no part.
  const float a = s.a / 255.0f;
  return to8(s.r * a + d.r * (1 - a)) | to8(s.g * a + d.g * (1 - a)) << 8 |
         to8(s.b * a + d.b * (1 - a)) << 16 | to8(s.a) << 24;
}

// The fraction is not clamped here; a caller that may leave 0 to 1 has to clamp it first.
Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A vertex in pixels, y down, with texture coordinates as fractions of the atlas. A negative u
// marks a vertex that uses no texture.
struct Sv {
  float x, y, u, v;
  Rgba c;
};

// Positions snapped to 1/256 of a pixel, as the device's rasteriser snaps
// them, so that an edge two triangles share gives each the exact negative of
// the other's edge function: a pixel centre on it is owned by one of them,
// never by neither (a float edge function can put it outside both).
struct Fx {
  int64_t x, y;
};
// Steps per pixel; a pixel centre is then a whole number of them, 128 past the pixel's corner.
constexpr int64_t kSub = 256;
Fx snap(const Sv& v) { return {int64_t(std::llround(double(v.x) * kSub)), int64_t(std::llround(double(v.y) * kSub))}; }

// Twice the signed area of a, b and the point, exact in integers. With y down it is positive for a
// clockwise turn: (0,0), (256,0), (0,256) gives 65536.
int64_t edge(Fx a, Fx b, int64_t px, int64_t py) { return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x); }

// With the winding made clockwise on screen (y down), the top edges run to
// the right along a row and the left edges run up.
bool top_left(Fx a, Fx b) {
  // Two triangles with the same winding run along a shared edge in opposite directions. Both
  // differences change sign, so the test holds for exactly one of them.
  const int64_t dx = b.x - a.x, dy = b.y - a.y;
  return dy < 0 || (dy == 0 && dx > 0);
}

// Far outside any frame: the snapped products stay well inside 64 bits.
constexpr float kFar = 1 << 20;

// Fills the pixels whose centres lie inside, interpolating colour and texture coordinates from the
// corners. Either winding is accepted and a triangle of no area draws nothing.
void triangle(RasterFrame& f, Sv a, Sv b, Sv c, const RasterAtlas& atlas) {
  // Written as a negated "less than" so that a NaN coordinate, which fails every comparison, is
  // rejected as well.
  for (const Sv* v : {&a, &b, &c})
    if (!(std::fabs(v->x) < kFar && std::fabs(v->y) < kFar)) return;
  Fx fa = snap(a), fb = snap(b), fc = snap(c);
  int64_t area = edge(fa, fb, fc.x, fc.y);
  if (area == 0) return;
  // The vertices and their snapped positions are swapped together, as each weight below must still
  // belong to its own corner's colour.
  if (area < 0) {
    std::swap(b, c);
    std::swap(fb, fc);
    area = -area;
  }
  // Each flag belongs to the edge opposite a corner, in the same order as the weights w0, w1 and
  // w2.
  const bool tl0 = top_left(fb, fc), tl1 = top_left(fc, fa), tl2 = top_left(fa, fb);
  // The box is rounded outwards, then cut to the frame; the edge tests decide which pixels are
  // really covered.
  const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(f.w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(f.h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int64_t px = x * kSub + kSub / 2, py = y * kSub + kSub / 2;
      const int64_t w0 = edge(fb, fc, px, py), w1 = edge(fc, fa, px, py), w2 = edge(fa, fb, px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      // A centre exactly on an edge counts only for a top or left edge, so a seam is not blended
      // twice.
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      // The three edge values add up to the area, so these shares add up to 1. The division is
      // done in double because the integers can exceed what a float holds exactly.
      const float l0 = float(double(w0) / double(area)), l1 = float(double(w1) / double(area)),
                  l2 = float(double(w2) / double(area));
      Rgba s = {a.c.r * l0 + b.c.r * l1 + c.c.r * l2, a.c.g * l0 + b.c.g * l1 + c.c.g * l2,
                a.c.b * l0 + b.c.b * l1 + c.c.b * l2, a.c.a * l0 + b.c.a * l1 + c.c.a * l2};
      const float u = a.u * l0 + b.u * l1 + c.u * l2;
      // Zero or more means textured: the atlas byte scales the alpha and leaves the colour as it
      // is. Without an atlas the coverage stays 0, so such a triangle leaves the frame's colours
      // unchanged.
      if (u >= 0) {
        float cover = 0;
        if (atlas.px && atlas.w > 0 && atlas.h > 0) {
          const float v = a.v * l0 + b.v * l1 + c.v * l2;
          // Takes the nearest texel without filtering. The clamp matters at the far edge, where u
          // = 1 in an atlas 256 wide would give column 256.
          const int tx = std::clamp(int(std::floor(u * float(atlas.w))), 0, atlas.w - 1);
          const int ty = std::clamp(int(std::floor(v * float(atlas.h))), 0, atlas.h - 1);
          cover = float(atlas.px[size_t(ty) * size_t(atlas.w) + size_t(tx)]) / 255.0f;
        }
        s.a *= cover;
      }
      uint32_t& d = f.px[size_t(y) * size_t(f.w) + size_t(x)];
      d = blend(d, s);
    }
}

// Projects the point on the line and holds the result between the ends, so past an end it is the
// distance to that end. A segment of no length is measured as the point a.
float segment_distance(RefPicture::Pt a, RefPicture::Pt b, float px, float py) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// Maps clip space to pixels with y turned over: in a 1920 x 1080 frame, (-1, 1) is the top left
// corner and (0, 0) is (960, 540). Each three vertices make a triangle; one or two left over at
// the end are ignored.
void overlay_raster(RasterFrame& frame, const OvVtx* v, int n, const RasterAtlas& atlas) {
  auto screen = [&](const OvVtx& o) {
    return Sv{(o.x + 1) * 0.5f * float(frame.w), (1 - o.y) * 0.5f * float(frame.h), o.u, o.v, unpack(o.colour)};
  };
  for (int i = 0; i + 2 < n; i += 3) triangle(frame, screen(v[i]), screen(v[i + 1]), screen(v[i + 2]), atlas);
}

// Mixes all four channels, alpha included, and rounds only at the end: 0 and 255 at 0.5 give 128.
uint32_t raster_mix(uint32_t a, uint32_t b, float t) {
  const Rgba m = mix(unpack(a), unpack(b), t);
  return to8(m.r) | to8(m.g) << 8 | to8(m.b) << 16 | to8(m.a) << 24;
}

uint32_t raster_blend(uint32_t dst, uint32_t src) { return blend(dst, unpack(src)); }

RefPicture::RefPicture(int w, int h, uint32_t background)
    : img(w, h, background), care(size_t(w) * size_t(h), 1) {}

// Fills a convex outline of either winding with a vertical gradient from y_top to y_bottom, which
// need not be the outline's own extent. Fewer than three points draw nothing. The mask is left
// alone.
void RefPicture::polygon(const std::vector<Pt>& pts, uint32_t top, uint32_t bottom, float y_top, float y_bottom) {
  if (pts.size() < 3) return;
  float minx = pts[0].x, maxx = minx, miny = pts[0].y, maxy = miny;
  for (const Pt& p : pts) {
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  }
  const Rgba ct = unpack(top), cb = unpack(bottom);
  const int x0 = std::max(0, int(std::floor(minx))), x1 = std::min(img.w - 1, int(std::ceil(maxx)));
  const int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(img.h - 1, int(std::ceil(maxy)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      int pos = 0, neg = 0;
      for (size_t i = 0; i < pts.size(); ++i) {
        const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
        if (a.x == b.x && a.y == b.y) continue;
        // Only the side matters, not the distance. A centre exactly on an edge gives zero and does
        // not speak against being inside.
        const float e = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        pos += e > 0, neg += e < 0;
      }
      // Inside a convex outline a point is on the same side of all edges, so both signs together
      // mean outside.
      if (pos && neg) continue;
      // No sign at all arises when the outline has collapsed, for instance to a single point.
      if (!pos && !neg) continue;
      const float span = y_bottom - y_top;
      // Sampled at the pixel's centre: from 100 to 200, row 150 gives 50.5 / 100 = 0.505. An empty
      // span takes the top colour.
      const float t = span != 0 ? std::clamp((py - y_top) / span, 0.0f, 1.0f) : 0.0f;
      uint32_t& d = img.px[size_t(y) * size_t(img.w) + size_t(x)];
      d = blend(d, mix(ct, cb, t));
    }
}

// The gradient runs over the outline's own height. Pixels within feather + 1 of an edge are left
// out of the judgement, so a feather of 1 skips two pixels on either side.
void RefPicture::shape(const std::vector<Pt>& pts, uint32_t top, uint32_t bottom, float feather) {
  if (pts.empty()) return;
  float y0 = pts[0].y, y1 = pts[0].y;
  for (const Pt& q : pts) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  polygon(pts, top, bottom, y0, y1);
  edge_band(pts, feather + 1);
}

// Leaves no band unjudged, so the edges count too. With whole-number coordinates no pixel centre
// falls on an edge, and the rectangle covers exactly x0 to x1 - 1.
void RefPicture::rect(float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, top, bottom, y0, y1);
}

// Draws a hard-edged disc with every pixel still judged; where the drawn rim is softened,
// circle_band has to take it out.
void RefPicture::circle(float cx, float cy, float r, uint32_t colour) {
  const Rgba c = unpack(colour);
  const int x0 = std::max(0, int(std::floor(cx - r))), x1 = std::min(img.w - 1, int(std::ceil(cx + r)));
  const int y0 = std::max(0, int(std::floor(cy - r))), y1 = std::min(img.h - 1, int(std::ceil(cy + r)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      if (dx * dx + dy * dy >= r * r) continue;
      uint32_t& d = img.px[size_t(y) * size_t(img.w) + size_t(x)];
      d = blend(d, c);
    }
}

void RefPicture::radial(float cx, float cy, float r, uint32_t centre, uint32_t rim) {
  const Rgba c0 = unpack(centre), c1 = unpack(rim);
  const int x0 = std::max(0, int(std::floor(cx - r))), x1 = std::min(img.w - 1, int(std::ceil(cx + r)));
  const int y0 = std::max(0, int(std::floor(cy - r))), y1 = std::min(img.h - 1, int(std::ceil(cy + r)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
      // Keeps the fraction d / r below 1, and with a radius of zero leaves before the division.
      if (d >= r) continue;
      uint32_t& px = img.px[size_t(y) * size_t(img.w) + size_t(x)];
      px = blend(px, mix(c0, c1, d / r));
    }
}

// Blends the three corner colours by area shares. Dividing by the signed area cancels the winding,
// so corners may come in either order.
void RefPicture::triangle(Pt a, Pt b, Pt c, uint32_t ca, uint32_t cb, uint32_t cc) {
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area == 0) return;
  const Rgba qa = unpack(ca), qb = unpack(cb), qc = unpack(cc);
  const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(img.w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(img.h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Each corner's share: the sub-triangle's area opposite it over the whole.
      const float la = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
      const float lb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
      const float lc = 1 - la - lb;
      if (la < 0 || lb < 0 || lc < 0) continue;
      const Rgba s = {qa.r * la + qb.r * lb + qc.r * lc, qa.g * la + qb.g * lb + qc.g * lc,
                      qa.b * la + qb.b * lb + qc.b * lc, qa.a * la + qb.a * lb + qc.a * lc};
      uint32_t& d = img.px[size_t(y) * size_t(img.w) + size_t(x)];
      d = blend(d, s);
    }
}

void RefPicture::line(float x0, float y0, float x1, float y1, float width, uint32_t colour) {
  const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0)) return;
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const std::vector<Pt> pts = {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
  polygon(pts, colour);
  edge_band(pts, 1);
}

// Takes every pixel whose centre is nearer than the band to an edge out of the judgement, the
// closing edge from last point to first included. The image itself is not changed.
void RefPicture::edge_band(const std::vector<Pt>& pts, float band) {
  for (size_t i = 0; i < pts.size(); ++i) {
    const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
    const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - band)));
    const int x1 = std::min(img.w - 1, int(std::ceil(std::max(a.x, b.x) + band)));
    const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - band)));
    const int y1 = std::min(img.h - 1, int(std::ceil(std::max(a.y, b.y) + band)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (segment_distance(a, b, float(x) + 0.5f, float(y) + 0.5f) < band) care[size_t(y) * size_t(img.w) + size_t(x)] = 0;
  }
}

// Unjudges a ring on both sides of the circle: radius 50 and band 2 leave out centres between 48
// and 52 from the middle.
void RefPicture::circle_band(float cx, float cy, float r, float band) {
  const int x0 = std::max(0, int(std::floor(cx - r - band))), x1 = std::min(img.w - 1, int(std::ceil(cx + r + band)));
  const int y0 = std::max(0, int(std::floor(cy - r - band))), y1 = std::min(img.h - 1, int(std::ceil(cy + r + band)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      if (std::fabs(std::sqrt(dx * dx + dy * dy) - r) < band) care[size_t(y) * size_t(img.w) + size_t(x)] = 0;
    }
}

// Rounds outwards and includes the last column and row, so an x1 of exactly 10 leaves out column
// 10 too.
void RefPicture::skip_box(float x0, float y0, float x1, float y1) {
  const int a = std::max(0, int(std::floor(x0))), b = std::min(img.w - 1, int(std::ceil(x1)));
  const int c = std::max(0, int(std::floor(y0))), d = std::min(img.h - 1, int(std::ceil(y1)));
  for (int y = c; y <= d; ++y)
    for (int x = a; x <= b; ++x) care[size_t(y) * size_t(img.w) + size_t(x)] = 0;
}

// Replaces the pixel without blending and makes it judged again, so it has to follow any band or
// box over the same place. Positions outside the image are ignored.
void RefPicture::set(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
  img.px[size_t(y) * size_t(img.w) + size_t(x)] = colour;
  care[size_t(y) * size_t(img.w) + size_t(x)] = 1;
}

size_t RefPicture::judged_count() const { return size_t(std::count(care.begin(), care.end(), 1)); }

RasterDiff raster_compare(const RasterFrame& got, const RefPicture& want, int tolerance) {
  RasterDiff d;
  const RasterFrame& w = want.frame();
  if (got.w != w.w || got.h != w.h) {
    // Frames of different size cannot be compared pixel by pixel; one difference with nothing
    // judged reports the mismatch.
    d.differing = 1;
    return d;
  }
  for (int y = 0; y < w.h; ++y)
    for (int x = 0; x < w.w; ++x) {
      if (!want.judged(x, y)) continue;
      ++d.judged;
      const uint32_t a = got.at(x, y), b = w.at(x, y);
      bool off = false;
      // Stops after the three colour bytes: alpha is not compared, as it only holds the last
      // source's. A difference equal to the tolerance still passes.
      for (int sh = 0; sh < 24; sh += 8)
        off |= std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > tolerance;
      if (!off) continue;
      // Every difference is counted, but only the first in row order is kept for the message.
      if (d.differing++ == 0) d.first_x = x, d.first_y = y, d.got = a, d.want = b;
    }
  return d;
}

RasterFrame raster_diff_picture(const RasterFrame& got, const RefPicture& want, int tolerance) {
  const RasterFrame& w = want.frame();
  RasterFrame out(w.w, w.h);
  // On a size mismatch the picture is returned with nothing marked in it.
  if (got.w != w.w || got.h != w.h) return out;
  for (int y = 0; y < w.h; ++y)
    for (int x = 0; x < w.w; ++x) {
      const uint32_t a = got.at(x, y), b = w.at(x, y);
      uint32_t& o = out.px[size_t(y) * size_t(w.w) + size_t(x)];
      if (!want.judged(x, y)) {
        // Mid grey marks the pixels left out of the judgement.
        o = 0xFF606060u;
        continue;
      }
      bool off = false;
      for (int sh = 0; sh < 24; sh += 8)
        off |= std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > tolerance;
      // Magenta marks a difference; elsewhere the drawn frame shows at a quarter of its
      // brightness. The mask drops the bits each channel shifts into the one below it, so 200
      // becomes 50.
      o = off ? 0xFFFF00FFu : 0xFF000000u | ((a >> 2) & 0x3F3F3Fu);
    }
  return out;
}

bool raster_write_png(const std::string& path, const RasterFrame& frame) {
  std::vector<uint8_t> rgba(frame.px.size() * 4);
  for (size_t i = 0; i < frame.px.size(); ++i) {
    const uint32_t c = frame.px[i];
    rgba[4 * i] = uint8_t(c), rgba[4 * i + 1] = uint8_t(c >> 8), rgba[4 * i + 2] = uint8_t(c >> 16);
    // The frame's alpha is that of the last source blended, so it is replaced to keep the PNG
    // opaque.
    rgba[4 * i + 3] = 0xFF;
  }
  return hd_write_png(path, rgba, frame.w, frame.h);
}

std::string raster_picture_dir() {
#ifdef TA_TEST_PICTURES
  std::string dir = TA_TEST_PICTURES;
#else
  std::string dir = "pictures";
#endif
  // With an error code the call does not throw, and a directory that already exists is no error. A
  // failure is not reported here.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}
