// The part chooser on the car-settings kit's car record (its synthetic
// fitted-part offsets): the install routine, the recompute and the
// performance computation stand in. The install scribbles over the car
// record, and the performance reads the part fitted in the chosen section,
// so each choice's results name it: second result word +0 = 100 + part,
// word +4 = 200 + part, its curve bytes 0x40 + part; the first result's
// point n = 2 holds 300 + part. The comparison work is set as the
// chooser's init leaves it; texts and tables are synthetic.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/parts_compare_work.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "part_chooser_test.routines.h"
#include "tests/game/tamain/settings/settings_kit.h"

#include <string>
#include <vector>

namespace {

using namespace settings_kit;

constexpr uint32_t kW = kCompareWork;
constexpr uint32_t kCell = 0x800bdd38, kMW = 0x800bdd40;
constexpr uint32_t kItems = 0x80128000;
constexpr uint32_t kOt = 0x80124000;
constexpr uint32_t kSentinel = 0xC3;

class PartChooserTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    sw(kCell, kMW);
    sb(kMW + kMenuInputLive, 1);
    sb(kChosenSection, 27);
    sw(kChooserMenu + kGenItems, kItems);
    for (uint32_t k = 0; k < 12; ++k) sh(0x800b5354 + 8 * k, k == 0 ? 0 : 10 + k);  // choice k fits record 10 + k
    // The fitted car's results and the cells beyond the work's areas.
    for (uint32_t i = 0; i < 108; ++i) sb(kW + kCompareFittedSecond + i, 0x20 + i % 16);
    for (uint32_t i = 0; i < 60; ++i) sb(kW + kCompareFittedFirst + i, 0x30);
    for (uint32_t i = 0; i < 64; ++i) sb(kW + 1700 + i, kSentinel);
    car_before_ = car_bytes();
  }
  void start(uint32_t count, uint32_t flagged_mask) {
    sh(kW + kCompareNext, 0);
    sh(kW + kCompareCount, count);
    for (uint32_t k = 0; k < 8; ++k) sb(kW + kCompareFlags + k, (flagged_mask >> k) & 1);
    sw(kW + kCompareMaxFirst, 0);
    sh(kW + kCompareMaxSecondA, 0);
    sh(kW + kCompareMaxSecondB, 0);
    sb(kChooserMenu + kGenCount, count);
  }
  uint32_t input() { return guest_call(tamain_800458d8).v0; }
  int next() const { return int16_t(lhu(kW + kCompareNext)); }

  std::vector<uint8_t> car_before_;
  std::vector<uint32_t> evaluated_;  // the part fitted at each performance computation
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn sound_{TA_SLOT(tamain_80035740)};
  StandIn style_{TA_SLOT(tamain_80035350)};
  StandIn list_{TA_SLOT(tamain_8003b91c), 0xFFFFFFFF};
  StandIn install_{TA_SLOT(tamain_80042c10), [](CPU* cpu) {
                     for (uint32_t i = 46; i < 90; ++i) sb(kCar + i, 0xEE);
                   }};
  StandIn recompute_{TA_SLOT(tamain_8001eb08)};
  StandIn perf_{TA_SLOT(tamain_80058b78), [this](CPU* cpu) {
                  EXPECT_EQ(cpu->a0(), 0x800bb880u);
                  const uint32_t part = lhu(kCar + field_of(lbu(kChosenSection)));
                  evaluated_.push_back(part);
                  const uint32_t first = cpu->a1(), second = cpu->a2();
                  sw(first, 2);
                  sh(first + 16 + 4, 300 + part);
                  sh(second + 0, 100 + part);
                  sh(second + 4, 200 + part);
                  for (uint32_t i = 8; i < 96; ++i) sb(second + i, 0x40 + part);
                }};
};

