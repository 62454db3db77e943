// The race's per-frame logic: the logic callback's order by race state and
// pause, the sound as the pause changes, the start countdown, the end check
// and race-end step through synthetic dispatch tables (each race kind's
// pairing of bodies run frame by frame to its session result, and a table
// word that names no body), the results sequence of an event's race, the
// two-item choice, the lap bookkeeping, the smoke's frame, the music and the
// HUD's times. Everything the routines call outside this area is stood in.
#include "game/common/cars/race_entry.h"
#include "game/common/cards/recording.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/hud_words.h"
#include "race_logic_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Empties the log of the SlotLog in place.
void clear_log() {
  // The log's vectors are static and parallel: args[i] holds the arguments of the call named in
  // log[i]. They have to be emptied together, or an index into one would pair a new name with an
  // old call's arguments. The slots already added stay in place, so a test can clear between
  // phases and go on recording.
  SlotLog::log.clear();
  SlotLog::a0s.clear();
  SlotLog::args.clear();
  SlotLog::stack.clear();
}

// The first two tables hold a 32-bit code address per race kind, at base + 4 * kind. Six kinds
// fill the end-check table exactly: 0x8008c02c + 24 is 0x8008c044, where the race-end table
// begins. The result steps are indexed by race state minus 6.
constexpr uint32_t kEndChecks = 0x8008c02c, kRaceEnds = 0x8008c044, kResultSteps = 0x8008bb40;
// Guest memory borrowed for an event's list of race values.
constexpr uint32_t kValues = 0x80131000;

// Gives the tests below a common starting state. log_ stays null here; a fixture or test that
// wants it creates it after this SetUp has run.
class TamainRaceLogicTest : public TamainTest {
 protected:
  // The defaults are no replay, 30 steps a second, race kind 0 and race state 0. A derived SetUp
  // calls this first and then overrides what it needs, since calling it last would undo the
  // overrides.
  void SetUp() override {
    TamainTest::SetUp();
    sw(kReplay, 0);
    sw(kStepRate, 30);
    sb(kRaceKind, 0);
    sh(kRaceState, 0);
  }
  std::unique_ptr<SlotLog> log_;
};

// ---------------------------------------------------------------------------
// The logic callback.

class TamainLogicFrameTest : public TamainRaceLogicTest {
 protected:
  void SetUp() override {
    TamainRaceLogicTest::SetUp();
    log_ = std::make_unique<SlotLog>();
    log_->add(TA_SLOT(tamain_80029090), "read");
    // The briefing writes the pause state as a side effect. The logic callback has to read that
    // cell again after the call, and the second argument of the pause change shows whether it did.
    log_->add(TA_SLOT(tamain_80029e58), "briefing", 0,
              [this](CPU*) { sb(kPauseState, brief_pause_); });
    // The lambda reads pause_after_ when it runs, not when it is added, so each case can choose
    // the pause that the input leaves without adding the slot again.
    log_->add(TA_SLOT(tamain_8002cf4c), "pause input", 0,
              [this](CPU*) { sb(kPauseState, pause_after_); });
    log_->add(TA_SLOT(tamain_8002b26c), "pause change");
    log_->add(TA_SLOT(tamain_8002ad6c), "motors off");
    log_->add(TA_SLOT(tamain_8002b0a4), "countdown");
    log_->add(TA_SLOT(tamain_8002b158), "end check");
    log_->add(TA_SLOT(tamain_8002e488), "smoke");
    log_->add(TA_SLOT(tamain_80020f94), "progress");
    log_->add(TA_SLOT(tamain_8002e1dc), "laps");
    log_->add(TA_SLOT(tamain_8001e07c), "camera");
    log_->add(TA_SLOT(tamain_8001e218), "split");
    log_->add(TA_SLOT(tamain_80030d04), "choice");
  }
  // brief_pause_ keeps its 1 throughout, so the briefing states leave the race paused;
  // pause_after_ is set per case.
  uint32_t brief_pause_ = 1, pause_after_ = 0;
};

