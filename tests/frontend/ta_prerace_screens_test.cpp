// The pre-race pages of the parts tables, setting sliders, part chooser,
// entry list and race result, on synthetic captures (plausible tables, menus
// and texts, not the disc's) drawn on a 1920 x 1080 canvas: scale 1, band 0
// to 1920, and a text of size z measures 0.6 z a character.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/ta_prerace_pages.h"
#include "frontend/ta_screens.h"
#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/prerace_test.h"
#include "tests/frontend/resident_kit.h"

namespace {

using namespace ta_prerace;
using fe_kit::cards_of;
using fe_kit::find_text;
using fe_kit::items_of;

// kBlue marks the selected category and fills an unselected slider. kSlate is the accent of
// unselected and dim cards, and kRed that of the other entrants and of laps without a record mark.
constexpr uint32_t kBlue = 0xffff783cu, kSlate = 0xff5c4c46u, kRed = 0xff2824e2u;

class PreraceScreensTest : public PreraceTest {
 protected:
  // Runs one page on an emptied operation list and returns its items. ops then holds that draw
  // alone, so ops_of() and pictures() describe the latest page, and the pointers they return are
  // invalid after the next draw.
  template <typename Page>
  std::vector<UiItem> draw(Page page) {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    page(c);
    return items_of(ops);
  }
  std::vector<UiItem> table() {
    return draw([](FeCanvas& c) { table_screen(c); });
  }
  std::vector<UiItem> sliders() {
    return draw([](FeCanvas& c) { slider_screen(c); });
  }
  std::vector<UiItem> chooser() {
    return draw([](FeCanvas& c) { chooser_screen(c); });
  }
  std::vector<UiItem> entries(const Pre& pre) {
    return draw([&](FeCanvas& c) { entry_list(c, pre); });
  }
  std::vector<UiItem> result(const Pre& pre) {
    return draw([&](FeCanvas& c) { result_screen(c, pre); });
  }
  std::vector<const FeOp*> ops_of(uint8_t kind) const {
    std::vector<const FeOp*> out;
    for (const FeOp& o : ops)
      if (o.kind == kind) out.push_back(&o);
    return out;
  }
  // The image operations other than the backdrop's.
  std::vector<const FeOp*> pictures() const {
    std::vector<const FeOp*> out;
    for (const FeOp* o : ops_of(FeOp::kImage))
      if (o->name != "fe_race") out.push_back(o);
    return out;
  }
};

std::vector<const UiItem*> of(const std::vector<UiItem>& items, UiItem::Kind kind, uint32_t colour) {
  // The colour has to match exactly, alpha included; for a gradient it is the first of the two
  // colours. The drawing order is kept, so index 0 is the first one drawn.
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == kind && it.colour == colour) out.push_back(&it);
  return out;
}

// Every item within the output (texts by their anchor), nothing infinite.
void expect_on_page(const std::vector<UiItem>& items) {
  // A text is held to the page by its anchor, not by its width. Other shapes get 20 of slack above
  // and below and no horizontal check, and quads are left out.
  EXPECT_TRUE(fe_kit::all_finite(items));
  for (const UiItem& it : items) {
    if (it.kind == UiItem::kText) {
      EXPECT_GE(it.y0, 0) << it.text;
      EXPECT_LE(it.y0, 1080) << it.text;
      EXPECT_GE(it.x0, 0) << it.text;
      EXPECT_LE(it.x0, 1920) << it.text;
    } else if (it.kind != UiItem::kQuad) {
      EXPECT_GE(it.y0, -20) << int(it.kind);
      EXPECT_LE(it.y1, 1100) << int(it.kind);
    }
  }
}

// In mode 0 the two values fill columns A and B. Mode 1 has a single figure, which is passed as
// value_a yet drawn at column B's edge, as the 120 of Ride Height shows in
// RowHeightsAndValuesByMode.
PRow row(int mode, const char* label, int a = 0, int b = 0, int decimals = 0) {
  PRow r;
  r.mode = mode;
  r.label = label;
  r.value_a = a, r.value_b = b, r.decimals = decimals;
  return r;
}
// A mode 2 row with n named options whose values are 0 to n - 1, so with 3 decimals option 3
// prints as 0.003. Its height is 44 x n + 28, which makes 160 for three options and 248 for five,
// but 72 with none.
PRow options(size_t n) {
  PRow r = row(2, "Final Gear");
  r.decimals = 3;
  for (size_t j = 0; j < n; ++j) r.options.push_back({"Opt" + std::to_string(j), int32_t(j)});
  return r;
}

// --- Parts table

TEST_F(PreraceScreensTest, CategoryTilesByTheFirstWordFound) {
  // The name is searched in either case for a list of words, and the list's order decides between
  // two that match. DRIVETRAIN and transmission share a tile, as do the turbo and aspiration
  // names. A name with none of the words, such as ENGIN or the empty one, gets the others tile.
  const struct {
    const char* name;
    const char* tile;
  } kCases[] = {{"Turbo Brake", "parttile_turbo"},      // TURBO comes before BRAKE
                {"DRIVETRAIN", "parttile_transmission"}, {"transmission", "parttile_transmission"},
                {"X-TIRE", "parttile_tire"},             {"suspension", "parttile_suspension"},
                {"Aspiration", "parttile_turbo"},        {"ENGIN", "parttile_others"},
                {"", "parttile_others"}};
  g_table.heading = "Settings";
  for (const auto& k : kCases) g_table.categories.push_back(k.name);
  table();
  const auto images = pictures();
  ASSERT_EQ(images.size(), std::size(kCases));
  for (size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i]->name, kCases[i].tile) << kCases[i].name;
    // The 80 square on the disc at (96 + 78, 236 + 132 i + 59).
    EXPECT_FLOAT_EQ(images[i]->x0, 134);
    EXPECT_FLOAT_EQ(images[i]->y0, 255 + 132 * float(i));
    EXPECT_FLOAT_EQ(images[i]->y1, 335 + 132 * float(i));
  }
}

