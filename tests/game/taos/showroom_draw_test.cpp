// taos's showroom drawing on synthetic ArcadeCarInfo records, tile states,
// sprite descriptors and a synthetic badge table (the five drawings in the
// order of the badge sets). The drawing services (slide list, choices,
// sprites, texts, rectangles, the 3D car view) stand in and record.
#include "showroom_draw_test.routines.h"
#include "game/common/menus/gen_menu.h"
#include "game/taos/arcade_choices.h"
#include "game/taos/showroom.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

// The guest ordering-table entry handed to each drawing under test. Its value only has to come
// back in the recorded calls, as itself or as an offset from it.
constexpr uint32_t kE = 0x80110000;

// One recorded fill with its packed corners taken apart. The defaulted comparison lets a test hold
// a whole list of fills against the wanted one, their order included.
struct Rect {
  uint32_t entry;
  int32_t x0, y0, x1, y1;
  uint32_t colour;
  bool operator==(const Rect&) const = default;
};

class ShowroomDrawTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_original_game = 0;
    // In set order, 0 to 4, which is not address order: sorting these would pair the sets with the
    // wrong drawings.
    const uint32_t badges[5] = {0x800192d0, 0x80019248, 0x80019260, 0x800192ac, 0x80019278};
    for (uint32_t i = 0; i < 5; ++i) sw(0x8004c198 + 4 * i, badges[i]);
    // The halfword at +8 of a sprite descriptor is its width. The three badges get different
    // widths, so that an x worked back from a right edge also tells which badge was measured.
    sh(0x8004df68 + 8, 20);
    sh(0x8004df78 + 8, 30);
    sh(0x8004df88 + 8, 40);
    sh(0x8004dbd0 + 8, 64);
    sb(kTaosEntryMode, 6);
  }
  // One test runs through the values of g_original_game, and a failed assertion there can leave it
  // at 1 or 2, so it is put back here as well as in SetUp.
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  std::vector<Rect> rects_;
  StandIn fill_{TA_SLOT(taos_8002a074), [this](CPU* cpu) {
                  uint32_t a = lw(cpu->a1()), b = lw(cpu->a1() + 4);
                  // Each corner is one word, x in the low half and y in the high half, both
                  // signed: 0x00320064 is x 100, y 50. The cast and the arithmetic shift keep
                  // negative coordinates negative.
                  rects_.push_back({cpu->a0(), int16_t(a), int32_t(a) >> 16, int16_t(b), int32_t(b) >> 16,
                                    cpu->a2()});
                }};
  StandIn sprite_{TA_SLOT(taos_8001e500)};
  StandIn frame_{TA_SLOT(taos_8001e578)};
  StandIn view_{TA_SLOT(taos_8001c34c)};
  StandIn slide_{TA_SLOT(taos_8002417c)};
  StandIn choice_{TA_SLOT(taos_8001f320)};
  StandIn text_{TA_SLOT(taos_8001f178)};
  // Answers a width of 50 for whatever text is measured, so positions that follow a text can be
  // worked out by hand.
  StandIn width_{TA_SLOT(taos_8001f1c0), 50};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn size_{TA_SLOT(taos_8002b484)};
  StandIn command_{TA_SLOT(taos_8002b554)};
  StandIn string_{TA_SLOT(taos_8002b704)};
  StandIn number_{TA_SLOT(taos_8001e1c8)};
  StandIn cells_{TA_SLOT(taos_8001e114)};
  StandIn palette_{TA_SLOT(taos_80013cbc)};
  StandIn up_{TA_SLOT(taos_8001ed70)};
  StandIn down_{TA_SLOT(taos_8001edb8)};
  StandIn mode_{TA_SLOT(taos_8002a030)};
  StandIn menu_{TA_SLOT(taos_80022bcc)};
};