// The race advances only when the pause is zero both before and after the input is read. On the
// frame that closes a pause (1 to 0) the motors are still turned off and nothing moves, so the
// countdown and the lap clock's users start again one frame later.
TEST_F(TamainLogicFrameTest, TheFrameRunsByRaceStateAndPause) {
  // The order is part of the expectation: the pause change comes before anything that advances,
  // and the laps are updated after the progress. A one-player race has one camera call and no
  // split.
  const Names race = {"read",  "pause input", "pause change", "countdown", "end check",
                      "smoke", "progress",    "laps",         "camera",    "choice"};
  const struct {
    const char* what;
    int16_t state;
    uint32_t kind, before, after;
    Names want;
  } cases[] = {
      {"racing", 0, 0, 0, 0, race},
      {"the pause opens: input read, nothing advances",
       0,
       0,
       0,
       1,
       {"read", "pause input", "pause change", "motors off"}},
      {"held", 0, 0, 1, 1, {"read", "pause input", "pause change", "motors off"}},
      {"the pause closes: the race goes on next frame",
       0,
       0,
       1,
       0,
       {"read", "pause input", "pause change", "motors off"}},
      {"two players: both cameras and the split",
       0,
       2,
       0,
       0,
       {"read", "pause input", "pause change", "countdown", "end check", "smoke", "progress",
        "laps", "camera", "camera", "split", "choice"}},
      {"briefing: the race held", 1, 4, 0, 0, {"read", "briefing", "pause change", "motors off"}},
      {"second briefing", 2, 4, 0, 0, {"read", "briefing", "pause change", "motors off"}},
      {"result panel", 4, 4, 0, 0, {"read", "briefing", "pause change", "motors off"}},
      {"a licence decided: no pause input",
       3,
       4,
       0,
       0,
       {"read", "pause change", "countdown", "end check", "smoke", "progress", "laps", "camera",
        "choice"}},
      {"an end sequence",
       9,
       0,
       0,
       0,
       {"read", "pause change", "countdown", "end check", "smoke", "progress", "laps", "camera",
        "choice"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is shared by the cases, so without this each comparison would also see the calls of
    // the cases before it.
    clear_log();
    sh(kRaceState, uint32_t(c.state));
    sb(kRaceKind, c.kind);
    sb(kPauseState, c.before);
    pause_after_ = c.after;
    guest_call(tamain_8002b2f0);
    EXPECT_EQ(SlotLog::log, c.want);
    // The pause change is given the pause as the frame found it and as it stands after the input
    // or briefing.
    const auto change = log_->first("pause change");
    EXPECT_EQ(change[0], c.before);
    // Which value arrives second depends on who wrote the cell: the briefing in states 1, 2 and 4,
    // the pause input in state 0. In states 3 and 9 neither runs, so the old value is passed
    // twice.
    EXPECT_EQ(change[1], c.state == 1 || c.state == 2 || c.state == 4 ? brief_pause_
                         : c.state == 0                               ? c.after
                                                                      : c.before);
  }
}

TEST_F(TamainLogicFrameTest, TheTwoPlayerCamerasAreTheFirstThenTheSecond) {
  sb(kRaceKind, 2);
  guest_call(tamain_8002b2f0);
  std::vector<uint32_t> cameras;
  // Names and arguments share an index, so the camera calls are picked out by name and their first
  // arguments collected in call order.
  for (size_t i = 0; i < SlotLog::log.size(); ++i)
    if (SlotLog::log[i] == "camera") cameras.push_back(SlotLog::args[i][0]);
  EXPECT_EQ(cameras, (std::vector<uint32_t>{kCamera0, kCamera1}));
}

// ---------------------------------------------------------------------------
// The sound as the pause changes.

TEST_F(TamainRaceLogicTest, ThePauseChangeStopsAndResumesTheSound) {
  // Two separate rules can resume the music: the pause closing, and a poll that returns 0 while
  // unpaused. In the last case both apply, so "resume" appears twice, once on each side of the
  // poll. While paused the poll still runs but its 0 resumes nothing.
  const struct {
    const char* what;
    uint32_t before, now, cd_playing;
    Names want;
  } cases[] = {
      {"running, music on", 0, 0, 1, {"poll", "engines follow"}},
      {"running, music stopped: resumed", 0, 0, 0, {"poll", "resume", "engines follow"}},
      {"opens", 0, 1, 1, {"cd stop", "engines off", "poll"}},
      {"opens, music stopped: stays stopped", 0, 1, 0, {"cd stop", "engines off", "poll"}},
      {"held", 1, 1, 0, {"poll"}},
      {"closes", 1, 0, 1, {"resume", "engines on", "poll", "engines follow"}},
      {"closes, music stopped",
       1,
       0,
       0,
       {"resume", "engines on", "poll", "resume", "engines follow"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SlotLog log;
    log.add(TA_SLOT(tamain_8002ab10), "resume");
    log.add(TA_SLOT(tamain_80031630), "engines on");
    log.add(TA_SLOT(tamain_800316d8), "engines off");
    log.add(TA_SLOT(tamain_800701c4), "cd stop");
    // The third argument is what the slot returns, so here the poll answers whether the disc is
    // playing.
    log.add(TA_SLOT(tamain_80070200), "poll", c.cd_playing);
    log.add(TA_SLOT(tamain_80031ca0), "engines follow");
    guest_call(tamain_8002b26c, {c.before, c.now});
    EXPECT_EQ(SlotLog::log, c.want);
    // The stop is made only on the change from unpaused to paused; in the other cases there is no
    // such call to look up.
    if (c.before == 0 && c.now != 0) {
      EXPECT_EQ(log.first("cd stop")[0], 0u);
    }
  }
}

// ---------------------------------------------------------------------------
// The start countdown.

TEST_F(TamainRaceLogicTest, TheCountdownBeepsAtThreeTwoAndOneAndGoesWithTheMusic) {
  StandIn music(TA_SLOT(tamain_8002ab88)), effect(TA_SLOT(tamain_8003136c));
  sb(kRaceMusic, 0xFE);  // track -2: the music start is given it as a signed byte
  for (uint32_t rate : {30u, 60u}) {
    SCOPED_TRACE(rate);
    sw(kStepRate, rate);
    // Timer and count must agree at the start: 9 r steps left show as 9, so the first frames count
    // down without a spurious change of the count.
    sh(kStartTimer, 9 * rate);
    sh(kStartCount, 9);
    // The recorders live through both rates, so the calls of this pass are counted from these
    // marks.
    const size_t effects = effect.calls().size(), musics = music.calls().size();
    std::vector<std::pair<uint32_t, uint32_t>> heard;  // frame, effect
    // Ten frames beyond the end show that a finished countdown stays at 0 and makes no further
    // sound. At 30 steps a second, frame 151 leaves 270 - 151 = 119 steps, and 119 / 30 = 3 gives
    // the first beep; frame 241 leaves 29, and 29 / 30 = 0 gives the go.
    for (uint32_t frame = 1; frame <= 9 * rate + 10; ++frame) {
      const size_t before = effect.calls().size();
      guest_call(tamain_8002b0a4);
      // At most one pair is noted per frame, so two effects in the same frame would show up only
      // in the total of four checked after the loop.
      if (effect.calls().size() != before) heard.push_back({frame, effect.calls().back()[0]});
      // The count shown is the steps left / steps a second.
      const uint32_t left = frame < 9 * rate ? 9 * rate - frame : 0;
      ASSERT_EQ(int16_t(lhu(kStartCount)), int16_t(left / rate)) << frame;
      ASSERT_EQ(lhu(kStartTimer), left);
    }
    // The count falls to 3 when 3 r - 1 steps are left, and so on.
    const std::vector<std::pair<uint32_t, uint32_t>> want = {
        {5 * rate + 1, 8}, {6 * rate + 1, 8}, {7 * rate + 1, 8}, {8 * rate + 1, 10}};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(effect.calls().size() - effects, 4u);
    // The music starts once, with the go, and is asked to be remembered (second argument 1). That
    // is when the count reaches 0, with r - 1 steps still on the timer.
    ASSERT_EQ(music.calls().size() - musics, 1u);
    EXPECT_EQ(music.calls().back()[0], 0xFFFFFFFEu);
    EXPECT_EQ(music.calls().back()[1], 1u);
  }
}

TEST_F(TamainRaceLogicTest, TheCountdownSoundsOnlyWhenTheCountChanges) {
  StandIn music(TA_SLOT(tamain_8002ab88)), effect(TA_SLOT(tamain_8003136c));
  sw(kStepRate, 60);
  // The timer is lowered first and then divided by the 60 steps a second. An effect needs a
  // changed count that is also below 4, and a jump gives just the effect of the count it lands on:
  // 9 to 1 gives one beep, not three.
  const struct {
    uint16_t timer, count;
    int16_t count_after;
    std::vector<uint32_t> effects;
  } cases[] = {
      {1, 0, 0, {}},     // already 0: no second go
      {1, 5, 0, {10}},   // 5 to 0
      {100, 9, 1, {8}},  // 9 to 1: 99 / 60
      {241, 4, 4, {}},   // 240 / 60 = 4: unchanged
      {300, 9, 4, {}},   // changed, but 4 is not below 4
      {0, 3, 3, {}},     // a stopped countdown does nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    sh(kStartTimer, c.timer);
    sh(kStartCount, c.count);
    const size_t before = effect.calls().size();
    guest_call(tamain_8002b0a4);
    std::vector<uint32_t> got;
    for (size_t i = before; i < effect.calls().size(); ++i) got.push_back(effect.calls()[i][0]);
    EXPECT_EQ(got, c.effects);
    EXPECT_EQ(int16_t(lhu(kStartCount)), c.count_after);
  }
  // Only the case that goes from 5 to 0 starts the music; the one whose count was already 0 does
  // not start it again.
  EXPECT_EQ(music.calls().size(), 1u);
}

// ---------------------------------------------------------------------------
// The end check and the race-end step: each race kind's pairing through the
// synthetic tables, run frame by frame from the player's finish to the
// session result.

class TamainEndTest : public TamainRaceLogicTest {
 protected:
  void SetUp() override {
    TamainRaceLogicTest::SetUp();
    // The results sequence of an event's race: state 6 counts down, 7 up to
    // 48, 8 and 9 down, 10 to 12 the pages, 13 the choice.
    const uint32_t steps[8] = {0x800230e4, 0x8002312c, 0x8002314c, 0x8002314c,
                               0x8002317c, 0x800231a8, 0x800231e0, 0x80023210};
    // State s uses word s - 6, so state 11 uses the word at kResultSteps + 20. States 8 and 9
    // share one body.
    for (uint32_t i = 0; i < 8; ++i) sw(kResultSteps + 4 * i, steps[i]);
    // Positions count from 0, so the player is second unless a test says otherwise.
    sh(kCars + kCarPosition, 1);
    sb(kRaceEnded, 0);
    stand_in_all();
  }
  // Selects the kind and fills only that kind's two words. The words are code addresses that the
  // dispatch must recognise; an address that names no body ends the process.
  void pair(uint32_t kind, uint32_t end, uint32_t check) {
    sb(kRaceKind, kind);
    sw(kRaceEnds + 4 * kind, end);
    sw(kEndChecks + 4 * kind, check);
  }
  // Frames of the end check until a session result; 0 if none in `limit`.
  int frames_to_result(int limit) {
    // The result is looked at after each call, so the number returned includes the frame that
    // produced it. kSessionResult must be 0 beforehand, or the first frame is taken as the answer.
    for (int n = 1; n <= limit; ++n) {
      guest_call(tamain_8002b158);
      if (lbu(kSessionResult) != 0) return n;
    }
    return 0;
  }
  // Read as signed 16 bits, so that a timer that has gone below zero compares as -1 and not as
  // 65535.
  int32_t state() const { return int16_t(lhu(kRaceState)); }
  int32_t timer() const { return int16_t(lhu(kRaceStateTimer)); }

  // The routines are logged through this member; the base fixture's log_ is left null in these
  // tests.
  SlotLog slots_;
  void stand_in_all() {
    slots_.add(TA_SLOT(tamain_80021154), "order");
    slots_.add(TA_SLOT(tamain_80021290), "places");
    slots_.add(TA_SLOT(tamain_80021300), "saved");
    slots_.add(TA_SLOT(tamain_80021334), "order list");
    slots_.add(TA_SLOT(tamain_800213b4), "points list");
    slots_.add(TA_SLOT(tamain_8002ab88), "music");
    slots_.add(TA_SLOT(tamain_80020534), "recordings end");
    slots_.add(TA_SLOT(tamain_8001f698), "opponents");
    slots_.add(TA_SLOT(tamain_8001e324), "view");
    slots_.add(TA_SLOT(tamain_8003136c), "effect");
    // This slot also does the part of the licence end that the following frames depend on: state 7
    // and three seconds on the timer. It reads the step rate when called, so a test may change the
    // rate first.
    slots_.add(TA_SLOT(tamain_8002349c), "licence end", 0, [this](CPU*) {
      sh(kRaceState, 7);
      sh(kRaceStateTimer, 3 * lw(kStepRate));
    });
  }
};

// At 30 steps a second the run is 240 frames of finish page, 56 of state 8 and 450 of the choice,
// 746 in all. The second rate shows that the 56 is a fixed number of frames while the other two
// follow the rate.
TEST_F(TamainEndTest, ATimeTrialsFinishPageRunsEightSecondsThenTheChoiceFifteen) {
  for (uint32_t r : {30u, 60u}) {
    SCOPED_TRACE(r);
    sw(kStepRate, r);
    sh(kRaceState, 0);
    sb(kSessionResult, 0);
    pair(1, 0x8002b4f4, 0x8002b19c);
    clear_log();
    // The step common to the race kinds logs order, places and saved. The time trial's own body
    // then repeats order and places before it starts the music, hence the doubled names.
    guest_call(tamain_8002b488);
    EXPECT_EQ(lbu(kRaceEnded), 1u);
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(timer(), int32_t(8 * r));
    // Finished second: the placed finish music, not remembered.
    EXPECT_EQ(SlotLog::log, (Names{"order", "places", "saved", "order", "places", "music"}));
    EXPECT_EQ(slots_.first("music")[0], 13u);
    EXPECT_EQ(slots_.first("music")[1], 0u);
    // Set by hand so that its fall to 0 at the end of the finish page can be seen.
    sb(kMirrorOn, 1);
    clear_log();
    // 8 r frames of the finish page, then the finisher's music, remembered;
    // 56 frames; then the choice for 15 r frames.
    for (uint32_t n = 1; n < 8 * r; ++n) guest_call(tamain_8002b158);
    EXPECT_EQ(state(), 7);
    guest_call(tamain_8002b158);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(lbu(kMirrorOn), 0u);
    EXPECT_EQ(SlotLog::log, (Names{"music", "recordings end"}));
    EXPECT_EQ(slots_.first("music")[0], 16u);
    EXPECT_EQ(slots_.first("music")[1], 1u);
    for (int n = 1; n < 56; ++n) guest_call(tamain_8002b158);
    EXPECT_EQ(state(), 8);
    guest_call(tamain_8002b158);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(timer(), 56);
    // The limit is a second longer than expected, so a result that comes late is reported by its
    // frame number and not as 0.
    EXPECT_EQ(frames_to_result(int(16 * r)), int(15 * r));
    EXPECT_EQ(lbu(kSessionResult), kResultReplay);
  }
}

// The winner gets track 12 at the finish and 18 after the page, where second place gets 13 and 16.
TEST_F(TamainEndTest, TheWinnersMusicAndAConfirmOrBackInTheChoice) {
  pair(0, 0x8002b4f4, 0x8002b19c);
  sh(kCars + kCarPosition, 0);
  guest_call(tamain_8002b488);
  EXPECT_EQ(slots_.first("music")[0], 12u);
  clear_log();
  // Cuts the finish page to its last frame, so one call reaches the change of music.
  sh(kRaceStateTimer, 1);
  guest_call(tamain_8002b158);
  EXPECT_EQ(slots_.first("music")[0], 18u);
  // In the choice a back press waits, a confirm gives 2.
  sh(kRaceState, 9);
  sh(kRaceStateTimer, 56);
  // Back is held for 20 frames without a result; the timer starts at 56, as state 8 leaves it, and
  // 20 frames are far short of the choice's own 15 seconds.
  sh(kControlA + kCrPressed, 0x1000);
  EXPECT_EQ(frames_to_result(20), 0);
  sh(kControlA + kCrPressed, 0x4000);
  EXPECT_EQ(frames_to_result(1), 1);
  EXPECT_EQ(lbu(kSessionResult), kResultReplay);
}

TEST_F(TamainEndTest, InAReplayTheFinishPageEndsWithThree) {
  sw(kReplay, 1);
  pair(1, 0x8002b4f4, 0x8002b19c);
  clear_log();
  guest_call(tamain_8002b488);
  EXPECT_EQ(SlotLog::log, (Names{"music"}));  // no order or results kept
  // The page lasts its usual 240 frames, but the result is given at once on the last of them and
  // the state stays 7, so the choice is not reached.
  EXPECT_EQ(frames_to_result(int(8 * 30)), int(8 * 30));
  EXPECT_EQ(lbu(kSessionResult), kResultOver);
  EXPECT_EQ(state(), 7);
}

TEST_F(TamainEndTest, TheResultDisplaysCountEightSecondsToTwo) {
  for (auto [end, check] :
       {std::pair{0x8002b50cu, 0x8002b1acu}, std::pair{0x8002b524u, 0x8002b1bcu}}) {
    SCOPED_TRACE(end);
    // State and result are put back for the second pairing; a result left over from the first
    // would make frames_to_result return 1.
    sh(kRaceState, 0);
    sb(kSessionResult, 0);
    pair(2, end, check);
    clear_log();
    guest_call(tamain_8002b488);
    EXPECT_EQ(state(), 6);
    EXPECT_EQ(timer(), 8 * 30);
    EXPECT_EQ(SlotLog::log, (Names{"order", "places", "saved", "music"}));
    EXPECT_EQ(frames_to_result(300), 8 * 30);
    EXPECT_EQ(lbu(kSessionResult), kResultReplay);
    EXPECT_EQ(timer(), 0);
    // Outside state 6 the step does nothing.
    sb(kSessionResult, 0);
    // With the timer at 1, a step that ran by mistake would bring it to 0 and be noticed.
    sh(kRaceState, 7);
    sh(kRaceStateTimer, 1);
    guest_call(tamain_8002b158);
    EXPECT_EQ(timer(), 1);
  }
}

// This body ends when the timer is below zero, not at zero: 90 frames bring it from 90 to 0 and
// the 91st to -1, which gives the result.
TEST_F(TamainEndTest, TheLicenceEndCountsItsTimerPastZeroToThree) {
  sb(kTamainRaceSubKind, 2);
  pair(4, 0x8002b554, 0x8002b254);
  guest_call(tamain_8002b488);
  EXPECT_EQ(state(), 7);
  // From timer 3 r: 3 r + 1 frames, the last leaving it at -1.
  EXPECT_EQ(frames_to_result(200), 3 * 30 + 1);
  EXPECT_EQ(lbu(kSessionResult), kResultOver);
  EXPECT_EQ(timer(), -1);
  // No end step at all for 0x8002b55c.
  pair(4, 0x8002b55c, 0x8002b254);
  sh(kRaceState, 0);
  clear_log();
  guest_call(tamain_8002b488);
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(SlotLog::log, (Names{"order", "places", "saved"}));
}

// Here the timer is tested before it is lowered. Frames 1 to 30 take it from 30 to 0 with the
// state still 3 and nothing called; frame 31 finds 0, opens the panel and leaves the timer at 0.
TEST_F(TamainEndTest, ADecidedLicenceWaitsItsTimerThenShowsTheResultPanel) {
  pair(4, 0x8002b55c, 0x8002b1dc);
  sh(kRaceState, kRaceStateJudged);
  sh(kRaceStateTimer, 30);
  sb(kMirrorOn, 1);
  for (int n = 0; n < 30; ++n) guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(timer(), 0);
  EXPECT_TRUE(SlotLog::log.empty());
  guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(timer(), 0);
  EXPECT_EQ(lbu(kMirrorOn), 0u);
  // The view is set for the player's car on the first camera, with 3 as its third argument.
  const auto view = slots_.first("view");
  EXPECT_EQ(view[0], kCars);
  EXPECT_EQ(view[1], kCamera0);
  EXPECT_EQ(view[2], 3u);
  // Race state 0: no end check.
  sh(kRaceState, 0);
  sh(kRaceStateTimer, 5);
  guest_call(tamain_8002b158);
  EXPECT_EQ(timer(), 5);
}

// The timer changes direction along the way: down through state 6, up to 48 in state 7, down again
// in state 8, then up from 0 on each page. The state checks between the loops fix the frame of
// each change.
TEST_F(TamainEndTest, AnEventsResultsRunPageByPageAndConfirmSkipsFrom48) {
  constexpr uint32_t r = 30;
  sb(kTamainRaceSubKind, 1);
  sb(0x800b3954, 1);  // qualified: the sequence from state 6
  pair(3, 0x8002b53c, 0x8002b1cc);
  sb(kMirrorOn, 1);
  guest_call(tamain_8002b488);
  EXPECT_EQ(state(), 6);
  EXPECT_EQ(timer(), int32_t(8 * r));
  // State 6: 8 r frames, then state 7 with the recordings ended.
  clear_log();
  for (uint32_t n = 0; n < 8 * r; ++n) guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 7);
  EXPECT_EQ(lbu(kMirrorOn), 0u);
  EXPECT_EQ(SlotLog::log, (Names{"recordings end"}));
  // State 7: up to 48; state 8: 48 back down, then state 10.
  for (int n = 0; n < 48; ++n) guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 8);
  EXPECT_EQ(timer(), 48);
  for (int n = 0; n < 48; ++n) guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 10);
  EXPECT_EQ(timer(), 0);
  // State 10 with a confirm held: no skip before t = 48, then at once.
  sh(kControlA + kCrPressed, 0x2000);
  for (int n = 0; n < 48; ++n) guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 10);
  EXPECT_EQ(timer(), 48);
  guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 11);
  EXPECT_EQ(timer(), 0);
  // Without a confirm each page is up 5 r frames.
  sh(kControlA + kCrPressed, 0);
  clear_log();
  // One frame short of 5 r = 150, so that the next call is the one that turns the page. The points
  // list is asked for once on the way from state 11 to 12.
  for (uint32_t n = 0; n < 5 * r - 1; ++n) guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 11);
  guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 12);
  EXPECT_EQ(SlotLog::log, (Names{"points list"}));
  for (uint32_t n = 0; n < 5 * r; ++n) guest_call(tamain_8002b158);
  EXPECT_EQ(state(), 13);
  // The choice: back and no key wait; the second item leaves, the first replays.
  sh(kControlA + kCrPressed, 0x8000);
  EXPECT_EQ(frames_to_result(10), 0);
  // A confirm returns the item under the cursor: item 1 leaves the session and item 0 gives the
  // replay.
  sh(kChoiceCursor, 1);
  sh(kControlA + kCrPressed, 0x4000);
  EXPECT_EQ(frames_to_result(1), 1);
  EXPECT_EQ(lbu(kSessionResult), kResultLeft);
  sb(kSessionResult, 0);
  sh(kChoiceCursor, 0);
  EXPECT_EQ(frames_to_result(1), 1);
  EXPECT_EQ(lbu(kSessionResult), kResultReplay);
}

