// The career screens' drawing kit, page chrome and HD trophy on a canvas
// (no renderer: a text of size z measures 0.6 z a character): the metal
// colour and the trophy's items against the independent model of
// gen_metal.py, the icons, medals, dial, car panel and car wash lines, the
// rail's lit button from the page state, its caption, the money and day
// columns, the licence badge and the brief title's licence. Career state,
// page cells and the car data block are synthetic (home_kit.h).
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/fe_home.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "render/render_d3d11.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/home_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

struct MetalCase {
  int kind;
  float t, shade;
  int alpha;
  float lum;
  uint32_t colour;
};
struct TrophyCase {
  int kind;
  float d;
  int e;
  int index, shape;
  float nums[8];
  uint32_t colour, colour2;
};
struct TrophyCount {
  int kind;
  float d;
  int e, items;
};
#include "tests/frontend/metal_table.inc"

using fe_kit::expect_item;

std::vector<UiItem> items_of(const std::vector<FeOp>& ops) {
  std::vector<UiItem> out;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kItems) out.insert(out.end(), o.items.begin(), o.items.end());
  return out;
}
const UiItem* find_text(const std::vector<UiItem>& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s) return &it;
  return nullptr;
}
int count_kind(const std::vector<UiItem>& items, UiItem::Kind k) {
  int n = 0;
  for (const UiItem& it : items) n += it.kind == k;
  return n;
}
bool all_finite(const std::vector<UiItem>& items) {
  for (const UiItem& it : items) {
    for (float v : {it.x0, it.y0, it.x1, it.y1, it.size, it.shadow, it.outline})
      if (!std::isfinite(v)) return false;
    for (float v : it.points)
      if (!std::isfinite(v)) return false;
  }
  return true;
}

class TaKitTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ta_screens_reset();
    g_rail_tag = {};
    g_cpu.cycles = 1000 * kFrameCycles;
  }
  void TearDown() override { g_rail_tag = {}; }

  // A 1920 x 1080 canvas (scale 1) or a 960 x 540 one (scale 0.5).
  std::vector<UiItem> draw(int w, const std::function<void(FeCanvas&)>& f) {
    ops.clear();
    FeCanvas c(ops, w, w * 9 / 16);
    f(c);
    return items_of(ops);
  }
  std::vector<FeOp> ops;
};

// --- Metal colour

TEST_F(TaKitTest, MetalColoursFollowTheModel) {
  for (const MetalCase& m : kMetalCases) {
    SCOPED_TRACE(testing::Message() << "kind " << m.kind << " t " << m.t << " shade " << m.shade << " lum " << m.lum);
    EXPECT_EQ(metal_col(m.kind, m.t, m.shade, m.alpha, m.lum), m.colour) << std::hex << m.colour;
  }
}

TEST_F(TaKitTest, MetalColourEdges) {
  // Facing full left of the light (t = -0.5): l = 1, gloss 1, no dark band;
  // grey with gloss 0.3: red 40 + 78 = 118, then + 137 x 0.3 = 159.1.
  EXPECT_EQ(metal_col(0, -0.5f, 0, 255, 1), 0xffaea39fu);  // 159, 163, 174
  for (int kind : {0, 1, 3, 4}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(metal_col(kind, 1.5f, 0.2f, 255, 0.8f), metal_col(kind, 1, 0.2f, 255, 0.8f));
    EXPECT_EQ(metal_col(kind, -3, 0.2f, 255, 0.8f), metal_col(kind, -1, 0.2f, 255, 0.8f));
  }
  // Kind 7 is red with the full gloss; kind -1 the grey metal, but its gloss is 0.92.
  EXPECT_EQ(metal_col(7, -0.5f, 0, 255, 1), metal_col(4, -0.5f, 0, 255, 1));
  EXPECT_NE(metal_col(-1, -0.5f, 0, 255, 1), metal_col(0, -0.5f, 0, 255, 1));
  // Alpha lands in the top byte alone.
  const uint32_t half = metal_col(2, 0.3f, 0.5f, 128, 0.7f), full = metal_col(2, 0.3f, 0.5f, 255, 0.7f);
  EXPECT_EQ(half >> 24, 0x80u);
  EXPECT_EQ(half & 0xffffffu, full & 0xffffffu);
  EXPECT_EQ(metal_col(2, std::numeric_limits<float>::quiet_NaN(), 0, 255, 1), metal_col(2, 0, 0, 255, 1));
}

// --- Icons, medals, dial

