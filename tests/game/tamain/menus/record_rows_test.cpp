// tamain's record rows and their panel, and its sliding list (input, drawer
// and item) on its own record, on synthetic memory with taos's menu cells
// poisoned. The texts, the time text, the count format and the car names are
// stand-ins or synthetic; the drawing routines record what they are given.
#include "game/common/menus/gen_menu.h"
#include "game/common/sdk/pad/pad_input.h"
#include "record_rows_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOt = 0x80124000, kName = 0x80121000, kCarName = 0x80121100;
constexpr uint32_t kEmptyText = 0x800bcba0;
constexpr uint32_t kX = 30, kY = 60;

uint32_t point(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

struct Text {
  int32_t x, y;
  std::string s;
  uint32_t spacing, ra;
};

class TamainRecordRowTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    put_str(kEmptyText, "- - -");
    put_str(kName, "ANN");
    put_str(kCarName, "CAR");
  }
  // The row at place `place` of eight, brightness 128.
  void row(int place, uint32_t value, int car, uint32_t flags, uint32_t b = 128) {
    guest_call(tamain_80040b84, {kOt, uint32_t(place), 8, kX, kY, b, kName, value, uint32_t(car), flags, 1});
  }
  std::vector<Text> texts_, big_;
  StandIn draw_{TA_SLOT(tamain_8006c9f0), [this](CPU* cpu) {
                  texts_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), 0, cpu->ra()});
                }};
  StandIn big_text_{TA_SLOT(tamain_8003a874), [this](CPU* cpu) {
                      big_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), arg<4>(cpu), cpu->ra()});
                    }};
  // Eight pixels a character, less one a character per spacing step below one.
  StandIn spaced_{TA_SLOT(tamain_8003a8bc), [](CPU* cpu) {
                    int32_t n = int32_t(get_str(cpu->a1()).size());
                    ret(cpu, uint32_t(8 * n + (int32_t(cpu->a2()) - 1) * n));
                  }};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn command_{TA_SLOT(tamain_8006c840)};
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn time_{TA_SLOT(tamain_8006ca30), [](CPU* cpu) { put_str(cpu->a0(), "1'02\"345"); }};
  StandIn layout_{TA_SLOT(tamain_8003ac2c)};
  StandIn format_{TA_SLOT(tamain_8007bf4c), [](CPU* cpu) { put_str(cpu->a0(), std::to_string(cpu->a2())); }};
  StandIn car_{TA_SLOT(tamain_8006c1ac), kCarName};
  std::vector<std::array<uint32_t, 4>> fills_;
  StandIn fill_{TA_SLOT(tamain_8006f4d0), [this](CPU* cpu) {
                  fills_.push_back({cpu->a0(), lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
};

TEST_F(TamainRecordRowTest, AnEmptyRecordShowsItsPlaceThePanelAndTheEmptyTextOnly) {
  row(8, 0, 3, 0);
  // "9." from X + 2, in grey 128.
  ASSERT_EQ(texts_.size(), 2u);
  EXPECT_EQ(texts_[0].s, "9");
  EXPECT_EQ(texts_[0].x, int32_t(kX + 2));
  EXPECT_EQ(texts_[0].y, int32_t(kY + 12));
  EXPECT_EQ(texts_[1].s, ".");
  EXPECT_EQ(texts_[1].x, int32_t(kX + 10));
  EXPECT_EQ(colour_.calls()[0][0], 128u * 0x010101);
  // The empty text centred in 220 pixels from X + 24, spacing 1, in half the grey.
  ASSERT_EQ(big_.size(), 1u);
  EXPECT_EQ(big_[0].s, "- - -");
  EXPECT_EQ(big_[0].x, int32_t(kX + 24 + (220 - 40) / 2));
  EXPECT_EQ(big_[0].y, int32_t(kY + 11));
  EXPECT_EQ(big_[0].spacing, 1u);
  EXPECT_EQ(big_[0].ra, 0x80040e5cu);
  EXPECT_EQ(colour_.calls()[1][0], 64u * 0x010101);
  // The panel went two entries on; nothing else was drawn.
  ASSERT_EQ(fills_.size(), 3u);
  for (const auto& f : fills_) EXPECT_EQ(f[0], kOt + 8);
  EXPECT_TRUE(time_.calls().empty());
  EXPECT_TRUE(car_.calls().empty());
  EXPECT_EQ(command_.calls()[0][0], 2u);
}

TEST_F(TamainRecordRowTest, ATimeRecordShowsPlaceTenNameTimeAndCar) {
  row(9, 62345, 4, 0);
  ASSERT_EQ(texts_.size(), 4u);
  const std::pair<const char*, uint32_t> at[4] = {{"1", 2}, {"0", 10}, {".", 18}, {"ANN", 31}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(texts_[i].s, at[i].first);
    EXPECT_EQ(texts_[i].x, int32_t(kX + at[i].second));
    EXPECT_EQ(texts_[i].y, int32_t(kY + 12));
  }
  EXPECT_EQ(texts_[3].ra, 0x80040d58u);
  ASSERT_EQ(time_.calls().size(), 1u);
  EXPECT_EQ(time_.calls()[0][1], 62345u);
  ASSERT_EQ(layout_.calls().size(), 1u);
  EXPECT_EQ(layout_.calls()[0][1], kX + 170);
  EXPECT_EQ(layout_.calls()[0][2], kY + 12);
  EXPECT_EQ(get_str(layout_.calls()[0][3]), "1'02\"345");
  // The car's name in size 1 and palette colour 6.
  ASSERT_EQ(big_.size(), 1u);
  EXPECT_EQ(big_[0].s, "CAR");
  EXPECT_EQ(big_[0].x, int32_t(kX + 46));
  EXPECT_EQ(big_[0].y, int32_t(kY + 2));
  EXPECT_EQ(big_[0].spacing, 0u);
  EXPECT_EQ(car_.calls()[0][0], 4u);
  EXPECT_EQ(size_.calls().back()[0], 1u);
  EXPECT_EQ(colour_.calls().back()[0], 6u << 16 | 128);
}

TEST_F(TamainRecordRowTest, CountsShowUpToTenThousandAndNineThousandNineHundredAndNinetyNineBeyond) {
  struct Case {
    uint32_t value;
    const char* shown;
  } cases[] = {{10000, "10000"}, {10001, "9999"}, {0x80000000, "9999"}, {42, "42"}};
  for (const Case& c : cases) {
    big_.clear();
    row(-1, c.value, -1, 4 | 1);
    ASSERT_EQ(big_.size(), 2u);
    EXPECT_EQ(big_[0].s, "ANN");  // the name as big text, spacing 1
    EXPECT_EQ(big_[0].spacing, 1u);
    EXPECT_EQ(big_[0].ra, 0x80040d7cu);
    EXPECT_EQ(big_[1].s, c.shown);
    const int32_t w = 7 * int32_t(std::string(c.shown).size());  // spacing 0
    EXPECT_EQ(big_[1].x, int32_t(kX + 240) - w) << c.value;
    EXPECT_EQ(big_[1].ra, 0x80040e08u);
  }
  EXPECT_TRUE(texts_.empty());  // no place number
}

TEST_F(TamainRecordRowTest, ThePanelsLowerRuleRunsFromRedForTheFirstPlaceToBlueForTheLast) {
  struct Case {
    int place;
    uint32_t b, style;
    uint32_t rule2;
  } cases[] = {
      {0, 128, 1, rgb(255, 8, 0)},
      {7, 128, 1, rgb(32, 8, 223)},
      {0, 255, 0, rgb(252, 15, 0)},  // (255 x 255) >> 7 = 508: the channel wraps
      {-1, 128, 0, rgb(0, 8, 255)},  // no place: the gradient's end
  };
  for (const Case& c : cases) {
    fills_.clear();
    guest_call(tamain_8004096c, {kOt, uint32_t(c.place), 8, kX, kY, c.b, c.style});
    ASSERT_EQ(fills_.size(), 3u);
    const int s = c.place < 0 ? 24 : 0;
    EXPECT_EQ(fills_[0], (std::array<uint32_t, 4>{kOt, point(int(kX) + s, kY + 30), point(kX + 243, kY + 30),
                                                  6u << 16 | c.b}));
    EXPECT_EQ(fills_[1], (std::array<uint32_t, 4>{kOt, point(kX + 31, kY + 28), point(kX + 248, kY + 28), c.rule2}))
        << c.place << " " << c.b;
    const uint32_t body = 0x02000000 | rgb((c.b >> 3) & 0xFF, (c.b >> 2) & 0xFF, (c.b >> 1) & 0xFF);
    EXPECT_EQ(fills_[2], (std::array<uint32_t, 4>{kOt, point(int(kX) + s, c.style ? kY : kY + 6),
                                                  point(kX + 247, kY + 29), body}));
  }
  EXPECT_EQ(mode_.calls().size(), 4u);
  EXPECT_EQ(mode_.calls()[0][1], 0x220u);
}

TEST_F(TamainRecordRowTest, NoRowsDividesAsTheConsoleDoesAndLogsTheBreak) {
  size_t log = log_size();
  guest_call(tamain_8004096c, {kOt, 3, 0, kX, kY, 128, 1});
  // 765 / 0 gives -1: red (128 x 256) >> 7 = 256, wrapped to 0; blue -1.
  ASSERT_EQ(fills_.size(), 3u);
  EXPECT_EQ(fills_[1][3], rgb(0, 8, 255));
  EXPECT_EQ(log_lines_since(log, "break at 80040a2c"), 1);
}

class TamainSlideListTest : public TamainScreenTest {
 protected:
  static constexpr uint32_t kList = 0x80092368, kItems = 0x80120000, kImages = 0x80120100;
  static constexpr uint32_t kPad = 0x80121000, kSlots = 0x80121100, kLabel = 0x80121200;
  void SetUp() override {
    TamainScreenTest::SetUp();
    for (uint32_t i = 0; i < 3; ++i) {
      uint32_t img = kImages + 16 * i;
      sh(img + kImageWidth, 40);
      sh(img + kImageHeight, 20);
      sb(kItems + kSelItemSize * i + kSelItemKind, 1);
      sw(kItems + kSelItemSize * i + kSelItemSprite, img);
    }
    sb(kList + kSelCount, 3);
    sh(kList + kSelWidth, 100);
    sh(kList + kSelHeight, 30);
    sw(kList + kSelItems, kItems);
    sb(kList + kSelMode, 0);
    sb(kList + kSelFlashCount, 9);
    guest_call(tamain_80040e8c, {kList});
  }
  StandIn player_{TA_SLOT(tamain_80031338)};
  StandIn image_{TA_SLOT(tamain_8003ad10)};
  StandIn palette_{TA_SLOT(tamain_80035360)};
};

TEST_F(TamainSlideListTest, ABackPressSkipsTheUnselectableItemAndStartsTheSlideThatTheDrawerShows) {
  sb(kItems + kSelItemSize * 2 + kSelItemKind, 1 | kItemUnselectable);
  sh(kPad + kPadPressed, 0x0080);
  EXPECT_EQ(guest_call(tamain_80040ee0, {kList, kPad}).v0, kListMoved);
  EXPECT_EQ(lbu(kList + kSelCursor), 1u);
  EXPECT_EQ(lbu(kList + kSelFlash), 1u);
  ASSERT_EQ(player_.calls().size(), 1u);
  EXPECT_EQ(player_.calls()[0][0], 1u);
  EXPECT_EQ(player_.calls()[0][1], 0x4000u);
  // The reset kept the frame, and a back press leaves it too (a forward one
  // sets it to 0).
  EXPECT_EQ(lbu(kList + kSelFlashCount), 9u);
  sb(kList + kSelFlashCount, 0);
  guest_call(tamain_800412b8, {kSlots, kOt, kList, 160, 120, 255, 1});
  // Frame 0: the leaving item at the centre at full level, the new one a
  // whole width to its left at level 0; each centred through the image.
  ASSERT_EQ(image_.calls().size(), 2u);
  EXPECT_EQ(image_.calls()[0][2], 160u - 20);
  EXPECT_EQ(image_.calls()[0][4], 127u);
  EXPECT_EQ(image_.calls()[1][0], kImages + 16);
  EXPECT_EQ(image_.calls()[1][2], 60u - 20);
  EXPECT_EQ(image_.calls()[1][3], 120u - 10);
  EXPECT_EQ(image_.calls()[1][4], 0u);
  EXPECT_EQ(int8_t(lbu(kSlots + kSlideLeaving)), 0);
  EXPECT_EQ(int16_t(lhu(kSlots + kSlideCurX)), 60);
  // While it slides the input counts frames and takes no buttons.
  sh(kPad + kPadPressed, 0x4000);
  for (int f = 1; f <= 11; ++f) EXPECT_EQ(guest_call(tamain_80040ee0, {kList, kPad}).v0, kListNothing) << f;
  EXPECT_EQ(lbu(kList + kSelFlash), 1u);
  guest_call(tamain_80040ee0, {kList, kPad});
  EXPECT_EQ(lbu(kList + kSelFlash), 0u);
  EXPECT_EQ(guest_call(tamain_80040ee0, {kList, kPad}).v0, 1u);
}

TEST_F(TamainSlideListTest, AnImageWithTextIsCentredAsOneGroupTheirTopsLevel) {
  StandIn width(TA_SLOT(tamain_8006c8e0), 30);
  StandIn draw(TA_SLOT(tamain_8006c9f0));
  StandIn colour(TA_SLOT(tamain_8006c854));
  put_str(kLabel, "LAP");
  sb(kItems + kSelItemKind, 2);
  sw(kItems + kSelItemExtra, kLabel);
  guest_call(tamain_80041118, {kOt, kItems, 160, 120, 90, 0});
  // (30 + 40) / 2 = 35 to the left of the centre: the image at 125, the text at 165.
  ASSERT_EQ(draw.calls().size(), 1u);
  EXPECT_EQ(draw.calls()[0][1], 165u);
  EXPECT_EQ(draw.calls()[0][2], 110u);
  ASSERT_EQ(image_.calls().size(), 1u);
  EXPECT_EQ(image_.calls()[0][2], 125u);
  EXPECT_EQ(image_.calls()[0][3], 110u);
  EXPECT_EQ(colour.calls()[0][0], 90u * 0x010101);
  EXPECT_EQ(lbu(0x800c00af), 0x66u);  // semi-transparent glyphs left set
}

}  // namespace
