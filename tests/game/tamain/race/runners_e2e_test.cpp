// The mode runners end to end on the real run time, from the mode dispatch
// to the exit's file read: an arcade time trial on the course kit's oval
// (tests/game/tamain/course/gen_course.py) raced by the real race session, frame loop,
// race initialisation, controller library, lap bookkeeping and end
// sequence, finished by a stand-in simulation after a stated number of
// steps, replayed from the after-race screen and left; then a career event
// of two races through the real event, records, prizes and awards, its
// sessions stood in by a model that hands back the places it is given.
//
// Stood in, as in the session's own end-to-end run: the simulation step
// (the player controls for car 0 by its control source, the race clock on
// by 100 a step once the start is given, and the lap bookkeeping's call at
// the finish), the scene and HUD frame, the camera views, the sound and
// CD-audio routines, the sky, car and course loads (the oval is parsed into
// the load area first), the font and picture loads, the race-start and
// physics set-ups of the race initialisation; and the screens, the mode
// set-up, the entry build, the title texts and the course-record ranking
// of the HUD, which other areas build.
#include "frontend/arcade_courses.h"
#include "game/common/cards/recording.h"
#include "game/common/engine/handover.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/after_race.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/event_record.h"
#include "runners_e2e_test.routines.h"
#include "settings/config.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/game/tamain/race/runner_kit.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

using runner_kit::Names;
using runner_kit::Texts;
using runner_kit::Trace;

namespace {

constexpr uint32_t kDrive = 0x80130000;          // the stand-in simulation's DriveInput
constexpr uint32_t kCourseRecords = 0x80130100;  // the game data's course records
constexpr uint32_t kGameDataRecords = 0x800c0c3c;
constexpr uint32_t kModeTable = 0x800ad8dc;
constexpr uint32_t kCountdownSteps = 9 * 30;
constexpr int kFinishSteps = 600;  // steps from the go to the finish: 20 s at 30 a second
constexpr uint32_t kEndChecks = 0x8008c02c, kRaceEnds = 0x8008c044;
constexpr uint32_t kArcadeCourse = 4;  // OVAL, raced as its variant PFXABCDOVAL, the oval

class RunnersEndToEndTest : public PadRunTest {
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
    const uint16_t mode[] = {0, 320, 240, 0, 240};
    put_bytes(kModeTable, mode, sizeof mode);
    guest_call(tamain_8006ed7c, {0});
    const uint16_t rects[] = {0, 0, 320, 240, 0, 240, 320, 240};
    put_bytes(0x8008fb80, rects, sizeof rects);
    for (uint32_t i = 0; i < 16 * 4; i += 4) sw(kCourseRecords + i, 0);
    // The game data's courses: the oval (3) is the variant of OVAL (4).
    runner_kit::plant_names({"NONE", "OPEN", "TWO", "PFXABCDOVAL", "OVAL"}, {"", "", "", "", ""}, {"Car"});
    sw(kGameDataRecords, kCourseRecords);
    put_str(0x8008bcd8, "PFXABCD");
    texts_.table(0x80091a88, {"OPEN", "OVAL"});
    // The end of a time trial: its finish page, then the session's end.
    sw(kRaceEnds + 4 * 1, 0x8002b4f4);
    sw(kEndChecks + 4 * 1, 0x8002b254);
    sw(kFrameStep, 2);
    sh(kCarCount, 2);
    sh(kLoadedSlots, 2);
    sb(kRaceMusicVolume, 0);
    pad_report({0x00, 0x41, 0xFF, 0xFF});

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
          &TA_SLOT(tamain_8002bf4c), &TA_SLOT(tamain_8002b8a0), &TA_SLOT(tamain_8001dcc8),
          &TA_SLOT(tamain_80031d94), &TA_SLOT(tamain_80027300), &TA_SLOT(tamain_80027278),
          &TA_SLOT(tamain_8001e988), &TA_SLOT(tamain_8002f960), &TA_SLOT(tamain_80026088),
          &TA_SLOT(tamain_80054fac), &TA_SLOT(tamain_8002ab88), &TA_SLOT(tamain_8008b840)})
      quiet_.push_back(std::make_unique<StandIn>(*slot));
    course_test::parse_course(course_test::kOvalCourse);
    course_.emplace(TA_SLOT(tamain_80024d18));
    hud_.emplace(TA_SLOT(tamain_8002b5e8));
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

  // The per-car loop's call of the player controls for car 0, the clock, and
  // the lap bookkeeping's call when car 0 completes its last lap.
  void simulate(CPU* cpu) {
    ++steps_;
    const uint32_t stream = lw(kCars + kCarStream);
    switch (lhu(kCars + kCarControlSource)) {
      case kSourcePad1:
        ta_call(cpu, TA_SLOT(tamain_80020bdc), kCallRa, kDrive, kControlA, 1u, stream);
        break;
      case kSourceReplay:
        if (ta_call(cpu, TA_SLOT(tamain_8002d828), kCallRa, stream) == 0)
          ta_call(cpu, TA_SLOT(tamain_80020bdc), kCallRa, kDrive, kControlC, 2u, stream);
        break;
      default: ADD_FAILURE() << "car 0's control source " << lhu(kCars + kCarControlSource);
    }
    if (lhu(kStartTimer) != 0) return;
    sw(kRaceClock, lw(kRaceClock) + 100);
    if (++since_go_ == kFinishSteps) {
      const uint32_t ms = lw(kRaceClock) / 3;
      ta_call(cpu, TA_SLOT(tamain_8002de80), kCallRa, 0u, 2u, ms, ms / 2);
    }
  }

  Texts texts_{0x80136000};
  std::optional<StandIn> print_, course_, hud_, simulation_;
  std::vector<std::unique_ptr<StandIn>> quiet_;
  int steps_ = 0, since_go_ = 0;
};

