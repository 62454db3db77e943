// The race menu, the event and course lists, the event page, race
// information, LOAD & SAVE and the card dialogs on a 1920 x 1080 canvas
// (scale 1, band 0 to 1920; no renderer, so a text of size z measures 0.6 z
// a character), with tamenu resident. Pages, captured runs and career words
// are synthetic: home_kit.h's career (garage slot 0 in use, a front-engined
// rear-drive car the garage's real entry rules judge) and pages of the
// tests' making.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/course_map.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_garage_list.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_kit.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/trade_record.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/home_kit.h"
#include "tests/frontend/race_page_test.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using namespace ta_race;
using Items = std::vector<UiItem>;
using fe_kit::all_finite;
using fe_kit::find_text;
using fe_kit::items_of;

constexpr uint32_t kInUse = home_kit::kCareer + 24;
// home_kit's catalogue record of car 3, the car of garage slot 0.
constexpr uint32_t kCar3 = home_kit::kBlock + 0x400 + kCarSectionRecords + 3 * kCatalogueSize;
constexpr uint32_t kPastTheGarage = 5;  // the garage holds three cars
constexpr uint32_t kCardAnswer = 0x8009ace6;  // the CardRequest's last card answer

std::vector<const UiItem*> of_kind(const Items& items, UiItem::Kind kind, uint32_t colour) {
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == kind && it.colour == colour) out.push_back(&it);
  return out;
}
std::vector<const UiItem*> sized(const Items& items, UiItem::Kind kind, float size) {
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == kind && std::fabs(it.size - size) < 1e-3f) out.push_back(&it);
  return out;
}
bool same(const UiItem& a, const UiItem& b) {
  return a.kind == b.kind && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.size == b.size &&
         a.colour == b.colour && a.colour2 == b.colour2 && a.points.size() == b.points.size() &&
         std::equal(a.points.begin(), a.points.end(), b.points.begin());
}
// Whether `part` lies in `items` as one run, item for item.
bool contains(const Items& items, const Items& part) {
  if (part.empty()) return false;
  for (size_t i = 0; i + part.size() <= items.size(); ++i) {
    size_t k = 0;
    while (k < part.size() && same(items[i + k], part[k])) ++k;
    if (k == part.size()) return true;
  }
  return false;
}
// A link of a page of the tests' making: its name and area in game pixels.
struct Ln {
  std::string name;
  float x0, y0, x1, y1;
  bool circle = false;
};
// The page with one selectable item per link, in link order, then the rail's
// EXIT button; the cursor on link `current` (-1 none).
FeTaPage page_of(const std::string& name, const std::vector<Ln>& links, int current, bool rail = true) {
  FeTaPage p;
  p.name = name;
  for (const Ln& l : links) p.links.push_back({l.circle, l.x0, l.y0, l.x1, l.y1, l.name});
  if (rail) p.links.push_back({true, 20, 80, 60, 120, "EXIT.HTM"});
  for (size_t i = 0; i < p.links.size(); ++i) p.order.push_back(int(i));
  p.current = current;
  return p;
}
// Links in rows of `per_row`, 100 x 60 each, 140 apart across and 80 down.
std::vector<Ln> grid(const std::vector<std::string>& names, size_t per_row) {
  std::vector<Ln> out;
  for (size_t i = 0; i < names.size(); ++i) {
    const float x = 160 + 140 * float(i % per_row), y = 100 + 80 * float(i / per_row);
    out.push_back({names[i], x, y, x + 100, y + 60});
  }
  return out;
}

class RaceListsTest : public RacePageTest {
 protected:
  // Frame `f` on the canvas clock.
  void at_frame(uint64_t f) { g_cpu.cycles = f * kFrameCycles; }
  template <typename F>
  const Items& draw(F f) {
    FeCanvas c = canvas();
    f(c);
    items = items_of(ops);
    g_rail_tag = {};
    return items;
  }
  template <typename F>
  Items reference(F f) {
    std::vector<FeOp> mine;
    FeCanvas c(mine, 1920, 1080);
    f(c);
    return items_of(mine);
  }
  Items items;
};

// The tiles' faces (radius 14) and the selected tile's orange frame (radius 17).
std::vector<const UiItem*> faces(const Items& it) { return sized(it, UiItem::kRoundRect, 14); }
std::vector<const UiItem*> frames(const Items& it) {
  std::vector<const UiItem*> out;
  for (const UiItem* r : of_kind(it, UiItem::kRoundRect, kOrange))
    if (r->size == 17) out.push_back(r);
  return out;
}

// --- The race menu

// The menu's four kinds in two rows and the two-player link below them.
FeTaPage taf_page(int current) {
  std::vector<Ln> l = grid({"TAF-TA.HTM", "TAF-SPECIAL.HTM", "TAF-TT.HTM", "TAF-SPOT.HTM"}, 2);
  l.push_back({"VS", 160, 300, 400, 340});
  return page_of("TAF", l, current);
}

TEST_F(RaceListsTest, TheRaceMenuLeavesTheTwoPlayerLinkOutAndNothingLitOnIt) {
  const Items& it = draw([](FeCanvas& c) { taf(c, taf_page(4)); });
  // Two rows of two: cells of min(440, 468) x min(290, 318), block and rows centred, gaps 28.
  const auto f = faces(it);
  ASSERT_EQ(f.size(), 4u);
  const float x[4] = {888, 1356, 888, 1356}, y[4] = {264, 264, 582, 582};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(f[size_t(i)]->x0, x[i]);
    EXPECT_FLOAT_EQ(f[size_t(i)]->y0, y[i]);
    EXPECT_FLOAT_EQ(f[size_t(i)]->x1 - f[size_t(i)]->x0, 440);
    EXPECT_FLOAT_EQ(f[size_t(i)]->y1 - f[size_t(i)]->y0, 290);
  }
  EXPECT_TRUE(frames(it).empty());
  EXPECT_EQ(find_text(it, "MEMORY CARD BATTLE"), nullptr);
  EXPECT_EQ(find_text(it, "TWO PLAYERS"), nullptr);
  const UiItem* hint = find_text(it, "Choose a kind of race.");
  ASSERT_NE(hint, nullptr);
  EXPECT_FLOAT_EQ(hint->x0, 340);
  EXPECT_FLOAT_EQ(hint->y0, 316);
  // The first tile's caption takes two lines at 15 in 1328 - 1068 - 24: the block about the middle 409.
  const UiItem* cap = find_text(it, "TAF RECOGNIZED");
  ASSERT_NE(cap, nullptr);
  EXPECT_FLOAT_EQ(cap->x0, 1068);
  EXPECT_FLOAT_EQ(cap->y0, 379);  // 409 + 4 - (46 + 44) / 2 + 11
  EXPECT_FLOAT_EQ(find_text(it, "CHAMPIONSHIPS")->y0, 401);
  const UiItem* title = find_text(it, "TA LEAGUE");
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->y0, 447);  // 423 + 24
  EXPECT_EQ(title->mode, kFeLeft);
  // The car in use at the panel's foot.
  EXPECT_FLOAT_EQ(find_text(it, "YOUR CAR")->y0, 790);
}

