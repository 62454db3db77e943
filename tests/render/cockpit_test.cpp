// The in-car overlays as item lists: the two shapes' fields, the rear
// window's and the cockpit's items against the shapes' own rules (curves
// modelled here from their definitions), the dials and the wheels over
// synthetic telemetry, and bad viewports and inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "enhance/overlay_shapes.h"
#include "enhance/race_overlays.h"
#include "tests/fakes/fakes.h"
#include "tests/render/cockpit_kit.h"

namespace {

using namespace cockpit_kit;

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Shapes

struct Fields {
  // The fields in which the shapes differ. expect_fields holds all the others to fixed values.
  UiItem::Kind kind;
  float size;
  uint32_t colour, colour2;
  int32_t mode;
  float outline;
  std::vector<float> points;
};

// Compares exactly and without tolerance, because the shapes are expected to store the numbers
// they are handed and not to compute them.
void expect_fields(const UiItem& it, const Fields& f) {
  EXPECT_EQ(it.kind, f.kind);
  EXPECT_EQ(it.x0, 0.0f);
  EXPECT_EQ(it.y0, 0.0f);
  EXPECT_EQ(it.x1, 0.0f);
  EXPECT_EQ(it.y1, 0.0f);
  EXPECT_EQ(it.size, f.size);
  EXPECT_EQ(it.colour, f.colour);
  EXPECT_EQ(it.colour2, f.colour2);
  EXPECT_EQ(it.mode, f.mode);
  EXPECT_EQ(it.shadow, 0.0f);
  EXPECT_EQ(it.outline, f.outline);
  EXPECT_EQ(it.outline_colour, 0xFF000000u);
  EXPECT_TRUE(it.text.empty());
  EXPECT_EQ(it.points, f.points);
}

TEST(OverlayShapes, EveryFieldIsSetAsTheTableSays) {
  std::vector<UiItem> items(1);  // appended after what is there
  cockpit::quad(items, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF112233u, 0x80445566u, 1.5f);
  std::vector<float> pts = {10, 20, 30, 40, 50, 60};
  cockpit::line(items, pts, 3.5f, 0xC0AABBCCu, 2.0f, false);
  cockpit::line(items, pts, 1.0f, 0xFF000001u, 0.0f, true);
  ASSERT_EQ(items.size(), 4u);
  expect_fields(items[1], {UiItem::kQuad, 0, 0xFF112233u, 0x80445566u, -1, 1.5f, {1, 2, 3, 4, 5, 6, 7, 8}});
  // A stroke's second colour is its first with the alpha cleared, 0xC0AABBCC giving 0x00AABBCC,
  // and its mode is -1 when open and 1 when closed.
  expect_fields(items[2], {UiItem::kStroke, 3.5f, 0xC0AABBCCu, 0x00AABBCCu, -1, 2.0f, pts});
  expect_fields(items[3], {UiItem::kStroke, 1.0f, 0xFF000001u, 0x00000001u, 1, 0.0f, pts});
}

TEST(OverlayShapes, AStrokesFeatherNeverKeepsTheCallersAlpha) {
  std::vector<UiItem> items;
  cockpit::line(items, {0, 0, 10, 0}, 2, 0x80FFFFFFu, 1, false);
  EXPECT_EQ(items[0].colour2, 0x00FFFFFFu);
}

TEST(OverlayShapes, ThePointsAreCopiedAndFewOfThemStillMakeAnItem) {
  std::vector<UiItem> items;
  std::vector<float> pts = {1, 2, 3, 4};
  cockpit::line(items, pts, 2, 0xFFFFFFFFu, 1, false);
  // The caller's list is changed after the call, so an item that merely referred to it would show
  // 9 here.
  pts.clear();
  pts.push_back(9);
  EXPECT_EQ(items[0].points, (std::vector<float>{1, 2, 3, 4}));
  cockpit::line(items, {5, 6}, 2, 0xFFFFFFFFu, 1, false);
  cockpit::line(items, {}, 2, 0xFFFFFFFFu, 1, true);
  // A stroke of one point or none still takes its place in the list. The index constants further
  // down rely on each step adding a fixed number of items.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].points, (std::vector<float>{5, 6}));
  EXPECT_TRUE(items[2].points.empty());
}

// ---------------------------------------------------------------------------
// Models of the overlays' curves, from their definitions

double rw_roof(double u) { return 0.215 + 0.06 * (2 * u - 1) * (2 * u - 1); }
// Positions are shares of the viewport: u runs from left to right, v from top to bottom. This edge
// lies at 0.665 in the middle and rises to 0.64 at both ends.
double rw_bottom(double u) { return 0.665 - 0.025 * (2 * u - 1) * (2 * u - 1); }
// The width of a pillar at height v: 0.155 down to v = 0.2, then narrowing evenly to 0.08 at v =
// 0.7 and constant below. At v = 0.285 it is 0.155 - 0.075 x 0.17 = 0.14225.
double rw_pillar(double v) { return v < 0.2 ? 0.155 : 0.155 - 0.075 * std::min(2 * (v - 0.2), 1.0); }

// kP is arc(0.178) rounded to eight places, which makes the second and third pieces of the roof
// line meet there.
constexpr double kP = 0.27008557, kV = 0.6744244;
double arc(double u) { return 0.305 - 0.028 * ((u - 0.58) / 0.36) * ((u - 0.58) / 0.36); }
// Straight from 0.115 at the left edge to kP - 0.012 at u = 0.085, straight again up to kP at
// 0.178 = 0.085 + 0.093, and from there along the arc.
double roof_line(double u) {
  if (u <= 0.085) return (kP - 0.012 - 0.115) * (u / 0.085) + 0.115;
  if (u <= 0.178) return (kP - 0.012) + 0.012 * ((u - 0.085) / 0.093);
  return arc(u);
}

// Takes the sign of the cross product for each edge. A point is inside a convex quad when no two
// signs differ, whichever way round the corners run. A point on an edge adds no sign there, and a
// quad collapsed to a line or a point contains nothing.
bool inside_quad(const UiItem& q, double x, double y) {
  int pos = 0, neg = 0;
  for (int i = 0; i < 4; ++i) {
    const Pt a = point(q, i), b = point(q, (i + 1) % 4);
    const double e = (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
    pos += e > 0, neg += e < 0;
  }
  return !(pos && neg) && (pos || neg);
}

// The distance to the nearest segment. A closed stroke has one segment more, from its last point
// back to its first, which the % n provides. Without any segment the result stays at 1e30, so such
// a stroke covers nothing.
double stroke_distance(const UiItem& s, double x, double y) {
  double best = 1e30;
  const size_t n = s.points.size() / 2;
  for (size_t i = 0; i + 1 < n + (s.mode == 1 ? 1 : 0); ++i) {
    const Pt a = point(s, i), b = point(s, (i + 1) % n);
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero, so its first point stands for the whole of it.
    const double t = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
  }
  return best;
}

// Whether the item paints the point: a quad inside, a stroke within its half
// width and feather (and a mitre's reach at a joint), a disc or dot within reach.
bool covers(const UiItem& it, double x, double y) {
  switch (it.kind) {
    case UiItem::kQuad: return inside_quad(it, x, y);
    // Half the width would be 0.5 of the size; 1.5 leaves room for mitred corners. The check
    // therefore errs towards calling a point painted.
    case UiItem::kStroke: return stroke_distance(it, x, y) < 1.5 * it.size + it.outline;
    case UiItem::kDisc: return std::hypot(x - it.x0, y - it.y0) < it.size;
    case UiItem::kDot: return std::hypot(x - it.x0, y - it.y0) < it.size + it.outline;
    default: return false;
  }
}

bool all_finite(const std::vector<UiItem>& items) {
  for (const UiItem& it : items) {
    if (!std::isfinite(it.x0) || !std::isfinite(it.y0) || !std::isfinite(it.size) || !std::isfinite(it.outline))
      return false;
    for (float p : it.points)
      if (!std::isfinite(p)) return false;
  }
  return true;
}

// The telemetry snapshot, the race car fake and the cycle count are global, so the state is set
// before each test and the first two are put back after it. ta_controls_exec leaves the snapshot
// invalid until telemetry() is called.
class InCarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ta_controls_exec();
    custom_race_cars_fake_race_car(false);
    g_cpu.cycles = 1000 * kFrameCycles;
  }
  void TearDown() override {
    ta_controls_exec();
    custom_race_cars_fake_race_car(false);
  }
  // Starts from an empty list, so the index constants count from 0, and sets the car kind on each
  // call, so no earlier call decides it.
  static std::vector<UiItem> rear(bool race_car, float x = 0, float y = 0, float w = 1920, float h = 1080) {
    custom_race_cars_fake_race_car(race_car);
    std::vector<UiItem> items;
    ta_rear_window_build(items, x, y, w, h);
    return items;
  }
  // Each call is one frame and not a pure query: the smoothed steering moves a fifth of the way
  // towards steer, and a race car at its shift point also advances the flash counter. Tests that
  // need the wheel at a known angle call settle_wheel first.
  static std::vector<UiItem> cockpit(bool race_car, float steer = 0, float x = 0, float y = 0, float w = 1920,
                                     float h = 1080) {
    custom_race_cars_fake_race_car(race_car);
    std::vector<UiItem> items;
    ta_cockpit_build(items, x, y, w, h, steer);
    return items;
  }
};

