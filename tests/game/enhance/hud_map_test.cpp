// The course map and the tyre display on a synthetic section chain and
// synthetic bodies that link the map's picture, its dots and the tyre boxes
// the way the game's routines do: the outline against an independent
// Catmull-Rom model, its cache, the dots and the unlinking, the extra
// course without a map under the game's own HUD, the tyre levels, and bad
// guest input.
#include "hud_map_test.routines.h"
#include "enhance/exec_state.h"
#include "game/hooks/hud.h"
#include "enhance/ta_hud_capture.h"
#include "game/common/engine/prim_buffer.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/scene/scene_cells.h"
#include "render/render_d3d11.h"
#include "runtime/pgxp.h"
#include "tests/fakes/fakes.h"
#include "tests/game/enhance/enhance_kit.h"
#include "tests/kit/course_names_kit.h"

#include <cmath>
#include <vector>

namespace {

using namespace ta_hud;

constexpr uint32_t kPackets = 0x80160000, kEntry = 0x80140000, kTable = 0x80100000, kSections = 0x80101000;
constexpr uint32_t kSectionBytes = 0x100, kCar = 0x80120000, kEnd = 0x00ffffff;
constexpr float kScale = 6.0722232e-07f;

uint32_t section(uint32_t i) { return kSections + kSectionBytes * i; }

// A chain of sections at map points (u, v); section i's next is i + 1, the
// last's `last_next`; the table counts `count`.
void plant_chain(const std::vector<std::pair<double, double>>& pts, uint32_t last_next, uint32_t count) {
  sw(kSectionTableCell, kTable);
  sh(kTable + kStCount, count);
  sw(kTable + kStSections, section(0));
  for (uint32_t i = 0; i < pts.size(); ++i) {
    sw(section(i) + kSecPlanePoint, uint32_t(int32_t(std::lround(pts[i].first / kScale))));
    sw(section(i) + kSecPlanePoint + 8, uint32_t(int32_t(std::lround(-pts[i].second / kScale))));
    sw(section(i) + kSecNext, i + 1 < pts.size() ? section(i + 1) : last_next);
  }
}

// The uniform Catmull-Rom outline worked out on its own: segment i from
// p[i] to p[i + 1] in ceil(2 |p[i+1] - p[i]|) steps (1..16), t = k / m, the
// neighbours wrapped (closed) or clamped (open); an open one ends on its
// last point.
std::vector<double> model(const std::vector<std::pair<double, double>>& p, bool closed) {
  const int n = int(p.size());
  auto q = [&](int i) { return p[size_t(closed ? (i + n) % n : std::min(std::max(i, 0), n - 1))]; };
  std::vector<double> out;
  for (int i = 0; i < (closed ? n : n - 1); ++i) {
    const auto a = q(i - 1), b = q(i), c = q(i + 1), d = q(i + 2);
    const int m = std::min(16, std::max(1, int(std::ceil(2 * std::hypot(c.first - b.first, c.second - b.second)))));
    for (int k = 0; k < m; ++k) {
      const double t = double(k) / m;
      auto f = [t](double p0, double p1, double p2, double p3) {
        const double a0 = p1, a1 = (p2 - p0) / 2, a2 = p0 - 2.5 * p1 + 2 * p2 - p3 / 2,
                     a3 = (-p0 + 3 * p1 - 3 * p2 + p3) / 2;
        return ((a3 * t + a2) * t + a1) * t + a0;
      };
      out.push_back(f(a.first, b.first, c.first, d.first));
      out.push_back(f(a.second, b.second, c.second, d.second));
    }
  }
  if (!closed) {
    out.push_back(p.back().first);
    out.push_back(p.back().second);
  }
  return out;
}

// The map's body as the game's: the dots' quads (inner colour, then black
// outer), the map picture, its draw mode.
std::vector<uint32_t> g_linked;
bool g_with_picture = true;
uint32_t quad(uint32_t colour, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  const uint32_t p = prim_take(kPrimBuffer, 24);
  prim_link(kEntry, p, 5);
  sw(p + 4, 0x28000000 | colour);
  const int16_t xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (uint32_t v = 0; v < 4; ++v) {
    sh(p + 8 + 4 * v, uint16_t(xs[v]));
    sh(p + 10 + 4 * v, uint16_t(ys[v]));
  }
  return p;
}
uint32_t picture() {
  const uint32_t p = prim_take(kPrimBuffer, 20);
  prim_link(kEntry, p, 4);
  sw(p + 4, 0x64808080);
  return p;
}
uint32_t draw_mode() {
  const uint32_t p = prim_take(kPrimBuffer, 8);
  prim_link(kEntry, p, 1);
  sw(p + 4, 0xe1000206);
  return p;
}
void map_body(CPU*) {
  g_linked = {quad(0x0000ff, 77, 93, 78, 94), quad(0, 76, 92, 79, 95), quad(0x00ff00, 101, 63, 102, 64)};
  if (g_with_picture) g_linked.push_back(picture());
  g_linked.push_back(draw_mode());
}
void tyre_body(CPU*) {
  g_linked.clear();
  for (int w = 0; w < 4; ++w) g_linked.push_back(quad(0x00ff00, 1, 2, 3, 8));
  g_linked.push_back(picture());
  g_linked.push_back(draw_mode());
}

bool linked(uint32_t packet) {
  uint32_t n = 0;
  for (uint32_t a = lw(kEntry) & kEnd; a != kEnd && n < 100; a = lw(0x80000000 | a) & kEnd, ++n)
    if ((0x80000000 | a) == packet) return true;
  return false;
}

class HudMapTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    ta_hud_reset();
    g_ta_hud_on = true;
    g_with_picture = true;
    race_extra_course_without_map(false);
    sw(kPrimWritePtr, kPackets);
    sw(kEntry, kEnd);
  }
  void TearDown() override {
    ta_hud_reset();
    g_ta_hud_on = false;
    g_ta_hud_edges = false;
    pgxp_set_ws_active(false);
    pgxp_set_ws_scale(1.0);
    race_extra_course_without_map(false);
    EnhanceTest::TearDown();
  }
  static void map(uint32_t x = 24, uint32_t y = 100) {
    sw(kEntry, kEnd);
    g_cpu.a0() = kEntry, g_cpu.a1() = x, g_cpu.a2() = y;
    hook_hud_map(&g_cpu, map_body);
  }
  static void expect_outline(const std::vector<double>& want) {
    ASSERT_EQ(path.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(path.points[i], want[i], 2e-3) << i;
  }
};

