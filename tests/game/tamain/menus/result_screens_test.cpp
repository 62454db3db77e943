// The result screens after a paid result on synthetic memory: the race
// prize screen's pay-in and timeline, its lines and amounts, the
// championship screen, the loader's trophy files and the patched entries.
// Drawing, text, sound and loading routines stand in; widths are 10 pixels
// a character. The tables and texts are synthetic.
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "result_screens_test.routines.h"
#include "runtime/log.h"
#include "runtime/services.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <climits>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;

// The result work, which the tests address by offset: flags at +0, kind +1, place +2, prize still
// to pay +4, credits after it +8, credits before it +0xc, the two amount widths +0x10 and +0x12,
// pay-in step +0x14 and tick +0x18. The championship keeps its counter at +0x28, the trophy at
// +0x2c and its colour phase at +0x44; the prize screen keeps its timer at +0x46 and phase at
// +0x48.
constexpr uint32_t kW = 0x801d300c;
constexpr uint32_t kHeld = ts::kMW + kMenuPad1 + kPadHeld,
                   kPressed = ts::kMW + kMenuPad1 + kPadPressed;
constexpr uint32_t kChampion = 0x80091a6c, kNewCar = 0x8009228c, kFollowOn = 0x800921b4;
constexpr uint32_t kPrizeScreen = 0x80091a50;
// The amounts have one palette per colour phase. The places have rows of four, one row for each of
// the first three places, so place 1 in phase 2 reads entry 4 + 2 = 6.
constexpr uint32_t kAmountPalettes = 0x80091a4c, kPlacePalettes = 0x80091b6c,
                   kPlaceTexts = 0x80091a30;
constexpr uint32_t kBuf = 0x80120000;

std::string read_str(uint32_t at) {
  std::string s;
  // Stops after 64 characters, so a text without its terminator fails a comparison instead of
  // running on through memory.
  for (uint8_t c; (c = uint8_t(lbu(at))) != 0 && s.size() < 64; ++at) s += char(c);
  return s;
}

uint32_t text_width(CPU* cpu) { return uint32_t(10 * read_str(cpu->a1()).size()); }

class ResultScreenTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    sw(ts::kCell, ts::kMW);
    sb(ts::kMW + kMenuInputLive, 1);
    const int8_t amounts[4] = {40, 41, 42, 43};
    for (uint32_t i = 0; i < 4; ++i) sb(kAmountPalettes + i, uint32_t(amounts[i]));
    for (uint32_t i = 0; i < 12; ++i) sb(kPlacePalettes + i, 50 + i);
    for (uint32_t i = 0; i < 7; ++i) sw(kPlaceTexts + 4 * i, 0x800bd000 + 0x10 * i);
  }
  void TearDown() override {
    // The mode is a global that outlives the fixture, and the last test leaves it at 2.
    g_original_game = 0;
    TamainScreenTest::TearDown();
  }
  // One call stands for one frame of the prize screen's input routine. It returns 0 while the
  // screen stays and 3 once it has pushed the next one.
  uint32_t input() { return guest_call(tamain_80034438).v0; }
  int16_t timer() { return int16_t(lhu(kW + 0x46)); }
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> s;
    for (const auto& c : sound_.calls()) s.push_back(c[0]);
    return s;
  }
  StandIn print_{TA_SLOT(tamain_8008b840)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn sound_{TA_SLOT(tamain_80035740)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  StandIn setup_{TA_SLOT(tamain_8003cbec)};
  StandIn music_{TA_SLOT(tamain_8003a244)};
};

// Starts a test in the middle of the timeline: 130 is the step at which the timer waits until the
// prize is paid.
void pay_in(uint32_t prize, uint32_t step = 1, uint32_t tick = 0) {
  sw(kW + 0x04, prize);
  sw(kW + 0x14, step);
  sh(kW + 0x18, tick);
  sh(kW + 0x46, 130);
}

// Eleven frames pay 1 each and bring 12 down to 1. The eleventh tick also raises the step to 2 and
// clears the tick count, so the twelfth frame has less left than its step, pays the rest and lets
// the timer go on to 131.
TEST_F(ResultScreenTest, ATwelveCreditPrizePaysOneAFrameForElevenFramesAndEndsOnTheTwelfth) {
  pay_in(12);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(input(), 0u);
    EXPECT_EQ(lw(kW + 0x04), uint32_t(12 - i)) << i;
    EXPECT_EQ(timer(), 130);
  }
  EXPECT_EQ(lw(kW + 0x14), 2u);  // raised on the eleventh tick
  EXPECT_EQ(lhu(kW + 0x18), 0u);
  input();
  EXPECT_EQ(lw(kW + 0x04), 0u);
  EXPECT_EQ(timer(), 131);
  // Ticks alternate by the colour phase, which runs 0, 1, 2, 3, 0 ...
  const std::vector<uint32_t> want = {31, 32, 31, 32, 31, 32, 31, 32, 31, 32, 31, 33};
  EXPECT_EQ(sounds(), want);
  // The return addresses tell the two calls apart: the closing sound 33 comes from one place in
  // the routine, the ticking 31 and 32 from another.
  EXPECT_EQ(sound_.calls().back().ra, 0x80034528u);
  EXPECT_EQ(sound_.calls().front().ra, 0x80034548u);
}

