// The page links, the frame's link pass and page overlays, the list
// windows' renderer and pick screen, and the amounts screen, on synthetic
// tables and texts (the link-name table, the switch-off names, the amounts
// screen's case table, names, lists and records are the tests' own) and the
// car world of career_cars_kit.h, with tamenu's real heap, string copies,
// text-list look-up and flat packets. The text layer, the money numbers,
// the car view, the sound and the screens around stand in; the real ones'
// end-to-end run is page_links_e2e_test.cpp's.
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/program/screens.h"
#include "page_links_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/common/text/time_text_kit.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace career_cars_test;
using Names = std::vector<std::string>;
using Words = std::vector<uint32_t>;

constexpr uint32_t kModeByte = 0x8009b8ed, kFlagA = 0x80058224, kFlagB = 0x80058225;
constexpr uint32_t kNameTable = 0x8005822c, kOffA = 0x80053ac0, kOffB = 0x80053acc,
                   kCcName = 0x80053adc;
constexpr uint32_t kCar = 0x8009b908, kGarage = 0x8009ba9c;
constexpr uint32_t kPickActive = 0x800584e9, kPickMode = 0x800584ea, kPickedRow = 0x800584ec;
constexpr uint32_t kPickReturn = 0x8008201c, kHandler = 0x800a7844;
constexpr uint32_t kPrev = 0x800a7850, kId = 0x800a7854, kCode = 0x800a7856;
constexpr uint32_t kBlockCell = 0x800805f8, kTradeCell = 0x80080670;
constexpr uint32_t kPulseDir = 0x80058d24, kPulseLevel = 0x80058d28, kSecond = 0x80058d18;
constexpr uint32_t kTexts = 0x8010a000;  // the tests' names
constexpr uint32_t kRect = 0x8010b000;   // a link's rectangle words
constexpr uint32_t kInput = 0x8010b100;
constexpr uint32_t kOt = 0x8010b200, kPrims = 0x8010c000;
constexpr uint32_t kOldHandler = 0x80012340;
constexpr uint32_t kList = 0x8007dae0;
constexpr uint32_t kNode = 0x8010f000;  // list items of the tests' own, 32 bytes apart

// A car row's item as the car lists make them (kind 0), or a row of another kind.
void put_node(uint32_t at, uint32_t car, uint32_t price, uint32_t kind = 0) {
  for (uint32_t i = 0; i < 24; i += 4) sw(at + i, 0);
  sb(at + 8, kind);
  sh(at + 10, car);
  sw(at + 12, catalogue_record(car));
  sw(at + 16, price);
}
// The car list of n items from kNode on, their cars 0, 1, ...
void put_items(uint32_t n, const std::vector<uint8_t>& kinds = {}) {
  for (uint32_t i = 0; i < n; ++i) {
    put_node(kNode + 32 * i, i % kCatalogueCars, 0, i < kinds.size() ? kinds[i] : 0);
    if (i > 0)
      sw(kNode + 32 * i, kNode + 32 * (i - 1)), sw(kNode + 32 * (i - 1) + 4, kNode + 32 * i);
  }
  sw(kList, n ? kNode : 0), sw(kList + 4, n ? kNode + 32 * (n - 1) : 0), sw(kList + 8, n);
}

class PageLinksTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuCareerTest::SetUp();
    guest_call(tamenu_8004522c, {kHeap, kHeapBytes});
    plant_car_world();
    sw(kLinkFirst, 0), sw(kLinkLast, 0), sw(kLinkCurrent, 0);
    sw(0x800a84c4, kPrims);
    sw(kOt, 0x00FFFFFF);
  }
  uint32_t text(const std::string& s) {
    uint32_t at = kTexts + next_text_;
    put_str(at, s);
    next_text_ += uint32_t(s.size() + 4) & ~3u;
    return at;
  }
  // The link-name table: names and codes, then the end entry's code.
  void name_table(const std::vector<std::pair<std::string, uint32_t>>& names, uint32_t other) {
    uint32_t e = kNameTable;
    for (const auto& [n, c] : names) {
      sw(e, text(n)), sw(e + 4, c);
      e += 8;
    }
    sw(e, 0), sw(e + 4, other);
  }
  uint32_t code_of(const std::string& name) { return guest_call(tamenu_80017d18, {text(name)}).v0; }
  // A link of code c over (x, y, w, h), appended through the list routine.
  uint32_t append(uint32_t code, int16_t x, int16_t y, int16_t w, int16_t h) {
    sh(kRect, uint16_t(x)), sh(kRect + 2, uint16_t(y)), sh(kRect + 4, uint16_t(w)),
        sh(kRect + 6, uint16_t(h));
    guest_call(tamenu_80018290, {code, kRect});
    return lw(kLinkLast);
  }
  SlotLog calls_;
  uint32_t next_text_ = 0;
};

// --- Link codes

TEST_F(PageLinksTest, LinkCodesByNameFlagsModeAndTable) {
  put_str(kOffA, "OFFA");
  put_str(kOffB, "OFFB");
  put_str(kCcName, "XYZ");
  name_table({{"OFFA", 7}, {"OFFB", 8}, {"ccXYZ", 9}, {"ccOTHER", 4}, {"LIST", 1}}, 33);
  sb(kModeByte, 0);
  struct Case {
    uint8_t flag_a, flag_b, mode;
    const char* name;
    uint32_t code;
  } cases[] = {
      {0, 0, 0, "OFFA", 7},     {1, 0, 0, "OFFA", 0},
      {0, 1, 0, "OFFA", 7},  // A's flag only
      {0, 0, 0, "OFFB", 8},     {0, 1, 0, "OFFB", 0},
      {1, 0, 0, "OFFB", 8},     {0, 0, 0, "ccXYZ", 0},
      {0, 0, 0, "CcXYZ", 0},    {0, 0, 0, "cCXYZ", 0},
      {0, 0, 0, "ccOTHER", 56}, {0, 0, 0, "CCW", 56},
      {0, 0, 0, "cc", 56},      {0, 0, 1, "ccXYZ", 9},
      {0, 0, 1, "ccOTHER", 4},  {0, 0, 1, "ccNONE", 33},  // mode 1: the table
      {0, 0, 0, "LIST", 1},     {0, 0, 0, "NOWHERE", 33},
      {1, 1, 1, "", 33},
  };
  for (const Case& c : cases) {
    sb(kFlagA, c.flag_a), sb(kFlagB, c.flag_b), sb(kModeByte, c.mode);
    EXPECT_EQ(code_of(c.name), c.code)
        << c.name << " flags " << int(c.flag_a) << int(c.flag_b) << " mode " << int(c.mode);
  }
  EXPECT_EQ(guest_call(tamenu_80017d18, {0}).v0, 0u);  // no name
  // The table is read at each call: its end entry's code serves a new default.
  sw(kNameTable + 5 * 8 + 4, 21);
  EXPECT_EQ(code_of("NOWHERE"), 21u);
}

// --- The list of links, the resolve and the hit test

TEST_F(PageLinksTest, LinksAppendInOrderAndTheFirstOfTwoOverlappingWins) {
  uint32_t a = append(3, 10, 20, 100, 50), b = append(5, 60, 40, 100, 50),
           c = append(0, 300, 300, 0, 10);
  EXPECT_EQ(lw(kLinkFirst), a);
  EXPECT_EQ(lw(a + kLinkNext), b);
  EXPECT_EQ(lw(b + kLinkNext), c);
  EXPECT_EQ(lw(c + kLinkNext), 0u);
  EXPECT_EQ(lw(a + kLinkRect), 20u << 16 | 10);
  EXPECT_EQ(lw(a + kLinkSize), 50u << 16 | 100);
  EXPECT_EQ(lw(b + kLinkCode), 5u);
  EXPECT_EQ(lw(b + kLinkValue), 0u);
  struct Case {
    int16_t x, y;
    uint32_t hit;
  } cases[] = {{70, 50, a},  {10, 20, a}, {109, 69, a}, {110, 50, b},  {159, 89, b},
               {160, 89, 0}, {60, 90, 0}, {9, 20, 0},   {300, 300, 0}, {300, 305, 0}};
  for (const Case& k : cases) {
    sw(kLinkCurrent, 0xDEAD);
    EXPECT_EQ(guest_call(tamenu_800184fc, {uint32_t(k.x), uint32_t(k.y)}).v0, k.hit ? 1u : 0u)
        << k.x << "," << k.y;
    EXPECT_EQ(lw(kLinkCurrent), k.hit) << k.x << "," << k.y;
  }
  guest_call(tamenu_8001858c, {b});
  EXPECT_EQ(lw(kLinkCurrent), b);
  guest_call(tamenu_80018278);
  EXPECT_EQ(lw(kLinkFirst), 0u);
  EXPECT_EQ(lw(kLinkLast), 0u);
}

