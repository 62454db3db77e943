// The race executable's after-race pages on a 1920 x 1080 canvas (scale 1,
// no renderer: a text of size z measures 0.6 z a character): the place and
// its award colours, the fades on the game screen's timer, the payout bar
// and the footers of the race result; the championship's fades; the new
// car's picture, name and logo from the race executable's car data, and
// the bonus item. The captured records, the car code table and the name
// list are synthetic (plausible values, not the disc's).
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_race.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/game_data_file.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint64_t kNow = 1000;  // the canvas frame the tests draw in
// Both addresses lie in main RAM. plant_cars writes the two tables there, and the look-ups are
// expected to reach them only through the pointer cells below.
constexpr uint32_t kCodes = 0x80140000, kNames = 0x80150000;  // the synthetic car data
// These cells hold guest pointers to the tables, not the tables themselves, so a test can send a
// look-up elsewhere by rewriting a cell after plant_cars.
constexpr uint32_t kCodesCell = kTamainGameData + kGdCarCodes, kNamesCell = kTamainGameData + kGdCarNames;
// Shades are kept without alpha. The top byte of a full colour is the alpha, so a test writes `70u
// << 24 | kGoldLight` for a faint gold.
constexpr uint32_t kGoldLight = 0x56d8ffu, kGoldDark = 0x2f8cbfu;

// Keeps draw order and drops the image ops, so pictures have to be looked for in `ops` with
// find_image.
std::vector<UiItem> items_of(const std::vector<FeOp>& ops) {
  std::vector<UiItem> out;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kItems) out.insert(out.end(), o.items.begin(), o.items.end());
  return out;
}
// The first match in draw order wins, and the text must match whole: "POLE" does not find "POLE
// POSITION". The pointer goes into the caller's vector and is null when nothing matches.
const UiItem* find_text(const std::vector<UiItem>& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s) return &it;
  return nullptr;
}
// Needed where one string is drawn twice. On the championship bonus page the header and the first
// row both read "CHAMPIONSHIP BONUS", and only y tells them apart.
const UiItem* find_text_at(const std::vector<UiItem>& items, const std::string& s, float y) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s && it.y0 == y) return &it;
  return nullptr;
}
const FeOp* find_image(const std::vector<FeOp>& ops, const std::string& name) {
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage && o.name == name) return &o;
  return nullptr;
}
int count_kind(const std::vector<UiItem>& items, UiItem::Kind kind) {
  int n = 0;
  for (const UiItem& it : items) n += it.kind == kind;
  return n;
}
// The quads of the rays: two corners on the centre (x, y).
std::vector<const UiItem*> rays_at(const std::vector<UiItem>& items, float x, float y) {
  // `points` holds four x, y pairs. Pairs 0 and 1 coincide on the centre, which makes each ray a
  // triangle; pairs 2 and 3 are its outer corners, which the turning tests check.
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == UiItem::kQuad && it.points[0] == x && it.points[1] == y && it.points[2] == x &&
        it.points[3] == y)
      out.push_back(&it);
  return out;
}
// The centre must match exactly, but the radius has a tolerance because callers may pass a product
// such as 0.42f * 636.36f.
const UiItem* disc_at(const std::vector<UiItem>& items, float x, float y, float r) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kDisc && it.x0 == x && it.y0 == y && std::fabs(it.size - r) < 1e-3f) return &it;
  return nullptr;
}
// Rectangles with this left, top and bottom edge.
const UiItem* rect_at(const std::vector<UiItem>& items, float x0, float y0, float y1, uint32_t rgb) {
  // The right edge is left out on purpose. The payout bar's fill and its track share the other
  // three edges, so the shade tells them apart and the test then checks x1 itself.
  for (const UiItem& it : items)
    if (it.kind == UiItem::kGradientRect && it.x0 == x0 && it.y0 == y0 && it.y1 == y1 &&
        (it.colour & 0xffffff) == rgb)
      return &it;
  return nullptr;
}
uint32_t alpha_of(uint32_t colour) { return colour >> 24; }
// The headless face's width: 0.6 of the size a character.
float width(const std::string& s, float size) { return 0.6f * size * float(s.size()); }

