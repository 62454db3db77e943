// The overlay drawer on the recording device: the triangles of every item
// kind, the vertex chunking, the atlas upload; and the atlas's packing, ink
// analysis, glyph lookups and text measure over the fixed stand-in font.
//
// The stand-in font: space 38 wide, "il.,:;'!|`" 34, capitals 96, digits 84,
// most lower case 80; capitals and digits inked from row 48 to 140, 'x' from
// 76; 4-pixel side bearings. So m0 = m2 = 48, m1 = m4 = 140, m3 = 76, and a
// text of cap height `size` scales cells by size / 92.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/hud_font.h"
#include "render/hud_overlay.h"
#include "tests/render/recording_device.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr double kPi = 3.14159265358979323846;

struct Px {
  float x, y;
};

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dev.program_ok = true;
    ASSERT_TRUE(ov.init(&dev, 0));
  }

  // Every vertex drawn, in pixels.
  std::vector<OvVtx> drawn() {
    std::vector<OvVtx> all;
    for (auto& d : dev.overlay_draws) all.insert(all.end(), d.verts.begin(), d.verts.end());
    return all;
  }
  std::vector<OvVtx> draw(const std::vector<UiItem>& items) {
    dev.overlay_draws.clear();
    ov.draw_ui(&dev, items, kW, kH);
    return drawn();
  }
  static Px px(const OvVtx& v) { return {(v.x + 1) * kW / 2, (1 - v.y) * kH / 2}; }

  RecordingDevice dev;
  HudOverlay ov;
};

UiItem item(UiItem::Kind k, float x0, float y0, float x1, float y1, float size, uint32_t c1 = 0xFFFFFFFFu,
            uint32_t c2 = 0xFFFFFFFFu) {
  UiItem it;
  it.kind = k;
  it.x0 = x0, it.y0 = y0, it.x1 = x1, it.y1 = y1, it.size = size;
  it.colour = c1, it.colour2 = c2;
  return it;
}

UiItem text(const std::string& s, float x, float y, float size, int mode) {
  UiItem it = item(UiItem::kText, x, y, 0, 0, size);
  it.text = s;
  it.mode = mode;
  return it;
}

UiItem points(UiItem::Kind k, std::vector<float> p, float size, int mode = 0, float outline = 0) {
  UiItem it = item(k, 0, 0, 0, 0, size, 0xFF0000FFu, 0x000000FFu);
  it.points = std::move(p);
  it.mode = mode;
  it.outline = outline;
  return it;
}