TEST_F(TaKitTest, IconsDrawTheirPictogramsFromTheirUnit) {
  // Size 60 at (300, 200): u = 2.
  const std::vector<UiItem> map = draw(1920, [](FeCanvas& c) { icon(c, Icon::Map, 300, 200, 60, 0xff112233u); });
  ASSERT_EQ(map.size(), 5u);
  // The first panel from x - 17u to x - 17u + 34u/3, left edge -9u..17u, right -15u..11u.
  const float p = 34.0f / 3 * 2;
  expect_item(map[0], fe_kit::quad({266, 182, 266 + p, 170, 266 + p, 222, 266, 234}, 0xff112233u, 0xff112233u, 0),
              "map panel 1");
  expect_item(map[1],
              fe_kit::quad({266 + p, 170, 266 + 2 * p, 182, 266 + 2 * p, 234, 266 + p, 222}, 0xff112233u, 0xff112233u, 0),
              "map panel 2");
  expect_item(map[3], fe_kit::disc(306, 192, 12, 0xff28201eu, 0xff28201eu), "pin");
  expect_item(map[4], fe_kit::disc(306, 192, 6, 0xff1c70ffu, 0xff1c70ffu), "pin centre");

  const std::vector<UiItem> race = draw(1920, [](FeCanvas& c) { icon(c, Icon::Race, 300, 200, 60, 0xff112233u); });
  ASSERT_EQ(race.size(), 10u);  // pole, six squares, three frame lines
  expect_item(race[0], fe_kit::line(270, 168, 270, 236, 6, 0xff112233u), "pole");
  expect_item(race[2], fe_kit::rect(302, 168, 316, 182, 0xff112233u, 0xff112233u), "square (2, 0)");
  expect_item(race[6], fe_kit::rect(302, 196, 316, 210, 0xff112233u, 0xff112233u), "square (2, 2)");
  expect_item(race[9], fe_kit::line(330, 168, 330, 210, 2.4f, 0xff112233u), "right edge");

  const std::vector<UiItem> home = draw(1920, [](FeCanvas& c) { icon(c, Icon::Home, 300, 200, 60, 0xff112233u); });
  ASSERT_EQ(home.size(), 3u);
  expect_item(home[0], fe_kit::quad({300, 164, 338, 196, 262, 196, 300, 164}, 0xff112233u, 0xff112233u, 0), "roof");
  expect_item(home[2], fe_kit::rect(292, 208, 308, 232, 0xff28201eu, 0xff28201eu), "door");

  const std::vector<UiItem> wash = draw(1920, [](FeCanvas& c) { icon(c, Icon::Wash, 300, 200, 60, 0xff112233u); });
  ASSERT_EQ(wash.size(), 6u);
  // The big drop: centre (286, 204), r 18: point at y 204 - 30.6.
  expect_item(wash[0], fe_kit::quad({286, 173.4f, 300.4f, 198.6f, 271.6f, 198.6f, 286, 173.4f}, 0xff112233u,
                                    0xff112233u, 0),
              "drop point");
  expect_item(wash[5], fe_kit::disc(318, 224, 9, 0xff112233u, 0xff112233u), "small drop");

  for (int kind : {0, 4, 6, 7, -1})
    EXPECT_TRUE(draw(1920, [kind](FeCanvas& c) { icon(c, Icon(kind), 300, 200, 60, 0xffffffffu); }).empty()) << kind;
}

TEST_F(TaKitTest, MedalsOfTheThreeGradesAndTheEmptySlot) {
  const std::vector<UiItem> gold = draw(1920, [](FeCanvas& c) { medal(c, 3, 500, 400, 40); });
  ASSERT_EQ(gold.size(), 4u);
  expect_item(gold[0], fe_kit::quad({470, 324, 494, 324, 510, 384, 486, 384}, 0xff2824dcu, 0xff2824dcu, 0), "left ribbon");
  expect_item(gold[1], fe_kit::quad({506, 324, 530, 324, 514, 384, 490, 384}, 0xff2824dcu, 0xff2824dcu, 0), "right ribbon");
  expect_item(gold[2], fe_kit::disc(500, 400, 40, 0xff28c4ffu, 0xff0078bau), "face");
  expect_item(gold[3], fe_kit::disc(500, 400, 29.6f, 0xff0078bau, 0xff28c4ffu), "inner face");
  EXPECT_EQ(draw(1920, [](FeCanvas& c) { medal(c, 2, 500, 400, 40); })[0].colour, 0xffd65c1cu);
  EXPECT_EQ(draw(1920, [](FeCanvas& c) { medal(c, 1, 500, 400, 40); })[2].colour, 0xff4680d6u);
  // The empty ring at scale 0.5: its inner disc 3 x 0.5 smaller.
  for (int grade : {0, -1, 4}) {
    SCOPED_TRACE(grade);
    const std::vector<UiItem> ring = draw(960, [grade](FeCanvas& c) { medal(c, grade, 500, 400, 40); });
    ASSERT_EQ(ring.size(), 2u);
    expect_item(ring[0], fe_kit::disc(500, 400, 40, 0x2effffffu, 0x2effffffu), "ring");
    expect_item(ring[1], fe_kit::disc(500, 400, 38.5f, 0xe616100eu, 0xe616100eu), "inside");
  }
}

