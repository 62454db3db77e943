// The loading card's animation (clock, fades, the gauge's needle, ticks and
// arc, tips), the texts its screens choose, and the loading-text hook's stamps.
#include <algorithm>
#include <cmath>

#include "frontend/fe_loading.h"
#include "frontend/fe_screen.h"
#include "game/hooks/loading.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/fe_kit.h"

namespace {

using namespace fe_kit;

constexpr double kPi = 3.14159265358979;

// The card's parts as the canvas recorded them, in drawing order.
struct Card {
  std::vector<FeOp> ops;
  std::vector<UiItem> items;  // every item of every layer
  const FeOp* image = nullptr;

  std::vector<const UiItem*> of(UiItem::Kind kind) const {
    std::vector<const UiItem*> r;
    for (const UiItem& it : items)
      if (it.kind == kind) r.push_back(&it);
    return r;
  }
  const UiItem* text(const std::string& s) const {
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText && it.text == s) return &it;
    return nullptr;
  }
  // The text centred on height y (title 758, subtitle 814, message 896 at scale 1), or "".
  std::string text_at(float y) const {
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText && std::fabs(it.y0 - y) < 1e-3f) return it.text;
    return "";
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> r;
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText) r.push_back(it.text);
    return r;
  }
  // Lines in drawing order: 41 ticks, the lit arc's segments, the needle.
  std::vector<const UiItem*> lines() const { return of(UiItem::kLine); }
  const UiItem& needle() const { return *lines().back(); }
};

// Gauge centre and radius at scale 1 on 1920 x 1080.
constexpr float kU = 1920 - 230, kV = 1080 - 250, kG = 120;

// The scale position of the needle, from the angle of its line's far end.
double needle_position(const Card& c) {
  const UiItem& n = c.needle();
  double th = std::atan2(double(n.y1) - kV, double(n.x1) - kU);
  while (th < 2.35 - 1e-6) th += 2 * kPi;
  return (th - 2.35) / 4.72;
}

class LoadingTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    fe_loading_reset();
    fe_screen_reset();
    custom_race_reset();
  }
  void TearDown() override {
    custom_race_reset();
    fe_screen_reset();
    CanvasTest::TearDown();
  }
  // Draws `build`'s card on a w x h canvas at frame `frame`.
  Card at(uint64_t frame, void (*build)(FeCanvas&) = game_loading, int w = 1920, int h = 1080) {
    g_cpu.cycles = frame * kFrameCycles;
    Card c;
    FeCanvas fc(c.ops, w, h);
    build(fc);
    for (const FeOp& o : c.ops) {
      for (const UiItem& it : o.items) c.items.push_back(it);
      if (o.kind == FeOp::kImage && !c.image) c.image = &o;
    }
    return c;
  }
  // Every frame from `from` to `to`, the last one's card.
  Card run(uint64_t from, uint64_t to, void (*build)(FeCanvas&) = game_loading) {
    Card c;
    for (uint64_t f = from; f <= to; ++f) c = at(f, build);
    return c;
  }
};

uint32_t alpha(uint32_t c) { return c >> 24; }

