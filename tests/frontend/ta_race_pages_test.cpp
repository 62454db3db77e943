// The race pages' drawing kit, event icons, builder and MY HOME pages on a
// 1920 x 1080 canvas (scale 1, band 0 to 1920; no renderer, so a text of
// size z measures 0.6 z a character), with tamenu resident. Career state,
// catalogue, pages and captured texts are synthetic: home_kit.h's career
// (credits, day, three garage cars of catalogue car 3), the page kit's
// scripts and item lists, runs captured through the front end's notes.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_race_build.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_race_pages.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "frontend/ta_screens_kit.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/pages/page_pointer.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/home_kit.h"
#include "tests/frontend/race_page_test.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/ta_page_kit.h"

namespace {

using namespace ta_race;
using Items = std::vector<UiItem>;

constexpr uint32_t kCount = home_kit::kCareer + 26, kInUse = home_kit::kCareer + 24, kGarage = home_kit::kCareer + 428;
constexpr uint32_t kTable = home_kit::kBlock + 0x400;  // the catalogue section
// The garage slot the game's garage-car page shows.
constexpr uint32_t kShownGarageCar = kSpecGarageNode + kCarNodeCar;
uint32_t record(uint32_t car) { return kTable + kCarSectionRecords + car * kCatalogueSize; }

Items items_of(const std::vector<FeOp>& ops) {
  Items out;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kItems) out.insert(out.end(), o.items.begin(), o.items.end());
  return out;
}
const UiItem* find_text(const Items& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s) return &it;
  return nullptr;
}
std::vector<const UiItem*> of_kind(const Items& items, UiItem::Kind kind, uint32_t colour) {
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == kind && it.colour == colour) out.push_back(&it);
  return out;
}
const FeOp* find_image(const std::vector<FeOp>& ops) {
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage) return &o;
  return nullptr;
}
bool all_finite(const Items& items) {
  for (const UiItem& it : items)
    for (float v : {it.x0, it.y0, it.x1, it.y1, it.size})
      if (!std::isfinite(v)) return false;
  return true;
}

class RacePagesTest : public RacePageTest {
 protected:
  void SetUp() override {
    RacePageTest::SetUp();
    sh(record(3) + kCatalogueWeight, 1000);
    sh(record(3) + kCataloguePower, 280);
  }
  // The race builder's page of this frame; `drawn` its answer.
  const Items& build() {
    FeCanvas c = canvas();
    drawn = ta_race_build(c);
    items = items_of(ops);
    g_rail_tag = {};
    return items;
  }
  const Items& draw(void (*f)(FeCanvas&)) {
    FeCanvas c = canvas();
    f(c);
    items = items_of(ops);
    return items;
  }
  Items items;
  bool drawn = false;
};

// --- The kit

TEST_F(RacePagesTest, TheCarBannerCountsTheGarageAndWeighsTheCarInPounds) {
  const struct {
    uint32_t cars;
    const char* count;  // null: none shown
    bool car;
  } cases[] = {{0, nullptr, false}, {1, "1 CAR IN GARAGE", true}, {2, "2 CARS IN GARAGE", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cars);
    sh(kCount, k.cars);
    capture({});
    const Items& it = draw([](FeCanvas& c) { car_banner(c, 300, 236, 1824, 410); });
    if (k.count) {
      const UiItem* n = find_text(it, k.count);
      ASSERT_NE(n, nullptr);
      EXPECT_FLOAT_EQ(n->x0, 1824 - 40);
      EXPECT_EQ(n->mode, kFeRight);
    }
    EXPECT_EQ(find_text(it, "No car yet") != nullptr, !k.car);
    EXPECT_EQ(find_text(it, "Buy one at a dealer: the races need a car.") != nullptr, !k.car);
    EXPECT_EQ(find_text(it, "SKYLINE GT-R") != nullptr, k.car);
    EXPECT_EQ(find_text(it, "2204 lb") != nullptr, k.car);  // floor(1000 x 2.20462)
    if (!k.car) {
      EXPECT_EQ(find_text(it, "1 CAR IN GARAGE"), nullptr);
    }
  }
}

TEST_F(RacePagesTest, ALongCarNameShrinksToEnd420BeforeTheBannersEdge) {
  const std::string name(60, 'W');
  home_kit::plant_catalogue(name, "V-spec II");
  sh(kCount, 1);
  const Items& it = draw([](FeCanvas& c) { car_banner(c, 300, 236, 1824, 410); });
  const UiItem* n = find_text(it, std::string(48, 'W'));  // the reader keeps 48 characters
  ASSERT_NE(n, nullptr);
  // The name starts at 344 + 130, past the maker's logo, and ends at 1824 - 420.
  EXPECT_NEAR(n->x0 + 0.6f * n->size * 48, 1404, 0.05);
  EXPECT_LT(n->size, 42);
}

