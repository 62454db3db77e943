// The race session end to end on the real run time: an arcade time trial
// on the course kit's oval (tests/game/tamain/course/gen_course.py), run by the frame-loop
// runner with real vertical blanks at two a frame, the real race
// initialisation, the controller library answering from the run time's pad,
// the pause menu of the kit's synthetic list, the player's stream recorded
// by the player controls; then the same race as its replay from that stream.
//
// Stood in: the simulation step (each frame the player controls for car 0 by
// its control source, as the per-car loop calls them, and the race clock on
// by 100 once the start is given), the scene and the HUD frame (the HUD
// frame also holds the pad's buttons by frame), the camera's player views,
// the sound and CD-audio routines, the sky and car loading, the course load
// (the oval is parsed into the load area before the session, as the load
// leaves it), the font and HUD picture loads, the time texts, and the
// race-start, car set-up and physics set-up routines of the race
// initialisation that other areas build.
#include "enhance/exec_state.h"
#include "enhance/hook_frame.h"
#include "enhance/ta_restart.h"
#include "game/common/cars/race_entry.h"
#include "game/common/cards/recording.h"
#include "game/common/engine/scene_record.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "session_e2e_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/game/tamain/tamain_kit.h"
#include "settings/config.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kDrive = 0x80130000;          // the stand-in simulation's DriveInput
constexpr uint32_t kCourseRecords = 0x80130100;  // the game data's course records
constexpr uint32_t kGameDataRecords = 0x800c0c3c;
constexpr uint32_t kModeTable = 0x800ad8dc;
constexpr uint32_t kLoopVblanks = 0x800c00c4;
constexpr uint32_t kCountdownFrames = 9 * 30;

// The pad's buttons (1 = held), by the frame whose draw sets them: the
// pause button, then down onto the second item, then a confirm on it.
constexpr int kPauseAt = 300, kDownAt = 310, kConfirmAt = 320, kHold = 3;
uint16_t held_after(int frame) {
  if (frame >= kPauseAt && frame < kPauseAt + kHold) return kBtnPause;
  if (frame >= kDownAt && frame < kDownAt + kHold) return kBtnDown;
  if (frame >= kConfirmAt) return 0x2000;
  return 0;
}