TEST_F(PageLinksTest, TheRectangleTestTakesItsLeftAndTopEdgesOnly) {
  const uint32_t r = 0x8010b010, p = 0x8010b020;
  struct Case {
    int16_t x, y, w, h, px, py;
    uint32_t in;
  } cases[] = {
      {10, 20, 30, 40, 10, 20, 1},     {10, 20, 30, 40, 39, 59, 1},
      {10, 20, 30, 40, 40, 20, 0},  // x + w
      {10, 20, 30, 40, 10, 60, 0},     {10, 20, 30, 40, 9, 20, 0},
      {10, 20, 0, 40, 10, 20, 0},  // width 0
      {10, 20, 30, 0, 10, 20, 0},      {-50, -50, 30, 30, -21, -21, 1},
      {-50, -50, 30, 30, -20, -40, 0},
  };
  for (const Case& c : cases) {
    sh(r, uint16_t(c.x)), sh(r + 2, uint16_t(c.y)), sh(r + 4, uint16_t(c.w)),
        sh(r + 6, uint16_t(c.h));
    sh(p, uint16_t(c.px)), sh(p + 2, uint16_t(c.py));
    EXPECT_EQ(guest_call(tamenu_80023d0c, {r, p}).v0, c.in)
        << c.px << "," << c.py << " in " << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST_F(PageLinksTest, AnAllocationOfNothingMakesNoLinkAndWritesNothingAtZero) {
  uint32_t a = append(3, 1, 2, 3, 4);
  for (uint32_t i = 0; i < 32; i += 4) sw(i, 0x5A5A5A5A);
  const int logged = log_lines_with("no heap room for a link");
  calls_.add(TA_SLOT(tamenu_80045398), "alloc", 0);
  EXPECT_EQ(guest_call(tamenu_80017cc0, {7, kRect}).v0, 0u);
  append(5, 1, 2, 3, 4);
  EXPECT_EQ(log_lines_with("no heap room for a link"), logged + 2);
  EXPECT_EQ(lw(kLinkFirst), a);
  EXPECT_EQ(lw(kLinkLast), a);
  EXPECT_EQ(lw(a + kLinkNext), 0u);
  for (uint32_t i = 0; i < 32; i += 4) EXPECT_EQ(lw(i), 0x5A5A5A5Au) << i;
  // On an empty list too.
  guest_call(tamenu_80018278);
  append(5, 1, 2, 3, 4);
  EXPECT_EQ(lw(kLinkFirst), 0u);
  EXPECT_EQ(lw(kLinkLast), 0u);
}

TEST_F(PageLinksTest, TheResolveMakesEachCodesValue) {
  // Each opener answers with a window of its own in the result word.
  auto opener = [](uint32_t window) { return [window](CPU* cpu) { sw(cpu->a0(), window); }; };
  calls_.add(TA_SLOT(tamenu_800172c4), "list", 0, opener(0x80150000));
  calls_.add(TA_SLOT(tamenu_800173d8), "garage list", 0, opener(0x80150100));
  calls_.add(TA_SLOT(tamenu_80013f9c), "trade list", 0, opener(0x80150200));
  calls_.add(TA_SLOT(tamenu_8001c0ec), "price list", 0, opener(0x80150300));
  calls_.add(TA_SLOT(tamenu_8001e2c4), "car view");
  calls_.add(TA_SLOT(tamenu_800168b8), "catalogue view");
  const uint32_t codes[] = {1, 9, 10, 11, 12, 13, 14, 52, 53, 54, 0, 20};
  std::vector<uint32_t> links;
  for (uint32_t c : codes) links.push_back(append(c, 0, 0, 10, 10));
  for (uint32_t l : links) sw(l + kLinkValue, 0xBAD);
  guest_call(tamenu_80018300);
  const uint32_t values[] = {0x80150000, 0x80150000, 0, 0x80150100, 0, 0,
                             0x80150300, 0,          0, 0x80150200, 0, 0};
  for (size_t i = 0; i < links.size(); ++i)
    EXPECT_EQ(lw(links[i] + kLinkValue), values[i]) << "code " << codes[i];
  EXPECT_EQ(calls_.log, (Names{"list", "list", "list", "garage list", "car view", "catalogue view",
                               "price list", "trade list"}));
  EXPECT_EQ(calls_.args[1][1], links[1]);  // the link is the rectangle
  EXPECT_EQ(calls_.args[7][2], 0u);        // the trade's a2
  EXPECT_EQ(calls_.args[4][0], links[4]);
}

TEST_F(PageLinksTest, TheCurrentCarViewWithAndWithoutACar) {
  calls_.add(TA_SLOT(tamenu_8001dcc8), "view");
  calls_.add(TA_SLOT(tamenu_8001fa40), "picture");
  const uint32_t link = append(12, 150, 60, 300, 200);
  // No current car: the kind byte only.
  sh(kCar, 0xFFFF);
  sb(0x800824bd, 0), sh(0x800824be, 0x1111), sw(0x800824c0, 0x22222222);
  sh(0x800586d8, 0x3333), sw(0x800586e4, 0x44444444);
  guest_call(tamenu_8001e2c4, {link});
  EXPECT_EQ(lbu(0x800824bd), 2u);
  EXPECT_EQ(lhu(0x800824be), 0x1111u);
  EXPECT_EQ(lw(0x800824c0), 0x22222222u);
  EXPECT_EQ(lhu(0x800586d8), 0x3333u);
  EXPECT_EQ(lw(0x800586e4), 0x44444444u);
  EXPECT_EQ(calls_.log, Names{});
  // Garage car 1: catalogue car 4 in colour 3, its variant part set, dirt 700.
  sh(kCar, 1);
  sh(kGarage + 96 + 0, 0x3004), sh(kGarage + 96 + 34, 1), sh(kGarage + 96 + 90, 700);
  guest_call(tamenu_8001e2c4, {link});
  EXPECT_EQ(lw(0x800824c0), catalogue_record(4));
  EXPECT_EQ(lhu(0x800824be), 4u);
  EXPECT_EQ(lhu(0x800586d8), 3u);
  EXPECT_EQ(lw(0x800586e4), 700u);
  ASSERT_EQ(calls_.log, (Names{"view", "picture"}));
  EXPECT_EQ(calls_.args[0],
            (std::array<uint32_t, 4>{0x800824b4, 60u << 16 | 150, 200u << 16 | 300, 1}));
  EXPECT_EQ(calls_.stack[0][0], 0u);
  EXPECT_EQ(calls_.args[1][0], catalogue_record(4));
}

TEST_F(PageLinksTest, ThePriceListIsKeptButNotPicked) {
  put_node(kNode, 0, 0);
  sw(kList, kNode), sw(kList + 8, 1);
  sw(kHandler, kOldHandler);
  const uint32_t link = append(14, 40, 50, 200, 90), out = 0x8010b400;
  guest_call(tamenu_8001c0ec, {out, link});
  const uint32_t w = lw(out);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(lw(kListSlot0), w);
  EXPECT_EQ(lbu(kListKindByte), 1u);
  EXPECT_EQ(lw(kHandler), kOldHandler);
  EXPECT_EQ(lw(w + kWindowList), kList);
  EXPECT_EQ(lhu(w + kWindowTop), 50u);
}

// --- The frame's pass and the page overlays

class LinkPassTest : public PageLinksTest {
 protected:
  void SetUp() override {
    PageLinksTest::SetUp();
    const char* names[] = {"list",   "garage list", "price list",  "trade list",
                           "prompt", "highlights",  "boxes",       "car name",
                           "money",  "day",         "price panel", "licence"};
    NativeFn* slots[] = {
        &TA_SLOT(tamenu_8001736c), &TA_SLOT(tamenu_800174a8), &TA_SLOT(tamenu_8001c158),
        &TA_SLOT(tamenu_80014014), &TA_SLOT(tamenu_80017b50), &TA_SLOT(tamenu_80022f50),
        &TA_SLOT(tamenu_80023020), &TA_SLOT(tamenu_80022afc), &TA_SLOT(tamenu_80022a6c),
        &TA_SLOT(tamenu_80022bdc), &TA_SLOT(tamenu_8001c68c), &TA_SLOT(tamenu_80022c40)};
    for (size_t i = 0; i < std::size(names); ++i) calls_.add(*slots[i], names[i]);
  }
  Names pass(uint32_t id) {
    sh(kId, id);
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::a0s.clear(), SlotLog::stack.clear();
    guest_call(tamenu_80017e78, {kOt});
    return calls_.log;
  }
};

TEST_F(LinkPassTest, EachLinkCodeStepsItsListAndThePageOverlaysFollow) {
  const uint32_t codes[] = {1, 10, 11, 14, 54, 0, 12, 13, 52, 53, 56, 99};
  std::vector<uint32_t> links;
  for (uint32_t c : codes) links.push_back(append(c, 0, 0, 1, 1));
  EXPECT_EQ(pass(20), (Names{"list", "list", "garage list", "price list", "trade list",
                             "highlights", "price panel", "licence"}));
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(calls_.args[i][0], kOt);
    EXPECT_EQ(calls_.args[i][1], links[i]);
  }
  guest_call(tamenu_80018278);
  EXPECT_EQ(pass(655), (Names{"prompt", "highlights", "price panel", "licence"}));
  sb(kFlagB, 1);
  EXPECT_EQ(pass(19),
            (Names{"highlights", "boxes", "car name", "money", "day", "price panel", "licence"}));
  EXPECT_EQ(calls_.args[1][1], 0u);  // the flag set: the shade
  sb(kFlagB, 0);
  pass(19);
  EXPECT_EQ(calls_.args[1][1], 1u);
  pass(39);
  EXPECT_EQ(calls_.args[1][1], 2u);
}

TEST_F(LinkPassTest, TheStatusLineIsLeftOutOnExactlyTheListedPages) {
  const std::set<uint32_t> none = {1,  6,  14, 15, 16, 17,  20,  21,  22,  23, 24, 25,
                                   26, 27, 28, 29, 30, 31,  32,  34,  35,  36, 37, 38,
                                   41, 42, 43, 46, 48, 655, 656, 658, 659, 662};
  for (uint32_t id = 0; id <= 700; ++id) {
    Names log = pass(id);
    const bool drawn = std::count(log.begin(), log.end(), "car name") == 1;
    EXPECT_EQ(drawn, !none.count(id)) << id;
    if (drawn) {
      auto at = std::find(log.begin(), log.end(), "car name");
      EXPECT_EQ(*(at + 1), "money") << id;
      EXPECT_EQ(*(at + 2), "day") << id;
    }
  }
  for (uint32_t id : {33u, 39u, 40u, 44u}) {
    const Names log = pass(id);
    EXPECT_EQ(std::count(log.begin(), log.end(), "car name"), 1) << id;
  }
}

TEST_F(PageLinksTest, TheTitlePromptBlinksEvery14FramesCentred) {
  put_str(0x800538e8, "PRESS START");
  calls_.add(TA_SLOT(tamenu_8001b074), "width", 101, [](CPU* cpu) { cpu->a0() = 0x80077770; });
  calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
  calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
  calls_.add(TA_SLOT(tamenu_8001b280), "text");
  sw(0x80058228, 0);
  for (int frame = 0; frame < 30; ++frame) {
    SlotLog::log.clear(), SlotLog::args.clear();
    guest_call(tamenu_80017b50, {kOt});
    ASSERT_EQ(calls_.log, (Names{"width", "font", "colour", "text"}));
    EXPECT_EQ(calls_.args[0][1], 0x800538e8u);
    EXPECT_EQ(calls_.args[1][0], 0x80077770u);  // what the measure left in a0
    EXPECT_EQ(calls_.args[2][0], frame % 28 < 14 ? 0u : 0xFFFFFFu) << frame;
    EXPECT_EQ(calls_.args[3],
              (std::array<uint32_t, 4>{kOt, 269, 360, 0x800538e8}));  // (640 - 101) / 2
    EXPECT_EQ(lw(0x80058228), uint32_t((frame + 1) % 28));
  }
}

class ShopPanelTest : public PageLinksTest {
 protected:
  void SetUp() override {
    PageLinksTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80015424), "price", 123456700);
    calls_.add(TA_SLOT(tamenu_80045738), "format", 0, [](CPU* cpu) { put_str(cpu->a0(), "f"); });
    calls_.add(TA_SLOT(tamenu_8001b6b4), "group", 0, [](CPU* cpu) { put_str(cpu->a0(), "g"); });
    calls_.add(TA_SLOT(tamenu_8001b074), "width", 10);
    calls_.add(TA_SLOT(tamenu_8001b280), "text");
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
    calls_.add(TA_SLOT(tamenu_8001b810), "shade");
    calls_.add(TA_SLOT(tamenu_8001b85c), "pulse");
    calls_.add(TA_SLOT(tamenu_8001c5a8), "filler");
    calls_.add(TA_SLOT(tamenu_8001db60), "view rect");
    calls_.add(TA_SLOT(tamenu_8001dd40), "view");
    sw(0x80082440, 0x80150000);
    sb(0x80058500, 0), sb(0x80058501, 0), sb(0x80058504, 0);
    sh(0x80082364, 280), sh(0x800823d4, 300);
    sh(kId, 200);
  }
  Words of(const std::string& name, int arg) const {
    Words out;
    for (size_t i = 0; i < calls_.log.size(); ++i)
      if (calls_.log[i] == name) out.push_back(calls_.args[i][size_t(arg)]);
    return out;
  }
  std::array<int16_t, 4> box(uint32_t at) const {
    return {int16_t(lhu(at)), int16_t(lhu(at + 2)), int16_t(lhu(at + 4)), int16_t(lhu(at + 6))};
  }
};