TEST_F(LoadingTest, FirstFrameFadesTheAnimatedPartsButNotTheGround) {
  const Card c = at(1000);
  // Texts, ticks, arc, needle, hub, dots and stripes at alpha 0.
  for (const UiItem* t : c.of(UiItem::kText)) EXPECT_EQ(alpha(t->colour), 0u) << t->text;
  for (const UiItem* l : c.lines()) EXPECT_EQ(alpha(l->colour), 0u);
  const std::vector<const UiItem*> discs = c.of(UiItem::kDisc);
  ASSERT_EQ(discs.size(), 5u);  // face, hub, three dots
  EXPECT_EQ(discs[0]->colour, 0xd20c0908u);
  EXPECT_EQ(discs[0]->colour2, 0xe6040202u);
  EXPECT_FLOAT_EQ(discs[0]->size, kG + 16);
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(alpha(discs[i]->colour), 0u) << i;
  // Ground and shading as given; the accent bar full, the stripes faded.
  const std::vector<const UiItem*> rects = c.of(UiItem::kGradientRect);
  ASSERT_EQ(rects.size(), 3u);
  expect_item(*rects[0], rect(0, 0, 1920, 1080, 0xff120c0au, 0xff050302u), "ground");
  expect_item(*rects[1], rect(0, 486, 1920, 1080, 0, 0xdc000000u), "lower shade");
  expect_item(*rects[2], rect(0, 0, 1920, 120, 0x8c000000u, 0), "upper shade");
  const std::vector<const UiItem*> quads = c.of(UiItem::kQuad);
  ASSERT_GT(quads.size(), 1u);
  const float C = 120, E = 780;
  expect_item(*quads[0], quad({C - 22, E - 46, C - 8, E - 46, C - 26, E + 130, C - 40, E + 130}, 0xff1c70ffu, 0xff0a40d6u, 0),
              "accent bar");
  for (size_t i = 1; i < quads.size(); ++i) EXPECT_EQ(alpha(quads[i]->colour), 0u) << "stripe " << i;
  ASSERT_NE(c.image, nullptr);
  EXPECT_EQ(c.image->name, "fe_loading");
  EXPECT_EQ(c.image->tint, 0xffffffffu);
  // From 0.4 s everything is at full strength.
  const Card later = run(1001, 1024);
  for (const UiItem* t : later.of(UiItem::kText))
    if (t->text != "TIP" && t->text.size() < 20) {
      EXPECT_EQ(alpha(t->colour), 255u) << t->text;
    }
  EXPECT_EQ(alpha(later.needle().colour), 255u);
}

TEST_F(LoadingTest, OneClockRunsOnFromTheHoldToTheGameLoading) {
  g_hold = 1;
  run(500, 568, hold_screen);
  const Card c = at(569, game_loading);
  // 69 frames in: second gear, the texts at full alpha.
  ASSERT_NE(c.text("2"), nullptr);
  EXPECT_EQ(alpha(c.text("Get ready")->colour), 255u);
}

TEST_F(LoadingTest, StartsAgainAfterThirtyOneFramesUnseen) {
  run(500, 600);
  // A gap of 30 frames carries on: 131 frames in, second gear.
  const Card on = at(630);
  ASSERT_NE(on.text("2"), nullptr);
  // A gap of 31 starts again: first gear, needle at 0.12, faded out.
  const Card again = at(661);
  ASSERT_NE(again.text("1"), nullptr);
  EXPECT_NEAR(needle_position(again), 0.12, 1e-4);
  EXPECT_EQ(alpha(again.text("1")->colour), 0u);
  // So does a frame number going backwards.
  run(662, 700);
  const Card back = at(100);
  EXPECT_NEAR(needle_position(back), 0.12, 1e-4);
}

TEST_F(LoadingTest, TheNeedleClimbsEachGearAndFallsBackAsTheNextComesIn) {
  // Frames from a start at 0; each gear lasts 1.15 s = 69 frames.
  struct Case {
    uint64_t frame;
    const char* gear;
    double lo, hi;
  } cases[] = {
      {0, "1", 0.1199, 0.1201},    // first gear starts at 0.12
      {57, "1", 0.98, 1.0},        // p = 0.826: just past the top (1.0 at p = 0.82)
      {68, "1", 0.42, 0.5},        // falling back at the gear's end
      {70, "2", 0.42, 0.45},       // the next gear starts from 0.42
      {126, "2", 0.98, 1.0},       // p = 0.826 of the second gear
      {413, "6", 0.42, 0.5},       // the end of sixth gear
      {415, "1", 0.12, 0.16},      // first gear again: from 0.12, not 0.42
  };
  uint64_t f = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.frame);
    Card c;
    for (; f <= k.frame; ++f) c = at(f);
    EXPECT_NE(c.text(k.gear), nullptr);
    const double d = needle_position(c);
    EXPECT_GE(d, k.lo);
    EXPECT_LE(d, k.hi);
  }
  // The top of the scale is reached at p = 0.82: the model's value there.
  fe_loading_reset();
  Card c;
  for (f = 0; f <= 57; ++f) c = at(f);
  const double p = 57 / 60.0 / 1.15;
  EXPECT_NEAR(needle_position(c), 1 - 0.58 * (p - 0.82) / 0.18, 1e-4);
}