TEST_F(ResultScreenTest, NoPrizeEndsThePayInAtOnce) {
  pay_in(0);
  input();
  EXPECT_EQ(timer(), 131);
  EXPECT_EQ(lw(kW + 0x04), 0u);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{33});
}

// The press doesn't pay the prize out itself. It cuts what is left to one less than the step, here
// 7 - 1 = 6, so the next frame's step is sure to cover it and the pay-in ends in the ordinary way.
TEST_F(ResultScreenTest, AFinishPressMakesTheNextFrameTheLast) {
  pay_in(100000, 7);
  sh(kPressed, 0x1000);
  input();
  EXPECT_EQ(lw(kW + 0x04), 6u);  // the step less one
  EXPECT_EQ(timer(), 130);
  sh(kPressed, 0);
  input();
  EXPECT_EQ(lw(kW + 0x04), 0u);
  EXPECT_EQ(timer(), 131);
}

TEST_F(ResultScreenTest, AHeldFastButtonRaisesTheStepByFiftyOnTheEleventhTick) {
  // Only the eleventh tick, with the count at 10, changes the step: by 50 with either button held
  // (1 to 51), by 1 without. At count 3 both buttons together do nothing but let the count go on
  // to 4.
  struct Case {
    uint32_t held, tick, want_step, want_tick;
  } cases[] = {{0x2000, 10, 51, 0}, {0x4000, 10, 51, 0}, {0x0000, 10, 2, 0}, {0x6000, 3, 1, 4}};
  for (const Case& c : cases) {
    pay_in(1000, 1, c.tick);
    sh(kHeld, c.held);
    input();
    EXPECT_EQ(lw(kW + 0x14), c.want_step) << c.held;
    EXPECT_EQ(lhu(kW + 0x18), c.want_tick) << c.held;
    // The raised step counts from the next frame; this one still pays the old step of 1.
    EXPECT_EQ(lw(kW + 0x04), 999u);
  }
}

TEST_F(ResultScreenTest, TheLinesSoundOnTheirStepsAndTheTimerWaitsAtTheEnd) {
  sh(kW + 0x46, 0);
  for (int i = 0; i < 130; ++i) input();
  EXPECT_EQ(timer(), 130);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{1, 1, 1, 1}));
  EXPECT_EQ(sound_.calls()[0].ra, 0x800345dcu);
  // Writing 131 skips the pay-in. The timer needs 39 of the 60 calls to reach 170 and holds there
  // for the rest, as no button is pressed.
  sh(kW + 0x46, 131);
  for (int i = 0; i < 60; ++i) input();
  EXPECT_EQ(timer(), 170);
  EXPECT_TRUE(push_.calls().empty());
}

TEST_F(ResultScreenTest, WithInputOffTheTimerAndPayInStandButThePhaseRuns) {
  pay_in(50);
  sb(ts::kMW + kMenuInputLive, 0);
  sb(kW + 0x48, 3);
  input();
  EXPECT_EQ(lw(kW + 0x04), 50u);
  EXPECT_EQ(timer(), 130);
  EXPECT_EQ(lbu(kW + 0x48), 0u);  // 4 wraps to 0
  input();
  EXPECT_EQ(lbu(kW + 0x48), 1u);
  // The call behind keep_ is made on both frames, so it doesn't depend on the input being live
  // either.
  EXPECT_EQ(keep_.calls().size(), 2u);
}

TEST_F(ResultScreenTest, APressAtTheEndPushesTheScreenTheFlagsAskFor) {
  struct Case {
    uint32_t flags, want;
    // Bit 0 is looked at before bit 1, so flags 3 go to the championship first and leave the new
    // car to that screen. Only the new-car screen needs its record set up before the push.
    bool setup;
  } cases[] = {
      {3, kChampion, false}, {1, kChampion, false}, {2, kNewCar, true}, {0, kFollowOn, false}};
  for (const Case& c : cases) {
    const size_t pushes = push_.calls().size(), setups = setup_.calls().size();
    sb(kW, c.flags);
    sh(kW + 0x46, 170);
    sh(kPressed, 0x0010);  // a direction: nothing
    EXPECT_EQ(input(), 0u);
    EXPECT_EQ(push_.calls().size(), pushes);
    sh(kPressed, 0x0800);
    EXPECT_EQ(input(), 3u) << c.flags;
    EXPECT_EQ(timer(), 170);
    ASSERT_EQ(push_.calls().size(), pushes + 1);
    EXPECT_EQ(push_.calls().back()[0], c.want);
    EXPECT_EQ(push_.calls().back().ra, 0x80034658u);
    EXPECT_EQ(sounds().back(), 4u);
    EXPECT_EQ(setup_.calls().size(), setups + (c.setup ? 1 : 0));
  }
  const auto& s = setup_.calls().back();
  EXPECT_EQ(s.ra, 0x80034638u);
  // The new-car record lies inside the result work, at kW + 0x1c.
  EXPECT_EQ(s[0], 0x801d3028u);
  EXPECT_EQ(s[1], 0u);
  EXPECT_EQ(s[2], kFollowOn);
  EXPECT_EQ(s[3], 17u);
  EXPECT_EQ(s[4], 0u);
}