// A closed course of n sections: n segments, the last from the last
// section back to the first.
TEST_F(HudMapTest, AClosedCourseGivesOneSegmentASection) {
  const std::vector<std::pair<double, double>> pts = {{0, 0}, {30, 0}, {30, 20}, {5, 25}, {-3, 10}};
  plant_chain(pts, section(0), 5);
  map();
  EXPECT_TRUE(path.closed);
  expect_outline(model(pts, true));
  EXPECT_EQ(path.points.size(), 2u * 5 * 16);  // every side long enough for 16 steps
}

// 0.2 map units give one step, 10 units 16; an open chain ends on its
// last raw point.
TEST_F(HudMapTest, AnOpenChainEndsOnItsLastPointAndStepsFollowTheLength) {
  const std::vector<std::pair<double, double>> pts = {{1, 1}, {1.2, 1}, {11.2, 1}, {11.2, 1.4}};
  plant_chain(pts, 0, 4);  // the last section leads nowhere
  map();
  EXPECT_FALSE(path.closed);
  const std::vector<double> want = model(pts, false);
  EXPECT_EQ(want.size(), 2u * (1 + 16 + 1 + 1));
  expect_outline(want);
  EXPECT_EQ(path.points[path.points.size() - 2], float(int32_t(std::lround(11.2 / kScale))) * kScale);
  // The first segment: its only point the first section's.
  EXPECT_NEAR(path.points[2], 1.2, 1e-4);
}