TEST_F(TaKitTest, TheGaugeNeedlePointsAlongItsScale) {
  struct Case {
    float value, dx, dy;  // the needle's tip, in r, from the centre
  };
  const float k = 0.78f * std::sqrt(0.5f);
  const Case cases[] = {
      {0, -k, k},                                                                  // lower left, 135 degrees
      {0.5f, 0, -0.78f},                                                           // straight up
      {1, k, k},                                                                   // lower right
      {1.2f, 0.78f * std::cos(2.356193f + 1.2f * 4.712385f), 0.78f * std::sin(2.356193f + 1.2f * 4.712385f)},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.value);
    const std::vector<UiItem> g = draw(1920, [&](FeCanvas& c) { gauge(c, 400, 300, 100, "MAX", cs.value, true); });
    ASSERT_EQ(g.size(), 2u + 21u + 1u + 1u + 1u);  // halo, face, ticks, needle, hub, label
    const UiItem& needle = g[23];
    EXPECT_EQ(needle.kind, UiItem::kLine);
    EXPECT_NEAR(needle.x1, 400 + 100 * cs.dx, 1e-2);
    EXPECT_NEAR(needle.y1, 300 + 100 * cs.dy, 1e-2);
    EXPECT_NEAR(needle.x0, 400 - 100 * cs.dx * 0.12f / 0.78f, 1e-2);  // 0.12 r behind the centre
    EXPECT_EQ(needle.colour, 0xff1c70ffu);
    EXPECT_FLOAT_EQ(needle.size, 5);
  }
  // Inactive at scale 0.5: the other needle colour, widths and halo halved.
  const std::vector<UiItem> g = draw(960, [](FeCanvas& c) { gauge(c, 400, 300, 100, "400", 0.3f, false); });
  EXPECT_EQ(g[23].colour, 0xff3c50ffu);
  EXPECT_FLOAT_EQ(g[23].size, 2.5f);  // 5 x scale
  expect_item(g[0], fe_kit::disc(400, 300, 102, 0x32ffffffu, 0x32ffffffu), "halo");
  // Tick 0 major from 0.74 r, tick 16 red from 0.82 r.
  EXPECT_NEAR(g[2].x0, 400 - 74 * std::sqrt(0.5f), 1e-2);
  EXPECT_FLOAT_EQ(g[2].size, 2);
  EXPECT_EQ(g[2].colour, 0xfff2eae6u);
  EXPECT_EQ(g[2 + 16].colour, 0xff3246ffu);
  EXPECT_EQ(g[2 + 15].colour, 0xfff2eae6u);
  EXPECT_FLOAT_EQ(g[2 + 16].size, 1);
  expect_item(g[25], fe_kit::text("400", 400, 348, 24, 0xffffffffu, 0xffe8dcd6u, 0), "label");
  // NaN: the dial without its needle.
  const std::vector<UiItem> none = draw(1920, [](FeCanvas& c) {
    gauge(c, 400, 300, 100, "MAX", std::numeric_limits<float>::quiet_NaN(), true);
  });
  EXPECT_EQ(none.size(), 25u);
  EXPECT_EQ(count_kind(none, UiItem::kLine), 21);
}

// --- Car panel and car wash lines

TEST_F(TaKitTest, TheCarPanelShowsTheCurrentCarWithItsLogo) {
  home_kit::plant_home();  // car 3 "SKYLINE GT-R" / "V-spec II", a Nissan
  const std::vector<UiItem> p = draw(1920, [](FeCanvas& c) { car_panel(c, 1000, 400, 1800, 600); });
  expect_item(p[0], fe_kit::quad({1000, 400, 1800, 400, 1800, 600, 1000, 600}, 0xd616100eu, 0xe40a0706u, 1.5f), "panel");
  expect_item(p[1], fe_kit::rect(1000, 400, 1008, 600, 0xff1c70ffu, 0xff0a40d6u), "bar");
  const UiItem* caption = find_text(p, "YOUR CAR");
  ASSERT_NE(caption, nullptr);
  expect_item(*caption, fe_kit::text("YOUR CAR", 1040, 440, 18, 0xffae9e96u, 0xffae9e96u, -1), "caption");
  // m = 500 + 16; the logo disc at tx + 44, the name at tx + 112 = 1152.
  expect_item(p[2], fe_kit::disc(1084, 516, 46, 0xff201816u, 0xff0f0b0au), "logo disc");
  bool logo = false;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage && o.name == "logo_nissan") {
      logo = true;
      EXPECT_FLOAT_EQ(o.x0, 1084 - 37);
      EXPECT_FLOAT_EQ(o.y1, 516 + 37);
    }
  EXPECT_TRUE(logo);
  // 12 characters at 36 (259.2) fit the room 1800 - 40 - 1152 = 608: kept at 36.
  const UiItem* name = find_text(p, "SKYLINE GT-R");
  ASSERT_NE(name, nullptr);
  expect_item(*name, fe_kit::text("SKYLINE GT-R", 1152, 504, 36, 0xffffffffu, 0xffeadad2u, -1, 0, 2), "name");
  const UiItem* second = find_text(p, "V-spec II");
  ASSERT_NE(second, nullptr);
  expect_item(*second, fe_kit::text("V-spec II", 1154, 546, 20, 0xffe8dcd6u, 0xffe8dcd6u, -1), "second text");
  EXPECT_EQ(find_text(p, "No car"), nullptr);

  // A narrow panel: room 1400 - 40 - 1152 = 208 for 259.2: 208 / 259.2 x 36.
  const std::vector<UiItem> n = draw(1920, [](FeCanvas& c) { car_panel(c, 1000, 400, 1400, 600); });
  ASSERT_NE(find_text(n, "SKYLINE GT-R"), nullptr);
  EXPECT_NEAR(find_text(n, "SKYLINE GT-R")->size, 208.0f / 259.2f * 36, 1e-3);
}