TEST_F(ResultScreenTest, NumbersTakeThousandsCommas) {
  struct Case {
    int32_t v;
    const char* want;
  } cases[] = {{1234567, "1,234,567"},
               {1000, "1,000"},
               {999, "999"},
               {-1234, "-1,234"},
               {0, "0"},
               {2000000000, "2,000,000,000"},
               {-7, "-7"},
               {100, "100"},
               {INT_MIN, "-2,147,483,648"}};
  for (const Case& c : cases) {
    // The buffer isn't cleared between cases, so the terminator is checked too: "1,000" without
    // one would read "1,000,567" over the first case's text. INT_MIN is the edge case, as its
    // positive value doesn't fit in 32 signed bits.
    guest_call(tamain_80034314, {uint32_t(c.v), kBuf});
    EXPECT_EQ(read_str(kBuf), c.want) << c.v;
  }
}

TEST_F(ResultScreenTest, TheInitChoosesTitleAndMusicAndMeasuresTheWiderCreditAmount) {
  StandIn width{TA_SLOT(tamain_80035f88), [](CPU* cpu) { ret(cpu, text_width(cpu)); }};
  struct Case {
    // Flag bit 0 picks both its own title and music 19. Without it the music goes by the place: 20
    // for place 0 and 21 for the others tried, including 0xFF, which is -1 as a signed byte.
    uint32_t flags, place, title, music;
  } cases[] = {{1, 0, 0x800bcd69, 19},
               {0, 0, 0x800bcd19, 20},
               {2, 1, 0x800bcd19, 21},
               {0, 0xFF, 0x800bcd19, 21}};
  for (const Case& c : cases) {
    sb(kW, c.flags);
    sb(kW + 2, c.place);
    sw(kW + 0x04, 1500);     // "1,500": 50
    sw(kW + 0x08, 1000500);  // "1,000,500": 90; before "999,000": 70
    sh(kW + 0x46, 99);
    EXPECT_EQ(guest_call(tamain_80034a44).v0, 0u);
    EXPECT_EQ(lw(kPrizeScreen + 4), c.title);
    EXPECT_EQ(music_.calls().back()[0], c.music);
    EXPECT_EQ(timer(), 0);
  }
  EXPECT_EQ(lhu(kW + 0x10), 50u);
  EXPECT_EQ(lhu(kW + 0x12), 90u);
  // The credits before the prize are worked out, not passed in: 1,000,500 - 1,500 = 999,000. The
  // count then rises from there, so the width kept is the wider of the two ends.
  EXPECT_EQ(lw(kW + 0x0c), 999000u);
  EXPECT_EQ(lw(kW + 0x14), 1u);
  EXPECT_EQ(lhu(kW + 0x18), 0u);
  // Credits before wider than after: -5 after a prize of 10 gives "-15".
  sw(kW + 0x04, 10);
  sw(kW + 0x08, 5);
  guest_call(tamain_80034a44);
  EXPECT_EQ(lhu(kW + 0x12), 20u);  // "5" 10, "-5" 20
  EXPECT_EQ(int32_t(lw(kW + 0x0c)), -5);
}

