// A front-end screen built on the canvas, drawn by the renderer's operation
// drawer on the recording device with the headless font, rasterised as the
// overlay program draws, and compared with the picture the widgets' rules give.
#include "frontend/fe_build.h"
#include "settings/config.h"
#include "render/fe_draw_state.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_gate_picture.h"
#include "tests/render/fe_loading_picture.h"
#include "tests/render/fe_title_picture.h"
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

namespace {

class FePictureTest : public FePictureFixture {
 protected:
  void SetUp() override {
    FePictureFixture::SetUp();
    guest_reset();
  }
  void TearDown() override {
    fe_kit::forget_screens();
    FePictureFixture::TearDown();
  }
};

// The same arithmetic as the models' up to the order of their sums: one step of rounding.
TEST_F(FePictureTest, ScreenDrawsAsItsWidgetsSay) { fe_picture_check(draw(fe_picture_ops()), 1, "fe_canvas"); }

TEST_F(FePictureTest, TheNotRedrawnCardDrawsAsItsRulesSay) {
  fe_gate_card_check(draw(fe_gate_card_ops()), 1, "fe_gate_card");
}

TEST_F(FePictureTest, TheLoadingCardDrawsAsItsRulesSay) {
  fe_loading_card_check(draw(fe_loading_card_ops()), 1, "fe_loading_card");
}

TEST_F(FePictureTest, TheTitleScreenDrawsAsItsRulesSay) {
  fe_title_picture_check(draw(fe_title_picture_ops()), 1, "fe_title");
  fe_title_picture_forget();
}

TEST_F(FePictureTest, TheFadeVeilsTheKeptMenuAsItsRulesSay) {
  // The frame build's fade 10 frames after the arcade menu's stack emptied,
  // over the list kept last: a career page's (a tuning shop's hub).
  fe_kit::career_page();
  fe_kit::show_screen(12);
  std::vector<FeOp> kept;
  ASSERT_TRUE(fe_build(kept, kFePictureW, kFePictureH));  // the page is kept
  fe_kit::make_resident("taos", taos_sig);
  fe_kit::plant_top(0x8004e3f4);
  sb(kArcadeMode, 0);
  fe_kit::next_frame();
  ASSERT_EQ(fe_screen(), 1);
  sb(fe_kit::kTestMenuWork + kMenuTop, 0);
  fe_kit::next_frame();
  ASSERT_EQ(fe_screen(), 26);
  g_cpu.cycles += 10 * kFrameCycles;
  ASSERT_EQ(fe_screen(), 26);
  std::vector<FeOp> ops;
  ASSERT_TRUE(fe_build(ops, kFePictureW, kFePictureH));
  // The kept page's layers and pictures, then the layer of the veil the
  // Direct3D 11 device's test draws over the widgets' picture.
  std::vector<FeOp> want;
  for (const FeOp& o : kept)
    if (o.kind == FeOp::kItems || o.kind == FeOp::kImage) want.push_back(o);
  const std::vector<FeOp> rule = fe_fade_rule_ops();
  want.insert(want.end(), rule.end() - 3, rule.end());
  ASSERT_EQ(ops.size(), want.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    ASSERT_EQ(ops[i].kind, want[i].kind) << i;
    ASSERT_EQ(ops[i].name, want[i].name) << i;
    ASSERT_EQ(ops[i].items.size(), want[i].items.size()) << i;
    for (size_t k = 0; k < ops[i].items.size(); ++k) {
      const UiItem &a = ops[i].items[k], &b = want[i].items[k];
      EXPECT_TRUE(a.kind == b.kind && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
                  a.colour == b.colour && a.colour2 == b.colour2 && a.text == b.text)
          << i << "." << k;
    }
  }
  // The veil over the widgets' picture, as the rule says.
  fe_fade_check(draw(rule), 1, "fe_fade");
}

}  // namespace