float dist(Px a, Px b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(OverlayUninitialised, DrawsNothingMeasuresNothingHasNoGlyphs) {
  RecordingDevice dev;
  HudOverlay ov;
  ov.draw_ui(&dev, {item(UiItem::kGradientRect, 0, 0, 10, 10, 0)}, 100, 100);
  EXPECT_TRUE(dev.overlay_draws.empty());
  EXPECT_EQ(ov.font(&dev), nullptr);
  FontGlyph g;
  EXPECT_FALSE(ov.glyph('A', g));
  EXPECT_EQ(ov.text_width("abc", 20), 0.0f);
  FontMetrics m = ov.metrics();
  EXPECT_EQ(m.cap_top, 0.0f);
  EXPECT_EQ(m.x_top, 0.0f);
  EXPECT_EQ(m.baseline, 1.0f);
}

TEST(OverlayUninitialised, SetUpFailuresLeaveTheInstanceUninitialised) {
  RecordingDevice no_program;  // the device cannot make the overlay's program
  HudOverlay a;
  EXPECT_FALSE(a.init(&no_program, 0));
  EXPECT_EQ(a.impl, nullptr);

  RecordingDevice no_atlas;
  no_atlas.program_ok = true;
  no_atlas.atlas_ok = false;
  HudOverlay b;
  EXPECT_FALSE(b.init(&no_atlas, 0));
  EXPECT_EQ(b.impl, nullptr);
  EXPECT_EQ(no_atlas.atlas_size, std::make_pair(2048, 2048));

  HudOverlay c;
  EXPECT_FALSE(c.init(nullptr, 1));

  HudFont f;
  EXPECT_FALSE(hud_font_raster({}, false, f));  // no face to try
}

TEST_F(OverlayTest, AtlasUploadsOnceOnFirstUse) {
  EXPECT_TRUE(dev.atlas_uploads.empty());
  HdImage a = ov.font(&dev);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(dev.atlas_uploads.size(), 1u);
  EXPECT_EQ(dev.atlas_uploads[0].atlas, a);
  EXPECT_TRUE(dev.atlas_uploads[0].pixels);
  EXPECT_EQ(dev.atlas_uploads[0].pitch, 2048);
  ov.draw_ui(&dev, {}, kW, kH);
  EXPECT_EQ(ov.font(&dev), a);
  EXPECT_EQ(dev.atlas_uploads.size(), 1u);

  HudOverlay other;
  ASSERT_TRUE(other.init(&dev, 1));
  other.draw_ui(&dev, {}, kW, kH);  // the first draw uploads too
  EXPECT_EQ(dev.atlas_uploads.size(), 2u);
}

TEST_F(OverlayTest, GlyphLookupsAndMetrics) {
  FontGlyph g{};
  for (int c : {31, 127, 200, -1, 0}) EXPECT_FALSE(ov.glyph(c, g)) << c;

  ASSERT_TRUE(ov.glyph(' ', g));
  EXPECT_EQ(g.has_ink, 0);
  EXPECT_EQ(g.ink_left, 52.0f);
  EXPECT_EQ(g.ink_right, 52.0f + 38.0f);
  EXPECT_EQ(g.advance, 38.0f);
  EXPECT_EQ(g.width, 38.0f + 104.0f);
  EXPECT_EQ(g.height, 192.0f);
  EXPECT_EQ(g.margin, 52.0f);
  EXPECT_EQ(g.left, 0.0f);
  EXPECT_EQ(g.top, 0.0f);
  EXPECT_FLOAT_EQ(g.right, 142.0f / 2048);
  EXPECT_FLOAT_EQ(g.bottom, 192.0f / 2048);

  // '!' follows the space in the first row.
  ASSERT_TRUE(ov.glyph('!', g));
  EXPECT_FLOAT_EQ(g.left, 142.0f / 2048);
  EXPECT_FLOAT_EQ(g.right, (142.0f + 138.0f) / 2048);

  ASSERT_TRUE(ov.glyph('H', g));
  EXPECT_EQ(g.has_ink, 1);
  EXPECT_EQ(g.ink_left, 56.0f);
  EXPECT_EQ(g.ink_right, 144.0f);
  EXPECT_FLOAT_EQ(g.bottom - g.top, 192.0f / 2048);

  FontMetrics m = ov.metrics();
  EXPECT_EQ(m.cap_top, 48.0f);
  EXPECT_EQ(m.x_top, 76.0f);
  EXPECT_EQ(m.baseline, 140.0f);
}

TEST_F(OverlayTest, TextWidthScalesByCapHeight) {
  EXPECT_EQ(ov.text_width("", 30), 0.0f);
  EXPECT_FLOAT_EQ(ov.text_width("H", 92), 96.0f);
  EXPECT_FLOAT_EQ(ov.text_width("Hi 0", 46), (96 + 34 + 38 + 84) / 2.0f);
  // Bytes outside 32..126 add nothing.
  EXPECT_FLOAT_EQ(ov.text_width(std::string("H\x7f\x80\xff\t", 5), 92), 96.0f);
}

TEST_F(OverlayTest, PixelsBecomeClipSpace) {
  auto v = draw({item(UiItem::kGradientRect, 0, 0, 640, 720, 0, 0xFF0000FFu, 0xFFFF0000u)});
  ASSERT_EQ(v.size(), 6u);
  // (p1, p2, p3), (p1, p3, p4); p1 p2 top colour, p3 p4 bottom; untextured.
  const float want[6][2] = {{-1, 1}, {0, 1}, {0, -1}, {-1, 1}, {0, -1}, {-1, -1}};
  const uint32_t col[6] = {0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, want[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, want[i][1]) << i;
    EXPECT_EQ(v[i].colour, col[i]) << i;
    EXPECT_EQ(v[i].u, -1.0f);
    EXPECT_EQ(v[i].v, 0.0f);
  }
  ASSERT_EQ(dev.overlay_draws.size(), 1u);
  EXPECT_EQ(dev.overlay_draws[0].w, kW);
  EXPECT_EQ(dev.overlay_draws[0].h, kH);
  EXPECT_EQ(dev.overlay_draws[0].atlas, ov.font(&dev));
}

TEST_F(OverlayTest, RoundedRectangleClampsItsRadiusAndFollowsTheGradient) {
  // 100 x 20 with radius 30 draws with radius 10.
  auto v = draw({item(UiItem::kRoundRect, 100, 100, 200, 120, 30, 0xFF000000u, 0xFFC8C8C8u)});
  ASSERT_EQ(v.size(), 28u * 3);
  float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
  for (auto& o : v) {
    Px p = px(o);
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
  }
  EXPECT_NEAR(minx, 100, 1e-3);
  EXPECT_NEAR(maxx, 200, 1e-3);
  EXPECT_NEAR(miny, 100, 1e-3);
  EXPECT_NEAR(maxy, 120, 1e-3);
  // The fan starts at the centre and the right end of the top-right arc,
  // then goes up it: radius 10 around (190, 110).
  Px c = px(v[0]), p0 = px(v[1]), p1 = px(v[2]);
  EXPECT_NEAR(c.x, 150, 1e-3);
  EXPECT_NEAR(c.y, 110, 1e-3);
  EXPECT_NEAR(p0.x, 200, 1e-3);
  EXPECT_NEAR(p0.y, 110, 1e-3);
  EXPECT_NEAR(p1.x, 190 + 10 * std::cos(15 * kPi / 180), 1e-3);
  EXPECT_NEAR(p1.y, 110 - 10 * std::sin(15 * kPi / 180), 1e-3);
  // Centre t = 0.5: 100 per channel; the point at mid height too.
  EXPECT_EQ(v[0].colour, 0xFF646464u);
  EXPECT_EQ(v[1].colour, 0xFF646464u);
  // The top edge takes the top colour, the bottom edge the bottom colour.
  for (auto& o : v) {
    Px p = px(o);
    if (std::fabs(p.y - 100) < 1e-3) {
      EXPECT_EQ(o.colour, 0xFF000000u);
    }
    if (std::fabs(p.y - 120) < 1e-3) {
      EXPECT_EQ(o.colour, 0xFFC8C8C8u);
    }
  }
}

TEST_F(OverlayTest, RoundedRectangleWithoutHeightHasFiniteColours) {
  auto v = draw({item(UiItem::kRoundRect, 10, 50, 90, 50, 8, 0xFF102030u, 0xFF405060u)});
  ASSERT_EQ(v.size(), 84u);
  for (auto& o : v) {
    EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y));
    EXPECT_TRUE(o.colour == 0xFF102030u || o.colour == 0xFF283848u) << std::hex << o.colour;
  }
}

