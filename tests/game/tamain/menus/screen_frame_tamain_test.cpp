// tamain's screen drawer, its draw call and the frame picture, on tamain's
// record with taos's cells poisoned: the brightness a vertical offset leaves,
// both title styles with the return addresses the HD captures key on, the
// lowered title's bars, the button guide's rows and extra sprite, a screen
// without a title, and the picture record prepared and uploaded. The text,
// rectangle, sprite and drawing-area routines under the drawer are stand-ins;
// the palette, tables and sprite entries are synthetic.
#include "game/common/maths/view_work.h"
#include "screen_frame_tamain_test.routines.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <array>
#include <optional>
#include <vector>

namespace {

using namespace tamain_screen;

constexpr uint32_t kRoot = 0x80120000, kOther = kRoot + kScreenSize;
constexpr uint32_t kRootDraw = 0x80005030, kInput = 0x80005000;
constexpr uint32_t kTitle = 0x80121000;
constexpr uint32_t kEntries = 0x80140000, kE = kEntries + 4;

// A rectangle as the fill routine got it: x0, y0, x1, y1, colour.
using Rect = std::array<int32_t, 5>;

class TamainScreenFrameTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    descriptor(kRoot, kInput, kRootDraw, kEmptyAt, kEmptyAt, kTitle);
    descriptor(kOther, kInput, kRootDraw, kEmptyAt, kEmptyAt, kTitle);
    put_str(kTitle, "PIT");
    sb(kRoot + kScreenColour, 2);
    sb(kRoot + kScreenPlace, 1);
    const uint8_t palette[9] = {0, 0, 0, 0, 0, 0, 180, 90, 36};  // synthetic: entry 2
    put_bytes(kPalette, palette, sizeof palette);
    for (uint32_t k = 0; k < 5; ++k) {  // the guide rows and the extra sprite
      sw(kGuideSprites + 16 * k + 8, 0x00100040 + k);
      sw(kGuideSprites + 16 * k + 12, 0x00200000 + 0x101 * k);
    }
    sb(kGuideSprites + 1, 7);  // entry 0's texture page
    sw(kCell, kMW);
    sb(kMW + kMenuTop, 0);
    sw(kMW + kMenuStack, kRoot);
    sw(kMW + kMenuLeaving, kOther);
    sw(kMW + kMenuLayerDrawn, kEntries);
    sw(kMW + kMenuBuffer1, kPadData);
    sw(kDrawnIndexCell, 0);  // the GPU draws buffer 0: the frame is built at y 240
    draw_.emplace(kRootDraw);
  }
  void TearDown() override {
    draw_.reset();
    TamainScreenTest::TearDown();
  }
  void draw(int32_t x, int32_t y, uint32_t which = 0) {
    guest_call(tamain_8003aeec, {kMW, uint32_t(x), uint32_t(y), which});
  }
  uint32_t brightness_at(int32_t y) {
    draw(0, y);
    return draw_->calls().back()[4];
  }

  static constexpr uint32_t kPadData = 0x80100000;
  StandIn spaced_{TA_SLOT(tamain_8003a8bc), 80};
  StandIn big_text_{TA_SLOT(tamain_8003a874)};
  StandIn width_{TA_SLOT(tamain_8006c8e0), 100};
  StandIn text_{TA_SLOT(tamain_8006c9f0)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn command_{TA_SLOT(tamain_8006c840)};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  std::vector<Rect> rects_;
  StandIn fill_{TA_SLOT(tamain_8006f4d0), [this](CPU* cpu) {
                  uint32_t a = lw(cpu->a1()), b = lw(cpu->a1() + 4);
                  rects_.push_back({int16_t(a), int16_t(a >> 16), int16_t(b), int16_t(b >> 16),
                                    int32_t(cpu->a2())});
                }};
  StandIn area_{TA_SLOT(tamain_8006f478)};
  StandIn sprite_{TA_SLOT(tamain_8007069c)};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
  std::optional<StandIn> draw_;  // planted after the reset
};

TEST_F(TamainScreenFrameTest, TheBrightnessFallsWithTheVerticalOffsetAndTheDrawRoutineGetsItsFrame) {
  sb(kMW + kMenuTitleStyle, 1);
  EXPECT_EQ(brightness_at(0), 255u);
  EXPECT_EQ(brightness_at(60), 170u);   // 120 x 255 / 180
  EXPECT_EQ(brightness_at(-90), 127u);  // 90 x 255 / 180, truncated
  EXPECT_EQ(brightness_at(180), 0u);
  EXPECT_EQ(brightness_at(-400), 0u);
  const StandIn::Call& c = draw_->calls()[1];
  EXPECT_EQ(c[0], kE + 0x20);
  EXPECT_EQ(c[1], 0u);
  EXPECT_EQ(int32_t(c[2]), 60);
  EXPECT_EQ(c[3], 240u);  // the buffer being built
  EXPECT_EQ(c.ra, 0x8003aedcu);
  sw(kDrawnIndexCell, 1);
  draw(0, 0);
  EXPECT_EQ(draw_->calls().back()[3], 0u);
}