TEST_F(RacePagesTest, AnEventPanelCountsItsRacesAndNamesItsLicence) {
  const Event one = {"X", "SPOT RACE", "A RACE", 1, -1, "Open", "Text", "mountain", 0};
  const Event five = {"Y", "TA LEAGUE", "CUP", 5, 1, "Licence holders", "Text", nullptr, 'W'};
  static const Event* ev;
  ev = &one;
  Items it = draw([](FeCanvas& c) { event_panel(c, *ev, 200, 200, 800, 900, false); });
  EXPECT_NE(find_text(it, "ONE RACE"), nullptr);
  const UiItem* none = find_text(it, "NO LICENSE NEEDED");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->colour, 0xff8cd246u);
  EXPECT_FLOAT_EQ(none->size, 0.42f * 62);
  // Title at 312 (200 + 112), one line of 40: the races at 362 + 2, the licence line 78 below.
  EXPECT_FLOAT_EQ(find_text(it, "ONE RACE")->y0, 364);
  EXPECT_FLOAT_EQ(none->y0, 440);
  EXPECT_EQ(find_text(it, "B"), nullptr);  // no badge
  EXPECT_EQ(find_text(it, "A"), nullptr);
  ev = &five;
  it = draw([](FeCanvas& c) { event_panel(c, *ev, 200, 200, 800, 900, false); });
  EXPECT_NE(find_text(it, "5 RACES"), nullptr);
  EXPECT_EQ(find_text(it, "ONE RACE"), nullptr);
  EXPECT_NE(find_text(it, "A"), nullptr);  // the A badge
  const UiItem* cls = find_text(it, "A-CLASS LICENSE");
  ASSERT_NE(cls, nullptr);
  EXPECT_FLOAT_EQ(cls->x0, 240 + 1.25f * 62);
}

TEST_F(RacePagesTest, ACarPictureKeepsItsShapeCentredOnTheBoxsBottom) {
  static CollCar car;
  car = {3, 0, fe_ta_car(3), 1};
  // A box twice as wide as 560:264 allows: the picture 560 x 264 in its middle.
  draw([](FeCanvas& c) { car_picture(c, car, 100, 50, 1220, 314); });
  const FeOp* img = find_image(ops);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->name, "car_nskyn");
  EXPECT_EQ(img->tint, 0xffffffffu);
  EXPECT_FLOAT_EQ(img->x0, 380);
  EXPECT_FLOAT_EQ(img->x1, 940);
  EXPECT_FLOAT_EQ(img->y0, 50);
  EXPECT_FLOAT_EQ(img->y1, 314);
  EXPECT_FLOAT_EQ(img->su1, 1);
  EXPECT_FLOAT_EQ(img->sv1, 1);
  const auto light = of_kind(items, UiItem::kDisc, 0x16ffffffu);
  ASSERT_EQ(light.size(), 1u);
  EXPECT_FLOAT_EQ(light[0]->y0, 314 - 26.4f);
  EXPECT_FLOAT_EQ(light[0]->size, 0.42f * 560);
  car.owned = 0;
  draw([](FeCanvas& c) { car_picture(c, car, 100, 50, 1220, 314); });
  ASSERT_NE(find_image(ops), nullptr);
  EXPECT_EQ(find_image(ops)->name, "car_covered");
  EXPECT_EQ(find_image(ops)->tint, 0xebffffffu);
  EXPECT_EQ(of_kind(items, UiItem::kDisc, 0x0affffffu).size(), 1u);
}

TEST_F(RacePagesTest, AChoiceRowOfThreeCentresTheMiddleCard) {
  const Items& it = draw([](FeCanvas& c) { choice_row(c, {"yes", "no", "later"}, 1, 960, 600, 660); });
  // The row is 3 x 280 + 2 x 40 = 920 wide: cards from 500, 820 and 1140.
  const UiItem* yes = find_text(it, "YES");
  const UiItem* no = find_text(it, "NO");
  const UiItem* later = find_text(it, "LATER");
  ASSERT_TRUE(yes && no && later);
  EXPECT_FLOAT_EQ(yes->x0, 648);
  EXPECT_FLOAT_EQ(no->x0, 968);  // 820 + 140 + 8
  EXPECT_FLOAT_EQ(later->x0, 1288);
  EXPECT_EQ(no->colour, kInk);
  EXPECT_EQ(yes->colour, kWhite);
  EXPECT_FLOAT_EQ(no->y0, 630);
  draw([](FeCanvas& c) { choice_row(c, {}, 0, 960, 600, 660); });
  EXPECT_TRUE(items.empty());
}