// ---------------------------------------------------------------------------
// Rear window: headliner 48, seal, brake light, shelf and seat 96, seal,
// pillars 2 x (24 + 1), wires 7; then the hoop's 3 strokes or the restraints'
// 2 x (17 strips + outline + 2 posts).
constexpr size_t kRwSeal = 48, kRwBrake = 49, kRwShelf = 50, kRwLowerSeal = 146, kRwPillars = 147;
constexpr size_t kRwWires = 197;  // 147 + 2 x 25
constexpr size_t kRwCommon = 204;  // 197 + 7

using RearWindowTest = InCarTest;

// 207 items with the hoop and 244 with the restraints, 2 x (17 + 1 + 2) = 40. A step that adds or
// drops an item also moves the index constants above, which the tests below read items by.
TEST_F(RearWindowTest, TheItemsAreCountedByTheirSteps) {
  EXPECT_EQ(rear(true).size(), kRwCommon + 3);
  EXPECT_EQ(rear(false).size(), kRwCommon + 40);
}

TEST_F(RearWindowTest, TheWindowsEdgesFollowRoofAndBottom) {
  const auto items = rear(false);
  // Headliner quad i ends at u = i / 48 with its lower corner at roof(u); the
  // shelf quads start from bottom(u).
  EXPECT_NEAR(point(items[23], 2).y, 0.215 * 1080, 0.01);   // roof(0.5)
  EXPECT_NEAR(point(items[0], 3).y, 0.275 * 1080, 0.01);    // roof(0)
  EXPECT_NEAR(point(items[47], 2).y, 0.275 * 1080, 0.01);   // roof(1)
  EXPECT_NEAR(point(items[kRwShelf + 2 * 23], 1).y, 0.665 * 1080, 0.01);  // bottom(0.5)
  EXPECT_NEAR(point(items[kRwShelf], 0).y, 0.64 * 1080, 0.01);            // bottom(0)
  // 49 points for 48 steps, two numbers each.
  EXPECT_EQ(items[kRwSeal].points.size(), 98u);
  for (size_t i = 0; i <= 48; ++i) {
    EXPECT_NEAR(point(items[kRwSeal], i).y, rw_roof(i / 48.0) * 1080, 0.01) << i;
    EXPECT_NEAR(point(items[kRwLowerSeal], i).y, rw_bottom(i / 48.0) * 1080, 0.01) << i;
  }
}

