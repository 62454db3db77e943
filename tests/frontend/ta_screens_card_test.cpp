// The memory-card pages on synthetic captures (no renderer: a text of size z
// measures 0.6 z a character): the flow the three pages belong to, the
// dialog's lines, note and choice cards, the file list's rows, texts and
// meters, the keyboard's headings, caret, keys and END, and bad records
// drawn within the page. At 1920 x 1080 the band runs from 0 to 1920 at
// scale 1, so reference units are pixels.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"

namespace {

using fe_kit::find_text;
using fe_kit::items_of;

// Red is in the lowest byte and alpha in the highest: 0xff1c70ff is opaque with red ff, green 70
// and blue 1c.
constexpr uint32_t kOrange = 0xff1c70ffu, kBlue = 0xffff783cu, kInk = 0xff181210u, kWhite = 0xffffffffu;
constexpr const char* kSettingsLabel = "SIMULATION MODE  /  GO RACE  /  CAR SETTINGS";
constexpr const char* kLicenceLabel = "SIMULATION MODE  /  LICENSE TEST";

using Builder = void (*)(FeCanvas&);

// The pages read their input from global records and frame stamps, so a test sets those, calls
// build and inspects the items drawn. The records are reset before and after each test, so one
// test's values can't reach the next.
class CardPagesTest : public fe_kit::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ta_screens_reset();
  }
  void TearDown() override {
    ta_screens_reset();
    CanvasTest::TearDown();
  }
  // Clears ops first, so pointers that op_of or image_named returned for an earlier build must not
  // be used after this call. The returned items are a separate list; pointers from find_text refer
  // to that list and need it kept in a variable.
  std::vector<UiItem> build(Builder b, int w = 1920, int h = 1080) {
    ops.clear();
    FeCanvas c(ops, w, h);
    b(c);
    return items_of(ops);
  }
  // The settings menu drawn last, after any post-test menu.
  static void settings_flow() { g_settings_menu_seen = g_other_menu_seen = 10; }
};

// The stripes at the left of the canvas's cards (FeCanvas::card) whose top
// lies at y0 + 10: the stripe's bottom-left x less 10 is the card's left.
struct Stripe {
  float x0;
  uint32_t colour;
};
// A stripe is a quad of four x, y pairs: point 1 is the top y, 5 the bottom y, 4 and 6 the bottom
// corners' x, which lie 14 apart. For a card from 326 to 392 it matches a quad from 336 to 382,
// and a bottom-left x of 860 gives the card's left 850. The comparisons are exact, so this works
// for pages built at scale 1. The result is in drawing order.
std::vector<Stripe> stripes(const std::vector<UiItem>& items, float y0, float y1) {
  std::vector<Stripe> out;
  for (const UiItem& it : items)
    if (it.kind == UiItem::kQuad && it.points.size() == 8 && it.points[1] == y0 + 10 && it.points[5] == y1 - 10 &&
        it.points[6] + 14 == it.points[4])
      out.push_back({it.points[6] - 10, it.colour});
  return out;
}
// A lit card's glow starts 6 above its top.
bool glow_at(const std::vector<UiItem>& items, float y0) {
  // Only the top is compared, so this tells that some card in the row is lit but not which one;
  // with cards side by side, the stripes' colours tell them apart.
  return std::any_of(items.begin(), items.end(), [&](const UiItem& it) {
    return it.kind == UiItem::kQuad && it.colour == 0x3C1C70FFu && it.points[1] == y0 - 6;
  });
}
// Gives the first match in drawing order, as a pointer into ops, or null.
const FeOp* op_of(const std::vector<FeOp>& ops, FeOp::Kind kind) {
  for (const FeOp& o : ops)
    if (o.kind == kind) return &o;
  return nullptr;
}
const FeOp* image_named(const std::vector<FeOp>& ops, const std::string& name) {
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage && o.name == name) return &o;
  return nullptr;
}

// --- The flow the three pages belong to