TEST_F(TaKitTest, TheCarPanelWithoutLogoOrCar) {
  home_kit::plant_home();
  // Car 3's maker letter b has no logo: the name at x0 + 40.
  sb(home_kit::kBlock + 0x400 + kCarSectionRecords + 3 * kCatalogueSize + kCatalogueCode, 'b');
  const std::vector<UiItem> p = draw(1920, [](FeCanvas& c) { car_panel(c, 1000, 400, 1800, 600); });
  ASSERT_NE(find_text(p, "SKYLINE GT-R"), nullptr);
  EXPECT_FLOAT_EQ(find_text(p, "SKYLINE GT-R")->x0, 1040);
  EXPECT_EQ(count_kind(p, UiItem::kDisc), 0);
  for (const FeOp& o : ops) EXPECT_NE(o.kind, FeOp::kImage);
  // No car in the garage: the caption and "No car" only.
  sh(home_kit::kCareer + 26, 0);
  const std::vector<UiItem> none = draw(1920, [](FeCanvas& c) { car_panel(c, 1000, 400, 1800, 600); });
  ASSERT_EQ(none.size(), 4u);
  ASSERT_NE(find_text(none, "No car"), nullptr);
  ASSERT_NE(find_text(none, "YOUR CAR"), nullptr);
  expect_item(*find_text(none, "No car"), fe_kit::text("No car", 1040, 516, 36, 0xffffffffu, 0xffe8dcd6u, -1),
              "no car");
}

TEST_F(TaKitTest, TheWashLinesShrinkToThePanelAndAdvance) {
  float y = 500;
  const std::vector<UiItem> lines = draw(960, [&](FeCanvas& c) {
    WashLines line{c, 100, 700, y, 0xff00baffu};
    // Scale 0.5: size 10.5, room 600 - 40.
    EXPECT_FLOAT_EQ(line("Clean: nothing to wash."), 516);
    EXPECT_FLOAT_EQ(line(""), 532);  // nothing drawn, still a line
    EXPECT_FLOAT_EQ(line(nullptr), 548);
    EXPECT_FLOAT_EQ(line(std::string(100, 'w').c_str()), 564);  // 630 wide
  });
  EXPECT_FLOAT_EQ(y, 564);
  ASSERT_EQ(lines.size(), 2u);
  expect_item(lines[0], fe_kit::text("Clean: nothing to wash.", 120, 500, 10.5f, 0xff00baffu, 0xff00baffu, -1), "line");
  EXPECT_NEAR(lines[1].size, 560.0f / 630 * 10.5f, 1e-4);
  EXPECT_FLOAT_EQ(lines[1].y0, 548);
}

// --- Page chrome