class TamainSessionEndToEndTest : public PadRunTest {
 protected:
  void SetUp() override {
    PadRunTest::SetUp();
    plant_gpu_library();
    print_.emplace(kPrintAt);
    ASSERT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u);
    ASSERT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);
    course_test::plant_course_tables();
    tamain_kit::plant_race_tables();
    tamain_kit::plant_pad_defaults();
    tamain_kit::plant_pause_menu();
    // The screen: 320 x 240, the second buffer below the first.
    const uint16_t mode[] = {0, 320, 240, 0, 240};
    put_bytes(kModeTable, mode, sizeof mode);
    guest_call(tamain_8006ed7c, {0});
    // The blanked rectangles, the course's record (no fog).
    const uint16_t rects[] = {0, 0, 320, 240, 0, 240, 320, 240};
    put_bytes(0x8008fb80, rects, sizeof rects);
    for (uint32_t i = 0; i < 16 * 4; i += 4) sw(kCourseRecords + i, 0);
    sw(kGameDataRecords, kCourseRecords);
    // An arcade time trial on the oval, two vertical blanks a frame, the
    // music off; the pause list the mode runner gives.
    sb(kTamainRaceMode, kModeArcade);
    sb(kRaceKind, 1);
    sb(kTamainRaceSubKind, 0);
    sb(kRaceCourse, course_test::kOvalCourse);
    sw(kFrameStep, 2);
    sh(kCarCount, 2);
    sh(kLoadedSlots, 2);
    sb(kRaceMusicVolume, 0);
    sw(kReplay, 0);
    guest_call(tamain_8002ce14, {0});
    pad_report(report(0));

    // The routines other areas build, and the loads.
    for (NativeFn* slot :
         {&TA_SLOT(tamain_80031ee0), &TA_SLOT(tamain_8003136c), &TA_SLOT(tamain_80031630),
          &TA_SLOT(tamain_800316d8), &TA_SLOT(tamain_80031ca0), &TA_SLOT(tamain_80070170),
          &TA_SLOT(tamain_800701c4), &TA_SLOT(tamain_80070124), &TA_SLOT(tamain_8001c688),
          &TA_SLOT(tamain_800221b8), &TA_SLOT(tamain_80022438), &TA_SLOT(tamain_8006ecec),
          &TA_SLOT(tamain_80070578), &TA_SLOT(tamain_8002c714), &TA_SLOT(tamain_800704e0),
          &TA_SLOT(tamain_8002c85c), &TA_SLOT(tamain_8006ca30), &TA_SLOT(tamain_8002e3e4),
          &TA_SLOT(tamain_8001e868), &TA_SLOT(tamain_80020610), &TA_SLOT(tamain_8001f930),
          &TA_SLOT(tamain_80051c50), &TA_SLOT(tamain_80023c14), &TA_SLOT(tamain_8001fca0),
          &TA_SLOT(tamain_8001fd1c), &TA_SLOT(tamain_80051a48), &TA_SLOT(tamain_80051cf8),
          &TA_SLOT(tamain_8002bf4c), &TA_SLOT(tamain_8002b8a0), &TA_SLOT(tamain_8001dcc8)})
      quiet_.push_back(std::make_unique<StandIn>(*slot));
    // The course as its load leaves it: the oval parsed in the load area.
    course_test::parse_course(course_test::kOvalCourse);
    course_.emplace(TA_SLOT(tamain_80024d18));
    hud_.emplace(TA_SLOT(tamain_8002b5e8), [this](CPU*) {
      ++draws_;
      if (paused_at_ == 0 && lbu(kPauseState) != 0) paused_at_ = draws_;
      if (moved_at_ == 0 && lbu(kPauseCursor) != 0) moved_at_ = draws_;
      pad_report(report(replaying_ ? 0 : draws_));
    });
    simulation_.emplace(TA_SLOT(tamain_80052c10), [this](CPU* cpu) { simulate(cpu); });
  }
  void TearDown() override {
    simulation_.reset();
    hud_.reset();
    course_.reset();
    quiet_.clear();
    print_.reset();
    PadRunTest::TearDown();
  }

  // The digital pad's report with the buttons held after frame f.
  static std::vector<uint8_t> report(int f) {
    const uint16_t word = uint16_t(~held_after(f));
    return {0x00, 0x41, uint8_t(word), uint8_t(word >> 8)};
  }

  // The per-car loop's call of the player controls for car 0, and the clock.
  void simulate(CPU* cpu) {
    ++steps_;
    if (lhu(kStartTimer) == 0 && go_step_ == 0) go_step_ = steps_;
    if (lhu(kStartCount) == 0 && count_zero_step_ == 0) count_zero_step_ = steps_;
    const uint32_t stream = lw(kCars + kCarStream);
    switch (lhu(kCars + kCarControlSource)) {
      case kSourcePad1:
        ta_call(cpu, TA_SLOT(tamain_80020bdc), kCallRa, kDrive, kControlA, 1u, stream);
        break;
      case kSourceReplay:
        if (ta_call(cpu, TA_SLOT(tamain_8002d828), kCallRa, stream) != 0)
          sw(kCars + kCarFlags, lw(kCars + kCarFlags) & ~kCarDriven);
        else
          ta_call(cpu, TA_SLOT(tamain_80020bdc), kCallRa, kDrive, kControlC, 2u, stream);
        break;
      default: ADD_FAILURE() << "car 0's control source " << lhu(kCars + kCarControlSource);
    }
    if (lhu(kStartTimer) == 0) sw(kRaceClock, lw(kRaceClock) + 100);
  }

  uint32_t run_session() {
    draws_ = steps_ = 0;
    go_step_ = count_zero_step_ = paused_at_ = moved_at_ = 0;
    return guest_call(tamain_8002bb9c).v0;
  }

  std::optional<StandIn> print_, course_, hud_, simulation_;
  std::vector<std::unique_ptr<StandIn>> quiet_;
  int draws_ = 0, steps_ = 0, go_step_ = 0, count_zero_step_ = 0;
  int paused_at_ = 0, moved_at_ = 0;  // the first frames drawn paused, with the cursor moved
  bool replaying_ = false;
};