TEST_F(RunnersEndToEndTest, AnArcadeTimeTrialIsRacedReplayedAndLeft) {
  sb(kTamainRaceMode, kModeArcade);
  sb(kRaceKind, 1);
  sb(kTamainRaceClass, kArcadeCourse);
  Trace t;
  struct Run {
    uint32_t replay, finish, recorded, steps;
  };
  std::vector<Run> runs;
  t.on(TA_SLOT(tamain_80037e48), "pre-race");
  t.on(TA_SLOT(tamain_80026108), "rank time");
  t.on(TA_SLOT(tamain_80037e08), "after-race screen", [&](CPU*) {
    runs.push_back({lw(kReplay), lw(kCars + kCarFinishTime), lw(kTamainRecording1 + kRecordingTime),
                    uint32_t(steps_)});
    steps_ = since_go_ = 0;
    sw(kRaceClock, 0);  // as the race start's reset, stood in here, leaves it for the next session
  });
  t.script("after-race screen", {kScreenReplay, kScreenLeave});
  guest_call(tamain_800287e4);
  EXPECT_EQ(t.names, (Names{"pre-race", "rank time", "after-race screen", "after-race screen"}));
  ASSERT_EQ(runs.size(), 2u);
  // The live run: the oval, its slot, its finish after the stated steps
  // (the clock's 100 a step, a third of them in milliseconds), recorded.
  EXPECT_EQ(lbu(kRaceCourse), course_test::kOvalCourse);
  EXPECT_EQ(lbu(kCourseSlot), 1u);
  const uint32_t finish = uint32_t(kFinishSteps) * 100 / 3;
  EXPECT_EQ(runs[0].replay, 0u);
  EXPECT_EQ(runs[0].finish, finish);
  EXPECT_EQ(runs[0].recorded, finish);
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingMode), kModeArcade);
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingKind), 1u);
  EXPECT_EQ(lhu(kTamainRecording1 + kRecordingCourse), course_test::kOvalCourse);
  EXPECT_EQ(lbu(kTamainRecording1 + kRecordingLaps), 2u);
  EXPECT_EQ(lhu(kStream1 + kStreamEnded), 1u);
  EXPECT_GT(runs[0].steps, kCountdownSteps + kFinishSteps);  // the finish page's seconds after it
  // The replay: the same run from the recording, to the same finish; the
  // recording itself unchanged.
  EXPECT_EQ(runs[1].replay, 1u);
  EXPECT_EQ(runs[1].finish, finish);
  EXPECT_EQ(runs[1].recorded, finish);
  EXPECT_EQ(lhu(kCars + kCarControlSource), kSourceReplay);
  EXPECT_EQ(t["rank time"].calls()[0][0], 0u);
  // The exit reads the arcade executable's file.
  Trace exit;
  exit.on(TA_SLOT(tamain_8006a1e4), "read");
  exit.on(TA_SLOT(tamain_8001a008), "shutdown");
  exit.on(TA_SLOT(tamain_8006a31c), "switch");
  guest_call(tamain_8001a098, {0});
  EXPECT_EQ(exit["read"].calls()[0][0], kArcadeExeFile);
  EXPECT_EQ(exit.names, (Names{"read", "shutdown", "switch"}));
}