TEST_F(TamainEndTest, TheFinishBookkeepingByRaceSubKind) {
  // Event 2's EventRecord +8: the race values; race 3's is 0x1234.
  sw(kEventRecords + 24 * 2 + 8, kValues);
  sw(kValues + 4 * 3, 0x1234);
  // For an event these two cells choose the event and the race within it, here event 2 and race 3.
  sb(kLicenceClass, 2);
  sb(kLicenceTest, 3);
  // Sub-kind 0 also sets up the opponents, before the order is taken. Sub-kind 1 starts the full
  // results at state 6 only when qualified, and otherwise goes straight to the choice at state 9.
  // Sub-kind 2 leaves log, state and timer as they were.
  const struct {
    uint32_t sub, qualified;
    int32_t state;
    Names want;
  } cases[] = {
      {0, 0, 6, {"opponents", "order", "places", "saved", "order list"}},
      {1, 1, 6, {"order", "places", "saved", "order list"}},
      {1, 0, 9, {"order", "places", "saved", "order list"}},
      {2, 1, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub);
    sh(kRaceState, 0);
    sh(kRaceStateTimer, 0);
    sb(kTamainRaceSubKind, c.sub);
    sb(0x800b3954, c.qualified);
    clear_log();
    // Called directly and not through the race-end table, so the steps common to the race kinds do
    // not add their names to the log.
    guest_call(tamain_80022fb8);
    EXPECT_EQ(SlotLog::log, c.want);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(timer(), c.sub == 2 ? 0 : 8 * 30);
    if (c.sub == 0) {
      EXPECT_EQ(slots_.first("opponents")[0], 0x1234u);
    }
  }
}

