// The dealer pages' drawing kit, the game's text read back as rows, and the
// maker page, the line-up and the car information page built on a canvas
// (no renderer: a text of size z measures 0.6 z a character) from views made
// here, a synthetic car data block (home_kit.h's catalogue: car 3, "nskyn",
// SKYLINE GT-R) and synthetic captured text runs.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_screens.h"
#include "game/common/cars/car_data.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/home_kit.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/frontend/dealer_kit.h"

namespace {

using namespace ta_dealer;
using namespace dealer_kit;

using fe_kit::all_finite;
using fe_kit::find_text;
using fe_kit::items_of;

// --- Kit

TEST_F(DealerTest, ChoiceIconsOfUnknownKindsDrawNothing) {
  // The two values just outside the range of kinds, 0 to 4, which the second loop shows to draw
  // something.
  for (int kind : {5, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(draw([&](FeCanvas& c) { choice_icon(c, kind, 100, 100, 50, 0xffffffff, 0xff000000); }).empty());
  }
  for (int kind = 0; kind <= 4; ++kind)
    EXPECT_FALSE(draw([&](FeCanvas& c) { choice_icon(c, kind, 100, 100, 50, 0xffffffff, 0xff000000); }).empty())
        << kind;
}

TEST_F(DealerTest, PanelUnlitIsOneFaceAndLitAddsGlowAndFrameFirst) {
  // The unlit face keeps the given rectangle and radius and is the only item, so a glow or frame
  // left on would fail the comparison.
  std::vector<UiItem> got = draw([](FeCanvas& c) { panel(c, 100, 200, 300, 400, false, 18); });
  fe_kit::expect_items(got, {fe_kit::rrect(100, 200, 300, 400, 18, 0xd616100e, 0xe40a0706)}, "unlit");
  // sin(4 F / 60): frame 0 gives 0 (alpha 70); frame 71 lies just above the
  // trough (sin -0.99987: 50); frame 24 just under the crest (sin 0.99957:
  // 89.99, cut to 89). Integer frames never reach sin 1 exactly.
  for (const auto& [frame, alpha] : std::vector<std::pair<uint64_t, uint32_t>>{{0, 70}, {71, 50}, {24, 89}}) {
    SCOPED_TRACE(frame);
    got = draw([&](FeCanvas& c) {
      c.frame = frame;
      panel(c, 100, 200, 300, 400, true, 18);
    });
    // The items are compared in drawing order: the glow reaches 10 beyond the rectangle with
    // radius 18 + 8, the frame 3 beyond with 18 + 2, and the face comes last so that it covers the
    // middle of both. The glow's alpha is 70 + 20 times the sine, placed in the top byte of the
    // colour.
    fe_kit::expect_items(got,
                         {fe_kit::rrect(90, 190, 310, 410, 26, alpha << 24 | 0x1c70ff, 0x141c70ff),
                          fe_kit::rrect(97, 197, 303, 403, 20, 0xff1c70ff, 0xff0a40d6),
                          fe_kit::rrect(100, 200, 300, 400, 18, 0xf6241b18, 0xfa100b0a)},
                         "lit");
  }
}

TEST_F(DealerTest, ThousandsPutACommaBeforeEachGroupOfThree) {
  // The cases stand on both sides of the first comma, 999 and 1,000, and end at the largest 32-bit
  // value. Zero must give one digit, not an empty text.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {4294967295u, "4,294,967,295"}};
  for (const auto& [n, want] : cases) EXPECT_EQ(thousands(n), want) << n;
}

TEST_F(DealerTest, CrumbNamesTheMakerAndTheItem) {
  View v;
  // Without a maker the word DEALER takes its place, and a null item adds no further step to the
  // path.
  EXPECT_EQ(crumb(v, nullptr), "SIMULATION MODE  /  DEALER");
  v.maker = &kMakers[6];
  EXPECT_EQ(crumb(v, "NEW CAR"), "SIMULATION MODE  /  ASTON MARTIN  /  NEW CAR");
}

TEST_F(DealerTest, ActionWithoutASecondLineIsCentredAndNeverShadowed) {
  std::vector<UiItem> got =
      draw([](FeCanvas& c) { action(c, 100, 200, 500, 280, "BUY", "", true, true); });
  const UiItem* label = find_text(got, "BUY");
  ASSERT_NE(label, nullptr);
  // The label starts 28 inside the left edge, 100 + 28, and its y is the middle of 200 and 280.
  EXPECT_FLOAT_EQ(label->x0, 128);
  EXPECT_FLOAT_EQ(label->y0, 240);
  EXPECT_FLOAT_EQ(label->size, 34);
  EXPECT_EQ(label->shadow, 0);
  // The empty second line must not leave an empty text item behind.
  EXPECT_EQ(of_kind(got, UiItem::kText).size(), 1u);
  // With a second line the primary label rises 12 and casts its shadow.
  got = draw([](FeCanvas& c) { action(c, 100, 200, 500, 280, "BUY", "Credits after: 0 Cr.", false, true); });
  label = find_text(got, "BUY");
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->y0, 228);
  EXPECT_FLOAT_EQ(label->shadow, 2);
  const UiItem* sub = find_text(got, "Credits after: 0 Cr.");
  ASSERT_NE(sub, nullptr);
  // The second line starts 30 inside the left edge and 22 below the button's middle, 240 + 22,
  // while the label moves up to 240 - 12.
  EXPECT_FLOAT_EQ(sub->x0, 130);
  EXPECT_FLOAT_EQ(sub->y0, 262);
  EXPECT_EQ(sub->colour, 0xffcee2ffu);
}

TEST_F(DealerTest, ButtonLinkIsTheFirstReachableLinkOfTheName) {
  View v = view_of({"CANCEL", "OK", "OK"}, 3, -1);
  v.order = {1, 2};  // CANCEL is on the page but no item
  EXPECT_EQ(button_link(v, "CANCEL"), -1);
  // The result is the link's index on the page, not its place in the order: this OK comes first in
  // the order but is link 1.
  EXPECT_EQ(button_link(v, "OK"), 1);
  EXPECT_EQ(button_link(v, "NONE"), -1);
  v.order = {2};  // the first OK not reachable: no button, the second is not taken instead
  // The name is matched first and only that one match is then looked up in the order, so a second
  // link of the same name can't stand in for it.
  EXPECT_EQ(button_link(v, "OK"), -1);
}

TEST_F(DealerTest, FitSizeShrinksToTheRoomAndNeverGrows) {
  std::vector<FeOp> none;
  FeCanvas c(none, 1920, 1080);
  const std::string ten = "ABCDEFGHIJ";  // 60 wide at 10
  // The size is scaled by room over width: 10 x 30 / 60 = 5. The width comes from ten characters
  // at 0.6 x 10 each.
  EXPECT_FLOAT_EQ(fit_size(c, ten, 10, 30, 0), 5);    // W > A
  EXPECT_FLOAT_EQ(fit_size(c, ten, 10, 60, 0), 10);   // W = A
  EXPECT_FLOAT_EQ(fit_size(c, ten, 10, 500, 1), 10);  // W < A
  // A text without width keeps its size; the ratio of room to width would have zero below the line
  // here.
  EXPECT_FLOAT_EQ(fit_size(c, "", 10, 30, 0), 10);    // W = 0
  EXPECT_FLOAT_EQ(fit_size(c, ten, 10, 0, 0), 0);     // no room
  EXPECT_FLOAT_EQ(fit_size(c, ten, 10, -5, 0), 0);    // less than none: not a negative size
}

TEST_F(DealerTest, DigitsSaturateAtTheLargestWord) {
  EXPECT_EQ(digits_value(""), 0u);
  // The commas are passed over, so a figure written by thousands reads back as the same number.
  EXPECT_EQ(digits_value("1,234,567"), 1234567u);
  EXPECT_EQ(digits_value("4294967295"), 4294967295u);
  // One past the largest word. Wrapped to 32 bits it would be 0, which would turn an enormous
  // price into nothing.
  EXPECT_EQ(digits_value("4294967296"), 4294967295u);
  EXPECT_EQ(digits_value("12345678901234567890"), 4294967295u);
}

// --- Text rows

TEST_F(DealerTest, NoRunsOrNoneInsideGiveNoRows) {
  EXPECT_TRUE(text_rows(-1e9f, -1e9f, 1e9f, 1e9f).empty());
  run("PRICE", 100, 100, 150, 110);
  end_frame();
  // The run ends at x 150, left of this rectangle's edge at 200, so it makes no row at all, not an
  // empty one.
  EXPECT_TRUE(text_rows(200, 0, 640, 400).empty());
  EXPECT_EQ(text_rows(0, 0, 640, 400).size(), 1u);
}

TEST_F(DealerTest, ARunCrossingTheRectangleIsDroppedWhole) {
  run("LEFT", 99, 100, 139, 110);    // one pixel past the left edge
  run("RIGHT", 150, 120, 201, 130);  // one past the right
  run("IN", 100, 140, 200, 150);     // exactly on both edges
  end_frame();
  const std::vector<TextRow> rows = text_rows(100, 0, 200, 400);
  // A run counts only when its whole box lies inside, the edges included. LEFT and RIGHT overlap
  // the rectangle almost entirely and still give no characters, not even those that are inside.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(row_text(rows[0], -1e9f, 1e9f), "IN");
}

TEST_F(DealerTest, ASpacesOnlyRunMakesAnEmptyRow) {
  run("   ", 100, 100, 130, 110);
  end_frame();
  const std::vector<TextRow> rows = text_rows(0, 0, 640, 400);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows[0].y, 105);
  // Whoever reads the rows must expect one without characters: the row is made from the run's box,
  // at the middle of 100 and 110, before its spaces are left out.
  EXPECT_TRUE(rows[0].chars.empty());
}

