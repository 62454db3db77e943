// The frame-loop runner on tamain's records, with the interrupt layer and the
// handler list running so that vertical blanks arrive while it polls. The
// frame engine's own routines it calls, and the graphics library's, are
// stand-ins that write their letters to the trace:
//   S display start, p buffer preparation, s drawing sync, r drawing reset,
//   w buffer swap, d drawing start, x remove the handler (the real insert,
//   remove and vertical-blank wait run);
// the scene's routines write F frame start, L logic, X exit test, D draw,
// A after sync, B before swap, E frame end.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/scene_record.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "frame_runner_test.routines.h"
#include "tests/game/common/engine/frame_kit.h"

namespace {

constexpr uint32_t kListHead = 0x800b1a64;

class RunnerTest : public FrameRunTest {
 protected:
  void SetUp() override {
    FrameRunTest::SetUp();
    sw(kDisplay + kDisplayFramePeriod, 1);
    remove_ = std::make_unique<StandIn>(TA_SLOT(tamain_8007b61c), [](CPU* cpu) {
      g_seq += 'x';
      tamain_8007b61c(cpu);
    });
    start_ = &record(TA_SLOT(tamain_80078a90), 'S');
    prepare_ = &record(TA_SLOT(tamain_8006f8e0), 'p');
    sync_ = &record(TA_SLOT(tamain_80086b5c), 's');
    draw_start_ = &record(TA_SLOT(tamain_80078b40), 'd');
  }
  void TearDown() override {
    remove_.reset();
    FrameRunTest::TearDown();
  }
  void stand_in_swap() { swap_ = &record(TA_SLOT(tamain_80078ab8), 'w'); }
  uint32_t run(uint32_t scene = kScene) { return guest_call(tamain_8006f154, {scene}).v0; }

