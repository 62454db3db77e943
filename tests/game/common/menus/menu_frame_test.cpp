// taos's menu screen run, frame by frame: the stack and its actions, the
// base and closing screens, the frame counters, the picture request and the
// slides, on a MenuWork and ScreenDescriptors the tests write. The action and
// draw-case tables are synthetic (a plausible mapping of results and slide
// states onto taos's bodies); the screens' handlers are stand-ins planted at
// made-up addresses; the pads are read by a stand-in.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "menu_frame_test.routines.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/common/menus/menu_screens_kit.h"

#include <optional>
#include <vector>

namespace {

constexpr uint32_t kMW = kTaosMenuWork;
constexpr uint32_t kBase = 0x8004dde0, kClosing = 0x8004ddfc;
constexpr uint32_t kRootCell = 0x80076350, kCountdown = 0x80076354;
constexpr uint32_t kPulse = 0x8004dd28, kRequest = 0x8004dd29;
constexpr uint32_t kBlinkPattern = 0x8004dd2c, kBlinkCounter = 0x8004dd30, kBlinkBit = 0x8004dd31;
constexpr uint32_t kActions = 0x8004ba3c, kDrawCases = 0x8004ba14;

// taos's action bodies and drawing cases.
constexpr uint32_t kActStartExit = 0x80014560, kActSlide2 = 0x80014588, kActSlide1 = 0x80014594;
constexpr uint32_t kActEnd = 0x800145a0, kActBack = 0x800145bc, kActBackTwice = 0x80014604;
constexpr uint32_t kActStartPushed = 0x80014660, kActNothing = 0x80014690;
constexpr uint32_t kStill = 0x8001418c, kFromAbove = 0x800141a0, kFromBelow = 0x800141dc;
constexpr uint32_t kFromLeft = 0x80014210, kFromRight = 0x8001424c;

// Test screens: descriptors in free data, handlers at made-up addresses.
constexpr uint32_t kRoot = 0x80120000, kOther = kRoot + kScreenSize;
constexpr uint32_t kRootInput = 0x80005000, kRootInit = 0x80005010, kRootResume = 0x80005020;
constexpr uint32_t kRootDraw = 0x80005030, kOtherInput = 0x80005040, kOtherDraw = 0x80005050;
constexpr uint32_t kTitle = 0x80121000;

constexpr uint32_t kBtnStart = 0x0008;

using menu_kit::descriptor;

class MenuFrameTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    make_resident(taos_sig);
    // synthetic tables: 0 nothing, 1 back, 2 start exit, 3 start the pushed
    // screen, 4 and 5 the sideways slides, 6 back twice, 7 end the run
    const uint32_t acts[8] = {kActNothing, kActBack,   kActStartExit,  kActStartPushed,
                              kActSlide1,  kActSlide2, kActBackTwice, kActEnd};
    for (uint32_t i = 0; i < 8; ++i) sw(kActions + 4 * i, acts[i]);
    const uint32_t cases[5] = {kStill, kFromLeft, kFromRight, kFromBelow, kFromAbove};
    for (uint32_t i = 0; i < 5; ++i) sw(kDrawCases + 4 * i, cases[i]);
    descriptor(kBase, 0x80017c5c, 0x800146ac, 0x80017ccc, 0x80017ce8);
    descriptor(kClosing, 0x80017d08, 0x800146ac, 0x80017d3c, 0x800146ac);
    descriptor(kRoot, kRootInput, kRootDraw, kRootInit, kRootResume, kTitle);
    descriptor(kOther, kOtherInput, kOtherDraw, kRootInit, kRootResume, kTitle);
    sw(kRootCell, kRoot);
    sw(kBlinkPattern, 0x0000FFFF);
    init_.emplace(kRootInit);
    resume_.emplace(kRootResume);
    root_input_.emplace(kRootInput, [this](CPU* cpu) {
      live_seen_.push_back(lbu(kMW + kMenuInputLive));
      cpu->v0() = next_result_;
      if (on_input_) on_input_(cpu);
    });
  }
  void TearDown() override {
    root_input_.reset();
    init_.reset();
    resume_.reset();
    g_original_game = 0;
    LibTest::TearDown();
  }

  // The run's start as a branch makes it: the screen task on the base
  // screen (or another root), then MenuWork prepared.
  void start(uint32_t root = kBase) {
    guest_call(taos_80017f54, {kMW, root});
    guest_call(taos_80017f00, {kMW});
  }
  // One frame as the runner orders it; true when the exit test ended it
  // (and the frame was not drawn).
  bool frame() {
    guest_call(taos_80014414);
    if (guest_call(taos_8001429c).v0 != 0) return true;
    guest_call(taos_80014134);
    guest_call(taos_800146b4);
    return false;
  }
  // Runs frames until the run ends; the frame it ended in (1 = the first).
  int run_to_end(int limit = 200) {
    for (int n = 1; n <= limit; ++n)
      if (frame()) return n;
    return 0;
  }
  int top() const { return int8_t(lbu(kMW + kMenuTop)); }
  uint32_t stack(int i) const { return lw(kMW + kMenuStack + 4 * i); }

  StandIn pads_{TA_SLOT(taos_800140c4), 1};
  StandIn drawer_{TA_SLOT(taos_8001e6dc)};
  StandIn layer_{TA_SLOT(taos_8002a3d0)};
  StandIn prepare_{TA_SLOT(taos_8003aaf8)};
  std::optional<StandIn> init_, resume_;  // planted after the reset
  StandIn upload_{TA_SLOT(taos_8002bd3c)};
  StandIn picture_{TA_SLOT(taos_800146e4)};
  std::optional<StandIn> root_input_;
  std::vector<uint32_t> live_seen_;
  uint32_t next_result_ = 0;
  std::function<void(CPU*)> on_input_;
};

