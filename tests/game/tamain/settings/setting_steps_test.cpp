// The mappings between a setting's value and its slider step, and the two
// walks of the part-section table. Ranges, tables and routines are
// synthetic; expected steps are worked out from the rules: step =
// (count - 1)(value - lowest) / (highest - lowest) truncated, clamped to
// 0 ... count - 1; value = lowest + (highest - lowest) step / (count - 1),
// clamped to the range.
#include "setting_steps_test.routines.h"
#include "tests/game/tamain/settings/settings_kit.h"

#include <string>
#include <vector>

namespace {

using namespace settings_kit;

constexpr uint32_t kRule = 0x8008d4b8, kOffGrid = 0x8008d4fc, kUneven = 0x8008d530;

class SettingStepsTest : public SettingsTest {};

TEST_F(SettingStepsTest, ValueToStepBothMappings) {
  struct Case {
    int32_t low, high, value, count, step;
  };
  const Case cases[] = {
      {50, 50, 0, 4, 0},  {50, 50, 50, 4, 0}, {50, 50, 200, 9, 0},  // an empty range
      {10, 40, 10, 4, 0}, {10, 40, 20, 4, 1}, {10, 40, 30, 4, 2}, {10, 40, 40, 4, 3},
      {10, 40, 25, 4, 1},                      // 3 x 15 / 30 = 1.5
      {10, 40, 0, 4, 0},                       // 3 x -10 / 30 = -1, clamped
      {10, 40, 50, 4, 3},                      // 3 x 40 / 30 = 4, clamped to count - 1
      {0, 10, 10, 4, 3},  {0, 10, 4, 4, 1},    // 3 x 4 / 10 = 1.2
      {40, 10, 20, 4, 2},                      // a reversed range: (3 x -20) / -30 = 2
  };
  StandIn prints(TA_SLOT(tamain_8008b840));
  for (const Case& c : cases) {
    const std::initializer_list<uint32_t> args = {uint32_t(c.low), uint32_t(c.high), uint32_t(c.value),
                                                  uint32_t(c.count)};
    EXPECT_EQ(int32_t(guest_call(tamain_80041948, args).v0), c.step) << c.low << ".." << c.high << " " << c.value;
    EXPECT_EQ(int32_t(guest_call(tamain_80041774, args).v0), c.step) << c.low << ".." << c.high << " " << c.value;
  }
}

TEST_F(SettingStepsTest, StepToValue) {
  struct Case {
    int32_t low, high, step, count, value;
  };
  const Case cases[] = {
      {10, 40, 0, 4, 10}, {10, 40, 1, 4, 20}, {10, 40, 2, 4, 30}, {10, 40, 3, 4, 40},
      {10, 40, 5, 4, 40},   // 10 + 150 / 3 = 60, clamped
      {10, 40, -1, 4, 10},  // 10 - 10 = 0, clamped
      {0, 10, 3, 4, 10},  {0, 10, 1, 4, 3}, {0, 10, 2, 4, 6},  // 20 / 3 = 6
  };
  for (const Case& c : cases)
    EXPECT_EQ(int32_t(guest_call(tamain_800419c4, {uint32_t(c.low), uint32_t(c.high), uint32_t(c.step),
                                                   uint32_t(c.count)}).v0),
              c.value)
        << c.low << ".." << c.high << " step " << c.step;
}

// The grid 10, 20, 30, 40 maps both ways.
TEST_F(SettingStepsTest, TheMappingsAreInverseOnTheGrid) {
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t v = guest_call(tamain_800419c4, {10, 40, k, 4}).v0;
    EXPECT_EQ(guest_call(tamain_80041948, {10, 40, v, 4}).v0, k);
  }
}

TEST_F(SettingStepsTest, TheCheckingMappingPrintsOffGridValuesAndUnevenRanges) {
  StandIn prints(TA_SLOT(tamain_8008b840));
  EXPECT_EQ(guest_call(tamain_80041774, {10, 40, 20, 4}).v0, 1u);
  EXPECT_TRUE(prints.calls().empty()) << "20 lies on the grid of 10..40 in 4";

  // 25: step 1, whose value is 10 + 10 = 20; printed as value, step + 1, 20.
  EXPECT_EQ(guest_call(tamain_80041774, {10, 40, 25, 4}).v0, 1u);
  ASSERT_EQ(texts_of(prints), (std::vector<uint32_t>{kRule, kOffGrid, kRule}));
  EXPECT_EQ(prints.calls()[1][1], 25u);
  EXPECT_EQ(prints.calls()[1][2], 2u);
  EXPECT_EQ(prints.calls()[1][3], 20u);

  // 0..10 in 4: 10 / 3 x 3 = 9, not 10; 10 maps to step 3, on the grid.
  StandIn uneven(TA_SLOT(tamain_8008b840));
  EXPECT_EQ(guest_call(tamain_80041774, {0, 10, 10, 4}).v0, 3u);
  ASSERT_EQ(texts_of(uneven), (std::vector<uint32_t>{kRule, kUneven, kRule}));
  EXPECT_EQ(uneven.calls()[1][1], 0u);
  EXPECT_EQ(uneven.calls()[1][2], 10u);
  EXPECT_EQ(uneven.calls()[1][3], 4u);
}