TEST_F(ShowroomDrawTest, OneBarIsBlueForLowAndRedForHighValuesOverItsBackground) {
  // The arguments after the entry are x, y, brightness, value and grow limit. Four dividers come
  // first, 8 pixels apart, then the bar, then the background. Corners are inclusive: 21 pixels
  // from x 100 end at 120, and the full 40 end at 139. Red is the value, 136, and blue its
  // complement, 255 - 136 = 119.
  guest_call(taos_80018e4c, {kE, 100, 50, 255, 136, 255});
  const uint32_t d = 40 * 0x010101;  // 255 x 40 / 255
  std::vector<Rect> want = {
      {kE, 108, 50, 108, 56, d}, {kE, 116, 50, 116, 56, d}, {kE, 124, 50, 124, 56, d}, {kE, 132, 50, 132, 56, d},
      {kE, 100, 50, 120, 56, 136 | 119 << 16},  // 136 x 40 / 255 = 21 pixels
      {kE, 100, 50, 139, 56, d},
  };
  EXPECT_EQ(rects_, want);
  // Held to the grow limit; 0 draws no bar.
  rects_.clear();
  // The value 200 is above the limit 17, so the bar is drawn as if the value were 17, in its
  // colour as well as its length.
  guest_call(taos_80018e4c, {kE, 0, 0, 128, 200, 17});
  ASSERT_EQ(rects_.size(), 6u);
  EXPECT_EQ(rects_[4].x1, 1);  // 17 x 40 / 255 = 2 pixels
  // Brightness scales both parts, rounding down: red 128 x 17 / 255 = 8, blue 128 x 238 / 255 =
  // 119.
  EXPECT_EQ(rects_[4].colour, uint32_t(128 * 17 / 255) | uint32_t(128 * 238 / 255) << 16);
  EXPECT_EQ(rects_[5].colour, 20u * 0x010101);
  rects_.clear();
  guest_call(taos_80018e4c, {kE, 0, 0, 255, 0, 255});
  // The four dividers and the background remain.
  EXPECT_EQ(rects_.size(), 5u);
}

TEST_F(ShowroomDrawTest, TheStatBarsOpenWithTheGrowCounter) {
  constexpr uint32_t kTiles = 0x80110400;
  StandIn bar{TA_SLOT(taos_80018e4c)};
  // The counter goes up by one a call and stops at 27. The limit stays 0 up to a count of 12 and
  // then grows by 17 a step: 13 gives 17, and 27 gives 15 x 17 = 255, the full bar.
  struct Case {
    uint32_t before, after, limit;
  } cases[] = {{0, 1, 0}, {11, 12, 0}, {12, 13, 17}, {26, 27, 255}, {27, 27, 255}};
  for (const Case& c : cases) {
    // Tile records are 4 bytes, so tile 2 starts at +8: its grow counter first, then the three
    // stat values. The counter is written anew for each case because the call changes it.
    sb(kTiles + 4 * 2, c.before);
    sb(kTiles + 9, 10), sb(kTiles + 10, 20), sb(kTiles + 11, 30);
    size_t mark = bar.calls().size();
    guest_call(taos_80019084, {kE, kTiles, 40, 60, 200, 2});
    EXPECT_EQ(lbu(kTiles + 8), c.after);
    ASSERT_EQ(bar.calls().size(), mark + 3);
    for (uint32_t k = 0; k < 3; ++k) {
      const auto& b = bar.calls()[mark + k];
      EXPECT_EQ(b[1], 115u);         // 40 + 75
      EXPECT_EQ(b[2], 60 + 9 * k);
      EXPECT_EQ(b[3], 200u);
      EXPECT_EQ(b[4], 10 * (k + 1));
      EXPECT_EQ(b[5], c.limit) << c.before;
    }
  }
  // The three labels in grey at a quarter of the brightness.
  EXPECT_EQ(text_.calls()[0][3], 0x80078b5bu);
  // The third label is at 77, one pixel above its bar at 60 + 18 = 78.
  EXPECT_EQ(text_.calls()[2][2], 60u + 17);
  EXPECT_EQ(colour_.calls()[0][0], 50u * 0x010101);
}