TEST_F(PartChooserTest, OneFlaggedChoicePerFrameAndTheCarRecordPutBackAfterEach) {
  start(5, 0b10110);  // choices 1, 2 and 4 flagged
  std::vector<int> nexts;
  for (int frame = 0; frame < 6; ++frame) {
    input();
    nexts.push_back(next());
    EXPECT_EQ(car_bytes(), car_before_) << frame;
  }
  EXPECT_EQ(nexts, (std::vector<int>{1, 2, 3, 4, -1, -1}));
  EXPECT_EQ(evaluated_, (std::vector<uint32_t>{11, 12, 14}));
  EXPECT_EQ(install_.calls().size(), 3u);
  EXPECT_EQ(recompute_.calls().size(), 6u);  // after the trial fit and after putting the car back
  // The maxima: the largest of the results.
  EXPECT_EQ(lw(kW + kCompareMaxFirst), 314u);
  EXPECT_EQ(lhu(kW + kCompareMaxSecondA), 114u);
  EXPECT_EQ(lhu(kW + kCompareMaxSecondB), 214u);
  EXPECT_EQ(lhu(kW + kCompareSecond + 108 * 2), 112u);
  EXPECT_EQ(lhu(kW + kCompareSecond + 108 * 3), 0u);  // never evaluated
}

TEST_F(PartChooserTest, TenChoicesEvaluateEightAndLeaveTheMaximaAndTheFittedCurves) {
  start(10, 0xFF);
  const std::vector<uint8_t> fitted = get_bytes(kW + kCompareFittedSecond, 168);
  for (int frame = 0; frame < 12; ++frame) input();
  EXPECT_EQ(evaluated_, (std::vector<uint32_t>{0, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(next(), -1);
  EXPECT_EQ(lw(kW + kCompareMaxFirst), 317u);
  EXPECT_EQ(lhu(kW + kCompareMaxSecondA), 117u);
  EXPECT_EQ(get_bytes(kW + kCompareFittedSecond, 168), fitted);
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(lbu(kW + 1700 + i), kSentinel);
  EXPECT_EQ(car_bytes(), car_before_);
}

TEST_F(PartChooserTest, TwelveOfferedChoicesWithTheOldInitsFlagsStillEvaluateOnlyEight) {
  // Synthetic bad data: flags for all twelve as an init that ignores the
  // work's size leaves them, so the maxima's first bytes read 1.
  start(12, 0xFF);
  for (uint32_t k = 8; k < 12; ++k) sb(kW + kCompareFlags + k, 1);
  for (int frame = 0; frame < 14; ++frame) input();
  EXPECT_EQ(evaluated_.size(), 8u);
  EXPECT_EQ(next(), -1);
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(lbu(kW + 1700 + i), kSentinel);
}

TEST_F(PartChooserTest, AConfirmedChoiceIsFittedAndBackLeavesTheCarAsItWas) {
  start(5, 0);
  sh(kW + kCompareNext, 0xFFFF);
  list_.result = 3;
  EXPECT_EQ(input(), 1u);
  EXPECT_EQ(lhu(kCar + field_of(27)), 13u);
  EXPECT_EQ(list_.calls()[0][0], kChooserMenu);
  EXPECT_EQ(list_.calls()[0][1], kMW + 2);
  EXPECT_EQ(list_.calls()[0].ra, 0x80045b30u);
  EXPECT_EQ(install_.calls().back()[0], 27u);
  EXPECT_EQ(recompute_.calls().size(), 1u);
  EXPECT_EQ(sound_.calls().back()[0], 4u);
  EXPECT_EQ(style_.calls().back()[0], 1u);
  list_.result = 0;  // no part
  input();
  EXPECT_EQ(lhu(kCar + field_of(27)), 0u);
  list_.result = 0xFFFFFFFE;
  const std::vector<uint8_t> before = car_bytes();
  EXPECT_EQ(input(), 1u);
  EXPECT_EQ(sound_.calls().back()[0], 2u);
  EXPECT_EQ(car_bytes(), before);
  list_.result = 0xFFFFFFFF;
  EXPECT_EQ(input(), 0u);
  // A closed gate still tries the next choice, but reads no input.
  start(5, 1);
  sb(kMW + kMenuInputLive, 0);
  const size_t asked = list_.calls().size();
  EXPECT_EQ(input(), 0u);
  EXPECT_EQ(evaluated_.size(), 1u);
  EXPECT_EQ(list_.calls().size(), asked);
}

TEST_F(PartChooserTest, TheMaximaRiseOnlyWhereTheResultsAreLarger) {
  const uint32_t m = 0x80126000, r1 = 0x80126100, r2 = 0x80126200;
  sw(m, 500);
  sh(m + 4, 50);
  sh(m + 6, 60);
  sw(r1, 3);
  sh(r1 + 16 + 6, 400);
  sh(r2, 70);
  sh(r2 + 4, 40);
  guest_call(tamain_8004d754, {m, r1, r2});
  EXPECT_EQ(lw(m), 500u);
  EXPECT_EQ(lhu(m + 4), 70u);
  EXPECT_EQ(lhu(m + 6), 60u);
  sh(r1 + 16 + 6, 501);
  guest_call(tamain_8004d754, {m, r1, r2});
  EXPECT_EQ(lw(m), 501u);
}

TEST_F(PartChooserTest, TheUnitLabelsAreOneRightAlignedTextOrTwoBuiltOnes) {
  struct Text {
    int x, y;
    std::string s;
    uint32_t ra;
  };
  std::vector<Text> texts;
  StandIn draw(TA_SLOT(tamain_8006c9f0), [&](CPU* cpu) {
    texts.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), cpu->ra()});
  });
  StandIn width(TA_SLOT(tamain_8006c8e0), [](CPU* cpu) {
    EXPECT_EQ(cpu->a0(), 2u);
    ret(cpu, uint32_t(get_str(cpu->a1()).size()) * 5);
  });
  StandIn format(TA_SLOT(tamain_8007bf4c), [](CPU* cpu) {
    put_str(cpu->a0(), (cpu->a1() == 0x800bd313 ? "N:" : "F:") + get_str(cpu->a2()));
  });
  put_str(0x800bd305, "AUTO");
  put_str(0x800bd3d0, "ON");
  put_str(0x800bd3df, "OFF");
  guest_call(tamain_80045bbc, {kOt, 200, 90, 4 | 1});
  guest_call(tamain_80045bbc, {kOt, 200, 105, 1});
  guest_call(tamain_80045bbc, {kOt, 200, 120, 2});
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].s, "AUTO");
  EXPECT_EQ(texts[0].x, 180);
  EXPECT_EQ(texts[0].ra, 0x80045c94u);
  EXPECT_EQ(texts[1].s, "N:ON");
  EXPECT_EQ(texts[1].x, 176);
  EXPECT_EQ(texts[1].ra, 0x80045c5cu);
  EXPECT_EQ(texts[2].s, "F:OFF");
  EXPECT_EQ(texts[2].x, 80);
  EXPECT_EQ(texts[2].y, 105);
  EXPECT_EQ(texts[2].ra, 0x80045c94u);
  EXPECT_EQ(texts[3].s, "N:OFF");
  EXPECT_EQ(texts[4].s, "F:ON");
}