// cards_of() gives the three categories first, so cards[3] is the table's row. The focus decides
// which of the two lists shows its cursor as a lit card. The selected category stays 18 to the
// right in both states, at 114.
TEST_F(PreraceScreensTest, TheSelectedCategoryLitByWhereTheFocusIs) {
  g_table.heading = "Settings";
  g_table.categories = {"Suspension", "Engine", "Brake"};
  g_table.category = 1;
  g_table.rows = {row(1, "Stabilizer", 3)};
  g_table.cursor = 0;
  // On the categories: the selected card lit, moved right by 18, its name in ink.
  auto got = table();
  auto cards = cards_of(got);
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_TRUE(cards[1].lit);
  EXPECT_FLOAT_EQ(cards[1].x0, 114);
  EXPECT_EQ(cards[1].accent, kBlue);
  EXPECT_FLOAT_EQ(cards[0].x0, 96);
  EXPECT_EQ(cards[0].accent, kSlate);
  EXPECT_FALSE(cards[3].lit);  // the row: the table has no focus
  EXPECT_EQ(find_text(got, "ENGINE")->colour, kInk);
  EXPECT_EQ(find_text(got, "BRAKE")->colour, kGrey);
  EXPECT_NE(find_text(got, "Into the table"), nullptr);
  // In the table: the category unlit with a blue bar, the row lit.
  g_table.focus = true;
  got = table();
  cards = cards_of(got);
  EXPECT_FALSE(cards[1].lit);
  EXPECT_TRUE(cards[3].lit);
  EXPECT_EQ(find_text(got, "ENGINE")->colour, kWhite);
  EXPECT_EQ(find_text(got, "STABILIZER")->colour, kInk);
  // The table's panel has a blue bar of its own, drawn after the category's, so the category's is
  // the one at index 0.
  const auto bars = of(got, UiItem::kGradientRect, kBlue);
  ASSERT_FALSE(bars.empty());
  EXPECT_FLOAT_EQ(bars[0]->x0, 114);
  EXPECT_FLOAT_EQ(bars[0]->x1, 122);
  EXPECT_FLOAT_EQ(bars[0]->y0, 368);  // 236 + 132
  EXPECT_NE(find_text(got, "Adjust"), nullptr);
  g_table.which = 1;
  EXPECT_NE(find_text(table(), "Change"), nullptr);
}

// Each index has to be checked against its list's size before use. -1, the first value past the
// end, which is 2 for both lists, and 127 must all leave every card unlit, with the focus on
// either side.
TEST_F(PreraceScreensTest, CursorsOffTheirListsLightNothing) {
  g_table.heading = "Settings";
  g_table.categories = {"Suspension", "Engine"};
  g_table.rows = {row(1, "Stabilizer", 3), row(1, "Camber", 2)};
  for (int32_t k : {-1, 2, 127}) {
    g_table.category = k, g_table.cursor = k;
    for (bool focus : {false, true}) {
      g_table.focus = focus;
      const auto got = table();
      for (const auto& card : cards_of(got)) EXPECT_FALSE(card.lit) << k;
      EXPECT_TRUE(of(got, UiItem::kGradientRect, kBlue).size() == 1u) << k;  // the panel's bar only
      EXPECT_EQ(find_text(got, "SUSPENSION")->colour, kGrey);
    }
  }
}

// A which of 1 has one heading, FITTED, at column B's edge, whatever names were captured. A which
// of 0 prints the captured names in upper case and leaves out an empty one without moving the
// other: REAR stays at 1274. With 2 there are no headings.
TEST_F(PreraceScreensTest, ColumnHeadingsByTable) {
  const struct {
    int which;
    const char *a, *b;
    std::vector<std::pair<const char*, float>> want;  // text, right edge
  } kCases[] = {{1, "Front", "Rear", {{"FITTED", 1274}}},
                {0, "Front", "Rear", {{"FRONT", 1054}, {"REAR", 1274}}},
                {0, "", "Rear", {{"REAR", 1274}}},
                {0, "", "", {}},
                {2, "Front", "Rear", {}}};
  for (const auto& k : kCases) {
    // Starts from an empty table each time, so that no column name is left over from the case
    // before.
    g_table = {};
    g_table.heading = "Suspension";
    g_table.which = k.which;
    g_table.column_a = k.a, g_table.column_b = k.b;
    std::vector<const UiItem*> heads;
    const auto got = table();
    for (const UiItem& it : got)
      if (it.kind == UiItem::kText && it.y0 == 290 && it.size == 16) heads.push_back(&it);
    ASSERT_EQ(heads.size(), k.want.size()) << k.which << k.a << k.b;
    for (size_t i = 0; i < heads.size(); ++i) {
      EXPECT_EQ(heads[i]->text, k.want[i].first);
      EXPECT_FLOAT_EQ(heads[i]->x0, k.want[i].second);
      EXPECT_EQ(heads[i]->mode, kFeRight);
    }
    EXPECT_NE(find_text(got, "SUSPENSION"), nullptr);  // the table's own heading at 550
  }
}

// Rows are stacked from 332, each starting where the one before ends: 332 + 248 = 580 for the
// first card, then 72 more for each. A mode 2 row draws a plain face instead of a card, so
// cards_of() returns three cards for the four rows.
TEST_F(PreraceScreensTest, RowHeightsAndValuesByMode) {
  g_table.heading = "Settings";
  g_table.focus = true;
  PRow five = options(5);
  // With 3 decimals, 7 and -7 have a whole part of 0, so they need the leading zeros and, for -7,
  // a sign of its own. Options 3 and 4 keep their index as value.
  five.options[0].second = 7;
  five.options[1].second = -7;
  five.options[2].second = -1250;
  g_table.rows = {five, row(0, "Spring Rate", 55, -7, 1), row(1, "Ride Height", 120), row(3, "Tyres")};
  g_table.cursor = 3;
  auto got = table();
  // Mode 2: 44 x 5 + 28 = 248 high, its face 10 short of that.
  auto faces = of(got, UiItem::kGradientRect, 0x0effffffu);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_FLOAT_EQ(faces[0]->y0, 332);
  EXPECT_FLOAT_EQ(faces[0]->y1, 570);
  EXPECT_FLOAT_EQ(faces[0]->x0, 534);
  EXPECT_FLOAT_EQ(faces[0]->x1, 1300);  // right - 620
  const char* const kOptions[] = {"0.007", "-0.007", "-1.250", "0.003", "0.004"};
  for (size_t j = 0; j < 5; ++j) {
    const UiItem* v = find_text(got, kOptions[j]);
    ASSERT_NE(v, nullptr) << kOptions[j];
    EXPECT_FLOAT_EQ(v->x0, 1274);
    EXPECT_FLOAT_EQ(v->y0, 366 + 44 * float(j));
    EXPECT_FLOAT_EQ(v->size, 28);
    const UiItem* name = find_text(got, "OPT" + std::to_string(j));
    ASSERT_NE(name, nullptr);
    EXPECT_FLOAT_EQ(name->x0, 934);  // right - 986
  }
  // Then a card each, 72 apart, from 580.
  const auto cards = cards_of(got);
  std::vector<float> tops;
  for (const auto& c : cards) tops.push_back(c.y0);
  ASSERT_EQ(tops, (std::vector<float>{580, 652, 724}));
  EXPECT_TRUE(cards[2].lit);
  // Mode 0: both columns with the unit; mode 1: column B.
  const UiItem* a = find_text(got, "5.5");
  const UiItem* b = find_text(got, "-0.7");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Right edges less the unit kg/mm (16 x 0.6 x 5 = 48) and 8.
  EXPECT_FLOAT_EQ(a->x0, 1054 - 56);
  EXPECT_FLOAT_EQ(b->x0, 1274 - 56);
  // The text line is 31 below the row's top: 580 + 31 = 611 here, and 724 + 31 = 755 for the mode
  // 3 row further down.
  EXPECT_FLOAT_EQ(a->y0, 611);
  const UiItem* h = find_text(got, "120");
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->x0, 1274 - 9.6f * 2 - 8);  // "mm"
  // Mode 3: an empty text reads ----, in the lit row's soft ink.
  const UiItem* dash = find_text(got, "----");
  ASSERT_NE(dash, nullptr);
  EXPECT_EQ(dash->colour, 0xff4c403cu);
  EXPECT_FLOAT_EQ(dash->y0, 755);
  // A row of no options: 72 high.
  g_table.rows = {options(0), row(1, "Ride Height", 120)};
  // A row without options takes as much room as an ordinary card: its face ends at 332 + 72 - 10 =
  // 394 and the next row begins at 404.
  got = table();
  faces = of(got, UiItem::kGradientRect, 0x0effffffu);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_FLOAT_EQ(faces[0]->y1, 394);
  ASSERT_EQ(cards_of(got).size(), 1u);
  EXPECT_FLOAT_EQ(cards_of(got)[0].y0, 404);
}