TEST_F(TamainScreenFrameTest, TheBottomBarTitleIsBigTextFromItsCallSiteAtItsPlacement) {
  struct Case {
    uint32_t place;
    int32_t x;
  };
  // width 80 at X 10: placement 0 at 26, 2 centred at 130, any other right-aligned at 234
  const Case cases[] = {{0, 26}, {2, 130}, {1, 234}, {3, 234}};
  for (const Case& c : cases) {
    sb(kRoot + kScreenPlace, c.place);
    rects_.clear();
    draw(10, 20);
    const StandIn::Call& t = big_text_.calls().back();
    EXPECT_EQ(t.ra, 0x8003b0fcu);
    EXPECT_EQ(t[0], kE + 0x10);
    EXPECT_EQ(int32_t(t[1]), c.x) << c.place;
    EXPECT_EQ(t[2], 34u);
    EXPECT_EQ(t[3], kTitle);
    EXPECT_EQ(t[4], 0u);
    // the underline at y 38 in the red of the brightness, then the bar
    uint32_t level = (180 - 20) * 255 / 180;  // 226
    ASSERT_GE(rects_.size(), 2u);
    EXPECT_EQ(rects_[0], (Rect{c.x, 58, c.x + 79, 58, int32_t(level)})) << c.place;
    uint32_t bar = (180 * level / 255) | (90 * level / 255) << 8 | (36 * level / 255) << 16;
    EXPECT_EQ(rects_[1], (Rect{10, 20, 329, 47, int32_t(bar)})) << c.place;
  }
  EXPECT_EQ(spaced_.calls().back()[0], 3u);
  EXPECT_EQ(spaced_.calls().back()[1], kTitle);
  EXPECT_EQ(spaced_.calls().back()[2], 0u);
  EXPECT_EQ(size_.calls().back()[0], 3u);
  EXPECT_EQ(command_.calls().back()[0], 2u);
  EXPECT_EQ(colour_.calls().back()[0], 113u * 0x010101u);  // half of 226
  EXPECT_TRUE(text_.calls().empty());
}

TEST_F(TamainScreenFrameTest, TheCentredTitleIsTextFromItsCallSiteAndALoweredOneGetsTwoBars) {
  sb(kMW + kMenuTitleStyle, 1);
  draw(0, 0);
  ASSERT_EQ(text_.calls().size(), 1u);
  EXPECT_EQ(text_.calls()[0].ra, 0x8003b1a0u);
  EXPECT_EQ(text_.calls()[0][1], 110u);  // (320 - 100) / 2
  EXPECT_EQ(text_.calls()[0][2], 17u);
  EXPECT_TRUE(big_text_.calls().empty());

  sb(kRoot + kScreenPlace, 3);
  rects_.clear();
  draw(0, 17);
  EXPECT_EQ(text_.calls().back()[1], 110u);
  EXPECT_EQ(text_.calls().back()[2], 126u);  // 17 + 109
  uint32_t level = (180 - 17) * 255 / 180;   // 230
  uint32_t bar = (180 * level / 255) | (90 * level / 255) << 8 | (36 * level / 255) << 16;
  ASSERT_EQ(rects_.size(), 3u);
  EXPECT_EQ(rects_[0], (Rect{110, 150, 209, 150, int32_t(level)}));  // the underline, 24 below
  EXPECT_EQ(rects_[1], (Rect{0, 139, 107, 140, int32_t(bar)}));
  EXPECT_EQ(rects_[2], (Rect{212, 139, 319, 140, int32_t(bar)}));
}