TEST_F(HudMapTest, TheChainStopsAtTheCountOrWhereItLeavesRam) {
  const std::vector<std::pair<double, double>> pts = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  plant_chain(pts, section(0), 3);  // a loop, but only three counted
  map();
  EXPECT_FALSE(path.closed);
  expect_outline(model({pts[0], pts[1], pts[2]}, false));
  ta_hud_reset();
  plant_chain(pts, 0x80200000, 4);  // the last next outside main RAM
  map();
  EXPECT_FALSE(path.closed);
  expect_outline(model(pts, false));
  // Two sections reached: no outline, no map captured, the game's drawn.
  ta_hud_reset();
  plant_chain({{0, 0}, {4, 0}}, 0x1f800000, 9);
  map();
  EXPECT_TRUE(path.points.empty());
  EXPECT_FALSE(building.map_shown);
  EXPECT_TRUE(linked(g_linked[3]));
  EXPECT_EQ(building.ranges.size(), 1u);
}

// The outline is built once a course: the same key keeps it; a new first
// x, or a new count, builds it again.
TEST_F(HudMapTest, TheOutlineIsKeptWhileTheCourseStays) {
  std::vector<std::pair<double, double>> pts = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  plant_chain(pts, section(0), 4);
  map();
  const std::vector<float> first = path.points;
  sw(section(2) + kSecPlanePoint, 12345678);  // not the key: kept
  ta_hud_commit(1);
  map();
  EXPECT_EQ(path.points, first);
  pts[0].first = 1.3;
  plant_chain(pts, section(0), 4);
  map();
  expect_outline(model(pts, true));
  sh(kTable + kStCount, 3);
  map();
  EXPECT_FALSE(path.closed);
}