TEST_F(TamainEndTest, InAReplayAnEventsResultsEndWithThree) {
  sw(kReplay, 1);
  pair(3, 0x8002b53c, 0x8002b1cc);
  sh(kRaceState, 6);
  sh(kRaceStateTimer, 2);
  // The timer's 2 runs out on the second frame. In a replay that gives the result directly, and
  // the state stays 6 instead of moving to 7.
  EXPECT_EQ(frames_to_result(5), 2);
  EXPECT_EQ(lbu(kSessionResult), kResultOver);
  EXPECT_EQ(state(), 6);
}

using TamainEndDeathTest = TamainEndTest;

// EXPECT_EXIT runs its statement in a child process, so the stop does not end the test and the
// memory set up here is still there for the next check. Each table is tried in turn: end check,
// race end, result step.
TEST_F(TamainEndDeathTest, ATableWordNamingNoBodyIsTheUnknownAddressStop) {
  pair(2, 0x8002b55c, 0x8002b160);
  sh(kRaceState, 6);
  EXPECT_EXIT(guest_call(tamain_8002b158), ::testing::ExitedWithCode(1),
              "unknown code address 8002b160");
  pair(2, 0x8002b500, 0x8002b1ac);
  EXPECT_EXIT(guest_call(tamain_8002b488), ::testing::ExitedWithCode(1),
              "unknown code address 8002b500");
  // Word 5 belongs to state 11, so the state is set to match before the step is run.
  sw(kResultSteps + 4 * 5, 0x80023200);
  sh(kRaceState, 11);
  EXPECT_EXIT(guest_call(tamain_80023064), ::testing::ExitedWithCode(1),
              "unknown code address 80023200");
}

