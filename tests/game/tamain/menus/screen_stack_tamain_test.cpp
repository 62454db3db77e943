// tamain's screen runs on synthetic memory: the stack and its replace, the
// two screen starts, the launcher and timed screens, the run's set-up, memory
// and run, the slides of both styles, and one frame of the logic, exit test,
// draw and controller read, each on tamain's record with taos's cells
// poisoned (tests/game/tamain/tamain_screen_kit.h). The screens' routines are
// stand-ins planted at made-up addresses; the tables are synthetic.
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/engine/scene_record.h"
#include "screen_stack_tamain_test.routines.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tamain_screen;

constexpr uint32_t kRoot = 0x80120000, kOther = kRoot + kScreenSize;
// kOther's descriptor names its own init but shares the root's input, draw and resume routines. A
// call to kOtherInit therefore proves which screen was started, while resume and input calls do
// not tell the two screens apart.
constexpr uint32_t kRootInput = 0x80005000, kRootInit = 0x80005010, kRootResume = 0x80005020;
constexpr uint32_t kRootDraw = 0x80005030, kOtherInit = 0x80005040;
constexpr uint32_t kScene = 0x80121000;

// The byte is read as signed, so a top of 0xFF would show as -1 and not as 255.
int top() { return int8_t(lbu(kMW + kMenuTop)); }
// There is no check against top: entries above it can be read too, which the tests use to show
// what a pop or a refused push leaves behind.
uint32_t stack(int i) { return lw(kMW + kMenuStack + 4 * uint32_t(i)); }

class TamainStackTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    descriptor(kRoot, kRootInput, kRootDraw, kRootInit, kRootResume);
    descriptor(kOther, kRootInput, kRootDraw, kOtherInit, kRootResume);
    sw(kRootCell, kRoot);
    init_.emplace(kRootInit);
    other_init_.emplace(kOtherInit);
    resume_.emplace(kRootResume);
    // The hook runs before result_ is read, so a test can push a screen, or even change result_,
    // within the same input call that returns it.
    input_.emplace(kRootInput, [this](CPU* cpu) {
      if (on_input_) on_input_(cpu);
      cpu->v0() = result_;
    });
  }
  void TearDown() override {
    // Emptied by hand because members are destroyed only with the fixture, which is after the base
    // TearDown has run.
    input_.reset();
    resume_.reset();
    other_init_.reset();
    init_.reset();
    TamainScreenTest::TearDown();
  }
  // A full-screen run's start on `root`, MenuWork prepared.
  void start(uint32_t root) {
    // This call runs the root's init, so init_ already holds one call after start(kRoot). It also
    // sets top to 0 and the 320 x 240 slide values that the slide tests count with.
    guest_call(tamain_8003a604, {kMW, root});
    guest_call(tamain_8003a5b0, {kMW});
  }
  // Slide steps until the slide `kind` ends.
  static int slide_frames(uint32_t kind) {
    guest_call(tamain_80035970, {kind});
    // Counts the steps including the one that clears kMenuSlide. The limit of 100 turns a slide
    // that never ends into a wrong count instead of a hang.
    int n = 0;
    while (lbu(kMW + kMenuSlide) != 0 && n < 100) guest_call(tamain_80035a48), ++n;
    return n;
  }

  // The controller module: pad 0's data at kData0, pad 4's at kData4.
  static constexpr uint32_t kData0 = 0x80100000, kData4 = 0x80100040;
  StandIn update_{TA_SLOT(tamain_8007a924)};
  // Pad number 0 gets kData0 and any other number kData4, so the data address that reaches the
  // decoder shows which of the two requests it came from.
  StandIn slot_{TA_SLOT(tamain_8007a7b4), [](CPU* cpu) { cpu->v0() = cpu->a0() == 0 ? kData0 : kData4; }};
  StandIn decode_{TA_SLOT(tamain_8007a7f4)};
  // What MenuWork's preparation calls.
  StandIn segment_{TA_SLOT(tamain_8006f818), 1};
  StandIn pad_prepare_{TA_SLOT(tamain_8007a754)};
  std::optional<StandIn> init_, other_init_, resume_, input_;  // planted after the reset
  uint32_t result_ = 0;
  std::function<void(CPU*)> on_input_;
};