TEST_F(OverlayTest, DiscAndDotSegments) {
  auto disc = draw({item(UiItem::kDisc, 300, 200, 0, 0, 50, 0xFF00FF00u, 0x8000FF00u)});
  ASSERT_EQ(disc.size(), 40u * 3);
  for (size_t i = 0; i < disc.size(); i += 3) {
    EXPECT_EQ(disc[i].colour, 0xFF00FF00u);
    EXPECT_EQ(disc[i + 1].colour, 0x8000FF00u);
    EXPECT_NEAR(dist(px(disc[i + 1]), {300, 200}), 50, 1e-3);
    EXPECT_NEAR(dist(px(disc[i + 2]), {300, 200}), 50, 1e-3);
  }
  // The first rim point lies at angle 0.
  EXPECT_NEAR(px(disc[1]).x, 350, 1e-3);

  UiItem dot = item(UiItem::kDot, 300, 200, 0, 0, 10, 0xFFFFFFFFu, 0x00FFFFFFu);
  EXPECT_EQ(draw({dot}).size(), 24u * 3);
  dot.outline = 4;
  auto ring = draw({dot});
  ASSERT_EQ(ring.size(), 24u * 3 + 24u * 6);
  // The ring's outer edge at radius 14 in colour2, its inner edge in colour.
  for (size_t i = 72; i < ring.size(); ++i) {
    float r = dist(px(ring[i]), {300, 200});
    if (std::fabs(r - 14) < 1e-3) {
      EXPECT_EQ(ring[i].colour, 0x00FFFFFFu);
    } else {
      EXPECT_NEAR(r, 10, 1e-3);
      EXPECT_EQ(ring[i].colour, 0xFFFFFFFFu);
    }
  }
}