TEST_F(TamainEndTest, KindsPastFiveHaveNoEndAndStatesOutsideTheResultsNoStep) {
  sb(kRaceKind, 6);
  sw(kRaceEnds + 4 * 6, 0x80000000);  // past the table: never read
  // Word 6 of the end checks is the same address as word 0 of the race ends. That does no harm
  // here, since the kind under test is 6. The value names no body, so reading it would end the
  // process.
  sw(kEndChecks + 4 * 6, 0x80000000);
  sh(kRaceState, 6);
  sh(kRaceStateTimer, 1);
  guest_call(tamain_8002b488);
  guest_call(tamain_8002b158);
  EXPECT_EQ(timer(), 1);
  // 5 and 14 lie just outside the states 6 to 13, and -1 shows that a negative state is refused
  // too. The timer at 1 would move if a step ran.
  for (int16_t s : {5, 14, -1}) {
    sh(kRaceState, uint32_t(s));
    guest_call(tamain_80023064);
    EXPECT_EQ(timer(), 1);
  }
}

// ---------------------------------------------------------------------------
// The two-item choice.

TEST_F(TamainRaceLogicTest, TheChoiceWrapsAndGivesItsCodes) {
  StandIn effect(TA_SLOT(tamain_8003136c));
  // The return is -2 for nothing chosen, -1 for back, or the chosen item. The keys are handled in
  // a fixed order: 0x0080, 0x0020, then confirm (0x2000 or 0x4000), then back (0x1000 or 0x8000).
  // So 0x4020 from item 0 first moves to 1 and then confirms 1.
  const struct {
    int16_t cursor;
    uint16_t buttons;
    int16_t after;
    int32_t v0;
    size_t clicks;
  } cases[] = {
      {0, 0x0000, 0, -2, 0},                                 // no key
      {0, 0x0080, 1, -2, 1},                                 // back from 0 to 1
      {1, 0x0080, 0, -2, 1}, {1, 0x0020, 0, -2, 1},          // on from 1 to 0
      {0, 0x0020, 1, -2, 1}, {0, 0x00A0, 0, -2, 2},          // both: back to 1, on to 0
      {1, 0x2000, 1, 1, 0},                                  // confirm gives the item
      {0, 0x4000, 0, 0, 0},  {0, 0x4020, 1, 1, 1},           // a move and a confirm: the new item
      {1, 0x1000, 1, -1, 0},                                 // back
      {0, 0x8000, 0, -1, 0}, {0, 0x6000 | 0x9000, 0, 0, 0},  // confirm before back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons);
    sh(kChoiceCursor, uint32_t(c.cursor));
    // The frame count goes back to 0 on a move and otherwise rises by one, so from 7 it shows 0 or
    // 8.
    sh(kChoiceFrames, 7);
    sh(kControlA + kCrPressed, c.buttons);
    const size_t before = effect.calls().size();
    EXPECT_EQ(int32_t(guest_call(tamain_80030ae8).v0), c.v0);
    EXPECT_EQ(int16_t(lhu(kChoiceCursor)), c.after);
    EXPECT_EQ(effect.calls().size() - before, c.clicks);
    EXPECT_EQ(lhu(kChoiceFrames), c.clicks ? 0u : 8u);
  }
  // Each move plays effect 0; a confirm or a back makes no sound in this routine.
  for (const auto& call : effect.calls()) EXPECT_EQ(call[0], 0u);
}