TEST_F(RacePagesTest, ADimmedMemoryCardIsTheSameCardAtAlpha0x50) {
  for (char state : {'q', 'n', 'f', 'x', 'u', 'k', 'e'}) {
    SCOPED_TRACE(state);
    static char st;
    st = state;
    const Items lit = draw([](FeCanvas& c) { mem_card(c, 500, 500, 200, '1', st, false, false); });
    const Items dim = draw([](FeCanvas& c) { mem_card(c, 500, 500, 200, '1', st, false, true); });
    ASSERT_EQ(lit.size(), dim.size());
    for (size_t i = 0; i < lit.size(); ++i) {
      EXPECT_EQ(lit[i].kind, dim[i].kind);
      EXPECT_EQ(lit[i].x0, dim[i].x0);
      EXPECT_EQ(lit[i].y1, dim[i].y1);
      for (auto [a, b] : {std::pair{lit[i].colour, dim[i].colour}, std::pair{lit[i].colour2, dim[i].colour2}}) {
        if (a == 0x3cff6e28u || a == 0x00ff6e28u) continue;
        ASSERT_EQ(a >> 24, 0xffu);  // every colour of an unselected card is opaque
        EXPECT_EQ(b, (a & 0xffffffu) | 0x50000000u);
      }
    }
  }
  // The marks: '?' for no data, "NO" for no card, four bars for a full card, the slot otherwise.
  EXPECT_NE(find_text(draw([](FeCanvas& c) { mem_card(c, 500, 500, 200, '1', 'q', false, false); }), "?"), nullptr);
  EXPECT_NE(find_text(draw([](FeCanvas& c) { mem_card(c, 500, 500, 200, '1', 'n', false, false); }), "NO"), nullptr);
  EXPECT_EQ(of_kind(draw([](FeCanvas& c) { mem_card(c, 500, 500, 200, '1', 'f', false, false); }),
                    UiItem::kGradientRect, 0xff5060ffu)
                .size(),
            4u);
  EXPECT_EQ(of_kind(draw([](FeCanvas& c) { mem_card(c, 500, 500, 200, '2', 'k', false, false); }), UiItem::kLine,
                    kOrange)
                .size(),
            8u);
}

// --- Event icons

const Event& icon_event(char letter) {
  static Event ev;
  ev = {"E", "TA LEAGUE", "T", 3, 0, "R", "X", nullptr, letter};
  return ev;
}

TEST_F(RacePagesTest, ALeagueCupIsItsTrophyEngravedWithTheLetter) {
  const struct {
    char letter;
    int kind;
    uint32_t ink;
  } cases[] = {{'S', 4, 0xff0a0c68u}, {'C', 1, 0xff0e2a60u}, {'G', 2, 0xff64544eu}, {'W', 3, 0xff044278u}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.letter);
    static char letter;
    letter = k.letter;
    draw([](FeCanvas& c) { event_icon(c, icon_event(letter), 600, 500, 200, false); });
    const std::vector<FeOp> got = ops;
    static int kind;
    kind = k.kind;
    const Items trophy = draw([](FeCanvas& c) { ta_hd_trophy(c, kind, 600, 500, 172, 255); });
    const Items all = items_of(got);
    ASSERT_GT(all.size(), trophy.size());
    for (size_t i = 0; i < trophy.size(); ++i) ASSERT_EQ(all[i].colour, trophy[i].colour) << i;
    // Then the letter: its highlight 1.376 right and down, the engraving at 0.2 t above the centre.
    const std::string l(1, k.letter);
    const UiItem& hi = all[all.size() - 2];
    const UiItem& ink = all.back();
    EXPECT_EQ(hi.text, l);
    EXPECT_EQ(hi.colour, 0x6effffffu);
    EXPECT_NEAR(hi.x0, 601.376, 1e-3);
    EXPECT_EQ(ink.text, l);
    EXPECT_EQ(ink.colour, k.ink);
    EXPECT_FLOAT_EQ(ink.y0, 500 - 34.4f);
    EXPECT_FLOAT_EQ(ink.size, 34.4f);
  }
}

TEST_F(RacePagesTest, CountryMatchUpsShowTheirTwoFlags) {
  constexpr uint32_t kUkBlue = 0xff6e2814u, kRedStripe = 0xff281aceu;
  // size 200: e 84; the left flag from x 504, the right from 612.
  const struct {
    char letter;
    bool left_uk, right_us;
  } cases[] = {{'J', false, false}, {'K', true, false}, {'B', true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.letter);
    static char letter;
    letter = k.letter;
    const Items& it = draw([](FeCanvas& c) { event_icon(c, icon_event(letter), 600, 500, 200, false); });
    auto flag_at = [&](float x0) {
      for (const UiItem& r : it)
        if (r.kind == UiItem::kGradientRect && std::fabs(r.x0 - x0) < 1e-3f && std::fabs(r.x1 - x0 - 84) < 1e-3f) {
          if (r.colour == kUkBlue) return 'K';
          if (r.colour == kRedStripe) return 'U';
          if (r.colour == 0xfff6f4f4u) return 'J';
        }
      return '?';
    };
    EXPECT_EQ(flag_at(504), k.left_uk ? 'K' : 'U');
    EXPECT_EQ(flag_at(612), k.right_us ? 'U' : 'J');
    ASSERT_NE(find_text(it, "VS"), nullptr);
    EXPECT_FLOAT_EQ(find_text(it, "VS")->outline, 2.5f);
  }
}