// Badges are set back from the right edge, 200, by their widths. Set 4 has two: the 20-wide one at
// 200 - 20 = 180 and the 30-wide one before it at 180 - 30 = 150, the left one drawn first. Sets 5
// and 15 lie past the five-entry table and must draw nothing; 15 is the largest number the
// four-bit set field can hold.
TEST_F(ShowroomDrawTest, BadgeSetsDrawNoneOneOrTwoBadgesEndingAtTheEdge) {
  struct Case {
    uint32_t set;
    std::vector<uint32_t> sprites, xs;
  } cases[] = {
      {0, {}, {}},
      {1, {0x8004df78}, {170}},
      {2, {0x8004df88}, {160}},
      {3, {0x8004df68}, {180}},
      {4, {0x8004df78, 0x8004df68}, {150, 180}},
      {5, {}, {}},
      {15, {}, {}},
  };
  for (const Case& c : cases) {
    size_t mark = sprite_.calls().size();
    guest_call(taos_800191f8, {c.set, kE, 200, 30, 90});
    std::vector<uint32_t> sprites, xs;
    for (size_t i = mark; i < sprite_.calls().size(); ++i) {
      sprites.push_back(sprite_.calls()[i][0]);
      xs.push_back(sprite_.calls()[i][2]);
      EXPECT_EQ(sprite_.calls()[i][3], 30u);
      EXPECT_EQ(sprite_.calls()[i][4], 90u);
    }
    EXPECT_EQ(sprites, c.sprites) << c.set;
    EXPECT_EQ(xs, c.xs) << c.set;
  }
}

TEST_F(ShowroomDrawTest, TheValueLineShowsValueLabelClassAndLetter) {
  uint32_t info = car_info(2, 1);
  sh(info + kInfoValue, 1014);
  // This byte is shared: the top two bits give the letter, 2 coming out as C, and bits 4 and 5
  // pick the label. The low four bits are the badge set, left at 0 here.
  sb(info + kInfoBadges, 2 << 6 | 1 << 4);
  sh(0x8004dfa8 + 8, 24);
  guest_call(taos_800192f0, {kE, 2, 1, 100, 150, 30, 160, 120, 1});
  EXPECT_EQ(number_.calls()[0][1], 1014u);
  EXPECT_EQ(number_.calls()[0][2], 0x80077b9eu);
  EXPECT_EQ(cells_.calls()[0][1], 100u);
  EXPECT_EQ(cells_.calls()[0][2], 150u);
  EXPECT_EQ(cells_.calls()[0][4], 10u);
  EXPECT_EQ(sprite_.calls()[0][0], 0x8004dfa8u);  // label 1
  EXPECT_EQ(sprite_.calls()[0][2], 76u);          // its right edge at 100
  EXPECT_EQ(text_.calls()[0][3], 0x80078b54u);
  EXPECT_EQ(width_.calls()[0][0], 1u);  // small fonts: label size 1
  ASSERT_EQ(string_.calls().size(), 1u);
  EXPECT_EQ(string_.calls()[0][1], 82u);   // 30 + 50 + 2
  EXPECT_EQ(string_.calls()[0][2], 153u);  // 160 - 7
  EXPECT_EQ(lbu(string_.calls()[0][3]), uint32_t('C'));
  EXPECT_EQ(size_.calls().back()[0], 2u);  // letter size 2 with small fonts
}

// Ready and state are bytes indexed by slot. A slot that is not ready gets the placeholder frame,
// centred on x. A ready slot still draws no model in state 7, and does so in state 8.
TEST_F(ShowroomDrawTest, TheCarViewDrawsThePlaceholderOrTheModelWhenShown) {
  sb(kShowReady + 1, 0);
  guest_call(taos_8001813c, {kE, 200, 100, 1, 2, 3584, 470, 6});
  ASSERT_EQ(frame_.calls().size(), 1u);
  EXPECT_EQ(frame_.calls()[0][0], 0x8004dbd0u);
  EXPECT_EQ(frame_.calls()[0][2], 168u);  // 200 - 64 / 2
  EXPECT_EQ(frame_.calls()[0][4], 128u);
  EXPECT_EQ(frame_.calls()[0][5], 128u);
  EXPECT_TRUE(view_.calls().empty());
  sb(kShowReady + 1, 1);
  sb(kShowState + 1, 7);
  guest_call(taos_8001813c, {kE, 200, 100, 1, 2, 3584, 470, 6});
  EXPECT_TRUE(view_.calls().empty());
  // The expected arguments do not depend on g_original_game; only the slot changes the model file
  // and the two numbers after it.
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    for (uint32_t slot : {0u, 1u}) {
      sb(kShowReady + slot, 1);
      sb(kShowState + slot, 8);
      size_t mark = view_.calls().size();
      guest_call(taos_8001813c, {kE, 200, 100, slot, 2, 3584, 470, 6});
      ASSERT_EQ(view_.calls().size(), mark + 1) << mode;
      const auto& v = view_.calls().back();
      EXPECT_EQ(v[3], 3584u);
      EXPECT_EQ(v[4], slot == 0 ? kModelFile0 : kModelFile1);
      EXPECT_EQ(v[5], slot == 0 ? 21u : 23u);
      // Colour 2 adds 0x200 to a base of 0x4018 for slot 0 or 0x4020 for slot 1.
      EXPECT_EQ(v[6], slot == 0 ? 0x4218u : 0x4220u);  // + 256 x colour 2
      EXPECT_EQ(v[7], 29u);
      EXPECT_EQ(v[8], 31800u);
      EXPECT_EQ(v[9], 470u);
      EXPECT_EQ(v[10], 6u);
    }
  }
}