  std::unique_ptr<StandIn> remove_;
  StandIn *start_, *prepare_, *sync_, *draw_start_, *swap_ = nullptr;
};

const std::initializer_list<SceneFn> kAll = {kFnFrameStart, kFnLogic,      kFnExit,
                                             kFnDraw,       kFnAfterSync,  kFnBeforeSwap,
                                             kFnFrameEnd};

TEST_F(RunnerTest, ThreeFramesCallEverythingInOrderAndTheHandlerLivesInTheRunnersFrame) {
  stand_in_swap();
  make_scene(kScene, kAll);
  g_exit_at = 3;
  g_exit_value = 7;
  EXPECT_EQ(run(), 7u);
  EXPECT_EQ(g_seq, "S" "FpLXDsABwEd" "FpLXDsABwEd" "FpLX" "sx");
  EXPECT_EQ(g_draw_a0, (std::vector<uint32_t>{0, 0}));
  for (const StandIn::Call& c : prepare_->calls()) EXPECT_EQ(c[0], 0u);
  for (const StandIn::Call& c : swap_->calls()) EXPECT_EQ(c[0], 0u);
  for (const StandIn::Call& c : draw_start_->calls()) EXPECT_EQ(c[0], 1u);
  for (const StandIn::Call& c : sync_->calls()) EXPECT_EQ(c[0], 0u);
  // The handler record at sp + 16 of the runner's 56-byte frame, the only
  // one in the list while the scene runs.
  uint32_t handler = kKitSp - 56 + 16;
  EXPECT_EQ(g_list_head_seen, handler);
  EXPECT_EQ(remove_->calls()[0][0], handler);
  EXPECT_EQ(lw(handler + kHandlerFn), kHandlerAt);
  EXPECT_EQ(lw(handler + kHandlerPriority), 0u);
  EXPECT_EQ(lw(kListHead), 0u);
  EXPECT_EQ(lw(kLoopState + kLoopScene), kScene);
  EXPECT_EQ(lw(kLoopState + kLoopVblankFn), kEmptyAt);  // the scene has no vertical-blank routine
}

TEST_F(RunnerTest, AnExitOnTheFirstFrameSkipsTheDrawAndComesBackUnchanged) {
  stand_in_swap();
  for (uint32_t value : {0x80000000u, 0xFFFFFFFFu}) {
    g_seq.clear();
    g_exit_calls = 0;
    make_scene(kScene, kAll);
    g_exit_at = 1;
    g_exit_value = value;
    EXPECT_EQ(run(), value);
    EXPECT_EQ(g_seq, "SFpLXsx");
    EXPECT_EQ(lw(kListHead), 0u);
  }
  // With its own buffers the runner prepares nothing.
  g_seq.clear();
  g_exit_calls = 0;
  make_scene(kScene, kAll, 0, 0, 1);
  EXPECT_EQ(run(), 0xFFFFFFFFu);
  EXPECT_EQ(g_seq, "SFLXsx");
}

TEST_F(RunnerTest, TheFramePeriodPacesEachFrameAndZeroOrNegativeNeverWaits) {
  stand_in_swap();
  struct Case {
    int32_t period;
    std::vector<uint32_t> totals;  // vblank_total at each exit test
  } cases[] = {
      // The start's wait counts one blank; the swap here does not wait, and
      // each test comes before its frame's wait.
      {0, {1, 1, 1, 1}},
      {-3, {1, 1, 1, 1}},
      {1, {1, 1, 2, 3}},  // the start's blank already ends the first frame's wait
      {2, {1, 2, 4, 6}},
  };
  for (const Case& c : cases) {
    g_total_at_exit.clear();
    g_exit_calls = 0;
    make_scene(kScene, {kFnExit});
    sw(kDisplay + kDisplayFramePeriod, uint32_t(c.period));
    g_exit_at = 4;
    g_exit_value = 1;
    run();
    EXPECT_EQ(g_total_at_exit, c.totals) << "period " << c.period;
  }
}

TEST_F(RunnerTest, TheExtraWaitEndsOnABlankOfItsOwnCallingIdleMeanwhile) {
  stand_in_swap();
  sw(kDisplay + kDisplayFramePeriod, 0);
  make_scene(kScene, {kFnExit}, 0, 1);
  g_exit_at = 4;
  g_exit_value = 1;
  run();
  EXPECT_EQ(g_total_at_exit, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(g_idle_calls, 0);

  g_total_at_exit.clear();
  g_exit_calls = 0;
  make_scene(kScene, {kFnExit, kFnIdle}, 0, 1);
  run();
  EXPECT_EQ(g_total_at_exit, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_GE(g_idle_calls, 3);
}

TEST_F(RunnerTest, NoSyncResetsTheDrawingAfterTheWaitInstead) {
  stand_in_swap();
  StandIn* reset_ = &record(TA_SLOT(tamain_800867e0), 'r');
  make_scene(kScene, kAll, 1);
  g_exit_at = 2;
  g_exit_value = 1;
  run();
  EXPECT_EQ(g_seq, "S" "FpLXDArBwEd" "FpLX" "sx");
  ASSERT_EQ(reset_->calls().size(), 1u);
  EXPECT_EQ(reset_->calls()[0][0], 1u);
}

TEST_F(RunnerTest, OwnBuffersStillSwapsPutsBothSetupsAndSwitchesTheDisplayOn) {
  // The real swap and frame-period wait, on the graphics library's stand-ins.
  StandIn apply(TA_SLOT(tamain_8007a348));
  StandIn put_draw(TA_SLOT(tamain_800871c0)), enable(TA_SLOT(tamain_80086ac4));
  sw(kDisplay + kDisplayWorkIndex, 0);
  sw(kDisplay + kDisplayDrawnIndex, 1);
  sw(kDisplay + kDisplayOn, 0);
  make_scene(kScene, kAll, 0, 0, 1);
  g_exit_at = 2;
  g_exit_value = 1;
  run();
  EXPECT_EQ(g_seq, "S" "FLXDsABE" "FLX" "sx");
  EXPECT_EQ(lw(kDisplay + kDisplayWorkIndex), 1u);
  EXPECT_EQ(lw(kDisplay + kDisplayDrawnIndex), 0u);
  ASSERT_EQ(apply.calls().size(), 1u);
  ASSERT_EQ(put_draw.calls().size(), 1u);
  EXPECT_EQ(put_draw.calls()[0][0], kDisplay + kDisplayDrawRecords);
  ASSERT_EQ(enable.calls().size(), 1u);
  EXPECT_EQ(enable.calls()[0][0], 1u);
  EXPECT_EQ(lw(kDisplay + kDisplayOn), 1u);
}

// The outer scene's logic runs a second runner on its own record.
void run_inner(CPU* cpu) {
  g_seq += 'N';
  ta_call(cpu, tamain_8006f154, kCallRa, kScene2);
  g_seq += 'n';
}

TEST_F(RunnerTest, ANestedRunnerTakesTheStateOverAndBothHandlersCount) {
  stand_in_swap();
  constexpr uint32_t kInnerAt = kSceneFns + 0x200;
  plant(kInnerAt, run_inner);
  make_scene(kScene, {kFnExit});
  sw(kScene + kSceneLogic, kInnerAt);
  make_scene(kScene2, {kFnVblank, kFnExit});
  sw(kDisplay + kDisplayFramePeriod, 1);
  g_exit_at = 3;  // the inner run's third test, then the outer's first
  g_exit_value = 9;
  EXPECT_EQ(run(), 9u);
  EXPECT_EQ(g_seq, "S" "pN" "S" "pXswd" "pXswd" "pX" "sx" "n" "X" "sx");
  // The inner start's one blank counts twice, and so does the blank its
  // second frame waits for; the outer test finds the counts the inner run left.
  EXPECT_EQ(g_total_at_exit, (std::vector<uint32_t>{2, 2, 4, 4}));
  EXPECT_EQ(g_vblank_calls, 4);
  EXPECT_EQ(lw(kLoopState + kLoopScene), kScene2);
  EXPECT_EQ(lw(kListHead), 0u);
}

}  // namespace
