// The garage's drawings on a 1920 x 1080 canvas (scale 1, band 0 to 1920; no
// renderer, so a text of size z measures 0.6 z a character) over
// garage_list_kit.h's synthetic catalogue and garage: the garage page and its
// rows, the car panel's figures, the YOUR CAR box, the event car pick and the
// test-drive offer.
#include <cmath>
#include <cstring>

#include "frontend/fe_canvas.h"
#include "tests/game/frontend/garage_list_kit.h"

namespace {

using namespace garage_list_kit;
using namespace ta_garage;
using Items = std::vector<UiItem>;

constexpr uint32_t kInk = 0xff181210u, kLight = 0xffe8dcd6u, kWhite = 0xffffffffu, kRefusedInk = 0xffa0aaffu;
constexpr uint32_t kYes = 0xff78d250u, kNo = 0xff505affu;

class GarageDrawTest : public GarageListTest {
 protected:
  const Items& draw(void (*f)(FeCanvas&)) {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    f(c);
    items.clear();
    for (const FeOp& o : ops)
      if (o.kind == FeOp::kItems) items.insert(items.end(), o.items.begin(), o.items.end());
    return items;
  }
  const UiItem* text(const std::string& s) const {
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText && it.text == s) return &it;
    return nullptr;
  }
  // A quad of these corners, within a hundredth.
  bool has_quad(std::initializer_list<float> points) const {
    for (const UiItem& it : items) {
      if (it.kind != UiItem::kQuad || it.points.size() != points.size()) continue;
      bool same = true;
      size_t k = 0;
      for (float p : points) same = same && std::fabs(it.points[k++] - p) < 0.01f;
      if (same) return true;
    }
    return false;
  }
  size_t lines_of(uint32_t colour) const {
    size_t n = 0;
    for (const UiItem& it : items) n += it.kind == UiItem::kLine && it.colour == colour;
    return n;
  }
  std::vector<FeOp> ops;
  Items items;
};

void build_focused(FeCanvas& c) { ta_garage_build(c, true); }
void event_box_sff(FeCanvas& c) { ta_event_car(c, "CHAMP_SFF", 940, 750, 1320, 900); }
void event_box_jb(FeCanvas& c) { ta_event_car(c, "SPECIAL_JB", 940, 750, 1320, 900); }
void event_box_free(FeCanvas& c) { ta_event_car(c, "SPOT_TRIAL", 940, 750, 1320, 900); }
void pick(FeCanvas& c) { ta_event_pick_draw(c); }
void offer(FeCanvas& c) { ta_testdrive_draw(c); }

// --- Figures.

TEST_F(GarageDrawTest, ThousandsAndTheModeValues) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{-5, "0"}, {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {2755, "2,755"}, {1234567, "1,234,567"}};
  for (const auto& k : cases) EXPECT_EQ(thousands(k.n), k.text) << k.n;
  GCar car;
  car.index = 11;
  car.car.code = "tsupr";
  car.car.power = 280;   // x 0.98632 = 276.17
  car.car.weight = 1250;  // x 2.20462 = 2755.8
  car.car.drive = 2;
  const char* values[kSortModes] = {"", "No. 12", "TOYOTA", "JAPAN", "276 HP", "4WD", "2,755 lb"};
  for (int mode = 0; mode < kSortModes; ++mode) EXPECT_EQ(mode_value(car, mode), values[mode]) << mode;
  car.car.code = "bxxxx";  // a letter of no maker
  car.car.drive = 7;
  EXPECT_EQ(mode_value(car, 2), "");
  EXPECT_EQ(mode_value(car, 5), "");
  car.car.code = "ldb7x";
  EXPECT_EQ(mode_value(car, 2), "ASTON MARTIN");
  EXPECT_EQ(mode_value(car, 3), "UK");
}

// --- The garage page.