TEST_F(ShopPanelTest, ThePriceInCreditsAndThePowerFiguresAsShown) {
  sh(kCode, 30);
  guest_call(tamenu_8001c68c, {kOt});
  // 123,456,700 hundredths -> 1,234,567; 280 x 1000 / 1014 = 276.1 -> 276, 300 -> 295.8 -> 295.
  EXPECT_EQ(of("format", 1), (Words{0x80053f6c, 0x80053f70, 0x80053f70}));
  EXPECT_EQ(of("format", 2), (Words{1234567, 276, 295}));
  EXPECT_EQ(of("format", 3)[1], 0x800a75e6u);
  EXPECT_EQ(of("price", 0), (Words{0x80150000}));
  EXPECT_EQ(of("text", 1), (Words{500, 500, 500}));  // right-aligned at 510
  EXPECT_EQ(of("text", 2), (Words{304, 334, 364}));
  EXPECT_EQ(of("shade", 0), Words{});
  EXPECT_EQ(of("pulse", 0), Words{});
  // Page code 25: the colour box pulses; codes 1 to 21 lower the line.
  SlotLog::log.clear(), SlotLog::args.clear();
  sh(kCode, 25);
  guest_call(tamenu_8001c68c, {kOt});
  EXPECT_EQ(of("text", 2), (Words{365}));
  ASSERT_EQ(of("pulse", 1).size(), 1u);
  EXPECT_EQ(box(of("pulse", 1)[0]), (std::array<int16_t, 4>{98, 219, 185, 266}));
  SlotLog::log.clear(), SlotLog::args.clear();
  sh(kCode, 5);
  sw(0x80082440, 0);  // no item: price 0
  guest_call(tamenu_8001c68c, {kOt});
  EXPECT_EQ(of("format", 2), (Words{0}));
  EXPECT_EQ(of("text", 2), (Words{354}));
  EXPECT_EQ(of("price", 0), Words{});
}

TEST_F(ShopPanelTest, AnOwnedItemShowsItsTextShadedAndNoPrice) {
  sh(kCode, 44);
  sb(0x80058500, 1);
  guest_call(tamenu_8001c68c, {kOt});
  EXPECT_EQ(of("format", 0), Words{});
  EXPECT_EQ(of("text", 3), (Words{0x800a75ce}));
  EXPECT_EQ(of("text", 1), (Words{500}));
  EXPECT_EQ(of("text", 2), (Words{332}));
  EXPECT_EQ(of("colour", 0), (Words{0x808080, 0x807040}));
  ASSERT_EQ(of("shade", 2), (Words{96}));
  EXPECT_EQ(box(of("shade", 1)[0]), (std::array<int16_t, 4>{521, 299, 612, 390}));
  EXPECT_EQ(of("filler", 1), (Words{44}));
  // The unavailable flag comes first, with the filler text.
  SlotLog::log.clear(), SlotLog::args.clear();
  sb(0x80058501, 1);
  guest_call(tamenu_8001c68c, {kOt});
  EXPECT_EQ(of("text", 3), (Words{0x800584f8}));
}