// Each test sets the screen's global state, builds a page through the fixture and examines what
// was recorded. Every build replaces `ops` and `items`, so a pointer from a finder must not be
// used after the next one.
class ResultPagesTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ta_screens_reset();
    // The frame is derived from the cycle counter, so a test that checks the rays' turn sets its
    // own cycle count before building.
    g_cpu.cycles = kNow * kFrameCycles;
  }
  void TearDown() override { ta_screens_reset(); }

  void build(void (*builder)(FeCanvas&)) {
    // The canvas records into this same vector, so the ops of the previous page have to go first
    // or the finders would match them.
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    builder(c);
    // The title belongs to the canvas, which ends with this method, so it is copied out here.
    title = c.title;
    items = items_of(ops);
  }
  void prize(int32_t flags, int32_t kind, int32_t place, int32_t timer, int32_t prize = 12000, int32_t to_pay = 0,
             int32_t total = 50000) {
    // The record's order differs from the parameters': to_pay and total come before prize, and
    // timer is last.
    g_rprize = {flags, kind, place, to_pay, total, prize, timer};
    build(ta_race_prize_build);
  }
  void new_car(int32_t timer, int32_t kind, const std::string& code) {
    g_newcar_timer = timer, g_newcar_kind = kind, g_prize_car = code;
    build(ta_new_car_build);
  }
  // The car data: `codes` from entry 0, name i the length-prefixed `names[i]`.
  static void plant_cars(const std::vector<std::string>& codes, const std::vector<std::string>& names) {
    sw(kCodesCell, kCodes);
    sw(kNamesCell, kNames);
    // All 344 entries get a filler code first, so a code left by an earlier planting cannot match.
    // Entries are 6 bytes apart after a 32-byte lead: entry 1 is at kCodes + 38.
    for (uint32_t i = 0; i < 344; ++i) put_str(kCodes + 32 + 6 * i, "zzzzz");
    for (size_t i = 0; i < codes.size(); ++i) put_str(kCodes + 32 + 6 * uint32_t(i), codes[i]);
    uint32_t at = kNames;
    // The names have no index, so name i is reached by stepping over the i names before it. With
    // "Civic Type R" (12 letters) first, the second name's length byte is at kNames + 13.
    for (const std::string& n : names) {
      // The length is one byte, so a name can have 255 characters at most.
      sb(at, uint32_t(n.size()));
      put_bytes(at + 1, n.data(), n.size());
      at += 1 + uint32_t(n.size());
    }
  }
  std::vector<FeOp> ops;
  std::vector<UiItem> items;
  std::string title;
};

// --- The text helpers

TEST(RaceTextTest, OrdinalsTakeTheirEnglishEndings) {
  // 11, 12 and 13 take TH in spite of their last digit, and so do 111 and 112, so the last two
  // digits decide; 101 goes back to ST.
  const struct {
    int n;
    const char* want;
  } cases[] = {{1, "1ST"},   {2, "2ND"},   {3, "3RD"},    {4, "4TH"},    {11, "11TH"},   {12, "12TH"},
               {13, "13TH"}, {21, "21ST"}, {22, "22ND"}, {101, "101ST"}, {111, "111TH"}, {112, "112TH"}};
  for (const auto& c : cases) EXPECT_EQ(ordinal(c.n), c.want) << c.n;
}