TEST_F(ShowroomDrawTest, TheCarScreenTurnsTheCarAndWrapsAtATurn) {
  StandIn info{TA_SLOT(taos_800194b8)};
  StandIn view{TA_SLOT(taos_8001813c)};
  sb(kShowPhase, 1);
  sb(kShowColourCount, 3);
  sb(kBlink, 1);
  struct Case {
    uint32_t from, to;
  } cases[] = {{4090, 0}, {4085, 4095}, {3584, 3594}, {4086, 0}};
  for (const Case& c : cases) {
    sh(kShowAngle, c.from);
    guest_call(taos_8001a6a0, {kE, 0, 0, 0, 255});
    EXPECT_EQ(lhu(kShowAngle), c.to) << c.from;
  }
  EXPECT_EQ(slide_.calls()[0][2], kCarList);
  EXPECT_EQ(slide_.calls()[0][6], 1u);  // arrows in phase 1
  EXPECT_EQ(view.calls()[0][6], 570u);
  EXPECT_EQ(view.calls()[0][7], 3u);
  EXPECT_EQ(up_.calls().size(), 4u);
  EXPECT_EQ(text_.calls().back()[3], 0x80078bcbu);
  // One colour: no arrows and no hint; phase 2: the driving-style choice.
  sb(kShowColourCount, 1);
  size_t texts = text_.calls().size();
  guest_call(taos_8001a6a0, {kE, 0, 0, 0, 255});
  // The hint is the only text this screen draws itself in phase 1, so with one colour the count
  // must not move at all.
  EXPECT_EQ(text_.calls().size(), texts);
  sb(kShowPhase, 2);
  guest_call(taos_8001a6a0, {kE, 0, 0, 0, 255});
  EXPECT_EQ(choice_.calls().back()[1], kStyleChoice);
  EXPECT_EQ(choice_.calls().back()[5], 1u);  // pulses blue
  EXPECT_EQ(slide_.calls().back()[6], 0u);
  EXPECT_EQ(up_.calls().size(), 4u);
}

TEST_F(ShowroomDrawTest, APlayerInPhaseZeroDrawsOnlyHisMakerMenu) {
  StandIn makers{TA_SLOT(taos_8001bb90)};
  StandIn info{TA_SLOT(taos_800194b8)};
  StandIn view{TA_SLOT(taos_8001813c)};
  sb(kShowPhase, 0);
  // Phases are bytes and angles halfwords, one for each player. Player 1 is in phase 0 while
  // player 2 is further on, so whatever is drawn besides the maker menu must carry player 2's
  // addresses and slot.
  sb(kShowPhase + 1, 24);
  sh(kShowAngle, 100);
  sh(kShowAngle + 2, 200);
  guest_call(taos_8001bd2c, {kE, 0, 0, 7, 255});
  ASSERT_EQ(makers.calls().size(), 1u);
  EXPECT_EQ(makers.calls()[0][0], kMakers1);
  EXPECT_EQ(makers.calls()[0][2], 198u);
  EXPECT_EQ(makers.calls()[0][4], 7u);  // handed on
  EXPECT_EQ(lhu(kShowAngle), 100u);    // his car does not turn
  EXPECT_EQ(lhu(kShowAngle + 2), 210u);
  ASSERT_EQ(info.calls().size(), 1u);
  EXPECT_EQ(info.calls()[0][2], kTilesSlot1);
  ASSERT_EQ(view.calls().size(), 1u);
  EXPECT_EQ(view.calls()[0][3], 1u);
  EXPECT_EQ(choice_.calls()[0][1], kGearboxChoice2);
  EXPECT_EQ(choice_.calls()[0][7], 1u);  // player 2's title lower
  // The half-bright backdrop 1,024 entries on.
  ASSERT_EQ(rects_.size(), 1u);
  // Corners are inclusive, so 319, 239 covers the full 320 x 240 screen.
  EXPECT_EQ(rects_[0], (Rect{kE + 0x1000, 0, 0, 319, 239, 0x02000000}));
  EXPECT_EQ(mode_.calls()[0][1], 0x200u);
}