TEST_F(TamainRaceLogicTest, TheChoiceHelpers) {
  sh(kChoiceCursor, 1);
  sh(kChoiceFrames, 9);
  guest_call(tamain_80030ad4);
  EXPECT_EQ(lhu(kChoiceCursor), 0u);
  EXPECT_EQ(lhu(kChoiceFrames), 0u);
  // The cursor becomes 1 for an option of 3, so the option is reduced to zero or not zero and not
  // copied into the cursor.
  sb(kGarageCopies + kGarageOption, 3);
  guest_call(tamain_80030bd0);
  EXPECT_EQ(lhu(kChoiceCursor), 1u);
  sb(kGarageCopies + kGarageOption, 0);
  guest_call(tamain_80030bd0);
  EXPECT_EQ(lhu(kChoiceCursor), 0u);
  // 0x9fff is every bit except the two confirm bits, so no other button counts as a confirm.
  for (auto [b, v] : {std::pair{0x2000u, 1u}, {0x4000u, 1u}, {0x9fffu, 0u}}) {
    sh(kControlA + kCrPressed, b);
    EXPECT_EQ(guest_call(tamain_80030bb8).v0, v);
  }
}

TEST_F(TamainRaceLogicTest, TheFrameEndBlinksTheReplayTitleOrRunsTheGearboxChoice) {
  StandIn choice(TA_SLOT(tamain_80030bec));
  sw(kReplay, 1);
  sb(kGearboxChoice, 1);
  std::vector<int8_t> phases;
  // Starting at 4 puts the wrap within five calls: the phase rises by one a frame and after 6
  // comes -3.
  sb(kBlinkPhase, 4);
  for (int i = 0; i < 5; ++i) {
    guest_call(tamain_80030d04);
    phases.push_back(int8_t(lbu(kBlinkPhase)));
  }
  EXPECT_EQ(phases, (std::vector<int8_t>{5, 6, -3, -2, -1}));
  EXPECT_TRUE(choice.calls().empty());
  // With any replay value but 1 the gearbox choice is free to run, and it needs its own flag as
  // well. Neither of these later calls moves the blink phase, which is still -1 at the end.
  sw(kReplay, 2);  // only 1 is the replay
  guest_call(tamain_80030d04);
  EXPECT_EQ(choice.calls().size(), 1u);
  sw(kReplay, 0);
  sb(kGearboxChoice, 0);
  guest_call(tamain_80030d04);
  EXPECT_EQ(choice.calls().size(), 1u);
  EXPECT_EQ(int8_t(lbu(kBlinkPhase)), -1);
}

// ---------------------------------------------------------------------------
// Lap bookkeeping.

class TamainLapsTest : public TamainRaceLogicTest {
 protected:
  void SetUp() override {
    TamainRaceLogicTest::SetUp();
    total_ = std::make_unique<StandIn>(TA_SLOT(tamain_8002d884));
    sh(kRaceLaps, 3);
    sh(kCars + kCarLap, 2);
    // The race clock counts thirds of a millisecond: 90,002 / 3 is 30,000, and the remainder of 2
    // checks that the division drops it. The lap start is already in milliseconds.
    sw(kRaceClock, 30000 * 3 + 2);                 // 30,000 ms
    sw(kCars + kCarObject + kObjLapStart, 21000);  // the lap began at 21 s
    // The count is also the index of the entry for the lap in progress, so lap 2 writes entry 1.
    sb(kLapTimeCount, 1);
    // With the table filled like this, an entry that was written can be told from one that was
    // not.
    for (uint32_t i = 0; i < 100; ++i) sw(kLapTimes + 4 * i, 0xFFFFFFFF);
  }
  std::unique_ptr<StandIn> total_;
};

TEST_F(TamainLapsTest, TheCurrentLapsTimeGoesIntoItsEntry) {
  guest_call(tamain_8002e1dc);
  ASSERT_EQ(total_->calls().size(), 1u);
  EXPECT_EQ(total_->calls()[0][0], 30000u);
  EXPECT_EQ(lw(kLapTimes + 4), 9000u);  // 30,000 - 21,000
  EXPECT_EQ(lw(kLapTimes + 0), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kLapTimeCount), 1u);  // advanced elsewhere
}