// A row's top is compared with 780, and it has to be strictly less. The four cards stand at 492,
// 564, 636 and 708; the next one would start at exactly 780, so the table ends there.
TEST_F(PreraceScreensTest, RowsStopAtATopOf780) {
  g_table.heading = "Settings";
  // 332 + 160 (3 options) + 4 x 72 = 780: the sixth row's top, not drawn.
  g_table.rows = {options(3)};
  for (int i = 0; i < 6; ++i) g_table.rows.push_back(row(1, ("Row" + std::to_string(i)).c_str(), i));
  auto got = table();
  EXPECT_NE(find_text(got, "ROW3"), nullptr);
  EXPECT_EQ(find_text(got, "ROW4"), nullptr);
  EXPECT_EQ(cards_of(got).size(), 4u);
  // The first row is drawn whatever its height; the next would start at 712 + ...
  g_table.rows = {options(8), options(8)};
  g_table.rows[1].label = "Second";
  // Eight options make 44 x 8 + 28 = 380, so the second block starts at 332 + 380 = 712 and is
  // drawn although it ends at 1092. The limit applies to where a row starts, not to where it ends.
  got = table();
  EXPECT_NE(find_text(got, "SECOND"), nullptr);  // top 712
  g_table.rows.push_back(row(1, "Third"));
  EXPECT_EQ(find_text(table(), "THIRD"), nullptr);  // top 1092
}

// The help is found under the table's title, not its heading. Its text at (536, 882) is 26 right
// of and 22 below the corner of a bar at (510, 860). Dimming shows in three places: a grey label,
// a light value and a slate accent.
TEST_F(PreraceScreensTest, DimRowsAndTheHelpOfTheTablesTitle) {
  g_table.heading = "Settings";
  g_table.title = "Parts Settings";
  g_help["Parts Settings"] = "Choose a part to adjust.";
  PRow dim = row(1, "Stabilizer", 3);
  dim.dim = 1;
  g_table.rows = {dim};
  const auto got = table();
  EXPECT_EQ(find_text(got, "STABILIZER")->colour, kGrey);
  EXPECT_EQ(find_text(got, "3")->colour, kLight);
  EXPECT_EQ(cards_of(got)[0].accent, kSlate);
  const UiItem* help = find_text(got, "Choose a part to adjust.");
  ASSERT_NE(help, nullptr);
  EXPECT_FLOAT_EQ(help->x0, 536);
  EXPECT_FLOAT_EQ(help->y0, 882);
}

// --- Setting sliders

PSlider slider(const char* label, int32_t min, int32_t max, int32_t value, bool selected = false) {
  // bias and decimals keep their defaults here, so a test that needs an offset or a decimal point
  // sets them on the returned slider.
  PSlider s;
  s.label = label;
  s.min = min, s.max = max, s.value = value;
  s.selected = selected;
  return s;
}

// A range r = max - min from 1 to 30 gets r + 1 ticks, both ends included: 5 to 6 gives 2 and -10
// to 20 gives 31. An empty or reversed range gets none, which also keeps 578 / r from dividing by
// zero.
TEST_F(PreraceScreensTest, TicksForRangesUpTo30) {
  const struct {
    int32_t min, max;
    size_t ticks;
  } kCases[] = {{0, 30, 31}, {0, 31, 0}, {5, 6, 2}, {-10, 20, 31}, {3, 3, 0}, {4, 2, 0}};
  for (const auto& k : kCases) {
    g_sliders = {};
    g_sliders.sliders = {slider("Stabilizer", k.min, k.max, k.min)};
    const auto got = sliders();
    const auto ticks = of(got, UiItem::kGradientRect, 0x3cffffffu);
    ASSERT_EQ(ticks.size(), k.ticks) << k.min << " " << k.max;
    // The first tick is centred on 626 and the last on 626 + 578 = 1204. With 1 on either side
    // they span 625 to 1205.
    if (k.ticks) {
      // 2 wide about 626 + k x 578 / r, 14 to 24 below the track's centre.
      EXPECT_FLOAT_EQ(ticks[0]->x0, 625);
      EXPECT_FLOAT_EQ(ticks.back()->x1, 1205);
      EXPECT_FLOAT_EQ(ticks[0]->y0, 300);
      EXPECT_FLOAT_EQ(ticks[0]->y1, 310);
    }
  }
}

// The knob stands at 626 + 578 x (value - min) / (max - min), held to the track: 5 of 10 gives 626
// + 289 = 915, 25 stops at 1204 and -3 at 626. An empty or reversed range has no such quotient and
// puts the knob at the start. The clamping affects the drawing alone, so 25 is still printed as
// 25.
TEST_F(PreraceScreensTest, KnobAndFillByTheValue) {
  const struct {
    int32_t min, max, value;
    float knob;  // x
  } kCases[] = {{0, 10, 0, 626},  {0, 10, 5, 915}, {0, 10, 10, 1204}, {0, 10, 25, 1204},
                {0, 10, -3, 626}, {7, 7, 7, 626},  {9, 2, 5, 626}};
  for (const auto& k : kCases) {
    g_sliders = {};
    g_sliders.sliders = {slider("Stabilizer", k.min, k.max, k.value)};
    const auto got = sliders();
    const auto knobs = of(got, UiItem::kDisc, kLight);
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_FLOAT_EQ(knobs[0]->x0, k.knob) << k.value;
    EXPECT_FLOAT_EQ(knobs[0]->y0, 286);
    const auto fill = of(got, UiItem::kRoundRect, kBlue);
    // With the knob at the start of the track there is no fill item at all, not one of zero width.
    EXPECT_EQ(fill.size(), k.knob > 626 ? 1u : 0u) << k.value;
    if (!fill.empty()) {
      EXPECT_FLOAT_EQ(fill[0]->x1, k.knob);
    }
    // The printed value is the captured one.
    EXPECT_NE(find_text(got, std::to_string(k.value)), nullptr) << k.value;
  }
}