TEST_F(MenuFrameTest, TheRootIsPushedOnFrameOneAndTakesInputFromFrameTwentyTwo) {
  start();
  EXPECT_EQ(stack(0), kBase);
  EXPECT_EQ(lhu(kMW + kMenuWidth), 320u);
  EXPECT_EQ(lhu(kMW + kMenuHeight), 240u);
  EXPECT_EQ(lw(kCurrentMenuWork), kMW);
  for (int n = 1; n <= 22; ++n) frame();
  EXPECT_EQ(top(), 1);
  EXPECT_EQ(stack(1), kRoot);
  EXPECT_EQ(init_->calls().size(), 1u);          // the root's init, on frame 1
  EXPECT_EQ(lw(kMW + kMenuLeaving), kBase);
  // frames 2..22: the slide from 240 by 12 ends when 240 - 21 x 12 < 0
  ASSERT_EQ(live_seen_.size(), 21u);
  for (size_t i = 0; i + 1 < live_seen_.size(); ++i) EXPECT_EQ(live_seen_[i], 0u) << "frame " << i + 2;
  EXPECT_EQ(live_seen_.back(), 1u);
  EXPECT_EQ(lbu(kMW + kMenuSlide), 0u);
}

TEST_F(MenuFrameTest, TheClosingScreenEndsTheRunTwentyFourFramesAfterItsPushUndrawn) {
  start();
  for (int n = 1; n <= 30; ++n) frame();
  next_result_ = 3;  // frame 31 pushes the closing screen
  on_input_ = [this](CPU* cpu) {
    ta_call(cpu, taos_80013c00, kCallRa, kClosing);
    cpu->v0() = 3;
    next_result_ = 0;
  };
  size_t drawn = drawer_.calls().size();
  EXPECT_EQ(run_to_end(), 31 + 24 - 30);
  EXPECT_EQ(lbu(kCountdown), 0u);
  // frames 31..54 drawn (the last of them with the closing screen on top), 55 not
  // frames 31..51 slide (two screens each), 52..54 stand
  EXPECT_EQ(drawer_.calls().size() - drawn, 21u * 2 + 3 * 1);
}