TEST_F(TamainLapsTest, TheTableStopsAtIndex99AndIsNeverWrittenInAReplay) {
  // The total is passed on while the lap is within the race's laps, with 0 laps meaning a limit of
  // 100. The table entry needs more: no replay flag and an index below 100.
  const struct {
    const char* what;
    uint32_t replay;
    uint8_t index;
    int16_t lap, laps;
    bool total, entry;
  } cases[] = {
      {"index 99", 0, 99, 2, 3, true, true},
      {"index 100", 0, 100, 2, 3, true, false},
      {"replay", 1, 5, 2, 3, true, false},  // the total's own routine keeps the replay's
      {"any replay flag", 2, 5, 2, 3, true, false},
      {"last lap: lap 3 of 3", 0, 5, 3, 3, true, true},
      {"over: lap 4 of 3", 0, 5, 4, 3, false, false},
      {"before the line", 0, 5, 0, 3, true, true},
      {"no limit: 100 laps", 0, 5, 100, 0, true, true},
      {"no limit, past 100", 0, 5, 101, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sw(kReplay, c.replay);
    sb(kLapTimeCount, c.index);
    sh(kCars + kCarLap, uint32_t(c.lap));
    sh(kRaceLaps, uint32_t(c.laps));
    // Index 100 has no entry of its own, so the last real one is prepared instead and the guard
    // word below does the checking.
    const uint32_t at = kLapTimes + 4 * (c.index < 100 ? c.index : 99u);
    sw(at, 0xFFFFFFFF);
    // This is where index 100 would write, at kLapTimes + 4 * 100.
    sw(kLapTimes + 400, 0x5A5A5A5A);  // the word after the table
    const size_t before = total_->calls().size();
    guest_call(tamain_8002e1dc);
    EXPECT_EQ(total_->calls().size() - before, c.total ? 1u : 0u);
    if (c.index < 100) {
      EXPECT_EQ(lw(at), c.entry ? 9000u : 0xFFFFFFFFu);
    }
    EXPECT_EQ(lw(kLapTimes + 400), 0x5A5A5A5Au);
  }
}

TEST_F(TamainLapsTest, TheTopSpeedRisesWhileRacingAndTheDisplayTimersCountDown) {
  const struct {
    int16_t state, speed, top, want;
  } cases[] = {
      {0, 1200, 1000, 1200},
      {0, 900, 1000, 1000},
      {0, -5, -10, -5},
      {6, 1200, 1000, 1000},  // not racing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    sh(kRaceState, uint32_t(c.state));
    sh(kCars + kCarObject + kObjSpeed, uint32_t(c.speed));
    // The upper half is filled with a marker, so a 32-bit store would be caught by the check of
    // the halfword at +2.
    sw(kPlayerTopSpeed, 0xABCD0000u | uint16_t(c.top));
    guest_call(tamain_8002e1dc);
    EXPECT_EQ(int16_t(lhu(kPlayerTopSpeed)), c.want);
    EXPECT_EQ(lhu(kPlayerTopSpeed + 2), 0xABCDu);  // stored as 16 bits
  }
  // The state is still 6 from the last case, so these timers count down outside racing too. A
  // timer at exactly 0 stays there.
  sh(kPopupTimer, 2);
  sh(kSplitTimer, 0);
  guest_call(tamain_8002e1dc);
  EXPECT_EQ(lhu(kPopupTimer), 1u);
  EXPECT_EQ(lhu(kSplitTimer), 0u);
  sh(kSplitTimer, 0xFFFF);  // a negative timer counts on down
  guest_call(tamain_8002e1dc);
  EXPECT_EQ(lhu(kPopupTimer), 0u);
  EXPECT_EQ(lhu(kSplitTimer), 0xFFFEu);
  sh(kPopupTimer, 3);
  // Clears both timers whatever they held, including the negative one.
  guest_call(tamain_8002e1bc);
  EXPECT_EQ(lhu(kPopupTimer), 0u);
  EXPECT_EQ(lhu(kSplitTimer), 0u);
}

// ---------------------------------------------------------------------------
// The HUD's times.

TEST_F(TamainRaceLogicTest, TheTimesShownAndTheirResets) {
  // Records where each text goes and which time is formatted, without producing the text.
  StandIn text(TA_SLOT(tamain_8006ca30));
  sw(kTotalTime, 61234);
  sw(kBestRaceTime, 90000);
  sw(kBestLapTime, 31000);
  // Total time: outside a replay stored and formatted.
  guest_call(tamain_8002d884, {45678});
  EXPECT_EQ(lw(kTotalTime), 45678u);
  ASSERT_EQ(text.calls().size(), 1u);
  EXPECT_EQ(text.calls()[0][0], 0x801a900cu);
  EXPECT_EQ(text.calls()[0][1], 45678u);
  // The set-up's: the placeholder outside a replay.
  guest_call(tamain_8002d83c);
  EXPECT_EQ(lw(kTotalTime), 0xFFFFFFFFu);
  EXPECT_EQ(text.calls().back()[1], 0xFFFFFFFFu);
  sb(0x800bdd31, 1);
  sb(0x800bdd30, 1);
  guest_call(tamain_8002db10);
  guest_call(tamain_8002dc24);
  EXPECT_EQ(lbu(0x800bdd31), 0u);
  EXPECT_EQ(lbu(0x800bdd30), 0u);
  // The order of the calls follows the two routines above: first the best race time, then the best
  // lap. The three texts lie 16 bytes apart.
  EXPECT_EQ(text.calls()[2][0], 0x801a901cu);
  EXPECT_EQ(text.calls()[2][1], 90000u);
  EXPECT_EQ(text.calls()[3][0], 0x801a902cu);
  EXPECT_EQ(text.calls()[3][1], 31000u);
  // In a replay: the kept total formatted, nothing stored.
  sw(kReplay, 1);
  sw(kTotalTime, 61234);
  // In a replay the per-frame routine neither stores nor formats, so the count of calls stays at
  // 4. Only the set-up formats the kept total.
  guest_call(tamain_8002d884, {111});
  EXPECT_EQ(text.calls().size(), 4u);
  EXPECT_EQ(lw(kTotalTime), 61234u);
  guest_call(tamain_8002d83c);
  EXPECT_EQ(text.calls().back()[0], 0x801a900cu);
  EXPECT_EQ(text.calls().back()[1], 61234u);
  sb(0x800bdd31, 1);
  sb(0x800bdd30, 1);
  guest_call(tamain_8002db10);
  guest_call(tamain_8002dc24);
  EXPECT_EQ(lbu(0x800bdd31), 1u);
  EXPECT_EQ(lbu(0x800bdd30), 1u);
  // Three calls since the 4 above: the kept total and the two best times, which are still
  // formatted in a replay although their flags are left set.
  EXPECT_EQ(text.calls().size(), 7u);
}

TEST_F(TamainRaceLogicTest, TheLapTableResetAndEntry) {
  sw(kPlayerTopSpeed, 0x12345678);
  sb(kLapTimeCount, 40);
  // Each entry holds its own index, so a table that was kept can be told from one that was reset.
  for (uint32_t i = 0; i < 100; ++i) sw(kLapTimes + 4 * i, i);
  sw(kReplay, 1);
  guest_call(tamain_8002d938);
  EXPECT_EQ(lw(kPlayerTopSpeed), 0u);  // the whole word
  EXPECT_EQ(lbu(kLapTimeCount), 0u);
  EXPECT_EQ(lw(kLapTimes + 4 * 7), 7u);  // a replay keeps the recorded table
  sw(kReplay, 0);
  guest_call(tamain_8002d938);
  for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(lw(kLapTimes + 4 * i), 0xFFFFFFFFu) << i;
  // Two places are left. The first two times fill entries 98 and 99; the third is dropped, the
  // count stays at 100 and the guard word after the table is untouched.
  sb(kLapTimeCount, 98);
  sw(kLapTimes + 400, 0x5A5A5A5A);
  for (uint32_t t : {1000u, 2000u, 3000u}) guest_call(tamain_8002d98c, {t});
  EXPECT_EQ(lw(kLapTimes + 4 * 98), 1000u);
  EXPECT_EQ(lw(kLapTimes + 4 * 99), 2000u);
  EXPECT_EQ(lbu(kLapTimeCount), 100u);
  EXPECT_EQ(lw(kLapTimes + 400), 0x5A5A5A5Au);
}

TEST_F(TamainRaceLogicTest, AStreamsEndFlag) {
  constexpr uint32_t kStream = 0x80132000;
  // No stream counts as ended, so the flag is read only through an address that is not 0.
  EXPECT_EQ(guest_call(tamain_8002d828, {0}).v0, 1u);
  sh(kStream + kStreamEnded, 0);
  EXPECT_EQ(guest_call(tamain_8002d828, {kStream}).v0, 0u);
  sh(kStream + kStreamEnded, 1);
  EXPECT_EQ(guest_call(tamain_8002d828, {kStream}).v0, 1u);
}

// ---------------------------------------------------------------------------
// Smoke and music.

TEST_F(TamainRaceLogicTest, SmokeRisesGrowsFadesAndIsGivenBack) {
  for (uint32_t k = 0; k < 4; ++k) sw(kSmokeMap + 4 * k, 0);
  // Particles 0, 33 and 127 in use; 127 fades past zero.
  sw(kSmokeMap, 1);
  sw(kSmokeMap + 4, 2);
  sw(kSmokeMap + 12, 0x80000000u);
  const struct {
    uint32_t i;
    uint16_t intensity, fade;
    bool stays;
  } cases[] = {{0, 4095, 137, true}, {33, 137, 137, true}, {127, 100, 137, false}};
  for (const auto& c : cases) {
    const uint32_t p = smoke_particle(c.i);
    // The height starts at -256, so the step crosses zero: -256 + 1092 = 836.
    sw(p + kSmokeY, 0xFFFFFF00u);
    sh(p + kSmokeScale, 16);
    sh(p + kSmokeGrowth, 17);
    sh(p + kSmokeFade, c.fade);
    sh(p + kSmokeIntensity, c.intensity);
  }
  const uint32_t idle = smoke_particle(1);
  sw(idle + kSmokeY, 5);
  guest_call(tamain_8002e488);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.i);
    const uint32_t p = smoke_particle(c.i);
    EXPECT_EQ(lw(p + kSmokeY), 0xFFFFFF00u + 1092);
    EXPECT_EQ(lhu(p + kSmokeScale), 33u);
    // Particle 127 goes from 100 to -37, kept as an unsigned halfword. Only a result below zero
    // frees the bit, which is why particle 33, at 137 - 137 = 0, stays in use for one more frame.
    EXPECT_EQ(lhu(p + kSmokeIntensity), uint16_t(c.intensity - c.fade));
  }
  EXPECT_EQ(lw(idle + kSmokeY), 5u);  // not in use: untouched
  EXPECT_EQ(lw(kSmokeMap), 1u);
  EXPECT_EQ(lw(kSmokeMap + 4), 2u);  // at exactly 0 it stays
  EXPECT_EQ(lw(kSmokeMap + 12), 0u);
}