TEST_F(TaKitTest, TheFrameShowsMoneyDayAndCar) {
  home_kit::plant_home();  // 1,234,567 credits, day 42
  const std::vector<UiItem> f = draw(1920, [](FeCanvas& c) {
    ta_frame(c, "fe_licence", 0.25f, "LICENSE CENTER", "B-CLASS LICENSE");
    EXPECT_STREQ(c.title, "TORVI ANCALA  SIMULATION");
  });
  ASSERT_FALSE(ops.empty());
  bool art = false;
  for (const FeOp& o : ops) art |= o.kind == FeOp::kImage && o.name == "fe_licence";
  EXPECT_TRUE(art);
  // The left shade from the window's edge, after the backdrop's veil.
  bool shade = false;
  for (const UiItem& it : f)
    if (it.kind == UiItem::kQuad && it.colour == 0x78000000u) {
      shade = true;
      expect_item(it, fe_kit::quad({0, 0, 420, 0, 300, 1080, 0, 1080}, 0x78000000u, 0x96000000u, 120), "shade");
    }
  EXPECT_TRUE(shade);
  const UiItem* money = find_text(f, "1,234,567 Cr.");
  ASSERT_NE(money, nullptr);
  expect_item(*money, fe_kit::text("1,234,567 Cr.", 1824, 96, 34, 0xffffffffu, 0xffe8dcd6u, 1, 0, 2), "money");
  // The money (13 x 20.4 = 265.2) is wider than "CREDITS" (7 x 9.6): the day 56 left of it.
  const float x_day = 1824 - 265.2f - 56;
  ASSERT_NE(find_text(f, "DAY"), nullptr);
  expect_item(*find_text(f, "DAY"), fe_kit::text("DAY", x_day, 58, 16, 0xffae9e96u, 0xffae9e96u, 1), "day label");
  ASSERT_NE(find_text(f, "42"), nullptr);
  expect_item(*find_text(f, "42"), fe_kit::text("42", x_day, 96, 34, 0xffffffffu, 0xffe8dcd6u, 1, 0, 2), "day");
  expect_item(*find_text(f, "CREDITS"), fe_kit::text("CREDITS", 1824, 58, 16, 0xffae9e96u, 0xffae9e96u, 1), "credits");
  // The car's name under them, its logo 26 left of it (12 x 10.8 = 129.6 wide).
  ASSERT_NE(find_text(f, "SKYLINE GT-R"), nullptr);
  expect_item(*find_text(f, "SKYLINE GT-R"), fe_kit::text("SKYLINE GT-R", 1824, 138, 18, 0xffe8dcd6u, 0xffe8dcd6u, 1),
              "car");
  bool logo = false;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage && o.name == "logo_nissan") {
      logo = true;
      EXPECT_NEAR((o.x0 + o.x1) / 2, 1824 - 129.6f - 26, 1e-3);
      EXPECT_NEAR(o.x1 - o.x0, 34, 1e-3);
    }
  EXPECT_TRUE(logo);
  // Money and day as unsigned: a negative balance shows its 32-bit pattern.
  sw(home_kit::kCareer + 4, uint32_t(-1));
  sh(home_kit::kCareer + 26, 0);  // and no car: no name, no logo
  const std::vector<UiItem> g = draw(1920, [](FeCanvas& c) { ta_frame(c, "fe_test", 0, "A", "B"); });
  EXPECT_NE(find_text(g, "4,294,967,295 Cr."), nullptr);
  EXPECT_EQ(find_text(g, "SKYLINE GT-R"), nullptr);
  for (const FeOp& o : ops) EXPECT_FALSE(o.kind == FeOp::kImage && o.name.rfind("logo_", 0) == 0);
}

class TaRailTest : public TaKitTest {
 protected:
  // The page as the page step saw it `age` frames ago.
  void page(uint32_t id, int32_t cursor, uint64_t age) {
    sh(kPageId, id);
    sw(kPointerCurrent, uint32_t(cursor));
    g_page_id = id;
    g_page_frame = 1000 - age;
  }
  // The caption the rail leaves (null: no button lit).
  const char* lit(int n, bool full = true) {
    g_rail_tag = {};
    draw(1920, [&](FeCanvas& c) { ta_rail(c, n, full); });
    return g_rail_tag.text;
  }
};

TEST_F(TaRailTest, TheLitButtonFollowsThePageOrWhatItWillRestore) {
  // Steady (the last step 2 frames ago): the game's cursor.
  page(1, 5, 2);
  EXPECT_STREQ(lit(3), "GO RACE");
  EXPECT_STREQ(lit(5), "EXIT");
  EXPECT_EQ(lit(6), nullptr);
  // 3 frames ago is no longer steady; the map page then still follows the cursor.
  page(1, 5, 3);
  EXPECT_STREQ(lit(2), "MY HOME");
  // The licence centre on the way in: the class of the list left, only after a list.
  page(8, 3, 10);
  g_lic_class = 2, g_lic_last = 1;
  EXPECT_STREQ(lit(0), "EXIT");  // no list shown: index 0
  g_lic_last = 10;
  EXPECT_STREQ(lit(0), "GO RACE");
  g_lic_class = -1;
  EXPECT_STREQ(lit(0), "EXIT");  // negative: 0
  // A test list: its remembered test when it was the last page entered.
  page(9, 6, 10);
  g_lic_test = {5, -1, -1}, g_lic_last = 9;
  EXPECT_STREQ(lit(3), "GO RACE");
  g_lic_test = {8, -1, -1};
  EXPECT_STREQ(lit(0), "EXIT");  // 8 is no test: 0
  g_lic_test = {5, -1, -1}, g_lic_last = 8;
  EXPECT_STREQ(lit(0), "EXIT");
  // Steady again: the cursor, whatever was remembered.
  page(9, 6, 0);
  EXPECT_STREQ(lit(5), "MAP");
  // The last step saw another page: not steady.
  page(9, 6, 0);
  g_page_id = 10;
  g_lic_test = {5, -1, -1}, g_lic_last = 9;
  EXPECT_STREQ(lit(3), "GO RACE");
}