// The bias is subtracted from the minimum, the maximum and the value before printing: 10, 20 and
// 15 become 0, 10 and 5, which read 0.0, 1.0 and 0.5 with one decimal. The knob does not move,
// since the offset cancels out of (15 - 10) / (20 - 10).
TEST_F(PreraceScreensTest, TheOffsetComesOffEveryFigure) {
  g_sliders.title = "Suspension:Stabilizer";
  PSlider s = slider("Front", 10, 20, 15, true);
  s.bias = 10;
  s.decimals = 1;
  g_sliders.sliders = {s};
  const auto got = sliders();
  EXPECT_NE(find_text(got, "MIN  0.0"), nullptr);
  EXPECT_NE(find_text(got, "1.0  MAX"), nullptr);
  const UiItem* v = find_text(got, "0.5");
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->x0, 566 - 23 * 0.6f * 5 - 8);  // "level" at half size
  EXPECT_FLOAT_EQ(v->size, 46);
  // A selected slider has a white knob and an orange fill, where an unselected one has kLight and
  // kBlue.
  const auto knobs = of(got, UiItem::kDisc, kWhite);
  ASSERT_EQ(knobs.size(), 1u);
  EXPECT_FLOAT_EQ(knobs[0]->x0, 915);  // 626 + 578 / 2
  EXPECT_EQ(of(got, UiItem::kRoundRect, kOrange).size(), 1u);  // the selected fill
  EXPECT_EQ(find_text(got, "FRONT")->colour, kOrange);
  // The header from the title's two halves.
  EXPECT_NE(find_text(got, "SIMULATION MODE  /  GO RACE  /  PARTS SETTINGS  /  SUSPENSION"), nullptr);
  EXPECT_NE(find_text(got, "STABILIZER"), nullptr);
}

// The strip takes what is left between the last card and 820. Cards are 150 apart, so four put yb
// at 246 + 600 = 846 and leave no room. Without sliders the width sets the scale, 1128 / 320 =
// 3.525; with three the height does, 94 / 80 = 1.175.
TEST_F(PreraceScreensTest, CardsAndThePictureStrip) {
  const struct {
    int n;
    bool strip;
  } kCases[] = {{0, true}, {3, true}, {4, false}};
  for (const auto& k : kCases) {
    g_sliders = {};
    for (int i = 0; i < k.n; ++i) g_sliders.sliders.push_back(slider("S", 0, 10, 5, i == 1));
    const auto got = sliders();
    // The card bars: only the selected slider's at 96.
    const auto bars = of(got, UiItem::kGradientRect, kSlate);
    for (const UiItem* b : bars) EXPECT_FLOAT_EQ(b->x0, 114);
    // The slider at index 1 is the selected one and has an orange bar, so it is missing from the
    // slate bars: three sliders give 2 and four give 3.
    EXPECT_EQ(bars.size(), size_t(k.n > 1 ? k.n - 1 : k.n));
    if (k.n > 1) {
      const auto sel = of(got, UiItem::kGradientRect, kOrange);
      ASSERT_FALSE(sel.empty());
      EXPECT_FLOAT_EQ(sel[0]->x0, 96);
      EXPECT_FLOAT_EQ(sel[0]->y0, 386);
    }
    const auto strips = ops_of(FeOp::kSprites);
    ASSERT_EQ(strips.size(), k.strip ? 1u : 0u) << k.n;
    if (!k.strip) continue;
    const float yb = 246 + 150 * float(k.n);
    const float s = std::min((820 - yb - 30) / 80, (1920.f - 656 - 96 - 40) / 320);
    const float cy = (yb + 820) / 2;
    const FeOp& o = *strips[0];
    EXPECT_FLOAT_EQ(o.su0, 0);
    EXPECT_FLOAT_EQ(o.sv0, 100);
    EXPECT_FLOAT_EQ(o.su1, 320);
    EXPECT_FLOAT_EQ(o.sv1, 180);
    EXPECT_NEAR(o.x0, 680 - 160 * s, 1e-3f);
    EXPECT_NEAR(o.y0, cy - 40 * s, 1e-3f);
    EXPECT_NEAR(o.x1, 680 + 160 * s, 1e-3f);
    EXPECT_NEAR(o.y1, cy + 40 * s, 1e-3f);
    EXPECT_EQ(o.sprite_page, -1);
    const auto panel = of(got, UiItem::kRoundRect, 0xc80e0a08u);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_FLOAT_EQ(panel[0]->y0, yb);
  }
  EXPECT_NEAR(std::min((820 - 696.f - 30) / 80, 3.525f), 1.175f, 1e-6f);  // three sliders: yb 696
}

// --- Part chooser

Item part(const std::string& text, bool locked = false) {
  Item it;
  it.text = text;
  it.locked = locked ? 1 : 0;
  return it;
}

// The rows share a height of 660 but are at most 78 apart: 660 / 12 = 55 and 660 / 16 = 41.25,
// while 5 and 8 rows would get more than 78 and are held to it. The text is 0.38 of the pitch and
// at most 28, so a pitch of 55 gives 20.9 and one of 78 gives 28.
TEST_F(PreraceScreensTest, ChooserPitchAndSizeByCount) {
  const struct {
    size_t n;
    float pitch, size;
  } kCases[] = {{12, 55, 20.9f}, {5, 78, 28}, {8, 78, 28}, {16, 41.25f, 15.675f}};
  for (const auto& k : kCases) {
    g_chooser = {};
    for (size_t i = 0; i < k.n; ++i) g_chooser.items.push_back(part("Part" + std::to_string(i)));
    const auto got = chooser();
    // Steps from the first row straight to the last. The counts in the table have to be 2 or more,
    // since n - 1 is the step and a step of 0 would never end the loop.
    for (size_t i = 0; i < k.n; i += k.n - 1) {
      const UiItem* t = find_text(got, "PART" + std::to_string(i));
      ASSERT_NE(t, nullptr);
      EXPECT_NEAR(t->size, k.size, 1e-4f) << k.n;
      EXPECT_NEAR(t->y0, 236 + k.pitch * float(i) + (k.pitch - 10) / 2, 1e-3f) << k.n;
      EXPECT_FLOAT_EQ(t->x0, 146);
    }
  }
}