TEST_F(DealerTest, RunsJoinTheFirstMadeRowWithinSix) {
  run("B", 100, 120, 110, 130);  // centre 125
  run("A", 100, 110, 110, 120);  // centre 115: 10 away, a row of its own
  run("C", 120, 115, 130, 125);  // centre 120: 5 from both, joins B's (made first)
  end_frame();
  const std::vector<TextRow> rows = text_rows(0, 0, 640, 400);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FLOAT_EQ(rows[0].y, 115);  // sorted by key
  EXPECT_EQ(row_text(rows[0], -1e9f, 1e9f), "A");
  // The row keeps the key of the run that made it. C's centre of 120 joined it and did not pull it
  // to an average, so the order in which runs are noted can decide which row a run lands in.
  EXPECT_FLOAT_EQ(rows[1].y, 125);
  // The centres of B and C are 20 apart, more than one and a half of their width of 10, hence the
  // space.
  EXPECT_EQ(row_text(rows[1], -1e9f, 1e9f), "B C");
}

TEST_F(DealerTest, SmallGlyphsAreKeyedOnTheirBaseline) {
  // The last argument is the glyph height. At 6 the key is taken 7.5 above the run's bottom, and
  // at 7 it is the middle of the box again, so the two runs stand on both sides of that limit.
  run("x", 100, 100, 110, 110, 6);  // key 110 - 7.5 = 102.5, not 105
  run("y", 300, 96, 310, 106);      // centre 101: 1.5 from 102.5, joins
  run("z", 400, 104, 410, 114, 7);  // height 7: centre 109, 6.5 away, a row of its own
  end_frame();
  const std::vector<TextRow> rows = text_rows(0, 0, 640, 400);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FLOAT_EQ(rows[0].y, 102.5f);
  EXPECT_EQ(rows[0].chars.size(), 2u);
  EXPECT_FLOAT_EQ(rows[1].y, 109);
}