TEST_F(RaceListsTest, TheSelectedKindFillsThePanel) {
  const Items& it = draw([](FeCanvas& c) { taf(c, taf_page(2)); });
  ASSERT_EQ(frames(it).size(), 1u);
  EXPECT_FLOAT_EQ(frames(it)[0]->y0, 582 - 3);  // the third tile's frame
  const UiItem* cap = nullptr;
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.text == "BEAT THE RECORD" && t.x0 == 340) cap = &t;
  ASSERT_NE(cap, nullptr);
  EXPECT_FLOAT_EQ(cap->y0, 296);
  EXPECT_FLOAT_EQ(cap->size, 17);
  std::vector<const UiItem*> title;
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.text == "TIME TRIAL" && t.size == 42) title.push_back(&t);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_FLOAT_EQ(title[0]->y0, 356);
  EXPECT_FLOAT_EQ(title[0]->shadow, 3);
  // One title line: the text from 356 + 54 + 20.
  const UiItem* text = find_text(it, "Alone on the course of your");
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->y0, 430);
  EXPECT_EQ(find_text(it, "Choose a kind of race."), nullptr);
}

TEST_F(RaceListsTest, TheStopwatchHandStartsUpAndTurnsEvery251Frames) {
  // The watch of the third tile: centre (888 + 90, 727 + 6 + 8), r 46, the hand 0.66 r long and 3.22 wide.
  const struct {
    uint64_t f;
    float dx, dy;  // the hand's end from the centre
  } cases[] = {
      {0, 0, -30.36f},
      {63, 30.36f, 0.128f},      // a = 1.575 - 1.5708: a quarter turn
      {126, -0.255f, 30.359f},   // half
      {251, -0.249f, -30.359f},  // 6.275 rad: just short of a turn
      {252, 0.51f, -30.356f},    // 6.3 rad, past 6.2832: up again
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.f);
    at_frame(k.f);
    const Items& it = draw([](FeCanvas& c) { taf(c, taf_page(-1)); });
    const auto hand = sized(it, UiItem::kLine, 0.07f * 46);
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_FLOAT_EQ(hand[0]->x0, 978);
    EXPECT_FLOAT_EQ(hand[0]->y0, 741);
    EXPECT_NEAR(hand[0]->x1 - 978, k.dx, 0.005);
    EXPECT_NEAR(hand[0]->y1 - 741, k.dy, 0.005);
    EXPECT_EQ(hand[0]->colour, kOrange);
    EXPECT_EQ(sized(it, UiItem::kLine, 0.05f * 46).size(), 12u);  // the ticks
  }
}

// --- Event lists

FeTaPage league(int current) {
  return page_of("TAF-TA", grid({"TAF-TA-S.HTM", "TAF-TA-C.HTM", "TAF-TA-G.HTM", "TAF-TA-W.HTM"}, 2), current);
}
constexpr uint32_t kTick = 0xff78d250u, kCross = 0xff505affu;

TEST_F(RaceListsTest, EntryMarksFollowTheRulesOfTheCarInUse) {
  // The FF series refuses the front-engined rear-drive car, the FR series
  // takes it, the MEGASPEED CUP and GRAND VALLEY 300KM have no rule: no mark.
  static FeTaPage special;
  special = page_of("TAF-SPECIAL", grid({"TAF-SPECIAL-FF.HTM", "TAF-SPECIAL-FR.HTM", "TAF-SPECIAL-MEGA.HTM",
                                         "TAF-SPECIAL-300K.HTM"}, 2), -1);
  const Items& it = draw([](FeCanvas& c) { event_list(c, special, 6); });
  // Two rows of two in (860, 292)-(1824, 900), gaps 28 / 664 x 608: cells
  // 236 x 250 (their caps), the first at (860 + (964 - 472 - g) / 2,
  // 292 + (608 - 500 - g) / 2), the second g + 236 right; the marks 34 right
  // and 44 down.
  const float g = 28.0f * 608 / 664, left = 860 + (964 - 472 - g) / 2, top = 292 + (608 - 500 - g) / 2;
  const float cross_x = left + 34, tick_x = left + g + 236 + 34, mark_y = top + 44;
  const auto cross = of_kind(it, UiItem::kDisc, kCross), tick = of_kind(it, UiItem::kDisc, kTick);
  ASSERT_EQ(cross.size(), 1u);
  ASSERT_EQ(tick.size(), 1u);
  EXPECT_NEAR(cross[0]->x0, cross_x, 1e-3);
  EXPECT_NEAR(cross[0]->y0, mark_y, 1e-3);
  EXPECT_FLOAT_EQ(cross[0]->size, 17);
  EXPECT_EQ(cross[0]->colour2, 0xff2228beu);
  EXPECT_NEAR(tick[0]->x0, tick_x, 1e-3);
  EXPECT_NEAR(tick[0]->y0, mark_y, 1e-3);
  // The cross's diagonals and the tick's two strokes, white and 3 wide.
  const auto strokes = sized(it, UiItem::kLine, 3);
  ASSERT_EQ(strokes.size(), 4u);
  EXPECT_NEAR(strokes[0]->x0, cross_x - 6, 1e-3);
  EXPECT_NEAR(strokes[0]->y0, mark_y - 6, 1e-3);
  EXPECT_NEAR(strokes[0]->x1, cross_x + 6, 1e-3);
  EXPECT_NEAR(strokes[0]->y1, mark_y + 6, 1e-3);
  EXPECT_NEAR(strokes[2]->x0, tick_x - 7, 1e-3);  // the tick from (-7, 0)
  EXPECT_NEAR(strokes[3]->x1, tick_x + 7, 1e-3);  // to (+7, -6)
  EXPECT_NEAR(strokes[3]->y1, mark_y - 6, 1e-3);
  // The marks are the car in use's: as a front-drive car it enters the FF
  // series, not the FR one.
  sb(kCar3 + kCatalogueDrive, 1);
  draw([](FeCanvas& c) { event_list(c, special, 6); });
  const auto cross_ff = of_kind(items, UiItem::kDisc, kCross), tick_ff = of_kind(items, UiItem::kDisc, kTick);
  ASSERT_EQ(cross_ff.size(), 1u);
  ASSERT_EQ(tick_ff.size(), 1u);
  EXPECT_NEAR(cross_ff[0]->x0, tick_x, 1e-3);
  EXPECT_NEAR(tick_ff[0]->x0, cross_x, 1e-3);
  // The league's cups have no rule: no marks.
  draw([](FeCanvas& c) { event_list(c, league(-1), 5); });
  EXPECT_TRUE(of_kind(items, UiItem::kDisc, kCross).empty());
  EXPECT_TRUE(of_kind(items, UiItem::kDisc, kTick).empty());
  // No car in use: no marks, though the rules refuse a slot outside the garage.
  sb(kCar3 + kCatalogueDrive, 0);
  sh(kInUse, 0xffff);
  draw([](FeCanvas& c) { event_list(c, special, 6); });
  EXPECT_TRUE(of_kind(items, UiItem::kDisc, kCross).empty());
  EXPECT_TRUE(of_kind(items, UiItem::kDisc, kTick).empty());
}