// A locked row shares its line between the label, the tyre detail and the NOT OWNED mark, so the
// detail shrinks to the room left. From 606.8 to 829 there are 222.2 for 24 characters, a size of
// about 15.4. At its nominal 19.6 it would be 282 wide and run into the mark.
TEST_F(PreraceScreensTest, ANotOwnedRowKeepsItsDetailClear) {
  g_chooser.title = "Change Parts: Tires";
  g_chooser.items = {part("Super Soft Racing Compound : S H", true), part("Sports : S S")};
  g_chooser.cursor = 1;
  const auto got = chooser();
  const UiItem* label = find_text(got, "SUPER SOFT RACING COMPOUND");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->colour, kLocked);
  const UiItem* detail = find_text(got, "FRONT SOFT  /  REAR HARD");
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->colour, kLocked);
  // From 96 + 50 + the label's 26 x 16.8 + 24 to 930 - NOT OWNED's 9 x 9 - 20.
  EXPECT_FLOAT_EQ(detail->x0, 96 + 50 + 436.8f + 24);
  EXPECT_NEAR(detail->x0 + 0.6f * detail->size * 24, 930 - 81 - 20, 1e-3f);
  const UiItem* mark = find_text(got, "NOT OWNED");
  ASSERT_NE(mark, nullptr);
  EXPECT_FLOAT_EQ(mark->x0, 930);
  EXPECT_EQ(mark->mode, kFeRight);
  const auto cards = cards_of(got);
  ASSERT_GE(cards.size(), 2u);
  EXPECT_TRUE(cards[0].dim);
  EXPECT_EQ(cards[0].accent, kSlate);
  EXPECT_TRUE(cards[1].lit);
  EXPECT_FLOAT_EQ(cards[1].x0, 118);
  // The owned row's detail at its nominal 0.7 x 28, in the lit card's soft ink.
  const UiItem* soft = find_text(got, "FRONT SOFT  /  REAR SOFT");
  ASSERT_NE(soft, nullptr);
  EXPECT_FLOAT_EQ(soft->size, 0.7f * 28);
  EXPECT_EQ(soft->colour, 0xff4c403cu);
  // The part under the cursor in the panel.
  const UiItem* big = find_text(got, "SPORTS");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(find_text(got, "SPORTS")->y0, (236 + 78 + 34.f));  // the row's label first
}

// On a tyre screen the item's label decides too: one that begins with RACING gives the slick.
// SEMI-RACING contains the word but does not begin with it, so it keeps the ordinary tyre. XNA
// alone finds nothing while XNA TUNING does, and BRAKE wins over a ROM in the same key.
TEST(PreracePictures, PartPictureByKey) {
  const struct {
    const char *key, *item, *picture;
  } kCases[] = {{" TURBINE KIT", "", "partpic_turbo"},   {"COMPUTER", "", "partpic_rom"},
                {"NA TUNE", "", "partpic_natune"},       {"XNA", "", nullptr},
                {"XNA TUNING", "", "partpic_natune"},    {" TIRES", "RACING SLICK", "partpic_slick"},
                {" TIRES", "SPORTS", "partpic_tyre"},    {" TIRES", "SEMI-RACING", "partpic_tyre"},
                {"BRAKE DISC ROM", "", "partpic_brake"}, {" BALANCING", "", "partpic_balance"},
                {" BORE UP", "", "partpic_bore"},        {"", "RACING", nullptr}};
  // A null pointer is a regular answer meaning no picture, so it is checked apart from the names.
  for (const auto& k : kCases) {
    const char* got = prerace_picture(k.key, k.item);
    if (!k.picture) {
      EXPECT_EQ(got, nullptr) << k.key;
    } else {
      ASSERT_NE(got, nullptr) << k.key;
      EXPECT_STREQ(got, k.picture) << k.key;
    }
  }
}

// The picture follows from the title's half after the colon and from the item under the cursor:
// Racing on a tyre screen gives the slick. The car's name comes from g_parts_car when that is set,
// otherwise from g_shown.car, and with both empty the YOUR CAR caption goes as well.
TEST_F(PreraceScreensTest, ThePanelsPictureAndCar) {
  g_chooser.title = "Change Parts: Tires";
  g_chooser.items = {part("Sports : S S"), part("Racing : H H")};
  g_chooser.cursor = 1;
  g_shown.car = "Skyline'97";
  auto got = chooser();
  auto images = pictures();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->name, "partpic_slick");
  // 2.2 x 254 = 558.8 wide, 254 high, centred on ((1050 + 1784) / 2, 543).
  EXPECT_NEAR(images[0]->x0, 1417 - 279.4f, 1e-3f);
  EXPECT_NEAR(images[0]->x1, 1417 + 279.4f, 1e-3f);
  EXPECT_NEAR(images[0]->y0, 416, 1e-3f);
  EXPECT_NEAR(images[0]->y1, 670, 1e-3f);
  EXPECT_NE(find_text(got, "Skyline '97"), nullptr);
  EXPECT_NE(find_text(got, "YOUR CAR"), nullptr);
  EXPECT_NE(find_text(got, "FRONT HARD  /  REAR HARD"), nullptr);
  // The parts screens' own car name first; no title part after a colon, no picture.
  g_parts_car = "Supra";
  g_chooser.title = "Change Parts";
  got = chooser();
  EXPECT_TRUE(pictures().empty());
  EXPECT_NE(find_text(got, "Supra"), nullptr);
  EXPECT_EQ(find_text(got, "Skyline '97"), nullptr);
  EXPECT_NE(find_text(got, "CHANGE PARTS"), nullptr);  // the first part stands for the title
  // No car known: neither the caption nor a name.
  g_parts_car.clear();
  g_shown.car.clear();
  EXPECT_EQ(find_text(chooser(), "YOUR CAR"), nullptr);
  // No items on a tyre screen: the tyre picture under an empty label.
  g_chooser.items.clear();
  g_chooser.title = "Change Parts: Tires";
  chooser();
  // The pointers fetched earlier belong to an operation list that has since been cleared, so they
  // are fetched again. The cursor is still 1 while the list is empty, and the panel must not read
  // an item there.
  images = pictures();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->name, "partpic_tyre");
}

// --- Entry list