TEST_F(TamainSessionEndToEndTest, ATimeTrialIsQuitFromThePauseMenuAndReplayedFromItsStream) {
  EXPECT_EQ(run_session(), kResultQuit);
  // The countdown: 9 x 30 steps of the start timer, the go shown when a
  // second of them is left.
  EXPECT_EQ(go_step_, int(kCountdownFrames));
  EXPECT_EQ(count_zero_step_, int(kCountdownFrames - 30 + 1));
  // Frames: the buttons held after frame n's draw reach the controller read
  // of frame n + 1 or n + 2: the pad answers the exchange of a vertical
  // blank while the game runs on, and the blanks fall by the cycles run, so
  // where the frame's read falls against the blank's answer decides it. The
  // pause press holds the race from the frame that reads it (no step in
  // it); the down moves the cursor onto the second item, whose confirm
  // quits: the exit test of the frame that reads it ends the run before its
  // draw.
  EXPECT_GE(paused_at_, kPauseAt + 1);
  EXPECT_LE(paused_at_, kPauseAt + 2);
  EXPECT_GE(moved_at_, kDownAt + 1);
  EXPECT_LE(moved_at_, kDownAt + 2);
  EXPECT_GE(draws_ + 1, kConfirmAt + 1);
  EXPECT_LE(draws_ + 1, kConfirmAt + 2);
  EXPECT_EQ(steps_, paused_at_ - 1);
  EXPECT_EQ(lbu(kPauseCursor), 1u);
  EXPECT_EQ(lbu(kPauseState), 1u);
  // Two vertical blanks a frame drawn: the runner's first wait counts in
  // the first frame's two.
  EXPECT_EQ(lw(kLoopVblanks), 2u * uint32_t(draws_));
  // The teardown ended the player's stream: every step recorded; the
  // header written with the mode and kind, the time and lap times of a run
  // that did not finish.
  EXPECT_EQ(lhu(kStream1 + kStreamEnded), 1u);
  EXPECT_EQ(lw(kStream1 + kStreamFrames), uint32_t(steps_));
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingMode), kModeArcade);
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingKind), 1u);
  EXPECT_EQ(lhu(kTamainRecording1 + kRecordingCourse), course_test::kOvalCourse);
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingFramePeriod), 2u);
  EXPECT_EQ(lw(kTamainRecording1 + kRecordingTime), 0xFFFFFFFFu);
  // The current lap's time in its entry: the clock's 100 a step from the
  // go's step on, in milliseconds (a third of its units); the next empty.
  EXPECT_EQ(lw(kTamainRecording1 + kRecordingLapTimes), uint32_t(steps_ - go_step_ + 1) * 100 / 3);
  EXPECT_EQ(lw(kTamainRecording1 + kRecordingLapTimes + 4), 0xFFFFFFFFu);
  const int recorded = steps_;

  // The replay: the same race driven from stream A, ended with 3 on the
  // step at which the stream has played out.
  replaying_ = true;
  pad_report(report(0));
  sw(kReplay, 1);
  sb(kPauseState, 0);
  EXPECT_EQ(run_session(), kResultOver);
  EXPECT_EQ(steps_, recorded);
  EXPECT_EQ(draws_, recorded - 1);
  EXPECT_EQ(go_step_, int(kCountdownFrames));
  EXPECT_EQ(lhu(kCars + kCarControlSource), kSourceReplay);
  EXPECT_EQ(lhu(kStream1 + kStreamEnded), 1u);
  // A replay writes nothing of the recording.
  EXPECT_EQ(lw(kStream1 + kStreamFrames), uint32_t(recorded));
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingKind), 1u);
}