TEST_F(RaceListsTest, TheSelectedEventTakesThePanel) {
  const Items& it = draw([](FeCanvas& c) { event_list(c, league(1), 5); });
  ASSERT_EQ(frames(it).size(), 1u);
  // The panel is the event's: its category at (340, 292).
  const UiItem* cat = find_text(it, "TA LEAGUE");
  ASSERT_NE(cat, nullptr);
  bool panel = false;
  for (const UiItem& t : it) panel |= t.kind == UiItem::kText && t.text == "TA LEAGUE" && t.x0 == 340 && t.y0 == 292;
  EXPECT_TRUE(panel);
  // The tile titles at the cells' foot - 40, centred, 26 (shrunk when wider than 400).
  std::vector<const UiItem*> cup;
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.text == "CLUBMAN CUP" && t.mode == kFeCentre) cup.push_back(&t);
  ASSERT_EQ(cup.size(), 1u);
  EXPECT_FLOAT_EQ(cup[0]->x0, 1576);
  EXPECT_FLOAT_EQ(cup[0]->y0, 514);
  EXPECT_FLOAT_EQ(cup[0]->size, 26);
}

TEST_F(RaceListsTest, TheSpecialPagesTurnAtTheTopRight) {
  // Page 2: two rows of events below the previous-page card; the hi-fi link takes no cell.
  std::vector<Ln> l = grid({"TAF-SPECIAL-N.HTM", "TAF-SPECIAL-T.HTM", "TAF-SPECIAL-300K.HTM", "TAF-SPECIAL-11.HTM"}, 2);
  l.push_back({"TAF-HIFI.HTM", 160, 300, 260, 340});
  l.push_back({"TAF-SPECIAL.HTM", 520, 40, 600, 60});
  static FeTaPage page;
  page = page_of("TAF-SPECIAL2", l, 5);
  const Items& it = draw([](FeCanvas& c) { event_list(c, page, 7); });
  const auto f = faces(it);
  ASSERT_EQ(f.size(), 4u);
  // 604 high: rows of (604 - 25.47) / 2 = 289.26 under the 290 cap, so the block fills it from 296.
  EXPECT_FLOAT_EQ(f[0]->y0, 296);
  EXPECT_NEAR(f[3]->y1, 900, 1e-3);
  const UiItem* prev = find_text(it, "PREVIOUS PAGE");
  ASSERT_NE(prev, nullptr);
  EXPECT_FLOAT_EQ(prev->x0, 1622);
  EXPECT_FLOAT_EQ(prev->y0, 255);
  EXPECT_EQ(prev->colour, kInk);  // the cursor is on it
  // The card's face: a slanted quad from R - 346 at its foot to R - 96.
  bool card = false;
  for (const UiItem& q : it)
    card |= q.kind == UiItem::kQuad && q.points.size() == 8 && q.points[6] == 1574 && q.points[4] == 1824 &&
            q.points[1] == 232 && q.points[5] == 278;
  EXPECT_TRUE(card);
  // The endurance races show their course maps, faded while not selected.
  const Items map = reference([&](FeCanvas& c) {
    fe_course_map(c, "circuit", f[2]->x0 + 30, f[2]->y0 + 30, f[2]->x1 - 30, f[2]->y1 - 70, true);
  });
  EXPECT_TRUE(contains(it, map));
  // Page 1: the next-page card from R - 296, "NEXT PAGE" at R - 248, white while not selected.
  page = page_of("TAF-SPECIAL", grid({"TAF-SPECIAL-FF.HTM", "TAF-SPECIAL-FR.HTM", "TAF-SPECIAL2.HTM"}, 3), 0);
  draw([](FeCanvas& c) { event_list(c, page, 6); });
  const UiItem* next = find_text(items, "NEXT PAGE");
  ASSERT_NE(next, nullptr);
  EXPECT_FLOAT_EQ(next->x0, 1672);
  EXPECT_EQ(next->colour, kWhite);
  EXPECT_EQ(faces(items).size(), 2u);  // the next page's cell stays empty
}

// --- Course lists

const std::vector<std::string> kCourses = {"COURSE1", "COURSE2", "COURSE3", "COURSE4", "COURSE5", "COURSE6",
                                           "COURSE7", "COURSE8", "COURSE9", "COURSEA", "COURSEB", "TAF-TT2.HTM"};

TEST_F(RaceListsTest, TimeTrialCoursesByTheirLinksCharacter) {
  static FeTaPage page;
  page = page_of("TAF-TT", grid(kCourses, 4), 10);  // COURSEB
  const Items& it = draw([](FeCanvas& c) { course_list(c, page, 9); });
  // The panel: 17 characters of 21.6 pass 340, so two lines at 346 and 392; the map below.
  const UiItem* first = nullptr;
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.text == "SPECIAL STAGE" && t.x0 == 340) first = &t;
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->y0, 346);
  EXPECT_FLOAT_EQ(first->size, 36);
  const Items map = reference([](FeCanvas& c) { fe_course_map(c, "outbahn", 330, 438, 690, 738, false); });
  EXPECT_TRUE(contains(it, map));
  EXPECT_NE(find_text(it, "TIME TRIAL"), nullptr);
  EXPECT_NE(find_text(it, "Start"), nullptr);
  // Three rows of 4 in (760, 292)-(1824, 900): g = 25.64, cells of 246.77 x min(186, 177.7).
  // COURSEB's name wraps at 22 in 206.77: its lines 12 above and 20 below the cell's middle.
  const float g = 28.0f * 608 / 664, h = std::min(186.0f, (608 - 2 * g) / 3);
  const float w = std::min(250.0f, (1064 - 3 * g) / 4), centre = 760 + 2 * (w + g) + w / 2;
  const float top = 292 + (608 - (3 * h + 2 * g)) / 2, mid = top + 2 * (h + g) + h / 2;
  std::vector<const UiItem*> lines;
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.mode == kFeCentre && std::fabs(t.x0 - centre) < 1e-3f &&
        std::fabs(t.y0 - mid) < h / 2)
      lines.push_back(&t);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->text, "SPECIAL STAGE");
  EXPECT_EQ(lines[1]->text, "R11");
  EXPECT_NEAR(lines[0]->y0, mid - 12, 1e-3);
  EXPECT_NEAR(lines[1]->y0, mid + 20, 1e-3);
  EXPECT_EQ(lines[0]->colour, kWhite);
  // Time-trial tiles carry no outline: the only map is the panel's.
  EXPECT_EQ(faces(it).size(), 11u);
}

TEST_F(RaceListsTest, ReverseCoursesEndInRAndOtherLinksAreSkipped) {
  std::vector<std::string> names = {"COURSE1R", "COURSE5R", "COURSE5X", "COURSE5", "COURSEC", "COURSE", "TAF-TT.HTM"};
  static FeTaPage page;
  page = page_of("TAF-TT2", grid(names, 4), 1);
  const Items& it = draw([](FeCanvas& c) { course_list(c, page, 10); });
  EXPECT_EQ(faces(it).size(), 3u);  // COURSE1R, COURSE5R and COURSE5
  bool panel = false;
  for (const UiItem& t : it) panel |= t.kind == UiItem::kText && t.text == "TRIAL MOUNTAIN" && t.x0 == 340;
  EXPECT_TRUE(panel);
  EXPECT_NE(find_text(it, "TIME TRIAL  /  REVERSE"), nullptr);
  EXPECT_NE(find_text(it, "TIME TRIAL  REVERSE"), nullptr);
}