TEST_F(CardPagesTest, TheCarSettingsFlowIsTheLatestMenuAfterAnyPostTestMenu) {
  // A higher stamp is a later frame. The flow needs the settings menu to be no older than the
  // other menus and strictly newer than the post-test menu, so equal stamps of 10 fail for the
  // latter. Two stamps of kNever are equal too, yet must not count as the settings menu having
  // been seen.
  constexpr Stamp N = kNever;
  const struct {
    Stamp settings, other, post;
    bool car_settings;
  } cases[] = {
      {10, 10, N, true},   // the settings menu the last drawn
      {10, 10, 5, true},   // after the post-test menu
      {10, 10, 10, false},  // in the post-test menu's frame
      {10, 10, 12, false},  // before it
      {10, 12, 5, false},   // another menu drawn later
      {N, N, N, false},     // never drawn
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.settings << " " << k.other << " " << k.post);
    // All three stamps are set for each case because they are globals and would otherwise carry
    // over from the case before.
    g_settings_menu_seen = k.settings, g_other_menu_seen = k.other, g_post_menu_seen = k.post;
    // The three pages must take the same decision, so each is checked for the right label, the
    // absence of the other one and the matching image.
    for (Builder b : {ta_card_build, ta_files_build, ta_keyboard_build}) {
      const std::vector<UiItem> items = build(b);
      EXPECT_NE(find_text(items, k.car_settings ? kSettingsLabel : kLicenceLabel), nullptr);
      EXPECT_EQ(find_text(items, k.car_settings ? kLicenceLabel : kSettingsLabel), nullptr);
      EXPECT_NE(image_named(ops, k.car_settings ? "fe_race" : "fe_licence"), nullptr);
    }
  }
}

// --- The dialog

TEST_F(CardPagesTest, DialogLinesReadTopToBottomAndTheNoteFollowsThem) {
  // Captured bottom line first; two at one height keep their capture order.
  g_card_shown.title = "Save data";
  g_card_shown.message = "Do not remove the card.";
  // The number is the height on the game's screen and gives the reading order. The sort must be
  // stable, or the two lines at 60 could change places.
  g_card_shown.texts = {{80, "third"}, {40, "first"}, {60, "second a"}, {60, "second b"}};
  const std::vector<UiItem> items = build(ta_card_build);
  // B = 1060 + 40 + 50.
  const UiItem* title = find_text(items, "SAVE DATA");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x0, 1210);
  EXPECT_EQ(title->y0, 306);
  const char* const order[] = {"first", "second a", "second b", "third"};
  for (int k = 0; k < 4; ++k) {
    const UiItem* t = find_text(items, order[k]);
    ASSERT_NE(t, nullptr) << order[k];
    EXPECT_EQ(t->x0, 1150);
    // Lines are 56 apart: the fourth stands at 396 + 168 = 564.
    EXPECT_EQ(t->y0, 396 + 56 * k) << order[k];
    EXPECT_EQ(t->size, 34);
  }
  const UiItem* note = find_text(items, "Do not remove the card.");
  ASSERT_NE(note, nullptr);
  // The note follows the last line by 10: 396 + 224 + 10 = 630.
  EXPECT_EQ(note->y0, 396 + 4 * 56 + 10);
  EXPECT_EQ(note->size, 24);
}

TEST_F(CardPagesTest, DialogLongTextsWrapInsideThePanelAndPushTheNoteDown) {
  // W = 1920 - 96 - 1150 - 50 = 624: 30 characters of 20.4 at size 34.
  g_card_shown.texts = {{50, "aaaa bbbb cccc dddd eeee ffff gggg hhhh"}};
  g_card_shown.message = "note";
  const std::vector<UiItem> items = build(ta_card_build);
  // The break falls at a blank. These 29 characters measure 591.6 and fit in 624, but with the
  // next word they would be 34 characters and 693.6.
  const UiItem* a = find_text(items, "aaaa bbbb cccc dddd eeee ffff");  // 29 characters
  const UiItem* b = find_text(items, "gggg hhhh");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->y0, 396);
  EXPECT_EQ(b->y0, 452);
  ASSERT_NE(find_text(items, "note"), nullptr);
  // The note counts lines after wrapping, not captured texts: the one text takes two lines, so the
  // note is at 396 + 112 + 10 = 518.
  EXPECT_EQ(find_text(items, "note")->y0, 396 + 2 * 56 + 10);
}

TEST_F(CardPagesTest, DialogWithoutTextsPutsTheNoteUnderTheTitleAndTheTitleDefaults) {
  g_card_shown.message = "note";
  const std::vector<UiItem> items = build(ta_card_build);
  ASSERT_NE(find_text(items, "note"), nullptr);
  // With no lines the same rule leaves just the gap of 10 below 396.
  EXPECT_EQ(find_text(items, "note")->y0, 406);
  EXPECT_NE(find_text(items, "MEMORY CARD"), nullptr);  // the empty captured title
}