Letter letter(int32_t x, int32_t y, char c) { return {x, y, c}; }
// The letters of a text from x, 6 apart; a blank leaves 20.
void put(Pre& p, int32_t x, int32_t y, const std::string& text) {
  // Letters 6 apart are under the gap of 15 at which words() starts a new word. A blank adds 14 to
  // the 6 already stepped after the last letter, which makes 20 and so splits the text.
  for (char ch : text) {
    if (ch == ' ') {
      x += 14;
      continue;
    }
    p.letters.push_back(letter(x, y, ch));
    x += 6;
  }
}
Pre entry_pre(size_t n) {
  Pre p;
  p.course = "Trial Mountain";
  // The entrants are 24 lines apart from 40 and numbered in the order of their y, so CarN belongs
  // in row N counted from 0, whatever order the vector is put in later.
  for (size_t i = 0; i < n; ++i) p.entries.push_back({int32_t(40 + 24 * i), "Car" + std::to_string(i)});
  return p;
}

// words() orders the letters by x and measures each gap from the letter before: 18 - 10 = 8 joins
// a and b, while 40 - 18 = 22 starts a new word with c. A word's x is that of its first letter.
TEST(PreraceWords, LettersJoinUnderAGapOf15) {
  const auto got = words({letter(40, 5, 'c'), letter(10, 5, 'a'), letter(18, 5, 'b')});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].x, 10);
  EXPECT_EQ(got[0].text, "ab");
  EXPECT_EQ(got[1].x, 40);
  EXPECT_EQ(got[1].text, "c");
  EXPECT_TRUE(words({}).empty());
  // Letters at one x keep their capture order.
  EXPECT_EQ(words({letter(7, 0, 'x'), letter(7, 0, 'y'), letter(-200, 0, 'z')})[1].text, "xy");
}

TEST_F(PreraceScreensTest, LettersJoinTheLastLineWithin2) {
  // An entrant at 94: a line at 100 is its number line (6 below), one at 103
  // lies 9 below and reads nothing.
  Pre p = entry_pre(1);
  p.entries[0].y = 94;
  // Letters are taken in capture order, and each is compared with the line opened last. 102 is 2
  // from 100 and joins it, 103 is 3 away and opens a new line, and 101 is then compared with 103
  // and joins that one. The line at 100 therefore reads 12, not 124.
  p.letters = {letter(10, 100, '1'), letter(20, 102, '2'), letter(30, 103, '3'), letter(35, 101, '4')};
  const auto got = entries(p);
  const UiItem* number = find_text(got, "12");
  ASSERT_NE(number, nullptr);
  EXPECT_FLOAT_EQ(number->x0, 396);
  EXPECT_EQ(number->mode, kFeCentre);
}

// The number is a word left of x 50 that begins with a digit, without its full stop; of several
// such words the last one counts. If there is none, the row's position stands in, which is where
// the 1 in most cases comes from.
TEST_F(PreraceScreensTest, NumbersAndFiguresUnderAnEntrant) {
  const struct {
    const char* name;
    std::vector<std::pair<int32_t, std::string>> number_line;  // x, text, 5 below
    // Words ending in HP or lb count as power and weight from 3 characters on, and a blank is put
    // before the unit. A later one replaces an earlier one, as 200HP does 100HP. A bare HP or lb
    // is too short and lands in the drive column, where the 4WD after it does not replace it.
    std::string figures;                                        // 16 below, from x 400
    const char *number, *drive, *power, *weight;
  } kCases[] = {
      {"FullStop", {{10, "12."}}, "FR 280HP 2998lb", "12", "FR", "280 HP", "2998 lb"},
      {"AtX50", {{50, "7"}}, "", "1", "", "", ""},
      {"LaterWins", {{10, "3"}, {30, "4"}}, "", "4", "", "", ""},
      {"NotADigit", {{10, "A2"}}, "", "1", "", "", ""},
      {"HPAlone", {}, "HP 4WD 300HP", "1", "HP", "300 HP", ""},
      {"ShortLb", {}, "lb 9lb", "1", "lb", "", "9 lb"},  // "lb" under 3 characters, "9lb" not
      {"LaterFigures", {}, "FF 100HP 200HP", "1", "FF", "200 HP", ""},
  };
  for (const auto& k : kCases) {
    Pre p = entry_pre(1);
    for (const auto& [x, text] : k.number_line) put(p, x, 45, text);
    put(p, 400, 56, k.figures);
    const auto got = entries(p);
    SCOPED_TRACE(k.name);
    // Row 1 of one: pitch 100, texts at 300 + 50 - 6.
    const UiItem* number = find_text(got, k.number);
    ASSERT_NE(number, nullptr);
    EXPECT_FLOAT_EQ(number->y0, 344);
    // The figures' columns (an empty text draws no item).
    auto column = [&](float x, int mode) {
      // An absent figure leaves no item to find, so the lookup falls through to an empty string,
      // which is what the table holds for it. The size, the anchor and the alignment keep the
      // line's other texts out.
      for (const UiItem& it : got)
        if (it.kind == UiItem::kText && it.y0 == 344 && it.size == 22 && it.x0 == x && it.mode == mode)
          return std::string(it.text);
      return std::string();
    };
    EXPECT_EQ(column(1200, kFeCentre), k.drive);
    EXPECT_EQ(column(1400, kFeRight), k.power);
    EXPECT_EQ(column(1764, kFeRight), k.weight);
  }
}

// The pitch is 660 divided by the number of all entrants, at most 100, although no more than eight
// are drawn: 12 entrants give 55, not 82.5. A card runs from 4 below its row's top to 8 above the
// next row's top.
TEST_F(PreraceScreensTest, EntryPitchAndAtMostEight) {
  const struct {
    size_t n;
    float pitch;
    size_t drawn;
  } kCases[] = {{4, 100, 4}, {8, 82.5f, 8}, {12, 55, 8}, {1, 100, 1}};
  for (const auto& k : kCases) {
    Pre p = entry_pre(k.n);
    std::reverse(p.entries.begin(), p.entries.end());  // drawn by y, not capture order
    const auto got = entries(p);
    const auto cards = cards_of(got);
    ASSERT_EQ(cards.size(), k.drawn) << k.n;
    for (size_t i = 0; i < k.drawn; ++i) {
      EXPECT_NEAR(cards[i].y0, 304 + k.pitch * float(i), 1e-3f);
      EXPECT_NEAR(cards[i].y1, 292 + k.pitch * float(i + 1), 1e-3f);
      const UiItem* name = find_text(got, "Car" + std::to_string(i));
      ASSERT_NE(name, nullptr);
      EXPECT_NEAR(name->y0, 300 + k.pitch * float(i) + k.pitch / 2 - 6, 1e-3f);
      EXPECT_FLOAT_EQ(name->x0, 450);
    }
    EXPECT_EQ(find_text(got, "Car8"), nullptr);
  }
}