TEST_F(RearWindowTest, NothingButWiresHoopAndBraceCrossesTheOpening) {
  for (bool race_car : {false, true}) {
    SCOPED_TRACE(race_car);
    const auto items = rear(race_car);
    int points = 0;
    for (int gi = 1; gi < 60; ++gi)
      for (int gj = 1; gj < 40; ++gj) {
        // 59 by 39 sample points, u from 1/60 to 59/60 and v from 0.212 to 0.668. The margins
        // below drop those too near an edge, where a seal's own width reaches.
        const double u = gi / 60.0, v = 0.2 + 0.48 * gj / 40.0;
        // Strictly inside: below the upper seal, above the lower one, clear
        // of the pillars' edges, above the head restraints (from 0.62).
        if (v < rw_roof(u) + 0.008 || v > rw_bottom(u) - 0.008 || v > 0.61) continue;
        if (u < rw_pillar(v) + 0.006 || u > 1 - rw_pillar(v) - 0.006) continue;
        ++points;
        for (size_t i = 0; i < items.size(); ++i) {
          const bool wire = i >= kRwWires && i < kRwCommon;
          const bool cage = race_car && i >= kRwCommon;
          if (!wire && !cage) {
            EXPECT_FALSE(covers(items[i], u * 1920, v * 1080)) << i << " at " << u << ", " << v;
          }
        }
      }
    // Guards against an empty test: if the margins dropped nearly every sample, the loop would
    // pass without checking anything.
    EXPECT_GT(points, 500);
  }
}

TEST_F(RearWindowTest, ThePillarsNarrowAndShadeFrom14To22) {
  const auto items = rear(false);
  for (int side = 0; side < 2; ++side)
    for (int j = 0; j < 24; ++j) {
      SCOPED_TRACE(side * 100 + j);
      const UiItem& band = items[kRwPillars + 25 * side + j];
      // Integer division, as the shades are whole greys: the last band ends at 14 + 171 x 24 / 512
      // = 14 + 8 = 22. Each band's bottom shade is the next one's top, so the bands join without a
      // step.
      const uint32_t top = 14 + 171 * j / 512, bottom = 14 + 171 * (j + 1) / 512;
      EXPECT_EQ(band.colour, 0xFF000000u | top * 0x010101u);
      EXPECT_EQ(band.colour2, 0xFF000000u | bottom * 0x010101u);
      // The 24 bands cover v from 0 to 0.9. The right pillar mirrors the left, its inner edge at 1
      // minus the same width.
      const double v = 0.9 * j / 24, inner = side ? 1 - rw_pillar(v) : rw_pillar(v);
      EXPECT_NEAR(point(band, 0).x, side ? 1920 : 0, 1e-3);
      EXPECT_NEAR(point(band, 1).x, inner * 1920, 0.01);
      EXPECT_NEAR(point(band, 1).y, v * 1080, 0.01);
    }
  EXPECT_EQ(items[kRwPillars + 23].colour2, 0xFF161616u);  // 22 at the foot
  EXPECT_NEAR(point(items[kRwPillars + 23], 2).x, 0.08 * 1920, 0.01);  // 0.08 from v = 0.7 down
}

TEST_F(RearWindowTest, TheWiresStopShortOfThePillars) {
  const auto items = rear(false);
  const UiItem& low = items[kRwWires];  // i = 1, at v = 0.285, where the pillar is 0.14225 wide
  ASSERT_EQ(low.points.size(), 4u);
  // The pillar's 0.14225 plus a gap of 0.02 gives 0.16225, and the right end is its mirror image,
  // 0.83775.
  EXPECT_NEAR(low.points[0], 0.16225 * 1920, 0.01);
  EXPECT_NEAR(low.points[2], 0.83775 * 1920, 0.01);
  EXPECT_NEAR(low.points[1], 0.285 * 1080, 0.01);
  for (int i = 0; i < 7; ++i) {
    // The loop counts from 0 and the wires from 1, so they lie from v = 0.285 to 0.585 in steps of
    // 0.05.
    const double v = 0.235 + 0.05 * (i + 1);
    EXPECT_NEAR(items[kRwWires + i].points[0], (rw_pillar(v) + 0.02) * 1920, 0.01) << i;
    EXPECT_EQ(items[kRwWires + i].colour, 0x463C5078u);
  }
}

