// The licence after-race pages on a 1920 x 1080 canvas (scale 1, band 0 to
// 1920; no renderer: a text of size z measures 0.6 z a character): the
// result panel's time and verdict, the prize page's entry over the game's
// counter, the post-test page's panel, tiles and menu cards, and the records
// table; and bad captures drawn inside the page. Captures, licence bytes and
// award bytes are synthetic.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "runtime/sched.h"
#include "tests/kit/guest_kit.h"

namespace {

// Colours are packed with alpha in the top byte, then blue, green and red. The prize's gold
// 0x56d8ff is therefore red 255, green 216, blue 86. Shifting an alpha left by 24 and or-ing in
// such a value gives the full colour that the tests compare.
constexpr uint32_t kWhite = 0xffffffffu, kInk = 0xff181210u, kGrey = 0xffae9e96u, kLight = 0xffe8dcd6u;
constexpr uint32_t kBlink = 0x80091b85;
constexpr double kPi = 3.14159265358979;
constexpr uint32_t kAwardsA = 0x40;  // class A's first award byte (synthetic)

// What one build drew. The ops keep the draw order and any picture; the items are the drawn shapes
// and texts copied out of the ops in that same order, so an index into a lookup's result follows
// drawing order. The lookups return pointers into items and are valid only while the Page lives
// and items is left unchanged.
struct Page {
  std::vector<FeOp> ops;
  std::vector<UiItem> items;
  // Exact, case-sensitive match, giving the first text drawn or null. When a string is drawn
  // twice, the earlier one wins: "A-3" on the post-test page gives the panel's large code, not the
  // tile's label.
  const UiItem* text(const std::string& s) const {
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText && it.text == s) return &it;
    return nullptr;
  }
  int count(const std::string& s) const {
    int n = 0;
    for (const UiItem& it : items) n += it.kind == UiItem::kText && it.text == s;
    return n;
  }
  // Matches the first colour alone, so a gradient or a fading shape is found by its starting
  // colour, with its alpha included. A shape whose alpha changes from frame to frame has to be
  // looked up with the exact alpha expected.
  std::vector<const UiItem*> of(UiItem::Kind kind, uint32_t colour) const {
    std::vector<const UiItem*> out;
    for (const UiItem& it : items)
      if (it.kind == kind && it.colour == colour) out.push_back(&it);
    return out;
  }
  // Every point inside the w x h canvas and finite; the prize's rays, which
  // reach past the canvas by design, left out.
  bool inside(float w, float h) const {
    for (const UiItem& it : items) {
      // A ray is recognised by its shape: a quad fading to alpha 0 whose first two corners share
      // an x, as both lie at the centre. A new shape with the same traits would be skipped here
      // too.
      if (it.kind == UiItem::kQuad && it.colour2 != it.colour && (it.colour2 >> 24) == 0 && it.points[0] == it.points[2])
        continue;
      // Coordinates are gathered as x, y pairs so that an even index is an x and an odd one a y;
      // anything added must come in pairs or the limits below swap. For a disc this tests the
      // centre, not the radius.
      std::vector<float> xy = {it.x0, it.y0};
      if (it.kind == UiItem::kGradientRect || it.kind == UiItem::kRoundRect || it.kind == UiItem::kLine)
        xy.insert(xy.end(), {it.x1, it.y1});
      xy.insert(xy.end(), it.points.begin(), it.points.end());
      for (size_t i = 0; i < xy.size(); ++i) {
        // Half a pixel of slack is allowed at each edge. The finite test comes first because a NaN
        // compares false with both limits and would otherwise pass.
        const float v = xy[i], most = i % 2 ? h : w;
        if (!std::isfinite(v) || v < -0.5f || v > most + 0.5f) return false;
      }
      if (it.kind == UiItem::kText) {
        // Half the text's width at 0.6 of its size a byte. Below 0 the mode puts x0 at the left
        // end, above 0 at the right end, and 0 centres it. Ten characters of size 50 are 300 wide,
        // so right-aligned at 1784 they run from 1484 to 1784. No slack is given here.
        const float half = 0.3f * it.size * float(it.text.size());
        const float left = it.mode < 0 ? it.x0 : it.mode > 0 ? it.x0 - 2 * half : it.x0 - half;
        if (left < 0 || left + 2 * half > w) return false;
      }
    }
    return true;
  }
};