TEST_F(GarageDrawTest, AnEmptyGarageSaysSoWithAnEmptyPanelAndThePrompts) {
  put_garage({}, 0);
  g_glist_pick = 7;
  draw(build_focused);
  ASSERT_NE(text("No cars yet: buy one at a dealer."), nullptr);
  EXPECT_FLOAT_EQ(text("No cars yet: buy one at a dealer.")->x0, 340);
  EXPECT_FLOAT_EQ(text("No cars yet: buy one at a dealer.")->y0, 366);
  EXPECT_NE(text("0 / 100"), nullptr);
  EXPECT_EQ(text("MANUFACTURER"), nullptr);  // the car panel without a car
  for (const char* prompt : {"Choose", "Look at the car", "Sort", "Back"}) EXPECT_NE(text(prompt), nullptr) << prompt;
  EXPECT_EQ(g_glist_pick, 7);
  EXPECT_EQ(g_glist_seen, frame);
}

TEST_F(GarageDrawTest, NineRowsOfTwentyScrollToTheCursorWithBothChevrons) {
  garage_of(std::vector<uint32_t>(20, 1), 0);
  g_sort = 1;  // row r is slot 19 - r, valued "No. 20 - r"
  draw(build_focused);
  g_glist.cur = 15;
  g_glist.top = 0;
  next();
  draw(build_focused);
  // Rows 7 to 15 (slots 12 to 4) from y 320, 58 apart; the values right-aligned at 1150.
  EXPECT_EQ(g_glist.top, 7);
  for (int r = 0; r < 20; ++r) {
    SCOPED_TRACE(r);
    const UiItem* v = text("No. " + std::to_string(20 - r));
    if (r < 7 || r > 15) {
      EXPECT_EQ(v, nullptr);
      continue;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->y0, 320 + 58 * float(r - 7) + 27);
    EXPECT_EQ(v->colour, r == 15 ? kInk : kLight);
  }
  EXPECT_EQ(g_glist_pick, 4);
  // The chevrons centred on (320 + 1180) / 2 above 320 and below 876.
  EXPECT_TRUE(has_quad({734, 310, 750, 298, 766, 310, 750, 304}));
  EXPECT_TRUE(has_quad({734, 890, 750, 902, 766, 890, 750, 896}));
  // At the top only the lower chevron.
  g_glist.cur = 0;
  next();
  draw(build_focused);
  EXPECT_EQ(g_glist.top, 0);
  EXPECT_FALSE(has_quad({734, 310, 750, 298, 766, 310, 750, 304}));
  EXPECT_TRUE(has_quad({734, 890, 750, 902, 766, 890, 750, 896}));
}

TEST_F(GarageDrawTest, ReopenedAfterThirtyFramesTheCursorIsOnTheCarInUse) {
  garage_of(std::vector<uint32_t>(20, 1), 3);
  g_sort = 1;  // slot 3 is row 16
  draw(build_focused);
  EXPECT_EQ(g_glist.cur, 16);
  EXPECT_EQ(g_glist.top, 8);  // scrolled to show it: 16 - 9 + 1
  g_glist.cur = 2;
  at(frame + 30);  // within 30 frames the cursor stays
  draw(build_focused);
  EXPECT_EQ(g_glist.cur, 2);
  EXPECT_EQ(g_glist.top, 2);
  at(frame + 31);
  draw(build_focused);
  EXPECT_EQ(g_glist.cur, 16);
  EXPECT_EQ(g_glist.top, 8);
  EXPECT_EQ(g_glist_pick, 3);
  // No car in use: the first row.
  sh(kCurrentCell, 0xffff);
  at(frame + 31);
  draw(build_focused);
  EXPECT_EQ(g_glist.cur, 0);
}