TEST_F(DealerTest, CharactersAreSpreadEvenlyOverTheirRun) {
  run("A BC", 100, 100, 140, 110);
  end_frame();
  const std::vector<TextRow> rows = text_rows(0, 0, 640, 400);
  ASSERT_EQ(rows.size(), 1u);
  // Four characters share 40 pixels, 10 each, with centres at 105, 115, 125 and 135. The space is
  // not stored but still takes up its place, which is why nothing stands at 115.
  ASSERT_EQ(rows[0].chars.size(), 3u);
  const float xs[] = {105, 125, 135};
  const char cs[] = {'A', 'B', 'C'};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(rows[0].chars[i].x, xs[i]);
    EXPECT_FLOAT_EQ(rows[0].chars[i].w, 10);
    EXPECT_EQ(rows[0].chars[i].c, cs[i]);
  }
}

TEST_F(DealerTest, RowTextPutsBackWordGapsButKeepsFiguresTogether) {
  struct Case {
    std::vector<Ch> chars;
    const char* want;
  };
  // A gap becomes a space when the centres are more than one and a half character widths apart:
  // over 6 for width 4, over 12 for width 8. No space goes before or after a point or a slash, nor
  // before a comma. After a comma a wide gap does count, so the second case gives "1, 2".
  const Case cases[] = {
      {{{10, 4, '1'}, {14, 4, ','}, {18, 4, '2'}}, "1,2"},
      {{{10, 4, '1'}, {20, 4, ','}, {30, 4, '2'}}, "1, 2"},
      {{{10, 8, 'A'}, {30, 8, 'B'}}, "A B"},
      {{{10, 8, '3'}, {30, 8, '.'}, {50, 8, '5'}}, "3.5"},
      {{{10, 8, '1'}, {30, 8, '/'}, {50, 8, '2'}}, "1/2"},
      {{{10, 8, 'A'}, {22, 8, 'B'}}, "AB"},  // 12 is not over 12
  };
  for (const Case& k : cases) {
    TextRow row{100, k.chars};
    EXPECT_EQ(row_text(row, -1e9f, 1e9f), k.want);
  }
  // The lower bound belongs to the range and the upper one does not, so a row split at 262 into a
  // label and a value neither loses a character nor has one on both sides.
  TextRow row{100, {{261.9f, 8, 'L'}, {262, 8, 'R'}, {300, 8, 'S'}}};
  EXPECT_EQ(row_text(row, 262, 1e9f), "R S");
  EXPECT_EQ(row_text(row, -1e9f, 262), "L");
}

// --- Maker page