// Each test sets the captured globals and guest bytes that a page reads, builds the page into a
// Page, and then looks for shapes and texts by colour, string and position. Nothing is rendered,
// so a change of layout or shade in a builder shows up as a changed number here.
class LicencePagesTest : public GuestTest {
 protected:
  // The base's set-up comes first because the byte written below needs the guest memory. The reset
  // keeps one test's captures out of the next: the empty records test stores no names and counts
  // on finding none. The clock starts at frame 1000, the frame behind the arrows' expected wobble.
  void SetUp() override {
    GuestTest::SetUp();
    ta_screens_reset();
    g_cpu.cycles = 1000 * kFrameCycles;
    // Class A's award bytes start at this offset from kLicenceAwards; the offsets table holds one
    // byte a class, so index 1 is class A.
    sb(kLicenceClassOffsets + 1, kAwardsA);
  }
  static void title(const std::string& t) { g_brief_shown.title = t; }
  // Runs one builder on a fresh canvas and flattens its item ops. The title check does not stop
  // the test on failure, so the Page is returned either way. The canvas's frame is not set here;
  // tests that need a chosen frame make their own FeCanvas.
  static Page build(void (*builder)(FeCanvas&), int w = 1920, int h = 1080) {
    Page p;
    FeCanvas c(p.ops, w, h);
    builder(c);
    EXPECT_STREQ(c.title, "TORVI ANCALA  SIMULATION");
    for (const FeOp& o : p.ops)
      if (o.kind == FeOp::kItems) p.items.insert(p.items.end(), o.items.begin(), o.items.end());
    return p;
  }
  static void post_items(std::initializer_list<PostItem> items, int cursor) {
    g_post.items = items;
    g_post.cursor = cursor;
  }
};

// --- Result

TEST_F(LicencePagesTest, TheResultsTimeReadsAsTheGameWroteIt) {
  // The first colon becomes an apostrophe and a later one a full stop, so "1:23:456" reads
  // 1'23.456 while the lone colon of "59:999" reads 59'999. Spaces at either end are dropped.
  struct Case {
    const char* captured;
    const char* shown;  // null: no time box
  };
  const Case cases[] = {{"1:23:456", "1'23.456"}, {" 59:999 ", "59'999"}, {"", nullptr}};
  title("B-1");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.captured);
    g_result_time = k.captured;
    const Page p = build(ta_result_build);
    // The box from F + 120 = 1044 + 120 to E = 1824, 880 to 930.
    const auto box = p.of(UiItem::kQuad, 0xd616100eu);
    // The box is picked out by its top edge among the quads of this colour, so other quads in the
    // same shade do not disturb the test. An empty time must leave out both the box and its TIME
    // caption.
    bool boxed = false;
    for (const UiItem* q : box) boxed |= q->points[1] == 880 && q->points[0] == 1164 && q->points[2] == 1824;
    EXPECT_EQ(boxed, k.shown != nullptr);
    EXPECT_EQ(p.text("TIME") != nullptr, k.shown != nullptr);
    if (!k.shown) continue;
    const UiItem* t = p.text(k.shown);
    ASSERT_NE(t, nullptr);
    // The time ends 40 inside the box's right edge and sits at its middle height, (880 + 930) / 2
    // = 905.
    EXPECT_FLOAT_EQ(t->x0, 1824 - 40);
    EXPECT_FLOAT_EQ(t->y0, 905);
    EXPECT_EQ(t->mode, kFeRight);
  }
}