TEST_F(MenuFrameTest, BackingOutOfTheRootEndsTheRunTwentyFourFramesLater) {
  start();
  for (int n = 1; n <= 25; ++n) frame();
  next_result_ = 1;
  on_input_ = [this](CPU*) { next_result_ = 0; };
  EXPECT_EQ(run_to_end(), 25);  // frame 26 pops, frame 50 ends
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(stack(1), kRoot);   // the popped entry stays in its place
  EXPECT_EQ(lw(kMW + kMenuLeaving), kRoot);
  EXPECT_EQ(lbu(0x80076355), 1u);
}

TEST_F(MenuFrameTest, APopWithOnlyTheRootLeftEndsTheRunAtOnce) {
  start(kRoot);
  next_result_ = 1;
  EXPECT_EQ(run_to_end(), 1);
  EXPECT_EQ(top(), 0);
  EXPECT_TRUE(resume_->calls().empty());
}

TEST_F(MenuFrameTest, ResultsOutsideTheTableAndResultsDuringAVerticalSlideDoNothing) {
  start(kRoot);
  sw(kMW + kMenuLeaving, 0x12345678);
  for (uint32_t r : {8u, 0xFFFFFFFFu, 0x80000000u, 0u}) {
    next_result_ = r;
    EXPECT_FALSE(frame()) << r;
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(lbu(kMW + kMenuSlide), 0u);
    EXPECT_EQ(lw(kMW + kMenuLeaving), 0x12345678u);
  }
  // while a push's slide runs, an end-the-run result is ignored
  sb(kMW + kMenuSlide, kSlidePush);
  sh(kMW + kMenuSlideY, 200);
  next_result_ = 7;
  EXPECT_FALSE(frame());
  EXPECT_EQ(lbu(kMW + kMenuInputLive), 0u);
}

TEST_F(MenuFrameTest, StartEndsTheRunOnlyThroughTheStartActionOnAScreenWithFlagOne) {
  struct Case {
    uint32_t flags, result, pressed;
    bool ends;
  };
  const Case cases[] = {
      {1, 2, kBtnStart, true},   // the start action, flag 1, start newly pressed
      {0, 2, kBtnStart, false},  // flag 0
      {2, 2, kBtnStart, false},  // only the flag value 1
      {1, 2, 0x4000, false},     // another button
      {1, 0, kBtnStart, false},  // another action
  };
  for (const Case& c : cases) {
    start(kRoot);
    sb(kRoot + kScreenFlags, c.flags);
    next_result_ = c.result;
    on_input_ = [&](CPU*) { sh(kMW + kMenuPad1 + kPadPressed, c.pressed); };
    EXPECT_EQ(frame(), c.ends) << c.flags << " " << c.result << " " << c.pressed;
  }
}

TEST_F(MenuFrameTest, AMenuCellOfMinusTwoNeverEndsTheRun) {
  start(kRoot);
  sb(kMW + kMenuEndRun, 1);
  EXPECT_EQ(guest_call(taos_8001429c).v0, 2u);
  sw(kCurrentMenuWork, 0xFFFFFFFE);
  EXPECT_EQ(guest_call(taos_8001429c).v0, 0u);
}