TEST(RaceTextTest, AmountsTakeACommaBeforeEachGroupOfThree) {
  // Negative amounts show as 0. INT64_MIN is among them because it has no positive counterpart to
  // negate to, and 2^40 shows that the value is not cut to 32 bits.
  const struct {
    int64_t n;
    const char* want;
  } cases[] = {{-5, "0"},
               {0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {1234567, "1,234,567"},
               {int64_t(1) << 40, "1,099,511,627,776"},
               {INT64_MIN, "0"}};
  for (const auto& c : cases) EXPECT_EQ(commas(c.n), c.want) << c.n;
}

// --- Race result and prize money

TEST_F(ResultPagesTest, ThePlaceItsAwardColoursRaysAndCaptions) {
  // The place counts from 0 and is held to 0..15, so -128 gives 1ST and 20 gives 16TH. Pole needs
  // kind 0 and a place of exactly 0 before that clamp: kind 0 with -1 is an ordinary 1ST. Bit 0 of
  // the flags selects the championship page whatever the kind.
  const struct {
    int32_t flags, kind, place;
    const char* title;
    const char* big;  // at (530, 525), or in a championship the ordinal at (530, 715)
    uint32_t light, dark;
    bool rays, trophy;
    const char* caption;
    const char* row;
  } cases[] = {
      {0, 0, 0, "POLE POSITION", "POLE", kGoldLight, kGoldDark, true, false, "FASTEST IN QUALIFYING",
       "POLE POSITION BONUS"},
      {0, 1, 0, "RACE RESULT", "1ST", kGoldLight, kGoldDark, true, false, "PLACE", "PRIZE MONEY"},
      {0, 1, 1, "RACE RESULT", "2ND", 0xfcf6f2u, 0x8a9fb5u, true, false, "PLACE", "PRIZE MONEY"},
      {0, 1, 2, "RACE RESULT", "3RD", 0x68a0f0u, 0x3967b4u, true, false, "PLACE", "PRIZE MONEY"},
      {0, 1, 3, "RACE RESULT", "4TH", 0xffffffu, 0xe0d0c8u, false, false, "PLACE", "PRIZE MONEY"},
      {0, 1, -1, "RACE RESULT", "1ST", kGoldLight, kGoldDark, true, false, "PLACE", "PRIZE MONEY"},
      {0, 1, -128, "RACE RESULT", "1ST", kGoldLight, kGoldDark, true, false, "PLACE", "PRIZE MONEY"},
      {0, 0, -1, "RACE RESULT", "1ST", kGoldLight, kGoldDark, true, false, "PLACE", "PRIZE MONEY"},
      {0, 1, 20, "RACE RESULT", "16TH", 0xffffffu, 0xe0d0c8u, false, false, "PLACE", "PRIZE MONEY"},
      {1, 0, 0, "CHAMPIONSHIP BONUS", "1ST", kGoldLight, kGoldDark, true, true, "IN THE CHAMPIONSHIP",
       "CHAMPIONSHIP BONUS"},
      {3, 1, 1, "CHAMPIONSHIP BONUS", "2ND", 0xfcf6f2u, 0x8a9fb5u, true, true, "IN THE CHAMPIONSHIP",
       "CHAMPIONSHIP BONUS"},
      {1, 1, 3, "CHAMPIONSHIP BONUS", "4TH", 0xffffffu, 0xe0d0c8u, false, false, "IN THE CHAMPIONSHIP",
       "CHAMPIONSHIP BONUS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.big) + " flags " + std::to_string(c.flags) + " place " + std::to_string(c.place));
    // Timer 200 is past the last fade, which ends at 102, so every colour below is at full
    // strength.
    prize(c.flags, c.kind, c.place, 200);
    EXPECT_EQ(title, "TORVI ANCALA  SIMULATION");
    const UiItem* head = find_text(items, c.title);
    ASSERT_NE(head, nullptr);
    // In the championship cases the same string is also a row label, so the size confirms that the
    // match is the header, drawn first.
    EXPECT_EQ(head->size, 52);  // the header's title
    EXPECT_NE(find_image(ops, "fe_race"), nullptr);
    EXPECT_NE(find_text_at(items, c.row, 360), nullptr);
    // The disc behind the place: alpha int(70 x 1) over the light shade.
    const UiItem* disc = disc_at(items, 530, 525, 270);
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->colour, 70u << 24 | c.light);
    // The second colour is the same shade with alpha 0, so the disc's gradient ends fully
    // transparent.
    EXPECT_EQ(disc->colour2, c.light);
    // Only the first three places have rays, in a race and in a championship alike.
    EXPECT_EQ(rays_at(items, 530, 525).size(), c.rays ? 14u : 0u);
    // The trophy is a cup of hundreds of quads; without it the page has the
    // panel's, the header's and the rays'.
    EXPECT_EQ(count_kind(items, UiItem::kQuad) > 100, c.trophy);
    const UiItem* big = find_text(items, c.big);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->colour, 0xff000000u | c.light);
    EXPECT_EQ(big->colour2, 0xff000000u | c.dark);
    EXPECT_EQ(big->mode, 0);
    const UiItem* caption = find_text(items, c.caption);
    ASSERT_NE(caption, nullptr);
    // The trophy, not the championship flag, moves the ordinal down and makes it smaller. Fourth
    // in the championship has no trophy and keeps y 525 and size 150.
    if (c.trophy) {
      EXPECT_EQ(big->y0, 715);
      EXPECT_EQ(big->size, 72);
      EXPECT_EQ(big->shadow, 4);
      EXPECT_EQ(caption->y0, 777);
      EXPECT_EQ(caption->size, 20);
    } else {
      EXPECT_EQ(big->y0, 525);
      EXPECT_FLOAT_EQ(big->size, 150);
      EXPECT_EQ(big->shadow, 6);
      EXPECT_EQ(caption->y0, 645);
      EXPECT_EQ(caption->size, 22);
    }
  }
}

TEST_F(ResultPagesTest, TheRaysTurnWithTheFrame) {
  // At 60 frames a second the rays turn 0.12 radians a second, so 10 seconds give the 1.2 added to
  // each angle below.
  g_cpu.cycles = 600 * kFrameCycles;  // 10 seconds: a turn of 1.2
  prize(0, 1, 0, 200);
  const std::vector<const UiItem*> rays = rays_at(items, 530, 525);
  ASSERT_EQ(rays.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    // Rays start 2 pi / 14 = 0.4488 apart, and each spans 0.20196, which is 45% of that step; the
    // rest is the gap to the next ray.
    const double phi = i * 2 * std::numbers::pi / 14 + 1.2;
    const UiItem& q = *rays[size_t(i)];
    EXPECT_NEAR(q.points[4], 530 + 300 * std::cos(phi + 0.20196), 1e-3) << i;
    EXPECT_NEAR(q.points[5], 525 + 300 * std::sin(phi + 0.20196), 1e-3) << i;
    EXPECT_NEAR(q.points[6], 530 + 300 * std::cos(phi), 1e-3) << i;
    EXPECT_NEAR(q.points[7], 525 + 300 * std::sin(phi), 1e-3) << i;
    EXPECT_EQ(q.colour, 26u << 24 | kGoldLight);
    // The outer end has alpha 0, so a ray fades out along its length.
    EXPECT_EQ(q.colour2, kGoldLight);
  }
}