// The player's row is found by comparing the captured names as they are, before the page puts a
// blank in front of the apostrophe. Comparing the displayed text with p.car would match nothing.
TEST_F(PreraceScreensTest, ThePlayersRowByExactName) {
  Pre p = entry_pre(3);
  p.entries[1].text = "Skyline'97";
  p.entries[2].text = "SKYLINE'97";
  p.car = "Skyline'97";
  const auto got = entries(p);
  const auto cards = cards_of(got);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_FALSE(cards[0].lit);
  EXPECT_TRUE(cards[1].lit);
  EXPECT_EQ(cards[1].accent, kOrange);
  EXPECT_FALSE(cards[2].lit);  // a case-only difference
  EXPECT_EQ(cards[2].accent, kRed);
  EXPECT_EQ(find_text(got, "Skyline '97")->colour, kInk);
  EXPECT_EQ(find_text(got, "SKYLINE '97")->colour, kWhite);
  // No letters were captured for these entrants, so the 2 is the row's position, drawn in the lit
  // card's ink.
  EXPECT_EQ(find_text(got, "2")->colour, kInk);
  EXPECT_NE(find_text(got, "ENTRY LIST"), nullptr);
  EXPECT_NE(find_text(got, "SIMULATION MODE  /  GO RACE  /  TRIAL MOUNTAIN"), nullptr);
}

// --- Race result

Pre result_pre() {
  Pre p;
  p.menu_caller = kResultMenu;
  p.event = "Sunday Cup";
  p.course = "Trial Mountain";
  p.car = "Skyline'97";
  return p;
}
void time_letters(Pre& p, int32_t y, const std::string& text) {
  // x is stepped before it is used, so the first character stands at 208 and the rest follow 8
  // apart. The rising x is what keeps them in order for time_at().
  int32_t x = 200;
  for (char ch : text) p.times.push_back(letter(x += 8, y, ch));
}

// The position is the last line that begins with a digit, so 1st at 80 replaces 3rd at 40. Total
// Time and Best do not count, and an empty line has to be passed over. A total without letters
// under it leaves out its whole block, caption included.
TEST_F(PreraceScreensTest, PositionFromTheLastDigitLedLine) {
  Pre p = result_pre();
  p.rows_a = {{40, "3rd"}, {60, "Total Time"}, {80, "1st"}, {100, ""}, {120, "Best"}};
  const auto got = result(p);
  const UiItem* pos = find_text(got, "1st");
  ASSERT_NE(pos, nullptr);
  EXPECT_FLOAT_EQ(pos->x0, 136);
  EXPECT_FLOAT_EQ(pos->y0, 376);
  EXPECT_FLOAT_EQ(pos->size, 92);
  EXPECT_EQ(find_text(got, "3rd"), nullptr);
  EXPECT_FLOAT_EQ(find_text(got, "RANKING")->y0, 296);
  EXPECT_EQ(find_text(got, "TOTAL TIME"), nullptr);  // a line but no letters under it
}

// The time belongs to the total if its letters lie 1 to 24 lines below the caption. Without a
// ranking the block moves up to 296, and the time stands 56 under the caption, at 352.
TEST_F(PreraceScreensTest, TotalTimeLettersStrictlyWithin25Below) {
  const struct {
    int32_t below;
    bool used;
  } kCases[] = {{24, true}, {25, false}, {0, false}, {1, true}, {-3, false}};
  for (const auto& k : kCases) {
    Pre p = result_pre();
    p.rows_a = {{100, "Total Time"}};
    time_letters(p, 100 + k.below, "1:23:456");
    const auto got = result(p);
    const UiItem* t = find_text(got, "1'23.456");
    EXPECT_EQ(t != nullptr, k.used) << k.below;
    if (t) {
      EXPECT_FLOAT_EQ(t->y0, 352);  // no ranking: from 296
      EXPECT_FLOAT_EQ(find_text(got, "TOTAL TIME")->y0, 296);
    }
  }
  // Of two lines of letters, the nearer one below.
  Pre p = result_pre();
  p.rows_a = {{100, "Total Time"}};
  time_letters(p, 120, "9:99:999");
  time_letters(p, 110, "1:00:000");
  // 10 below beats 20 below, although the farther line was captured first. The two lines are 10
  // apart and time_at() reaches 2, so their digits do not mix.
  EXPECT_NE(find_text(result(p), "1'00.000"), nullptr);
}

// With a position above it, the total's caption moves from 296 to 456, and the lap list starts at
// 576. The marks in rows_b are matched by line: 4 away from a time or less gives NEW RECORD, 5
// away does not.
TEST_F(PreraceScreensTest, LapsAfterPositionAndTotal) {
  Pre p = result_pre();
  p.rows_a = {{40, "2nd"}, {100, "Total Time"}};
  time_letters(p, 110, "3:10:000");
  p.rows_b = {{114, "*"}, {135, "*"}, {165, "*"}};  // the total's 4 away; 5 and 4 from laps at 140 and 160... and 170
  // The first pass stores lap 5 at 180 and the last one lap 1 at 140, so the page has to sort by y
  // for LAP 1 to come out on top.
  for (int i = 0; i < 5; ++i) {
    const int32_t y = 140 + 10 * (4 - i);  // captured last lap first
    p.rows_c.push_back({y, std::to_string(5 - i)});
    time_letters(p, y, "0:38:00" + std::to_string(5 - i));
  }
  const auto got = result(p);
  // The badge: "NEW RECORD" at 18 is 10.8 x 10 = 108 wide, + 30.
  const UiItem* badge = nullptr;
  for (const UiItem& it : got)
    if (it.kind == UiItem::kText && it.text == "NEW RECORD" && it.size == 18) badge = &it;
  ASSERT_NE(badge, nullptr);
  EXPECT_FLOAT_EQ(badge->x0, 856 - 69 + 3);
  EXPECT_FLOAT_EQ(badge->y0, 456 + 56);
  EXPECT_FLOAT_EQ(find_text(got, "LAP TIMES")->y0, 576);
  // Pitch min(264 / 5, 56) = 52.8 from 606, by y: laps 1 to 5.
  const auto cards = cards_of(got);
  ASSERT_EQ(cards.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(cards[i].y0, 606 + 52.8f * float(i), 1e-3f);
    EXPECT_NEAR(cards[i].y1, 606 + 52.8f * float(i + 1) - 8, 1e-3f);
    const UiItem* name = find_text(got, "LAP " + std::to_string(i + 1));
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->y0, 606 + 52.8f * float(i) + 22.4f, 1e-3f);
    const UiItem* time = find_text(got, "0'38.00" + std::to_string(i + 1));
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(time->x0, 400);
  }
  // Laps at 140, 150, 160, 170, 180: the marks at 135 (5 from 140) and 165
  // (5 from 160 and 170) mark none; move one 4 from 150.
  for (const auto& c : cards) EXPECT_EQ(c.accent, kRed);
  // 154 is 4 from lap 2's line at 150 but 6 from lap 3's at 160, so this mark belongs to one lap.
  p.rows_b.push_back({154, "*"});
  const auto again = cards_of(result(p));
  EXPECT_EQ(again[1].accent, 0xffff6e28u);
  EXPECT_EQ(again[0].accent, kRed);
  // ops still holds the draw that produced again. A lap's mark has size 17 and the total's badge
  // 18, so the badge is not counted here.
  size_t marks = 0;
  for (const UiItem& it : items_of(ops))
    if (it.kind == UiItem::kText && it.text == "NEW RECORD" && it.size == 17) {
      ++marks;
      EXPECT_FLOAT_EQ(it.x0, 826);
    }
  EXPECT_EQ(marks, 1u);
}