TEST_F(LicencePagesTest, TheResultsVerdictAndTest) {
  g_result_time = "1:02:003";
  struct Case {
    const char* title;
    bool pass;
    const char* shown;
    const char* test;  // the test's name under the title
    uint32_t band;
  };
  // The label is the part after the '/', or the whole title if there is none. Its letters pick the
  // class's band colour and its number the test's name: 9 keeps the label B-9 but takes the name
  // of test 8.
  const Case cases[] = {
      {"LICENSE/B-9", true, "B-9", "B-Class License final test", 0xffd65c1cu},  // past the last: the last
      {"B-0", false, "B-0", "Starting and stopping 1", 0xffd65c1cu},
      {"IA-3", true, "IA-3", "Grand Valley time trial", 0xff2824dcu},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    title(k.title);
    g_result_pass = k.pass;
    const Page p = build(ta_result_build);
    const UiItem* shown = p.text(k.shown);
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->x0, 96 + 290);
    EXPECT_FLOAT_EQ(shown->size, 70);
    const UiItem* test = p.text(k.test);
    ASSERT_NE(test, nullptr);
    EXPECT_FLOAT_EQ(test->y0, 844);
    EXPECT_NE(p.text(k.pass ? "PASS" : "FAIL"), nullptr);
    EXPECT_EQ(p.text(k.pass ? "FAIL" : "PASS"), nullptr);
    ASSERT_NE(p.text(k.pass ? "License test cleared" : "License test not cleared"), nullptr);
    // The verdict is centred on the panel between 1044 and 1824, at 1434, and then moved 18 right,
    // to 1452.
    EXPECT_FLOAT_EQ(p.text(k.pass ? "PASS" : "FAIL")->x0, (1044 + 1824) / 2.0f + 18);
    // The plate green when passed, red when not.
    EXPECT_EQ(p.of(UiItem::kQuad, k.pass ? 0xff6ebe28u : 0xff2420e2u).size(), 1u);
    bool band = false;
    for (const UiItem* r : p.of(UiItem::kGradientRect, k.band)) band |= r->y0 == 640 && r->y1 == 646;
    EXPECT_TRUE(band);
    EXPECT_NE(p.text("Continue"), nullptr);
  }
  // The game's own picture under it, stretched over the band.
  const Page p = build(ta_result_build);
  // The picture is an op of its own kind and not an item, so it is counted in ops. Its source runs
  // to 320 x 240 and is stretched to the canvas's far corner, whatever the shape of the two.
  int pictures = 0;
  for (const FeOp& o : p.ops)
    if (o.kind == FeOp::kPicture) {
      ++pictures;
      EXPECT_EQ(o.su1, 320);
      EXPECT_EQ(o.sv1, 240);
      EXPECT_EQ(o.x1, 1920);
      EXPECT_EQ(o.y1, 1080);
    }
  EXPECT_EQ(pictures, 1);
}

TEST_F(LicencePagesTest, TheVerdictsGlowPulsesWithTheFrame) {
  title("B-1");
  g_result_pass = true;
  // Alpha (0.5 sin(3 n / 60) + 0.5) 40 + 40: n 0 gives 60; n 31 (sin 1.55 = 0.99978) 79.
  for (auto [frame, alpha] : {std::pair{0ull, 60u}, std::pair{31ull, 79u}}) {
    // The clock and the canvas's frame are set to the same number, so the pulse has one answer
    // whichever of them it is worked out from.
    g_cpu.cycles = frame * kFrameCycles;
    Page p;
    FeCanvas c(p.ops, 1920, 1080);
    c.frame = frame;
    ta_result_build(c);
    // The glow is found by its far colour, the plate's green at alpha 0, since its near colour
    // holds the alpha under test. The flag keeps the test from passing when no glow is drawn at
    // all.
    bool found = false;
    for (const FeOp& o : p.ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kQuad && it.colour2 == 0x006ebe28u) {
          found = true;
          EXPECT_EQ(it.colour, alpha << 24 | 0x6ebe28u) << frame;
        }
    EXPECT_TRUE(found);
  }
}

// --- Prize