TEST_F(ShopPanelTest, OnlyShopPagesHaveThePanelAndTheCarTurns) {
  for (uint32_t id : {164u, 655u, 0u, 20u}) {
    sh(kId, id);
    guest_call(tamenu_8001c68c, {kOt});
  }
  EXPECT_EQ(calls_.log, Names{});
  sh(kId, 654);
  sb(0x80058504, 1);
  sh(0x800586da, 0xFFF0), sh(0x80058506, 0x20);
  guest_call(tamenu_8001c68c, {kOt});
  EXPECT_EQ(lhu(0x800586da), 0x10u);
  ASSERT_EQ(of("view rect", 0).size(), 1u);
  EXPECT_EQ(box(of("view rect", 0)[0]), (std::array<int16_t, 4>{160, 55, 458, 242}));
  EXPECT_EQ(of("view", 0), (Words{0}));
}

// The licence time table's times through tamenu's own time text and sprintf,
// on texts found in its image (synthetic): a test without a result, and the
// sum of an incomplete licence, show the no-time text.
TEST_F(PageLinksTest, TheLicenceTimeTableDrawsTheTimeTextsForms) {
  calls_.add(TA_SLOT(tamenu_800241a4), "stamp");
  calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
  calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
  calls_.add(TA_SLOT(tamenu_800225c8), "marks");
  std::vector<std::string> drawn;
  StandIn text(TA_SLOT(tamenu_8001b280), [&](CPU* cpu) { drawn.push_back(get_str(cpu->a3())); });
  time_text_kit::put_run(0x8007c000);
  // Licence 1 (page 10): test 0 has no result, test 1 result 1, test 2 result 3.
  const uint32_t g = 0x8009e444 + 8;
  for (uint32_t r = 0; r < 8; ++r) sb(g + r, 0);
  sb(g + 1, 1), sb(g + 2, 3);
  auto time_at = [](uint32_t r, uint32_t k) { return 0x8009e468 + 1792 * 1 + 224 * r + 28 * k; };
  for (uint32_t r = 0; r < 8; ++r)
    for (uint32_t k = 0; k < 3; ++k) sw(time_at(r, k), 1000 * r + 61000 * k + 7);
  sh(kId, 10), sh(kCode, 55);
  guest_call(tamenu_80022c40, {kOt});
  // Test 1 at grade 3 - 1 = 2: 1,000 + 122,000 + 7 ms; test 2 at grade 0: 2,007 ms.
  std::vector<std::string> expect = {"no time", "2:03.007", "0:02.007"};
  for (int r = 3; r < 8; ++r) expect.push_back("no time");
  expect.push_back("no time");  // the sum, incomplete
  EXPECT_EQ(drawn, expect);
}

TEST_F(PageLinksTest, TheLicenceTimeTable) {
  calls_.add(TA_SLOT(tamenu_800241a4), "stamp");
  calls_.add(TA_SLOT(tamenu_800347e8), "time");
  calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
  calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
  calls_.add(TA_SLOT(tamenu_8001b280), "text");
  calls_.add(TA_SLOT(tamenu_800225c8), "marks");
  // Licence 1 (page 10): test 0 has no result, test 1 result 1, test 2 result 3.
  const uint32_t g = 0x8009e444 + 8;
  for (uint32_t r = 0; r < 8; ++r) sb(g + r, 0);
  sb(g + 1, 1), sb(g + 2, 3);
  auto time_at = [](uint32_t r, uint32_t k) { return 0x8009e468 + 1792 * 1 + 224 * r + 28 * k; };
  for (uint32_t r = 0; r < 8; ++r)
    for (uint32_t k = 0; k < 3; ++k) sw(time_at(r, k), 1000 * r + k);
  sh(kId, 10), sh(kCode, 55);
  guest_call(tamenu_80022c40, {kOt});
  Names expect = {"time",  "colour", "font",   "text",                    // test 0
                  "stamp", "time",   "colour", "font", "text", "stamp",   // test 1
                  "stamp", "time",   "colour", "font", "text", "stamp"};  // test 2
  for (int r = 3; r < 8; ++r) expect.insert(expect.end(), {"time", "colour", "font", "text"});
  expect.insert(expect.end(), {"time", "colour", "font", "text", "stamp", "marks"});
  ASSERT_EQ(calls_.log, expect);
  EXPECT_EQ(calls_.args[0][1], 0u);  // the placeholder
  EXPECT_EQ(calls_.args[3], (std::array<uint32_t, 4>{kOt, 500, 64, calls_.args[0][0]}));  // 58 + 6
  EXPECT_EQ(calls_.args[4],
            (std::array<uint32_t, 4>{kOt, 138, 96, 21}));  // sprite 22 - 1 at 58 + 38
  EXPECT_EQ(calls_.args[5][1], 1002u);                     // test 1's time at grade 3 - 1 = 2
  EXPECT_EQ(calls_.args[9], calls_.args[4]);
  EXPECT_EQ(calls_.args[10],
            (std::array<uint32_t, 4>{kOt, 138, 134, 19}));  // result 3: sprite 19, grade 0
  EXPECT_EQ(calls_.args[11][1], 2000u);
  const size_t total = expect.size() - 6;
  EXPECT_EQ(calls_.args[total][1], 0u);  // incomplete: the placeholder
  EXPECT_EQ(calls_.args[total + 3][1], 500u);
  EXPECT_EQ(calls_.args[total + 3][2], 368u);
  EXPECT_EQ(calls_.args[total + 4],
            (std::array<uint32_t, 4>{kOt, 110, 412, 1}));  // code 55's badge
  // Complete: byte 7 is also test 7's result (1: grade 2's 7002), so the
  // sum is 1002 + 2000 + 7002.
  sb(g + 7, 1);
  SlotLog::log.clear(), SlotLog::args.clear();
  guest_call(tamenu_80022c40, {kOt});
  EXPECT_EQ(calls_.args[calls_.log.size() - 6][1], 10004u);
  // Another page: no rows, the badge and the marks; page 663 no badge.
  SlotLog::log.clear(), SlotLog::args.clear();
  sh(kId, 12);
  guest_call(tamenu_80022c40, {kOt});
  EXPECT_EQ(calls_.log, (Names{"stamp", "marks"}));
  SlotLog::log.clear();
  sh(kId, 663);
  guest_call(tamenu_80022c40, {kOt});
  EXPECT_EQ(calls_.log, (Names{"marks"}));
}

TEST_F(PageLinksTest, TheHighlightAndShadeBoxesOfTheirPages) {
  calls_.add(TA_SLOT(tamenu_8001b85c), "pulse", 0, [](CPU* cpu) {
    SlotLog::a0s.back() = uint32_t(lhu(cpu->a1() + 6)) << 16 | lhu(cpu->a1() + 2);
  });
  calls_.add(TA_SLOT(tamenu_8001b810), "shade", 0, [](CPU* cpu) {
    SlotLog::a0s.back() = uint32_t(lhu(cpu->a1() + 6)) << 16 | lhu(cpu->a1() + 2);
  });
  struct Case {
    uint32_t id, code;
    Words boxes;  // y1 << 16 | y0 of each box drawn
  } cases[] = {{18, 0, {93u << 16 | 58}},
               {5, 50, {93u << 16 | 58}},
               {5, 51, {93u << 16 | 58}},
               {19, 0, {129u << 16 | 58}},
               {19, 50, {93u << 16 | 58, 129u << 16 | 58}},
               {5, 52, {}}};
  for (const Case& c : cases) {
    SlotLog::a0s.clear();
    sh(kId, c.id), sh(kCode, c.code);
    guest_call(tamenu_80022f50, {kOt});
    EXPECT_EQ(calls_.a0s, c.boxes) << c.id << " " << c.code;
  }
  SlotLog::a0s.clear(), SlotLog::log.clear(), SlotLog::args.clear();
  for (uint32_t mode : {0u, 1u, 2u, 3u}) guest_call(tamenu_80023020, {kOt, mode});
  EXPECT_EQ(calls_.log, (Names{"shade", "pulse"}));
  EXPECT_EQ(calls_.a0s, (Words{122u << 16 | 90, 90u << 16 | 60}));
  EXPECT_EQ(calls_.args[0][2], 255u);
  EXPECT_EQ(calls_.args[1][2], 0u);
}

}  // namespace