TEST_F(DealerTest, ChoicesByTheMakersPageKeyAndTheTunersKeys) {
  View v;
  // This maker's page key is ASTON, not the name shown on screen, so only links beginning with the
  // key are its choices.
  v.maker = &kMakers[6];  // ASTON MARTIN
  EXPECT_EQ(choice_of(v, "ASTON-NEW").title, "NEW CAR");
  EXPECT_EQ(choice_of(v, "ASTON MARTIN-NEW").title, "");
  // Here the page key is another word altogether: CHRYSLER links belong to this entry, and
  // DODGE-NEW gives nothing.
  v.maker = &kMakers[9];  // DODGE
  const Choice used = choice_of(v, "CHRYSLER-USED");
  EXPECT_EQ(used.title, "USED CAR");
  EXPECT_EQ(used.icon_kind, 1);
  EXPECT_EQ(choice_of(v, "CHRYSLER-USED-SELL").icon_kind, 4);
  // A tuner's link is recognised by its own key whichever maker the view holds.
  const Choice sti = choice_of(v, "STI");
  EXPECT_EQ(sti.title, "STi");
  EXPECT_EQ(sti.tag, "TUNING SHOP");
  EXPECT_EQ(sti.desc, "Works tuning parts from STi for your car.");
  EXPECT_EQ(sti.icon_kind, 3);
  EXPECT_EQ(choice_of(v, "STi").title, "");  // whole and exact
  EXPECT_EQ(choice_of(v, "DODGE-NEW").title, "");
  // With no maker there is no page key to compare with, so a maker's link must come back as an
  // empty choice and not follow the null pointer.
  v.maker = nullptr;
  EXPECT_EQ(choice_of(v, "TOYOTA-NEW").title, "");
}

TEST_F(DealerTest, MakerPageTilesFollowTheLinksBeforeTheRail) {
  const char* const four = "New cars, used cars, the maker's own special model and its works tuner.";
  const char* const other = "New cars, the maker's tuning parts, and a buyer for the car you no longer need.";
  const std::vector<std::string> all = {"TOYOTA-NEW.HTM", "TOYOTA-USED", "TOYOTA-SPECIAL", "TRD", "TOYOTA-TUNEUP"};
  for (size_t n : {3, 4, 5}) {
    SCOPED_TRACE(n);
    // The n tile links come first and the rail follows at index n; the cursor stands on tile 1.
    View v = view_of(with_rail({all.begin(), all.begin() + long(n)}), n, 1);
    v.maker = &kMakers[0];
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { maker_main(c, v); });
    // The sentence is chosen by the number of tiles alone: four have a text of their own, while
    // three and five share the other.
    EXPECT_NE(find_text(got, n == 4 ? four : other), nullptr);
    // Tile i from 300 + i (w + 32), w = (1524 - 32 (n - 1)) / n; tile 1 lifted.
    const float w = (1524 - 32 * float(n - 1)) / float(n);
    const UiItem* title = find_text(got, "NEW CAR");
    ASSERT_NE(title, nullptr);  // from TOYOTA-NEW.HTM, the extension ignored
    EXPECT_FLOAT_EQ(title->x0, 330);
    EXPECT_FLOAT_EQ(title->y0, 778);
    const UiItem* hot = find_text(got, "USED CAR");
    ASSERT_NE(hot, nullptr);
    // For four tiles w is (1524 - 96) / 4 = 357, so the title of tile 1 starts at 300 + 357 + 32 +
    // 30 = 719. Being under the cursor, it also stands 12 higher than the others, at 766.
    EXPECT_NEAR(hot->x0, 300 + w + 32 + 30, 1e-3);
    EXPECT_FLOAT_EQ(hot->y0, 766);
  }
}

TEST_F(DealerTest, MakerPageWithTheCursorOnTheRailLiftsNoTile) {
  // The tiles are items 0 to 3, so cursor 4 is the first item of the rail.
  View v = view_of(with_rail({"TOYOTA-NEW", "TOYOTA-USED", "TOYOTA-SPECIAL", "TRD"}), 4, 4);
  v.maker = &kMakers[0];
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { maker_main(c, v); });
  for (const char* t : {"NEW CAR", "USED CAR", "SPECIAL MODEL", "TRD"}) {
    const UiItem* title = find_text(got, t);
    ASSERT_NE(title, nullptr) << t;
    EXPECT_FLOAT_EQ(title->y0, 778) << t;
  }
  // Without the rail among the items every link is a tile.
  v.rail = 20;
  // With the rail's index past the last item, the rail's links are counted as tiles too. There are
  // then no longer four, and the other sentence shows it.
  const std::vector<UiItem> all = draw([&](FeCanvas& c) { maker_main(c, v); });
  EXPECT_NE(find_text(all, "New cars, the maker's tuning parts, and a buyer for the car you no longer need."),
            nullptr);
}