TEST_F(LicencePagesTest, ThePrizeEntersOverTheGamesCounter) {
  title("A-4");
  g_prize_award = 3;
  const uint32_t gold = 0x56d8ffu;  // the light shade 255, 216, 86
  // The entry's progress is e = 1 - (1 - timer / 30)^3, held at 1 from frame 30. At 15 it is
  // 0.875: halo 96 x 0.875 = 84, rays 29.75 cut to 29, lift 60 x 0.125 = 7.5. The texts fade in
  // over the 12 frames after 31, and the prompt starts at 90.
  struct Case {
    int timer;
    uint32_t halo, ray;  // alphas: 96 e, 34 e
    float size;          // 560 (0.72 + 0.28 e)
    float lift;          // 60 (1 - e)
    // 0 and -1 differ: at timer 31 the texts are already drawn, fully transparent, while at 30
    // they are absent.
    int text_alpha;      // -1 no texts
    bool prompt;
  };
  const Case cases[] = {
      {0, 0, 0, 403.2f, 60, -1, false},
      {15, 84, 29, 560 * (0.72f + 0.28f * 0.875f), 7.5f, -1, false},  // e = 1 - 0.5^3
      {30, 96, 34, 560, 0, -1, false},
      {31, 96, 34, 560, 0, 0, false},
      {37, 96, 34, 560, 0, 127, false},  // 255 x 6 / 12
      {43, 96, 34, 560, 0, 255, false},
      {89, 96, 34, 560, 0, 255, false},
      {90, 96, 34, 560, 0, 255, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.timer);
    g_prize_timer = k.timer;
    const Page p = build(ta_prize_build);
    const auto halo = p.of(UiItem::kDisc, k.halo << 24 | gold);
    ASSERT_EQ(halo.size(), 1u);
    EXPECT_FLOAT_EQ(halo[0]->size, 470);
    EXPECT_FLOAT_EQ(halo[0]->x0, 960);
    EXPECT_EQ(halo[0]->colour2, gold);
    // The halo and the 18 rays are drawn even at timer 0, with alpha 0, so the counts hold from
    // the first frame.
    EXPECT_EQ(p.of(UiItem::kQuad, k.ray << 24 | gold).size(), 18u);
    // The cup's shadow: radius 0.3 d at y + 0.425 d.
    bool cup = false;
    // The cup's size is read from its shadow, the disc that fades to colour 0 with the expected
    // radius. At timer 15 the size is 540.4, so the radius is 162.12.
    for (const UiItem& it : p.items)
      if (it.kind == UiItem::kDisc && it.colour2 == 0 && std::fabs(it.size - 0.3f * k.size) < 0.01f) {
        cup = true;
        EXPECT_NEAR(it.y0, 480 + k.lift + 0.425f * k.size, 0.01f);
        // Both steps cut to whole numbers, and the order matters: at timer 15, 255 x 0.875 gives
        // 223, and 223 x 80 / 255 gives 69, where 80 x 0.875 in one step would give 70.
        EXPECT_EQ(it.colour >> 24, uint32_t(int(255 * (1 - std::pow(1 - std::min(k.timer / 30.0, 1.0), 3))) * 80 / 255));
      }
    EXPECT_TRUE(cup);
    const UiItem* award = p.text("GOLD PRIZE");
    const UiItem* test = p.text("A-4   Handling multiple corners 1");
    // The award and the test's name come and go together. These two checks stop the test on a
    // mismatch, so the block below may use both pointers after testing one.
    ASSERT_EQ(award != nullptr, k.text_alpha >= 0);
    ASSERT_EQ(test != nullptr, k.text_alpha >= 0);
    if (award) {
      EXPECT_EQ(award->colour, uint32_t(k.text_alpha) << 24 | gold);
      // The award's text shades from the metal to a darker tone, each channel scaled and cut down:
      // 86 x 0.6 = 51, 216 x 0.7 = 151, 255 x 0.8 = 204.
      EXPECT_EQ(award->colour2, uint32_t(k.text_alpha) << 24 | 51u << 16 | 151u << 8 | 204u);  // 0.6 B, 0.7 G, 0.8 R
      EXPECT_FLOAT_EQ(award->y0, 840);
      EXPECT_EQ(test->colour, uint32_t(k.text_alpha) << 24 | 0xe8dcd6u);
      EXPECT_FLOAT_EQ(test->y0, 916);
    }
    EXPECT_EQ(p.text("Continue") != nullptr, k.prompt);
  }
}

TEST_F(LicencePagesTest, ThePrizesAwardAndMetal) {
  // Frame 60 is past the entry and the fade, so the halo has its full alpha 96 and the texts 255,
  // leaving the metal as the one thing that varies.
  g_prize_timer = 60;
  g_prize_text = "You won a prize";
  struct Case {
    int award;
    const char* line;
    uint32_t metal;
  };
  // The award is held between 0 and 3. With none, the line is the captured prize text in capitals;
  // with a medal, that text is not used.
  const Case cases[] = {
      {0, "YOU WON A PRIZE", 0x8c7c76u},  // grey: 118, 124, 140
      {1, "BRONZE PRIZE", 0x68a0f0u},
      {2, "SILVER PRIZE", 0xfcf6f2u},
      {5, "GOLD PRIZE", 0x56d8ffu},   // above gold: gold
      {-1, "YOU WON A PRIZE", 0x8c7c76u},  // below none: none
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.award);
    g_prize_award = k.award;
    title("LICENSE/B-2");
    const Page p = build(ta_prize_build);
    const UiItem* line = p.text(k.line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->colour, 0xff000000u | k.metal);
    EXPECT_EQ(p.of(UiItem::kDisc, 0x60000000u | k.metal).size(), 1u);  // the halo at alpha 96
  }
  // The header: the class's name, the test label at its right; a title
  // without '/' is the label whole.
  title("A-7");
  const Page p = build(ta_prize_build);
  EXPECT_NE(p.text("A-CLASS LICENSE"), nullptr);
  ASSERT_NE(p.text("A-7"), nullptr);
  EXPECT_EQ(p.text("A-7")->mode, kFeRight);
  EXPECT_NE(p.text("A-7   Advanced techniques"), nullptr);
}