TEST_F(GarageDrawTest, TheRowOfTheCarInUseWearsTheBadgeAndTheNameFitsItsRoom) {
  garage_of({0, 3}, 0);  // the SUPRA in use, the CORVETTE
  g_sort = 4;            // POWER: CORVETTE 345, SUPRA 280
  draw(build_focused);
  g_glist.cur = 1;
  next();
  draw(build_focused);
  const UiItem* badge = text("IN USE");
  ASSERT_NE(badge, nullptr);
  // The value "276 HP" (0.6 x 18 x 6 = 64.8 wide) ends at 1150; the badge
  // (0.6 x 14 x 6 + 20 = 70.4 wide) ends 30 left of it, its text 2 right of its middle.
  const float value_left = 1150 - 64.8f, badge_right = value_left - 30;
  EXPECT_NEAR(badge->x0, badge_right - 35.2f + 2, 1e-3);
  EXPECT_FLOAT_EQ(badge->y0, 320 + 58 + 27);
  // The lit row is shifted 14 right: its text starts at 320 + 14 + 50, the
  // logo's 46 further. "SUPRA" (0.6 x 22 x 5 = 66) fits its room unscaled.
  const UiItem* name = nullptr;
  for (const UiItem& it : items)
    if (!name && it.kind == UiItem::kText && it.text == "SUPRA") name = &it;
  ASSERT_NE(name, nullptr);
  EXPECT_FLOAT_EQ(name->x0, 320 + 14 + 50 + 46);
  EXPECT_FLOAT_EQ(name->size, 22);
  EXPECT_EQ(name->colour, kInk);
  // Its second line 12 after the name, one lower.
  const UiItem* sub = text("RZ");
  ASSERT_NE(sub, nullptr);
  EXPECT_FLOAT_EQ(sub->x0, 430 + 66 + 12);
  EXPECT_FLOAT_EQ(sub->y0, 320 + 58 + 27 + 1);
  // The car panel names the car under the cursor: it is the car in use.
  EXPECT_NE(text("The car you drive now"), nullptr);
  EXPECT_NE(text("3,306 lb"), nullptr);  // 1,500 kg
}

TEST_F(GarageDrawTest, TheCarPanelsFiguresAndAMakerlessCar) {
  garage_of({6}, 0);  // MYSTERY: letter b, front drive, 200 hp, 1,200 kg
  draw(build_focused);
  const char* rows[][2] = {{"MANUFACTURER", ""}, {"COUNTRY", "JAPAN"}, {"POWERTRAIN", "FF"},
                           {"POWER", "197 HP"}, {"WEIGHT", "2,645 lb"}};
  float y = -1;
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    const UiItem* label = text(r[0]);
    ASSERT_NE(label, nullptr);
    if (y >= 0) {
      EXPECT_FLOAT_EQ(label->y0, y + 44);
    }
    y = label->y0;
    // The value right-aligned at 1824 - 40; an empty one draws nothing.
    const UiItem* value = nullptr;
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText && it.y0 == y && it.x0 == 1784) value = &it;
    if (*r[1]) {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->text, r[1]);
    } else {
      EXPECT_EQ(value, nullptr);
    }
  }
  // The panel from 1240 to 1824 (1920 - 96): picture 504 wide, 237.6 high
  // from 266; the figures from 266 + 237.6 + 30 + 96.
  EXPECT_NEAR(text("MANUFACTURER")->y0, 266 + 264 * 504.0f / 560 + 30 + 96, 1e-3);
}

// The car panel's picture is an HD one (none ships): in its place, a plain
// frame of the panel's face, opaque, 504 x 237.6 from (1280, 266).
TEST_F(GarageDrawTest, TheCarPanelsPictureHasAPlainFrameInItsPlace) {
  garage_of({6}, 0);
  draw(build_focused);
  const FeOp* picture = nullptr;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage && o.name.rfind("car_", 0) == 0) picture = &o;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->empty, 0xff16100eu);  // the panel's 0xd616100e made opaque
  EXPECT_FLOAT_EQ(picture->x0, 1240 + 40);
  EXPECT_FLOAT_EQ(picture->x1, 1240 + 40 + 504);
  EXPECT_FLOAT_EQ(picture->y0, 236 + 30);
  EXPECT_NEAR(picture->y1, 266 + 264 * 504.0f / 560, 1e-3);
}

// --- The YOUR CAR box.