TEST_F(LoadingTest, TicksAboveEightTenthsAreRedAndSoIsTheArcBeyond) {
  for (uint64_t frame : {0u, 30u, 57u, 100u}) {
    SCOPED_TRACE(frame);
    fe_loading_reset();
    Card c;
    for (uint64_t f = 0; f <= frame; ++f) c = at(f);
    const std::vector<const UiItem*> lines = c.lines();
    ASSERT_GE(lines.size(), 42u);
    const double d = needle_position(c);
    for (int i = 0; i <= 40; ++i) {
      const uint32_t rgb = lines[size_t(i)]->colour & 0xffffff;
      const double z = i / 40.0;
      EXPECT_EQ(rgb, z > 0.8 ? 0x1e28e6u : d >= z ? 0xffffffu : 0x8c7e78u) << i;
      EXPECT_FLOAT_EQ(lines[size_t(i)]->size, i % 5 == 0 ? 4.0f : 2.2f) << i;
    }
    // The arc's segments: one a sixtieth while it starts at or below d.
    const size_t arc = lines.size() - 42;
    EXPECT_EQ(arc, std::min<size_t>(60, size_t(std::floor(d * 60)) + 1));
    for (size_t j = 1; j <= arc; ++j)
      EXPECT_EQ(lines[40 + j]->colour & 0xffffff, (j - 1) / 60.0 > 0.8 ? 0x283cffu : 0x1c70ffu) << j;
  }
}

TEST_F(LoadingTest, TheMessageLineIsLeftOutWhenEmpty) {
  g_hold = 1;
  const Card full = at(300, hold_screen);
  const UiItem* m = full.text("Opening the garage doors");
  ASSERT_NE(m, nullptr);
  expect_item(*m, text("Opening the garage doors", 120, 896, 26, 0x00e8dcd6u, 0x00e8dcd6u, kFeLeft), "message");
  g_hold = 0;
  const Card plain = at(301, hold_screen);
  // Title, subtitle, tip label, tip, gear, LOADING: the tip and gauge as before.
  EXPECT_EQ(plain.texts().size(), 6u);
  EXPECT_EQ(full.texts().size(), 7u);
  EXPECT_EQ(plain.text_at(758), "SIMULATION MODE");
  EXPECT_EQ(plain.text_at(814), "Main Menu");
  EXPECT_EQ(plain.text_at(896), "");
  EXPECT_NE(plain.text("TIP"), nullptr);
  EXPECT_NE(plain.text("LOADING"), nullptr);
  EXPECT_EQ(plain.of(UiItem::kDisc).size(), 5u);
}

TEST_F(LoadingTest, ScreensChooseTheirTexts) {
  struct Case {
    int hold;
    const char *title, *subtitle, *message;
  } holds[] = {
      {1, "TORVI ANCALA", "Simulation Mode", "Opening the garage doors"},
      {2, "SIMULATION MODE", "Main Menu", nullptr},
      {0, "SIMULATION MODE", "Main Menu", nullptr},
  };
  uint64_t f = 100;
  for (const Case& k : holds) {
    SCOPED_TRACE(k.hold);
    g_hold = k.hold;
    const Card c = at(f += 100, hold_screen);
    EXPECT_EQ(c.text_at(758), k.title);
    EXPECT_EQ(c.text_at(814), k.subtitle);
    EXPECT_EQ(c.text_at(896), k.message ? k.message : "");
  }
  g_hold = 0;
  Card c = at(f += 100);
  EXPECT_EQ(c.text_at(758), "TORVI ANCALA");
  EXPECT_EQ(c.text_at(814), "Get ready");
  EXPECT_EQ(c.text_at(896), "");
  custom_race_kit(Phase::Racing, 12, 3, "Racer");  // Trial Mountain Circuit
  c = at(f += 100);
  const UiItem* title = c.text("CUSTOM RACE");
  ASSERT_NE(title, nullptr);
  expect_item(*title, text("CUSTOM RACE", 120, 758, 24, 0x001c70ffu, 0x005096ffu, kFeLeft), "title");
  const UiItem* sub = c.text("Trial Mountain Circuit");
  ASSERT_NE(sub, nullptr);
  expect_item(*sub, text("Trial Mountain Circuit", 116, 814, 64, 0x00ffffffu, 0x00e6d6ceu, kFeLeft, 0, 4), "subtitle");
  EXPECT_EQ(c.text_at(896), "Racer   /   3 laps");
}