TEST_F(LicencePagesTest, ThePrizesRaysTurnWithTheFrame) {
  title("B-1");
  g_prize_timer = 90;
  for (uint64_t frame : {0ull, 300ull}) {
    Page p;
    FeCanvas c(p.ops, 1920, 1080);
    // Only the canvas's frame changes here; the clock stays at 1000 frames. The angle must
    // therefore come from the canvas. No award is set, so the rays are grey.
    c.frame = frame;
    ta_prize_build(c);
    std::vector<const UiItem*> rays;
    for (const FeOp& o : p.ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kQuad && it.colour == (34u << 24 | 0x8c7c76u)) rays.push_back(&it);
    ASSERT_EQ(rays.size(), 18u);
    // Ray 0's side at a = 0.12 x frame / 60 from the centre (960, 480), 760 long.
    const double a = 0.12 * double(frame) / 60;
    EXPECT_NEAR(rays[0]->points[6], 960 + 760 * std::cos(a), 0.01);
    EXPECT_NEAR(rays[0]->points[7], 480 + 760 * std::sin(a), 0.01);
    EXPECT_NEAR(rays[0]->points[4], 960 + 760 * std::cos(a + kPi / 20), 0.01);
    EXPECT_EQ(rays[0]->points[0], 960);
  }
}

// --- Post-test page

TEST_F(LicencePagesTest, ThePostPagesCardsShareTheColumn) {
  sb(kLicenceClass, 0);
  sb(kLicenceTest, 0);
  struct Case {
    int items;
    float h;
  };
  // h = min(76, (900 - 426 - 12 (m - 1)) / m).
  for (const Case& k : {Case{1, 76}, Case{5, 76}, Case{6, (474 - 60) / 6.0f}, Case{8, 48.75f}}) {
    SCOPED_TRACE(k.items);
    g_post.items.assign(size_t(k.items), PostItem{12, 0, false, "Exit"});
    // With -1 no card is selected, so none is moved 18 to the right and the strips line up in one
    // column.
    g_post.cursor = -1;
    const Page p = build(ta_post_build);
    // Each card's strip: x + 10 .. x + 20 from y + 10 to y + h - 10.
    const auto strips = p.of(UiItem::kQuad, 0xff84746eu);
    ASSERT_EQ(strips.size(), size_t(k.items));
    for (int j = 0; j < k.items; ++j) {
      const float y = 426 + float(j) * (k.h + 12);
      EXPECT_NEAR(strips[size_t(j)]->points[1], y + 10, 1e-3);
      EXPECT_NEAR(strips[size_t(j)]->points[5], y + k.h - 10, 1e-3);
      EXPECT_NEAR(strips[size_t(j)]->points[6], 566 + 40 + 10, 1e-3);
    }
  }
}

TEST_F(LicencePagesTest, AnEmptyMenuDrawsPanelAndTiles) {
  sb(kLicenceClass, 1);
  sb(kLicenceTest, 2);
  sb(kLicenceWork + kLwTests, 5);
  for (int i = 0; i < 5; ++i) sb(kLicenceAwards + kAwardsA + uint32_t(i), uint8_t(i));  // 4: counts as none
  post_items({}, 0);
  const Page p = build(ta_post_build);
  EXPECT_NE(p.text("A-CLASS LICENSE"), nullptr);
  ASSERT_NE(p.text("A-3"), nullptr);
  EXPECT_FLOAT_EQ(p.text("A-3")->size, 76);  // the panel's code
  EXPECT_NE(p.text("Practical cornering 3"), nullptr);
  ASSERT_NE(p.text("SILVER"), nullptr);  // test 3's award
  EXPECT_EQ(p.text("SILVER")->colour, 0xffe4d6ceu);
  // Five tiles from 606 to 1824: w = (1218 - 56) / 5 = 232.4.
  const auto tiles = p.of(UiItem::kRoundRect, 0xd616100eu);
  ASSERT_EQ(tiles.size(), 5u);
  EXPECT_NEAR(tiles[4]->x0, 606 + 4 * 246.4f, 1e-3);
  EXPECT_NEAR(tiles[4]->x1, 1824, 1e-3);
  // The test just driven framed in orange, its label white, the others grey.
  const auto frames = p.of(UiItem::kRoundRect, 0xff1c70ffu);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NEAR(frames[0]->x0, 606 + 2 * 246.4f - 3, 1e-3);
  EXPECT_EQ(p.count("A-3"), 2);
  // Tile labels are told from the panel's code by their size 19 and their height 266; the panel
  // draws A-3 at size 76.
  for (const UiItem& it : p.items) {
    if (it.kind == UiItem::kText && it.size == 19 && it.y0 == 266) {
      EXPECT_EQ(it.colour, it.text == "A-3" ? kWhite : kGrey) << it.text;
    }
  }
  // Medals: none, bronze, silver, gold, none (the byte 4): two empty slots and the panel's silver.
  EXPECT_EQ(p.of(UiItem::kDisc, 0x2effffffu).size(), 2u);
  EXPECT_EQ(p.of(UiItem::kDisc, 0xffe4d6ceu).size(), 2u);
  EXPECT_TRUE(p.of(UiItem::kQuad, 0xff84746eu).empty());
  EXPECT_NE(p.text("OK"), nullptr);
  EXPECT_NE(p.text("Choose"), nullptr);
  EXPECT_EQ(p.text("First test"), nullptr);
}

