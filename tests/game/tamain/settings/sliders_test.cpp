// The slider pages: set-ups from the fitted part and the car record, stores
// back with step positions turned into values, the dispatch by category and
// the settings cells. Part records are synthetic, at the stand-in's first
// records; sliders start filled with 0x55.
#include "sliders_test.routines.h"
#include "tests/game/tamain/settings/settings_kit.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace settings_kit;

constexpr uint32_t kSliders = 0x800929a8, kSlidersEnd = 0x80092b18, kSliderCount = 0x80092b4c;
// Gear records lie 16 bytes apart from here, so record 7 is at 0x80092ae8 and the next address,
// 0x80092af8, already belongs to section 30's sliders.
constexpr uint32_t kGears = 0x80092a78;

// A host-side copy of the fields the tests compare. Changing it does not change guest memory;
// set_current does that.
struct Slider {
  uint32_t label;
  int16_t low, high, current;
};
// The three numbers are read as signed halfwords at +4, +6 and +8, after the label word at +0.
Slider slider_at(uint32_t a) {
  return {lw(a), int16_t(lhu(a + 4)), int16_t(lhu(a + 6)), int16_t(lhu(a + 8))};
}
// Writes the whole halfword, so a test can put bits above the low byte and see whether a store
// drops them.
void set_current(uint32_t a, uint32_t v) { sh(a + 8, v); }

class SlidersTest : public SettingsStandInTest {
 protected:
  void SetUp() override {
    SettingsStandInTest::SetUp();
    // The fill makes an untouched field recognisable: a label still reading 0x55555555, or a
    // neighbouring slider still all 0x55, shows that the set-up did not write there.
    for (uint32_t a = kSliders; a < kSlidersEnd; ++a) sb(a, 0x55);
    sb(kSliderCount, 0x55);
  }
};

// Only section 32 fitted (0..8 in 5 steps): section 31's slider reads 0, 0,
// 0 and its store leaves the car's section-31 bytes.
TEST_F(SlidersTest, Sections31And32TakeOnlyTheFittedOne) {
  const uint32_t r = record_of(32, 1, 20);
  // The record gives the step count at +1, the lowest value at +2 and the highest at +3.
  sb(r + 1, 5), sb(r + 2, 0), sb(r + 3, 8);
  // The car's field has to hold the number passed to record_of, here 1, for the part to count as
  // fitted; the other tests pair them in the same way.
  sh(kCar + field_of(32), 1);
  // Step 3 in the car, counted from 0, must appear as position 4 on a slider running from 1 to 5.
  sb(kCar + 88, 3);
  guest_call(tamain_80042ee4);
  const Slider s31 = slider_at(0x80092a28), s32 = slider_at(0x80092a38);
  EXPECT_EQ(s31.low, 0);
  EXPECT_EQ(s31.high, 0);
  EXPECT_EQ(s31.current, 0);
  EXPECT_EQ(s32.low, 1);
  EXPECT_EQ(s32.high, 5);
  EXPECT_EQ(s32.current, 4);
  EXPECT_EQ(s31.label, 0x55555555u) << "labels are the page's own";

  // Section 31's slider is moved too, although nothing is fitted there, so the unchanged bytes 75
  // and 66 prove that its store was skipped and not merely that it wrote back the same value.
  set_current(0x80092a28, 3);
  set_current(0x80092a38, 2);
  guest_call(tamain_8004358c);
  EXPECT_EQ(lbu(kCar + 75), 0xA0u + 75);
  EXPECT_EQ(lbu(kCar + 66), 0xA0u + 66);
  EXPECT_EQ(lbu(kCar + 88), 1u);
  EXPECT_EQ(lbu(kCar + 79), 2u);  // 0 + 8 x 1 / 4
}