// The sliding line and the amount line.
class SlideTest : public ResultScreenTest {
 protected:
  // Packs the palette and level into the returned colour, so the check on colour_ shows that the
  // looked-up value is the one set.
  StandIn palette_{TA_SLOT(tamain_80035360),
                   [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn text_{TA_SLOT(tamain_8006c9f0)};
  StandIn numeric_{TA_SLOT(tamain_80036030)};
};

// With n = 8 - step steps still to go, the line stands 18 * n pixels to the right and its level is
// (b - b * n / 8) >> 1. At step 3 and brightness 255, n is 5, so x is 100 + 90 and the level (255
// - 159) >> 1 = 48. From step 8 on n stays 0.
TEST_F(SlideTest, ALineSlidesEighteenPixelsAStepAndBrightensToHalf) {
  struct Case {
    int32_t step, brightness;
    uint32_t x, lit;
  } cases[] = {{0, 255, 100 + 144, 0},
               {3, 255, 100 + 90, 48},  // (255 - 1275 / 8) >> 1
               {8, 255, 100, 127},
               {20, 200, 100, 100},
               {7, 9, 118, 4}};  // (9 - 9 / 8) >> 1
  for (const Case& c : cases) {
    guest_call(tamain_80034210,
               {0x80140000, 100, 50, 0x800bd000, 6, uint32_t(c.brightness), uint32_t(c.step)});
    EXPECT_EQ(palette_.calls().back()[0], 6u);
    EXPECT_EQ(palette_.calls().back()[1], c.lit) << c.step;
    EXPECT_EQ(colour_.calls().back()[0], 6u << 16 | c.lit);
    EXPECT_EQ(text_.calls().back()[1], c.x) << c.step;
    EXPECT_EQ(text_.calls().back()[2], 50u);
    EXPECT_EQ(text_.calls().back().ra, 0x800342f8u);
  }
  EXPECT_TRUE(numeric_.calls().empty());
}

// Palette -1 is the mark for an amount: the colour comes from the amounts' table by the phase
// (entry 2, so 42), and the text goes to the numeric routine instead of the plain one.
TEST_F(SlideTest, ANegativePaletteDrawsNumericTextInThePhasesAmountColour) {
  sb(kW + 0x48, 2);
  guest_call(tamain_80034210, {0x80140000, 100, 50, kBuf, 0xFFFFFFFF, 255, 8});
  EXPECT_EQ(palette_.calls().back()[0], 42u);
  EXPECT_TRUE(text_.calls().empty());
  ASSERT_EQ(numeric_.calls().size(), 1u);
  EXPECT_EQ(numeric_.calls()[0][1], 100u);
  EXPECT_EQ(numeric_.calls()[0][3], kBuf);
  EXPECT_EQ(numeric_.calls()[0][4], 3u);
  EXPECT_EQ(numeric_.calls()[0].ra, 0x800342ccu);
}

TEST_F(ResultScreenTest, AnAmountLineIsOneBlockCentredWithTheLabel) {
  StandIn slide{TA_SLOT(tamain_80034210)};
  StandIn size{TA_SLOT(tamain_8006c770)};
  StandIn width{TA_SLOT(tamain_80035f88),
                [](CPU* cpu) { ret(cpu, text_width(cpu)); }};  // "12,345": 60
  StandIn label{TA_SLOT(tamain_8006c8e0), 30};
  guest_call(tamain_800346b8, {0x80140000, 4, 6, 9, 200, 12345, 70, 92, 5});
  // h = (30 + 8 + 70) >> 1 = 54.
  ASSERT_EQ(slide.calls().size(), 2u);
  const auto& amount = slide.calls()[0];
  // The amount ends at the block's right edge whatever its own width: it starts at 158 and, 60
  // wide, ends at 218, which is 4 + 160 + 54. The block is laid out for the 70 passed in, so the
  // label stays put while the digits change.
  EXPECT_EQ(amount[1], uint32_t(4 + 54 - 60 + 160));
  EXPECT_EQ(amount[2], 98u);
  EXPECT_EQ(read_str(amount[3]), "12,345");
  EXPECT_EQ(amount[4], 0xFFFFFFFFu);
  EXPECT_EQ(amount[5], 200u);
  EXPECT_EQ(amount[6], 5u);
  const auto& text = slide.calls()[1];
  EXPECT_EQ(text[1], uint32_t(4 + 160 - 54));
  EXPECT_EQ(text[3], 0x800bcd66u);
  EXPECT_EQ(text[4], 9u);
  EXPECT_EQ(size.calls()[0][0], 3u);
  EXPECT_EQ(label.calls()[0][0], 3u);
}

// The race prize screen's drawing, by the timer.
class PrizeDrawTest : public ResultScreenTest {
 protected:
  // The origin 4, 6 shows who adds it. The sliding lines are handed finished positions, such as 6
  // + 64 = 70, while the amount lines get a bare 92 or 158 and add the origin themselves.
  void draw(uint32_t b = 200) { guest_call(tamain_800347d4, {0x80140000, 4, 6, 0, b}); }
  StandIn slide_{TA_SLOT(tamain_80034210)};
  StandIn amount_{TA_SLOT(tamain_800346b8)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn mode_{TA_SLOT(tamain_8006c840)};
  StandIn width_{TA_SLOT(tamain_8006c8e0), 40};
  StandIn cycle_{TA_SLOT(tamain_80035504), 0xC0FFEE};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn text_{TA_SLOT(tamain_8006c9f0)};
};

TEST_F(PrizeDrawTest, NothingButTheModesBeforeStepFiftyFour) {
  sh(kW + 0x46, 53);
  draw();
  EXPECT_TRUE(slide_.calls().empty());
  EXPECT_TRUE(amount_.calls().empty());
  EXPECT_EQ(mode_.calls()[0][0], 0u);
  EXPECT_EQ(size_.calls().back()[0], 2u);
}

TEST_F(PrizeDrawTest, TheLinesComeInByTheirStepsInTheirPalettes) {
  sb(kW + 1, 1);
  sb(kW + 2, 1);
  sb(kW + 0x48, 2);
  sw(kW + 0x04, 300);
  sw(kW + 0x08, 1300);
  sh(kW + 0x10, 33);
  sh(kW + 0x12, 44);
  // At timer 100 the steps passed on give each line's start: the place at 54, the prize at 66, the
  // second line at 78 and the credits at 90.
  sh(kW + 0x46, 100);
  draw();
  ASSERT_EQ(amount_.calls().size(), 2u);
  const auto& prize = amount_.calls()[0];
  EXPECT_EQ(prize[3], 42u);  // the amounts' phase 2
  EXPECT_EQ(prize[4], 200u);
  EXPECT_EQ(prize[5], 300u);
  EXPECT_EQ(prize[6], 33u);
  EXPECT_EQ(prize[7], 92u);
  EXPECT_EQ(prize[8], 34u);  // 100 - 66
  const auto& credits = amount_.calls()[1];
  // Credits after the prize less what is still to pay, 1300 - 300, so this amount climbs as the
  // prize falls.
  EXPECT_EQ(credits[5], 1000u);  // reached so far
  EXPECT_EQ(credits[6], 44u);
  EXPECT_EQ(credits[7], 158u);
  EXPECT_EQ(credits[8], 10u);
  ASSERT_EQ(slide_.calls().size(), 2u);
  const auto& place = slide_.calls()[0];
  EXPECT_EQ(place[3], 0x800bd010u);  // place 1's text
  EXPECT_EQ(place[1], uint32_t(4 + 160 - 20));
  EXPECT_EQ(place[2], 70u);
  EXPECT_EQ(place[4], uint32_t(50 + 4 + 2));  // row 1, phase 2
  EXPECT_EQ(place[6], 46u);
  EXPECT_EQ(width_.calls()[0][0], 3u);  // measured in size 3
  const auto& line = slide_.calls()[1];
  EXPECT_EQ(line[3], 0x800bcd31u);
  EXPECT_EQ(line[2], 142u);
  EXPECT_EQ(line[4], 3u);
  EXPECT_EQ(line[6], 22u);
  EXPECT_TRUE(text_.calls().empty());
}

TEST_F(PrizeDrawTest, PoleTextForAQualifyingFirstPlaceAndPlainPaletteFromFourthOn) {
  struct Case {
    uint32_t kind, place, text, palette;
  } cases[] = {{0, 0, 0x800bcd40, 50},
               {1, 0, 0x800bd000, 50},
               {0, 2, 0x800bd020, 58},
               {1, 3, 0x800bd030, 3},
               {1, 6, 0x800bd060, 3}};
  for (const Case& c : cases) {
    slide_.calls();
    sb(kW + 1, c.kind);
    sb(kW + 2, c.place);
    // Step 60 lies after the place line's start at 54 and before the prize's at 66, so each draw
    // makes exactly one slide call.
    sh(kW + 0x46, 60);
    const size_t before = slide_.calls().size();
    draw();
    ASSERT_EQ(slide_.calls().size(), before + 1);
    EXPECT_EQ(slide_.calls().back()[3], c.text) << c.kind << " " << c.place;
    EXPECT_EQ(slide_.calls().back()[4], c.palette) << c.place;
  }
}

TEST_F(PrizeDrawTest, ThePromptComesAtStepOneSeventyInTheCycleColour) {
  sh(kW + 0x46, 170);
  // The odd brightness shows the halving rounds down: 201 becomes 100.
  draw(201);
  EXPECT_EQ(cycle_.calls()[0][0], 100u);
  EXPECT_EQ(colour_.calls().back()[0], 0xC0FFEEu);
  ASSERT_EQ(text_.calls().size(), 1u);
  EXPECT_EQ(text_.calls()[0][3], 0x800bcc3cu);
  EXPECT_EQ(text_.calls()[0][1], uint32_t(4 + 160 - 20));
  EXPECT_EQ(text_.calls()[0][2], 210u);
  EXPECT_EQ(text_.calls()[0].ra, 0x80034a14u);
}

// The championship screen.
TEST_F(ResultScreenTest, TheChampionshipStartsTheTrophyTilted) {
  sh(kW + 0x28, 55);
  EXPECT_EQ(guest_call(tamain_80034ed0).v0, 0u);
  EXPECT_EQ(lhu(kW + 0x28), 0u);
  EXPECT_EQ(lhu(kW + 0x2c), 1216u);
  EXPECT_EQ(lhu(kW + 0x2c + 4), 128u);
  EXPECT_EQ(lhu(kW + 0x2c + 20), 120u);
}

TEST_F(ResultScreenTest, TheChampionshipSoundsItsLinesAndLeavesOnAPressFromNinety) {
  guest_call(tamain_80034ed0);
  for (int i = 0; i < 95; ++i) EXPECT_EQ(guest_call(tamain_80034b60).v0, 0u);
  // The counter stops at 90 and waits for a press, while the trophy's count and the colour phase
  // go on for all 95 calls.
  EXPECT_EQ(lhu(kW + 0x28), 90u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(sound_.calls()[0].ra, 0x80034c5cu);
  EXPECT_EQ(lhu(kW + 0x2c + 20), 120u - 95u);  // stepped every frame
  EXPECT_EQ(lhu(kW + 0x44), 95u & 3);
  sh(kPressed, 0x0020);
  EXPECT_EQ(guest_call(tamain_80034b60).v0, 0u);
  // Bit 0 no longer matters on this screen, which is the one it asked for. Only bit 1 is looked
  // at, so flags 1 go to the follow-on screen and flags 3 to the new car.
  sb(kW, 1);
  sh(kPressed, 0x0001);
  EXPECT_EQ(guest_call(tamain_80034b60).v0, 3u);
  ASSERT_EQ(push_.calls().size(), 1u);
  EXPECT_EQ(push_.calls()[0][0], kFollowOn);
  EXPECT_EQ(push_.calls()[0].ra, 0x80034c44u);
  EXPECT_TRUE(setup_.calls().empty());
  EXPECT_EQ(sounds().back(), 4u);
  sb(kW, 3);
  EXPECT_EQ(guest_call(tamain_80034b60).v0, 3u);
  EXPECT_EQ(push_.calls()[1][0], kNewCar);
  ASSERT_EQ(setup_.calls().size(), 1u);
  EXPECT_EQ(setup_.calls()[0].ra, 0x80034c24u);
  EXPECT_EQ(setup_.calls()[0][0], 0x801d3028u);
  EXPECT_EQ(setup_.calls()[0][2], kFollowOn);
  EXPECT_EQ(setup_.calls()[0][3], 17u);
}

TEST_F(ResultScreenTest, WithInputOffTheChampionshipTimerHoldsButTheTrophyMoves) {
  guest_call(tamain_80034ed0);
  sh(kW + 0x28, 60);
  sb(ts::kMW + kMenuInputLive, 0);
  guest_call(tamain_80034b60);
  EXPECT_EQ(lhu(kW + 0x28), 60u);
  EXPECT_EQ(lhu(kW + 0x2c + 20), 119u);
  sb(ts::kMW + kMenuInputLive, 1);
  guest_call(tamain_80034b60);
  EXPECT_EQ(lhu(kW + 0x28), 61u);  // 60 passes like any other value
  EXPECT_TRUE(sound_.calls().empty());
}

TEST_F(ResultScreenTest, TheChampionshipDrawsLinesPromptTrophyAndBackdrop) {
  StandIn slide{TA_SLOT(tamain_80034210)};
  StandIn size{TA_SLOT(tamain_8006c770)}, mode{TA_SLOT(tamain_8006c840)};
  StandIn width{TA_SLOT(tamain_8006c8e0), 60};
  StandIn cycle{TA_SLOT(tamain_80035504)}, colour{TA_SLOT(tamain_8006c854)},
      text{TA_SLOT(tamain_8006c9f0)};
  StandIn trophy{TA_SLOT(tamain_8003d23c)}, panel{TA_SLOT(tamain_8003b74c)};
  // 29 is the last step without text. The lines start at 30 and 42, which gives the steps 60 and
  // 48 at counter 90, while the trophy and backdrop are drawn from the start.
  sh(kW + 0x28, 29);
  sh(kW + 0x44, 3);
  guest_call(tamain_80034c98, {0x80140000, 4, 6, 0, 180});
  EXPECT_TRUE(slide.calls().empty());
  EXPECT_EQ(mode.calls()[0][0], 2u);
  ASSERT_EQ(trophy.calls().size(), 1u);
  const uint32_t want[13] = {kW + 0x2c, 0x80140000, 164, 112, 90000, 0x8018500c, 8,
                             36,        8,          101, 540, 192,   96};
  for (uint32_t i = 0; i < 13; ++i) EXPECT_EQ(trophy.calls()[0][i], want[i]) << i;
  EXPECT_EQ(trophy.calls()[0].ra, 0x80034e5cu);
  ASSERT_EQ(panel.calls().size(), 1u);
  // The backdrop takes the brightness of 180 whole, unlike the prompt, which gets half of it.
  const uint32_t back[12] = {0x80140000 + 16000, 4, 6, 320, 240, 180, 0, 64, 128, 64, 32, 32};
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(panel.calls()[0][i], back[i]) << i;
  sh(kW + 0x28, 90);
  guest_call(tamain_80034c98, {0x80140000, 4, 6, 0, 180});
  ASSERT_EQ(slide.calls().size(), 2u);
  EXPECT_EQ(slide.calls()[0][3], 0x800bcbbcu);
  EXPECT_EQ(slide.calls()[0][2], 118u);
  EXPECT_EQ(slide.calls()[0][4], 53u);  // row 0, phase 3
  EXPECT_EQ(slide.calls()[0][6], 60u);
  EXPECT_EQ(slide.calls()[1][3], 0x800bcbcau);
  EXPECT_EQ(slide.calls()[1][2], 142u);
  EXPECT_EQ(slide.calls()[1][6], 48u);
  EXPECT_EQ(cycle.calls()[0][0], 90u);
  ASSERT_EQ(text.calls().size(), 1u);
  EXPECT_EQ(text.calls()[0][1], uint32_t(4 + 160 - 30));
  EXPECT_EQ(text.calls()[0][2], 210u);
}

// The loader.
class ResultLoaderTest : public ResultScreenTest {
 protected:
  void SetUp() override {
    ResultScreenTest::SetUp();
    sh(0x801d700c + 14, 2);  // the texture file's colour blocks
  }
  void load(uint32_t kind, uint32_t place, uint32_t prize, uint32_t credits, uint32_t flags) {
    guest_call(tamain_80034f24, {kind, place, prize, credits, flags});
  }
  uint32_t size_word_ = 0x100;  // the directory's size of entries 6 and 7
  StandIn mode_{TA_SLOT(tamain_80070170)};
  StandIn key_{TA_SLOT(tamain_8007bbec), 0x800bf000};
  // Fills in just the two directory entries the loader uses, 12 bytes each from +16. size_word_ is
  // read when the call comes, so a test can change it before load().
  StandIn dir_{TA_SLOT(tamain_8006ad00), [this](CPU* cpu) {
                 sw(cpu->a1(), 1234);
                 for (uint32_t e : {6u, 7u}) {
                   sw(cpu->a2() + 16 + 12 * e + 4, size_word_);
                   sw(cpu->a2() + 16 + 12 * e + 8, size_word_);
                 }
               }};
  StandIn entry_{TA_SLOT(tamain_8006ae3c)};
  StandIn page_{TA_SLOT(tamain_80070ea0)};
  StandIn clut_{TA_SLOT(tamain_80070f04)};
  StandIn relocate_{TA_SLOT(tamain_8003d2fc)};
  StandIn start_{TA_SLOT(tamain_8003a604)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn stop_{TA_SLOT(tamain_800701c4)};
  StandIn run_{TA_SLOT(tamain_8003a6e8)};
};

TEST_F(ResultLoaderTest, AQualifyingRunWithoutAPrizeShowsAndLoadsNothing) {
  // The marker shows that the loader returns before it writes to the result work.
  sw(kW + 4, 0x5A5A5A5A);
  load(0, 0, 0, 5000, 1);
  EXPECT_EQ(print_.calls().size(), 1u);
  EXPECT_EQ(print_.calls()[0][0], 0x8008cb60u);
  EXPECT_TRUE(start_.calls().empty());
  EXPECT_TRUE(dir_.calls().empty());
  EXPECT_EQ(lw(kW + 4), 0x5A5A5A5Au);
}

TEST_F(ResultLoaderTest, ARaceWithoutAPrizeStillRunsTheScreensFromThePrizeScreen) {
  load(1, 0xFFFFFFFF, 0, 5000, 0x0104);
  EXPECT_TRUE(dir_.calls().empty());
  EXPECT_EQ(lbu(kW), 0x04u);  // the flags' low byte
  EXPECT_EQ(lbu(kW + 1), 1u);
  EXPECT_EQ(int8_t(lbu(kW + 2)), -1);
  EXPECT_EQ(lw(kW + 4), 0u);
  EXPECT_EQ(lw(kW + 8), 5000u);
  EXPECT_EQ(lw(ts::kRootCell), kPrizeScreen);
  ASSERT_EQ(start_.calls().size(), 1u);
  EXPECT_EQ(start_.calls()[0][0], ts::kMW);
  EXPECT_EQ(start_.calls()[0][1], 0x80092198u);
  EXPECT_EQ(start_.calls()[0].ra, 0x800350b0u);
  // The return addresses rise from the first stop through the run to the second stop, so the
  // screens run between the two.
  ASSERT_EQ(stop_.calls().size(), 2u);
  EXPECT_EQ(stop_.calls()[0].ra, 0x800350c0u);
  EXPECT_EQ(stop_.calls()[1].ra, 0x800350d0u);
  EXPECT_EQ(run_.calls()[0].ra, 0x800350c8u);
  EXPECT_EQ(locate_.calls().size(), 1u);
}

TEST_F(ResultLoaderTest, AWonChampionshipLoadsTheTrophyModelAndTextures) {
  load(1, 0, 90000, 190000, 3);
  EXPECT_EQ(mode_.calls()[0][0], 0x80u);
  EXPECT_EQ(key_.calls()[0][0], 0x8008cb74u);
  ASSERT_EQ(dir_.calls().size(), 1u);
  EXPECT_EQ(dir_.calls()[0][0], 0x800bf000u);
  // The directory is read into the result work itself, so the flags and prize have to be stored
  // after the entries are loaded. The last two checks read them back.
  EXPECT_EQ(dir_.calls()[0][2], kW);
  EXPECT_EQ(dir_.calls()[0][3], 0x1000u);
  ASSERT_EQ(entry_.calls().size(), 2u);
  const uint32_t dest[2] = {0x8018500c, 0x801d700c};
  for (uint32_t i = 0; i < 2; ++i) {
    const auto& c = entry_.calls()[i];
    EXPECT_EQ(c[0], 0x800bf000u);
    EXPECT_EQ(c[1], kW);
    EXPECT_EQ(c[2], 1234u);
    EXPECT_EQ(c[3], 6u + i);
    EXPECT_EQ(c[4], dest[i]);
    EXPECT_EQ(c[5], 0u);
  }
  EXPECT_EQ(entry_.calls()[1].ra, 0x80035020u);
  ASSERT_EQ(page_.calls().size(), 1u);
  EXPECT_EQ(page_.calls()[0][0], 0x801d700cu);
  // Texture page 8 starts at VRAM x 8 * 64 = 512. A colour block's number holds x / 16 in its low
  // six bits and the row above them: 0x24 is x 576, and the second block lies at row 4.
  EXPECT_EQ(page_.calls()[0][1], 8u);
  ASSERT_EQ(clut_.calls().size(), 2u);
  EXPECT_EQ(clut_.calls()[0][1], 0x24u);
  EXPECT_EQ(clut_.calls()[1][1], (4u << 6) | 0x24u);
  EXPECT_EQ(clut_.calls()[1][2], 1u);
  ASSERT_EQ(relocate_.calls().size(), 1u);
  EXPECT_EQ(relocate_.calls()[0][0], 0x8018500cu);
  EXPECT_EQ(relocate_.calls()[0][1], 8u);
  EXPECT_EQ(lbu(kW), 3u);
  EXPECT_EQ(lw(kW + 4), 90000u);
}

TEST_F(ResultLoaderTest, NoColourBlocksAreUploadedForACountOfZeroOrBelow) {
  // The count is a signed halfword: 0xFFFF is -1 and 0x8000 is -32768, and neither may start the
  // upload loop.
  for (uint32_t count : {0u, 0xFFFFu, 0x8000u}) {
    sh(0x801d700c + 14, count);
    const size_t before = clut_.calls().size();
    load(1, 0, 100, 200, 1);
    EXPECT_EQ(clut_.calls().size(), before) << count;
  }
}

TEST_F(ResultLoaderTest, ADirectoryEntryThatRunsPastRamIsLoggedAndNothingIsLoaded) {
  // Almost 16 MB from 0x8018500c would run far past the 2 MB of main RAM. The check comes before
  // either entry is loaded, so no half-loaded trophy is left.
  size_word_ = 0x00FFFFFF;
  load(1, 0, 100, 200, 1);
  EXPECT_TRUE(entry_.calls().empty());
  EXPECT_TRUE(page_.calls().empty());
  EXPECT_TRUE(relocate_.calls().empty());
  EXPECT_EQ(start_.calls().size(), 1u);  // the screens still run
  // The log is closed before its file is read back.
  rt_log_close();
  EXPECT_NE(read_file("tarecomp.log").find("trophy archive: the model"), std::string::npos);
}

TEST_F(ResultLoaderTest, EachEntryRunsItsBodyOnceInEveryMode) {
  StandIn slide{TA_SLOT(tamain_80034210)}, amount{TA_SLOT(tamain_800346b8)},
      size{TA_SLOT(tamain_8006c770)}, mode{TA_SLOT(tamain_8006c840)},
      width{TA_SLOT(tamain_8006c8e0)}, trophy{TA_SLOT(tamain_8003d23c)},
      panel{TA_SLOT(tamain_8003b74c)};
  for (int32_t m : {0, 1, 2}) {
    g_original_game = m;
    const size_t prints = print_.calls().size(), modes = mode.calls().size(),
                 panels = panel.calls().size();
    // Kind 0 without a prize takes the loader's early way out, so its one print counts the runs of
    // the body without starting the screens. The mode and panel calls do the same for the two
    // drawing routines.
    load(0, 0, 0, 0, 0);
    EXPECT_EQ(print_.calls().size(), prints + 1) << m;
    guest_call(tamain_800347d4, {0x80140000, 0, 0, 0, 100});
    EXPECT_EQ(mode.calls().size(), modes + 1) << m;
    guest_call(tamain_80034c98, {0x80140000, 0, 0, 0, 100});
    EXPECT_EQ(panel.calls().size(), panels + 1) << m;
  }
}

}  // namespace