TEST_F(RaceListsTest, ThePageTurnCardGrowsLeftFromRMinus96) {
  const struct {
    int kind;
    const char* text;
  } cases[] = {{9, "REVERSE COURSES"}, {10, "NORMAL COURSES"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    const float w = 0.6f * 18 * float(std::string(k.text).size());
    static FeTaPage page;
    page = page_of(k.kind == 9 ? "TAF-TT" : "TAF-TT2", grid({"COURSE1", k.kind == 9 ? "TAF-TT2.HTM" : "TAF-TT.HTM"}, 2),
                   1);
    static int kind;
    kind = k.kind;
    const Items& it = draw([](FeCanvas& c) { course_list(c, page, kind); });
    const UiItem* t = find_text(it, k.text);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->x0, 1920 - 118 - w);
    EXPECT_EQ(t->colour, kInk);
    bool card = false;
    for (const UiItem& q : it)
      card |= q.kind == UiItem::kQuad && q.points.size() == 8 && std::fabs(q.points[6] - (1920 - 166 - w)) < 1e-3f &&
              q.points[4] == 1824 && q.points[1] == 232 && q.points[5] == 278;
    EXPECT_TRUE(card);
    // On the page turn no course is selected: the panel is empty.
    EXPECT_EQ(find_text(it, "Set the best lap you can: the record is"), nullptr);
  }
}

TEST_F(RaceListsTest, SpotRacesAreEventsWithTheirMaps) {
  static FeTaPage page;
  page = page_of("TAF-SPOT", grid({"TAF-SPOT-HIGH.HTM", "TAF-SPOT-NONE.HTM", "TAF-SPOT-TRIAL.HTM"}, 3), 2);
  const Items& it = draw([](FeCanvas& c) { course_list(c, page, 8); });
  const auto f = faces(it);
  ASSERT_EQ(f.size(), 2u);  // the link naming no event has no tile
  // The selected tile's outline at full strength, the other's faded.
  EXPECT_TRUE(contains(it, reference([&](FeCanvas& c) {
    fe_course_map(c, "mountain", f[1]->x0 + 14, f[1]->y0 + 14, f[1]->x1 - 14, f[1]->y1 - 52, false);
  })));
  EXPECT_TRUE(contains(it, reference([&](FeCanvas& c) {
    fe_course_map(c, "testline", f[0]->x0 + 14, f[0]->y0 + 14, f[0]->x1 - 14, f[0]->y1 - 52, true);
  })));
  EXPECT_NE(find_text(it, "Enter"), nullptr);
  const UiItem* cap = find_text(it, "SPOT RACE");
  ASSERT_NE(cap, nullptr);
  bool caption = false;
  for (const UiItem& t : it) caption |= t.kind == UiItem::kText && t.text == "SPOT RACE" && t.y0 == 292;
  EXPECT_TRUE(caption);
  EXPECT_NE(find_text(it, "Up into the hills: tunnels,"), nullptr);  // the event's text, at 20 in 340
}

// --- The event page

struct EntryBlock {
  const UiItem* block = nullptr;
  const UiItem* glow = nullptr;
};
EntryBlock entry_block(const Items& it) {
  EntryBlock e;
  for (const UiItem& r : it) {
    if (r.kind != UiItem::kRoundRect) continue;
    if (r.size == 20 && r.x0 == 1368) e.block = &r;
    if (r.size == 28 && r.x0 == 1358) e.glow = &r;
  }
  return e;
}

TEST_F(RaceListsTest, AChampionshipWithRaceInfoEndsItsEntryAt760) {
  static FeTaPage page;
  page = page_of("TAF-TA-S", {{"CHAMP_CS", 400, 100, 500, 160}, {"RACE_INFO", 400, 200, 500, 260}}, 0);
  sw(kPointerCurrent, 0);
  bool drawn = false;
  const Items& it = draw([&](FeCanvas& c) { drawn = event_entry(c, page); });
  ASSERT_TRUE(drawn);
  const EntryBlock e = entry_block(it);
  ASSERT_TRUE(e.block && e.glow);
  EXPECT_FLOAT_EQ(e.block->y1, 760);
  EXPECT_FLOAT_EQ(e.block->x1, 1824);
  EXPECT_EQ(e.block->colour, kOrange);
  EXPECT_FLOAT_EQ(e.glow->y1, 770);
  // ENTRY centred on (1596, 448): its word 170 below, the series' line 222 below.
  const UiItem* entry = find_text(it, "ENTRY");
  ASSERT_NE(entry, nullptr);
  EXPECT_FLOAT_EQ(entry->x0, 1596);
  EXPECT_FLOAT_EQ(entry->y0, 618);
  EXPECT_EQ(entry->colour2, 0xffd2e6ffu);
  const UiItem* say = find_text(it, "Enter the series");
  ASSERT_NE(say, nullptr);
  EXPECT_FLOAT_EQ(say->y0, 670);
  EXPECT_EQ(say->colour, 0xffdcecffu);
  const UiItem* info = find_text(it, "RACE INFO");
  ASSERT_NE(info, nullptr);
  EXPECT_FLOAT_EQ(info->x0, 1432);
  EXPECT_FLOAT_EQ(info->y0, 833);
  EXPECT_EQ(info->colour, kWhite);
  // The flag: six squares of each colour, 26 wide, from (1544, 409).
  EXPECT_EQ(of_kind(it, UiItem::kGradientRect, 0xff082882u).size(), 6u);
  EXPECT_EQ(of_kind(it, UiItem::kGradientRect, kWhite).size() >= 6, true);
  // A series: the icon beside a panel to L + 900, the car box from L + 940.
  // Its caption 36 in and 30 down, its chip's right end 30 in from L + 1320;
  // the series' rule lets the car in use enter.
  const UiItem* box = find_text(it, "YOUR CAR");
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->x0, 940 + 36);
  EXPECT_FLOAT_EQ(box->y0, 750 + 30);
  ASSERT_NE(find_text(it, "ELIGIBLE"), nullptr);
  EXPECT_FLOAT_EQ(find_text(it, "ELIGIBLE")->x0, 1320 - 30 - 56 - 0.6f * 16 * 8 + 42);
  EXPECT_NE(find_text(it, "Change car"), nullptr);
  EXPECT_NE(find_text(it, "SIMULATION MODE  /  GO RACE  /  TA LEAGUE"), nullptr);
  // The cursor on RACE INFO: the card lit, the block at rest.
  sw(kPointerCurrent, 1);
  draw([&](FeCanvas& c) { event_entry(c, page); });
  EXPECT_EQ(find_text(items, "RACE INFO")->colour, kInk);
  EXPECT_EQ(find_text(items, "Courses and prizes")->colour, 0xff4c403cu);
  EXPECT_EQ(entry_block(items).glow, nullptr);
  EXPECT_EQ(entry_block(items).block->colour, kPanel);
}