TEST_F(CardPagesTest, DialogChoiceCardsFollowTheGamesCursor) {
  // Cards 297 wide from B = 1150: (624 - 30) / 2.
  const struct {
    const char *first, *second;
    int cursor;
    int cards, lit;  // lit -1 none
  } cases[] = {
      {"Yes", "No", 0, 2, 0},  {"Yes", "No", 1, 2, 1},   {"Yes", "", 1, 2, 1},   // an empty second still has its card
      {"Yes", "No", -1, 0, -1},                                                    // no choice this frame
      {"", "No", 0, 0, -1},   {"Yes", "No", 2, 2, -1},
  };
  // A cursor of -1 or an empty first choice suppresses both cards, while an empty second choice
  // does not. A cursor beyond the two choices keeps the cards but lights neither.
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.first << "/" << k.second << " " << k.cursor);
    g_card_shown.choice = {k.first, k.second};
    g_card_shown.cursor = k.cursor;
    const std::vector<UiItem> items = build(ta_card_build);
    const std::vector<Stripe> cards = stripes(items, 750, 840);
    ASSERT_EQ(int(cards.size()), k.cards);
    if (k.cards == 2) {
      EXPECT_FLOAT_EQ(cards[0].x0, 1150);
      EXPECT_FLOAT_EQ(cards[1].x0, 1150 + 297 + 30);
      // The unlit card's stripe is a translucent white, so the colour alone says which of the two
      // is lit.
      for (int i = 0; i < 2; ++i) EXPECT_EQ(cards[size_t(i)].colour, i == k.lit ? kOrange : 0x3cffffffu);
      const UiItem* yes = find_text(items, "YES");
      ASSERT_NE(yes, nullptr);
      // The label is centred on the card and moved 10 to the right: half of 297 is 148.5, which
      // gives 1308.5.
      EXPECT_FLOAT_EQ(yes->x0, 1150 + 148.5f + 10);
      EXPECT_EQ(yes->y0, 795);
      EXPECT_EQ(yes->colour, k.lit == 0 ? kInk : kWhite);
    }
    EXPECT_EQ(glow_at(items, 750), k.lit >= 0);
    // The prompts only with the cards; the footer's band and title always.
    EXPECT_EQ(find_text(items, "Choose") != nullptr, k.cards == 2);
    EXPECT_EQ(find_text(items, "OK") != nullptr, k.cards == 2);
    EXPECT_NE(find_text(items, "TORVI ANCALA  SIMULATION"), nullptr);
  }
}

// In the settings flow the left panel shows the part's image and no game picture; outside it the
// panel shows the game picture and no part image.
TEST_F(CardPagesTest, DialogLeftPanelByFlow) {
  settings_flow();
  g_settings_item = "Save Settings...";
  std::vector<UiItem> items = build(ta_card_build);
  // X = (96 + 1060) / 2 = 578.
  const FeOp* art = image_named(ops, "parttile_suspension");
  ASSERT_NE(art, nullptr);
  // The art is a square of 220 centred on x 578 and y 486.
  EXPECT_EQ(art->x0, 468);
  EXPECT_EQ(art->y0, 376);
  EXPECT_EQ(art->x1, 688);
  EXPECT_EQ(art->y1, 596);
  EXPECT_NE(find_text(items, "YOUR CAR"), nullptr);
  EXPECT_NE(find_text(items, "SAVE SETTINGS"), nullptr);  // the header's title, card_title's
  EXPECT_EQ(op_of(ops, FeOp::kPicture), nullptr);

  // Only the settings stamp is withdrawn. The item's name stays set, so the change of panel comes
  // from the flow and not from the name.
  g_settings_menu_seen = kNever;
  items = build(ta_card_build);
  EXPECT_EQ(image_named(ops, "parttile_suspension"), nullptr);
  EXPECT_EQ(find_text(items, "YOUR CAR"), nullptr);
  EXPECT_NE(op_of(ops, FeOp::kPicture), nullptr);
}

