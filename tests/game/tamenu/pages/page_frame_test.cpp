// The page frame step and the pointer layer: elements drawn once through
// the dispatcher's case table, the pointer targets from the maps' areas
// (origins, circles, other shapes, more areas than the list holds), the
// link hit test's edges and order, and the pointer layer's save, restore
// and order for the display fields. The case table and the save areas are
// synthetic; the renderers of other areas stand in.
#include "frontend/ta_dealer_frame.h"
#include "tests/kit/ta_page_kit.h"
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "page_frame_test.routines.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/sched.h"
#include "runtime/log.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamenu/page_draw_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kKindTable = 0x80054fac;
// Kinds 0x8000 to 0x8005; kind 0x8002, which no element has, takes the default.
constexpr uint32_t kLabels[6] = {0x80024b64, 0x80024b88, 0x80024bec, 0x80024ba4, 0x80024bb4, 0x80024bd8};
constexpr uint32_t kRecords = 0x801b0000;  // records the tests build by hand

class PageFrameStepTest : public PageDrawTest {
 protected:
  void SetUp() override {
    PageDrawTest::SetUp();
    for (uint32_t i = 0; i < 6; ++i) sw(kKindTable + 4 * i, kLabels[i]);
    next_ = kRecords;
    sw(kPageContext + kPcElements, list());
  }
  uint32_t take(uint32_t n) {
    uint32_t at = next_;
    for (uint32_t i = 0; i < n; i += 4) sw(at + i, 0);
    next_ += (n + 7) & ~7u;
    return at;
  }
  uint32_t list() { return take(8); }
  // Appends an element of `kind` (n bytes) to the list; v0 the element.
  uint32_t element(uint32_t to, uint32_t kind, uint32_t n) {
    uint32_t e = take(n), node = take(8);
    sw(e + kElemKind, kind);
    sw(node + kNodeElement, e);
    uint32_t last = lw(to + kListLast);
    if (last)
      sw(last + kNodeNext, node);
    else
      sw(to + kListFirst, node);
    sw(to + kListLast, node);
    return e;
  }
  uint32_t map(int16_t ox, int16_t oy) {
    uint32_t m = take(kMapBytes);
    sh(m + kMapOrigin, uint16_t(ox));
    sh(m + kMapOrigin + 2, uint16_t(oy));
    uint32_t last = lw(kPageContext + kPcMapLast);
    if (last)
      sw(last + kMapNext, m);
    else
      sw(kPageContext + kPcMapFirst, m);
    sw(kPageContext + kPcMapLast, m);
    return m;
  }
  uint32_t area(uint32_t m, uint32_t shape, int16_t a, int16_t b, int16_t c, int16_t d) {
    uint32_t ar = take(48);
    sw(ar + kAreaShape, shape);
    sh(ar + kAreaValues, uint16_t(a));
    sh(ar + kAreaValues + 2, uint16_t(b));
    sh(ar + kAreaValues + 4, uint16_t(c));
    sh(ar + kAreaValues + 6, uint16_t(d));
    uint32_t last = lw(m + kMapAreaLast);
    if (last)
      sw(last + kAreaNext, ar);
    else
      sw(m + kMapAreaFirst, ar);
    sw(m + kMapAreaLast, ar);
    return ar;
  }
  static std::vector<int> item(uint32_t i) {
    uint32_t at = kPageItems + 4 + 8 * i;
    return {int16_t(lhu(at)), int16_t(lhu(at + 2)), int16_t(lhu(at + 4)), int16_t(lhu(at + 6))};
  }
  uint32_t next_ = 0;
};