TEST_F(MenuFrameTest, PushesStopAtIndexFifteenAndPopsAtZero) {
  start(kRoot);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(guest_call(taos_80013c00, {kOther + uint32_t(i)}).v0, 0u);
  EXPECT_EQ(top(), 15);
  EXPECT_EQ(guest_call(taos_80013c00, {kOther}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(top(), 15);
  EXPECT_EQ(stack(15), kOther + 15);
  for (int i = 15; i >= 1; --i) EXPECT_EQ(guest_call(taos_80013c50).v0, 0u);
  EXPECT_EQ(guest_call(taos_80013c50).v0, 0xFFFFFFFFu);
  EXPECT_EQ(top(), 0);
}

TEST_F(MenuFrameTest, BackTwiceResumesTheScreenBelowBothAndTheSidewaysSlidesLeaveInPlace) {
  start(kRoot);
  guest_call(taos_80013c00, {kOther});
  guest_call(taos_80013c00, {kOther});
  sw(kMW + kMenuStack + 8, kRoot);  // entry 2 answers with the root's input
  next_result_ = 6;
  frame();
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(resume_->calls().size(), 1u);
  EXPECT_EQ(lbu(kMW + kMenuSlide), uint32_t(kSlideBack));
  EXPECT_EQ(lhu(kMW + kMenuSlideY), 240u);
  // back twice from index 1: the second pop fails and ends the run
  start(kRoot);
  guest_call(taos_80013c00, {kRoot});
  EXPECT_TRUE(frame());
  // results 4 and 5: the screen on top slides sideways, reversed halfway
  start(kRoot);
  next_result_ = 4;
  frame();
  EXPECT_EQ(lbu(kMW + kMenuSlide), uint32_t(kSlideSide1));
  EXPECT_EQ(lw(kMW + kMenuLeaving), kRoot);
  EXPECT_EQ(lhu(kMW + kMenuSlideX), 320u);
  sh(kMW + kMenuSlideX, 100);
  next_result_ = 5;
  frame();  // the step takes 27 first: 73, reversed to 247
  EXPECT_EQ(lbu(kMW + kMenuSlide), uint32_t(kSlideSide2));
  EXPECT_EQ(lhu(kMW + kMenuSlideX), 247u);
}

TEST_F(MenuFrameTest, TheSidewaysSlideLastsTwelveFramesAndTheVerticalTwentyOne) {
  start(kRoot);
  for (int kind : {kSlideSide1, kSlidePush}) {
    guest_call(taos_800142cc, {uint32_t(kind)});
    int frames = 0;
    while (lbu(kMW + kMenuSlide) != 0 && frames < 50) guest_call(taos_800143a4), ++frames;
    EXPECT_EQ(frames, kind == kSlideSide1 ? 12 : 21);  // 320 - 12 x 27 = -4, 240 - 21 x 12 = -12
  }
}

TEST_F(MenuFrameTest, ThePulseTakesSeventeenStepsAndTheBlinkCounterThirtyThree) {
  start(kRoot);
  sb(kPulse, 0);
  sb(kBlinkCounter, 0);
  std::vector<uint32_t> pulse, blink, bits;
  for (int n = 0; n < 34; ++n) {
    frame();
    pulse.push_back(lbu(kPulse));
    blink.push_back(lbu(kBlinkCounter));
    bits.push_back(lbu(kBlinkBit));
  }
  EXPECT_EQ(pulse[15], 16u);
  EXPECT_EQ(pulse[16], 0u);
  EXPECT_EQ(pulse[33], 0u);   // 34 frames: two turns of 17
  EXPECT_EQ(blink[31], 32u);
  EXPECT_EQ(blink[32], 0u);
  // the pattern 0x0000FFFF: the bit set for counts 0-15 and 32
  for (int n = 0; n < 34; ++n) {
    uint32_t c = blink[n];
    EXPECT_EQ(bits[n], (c < 16 || c == 32) ? 1u : 0u) << "count " << c;
  }
}

TEST_F(MenuFrameTest, APictureRequestLastsOneFrame) {
  start(kRoot);
  on_input_ = [](CPU*) { sb(kRequest, 1); };
  frame();
  EXPECT_EQ(picture_.calls().size(), 1u);
  ASSERT_EQ(upload_.calls().size(), 1u);
  EXPECT_EQ(upload_.calls()[0][0], 0x801aa02cu);
  on_input_ = nullptr;
  frame();
  EXPECT_EQ(picture_.calls().size(), 1u);
  EXPECT_EQ(upload_.calls().size(), 1u);
  EXPECT_EQ(lbu(kRequest), 0u);
  guest_call(taos_800148c8);
  EXPECT_EQ(lbu(kRequest), 1u);
  guest_call(taos_800148d8);
  EXPECT_EQ(lbu(kRequest), 0u);
}

TEST_F(MenuFrameTest, EachSlideStateDrawsItsScreensAtTheirOffsets) {
  start(kRoot);
  menu_kit::expect_slide_draws(kMW, taos_80014134, drawer_);
}

TEST_F(MenuFrameTest, TheBaseAndClosingScreensCountTwentyFourInputs) {
  guest_call(taos_80017d3c);
  for (int n = 1; n <= 23; ++n) EXPECT_EQ(guest_call(taos_80017d08).v0, 0u) << n;
  EXPECT_EQ(guest_call(taos_80017d08).v0, 7u);
  for (uint32_t empty : {0x800146acu, 0x80017cc4u, 0x80017d34u}) EXPECT_EQ(guest_call_at(empty, {5}).v0, 0u);
}

// The screen drawer itself, on the drawing routines' stand-ins.
class ScreenDrawerTest : public MenuFrameTest {
 protected:
  void SetUp() override {
    MenuFrameTest::SetUp();
    drawer_.act = [](CPU* cpu) { taos_8001e6dc(cpu); };
    sw(0x8007a0d4, kPrims);               // taos's prim buffer write pointer
    sw(kMW + kMenuLayerDrawn, kEntries);  // the menu segment's entries
    sw(0x8007a1ec, 0);                    // the GPU draws buffer 0: the frame is built at y 240
    const uint8_t palette[6] = {200, 100, 50, 255, 255, 255};  // synthetic
    put_bytes(0x8004dc68, palette, 6);
    sb(kOther + kScreenColour, 1);
    sb(kRoot + kScreenPlace, 1);  // centred titles
    sb(kOther + kScreenPlace, 1);
    root_draw_ = &root_draw_holder_.emplace(kRootDraw);
    other_draw_ = &other_draw_holder_.emplace(kOtherDraw);
    start(kRoot);
    guest_call(taos_80013c00, {kOther});
  }
  void TearDown() override {
    root_draw_holder_.reset();
    other_draw_holder_.reset();
    MenuFrameTest::TearDown();
  }
  static constexpr uint32_t kPrims = 0x80130000, kEntries = 0x80140000;
  StandIn font_{TA_SLOT(taos_8002b484)};
  StandIn width_{TA_SLOT(taos_8002b5f4), 100};
  StandIn text_{TA_SLOT(taos_8002b704)};
  StandIn area_{TA_SLOT(taos_8002e744)};
  std::optional<StandIn> root_draw_holder_, other_draw_holder_;  // planted after the reset
  StandIn* root_draw_ = nullptr;
  StandIn* other_draw_ = nullptr;
};

TEST_F(ScreenDrawerTest, APushsSlideFadesTheScreensByTheirVerticalOffsets) {
  sb(kMW + kMenuSlide, kSlidePush);  // the synthetic table draws it from above
  sh(kMW + kMenuSlideY, 100);
  sw(kMW + kMenuLeaving, kRoot);
  guest_call(taos_80014134);
  ASSERT_EQ(other_draw_->calls().size(), 1u);
  ASSERT_EQ(root_draw_->calls().size(), 1u);
  const StandIn::Call& top = other_draw_->calls()[0];
  const StandIn::Call& leaving = root_draw_->calls()[0];
  EXPECT_EQ(top[0], kEntries + 4 + 0x20);
  EXPECT_EQ(int32_t(top[2]), -100);
  EXPECT_EQ(top[3], 240u);
  EXPECT_EQ(top[4], 113u);      // 255 x (180 - 100) / 180
  EXPECT_EQ(int32_t(leaving[2]), 140);
  EXPECT_EQ(leaving[4], 56u);   // 255 x (180 - 140) / 180
  // the centred title: (320 - 100) / 2 from x, 17 below y
  ASSERT_EQ(text_.calls().size(), 2u);
  EXPECT_EQ(text_.calls()[0][0], kEntries + 4 + 0x10);
  EXPECT_EQ(text_.calls()[0][1], 110u);
  EXPECT_EQ(int32_t(text_.calls()[0][2]), -100 + 17);
  EXPECT_EQ(text_.calls()[0][3], kTitle);
  // each screen: the title's drawing area and the closing one
  EXPECT_EQ(area_.calls().size(), 4u);
  EXPECT_EQ(area_.calls()[3][0], kEntries + 4 + 0x3FE8);
  EXPECT_EQ(area_.calls()[3][1], 240u << 11);
  EXPECT_EQ(area_.calls()[3][3], (240u << 10) + 0x3BD3F);
}

TEST_F(ScreenDrawerTest, AScreenWithoutATitleGetsOnlyTheClosingDrawingArea) {
  sw(kOther + kScreenTitle, 0);
  guest_call(taos_80014134);
  EXPECT_TRUE(other_draw_->calls().empty());
  EXPECT_TRUE(text_.calls().empty());
  ASSERT_EQ(area_.calls().size(), 1u);
  EXPECT_EQ(area_.calls()[0][0], kEntries + 4 + 0x3FE8);
  EXPECT_EQ(lw(0x8007a0d4), kPrims);  // no packet built
}

TEST_F(ScreenDrawerTest, TheTitleBarTakesThePaletteColourAtTheBrightness) {
  guest_call(taos_80014134);
  ASSERT_EQ(other_draw_->calls().size(), 1u);
  EXPECT_EQ(other_draw_->calls()[0][4], 255u);
  // two rectangles: the underline (red 255), then the bar (palette entry 1)
  EXPECT_EQ(lw(kPrims + 4) & 0xFFFFFF, 255u);
  EXPECT_EQ(lw(kPrims + 24 + 4) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(lhu(kPrims + 24 + 8), 0u);            // bar from (0, 0)
  EXPECT_EQ(lhu(kPrims + 24 + 12), 320u);         // to x 319, the far edge out by one
}

TEST_F(ScreenDrawerTest, PlacementZeroPutsTheTitleAtSixteenAndThreeLowersItBetweenTwoBars) {
  sb(kOther + kScreenPlace, 0);
  guest_call(taos_80014134);
  ASSERT_EQ(text_.calls().size(), 1u);
  EXPECT_EQ(text_.calls()[0][1], 16u);
  EXPECT_EQ(text_.calls()[0][2], 17u);
  sb(kOther + kScreenPlace, 3);
  sw(0x8007a0d4, kPrims);
  guest_call(taos_80014134);
  ASSERT_EQ(text_.calls().size(), 2u);
  EXPECT_EQ(text_.calls()[1][1], 110u);  // still centred
  EXPECT_EQ(text_.calls()[1][2], 109u);
  // the underline 24 below, then two 2-pixel bars 13 below either side of it
  EXPECT_EQ(lhu(kPrims + 10), 133u);
  const uint32_t left = kPrims + 24, right = kPrims + 48;
  EXPECT_EQ(lhu(left + 8), 0u);
  EXPECT_EQ(lhu(left + 10), 122u);
  EXPECT_EQ(lhu(left + 12), 108u);   // to 107 (the title's x - 3), the far edge out by one
  EXPECT_EQ(lhu(left + 22), 124u);   // to 123
  EXPECT_EQ(lhu(right + 8), 212u);   // from 2 x 0 - 110 + 322
  EXPECT_EQ(lhu(right + 12), 320u);  // to 319
  EXPECT_EQ(lw(0x8007a0d4), kPrims + 72);
}

}  // namespace
