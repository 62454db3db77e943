// Placement in the letterbox band: a 1920 x 1440 window has a 1080-high band
// with t = 180 above and below it; the window's bottom is at H + 2t = 1440.
#include "frontend/fe_band.h"
#include "tests/frontend/fe_kit.h"

namespace {

using namespace fe_kit;

class BandTest : public CanvasTest {};

TEST_F(BandTest, NoMarginLeavesTheListUntouched) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1080}}) {
    ops.clear();
    FeCanvas fc(ops, w, h);
    fc.rect(0, 0, float(w), 1080, 1, 2);
    fc.quad(0, 0, 10, 0, 10, 1080, 0, 1080, 1, 1, 0);
    fc.text("t", 0, 0, 10, 1, 1, kFeLeft, 0);
    fc.image("fe_menu", 0, 0, 1920, 1080);
    const std::vector<FeOp> before = ops;
    EXPECT_EQ(fe_place_band(fc), 0.0f);
    ASSERT_EQ(ops.size(), before.size());
    for (size_t i = 0; i < ops.size(); ++i) {
      expect_items(ops[i].items, before[i].items, "op " + std::to_string(i));
      EXPECT_EQ(ops[i].y0, before[i].y0);
      EXPECT_EQ(ops[i].y1, before[i].y1);
    }
  }
}

TEST_F(BandTest, EdgeShapesReachTheWindowAndTheRestMoves) {
  FeCanvas fc(ops, 1920, 1440);
  fc.rect(0, 0, 1920, 1080, 1, 2);          // the backdrop: the whole window afterwards
  fc.rect(0, 0.5f, 100, 1079.5f, 1, 2);     // within half a pixel of the edges counts as on them
  fc.rect(0, 0.6f, 100, 1079.4f, 1, 2);     // further in it only moves
  fc.quad(0, 0, 300, 0, 200, 1080, 0, 1080, 1, 1, 0);  // the arcade screens' left wedge
  fc.quad(0, 0.6f, 300, 0, 200, 500, 0, 1080, 1, 1, 0);
  fc.disc(50, 0, 10, 1, 1);                  // other kinds move without stretching
  fc.line(0, 0, 10, 1080, 2, 1);
  UiItem stroke;
  stroke.kind = UiItem::kStroke;
  stroke.points = {0, 0, 10, 1080};
  fc.shape(stroke);
  fc.text("top", 100, 0, 20, 1, 1, kFeLeft, 1);
  EXPECT_EQ(fe_place_band(fc), 180.0f);
  const std::vector<UiItem>& s = slot(0, 0);
  ASSERT_EQ(s.size(), 8u);
  EXPECT_FLOAT_EQ(s[0].y0, 0);
  EXPECT_FLOAT_EQ(s[0].y1, 1440);
  EXPECT_FLOAT_EQ(s[1].y0, 0);
  EXPECT_FLOAT_EQ(s[1].y1, 1440);
  EXPECT_FLOAT_EQ(s[2].y0, 180.6f);
  EXPECT_FLOAT_EQ(s[2].y1, 1259.4f);
  EXPECT_EQ(s[3].points, (std::vector<float>{0, 0, 300, 0, 200, 1440, 0, 1440}));
  const std::vector<float> moved = {0, 180.6f, 300, 0, 200, 680, 0, 1440};
  ASSERT_EQ(s[4].points.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(s[4].points[i], moved[i]) << i;
  EXPECT_FLOAT_EQ(s[5].y0, 180);
  EXPECT_FLOAT_EQ(s[6].y0, 180);
  EXPECT_FLOAT_EQ(s[6].y1, 1260);
  EXPECT_EQ(s[7].points, (std::vector<float>{0, 180, 10, 1260}));
  // A text at the band's top is drawn t lower.
  EXPECT_FLOAT_EQ(slot(0, 2)[0].y0, 180);
  EXPECT_FLOAT_EQ(slot(0, 2)[0].x0, 100);
}

TEST_F(BandTest, PicturesMoveWithoutStretching) {
  FeCanvas fc(ops, 1920, 1440);
  fc.image("fe_menu", 0, 0, 1920, 1080, 0xFFFFFFFFu, 0, 0, 1, 1);
  fc.game(0, 0, 320, 240, 480, 0, 1440, 1080);
  fc.video("clip", 100, 200, 300, 400);
  fc.sprite(0, 0, 320, 240, 0, 0.2f, 640, 1080);
  fc.rect(0, 0, 1920, 1080, 1, 1);  // in the layer after the sprites
  fe_place_band(fc);
  const float want[4][2] = {{180, 1260}, {180, 1260}, {380, 580}, {180.2f, 1260}};
  for (int k = 0; k < 4; ++k) {
    const FeOp& o = ops[size_t(3 + 4 * k)];
    EXPECT_NE(o.kind, FeOp::kItems);
    EXPECT_FLOAT_EQ(o.y0, want[k][0]) << k;
    EXPECT_FLOAT_EQ(o.y1, want[k][1]) << k;
  }
  EXPECT_FLOAT_EQ(ops[3 + 4].sv1, 240);  // sources stay
  EXPECT_FLOAT_EQ(slot(16, 0)[0].y1, 1440);
  // Layers carry no rectangle of their own to move.
  EXPECT_EQ(ops[0].y0, 0.0f);
  EXPECT_EQ(ops[0].y1, 0.0f);
}

}  // namespace
