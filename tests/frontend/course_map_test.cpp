// The course maps: the outlines' table, the stem's prefixes, the fit into the
// rectangle, the track's strokes, the runner, the start band and chevrons,
// checked against a model of the smoothing and fit written from their rules.
#include <cmath>

#include "frontend/course_map.h"
#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"

namespace {

using namespace fe_kit;

struct P {
  double x, y;
};

// The outline sampled by the uniform Catmull-Rom rule (k = ceil(distance / 2)
// in 1..24 samples a point), y negated, then fitted into the rectangle with a
// margin of 26 x scale.
std::vector<P> model(const CourseMapDef& d, double x0, double y0, double x1, double y1, double scale) {
  const int n = d.count;
  auto at = [&](int i) {
    i = (i + n) % n;
    return P{d.points[2 * i], d.points[2 * i + 1]};
  };
  auto c = [](double a, double b, double e, double f, double t) {
    return 0.5 * (2 * b + (e - a) * t + (2 * a - 5 * b + 4 * e - f) * t * t + (-a + 3 * b - 3 * e + f) * t * t * t);
  };
  std::vector<P> s;
  for (int i = 0; i < n; ++i) {
    const P a = at(i - 1), b = at(i), e = at(i + 1), f = at(i + 2);
    int k = int(std::ceil(std::hypot(e.x - b.x, e.y - b.y) / 2));
    k = k < 1 ? 1 : k > 24 ? 24 : k;
    for (int j = 0; j < k; ++j) s.push_back({c(a.x, b.x, e.x, f.x, double(j) / k), -c(a.y, b.y, e.y, f.y, double(j) / k)});
  }
  double lx = 1e9, hx = -1e9, ly = 1e9, hy = -1e9;
  for (const P& p : s) lx = std::min(lx, p.x), hx = std::max(hx, p.x), ly = std::min(ly, p.y), hy = std::max(hy, p.y);
  const double m = 26 * scale;
  const double k = std::min((x1 - x0 - 2 * m) / std::max(hx - lx, 1.0), (y1 - y0 - 2 * m) / std::max(hy - ly, 1.0));
  for (P& p : s) p = {(p.x - (lx + hx) / 2) * k + (x0 + x1) / 2, (p.y - (ly + hy) / 2) * k + (y0 + y1) / 2};
  return s;
}

const CourseMapDef& row(const char* name) {
  for (const CourseMapDef& d : kCourseMaps)
    if (std::string(d.name) == name) return d;
  throw std::runtime_error(name);
}

class CourseMapTest : public CanvasTest {
 protected:
  // The shape items of one map drawn at frame f on a 1920 x 1080 canvas.
  std::vector<UiItem> draw(const std::string& stem, uint64_t f, bool dim, bool* drawn = nullptr,
                           float x0 = 200, float y0 = 420, float x1 = 840, float y1 = 790) {
    g_cpu.cycles = f * kFrameCycles;
    ops.clear();
    FeCanvas fc(ops, 1920, 1080);
    const bool ok = fe_course_map(fc, stem, x0, y0, x1, y1, dim);
    if (drawn) *drawn = ok;
    return ops.size() == 3 ? ops[0].items : std::vector<UiItem>{};
  }
};

TEST_F(CourseMapTest, TheOutlinesHaveTheirCountsStartsAndRanges) {
  struct Row {
    const char* name;
    int count;
    float fx, fy, xl, xh, yl, yh;
  } rows[12] = {
      {"testline", 95, 413.1f, 329.6f, -609.5f, 513.0f, -287.1f, 329.6f},
      {"circuit", 219, 409.8f, 331.6f, -750.9f, 719.8f, -409.2f, 425.1f},
      {"short", 145, 409.9f, 331.7f, -498.5f, 719.9f, -88.2f, 425.1f},
      {"autumn", 160, 133.0f, 280.0f, -216.8f, 545.9f, -186.6f, 280.6f},
      {"mini", 71, 400.8f, 135.6f, 98.2f, 410.5f, -169.1f, 162.2f},
      {"test_in2", 132, 337.0f, 257.0f, -479.7f, 505.3f, -214.6f, 257.0f},
      {"mountain", 138, 50.0f, 441.1f, -610.0f, 685.3f, -227.4f, 477.3f},
      {"highway", 194, 12.5f, -0.2f, -558.3f, 748.6f, -192.6f, 381.9f},
      {"shortway", 134, 13.7f, -0.1f, -236.6f, 756.7f, -49.9f, 386.1f},
      {"outbahn", 214, -459.0f, 211.9f, -537.5f, 627.2f, -200.2f, 231.2f},
      {"end", 66, 248.9f, 142.8f, -281.0f, 288.7f, -279.8f, 296.9f},
      {"speed", 124, 802.2f, 449.7f, -1000.7f, 1183.7f, -314.1f, 449.7f},
  };
  for (int r = 0; r < 12; ++r) {
    const CourseMapDef& d = kCourseMaps[r];
    SCOPED_TRACE(d.name);
    EXPECT_STREQ(d.name, rows[r].name);
    ASSERT_EQ(d.count, rows[r].count);
    EXPECT_EQ(d.points[0], rows[r].fx);
    EXPECT_EQ(d.points[1], rows[r].fy);
    float xl = 1e9f, xh = -1e9f, yl = 1e9f, yh = -1e9f;
    for (int i = 0; i < d.count; ++i) {
      xl = std::min(xl, d.points[2 * i]), xh = std::max(xh, d.points[2 * i]);
      yl = std::min(yl, d.points[2 * i + 1]), yh = std::max(yh, d.points[2 * i + 1]);
    }
    EXPECT_EQ(xl, rows[r].xl);
    EXPECT_EQ(xh, rows[r].xh);
    EXPECT_EQ(yl, rows[r].yl);
    EXPECT_EQ(yh, rows[r].yh);
  }
  const float mini[] = {400.9f, 115.1f, 401.0f, 94.7f, 399.3f, 87.7f, 394.4f, 82.3f};
  const float end[] = {235.4f, 166.8f, 219.5f, 189.4f, 201.5f, 210.2f, 181.6f, 229.3f};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(row("mini").points[2 + i], mini[i]);
    EXPECT_EQ(row("end").points[2 + i], end[i]);
  }
}