struct Wheels {
  int driven = 0, idle = 0;
  std::vector<const UiItem*> shafts;
};
Wheels wheels(const Items& it, float size) {
  Wheels w;
  for (const UiItem& r : it)
    if (r.kind == UiItem::kRoundRect && std::fabs(r.y1 - r.y0 - 0.17f * size) < 1e-3f) {
      w.driven += r.colour == kOrange;
      w.idle += r.colour == 0xff4c403cu;
    }
  w.shafts = of_kind(it, UiItem::kLine, 0xff5096ffu);
  return w;
}

TEST_F(RacePagesTest, ADrivetrainMarksItsDrivenWheelsAndShafts) {
  // size 100 at (500, 500): body 34 x 74, axles at 477.8 and 522.2.
  static char kind;
  kind = 'F';
  Wheels w = wheels(draw([](FeCanvas& c) { drivetrain(c, kind, 500, 500, 100, false); }), 100);
  EXPECT_EQ(w.driven, 2);
  EXPECT_EQ(w.idle, 2);
  ASSERT_EQ(w.shafts.size(), 1u);
  EXPECT_FLOAT_EQ(w.shafts[0]->y0, 477.8f);
  EXPECT_FLOAT_EQ(w.shafts[0]->y1, 477.8f);
  EXPECT_FLOAT_EQ(w.shafts[0]->x1 - w.shafts[0]->x0, 34);
  kind = '4';
  w = wheels(draw([](FeCanvas& c) { drivetrain(c, kind, 500, 500, 100, false); }), 100);
  EXPECT_EQ(w.driven, 4);
  ASSERT_EQ(w.shafts.size(), 3u);
  int upright = 0;
  for (const UiItem* s : w.shafts) upright += s->x0 == s->x1;
  EXPECT_EQ(upright, 1);  // the propeller shaft; the two axles across
  kind = 'R';
  w = wheels(draw([](FeCanvas& c) { drivetrain(c, kind, 500, 500, 100, false); }), 100);
  EXPECT_EQ(w.driven, 2);
  EXPECT_EQ(w.shafts.size(), 2u);
}

TEST_F(RacePagesTest, ALightweightIsShorterAndNarrowerWithKgAndNoEngine) {
  const Items& it = draw([](FeCanvas& c) { drivetrain(c, 'L', 500, 500, 100, true); });
  const auto body = of_kind(it, UiItem::kRoundRect, 0xfff8f0ecu);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_NEAR(body[0]->x1 - body[0]->x0, 0.84 * 34, 1e-3);
  EXPECT_NEAR(body[0]->y1 - body[0]->y0, 0.82 * 74, 1e-3);
  ASSERT_NE(find_text(it, "kg"), nullptr);
  EXPECT_TRUE(of_kind(it, UiItem::kRoundRect, 0xff8c7e78u).empty());  // no engine block
  const Wheels w = wheels(it, 100);
  EXPECT_EQ(w.idle, 4);
  EXPECT_TRUE(w.shafts.empty());
  // The normal car has its engine; the single races' letter 0 draws nothing.
  EXPECT_EQ(of_kind(draw([](FeCanvas& c) { drivetrain(c, 'N', 500, 500, 100, true); }), UiItem::kRoundRect,
                    0xff8c7e78u)
                .size(),
            1u);
  FeCanvas c = canvas();
  const size_t before = ops.size();
  event_icon(c, icon_event(0), 500, 500, 100, true);
  EXPECT_EQ(ops.size(), before);
  EXPECT_TRUE(items_of(ops).empty());
}

TEST_F(RacePagesTest, TheSpeedCupsGaugeHasThirteenTicksAndAFixedNeedle) {
  const Items& it = draw([](FeCanvas& c) { event_icon(c, icon_event('M'), 500, 500, 100, false); });
  const auto pale = of_kind(it, UiItem::kLine, 0xffdccec8u), red = of_kind(it, UiItem::kLine, 0xff3246ffu);
  EXPECT_EQ(pale.size(), 10u);
  EXPECT_EQ(red.size(), 3u);
  // Tick 0 at 2.356 rad from 0.58 r: lower left of the centre.
  EXPECT_LT(pale[0]->x0, 500);
  EXPECT_GT(pale[0]->y0, 500);
  const auto needle = of_kind(it, UiItem::kLine, kOrange);
  ASSERT_EQ(needle.size(), 1u);
  EXPECT_NEAR(needle[0]->x1, 500 + 0.8765765 * 0.72 * 42, 1e-3);
  EXPECT_NEAR(needle[0]->y1, 500 + 0.48126253 * 0.72 * 42, 1e-3);
  EXPECT_NE(find_text(it, "MEGA"), nullptr);
}

// --- The builder

TEST_F(RacePagesTest, NoRacePageOrAKindPast14DrawsNothing) {
  const size_t fresh = canvas().ops->size();  // the canvas's first layer
  build();
  EXPECT_FALSE(drawn);
  EXPECT_EQ(ops.size(), fresh);
  EXPECT_TRUE(items.empty());
  ta_page_test::plant_home();
  capture({});
  refresh();
  ASSERT_EQ(g_kind, 1);
  g_kind = 15;  // the same frame: no new reading
  build();
  EXPECT_FALSE(drawn);
  EXPECT_EQ(ops.size(), fresh);
  EXPECT_TRUE(items.empty());
}