// Section 33's stepped groups: four values each on its own range, moved by
// one slider. At the top (current = step count) every value is its highest;
// at the bottom its lowest.
TEST_F(SlidersTest, AStepSliderAtItsTopGivesEachValueItsHighest) {
  const uint32_t r = record_of(33, 2, 72);
  // Pairs of lowest and highest, by group and value. The last pair, 7 and 7, covers a range of no
  // width.
  const uint8_t ranges[2][4][2] = {{{10, 40}, {0, 9}, {5, 50}, {1, 4}}, {{20, 80}, {3, 6}, {0, 30}, {7, 7}}};
  for (uint32_t g = 0; g < 2; ++g)
    for (uint32_t j = 0; j < 4; ++j) {
      // The groups lie 15 bytes apart: pairs at +30 to +37 with the step count at +38, then pairs
      // at +45 to +52 with the count at +53.
      sb(r + 30 + 15 * g + 2 * j, ranges[g][j][0]);
      sb(r + 31 + 15 * g + 2 * j, ranges[g][j][1]);
    }
  sb(r + 38, 4), sb(r + 53, 3);
  sh(kCar + field_of(33), 2);
  sb(kCar + 76, 1), sb(kCar + 89, 2);

  guest_call(tamain_80042db0);
  EXPECT_EQ(slider_at(0x800929e8).high, 4);
  EXPECT_EQ(slider_at(0x800929e8).current, 2);
  EXPECT_EQ(slider_at(0x800929f8).low, 1);
  EXPECT_EQ(slider_at(0x800929f8).high, 3);
  EXPECT_EQ(slider_at(0x800929f8).current, 3);

  set_current(0x800929e8, 4);  // the top of 4 steps
  set_current(0x800929f8, 1);  // the bottom
  guest_call(tamain_800433d8);
  EXPECT_EQ(lbu(kCar + 76), 3u);
  EXPECT_EQ(lbu(kCar + 89), 0u);
  // The first group, at step 3 of 0 to 3, takes its upper ends (40, 9, 50, 4); the second, at step
  // 0, takes its lower ends (20, 3, 0, 7). The car keeps the groups 13 bytes apart, at +70 and
  // +83.
  for (uint32_t j = 0; j < 4; ++j) {
    EXPECT_EQ(lbu(kCar + 70 + j), ranges[0][j][1]) << j;
    EXPECT_EQ(lbu(kCar + 83 + j), ranges[1][j][0]) << j;
  }
}

TEST_F(SlidersTest, Section33ValueSlidersAndTheirStores) {
  const uint32_t r = record_of(33, 1, 72);
  // Each byte holds its own offset, so a slider's low value names the record byte it came from,
  // and its high value must be the byte after it.
  for (uint32_t k = 24; k < 54; ++k) sb(r + k, k);
  sh(kCar + field_of(33), 1);
  guest_call(tamain_80042c80);
  guest_call(tamain_80042d18);
  guest_call(tamain_80042e4c);
  struct Case {
    uint32_t slider, low, garage;
  };
  // Rows come in pairs for the two groups: 15 bytes apart in the record (28 and 43), 13 apart in
  // the car (69 and 82).
  const Case cases[] = {{0x800929a8, 28, 69}, {0x800929b8, 43, 82}, {0x800929c8, 26, 68},
                        {0x800929d8, 41, 81}, {0x80092a08, 24, 67}, {0x80092a18, 39, 80}};
  for (const Case& c : cases) {
    const Slider s = slider_at(c.slider);
    EXPECT_EQ(uint32_t(s.low), c.low) << std::hex << c.slider;
    EXPECT_EQ(uint32_t(s.high), c.low + 1);
    EXPECT_EQ(uint32_t(s.current), 0xA0 + c.garage);
    // For example 0x11C for the first slider, which must reach the car as 0x1C, that is 28.
    set_current(c.slider, 0x100 + c.low);  // the low byte is stored
  }
  guest_call(tamain_80043378);
  guest_call(tamain_800433a8);
  guest_call(tamain_8004355c);
  for (const Case& c : cases) EXPECT_EQ(lbu(kCar + c.garage), c.low) << c.garage;
}