TEST_F(LicencePagesTest, OutOfRangeBytesCountAsTheFirst) {
  struct Case {
    uint8_t cls, test, tiles;
    const char* code;
    int tile_count;
  };
  // Class counts from 0 to 2 and test from 0 to 7; anything above falls back to the first, not to
  // the nearest. The tile count is instead held between 1 and 8, so 0 gives one tile and 12 gives
  // eight.
  const Case cases[] = {{5, 9, 0, "B-1", 1}, {2, 7, 12, "IA-8", 8}, {3, 8, 8, "B-1", 8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    sb(kLicenceClass, k.cls);
    sb(kLicenceTest, k.test);
    sb(kLicenceWork + kLwTests, k.tiles);
    post_items({{12, 0, false, "Exit"}}, 0);
    const Page p = build(ta_post_build);
    ASSERT_NE(p.text(k.code), nullptr);
    EXPECT_EQ(p.of(UiItem::kRoundRect, 0xd616100eu).size(), size_t(k.tile_count));
  }
}

TEST_F(LicencePagesTest, ThePostCardsLabelsAndPictograms) {
  sb(kLicenceClass, 0);
  sb(kLicenceTest, 0);
  post_items({{12, 0, false, "Save Replay"}, {12, 0, false, "Replay ..."}, {12, 0, true, "Records"}, {12, 0, false, "Next"}},
             1);
  const Page p = build(ta_post_build);
  // Save Replay: the colour of Save on strip and disc, the memory card's white body.
  EXPECT_EQ(p.of(UiItem::kQuad, 0xffff6e28u).size(), 1u);
  ASSERT_EQ(p.of(UiItem::kDisc, 0xffff6e28u).size(), 1u);
  EXPECT_EQ(p.of(UiItem::kRoundRect, kWhite).size(), 1u);
  ASSERT_NE(p.text("SAVE REPLAY"), nullptr);
  // Labels are drawn in capitals, 124 from the card's left edge at 606; the selected card and its
  // label move 18 further right.
  EXPECT_FLOAT_EQ(p.text("SAVE REPLAY")->x0, 606 + 124);
  // Replay ... selected: REPLAY 18 right, "..." at R - 146 in the selected card's soft ink.
  const UiItem* replay = p.text("REPLAY");
  ASSERT_NE(replay, nullptr);
  EXPECT_FLOAT_EQ(replay->x0, 606 + 18 + 124);
  EXPECT_EQ(replay->colour, kInk);
  const UiItem* more = p.text("...");
  ASSERT_NE(more, nullptr);
  EXPECT_FLOAT_EQ(more->x0, 1920 - 146);
  EXPECT_EQ(more->colour, 0xff4c403cu);
  EXPECT_EQ(p.text("REPLAY ..."), nullptr);
  // The disabled Records: grey label, its disc at alpha 0x96.
  ASSERT_NE(p.text("RECORDS"), nullptr);
  EXPECT_EQ(p.text("RECORDS")->colour, kGrey);
  EXPECT_EQ(p.of(UiItem::kDisc, 0x9668b218u).size(), 1u);
  // Anything else: the dark disc and the chequered flag's eight dark squares.
  EXPECT_EQ(p.of(UiItem::kDisc, 0xff28201eu).size(), 1u);
  EXPECT_EQ(p.of(UiItem::kGradientRect, 0xff0f0b0au).size(), 8u);
  // The pictograms' radius: min(0.38 h, 27) with h 76.
  EXPECT_FLOAT_EQ(p.of(UiItem::kDisc, 0xff1e8cffu)[0]->size, 27);
  EXPECT_NE(p.text("OK"), nullptr);
}

TEST_F(LicencePagesTest, TheSessionItemsArrowsBlinkOnTheSelection) {
  sb(kLicenceClass, 1);
  sb(kLicenceTest, 0);
  // Unlike the class and test bytes, a chosen test out of range goes to the last one, hence A-8
  // below.
  sb(kLicenceWork + kLwChosen, 9);  // above 7: the last test
  struct Case {
    int cursor;
    uint8_t blink;
    bool arrows;
  };
  // The arrows need both the session item selected and the blink byte set. The item's own label
  // comes from its first member, 8, as its text is empty here.
  for (const Case& k : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}}) {
    SCOPED_TRACE(testing::Message() << k.cursor << " " << int(k.blink));
    sb(kBlink, k.blink);
    post_items({{8, 3, false, ""}, {12, 0, false, "Exit"}}, k.cursor);
    const Page p = build(ta_post_build);
    ASSERT_NE(p.text("TRY SESSION"), nullptr);
    EXPECT_FLOAT_EQ(p.text("TRY SESSION")->y0, 426 + 38 - 13);
    EXPECT_NE(p.text("From A-Class License final test"), nullptr);
    ASSERT_NE(p.text("A-8"), nullptr);
    EXPECT_FLOAT_EQ(p.text("A-8")->x0, 1920 - 216);
    EXPECT_EQ(p.of(UiItem::kQuad, 0xffd6ccc8u).size(), 1u);  // its strip
    const auto dark = p.of(UiItem::kQuad, kInk);
    EXPECT_EQ(dark.size(), k.arrows ? 2u : 0u);
    if (k.arrows) {  // frame 1000: wobble 4 sin(120)
      // The sine takes radians: 4 sin(120) is about 2.32. The arrows move apart by the same
      // amount, so they stay balanced about the label at 1704, midway between 1642 and 1766.
      const float wobble = 4 * std::sin(120.0f);
      EXPECT_NEAR(dark[0]->points[0], 1920 - 278 - wobble, 1e-2);
      EXPECT_NEAR(dark[0]->points[4], 1920 - 278 - wobble - 11, 1e-2);
      EXPECT_NEAR(dark[1]->points[0], 1920 - 154 + wobble, 1e-2);
      EXPECT_NEAR(dark[1]->points[2], 1920 - 154 + wobble + 11, 1e-2);
    }
    EXPECT_EQ(p.text("Start the session") != nullptr, k.cursor == 0);
    EXPECT_EQ(p.text("First test") != nullptr, k.cursor == 0);
  }
}