TEST_F(CourseMapTest, DrawsTheTrackRunnerBandAndChevronsOfTheModel) {
  const std::vector<UiItem> got = draw("mini", 0, false);
  const std::vector<P> m = model(row("mini"), 200, 420, 840, 790, 1);
  const int n = int(m.size());
  // Four strokes, the runner's trail and two discs, six band quads, four chevron quads.
  ASSERT_EQ(got.size(), 17u);
  const struct {
    float size, soft;
    uint32_t colour, colour2;
  } track[4] = {{22, 14, 0x5a000000u, 0},
                {13, 1.5f, 0xf00f0b0au, 0x000f0b0au},
                {8.5f, 1.5f, 0xfff8f0ecu, 0x00f8f0ecu},
                {1.2f, 1.5f, 0x8cae9e96u, 0x00ae9e96u}};
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const UiItem& it = got[size_t(s)];
    EXPECT_EQ(it.kind, UiItem::kStroke);
    EXPECT_EQ(it.mode, 1);
    EXPECT_FLOAT_EQ(it.size, track[s].size);
    EXPECT_FLOAT_EQ(it.outline, track[s].soft);
    EXPECT_EQ(it.colour, track[s].colour);
    EXPECT_EQ(it.colour2, track[s].colour2);
    EXPECT_EQ(it.outline_colour, 0xff000000u);
    ASSERT_EQ(it.points.size(), 2 * m.size());
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(it.points[2 * size_t(i)], m[size_t(i)].x, 0.01) << i;
      EXPECT_NEAR(it.points[2 * size_t(i) + 1], m[size_t(i)].y, 0.01) << i;
    }
  }
  // Frame 0: the runner's head on the start point, its trail the min(N / 6, 90) points before.
  const UiItem& trail = got[4];
  EXPECT_EQ(trail.mode, -1);
  EXPECT_EQ(trail.colour, 0x961c70ffu);
  const int tail = std::min(n / 6, 90);
  ASSERT_EQ(trail.points.size(), 2 * size_t(tail + 1));
  EXPECT_NEAR(trail.points[0], m[size_t(n - tail)].x, 0.01);
  EXPECT_NEAR(trail.points[2 * size_t(tail)], m[0].x, 0.01);
  expect_item(got[5], disc(float(m[0].x), float(m[0].y), 10, 0xc85096ffu, 0x001c70ffu), "glow");
  expect_item(got[6], disc(float(m[0].x), float(m[0].y), 5.5f, 0xffe1f0ffu, 0xff5096ffu), "dot");
  // The band's slab: a along the direction from point N - 3 to point 3, b across it.
  const double ux0 = m[3].x - m[size_t(n - 3)].x, uy0 = m[3].y - m[size_t(n - 3)].y, ul = std::hypot(ux0, uy0);
  const double ux = ux0 / ul, uy = uy0 / ul, vx = -uy, vy = ux;
  auto at = [&](const P& p, double a, double b) { return P{p.x + a * ux + b * vx, p.y + a * uy + b * vy}; };
  const P c0 = at(m[0], -10.5, -20), c2 = at(m[0], 10.5, 20);
  EXPECT_EQ(got[7].kind, UiItem::kQuad);
  EXPECT_EQ(got[7].colour, 0xff0f0b0au);
  EXPECT_EQ(got[7].colour2, 0xff0f0b0au);
  EXPECT_NEAR(got[7].points[0], c0.x, 0.01);
  EXPECT_NEAR(got[7].points[1], c0.y, 0.01);
  EXPECT_NEAR(got[7].points[4], c2.x, 0.01);
  EXPECT_NEAR(got[7].points[5], c2.y, 0.01);
  EXPECT_EQ(got[8].colour, 0xffffffffu);
  for (int q = 9; q < 13; ++q) EXPECT_EQ(got[size_t(q)].colour, 0xff141010u);
  // Chevrons at N / 40 and N / 40 + N / 70, their tips 6 ahead.
  const int i1 = n / 40, i2 = i1 + n / 70;
  int k = 13;
  for (int i : {i1, i2}) {
    const double dx = m[size_t(i + 3)].x - m[size_t((i - 3 + n) % n)].x, dy = m[size_t(i + 3)].y - m[size_t((i - 3 + n) % n)].y;
    const double l = std::hypot(dx, dy);
    for (int arm = 0; arm < 2; ++arm, ++k) {
      const UiItem& it = got[size_t(k)];
      EXPECT_EQ(it.colour, 0xff1c70ffu);
      EXPECT_FLOAT_EQ(it.outline, 0.8f);
      EXPECT_NEAR(it.points[0], m[size_t(i)].x + 6 * dx / l, 0.01);
      EXPECT_NEAR(it.points[1], m[size_t(i)].y + 6 * dy / l, 0.01);
    }
  }
}

