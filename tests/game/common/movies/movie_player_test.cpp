// taos's first run: the fade scene's slots, the start-up movie's display
// flip, vertical-blank callback, frame-done routine, pad check and VRAM
// clear, the player's loop on a scripted stream, and the front-end effects.
#include "game/common/movies/movie_lib.h"
#include "movie_player_test.routines.h"
#include "tests/game/common/movies/movie_kit.h"

#include <functional>
#include <vector>

namespace {

using MoviePlayerTest = MovieTest;

constexpr uint32_t kFadeCount = 0x8004da38, kDecoded = 0x8004da74;
constexpr uint32_t kShowSlot = 0x80075850, kDecodeSlot = 0x80075852, kLead = 0x80075854,
                   kSince = 0x80075856;

TEST_F(MoviePlayerTest, TheFadeSceneEndsAfter36Frames) {
  sw(kFadeCount, 0);  // the executable's data starts it at 0
  int frames = 0;
  while (guest_call(taos_80010668).v0 == 0) {
    guest_call(taos_8001064c);
    ASSERT_LT(++frames, 100);
  }
  EXPECT_EQ(frames, 36);
  sw(kFadeCount, 35);
  EXPECT_EQ(guest_call(taos_80010668).v0, 0u);
  sw(kFadeCount, 36);
  EXPECT_EQ(guest_call(taos_80010668).v0, 1u);
  sw(kFadeCount, 0xFFFFFFF0);  // a signed compare
  EXPECT_EQ(guest_call(taos_80010668).v0, 0u);
}

TEST_F(MoviePlayerTest, TheFadeSceneRunsItsSlotsOverThePictureOnTheScreen) {
  StandIn reset(TA_SLOT(taos_8002a114)), mode(TA_SLOT(taos_8002a15c)), back(TA_SLOT(taos_8002a384)),
      layer(TA_SLOT(taos_8002a3d0));
  std::vector<uint32_t> slots;
  StandIn run(TA_SLOT(taos_8002a4f0), [&](CPU* cpu) {
    for (uint32_t i = 0; i < 40; i += 4) slots.push_back(lw(cpu->a0() + i));
  });
  guest_call(taos_800106a0);
  EXPECT_EQ(reset.calls()[0][2], 5120u);
  EXPECT_EQ(lw(0x8007a0e0), 0x8016902cu);
  EXPECT_EQ(lw(0x8007a0d0), 0x10000u);
  EXPECT_EQ(mode.calls()[0][0], 6u);
  EXPECT_EQ(lw(0x8007a1f4), 1u);
  EXPECT_EQ(back.calls()[0][3], 0u);  // the previous picture is not cleared
  EXPECT_EQ(layer.calls()[0][0], 0x800757e0u);
  EXPECT_EQ(lw(0x800757e0 + 12), 32u);
  EXPECT_EQ(slots, (std::vector<uint32_t>{0, 0, 0x8001064c, 0x80010668, 0x8001060c, 0, 0, 0x80010680, 0, 0}));

  // The draw: a subtractive mode packet at the layer's entry, the rectangle after it.
  StandIn mode_packet(TA_SLOT(taos_8002a030), 0x80190000), fill(TA_SLOT(taos_8002a074));
  sw(0x800757f8, 0x80180040);
  guest_call(taos_8001060c);
  EXPECT_EQ(mode_packet.calls()[0][0], 0x80180040u);
  EXPECT_EQ(mode_packet.calls()[0][1], 0x40u);
  EXPECT_EQ(fill.calls()[0][0], 0x80190000u);
  EXPECT_EQ(fill.calls()[0][1], 0x8004da3cu);
  EXPECT_EQ(fill.calls()[0][2], 0x02101010u);
  StandIn wait(TA_SLOT(taos_8004a458));
  guest_call(taos_80010680);
  EXPECT_EQ(wait.calls()[0][0], 0u);
}

TEST_F(MoviePlayerTest, TheFlipShowsTheAreasInTurnAndClearsTheCounters) {
  StandIn put(TA_SLOT(taos_80046e74)), on(TA_SLOT(taos_8002a728));
  sh(kShowSlot, 0);
  for (int i = 0; i < 5; ++i) {
    sh(kLead, 1);
    sh(kSince, 7);
    guest_call(taos_8001076c);
    EXPECT_EQ(lh(kLead), 0u);
    EXPECT_EQ(lh(kSince), 0u);
  }
  ASSERT_EQ(put.calls().size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(put.calls()[i][0], 0x80075800u + 20 * uint32_t(i % 4)) << i;
  EXPECT_EQ(on.calls()[0][0], 1u);
  EXPECT_EQ(lh(kShowSlot), 1u);
}

TEST_F(MoviePlayerTest, TheFirstFrameShowsOnceTwoAreDecodedThenOnePerTwoBlanks) {
  StandIn flip(TA_SLOT(taos_8001076c), [](CPU*) { sh(kLead, 0), sh(kSince, 0); });
  sh(kDecoded, 0), sh(kLead, 1), sh(kSince, 0);
  std::vector<int> shown;  // per blank: 1 when a frame was shown
  auto blank = [&] {
    size_t before = flip.calls().size();
    guest_call(taos_800107f0);
    shown.push_back(int(flip.calls().size() - before));
  };
  EXPECT_EQ(guest_call(taos_8001087c).v0, 1u);  // one decoded
  blank(), blank(), blank();
  EXPECT_EQ(guest_call(taos_8001087c).v0, 2u);  // two decoded
  blank();
  EXPECT_EQ(int16_t(lh(kDecoded)), 1);
  blank(), blank();  // the second: two blanks after the first
  blank(), blank();  // none left
  guest_call(taos_8001087c);
  blank();  // more than two blanks since the last: at once
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 0, 1, 0, 0, 1}));
  EXPECT_EQ(int16_t(lh(kDecoded)), 0);
}