TEST_F(CardPagesTest, TheGameWindowKeepsItsShapeAtAnyCanvasSize) {
  // k = min(624 / 90, 924 / 228): 924 x 364.74 centred on (578, 568), times the scale.
  const struct {
    int w, h;
    float scale, left;
  } sizes[] = {{1920, 1080, 1, 0}, {1280, 1024, 1280.0f * 9 / 16 / 1080, 0}, {2560, 1080, 1, 320}};
  // At 1280 x 1024 the width decides the scale: 1280 x 9 / 16 = 720, over 1080 is 2/3. At 2560 x
  // 1080 the height decides, the scale stays 1 and the band starts at (2560 - 1920) / 2 = 320.
  // There is no vertical offset, so the centre's y is just 568 times the scale.
  for (const auto& z : sizes) {
    SCOPED_TRACE(testing::Message() << z.w << "x" << z.h);
    build(ta_card_build, z.w, z.h);
    const FeOp* g = op_of(ops, FeOp::kPicture);
    ASSERT_NE(g, nullptr);
    // The source rectangle is 228 x 90 and must be the same at every canvas size; only the target
    // changes.
    EXPECT_EQ(g->su0, 46);
    EXPECT_EQ(g->sv0, 92);
    EXPECT_EQ(g->su1, 274);
    EXPECT_EQ(g->sv1, 182);
    EXPECT_NEAR((g->x1 - g->x0) / (g->y1 - g->y0), 228.0f / 90, 1e-4f);
    EXPECT_NEAR(g->x1 - g->x0, 924 * z.scale, 1e-2f);
    EXPECT_NEAR((g->x0 + g->x1) / 2, z.left + 578 * z.scale, 1e-2f);
    EXPECT_NEAR((g->y0 + g->y1) / 2, 568 * z.scale, 1e-2f);
  }
}

// --- The files page

Files files_of(int rows, int entries) {
  Files f;
  for (int i = 0; i < rows; ++i) {
    f.rows[size_t(i)] = {{40, "File " + std::to_string(i)}};
    f.row_entry[size_t(i)] = i;
  }
  f.row_count = rows;
  f.entries = entries;
  f.cursor = 0;
  return f;
}

TEST_F(CardPagesTest, FilesShowSixRowsAndSayWhenMoreLieBelow) {
  // Cards from T = 850 to R - 146 = 1774, tops 326 + 78 i.
  const struct {
    int rows, entries, cards;
    bool more;
  } cases[] = {{8, 8, 6, true}, {6, 6, 6, false}, {6, 9, 6, true}, {3, 4, 3, true}, {2, -128, 2, false}};
  // More is announced when the entries outnumber the cards drawn, whether rows were captured
  // beyond the sixth (8 of 8) or the card holds more than the captured rows (3 of 4). A negative
  // entry count announces nothing.
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.rows << " of " << k.entries);
    g_files_shown = files_of(k.rows, k.entries);
    const std::vector<UiItem> items = build(ta_files_build);
    int cards = 0;
    // Looks at eight places, not six, so that a seventh or eighth card drawn by mistake would be
    // counted.
    for (int i = 0; i < 8; ++i) {
      const float y = 326 + 78 * float(i);
      const std::vector<Stripe> s = stripes(items, y, y + 66);
      if (s.empty()) continue;
      ++cards;
      EXPECT_FLOAT_EQ(s[0].x0, 850);
    }
    EXPECT_EQ(cards, k.cards);
    const UiItem* more = find_text(items, "MORE BELOW");
    ASSERT_EQ(more != nullptr, k.more);
    if (more) {
      EXPECT_EQ(more->x0, (850 + 1774) / 2);
      // The line moves up with the number of cards: 798 after six, 564 after three.
      EXPECT_EQ(more->y0, 326 + 78 * k.cards + 4);
    }
  }
}

TEST_F(CardPagesTest, FileRowNamesColoursAndDetails) {
  // A row's texts are ordered by their number, not by capture. The first is the name, stripped of
  // dashes and blanks at its ends and upper-cased; the others become the detail, joined by two
  // blanks in their own case. A name of dashes alone strips to nothing, and the text after it
  // stays a detail instead of moving up.
  const struct {
    std::vector<FileRow> texts;
    const char* name;  // "" none drawn
    uint32_t colour;
    const char* detail;
  } cases[] = {
      {{{40, "- New File -"}}, "NEW FILE", 0xff78c828u, ""},
      {{{40, "new file"}}, "NEW FILE", kBlue, ""},  // the colour takes the name before upper-casing
      {{{40, "Exit"}}, "EXIT", 0xff28c8e6u, ""},
      {{{40, " -Exit- "}}, "EXIT", 0xff28c8e6u, ""},
      {{}, "", kBlue, ""},  // a row without texts
      {{{120, "3 blocks"}, {20, "Slot A"}, {60, "12/28"}}, "SLOT A", kBlue, "12/28  3 blocks"},
      {{{20, "--"}, {60, "x"}}, "", kBlue, "x"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Files f = files_of(1, 1);
    f.rows[0] = k.texts;
    f.cursor = 5;  // not this row
    g_files_shown = f;
    const std::vector<UiItem> items = build(ta_files_build);
    const std::vector<Stripe> s = stripes(items, 326, 392);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].colour, k.colour);
    // Cases with an empty name or detail skip these checks; for them the card and its colour are
    // what is tested.
    if (*k.name) {
      const UiItem* name = find_text(items, k.name);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->x0, 900);
      EXPECT_EQ(name->y0, 359);
      EXPECT_EQ(name->colour, kWhite);
    }
    if (*k.detail) {
      const UiItem* d = find_text(items, k.detail);
      ASSERT_NE(d, nullptr);
      // The text is right-aligned, so x0 is its right edge, 30 inside the card's right at 1774.
      EXPECT_EQ(d->x0, 1744);
      EXPECT_EQ(d->mode, kFeRight);
      EXPECT_EQ(d->size, 20);
      EXPECT_EQ(d->colour, 0xffae9e96u);
    }
  }
}