// The place fades in from 54 over 12 frames, the rows from 66, 78 and 90.
TEST_F(ResultPagesTest, ThePlaceAndTheRowsFadeInOnTheGamesTimer) {
  // Alpha is int(255 x (timer - start) / 12), held to 0..255: the place at 55 is 255 / 12 = 21.25,
  // so 21, and at 60 it is 127.5, so 127. At alpha 0 the text is not drawn at all, hence -1 at 54.
  const struct {
    int32_t timer;
    int place, prize, bar, total;  // alpha of the big place, the prize amount, the bar's caption, the total; -1 none
  } cases[] = {
      {-20, -1, -1, -1, -1}, {54, -1, -1, -1, -1}, {55, 21, -1, -1, -1},  {60, 127, -1, -1, -1},
      {66, 255, -1, -1, -1}, {72, 255, 127, -1, -1}, {78, 255, 255, -1, -1}, {84, 255, 255, 127, -1},
      {90, 255, 255, 255, -1}, {96, 255, 255, 255, 127}, {102, 255, 255, 255, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    // With nothing left to pay, the caption is "PAID IN" and the total is the full 50,000, so the
    // four texts are all different and can be found by content.
    prize(0, 1, 4, c.timer, 12000, 0, 50000);
    const UiItem* place = find_text(items, "5TH");
    const UiItem* amount = find_text(items, "12,000 Cr.");
    const UiItem* bar = find_text(items, "PAID IN");
    const UiItem* total = find_text(items, "50,000 Cr.");
    // ASSERT_NE returns from the function it stands in, so this must be a void lambda. A missing
    // text ends only its own check and the remaining ones still run.
    const auto check = [](const UiItem* it, int want) {
      if (want < 0) {
        EXPECT_EQ(it, nullptr);
      } else {
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(int(alpha_of(it->colour)), want);
        EXPECT_EQ(int(alpha_of(it->colour2)), want);
      }
    };
    check(place, c.place);
    check(amount, c.prize);
    check(bar, c.bar);
    check(total, c.total);
    EXPECT_EQ(disc_at(items, 530, 525, 270) != nullptr, c.place >= 0);
    // The place grows as it fades in: at timer 60 it is 150 x 0.95 = 142.5. Up to 54 there is no
    // text to measure.
    if (place) {
      // 150 x (0.9 + 0.1 a0)
      EXPECT_NEAR(place->size, 150 * (0.9 + 0.1 * std::clamp((c.timer - 54) / 12.0, 0.0, 1.0)), 1e-3);
    }
    // The divider is always there.
    EXPECT_NE(rect_at(items, 840, 320, 790, 0xffffffu), nullptr);
  }
}

// The filled share is 1 - to_pay / prize, held to 0..1, of a track 720 wide: 3,000 of 12,000 left
// gives 920 + 0.75 x 720 = 1460. A prize of zero or less counts as fully paid, which also avoids
// dividing by zero.
TEST_F(ResultPagesTest, TheBarFollowsWhatIsLeftToPay) {
  const struct {
    // The extreme rows check the arithmetic on the total. 0x7fffffff - INT32_MIN is 4,294,967,295,
    // which needs a 64-bit subtraction, and a negative result shows as 0. A negative to_pay reads
    // "PAID IN" but is still subtracted, so 62,000 becomes 62,001.
    int32_t prize, to_pay, total;
    float fill;  // the filled part's right edge, 0 none
    const char* caption;
    const char* shown;  // total - to_pay
  } cases[] = {
      {12000, 12000, 62000, 0, "TO PAY IN  12,000 Cr.", "50,000 Cr."},
      {12000, 3000, 62000, 920 + 540, "TO PAY IN  3,000 Cr.", "59,000 Cr."},
      {12000, 0, 62000, 1640, "PAID IN", "62,000 Cr."},
      {0, 0, 50000, 1640, "PAID IN", "50,000 Cr."},
      {0, 500, 50000, 1640, "TO PAY IN  500 Cr.", "49,500 Cr."},
      {12000, -1, 62000, 1640, "PAID IN", "62,001 Cr."},
      {12000, 0x7fffffff, 62000, 0, "TO PAY IN  2,147,483,647 Cr.", "0 Cr."},
      {5, 0x7fffffff, 0x7fffffff, 0, "TO PAY IN  2,147,483,647 Cr.", "0 Cr."},
      {-12000, 4000, 62000, 1640, "TO PAY IN  4,000 Cr.", "58,000 Cr."},
      {1, 0, INT32_MIN, 1640, "PAID IN", "0 Cr."},
      {1, INT32_MIN, 0x7fffffff, 1640, "PAID IN", "4,294,967,295 Cr."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption + std::string(" of ") + std::to_string(c.prize));
    // Timer 120 falls after the last fade has ended and before the count can light the total or
    // bring a footer at 130.
    prize(0, 1, 0, 120, c.prize, c.to_pay, c.total);
    EXPECT_NE(find_text(items, commas(c.prize) + " Cr."), nullptr);
    // The rule and the track at full strength.
    ASSERT_NE(rect_at(items, 920, 550, 552, 0xffffffu), nullptr);
    EXPECT_EQ(rect_at(items, 920, 550, 552, 0xffffffu)->colour, 40u << 24 | 0xffffffu);
    const UiItem* track = rect_at(items, 920, 590, 604, 0xffffffu);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->x1, 1640);
    EXPECT_EQ(track->colour, 26u << 24 | 0xffffffu);
    // The fill lies on the track with the same left, top and bottom edges. With nothing paid it is
    // left out rather than drawn with no width.
    const UiItem* fill = rect_at(items, 920, 590, 604, 0x1c70ffu);
    if (c.fill == 0) {
      EXPECT_EQ(fill, nullptr);
    } else {
      ASSERT_NE(fill, nullptr);
      EXPECT_FLOAT_EQ(fill->x1, c.fill);
      EXPECT_EQ(fill->colour, 0xff1c70ffu);
      EXPECT_EQ(fill->colour2, 0xff5096ffu);
    }
    const UiItem* caption = find_text(items, c.caption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x0, 1640);
    // Mode 1 sets x0 as the text's right edge, so the caption ends level with the track at 1640
    // however long the amount is.
    EXPECT_EQ(caption->mode, 1);
    EXPECT_EQ(caption->colour, 0xffae9e96u);
    ASSERT_NE(find_text(items, c.shown), nullptr);
    EXPECT_EQ(find_text(items, c.shown)->size, 64);
  }
}

