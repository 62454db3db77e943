// The frame build: builders by screen, the keep and fade lists, and the gate
// over game screens without a redraw. A career page is a real one the dealer
// pages draw; guest records are synthetic.
#include <gtest/gtest.h>

#include <string>

#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/pad_filters.h"
#include "game/common/menus/menu_work.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using namespace fe_kit;

// The names of the named operations of a list, in order.
std::string named(const std::vector<FeOp>& ops) {
  std::string s;
  for (const FeOp& o : ops)
    if (!o.name.empty()) s += (s.empty() ? "" : ",") + o.name;
  return s;
}

const UiItem* find_text(const std::vector<FeOp>& ops, const std::string& prefix) {
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kText && it.text.rfind(prefix, 0) == 0) return &it;
  return nullptr;
}

class BuildTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    config_reset_for_tests();
    forget_screens();
  }
  void TearDown() override {
    forget_screens();
    config_reset_for_tests();
  }
  // Builds the screen of this frame at 1920 x 1080.
  bool build(std::vector<FeOp>& ops) {
    ops.clear();
    return fe_build(ops, 1920, 1080);
  }
  // The front end draws a screen (the custom race panel) while `exe` is resident.
  void drawn_in(const char* exe, const uint8_t* sig) {
    next_frame();
    make_resident(exe, sig);
    g_phase = Phase::PanelOpen;
    std::vector<FeOp> ops;
    if (sig && !g_cfg.preservation) {
      EXPECT_TRUE(build(ops)) << exe;
    }
    g_phase = Phase::Idle;
    next_frame();
  }
  bool gate(std::vector<FeOp>& ops, bool drew = true) {
    ops.clear();
    return fe_gate_build(ops, 1920, 1080, drew);
  }
};

TEST_F(BuildTest, NoScreenBuildsNothing) {
  next_frame();
  std::vector<FeOp> ops;
  EXPECT_FALSE(build(ops));
  EXPECT_TRUE(ops.empty());
}

TEST_F(BuildTest, TheKeepCopiesLayersAndPicturesOfTheLastCareerPage) {
  std::vector<FeOp> ops;
  // Nothing kept yet: the keep has nothing to show.
  show_screen(12);
  sw(kPageId, kGamePage);
  next_frame();
  ASSERT_EQ(fe_screen(), 25);
  EXPECT_FALSE(build(ops));
  forget_screens();
  career_page("OTHERS1");
  show_screen(12);
  ASSERT_TRUE(build(ops));
  const std::vector<FeOp> page = ops;
  // Among its layers and images the part page shows the game's own picture.
  std::vector<FeOp> kept;
  bool picture = false;
  for (const FeOp& o : page) {
    picture = picture || o.kind == FeOp::kPicture;
    if (o.kind == FeOp::kItems || o.kind == FeOp::kImage) kept.push_back(o);
  }
  ASSERT_TRUE(picture);
  ASSERT_LT(kept.size(), page.size());
  sw(kPageId, kGamePage);
  ta_page_test::plant_script({});  // and no page script of the career pages
  next_frame();
  ASSERT_EQ(fe_screen(), 25);
  ASSERT_TRUE(build(ops));
  ASSERT_EQ(ops.size(), kept.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    EXPECT_EQ(ops[i].kind, kept[i].kind) << i;
    EXPECT_EQ(ops[i].name, kept[i].name) << i;
    EXPECT_EQ(ops[i].items.size(), kept[i].items.size()) << i;
  }
}