namespace {

// --- The list renderer

constexpr uint32_t kWindow = 0x8010d000;

// A window at (100, 100), 300 x h, on the car list, row 0 at `top`.
void put_window(int16_t h, int16_t top, int16_t cursor, uint32_t kind_byte = 1) {
  sw(kWindow, 3);
  sh(kWindow + 4, 100), sh(kWindow + 6, 100), sh(kWindow + 8, 300), sh(kWindow + 10, uint16_t(h));
  sw(kWindow + 12, 0), sw(kWindow + 16, kList);
  sh(kWindow + 20, uint16_t(cursor)), sh(kWindow + 22, uint16_t(top));
  sb(kListKindByte, kind_byte);
}

// One packet as the GPU meets it: its command byte and words.
struct Packet {
  uint32_t command;
  Words words;
};
std::vector<Packet> walk(uint32_t entry) {
  std::vector<Packet> out;
  for (uint32_t l = lw(entry) & 0xFFFFFF; l != 0xFFFFFF && out.size() < 1000;
       l = lw(0x80000000 | l) & 0xFFFFFF) {
    const uint32_t p = 0x80000000 | l, n = lw(p) >> 24;
    Packet k{lw(p + 4) >> 24, {}};
    for (uint32_t i = 0; i < n; ++i) k.words.push_back(lw(p + 4 + 4 * i));
    out.push_back(k);
  }
  return out;
}
std::string kinds(const std::vector<Packet>& ps) {
  std::string s;
  for (const Packet& p : ps) {
    switch (p.command) {
      case 0xE3: s += "A"; break;  // the drawing area's corners
      case 0xE4: s += "a"; break;
      case 0x29: s += "R"; break;
      case 0x41: s += "L"; break;
      case 0xF0: s += "T"; break;  // the text stand-in's mark
      case 0xF1: s += "V"; break;  // the money numbers' mark
      default: s += "?";
    }
  }
  return s;
}

// The text and money-number stand-ins link a mark packet where they are
// called, so the order the GPU meets them shows.
void mark(CPU* cpu, uint32_t command) {
  const uint32_t p = lw(0x800a84c4);
  sw(0x800a84c4, p + 8);
  sw(p, 1u << 24 | (lw(cpu->a0()) & 0xFFFFFF));
  sw(cpu->a0(), (lw(cpu->a0()) & 0xFF000000) | (p & 0xFFFFFF));
  sw(p + 4, command << 24);
}

class ListRenderTest : public PageLinksTest {
 protected:
  void SetUp() override {
    PageLinksTest::SetUp();
    put_str(0x80053dec, " ");
    put_str(0x800a718d, "NO CARS");
    sw(kPulseLevel, 40), sw(kPulseDir, 1), sb(kSecond, 0);
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
    calls_.add(TA_SLOT(tamenu_8001b074), "width", 50);
    calls_.add(TA_SLOT(tamenu_8001b280), "text", 0, [this](CPU* cpu) {
      texts_.push_back(get_str(cpu->a3()));
      mark(cpu, 0xF0);
    });
    calls_.add(TA_SLOT(tamenu_8001b4ec), "value", 0, [](CPU* cpu) { mark(cpu, 0xF1); });
    calls_.add(TA_SLOT(tamenu_80014dc0), "item name", 0x8010e000);
    calls_.add(TA_SLOT(tamenu_80015424), "item price", 4321);
    put_str(0x8010e000, "NAMED");
  }
  void render() { guest_call(tamenu_8001a0bc, {kOt, kWindow}); }
  // The a0-a3 of each call logged under `name`, and the first stack words.
  std::vector<std::array<uint32_t, 6>> of(const std::string& name) const {
    std::vector<std::array<uint32_t, 6>> out;
    for (size_t i = 0; i < calls_.log.size(); ++i)
      if (calls_.log[i] == name)
        out.push_back({calls_.args[i][0], calls_.args[i][1], calls_.args[i][2], calls_.args[i][3],
                       calls_.stack[i][0], calls_.stack[i][1]});
    return out;
  }
  Names texts_;
};

TEST_F(ListRenderTest, TheGpuMeetsTheCutTheRowsHighlightFirstTheWholeScreenThenTheBand) {
  put_items(2);
  put_node(kNode + 32, 2, 777);  // car 2 at its own price; car 0 at the catalogue's
  sb(kPickActive, 1);
  put_window(90, 100, 1);
  render();
  const std::vector<Packet> ps = walk(kOt);
  // The list's cut, row 1 (bar, separator, value, text), row 0, the whole
  // screen, the band's bottom, right, left and top.
  ASSERT_EQ(kinds(ps), "aARLVTLVTaARRRR");
  EXPECT_EQ(ps[0].words[0], 0xE4000000u | 399 | 189u << 10);
  EXPECT_EQ(ps[1].words[0], 0xE3000000u | 100 | 100u << 10);
  EXPECT_EQ(ps[9].words[0], 0xE4000000u | 639 | 479u << 10);
  EXPECT_EQ(ps[10].words[0], 0xE3000000u);
  // The bar: red at the pulse's level, (102, 131)-(401, 160) as the polygon's edges (one past).
  EXPECT_EQ(ps[2].words, (Words{0x29000028, 131u << 16 | 102, 131u << 16 | 402, 161u << 16 | 102,
                                161u << 16 | 402}));
  EXPECT_EQ(ps[3].words,
            (Words{0x41606060, 160u << 16 | 100, 160u << 16 | 400}));  // row 1's bottom
  EXPECT_EQ(ps[6].words, (Words{0x41606060, 130u << 16 | 100, 130u << 16 | 400}));
  const Words bands[4] = {
      {0x29008080, 190u << 16 | 100, 190u << 16 | 400, 192u << 16 | 100, 192u << 16 | 400},
      {0x29008080, 100u << 16 | 400, 100u << 16 | 402, 192u << 16 | 400, 192u << 16 | 402},
      {0x29008080, 100u << 16 | 100, 100u << 16 | 102, 190u << 16 | 100, 190u << 16 | 102},
      {0x29008080, 100u << 16 | 100, 100u << 16 | 400, 102u << 16 | 100, 102u << 16 | 400}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ps[size_t(11 + i)].words, bands[i]) << i;
  // Texts: "Car0" with its second text; car 2's "-R" leaves the separator out.
  EXPECT_EQ(texts_, (Names{"Car0 GT", "Car2"}));
  auto t = of("text");
  EXPECT_EQ(t[0][1], 108u);
  EXPECT_EQ(t[0][2], 106u);
  EXPECT_EQ(t[1][2], 136u);
  // Values right-aligned at 100 + 300 - 8: the catalogue's price, the item's.
  auto v = of("value");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], (std::array<uint32_t, 6>{kOt, 392, 106, 1, kPriceOf[0], 0}));
  EXPECT_EQ(v[1], (std::array<uint32_t, 6>{kOt, 392, 136, 1, 777, 0}));
  EXPECT_EQ(lw(kPulseLevel), 45u);  // one bar, one step
}

TEST_F(ListRenderTest, AnEmptyListDrawsTheBandAndItsCentredText) {
  put_items(0);
  sb(kPickActive, 1);
  put_window(90, 100, 0);
  render();
  EXPECT_EQ(kinds(walk(kOt)), "aATaARRRR");
  EXPECT_EQ(texts_, (Names{"NO CARS"}));
  auto t = of("text");
  EXPECT_EQ(t[0][1], 225u);  // 100 + (300 - 50) / 2
  EXPECT_EQ(t[0][2], 125u);  // 100 + 90 / 2 - 20
  EXPECT_EQ(of("font")[0][0], 1u);
  EXPECT_EQ(lw(kPulseLevel), 40u);
}