TEST_F(GarageDrawTest, TheBoxSaysWhetherTheCarInUseMayEnterAndWhyNot) {
  garage_of({0, 3, 1, kUnnamed}, 0);
  const struct {
    int current;
    void (*box)(FeCanvas&);
    const char* chip;
    const char* line;  // null: the buy text
    uint32_t stripe;
  } cases[] = {
      {0, event_box_sff, "NOT ELIGIBLE", "FR  /  FF cars only", kNo},                 // a SUPRA, FR
      {1, event_box_jb, "NOT ELIGIBLE", "USA  /  Japanese / British cars only", kNo},  // a CORVETTE
      {2, event_box_sff, "ELIGIBLE", "Type R", kYes},                                  // the CIVIC, FF
      {1, event_box_free, "ELIGIBLE", "C5", kYes},                                     // no rule
      {-1, event_box_free, "NO CAR", nullptr, kNo},                                    // none in use
      {200, event_box_free, "NO CAR", nullptr, kNo},                                   // past the garage
      {3, event_box_free, "NO CAR", nullptr, kNo},                                     // not in the catalogue
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.chip + std::string(" ") + std::to_string(k.current));
    sh(kCurrentCell, uint32_t(k.current));
    draw(k.box);
    ASSERT_NE(text("YOUR CAR"), nullptr);
    EXPECT_FLOAT_EQ(text("YOUR CAR")->x0, 976);
    const UiItem* chip = text(k.chip);
    ASSERT_NE(chip, nullptr);
    const float tw = 0.6f * 16 * float(std::strlen(k.chip)), cx = 1320 - 30 - 56 - tw;
    EXPECT_NEAR(chip->x0, cx + 42, 1e-3);
    EXPECT_FLOAT_EQ(chip->y0, 781);
    // The stripe's colour; a tick of two strokes or a cross of two.
    bool stripe = false;
    for (const UiItem& it : items) stripe = stripe || (it.colour == k.stripe && it.x0 == 940 && it.x1 == 948);
    EXPECT_TRUE(stripe);
    EXPECT_EQ(lines_of(kWhite), 2u);
    const bool ok = k.stripe == kYes;
    bool tick = false;
    for (const UiItem& it : items)
      tick = tick || (it.kind == UiItem::kLine && it.x0 == cx + 24 && it.y0 == 787 && it.x1 == cx + 34 && it.y1 == 775);
    EXPECT_EQ(tick, ok);
    if (!k.line) {
      EXPECT_NE(text("Buy a car at a dealer to race."), nullptr);
      continue;
    }
    const UiItem* line = text(k.line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->colour, ok ? kLight : kRefusedInk);
    EXPECT_FLOAT_EQ(line->y0, 825 + 4 + 30);
  }
}

// --- The event car pick.

TEST_F(GarageDrawTest, ThePickCountsTheCarsThatMayEnterAndShowsTheChosenOne) {
  garage_of({0, 1, 6}, 0);
  g_pick.open = true;
  g_pick.link = "CHAMP_SFF";
  g_sort = 1;  // MYSTERY (slot 2), CIVIC (slot 1)
  draw(pick);
  const UiItem* count = text("2 CARS CAN ENTER");
  ASSERT_NE(count, nullptr);
  EXPECT_FLOAT_EQ(count->x0, 260);
  EXPECT_FLOAT_EQ(count->y0, 286);
  const UiItem* rule = text("Front-engine, front-wheel drive (FF) cars only");
  ASSERT_NE(rule, nullptr);
  EXPECT_NEAR(rule->x0, 260 + 0.6f * 16 * 16 + 24, 1e-3);
  EXPECT_NE(text("MYSTERY"), nullptr);
  EXPECT_NE(text("Drive this car"), nullptr);
  EXPECT_EQ(text("SUPRA"), nullptr);
  EXPECT_NE(text("No. 3"), nullptr);
  // The first row lit (the pick is always focused) from 330, 58 apart.
  EXPECT_FLOAT_EQ(text("No. 3")->y0, 357);
  EXPECT_EQ(text("No. 3")->colour, kInk);
  // One car: singular.
  garage_of({0, 1}, 0);
  next();
  draw(pick);
  EXPECT_NE(text("1 CAR CAN ENTER"), nullptr);
  // Closed: nothing.
  g_pick.open = false;
  EXPECT_TRUE(draw(pick).empty());
}