TEST_F(SlidersTest, Section17StepSliders) {
  const uint32_t r = record_of(17, 1, 28);
  // Two step ranges in a row: 0 to 60 in 7 steps, then 10 to 20 in 3 steps.
  sb(r + 2, 0), sb(r + 3, 60), sb(r + 4, 7), sb(r + 5, 10), sb(r + 6, 20), sb(r + 7, 3);
  sh(kCar + field_of(17), 1);
  sb(kCar + 74, 2), sb(kCar + 87, 0);
  guest_call(tamain_80042fe8);
  EXPECT_EQ(slider_at(0x80092a48).high, 7);
  EXPECT_EQ(slider_at(0x80092a48).current, 3);
  EXPECT_EQ(slider_at(0x80092a58).high, 3);
  EXPECT_EQ(slider_at(0x80092a58).current, 1);
  // Position 5 is step 4, and 7 positions have 6 gaps between them, hence the division by 6 below.
  set_current(0x80092a48, 5);
  set_current(0x80092a58, 2);
  guest_call(tamain_800436a0);
  EXPECT_EQ(lbu(kCar + 74), 4u);
  EXPECT_EQ(lbu(kCar + 64), 40u);  // 60 x 4 / 6
  EXPECT_EQ(lbu(kCar + 87), 1u);
  EXPECT_EQ(lbu(kCar + 77), 15u);  // 10 + 10 x 1 / 2
}

TEST_F(SlidersTest, Sections35And30) {
  uint32_t r = record_of(35, 1, 56);
  sb(r + 23, 4), sb(r + 24, 12);
  sh(kCar + field_of(35), 1);
  sb(kCar + 63, 9);
  guest_call(tamain_80043084);
  EXPECT_EQ(slider_at(0x80092a68).low, 4);
  EXPECT_EQ(slider_at(0x80092a68).high, 12);
  // Unlike the step sliders, this one shows the car's byte as it is: 9 stays 9, with no one added.
  EXPECT_EQ(slider_at(0x80092a68).current, 9);
  EXPECT_EQ(lhu(0x80092a68 + 12), 3u);

  r = record_of(30, 2, 32);
  sb(r + 10, 1), sb(r + 11, 2), sb(r + 12, 3), sb(r + 13, 4);
  sh(kCar + field_of(30), 2);
  guest_call(tamain_800432e8);
  EXPECT_EQ(slider_at(0x80092af8).low, 1);
  EXPECT_EQ(slider_at(0x80092af8).high, 2);
  EXPECT_EQ(uint32_t(slider_at(0x80092af8).current), 0xA0u + 65);
  EXPECT_EQ(slider_at(0x80092b08).low, 3);
  EXPECT_EQ(uint32_t(slider_at(0x80092b08).current), 0xA0u + 78);
  // 0x1FF is far above the slider's high of 2, yet 0xFF is expected in the car: the store keeps
  // the low byte and does not hold it to the range.
  set_current(0x80092af8, 0x1FF);
  set_current(0x80092b08, 0x0102);
  guest_call(tamain_80043808);
  EXPECT_EQ(lbu(kCar + 65), 0xFFu);
  EXPECT_EQ(lbu(kCar + 78), 2u);
}

// The gearbox: record i (0 to 6) for gear i with its range and the car's
// ratio; the final ratio's record after the last gear.
class GearboxSlidersTest : public SlidersTest {
 protected:
  uint32_t r_ = record_of(23, 1, 68);
  void SetUp() override {
    SlidersTest::SetUp();
    for (uint32_t i = 0; i < 7; ++i) {
      // Every gear gets different numbers, so a record filled from the wrong gear fails in
      // expect_gear. Gear 6 ends at +45, directly before the final ratio's pair at +46 and +48.
      sh(r_ + 18 + 4 * i, 500 + i), sh(r_ + 20 + 4 * i, 4000 + i);
      sh(kCar + 46 + 2 * i, 1000 + i);
    }
    sh(r_ + 46, 2000), sh(r_ + 48, 6000);
    sh(kCar + 60, 4100);
    sh(kCar + field_of(23), 1);
  }
  void expect_gear(uint32_t i) {
    const Slider s = slider_at(kGears + 16 * i);
    EXPECT_EQ(s.label, 0x800bd2b0 + 4 * i) << i;
    EXPECT_EQ(s.low, int16_t(500 + i));
    EXPECT_EQ(s.high, int16_t(4000 + i));
    EXPECT_EQ(s.current, int16_t(1000 + i));
  }
  // The label is the eighth word of the gears' label table (0x800bd2b0 + 4 x 7), whichever record
  // the final ratio lands in.
  void expect_final(uint32_t at) {
    const Slider s = slider_at(at);
    EXPECT_EQ(s.label, 0x800bd2ccu);
    EXPECT_EQ(s.low, 2000);
    EXPECT_EQ(s.high, 6000);
    EXPECT_EQ(s.current, 4100);
  }
};