TEST_F(ListRenderTest, TheCursorRowScrollsToTheEdgeItCrossed) {
  put_items(6);
  struct Case {
    int16_t top, cursor, after;
  } cases[] = {
      {100, 2, 100},  // rows 100 ... 189: row 2 ends at the bottom edge
      {100, 3, 70},   // row 3 would end at 220: up by 30
      {100, 5, 10},   // ends at 280: up by 90
      {40, 0, 100},   // row 0 at 40: down to the top edge
      {-20, 3, 10},   // row 3 at 70, above the top: down by 30
      {70, 1, 70},
  };
  for (const Case& c : cases) {
    put_window(90, c.top, c.cursor);
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
    render();
    EXPECT_EQ(int16_t(lhu(kWindow + 22)), c.after) << c.top << " " << c.cursor;
  }
}

TEST_F(ListRenderTest, RowsOfOtherKindsAdvanceAndRowsOffTheScreenAreLeftOut) {
  put_items(4, {0, 5, 1, 0});
  sb(kPickActive, 1);
  put_window(120, 100, 3);
  render();
  auto car_rows = of("text");
  // Car rows at 100 and 190, the named row at 160, the bar at row 3.
  ASSERT_EQ(texts_.size(), 3u);
  EXPECT_EQ(texts_[1], "NAMED");
  EXPECT_EQ(car_rows[0][2], 106u);
  EXPECT_EQ(car_rows[1][2], 166u);
  EXPECT_EQ(car_rows[2][2], 196u);
  EXPECT_EQ(of("item name")[0][1], 0u);
  EXPECT_EQ(of("value")[1][4], 4321u);
  const std::vector<Packet> ps = walk(kOt);
  ASSERT_EQ(ps[2].command, 0x29u);
  EXPECT_EQ(ps[2].words[1], 191u << 16 | 102);
  // Without the pick no bar; a row above the screen's top is left out: a
  // window at y 0 with row 0 at -20 (cursor row 2 ends at 70, inside).
  texts_.clear();
  sb(kPickActive, 0);
  sw(kOt, 0x00FFFFFF);
  put_items(3);
  put_window(90, -20, 2);
  sh(kWindow + 6, 0);
  render();
  EXPECT_EQ(int16_t(lhu(kWindow + 22)), -20);
  EXPECT_EQ(texts_, (Names{"Car1", "Car2"}));
  EXPECT_EQ(kinds(walk(kOt)), "aALVTLVTaARRRR");
}

TEST_F(ListRenderTest, TheTradeListsValuesAndNoValueColumn) {
  put_items(1);
  put_window(90, 100, 0, 2);
  sw(kTradeCell, kTrade);
  sh(kNode + 10, 3);  // garage slot 3 of the trade save
  sw(kTrade + 540 + 4 * 3, 123);
  calls_.add(TA_SLOT(tamenu_80012f78), "parts", 0xFFFFF000);  // -4096
  render();
  EXPECT_EQ(of("parts")[0][0], kTrade + 940 + 96 * 3);
  EXPECT_EQ(of("value")[0][4], uint32_t(-4096 + 123));
  EXPECT_EQ(of("value")[0][5], 0xFFFFFFFFu);  // sign-extended
  SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  sb(kListKindByte, 0);
  render();
  EXPECT_EQ(of("value").size(), 0u);
  EXPECT_EQ(of("parts").size(), 0u);
  EXPECT_EQ(of("text").size(), 1u);
}

TEST_F(ListRenderTest, TheHighlightPulsesBetween0And128) {
  calls_.add(TA_SLOT(tamenu_80031edc), "rect");
  sw(kPulseLevel, 0), sw(kPulseDir, 1);
  Words seen;
  for (int i = 0; i < 60; ++i) guest_call(tamenu_80024930, {kOt, 102, 131, 300, 0});
  for (const auto& r : of("rect")) seen.push_back(r[2]);
  // The model: up by 5 to 125, clamped to 128, down by 5 to 3, clamped to 0.
  Words model;
  for (int level = 0, dir = 1, i = 0; i < 60; ++i) {
    model.push_back(uint32_t(level));
    level += 5 * dir;
    if (level > 128) level = 128, dir = -1;
    if (level < 0) level = 0, dir = 1;
  }
  EXPECT_EQ(seen, model);
  EXPECT_EQ(Words(seen.begin() + 24, seen.begin() + 28), (Words{120, 125, 128, 123}));
  EXPECT_EQ(Words(seen.begin() + 50, seen.begin() + 54), (Words{8, 3, 0, 5}));
  // The second controller's style draws the same bar; off the screen none.
  SlotLog::log.clear(), SlotLog::args.clear();
  sw(kPulseLevel, 64);
  guest_call(tamenu_80024930, {kOt, 102, 131, 300, 1});
  guest_call(tamenu_80024930, {kOt, 641, 131, 300, 0});
  guest_call(tamenu_80024930, {kOt, 102, 0xFFFFFFF0, 300, 0});
  ASSERT_EQ(of("rect").size(), 1u);
  EXPECT_EQ(of("rect")[0][2], 64u);
  EXPECT_EQ(lw(kPulseLevel), 69u);
}

TEST_F(ListRenderTest, ACarRowsLongTextsAreCutToItsLine) {
  put_items(1);
  put_window(90, 100, 0);
  const std::string a(300, 'a'), b(300, 'b');
  put_str(0x8010e100, "x" + a);
  put_str(0x8010e300, "x" + b);
  calls_.add(TA_SLOT(tamenu_80031fd4), "text entry", 0, [](CPU* cpu) {
    static int n = 0;
    cpu->v0() = (n++ % 2 == 0) ? 0x8010e100 : 0x8010e300;
  });
  const int logged = log_lines_with("cut to 255");
  render();
  EXPECT_EQ(log_lines_with("cut to 255"), logged + 1);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], a.substr(0, 255));
}

}  // namespace

namespace {

// --- The list pick

class ListPickScreenTest : public PageLinksTest {
 protected:
  void SetUp() override {
    PageLinksTest::SetUp();
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80011cf8), "pick");
    calls_.add(TA_SLOT(tamenu_8001b93c), "frame step");
    calls_.add(TA_SLOT(tamenu_80021ed8), "switch", 0,
               [](CPU*) { handler_at_switch_ = lw(kHandler); });
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
    put_str(0x8009ac0c, "BACKPAGE");
    sb(0x80058d2c, 1);
  }
  // A picked list of n items in a window of height h, cursor c, mode m.
  void picking(uint32_t n, int16_t h, int16_t c, uint8_t m = 2) {
    put_items(n);
    put_window(h, 100, c);
    sw(kListSlot0, kWindow);
    sw(kHandler, 0x8001a488), sw(kPickReturn, kOldHandler);
    sb(kPickActive, 1), sb(kPickMode, m);
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::a0s.clear();
  }
  void press(uint32_t buttons, uint32_t kind = 24) {
    sw(kInput, kind), sw(kInput + 4, 0x80123450), sw(kInput + 12, buttons);
    guest_call(tamenu_8001a488, {kInput});
  }
  int cursor() const { return int16_t(lhu(kWindow + 20)); }
  bool open() const { return lw(kHandler) == 0x8001a488 && lbu(kPickActive) == 1; }
  bool closed() const { return lw(kHandler) == kOldHandler && lbu(kPickActive) == 0; }
  static inline uint32_t handler_at_switch_ = 0;
};

TEST_F(ListPickScreenTest, TheCursorMovesAndIsRefusedAtTheEnds) {
  struct Case {
    uint32_t n;
    int16_t h, from;
    uint32_t buttons;
    int to;
    Words sounds;
  } cases[] = {
      {5, 90, 0, 0x10, 0, {6}},   {5, 90, 4, 0x40, 4, {6}},   {5, 90, 2, 0x10, 1, {0}},
      {5, 90, 2, 0x40, 3, {0}},   {10, 90, 0, 0x200, 3, {0}}, {10, 89, 0, 0x800, 2, {0}},
      {10, 90, 5, 0x100, 2, {0}}, {10, 89, 5, 0x400, 3, {0}}, {5, 90, 3, 0x200, 4, {6}},
      {5, 90, 1, 0x100, 0, {6}},  {5, 90, 2, 0x50, 1, {0}},   {5, 90, 2, 0x4040, 3, {0}},
      {5, 90, 2, 0x20, 2, {}},    {5, 30, 0, 0xA00, 1, {0}},  {5, 29, 3, 0x200, 3, {0}},
  };
  for (const Case& c : cases) {
    picking(c.n, c.h, c.from);
    press(c.buttons);
    EXPECT_EQ(cursor(), c.to) << c.n << " " << c.h << " " << c.from << " " << std::hex << c.buttons;
    EXPECT_EQ(calls_.a0s, c.sounds) << std::hex << c.buttons;
    EXPECT_TRUE(open()) << std::hex << c.buttons;  // none of them ends the pick
  }
  // A repeat moves as a press does; a release does nothing.
  picking(5, 90, 2);
  press(0x40, 26);
  EXPECT_EQ(cursor(), 3);
  press(0x40, 25);
  EXPECT_EQ(cursor(), 3);
}