TEST_F(ResultPagesTest, TheTotalIsLitWhileTheCountRunsAndTheFooterFollowsTheTimer) {
  // The total is lit from 130 on while something is left to pay. "Skip" is offered in the same
  // state, but only up to 169. From 170 "Continue" shows whether or not the count has finished,
  // and between the two a finished count (150, 0) has no footer. A negative to_pay counts as
  // finished.
  const struct {
    int32_t timer, to_pay;
    uint32_t total_colour;
    const char* button;  // null: no footer
  } cases[] = {
      {129, 500, 0xffffffffu, nullptr},  {130, 500, 0xffbeecffu, "Skip"},   {169, 1, 0xffbeecffu, "Skip"},
      {150, 0, 0xffffffffu, nullptr},    {170, 500, 0xffbeecffu, "Continue"}, {170, 0, 0xffffffffu, "Continue"},
      {400, -5, 0xffffffffu, "Continue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    prize(0, 1, 0, c.timer, 1000, c.to_pay, 9000);
    const UiItem* total = find_text(items, commas(9000 - c.to_pay) + " Cr.");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->colour, c.total_colour);
    EXPECT_EQ(total->colour2, 0xffeadad2u);
    // The footer's title shows only with a button.
    EXPECT_EQ(find_text(items, "TORVI ANCALA  SIMULATION") != nullptr, c.button != nullptr);
    // The null test must come first, because building a std::string from a null pointer is
    // undefined.
    EXPECT_EQ(find_text(items, "Skip") != nullptr, c.button && std::string(c.button) == "Skip");
    EXPECT_EQ(find_text(items, "Continue") != nullptr, c.button && std::string(c.button) == "Continue");
  }
}

// --- Championship

TEST_F(ResultPagesTest, TheChampionshipFadesInTrophyLinesAndContinue) {
  // The glow rises over 0..12, the lead line over 30..42 and the title over 42..54, each linearly:
  // at 36 the lead is int(127.5) = 127. The footer comes at 90, long after the last fade.
  const struct {
    int32_t c;
    int glow;   // alpha of the glow disc: int(54 g)
    int lead;   // "YOU ARE THE": int(255 l), -1 none
    int title;  // "SERIES CHAMPION!": int(255 m), -1 none
    bool footer;
  } cases[] = {{-1, 0, -1, -1, false},  {6, 27, -1, -1, false},  {12, 54, -1, -1, false},
               {36, 54, 127, -1, false}, {42, 54, 255, -1, false}, {48, 54, 255, 127, false},
               {54, 54, 255, 255, false}, {89, 54, 255, 255, false}, {90, 54, 255, 255, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.c);
    g_champ_timer = k.c;
    build(ta_champion_build);
    ASSERT_NE(find_text(items, "CONGRATULATIONS!"), nullptr);
    // Unlike the texts, the glow and the rays are drawn even at alpha 0, so they are expected to
    // exist at timer -1 as well.
    const UiItem* glow = disc_at(items, 960, 480, 416);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(int(alpha_of(glow->colour)), k.glow);
    EXPECT_EQ(glow->colour2, 0x0056d8ffu);
    const std::vector<const UiItem*> rays = rays_at(items, 960, 480);
    ASSERT_EQ(rays.size(), 18u);
    EXPECT_EQ(int(alpha_of(rays[0]->colour)), int(22 * std::clamp(k.c / 12.0, 0.0, 1.0)));
    EXPECT_GT(count_kind(items, UiItem::kQuad), 100);  // the gold cup
    const UiItem* lead = find_text(items, "YOU ARE THE");
    const UiItem* champion = find_text(items, "SERIES CHAMPION!");
    EXPECT_EQ(lead ? int(alpha_of(lead->colour)) : -1, k.lead);
    EXPECT_EQ(champion ? int(alpha_of(champion->colour)) : -1, k.title);
    if (champion) {
      // The title grows from 92% to full size while it fades in: at 48 it is 70 x 0.96 = 67.2.
      EXPECT_NEAR(champion->size, 70 * (0.08 * std::clamp((k.c - 42) / 12.0, 0.0, 1.0) + 0.92), 1e-3);
      EXPECT_EQ(champion->y0, 784);
    }
    EXPECT_EQ(find_text(items, "Continue") != nullptr, k.footer);
  }
}