// The tiles' faces: MY HOME's round rectangles of radius 14 below y 430.
std::vector<const UiItem*> tiles(const Items& it) {
  std::vector<const UiItem*> out;
  for (const UiItem& r : it)
    if (r.kind == UiItem::kRoundRect && r.size == 14 && r.y0 > 430) out.push_back(&r);
  return out;
}

TEST_F(RacePagesTest, MyHomesSelectedTileLiftsWithABlueHalo) {
  ta_page_test::plant_home(ta_page_test::kHomeTrade);
  capture({});
  const Items& it = build();
  ASSERT_TRUE(drawn);
  EXPECT_NE(find_text(it, "MY HOME"), nullptr);
  const auto t = tiles(it);
  ASSERT_EQ(t.size(), 2u);
  // w = (1824 - 300 - 40) / 2 = 742: GARAGE from 300 at rest, COLLECTION from 1082 lifted.
  EXPECT_FLOAT_EQ(t[0]->x0, 300);
  EXPECT_FLOAT_EQ(t[0]->y0, 450);
  EXPECT_FLOAT_EQ(t[0]->y1, 900);
  EXPECT_FLOAT_EQ(t[1]->x0, 1082);
  EXPECT_FLOAT_EQ(t[1]->y0, 438);
  EXPECT_FLOAT_EQ(t[1]->y1, 888);
  const auto blue = of_kind(it, UiItem::kDisc, 0x46ff6e28u), faint = of_kind(it, UiItem::kDisc, 0x10ffffffu);
  ASSERT_EQ(blue.size(), 1u);
  EXPECT_FLOAT_EQ(blue[0]->x0, 1082 + 371);
  EXPECT_FLOAT_EQ(blue[0]->y0, 588);
  ASSERT_EQ(faint.size(), 1u);
  EXPECT_FLOAT_EQ(faint[0]->y0, 600);
  EXPECT_FLOAT_EQ(find_text(it, "COLLECTION")->y0, 738);
  EXPECT_FLOAT_EQ(find_text(it, "GARAGE")->y0, 750);
  // The rail from item 3 with all four buttons: EXIT at (130, 268) and three round ones below.
  EXPECT_EQ(of_kind(it, UiItem::kDisc, 0xeb201816u).size(), 3u);
  EXPECT_NE(find_text(it, "Move"), nullptr);
}

TEST_F(RacePagesTest, WithoutItsRailOrATileLinkThePageDrawsTheRest) {
  std::vector<ta_page_test::KitLink> links = {{1, {200, 100, 400, 200}, "GARAGE.HTM"},
                                              {1, {200, 220, 600, 260}, "LOADSAVE.HTM"}};
  for (int i = 0; i < 5; ++i) links.push_back({1, {uint16_t(40 + 30 * i), 300, uint16_t(60 + 30 * i), 320}, "N.HTM"});
  links.push_back({2, {140, 100, 20}, "EXIT.HTM"});  // round, but not at the left edge
  ta_page_test::plant_links("HOME.HTM", links, 7);
  capture({});
  const Items& it = build();
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(of_kind(it, UiItem::kDisc, 0xeb201816u).empty());
  EXPECT_EQ(g_rail_tag.text, nullptr);
  const auto t = tiles(it);
  ASSERT_EQ(t.size(), 1u);  // COLLECTION's slot stays empty
  EXPECT_FLOAT_EQ(t[0]->x0, 300);
  EXPECT_NE(find_text(it, "GARAGE"), nullptr);
  EXPECT_NE(find_text(it, "2204 lb"), nullptr);
}

TEST_F(RacePagesTest, TheOpenBrowserShowsTheCollectionInsteadOfTheTiles) {
  ta_page_test::plant_home(ta_page_test::kHomeTrade);
  capture({});
  g_coll.open = true;
  const Items& it = build();
  ASSERT_TRUE(drawn);
  EXPECT_NE(find_text(it, "CARS COLLECTED"), nullptr);
  EXPECT_EQ(find_text(it, "GARAGE"), nullptr);
  EXPECT_TRUE(of_kind(it, UiItem::kDisc, 0xeb201816u).empty());  // no rail
}

TEST_F(RacePagesTest, TheGaragePageHandsItsBodyToTheListWithTheFocus) {
  // The list's row under its cursor is lit (ink on the card) only while the
  // game's cursor is on the list link.
  for (bool on_list : {false, true}) {
    SCOPED_TRACE(on_list);
    ta_page_test::plant_page("GARAGE.HTM", {"A.HTM", "LIST_GARAGE", "B.HTM", "C.HTM", "D.HTM", "E.HTM"},
                             on_list ? 1 : 2);
    capture({});
    const Items& it = build();
    EXPECT_TRUE(drawn);
    EXPECT_NE(find_text(it, "GARAGE"), nullptr);
    EXPECT_NE(find_text(it, "YOUR CARS"), nullptr);
    int lit = 0;
    for (const UiItem& t : it) lit += t.kind == UiItem::kText && t.text == "SKYLINE GT-R" && t.colour == kInk;
    EXPECT_EQ(lit, on_list ? 1 : 0);
  }
}