TEST_F(RearWindowTest, TheRaceCarChangesOnlyTheSeatAndTheCage) {
  const auto road = rear(false), race = rear(true);
  for (size_t i = 0; i < kRwCommon; ++i) {
    SCOPED_TRACE(i);
    // Shelf and seat quads alternate, the seat at the odd offsets. Only these may change colour
    // between the two cars, and no shared item may change its points.
    const bool seat = i >= kRwShelf && i < kRwLowerSeal && (i - kRwShelf) % 2 == 1;
    EXPECT_EQ(road[i].points, race[i].points);
    EXPECT_EQ(road[i].kind, race[i].kind);
    if (seat) {
      EXPECT_EQ(road[i].colour, 0xFF101010u);
      EXPECT_EQ(road[i].colour2, 0xFF080808u);
      EXPECT_EQ(race[i].colour, 0xFF1E1E1Eu);
      EXPECT_EQ(race[i].colour2, 0xFF121212u);
    } else {
      EXPECT_EQ(road[i].colour, race[i].colour);
      EXPECT_EQ(road[i].colour2, race[i].colour2);
    }
  }
  // The hoop's top bar at 0.268064, 0.018 of h wide.
  EXPECT_EQ(race[kRwCommon].points.size(), 8u);
  EXPECT_NEAR(race[kRwCommon].points[3], 0.268064 * 1080, 0.01);
  EXPECT_NEAR(race[kRwCommon].size, 19.44, 0.001);
  // The restraints: strips from the outline down to 0.84, the left's first at c - 0.045 - 0.03 h.
  EXPECT_NEAR(point(road[kRwCommon], 0).x, (0.31 - 0.045) * 1920 - 0.03 * 1080, 0.01);
  EXPECT_NEAR(point(road[kRwCommon], 0).y, 0.65 * 1080, 0.01);
  EXPECT_NEAR(point(road[kRwCommon], 2).y, 0.84 * 1080, 0.01);
  // Offset 8 is the middle one of the 17 strips, away from the rounded corners.
  EXPECT_NEAR(point(road[kRwCommon + 8], 1).y, 0.62 * 1080, 0.01);  // the top between the corners
}

// The feather is the height over 1080 but never below one pixel: 540 would give 0.5 and gets 1,
// while 2160 gets 2. The headliner's quads have none at any size.
TEST_F(RearWindowTest, TheFeatherIsAPixelBelow1080AndGrowsAbove) {
  struct Case {
    float h, feather;
  } cases[] = {{540, 1}, {720, 1}, {1080, 1}, {2160, 2}};
  for (const Case& c : cases) {
    const auto items = rear(true, 0, 0, c.h * 16 / 9, c.h);
    EXPECT_EQ(items[kRwSeal].outline, c.feather) << c.h;
    EXPECT_EQ(items[kRwBrake].outline, c.feather) << c.h;
    EXPECT_EQ(items[kRwCommon].outline, c.feather) << c.h;
    EXPECT_EQ(items[0].outline, 0.0f) << c.h;
  }
}

// The box is 1440 wide and starts at x = 240, so an item that forgets the offset or scales by 1920
// leaves it. Only the points are checked; a stroke's width may reach past them.
TEST_F(RearWindowTest, InAFourByThreeBoxEveryPointStaysInTheBox) {
  for (bool race_car : {false, true}) {
    const auto items = rear(race_car, 240, 0, 1440, 1080);
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t p = 0; p < items[i].points.size() / 2; ++p) {
        const Pt q = point(items[i], p);
        EXPECT_TRUE(q.x >= 240 - 1e-3 && q.x <= 1680 + 1e-3 && q.y >= -1e-3 && q.y <= 1080 + 1e-3)
            << race_car << " item " << i << " point " << p << ": " << q.x << ", " << q.y;
      }
  }
}

// ---------------------------------------------------------------------------
// Cockpit: the index of each step's first item, from the step list.
constexpr size_t kRoofQuads = 86;  // 42 steps outside the mirror, 22 inside it in pairs
constexpr size_t kRoofEdge = 86, kMirrorFrame = 88;
// Summed from the steps: 86 + 6 = 92, visor 29 makes 121, dash 134 makes 255, hood 49 makes 304,
// well 48 makes 352, and the rim makes 353.
constexpr size_t kDials = 353;  // 86 + 6 strokes, visor 25 + 2 + 1 + 1, dash 65 + 65 + 4, hood 49, well 48, rim 1
// Both dials put their ticks at offset 2, after face and bezel. With 17 ticks the tachometer's
// needle is at offset 19; with 19 the speedometer's is at 21.
constexpr size_t kTacho = kDials, kSpeedo = kDials + 21;  // face, bezel, 17 ticks, needle, hub
// The tachometer's 21 items and the speedometer's 23 bring the count to 397, and 33 + 17 + 6 more
// make 453. The housing's fan takes 48, its line is 501, and 48 items lie between that and the
// glass line.
constexpr size_t kHousingFan = 453, kHousingLine = 501, kGlassLine = 550;  // after door 33, sill 17, 6 more
constexpr size_t kWheel = 551;
constexpr size_t kRoadTopMark = kWheel + 6;
// The 16 items before the lights are 8 + 1 + 2 + 1 + 1 + 2 + 1. The ten lights follow, then six
// more items, for the racing wheel's 32.
constexpr size_t kLights = kWheel + 16;  // body 8, outline, 2 pads, rim, highlight, 2 grips, marker

using CockpitTest = InCarTest;

// The road wheel adds 7 items and the racing wheel 32. The kinds checked below show that the
// constants point at the steps they are named for, which a right total alone would not.
TEST_F(CockpitTest, TheItemsAreCountedByTheirSteps) {
  EXPECT_EQ(cockpit(false).size(), kWheel + 7);
  EXPECT_EQ(cockpit(true).size(), kWheel + 32);
  const auto items = cockpit(false);
  EXPECT_EQ(items[kTacho].kind, UiItem::kDisc);
  EXPECT_EQ(items[kSpeedo].kind, UiItem::kDisc);
  EXPECT_EQ(items[kHousingFan].kind, UiItem::kQuad);
  EXPECT_EQ(items[kHousingLine].mode, 1);
  EXPECT_EQ(items[kGlassLine].colour, 0xFF060606u);
}