TEST_F(ResultPagesTest, TheChampionshipRaysAreFlattened) {
  g_champ_timer = 60;
  // These rays turn 0.08 radians a second, slower than the 0.12 of the race result.
  g_cpu.cycles = 1500 * kFrameCycles;  // 25 seconds: a turn of 2
  build(ta_champion_build);
  const std::vector<const UiItem*> rays = rays_at(items, 960, 480);
  ASSERT_EQ(rays.size(), 18u);
  for (int i = 0; i < 18; ++i) {
    // The rays are 2 pi / 18 = 0.3491 apart and each spans 0.14661, or 42% of that. Only the
    // vertical part is scaled by 0.62, so the outer corners run on an ellipse with half axes 520
    // and 322.4.
    const double phi = i * 2 * std::numbers::pi / 18 + 2.0;
    const UiItem& q = *rays[size_t(i)];
    EXPECT_NEAR(q.points[4], 960 + 520 * std::cos(phi + 0.14660767), 1e-3) << i;
    EXPECT_NEAR(q.points[5], 480 + 0.62 * 520 * std::sin(phi + 0.14660767), 1e-3) << i;
    EXPECT_NEAR(q.points[6], 960 + 520 * std::cos(phi), 1e-3) << i;
    EXPECT_NEAR(q.points[7], 480 + 0.62 * 520 * std::sin(phi), 1e-3) << i;
    EXPECT_EQ(q.colour, 22u << 24 | 0x56d8ffu);
    EXPECT_EQ(q.colour2, 0x0056d8ffu);
  }
}

// --- New car

TEST_F(ResultPagesTest, TheNewCarsPictureSlidesInAndItsNameAndLogoAreCentredTogether) {
  plant_cars({"hcr01", "nsk32", "tsupr"}, {"Civic Type R", "Skyline GT-R  ", "Supra"});
  new_car(11, 0, "nsk32");  // h = 0.5: the picture 30 right of its place; t < 0: no name yet
  EXPECT_EQ(find_text(items, "PRIZE CAR")->size, 52);
  EXPECT_EQ(find_text(items, "YOU HAVE A NEW CAR!")->colour, 0xff82d6ffu);
  const FeOp* pic = find_image(ops, "car_nsk32");
  ASSERT_NE(pic, nullptr);
  EXPECT_NEAR(pic->x0, 960 - 318.18 + 30, 1e-3);
  EXPECT_NEAR(pic->x1, 960 + 318.18 + 30, 1e-3);
  EXPECT_EQ(pic->y0, 430);
  EXPECT_EQ(pic->y1, 730);
  EXPECT_EQ(pic->tint, 127u << 24 | 0xffffffu);
  EXPECT_EQ(find_text(items, "SKYLINE GT-R"), nullptr);
  // The radius is 0.42 of the picture's width. The disc stays centred on 960 while the picture
  // above it is still 30 to the right.
  const UiItem* soft = disc_at(items, 960, 706, 0.42f * 636.36f);
  ASSERT_NE(soft, nullptr);
  EXPECT_EQ(soft->colour, 13u << 24 | 0xffffffu);  // int(26 x 0.5)

  // This rebuilds `ops` and `items`, so the picture has to be looked up again; the earlier
  // pointers are no longer valid.
  new_car(60, 0, "nsk32");
  pic = find_image(ops, "car_nsk32");
  EXPECT_NEAR(pic->x0, 960 - 318.18, 1e-3);
  EXPECT_EQ(pic->tint, 0xffffffffu);
  // "SKYLINE GT-R" (trailing blanks dropped) 12 x 0.6 x 46 = 331.2 wide;
  // with the logo the group starts at 960 - (331.2 + 110) / 2 = 739.4.
  const UiItem* name = find_text(items, "SKYLINE GT-R");
  ASSERT_NE(name, nullptr);
  // A logo takes a slot of 110 at the left of the group: 84 for the image, centred 42 into the
  // slot, and 26 of gap before the name.
  EXPECT_NEAR(name->x0, 739.4 + 110, 1e-3);
  EXPECT_EQ(name->y0, 760);
  EXPECT_EQ(name->size, 46);
  // Mode -1 sets x0 as the text's left edge, which lets the expected group start be compared
  // directly.
  EXPECT_EQ(name->mode, -1);
  EXPECT_EQ(name->shadow, 2.5f);
  EXPECT_EQ(name->colour2, 0xffeadad2u);
  const FeOp* logo = find_image(ops, "logo_nissan");
  ASSERT_NE(logo, nullptr);
  EXPECT_NEAR((logo->x0 + logo->x1) / 2, 739.4 + 42, 1e-3);
  EXPECT_NEAR(logo->x1 - logo->x0, 84, 1e-3);
  EXPECT_NEAR((logo->y0 + logo->y1) / 2, 760, 1e-3);
  EXPECT_NE(find_text(items, "CHECK YOUR GARAGE"), nullptr);
  EXPECT_NE(find_text(items, "Continue"), nullptr);
  EXPECT_EQ(rays_at(items, 960, 580).size(), 18u);
}