TEST_F(OverlayTest, LinesHaveTheirWidthAcrossAndDegenerateOnesDrawNothing) {
  auto v = draw({item(UiItem::kLine, 10, 50, 110, 50, 10, 0xFF123456u, 0)});
  ASSERT_EQ(v.size(), 6u);
  const Px want[6] = {{10, 55}, {110, 55}, {110, 45}, {10, 55}, {110, 45}, {10, 45}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(px(v[i]).x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(px(v[i]).y, want[i].y, 1e-3) << i;
    EXPECT_EQ(v[i].colour, 0xFF123456u);
  }
  EXPECT_TRUE(draw({item(UiItem::kLine, 10, 50, 10, 50, 10)}).empty());
}

TEST_F(OverlayTest, DegenerateItemsDrawNothing) {
  std::vector<UiItem> none = {
      item(UiItem::Kind(8), 0, 0, 100, 100, 5),
      item(UiItem::Kind(255), 0, 0, 100, 100, 5),
      points(UiItem::kQuad, {0, 0, 10, 0, 10, 10}, 0),   // 6 floats
      points(UiItem::kStroke, {5, 5}, 4),                // one point
      points(UiItem::kStroke, {5, 5, 6}, 4),             // one and a half
      text(std::string("\x01\x1f\x7f\xc8", 4), 100, 100, 20, -1),
      text("   ", 100, 100, 20, -1),
  };
  EXPECT_TRUE(draw(none).empty());
  EXPECT_TRUE(dev.overlay_draws.empty());  // an empty list submits nothing
}

TEST_F(OverlayTest, QuadWithFeatheredEdgesPointingOutwards) {
  EXPECT_EQ(draw({points(UiItem::kQuad, {10, 10, 20, 10, 20, 20, 10, 20}, 0)}).size(), 6u);
  auto v = draw({points(UiItem::kQuad, {10, 10, 20, 10, 20, 20, 10, 20}, 0, 0, 2)});
  ASSERT_EQ(v.size(), 6u + 4 * 6);
  // Edge 1 -> 2 along the top: its fringe goes up to y = 8; corners 1 and 2 in
  // colour, the outer corners the same colour with alpha 0.
  const Px want[6] = {{10, 10}, {20, 10}, {20, 8}, {10, 10}, {20, 8}, {10, 8}};
  const uint32_t col[6] = {0xFF0000FFu, 0xFF0000FFu, 0x000000FFu, 0xFF0000FFu, 0x000000FFu, 0x000000FFu};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(px(v[6 + i]).x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(px(v[6 + i]).y, want[i].y, 1e-3) << i;
    EXPECT_EQ(v[6 + i].colour, col[i]) << i;
  }
  // Every fringe vertex lies on or outside the square.
  for (size_t i = 6; i < v.size(); ++i) {
    Px p = px(v[i]);
    bool inside = p.x > 10 + 1e-3 && p.x < 20 - 1e-3 && p.y > 10 + 1e-3 && p.y < 20 - 1e-3;
    EXPECT_FALSE(inside) << i;
  }
  // A corner given twice leaves one edge without a fringe.
  EXPECT_EQ(draw({points(UiItem::kQuad, {10, 10, 10, 10, 20, 20, 10, 20}, 0, 0, 2)}).size(), 6u + 3 * 6);
}

TEST_F(OverlayTest, StrokeSegmentsOpenAndClosed) {
  const std::vector<float> tri = {100, 100, 200, 100, 150, 180};
  EXPECT_EQ(draw({points(UiItem::kStroke, tri, 6, 0)}).size(), 2u * 6);
  EXPECT_EQ(draw({points(UiItem::kStroke, tri, 6, 1)}).size(), 3u * 6);
  EXPECT_EQ(draw({points(UiItem::kStroke, tri, 6, 1, 2)}).size(), 3u * 18);
  // A repeated point makes a zero-length segment; the stroke still draws, finitely.
  auto v = draw({points(UiItem::kStroke, {100, 100, 100, 100, 200, 100}, 6, 0)});
  ASSERT_EQ(v.size(), 12u);
  for (auto& o : v) EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y));
}

