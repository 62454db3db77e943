// The overlay drawer: UiItem lists turned into coloured, optionally
// glyph-textured triangles in clip space and drawn in one batch; the glyph
// atlas's packing, ink analysis, lookups and text measure.
#include "render/hud_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/hud_font.h"
#include "runtime/log.h"

// Builds a glyph atlas once and then turns lists of shapes and text into triangles on each draw.
// Initialisation rasterises the font, packs and analyses its cells and obtains the atlas image and
// program from the device. A draw uploads the atlas if that has not happened yet, converts the
// items in list order from output pixels to clip space in one shared vertex list, and submits that
// list in chunks. The text measure applies the same scale and advances as the text drawing, so
// layouts agree with what appears.
const char* const italic_faces[3] = {"Bahnschrift", "Segoe UI", "Arial"};
const char* const narrow_faces[2] = {"Bahnschrift", "Arial"};

struct HudOverlay::Impl {
  DrawDevice* device = nullptr;
  HdImage atlas = nullptr;
  bool uploaded = false;
  // The pixels are dropped after the upload; glyph records and metrics stay for layout.
  HudFont font;  // atlas pixels, glyph table and metrics
  std::vector<OvVtx> vertices;
  float target_w = 1, target_h = 1;
  int32_t variant = 0;
};

namespace {

// 32,766 vertices of 20 bytes fill 655,320 of the vertex buffer's 655,360 bytes.
constexpr size_t kChunk = 32766;
constexpr float kPi = 3.14159265358979323846f;

// An empty list selects the built-in faces.
std::vector<std::string> test_faces;

struct P {
  float x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float k) { return {a.x * k, a.y * k}; }

// Keeps the colour and clears the top byte, so an edge fades out without changing hue.
uint32_t no_alpha(uint32_t c) { return c & 0x00FFFFFFu; }

// Channel by channel c1 * (1 - t) + c2 * t, rounded.
uint32_t mix(uint32_t c1, uint32_t c2, float t) {
  uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    float a = float((c1 >> sh) & 0xFF), b = float((c2 >> sh) & 0xFF);
    long v = std::lround(a * (1 - t) + b * t);
    out |= uint32_t(std::clamp(v, 0L, 255L)) << sh;
  }
  return out;
}

// Appends triangles for one list; everything in output pixels until vtx().
class Tess {
 public:
  Tess(HudOverlay::Impl& im) : im(im), font(im.font) {}

  void item(const UiItem& it) {
    switch (it.kind) {
      case UiItem::kGradientRect:
        quad({it.x0, it.y0}, {it.x1, it.y0}, {it.x1, it.y1}, {it.x0, it.y1}, it.colour, it.colour2);
        break;
      case UiItem::kRoundRect: round_rect(it); break;
      case UiItem::kDisc: disc(it); break;
      case UiItem::kText: text(it); break;
      case UiItem::kLine: line(it); break;
      case UiItem::kStroke: stroke(it); break;
      case UiItem::kDot: dot(it); break;
      case UiItem::kQuad: quad_item(it); break;
      default: break;
    }
  }

 private:
  // Maps pixels to clip space with y flipped: on a 1280 by 720 target (0, 0) becomes (-1, 1) and
  // (640, 360) becomes (0, 0). Shapes without a glyph carry u = -1.
  void vtx(P p, uint32_t c, float u = -1, float v = 0) {
    im.vertices.push_back({2 * p.x / im.target_w - 1, 1 - 2 * p.y / im.target_h, u, v, c});
  }
  struct Tex {
    float u0, v0, u1, v1;
  };
  // Takes the corners in order around the shape, the first two with the top colour and the last
  // two with the bottom one, and splits it along p1 to p3.
  void quad(P p1, P p2, P p3, P p4, uint32_t top, uint32_t bottom, const Tex* t = nullptr) {
    Tex n = {-1, 0, -1, 0};
    const Tex& r = t ? *t : n;
    vtx(p1, top, r.u0, r.v0), vtx(p2, top, r.u1, r.v0), vtx(p3, bottom, r.u1, r.v1);
    vtx(p1, top, r.u0, r.v0), vtx(p3, bottom, r.u1, r.v1), vtx(p4, bottom, r.u0, r.v1);
  }
  void tri(P p1, P p2, P p3, uint32_t c1, uint32_t c2, uint32_t c3) {
    vtx(p1, c1), vtx(p2, c2), vtx(p3, c3);
  }