TEST_F(CourseMapTest, PrefixesNameTheSameOutline) {
  const std::vector<UiItem> mini = draw("mini", 77, false);
  for (const char* stem : {"arcade_mini", "2p_mini", "arcade_2p_mini"})
    expect_items(draw(stem, 77, false), mini, stem);
  expect_items(draw("arcade_2p_rev_end", 77, false), draw("rev_end", 77, false), "arcade_2p_rev_end");
  for (const char* stem : {"rev_arcade_end", "2p_arcade_end", "nosuch", "", "minis", "MINI"}) {
    bool drawn = true;
    draw(stem, 77, false, &drawn);
    EXPECT_FALSE(drawn) << stem;
    ASSERT_EQ(ops.size(), 3u) << stem;  // the canvas's first layer alone
    EXPECT_TRUE(ops[0].items.empty() && ops[1].items.empty() && ops[2].items.empty()) << stem;
  }
}

TEST_F(CourseMapTest, ReversedTurnsRunnerBandAndChevrons) {
  const std::vector<P> m = model(row("mini"), 200, 420, 840, 790, 1);
  const int n = int(m.size());
  const std::vector<UiItem> fwd = draw("mini", 100, false), rev = draw("rev_mini", 100, false);
  ASSERT_EQ(rev.size(), 17u);
  for (int s = 0; s < 4; ++s) expect_item(rev[size_t(s)], fwd[size_t(s)], "the track is the same");
  // Frame 100: head floor(N x 100 / 420), reversed (N - head) mod N, its trail running back from ahead.
  const int head = int(std::floor(n * (100.0 / 420))), rhead = (n - head) % n;
  const int tail = std::min(n / 6, 90);
  EXPECT_NEAR(fwd[5].x0, m[size_t(head)].x, 0.01);
  EXPECT_NEAR(rev[5].x0, m[size_t(rhead)].x, 0.01);
  EXPECT_NEAR(rev[5].y0, m[size_t(rhead)].y, 0.01);
  EXPECT_NEAR(rev[4].points[0], m[size_t((rhead + tail) % n)].x, 0.01);
  EXPECT_NEAR(rev[4].points[2 * size_t(tail)], m[size_t(rhead)].x, 0.01);
  // The band's corners swap ends: (a, b) reversed is (-a, -b) forwards.
  for (int q = 7; q < 13; ++q)
    for (int c = 0; c < 4; ++c) {
      const float fx = fwd[size_t(q)].points[2 * size_t(c)] - float(m[0].x);
      const float rx = rev[size_t(q)].points[2 * size_t(c)] - float(m[0].x);
      EXPECT_NEAR(rx, -fx, 0.01) << q << " " << c;
    }
  // The chevrons sit at (N - i) mod N and point backwards.
  const int i1 = (n - n / 40) % n;
  EXPECT_NEAR(rev[13].points[0] - m[size_t(i1)].x,
              -6 * (m[size_t(i1 + 3)].x - m[size_t(i1 - 3)].x) /
                  std::hypot(m[size_t(i1 + 3)].x - m[size_t(i1 - 3)].x, m[size_t(i1 + 3)].y - m[size_t(i1 - 3)].y),
              0.01);
}