TEST_F(CockpitTest, TheMirrorOpeningHoldsNoRoofQuadAndNoFill) {
  const auto items = cockpit(false);
  for (int x = 631; x < 1290; x += 7)
    for (int y = 64; y < 207; y += 3)
      for (size_t i = 0; i < items.size(); ++i) {
        // The roof quads must leave the opening entirely clear, up to its edges. The other items
        // get 3 px, because the frame's neighbours may touch its border.
        if (i < kRoofQuads) {
          EXPECT_FALSE(inside_quad(items[i], x + 0.5, y + 0.5)) << i << " at " << x << ", " << y;
        }
        // 3 px in, only the frame's own stroke reaches.
        if (i != kMirrorFrame && x > 633 && x < 1287 && y > 66 && y < 204) {
          EXPECT_FALSE(covers(items[i], x + 0.5, y + 0.5)) << i << " at " << x << ", " << y;
        }
      }
  // The quads beside the opening reach down to the roof line.
  for (size_t i = 0; i < kRoofQuads; ++i) {
    const UiItem& q = items[i];
    const double u1 = q.points[2] / 1920.0;
    // points[5] is the y of the quad's third corner. Quads that end higher than the opening's
    // lower edge, such as those above the mirror, are not held to the roof line here.
    if (q.points[5] > 207.5) {
      EXPECT_NEAR(q.points[5], roof_line(u1) * 1080, 0.02) << i;
    }
  }
}

TEST_F(CockpitTest, TheRoofLineFollowsItsThreePiecesFrom0115) {
  const auto items = cockpit(false);
  const UiItem& edge = items[kRoofEdge];
  // 97 points for 96 steps, so sample i lies at u = i / 96.
  ASSERT_EQ(edge.points.size(), 2u * 97);
  EXPECT_NEAR(edge.points[1], 0.115 * 1080, 0.01);
  // Every sample on the model, the ones either side of 0.085 and 0.178 included.
  for (size_t i = 0; i <= 96; ++i) EXPECT_NEAR(point(edge, i).y, roof_line(i / 96.0) * 1080, 0.02) << i;
  // The model's pieces meet where the roof line is said to.
  EXPECT_NEAR(roof_line(0.085), kP - 0.012, 1e-9);
  // Looser than the line above, as kP is a rounded constant and arc computes the value.
  EXPECT_NEAR(arc(0.178), kP, 1e-6);
}

// Two kinds of size behave differently. A width in k is scaled by the height over 1080 but never
// below 1, so 0.8 stays 0.8 at 540 and becomes 1.6 at 2160. A length in h always follows the
// height: 0.011 h is 11.88 at 1080 and 5.94 at 540.
TEST_F(CockpitTest, LinesInKKeepTheirWidthBelow1080AndLengthsInHShrink) {
  const auto full = cockpit(false, 0, 0, 0, 1920, 1080), half = cockpit(false, 0, 0, 0, 960, 540);
  EXPECT_FLOAT_EQ(full[kRoofEdge].size, 0.8f);
  EXPECT_FLOAT_EQ(half[kRoofEdge].size, 0.8f);
  EXPECT_FLOAT_EQ(half[kRoofEdge].outline, 1.2f);
  EXPECT_NEAR(full[kMirrorFrame].size, 11.88, 1e-4);
  EXPECT_NEAR(half[kMirrorFrame].size, 5.94, 1e-4);
  const auto big = cockpit(false, 0, 0, 0, 3840, 2160);
  EXPECT_FLOAT_EQ(big[kRoofEdge].size, 1.6f);
}

TEST_F(CockpitTest, TheMirrorGlassIsInsetByTheSamePixelsOnBothAxes) {
  for (float w : {1920.0f, 1440.0f}) {
    SCOPED_TRACE(w);
    const auto items = cockpit(false, 0, 0, 0, w, 1080);
    const UiItem &housing = items[kHousingLine], &glass = items[kGlassLine];
    ASSERT_EQ(housing.points.size(), 96u);
    // The inset is a share of the height on both axes, 11.88 px, so it does not shrink sideways
    // when the viewport is 1440 wide.
    const double inset = 0.011 * 1080;
    // The outline has 48 points, 7.5 degrees apart, starting at the right. As y grows downwards,
    // point 12 is the bottom, 24 the left and 36 the top; point 6 is the one at 45 degrees.
    EXPECT_NEAR(point(housing, 0).x - point(glass, 0).x, inset, 1e-3);    // right, theta 0
    EXPECT_NEAR(point(housing, 12).y - point(glass, 12).y, inset, 1e-3);  // bottom
    EXPECT_NEAR(point(glass, 24).x - point(housing, 24).x, inset, 1e-3);  // left
    EXPECT_NEAR(point(glass, 36).y - point(housing, 36).y, inset, 1e-3);  // top
    EXPECT_NEAR(point(housing, 0).x, (0.072 + 0.064) * w, 1e-3);
    // At 45 degrees the rounded square bulges out: e(z) = z^0.625.
    const double e = std::pow(std::sqrt(0.5), 0.625);
    EXPECT_NEAR(point(housing, 6).x, (0.072 + 0.064 * e) * w, 2e-3);
    EXPECT_NEAR(point(glass, 6).y, (0.676 + (0.054 - 0.011) * e) * 1080, 2e-3);
  }
}