TEST_F(MoviePlayerTest, ThePadCheckStirsTheSeedAndReadsTheSkipButton) {
  StandIn poll(TA_SLOT(taos_8003acc8));
  const uint32_t pad = 0x80075790;
  StandIn read(TA_SLOT(taos_800105d0), pad);
  for (uint16_t buttons : {uint16_t(0x0008), uint16_t(0xFFF7), uint16_t(0x0009)}) {
    sh(pad + 4, buttons);
    sw(0x8008190c, 2);
    EXPECT_EQ(guest_call(taos_80010958).v0, (buttons & 8) ? 1u : 0u) << buttons;
    EXPECT_EQ(lw(0x8008190c), 2u * 17 + 17);
  }
  EXPECT_EQ(poll.calls().size(), 3u);
}

TEST_F(MoviePlayerTest, TheScreenBlankClears960By480UnitsRowByRow) {
  StandIn wait(TA_SLOT(taos_8004a458)), off(TA_SLOT(taos_8002a728)), sync(TA_SLOT(taos_80046644));
  int rows = 0;
  bool zero = true;
  StandIn upload(TA_SLOT(taos_800468f0), [&](CPU* cpu) {
    uint32_t r = cpu->a0();
    EXPECT_EQ(lh(r), 0u);
    EXPECT_EQ(lh(r + 2), uint32_t(rows));
    EXPECT_EQ(lh(r + 4), 960u);
    EXPECT_EQ(lh(r + 6), 1u);
    for (uint32_t i = 0; i < 2880; i += 4) zero &= lw(cpu->a1() + i) == 0;
    ++rows;
  });
  guest_call(taos_80010928);
  EXPECT_EQ(rows, 480);
  EXPECT_TRUE(zero);
  EXPECT_EQ(wait.calls()[0][0], 0u);
  EXPECT_EQ(off.calls()[0][0], 0u);
  EXPECT_EQ(sync.calls().size(), 481u);
}

TEST_F(MoviePlayerTest, FrontEndEffectsReadTheTableAtEachCall) {
  StandIn play(TA_SLOT(taos_8002af68)), bank(TA_SLOT(taos_8002aea4));
  sw(0x80075874, 0x80160000);
  guest_call(taos_80010fd8, {3});
  sw(0x80075874, 0x80170000);
  guest_call(taos_80010fd8, {0});
  EXPECT_EQ(play.calls()[0][0], 0x80160000u + 60);
  EXPECT_EQ(play.calls()[0][1], 0u);
  EXPECT_EQ(play.calls()[1][0], 0x80170000u);
  guest_call(taos_80010fa0, {0x80075858, 0x80180000, 9});
  EXPECT_EQ(bank.calls()[0][0], 0x80075858u);
  EXPECT_EQ(bank.calls()[0][1], 0x2C800u);
  EXPECT_EQ(bank.calls()[0][2], 0x80180000u);
  EXPECT_EQ(bank.calls()[0][3], 9u);
  EXPECT_EQ(bank.calls()[0][4], 2u);
}