TEST_F(LicencePagesTest, ThePostPageScalesWithTheCanvas) {
  sb(kLicenceClass, 0);
  sb(kLicenceTest, 0);
  post_items({{12, 0, false, "Exit"}}, 0);
  const Page p = build(ta_post_build, 2560, 1440);
  const auto strips = p.of(UiItem::kQuad, 0xff84746eu);
  ASSERT_EQ(strips.size(), 1u);
  // 1440 / 1080 = 4 / 3 applies to positions and insets alike. The card is selected, so its
  // strip's left edge is (606 + 18 + 10) x 4 / 3 = 845.33.
  EXPECT_NEAR(strips[0]->points[1], (426 + 10) * 4 / 3.0f, 1e-3);
  EXPECT_NEAR(strips[0]->points[6], (566 + 40 + 18 + 10) * 4 / 3.0f, 1e-3);
}

// --- Records

TEST_F(LicencePagesTest, TheRecordsTimesAndMedals) {
  sb(kLicenceClass, 2);
  g_records_session = 4;
  // Times are in milliseconds and the minutes have no upper limit or hours: 83456 is 1 x 60000 +
  // 23456, and the largest 32-bit value is 71582 minutes and 47295 ms. A time of 0 beside a name
  // is still an entry.
  const uint32_t times[8] = {83456, 5007, 3600000, 59999, 60000, 1, 0, 4294967295u};
  const char* const shown[8] = {"1'23.456", "0'05.007", "60'00.000", "0'59.999",
                                "1'00.000", "0'00.001", "0'00.000", "71582'47.295"};
  for (int i = 0; i < 8; ++i) g_records[size_t(i)] = {"DRV" + std::to_string(i), times[i]};
  const Page p = build(ta_records_build);
  EXPECT_NE(p.text("IA-5"), nullptr);
  EXPECT_NE(p.text("Autumn Ring time trial"), nullptr);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const UiItem* t = p.text(shown[i]);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->y0, 236 + 84 * float(i) + 36);
    EXPECT_FLOAT_EQ(t->x0, 1920 - 146);
    const UiItem* rank = p.text(std::to_string(i + 1));
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->colour, kWhite);
    EXPECT_EQ(rank->colour2, kLight);
  }
  // The cards' strips: gold, silver, then bronze down to row 7 whatever the time.
  EXPECT_EQ(p.of(UiItem::kQuad, 0xff28c4ffu).size(), 1u);
  EXPECT_EQ(p.of(UiItem::kQuad, 0xffe4d6ceu).size(), 1u);
  EXPECT_EQ(p.of(UiItem::kQuad, 0xff4680d6u).size(), 6u);
  EXPECT_EQ(p.of(UiItem::kDisc, 0xff4680d6u).size(), 6u);  // the bronze medals' faces
  EXPECT_EQ(p.count("- NO ENTRY -"), 0);
  EXPECT_NE(p.text("Session"), nullptr);
  EXPECT_NE(p.text("Back"), nullptr);
}