  void round_rect(const UiItem& it) {
    // The radius is capped at half the shorter side: 100 by 20 with a size of 30 gets 10.
    float r = std::min({it.size, (it.x1 - it.x0) / 2, (it.y1 - it.y0) / 2});
    // The order of the centres matches the angles below: top right first, then anticlockwise on
    // screen, because the sine is negated for a downward y.
    const P centres[4] = {{it.x1 - r, it.y0 + r}, {it.x0 + r, it.y0 + r}, {it.x0 + r, it.y1 - r},
                          {it.x1 - r, it.y1 - r}};
    P pts[28];
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 7; ++j) {
        // Seven points per corner, 0 to 90 degrees in steps of 15. Joining the last point of one
        // corner to the first of the next forms the straight sides.
        float a = float(k * 90 + j * 15) * kPi / 180;
        pts[k * 7 + j] = centres[k] + P{std::cos(a) * r, -std::sin(a) * r};
      }
    // A rectangle without height has no gradient to follow; it takes the top colour.
    float hgt = it.y1 - it.y0;
    auto colour_at = [&](float y) {
      float t = hgt > 0 ? std::clamp((y - it.y0) / hgt, 0.0f, 1.0f) : 0.0f;
      return mix(it.colour, it.colour2, t);
    };
    P c = {(it.x0 + it.x1) / 2, (it.y0 + it.y1) / 2};
    uint32_t cc = mix(it.colour, it.colour2, 0.5f);
    // A fan from the centre, which has the halfway colour; rim points take their colour from their
    // height.
    for (int i = 0; i < 28; ++i) {
      P a = pts[i], b = pts[(i + 1) % 28];
      tri(c, a, b, cc, colour_at(a.y), colour_at(b.y));
    }
  }

  void disc(const UiItem& it) {
    P c = {it.x0, it.y0};
    for (int i = 1; i <= 40; ++i) {
      float a0 = float(i - 1) * 2 * kPi / 40, a1 = float(i) * 2 * kPi / 40;
      tri(c, c + P{std::cos(a0) * it.size, std::sin(a0) * it.size},
          c + P{std::cos(a1) * it.size, std::sin(a1) * it.size}, it.colour, it.colour2, it.colour2);
    }
  }

  void line(const UiItem& it) {
    P d = {it.x1 - it.x0, it.y1 - it.y0};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(len > 0)) return;
    // The perpendicular scaled to half the line width, so a size of 4 offsets each side by 2.
    P n = P{-d.y, d.x} * (it.size / 2 / len);
    P p0 = {it.x0, it.y0}, p1 = {it.x1, it.y1};
    quad(p0 + n, p1 + n, p1 - n, p0 - n, it.colour, it.colour);
  }

  void dot(const UiItem& it) {
    P c = {it.x0, it.y0};
    auto at = [&](int j, float r) {
      float a = float(j) * 2 * kPi / 24;
      return c + P{std::cos(a) * r, std::sin(a) * r};
    };
    for (int j = 1; j <= 24; ++j) tri(c, at(j - 1, it.size), at(j, it.size), it.colour, it.colour, it.colour);
    if (it.outline > 0) {
      float ro = it.size + it.outline;
      for (int j = 1; j <= 24; ++j)
        quad(at(j - 1, it.size), at(j, it.size), at(j, ro), at(j - 1, ro), it.colour, it.colour2);
    }
  }

  void quad_item(const UiItem& it) {
    // Four corners need eight numbers; a shorter list draws nothing.
    if (it.points.size() < 8) return;
    const P p[4] = {{it.points[0], it.points[1]},
                    {it.points[2], it.points[3]},
                    {it.points[4], it.points[5]},
                    {it.points[6], it.points[7]}};
    quad(p[0], p[1], p[2], p[3], it.colour, it.colour2);
    if (!(it.outline > 0)) return;
    const uint32_t col[4] = {it.colour, it.colour, it.colour2, it.colour2};
    P centroid = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
    for (int e = 0; e < 4; ++e) {
      P a = p[e], b = p[(e + 1) % 4];
      P d = b - a;
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (!(len > 1e-4f)) continue;
      P n = P{-d.y, d.x} * (1 / len);
      // Comparing with the direction from the centroid makes the normal point outwards whichever
      // way round the corners are given.
      P mid = (a + b) * 0.5f - centroid;
      if (n.x * mid.x + n.y * mid.y < 0) n = n * -1;
      P o = n * it.outline;
      uint32_t ca = col[e], cb = col[(e + 1) % 4];
      // The fringe starts at the corner colours and fades to zero alpha over the outline width.
      tri(a, b, b + o, ca, cb, no_alpha(cb));
      tri(a, b + o, a + o, ca, no_alpha(cb), no_alpha(ca));
    }
  }

  // Gives each point one offset direction, shared by the segments on either side, so neighbouring
  // quads meet without a gap. The ends of an open stroke use the normal of their single segment.
  void stroke(const UiItem& it) {
    const size_t n = it.points.size() / 2;
    if (n < 2) return;
    const bool closed = it.mode == 1;
    auto pt = [&](size_t i) { return P{it.points[2 * i], it.points[2 * i + 1]}; };
    // The unit normal of the segment a -> b; false for a segment too short to have one.
    auto normal = [](P a, P b, P& out) {
      P d = b - a;
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (!(len > 1e-6f)) return false;
      out = P{-d.y / len, d.x / len};
      return true;
    };
    std::vector<P> dir(n, P{0, 0});
    for (size_t i = 0; i < n; ++i) {
      P nin{0, 0}, nout{0, 0};
      bool hin = false, hout = false;
      if (i > 0) hin = normal(pt(i - 1), pt(i), nin);
      else if (closed) hin = normal(pt(n - 1), pt(0), nin);
      if (i + 1 < n) hout = normal(pt(i), pt(i + 1), nout);
      else if (closed) hout = normal(pt(n - 1), pt(0), nout);
      if (hin && hout) {
        P s = nin + nout;
        float sl = std::sqrt(s.x * s.x + s.y * s.y);
        // When the path doubles back the two normals cancel and have no usable mean, so the
        // incoming one is used.
        if (sl >= 1e-4f) {
          P u = s * (1 / sl);
          // The cosine of half the turn. Dividing by it keeps the width constant through the bend:
          // a right angle gives 0.707 and an offset 1.41 times as long.
          float cosv = u.x * nin.x + u.y * nin.y;
          dir[i] = u * (1 / std::max(cosv, 0.35f));  // a miter capped at 1 / 0.35 of the half width
        } else {
          dir[i] = nin;
        }
      } else if (hin) {
        dir[i] = nin;
      } else if (hout) {
        dir[i] = nout;
      }
    }
    const float h = it.size / 2;
    // A closed stroke has one more segment, from the last point back to the first.
    const size_t segs = closed ? n : n - 1;
    for (size_t k = 0; k < segs; ++k) {
      size_t ia = k, ib = (k + 1) % n;
      P a = pt(ia), b = pt(ib), da = dir[ia], db = dir[ib];
      quad(a + da * h, b + db * h, b - db * h, a - da * h, it.colour, it.colour);
      if (it.outline > 0) {
        float ho = h + it.outline;
        quad(a + da * h, b + db * h, b + db * ho, a + da * ho, it.colour, it.colour2);
        quad(a - da * h, b - db * h, b - db * ho, a - da * ho, it.colour, it.colour2);
      }
    }
  }

  // Size is the height of a capital in output pixels: capitals from row 48 to 140 and a size of 46
  // give 0.5. If 'H' has no ink the digit height is used, which hud_font_analyse has required to
  // be positive.
  float scale(float size) const {
    const float* m = font.m;
    return m[4] - m[2] > 1 ? size / (m[4] - m[2]) : size / (m[1] - m[0]);
  }

  void text(const UiItem& it) {
    const float f = scale(it.size);
    float width = 0;
    for (unsigned char c : it.text)
      if (c >= 32 && c <= 126) width += float(font.glyphs[c].advance) * f;
    // A negative mode starts at x0, zero centres on it and a positive one ends there.
    float x = it.mode < 0 ? it.x0 : it.mode == 0 ? it.x0 - width / 2 : it.x0 - width;
    // y0 is the middle between capital top and baseline; this converts it to the top of the cell.
    // With rows 48 and 140 at scale 0.5 the cell starts 47 pixels above y0.
    float top = it.y0 - (font.m[2] + font.m[4]) / 2 * f;
    if (it.shadow > 0 && !it.text.empty())
      run(it.text, x + it.shadow, top + it.shadow, f, 0xA0000000u, 0xA0000000u);
    if (it.outline > 0)
      for (int j = 0; j < 12; ++j) {
        // Twelve copies at 30-degree steps around the text form the outline. Shadow and outline
        // are appended before the fill, so the fill comes last.
        float a = float(j) * kPi / 6;
        run(it.text, x + std::cos(a) * it.outline, top + std::sin(a) * it.outline, f,
            it.outline_colour, it.outline_colour);
      }
    run(it.text, x, top, f, it.colour, it.colour2);
  }

  // Draws each glyph as three stacked quads so that the gradient runs only across the digit rows;
  // the part above has the plain top colour and the part below the plain bottom one.
  void run(const std::string& s, float x, float top, float f, uint32_t ct, uint32_t cb) {
    const float m0 = font.m[0], m1 = font.m[1];
    for (unsigned char c : s) {
      if (c < 32 || c > 126) continue;
      const HudGlyphRec& g = font.glyphs[c];
      if (c != ' ' && g.cell_w > 0) {
        // The cell begins a margin to the left of the pen. Neighbouring cells therefore overlap,
        // which leaves room for slanted strokes that lean out of their advance.
        float l = x - float(kCellMargin) * f, r = l + float(g.cell_w) * f;
        float u0 = float(g.x) / kAtlasSize, u1 = float(g.x + g.cell_w) / kAtlasSize;
        auto v = [&](float row) { return (float(g.y) + row) / kAtlasSize; };
        float y0 = top, ya = top + m0 * f, yb = top + m1 * f, y1 = top + float(kCellHeight) * f;
        Tex t0 = {u0, v(0), u1, v(m0)}, t1 = {u0, v(m0), u1, v(m1)}, t2 = {u0, v(m1), u1, v(kCellHeight)};
        quad({l, y0}, {r, y0}, {r, ya}, {l, ya}, ct, ct, &t0);
        quad({l, ya}, {r, ya}, {r, yb}, {l, yb}, ct, cb, &t1);
        quad({l, yb}, {r, yb}, {r, y1}, {l, y1}, cb, cb, &t2);
      }
      // Moves on even when nothing was drawn, which is what makes spaces and unplaced characters
      // take up their width.
      x += float(g.advance) * f;
    }
  }

  HudOverlay::Impl& im;
  const HudFont& font;
};