// The fan's triangles shade from top to bottom colour by their height.
TEST_F(CockpitTest, TheDoorMirrorFansShadeByHeight) {
  const auto items = cockpit(false);
  const double cy = 0.676 * 1080, half = 0.054 * 1080;
  for (size_t i = 0; i < 48; ++i) {
    const UiItem& t = items[kHousingFan + i];
    // The mean height of the third and fourth corners decides the shade of the whole triangle, so
    // each one has a single flat colour.
    const double mid = (t.points[5] + t.points[7]) / 2;
    const double s = std::clamp((mid - (cy - half)) / (2 * half), 0.0, 1.0);
    // From grey 24 at the housing's top to 10 at its bottom; halfway down it is 24 - 14 x 0.5 =
    // 17.
    const uint32_t g = uint32_t(std::lround(0x18 + (0x0A - 0x18) * s));
    EXPECT_EQ(t.colour, 0xFF000000u | g * 0x010101u) << i;
    EXPECT_EQ(t.colour2, t.colour) << i;
  }
}

// ---------------------------------------------------------------------------
// Dials

constexpr double kStart = 2.356194, kSweep = 4.712389;

// Centre and radius in pixels.
struct Dial {
  double cx, cy, r;
};
// Holds for a 1920 by 1080 picture only: the centre is near (862.9, 796.0).
Dial tacho() { return {960 - 1.45 * 0.062 * 1080, 0.737 * 1080, 54}; }

// Tick i stands for i / 16 of the scale, so 6000 of 8000 is tick 12. A limit of 0 gives a scale of
// 8000, which puts 4000 at tick 8. Without a shift point the red starts at tick 14 whether the
// limit is 0 or 10000. The speedometer's ticks never turn red.
TEST_F(CockpitTest, TheTachometersRedZoneStartsAtTheShiftPoint) {
  struct Case {
    int16_t shift, limit;
    int first_red;
  } cases[] = {{7000, 8000, 14}, {0, 0, 14}, {6000, 8000, 12}, {0, 10000, 14}, {4000, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_red);
    telemetry(0, 0, c.shift, c.limit);
    const auto items = cockpit(false);
    for (int i = 0; i <= 16; ++i)
      EXPECT_EQ(items[kTacho + 2 + i].colour, i >= c.first_red ? 0xE61E28D2u : 0xC8BEBEBEu) << i;
    for (int i = 0; i <= 18; ++i) EXPECT_EQ(items[kSpeedo + 2 + i].colour, 0xC8BEBEBEu) << i;
  }
}

TEST_F(CockpitTest, TheTicksSweepThreeQuartersOfATurn) {
  telemetry(0, 0, 7000, 8000);
  const auto items = cockpit(false);
  const Dial d = tacho();
  for (int i = 0; i <= 16; ++i) {
    const UiItem& t = items[kTacho + 2 + i];
    // The sweep starts at 135 degrees, which is the lower left with y downwards, and covers 270
    // degrees, so tick 8 points straight up. Even ticks are the long, heavy ones and start nearer
    // the centre.
    const double a = kStart + kSweep * i / 16, in = i % 2 ? 0.82 : 0.74;
    EXPECT_NEAR(t.points[0], d.cx + in * d.r * std::cos(a), 2e-3) << i;
    EXPECT_NEAR(t.points[3], d.cy + 0.9 * d.r * std::sin(a), 2e-3) << i;
    EXPECT_FLOAT_EQ(t.size, i % 2 ? 0.9f : 1.4f);
  }
}