class TamainMusicTest : public TamainRaceLogicTest {
 protected:
  void SetUp() override {
    TamainRaceLogicTest::SetUp();
    log_ = std::make_unique<SlotLog>();
    // The lookup answers 0x77, so the set-up's first argument shows that the looked-up value is
    // passed on and not the track number.
    log_->add(TA_SLOT(tamain_80070004), "lookup", 0x77);
    log_->add(TA_SLOT(tamain_80070034), "setup");
    log_->add(TA_SLOT(tamain_800700f8), "start");
    log_->add(TA_SLOT(tamain_8006ffd8), "continue");
    sb(kRaceMusicVolume, 200);
  }
};

TEST_F(TamainMusicTest, ATrackStartsOnlyWithTheMusicOnAndIsRememberedWhenAsked) {
  // Old values that a track not to be remembered must replace: the remembered track becomes 255
  // and the flag 0.
  sb(kRememberedMusic, 4);
  sb(kRememberMusic, 1);
  guest_call(tamain_8002ab88, {13, 0});
  EXPECT_EQ(SlotLog::log, (Names{"lookup", "setup", "start"}));
  EXPECT_EQ(log_->first("lookup")[0], 13u);
  EXPECT_EQ(log_->first("setup")[0], 0x77u);
  EXPECT_EQ(log_->first("setup")[1], 0u);
  EXPECT_EQ(lbu(kRaceMusicOn), 1u);
  EXPECT_EQ(lbu(kRememberedMusic), 255u);
  EXPECT_EQ(lbu(kRememberMusic), 0u);
  clear_log();
  guest_call(tamain_8002ab88, {18, 1});
  EXPECT_EQ(log_->first("setup")[1], 1u);
  EXPECT_EQ(lbu(kRememberedMusic), 18u);
  EXPECT_EQ(lbu(kRememberMusic), 1u);
  // No track, or the music off: nothing plays.
  for (auto [track, volume] : {std::pair{0xFFFFFFFFu, 200u}, {5u, 0u}}) {
    clear_log();
    sb(kRaceMusicVolume, volume);
    guest_call(tamain_8002ab88, {track, 1});
    EXPECT_TRUE(SlotLog::log.empty());
    EXPECT_EQ(lbu(kRaceMusicOn), 0u);
  }
}

TEST_F(TamainMusicTest, TheMusicResumesUnlessItsClipHasEnded) {
  constexpr uint32_t kLoop = 0x800994f8, kEnded = 0x80099504;
  const struct {
    uint32_t volume, playing, loop, ended;
    bool resumed;
    uint32_t playing_after;
  } cases[] = {
      {200, 1, 0, 0, true, 1},  {200, 1, 1, 1, true, 1}, {200, 1, 0, 1, false, 0},
      {200, 0, 0, 0, false, 0}, {0, 1, 0, 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop * 2 + c.ended);
    clear_log();
    sb(kRaceMusicVolume, c.volume);
    sb(kRaceMusicOn, c.playing);
    sh(kLoop, c.loop);
    sb(kEnded, c.ended);
    guest_call(tamain_8002ab10);
    EXPECT_EQ(SlotLog::log, c.resumed ? Names{"continue"} : Names{});
    EXPECT_EQ(lbu(kRaceMusicOn), c.playing_after);
  }
}

TEST_F(TamainMusicTest, TheFinishMusicByPlace) {
  // Replaces the track start itself, so the track chosen for a place is seen directly: 12 for
  // position 0, and 13, not remembered, for position 3.
  StandIn music(TA_SLOT(tamain_8002ab88));
  sh(kCars + kCarPosition, 0);
  guest_call(tamain_8002ac20);
  sh(kCars + kCarPosition, 3);
  guest_call(tamain_8002ac20);
  ASSERT_EQ(music.calls().size(), 2u);
  EXPECT_EQ(music.calls()[0][0], 12u);
  EXPECT_EQ(music.calls()[1][0], 13u);
  EXPECT_EQ(music.calls()[1][1], 0u);
}

}  // namespace