TEST_F(TamainStackTest, PushStopsAtFifteenPopAtZeroAndReplaceTakesTheRootAtTopZero) {
  // Push, pop and replace are not given a record; they find it through this cell. start() is not
  // used here, so the cell has to be set by hand.
  sw(kCell, kMW);
  sb(kMW + kMenuTop, 14);
  EXPECT_EQ(guest_call(tamain_800352a4, {kOther}).v0, 0u);
  EXPECT_EQ(top(), 15);
  EXPECT_EQ(stack(15), kOther);
  // Entry 15 is the last one. A refused push returns -1 and must change neither top nor the entry,
  // which is why a different screen, kRoot, is offered this time.
  EXPECT_EQ(guest_call(tamain_800352a4, {kRoot}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(top(), 15);
  EXPECT_EQ(stack(15), kOther);

  sb(kMW + kMenuTop, 1);
  sw(kMW + kMenuStack, kRoot);
  sw(kMW + kMenuStack + 4, kOther);
  EXPECT_EQ(guest_call(tamain_800352f4).v0, 0u);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(guest_call(tamain_800352f4).v0, 0xFFFFFFFFu);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(stack(1), kOther);  // the popped entry stays

  // The replace stores at whatever top is at that moment: entry 0 here, entry 3 after top is set
  // to 3.
  guest_call(tamain_8003532c, {kOther});
  EXPECT_EQ(stack(0), kOther);
  sb(kMW + kMenuTop, 3);
  guest_call(tamain_8003532c, {kRoot});
  EXPECT_EQ(stack(3), kRoot);

  // Only the low byte of the argument is kept: 0x1213 is stored as 0x13.
  guest_call(tamain_80035350, {0x1213});
  EXPECT_EQ(lbu(kMW + kMenuFrameStyle), 0x13u);
}

TEST_F(TamainStackTest, TheRootsInitSeesThePreviousStackAndEachStartSetsItsStyle) {
  sb(kMW + kMenuTop, 3);
  sw(kMW + kMenuStack, kOther);
  int top_seen = -1;
  uint32_t root_seen = 0;
  // Recorded while the init runs, so the test sees the order of steps. If the start stored the new
  // root or reset top before calling the init, these would read kRoot and 0 instead of kOther and
  // 3.
  init_->act = [&](CPU*) { top_seen = top(), root_seen = stack(0); };
  guest_call(tamain_8003a604, {kMW, kRoot});
  ASSERT_EQ(init_->calls().size(), 1u);
  EXPECT_EQ(init_->calls()[0][0], kRootInit);  // a0 = the routine, a1 = its descriptor
  EXPECT_EQ(init_->calls()[0][1], kRoot);
  EXPECT_EQ(top_seen, 3);
  EXPECT_EQ(root_seen, kOther);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(stack(0), kRoot);
  EXPECT_EQ(lhu(kMW + kMenuWidth), 320u);
  EXPECT_EQ(lhu(kMW + kMenuHeight), 240u);
  EXPECT_EQ(lhu(kMW + kMenuStepX), 27u);
  EXPECT_EQ(lhu(kMW + kMenuStepY), 12u);
  EXPECT_EQ(lbu(kMW + kMenuTitleStyle), 1u);

  // The pit-settings start puts the top and slide values at the fixed
  // record whatever record it is given; the root goes to the given one.
  constexpr uint32_t kElsewhere = 0x80150000;
  sb(kMW + kMenuTop, 5);
  // Takes the place of the call-through, so kOther's init does not run here; only the arguments
  // and the call site are checked.
  StandIn through(TA_SLOT(tamain_80035244));
  guest_call(tamain_8003a66c, {kElsewhere, kOther});
  ASSERT_EQ(through.calls().size(), 1u);
  EXPECT_EQ(through.calls()[0][0], kOtherInit);
  EXPECT_EQ(through.calls()[0][1], kOther);
  EXPECT_EQ(through.calls()[0].ra, 0x8003a690u);
  EXPECT_EQ(lbu(0x800bde40), 0u);
  EXPECT_EQ(lw(kElsewhere + kMenuStack), kOther);
  // kRoot is still there from the first start. It would have become kOther had the second start
  // written its root to the fixed record.
  EXPECT_EQ(stack(0), kRoot);
  EXPECT_EQ(lhu(kMW + kMenuWidth), 320u);
  EXPECT_EQ(lhu(kMW + kMenuHeight), 208u);
  EXPECT_EQ(lhu(kMW + kMenuStepX), 20u);
  EXPECT_EQ(lhu(kMW + kMenuStepY), 13u);
  EXPECT_EQ(lbu(kMW + kMenuTitleStyle), 0u);
}

TEST_F(TamainStackTest, TheLauncherPushesTheCurrentScreenAndEndsTheTwentyFourthInputAfterAResume) {
  // Replaces the kRoot that SetUp put in the root cell; this is the screen the launcher pushes
  // below.
  guest_call(tamain_8003a220, {kOther});
  EXPECT_EQ(lw(kRootCell), kOther);
  start(kLauncher);
  EXPECT_EQ(lbu(kCountdown), 24u);
  EXPECT_EQ(lbu(kLeaving), 0u);
  // The first input pushes and returns 3, the result on which the frame logic starts the screen
  // now on top. The countdown is not used up by this call: the full 24 inputs follow the resume.
  EXPECT_EQ(guest_call_at(0x8003a30c).v0, 3u);
  EXPECT_EQ(top(), 1);
  EXPECT_EQ(stack(1), kOther);
  EXPECT_EQ(guest_call_at(0x8003a398).v0, 0u);
  // Set by the resume routine. From here the launcher's input counts instead of pushing, and its
  // final 7 is the result that ends the run.
  EXPECT_EQ(lbu(kLeaving), 1u);
  for (int n = 1; n <= 23; ++n) EXPECT_EQ(guest_call_at(0x8003a30c).v0, 0u) << n;
  EXPECT_EQ(guest_call_at(0x8003a30c).v0, 7u);
  EXPECT_EQ(top(), 1);  // nothing pushed after the first

  // The timed screen counts the same 24.
  EXPECT_EQ(guest_call_at(0x8003a3ec).v0, 0u);
  for (int n = 1; n <= 23; ++n) EXPECT_EQ(guest_call_at(0x8003a3b8).v0, 0u) << n;
  EXPECT_EQ(guest_call_at(0x8003a3b8).v0, 7u);
  for (uint32_t empty : {0x80035d50u, 0x8003a374u, 0x8003a3e4u}) EXPECT_EQ(guest_call_at(empty, {9}).v0, 0u);
}

TEST_F(TamainStackTest, TheRunSetUpFillsOnlyTheFourFrameRoutinesAfterItsCallsInOrder) {
  // Filled with a non-zero byte so that the zeros expected at the end can only come from the
  // set-up's own clearing.
  for (uint32_t i = 0; i < kSceneSize; ++i) sb(kScene + i, 0xEE);
  std::string order;
  StandIn memory(TA_SLOT(tamain_8003a400), [&](CPU*) { order += 'M'; });
  StandIn mode(TA_SLOT(tamain_8006ed7c), [&](CPU*) { order += 'S'; });
  StandIn period(TA_SLOT(tamain_8006f0a0), [&](CPU*) { order += 'P'; });
  StandIn clear(TA_SLOT(tamain_8006f0b0), [&](CPU*) { order += 'C'; });
  StandIn font(TA_SLOT(tamain_80027258), [&](CPU*) { order += 'F'; });
  // Passes the call on to the real fill, since the record has to be cleared for the last check.
  // The fill must come before the four routine addresses are stored, or it would wipe them.
  StandIn fill(TA_SLOT(tamain_8007bc90), [&](CPU* cpu) {
    order += 'Z';
    tamain_8007bc90(cpu);
  });
  guest_call(tamain_8003a508, {kScene});
  EXPECT_EQ(order, "MSPCFZ");
  struct Want {
    const StandIn& who;
    std::vector<uint32_t> args;
    uint32_t ra;
  };
  const Want wants[] = {{memory, {}, 0x8003a51c},       {mode, {1}, 0x8003a524},
                        {period, {1}, 0x8003a544},      {clear, {1, 0, 0, 0}, 0x8003a558},
                        {font, {5}, 0x8003a560},        {fill, {kScene, 0, 40}, 0x8003a570}};
  for (const Want& w : wants) {
    ASSERT_EQ(w.who.calls().size(), 1u);
    EXPECT_EQ(w.who.calls()[0].ra, w.ra);
    // Only the arguments listed in a row are compared; the memory set-up's row lists none.
    for (size_t i = 0; i < w.args.size(); ++i) EXPECT_EQ(w.who.calls()[0][i], w.args[i]) << std::hex << w.ra;
  }
  EXPECT_EQ(lbu(0x800b1ad0), 30u);
  EXPECT_EQ(lbu(0x800b1ad1), 10u);
  for (uint32_t at = 0; at < kSceneSize; at += 4) {
    uint32_t want = at == kSceneLogic      ? 0x80035ab8u
                    : at == kSceneExitTest ? 0x80035940u
                    : at == kSceneDraw     ? 0x800357d8u
                    : at == kSceneFrameEnd ? 0x80035d58u
                                           : 0u;
    EXPECT_EQ(lw(kScene + at), want) << at;
  }
}

TEST_F(TamainStackTest, TheMemorySetUpHandsOutTheTablesAndBuffersAndReportsThem) {
  StandIn tables(TA_SLOT(tamain_8006f058));
  StandIn prims(TA_SLOT(tamain_8006f080));
  StandIn print(TA_SLOT(tamain_8008b840));
  guest_call(tamain_8003a400);
  // The regions follow one another. Each table holds 0x1400 words, 0x5000 bytes: 0x801a900c +
  // 0x5000 = 0x801ae00c, and another 0x5000 gives 0x801b300c, the first primitive buffer. Adding
  // its size of 0x10000 gives the second at 0x801c300c. Changing one size means moving everything
  // behind it.
  ASSERT_EQ(tables.calls().size(), 1u);
  EXPECT_EQ(tables.calls()[0].ra, 0x8003a434u);
  EXPECT_EQ(tables.calls()[0][0], 0x801a900cu);
  EXPECT_EQ(tables.calls()[0][1], 0x801ae00cu);
  EXPECT_EQ(tables.calls()[0][2], 0x1400u);
  ASSERT_EQ(prims.calls().size(), 1u);
  EXPECT_EQ(prims.calls()[0].ra, 0x8003a454u);
  EXPECT_EQ(prims.calls()[0][0], 0x801b300cu);
  EXPECT_EQ(prims.calls()[0][1], 0x801c300cu);
  EXPECT_EQ(prims.calls()[0][2], 0x10000u);
  // Each row is the text's address, the first value, the second value and the return address. A
  // second value of 0 means the line prints just one, so a2 is not compared.
  const std::array<uint32_t, 4> lines[] = {
      {0x8008cd48, 0x801a900c, 0, 0x8003a464}, {0x8008cd58, 0x801ae00c, 0, 0x8003a474},
      {0x8008cd68, 0x1400, 0, 0x8003a484},     {0x8008cd78, 0x801b300c, 0, 0x8003a494},
      {0x8008cd88, 0x801c300c, 0, 0x8003a4a4}, {0x8008cd98, 0x10000, 0, 0x8003a4b4},
      {0x8008cdac, 0x801d300c, 0x1f000, 0x8003a4d0}, {0x8008cdcc, 0x801f400c, 0x801f483c, 0x8003a4ec}};
  ASSERT_EQ(print.calls().size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(print.calls()[i][0], lines[i][0]) << i;
    EXPECT_EQ(print.calls()[i][1], lines[i][1]) << i;
    if (lines[i][2] != 0) {
      EXPECT_EQ(print.calls()[i][2], lines[i][2]) << i;
    }
    EXPECT_EQ(print.calls()[i].ra, lines[i][3]) << i;
  }
}

TEST_F(TamainStackTest, TheRunPreparesTheFixedRecordClearsTheFlagAndReturnsMinusOneForTwo) {
  // Everything set here starts out dirty: the flag, the end and the slide must be cleared by the
  // run, while the offset of 77 must survive it.
  sb(kMusicFlag, 1);
  sb(kMW + kMenuEndRun, 1);
  sb(kMW + kMenuSlide, 3);
  sh(kMW + kMenuSlideY, 77);
  uint32_t scene_seen = 0;
  StandIn setup(TA_SLOT(tamain_8003a508), [&](CPU* cpu) { scene_seen = cpu->a0(); });
  StandIn runner(TA_SLOT(tamain_8006f154), 2);
  EXPECT_EQ(guest_call(tamain_8003a6e8).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kMusicFlag), 0u);
  ASSERT_EQ(runner.calls().size(), 1u);
  // The run must hand the runner the very record that the set-up filled. It lies within 64 bytes
  // below the kit's stack pointer, so it is gone once the run returns.
  EXPECT_EQ(runner.calls()[0][0], scene_seen);
  EXPECT_LT(scene_seen, kKitSp);  // on the run's own stack
  EXPECT_GE(scene_seen, kKitSp - 64);
  // MenuWork as the preparation leaves it: current, its segment asked for,
  // both pads started, the end and the slide cleared, the offsets kept
  EXPECT_EQ(lw(kCell), kMW);
  EXPECT_EQ(lw(kMW + kMenuLayerKey), 0u);
  EXPECT_EQ(lw(kMW + kMenuLayerEntries), 4097u);
  ASSERT_EQ(segment_.calls().size(), 1u);
  EXPECT_EQ(segment_.calls()[0][0], kMW + kMenuLayer);
  ASSERT_EQ(pad_prepare_.calls().size(), 2u);
  EXPECT_EQ(pad_prepare_.calls()[0][0], kMW + kMenuPad1);
  EXPECT_EQ(pad_prepare_.calls()[1][0], kMW + kMenuPad2);
  EXPECT_EQ(lbu(kMW + kMenuEndRun), 0u);
  EXPECT_EQ(lbu(kMW + kMenuSlide), 0u);
  EXPECT_EQ(lhu(kMW + kMenuSlideY), 77u);
  // The runner's 2, which is also the exit test's answer once kMenuEndRun is set, became -1 above;
  // 1 becomes 0.
  runner.result = 1;
  EXPECT_EQ(guest_call(tamain_8003a6e8).v0, 0u);
}

TEST_F(TamainStackTest, SlidesEndAtTheirStepsInBothStylesAndAReversalMirrorsTheOffset) {
  start(kRoot);
  EXPECT_EQ(slide_frames(kSlideSide1), 12);  // 320 - 12 x 27 = -4
  // A slide ends only when its offset drops below zero. Twenty steps bring 240 to exactly 0 and it
  // is still running, so a twenty-first is needed; likewise 320 / 20 and 208 / 13 are both 16, yet
  // take 17.
  EXPECT_EQ(slide_frames(kSlidePush), 21);   // 240 - 21 x 12 = -12
  guest_call(tamain_8003a66c, {kMW, kRoot});
  EXPECT_EQ(slide_frames(kSlideSide2), 17);  // 320 - 17 x 20 = -20
  EXPECT_EQ(slide_frames(kSlideBack), 17);   // 208 - 17 x 13 = -13
  sb(kMW + kMenuSlide, kSlideSide1);
  // A side slide caught halfway: starting the opposite one turns 100 into 320 - 100 = 220 rather
  // than starting again from the full width.
  sh(kMW + kMenuSlideX, 100);
  guest_call(tamain_80035970, {uint32_t(kSlideSide2)});
  EXPECT_EQ(lhu(kMW + kMenuSlideX), 220u);
  EXPECT_EQ(lbu(kMW + kMenuSlide), uint32_t(kSlideSide2));
}

TEST_F(TamainStackTest, AFrameOfLogicAdvancesTheCountersReadsThePadsAndActsOnTheResult) {
  StandIn& update = update_;
  StandIn& decode = decode_;
  StandIn print(TA_SLOT(tamain_8008b840));
  start(kRoot);
  sb(kPulseStep, 16);
  // Only bit 16 of the pattern is set, so the blink bit comes out as 1 only if the counter moves
  // from 15 to 16 before the pattern is read.
  sb(kBlinkCounter, 15);
  sw(kBlinkPattern, 0x00010000);
  sb(kRequest, 1);
  sb(kMW + kMenuFrameStyle, 0x13);
  EXPECT_EQ(guest_call(tamain_80035ab8).v0, 1u);
  EXPECT_EQ(lbu(kPulseStep), 0u);
  EXPECT_EQ(lbu(kBlinkCounter), 16u);
  EXPECT_EQ(lbu(kBlinkBit), 1u);  // bit 16 of the pattern
  EXPECT_EQ(lbu(kRequest), 0u);
  // The logic puts the guide's mode back to 4 in a frame where the input routine chooses none.
  EXPECT_EQ(lbu(kMW + kMenuFrameStyle), 4u);
  EXPECT_EQ(update.calls().size(), 1u);
  ASSERT_EQ(decode.calls().size(), 2u);
  EXPECT_EQ(decode.calls()[0][0], kMW + kMenuPad1);
  EXPECT_EQ(decode.calls()[0][1], kData0);
  EXPECT_EQ(decode.calls()[1][0], kMW + kMenuPad2);
  EXPECT_EQ(decode.calls()[1][1], kData4);
  EXPECT_EQ(lw(kMW + kMenuBuffer1), kData0);
  EXPECT_EQ(lw(kMW + kMenuBuffer2), kData4);
  EXPECT_EQ(lbu(kMW + kMenuInputLive), 1u);
  EXPECT_EQ(guest_call(tamain_80035940).v0, 0u);

  // 3 after a push starts the pushed screen with a push's slide
  result_ = 3;
  // The push happens inside the input routine, so kOther is already on top when the 3 comes back,
  // and the logic takes the entry below it as the screen being left.
  on_input_ = [](CPU* cpu) { ta_call(cpu, tamain_800352a4, kCallRa, kOther); };
  guest_call(tamain_80035ab8);
  EXPECT_EQ(other_init_->calls().size(), 1u);
  EXPECT_EQ(lw(kMW + kMenuLeaving), kRoot);
  EXPECT_EQ(lbu(kMW + kMenuSlide), uint32_t(kSlidePush));
  // Still the full height: the slide is not stepped in the frame that starts it, or this would be
  // 240 - 12 = 228.
  EXPECT_EQ(lhu(kMW + kMenuSlideY), 240u);
  // during it results are not acted on
  result_ = 7;
  on_input_ = nullptr;
  guest_call(tamain_80035ab8);
  EXPECT_EQ(lbu(kMW + kMenuInputLive), 0u);
  EXPECT_EQ(lbu(kMW + kMenuEndRun), 0u);
  // 7 once it stands still ends the run with the debug note
  sb(kMW + kMenuSlide, 0);
  // The same result 7 was ignored a frame ago; clearing the slide by hand saves stepping it to its
  // end.
  guest_call(tamain_80035ab8);
  EXPECT_EQ(lbu(kMW + kMenuEndRun), 1u);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], 0x8008cc20u);
  EXPECT_EQ(guest_call(tamain_80035940).v0, 2u);
  // With this value in the cell the exit test answers 0 although kMenuEndRun is still 1 in the
  // record.
  sw(kCell, 0xFFFFFFFE);
  EXPECT_EQ(guest_call(tamain_80035940).v0, 0u);
}