// The extra course "end" (the game data has no "PFXABCDend" variant) in the
// arcade time trial: its course choice keeps it, its slot question borrows
// slot 5 for its own records, and the exit's store parks the slot's owner
// in sound RAM and writes the course's record file. In both preservation
// modes the same run leaves every slot to the game and writes no file.
// The save folder and every record are the test's own.
class ExtraCourseRunTest : public RunnersEndToEndTest {
 public:
  void SetUp() override {
    RunnersEndToEndTest::SetUp();
    saved_ = g_cfg;
    g_cfg.arcade_extra_courses = 1;
    g_cfg.save_dir = "extra_course_saves";
    std::filesystem::remove_all(g_cfg.save_dir);
    std::filesystem::create_directories(g_cfg.save_dir);
    arcade_courses_reset();
    // Every slot's owner records: byte i of slot s is 16 s + i.
    for (uint32_t slot = 0; slot < 8; ++slot) {
      uint8_t v = uint8_t(16 * slot);
      for (const auto& [at, n] : kParts)
        for (uint32_t i = 0; i < n; ++i) sb(kTamainHandover + at + n * slot + i, v++);
    }
  }
  void TearDown() override {
    g_cfg = saved_;
    g_original_game = 0;
    arcade_courses_reset();
    RunnersEndToEndTest::TearDown();
  }
  static constexpr std::pair<uint32_t, uint32_t> kParts[4] = {
      {kHandoverTimeTrialRecords, 56}, {kHandoverCourseTimes, 40}, {kHandoverCourseRecords, 180}, {kHandoverProgress, 4}};
  // Slot `s` of the race's live hand-over record.
  static std::vector<uint8_t> guest_slot(uint32_t s) {
    std::vector<uint8_t> out;
    for (const auto& [at, n] : kParts)
      for (uint32_t i = 0; i < n; ++i) out.push_back(uint8_t(lbu(kTamainHandover + at + n * s + i)));
    return out;
  }
  std::vector<uint8_t> parked_slot(uint32_t s) const { return s < parked_.size() ? parked_[s] : std::vector<uint8_t>{}; }
  void race(uint32_t course) {
    sb(kTamainRaceMode, kModeArcade);
    sb(kRaceKind, 1);
    sb(kTamainRaceClass, course);
    Trace t;
    t.on(TA_SLOT(tamain_80037e48), "pre-race");
    t.on(TA_SLOT(tamain_80026108), "rank time");
    t.on(TA_SLOT(tamain_80037e08), "after-race screen");
    t.script("after-race screen", {kScreenLeave});
    guest_call(tamain_800287e4);
    ASSERT_EQ(t["after-race screen"].calls().size(), 1u);
  }
  // The exit, its shutdown real: the hand-over record's store to sound
  // RAM runs, its wait for the transfer stood in, when the slots as the
  // transfer sends them are taken.
  void leave() {
    Trace exit;
    exit.on(TA_SLOT(tamain_8006a1e4), "read");
    exit.on(TA_SLOT(tamain_80085960), "transfer wait", [this](CPU*) {
      parked_.clear();
      for (uint32_t s = 0; s < 8; ++s) parked_.push_back(guest_slot(s));
    });
    exit.on(TA_SLOT(tamain_8006a31c), "switch");
    guest_call(tamain_8001a098, {0});
    EXPECT_EQ(exit.names, (Names{"read", "transfer wait", "switch"}));
  }
  // The log's lines of "end"'s borrowing so far.
  static int borrow_lines() {
    const std::string log = read_file("tarecomp.log"), line = "arcade: end races in slot 5 with its own records\n";
    int n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }
  std::vector<std::string> save_files() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(g_cfg.save_dir)) out.push_back(e.path().filename().string());
    return out;
  }
  Config saved_;
  std::vector<std::vector<uint8_t>> parked_;  // the slots the store sent
};

TEST_F(ExtraCourseRunTest, EndRacesInSlotFiveAndTheExitKeepsItsRecordsInTheirFile) {
  // The oval's course number is "end"'s, and no "PFXABCDend" is listed.
  runner_kit::plant_names({"NONE", "OPEN", "TWO", "end", "OVAL"}, {"", "", "", "", ""}, {"Car"});
  const auto owner = guest_slot(5);
  const int lines = borrow_lines();
  race(course_test::kOvalCourse);
  EXPECT_EQ(borrow_lines(), lines + 1);
  EXPECT_EQ(lbu(kRaceCourse), course_test::kOvalCourse);  // raced as itself
  EXPECT_EQ(lbu(kCourseSlot), 5u);
  EXPECT_TRUE(arcade_course_without_map());
  const auto raced = guest_slot(5);  // the race's own records, as it left them
  EXPECT_NE(raced, owner);
  leave();
  // The store sent the owner's slot; the live record keeps the race's, and so does the file.
  EXPECT_EQ(parked_slot(5), owner);
  EXPECT_EQ(guest_slot(5), raced);
  std::ifstream f(g_cfg.save_dir + "/sunset_coast_arcade.bin", std::ios::binary);
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(f), {}};
  ASSERT_EQ(file.size(), 288u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 7), "TAARCXC");
  EXPECT_EQ(file[7], 1u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 8, file.end()), raced);
  EXPECT_EQ(save_files(), std::vector<std::string>{"sunset_coast_arcade.bin"});
}