TEST_F(CourseMapTest, FitsTheWiderExtentWithItsMarginCentred) {
  // A 200-wide, tall rectangle at scale 1: 200 - 2 x 26 = 148 for the x range.
  for (const CourseMapDef& d : kCourseMaps) {
    SCOPED_TRACE(d.name);
    const std::vector<UiItem> got = draw(d.name, 0, true, nullptr, 100, 0, 300, 1000);
    float lx = 1e9f, hx = -1e9f, ly = 1e9f, hy = -1e9f;
    const UiPoints& pts = got.at(0).points;
    for (size_t i = 0; i < pts.size(); i += 2)
      lx = std::min(lx, pts[i]), hx = std::max(hx, pts[i]), ly = std::min(ly, pts[i + 1]), hy = std::max(hy, pts[i + 1]);
    EXPECT_NEAR(hx - lx, 148, 0.01);
    EXPECT_NEAR((lx + hx) / 2, 200, 0.01);
    EXPECT_NEAR((ly + hy) / 2, 500, 0.01);
  }
  // At scale 2 / 3 (1280 x 720) the margin is 26 x 2 / 3.
  g_cpu.cycles = 0;
  ops.clear();
  FeCanvas fc(ops, 1280, 720);
  ASSERT_TRUE(fe_course_map(fc, "speed", 0, 0, 400, 2000, false));
  const UiPoints& pts = ops[0].items[0].points;
  float lx = 1e9f, hx = -1e9f;
  for (size_t i = 0; i < pts.size(); i += 2) lx = std::min(lx, pts[i]), hx = std::max(hx, pts[i]);
  EXPECT_NEAR(hx - lx, 400 - 2 * 26 * 2.0f / 3, 0.01);
  EXPECT_NEAR(ops[0].items[0].size, 22 * 2.0f / 3, 1e-4);
}