TEST_F(ListPickScreenTest, LeftAndBackCloseTheListBackSwitchesInTheOpeningMode) {
  picking(5, 90, 2, 1);
  press(0x80);  // left outside the opening mode: nothing
  EXPECT_TRUE(open());
  EXPECT_EQ(calls_.log, Names{});
  picking(5, 90, 2, 2);
  press(0x80);
  EXPECT_TRUE(closed());
  EXPECT_EQ(calls_.a0s, (Words{0}));
  picking(5, 90, 2, 1);
  press(0x1000);
  EXPECT_TRUE(closed());
  EXPECT_EQ(calls_.log, (Names{"sound"}));
  EXPECT_EQ(calls_.a0s, (Words{3}));
  picking(5, 90, 2, 2);
  handler_at_switch_ = 0;
  press(0x8000);
  EXPECT_TRUE(closed());
  EXPECT_EQ(calls_.log, (Names{"sound", "switch", "interpret"}));
  EXPECT_EQ(calls_.a0s, (Words{3, 0x8009ac0c, 0x8009ac0c}));
  EXPECT_EQ(handler_at_switch_, kOldHandler);  // the handler is back before the switch
  EXPECT_EQ(lw(kListSlot0), kWindow);          // the window stays
}

TEST_F(ListPickScreenTest, ConfirmHandsTheCursorToTheListPickEntry) {
  picking(5, 90, 3);
  press(0x2000);
  EXPECT_TRUE(closed());
  EXPECT_EQ(calls_.log, (Names{"pick"}));
  EXPECT_EQ(calls_.a0s, (Words{3}));
  EXPECT_EQ(lhu(kPickedRow), 3u);
  // The frame message runs the page's frame step with its drawing word.
  picking(5, 90, 3);
  press(0, 3);
  EXPECT_EQ(calls_.log, (Names{"frame step"}));
  EXPECT_EQ(calls_.a0s, (Words{0x80123450}));
  EXPECT_EQ(guest_call(tamenu_8001a8a8).v0, 1u);
  sb(kPickActive, 0xFF);
  EXPECT_EQ(guest_call(tamenu_8001a8a8).v0, 0xFFFFFFFFu);
}

TEST_F(ListPickScreenTest, TheOpenersAndTheSlotAccessors) {
  sw(kHandler, kOldHandler);
  const uint32_t link = append(1, 100, 100, 300, 90), out = 0x8010b400;
  // An empty list: recorded and returned, not picked.
  put_items(0);
  guest_call(tamenu_800172c4, {out, link});
  const uint32_t w = lw(out);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(lw(kListSlot0), w);
  EXPECT_EQ(lw(kHandler), kOldHandler);
  EXPECT_EQ(lbu(kListKindByte), 1u);
  EXPECT_EQ(guest_call(tamenu_8001a8c4, {0}).v0, 0u);
  // Three cars: picked at once in the opening mode.
  put_items(3);
  sh(kPrev, 20);
  guest_call(tamenu_800172c4, {out, link});
  EXPECT_EQ(lw(kHandler), 0x8001a488u);
  EXPECT_EQ(lw(kPickReturn), kOldHandler);
  EXPECT_EQ(lbu(kPickActive), 1u);
  EXPECT_EQ(lbu(kPickMode), 2u);
  EXPECT_EQ(lhu(lw(out) + 20), 0u);
  EXPECT_EQ(guest_call(tamenu_8001a8c4, {0}).v0, 1u);
  // Back from the car's spec page: the confirmed row comes back.
  sw(kHandler, kOldHandler);
  sh(kPrev, 661), sh(kPickedRow, 2);
  guest_call(tamenu_800172c4, {out, link});
  EXPECT_EQ(lhu(lw(out) + 20), 2u);
  // The garage list: no value column, the cursor on the current car.
  sw(kHandler, kOldHandler);
  sh(kPrev, 20), sh(kCar, 1);
  guest_call(tamenu_800173d8, {out, link});
  EXPECT_EQ(lbu(kListKindByte), 0u);
  EXPECT_EQ(lhu(lw(out) + 20), 1u);
  sh(kPrev, 661);
  guest_call(tamenu_800173d8, {out, link});
  EXPECT_EQ(lhu(lw(out) + 20), 2u);
  sh(kPrev, 20), sh(kCar, 0xFFFF);
  guest_call(tamenu_800173d8, {out, link});
  EXPECT_EQ(lhu(lw(out) + 20), 0u);
  // No heap room: 0 in the word, the slot as it was.
  const uint32_t slot = lw(kListSlot0);
  calls_.add(TA_SLOT(tamenu_80045398), "alloc", 0);
  guest_call(tamenu_800172c4, {out, link});
  EXPECT_EQ(lw(out), 0u);
  EXPECT_EQ(lw(kListSlot0), slot);
  // The slots and the cursor setters; a slot without a window has no first row.
  sw(kListSlot1, 0);
  EXPECT_EQ(guest_call(tamenu_8001a8c4, {1}).v0, 0u);
  sw(kListSlot1, slot);
  EXPECT_EQ(guest_call(tamenu_8001a8c4, {1}).v0, 1u);
  guest_call(tamenu_8001a948, {1, 0x10002});
  EXPECT_EQ(lhu(slot + 20), 2u);
  sh(kPickedRow, 1);
  guest_call(tamenu_8001a970);
  EXPECT_EQ(lhu(slot + 20), 1u);
  // The end of a pick, the second controller's flag.
  sw(kPickReturn, 0x80019990), sb(kPickActive, 1);
  guest_call(tamenu_80019d18);
  EXPECT_EQ(lw(kHandler), 0x80019990u);
  EXPECT_EQ(lbu(kPickActive), 0u);
  guest_call(tamenu_80024430, {7});
  EXPECT_EQ(lbu(kSecond), 1u);
  EXPECT_EQ(guest_call(tamenu_80024440).v0, 1u);
  guest_call(tamenu_80024430, {0});
  EXPECT_EQ(guest_call(tamenu_80024440).v0, 0u);
}

// --- The amounts screen

constexpr uint32_t kFromPage = 0x80070aac, kSaved = 0x8009ad08;
constexpr uint32_t kCases = 0x800554bc;
constexpr uint32_t kEntries[13] = {0x800285f4, 0x80028604, 0x80028614, 0x80028624, 0x80028634,
                                   0x80028644, 0x80028654, 0x80028664, 0x80028674, 0x80028684,
                                   0x80028694, 0x800286a4, 0x800286b0};