TEST_F(TamainScreenFrameTest, TheGuideRowFollowsTheModeAndThePadAndTheExtraSpriteItsCase) {
  struct Case {
    uint32_t mode, pad_type;
    int32_t extra_x;  // 0: none
    uint32_t row, row_x;
  };
  const Case cases[] = {
      {0x13, 0x20, 0, 3, 160},   // rows 2 and 3, the analog pad's
      {0x04, 0x41, 0, 0, 192},
      {0x01, 0x23, 112, 1, 192},
      {0x12, 0x73, 120, 2, 160},
      {0x0F, 0x41, 0, 0, 192},   // no case for 15: no extra sprite
  };
  for (const Case& c : cases) {
    sb(kMW + kMenuFrameStyle, c.mode);
    sb(kPadData + 1, c.pad_type);
    size_t before = sprite_.calls().size();
    draw(0, 0);
    std::vector<StandIn::Call> got(sprite_.calls().begin() + long(before), sprite_.calls().end());
    ASSERT_EQ(got.size(), c.extra_x != 0 ? 2u : 1u) << c.mode;
    if (c.extra_x != 0) {
      EXPECT_EQ(got[0][1], 0x00D00000u + uint32_t(c.extra_x));
      EXPECT_EQ(got[0][2], 0x00200404u);  // entry 4's texture and size words
      EXPECT_EQ(got[0][3], 0x00100044u);
    }
    const StandIn::Call& row = got.back();
    EXPECT_EQ(row[0], kE);
    EXPECT_EQ(row[1], 0x00D00000u | c.row_x) << c.mode;
    EXPECT_EQ(row[2], 0x00200000u + 0x101 * c.row) << c.mode;
    EXPECT_EQ(row[3], 0x00100040u + c.row) << c.mode;
    EXPECT_EQ(row[4], 0x808080u);
  }
  // the body's area, then the title's, then the closing one
  const StandIn::Call& body = area_.calls()[0];
  EXPECT_EQ(body[0], kE + 0x40);
  EXPECT_EQ(body[1], 240u << 11);
  EXPECT_EQ(body[2], 240u << 10);
  EXPECT_EQ(body[3], (240u << 10) + 0x33D3F);
  EXPECT_EQ(area_.calls()[1][0], kE + 0x10);
  EXPECT_EQ(area_.calls()[2][0], kE + 0x3FE8);
  EXPECT_EQ(area_.calls()[2][3], (240u << 10) + 0x3BD3F);
  // the bottom line and the bar's draw mode of entry 0's page
  EXPECT_EQ(rects_.back(), (Rect{0, 208, 319, 208, 0x333333}));
  EXPECT_EQ(mode_.calls().back()[0], kE);
  EXPECT_EQ(mode_.calls().back()[1], 7u | 0x220u);
}

TEST_F(TamainScreenFrameTest, TheScreenBeingLeftGetsTheBottomLineButNoGuide) {
  draw(0, 100, 1);
  EXPECT_TRUE(sprite_.calls().empty());
  EXPECT_EQ(rects_.back(), (Rect{0, 208, 319, 208, 0x333333}));
  EXPECT_EQ(mode_.calls().size(), 1u);
}

TEST_F(TamainScreenFrameTest, AScreenWithoutATitleLinksOnlyTheClosingDrawingArea) {
  sw(kRoot + kScreenTitle, 0);
  draw(0, 0);
  ASSERT_EQ(area_.calls().size(), 1u);
  EXPECT_EQ(area_.calls()[0][0], kE + 0x3FE8);
  EXPECT_EQ(area_.calls()[0][1], 240u << 11);
  EXPECT_EQ(area_.calls()[0][2], 240u << 10);
  EXPECT_EQ(area_.calls()[0][3], (240u << 10) + 0x3BD3F);
  EXPECT_TRUE(rects_.empty());
  EXPECT_TRUE(draw_->calls().empty());
  EXPECT_TRUE(sprite_.calls().empty());
  EXPECT_TRUE(big_text_.calls().empty());
}

TEST_F(TamainScreenFrameTest, AGuideWordNamingNoCaseIsJumpedToAndEndsTheFrame) {
  constexpr uint32_t kElsewhere = 0x80005200;
  StandIn elsewhere(kElsewhere);
  sw(kGuideCases + 4 * 4, kElsewhere);
  sb(kMW + kMenuFrameStyle, 4);
  draw(0, 0);
  EXPECT_EQ(elsewhere.calls().size(), 1u);
  EXPECT_TRUE(sprite_.calls().empty());
  EXPECT_EQ(area_.calls().size(), 1u);  // the body's only
}

TEST_F(TamainScreenFrameTest, ThePictureRecordIsPreparedAndUploadedOnlyInAFrameThatAsksForIt) {
  constexpr uint32_t kPicture = 0x801f400c;
  const uint16_t area[4] = {320, 256, 64, 32};  // synthetic
  put_bytes(0x80091b88, area, sizeof area);
  guest_call(tamain_80035d88);
  EXPECT_EQ(lw(kPicture + 0), 0x801f483cu);
  EXPECT_EQ(lw(kPicture + 4), 0x801f403cu);
  EXPECT_EQ(lw(kPicture + 12), 0x801f403cu);
  EXPECT_EQ(lhu(kPicture + 24), 0x0114u);
  EXPECT_EQ(lhu(kPicture + 26), 0x0220u | 5u | 0x10u);  // page x 320 / 64, y 256 / 256
  EXPECT_EQ(lhu(kPicture + 16), 320u);
  EXPECT_EQ(lhu(kPicture + 22), 32u);
  EXPECT_EQ(lw(kPicture + kSpriteColour), 0x02C0C0C0u);
  StandIn upload(TA_SLOT(tamain_8006f778));
  guest_call(tamain_80035d58);
  EXPECT_TRUE(upload.calls().empty());
  sb(kRequest, 1);
  guest_call(tamain_80035d58);
  ASSERT_EQ(upload.calls().size(), 1u);
  EXPECT_EQ(upload.calls()[0][0], kPicture);
}

}  // namespace