TEST_F(ShowroomDrawTest, CarInfoDrawsTheLeavingCarFirstAndValuesOnlyInPhaseOne) {
  StandIn badges{TA_SLOT(taos_800191f8)};
  StandIn value{TA_SLOT(taos_800192f0)};
  StandIn bars{TA_SLOT(taos_80019084)};
  constexpr uint32_t kLayout = 0x80110500;
  sb(kChoiceMaker, 3);
  sb(car_info(3, 1) + kInfoBadges, 0x42);
  sb(car_info(3, 2) + kInfoBadges, 0x13);
  // Byte 0 of the layout is the arriving car and byte 1 the leaving one. Their x positions are at
  // +2 and +6, their brightnesses at +10 and +11.
  sb(kLayout + 0, 2), sb(kLayout + 1, 1);
  sh(kLayout + 2, 180), sh(kLayout + 6, 140);
  sb(kLayout + 10, 200), sb(kLayout + 11, 60);
  sb(kShowPhase, 1);
  // The signed arguments are offsets from each car's x, which is how one layout serves both cars
  // while they slide.
  guest_call(taos_800194b8, {kE, kLayout, kTilesSlot0, 0, 1, 128, 118, uint32_t(-32), 208, 0, uint32_t(-144),
                             208, 27, 198});
  ASSERT_EQ(badges.calls().size(), 2u);
  EXPECT_EQ(badges.calls()[0][0], 2u);
  EXPECT_EQ(badges.calls()[0][2], 268u);  // 140 + 128
  // Badges get half the car's brightness: 60 / 2 = 30 for the leaving car, 200 / 2 = 100 for the
  // arriving one.
  EXPECT_EQ(badges.calls()[0][4], 30u);
  EXPECT_EQ(badges.calls()[1][0], 3u);
  EXPECT_EQ(badges.calls()[1][4], 100u);
  ASSERT_EQ(value.calls().size(), 2u);
  EXPECT_EQ(value.calls()[1][2], 2u);
  EXPECT_EQ(value.calls()[1][3], 148u);  // 180 - 32
  EXPECT_EQ(value.calls()[1][5], 36u);   // 180 - 144
  ASSERT_EQ(bars.calls().size(), 2u);
  EXPECT_EQ(bars.calls()[1][2], 207u);  // 180 + 27
  EXPECT_EQ(bars.calls()[1][5], 2u);
  sb(kShowPhase, 2);
  // 0xFF means no car is leaving, so this call adds one badge set instead of two, and phase 2 adds
  // no value line.
  sb(kLayout + 1, 0xFF);
  guest_call(taos_800194b8, {kE, kLayout, kTilesSlot0, 0, 1, 128, 118, uint32_t(-32), 208, 0, uint32_t(-144),
                             208, 27, 198});
  EXPECT_EQ(badges.calls().size(), 3u);
  EXPECT_EQ(value.calls().size(), 2u);
}

TEST_F(ShowroomDrawTest, TheChoiceCounterIsSetAgainKeepingTheSide) {
  // The side starts at 1 because a routine that cleared both bytes would go unnoticed with a side
  // of 0.
  sb(kStyleChoice + kChoiceSide, 1);
  sb(kStyleChoice + kChoiceCounter, 0);
  guest_call(taos_8001f24c, {kStyleChoice});
  EXPECT_EQ(lbu(kStyleChoice + kChoiceCounter), 12u);
  EXPECT_EQ(lbu(kStyleChoice + kChoiceSide), 1u);
}

}  // namespace