TEST_F(TaRailTest, TheRailsButtonsAndItsShortForm) {
  page(1, 2, 0);
  const std::vector<UiItem> r = draw(1920, [](FeCanvas& c) { ta_rail(c, 0, true); });
  // Button 2 lit at (130, 452): glow, ring, face, then the race flag in the dark colour.
  int glows = 0;
  for (const UiItem& it : r)
    if (it.kind == UiItem::kDisc && it.colour == 0x461c70ffu) {
      ++glows;
      expect_item(it, fe_kit::disc(130, 452, 57.8f, 0x461c70ffu, 0x001c70ffu), "glow");
    }
  EXPECT_EQ(glows, 1);
  EXPECT_FLOAT_EQ(g_rail_tag.x, 164);
  EXPECT_FLOAT_EQ(g_rail_tag.y, 452);
  int halos = 0, dark_icons = 0;
  for (const UiItem& it : r) {
    halos += it.kind == UiItem::kDisc && it.colour == 0x28ffffffu;
    dark_icons += it.colour == 0xff181210u;
  }
  EXPECT_EQ(halos, 2);          // buttons 1 and 3
  EXPECT_EQ(dark_icons, 10);    // the flag: pole, six squares, three lines
  // Only EXIT: a cursor on the other three lights nothing.
  for (int n : {-1, -2, -3}) EXPECT_EQ(lit(n, false), nullptr) << n;
  const size_t short_items = draw(1920, [](FeCanvas& c) { ta_rail(c, -1, false); }).size();
  const size_t exit_icon = draw(1920, [](FeCanvas& c) { fe_ta_exit_icon(c, 130, 268, 34, 255); }).size();
  EXPECT_EQ(short_items, exit_icon);
  EXPECT_STREQ(lit(2, false), "EXIT");
}

TEST_F(TaRailTest, TheCaptionIsDrawnOnceAboveThePage) {
  page(1, 1, 0);
  std::vector<UiItem> tag;
  draw(1920, [&](FeCanvas& c) {
    ta_rail(c, 0, true);  // MAP at (130, 360)
    c.rect(0, 0, 1920, 1080, 0xff000000u, 0xff000000u);  // the page over the rail
    const size_t before = ops.size();
    ta_rail_flush(c);
    std::vector<FeOp> added(ops.begin() + long(before), ops.end());
    tag = items_of(added);
    const size_t after = ops.size();
    ta_rail_flush(c);  // nothing pending any more
    EXPECT_EQ(ops.size(), after);
  });
  ASSERT_EQ(tag.size(), 2u);
  // w = 3 x 10.8 = 32.4; from (164 + 14, 343) to (178 + 32.4 + 30, 377), offset 6.
  expect_item(tag[0], fe_kit::quad({184, 343, 246.4f, 343, 240.4f, 377, 178, 377}, 0xf5fffbfau, 0xf5e8dad4u, 0),
              "tag");
  expect_item(tag[1], fe_kit::text("MAP", 194, 360, 18, 0xff181210u, 0xff181210u, -1), "caption");
  EXPECT_EQ(g_rail_tag.text, nullptr);
  // The next frame without a rail draws no caption.
  const size_t none = draw(1920, [](FeCanvas& c) { ta_rail_flush(c); }).size();
  EXPECT_EQ(none, 0u);
}

TEST_F(TaKitTest, LicenceBadges) {
  const std::vector<UiItem> b = draw(1920, [](FeCanvas& c) { ta_lic_badge(c, 0, 400, 300, 100, false); });
  ASSERT_EQ(b.size(), 2u);
  expect_item(b[0], fe_kit::rrect(350, 261, 450, 339, 14, 0xffd65c1cu, 0xff782c0cu), "plate B");
  expect_item(b[1], fe_kit::text("B", 400, 300, 62, 0xffffffffu, 0xffe8dcd6u, 0, 0, 2), "letter B");
  // Class 7 as class 1; dimmed, every colour at 0x96.
  const std::vector<UiItem> a = draw(1920, [](FeCanvas& c) { ta_lic_badge(c, 7, 400, 300, 100, true); });
  ASSERT_EQ(a.size(), 2u);
  expect_item(a[0], fe_kit::rrect(350, 261, 450, 339, 14, 0x962824dcu, 0x96140e82u), "plate A dimmed");
  expect_item(a[1], fe_kit::text("A", 400, 300, 62, 0x96ffffffu, 0x96e8dcd6u, 0, 0, 2), "letter A dimmed");
  const std::vector<UiItem> ia = draw(1920, [](FeCanvas& c) { ta_lic_badge(c, 2, 400, 300, 100, true); });
  ASSERT_EQ(ia.size(), 4u);
  expect_item(ia[1], fe_kit::rrect(355, 266, 445, 334, 9.8f, 0x96fcfafau, 0x96dcd2ceu), "inner plate");
  expect_item(ia[2], fe_kit::text("A", 400, 296, 52, 0x96322a28u, 0x960e0b0au, 0), "letter IA");
  // The word 0.54 of the half height below the centre: its capitals (from
  // 327 - 3.5) clear the letter's foot (296 + 26); at 7, or smaller to keep
  // within 80 (the inner plate's 90 less 5 a side).
  const float wide = ui_text_width_font("INTERNATIONAL", 7, 1), word = wide > 80 ? 7 * 80 / wide : 7;
  expect_item(ia[3], fe_kit::text("INTERNATIONAL", 400, 327, word, 0x962824dcu, 0x962824dcu, 0), "word");
  EXPECT_GT(ia[3].y0 - ia[3].size / 2, ia[2].y0 + ia[2].size / 2 + 1);
  EXPECT_LE(ui_text_width_font("INTERNATIONAL", ia[3].size, 1), 80.01f);
  for (const UiItem& it : ia) EXPECT_EQ(it.colour >> 24, 0x96u);
}