// --- Line-up

std::vector<std::string> car_links(int n) {
  // Only the first link names a car of the synthetic table. The others have codes that are not in
  // it, which is enough here because such a car still gets its slot.
  std::vector<std::string> names = {"CCNSKYN"};
  for (int i = 1; i < n; ++i) names.push_back("CCZZZZ" + std::to_string(i));
  return names;
}
// The slots' panels: the rounded rectangles of radius 14.
std::vector<const UiItem*> slot_panels(const std::vector<UiItem>& got) {
  std::vector<const UiItem*> out;
  for (const UiItem* it : of_kind(got, UiItem::kRoundRect))
    if (it->size == 14) out.push_back(it);
  // The panels stay in drawing order, and the tests rely on that to compare entry j with slot j.
  return out;
}

TEST_F(DealerTest, LineupStandsFourInOneColumnAndMoreInTwo) {
  for (int n : {4, 5}) {
    SCOPED_TRACE(n);
    View v = view_of(with_rail(car_links(n)), size_t(n), -1);
    v.maker = &kMakers[1];
    v.sub = 1;
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { lineup(c, v); });
    const std::vector<const UiItem*> panels = slot_panels(got);
    ASSERT_EQ(panels.size(), size_t(n));
    for (int j = 0; j < n; ++j) {
      // The columns are filled downwards, four cars each. j / 4 must stay a whole-number division:
      // car 4 gives 1 and stands at x 786 in the top row, y 262. Two columns of 464 lie 486 apart,
      // which leaves 22 between them.
      const float x0 = n == 4 ? 300 : 300 + float(j / 4) * 486, width = n == 4 ? 950 : 464;
      EXPECT_FLOAT_EQ(panels[j]->x0, x0) << j;
      EXPECT_FLOAT_EQ(panels[j]->x1, x0 + width) << j;
      EXPECT_FLOAT_EQ(panels[j]->y0, 262 + float(j % 4) * 160) << j;
      EXPECT_FLOAT_EQ(panels[j]->y1, 400 + float(j % 4) * 160) << j;
    }
    EXPECT_NE(find_text(got, std::to_string(n) + " CARS ON THIS PAGE"), nullptr);
  }
}

TEST_F(DealerTest, LineupCountsItsCars) {
  View one = view_of(with_rail({"CCNSKYN"}), 1, -1);
  one.maker = &kMakers[1];
  EXPECT_NE(find_text(draw([&](FeCanvas& c) { lineup(c, one); }), "1 CAR ON THIS PAGE"), nullptr);
  // A page with nothing but the rail: the count takes the plural for zero, and the side panel
  // falls back to its invitation to choose a car.
  View none = view_of(with_rail({}), 0, -1);
  none.maker = &kMakers[1];
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { lineup(c, none); });
  EXPECT_NE(find_text(got, "0 CARS ON THIS PAGE"), nullptr);
  EXPECT_TRUE(has_text_starting(got, "Choose a car"));
  EXPECT_TRUE(slot_panels(got).empty());
}

TEST_F(DealerTest, LineupCarWithinTheCreditsIsAffordable) {
  View v = view_of(with_rail({"CCNSKYN"}), 1, 0);  // upper case in the page: the code is put in lower case
  v.maker = &kMakers[1];
  // The first sum is exactly the car's price and must count as enough; the second is one credit
  // short.
  for (const auto& [money, afford] : std::vector<std::pair<uint32_t, bool>>{{2500000, true}, {2499999, false}}) {
    SCOPED_TRACE(money);
    set_credits(money);
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { lineup(c, v); });
    const UiItem* price = find_text_at(got, "2,500,000 Cr.", 527.8f);  // 300 + 227.8
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->colour, afford ? 0xff78ceffu : 0xff5060ffu);
    EXPECT_NE(find_text(got, afford ? "You can afford this car." : "Not enough credits for this car."), nullptr);
    EXPECT_EQ(find_text(got, afford ? "Not enough credits for this car." : "You can afford this car."), nullptr);
    // 280 x 0.98632 = 276.17; 1250 x 2.20462 = 2755.8.
    EXPECT_NE(find_text(got, "276 HP"), nullptr);
    // The figures are cut, not rounded: 2755.8 shows as 2,755.
    EXPECT_NE(find_text(got, "2,755 lb"), nullptr);
    EXPECT_NE(find_text(got, "SKYLINE GT-R"), nullptr);
  }
}