TEST_F(TamainStackTest, ABackResumesTheScreenBelowAndAPopFromTheRootEndsTheRun) {
  start(kRoot);
  // Pushed directly and not through a result of 3, so no slide is under way and the next result is
  // acted on at once.
  guest_call(tamain_800352a4, {kOther});
  result_ = 1;
  guest_call(tamain_80035ab8);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(resume_->calls().size(), 1u);
  EXPECT_EQ(lbu(kMW + kMenuSlide), uint32_t(kSlideBack));
  EXPECT_EQ(lbu(kMW + kMenuEndRun), 0u);
  sb(kMW + kMenuSlide, 0);
  // The same result 1 now meets top 0, where the pop refuses with -1. The logic ends the run on
  // that and resumes nothing, so the resume count stays at 1.
  guest_call(tamain_80035ab8);
  EXPECT_EQ(lbu(kMW + kMenuEndRun), 1u);
  EXPECT_EQ(resume_->calls().size(), 1u);
}

TEST_F(TamainStackTest, EachSlideStateDrawsItsScreensAtTheirOffsetsAndARequestPreparesThePicture) {
  StandIn drawer(TA_SLOT(tamain_8003aeec));
  StandIn picture(TA_SLOT(tamain_80035d88));
  start(kRoot);
  menu_kit::expect_slide_draws(kMW, tamain_800357d8, drawer);
  EXPECT_TRUE(picture.calls().empty());
  // The draw step prepares the picture only while this byte is set, and the logic step clears it,
  // so a request has to be made anew for each frame.
  sb(kRequest, 1);
  guest_call(tamain_800357d8);
  EXPECT_EQ(picture.calls().size(), 1u);
}

TEST_F(TamainStackTest, BothCallThroughsCallTheirA0WithTheOtherArgumentsAsTheyAre) {
  constexpr uint32_t kTarget = 0x80005100;
  StandIn target(kTarget, 41);
  for (NativeFn through : {tamain_80035244, tamain_80041754}) {
    EXPECT_EQ(guest_call(through, {kTarget, 1, 2, 3}).v0, 41u);
    const StandIn::Call& c = target.calls().back();
    // The target receives its own address as first argument, because a0 is not changed on the way.
    // This is why a screen's init sees its routine in a0 and its descriptor in a1.
    EXPECT_EQ(c[0], kTarget);
    EXPECT_EQ(c[1], 1u);
    EXPECT_EQ(c[2], 2u);
    EXPECT_EQ(c[3], 3u);
  }
  EXPECT_EQ(target.calls().size(), 2u);
}

}  // namespace