// --- The garage car page

class GarageCarTest : public RacePagesTest {
 protected:
  void page(const std::vector<std::string>& links, uint32_t cursor) {
    ta_page_test::plant_page("GARAGE-CAR.HTM", links, cursor);
  }
};

TEST_F(GarageCarTest, TheFiguresComeFromThePrintedLines) {
  sh(kShownGarageCar, 1);  // garage slot 1 holds car 3 too; slot 0 is in use
  sh(kGarage + kGarageCarSize, 3);
  page({"CARINFO_CHANGE", "CARINFO_SPEC", "CARINFO_MORE", "EXIT.HTM"}, 0);
  capture({{"Pearl White", 300, 60, 380, 70},
           {"DRIVETRAIN", 300, 200, 360, 210},
           {"F R", 370, 200, 390, 210},
           {"2 8 0 HP", 300, 230, 360, 240},
           {"1 2 3 0 lb", 300, 260, 360, 270}});
  const Items& it = build();
  ASSERT_TRUE(drawn);
  const struct {
    const char *label, *value;
    float y;
  } stats[] = {{"COLOR", "PEARL WHITE", 450}, {"DRIVETRAIN", "FR", 502}, {"POWER", "280 HP", 554},
               {"WEIGHT", "1230 lb", 606}};
  for (const auto& s : stats) {
    SCOPED_TRACE(s.label);
    const UiItem* label = find_text(it, s.label);
    const UiItem* value = find_text(it, s.value);
    ASSERT_TRUE(label && value);
    EXPECT_FLOAT_EQ(value->y0, s.y);  // one line of name at 350: y' 394, max(440, 450)
    EXPECT_FLOAT_EQ(value->x0, 1920 - 136);
  }
  const UiItem* cap = find_text(it, "IN YOUR GARAGE");
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->colour, kGrey);
  int named = 0;
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.x0 == 1920 - 576) named += t.text == "SKYLINE GT-R" || t.text == "V-spec II";
  EXPECT_EQ(named, 2);
  // DRIVE THIS CAR lit: lifted 12, ink on the card, blue accent; the others white from 730 on.
  const UiItem* drive = find_text(it, "DRIVE THIS CAR");
  ASSERT_NE(drive, nullptr);
  EXPECT_FLOAT_EQ(drive->x0, 1920 - 508);
  EXPECT_FLOAT_EQ(drive->y0, 689);
  EXPECT_EQ(drive->colour, kInk);
  EXPECT_FLOAT_EQ(find_text(it, "SPECIFICATIONS")->y0, 759);
  EXPECT_FLOAT_EQ(find_text(it, "ABOUT THE CAR")->y0, 829);
  // The turntable: the game's (93, 27)-(304, 149) enlarged by min(1060/211, 560/122) about L + 830.
  const FeOp* game = nullptr;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kPicture) game = &o;
  ASSERT_NE(game, nullptr);
  EXPECT_FLOAT_EQ(game->su0, 93);
  EXPECT_FLOAT_EQ(game->sv1, 149);
  EXPECT_NEAR(game->x1 - game->x0, 211 * 560.0 / 122, 1e-2);
  EXPECT_NEAR(game->y1, 250 + 560, 1e-2);
  EXPECT_NEAR((game->x0 + game->x1) / 2, 830, 1e-3);
}

TEST_F(GarageCarTest, TheCarInUseSaysSoInBlue) {
  sh(kShownGarageCar, 0);
  page({"CARINFO_CHANGE", "CARINFO_SPEC", "CARINFO_MORE", "EXIT.HTM"}, 3);
  capture({});
  const Items& it = build();
  const UiItem* cap = find_text(it, "CAR IN USE");
  // The banner is not on this page: the only "CAR IN USE" is the caption at R - 576.
  ASSERT_NE(cap, nullptr);
  EXPECT_FLOAT_EQ(cap->x0, 1920 - 576);
  EXPECT_EQ(cap->colour, 0xffffaa78u);
  EXPECT_EQ(find_text(it, "IN YOUR GARAGE"), nullptr);
  EXPECT_EQ(find_text(it, "DRIVE THIS CAR")->colour, kWhite);  // the cursor is on EXIT
}