// Coverage below 97 of 255 counts as empty, so faint antialiased edges do not widen the ink.
bool cell_inked(const std::vector<uint8_t>& px, const HudGlyphRec& g, int row, int col) {
  return px[size_t(g.y + row) * kAtlasSize + size_t(g.x + col)] >= 97;
}

}  // namespace

// Fills rows from left to right: a width of 84 makes a cell of 188, and ten of those fit in 2048.
// Ten rows of 192 fit before the limit is passed; the records of characters left over are not
// touched.
int hud_font_pack(const int32_t (&widths)[95], HudGlyphRec (&glyphs)[127]) {
  int px = 0, py = 0, placed = 0;
  for (int c = 32; c <= 126; ++c) {
    int w = std::max(widths[c - 32], 0);
    if (px + w + kCellPadding > kAtlasSize) {
      px = 0;
      py += kCellHeight;
    }
    if (py > kAtlasLastRow) {
      rt_log(16, "HD HUD: font atlas full at '%c'", c);
      break;
    }
    HudGlyphRec& g = glyphs[c];
    g.x = px, g.y = py, g.cell_w = w + kCellPadding, g.margin = kCellMargin, g.advance = w;
    px += w + kCellPadding;
    ++placed;
  }
  return placed;
}

bool hud_font_analyse(HudFont& font) {
  const std::vector<uint8_t>& px = font.pixels;
  // Needs the full pixel buffer, so the analysis has to run before the upload frees it.
  if (px.size() != size_t(kAtlasSize) * kAtlasSize) return false;
  // Rows and columns of a cell that hold ink, as [first, last + 1).
  auto rows = [&](const HudGlyphRec& g, int& lo, int& hi) {
    // Widens the range it is given rather than starting afresh, which lets the ten digits build up
    // one common band. Unplaced glyphs have no width and add nothing.
    for (int y = 0; y < kCellHeight && g.cell_w > 0; ++y)
      for (int x = 0; x < g.cell_w; ++x)
        if (cell_inked(px, g, y, x)) {
          lo = std::min(lo, y), hi = std::max(hi, y + 1);
          break;
        }
  };
  int m0 = kCellHeight, m1 = 0;
  for (int c = '0'; c <= '9'; ++c) rows(font.glyphs[c], m0, m1);
  for (int c = 32; c <= 126; ++c) {
    HudGlyphRec& g = font.glyphs[c];
    int lo = kCellHeight * 8, hi = 0;
    for (int y = 0; y < kCellHeight && g.cell_w > 0; ++y)
      for (int x = 0; x < g.cell_w; ++x)
        if (cell_inked(px, g, y, x)) lo = std::min(lo, x), hi = std::max(hi, x + 1);
    g.has_ink = lo < hi;
    if (g.has_ink) {
      g.ink_left = lo, g.ink_right = hi;
    } else {
      // A glyph without ink, such as the space, reports its advance box instead.
      g.ink_left = kCellMargin, g.ink_right = kCellMargin + g.advance;
    }
  }
  int m2 = kCellHeight, m4 = 0, m3 = kCellHeight, x_hi = 0;
  // 'H' has flat ends, so its ink gives both the capital top and the baseline.
  rows(font.glyphs[int('H')], m2, m4);
  rows(font.glyphs[int('x')], m3, x_hi);
  font.m[0] = float(m0), font.m[1] = float(m1), font.m[2] = float(m2), font.m[3] = float(m3);
  font.m[4] = float(m4);
  return m0 < m1;
}