// A routine put in a call slot for a test's scope, without a recorder (the
// kit holds eight recorders at once).
int g_blanks = 0, g_ends = 0;
uint32_t g_speed = 0;
class Quiet {
 public:
  Quiet(NativeFn& slot, NativeFn fn) : slot_(slot), saved_(slot) { slot = fn; }
  ~Quiet() { slot_ = saved_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  NativeFn& slot_;
  NativeFn saved_;
};
void answer_zero(CPU* cpu) { cpu->r[2] = 0; }
void count_blank(CPU*) { ++g_blanks; }
void count_end(CPU*) { ++g_ends; }
void keep_speed(CPU* cpu) { g_speed = cpu->a0(); }

// The player on a scripted stream: the state routine's answers in turn, the
// vertical-blank counter advancing by a step at each read.
class MoviePlayerLoopTest : public MovieTest {
 protected:
  void run(std::function<uint32_t(int)> state, uint32_t step, uint32_t pad_result = 0) {
    calls_ = 0;
    counter_ = 1000;
    g_blanks = g_ends = 0;
    g_speed = 0;
    StandIn insert(TA_SLOT(taos_8003a91c)), fill(TA_SLOT(taos_8004947c)), clip(TA_SLOT(taos_80029d44)),
        remove(TA_SLOT(taos_8003adb0));
    Quiet pad_start(TA_SLOT(taos_800105a8), answer_zero), blank(TA_SLOT(taos_80010928), count_blank),
        drive(TA_SLOT(taos_8002ad44), answer_zero), speed(TA_SLOT(taos_8002ae50), keep_speed),
        receive(TA_SLOT(taos_8002a8c8), answer_zero), end(TA_SLOT(taos_8002a988), count_end);
    StandIn counter(TA_SLOT(taos_8004a458), [&](CPU* cpu) {
      cpu->r[2] = counter_;
      counter_ += step;
    });
    StandIn st(TA_SLOT(taos_8002a910), [&](CPU* cpu) { cpu->r[2] = state(calls_++); });
    StandIn pad(TA_SLOT(taos_80010958), pad_result);
    StandIn frame_step(TA_SLOT(taos_8002aabc), [](CPU*) { sh(kDecoded, lh(kDecoded) + 1); });
    for (uint32_t i = 0; i < 4; ++i) {
      sh(0x8004da64 + 4 * i, 100 * i);
      sh(0x8004da64 + 4 * i + 2, 10 * i);
      sh(0x8004da44 + 8 * i + 4, 320);
    }
    guest_call(taos_800109a0);
    pad_calls = pad.calls().size();
    steps = frame_step.calls();
    ends = size_t(g_ends);
    ASSERT_EQ(insert.calls().size(), 1u);
    ASSERT_EQ(remove.calls().size(), 1u);
    EXPECT_EQ(remove.calls()[0][0], insert.calls()[0][0]);  // the handler taken out again
    EXPECT_EQ(lw(insert.calls()[0][0] + 8), 0x800107f0u);
    EXPECT_EQ(fill.calls().size(), 4u);
    EXPECT_EQ(fill.calls()[3][0], 0x80075800u + 60);
    EXPECT_EQ(fill.calls()[3][3], 320u);  // width, then height on the stack
    EXPECT_EQ(clip.calls()[0][0], 10u);
    EXPECT_EQ(g_speed, 0x80u);
    EXPECT_EQ(g_blanks, 2);
    uint32_t s = lw(0x80079fc0);
    EXPECT_EQ(lh(s + kMsSlots), 76u);
    EXPECT_EQ(lw(lw(s + kMsSlotArray) + 4 * 75), 0x800a502cu + 8064 * 75);
    EXPECT_EQ(lw(s + kMsDecoder + kMdDone), 0x8001087cu);
    EXPECT_EQ(lbu(s + kMsDecoder + kMdDepth), 1u);
  }
  int calls_ = 0;
  uint32_t counter_ = 0;
  size_t pad_calls = 0, ends = 0;
  std::vector<StandIn::Call> steps;
};

TEST_F(MoviePlayerLoopTest, ThreeHundredBlanksInStateOneEndTheMovie) {
  run([](int) { return 1u; }, 10, 1);
  EXPECT_EQ(calls_, 30);  // the counter read after each: 10, 20, ... 300
  EXPECT_EQ(pad_calls, 0u);  // a held skip is not seen while waiting
  EXPECT_EQ(ends, 1u);
}

TEST_F(MoviePlayerLoopTest, ASkipCountsOnlyInStateZero) {
  run([](int n) { return n < 5 ? 1u : 0u; }, 1, 1);
  EXPECT_EQ(calls_, 6);
  EXPECT_EQ(pad_calls, 1u);
  EXPECT_TRUE(steps.empty());
}

TEST_F(MoviePlayerLoopTest, FramesAreSteppedIntoTheAreasInTurnWhileFewerThanThreeWait) {
  // Every state 0 hands over a frame until three wait undisplayed; state 2 ends.
  run([](int n) { return n < 6 ? 0u : 2u; }, 1);
  ASSERT_EQ(steps.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(steps[i][0], 100 * i);
    EXPECT_EQ(steps[i][1], 10 * i + 24);
  }
  EXPECT_EQ(lh(kDecodeSlot), 3u);
  EXPECT_EQ(ends, 1u);
  run([](int n) { return n < 1 ? 3u : 0u; }, 1);  // a stopped engine ends it at once
  EXPECT_EQ(calls_, 1);
}

}  // namespace