TEST_F(CockpitTest, TheNeedlesFollowTheSnapshotAndPinAtTheEnds) {
  struct Case {
    const char* what;
    bool valid;
    int16_t speed, rpm, shift, limit;
    // 5000 of 8000 is 2.356194 + 0.625 x 4.712389 = 5.301437, and 90 is the middle of a speed
    // scale that ends at 180. The full sweep ends beyond one turn, and direction() answers in 0..2
    // pi, hence the subtraction for pinned needles.
    double tacho, speedo;  // needle angles
  } cases[] = {
      {"5000 of 8000", true, 90, 5000, 7000, 8000, 5.301437, kStart + kSweep / 2},
      {"beyond both scales", true, 200, 9000, 7000, 8000, kStart + kSweep - 2 * kPi, kStart + kSweep - 2 * kPi},
      {"the largest readouts", true, 32767, 32767, 0, 0, kStart + kSweep - 2 * kPi, kStart + kSweep - 2 * kPi},
      {"below both", true, -5, -100, 7000, 8000, kStart, kStart},
      {"no scale: 8000", true, 0, 4000, 0, 0, kStart + kSweep / 2, kStart},
      {"invalid snapshot", false, 150, 5000, 7000, 8000, kStart, kStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's snapshot. The invalid case never plants its numbers, and both
    // needles must then rest at the start in spite of the earlier readings.
    ta_controls_exec();
    if (c.valid) telemetry(c.speed, c.rpm, c.shift, c.limit);
    const auto items = cockpit(false);
    const UiItem &tn = items[kTacho + 19], &sn = items[kSpeedo + 21];
    EXPECT_EQ(tn.colour, 0xFF1C60FFu);
    EXPECT_NEAR(direction(tn), c.tacho, 1e-4);
    EXPECT_NEAR(direction(sn), c.speedo, 1e-4);
    // From just behind the centre to 0.84 of the radius.
    const Dial d = tacho();
    EXPECT_NEAR(std::hypot(tn.points[0] - d.cx, tn.points[1] - d.cy), 0.14 * d.r, 1e-3);
    EXPECT_NEAR(std::hypot(tn.points[2] - d.cx, tn.points[3] - d.cy), 0.84 * d.r, 1e-3);
  }
}

// ---------------------------------------------------------------------------
// Wheels

double road_angle(const std::vector<UiItem>& items) {
  const UiItem& mark = items[kRoadTopMark];
  // The mark's direction seen from the wheel's centre, which lies below the picture at y = 1188.
  // Straight up is -pi / 2 to atan2, so adding pi / 2 makes the resting wheel 0.
  const Pt mid = point(mark, 3);
  return std::atan2(mid.y - 1.1 * 1080, mid.x - 960) + kPi / 2;
}

TEST_F(CockpitTest, TheWheelEasesAFifthOfTheWayEachFrame) {
  settle_wheel(0);
  // Full steering is a quarter turn, 1.5708. The first frame covers 0.2 of it, and the second
  // reaches 0.2 + 0.8 x 0.2 = 0.36, that is 0.56549.
  EXPECT_NEAR(road_angle(cockpit(false, 1)), 0.31416, 1e-5);
  EXPECT_NEAR(road_angle(cockpit(false, 1)), 0.56549, 1e-5);
  settle_wheel(1);
  EXPECT_NEAR(road_angle(cockpit(false, 1)), 1.5708, 1e-5);
  // While the rear window shows instead, the wheel keeps its place.
  for (int i = 0; i < 5; ++i) rear(false);
  // Still at 1 after the five rear window frames, so this single frame towards 0 leaves 0.8.
  EXPECT_NEAR(road_angle(cockpit(false, 0)), 0.8 * 1.5708, 1e-5);
}

TEST_F(CockpitTest, AtRestTheRoadWheelsSpokesAreLevelAndItsMarkOnTop) {
  settle_wheel(0);
  const auto items = cockpit(false, 0);
  for (size_t s : {kWheel, kWheel + 1}) {
    const UiItem& spoke = items[s];
    // The side vector is vertical: both side pairs share their heights.
    EXPECT_NEAR(spoke.points[1] + spoke.points[7], 2 * 1.1 * 1080, 1e-3);
    EXPECT_NEAR(spoke.points[3] + spoke.points[5], 2 * 1.1 * 1080, 1e-3);
  }
  EXPECT_NEAR(items[kWheel].points[2], 960 - 0.96 * 0.33 * 1080, 1e-3);  // the left spoke's end
  const Pt top = point(items[kRoadTopMark], 3);
  EXPECT_NEAR(top.x, 960, 1e-3);
  // The centre at 1.1 less the radius of 0.33 leaves 0.77 of the height.
  EXPECT_NEAR(top.y, 0.77 * 1080, 1e-3);
  // Only the rim's upper part lies inside the picture.
  const UiItem& rim = items[kWheel + 3];
  ASSERT_EQ(rim.points.size(), 256u);
  int inside = 0;
  for (size_t i = 0; i < 128; ++i) inside += point(rim, i).y < 1080;
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, 64);
}

// The colours of the ten lights in drawing order. Each must be a disc of one flat colour, so
// reading the first colour is enough.
std::vector<uint32_t> lights(const std::vector<UiItem>& items) {
  std::vector<uint32_t> out;
  for (size_t j = 0; j < 10; ++j) {
    EXPECT_EQ(items[kLights + j].kind, UiItem::kDisc);
    EXPECT_EQ(items[kLights + j].colour2, items[kLights + j].colour);
    out.push_back(items[kLights + j].colour);
  }
  return out;
}

// The first four lights use G, the next three A and the last three R; O is a light that is off.
constexpr uint32_t G = 0xFF46E628u, A = 0xFF14C8FFu, R = 0xFF1E28FFu, O = 0xFF282828u;