// The cursor is an entry number and must be looked up in row_entry. Entry 7 is in row 1 here;
// taken as a row index, 7 would light none of the three rows.
TEST_F(CardPagesTest, TheRowShowingTheCursorsEntryIsLit) {
  Files f = files_of(3, 3);
  f.row_entry = {4, 7, 9};  // the rows showed entries 4, 7 and 9
  f.rows[1].push_back({200, "2 blocks"});
  f.cursor = 7;
  g_files_shown = f;
  const std::vector<UiItem> items = build(ta_files_build);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(glow_at(items, 326 + 78 * float(i)), i == 1) << i;
  EXPECT_EQ(find_text(items, "FILE 1")->colour, kInk);
  EXPECT_EQ(find_text(items, "FILE 0")->colour, kWhite);
  // The lit row's detail turns dark as well; on an unlit row it is 0xffae9e96.
  EXPECT_EQ(find_text(items, "2 blocks")->colour, 0xff4c403cu);
}

// The height sorts a text into one of three groups: up to 59 is the top, 60 to 204 the information
// lines, 205 and beyond the bottom. The tests sit on both sides of each border. Top and bottom
// have room for one text, and the one with the greatest height wins (59 over 30 and 10, 400 over
// 205), whatever the capture order.
TEST_F(CardPagesTest, ScreenTextsGoByTheirHeight) {
  Files f = files_of(0, 0);
  f.texts = {{205, "bottom"}, {60, "info one"}, {30, "top late"}, {59, "top later"}, {204, "info two"},
             {10, "top early"}, {400, "bottom later"}};
  g_files_shown = f;
  const std::vector<UiItem> items = build(ta_files_build);
  const UiItem* top = find_text(items, "top later");  // the last of the top texts by height
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->x0, 850);
  EXPECT_EQ(top->y0, 214);
  EXPECT_EQ(top->size, 17);
  EXPECT_EQ(find_text(items, "top late"), nullptr);
  EXPECT_EQ(find_text(items, "top early"), nullptr);
  // This works because find_text compares the whole text; otherwise bottom later would be found
  // here.
  EXPECT_EQ(find_text(items, "bottom"), nullptr);
  const UiItem* bottom = find_text(items, "bottom later");
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->y0, 690);
  EXPECT_EQ(bottom->size, 26);
  EXPECT_EQ(find_text(items, "info one")->y0, 750);
  // Information lines are all kept, 58 apart.
  EXPECT_EQ(find_text(items, "info two")->y0, 808);
  // The top text is drawn last, over the footer.
  EXPECT_EQ(&items.back(), top);
}

TEST_F(CardPagesTest, FreeSpaceLinesGetMeters) {
  // The meter's segments from (850, 772) to (1774, 784); 20 of them, filled to the fraction.
  const struct {
    const char* line;
    int meter;  // filled segments, -1 no meter
  } cases[] = {
      {"Free blocks 3/15", 4},      {"3/15 blocks", 4},       {"no slash here", -1}, {"Used 5/0", -1},
      {"Used 20/15", 20},           {"Free 99999999999/1", 20},  // saturated, clamped to full
      {"Free x/15", 0},             {"Free 0/999999999999999999999999", 0},
      {"Free 15/15", 20},           {"a/b", -1},
  };
  // The numbers are read on either side of the slash, and 3/15 of 20 segments gives 4. A left side
  // without digits counts as 0 and still gets an empty meter, but a right side of 0 or without
  // digits gives no meter, which also avoids dividing by zero. Numbers too long for an integer
  // must saturate instead of wrapping.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    Files f = files_of(0, 0);
    f.texts = {{100, k.line}};
    g_files_shown = f;
    const std::vector<UiItem> items = build(ta_files_build);
    int segments = 0, filled = 0;
    for (const UiItem& it : items)
      if (it.kind == UiItem::kQuad && it.points[5] == 784 && it.points[1] == 772) {
        // All 20 dim segments are drawn even when the meter is full, and the filled ones are
        // further quads at the same height, so the two are counted separately.
        if (it.colour == 0x22FFFFFFu) ++segments;
        if (it.colour == kBlue) ++filled;
      }
    EXPECT_EQ(segments, k.meter < 0 ? 0 : 20);
    EXPECT_EQ(filled, std::max(k.meter, 0));
    EXPECT_NE(find_text(items, k.line), nullptr);
  }
}