TEST_F(TaKitTest, TheBriefTitleNamesClassAndTest) {
  struct Case {
    const char* title;
    int cls, test;
  };
  const Case cases[] = {
      {"IA-3", 2, 2},      {"A-12", 1, 7},    {"B-1", 0, 0},       {"A-8", 1, 7},        {"IA", 2, 0},
      {"X/IA-2", 2, 1},    {"X/ IA-2", 0, 1}, {"LICENSE/A-5", 1, 4}, {"A-0", 1, 0},      {"B-", 0, 0},
      {"", 0, 0},          {"a/b/IA-4", 0, 3}, {"A-99999999999999", 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const LicenceTest t = licence_from_title(c.title);
    EXPECT_EQ(t.cls, c.cls);
    EXPECT_EQ(t.test, c.test);
  }
  g_brief_shown.title = "LICENSE/IA-6";
  EXPECT_EQ(brief_licence().cls, 2);
  EXPECT_EQ(brief_licence().test, 5);
  EXPECT_STREQ(kLic[2].tests[5], "Trial Mountain time trial");
  EXPECT_EQ(kLic[1].letter, 'A');
}

TEST_F(TaKitTest, TheCursorIsThePagesCurrentItem) {
  sw(kPointerCurrent, 7);
  EXPECT_EQ(ta_cursor(), 7);
  sw(kPointerCurrent, 0xffffffffu);
  EXPECT_EQ(ta_cursor(), -1);
}

// --- The HD trophy

TEST_F(TaKitTest, TrophyItemsFollowTheModel) {
  for (const TrophyCount& t : kTrophyCounts) {
    SCOPED_TRACE(testing::Message() << "kind " << t.kind << " size " << t.d);
    const std::vector<UiItem> cup = draw(1920, [&](FeCanvas& c) { ta_hd_trophy(c, t.kind, 960, 540, t.d, t.e); });
    EXPECT_EQ(int(cup.size()), t.items);
  }
  std::vector<UiItem> cup;
  const TrophyCase* drawn = nullptr;
  for (const TrophyCase& t : kTrophyCases) {
    SCOPED_TRACE(testing::Message() << "kind " << t.kind << " size " << t.d << " item " << t.index);
    if (!drawn || drawn->kind != t.kind || drawn->d != t.d || drawn->e != t.e)
      cup = draw(1920, [&](FeCanvas& c) { ta_hd_trophy(c, t.kind, 960, 540, t.d, t.e); });
    drawn = &t;
    ASSERT_LT(size_t(t.index), cup.size());
    const UiItem& it = cup[size_t(t.index)];
    // Single-precision corners against the model's double: a hundredth of a pixel.
    if (t.shape == 0) {
      ASSERT_EQ(it.kind, UiItem::kQuad);
      ASSERT_EQ(it.points.size(), 8u);
      for (int k = 0; k < 8; ++k) EXPECT_NEAR(it.points[size_t(k)], t.nums[k], 1e-2) << k;
      EXPECT_FLOAT_EQ(it.outline, 0);
    } else if (t.shape == 1) {
      ASSERT_EQ(it.kind, UiItem::kLine);
      EXPECT_NEAR(it.x0, t.nums[0], 1e-2);
      EXPECT_NEAR(it.y0, t.nums[1], 1e-2);
      EXPECT_NEAR(it.x1, t.nums[2], 1e-2);
      EXPECT_NEAR(it.y1, t.nums[3], 1e-2);
      EXPECT_NEAR(it.size, t.nums[4], 1e-4);
    } else {
      ASSERT_EQ(it.kind, UiItem::kDisc);
      EXPECT_NEAR(it.x0, t.nums[0], 1e-3);
      EXPECT_NEAR(it.y0, t.nums[1], 1e-3);
      EXPECT_NEAR(it.size, t.nums[2], 1e-3);
    }
    // The model lights in double precision: a channel may truncate one apart.
    for (auto [got, want] : {std::pair{it.colour, t.colour}, std::pair{it.colour2, t.colour2}})
      for (int sh = 0; sh < 32; sh += 8)
        EXPECT_NEAR(int(got >> sh & 0xff), int(want >> sh & 0xff), sh == 24 ? 0 : 1)
            << std::hex << got << " " << want;
  }
}

TEST_F(TaKitTest, TrophySegmentCountsFollowTheSize) {
  // Items: shadow, base N, foot F N, stem 2F (N/2 + 4), handles 8Q, mouth N, rim N, bowl 2F N, lip N.
  struct Case {
    float d;
    int N, F, stem, Q;
  };
  const Case cases[] = {{40, 12, 4, 10, 12}, {400, 100, 10, 54, 40}, {0, 12, 4, 10, 12}, {-50, 12, 4, 10, 12},
                        {1e6f, 128, 14, 68, 48}, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.d);
    const std::vector<UiItem> cup = draw(1920, [&](FeCanvas& c) { ta_fe_trophy(c, 3, 960, 540, cs.d); });
    const int want = cs.N == 0 ? 0 : 1 + cs.N + cs.F * cs.N + 2 * cs.F * cs.stem + 8 * cs.Q + 2 * cs.N + 2 * cs.F * cs.N + cs.N;
    EXPECT_EQ(int(cup.size()), want);
    EXPECT_EQ(count_kind(cup, UiItem::kLine), cs.N);  // the rim
    EXPECT_TRUE(all_finite(cup));
  }
  // The largest cup stays under the bound the overlay is sized for.
  EXPECT_LE(draw(1920, [](FeCanvas& c) { ta_fe_trophy(c, 3, 960, 540, 2000); }).size(), 8200u);
  // NaN or infinite coordinates draw nothing.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(draw(1920, [&](FeCanvas& c) { ta_fe_trophy(c, 3, nan, 540, 400); }).empty());
  EXPECT_TRUE(draw(1920, [&](FeCanvas& c) { ta_fe_trophy(c, 3, 960, inf, 400); }).empty());
}