// One step divides by zero: the console's quotient (-1 for a dividend of 0
// or more, +1 below), the trap only logged.
TEST_F(SettingStepsTest, OneStepTakesTheConsolesDivisionByZero) {
  EXPECT_EQ(guest_call(tamain_800419c4, {10, 40, 0, 1}).v0, 10u);  // 10 - 1, clamped
  EXPECT_EQ(last_log_line(), "break at 800419c4 (ignored)");
  EXPECT_EQ(guest_call(tamain_800419c4, {10, 40, 2, 1}).v0, 10u);
  EXPECT_EQ(guest_call(tamain_800419c4, {10, 40, uint32_t(-1), 1}).v0, 11u);  // 10 + 1

  // The checking mapping: step 0, and both checks print: the step's value
  // is 10 + (-1), and 30 / 0 x 0 = 0 is not 30.
  StandIn prints(TA_SLOT(tamain_8008b840));
  EXPECT_EQ(guest_call(tamain_80041774, {10, 40, 25, 1}).v0, 0u);
  ASSERT_EQ(texts_of(prints), (std::vector<uint32_t>{kRule, kOffGrid, kRule, kRule, kUneven, kRule}));
  EXPECT_EQ(prints.calls()[1][2], 1u);
  EXPECT_EQ(prints.calls()[1][3], 9u);
  EXPECT_EQ(guest_call(tamain_80041948, {10, 40, 25, 1}).v0, 0u);
}

// ---------------------------------------------------------------------------
// The walks, over a table of planted routines that record the current
// section they see.

constexpr uint32_t kTable = 0x80092948, kInstalledText = 0x8008d8e8;
constexpr uint32_t kMenuAt[3] = {0x80001200, 0x80001210, 0x80001220};
constexpr uint32_t kInstallAt[3] = {0x80001240, 0x80001250, 0x80001260};

void entry(uint32_t i, int32_t section, uint32_t menu, uint32_t install) {
  const uint32_t e = kTable + 12 * i;
  sh(e, uint32_t(section));
  sh(e + 2, 0x7777);
  sw(e + 4, menu);
  sw(e + 8, install);
}

class SectionWalksTest : public SettingsTest {
 protected:
  struct Seen {
    uint32_t routine, a0, section;
  };
  std::vector<Seen> seen_;
  std::vector<std::unique_ptr<StandIn>> routines_;
  void SetUp() override {
    SettingsTest::SetUp();
    for (uint32_t at : {kMenuAt[0], kMenuAt[1], kMenuAt[2], kInstallAt[0], kInstallAt[1], kInstallAt[2]})
      routines_.push_back(std::make_unique<StandIn>(
          at, [this, at](CPU* cpu) { seen_.push_back({at, cpu->a0(), lhu(kSectionCell)}); }));
    // 17, 33, 17, then the end.
    entry(0, 17, kMenuAt[0], kInstallAt[0]);
    entry(1, 33, kMenuAt[1], kInstallAt[1]);
    entry(2, 17, kMenuAt[2], kInstallAt[2]);
    entry(3, -1, 0, 0);
  }
  void TearDown() override {
    routines_.clear();
    SettingsTest::TearDown();
  }
};

TEST_F(SectionWalksTest, TheMenuStateWalkRunsEveryEntryInOrder) {
  guest_call(tamain_80042bc0);
  ASSERT_EQ(seen_.size(), 3u);
  const uint32_t sections[3] = {17, 33, 17};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen_[i].routine, kMenuAt[i]);
    EXPECT_EQ(seen_[i].a0, kMenuAt[i]) << "the routine sees its own address";
    EXPECT_EQ(seen_[i].section, sections[i]);
  }
}

TEST_F(SectionWalksTest, ASectionListedTwiceInstallsTwice) {
  StandIn prints(TA_SLOT(tamain_8008b840));
  guest_call(tamain_80042c10, {17});
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].routine, kInstallAt[0]);
  EXPECT_EQ(seen_[1].routine, kInstallAt[2]);
  EXPECT_EQ(seen_[1].section, 17u);
  EXPECT_EQ(texts_of(prints), std::vector<uint32_t>{kInstalledText});
}

TEST_F(SectionWalksTest, AnAbsentSectionInstallsNothingAndStaysCurrent) {
  StandIn prints(TA_SLOT(tamain_8008b840));
  sh(kSectionCell, 0x1234);
  guest_call(tamain_80042c10, {23});
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(lhu(kSectionCell), 23u);
  EXPECT_EQ(texts_of(prints), std::vector<uint32_t>{kInstalledText});
}

TEST_F(SectionWalksTest, ANegativeFirstEntryCallsNothingAndStillPrints) {
  StandIn prints(TA_SLOT(tamain_8008b840));
  entry(0, -5, kMenuAt[0], kInstallAt[0]);
  sh(kSectionCell, 0x1234);
  guest_call(tamain_80042bc0);
  guest_call(tamain_80042c10, {17});
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(lhu(kSectionCell), 0x1234u);
  EXPECT_EQ(texts_of(prints), std::vector<uint32_t>{kInstalledText});
}

// A table word naming no routine (bad data) stops at the unknown address
// (every table-driven call goes through the same call-through routine).
TEST_F(SectionWalksTest, ATableWordNamingNoRoutineStops) {
  entry(1, 33, 0x80001300, 0x80001310);
  EXPECT_EXIT(guest_call(tamain_80042c10, {33}), ::testing::ExitedWithCode(1), "unknown code address 80001310");
}

}  // namespace