// An empty list must still leave a usable page: only the row cards and the line about more files
// are absent.
TEST_F(CardPagesTest, NoRowsDrawPanelsHeadingInfoAndPrompts) {
  Files f = files_of(0, 0);
  f.texts = {{100, "Free 3/15"}};
  g_files_shown = f;
  const std::vector<UiItem> items = build(ta_files_build);
  EXPECT_NE(find_text(items, "FILES ON THE CARD"), nullptr);
  EXPECT_NE(find_text(items, "Free 3/15"), nullptr);
  EXPECT_NE(find_text(items, "Choose"), nullptr);
  EXPECT_NE(find_text(items, "OK"), nullptr);
  EXPECT_EQ(find_text(items, "MORE BELOW"), nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(stripes(items, 326 + 78 * float(i), 392 + 78 * float(i)).empty());
  EXPECT_NE(op_of(ops, FeOp::kPicture), nullptr);
}

// --- The keyboard

TEST_F(CardPagesTest, KeyboardHeadingAndTitleSayWhatIsNamed) {
  // The settings flow is decided first. Otherwise it is a replay only if the card stamp is
  // strictly later than both the result's and the prize's, with a stamp of kNever counting as 0.
  // So card 20 against result 10 is a replay, but a prize at 25 makes it a new record, and a card
  // stamp of 0 isn't later than anything.
  constexpr Stamp N = kNever;
  const struct {
    bool settings;
    Stamp card, result, prize;
    const char *heading, *title;
  } cases[] = {
      {true, N, N, N, "NAME THE SETTINGS", "SAVE"},
      {false, 20, N, N, "NAME THE REPLAY", "SAVE REPLAY"},
      {false, 20, 10, N, "NAME THE REPLAY", "SAVE REPLAY"},
      {false, 20, 30, N, "ENTER YOUR NAME", "NEW RECORD"},
      {false, 20, 20, N, "ENTER YOUR NAME", "NEW RECORD"},  // the same frame is not later
      {false, 20, 10, 25, "ENTER YOUR NAME", "NEW RECORD"},
      {false, 20, 10, 15, "NAME THE REPLAY", "SAVE REPLAY"},
      {false, 0, N, N, "ENTER YOUR NAME", "NEW RECORD"},  // no result counts as frame 0
      {false, 1, N, N, "NAME THE REPLAY", "SAVE REPLAY"},
      {false, N, N, N, "ENTER YOUR NAME", "NEW RECORD"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.heading + testing::PrintToString(k.card) + " " + testing::PrintToString(k.result));
    // Without this reset the settings flow of the first case would stay in force and decide all
    // the later ones.
    ta_screens_reset();
    if (k.settings) settings_flow();
    g_settings_item = "Save ...";
    // Both menu texts are set in every case, so only the stamps can decide between them. They also
    // show how titles are made: Save Replay ... loses its dots and the blank before them and is
    // upper-cased.
    g_post.items = {{}, {}};
    g_post.items[1].text = "Save Replay ...";
    g_post.cursor = 1;
    g_card_seen = k.card, g_result_seen = k.result, g_prize_seen = k.prize;
    const std::vector<UiItem> items = build(ta_keyboard_build);
    const UiItem* heading = find_text(items, k.heading);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x0, 230);
    EXPECT_EQ(heading->y0, 250);
    const UiItem* title = find_text(items, k.title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y0, 116);  // the header's title line
  }
}

// The caret: an orange bar 4 wide from y 292 to 340.
const UiItem* caret(const std::vector<UiItem>& items) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kGradientRect && it.y0 == 292 && it.y1 == 340 && it.colour == kOrange) return &it;
  return nullptr;
}