TEST_F(RaceListsTest, ASpotRacePageShowsItsCourseAndStartsTheRace) {
  static FeTaPage page;
  page = page_of("TAF-SPOT-TRIAL", {{"SPOT_TRIAL", 400, 100, 500, 160}}, 0);
  sw(kPointerCurrent, 1);  // the rail
  const Items& it = draw([&](FeCanvas& c) { event_entry(c, page); });
  const EntryBlock e = entry_block(it);
  ASSERT_NE(e.block, nullptr);
  EXPECT_FLOAT_EQ(e.block->y1, 900);
  EXPECT_EQ(e.glow, nullptr);
  const UiItem* say = find_text(it, "Start the race");
  ASSERT_NE(say, nullptr);
  EXPECT_FLOAT_EQ(say->y0, 740);  // (236 + 900) / 2 - 50 + 222
  EXPECT_EQ(say->colour, kGrey);
  EXPECT_EQ(find_text(it, "RACE INFO"), nullptr);
  EXPECT_TRUE(contains(it, reference([](FeCanvas& c) { fe_course_map(c, "mountain", 840, 256, 1320, 730, false); })));
  ASSERT_NE(find_text(it, "YOUR CAR"), nullptr);
  EXPECT_FLOAT_EQ(find_text(it, "YOUR CAR")->x0, 860 + 36);
}

TEST_F(RaceListsTest, TheEntryGlowPulsesBetween50And90) {
  static FeTaPage page;
  page = page_of("TAF-SPOT-TRIAL", {{"SPOT_TRIAL", 400, 100, 500, 160}}, 0);
  sw(kPointerCurrent, 0);
  // alpha = int((sin(f / 60 x 4) x 0.5 + 0.5) x 40 + 50): a period of 2 pi x 15 = 94.25 frames.
  const struct {
    uint64_t f;
    uint32_t alpha;
  } cases[] = {{0, 70}, {24, 89}, {71, 50}, {118, 89}, {165, 50}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.f);
    at_frame(k.f);
    draw([&](FeCanvas& c) { event_entry(c, page); });
    const UiItem* glow = entry_block(items).glow;
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->colour, k.alpha << 24 | 0x1c70ffu);
    EXPECT_EQ(glow->colour2, 0x141c70ffu);
  }
}

TEST_F(RaceListsTest, ARefusedCarReadsChooseACarLitOrNot) {
  // The FF series and the front-engined rear-drive car in use.
  static FeTaPage page;
  page = page_of("TAF-SPECIAL-FF", {{"CHAMP_SFF", 400, 100, 500, 160}, {"RACE_INFO", 400, 200, 500, 260}}, 0);
  for (int cursor : {0, 1}) {
    SCOPED_TRACE(cursor);
    sw(kPointerCurrent, uint32_t(cursor));
    draw([&](FeCanvas& c) { event_entry(c, page); });
    const UiItem* say = find_text(items, "Choose a car that can enter");
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->colour, cursor == 0 ? 0xffdcecffu : kGrey);
    EXPECT_EQ(find_text(items, "Enter the series"), nullptr);
  }
  // The rules are asked of the car in use: a front-drive car may enter.
  sb(kCar3 + kCatalogueDrive, 1);
  draw([&](FeCanvas& c) { event_entry(c, page); });
  EXPECT_EQ(find_text(items, "Choose a car that can enter"), nullptr);
  EXPECT_NE(find_text(items, "Enter the series"), nullptr);
}

TEST_F(RaceListsTest, WithoutAnEntryLinkTheBlockIsNeverLit) {
  static FeTaPage page;
  // The last of several entry links counts; here none: the cursor on item 0 lights nothing.
  page = page_of("TAF-TA-C", {{"X.HTM", 400, 100, 500, 160}, {"RACE_INFO", 400, 200, 500, 260}}, 0);
  // The rules refuse a slot past the garage whatever the link: asked, they
  // would turn the page to choosing a car.
  sh(kInUse, kPastTheGarage);
  for (uint32_t cursor : {0u, 0xffffffffu}) {
    sw(kPointerCurrent, cursor);
    draw([&](FeCanvas& c) { event_entry(c, page); });
    EXPECT_EQ(entry_block(items).glow, nullptr);
    EXPECT_NE(find_text(items, "Enter the series"), nullptr);
  }
  EXPECT_NE(find_text(items, "NO CAR"), nullptr);
  // Two entry links: the last in item order is the entry. The first's rule
  // would refuse slot 0's rear-drive car; the last's (none) lets it enter.
  sh(kInUse, 0);
  page = page_of("TAF-TA-C", {{"CHAMP_SFF", 400, 100, 500, 160}, {"SPECIAL_X", 400, 200, 500, 260}}, 0);
  sw(kPointerCurrent, 1);
  draw([&](FeCanvas& c) { event_entry(c, page); });
  EXPECT_NE(entry_block(items).glow, nullptr);
  EXPECT_NE(find_text(items, "ELIGIBLE"), nullptr);
  EXPECT_EQ(find_text(items, "NOT ELIGIBLE"), nullptr);
}

TEST_F(RaceListsTest, NoCarMeansNoChangeCarAndNoTest) {
  // The rules refuse a slot outside the garage: asked, they would turn the
  // page to choosing a car.
  sh(kInUse, 0xffff);
  static FeTaPage page;
  page = page_of("TAF-TA-S", {{"CHAMP_CS", 400, 100, 500, 160}}, 0);
  draw([&](FeCanvas& c) { event_entry(c, page); });
  EXPECT_EQ(find_text(items, "Change car"), nullptr);
  EXPECT_NE(find_text(items, "Select"), nullptr);
  EXPECT_NE(find_text(items, "Enter the series"), nullptr);
  // The car pick open over the page: drawn, and the page's prompts left out.
  sh(kInUse, 0);
  ta_garage::g_pick.open = true;
  ta_garage::g_pick.link = "CHAMP_CS";
  draw([&](FeCanvas& c) { event_entry(c, page); });
  EXPECT_NE(find_text(items, "Drive this car"), nullptr);
  EXPECT_EQ(find_text(items, "Select"), nullptr);
  EXPECT_EQ(find_text(items, "Move"), nullptr);
}

TEST_F(RaceListsTest, APageNamedForNoEventDrawsNothing) {
  static FeTaPage page;
  page = page_of("TAF-TA-X", {{"CHAMP_CS", 400, 100, 500, 160}}, 0);
  FeCanvas c = canvas();
  const size_t fresh = ops.size();
  EXPECT_FALSE(event_entry(c, page));
  EXPECT_EQ(ops.size(), fresh);
  EXPECT_TRUE(items_of(ops).empty());
}

// --- Race information

TEST_F(RaceListsTest, CourseNamesByTheirFiles) {
  const struct {
    const char *shown, *name;
  } cases[] = {{"Trial Mountain", "TRIAL MOUNTAIN"},
               {"Grand Valley Speedway II", "GRAND VALLEY SPEEDWAY"},
               {"Special Stage R11", "SPECIAL STAGE ROUTE 11"},
               {"Clubman Stage Route 5", "CLUBMAN STAGE ROUTE 5"},
               {"Deep Forest", "DEEP FOREST RACEWAY"},
               {"Nowhere Ring", "NOWHERE RING"}};
  for (const auto& k : cases) EXPECT_EQ(course_name(k.shown), k.name) << k.shown;
}