// The map captured: its place 32 and 48 from the element's corner (after
// the edge shift), a dot at the centre of each coloured quad, none for the
// black ones; the picture and every quad unlinked, the draw mode kept.
TEST_F(HudMapTest, TheMapsDotsAndPlace) {
  plant_chain({{0, 0}, {4, 0}, {4, 4}}, section(0), 3);
  g_ta_hud_edges = true;
  pgxp_set_ws_active(true);
  pgxp_set_ws_scale(0.75);
  map(24, 100);
  EXPECT_TRUE(building.map_shown);
  EXPECT_TRUE(building.drawn);
  EXPECT_EQ(building.map_x, 24 - 53 + 32.0f);
  EXPECT_EQ(building.map_y, 148.0f);
  ASSERT_EQ(building.dots.size(), 2u);
  EXPECT_EQ(building.dots[0].x, 77.5f);
  EXPECT_EQ(building.dots[0].y, 93.5f);
  EXPECT_EQ(building.dots[0].colour, 0x0000ffu);
  EXPECT_EQ(building.dots[1].x, 101.5f);
  EXPECT_EQ(building.dots[1].colour, 0x00ff00u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(linked(g_linked[i])) << i;
  EXPECT_TRUE(linked(g_linked[4]));
  ASSERT_EQ(building.ranges.size(), 1u);
}

TEST_F(HudMapTest, DotsWithoutThePictureAreNoMap) {
  plant_chain({{0, 0}, {4, 0}, {4, 4}}, section(0), 3);
  g_with_picture = false;
  map();
  EXPECT_FALSE(building.map_shown);
  EXPECT_TRUE(building.dots.empty());
  for (uint32_t p : g_linked) EXPECT_TRUE(linked(p));
}

// With the game's own HUD an extra course without a map loses the picture
// and keeps the dots; any other course keeps both.
TEST_F(HudMapTest, TheGamesHudHidesOnlyTheMapPictureOfACourseWithoutAMap) {
  plant_chain({{0, 0}, {4, 0}, {4, 4}}, section(0), 3);
  g_ta_hud_on = false;
  for (bool none : {false, true}) {
    SCOPED_TRACE(none);
    ta_hud_reset();
    race_extra_course_without_map(none);
    map();
    EXPECT_FALSE(building.map_shown);
    EXPECT_TRUE(building.dots.empty());
    EXPECT_EQ(building.ranges.size(), 1u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(linked(g_linked[i]));
    EXPECT_EQ(linked(g_linked[3]), !none);
    EXPECT_TRUE(linked(g_linked[4]));
  }
}

// Bad section tables: the map is left to the game, its span recorded.
TEST_F(HudMapTest, ABadSectionTableLeavesTheGamesMap) {
  const struct {
    const char* why;
    uint32_t table, count, first;
  } rows[] = {{"table outside RAM", 0x80200000, 3, section(0)}, {"count 1,025", kTable, 1025, section(0)},
              {"count 1", kTable, 1, section(0)},               {"first outside RAM", kTable, 3, 0x00001000}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    ta_hud_reset();
    plant_chain({{0, 0}, {4, 0}, {4, 4}}, section(0), r.count);
    sw(kSectionTableCell, r.table);
    sw(kTable + kStSections, r.first);
    map();
    EXPECT_FALSE(building.map_shown);
    EXPECT_TRUE(building.dots.empty());
    EXPECT_TRUE(path.points.empty());
    for (uint32_t p : g_linked) EXPECT_TRUE(linked(p));
    EXPECT_EQ(building.ranges.size(), 1u);
  }
}

// The tyre levels are the wheel blocks' signed bytes; the boxes and the
// outline picture go, the draw mode stays.
TEST_F(HudMapTest, TheTyresFourLevelsAreTheWheelBlocksSignedBytes) {
  const uint8_t bytes[4] = {0xfe, 0x7f, 0x80, 0x00};
  for (uint32_t w = 0; w < 4; ++w) sb(kCar + 215 + 68 * w, bytes[w]);
  g_cpu.a0() = kEntry, g_cpu.a1() = 292, g_cpu.a2() = 180, g_cpu.a3() = kCar;
  hook_hud_tyres(&g_cpu, tyre_body);
  const Tyres& t = building.tyres;
  EXPECT_TRUE(t.valid);
  EXPECT_EQ(t.x, 292.0f);
  EXPECT_EQ(t.y, 180.0f);
  EXPECT_EQ((std::vector<float>{t.level[0], t.level[1], t.level[2], t.level[3]}),
            (std::vector<float>{-2.0f, 127.0f, -128.0f, 0.0f}));
  for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(linked(g_linked[i])) << i;
  EXPECT_TRUE(linked(g_linked[5]));
  EXPECT_TRUE(building.drawn);
  // A car outside RAM, or the HD HUD off: the span alone.
  for (bool on : {true, false}) {
    ta_hud_reset();
    sw(kEntry, kEnd);
    g_ta_hud_on = on;
    g_cpu.a0() = kEntry, g_cpu.a1() = 292, g_cpu.a2() = 180, g_cpu.a3() = on ? 0x1f800000 : kCar;
    hook_hud_tyres(&g_cpu, tyre_body);
    EXPECT_FALSE(building.tyres.valid);
    EXPECT_EQ(building.ranges.size(), 1u);
    for (uint32_t p : g_linked) EXPECT_TRUE(linked(p));
  }
  // A span over 4,096 bytes: the span alone.
  ta_hud_reset();
  g_ta_hud_on = true;
  sw(kEntry, kEnd);
  g_cpu.a0() = kEntry, g_cpu.a3() = kCar;
  hook_hud_tyres(&g_cpu, [](CPU* cpu) {
    tyre_body(cpu);
    sw(kPrimWritePtr, lw(kPrimWritePtr) + 4096);
  });
  EXPECT_FALSE(building.tyres.valid);
  EXPECT_EQ(building.ranges.size(), 1u);
}

}  // namespace