TEST_F(GarageCarTest, AbsentChoicesTakeNoRoomAndNoCarStillShowsTheFigures) {
  sh(kShownGarageCar, 0xffff);
  page({"CARINFO_SPEC", "CARINFO_MORE", "EXIT.HTM", "X.HTM"}, 0);
  capture({{"2 8 0 HP", 300, 230, 360, 240}});
  const Items& it = build();
  ASSERT_TRUE(drawn);
  EXPECT_FLOAT_EQ(find_text(it, "SPECIFICATIONS")->y0, 689);  // its card from 660
  EXPECT_FLOAT_EQ(find_text(it, "SPECIFICATIONS")->x0, 1920 - 508);
  EXPECT_FLOAT_EQ(find_text(it, "ABOUT THE CAR")->y0, 759);    // from 730
  EXPECT_EQ(find_text(it, "DRIVE THIS CAR"), nullptr);
  for (const UiItem& t : it)  // the car in use's name stays in the header's corner
    if (t.kind == UiItem::kText) {
      EXPECT_FALSE(t.x0 == 1920 - 576 && (t.text == "SKYLINE GT-R" || t.text == "V-spec II"));
    }
  EXPECT_NE(find_text(it, "IN YOUR GARAGE"), nullptr);
  EXPECT_FLOAT_EQ(find_text(it, "280 HP")->y0, 450);  // y' 350: max(396, 450)
  EXPECT_EQ(find_text(it, "COLOR"), nullptr);          // no value, no row
}

// --- The collection view

class CollectionViewTest : public RacePagesTest {
 protected:
  // Catalogue cars 0 ... n - 1 named, codes by `makers` in turn (the
  // maker's letter decides the group: l and v the United Kingdom, c and d
  // the United States, the others Japan); the garage holds `garage`.
  void table(int n, const std::string& makers, const std::vector<uint32_t>& garage) {
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
      const char code[6] = {makers[i % makers.size()], 'c', 'a', char('a' + i / 26 % 26), char('a' + i % 26), 0};
      for (uint32_t k = 0; k < 5; ++k) sb(record(i) + kCatalogueCode + k, uint8_t(code[k]));
      sw(record(i) + kCatalogueName, 1);
    }
    sh(kCount, uint32_t(garage.size()));
    for (size_t k = 0; k < garage.size(); ++k) sh(kGarage + kGarageCarSize * uint32_t(k), garage[k]);
    capture({});
  }
  const Items& view() { return draw([](FeCanvas& c) { collection(c); }); }
  // The list index of catalogue car `car`.
  static int index_of(int car) {
    const std::vector<CollCar>& l = coll_list();
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].car == car) return int(i);
    return -1;
  }
};

TEST_F(CollectionViewTest, AnEmptyListDrawsOnlyTheChrome) {
  sw(kTamenuCarDataBlock, 0);  // no car table loaded
  capture({});
  const size_t got = view().size();
  EXPECT_NE(find_text(items, "COLLECTION"), nullptr);
  EXPECT_EQ(find_text(items, "CARS COLLECTED"), nullptr);
  const size_t chrome =
      draw([](FeCanvas& c) { ta_frame(c, "fe_home", 0.6f, "SIMULATION MODE  /  MY HOME", "COLLECTION"); }).size();
  EXPECT_EQ(got, chrome);
}

TEST_F(CollectionViewTest, TheSummaryCountsAndFillsTheBar) {
  const struct {
    int cars;
    std::vector<uint32_t> garage;
    const char *total, *percent;
    uint32_t colour;
    float fill;  // the bar's fill, 0 none
  } cases[] = {
      {6, {0, 1, 2, 3, 4, 5}, "6", "100%", 0xff5aceffu, 376},
      {6, {}, "0", "0%", kOrange, 0},
      {178, {7}, "1", "0%", kOrange, 12},  // 376 / 178 is below the least 12
      {178, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "10", "5%", kOrange, 3760.0f / 178},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.cars);
    table(k.cars, "tnhm", k.garage);
    const Items& it = view();
    const UiItem* t = find_text(it, k.total);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->x0, 130);
    EXPECT_FLOAT_EQ(t->y0, 328);
    ASSERT_NE(find_text(it, "/ " + std::to_string(k.cars)), nullptr);
    EXPECT_FLOAT_EQ(find_text(it, "/ " + std::to_string(k.cars))->x0, 130 + 0.6f * 54 * float(t->text.size()) + 14);
    const UiItem* p = find_text(it, k.percent);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->colour, k.colour);
    EXPECT_EQ(p->colour2, kOrange2);
    const auto fill = of_kind(it, UiItem::kRoundRect, kBlue);
    std::vector<const UiItem*> bar;
    for (const UiItem* f : fill)
      if (f->y0 == 366) bar.push_back(f);
    if (k.fill == 0) {
      EXPECT_TRUE(bar.empty());
    } else {
      ASSERT_EQ(bar.size(), 1u);
      EXPECT_FLOAT_EQ(bar[0]->x0, 130);
      EXPECT_NEAR(bar[0]->x1 - bar[0]->x0, k.fill, 1e-3);
    }
  }
}