TEST_F(RaceListsTest, RaceInformationSortsThePrintedText) {
  capture({{"RACE INFO", 250, 20, 390, 36},  // the header: above 120
           {"1 GRAND VALLEY SPEEDWAY II", 40, 145, 300, 155},
           {"P.P. BONUS", 330, 200, 420, 210},
           {"3000", 340, 215, 380, 225},
           {"CHAMPION BONUS", 330, 235, 450, 245},
           {"20000", 340, 250, 390, 260},
           {"15000", 340, 265, 390, 275},
           {"RACE BONUS", 330, 285, 430, 295},
           {"1st", 330, 305, 350, 315},
           {"10,000 Cr.", 400, 305, 460, 315},  // 50 right of the label: a line of its own beside it
           {"2nd.", 330, 325, 356, 335},
           {"5000 Cr.", 500, 325, 560, 335},  // a column of its own
           {"9999", 340, 345, 380, 355}});    // an amount without a label
  static FeTaPage page;
  page = page_of("RACE-INFO", {}, -1);
  const Items& it = draw([](FeCanvas& c) { race_info(c, page); });
  const struct {
    const char *label, *value;
    float y;
  } stats[] = {{"P.P. BONUS", "3,000 Cr.", 346},
               {"CHAMPION BONUS", "20,000 Cr.", 406},
               {"1ST", "10,000 Cr.", 530},  // 466 + 64
               {"2ND", "5,000 Cr.", 578}};
  for (const auto& s : stats) {
    SCOPED_TRACE(s.label);
    const UiItem* label = find_text(it, s.label);
    const UiItem* value = find_text(it, s.value);
    ASSERT_TRUE(label && value);
    EXPECT_FLOAT_EQ(value->y0, s.y);
    EXPECT_FLOAT_EQ(value->x0, 1920 - 136);
    EXPECT_FLOAT_EQ(label->x0, 1180);
  }
  EXPECT_FLOAT_EQ(find_text(it, "EACH RACE")->y0, 486);
  EXPECT_EQ(find_text(it, "15,000 Cr."), nullptr);
  EXPECT_EQ(find_text(it, "9,999 Cr."), nullptr);
  // The reverse course: its long name marked, its reverse map at the row's right, 150 high.
  const UiItem* course = find_text(it, "GRAND VALLEY SPEEDWAY REVERSE");
  ASSERT_NE(course, nullptr);
  EXPECT_FLOAT_EQ(course->x0, 420);
  EXPECT_FLOAT_EQ(course->y0, 395);
  EXPECT_TRUE(
      contains(it, reference([](FeCanvas& c) { fe_course_map(c, "rev_circuit", 820, 324, 1060, 466, false); })));
  EXPECT_EQ(of_kind(it, UiItem::kGradientRect, 0x18ffffffu).size(), 0u);  // one course: no rule under it
  EXPECT_EQ(find_text(it, "--"), nullptr);
  EXPECT_NE(find_text(it, "RACE INFO"), nullptr);  // no event seen: the title
}

TEST_F(RaceListsTest, APlaceWithNothingBesideItHasNoAmount) {
  capture({{"RACE BONUS", 330, 285, 430, 295},
           {"1st 10000 Cr.", 330, 305, 450, 315},  // the digits on the label's own run
           {"2nd", 330, 325, 350, 335},
           {"4000", 380, 325, 410, 335},            // 30 right: joined to the label's line
           {"3rd", 330, 345, 350, 355},
           {"2500", 410, 345, 440, 355}});          // 60 right: a line of its own beside it
  static FeTaPage page;
  page = page_of("RACE-INFO", {}, -1);
  const Items& it = draw([](FeCanvas& c) { race_info(c, page); });
  EXPECT_EQ(find_text(it, "1ST"), nullptr);
  EXPECT_EQ(find_text(it, "10,000 Cr."), nullptr);
  EXPECT_EQ(find_text(it, "2ND"), nullptr);
  EXPECT_EQ(find_text(it, "4,000 Cr."), nullptr);
  const UiItem* third = find_text(it, "3RD");
  ASSERT_NE(third, nullptr);
  EXPECT_FLOAT_EQ(third->y0, 346 + 64);  // the first prize row: no bonus above it
  EXPECT_NE(find_text(it, "2,500 Cr."), nullptr);
}

TEST_F(RaceListsTest, CourseRowsShareTheListsHeight) {
  const struct {
    int n;
    float m;
    size_t drawn;
  } cases[] = {{1, 150, 1}, {3, 150, 3}, {5, 112.8f, 5}, {10, 56.4f, 8}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.n);
    std::vector<Run> runs;
    for (int i = 0; i < k.n; ++i)
      runs.push_back({std::to_string(i + 1) + " TRIAL MOUNTAIN", 40, 130 + 12 * i, 200, 138 + 12 * i});
    capture(runs);
    static FeTaPage page;
    page = page_of("RACE-INFO", {}, -1);
    const Items& it = draw([](FeCanvas& c) { race_info(c, page); });
    const auto discs = sized(it, UiItem::kDisc, 26);
    ASSERT_EQ(discs.size(), k.drawn);
    EXPECT_NEAR(discs.back()->y0, 320 + float(k.drawn - 1) * k.m + k.m / 2, 1e-3);
    EXPECT_NE(find_text(it, std::to_string(k.drawn)), nullptr);
    EXPECT_EQ(of_kind(it, UiItem::kGradientRect, 0x18ffffffu).size(), size_t(k.n) > k.drawn ? k.drawn : k.drawn - 1);
  }
}

TEST_F(RaceListsTest, NothingCapturedShowsDashesAndTheEventsRule) {
  g_last_event = event_of("TAF-SPECIAL-FF");
  static FeTaPage page;
  page = page_of("RACE-INFO", {}, -1);
  const Items& it = draw([](FeCanvas& c) { race_info(c, page); });
  const UiItem* dash = find_text(it, "--");
  ASSERT_NE(dash, nullptr);
  EXPECT_FLOAT_EQ(dash->x0, 340);
  EXPECT_FLOAT_EQ(dash->y0, 356);
  EXPECT_NE(find_text(it, "PRIZE MONEY"), nullptr);
  EXPECT_EQ(find_text(it, "EACH RACE"), nullptr);
  EXPECT_NE(find_text(it, "FF CHALLENGE"), nullptr);
  const UiItem* rule = find_text(it, "Front-engine, front-wheel drive cars only");
  ASSERT_NE(rule, nullptr);
  EXPECT_FLOAT_EQ(rule->y0, 850);
  EXPECT_EQ(rule->colour, 0xff5ac4ffu);
}

TEST_F(RaceListsTest, AFortyDigitAmountIsShownAsPrinted) {
  const std::string digits(40, '9');
  std::string grouped = "9";
  for (int i = 0; i < 13; ++i) grouped += ",999";
  capture({{"CHAMPION", 330, 200, 420, 210}, {digits, 340, 215, 470, 225}});
  static FeTaPage page;
  page = page_of("RACE-INFO", {}, -1);
  EXPECT_NE(find_text(draw([](FeCanvas& c) { race_info(c, page); }), grouped + " Cr."), nullptr);
}

// --- LOAD & SAVE and the card dialogs

// The card's slot mark: the slot character at the card's centre.
const UiItem* slot_mark(const Items& it, const char* slot, float x) {
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.text == slot && std::fabs(t.x0 - x) < 1e-3f) return &t;
  return nullptr;
}
// The orange arrow's line and its head's tip.
struct Arrow {
  const UiItem* line = nullptr;
  float tip = 0;
};
Arrow arrow_of(const Items& it, float width) {
  Arrow a;
  for (const UiItem& r : it) {
    if (r.kind == UiItem::kLine && r.colour == kOrange && r.size == width) a.line = &r;
    if (r.kind == UiItem::kQuad && r.colour == kOrange && r.points.size() == 8 && r.points[3] == r.points[1] &&
        r.points[5] != r.points[1])
      a.tip = r.points[0];
  }
  return a;
}