TEST_F(DealerTest, LineupCarNotInTheTableKeepsItsSlotWithTheGamesPicture) {
  View v = view_of(with_rail({"CCZZZZZ"}), 1, 0);
  // The link gets a box of its own because the picture is cut out of the game's screen there when
  // the car has no entry in the table.
  v.page.links[0] = {false, 40, 60, 200, 130, "CCZZZZZ"};
  v.maker = &kMakers[1];
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { lineup(c, v); });
  EXPECT_EQ(slot_panels(got).size(), 1u);
  const FeOp* sprite = nullptr;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kSprites) sprite = &o;
  ASSERT_NE(sprite, nullptr);
  EXPECT_FLOAT_EQ(sprite->su0, 22.5f);
  EXPECT_FLOAT_EQ(sprite->sv0, 32.5f);
  EXPECT_FLOAT_EQ(sprite->su1, 51.5f);
  EXPECT_FLOAT_EQ(sprite->sv1, 62.5f);
  EXPECT_FLOAT_EQ(sprite->x0, 312);
  EXPECT_FLOAT_EQ(sprite->y0, 274);
  // The picture stands 12 inside the slot at the top, left and bottom, so it is 114 high, and 1.7
  // times that makes 193.8 wide: 312 + 193.8 = 505.8. The texts of a known car start 22 to the
  // right of it, at the 527.8 looked for below.
  EXPECT_NEAR(sprite->x1, 505.8f, 1e-3);
  EXPECT_FLOAT_EQ(sprite->y1, 388);
  EXPECT_EQ(sprite->sprite_page, -1);
  EXPECT_EQ(sprite->sprite_flag, 1);
  EXPECT_EQ(sprite->e0, -10000);
  EXPECT_EQ(sprite->e3, 10000);
  // Searching backwards from position 0 can match only at the start of the name, so this asks
  // whether any image's name begins with "car_".
  for (const FeOp& o : ops) EXPECT_FALSE(o.kind == FeOp::kImage && o.name.rfind("car_", 0) == 0) << o.name;
  EXPECT_TRUE(has_text_starting(got, "Choose a car"));  // never the described car
  for (const UiItem* t : of_kind(got, UiItem::kText)) EXPECT_NE(t->x0, 527.8f) << t->text;  // no slot texts
}

TEST_F(DealerTest, LineupPagingButtonNamesTheOtherPage) {
  for (int sub : {1, 2}) {
    SCOPED_TRACE(sub);
    // The second link leads to the other page of the line-up and is under the cursor. It must
    // become the paging button and not a second car, hence the single slot expected below.
    View v = view_of(with_rail({"CCNSKYN", sub == 1 ? "NISSAN-NEW2.HTM" : "NISSAN-NEW.HTM"}), 2, 1);
    v.maker = &kMakers[1];
    v.sub = sub;
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { lineup(c, v); });
    EXPECT_NE(find_text(got, sub == 1 ? "LINE-UP  1 / 2" : "LINE-UP  2 / 2"), nullptr);
    const UiItem* label = find_text(got, sub == 1 ? "NEXT PAGE  >" : "<  PREVIOUS PAGE");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->colour, 0xff181210u);  // hot
    EXPECT_EQ(slot_panels(got).size(), 1u);
    EXPECT_TRUE(has_text_starting(got, "Choose a car"));  // no slot hot
  }
  View v = view_of(with_rail({"CCNSKYN"}), 1, -1);
  v.maker = &kMakers[1];
  // The page number depends on the paging link being there; a line-up of one page shows none.
  EXPECT_FALSE(has_text_starting(draw([&](FeCanvas& c) { lineup(c, v); }), "LINE-UP"));
}

// --- Car information

// The information page of car 3 with every link; the car cell names it.
View info_view(std::vector<std::string> names = {"CAR_SELECT", "CARINFO_PREV", "CARINFO_NEXT", "CARINFO_COLOR_NEXT",
                                                 "CARINFO_SPEC", "CARINFO_MORE", "CARINFO_BUY"}) {
  // Making this view also writes the shown car into the game's memory, so a test that wants
  // another car has to store it after this call.
  View v = view_of(with_rail(names), names.size(), -1);
  v.kind = CarInfo;
  v.maker = &kMakers[1];
  sh(kShownCar + kCarNodeCar, 0x3003);  // car 3, a high bit the car number leaves out
  return v;
}

TEST_F(DealerTest, CarInfoFiguresFromTheCarTable) {
  const View v = info_view();
  set_credits(2500000);
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_info(c, v); });
  EXPECT_NE(find_text(got, "276 HP"), nullptr);
  EXPECT_NE(find_text(got, "2,755 lb"), nullptr);
  EXPECT_NE(find_text(got, "2,500,000 Cr."), nullptr);
  // The credits equal the price, so the purchase is still possible and leaves zero.
  EXPECT_NE(find_text(got, "Credits after: 0 Cr."), nullptr);
  EXPECT_NE(find_text(got, "Test drive"), nullptr);
  EXPECT_NE(find_text(got, "SKYLINE GT-R"), nullptr);
  // Besides drawing, car_info leaves the price in this global; with no captured text it comes from
  // the car table.
  EXPECT_EQ(g_info_price, 2500000u);
}