TEST_F(CollectionViewTest, TheCursorCarShowsItsCountAndFigures) {
  // Car 0 twice in the garage, car 1 once, car 2 none.
  table(3, "t", {0, 0, 1});
  sh(record(0) + kCatalogueWeight, 1000);
  sh(record(0) + kCataloguePower, 280);
  const struct {
    int car;
    const char* line;
    uint32_t colour;
    bool x2;
  } cases[] = {{0, "IN YOUR GARAGE  x2", 0xff78d250u, true},
               {1, "IN YOUR GARAGE", 0xff78d250u, false},
               {2, "NOT YET OWNED", kGrey, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.car);
    g_coll.cursor = index_of(k.car);
    const Items& it = view();
    const UiItem* line = find_text(it, k.line);
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->y0, 904);
    EXPECT_EQ(line->colour, k.colour);
    // The ticks: cars 0 and 1 are owned; "x2" beside car 0's.
    EXPECT_EQ(of_kind(it, UiItem::kDisc, 0xff78d250u).size(), 2u);
    const UiItem* x2 = find_text(it, "x2");
    ASSERT_NE(x2, nullptr);
    EXPECT_EQ(x2->mode, kFeRight);
  }
  g_coll.cursor = index_of(0);
  EXPECT_NE(find_text(view(), "276 HP   2204 lb"), nullptr);  // floor(280 x 0.98632), floor(1000 x 2.20462)
  EXPECT_EQ(find_text(items, "x1"), nullptr);
}

// The grid's lines of a table of 40 Japanese cars, 6 British and 3
// American: cards (1824 - 580 - 60) / 4 = 296 wide, rows 20 + 177.6 high;
// lines 0 the Japanese header, 1-10 its rows, 11 the British header, 12-13
// its rows, 14 the American header, 15 its row.
TEST_F(CollectionViewTest, TheWindowScrollsOnlyAsFarAsTheCursorsRowNeeds) {
  table(49, "t", {});
  for (uint32_t i = 40; i < 46; ++i) sb(record(i) + kCatalogueCode, 'l');
  for (uint32_t i = 46; i < 49; ++i) sb(record(i) + kCatalogueCode, 'c');
  capture({});
  ASSERT_EQ(coll_list().size(), 49u);
  const int uk = index_of(40);
  ASSERT_EQ(uk, 40);
  const struct {
    int cursor, top_before, top_after;
  } cases[] = {
      {0, 0, 0},      // the first row with its header
      {uk, 0, 9},     // from above: down until header, row and the two before fit 664 (654.8)
      {uk, 12, 11},   // from below, the header cut off: the header first
      {uk, 15, 11},
      {uk + 4, 0, 10},  // the second British row: lines 10 to 13 are 62 + 3 x 197.6
      {12, 5, 4},     // the fourth Japanese row, the window below it: that row first
      {39, 0, 8},     // the last Japanese row: lines 7 to 10 are 790.4 high, 8 to 10 592.8
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.cursor << " from " << k.top_before);
    g_coll.cursor = k.cursor;
    g_coll.top = k.top_before;
    view();
    EXPECT_EQ(g_coll.top, k.top_after);
  }
  // Header first: the British flag's white cross and its name on the window's first line.
  g_coll.cursor = uk;
  g_coll.top = 12;
  const Items& it = view();
  const UiItem* name = nullptr;
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.text == "UNITED KINGDOM" && t.x0 == 650) name = &t;
  ASSERT_NE(name, nullptr);
  EXPECT_FLOAT_EQ(name->y0, 266);
  // Marks: lines above the window and below it.
  int marks = 0;
  for (const UiItem& q : it) marks += q.kind == UiItem::kQuad && q.colour == kLight && q.points[2] == 1202;
  EXPECT_EQ(marks, 2);
}

TEST_F(CollectionViewTest, BadGarageAndTableDrawLessAndNeverCrash) {
  table(20, "tlc", {});
  sh(kCount, 300);  // past the garage's 100
  for (uint32_t k = 0; k < 100; ++k) sh(kGarage + kGarageCarSize * k, 0xffff);
  capture({});
  for (int cursor : {-5, 0, 19, 400}) {
    g_coll.cursor = cursor;
    g_coll.top = cursor;
    EXPECT_TRUE(all_finite(view()));
    EXPECT_NE(find_text(items, "/ 20"), nullptr);
    EXPECT_NE(find_text(items, "0%"), nullptr);  // no car of 0xffff counted
  }
}

TEST_F(GarageCarTest, BadInputDrawsLessAndNeverCrashes) {
  page({"CARINFO_CHANGE", "CARINFO_SPEC", "CARINFO_MORE", "EXIT.HTM"}, 0);
  sh(kCount, 300);
  sh(kInUse, 0xffff);
  for (uint32_t k = 0; k < 100; ++k) sh(kGarage + kGarageCarSize * k, 0xffff);
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  std::vector<Run> runs;
  for (int i = 0; i < 256; ++i) {
    std::string t;
    for (uint32_t n = next() % 20; n > 0; --n) t += char(32 + next() % 95);
    const int x = int(next() % 640), y = int(next() % 480);
    runs.push_back({t, x, y, x + int(next() % 100), y + 8});
  }
  for (int car : {-1, 0, 99, 150}) {
    SCOPED_TRACE(car);
    sh(kShownGarageCar, uint32_t(car));
    capture(runs);
    const Items& it = build();
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(all_finite(it));
    EXPECT_EQ(find_text(it, "CAR IN USE"), nullptr);
  }
  sw(kTamenuCarDataBlock, 0);  // the table not loaded
  capture(runs);
  EXPECT_TRUE(all_finite(build()));
}

}  // namespace