TEST_F(TaKitTest, TrophyKindsAndOpacity) {
  auto cup = [&](int kind, int e) {
    return draw(1920, [&](FeCanvas& c) { ta_hd_trophy(c, kind, 960, 540, 200, e); });
  };
  // Kind 0 at 255: everything at alpha 110, the shadow at 110 x 80 / 255 = 34.
  const std::vector<UiItem> none = cup(0, 255);
  EXPECT_EQ(none[0].colour, 34u << 24);
  EXPECT_EQ(none[0].colour2, 0u);
  for (size_t i = 1; i < none.size(); ++i) EXPECT_EQ(none[i].colour >> 24, 110u) << i;
  // Kind -1 is kind 0 to the item; kind 7 is red, kind 4's cup.
  const std::vector<UiItem> below = cup(-1, 255), red = cup(7, 255), four = cup(4, 255);
  ASSERT_EQ(below.size(), none.size());
  for (size_t i = 0; i < none.size(); ++i) expect_item(below[i], none[i], "kind -1 item " + std::to_string(i));
  ASSERT_EQ(red.size(), four.size());
  for (size_t i = 0; i < red.size(); i += 50) expect_item(red[i], four[i], "kind 7 item " + std::to_string(i));
  // Gold at 128: alpha 128 throughout, the shadow 128 x 80 / 255 = 40.
  const std::vector<UiItem> half = cup(3, 128);
  EXPECT_EQ(half[0].colour >> 24, 40u);
  for (size_t i = 1; i < half.size(); ++i) EXPECT_EQ(half[i].colour >> 24, 128u) << i;
}

TEST_F(TaKitTest, TrophyItemsAppendExactlyTheCup) {
  std::vector<UiItem> items(3);
  items[0].text = "first", items[1].kind = UiItem::kDisc, items[2].size = 9;
  const std::vector<UiItem> before = items;
  ta_trophy_items(items, 2, 700, 300, 80);
  const std::vector<UiItem> cup = draw(1920, [](FeCanvas& c) { ta_fe_trophy(c, 2, 700, 300, 80); });
  ASSERT_EQ(items.size(), before.size() + cup.size());
  for (size_t i = 0; i < before.size(); ++i) expect_item(items[i], before[i], "earlier " + std::to_string(i));
  for (size_t i = 0; i < cup.size(); ++i) expect_item(items[before.size() + i], cup[i], "cup " + std::to_string(i));
  // Unscaled: the same cup on any output.
  std::vector<UiItem> more;
  ta_trophy_items(more, 2, 700, 300, 80);
  EXPECT_EQ(more.size(), cup.size());
}

TEST_F(TaKitTest, BadInputGivesBoundedFiniteItems) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float size : {0.0f, -30.0f, 1e6f}) {
    SCOPED_TRACE(size);
    const std::vector<UiItem> all = draw(1920, [&](FeCanvas& c) {
      for (int k : {1, 2, 3, 5}) icon(c, Icon(k), 500, 500, size, 0xffffffffu);
      medal(c, 2, 500, 500, size);
      gauge(c, 500, 500, size, "X", 0.5f, true);
      ta_lic_badge(c, 2, 500, 500, size, false);
      car_panel(c, 100, 100, 100 + size, 100 + size);
    });
    EXPECT_TRUE(all_finite(all));
    EXPECT_LT(all.size(), 200u);
  }
  const std::vector<UiItem> none = draw(1920, [&](FeCanvas& c) {
    icon(c, Icon::Map, nan, 500, 30, 0xffffffffu);
    medal(c, 2, 500, nan, 30);
    gauge(c, nan, 500, 30, "X", 0.5f, true);
    ta_lic_badge(c, 0, 500, 500, nan, false);
    car_panel(c, nan, 0, 10, 10);
  });
  EXPECT_TRUE(none.empty());
}

}  // namespace