// The fill is f = (rpm - 0.72 shift) / (0.28 shift), and light j, counted from 0, is on when f
// exceeds (j + 0.5) / 10. With a shift point of 7000, 5138 gives exactly 0.05 and lights nothing,
// 5139 lights the first, and 6500 gives 0.745, so seven. Without a shift point the limit takes its
// place; without either, nothing lights at any speed.
TEST_F(CockpitTest, TheShiftLightsFillTowardsTheShiftPoint) {
  struct Case {
    int16_t rpm, shift, limit;
    std::vector<uint32_t> want;
  } cases[] = {
      {5138, 7000, 8000, {O, O, O, O, O, O, O, O, O, O}},  // f 0.05
      {5139, 7000, 8000, {G, O, O, O, O, O, O, O, O, O}},
      {6500, 7000, 8000, {G, G, G, G, A, A, A, O, O, O}},
      {6999, 7000, 8000, {G, G, G, G, A, A, A, R, R, R}},
      {7000, 0, 8000, {G, G, G, G, A, A, O, O, O, O}},  // f (7000 - 5760) / 2240 = 0.554
      {0, 7000, 8000, {O, O, O, O, O, O, O, O, O, O}},
      {7000, 0, 0, {O, O, O, O, O, O, O, O, O, O}},
      {32767, 0, 0, {O, O, O, O, O, O, O, O, O, O}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    telemetry(0, c.rpm, c.shift, c.limit);
    EXPECT_EQ(lights(cockpit(true)), c.want);
  }
}

TEST_F(CockpitTest, AtTheShiftPointAllTenFlashThreeFramesOnThreeOff) {
  for (int16_t limit : {7000, 8000}) {
    SCOPED_TRACE(limit);
    // The first case has no shift point, so its limit of 7000 serves; the second has a shift point
    // below its limit. Reaching the shift point is enough to flash.
    telemetry(0, 7000, limit == 7000 ? 0 : 7000, limit);  // the shift point 7000 either way
    std::vector<uint32_t> seen;
    for (int f = 0; f < 18; ++f) {
      const auto l = lights(cockpit(true));
      for (uint32_t c : l) EXPECT_EQ(c, l[0]);
      seen.push_back(l[0]);
    }
    // The first frame lit after a dark one found the counter at 2 (mod 6).
    size_t on = 1;
    while (on < seen.size() && !(seen[on] == 0xFFFF783Cu && seen[on - 1] == 0xFF1E1E1Eu)) ++on;
    ASSERT_LT(on + 5, seen.size());
    for (size_t f = 0; f < 6; ++f) EXPECT_EQ(seen[on + f], f < 3 ? 0xFFFF783Cu : 0xFF1E1E1Eu) << f;
  }
}

// Twelve racing-wheel frames at the shift point from the counter's start:
// the lights flash when the counter, after its increase, over 3 is odd.
bool flash_phase_holds() {
  CarTelemetry tel{};
  tel.valid = true;
  tel.rpm = 7000, tel.rpm_shift = 7000, tel.rpm_limit = 8000;
  bool ok = true;
  // found is the counter's value before the frame. Finding 2 gives 3 / 3 = 1, odd and lit; finding
  // 5 gives 6 / 3 = 2, even and dark.
  for (int found = 0; found < 12; ++found) {
    std::vector<UiItem> items;
    cockpit::racing_wheel(items, 0, 0, 1920, 1080, 0, tel);
    const bool on = (found + 1) / 3 % 2 == 1;
    // The wheel is drawn alone here, so its first light is item 16 and not kLights.
    ok = ok && items[16].colour == (on ? 0xFFFF783Cu : 0xFF1E1E1Eu);
  }
  return ok;
}

// The flash counter is the program's from its start, so its phase is seen
// in a process of its own that has drawn nothing before: a frame that finds
// it at 2 shows 0xffff783c, one that finds it at 5 shows 0xff1e1e1e.
TEST(ShiftLightFlash, TheFlashKeepsItsPhaseFromTheCountersStart) {
  // This style runs the test program afresh for the child, so the counter is at its start there. A
  // plain fork would inherit whatever earlier tests had counted. The child's exit code carries the
  // result back.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(flash_phase_holds() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(CockpitTest, TheRacingWheelTurnsWholeAboutItsCentre) {
  settle_wheel(0.5f);
  const auto items = cockpit(true, 0.5f);
  const UiItem& marker = items[kLights - 1];  // the amber top marker, (-0.06, -0.6) to (0.06, -0.6)
  EXPECT_EQ(marker.colour, 0xFF00C4FFu);
  // Half steering is 45 degrees. The wheel's own unit u is 270 px, and the marker's ends are
  // turned about the centre at (960, 977.4), y downwards. The tolerance covers the float
  // arithmetic.
  const double a = 0.5 * 1.5708, u = 0.25 * 1080, cx = 960, cy = 0.905 * 1080;
  EXPECT_NEAR(marker.points[0], cx + u * (-0.06 * std::cos(a) + 0.6 * std::sin(a)), 1e-2);
  EXPECT_NEAR(marker.points[1], cy + u * (-0.06 * std::sin(a) - 0.6 * std::cos(a)), 1e-2);
  EXPECT_NEAR(direction(marker), a, 1e-4);
  const UiItem& rim = items[kWheel + 11];
  EXPECT_EQ(rim.points.size(), 160u);  // 80 points
  EXPECT_EQ(rim.mode, 1);
}

// ---------------------------------------------------------------------------
// Bad input

TEST_F(InCarTest, EmptyOrInvertedViewportsGetNothing) {
  // Each value is tried as a width and as a height. NaN fails every comparison, so a plain test
  // for zero or less would let it through.
  for (float w : {0.0f, -100.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_TRUE(cockpit(true, 0, 0, 0, w, 1080).empty()) << w;
    EXPECT_TRUE(cockpit(false, 0, 0, 0, 1920, w).empty()) << w;
    EXPECT_TRUE(rear(true, 0, 0, w, 1080).empty()) << w;
    EXPECT_TRUE(rear(false, 0, 0, 1920, w).empty()) << w;
  }
}

TEST_F(InCarTest, NaNSteeringAndHugeReadingsStayFinite) {
  settle_wheel(0.25f);
  // A limit of 1 below the largest shift point pushes the ratios far beyond their scales.
  telemetry(32767, 32767, 32767, 1);
  for (float steer : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
    EXPECT_TRUE(all_finite(cockpit(true, steer))) << steer;
    EXPECT_TRUE(all_finite(cockpit(false, steer))) << steer;
  }
  // A steer that is no number leaves the wheel where it was.
  settle_wheel(0.25f);
  EXPECT_NEAR(road_angle(cockpit(false, std::numeric_limits<float>::quiet_NaN())), 0.25 * 1.5708, 1e-5);
  CarTelemetry tel{};
  tel.valid = true;
  // Readings like this do not fit the car record's 16 bits, so the wheel is called directly with a
  // snapshot made by hand.
  tel.rpm = 1e9f, tel.rpm_shift = 7000, tel.rpm_limit = 8000;
  std::vector<UiItem> items;
  cockpit::racing_wheel(items, 0, 0, 1920, 1080, std::numeric_limits<float>::quiet_NaN(), tel);
  EXPECT_TRUE(all_finite(items));
  EXPECT_EQ(items.size(), 32u);
  tel.rpm = std::numeric_limits<float>::quiet_NaN();
  // The builder appends. Without the clear, item 16 would still be the previous wheel's first
  // light.
  items.clear();
  cockpit::racing_wheel(items, 0, 0, 1920, 1080, 0, tel);
  EXPECT_EQ(items[16].colour, O);  // no number: no light
}

}  // namespace