TEST_F(LoadingTest, TitleCaseFollowsTheByteRules) {
  const struct {
    const char *in, *out;
  } cases[] = {
      {"HIGH RIDGE (EAST)-LOOP", "High Ridge (East)-Loop"},
      {"CAT'S EYE 2ND LAP", "Cat's Eye 2nd Lap"},  // an apostrophe or a digit starts no capital
      {"", ""},
      {"a.b,c/d", "A.b,c/d"},                    // other punctuation clears the flag
      {"x  y--z((w", "X  Y--Z((W"},
      {"\xe9T\xc9", "\xe9t\xc9"},                // bytes above 127 are no letters, and start no capital
  };
  for (const auto& k : cases) EXPECT_EQ(fe_title_case(k.in), k.out) << k.in;
}

TEST_F(LoadingTest, TipsChangeEverySevenSecondsFromAStartChosenByTheFrame) {
  // A start at frame 703 (703 mod 7 = 3) shows tip 3 first, then tip 4 after 420 frames.
  const Card first = run(703, 703 + 60);
  EXPECT_NE(first.text("A late apex sets up the next straight; an early one runs you wide."), nullptr);
  EXPECT_EQ(alpha(first.text("TIP")->colour), 255u);
  const Card next = run(703 + 61, 703 + 420);
  EXPECT_NE(next.text("Race cars only meet race cars in Custom Race. Their wheels are made for racing too."),
            nullptr);
  EXPECT_EQ(alpha(next.text("TIP")->colour), 0u);  // m = 0: faded out at the change
  // Half a second before a change the tip is fading: v = 2 x 0.25.
  const Card fading = run(703 + 421, 703 + 825);
  EXPECT_EQ(alpha(fading.text("TIP")->colour), 127u);
}

TEST_F(LoadingTest, ThePictureCoversTheMarginsOfATallerOutput) {
  const struct {
    int w, h;
    float x0, y0, x1, y1;
  } cases[] = {
      {1920, 1440, -320, -180, 2240, 1260},  // 4:3: the sides cropped, the margins covered
      {1920, 1080, 0, 0, 1920, 1080},
      {2560, 1080, 0, -180, 2560, 1260},     // 21:9: the full width, top and bottom cropped
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.w * 10000 + k.h);
    fe_loading_reset();
    const Card c = at(0, game_loading, k.w, k.h);
    ASSERT_NE(c.image, nullptr);
    EXPECT_FLOAT_EQ(c.image->x0, k.x0);
    EXPECT_FLOAT_EQ(c.image->y0, k.y0);
    EXPECT_FLOAT_EQ(c.image->x1, k.x1);
    EXPECT_FLOAT_EQ(c.image->y1, k.y1);
    // At t = 0 the source is 1 / 1.06 wide, centred at (0.5, 0.512).
    const float u = 1 / 1.06f;
    EXPECT_NEAR(c.image->su0, 0.5f - u / 2, 1e-5f);
    EXPECT_NEAR(c.image->su1, 0.5f + u / 2, 1e-5f);
    EXPECT_NEAR(c.image->sv0, 0.512f - u / 2, 1e-5f);
  }
}

// The loading text's hook: the stamps, then the body with untouched registers.
CPU g_seen;
void body(CPU* cpu) {
  g_seen = *cpu;
  cpu->v0() = 0x1234;
}

TEST_F(LoadingTest, TheLoadingTextHookStampsTheFrameAndRunsTheBody) {
  CPU cpu{};
  cpu.cycles = 77 * kFrameCycles + 5;
  cpu.a0() = 0xabcd;
  g_load_vblank = -1, g_load_hold = false;
  hook_loading_text(&cpu, body);
  EXPECT_EQ(g_load_vblank, 77);
  EXPECT_TRUE(g_load_hold);
  EXPECT_EQ(g_seen.a0(), 0xabcdu);
  EXPECT_EQ(g_seen.cycles, 77 * kFrameCycles + 5);
  EXPECT_EQ(cpu.v0(), 0x1234u);  // the body's result is the hook's
}

}  // namespace