// The area and rectangle tests of the page elements, as their rules say.
void rect_test(CPU* cpu) {
  int32_t cx = int16_t(cpu->a0()), cy = int16_t(cpu->a0() >> 16);
  int32_t w = int16_t(cpu->a1()), h = int16_t(cpu->a1() >> 16);
  int32_t x = int16_t(cpu->a2()), y = int16_t(cpu->a3());
  cpu->v0() = cx <= x && x < cx + w && cy <= y && y < cy + h;
}
void area_test(CPU* cpu) {
  uint32_t a = cpu->a0();
  int32_t ox = int16_t(cpu->a1()), oy = int16_t(cpu->a1() >> 16);
  int32_t x = int16_t(cpu->a2()), y = int16_t(cpu->a3());
  auto v = [a](uint32_t k) { return int32_t(int16_t(lhu(a + kAreaValues + 2 * k))); };
  uint32_t shape = lw(a + kAreaShape);
  if (shape == kShapeRect)
    cpu->v0() = v(0) + ox <= x && x < v(2) + ox && v(1) + oy <= y && y < v(3) + oy;
  else if (shape == kShapeCircle) {
    int32_t dx = int16_t(x - (v(2) + ox)), dy = int16_t(y - (v(3) + oy));
    cpu->v0() = dx * dx + dy * dy <= v(0) * v(0);
  } else
    cpu->v0() = 0;
}