TEST_F(OverlayTest, StrokeMiterAtARightAngleAndCappedAtAHairpin) {
  // Half width 10. The corner at (100, 0) turns right by 90 degrees on screen.
  auto v = draw({points(UiItem::kStroke, {0, 0, 100, 0, 100, 100}, 20, 0)});
  ASSERT_EQ(v.size(), 12u);
  // The first segment's quad: a + da h, b + db h, b - db h, ...
  Px b_plus = px(v[1]), b_minus = px(v[2]);
  EXPECT_NEAR(b_plus.x, 90, 1e-3);
  EXPECT_NEAR(b_plus.y, 10, 1e-3);
  EXPECT_NEAR(b_minus.x, 110, 1e-3);
  EXPECT_NEAR(b_minus.y, -10, 1e-3);
  EXPECT_NEAR(dist(b_minus, {100, 0}), 10 * std::sqrt(2.0f), 1e-3);
  // The open ends take their one segment's normal: the start is offset straight down.
  EXPECT_NEAR(px(v[0]).x, 0, 1e-3);
  EXPECT_NEAR(px(v[0]).y, 10, 1e-3);

  // Nearly doubling back: the miter is capped at 1 / 0.35 of the half width.
  auto h = draw({points(UiItem::kStroke, {0, 0, 100, 0, 0, 1}, 20, 0)});
  ASSERT_EQ(h.size(), 12u);
  EXPECT_NEAR(dist(px(h[1]), {100, 0}), 10 / 0.35f, 1e-2);
}

TEST_F(OverlayTest, StrokeFeatherFadesOutwards) {
  auto v = draw({points(UiItem::kStroke, {0, 50, 100, 50}, 10, 0, 3)});
  ASSERT_EQ(v.size(), 18u);
  // Band: y 45..55; feathers out to 42 and 58, colour2 outside.
  for (size_t i = 6; i < 18; ++i) {
    float y = px(v[i]).y;
    if (std::fabs(y - 55) < 1e-3 || std::fabs(y - 45) < 1e-3) {
      EXPECT_EQ(v[i].colour, 0xFF0000FFu);
    } else {
      EXPECT_TRUE(std::fabs(y - 58) < 1e-3 || std::fabs(y - 42) < 1e-3) << y;
      EXPECT_EQ(v[i].colour, 0x000000FFu);
    }
  }
}

TEST_F(OverlayTest, TextAlignsOnItsAnchor) {
  // "Hi" at cap height 46: scale 0.5, width (96 + 34) / 2 = 65.
  struct Case {
    int mode;
    float start;
  } cases[] = {{-1, 640}, {0, 640 - 32.5f}, {1, 640 - 65}, {7, 640 - 65}};
  for (const Case& c : cases) {
    auto v = draw({text("Hi", 640, 360, 46, c.mode)});
    ASSERT_EQ(v.size(), 2u * 3 * 6) << c.mode;
    // The cell's left edge lies 52 cell pixels before the pen.
    EXPECT_NEAR(px(v[0]).x, c.start - 26, 1e-3) << c.mode;
    // 'i' starts one advance of 'H' (48) later; its cell is 138 * 0.5 wide.
    EXPECT_NEAR(px(v[18]).x, c.start + 48 - 26, 1e-3) << c.mode;
    EXPECT_NEAR(px(v[19]).x, c.start + 48 - 26 + 69, 1e-3) << c.mode;
  }
}