FeTaPage card_page_of(const std::string& name, const std::vector<std::string>& links, int current) {
  std::vector<Ln> l;
  for (size_t i = 0; i < links.size(); ++i)
    l.push_back({links[i], 200 + 120 * float(i), 300, 300 + 120 * float(i), 340});
  return page_of(name, l, current, false);
}

TEST_F(RaceListsTest, LoadAndSavePointTheirArrowsTheWayTheDataGoes) {
  static FeTaPage page;
  page = page_of("LOADSAVE", {{"LOAD", 200, 200, 300, 260}, {"SAVE", 320, 200, 420, 260}}, 0);
  const Items& it = draw([](FeCanvas& c) { load_save(c, page); });
  // Tiles 742 wide: LOAD from 300 lifted to 438 (cx 671, cy 598), SAVE from 1082 at 450 (cx 1453, cy 610).
  std::vector<const UiItem*> lines;
  std::vector<float> tips;
  for (const UiItem& r : it) {
    if (r.kind == UiItem::kLine && r.colour == kOrange && r.size == 12) lines.push_back(&r);
    if (r.kind == UiItem::kQuad && r.colour == kOrange && r.points.size() == 8 && r.points[2] == r.points[4])
      tips.push_back(r.points[0]);
  }
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0]->x0, 729);  // from the card
  EXPECT_FLOAT_EQ(lines[0]->x1, 624.12f);
  EXPECT_FLOAT_EQ(lines[0]->y0, 598);
  EXPECT_FLOAT_EQ(tips[0], 603);  // to the garage
  EXPECT_FLOAT_EQ(lines[1]->x0, 1385);
  EXPECT_FLOAT_EQ(lines[1]->x1, 1489.88f);
  EXPECT_FLOAT_EQ(tips[1], 1511);
  const UiItem* load = find_text(it, "LOAD");
  ASSERT_NE(load, nullptr);
  EXPECT_FLOAT_EQ(load->x0, 336);
  EXPECT_FLOAT_EQ(load->y0, 758);  // 438 + 320
  EXPECT_EQ(of_kind(it, UiItem::kDisc, 0x46ff6e28u).size(), 1u);
  EXPECT_NE(find_text(it, "LOAD & SAVE"), nullptr);
}

TEST_F(RaceListsTest, SavingSpinsAboutTheChosenCardWithAnEmptyBar) {
  static FeTaPage page;
  page = card_page_of("SAVE-SAVING", {}, -1);
  for (uint32_t slot : {0u, 1u}) {
    SCOPED_TRACE(slot);
    sh(kCardSlot, slot);
    at_frame(17);  // head dot 3, at 0 rad: (960 + 140.4, 406)
    const Items& it = draw([](FeCanvas& c) { EXPECT_TRUE(card_dialog(c, page)); });
    const auto dots = sized(it, UiItem::kDisc, 9);
    ASSERT_EQ(dots.size(), 12u);
    EXPECT_EQ(dots[3]->colour >> 24, 255u);
    EXPECT_NEAR(dots[3]->x0, 1100.4, 1e-3);
    EXPECT_NEAR(dots[3]->y0, 406, 1e-3);
    EXPECT_EQ(dots[3]->colour2, 0xff1c70ffu);
    EXPECT_EQ(dots[2]->colour >> 24, 227u);
    EXPECT_EQ(dots[0]->colour >> 24, 171u);  // 3 behind
    EXPECT_EQ(dots[8]->colour >> 24, 59u);  // 7 behind
    EXPECT_EQ(dots[7]->colour >> 24, 40u);
    EXPECT_EQ(dots[4]->colour >> 24, 40u);
    EXPECT_NEAR(dots[0]->y0, 406 - 140.4, 1e-3);  // dot 0 at the top
    EXPECT_NE(slot_mark(it, slot ? "2" : "1", 960), nullptr);
    EXPECT_EQ(find_text(it, "OK"), nullptr);  // the bar without prompts
    EXPECT_NE(find_text(it, "Saving..."), nullptr);
  }
}

TEST_F(RaceListsTest, TheTradeOfferFollowsTheTradeCursor) {
  static FeTaPage page;
  page = card_page_of("TRADE", {"OK", "CANCEL"}, 1);
  for (uint32_t cursor : {0u, 1u}) {
    SCOPED_TRACE(cursor);
    sh(kTradeRecord + kTradeCursor, cursor);
    const Items& it = draw([](FeCanvas& c) { card_dialog(c, page); });
    const UiItem* yes = find_text(it, "YES");
    const UiItem* no = find_text(it, "NO");
    ASSERT_TRUE(yes && no);
    EXPECT_FLOAT_EQ(yes->x0, 808);  // cards of 280, 40 apart, from 660
    EXPECT_FLOAT_EQ(no->x0, 1128);
    EXPECT_EQ(yes->colour, cursor ? kWhite : kInk);
    EXPECT_EQ(no->colour, cursor ? kInk : kWhite);
    const Arrow a = arrow_of(it, 14);
    ASSERT_NE(a.line, nullptr);
    EXPECT_FLOAT_EQ(a.line->x0, 1040);
    EXPECT_FLOAT_EQ(a.line->x1, 914.64f);
    EXPECT_FLOAT_EQ(a.line->y0, 406);
    EXPECT_NE(slot_mark(it, "2", 1130), nullptr);
    EXPECT_NE(find_text(it, "Choose"), nullptr);
    EXPECT_NE(find_text(it, "SIMULATION MODE  /  MY HOME  /  TRADE"), nullptr);
  }
}

TEST_F(RaceListsTest, ChoosingACardLightsSlotOne) {
  static FeTaPage page;
  page = card_page_of("SAVE", {}, -1);
  sh(kCardSlot, 0);
  at_frame(0);
  const Items& it = draw([](FeCanvas& c) { card_dialog(c, page); });
  const auto glow = sized(it, UiItem::kRoundRect, 18);
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_FLOAT_EQ(glow[0]->x0, 700);
  EXPECT_FLOAT_EQ(glow[0]->y0, 294.4f);
  EXPECT_FLOAT_EQ(glow[0]->x1, 880);
  EXPECT_FLOAT_EQ(glow[0]->y1, 577.6f);
  EXPECT_EQ(glow[0]->colour, 65u << 24 | 0x1c70ffu);  // (0.5 x 50) + 40 at frame 0
  EXPECT_EQ(find_text(it, "MEMORY CARD 1")->colour, kWhite);
  EXPECT_EQ(find_text(it, "MEMORY CARD 2")->colour, kGrey);
  const UiItem* none = find_text(it, "NO CARD");
  ASSERT_NE(none, nullptr);
  EXPECT_FLOAT_EQ(none->x0, 1130);
  EXPECT_FLOAT_EQ(none->y0, 558);
  EXPECT_EQ(slot_mark(it, "2", 1130)->colour >> 24, 0x50u);  // slot 2 dimmed
  EXPECT_EQ(slot_mark(it, "1", 790)->colour >> 24, 0xffu);
  EXPECT_NE(find_text(it, "Back"), nullptr);
  // The cursor on slot 2: the glow moves there and slot 1 is no longer lit.
  sh(kCardSlot, 1);
  draw([](FeCanvas& c) { card_dialog(c, page); });
  ASSERT_EQ(sized(items, UiItem::kRoundRect, 18).size(), 1u);
  EXPECT_FLOAT_EQ(sized(items, UiItem::kRoundRect, 18)[0]->x0, 1040);
  EXPECT_EQ(find_text(items, "MEMORY CARD 1")->colour, kLight);
}