// The drawing: the chart calls with the curve they see.
class PartChooserDrawTest : public PartChooserTest {
 protected:
  struct Chart {
    std::vector<uint32_t> args;
    uint8_t curve0;
    uint32_t ra;
  };
  void draw() { guest_call(tamain_80045cb8, {kOt, 10, 20, 0x55, 200}); }
  std::vector<Chart> charts_;
  std::vector<uint32_t> labels_, colours_;
  StandIn height_{TA_SLOT(tamain_8003b8f0), 40};
  StandIn gen_{TA_SLOT(tamain_8003b9f8), [this](CPU* cpu) {
                 // The rows it drew: three, at y 100, 115, 130, greys 100, 50, 100.
                 const uint32_t rows = arg<7>(cpu);
                 EXPECT_EQ(arg<6>(cpu), 1u);
                 for (uint32_t i = 0; i < 3; ++i) {
                   sb(rows + kRowsIndex + i, i);
                   sb(rows + kRowsGrey + i, i == 1 ? 50 : 100);
                   sh(rows + kRowsY + 2 * i, 100 + 15 * i);
                 }
                 sb(rows + kRowsIndex + 3, kRowsEnd);
               }};
  StandIn chart_{TA_SLOT(tamain_8004cfe8), [this](CPU* cpu) {
                   std::vector<uint32_t> a = {cpu->a1(), cpu->a2(), cpu->a3()};
                   for (int i = 4; i < 12; ++i) a.push_back(lw(cpu->sp() + 16 + 4 * uint32_t(i - 4)));
                   charts_.push_back({a, uint8_t(lbu(kW + kCompareCurve)), cpu->ra()});
                 }};
  StandIn sprite_{TA_SLOT(tamain_8007069c)};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
  StandIn panel_{TA_SLOT(tamain_80043efc)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn colour_{TA_SLOT(tamain_8006c854), [this](CPU* cpu) { colours_.push_back(cpu->a0()); }};
  StandIn unit_{TA_SLOT(tamain_80045bbc), [this](CPU* cpu) {
                  EXPECT_EQ(cpu->a1(), 162u);
                  labels_.push_back(cpu->a2() << 8 | cpu->a3());
                }};
};

TEST_F(PartChooserDrawTest, AnUntriedCursorShowsOnlyTheDimmedReferenceCurve) {
  start(5, 0b01);
  sh(kW + kCompareNext, 0xFFFF);
  for (uint32_t i = 0; i < 96; ++i) sb(kW + kCompareSecond + i, 0x77);  // choice 0's curve
  sb(kChooserMenu + kGenCursor, 1);
  draw();
  ASSERT_EQ(charts_.size(), 1u);
  EXPECT_EQ(charts_[0].curve0, 0x20);  // the fitted car's
  const std::vector<uint32_t> want = {186, 100, 200, kW + 12, 50, 150, 158, 150, 186, 1, 1};
  EXPECT_EQ(charts_[0].args, want);
  EXPECT_EQ(charts_[0].ra, 0x80045f58u);
  sb(kChooserMenu + kGenCursor, 0);
  charts_.clear();
  draw();
  ASSERT_EQ(charts_.size(), 2u);
  EXPECT_EQ(charts_[0].args[9], 1u);
  EXPECT_EQ(charts_[0].args[10], 0u);  // the labels go with the tried choice
  EXPECT_EQ(charts_[1].curve0, 0x77);
  const std::vector<uint32_t> lit = {186, 100, 200, kW + 12, 200, 150, 158, 150, 186, 0, 1};
  EXPECT_EQ(charts_[1].args, lit);
  EXPECT_EQ(charts_[1].ra, 0x80046088u);
  // A cursor past the eight the work holds is drawn as untried.
  sb(kChooserMenu + kGenCursor, 9);
  sb(kW + kCompareFlags + 9, 1);  // a maxima byte, not a flag
  charts_.clear();
  draw();
  EXPECT_EQ(charts_.size(), 1u);
  // While choices are still being tried, no chart.
  sh(kW + kCompareNext, 2);
  charts_.clear();
  draw();
  EXPECT_TRUE(charts_.empty());
  EXPECT_EQ(gen_.calls().back().ra, 0x80045d74u);
  EXPECT_EQ(gen_.calls().back()[2], 130u);
  EXPECT_EQ(gen_.calls().back()[3], 20u + 126 - 40);
  EXPECT_EQ(sprite_.calls().back()[4], 0x03000000u);  // section 27's icon in colour 0
  EXPECT_EQ(panel_.calls().back().ra, 0x80046134u);
}

TEST_F(PartChooserDrawTest, SectionThirtyFourLabelsOnlyTheRowsTheMenuDrew) {
  sb(kChosenSection, 34);
  for (uint32_t i = 0; i < 9; ++i) sb(0x8009323c + 8 * i + 1, i + 1);
  draw();
  EXPECT_EQ(labels_, (std::vector<uint32_t>{100u << 8 | 1, 115u << 8 | 2, 130u << 8 | 3}));
  EXPECT_EQ(colours_, (std::vector<uint32_t>{100 * 0x010101u, 50 * 0x010101u, 100 * 0x010101u}));
  EXPECT_TRUE(charts_.empty());
  EXPECT_EQ(gen_.calls().back()[2], 170u);
  EXPECT_EQ(gen_.calls().back()[3], 20u + 112 - 20);
  EXPECT_EQ(sprite_.calls().back()[4], 0x03646464u);  // b / 2
}

}  // namespace