TEST_F(GarageDrawTest, APickNobodyMayEnterExplainsAndOffersBackOnly) {
  garage_of({0, 3}, 0);
  g_pick.open = true;
  g_pick.link = "CHAMP_SFF";
  draw(pick);
  EXPECT_NE(text("0 CARS CAN ENTER"), nullptr);
  const std::string say =
      "None of your cars can enter this event. Buy one that can at a dealer: Front-engine, front-wheel drive (FF) cars "
      "only.";
  const std::vector<std::string> lines = fe_wrap(say, 24, 960 - 80);
  ASSERT_GT(lines.size(), 1u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const UiItem* t = text(lines[i]);
    ASSERT_NE(t, nullptr) << lines[i];
    EXPECT_FLOAT_EQ(t->x0, 260);
    EXPECT_FLOAT_EQ(t->y0, 380 + 38 * float(i));
  }
  EXPECT_NE(text("Back"), nullptr);
  for (const char* none : {"Choose", "Drive this car", "Sort", "MANUFACTURER"}) EXPECT_EQ(text(none), nullptr) << none;
}

// --- The test-drive offer.

TEST_F(GarageDrawTest, TheOfferShowsInStatesOneAndTwoAlike) {
  garage_of({0}, 0);
  sh(kNewCarCell, 0x3004);  // the GRIFFITH
  ta_page_test::plant_page("TVR-NEW-INFO.HTM", {"A.HTM", "B.HTM", "C.HTM", "D.HTM", "E.HTM", "EXIT", "MAP", "RACE",
                                                "HOME", "SPARE"},
                           0);
  EXPECT_TRUE(draw(offer).empty());
  g_td.state = 1;
  g_td.course = 1;
  const Items one = draw(offer);
  EXPECT_NE(text("GRIFFITH"), nullptr);
  EXPECT_NE(text("Nothing is kept: no record, no day goes by, the car goes back to the dealer."), nullptr);
  // The chosen tile's name white, the other's light, centred on its tile:
  // tiles 540 wide from 400 and 980, names at 770 - 44.
  ASSERT_NE(text("TEST COURSE"), nullptr);
  EXPECT_EQ(text("TEST COURSE")->colour, kWhite);
  EXPECT_FLOAT_EQ(text("TEST COURSE")->x0, 980 + 270);
  EXPECT_FLOAT_EQ(text("TEST COURSE")->y0, 726);
  EXPECT_EQ(text("GRAND VALLEY EAST")->colour, kLight);
  EXPECT_FLOAT_EQ(text("GRAND VALLEY EAST")->x0, 400 + 270);
  g_td.state = 2;
  draw(offer);
  ASSERT_EQ(items.size(), one.size());
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(items[i].kind, one[i].kind);
    EXPECT_EQ(items[i].text.str(), one[i].text.str());
    EXPECT_EQ(items[i].colour, one[i].colour);
    EXPECT_FLOAT_EQ(items[i].x0, one[i].x0);
    EXPECT_FLOAT_EQ(items[i].y0, one[i].y0);
  }
  for (int state : {0, 3, 4}) {
    g_td.state = state;
    EXPECT_TRUE(draw(offer).empty()) << state;
  }
  // A full garage says so.
  put_garage(std::vector<uint32_t>(100, 1), 100);
  g_td.state = 1;
  next();
  draw(offer);
  EXPECT_NE(text("Your garage is full: make room for the test car first."), nullptr);
}

TEST_F(GarageDrawTest, TheChosenTilesGlowPulsesBetween50And90) {
  g_td.state = 1;
  // alpha = int((sin(t / 60 x 4) x 0.5 + 0.5) x 40 + 50): a period of 30 pi = 94.25 frames.
  const struct {
    uint64_t t;
    uint32_t alpha;
  } cases[] = {{0, 70}, {24, 89}, {71, 50}, {118, 89}, {165, 50}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.t);
    at(k.t);
    draw(offer);
    size_t glows = 0;
    for (const UiItem& it : items)
      if (it.colour2 == 0x101c70ffu) {
        ++glows;
        EXPECT_EQ(it.colour, k.alpha << 24 | 0x1c70ffu);
        EXPECT_FLOAT_EQ(it.x0, 390);  // 10 outside the chosen first tile
      }
    EXPECT_EQ(glows, 1u);
  }
}

}  // namespace