// A builder sets only the fields its kind reads; the rest keep the item's
// defaults: opaque white in both colours, left alignment, black outline.
TEST_F(OverlayTest, AnItemLeftAloneIsWhiteAndLeftAligned) {
  UiItem t;
  EXPECT_EQ(t.kind, UiItem::kGradientRect);
  EXPECT_EQ(t.colour, 0xFFFFFFFFu);
  EXPECT_EQ(t.colour2, 0xFFFFFFFFu);
  EXPECT_EQ(t.mode, -1);
  EXPECT_EQ(t.outline_colour, 0xFF000000u);
  EXPECT_EQ(t.size, 0);
  EXPECT_EQ(t.shadow, 0);
  EXPECT_EQ(t.outline, 0);
  EXPECT_TRUE(t.text.empty() && t.points.empty());
  // Drawn as it is: "Hi" at cap height 46 starts at its anchor (the cell
  // 26 pixels before the pen), white from top to bottom.
  t.kind = UiItem::kText;
  t.x0 = 640, t.y0 = 360, t.size = 46;
  t.text = "Hi";
  auto v = draw({t});
  ASSERT_EQ(v.size(), 2u * 3 * 6);
  EXPECT_NEAR(px(v[0]).x, 640 - 26, 1e-3);
  for (const OvVtx& o : v) EXPECT_EQ(o.colour, 0xFFFFFFFFu);
  // A rectangle left alone is opaque white at both edges.
  UiItem r;
  r.x1 = 10, r.y1 = 10;
  for (const OvVtx& o : draw({r})) EXPECT_EQ(o.colour, 0xFFFFFFFFu);
}

TEST_F(OverlayTest, TextBandsAndAtlasRows) {
  UiItem t = text("H", 100, 360, 46, -1);
  t.colour = 0xFF0000FFu, t.colour2 = 0xFFFF0000u;
  auto v = draw({t});
  ASSERT_EQ(v.size(), 18u);
  // Cell top 360 - (48 + 140) / 2 * 0.5 = 313; bands end at 313 + 24, 313 + 70, 313 + 96.
  EXPECT_NEAR(px(v[0]).y, 313, 1e-3);
  EXPECT_NEAR(px(v[2]).y, 337, 1e-3);
  EXPECT_NEAR(px(v[8]).y, 383, 1e-3);
  EXPECT_NEAR(px(v[14]).y, 409, 1e-3);
  // Colours: top band colour, middle band colour -> colour2, bottom band colour2.
  EXPECT_EQ(v[0].colour, 0xFF0000FFu);
  EXPECT_EQ(v[2].colour, 0xFF0000FFu);
  EXPECT_EQ(v[6].colour, 0xFF0000FFu);
  EXPECT_EQ(v[8].colour, 0xFFFF0000u);
  EXPECT_EQ(v[14].colour, 0xFFFF0000u);
  // Texture rows of the glyph's cell: 0..48, 48..140, 140..192 of its atlas row.
  FontGlyph g;
  ASSERT_TRUE(ov.glyph('H', g));
  const float top = g.top * 2048;
  EXPECT_FLOAT_EQ(v[0].v, top / 2048);
  EXPECT_FLOAT_EQ(v[2].v, (top + 48) / 2048);
  EXPECT_FLOAT_EQ(v[8].v, (top + 140) / 2048);
  EXPECT_FLOAT_EQ(v[14].v, (top + 192) / 2048);
  EXPECT_FLOAT_EQ(v[0].u, g.left);
  EXPECT_FLOAT_EQ(v[1].u, g.right);
}

TEST_F(OverlayTest, TextShadowAndOutlinePasses) {
  UiItem t = text("A B", 100, 100, 30, -1);
  t.outline = 2;
  t.outline_colour = 0xFF112233u;
  auto v = draw({t});
  // Two visible glyphs, 12 outline copies and the face, 3 quads each.
  ASSERT_EQ(v.size(), 2u * 13 * 3 * 6);
  EXPECT_EQ(v[0].colour, 0xFF112233u);
  EXPECT_EQ(v.back().colour, 0xFFFFFFFFu);
  t.shadow = 3;
  auto s = draw({t});
  ASSERT_EQ(s.size(), 2u * 14 * 3 * 6);
  EXPECT_EQ(s[0].colour, 0xA0000000u);
  // The shadow is the face moved by 3 pixels on both axes.
  Px shadow = px(s[0]), face = px(s[s.size() - 36]);
  EXPECT_NEAR(shadow.x - face.x, 3, 1e-3);
  EXPECT_NEAR(shadow.y - face.y, 3, 1e-3);
}