// The pause menu's Restart in an arcade race (kind 0), chosen with the pad
// through the real session loop. The race's list offers Continue, Pit,
// Retire and Quit (codes 1-4), so the menu shows Restart before Retire. The
// script: in the first race Restart (two downs); in the race set up anew
// the pit (one down), whose settings screen is shown this time; back in
// that race Quit (three more downs, from the pit's place). Each button is
// held for two frames from the draw given.
struct Press {
  int at;
  uint16_t buttons;
};
constexpr uint16_t kConfirm = 0x2000;
constexpr uint32_t kRaceList = 0x80130200;
constexpr uint8_t kRaceListCodes[] = {1, 2, 3, 4, 0};
constexpr uint32_t kArcadeRace = 0;

class TamainSessionRestartTest : public TamainSessionEndToEndTest {
 protected:
  void SetUp() override {
    TamainSessionEndToEndTest::SetUp();
    saved_mode_ = g_original_game;
    saved_plus_ = g_cfg.preservation_plus;
    saved_option_ = g_pause_restart;
    g_pause_restart = true;
    ta_restart_exec();
    sb(kRaceKind, kArcadeRace);
    sb(kPitArgument, 0);
    put_bytes(kRaceList, kRaceListCodes, sizeof kRaceListCodes);
    // The race pictures' re-setup runs through its own entry, so that the
    // restart's hook sees the loop's call; their unpacking stands in.
    TA_SLOT(tamain_8002e3e4) = tamain_8002e3e4;
    pictures_.emplace(TA_SLOT(tamain_8002e38c), [](CPU* cpu) { cpu->v0() = cpu->a0(); });
    // The pit visit's car data load, the settings screen's menu and loads;
    // the screen's run is counted.
    for (NativeFn* slot : {&TA_SLOT(tamain_8006c124), &TA_SLOT(tamain_8008b840), &TA_SLOT(tamain_8003a66c),
                           &TA_SLOT(tamain_80039c70), &TA_SLOT(tamain_8006efbc)})
      screen_quiet_.push_back(std::make_unique<StandIn>(*slot));
    settings_.emplace(TA_SLOT(tamain_8003a6e8));
    // A set-up of the race loads its sky; the teardown sees and leaves a kind.
    sky_.emplace(TA_SLOT(tamain_8001c688));
    teardown_orig_ = TA_SLOT(tamain_800205d0);
    teardown_.emplace(TA_SLOT(tamain_800205d0), [this](CPU* cpu) {
      kinds_.push_back({lbu(kRaceKind), 0});
      teardown_orig_(cpu);
      kinds_.back().second = lbu(kRaceKind);
    });
  }
  void TearDown() override {
    teardown_.reset();
    sky_.reset();
    settings_.reset();
    screen_quiet_.clear();
    pictures_.reset();
    ta_restart_exec();
    g_original_game = saved_mode_;
    g_cfg.preservation_plus = saved_plus_;
    g_pause_restart = saved_option_;
    TamainSessionEndToEndTest::TearDown();
  }

  // The session at preservation level `level`, the race's list made current
  // as the mode runner does, driven by `script`.
  uint32_t run_scripted(int level, const std::vector<Press>& script) {
    g_original_game = level;
    g_cfg.preservation_plus = level == 2 ? 1 : 0;
    guest_call(tamain_8002ce14, {kRaceList});
    hud_.reset();
    hud_.emplace(TA_SLOT(tamain_8002b5e8), [this, script](CPU*) {
      ++draws_;
      uint16_t held = 0;
      for (const Press& p : script)
        if (draws_ >= p.at && draws_ < p.at + 2) held = p.buttons;
      const uint16_t word = uint16_t(~held);
      pad_report({0x00, 0x41, uint8_t(word), uint8_t(word >> 8)});
    });
    const size_t log_from = log_size();
    const uint32_t result = run_session();
    restart_lines_ = log_lines_since(log_from, "pause: restart");
    return result;
  }