TEST_F(LicencePagesTest, EmptyRecordsAndTheSessionsClamp) {
  sb(kLicenceClass, 0);
  struct Case {
    int32_t session;
    const char* code;
  };
  // The session is held between 0 and 7 and shown one higher. The largest int is among the cases
  // because adding 1 before limiting it would overflow.
  for (const Case& k : {Case{-1, "B-1"}, Case{9, "B-8"}, Case{0x7fffffff, "B-8"}, Case{2, "B-3"}}) {
    SCOPED_TRACE(k.session);
    g_records_session = k.session;
    const Page p = build(ta_records_build);
    ASSERT_NE(p.text(k.code), nullptr);
    EXPECT_FLOAT_EQ(p.text(k.code)->y0, 632);
    EXPECT_EQ(p.count("- NO ENTRY -"), 8);
    EXPECT_FLOAT_EQ(p.text("- NO ENTRY -")->x0, (606 + 1824) / 2.0f + 40);
    for (int i = 1; i <= 8; ++i) {
      const UiItem* rank = p.text(std::to_string(i));
      ASSERT_NE(rank, nullptr);
      EXPECT_EQ(rank->colour, kGrey);
    }
    // Eight dimmed cards, their strips faint white; no medal.
    EXPECT_EQ(p.of(UiItem::kQuad, 0xaa100c0au).size(), 8u);
    EXPECT_EQ(p.of(UiItem::kQuad, 0x28ffffffu).size(), 8u);
    EXPECT_TRUE(p.of(UiItem::kDisc, 0xff4680d6u).empty());
  }
}

// --- Bad captures

TEST_F(LicencePagesTest, BadCapturesDrawInsideThePage) {
  title("");
  g_result_time = std::string(40, ':');
  g_records_session = 0x7fffffff;
  g_prize_timer = 0x7fffffff;
  g_prize_award = -0x7fffffff;
  g_prize_text = std::string(40, 'W');
  // Sixteen session items with the last selected and the blink on, so that the arrows and the
  // second line are drawn on the shortest cards tested.
  g_post.items.assign(16, PostItem{8, 0, false, ""});
  g_post.cursor = 15;
  sb(kLicenceClass, 0xff);
  sb(kLicenceTest, 0xff);
  sb(kLicenceWork + kLwTests, 0xff);
  sb(kLicenceWork + kLwChosen, 0xff);
  sb(kBlink, 1);
  sb(kLicenceClassOffsets, 0xff);  // the award bytes at the record's end
  // With the award far below none, the prize page draws the 40 W's. At 0.6 of the size a character
  // they are 24 sizes wide, so the text must be kept below size 80 to fit in 1920.
  for (auto builder : {ta_result_build, ta_prize_build, ta_post_build, ta_records_build}) {
    const Page p = build(builder);
    EXPECT_TRUE(p.inside(1920, 1080));
  }
  // The 40 ':' read as an apostrophe and 39 full stops.
  const Page r = build(ta_result_build);
  EXPECT_NE(r.text("'" + std::string(39, '.')), nullptr);
  // The sixteen session cards share 474 units: (474 - 180) / 16 each.
  const Page p = build(ta_post_build);
  EXPECT_EQ(p.count("TRY SESSION"), 16);
  const auto strips = p.of(UiItem::kQuad, 0xffd6ccc8u);
  ASSERT_EQ(strips.size(), 16u);
  // Each card is 18.375 high and steps by 30.375, so the last one still ends at 900 and this
  // corner lies 10 above, at 890.
  EXPECT_NEAR(strips[15]->points[5], 426 + 15 * (294 / 16.0f + 12) + 294 / 16.0f - 10, 1e-3);
}

}  // namespace