TEST_F(ResultPagesTest, TheNamesLogoAndPictureByTheCode) {
  // "bxxxx" and "exxxx" are in the table and have names but no logo, while some codes below miss
  // the table and still have one. The logo therefore follows from the code itself and not from the
  // look-up.
  plant_cars({"hcr01", "nsk32", "bxxxx", "exxxx", "vgrif"},
             {"Civic Type R", "Skyline GT-R", "Bee", "Eel", "Griffith"});
  const struct {
    std::string code;
    const char* picture;
    const char* name;
    const char* logo;  // null: none, the name centred alone
  } cases[] = {
      {"hcr01", "car_hcr01", "CIVIC TYPE R", "logo_honda"},
      {"vgrif", "car_vgrif", "GRIFFITH", "logo_tvr"},
      {"bxxxx", "car_bxxxx", "BEE", nullptr},
      {"exxxx", "car_exxxx", "EEL", nullptr},
      {"nsk3", "car_nsk3", "A NEW CAR", "logo_nissan"},        // four letters: no look-up
      {"nsk321", "car_nsk321", "A NEW CAR", "logo_nissan"},    // six
      {"mlan0", "car_mlan0", "A NEW CAR", "logo_mitsubishi"},  // not in the table
      {"", "car_covered", "A NEW CAR", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Timer 40 is past the slide, so the picture stands at its final edges, 960 - 318.18 and 960 +
    // 318.18.
    new_car(40, 0, c.code);
    const FeOp* pic = find_image(ops, c.picture);
    ASSERT_NE(pic, nullptr);
    EXPECT_NEAR(pic->x0, 641.82, 1e-3);
    EXPECT_NEAR(pic->x1, 1278.18, 1e-3);
    const UiItem* name = find_text(items, c.name);
    ASSERT_NE(name, nullptr);
    const float w = width(c.name, 46);
    int logos = 0;
    // `rfind` with position 0 tests for a prefix. Counting every logo image catches a second or
    // wrong one that a search by name would miss.
    for (const FeOp& o : ops) logos += o.kind == FeOp::kImage && o.name.rfind("logo_", 0) == 0;
    if (c.logo) {
      // For "GRIFFITH", w is 8 x 27.6 = 220.8, so the group is 330.8 wide, starts at 794.6 and has
      // its name at 904.6.
      EXPECT_NEAR(name->x0, 960 - (w + 110) / 2 + 110, 1e-3);
      ASSERT_NE(find_image(ops, c.logo), nullptr);
      EXPECT_EQ(logos, 1);
    } else {
      // "BEE" is 82.8 wide and has no logo slot, so it starts at 918.6.
      EXPECT_NEAR(name->x0, 960 - w / 2, 1e-3);
      EXPECT_EQ(logos, 0);
    }
  }
}

TEST_F(ResultPagesTest, TheNameKeepsPrintableBytesUpToAZeroAndTheTableHas344Codes) {
  std::vector<std::string> codes(344), names(344);
  for (size_t i = 0; i < 344; ++i) {
    codes[i] = "c" + std::to_string(1000 + i);  // c1000 ... c1343
    names[i] = "Car " + std::to_string(i);
  }
  // The length 12 is given because the constructor would otherwise stop at the embedded zero. The
  // literals are split because b and c are hex digits and would join the escapes before them.
  // Bytes 0x07, 0x7f and 0xff are dropped, the zero ends the name before the e, and the trailing
  // blanks go, which leaves "ABC D".
  names[5] = std::string("a\x07" "b\x7f" "c\xff d  \0e", 12);
  names[343] = "Last";
  plant_cars(codes, names);
  // plant_cars fills entries 0 to 343 only, so this one lies directly behind the table; a search
  // running one entry too far would find it.
  put_str(kCodes + 32 + 6 * 344, "aftr0");  // an entry past the table's 344
  const struct {
    const char* code;
    const char* name;
  } cases[] = {{"c1005", "ABC D"}, {"c1343", "LAST"}, {"c1000", "CAR 0"}, {"aftr0", "A NEW CAR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    new_car(26, 0, c.code);
    EXPECT_NE(find_text(items, c.name), nullptr);
  }
}

// Beyond main RAM the console's memory repeats it: a walk that read past
// the end would find the name planted at the repeat's start.
TEST_F(ResultPagesTest, ALookUpThatWouldLeaveMainRamGivesNoName) {
  plant_cars({"nsk32"}, {"Skyline GT-R"});
  const struct {
    const char* what;
    uint32_t codes, names;
  } cases[] = {
      {"codes below main RAM", 0x8000f000u, kNames},
      {"names in extension RAM", kCodes, 0x80800000u},
      {"codes at the end of RAM", 0x801fffe0u, kNames},
      {"names to the end of RAM", kCodes, 0x801fff00u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from fresh tables, since the one before may have changed the cells or the
    // code entries. The cells are redirected afterwards because plant_cars sets them too.
    plant_cars({"nsk32"}, {"Skyline GT-R"});
    sw(kCodesCell, c.codes);
    sw(kNamesCell, c.names);
    if (c.codes == 0x801fffe0u) {
      // Entry 0 at 0x80200000, the repeat of 0x80000000.
      put_str(0x80000000u, "nsk32");
    }
    if (c.names == 0x801fff00u) {
      // The code is entry 1: one 255-byte name without a zero skipped runs
      // to 0x80200000, where the repeat holds a name.
      put_str(kCodes + 32 + 6, "nsk32");
      put_str(kCodes + 32, "hcr01");
      sb(0x801fff00u, 255);
      for (uint32_t k = 1; k <= 255; ++k) sb(0x801fff00u + k, 'X');
      // The name at 0x801fff00 takes 1 + 255 bytes, so the next length byte would be read at
      // 0x80200000, which repeats this address.
      sb(0x80000000u, 5);
      put_bytes(0x80000001u, "WRONG", 5);
    }
    new_car(40, 0, "nsk32");
    EXPECT_NE(find_text(items, "A NEW CAR"), nullptr);
    // A failed look-up costs only the name; the logo still comes from the code.
    EXPECT_NE(find_image(ops, "logo_nissan"), nullptr);
    EXPECT_EQ(find_text(items, "WRONG"), nullptr);
  }
}

TEST_F(ResultPagesTest, ALongNameIsShrunkToThePanel) {
  // 255 letters, no zero: 255 x 0.6 x 46 = 7,038 wide, so 46 x 1,200 / 7,038.
  plant_cars({"nsk32"}, {std::string(255, 'Q')});
  new_car(40, 0, "nsk32");
  const UiItem* name = find_text(items, std::string(255, 'Q'));
  ASSERT_NE(name, nullptr);
  EXPECT_NEAR(name->size, 46 * 1200 / (255 * 0.6 * 46), 1e-3);
  // The logo's slot is not shrunk with the name: the group is 1,310 wide, starts at 305 and has
  // its name at 415.
  EXPECT_NEAR(name->x0, 960 - (1200 + 110) / 2.0 + 110, 1e-3);
}

TEST_F(ResultPagesTest, ABonusItemHasOnlyTheFrameAndTitle) {
  plant_cars({"nsk32"}, {"Skyline GT-R"});
  for (int32_t b : {30, 59, 60}) {
    SCOPED_TRACE(b);
    // The code is a valid one from the table, so a missing picture, name and logo can only come
    // from the kind being 1.
    new_car(b, 1, "nsk32");
    EXPECT_NE(find_text(items, "BONUS ITEM"), nullptr);
    ASSERT_NE(find_text(items, "BONUS ITEM ACQUIRED!"), nullptr);
    EXPECT_EQ(find_text(items, "BONUS ITEM ACQUIRED!")->y0, 314);
    EXPECT_EQ(find_text(items, "SKYLINE GT-R"), nullptr);
    EXPECT_EQ(find_text(items, "CHECK YOUR GARAGE"), nullptr);
    EXPECT_TRUE(rays_at(items, 960, 580).empty());
    int images = 0;
    // The backdrop "fe_race" belongs to the frame and is drawn for both kinds, so it is not
    // counted.
    for (const FeOp& o : ops) images += o.kind == FeOp::kImage && o.name != "fe_race";
    EXPECT_EQ(images, 0);
    EXPECT_EQ(find_text(items, "Continue") != nullptr, b >= 60);
  }
}

// Every faded element at alpha 0: what is left visible is the frame (the
// backdrop, header and panel, drawn first) alone.
TEST_F(ResultPagesTest, NegativeTimersLeaveEveryFadedElementInvisible) {
  plant_cars({"nsk32"}, {"Skyline GT-R"});
  const auto visible_after_frame = [&](const std::vector<FeOp>& list) {
    int seen = 0, panel_ops = -1;
    for (size_t i = 0; i < list.size(); ++i) {
      for (const UiItem& it : list[i].items)
        if (it.kind == UiItem::kGradientRect && it.y1 - it.y0 == 6 && it.x0 == 200) panel_ops = int(i);
    }
    // From the layer after the panel's (its text slots hold the header's).
    for (size_t i = size_t(panel_ops + 3); i < list.size(); ++i) {
      const FeOp& o = list[i];
      // An image is visible by its tint alone. A shape counts if either end of its gradient has
      // alpha, and a text is judged by its first colour only.
      if (o.kind == FeOp::kImage) seen += alpha_of(o.tint) != 0;
      for (const UiItem& it : o.items)
        seen += alpha_of(it.colour) != 0 || (it.kind != UiItem::kText && alpha_of(it.colour2) != 0);
    }
    return seen;
  };
  g_champ_timer = -30;
  build(ta_champion_build);
  EXPECT_EQ(visible_after_frame(ops), 0);
  new_car(-30, 0, "nsk32");
  EXPECT_EQ(visible_after_frame(ops), 0);
  new_car(-30, 1, "nsk32");
  EXPECT_EQ(visible_after_frame(ops), 0);
  // The race result draws its divider at all times; nothing else.
  prize(1, 1, 0, -30, 1000, 500, 9000);
  EXPECT_EQ(visible_after_frame(ops), 1);
  EXPECT_NE(rect_at(items, 840, 320, 790, 0xffffffu), nullptr);
}

}  // namespace