  std::optional<StandIn> pictures_, settings_, sky_, teardown_;
  std::vector<std::unique_ptr<StandIn>> screen_quiet_;
  NativeFn teardown_orig_ = nullptr;
  std::vector<std::pair<uint32_t, uint32_t>> kinds_;  // each teardown: the kind it saw, and left
  int restart_lines_ = 0;
  int saved_mode_ = 0;
  uint8_t saved_plus_ = 0;
  bool saved_option_ = true;
};

TEST_F(TamainSessionRestartTest, RestartSkipsTheSettingsOnceAndSetsTheRaceUpAnewAsItsOwnKind) {
  const std::vector<Press> script = {
      {300, kBtnPause}, {310, kBtnDown}, {320, kBtnDown}, {330, kConfirm},                         // Restart
      {700, kBtnPause}, {710, kBtnDown}, {720, kConfirm},                                          // Pit
      {800, kBtnPause}, {810, kBtnDown}, {820, kBtnDown}, {830, kBtnDown}, {840, kConfirm}};  // Quit
  EXPECT_EQ(run_scripted(0, script), kResultQuit);
  // The menu: Restart placed before Retire in extension RAM, five items.
  ASSERT_EQ(lw(kPauseList), kPauseRestartList);
  const uint8_t with_restart[] = {1, 2, 8, 3, 4, 0};
  for (uint32_t i = 0; i < sizeof with_restart; ++i) EXPECT_EQ(lbu(kPauseRestartList + i), with_restart[i]) << i;
  EXPECT_EQ(lbu(kPauseItems), 5u);
  EXPECT_EQ(restart_lines_, 1);
  // The restart skipped the settings screen; the later pit showed it.
  EXPECT_EQ(settings_->calls().size(), 1u);
  // The restart's teardown saw the time trial the re-setup left and put the
  // race's kind back; the session's own teardown saw the race's kind.
  const std::vector<std::pair<uint32_t, uint32_t>> kinds = {{1, kArcadeRace}, {kArcadeRace, kArcadeRace}};
  EXPECT_EQ(kinds_, kinds);
  // Set up twice (a sky load each), the second time as the arcade race:
  // the recording's header is written by the set-up.
  EXPECT_EQ(sky_->calls().size(), 2u);
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingKind), kArcadeRace);
  EXPECT_EQ(lbu(kRaceKind), kArcadeRace);
  EXPECT_EQ(ta_restart::restart_full, ta_restart::kIdle);
  EXPECT_FALSE(ta_restart::restart_pending);
  // The last confirm quit from the fifth item.
  EXPECT_EQ(lbu(kPauseCursor), 4u);
  EXPECT_GE(draws_ + 1, 840 + 1);
  EXPECT_LE(draws_ + 1, 840 + 2);
}

// In both preservation modes the menu is the game's own: the same list, its
// four items, no Restart, even with the option on; the third down reaches
// Quit.
class TamainSessionPreservedPauseTest : public TamainSessionRestartTest,
                                        public ::testing::WithParamInterface<int> {};

TEST_P(TamainSessionPreservedPauseTest, ThePauseMenuHasNoRestart) {
  const std::vector<Press> script = {
      {300, kBtnPause}, {310, kBtnDown}, {320, kBtnDown}, {330, kBtnDown}, {340, kConfirm}};
  EXPECT_EQ(run_scripted(GetParam(), script), kResultQuit);
  EXPECT_EQ(lw(kPauseList), kRaceList);
  for (uint32_t i = 0; i < sizeof kRaceListCodes; ++i) EXPECT_EQ(lbu(kRaceList + i), kRaceListCodes[i]) << i;
  EXPECT_EQ(lbu(kPauseItems), 4u);
  EXPECT_EQ(lbu(kPauseCursor), 3u);
  EXPECT_EQ(restart_lines_, 0);
  EXPECT_EQ(settings_->calls().size(), 0u);
  EXPECT_EQ(sky_->calls().size(), 1u);
  const std::vector<std::pair<uint32_t, uint32_t>> kinds = {{kArcadeRace, kArcadeRace}};
  EXPECT_EQ(kinds_, kinds);
}

INSTANTIATE_TEST_SUITE_P(Levels, TamainSessionPreservedPauseTest, ::testing::Values(1, 2));

}  // namespace