// The distance is taken from the line of the time's letters, 110, not from the caption at 100: a
// mark at 105 is 5 away and too far, one at 106 is 4 away and counts.
TEST_F(PreraceScreensTest, AMarkFiveFromTheTotalGivesNoBadge) {
  Pre p = result_pre();
  p.rows_a = {{100, "Total Time"}};
  time_letters(p, 110, "3:10:000");
  p.rows_b = {{105, "*"}};
  EXPECT_EQ(find_text(result(p), "NEW RECORD"), nullptr);
  p.rows_b = {{106, "*"}};
  EXPECT_NE(find_text(result(p), "NEW RECORD"), nullptr);
}

// An empty capture still gives the title, the car panel, the prompt and the game's picture, while
// the ranking and the laps need data. The source area of 270 x 185 is scaled by its height, since
// 2.2378 is less than 864 / 270 = 3.2, so the picture is about 604 wide.
TEST_F(PreraceScreensTest, TheGamePictureAndCarPanelAlways) {
  Pre p;
  const auto got = result(p);
  EXPECT_NE(find_text(got, "RESULT"), nullptr);
  EXPECT_NE(find_text(got, "YOUR CAR"), nullptr);
  EXPECT_NE(find_text(got, "Continue"), nullptr);
  EXPECT_EQ(find_text(got, "RANKING"), nullptr);
  EXPECT_EQ(find_text(got, "LAP TIMES"), nullptr);
  const auto pics = ops_of(FeOp::kPicture);
  ASSERT_EQ(pics.size(), 1u);
  // k = min(414 / 185, 864 / 270) = 2.2378, about the centre 1392.
  const float k = 414.f / 185;
  EXPECT_NEAR(pics[0]->x0, 1392 - 135 * k, 1e-3f);
  EXPECT_NEAR(pics[0]->x1, 1392 + 135 * k, 1e-3f);
  EXPECT_NEAR(pics[0]->y0, 236, 1e-3f);
  EXPECT_NEAR(pics[0]->y1, 650, 1e-3f);
  EXPECT_FLOAT_EQ(pics[0]->su0, 30);
  EXPECT_FLOAT_EQ(pics[0]->sv0, 50);
  EXPECT_FLOAT_EQ(pics[0]->su1, 300);
  EXPECT_FLOAT_EQ(pics[0]->sv1, 235);
  // Laps alone start at 296.
  p.rows_c = {{50, "1"}};
  EXPECT_FLOAT_EQ(find_text(result(p), "LAP TIMES")->y0, 296);
}

// --- Bad captures

TEST_F(PreraceScreensTest, BadCapturesStayOnTheirPages) {
  // The rows use mode 31, which none of the other tests has, and texts of 64 characters. At 72 a
  // row, the tops from 332 to 764 would allow seven rows next to the five categories, within the
  // limit of 15 cards.
  g_table.heading = std::string(64, 'H');
  for (int i = 0; i < 16; ++i) g_table.rows.push_back(row(31, std::string(64, 'R').c_str()));
  for (int i = 0; i < 5; ++i) g_table.categories.push_back(std::string(64, 'C'));  // as many as fit
  g_table.cursor = 15, g_table.category = 4, g_table.focus = true;
  auto got = table();
  expect_on_page(got);
  EXPECT_LE(cards_of(got).size(), 8u + 7u);  // rows stop before 780

  for (int i = 0; i < 4; ++i) {  // as many as the page holds
    PSlider s = slider(std::string(64, 'S').c_str(), 32767, -32768, i % 2 ? 32767 : -32768, i == 0);
    // Together with the reversed range this gives the largest printed figure: 32767 + 32768 =
    // 65535, which no longer fits in 16 bits and is then printed with 9 decimals.
    s.bias = -32768, s.decimals = 9;
    g_sliders.sliders.push_back(s);
  }
  got = sliders();
  expect_on_page(got);
  EXPECT_TRUE(of(got, UiItem::kRoundRect, kBlue).empty());  // empty tracks

  Pre p = entry_pre(16);
  // 600 letters, 3 apart, on the first entrant's figure line, from x -900 to 897. No gap reaches
  // 15, so they make one word of 600 characters that begins far to the left of the page.
  for (int i = 0; i < 600; ++i) p.letters.push_back(letter(i * 3 - 900, p.entries[0].y + 16, char('0' + i % 10)));
  got = entries(p);
  expect_on_page(got);
  EXPECT_EQ(cards_of(got).size(), 8u);

  Pre r = result_pre();
  // All lines of the three lists share y 50, so position gives nothing to order them by. Total
  // Time is the last text of rows_a, which makes 30 the last line that begins with a digit.
  for (int i = 0; i < 32; ++i) {
    r.rows_a.push_back({50, i == 31 ? "Total Time" : std::to_string(i)});
    r.rows_b.push_back({50, "*"});
    r.rows_c.push_back({50, std::to_string(i)});
  }
  for (int i = 0; i < 400; ++i) r.times.push_back(letter(i, 50 + i % 30, char('0' + i % 10)));
  got = result(r);
  expect_on_page(got);
  for (const auto& c : cards_of(got)) EXPECT_LE(c.y1, 841);
}

// Two entrants share a line and two letters share a place, so only a stable order draws them alike
// both times. The entrant still has its 64, which is 40 + 24, so drawing has left the capture as
// it was.
TEST_F(PreraceScreensTest, TwoBuildsOnOneCaptureDrawTheSame) {
  Pre p = entry_pre(4);
  p.entries[2].y = p.entries[1].y;  // equal keys
  p.letters = {letter(500, 56, 'A'), letter(500, 56, 'B'), letter(520, 80, 'C')};
  const auto a = entries(p), b = entries(p);
  fe_kit::expect_items(a, b, "entries");
  Pre r = result_pre();
  r.rows_c = {{100, "1"}, {100, "2"}};
  fe_kit::expect_items(result(r), result(r), "result");
  EXPECT_EQ(p.entries[2].y, 64);  // the capture untouched
}

}  // namespace