// A map drawn in the same box frame after frame shares one fitted outline
// between its four strokes; the outline is the model's wherever the box is,
// and again the model's for a box drawn before 40 others took its place.
TEST_F(CourseMapTest, TheFourStrokesShareOneOutlineThatEachBoxRefits) {
  const std::vector<P> m = model(row("mountain"), 200, 420, 840, 790, 1);
  auto expect_model = [&](const std::vector<UiItem>& got) {
    ASSERT_GE(got.size(), 4u);
    const UiPoints& pts = got[0].points;
    ASSERT_EQ(pts.size(), 2 * m.size());
    for (size_t i = 0; i < m.size(); i += 97) {
      EXPECT_NEAR(pts[2 * i], m[i].x, 0.01) << i;
      EXPECT_NEAR(pts[2 * i + 1], m[i].y, 0.01) << i;
    }
    for (int k = 1; k < 4; ++k) {
      EXPECT_TRUE(got[size_t(k)].points.shared()) << k;
      EXPECT_EQ(got[size_t(k)].points.data(), pts.data()) << k;  // one block, not copies
    }
  };
  const std::vector<UiItem> first = draw("mountain", 0, false);
  expect_model(first);
  for (int b = 0; b < 40; ++b) draw("mountain", 0, false, nullptr, 200 + float(b), 420, 840, 790);
  const std::vector<UiItem> again = draw("mountain", 7, true);
  expect_model(again);
  EXPECT_NE(again[0].points.data(), first[0].points.data());  // fitted anew
  expect_items(again, draw("mountain", 7, true), "the same box the next frame");
  // An item's points written are its own: the map's other strokes keep theirs.
  std::vector<UiItem> written = again;
  written[1].points[0] = -1;
  EXPECT_FALSE(written[1].points.shared());
  EXPECT_NEAR(again[1].points[0], m[0].x, 0.01);
  EXPECT_NEAR(written[2].points[0], m[0].x, 0.01);
}

TEST_F(CourseMapTest, TheRunnerLapsEvery420Frames) {
  const std::vector<P> m = model(row("end"), 200, 420, 840, 790, 1);
  const size_t n = m.size();
  const std::vector<UiItem> f0 = draw("end", 0, false), f420 = draw("end", 420, false),
                            f210 = draw("end", 210, false), f840 = draw("end", 840 + 210, false);
  expect_items(f420, f0, "frame 420 is frame 0");
  expect_items(f840, f210, "frame 1050 is frame 210");
  EXPECT_NEAR(f0[5].x0, m[0].x, 0.01);
  EXPECT_NEAR(f210[5].x0, m[n / 2].x, 0.01);
  EXPECT_NEAR(f210[5].y0, m[n / 2].y, 0.01);
}

TEST_F(CourseMapTest, DimmedHasNoRunnerAndTheDimAlphas) {
  bool drawn = false;
  const std::vector<UiItem> got = draw("testline", 300, true, &drawn);
  EXPECT_TRUE(drawn);
  ASSERT_EQ(got.size(), 14u);  // four strokes, six band quads, four chevron quads
  const uint32_t want[14] = {0x32000000u, 0x670f0b0au, 0x6ef8f0ecu, 0x3cae9e96u, 0x6e0f0b0au,
                             0x6effffffu, 0x6e141010u, 0x6e141010u, 0x6e141010u, 0x6e141010u,
                             0x6e1c70ffu, 0x6e1c70ffu, 0x6e1c70ffu, 0x6e1c70ffu};
  for (size_t i = 0; i < 14; ++i) {
    EXPECT_EQ(got[i].colour, want[i]) << i;
    EXPECT_NE(got[i].kind, UiItem::kDisc) << i;
    if (got[i].kind == UiItem::kStroke) {
      EXPECT_EQ(got[i].mode, 1) << i;
    }
  }
}

}  // namespace