// One run in preservation mode `mode`, the settings on: the game's slot 1
// for OVAL, every other slot untouched, the store sending the game's own.
void preservation_run(ExtraCourseRunTest& t, int mode) {
  g_original_game = mode;
  std::vector<std::vector<uint8_t>> before;
  for (uint32_t s = 0; s < 8; ++s) before.push_back(t.guest_slot(s));
  t.race(4);  // OVAL, raced as its variant
  EXPECT_EQ(lbu(kRaceCourse), course_test::kOvalCourse);
  EXPECT_EQ(lbu(kCourseSlot), 1u);
  EXPECT_FALSE(arcade_course_without_map());
  t.leave();
  for (uint32_t s = 0; s < 8; ++s) {
    if (s != 1) {
      EXPECT_EQ(t.guest_slot(s), before[s]) << s;
    }
    EXPECT_EQ(t.parked_slot(s), t.guest_slot(s)) << s;
  }
  EXPECT_TRUE(t.save_files().empty());
}

TEST_F(ExtraCourseRunTest, PreservationLeavesEverySlotToTheGameAndWritesNoFile) { preservation_run(*this, 1); }

TEST_F(ExtraCourseRunTest, PreservationPlusLeavesEverySlotToTheGameAndWritesNoFile) { preservation_run(*this, 2); }

// A career event of two races from the dispatch: the event, its records,
// prizes and awards real, each session a model that leaves the places the
// script gives: pole and second place, third in the qualifying and a win,
// the event won on points. Money: 1,000 + 500 pole + 600 second + 1,000
// first + 9,999 bonus; the day counter once a pass of the race loop (two
// races and the pass that finds no third); best place 1.
TEST_F(RunnersEndToEndTest, ATwoRaceCareerEvent) {
  constexpr uint32_t kEvent = 5, kCourseList = 0x80135000, kPrizes = 0x80135100;
  const uint32_t rec = kEventRecords + kEventRecordBytes * kEvent;
  texts_.table(kCourseList, {"OVAL", "OPEN"});
  const int32_t prizes[8] = {500, 1000, 600, 400, 300, 200, 100, 9999};
  for (uint32_t i = 0; i < 8; ++i) sw(kPrizes + 4 * i, uint32_t(prizes[i]));
  sw(rec + kErCourses, kCourseList);
  sw(rec + kErPrizes, kPrizes);
  sw(rec + kErPrizeCars, 0);
  sh(rec + kErLaps, 3);
  sw(0x8008bad8 + 4 * kEvent, 0x80022790);
  sw(0x8008ba80 + 4 * kEvent, 0x80022748);  // set 7
  sw(0x8008be64 + 4 * 2, 0x800281b8);       // kind 3: the event
  sb(kTamainRaceMode, kModeCareer);
  sb(kRaceKind, 3);
  sb(kTamainRaceClass, kEvent);
  sw(kCareerMoneyCell, 1000);
  sw(kCareerDayCell, 20);
  sb(kEventBestPlaces + kEvent, 3);
  Trace t;
  const std::vector<uint32_t> places = {0, 0, 0, 1, 3, 3, 3, 0};
  size_t session = 0;
  for (NativeFn* slot : {&TA_SLOT(tamain_80033fc0), &TA_SLOT(tamain_80034f24), &TA_SLOT(tamain_8001fbac),
                         &TA_SLOT(tamain_800229a0), &TA_SLOT(tamain_80027ab0)})
    quiet_.push_back(std::make_unique<StandIn>(*slot));
  t.on(TA_SLOT(tamain_8002bb9c), "session", [&](CPU* cpu) {
    sb(kPlayer1Saved, places[session++]);
    sb(kStandingPlace, 0);
    cpu->v0() = 1;
  });
  t.on(TA_SLOT(tamain_80037f48), "after-race screen", [](CPU* cpu) { cpu->v0() = 1; });
  guest_call(tamain_800287e4);
  EXPECT_EQ(session, 8u);
  EXPECT_EQ(t.count("after-race screen"), 2);
  EXPECT_EQ(lw(kCareerMoneyCell), 13099u);
  EXPECT_EQ(lw(kCareerDayCell), 23u);
  EXPECT_EQ(lbu(kEventBestPlaces + kEvent), 1u);
  EXPECT_EQ(lw(kNextExeName), kCareerExeFile);
  // The records of race 1: its course from the list, six cars, the laps.
  EXPECT_EQ(lbu(kRaceCourse), 1u);
  EXPECT_EQ(lbu(kModeCarCount), 6u);
  EXPECT_EQ(lhu(kRaceLaps), 3u);
}

}  // namespace