void hud_font_faces_for_tests(const std::vector<std::string>& faces) { test_faces = faces; }

// Variant 0 selects the italic list and slanted drawing; other values select the upright list.
bool hud_font_build(int variant, HudFont& out) {
  std::vector<std::string> faces = test_faces;
  if (faces.empty()) {
    if (variant == 0) faces.assign(std::begin(italic_faces), std::end(italic_faces));
    else faces.assign(std::begin(narrow_faces), std::end(narrow_faces));
  }
  return hud_font_raster(faces, variant == 0, out) && hud_font_analyse(out);
}

HudOverlay::~HudOverlay() { delete impl; }

void HudOverlay::release() {
  delete impl;
  impl = nullptr;
}

// Builds everything in a new Impl and swaps it in only at the end, so a failed call leaves an
// earlier font in use.
bool HudOverlay::init(DrawDevice* dev, int variant) {
  auto* im = new Impl();
  im->device = dev;
  im->variant = variant;
  bool ok = dev != nullptr;
  if (ok && !hud_font_build(variant, im->font)) {
    rt_log(16, "HD HUD: font atlas failed");
    ok = false;
  }
  if (ok) ok = (im->atlas = dev->overlay_atlas(kAtlasSize, kAtlasSize)) != nullptr;
  if (ok) ok = dev->overlay_program();
  if (!ok) {
    delete im;
    return false;
  }
  delete impl;  // a second init replaces the first
  impl = im;
  return true;
}