// The caret's position is limited to 0 up to the text's length: after one character it is at 270 +
// 24 + 4 = 298, and 9 in a text of three gives 270 + 72 + 4 = 346, as 3 does. It shows for 20
// frames and hides for 20, so frames 19 and 40 show it and 20 and 39 don't.
TEST_F(CardPagesTest, TheCaretStandsInTheTextAndBlinks) {
  // A = 230; the text from 270, 24 a character at size 40; the caret 4 after.
  const struct {
    const char* text;
    int caret;
    uint64_t frame;
    float x;  // -1 hidden
  } cases[] = {
      {"ABC", 1, 0, 298},     {"ABC", 3, 0, 346},  {"ABC", 9, 0, 346},  // beyond the length: after the last
      {"ABC", -4, 0, 274},    {"", 0, 0, 274},     {"", 5, 0, 274},
      {"ABC", 1, 19, 298},    {"ABC", 1, 20, -1},  {"ABC", 1, 39, -1},  {"ABC", 1, 40, 298},
      {"ABC", 127, 0, 346},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.text << " " << k.caret << " frame " << k.frame);
    g_kb.text = k.text;
    g_kb.caret = k.caret;
    // The page derives the frame from the cycle count, so the blink is tested by setting the count
    // rather than by drawing that many frames.
    g_cpu.cycles = k.frame * kFrameCycles;
    const std::vector<UiItem> items = build(ta_keyboard_build);
    const UiItem* bar = caret(items);
    ASSERT_EQ(bar != nullptr, k.x >= 0);
    if (bar) {
      EXPECT_FLOAT_EQ(bar->x0, k.x);
      EXPECT_FLOAT_EQ(bar->x1, k.x + 4);
    }
    // An empty text has nothing to look for; those cases test the caret alone.
    if (*k.text) {
      EXPECT_NE(find_text(items, k.text), nullptr);
    }
  }
}

TEST_F(CardPagesTest, KeysHoldTheCharactersFromTheBlankToTheTilde) {
  g_kb.row = 6;  // END lit, every key in its own colours
  const std::vector<UiItem> items = build(ta_keyboard_build);
  // Key width (1460 - 150) / 16 = 81.875, pitch 91.875; rows 72 apart from 410.
  const float k = 81.875f;
  // The key in row i and column j holds code 32 + 16 i + j. Row 1, column 1 is 49, the digit 1,
  // with its label centred at x 230 + 91.875 + 40.9375 = 362.8125 and y 513.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 16; ++j) {
      const char ch = char(32 + 16 * i + j);
      const std::string want = ch == ' ' ? "SP" : std::string(1, ch);
      const UiItem* label = nullptr;
      // The label is searched by place as well as by text, so a key drawn in the wrong place, or
      // the same character elsewhere on the page, doesn't pass.
      for (const UiItem& it : items)
        if (it.kind == UiItem::kText && it.text == want && it.mode == kFeCentre &&
            std::abs(it.x0 - (230 + 91.875f * float(j) + k / 2)) < 1e-3f && it.y0 == 410 + 72 * i + 31)
          label = &it;
      if (ch == 127) {
        EXPECT_EQ(label, nullptr) << "no key for 127";
        continue;
      }
      ASSERT_NE(label, nullptr) << i << " " << j;
      EXPECT_EQ(label->size, ch == ' ' ? 16 : 28);
      EXPECT_EQ(label->colour, ch == ' ' ? 0xffae9e96u : kWhite);
    }
}