TEST_F(DealerTest, CarInfoFiguresTheGamePrinted) {
  run("MIDNIGHT PURPLE", 200, 100, 350, 110);  // above 130: the colour
  // The label and its figure are separate runs on one line, and the price is found only because
  // they are joined into a row first.
  run("PRICE:", 100, 200, 160, 210);
  run("1,234,567", 200, 200, 290, 210);
  run("DRIVETRAIN", 100, 230, 200, 240);
  run("4WD", 260, 230, 290, 240);
  // Power and weight have no label here and are known by their units. They replace the table's 276
  // HP and 2,755 lb.
  run("305 HP", 100, 260, 160, 270);
  run("1,500 lb", 100, 290, 180, 300);
  run("PRICE: 9", 100, 10, 180, 20);  // outside the rectangle
  end_frame();
  const View v = info_view();
  // One credit less than the printed price. The table's price is nearly twice as high, so the
  // exact price checked below shows that the printed one was used.
  set_credits(1234566);
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_info(c, v); });
  EXPECT_EQ(g_info_price, 1234567u);
  EXPECT_NE(find_text(got, "1,234,567 Cr."), nullptr);
  EXPECT_NE(find_text(got, "MIDNIGHT PURPLE"), nullptr);
  EXPECT_NE(find_text(got, "4WD"), nullptr);
  EXPECT_NE(find_text(got, "305 HP"), nullptr);
  EXPECT_NE(find_text(got, "1,500 lb"), nullptr);
  EXPECT_NE(find_text(got, "Not enough credits"), nullptr);
}

TEST_F(DealerTest, CarInfoPriceOfTwentyDigitsSaturates) {
  // Here label and figure share one run: 27 characters of 10 pixels, from 100 to 370.
  run("PRICE: 12345678901234567890", 100, 200, 370, 210);
  end_frame();
  const View v = info_view();
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_info(c, v); });
  EXPECT_EQ(g_info_price, 4294967295u);
  EXPECT_NE(find_text(got, "4,294,967,295 Cr."), nullptr);
}

// The quad whose last corner is (x, y): a slanted face from its bottom left.
const UiItem* quad_from(const std::vector<UiItem>& got, float x, float y) {
  const UiItem* found = nullptr;
  // A quad holds four corners as x, y pairs, so entries 6 and 7 are the last corner, and entry 4
  // is the x of the corner before it, at the bottom right. If several match, the one drawn last is
  // returned.
  for (const UiItem* q : of_kind(got, UiItem::kQuad))
    if (q->points.size() == 8 && q->points[6] == x && q->points[7] == y) found = q;
  return found;
}

TEST_F(DealerTest, CarInfoSpecSpansThePanelWithoutInfo) {
  std::vector<UiItem> got = draw([&](FeCanvas& c) { car_info(c, info_view()); });
  const UiItem* spec = quad_from(got, 1304, 740);
  ASSERT_NE(spec, nullptr);
  // With INFO beside it the SPEC button ends at 1535. Without that link its left edge stays and it
  // reaches on to 1784.
  EXPECT_FLOAT_EQ(spec->points[4], 1535);
  ASSERT_NE(find_text(got, "INFO"), nullptr);
  got = draw([&](FeCanvas& c) {
    car_info(c, info_view({"CAR_SELECT", "CARINFO_COLOR_NEXT", "CARINFO_SPEC", "CARINFO_BUY"}));
  });
  spec = quad_from(got, 1304, 740);
  ASSERT_NE(spec, nullptr);
  EXPECT_FLOAT_EQ(spec->points[4], 1784);
  EXPECT_EQ(find_text(got, "INFO"), nullptr);
  // The colour link is still in this shorter list, so its button has to be there.
  EXPECT_EQ(find_text(got, "CHANGE  >") == nullptr, false);
}

TEST_F(DealerTest, CarInfoColourWithoutItsLinkIsNarrowerAndCannotChange) {
  run("RED", 200, 100, 230, 110);
  end_frame();
  // "RED" at 22 is 39.6 wide, under 120: the box is 120 + 120 + 190 = 430
  // wide with the link, 280 without, centred on 830.
  for (bool link : {true, false}) {
    SCOPED_TRACE(link);
    const View v = link ? info_view() : info_view({"CAR_SELECT", "CARINFO_SPEC", "CARINFO_BUY"});
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_info(c, v); });
    const UiItem* label = find_text(got, "COLOR");
    ASSERT_NE(label, nullptr);
    // Centred on 830, a box of 430 starts at 830 - 215 = 615 and one of 280 at 830 - 140 = 690.
    // The label stands 34 inside.
    EXPECT_FLOAT_EQ(label->x0, (link ? 615 : 690) + 34);
    EXPECT_EQ(find_text(got, "CHANGE  >") != nullptr, link);
  }
}