TEST_F(RaceListsTest, NotEnoughMoneyShowsACoin) {
  static FeTaPage page;
  page = card_page_of("TRADE-MONEY", {"OK", "CANCEL"}, 0);
  sh(kTradeRecord + kTradeCursor, 1);
  const Items& it = draw([](FeCanvas& c) { card_dialog(c, page); });
  const UiItem* cr = find_text(it, "Cr.");
  ASSERT_NE(cr, nullptr);
  EXPECT_FLOAT_EQ(cr->x0, 960);
  EXPECT_FLOAT_EQ(cr->y0, 406);
  EXPECT_FLOAT_EQ(cr->size, 58);
  EXPECT_EQ(cr->colour, 0xff004678u);
  EXPECT_EQ(of_kind(it, UiItem::kDisc, 0xff3cc8ffu).size(), 1u);
  EXPECT_EQ(find_text(it, "CANCEL")->colour, kInk);  // the trade cursor's second choice
  EXPECT_EQ(find_text(it, "OK")->colour, kWhite);
}

TEST_F(RaceListsTest, YesOrNoFollowsTheCardCursorNotTheCardsAnswer) {
  static FeTaPage page;
  page = card_page_of("SAVE-CONFIRM", {}, -1);
  for (uint32_t cursor : {0u, 1u}) {
    SCOPED_TRACE(cursor);
    sh(kCardCursor, cursor);
    sh(kCardAnswer, 1 - cursor);
    const Items& it = draw([](FeCanvas& c) { card_dialog(c, page); });
    EXPECT_EQ(find_text(it, "YES")->colour, cursor ? kWhite : kInk);
    EXPECT_EQ(find_text(it, "NO")->colour, cursor ? kInk : kWhite);
    EXPECT_NE(find_text(it, "Do you want to save?"), nullptr);
    EXPECT_NE(find_text(it, "Choose"), nullptr);
  }
}

TEST_F(RaceListsTest, LinkChoicesMarkTheCurrentLink) {
  const struct {
    const char* page;
    std::vector<std::string> links;
    int current;
    std::vector<std::string> labels;
    int marked;  // -1 none
    bool choose;
  } cases[] = {
      {"SAVE-OVERWRITE", {"OK", "CANCEL"}, 1, {"OVERWRITE", "CANCEL"}, 1, true},
      {"SAVE-OVERWRITE", {"CANCEL", "OK"}, -1, {"OVERWRITE", "CANCEL"}, -1, true},  // the OK card first still
      {"SAVE-COMPLETE", {"OK"}, -1, {"OK"}, 0, false},                              // a single one always
      {"SAVEDONE", {"SAVEDONE_OK"}, 0, {"OK"}, 0, false},
      {"TRADE-FULL", {"OK"}, -1, {"OK"}, 0, false},
      {"TRADE-NOCARD", {"CANCEL"}, 0, {"CANCEL"}, 0, false},  // no second label: "Cancel"
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.page);
    static FeTaPage page;
    page = card_page_of(k.page, k.links, k.current);
    const Items& it = draw([](FeCanvas& c) { card_dialog(c, page); });
    std::vector<const UiItem*> labels;
    for (const UiItem& t : it)
      if (t.kind == UiItem::kText && t.y0 == 815) labels.push_back(&t);
    ASSERT_EQ(labels.size(), k.labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i]->text, k.labels[i]);
      EXPECT_EQ(labels[i]->colour, int(i) == k.marked ? kInk : kWhite);
    }
    EXPECT_EQ(find_text(it, "Choose") != nullptr, k.choose);
  }
}

TEST_F(RaceListsTest, APageOutsideTheTableIsNoDialog) {
  for (const char* name : {"SAVE-NOTHING", "save", ""}) {
    static FeTaPage page;
    page = card_page_of(name, {"OK"}, 0);
    FeCanvas c = canvas();
    const size_t fresh = ops.size();
    EXPECT_FALSE(card_dialog(c, page)) << name;
    EXPECT_EQ(ops.size(), fresh);
  }
  // Every row of the table is a page the dialogs draw.
  for (const CardPage& row : ta_race::kCardPages) {
    static FeTaPage page;
    page = card_page_of(row.name, {}, -1);
    FeCanvas c = canvas();
    EXPECT_TRUE(card_dialog(c, page)) << row.name;
  }
}

// --- Bad input

TEST_F(RaceListsTest, BadInputDrawsLessAndNeverCrashes) {
  uint32_t seed = 11;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  std::vector<Run> runs;
  for (int i = 0; i < 256; ++i) {
    std::string t;
    for (uint32_t n = next() % 24; n > 0; --n) t += char(32 + next() % 95);
    const int x = int(next() % 640), y = int(next() % 480);
    runs.push_back({t, x, y, x + int(next() % 200), y + 8});
  }
  for (int i = 0; i < 40; ++i) runs.push_back({std::to_string(i) + " Course", 20, 121 + 6 * i, 100, 125 + 6 * i});
  capture(runs);
  sh(kCardSlot, 0xffff);
  sh(kCardCursor, 0xffff);
  sh(kTradeRecord + kTradeCursor, 0xffff);
  sw(kPointerCurrent, 0xffffffffu);
  sh(kInUse, 0x7fff);  // a slot past the garage
  const std::string long_name(255, 'C');
  static std::vector<FeTaPage> pages;
  pages.clear();
  for (const char* name : {"TAF", "TAF-TA", "TAF-SPECIAL2", "TAF-TT", "TAF-SPOT", "TAF-TA-S", "RACE-INFO", "LOADSAVE",
                           "TRADE", "SAVE", "LOAD-LOADING"}) {
    std::vector<Ln> l = grid({long_name, "COURSE" + long_name, "TAF-SPECIAL.HTM", long_name + ".HTM", "OK", "CANCEL",
                              "CHAMP_" + long_name},
                             3);
    pages.push_back(page_of(name, l, 99));
  }
  for (const FeTaPage& p : pages) {
    SCOPED_TRACE(p.name);
    static const FeTaPage* page;
    page = &p;
    const Items& it = draw([](FeCanvas& c) {
      taf(c, *page);
      event_list(c, *page, 7);
      course_list(c, *page, 9);
      course_list(c, *page, 8);
      event_entry(c, *page);
      race_info(c, *page);
      load_save(c, *page);
      card_dialog(c, *page);
    });
    EXPECT_TRUE(all_finite(it));
    EXPECT_TRUE(frames(it).empty());  // nothing under a cursor out of range
  }
  static FeTaPage info;
  info = page_of("RACE-INFO", {}, -1);
  EXPECT_LE(sized(draw([](FeCanvas& c) { race_info(c, info); }), UiItem::kDisc, 26).size(), 8u);
}

}  // namespace