// Rows from 6 on mean END whatever the column. A column of -1, or the sixteenth place of the last
// row, lights neither a key nor END.
TEST_F(CardPagesTest, TheGamesKeyOrEndIsLit) {
  const struct {
    int column, row;
    const char* key;  // the lit key's label, "" none
    bool end;
  } cases[] = {
      {3, 2, "C", false}, {0, 0, "SP", false}, {14, 5, "~", false},
      {15, 5, "", false},  // the last row has 15 keys
      {0, 6, "", true},   {3, 7, "", true},    {-1, 0, "", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.column << "," << k.row);
    g_kb.column = k.column, g_kb.row = k.row;
    const std::vector<UiItem> items = build(ta_keyboard_build);
    int glows = 0;
    // A lit key's glow begins 4 outside its left and top: column 3 of row 2, the C, gives x 230 +
    // 275.625 - 4 = 501.625 and y 410 + 144 - 4 = 550.
    for (const UiItem& it : items)
      if (it.kind == UiItem::kRoundRect && it.colour == 0x5a1c70ffu) {
        ++glows;
        EXPECT_FLOAT_EQ(it.x0, 230 + 91.875f * float(k.column) - 4);
        EXPECT_FLOAT_EQ(it.y0, float(410 + 72 * k.row - 4));
      }
    EXPECT_EQ(glows, *k.key ? 1 : 0);
    if (*k.key) {
      EXPECT_EQ(find_text(items, k.key)->colour, kInk);
    }
    // END from 960 - 200 to 960 + 200.
    const std::vector<Stripe> end = stripes(items, 856, 918);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_FLOAT_EQ(end[0].x0, 760);
    EXPECT_EQ(glow_at(items, 856), k.end);
    EXPECT_EQ(find_text(items, "END")->colour, k.end ? kInk : kWhite);
    // The footer's prompt for the button follows the lit item: Done on END, Type everywhere else,
    // even when no key is lit.
    EXPECT_NE(find_text(items, k.end ? "Done" : "Type"), nullptr);
    EXPECT_EQ(find_text(items, k.end ? "Type" : "Done"), nullptr);
    EXPECT_NE(find_text(items, "Move"), nullptr);
  }
}

// --- Bad records

TEST_F(CardPagesTest, BadRecordsDrawWithinThePage) {
  Files f;
  f.row_count = 16;
  for (size_t i = 0; i < 16; ++i) {
    for (int k = 0; k < 100; ++k) f.rows[i].push_back({k, "blocks " + std::to_string(k)});
    f.row_entry[i] = int32_t(i);
  }
  f.entries = -128;
  f.texts = {{100, "Free 99999999999/1"}, {120, "/"}, {130, "9/"}, {140, "x 18446744073709551616/3"}};
  g_files_shown = f;
  std::string odd;
  // Forty bytes from 0x80 to 0xf5 in steps of 3, all beyond ASCII and negative where char is
  // signed, so a page that indexes by character or measures text must cope with them.
  for (int i = 0; i < 40; ++i) odd += char(0x80 + 3 * i);
  g_kb.text = odd;
  g_kb.caret = 127;
  g_kb.column = -128, g_kb.row = 127;
  // Eight equal heights at the lowest integer: sorting by subtraction could overflow once another
  // height is added.
  g_card_shown.texts.assign(8, CardText{INT32_MIN, odd});
  g_card_shown.cursor = 127;
  g_card_shown.choice = {odd, odd};
  for (Builder b : {ta_card_build, ta_files_build, ta_keyboard_build}) {
    for (int size : {1920, 1280}) {
      const int h = size == 1920 ? 1080 : 1024;
      const std::vector<UiItem> items = build(b, size, h);
      // This canvas is for measuring only; it has the same size as the one the page was built on,
      // so its scale and band edges match the items.
      FeCanvas c(ops, size, h);
      ASSERT_TRUE(fe_kit::all_finite(items));
      for (const UiItem& it : items) {
        if (it.kind != UiItem::kText) continue;
        const float w = c.text_w(it.text, it.size, 1);
        // x0 is the left edge, the centre or the right edge depending on the mode, so it is turned
        // into the left edge first. A centred text 100 wide at 960 runs from 910 to 1010.
        const float x0 = it.mode == kFeLeft ? it.x0 : it.mode == kFeCentre ? it.x0 - w / 2 : it.x0 - w;
        EXPECT_GE(x0, c.left - 0.01f) << it.text;
        EXPECT_LE(x0 + w, c.right + 0.01f) << it.text;
        EXPECT_GE(it.y0, 0);
        EXPECT_LE(it.y0, c.h);
      }
    }
  }
}

// Builds each page twice from unchanged records and expects the same items, so a page may not
// store state or alter its input while drawing.
TEST_F(CardPagesTest, ThePagesKeepNothingBetweenFrames) {
  g_files_shown = files_of(7, 9);
  g_card_shown.texts = {{40, "a"}, {20, "b"}};
  g_kb.text = "NAME";
  for (Builder b : {ta_card_build, ta_files_build, ta_keyboard_build}) {
    build(b);
    // A copy, because the next build clears ops.
    const std::vector<FeOp> first = ops;
    build(b);
    ASSERT_EQ(ops.size(), first.size());
    fe_kit::expect_items(items_of(ops), items_of(first), "again");
  }
  EXPECT_EQ(g_card_shown.texts[0].text, "a");  // the record keeps the game's order
}

}  // namespace