TEST_F(GearboxSlidersTest, FiveGearsThenTheFinalRatio) {
  sb(r_, 5);
  guest_call(tamain_80043108);
  for (uint32_t i = 0; i < 5; ++i) expect_gear(i);
  expect_final(kGears + 16 * 5);
  // The set-up fills all seven gear records whatever the count; the final ratio then replaces
  // record 5, and record 6 keeps its gear though it lies past the count of 6.
  expect_gear(6);
  EXPECT_EQ(lb(kSliderCount), 6u);
}

TEST_F(GearboxSlidersTest, SevenGearsPutTheFinalRatioInRecordSeven) {
  sb(r_, 7);
  guest_call(tamain_80043108);
  for (uint32_t i = 0; i < 7; ++i) expect_gear(i);
  expect_final(0x80092ae8);
  EXPECT_EQ(lb(kSliderCount), 8u);
  EXPECT_EQ(lw(0x80092af8), 0x55555555u) << "section 30's sliders untouched";
}

// More gears than seven (bad data) are shown as seven, the final ratio kept
// off section 30's slider.
TEST_F(GearboxSlidersTest, MoreThanSevenGearsAreShownAsSeven) {
  // 8 is the first count too many; 0xFF would be -1 if the byte were read as signed, and the log
  // line must say 255.
  for (uint32_t gears : {8u, 0xFFu}) {
    sb(r_, gears);
    guest_call(tamain_80043108);
    expect_final(0x80092ae8);
    EXPECT_EQ(lb(kSliderCount), 8u);
    // These 32 bytes are section 30's two sliders, up to the end of the slider area.
    EXPECT_EQ(get_bytes(0x80092af8, 32), std::vector<uint8_t>(32, 0x55));
    EXPECT_EQ(last_log_line(), "gearbox sliders: the gearbox has " + std::to_string(gears) + " gears; 7 shown");
  }
}

// The store takes the count: five gears (count 6) write +46 to +54 and the
// final ratio, the sixth and seventh gears' ratios kept.
TEST_F(GearboxSlidersTest, TheStoreWritesTheCountsGearsAndTheFinalRatio) {
  sb(kSliderCount, 6);
  // All eight records get a value, so a store that ran past the count would show up in the car at
  // +56 or +58.
  for (uint32_t i = 0; i < 8; ++i) sh(kGears + 16 * i + 8, 3000 + i);
  guest_call(tamain_80043790);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(lhu(kCar + 46 + 2 * i), 3000 + i);
  EXPECT_EQ(lhu(kCar + 56), 1005u);
  EXPECT_EQ(lhu(kCar + 58), 1006u);
  // The final ratio comes from record 5, the last one within the count, and not from a fixed
  // record.
  EXPECT_EQ(lhu(kCar + 60), 3005u);
}

// ---------------------------------------------------------------------------
// The dispatch: set-up and store routines planted at the three tables' rows.

constexpr uint32_t kTable0 = 0x80092bb0, kTable1 = 0x80092be0, kTableOther = 0x80092bf0;