TEST_F(BuildTest, TheFadeVeilsTheKeptMenu) {
  struct Case {
    int t;
    uint32_t alpha;
  } cases[] = {{0, 0}, {1, 12}, {10, 127}, {19, 242}, {20, 255}, {179, 255}};
  for (const Case& c : cases) {
    forget_screens();
    show_screen(1);
    std::vector<FeOp> ops;
    ASSERT_TRUE(build(ops));  // the arcade menu is kept
    sb(kTestMenuWork + kMenuTop, 0);
    next_frame();
    ASSERT_EQ(fe_screen(), 26);  // the fade's frame 0
    g_cpu.cycles += uint64_t(c.t) * kFrameCycles;
    ASSERT_EQ(fe_screen(), 26);
    ASSERT_EQ(g_fade_t, c.t);
    ASSERT_TRUE(build(ops));
    ASSERT_FALSE(ops.empty());
    const UiItem* veil = nullptr;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items) veil = &it;
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->colour, c.alpha << 24) << c.t;
    EXPECT_EQ(veil->colour2, c.alpha << 24) << c.t;
    EXPECT_EQ(veil->x0, -4.0f * 1920);
    EXPECT_EQ(veil->y0, -1080.0f);
    EXPECT_EQ(veil->x1, 5.0f * 1920);
    EXPECT_EQ(veil->y1, 2.0f * 1080);
  }
}

TEST_F(BuildTest, TheGateAndCircleAsBackHoldOnEveryScreenOfOurs) {
  // A taos screen without a redraw before any of taos's screens was drawn:
  // the gate hides the game's picture all the same.
  std::vector<FeOp> ops;
  forget_screens();
  show_screen(1);
  plant_top(0x8004ddfc);
  next_frame();
  ASSERT_EQ(fe_screen(), 0);
  EXPECT_TRUE(fe_gate_hides_game(false, false));
  EXPECT_FALSE(fe_circle_is_back());
  // Each screen drawn: the list, the gate and the remap.
  for (int id : {1, 2, 3, 4, 5, 11}) {
    forget_screens();
    show_screen(id);
    ASSERT_TRUE(build(ops)) << id;
    EXPECT_FALSE(ops.empty()) << id;
    EXPECT_TRUE(fe_gate_hides_game(false, false)) << id;
    EXPECT_TRUE(fe_circle_is_back()) << id;
  }
  // The fade with no menu kept, and the frame after it: the remap on the
  // next screen is there at once.
  forget_screens();
  no_redraw_to_show();
  EXPECT_TRUE(build(ops));
  EXPECT_TRUE(fe_gate_hides_game(false, false));
  show_screen(4);
  EXPECT_TRUE(fe_circle_is_back());
  EXPECT_TRUE(build(ops));
}

TEST_F(BuildTest, TheFadeWithoutAKeptMenuFadesTheFrameToBlack) {
  show_screen(1);  // never built: nothing kept
  std::vector<FeOp> ops;
  sb(kTestMenuWork + kMenuTop, 0);
  next_frame();
  ASSERT_EQ(fe_screen(), 26);  // the fade's frame 0
  g_cpu.cycles += 10 * kFrameCycles;
  ASSERT_EQ(fe_screen(), 26);
  ASSERT_EQ(g_fade_t, 10);
  ASSERT_TRUE(build(ops));
  // Only the veil, half way to black (255 x 10 / 20 = 127).
  size_t rects = 0;
  for (const FeOp& op : ops)
    for (const UiItem& it : op.items) {
      ++rects;
      EXPECT_EQ(it.kind, UiItem::kGradientRect);
      EXPECT_EQ(it.colour, 127u << 24);
      EXPECT_EQ(it.colour2, 127u << 24);
    }
  EXPECT_EQ(rects, 1u);
}