HdImage HudOverlay::font(DrawDevice* dev) {
  if (!impl) return nullptr;
  if (!impl->uploaded && dev) {
    dev->overlay_atlas_upload(impl->atlas, impl->font.pixels.data(), kAtlasSize);
    impl->uploaded = true;
    // Swapping with an empty vector gives back the 4 MB, which clear() would keep reserved.
    std::vector<uint8_t>().swap(impl->font.pixels);
  }
  return impl->atlas;
}

void HudOverlay::draw_ui(DrawDevice* dev, const std::vector<UiItem>& items, int w, int h) {
  if (!impl || !dev) return;
  font(dev);
  impl->target_w = float(w), impl->target_h = float(h);
  impl->vertices.clear();
  Tess t(*impl);
  for (const UiItem& it : items) t.item(it);
  const std::vector<OvVtx>& v = impl->vertices;
  // The chunk size is a multiple of three, 3 * 10,922, so no triangle is split between two draws.
  for (size_t at = 0; at < v.size(); at += kChunk) {
    size_t n = std::min(kChunk, v.size() - at);
    dev->overlay_draw(v.data() + at, int(n), impl->atlas, w, h);  // a failed map drops the chunk
  }
}

bool HudOverlay::glyph(int c, FontGlyph& out) const {
  if (!impl || c < 32 || c > 126) return false;
  const HudGlyphRec& g = impl->font.glyphs[c];
  const float a = kAtlasSize;
  // The four edges are fractions of the atlas, while the remaining measures are in cell pixels.
  out.left = float(g.x) / a;
  out.top = float(g.y) / a;
  out.right = float(g.x + g.cell_w) / a;
  out.bottom = float(g.y + kCellHeight) / a;
  out.width = float(g.cell_w);
  out.height = float(kCellHeight);
  out.ink_left = float(g.ink_left);
  out.ink_right = float(g.ink_right);
  out.has_ink = g.has_ink;
  out.advance = float(g.advance);
  out.margin = float(g.margin);
  return true;
}

FontMetrics HudOverlay::metrics() const {
  if (!impl) return {};
  return {impl->font.m[2], impl->font.m[3], impl->font.m[4]};
}

float HudOverlay::text_width(const std::string& s, float size) const {
  if (!impl || s.empty()) return 0;
  const float* m = impl->font.m;
  // The same factor as Tess::scale; the two must change together. Three digits of advance 84 at a
  // factor of 0.5 measure 126.
  float k = m[4] - m[2] > 1 ? size / (m[4] - m[2]) : size / (m[1] - m[0]);
  float w = 0;
  for (unsigned char c : s)
    if (c >= 32 && c <= 126) w += float(impl->font.glyphs[c].advance) * k;
  return w;
}