// Each table row is two words, the set-up's address and then the store's. Every planted routine
// has its own address, 0x10 apart, so the address seen tells table, row and kind.
class SliderDispatchTest : public SettingsTest {
 protected:
  std::vector<std::unique_ptr<StandIn>> routines_;
  std::vector<std::pair<uint32_t, uint32_t>> seen_;  // the routine's a0 and a1
  void SetUp() override {
    SettingsTest::SetUp();
    uint32_t at = 0x80001400;
    for (uint32_t table : {kTable0, kTable1, kTableOther})
      for (uint32_t row = 0; row < 2; ++row, at += 0x20) {
        sw(table + 8 * row, at);
        sw(table + 8 * row + 4, at + 0x10);
        for (uint32_t a : {at, at + 0x10})
          routines_.push_back(
              std::make_unique<StandIn>(a, [this](CPU* cpu) { seen_.push_back({cpu->a0(), cpu->a1()}); }));
      }
  }
  void TearDown() override {
    routines_.clear();
    SettingsTest::TearDown();
  }
  static uint32_t routine(uint32_t table, uint32_t row, uint32_t which) { return lw(table + 8 * row + 4 * which); }
};

TEST_F(SliderDispatchTest, TheCategoryPicksTheTable) {
  StandIn recompute(TA_SLOT(tamain_8001eb08));
  struct Case {
    int32_t category;
    uint32_t table;
  };
  // Only 0 and 1 have tables of their own; any other category tried, -1 included, falls to the
  // third.
  const Case cases[] = {{0, kTable0}, {1, kTable1}, {2, kTableOther}, {3, kTableOther}, {-1, kTableOther}};
  for (const Case& c : cases) {
    seen_.clear();
    EXPECT_EQ(guest_call(tamain_80043838, {uint32_t(c.category), 1}).v0, 0u);
    EXPECT_EQ(guest_call(tamain_800438b4, {uint32_t(c.category), 1}).v0, 0u);
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].first, routine(c.table, 1, 0)) << c.category;
    EXPECT_EQ(seen_[0].second, 1u) << "the row stays in a1";
    EXPECT_EQ(seen_[1].first, routine(c.table, 1, 1)) << c.category;
  }
  // Five cases each ran one set-up and one store, so five calls also show that the set-up does not
  // recompute.
  ASSERT_EQ(recompute.calls().size(), 5u) << "one recompute per store";
  EXPECT_EQ(recompute.calls()[0].ra, 0x80043928u);
}

// Section 35's store recomputes the car itself, and again through the
// dispatch.
TEST_F(SliderDispatchTest, Section35sStoreRecomputesTwice) {
  StandIn recompute(TA_SLOT(tamain_8001eb08));
  sw(kTableOther + 4, 0x80043760);
  sh(0x80092a68 + 8, 0x10C);
  guest_call(tamain_800438b4, {2, 0});
  EXPECT_EQ(lbu(kCar + 63), 0x0Cu);
  ASSERT_EQ(recompute.calls().size(), 2u);
  // The return addresses tell the callers apart and fix the order: first from inside the store,
  // then from the dispatcher.
  EXPECT_EQ(recompute.calls()[0].ra, 0x80043780u);
  EXPECT_EQ(recompute.calls()[1].ra, 0x80043928u);
}

TEST_F(SliderDispatchTest, TheCellsNameThePlayerCar) {
  // Cleared first, so the addresses read below can only have been written by the call.
  for (uint32_t cell : {0x800bea90u, 0x800bea94u, 0x800bea98u}) sw(cell, 0);
  StandIn prints(TA_SLOT(tamain_8008b840));
  guest_call(tamain_80043938);
  EXPECT_EQ(lw(0x800bea90), 0x800bb880u);
  EXPECT_EQ(lw(0x800bea94), 0x800bb7c0u);
  EXPECT_EQ(lw(0x800bea98), 0x800c739cu);
  ASSERT_EQ(prints.calls().size(), 1u);
  EXPECT_EQ(prints.calls()[0][0], 0x8008d8fcu);
  EXPECT_EQ(prints.calls()[0].ra, 0x80043980u);
}

}  // namespace