TEST_F(OverlayTest, LongListsAreDrawnInChunksOfTheBufferSize) {
  // 300 discs make 36,000 vertices: one full chunk of 32,766 and the rest.
  std::vector<UiItem> many(300, item(UiItem::kDisc, 100, 100, 0, 0, 5));
  many[299].colour = 0xFF0000FFu;
  draw(many);
  ASSERT_EQ(dev.overlay_draws.size(), 2u);
  EXPECT_EQ(dev.overlay_draws[0].verts.size(), 32766u);
  EXPECT_EQ(dev.overlay_draws[1].verts.size(), 36000u - 32766u);
  EXPECT_EQ(dev.overlay_draws[1].verts[dev.overlay_draws[1].verts.size() - 3].colour, 0xFF0000FFu);
  // 32,766 / 120 is not whole; 273 discs (32,760) fit in one draw.
  draw(std::vector<UiItem>(273, many[0]));
  EXPECT_EQ(dev.overlay_draws.size(), 1u);
  // A buffer that cannot be written drops the draw without failing.
  dev.map_fails = true;
  EXPECT_TRUE(draw(many).empty());
}

TEST(OverlayAtlas, PackingRowsAndAFullAtlas) {
  int32_t w100[95], w500[95];
  for (int i = 0; i < 95; ++i) w100[i] = 100, w500[i] = 500;
  HudGlyphRec g[127] = {};
  // Cells of 204: ten to a row (2,040 of 2,048).
  EXPECT_EQ(hud_font_pack(w100, g), 95);
  EXPECT_EQ(g[32 + 9].x, 9 * 204);
  EXPECT_EQ(g[32 + 9].y, 0);
  EXPECT_EQ(g[32 + 10].x, 0);
  EXPECT_EQ(g[32 + 10].y, 192);
  EXPECT_EQ(g[126].y, 9 * 192);
  EXPECT_EQ(g[126].cell_w, 204);
  EXPECT_EQ(g[126].margin, 52);
  EXPECT_EQ(g[126].advance, 100);
  // Cells of 604: three to a row; the eleventh row would start at 1,920.
  HudGlyphRec h[127] = {};
  EXPECT_EQ(hud_font_pack(w500, h), 30);
  EXPECT_EQ(h[61].x, 2 * 604);
  EXPECT_EQ(h[61].y, 9 * 192);
  EXPECT_EQ(h[62].cell_w, 0);
  EXPECT_EQ(h[62].advance, 0);
}

TEST(OverlayAtlas, InkAnalysis) {
  HudFont f;
  int32_t w[95];
  for (int i = 0; i < 95; ++i) w[i] = 60;
  hud_font_pack(w, f.glyphs);
  f.pixels.assign(2048u * 2048u, 0);
  auto ink = [&](char c, int row, int col, uint8_t v = 255) {
    const HudGlyphRec& g = f.glyphs[int(c)];
    f.pixels[size_t(g.y + row) * 2048 + size_t(g.x + col)] = v;
  };
  EXPECT_FALSE(hud_font_analyse(f));  // digits without ink fail the build
  ink('3', 40, 60);
  ink('7', 150, 70);
  ink('0', 30, 80, 96);  // below the ink threshold of 97
  ink('H', 45, 55);
  ink('H', 139, 100, 97);
  ink('x', 80, 60);
  ASSERT_TRUE(hud_font_analyse(f));
  EXPECT_EQ(f.m[0], 40.0f);
  EXPECT_EQ(f.m[1], 151.0f);
  EXPECT_EQ(f.m[2], 45.0f);
  EXPECT_EQ(f.m[3], 80.0f);
  EXPECT_EQ(f.m[4], 140.0f);
  EXPECT_EQ(f.glyphs[int('H')].ink_left, 55);
  EXPECT_EQ(f.glyphs[int('H')].ink_right, 101);
  EXPECT_EQ(f.glyphs[int('H')].has_ink, 1);
  EXPECT_EQ(f.glyphs[int('0')].has_ink, 0);
  EXPECT_EQ(f.glyphs[int('0')].ink_left, 52);
  EXPECT_EQ(f.glyphs[int('0')].ink_right, 112);
}

TEST(OverlayAtlas, FaceListsByVariant) {
  EXPECT_STREQ(italic_faces[0], "Bahnschrift");
  EXPECT_STREQ(italic_faces[1], "Segoe UI");
  EXPECT_STREQ(italic_faces[2], "Arial");
  EXPECT_STREQ(narrow_faces[0], "Bahnschrift");
  EXPECT_STREQ(narrow_faces[1], "Arial");
}

}  // namespace