TEST_F(PageFrameStepTest, EachKindGoesToItsRendererAndTheNextSeesThePreviousElement) {
  uint32_t l = lw(kPageContext + kPcElements);
  uint32_t text = element(l, 0x8000, 20), pic = element(l, 0x8001, 80), named = element(l, 0x8003, 80);
  uint32_t table = element(l, 0x8004, 120), rule = element(l, 0x8005, 12), ch = element(l, 0x8008 + 14, 8);
  uint32_t odd = element(l, 0x7fff, 8), kind2 = element(l, 0x8002, 8);
  std::vector<std::pair<std::string, uint32_t>> seen;
  auto rec = [&](const char* n, bool first_is_entry) {
    return [&, n, first_is_entry](CPU* cpu) {
      seen.push_back({n, first_is_entry ? cpu->a1() : cpu->a0()});
      seen.push_back({"before", lw(kPageContext + kPcPrevElement)});
    };
  };
  StandIn t(TA_SLOT(tamenu_80028fec), rec("text", true)), p(TA_SLOT(tamenu_800294f8), rec("picture", true));
  StandIn n(TA_SLOT(tamenu_800297d0), rec("named", false)), tb(TA_SLOT(tamenu_80029810), rec("table", true));
  StandIn r(TA_SLOT(tamenu_80029c28), rec("rule", true)), c(TA_SLOT(tamenu_80029d74), rec("char", false));
  StandIn targets(TA_SLOT(tamenu_80017990)), snap(TA_SLOT(tamenu_80010818));
  guest_call(tamenu_80024ae8, {kDrawEntry, l});
  uint32_t first = lw(l), node = [&](uint32_t k) {
    uint32_t nd = first;
    while (k--) nd = lw(nd + kNodeNext);
    return nd;
  }(0);
  (void)node;
  auto nd = [&](uint32_t k) {
    uint32_t x = first;
    while (k--) x = lw(x + kNodeNext);
    return x;
  };
  // Text and table get the node, the others the element; kind 0x8002 and
  // those outside the table go to the character renderer.
  std::vector<std::pair<std::string, uint32_t>> want = {
      {"text", nd(0)},  {"before", 0},     {"picture", pic}, {"before", text}, {"named", nd(2)},
      {"before", pic},  {"table", nd(3)},  {"before", named}, {"rule", rule},  {"before", table},
      {"char", ch},     {"before", rule},  {"char", odd},    {"before", ch},   {"char", kind2},
      {"before", odd}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(lw(kPageContext + kPcLastPicture), pic);
  EXPECT_EQ(targets.calls().size(), 1u);
  ASSERT_EQ(snap.calls().size(), 1u);
  EXPECT_EQ(snap.calls()[0][0], 320u);
  EXPECT_EQ(snap.calls()[0][1], 240u);
}

TEST_F(PageFrameStepTest, ATableWordNamingNoLabelJumpsThere) {
  uint32_t l = lw(kPageContext + kPcElements);
  element(l, 0x8000, 20);
  sw(kKindTable, 0x80003100);
  static bool jumped;
  jumped = false;
  plant(0x80003100, [](CPU*) { jumped = true; });
  guest_call(tamenu_80024ae8, {kDrawEntry, l});
  EXPECT_TRUE(jumped);
}

TEST_F(PageFrameStepTest, TheFrameStepDrawsOnceAndSetsTheDrawingArea) {
  uint32_t l = lw(kPageContext + kPcElements);
  uint32_t e = element(l, 0x8000, 20);
  uint32_t text = take(8);
  sb(text, 0xa4);
  sb(text + 1, 0xa2);
  sw(e + kTextAddress, text);
  sw(e + kTextLength, 2);
  StandIn glyph(TA_SLOT(tamenu_8002c96c));
  StandIn area(TA_SLOT(tamenu_80024854));
  ta_screens_reset();
  ta_race::reset();
  // A page other than the shop page the dealer pages last saw arrived.
  ta_page_test::plant_script(ta_page_test::script("NOTADEALER.HTM"));
  ta_dealer::g_nav_page = "NISMO";
  guest_call(tamenu_8001b93c, {kDrawEntry});
  // The HD pages' step ran once after the game's: stamped, the three shares
  // (the dealer pages' forgot the shop page, the race pages' read the page).
  EXPECT_EQ(g_page_frame, ta_now());
  EXPECT_EQ(ta_dealer::g_nav_page, "");
  EXPECT_NE(ta_race::g_page_at, ~uint64_t(0));
  EXPECT_EQ(glyph.calls().size(), 5u);
  // The pen starts at the left margin and the top of the text area: the
  // centre copy at (10 + 1, 42 + 1).
  EXPECT_EQ(glyph.calls()[0][2], 43u << 16 | 11);
  ASSERT_EQ(area.calls().size(), 1u);
  EXPECT_EQ(area.calls()[0][0], kDrawEntry);
  uint32_t rect = area.calls()[0][1];
  (void)rect;
  EXPECT_EQ(lw(kPageContext + kPcTargetsBuilt), 1u);
  uint32_t used = prims_used();
  guest_call(tamenu_8001b93c, {kDrawEntry});
  EXPECT_EQ(glyph.calls().size(), 5u);  // a second frame adds no element primitive
  EXPECT_EQ(prims_used(), used);
  EXPECT_EQ(area.calls().size(), 2u);
  // In either preservation mode the game's step runs alone.
  for (int32_t mode : {1, 2}) {
    g_original_game = mode;
    ta_screens_reset();
    ta_race::reset();
    ta_dealer::g_nav_page = "NISMO";
    guest_call(tamenu_8001b93c, {kDrawEntry});
    EXPECT_EQ(g_page_frame, kNever) << mode;
    EXPECT_EQ(ta_dealer::g_nav_page, "NISMO") << mode;
    EXPECT_EQ(ta_race::g_page_at, ~uint64_t(0)) << mode;
  }
  g_original_game = 0;
  EXPECT_EQ(area.calls().size(), 4u);
}

TEST_F(PageFrameStepTest, TheDrawingAreaIsTheWholePage) {
  std::vector<uint16_t> rect;
  StandIn area(TA_SLOT(tamenu_80024854), [&](CPU* cpu) {
    for (uint32_t i = 0; i < 4; ++i) rect.push_back(uint16_t(lhu(cpu->a1() + 2 * i)));
  });
  guest_call(tamenu_8001b9bc, {kDrawEntry});
  EXPECT_EQ(rect, (std::vector<uint16_t>{0, 0, 640, 480}));
}

TEST_F(PageFrameStepTest, TargetsComeFromTwoMapsWithTheirOrigins) {
  uint32_t a = map(100, 50), b = map(-10, 5);
  area(a, kShapeRect, 10, 20, 60, 40);   // (110, 70) 50 x 20
  area(a, kShapeCircle, 8, 0, 30, 40);   // radius 8 at (30, 40): square (22, 32) 16 x 16 -> (122, 82)
  area(b, kShapeRect, 0, 0, 30, 10);     // (-10, 5) 30 x 10
  sw(kPageItems + 4 + 8 * 3, 0x11112222);
  sw(kPageItems + 4 + 8 * 3 + 4, 0x33334444);
  area(b, 3, 1, 2, 3, 4);                // another shape keeps what item 3 held
  EXPECT_EQ(guest_call(tamenu_80017990).v0, 1u);
  EXPECT_EQ(lw(kPageItems), 4u);
  EXPECT_EQ(item(0), (std::vector<int>{110, 70, 50, 20}));
  EXPECT_EQ(item(1), (std::vector<int>{122, 82, 16, 16}));
  EXPECT_EQ(item(2), (std::vector<int>{-10, 5, 30, 10}));
  EXPECT_EQ(lw(kPageItems + 4 + 24), 0x11112222u);
  EXPECT_EQ(lw(kPageItems + 4 + 28), 0x33334444u);
  EXPECT_EQ(lw(kPointerItemCount), 4u);
  EXPECT_EQ(lw(kPointerItems), kPageItems + 4);
  EXPECT_EQ(lw(kPageItemsInForce), kPageItems);
  EXPECT_EQ(lw(kPageContext + kPcTargetsBuilt), 1u);
}

TEST_F(PageFrameStepTest, FiftyTwoAreasGiveFiftyOneTargetsAndTheArchiveCellIsKept) {
  uint32_t m = map(0, 0);
  for (int i = 0; i < 52; ++i) area(m, kShapeRect, int16_t(i), 0, int16_t(i + 5), 5);
  sw(0x80099484, 0xA5C3A5C3);  // the page-archive cell after the list
  guest_call(tamenu_80017990);
  EXPECT_EQ(lw(kPageItems), 51u);
  EXPECT_EQ(item(50), (std::vector<int>{50, 0, 5, 5}));
  EXPECT_EQ(lw(0x80099484), 0xA5C3A5C3u);
  EXPECT_NE(last_log_line().find("52 map areas"), std::string::npos);
}

TEST_F(PageFrameStepTest, TheHitTestTakesBoxesFirstAndHonoursTheEdges) {
  StandIn rt(TA_SLOT(tamenu_8002c7fc), rect_test), at(TA_SLOT(tamenu_8002c860), area_test);
  uint32_t box = take(kBoxBytes);
  sh(box + kBoxRect, 100);
  sh(box + (kBoxRect + 2), 100);
  sh(box + kBoxSize, 50);
  sh(box + (kBoxSize + 2), 20);
  sw(kPageContext + kPcBoxFirst, box);
  uint32_t m = map(10, 10);
  uint32_t r = area(m, kShapeRect, 90, 90, 200, 200);
  uint32_t c = area(m, kShapeCircle, 10, 0, 290, 290);  // centre (300, 300) with the origin
  const struct {
    int x, y;
    uint32_t want;
  } cases[] = {
      {100, 100, box + kBoxName}, {149, 119, box + kBoxName},  // the box wins over the area under it
      {150, 110, r + kAreaName},    {120, 125, r + kAreaName},     // x + w and y + h are out: the area under it
      {209, 209, r + kAreaName},    {210, 150, 0},                 // the area's x1 + ox is out
      {310, 300, c + kAreaName},    {300, 290, c + kAreaName},     // on the rim is in
      {308, 307, 0},                {99, 99, 0},
  };
  for (const auto& k : cases)
    EXPECT_EQ(guest_call(tamenu_8002ae14, {uint32_t(k.x), uint32_t(k.y)}).v0, k.want) << k.x << "," << k.y;
}

TEST_F(PageFrameStepTest, TheLinkUnderTheTargetIsLookedUpAndItsNameKept) {
  sw(kPointerTargetX, 0x12345);  // taken as int16
  sw(kPointerTargetY, 77);
  StandIn lookup(TA_SLOT(tamenu_800184fc)), hit(TA_SLOT(tamenu_8002ae14), 0x80abc000);
  EXPECT_EQ(guest_call(tamenu_80028ce0).v0, 0u);
  ASSERT_EQ(lookup.calls().size(), 1u);
  EXPECT_EQ(lookup.calls()[0][0], 0x2345u);
  EXPECT_EQ(lookup.calls()[0][1], 77u);
  EXPECT_EQ(lw(kPageContext + kPcPointedName), 0x80abc000u);
}

// --- The pointer layer

class PointerLayerTest : public PageFrameStepTest {
 protected:
  void SetUp() override {
    PageFrameStepTest::SetUp();
    sh(kSaveAreaX, 960);
    sh(kSaveAreaX + 2, 992);
    sh(kSaveAreaY, 0);
    sh(kSaveAreaY + 2, 100);
    sb(kPageTimerFired, 1);
    sb(kPageTimerFired2, 1);
    sb(0x800a7bf1, 0);  // the background hidden
  }
};

constexpr uint32_t kBackgroundShownAt = 0x800a7bf1;

// A copy packet's fields: source x, y, destination x, y, width, height.
std::vector<int> copy_of(const Packet& p) {
  auto h = [&](uint32_t w, bool hi) { return int(int16_t(hi ? p.words[w] >> 16 : p.words[w] & 0xffff)); };
  return {h(1, false), h(1, true), h(2, false), h(2, true), h(3, false), h(3, true)};
}

TEST_F(PointerLayerTest, AFieldSavesSeventeenOfItsOwnLinesAndAnOddYTakesTheEvenLine) {
  // Field 1 is shown while the status word's bit 31 is clear.
  StandIn sprite(TA_SLOT(tamenu_800242dc)), links(TA_SLOT(tamenu_80017e78)), list(TA_SLOT(tamenu_8001a8a8));
  sb(kPageTimerFired, 0);  // the page's first frame: no restore
  guest_call(tamenu_80028d40, {kDrawEntry, 200, 101, 1, 1});
  std::vector<Packet> p = packets();
  int field = (lw(kGpuStatusPort) & 0x80000000) ? 0 : 1;
  ASSERT_EQ(p.size(), 17u);
  int ax = field ? 992 : 960, ay = field ? 100 : 0;
  // GPU order: the last linked first, so line k = 16 runs first.
  for (int k = 0; k < 17; ++k)
    EXPECT_EQ(copy_of(p[size_t(16 - k)]), (std::vector<int>{200, 100 + field + 2 * k, ax, ay + field + 2 * k, 32, 1}))
        << k;
  for (const Packet& q : p) EXPECT_EQ(q.words[0], 0x80000000u);
  EXPECT_EQ(lbu(kPageTimerFired), 1u);
  EXPECT_EQ(int16_t(lhu(kSavedAtX + 2 * uint32_t(field))), 200);
  EXPECT_EQ(int16_t(lhu(kSavedAtY + 2 * uint32_t(field))), 101);
  EXPECT_TRUE(sprite.calls().empty());
}

TEST_F(PointerLayerTest, LaterFramesRestoreTheOldPositionFirstAndDrawTheSpriteLast) {
  std::vector<std::string> order;
  StandIn sprite(TA_SLOT(tamenu_800242dc), [&](CPU*) { order.push_back("sprite"); });
  StandIn save(TA_SLOT(tamenu_8002af50), [&](CPU*) { order.push_back("save"); });
  StandIn links(TA_SLOT(tamenu_80017e78), [&](CPU*) { order.push_back("links"); });
  StandIn bg(TA_SLOT(tamenu_800252d0), [&](CPU*) { order.push_back("background"); });
  StandIn restore(TA_SLOT(tamenu_8002b080), [&](CPU*) { order.push_back("restore"); });
  StandIn list(TA_SLOT(tamenu_8001a8a8));
  sb(kBackgroundShownAt, 1);
  sh(kSavedAtX, 40), sh(kSavedAtY, 50), sh(kSavedAtX + 2, 41), sh(kSavedAtY + 2, 51);
  guest_call(tamenu_80028d40, {kDrawEntry, 300, 200, 1, 0});  // whole-frame form: slot 0
  EXPECT_EQ(order, (std::vector<std::string>{"sprite", "save", "links", "background", "restore"}));
  ASSERT_EQ(restore.calls().size(), 1u);
  EXPECT_EQ(restore.calls()[0][1], 40u);
  EXPECT_EQ(restore.calls()[0][2], 50u);
  EXPECT_EQ(restore.calls()[0][3], 0xFFFFFFFFu);
  EXPECT_EQ(save.calls()[0][3], 0xFFFFFFFFu);
  EXPECT_EQ(lhu(kSavedAtX), 300u);
  EXPECT_EQ(lhu(kSavedAtX + 2), 41u);
}

TEST_F(PointerLayerTest, LayerByteZeroNeitherSavesNorRestores) {
  StandIn sprite(TA_SLOT(tamenu_800242dc)), save(TA_SLOT(tamenu_8002af50)), restore(TA_SLOT(tamenu_8002b080));
  StandIn links(TA_SLOT(tamenu_80017e78)), bg(TA_SLOT(tamenu_800252d0)), list(TA_SLOT(tamenu_8001a8a8));
  sb(kBackgroundShownAt, 1);
  guest_call(tamenu_80028d40, {kDrawEntry, 300, 200, 0, 1});
  EXPECT_EQ(sprite.calls().size(), 1u);
  EXPECT_TRUE(save.calls().empty());
  EXPECT_TRUE(restore.calls().empty());
  EXPECT_EQ(links.calls().size(), 1u);
  EXPECT_EQ(bg.calls().size(), 1u);
}

TEST_F(PointerLayerTest, BeforeThePageTimerItOnlySaves) {
  StandIn sprite(TA_SLOT(tamenu_800242dc)), save(TA_SLOT(tamenu_8002af50)), restore(TA_SLOT(tamenu_8002b080));
  StandIn links(TA_SLOT(tamenu_80017e78)), list(TA_SLOT(tamenu_8001a8a8));
  sb(kPageTimerFired2, 0);
  guest_call(tamenu_80028d40, {kDrawEntry, 300, 200, 1, 1});
  EXPECT_EQ(save.calls().size(), 1u);
  EXPECT_TRUE(sprite.calls().empty());
  EXPECT_TRUE(links.calls().empty());
  EXPECT_TRUE(restore.calls().empty());
  for (uint32_t f = 0; f < 2; ++f) {
    EXPECT_EQ(lhu(kSavedAtX + 2 * f), 300u);
    EXPECT_EQ(lhu(kSavedAtY + 2 * f), 200u);
  }
}

TEST_F(PointerLayerTest, SomePagesAndAListInInputShowNoSprite) {
  StandIn sprite(TA_SLOT(tamenu_800242dc)), links(TA_SLOT(tamenu_80017e78));
  StandIn list(TA_SLOT(tamenu_8001a8a8));
  for (uint32_t id : {655u, 659u, 46u, 4u, 5u, 6u}) {
    sh(kPageId, id);
    guest_call(tamenu_80028d40, {kDrawEntry, 300, 200, 0, 1});
  }
  EXPECT_TRUE(sprite.calls().empty());
  sh(kPageId, 7);
  list.result = 1;
  guest_call(tamenu_80028d40, {kDrawEntry, 300, 200, 0, 1});
  EXPECT_TRUE(sprite.calls().empty());
  list.result = 0;
  guest_call(tamenu_80028d40, {kDrawEntry, 300, 200, 0, 1});
  EXPECT_EQ(sprite.calls().size(), 1u);
}

TEST_F(PointerLayerTest, TheRestoreCopiesBackAndTheWholeFrameFormIsOneCopy) {
  guest_call(tamenu_8002b080, {kDrawEntry, 300, 201, 0xFFFFFFFF});
  std::vector<Packet> p = packets();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(copy_of(p[0]), (std::vector<int>{960, 0, 300, 201, 32, 32}));
  sw(kDrawEntry, kEndOfList);
  guest_call(tamenu_8002b080, {kDrawEntry, 300, 201, 1});
  p = packets();
  ASSERT_EQ(p.size(), 17u);
  EXPECT_EQ(copy_of(p[16]), (std::vector<int>{992, 101, 300, 201, 32, 1}));
}

TEST_F(PointerLayerTest, ThePositionRecordTakesTheFieldOrSlotZero) {
  guest_call(tamenu_80028f94, {123, 45, 0});
  EXPECT_EQ(lhu(kRecordedX), 123u);
  EXPECT_EQ(lhu(kRecordedY), 45u);
  guest_call(tamenu_80028f94, {7, 8, 1});
  uint32_t f = (lw(kGpuStatusPort) & 0x80000000) ? 0 : 1;
  EXPECT_EQ(lhu(kRecordedX + 2 * f), 7u);
  EXPECT_EQ(lhu(kRecordedY + 2 * f), 8u);
}

TEST_F(PageFrameStepTest, TheClosingFramesRunTwice) {
  std::vector<std::string> order;
  StandIn sync(TA_SLOT(tamenu_8004ae3c), [&](CPU*) { order.push_back("sync"); });
  StandIn flush(TA_SLOT(tamenu_80032324), [&](CPU* cpu) { order.push_back(cpu->a0() == 0x8008f2b4 ? "flush" : "?"); });
  StandIn vb(TA_SLOT(tamenu_8004ec50), [&](CPU*) { order.push_back("vblank"); });
  StandIn env(TA_SLOT(tamenu_80032368), [&](CPU* cpu) { order.push_back(cpu->a0() == 1 ? "apply" : "?"); });
  guest_call(tamenu_8001bcfc);
  EXPECT_EQ(order, (std::vector<std::string>{"sync", "flush", "vblank", "apply", "sync", "flush", "vblank", "apply"}));
}

// ---------------------------------------------------------------------------
// The career pages' step through the real stub, over a script of page
// steps: the map with six items, the licence centre, the map again, the car
// wash entered with the current car dirty and then washed.

class PageStepScriptTest : public PageFrameStepTest {
 protected:
  void SetUp() override {
    PageFrameStepTest::SetUp();
    saved_level_ = g_original_game;
    g_original_game = 0;
    ta_screens_reset();
    ta_race::reset();
    ta_dealer::nav_reset();
    dealer_steps = 0;
    // A page the dealer pages do not draw.
    ta_page_test::plant_script(ta_page_test::script("NOTADEALER.HTM"));
    // Car 2 of three, its dirt at 700.
    sh(kTamenuCareer + kCareerCar, 2);
    sh(kTamenuCareer + kCareerCarCount, 3);
    sh(dirt(), 700);
  }
  void TearDown() override {
    g_original_game = saved_level_;
    ta_screens_reset();
    ta_dealer::nav_reset();
    PageFrameStepTest::TearDown();
  }
  static uint32_t dirt() { return kTamenuCareer + kCareerGarage + kGarageCarSize * 2 + kGarageDirtLevel; }
  // One page step in vertical blank `frame`, the page showing `items` items
  // with the cursor at `cursor` as the game's step leaves them.
  void step_at(uint64_t frame, uint32_t page, uint32_t items, uint32_t cursor, NativeFn stepper) {
    g_cpu.cycles = frame * kFrameCycles + kFrameCycles / 2;
    sh(kPageId, page);
    sw(kPointerItemCount, items);
    sw(kPointerCurrent, cursor);
    // The dealer pages' share forgets a shop page when another page shows.
    ta_dealer::g_nav_page = "NISMO";
    guest_call(stepper, {kDrawEntry});
    if (ta_dealer::g_nav_page.empty()) ++dealer_steps;
  }
  // The script, two blanks a step within a visit (each visit entered afresh
  // after a gap); the cursor after each step.
  std::vector<uint32_t> run(NativeFn stepper) {
    StandIn glyph(TA_SLOT(tamenu_8002c96c));
    StandIn area(TA_SLOT(tamenu_80024854));
    std::vector<uint32_t> cursors;
    auto at = [&](uint64_t f, uint32_t page, uint32_t items, uint32_t cursor) {
      step_at(f, page, items, cursor, stepper);
      cursors.push_back(lw(kPointerCurrent));
    };
    at(100, kMapPage, 6, 0);
    at(102, kMapPage, 6, 4);  // the player moves to item 4
    at(104, kMapPage, 6, 4);
    at(110, kLicenceCentre, 8, 0);
    at(112, kLicenceCentre, 8, 0);
    at(120, kMapPage, 6, 0);  // back on the map, the game's cursor at 0
    at(122, kMapPage, 6, 4);
    at(130, kCarWash, 2, 1);  // the wash entered dirty
    at(132, kCarWash, 2, 0);
    sh(dirt(), 0);            // washed
    at(134, kCarWash, 2, 0);
    at(136, kCarWash, 2, 1);
    return cursors;
  }
  int32_t saved_level_ = 0;
  int dealer_steps = 0;  // steps whose dealer pages' share ran
};

TEST_F(PageStepScriptTest, ThePointerReturnsOnTheMapAndMovesToTheWayOutOnceTheCarIsWashed) {
  const std::vector<uint32_t> cursors = run(tamenu_8001b93c);
  // The map's item 4 put back on the return (pointer and target at its
  // centre, no glide); the wash's item 0 while dirty, item 1 once clean.
  EXPECT_EQ(cursors, (std::vector<uint32_t>{0, 4, 4, 0, 0, 4, 4, 0, 0, 1, 1}));
  EXPECT_EQ(g_page_id, kCarWash);
  EXPECT_TRUE(g_wash_washed);
  EXPECT_FALSE(g_wash_clean_in);
  // The dealer pages' share once a step; the race pages' read the page.
  EXPECT_EQ(dealer_steps, 11);
  EXPECT_NE(ta_race::g_page_at, ~uint64_t(0));
}

TEST_F(PageStepScriptTest, ReturningToTheMapPutsThePointerOnTheItemsCentre) {
  StandIn glyph(TA_SLOT(tamenu_8002c96c));
  StandIn area(TA_SLOT(tamenu_80024854));
  step_at(100, kMapPage, 6, 0, tamenu_8001b93c);
  // The list the game's step left the pointer on: item 3 at (30, 60), 40 x 16.
  const uint32_t item3 = lw(kPointerItems) + kItemBytes * 3;
  ASSERT_TRUE(ta_in_main_ram(item3));
  sh(item3 + kItemX, 30), sh(item3 + kItemY, 60), sh(item3 + kItemW, 40), sh(item3 + kItemH, 16);
  step_at(102, kMapPage, 6, 3, tamenu_8001b93c);  // the cursor a step into the visit is remembered
  step_at(110, kLicenceCentre, 8, 0, tamenu_8001b93c);
  sw(kPointerGlide, 7);
  step_at(120, kMapPage, 6, 0, tamenu_8001b93c);
  EXPECT_EQ(lw(kPointerCurrent), 3u);
  EXPECT_EQ(lw(kPointerX), 30u + 20);
  EXPECT_EQ(lw(kPointerTargetX), 50u);
  EXPECT_EQ(lw(kPointerY), 60u + 8);
  EXPECT_EQ(lw(kPointerTargetY), 68u);
  EXPECT_EQ(lw(kPointerGlide), 0u);
}

// In either preservation mode the script through the stub leaves guest
// memory as the step's body alone does, and nothing is stamped or put back.
TEST_F(PageStepScriptTest, InThePreservationModesMemoryIsAsTheBodyAloneLeavesIt) {
  for (int32_t level : {1, 2}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    g_original_game = level;
    const std::vector<uint32_t> game = run(tamenu_8001b93c_orig);
    const std::vector<uint8_t> alone = main_ram();
    TearDown();
    SetUp();
    g_original_game = level;
    EXPECT_EQ(run(tamenu_8001b93c), game);
    EXPECT_EQ(ram_differences(alone), 0u);
    EXPECT_EQ(g_page_frame, kNever);
    EXPECT_EQ(map_last, -1);
    EXPECT_FALSE(ta_wash_screen());
    EXPECT_EQ(dealer_steps, 0);
    EXPECT_EQ(ta_race::g_page_at, ~uint64_t(0));
  }
}

}  // namespace