TEST_F(DealerTest, CarInfoOfACarNotInTheTable) {
  const View v = info_view();
  // This must come after info_view, which has just stored car 3 in the same cell.
  sh(kShownCar + kCarNodeCar, 100);  // no such record
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_info(c, v); });
  // The price must be set to zero as well, or the figure of a car shown earlier would remain in
  // the global.
  EXPECT_EQ(g_info_price, 0u);
  EXPECT_NE(find_text(got, "0 Cr."), nullptr);
  EXPECT_EQ(find_text(got, "SKYLINE GT-R"), nullptr);
  EXPECT_EQ(find_text(got, "Test drive"), nullptr);
  EXPECT_EQ(find_text(got, "276 HP"), nullptr);
}

TEST_F(DealerTest, CarInfoShowsTheGamesShowroomAndTheSelectionGlow) {
  View v = info_view();
  // Item 0 is the CAR_SELECT link, and the glow belongs to the cursor standing on it.
  v.current = 0;
  draw([&](FeCanvas& c) { car_info(c, v); });
  const FeOp* picture = nullptr;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kPicture) picture = &o;
  ASSERT_NE(picture, nullptr);
  EXPECT_FLOAT_EQ(picture->su0, 96);
  EXPECT_FLOAT_EQ(picture->sv0, 34);
  EXPECT_FLOAT_EQ(picture->su1, 300);
  EXPECT_FLOAT_EQ(picture->sv1, 132);
  // The source is 300 - 96 = 204 wide and is enlarged 3.9 times to 795.6, centred on 830: 830 -
  // 397.8 = 432.2.
  EXPECT_NEAR(picture->x0, 432.2f, 1e-3);
  EXPECT_NEAR(picture->x1, 1227.8f, 1e-3);
  EXPECT_NEAR(picture->y1, 682.2f, 1e-3);
  // Frame 1000: 40 + 40 (0.5 + 0.5 sin(66.667)), sin -0.639: 47.2, alpha 47.
  const std::vector<UiItem> got = items_of(ops);
  bool glow = false;
  for (const UiItem* d : of_kind(got, UiItem::kDisc))
    glow |= std::fabs(d->size - 334.152f) < 1e-2 && d->colour == (0x2fu << 24 | 0x1c70ffu);
  EXPECT_TRUE(glow);
}

// --- Bad input

TEST_F(DealerTest, RandomRunsLongNamesAndNoCarTableDrawLess) {
  uint32_t seed = 0x2545f491u;
  // The seed is fixed and unsigned arithmetic wraps, so a failing round comes back when the same
  // build is run again.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 256; ++i) {
      std::string text(next() % 40, ' ');
      for (char& ch : text) ch = char(1 + next() % 255);  // any byte but the end
      // The remainder is taken while the number is still unsigned, so x runs from -700 to 699 and
      // y from -500 to 499, well off the screen on either side.
      const int x0 = int(next() % 1400) - 700, y0 = int(next() % 1000) - 500;
      // The second corner may lie left of or above the first, and the glyph height may be zero or
      // negative, so the row reader meets boxes turned inside out.
      fe_note_string(text.c_str(), x0, y0, x0 + int(next() % 700) - 100, y0 + int(next() % 40) - 10,
                     int(next() % 20) - 5, 0);
    }
    end_frame();
    std::vector<std::string> names;
    for (int k = 0; k < 12; ++k) {
      std::string name(255, 'A');
      for (char& ch : name) ch = char(1 + next() % 255);
      if (k == 0) name = "CC" + name.substr(0, 5);  // a car link of random code bytes
      names.push_back(name);
    }
    // The cursor runs from -2 to 17 and the rail index below from -5 to 24, so both can be
    // negative, and the rail can lie beyond the last item.
    View v = view_of(with_rail(names), names.size(), int(next() % 20) - 2);
    v.maker = round % 2 ? &kMakers[round % kMakerCount] : nullptr;
    v.sub = int(next() % 7) - 2;
    v.rail = int(next() % 30) - 5;
    // The later rounds repeat the pages with a null table address, so the car links and the shown
    // car have nothing to be looked up in.
    if (round >= 4) sw(kTamenuCarDataBlock, 0);  // the car table not loaded
    sh(kShownCar + kCarNodeCar, uint16_t(next()));
    set_credits(next());
    for (int page = 0; page < 3; ++page) {
      const std::vector<UiItem> got = draw([&](FeCanvas& c) {
        if (page == 0) maker_main(c, v);
        if (page == 1) lineup(c, v);
        if (page == 2) car_info(c, v);
      });
      // Whatever the input, each page must still draw its fixed parts, and no coordinate may
      // become infinite or not a number.
      EXPECT_FALSE(got.empty());
      EXPECT_TRUE(all_finite(got)) << page;
    }
  }
}

}  // namespace