class AmountsTest : public PageLinksTest {
 protected:
  void SetUp() override {
    PageLinksTest::SetUp();
    // Synthetic contents: names "N0" ... "N21"; list L0 = 1, 2, 3; L1 empty;
    // L10 = 5 ... 9; every other list 0, 0xff; record k's word w = 1000 k + w.
    for (uint32_t i = 0; i < 22; ++i) sw(0x80055410 + 4 * i, text("N" + std::to_string(i)));
    for (uint32_t a = 0x80055468; a < 0x800554ac; a += 2) sb(a, 0), sb(a + 1, 0xff);
    const uint8_t l0[] = {1, 2, 3, 0xff}, l10[] = {5, 6, 7, 8, 9, 0xff};
    put_bytes(0x80055468, l0, 4);
    sb(0x8005546c, 0xff);
    put_bytes(0x800554a0, l10, 6);
    for (uint32_t k = 0; k < 12; ++k)
      for (uint32_t w = 0; w < 8; ++w) sw(0x80070acc + 32 * k + 4 * w, 1000 * k + w);
    for (uint32_t i = 1; i <= 6; ++i) sw(0x80070ab0 + 4 * i, text("ROW" + std::to_string(i)));
    for (uint32_t c = 0; c < 16; ++c) sw(kCases + 4 * c, kEntries[12]);
    put_str(0x8005522c, "LEAVE");
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
    calls_.add(TA_SLOT(tamenu_8001b074), "width", 100);
    calls_.add(TA_SLOT(tamenu_8001b280), "text");
    calls_.add(TA_SLOT(tamenu_8001b4ec), "amount");
    calls_.add(TA_SLOT(tamenu_80045738), "print");
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    hub_takes_ = 0;
    calls_.add(TA_SLOT(tamenu_8002219c), "hub", 0, [](CPU* cpu) { cpu->v0() = hub_takes_; });
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
    calls_.add(TA_SLOT(tamenu_80015ac0), "page name", 0x80156000);
    calls_.add(TA_SLOT(tamenu_80018600), "flag");
    calls_.add(TA_SLOT(tamenu_8001b93c), "frame step");
  }
  void draw(uint32_t from) {
    sh(kFromPage, from);
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear(), SlotLog::a0s.clear();
    guest_call(tamenu_800283a8, {kOt});
  }
  Words amounts() const {
    Words out;
    for (size_t i = 0; i < calls_.log.size(); ++i)
      if (calls_.log[i] == "amount") {
        out.push_back(calls_.stack[i][0]);
        EXPECT_EQ(calls_.stack[i][1], 0u);
      }
    return out;
  }
  Words names() const {  // the names printed into the list
    Words out;
    for (size_t i = 0; i < calls_.log.size(); ++i)
      if (calls_.log[i] == "print" && calls_.args[i][1] == 0x800554b0)
        out.push_back(calls_.args[i][2]);
    return out;
  }
  std::vector<std::array<uint32_t, 3>> texts() const {  // x, y, text of each drawn
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t i = 0; i < calls_.log.size(); ++i)
      if (calls_.log[i] == "text")
        out.push_back({calls_.args[i][1], calls_.args[i][2], calls_.args[i][3]});
    return out;
  }
  uint32_t name(uint32_t i) const { return lw(0x80055410 + 4 * i); }
  static inline uint32_t hub_takes_ = 0;
};

TEST_F(AmountsTest, TheCallingPageChoosesTheListAndTheAmounts) {
  sw(kCases, kEntries[0]);        // page 14: record 0, L0
  sw(kCases + 60, kEntries[11]);  // page 29: record 0x80070c0c (k = 10), L10
  draw(14);
  EXPECT_EQ(names(), (Words{name(1), name(2), name(3)}));
  EXPECT_EQ(amounts(), (Words{0, 7, 1, 2, 3, 4, 5, 6}));
  auto t = texts();
  ASSERT_EQ(t.size(), 2u + 2 * 3 + 3 + 6 + 1);
  EXPECT_EQ(t[0], (std::array<uint32_t, 3>{270, 86, 0x800a6d4e}));  // (640 - 100) / 2
  EXPECT_EQ(t[1], (std::array<uint32_t, 3>{82, 150, 0x800a6d6a}));
  EXPECT_EQ(t[2][0], 82u);
  EXPECT_EQ(t[2][1], 170u);
  EXPECT_EQ(t[3][0], 112u);
  EXPECT_EQ(t[7][1], 210u);
  for (uint32_t i = 1; i <= 6; ++i)
    EXPECT_EQ(t[10 + i], (std::array<uint32_t, 3>{402, 230 + 20 * i, lw(0x80070ab0 + 4 * i)})) << i;
  EXPECT_EQ(t.back(), (std::array<uint32_t, 3>{0, 0, 0x800554b4}));
  draw(29);
  EXPECT_EQ(names(), (Words{name(5), name(6), name(7), name(8), name(9)}));
  EXPECT_EQ(amounts(), (Words{10000, 10007, 10001, 10002, 10003, 10004, 10005, 10006}));
  // Each case's record and list, as the table names them.
  const uint32_t record_of[12] = {0, 1, 2, 3, 8, 7, 9, 4, 5, 6, 11, 10};
  for (uint32_t e = 0; e < 12; ++e) {
    sw(kCases + 4 * 3, kEntries[e]);
    draw(17);
    EXPECT_EQ(amounts()[0], 1000 * record_of[e]) << e;
  }
}

TEST_F(AmountsTest, AnEmptyListStillShowsSixRowsOfAmounts) {
  sw(kCases + 4, kEntries[1]);  // page 15: L1, whose first byte is 0xff
  draw(15);
  EXPECT_EQ(names(), Words{});
  EXPECT_EQ(amounts(), (Words{1000, 1007, 1001, 1002, 1003, 1004, 1005, 1006}));
  EXPECT_EQ(texts().size(), 2u + 3 + 6 + 1);
}

TEST_F(AmountsTest, APageWithoutContentsDrawsNoListNorAmounts) {
  const int logged = log_lines_with("amounts screen");
  for (uint32_t from : {30u, 13u, 0xFFFFu, 20u}) {  // page 20's case is the entry of no contents
    sw(kHandler, kOldHandler);
    guest_call(tamenu_80028a4c, {from});
    draw(from);
    EXPECT_EQ(amounts(), Words{}) << from;
    EXPECT_EQ(names(), Words{}) << from;
    EXPECT_EQ(texts().size(), 2u + 3 + 6 + 1) << from;
  }
  EXPECT_EQ(log_lines_with("amounts screen"), logged + 4);
  // A case word that is none of the cases goes to the jump dispatch.
  static uint32_t reached;
  reached = 0;
  plant(0x80028000, [](CPU* cpu) {
    reached = cpu->a0();
    cpu->pc = cpu->ra();
  });
  sw(kCases + 4 * 2, 0x80028000);
  draw(16);
  EXPECT_EQ(reached, kOt);
  EXPECT_EQ(calls_.log, Names{});
}

TEST_F(AmountsTest, OpenConfirmAndLeave) {
  sw(kHandler, kOldHandler);
  sh(kId, 21);
  guest_call(tamenu_80028a4c, {21});
  EXPECT_EQ(lhu(kFromPage), 21u);
  EXPECT_EQ(lw(kSaved), kOldHandler);
  EXPECT_EQ(lw(kHandler), 0x800289a4u);
  EXPECT_EQ(lhu(kPrev), 21u);
  EXPECT_EQ(lhu(kId), 663u);
  EXPECT_EQ(calls_.calls(),
            (std::vector<SlotLog::Call>{{"flag", 1, 0}, {"interpret", 0x800554fc, 0}}));
  // A link the hub refuses: sound 6, the screen stays.
  SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::a0s.clear();
  sw(0x800a7aec, text("OTHER"));
  EXPECT_EQ(guest_call(tamenu_80028328).v0, 0u);
  EXPECT_EQ(calls_.log, (Names{"hub", "sound"}));
  EXPECT_EQ(calls_.a0s.back(), 6u);
  EXPECT_EQ(lw(kHandler), 0x800289a4u);
  // One it takes: the calling page's handler back.
  hub_takes_ = 1;
  EXPECT_EQ(guest_call(tamenu_80028328).v0, 1u);
  EXPECT_EQ(lw(kHandler), kOldHandler);
  // The leave link: sound 5, back to page 21 through its name.
  sw(kHandler, 0x800289a4);
  SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::a0s.clear();
  sw(0x800a7aec, text("LEAVE"));
  EXPECT_EQ(guest_call(tamenu_80028328).v0, 1u);
  EXPECT_EQ(calls_.log, (Names{"sound", "page name", "interpret"}));
  EXPECT_EQ(calls_.a0s, (Words{5, 21, 0x80156000}));
  EXPECT_EQ(lhu(kId), 21u);
  EXPECT_EQ(lhu(kPrev), 663u);
  EXPECT_EQ(lw(kHandler), kOldHandler);
  // The handler: frames draw and step; back leaves; confirm confirms.
  sh(kId, 663), sw(kHandler, 0x800289a4);
  SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::a0s.clear();
  sw(kInput, 3), sw(kInput + 4, kOt);
  guest_call(tamenu_800289a4, {kInput});
  EXPECT_EQ(calls_.log.back(), "frame step");
  EXPECT_EQ(calls_.a0s.back(), kOt);
  SlotLog::log.clear(), SlotLog::a0s.clear();
  sw(kInput, 24), sw(kInput + 12, 0x1000);
  guest_call(tamenu_800289a4, {kInput});
  EXPECT_EQ(calls_.log, (Names{"sound", "page name", "interpret"}));
  EXPECT_EQ(calls_.a0s[0], 3u);
  sw(kHandler, 0x12345678);
  guest_call(tamenu_8002830c);
  EXPECT_EQ(lw(kHandler), kOldHandler);
}

}  // namespace