TEST_F(BuildTest, TheGateRepeatsThenShowsTheLoadingCardThenTheNotRedrawnCard) {
  // The car screen: its list holds the game's picture beside layers and pictures.
  show_screen(4);
  std::vector<FeOp> ops;
  ASSERT_TRUE(build(ops));
  std::string repeated;
  int pictures = 0;
  for (const FeOp& o : ops) {
    pictures += o.kind == FeOp::kPicture;
    if (o.kind <= FeOp::kImage && !o.name.empty()) repeated += (repeated.empty() ? "" : ",") + o.name;
  }
  ASSERT_EQ(pictures, 1);
  ASSERT_EQ(repeated, "fe_garage,logo_nissan");
  // The next frame taos runs a screen without a redraw.
  plant_top(0x8004ddfc);
  next_frame();
  ASSERT_EQ(fe_screen(), 0);
  ASSERT_TRUE(fe_gate_hides_game(false, false));
  const uint64_t start = g_cpu.cycles;
  for (int t = 0; t <= 250; ++t) {
    g_cpu.cycles = start + uint64_t(t) * kFrameCycles;
    ASSERT_TRUE(gate(ops)) << t;
    const UiItem* card = find_text(ops, "This screen hasn't been redrawn yet");
    if (t < 45) {
      ASSERT_EQ(named(ops), repeated) << t;  // no game content repeated
      for (const FeOp& o : ops) ASSERT_NE(o.kind, FeOp::kPicture) << t;
      continue;
    }
    // The loading card: its items and its one picture.
    EXPECT_EQ(named(ops), "fe_loading") << t;
    EXPECT_NE(find_text(ops, "Get ready"), nullptr) << t;
    for (const FeOp& o : ops) EXPECT_TRUE(o.kind == FeOp::kItems || o.kind == FeOp::kImage);
    if (t < 180) {
      ASSERT_EQ(card, nullptr) << t;
      continue;
    }
    ASSERT_NE(card, nullptr) << t;
    const uint32_t a = t >= 200 ? 255 : uint32_t(255 * t - 45900) / 20;
    EXPECT_EQ(card->colour >> 24, a) << t;
    if (t == 200) {
      const UiItem* note = find_text(ops, "The game is running");
      ASSERT_NE(note, nullptr);
      EXPECT_EQ(note->text, "The game is running behind it (taos 8004DDFC). Back / Triangle usually leaves it.");
    }
  }
}

TEST_F(BuildTest, AQuietGameRestartsTheGateWithoutDrawing) {
  make_resident("taos", taos_sig);
  next_frame();
  std::vector<FeOp> ops;
  EXPECT_FALSE(gate(ops, false));  // nothing ever drawn
  EXPECT_TRUE(gate(ops, true));
  for (int t = 1; t <= 8; ++t) {
    next_frame();
    EXPECT_TRUE(gate(ops, false)) << t;
  }
  next_frame();
  EXPECT_FALSE(gate(ops, false));  // 9 frames without drawing
}

TEST_F(BuildTest, TheCustomRacePanelIsNeverRepeated) {
  g_phase = Phase::PanelOpen;
  next_frame();
  ASSERT_EQ(fe_screen(), 6);
  std::vector<FeOp> ops;
  ASSERT_TRUE(build(ops));
  EXPECT_EQ(named(ops).rfind("fe_menu", 0), 0u);  // the difficulty page's backdrop
  g_phase = Phase::Idle;
  make_resident("taos", taos_sig);
  next_frame();
  ASSERT_TRUE(gate(ops));
  EXPECT_EQ(named(ops), "fe_loading");  // the loading card, not the panel
}

TEST_F(BuildTest, WhenTheGateHidesTheGame) {
  struct Case {
    const char* exe;
    const uint8_t* sig;
    int preservation;
    bool deep, scene, hides;
  } cases[] = {
      {"taos", taos_sig, 0, false, true, true},      {"tamenu", tamenu_sig, 0, false, false, true},
      {"tamain", tamain_sig, 0, false, false, true}, {"tamain", tamain_sig, 0, false, true, false},
      {"taos", taos_sig, 0, true, false, false},     {"taos", taos_sig, 1, false, false, false},
      {"taos", taos_sig, 2, false, false, false},    {"", nullptr, 0, false, false, false},
  };
  for (const Case& c : cases) {
    config_reset_for_tests();
    forget_screens();
    if (c.preservation) config_original_game(c.preservation);
    make_resident(c.exe, c.sig);
    // Whether or not a screen of the executable was drawn yet.
    EXPECT_EQ(fe_gate_hides_game(c.deep, c.scene), c.hides) << c.exe << " " << c.preservation;
    drawn_in(c.exe, c.sig);
    EXPECT_EQ(fe_gate_hides_game(c.deep, c.scene), c.hides) << c.exe << " " << c.preservation;
  }
  config_reset_for_tests();
  forget_screens();
  drawn_in("taos", taos_sig);
  config_set_mem("video.menu_art", "0");
  EXPECT_FALSE(fe_gate_hides_game(false, false));
}

}  // namespace
