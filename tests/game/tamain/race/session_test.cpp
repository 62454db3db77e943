// The race session: its steps for every kind of result (the scene run's,
// the pit settings'), the pit at the start and the rebuild after a pit
// visit, the scene record it hands the runner, the pit path's calls; and
// its set-up routines: the view state and cameras by race kind, the
// recording's header byte by byte, the recording's end, the sound, the
// briefing's text lists, the HUD resets and the call sequences of the rest.
// Every routine the session calls is stood in; the tables are synthetic.
#include "game/common/cars/race_entry.h"
#include "game/common/cards/recording.h"
#include "game/common/engine/scene_record.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "session_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// SetUp puts 0x5C at this address and check_scene expects the same value in the scene record's
// no-sync byte, so a session that writes a constant there fails.
constexpr uint32_t kNoSyncByte = 0x8008fc27;

// Named stand-ins that write one trace of the calls in the order made.
class Trace {
 public:
  void on(NativeFn& slot, const std::string& name, std::function<void(CPU*)> act = {}) {
    standins_.push_back(std::make_unique<StandIn>(slot, [this, name, act](CPU* cpu) {
      names.push_back(name);
      if (act) act(cpu);
    }));
    by_name_[name] = standins_.back().get();
  }
  // Uses at(), so a name that was not registered throws instead of adding a null pointer to the
  // map and dereferencing it.
  const StandIn& operator[](const std::string& name) { return *by_name_.at(name); }
  // Tests clear this list between cases. That does not clear the calls each StandIn has logged, so
  // a looping test has to remember how many calls it has already looked at.
  Names names;

 private:
  // Held through unique_ptr so that each StandIn keeps its address while the vector grows; the
  // plain pointers in by_name_ depend on that.
  std::vector<std::unique_ptr<StandIn>> standins_;
  std::map<std::string, StandIn*> by_name_;
};

// Appends the lists in the order given, so that an expected trace can be written as a chain of
// phases. A phase may appear more than once, as the set-up does where a pit visit rebuilds the
// race.
Names join(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The whole set-up in call order. "race init" has to come before "sound", because the licence test
// reads the race state as it is at the sound call. The closing "pit resetup" is the same routine
// that ends kResetUp, so a trace with a pit visit holds it more than once.
const Names kSetUp = {"buffers",         "layers",       "header",    "texts",
                      "sky course cars", "hud resets",   "race init", "sound",
                      "remap",           "pause layout", "captions",  "pit resetup"};
// One pass of the scene. "blank" is listed twice because the same routine is called on both sides
// of the runner, and the sound and the motors are stopped only after the second one.
const Names kRun = {"music on", "buffers", "layers", "background", "period",
                    "blank",    "runner",  "blank",  "sound off",  "motors off"};
// A pit visit up to the point where its result is known. What follows depends on that result:
// kResetUp for 0 or 2, kFinish for -1, and directly kEnd for the other results in the cases.
const Names kPit = {"car data", "pit settings"};
const Names kResetUp = {"player params", "course",     "engine banks",
                        "single car",    "hud resets", "pit resetup"};
// Kept apart from kEnd because a rebuild after the pit tears the race down without storing the
// recording's end.
const Names kTeardown = {"teardown"};
const Names kFinish = {"finish"};
// The close of every case in the table. The teardown comes first and the store after it, so the
// store works on what the teardown leaves behind.
const Names kEnd = {"teardown", "store"};

class TamainSessionTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    // The default is a live arcade race of kind 0 on course 9 with a frame step of 2. Tests change
    // only the cells they are about.
    sw(kReplay, 0);
    sb(kTamainRaceMode, kModeArcade);
    sb(kRaceKind, 0);
    sb(kTamainRaceSubKind, 0);
    sb(kRaceCourse, 9);
    sw(kFrameStep, 2);
    sb(kNoSyncByte, 0x5C);
    t_.on(TA_SLOT(tamain_8002a824), "buffers");
    t_.on(TA_SLOT(tamain_8002a87c), "layers");
    t_.on(TA_SLOT(tamain_8002ae08), "header");
    t_.on(TA_SLOT(tamain_80029c6c), "texts");
    t_.on(TA_SLOT(tamain_8002ada4), "sky course cars");
    t_.on(TA_SLOT(tamain_8002bb54), "hud resets");
    t_.on(TA_SLOT(tamain_8001fe20), "race init", [](CPU*) { sh(kRaceState, 0); });
    t_.on(TA_SLOT(tamain_8002ac54), "sound",
          [this](CPU*) { state_at_sound_ = int16_t(lhu(kRaceState)); });
    t_.on(TA_SLOT(tamain_80028a7c), "remap");
    t_.on(TA_SLOT(tamain_8002ce30), "pause layout");
    t_.on(TA_SLOT(tamain_8002f928), "captions");
    t_.on(TA_SLOT(tamain_8002e3e4), "pit resetup");
    t_.on(TA_SLOT(tamain_8002ad04), "music on");
    t_.on(TA_SLOT(tamain_8006f0b0), "background");
    t_.on(TA_SLOT(tamain_8006f0a0), "period");
    t_.on(TA_SLOT(tamain_8002a7b4), "blank");
    // The session result is sampled before it is overwritten at the end of this act. Since each
    // run leaves 0x33 behind, a second run sees 0 only if the session clears the byte again before
    // every run, not just once at the start.
    t_.on(TA_SLOT(tamain_8006f154), "runner", [this](CPU* cpu) {
      results_at_run_.push_back(lbu(kSessionResult));
      check_scene(cpu->a0());
      // Results are taken from the script in order. With the script used up the runner returns 1,
      // which ends the session, so a run too many shows up in the trace instead of looping for
      // ever.
      cpu->v0() = runs_.empty() ? 1u : runs_.front();
      if (!runs_.empty()) runs_.pop_front();
      sb(kSessionResult, 0x33);  // what the scene left
    });
    t_.on(TA_SLOT(tamain_8002ad44), "sound off");
    t_.on(TA_SLOT(tamain_8002ad6c), "motors off");
    t_.on(TA_SLOT(tamain_8006c124), "car data");
    // The pause state and the loaded course are copied here because the test needs their values at
    // the moment of the call, not after the session has returned.
    t_.on(TA_SLOT(tamain_8003a168), "pit settings", [this](CPU* cpu) {
      pause_at_pit_ = lbu(kPauseState);
      course_at_pit_ = lw(kLoadedCourse);
      // An empty script gives 0, the result after which the session goes on to the re-setup and
      // another run.
      cpu->v0() = pits_.empty() ? 0u : pits_.front();
      if (!pits_.empty()) pits_.pop_front();
    });
    t_.on(TA_SLOT(tamain_8001eca8), "player params");
    t_.on(TA_SLOT(tamain_80024d18), "course");
    t_.on(TA_SLOT(tamain_80031ee0), "engine banks");
    t_.on(TA_SLOT(tamain_8001ecdc), "single car");
    t_.on(TA_SLOT(tamain_80022fb8), "finish");
    t_.on(TA_SLOT(tamain_800205d0), "teardown");
    t_.on(TA_SLOT(tamain_8002b040), "store");
  }

  // The record the runner is handed: at the address the session keeps, the
  // five callbacks, the executable's byte at +36, nothing else.
  void check_scene(uint32_t scene) {
    // Counted so that a test can tell that these checks really ran, once for each run of the
    // scene.
    ++scenes_;
    EXPECT_EQ(lw(kRaceScene), scene);
    // Words 0 to 8 of the record. The callbacks sit at +4, +8, +12, +16 and +32; the words at +0,
    // +20, +24 and +28 must be zero, although run() has filled the stack with 0xAAAAAAAA.
    const uint32_t want[9] = {0, 0x8002b56c, 0x8002b2f0, 0x8002b414, 0x8002ba28,
                              0, 0,          0,          0x8002b5a0};
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(lw(scene + 4 * i), want[i]) << i;
    EXPECT_EQ(lbu(scene + kSceneNoSync), 0x5Cu);
    EXPECT_EQ(lbu(scene + kSceneExtraWait), 0u);
    EXPECT_EQ(lbu(scene + kSceneOwnBuffers), 0u);
    EXPECT_EQ(lbu(scene + 39), 0u);
  }

  // Returns what the session leaves in v0, the result that its caller would see.
  uint32_t run() {
    // The stack below the kit's frame holds leftovers, which the record must not keep.
    for (uint32_t a = kKitSp - 0x400; a < kKitSp; a += 4) sw(a, 0xAAAAAAAA);
    return guest_call(tamain_8002bb9c).v0;
  }

  Trace t_;
  std::deque<uint32_t> runs_, pits_;
  std::vector<uint32_t> results_at_run_;
  int scenes_ = 0;
  int16_t state_at_sound_ = -1;
  uint32_t pause_at_pit_ = 0xFF, course_at_pit_ = 0;
};

TEST_F(TamainSessionTest, TheStepsByResult) {
  // Each row scripts the results and gives the trace they must cause. In the arcade time trial row
  // the runner first returns 5, which opens the pit; the pit returns 0, so the re-setup follows,
  // and kind 1 then adds a teardown and a full set-up; the second run returns 3, which ends the
  // loop and is the return value.
  const struct {
    const char* what;
    uint32_t kind, sub, mode, replay;
    // One entry is used for each call. A 5 in runs asks for a pit visit and so needs an entry in
    // pits; a pit at the start takes an entry of pits before any run.
    std::vector<uint32_t> runs, pits;
    Names want;
    // Usually the last runner result, but a pit result that ends the session is translated: 1
    // gives 3, -1 gives 7, and 3, -2 and -128 give 4.
    uint32_t v0;
  } cases[] = {
      {"left: straight to the teardown", 0, 0, 1, 0, {1}, {}, join({kSetUp, kRun, kEnd}), 1},
      {"skip: the finish bookkeeping first",
       0,
       0,
       1,
       0,
       {7},
       {},
       join({kSetUp, kRun, kFinish, kEnd}),
       7},
      {"replay wanted", 0, 0, 1, 0, {2}, {}, join({kSetUp, kRun, kEnd}), 2},
      {"a negative result ends the loop",
       0,
       0,
       1,
       0,
       {0xFFFFFFFF},
       {},
       join({kSetUp, kRun, kEnd}),
       0xFFFFFFFF},
      {"event practice: the pit first, then the run without set-up",
       3,
       2,
       2,
       0,
       {1},
       {0},
       join({kSetUp, kPit, kResetUp, kRun, kEnd}),
       1},
      {"event practice in a replay: still the pit first",
       3,
       2,
       2,
       1,
       {3},
       {2},
       join({kSetUp, kPit, kResetUp, kRun, kEnd}),
       3},
      {"career time trial: the pit first, then the whole set-up again",
       1,
       0,
       2,
       0,
       {1},
       {0},
       join({kSetUp, kPit, kResetUp, kTeardown, kSetUp, kRun, kEnd}),
       1},
      {"career machine tests, pit result 2",
       5,
       0,
       2,
       0,
       {4},
       {2},
       join({kSetUp, kPit, kResetUp, kTeardown, kSetUp, kRun, kEnd}),
       4},
      {"career time trial in a replay: no pit", 1, 0, 2, 1, {3}, {}, join({kSetUp, kRun, kEnd}), 3},
      {"arcade time trial: no pit first; a pit visit rebuilds",
       1,
       0,
       1,
       0,
       {5, 3},
       {0},
       join({kSetUp, kRun, kPit, kResetUp, kTeardown, kSetUp, kRun, kEnd}),
       3},
      {"career time trial: a second pit visit rebuilds, the start has no pit",
       1,
       0,
       2,
       0,
       {5, 1},
       {0, 0},
       join({kSetUp, kPit, kResetUp, kTeardown, kSetUp, kRun, kPit, kResetUp, kTeardown, kSetUp,
             kRun, kEnd}),
       1},
      {"a race: pit visits run the scene again",
       0,
       0,
       1,
       0,
       {5, 5, 1},
       {0, 2},
       join({kSetUp, kRun, kPit, kResetUp, kRun, kPit, kResetUp, kRun, kEnd}),
       1},
      {"pit result 1: over", 0, 0, 1, 0, {5}, {1}, join({kSetUp, kRun, kPit, kEnd}), 3},
      {"pit result -1: skip",
       0,
       0,
       1,
       0,
       {5},
       {0xFFFFFFFF},
       join({kSetUp, kRun, kPit, kFinish, kEnd}),
       7},
      {"pit result -2: quit", 0, 0, 1, 0, {5}, {0xFFFFFFFE}, join({kSetUp, kRun, kPit, kEnd}), 4},
      {"pit result -128: quit", 0, 0, 1, 0, {5}, {0xFFFFFF80}, join({kSetUp, kRun, kPit, kEnd}), 4},
      {"pit result 3: quit", 0, 0, 1, 0, {5}, {3}, join({kSetUp, kRun, kPit, kEnd}), 4},
  };
  // All rows share one fixture, so the cells a row depends on are written again for each.
  // results_at_run_ is left to grow, which lets the check after the loop cover the runs of every
  // row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_.names.clear();
    sb(kRaceKind, c.kind);
    sb(kTamainRaceSubKind, c.sub);
    sb(kTamainRaceMode, c.mode);
    sw(kReplay, c.replay);
    runs_.assign(c.runs.begin(), c.runs.end());
    pits_.assign(c.pits.begin(), c.pits.end());
    EXPECT_EQ(run(), c.v0);
    EXPECT_EQ(t_.names, c.want);
    // An empty script shows that each scripted result was asked for. Calls beyond the script would
    // get the default results, but the trace comparison catches those.
    EXPECT_TRUE(runs_.empty());
    EXPECT_TRUE(pits_.empty());
    EXPECT_EQ(lw(kReplay), c.replay);  // never changed
  }
  // Every run started with the session result cleared.
  for (uint32_t r : results_at_run_) EXPECT_EQ(r, 0u);
}

TEST_F(TamainSessionTest, ThePitPathsCalls) {
  // 0xFE is -2 as a signed byte. Sign extension hands on 0xFFFFFFFE, while zero extension would
  // hand on 0x000000FE, so the two can be told apart.
  sb(kPitArgument, 0xFE);
  sb(kPauseState, 1);
  // The session must replace this 9 with 0xFFFFFFFF before the pit settings run, so that no course
  // counts as loaded when the course routine is called for course 9 afterwards.
  sw(kLoadedCourse, 9);
  // One pit visit, then the end. The race kind is still 0, so there is no second set-up, and the
  // pit re-setup is called exactly twice.
  runs_ = {5, 1};
  pits_ = {0};
  run();
  EXPECT_EQ(pause_at_pit_, 0u);
  EXPECT_EQ(course_at_pit_, 0xFFFFFFFFu);
  EXPECT_EQ(t_["pit settings"].calls()[0][0], 0xFFFFFFFEu);  // the signed byte
  EXPECT_EQ(t_["car data"].calls()[0][0], kLoadArea);
  EXPECT_EQ(t_["course"].calls()[0][0], 9u);
  // The set-up's pit re-setup and the pit path's: only the second returns
  // to 0x8002be14, by which the restart patch knows it.
  const auto& resetup = t_["pit resetup"].calls();
  // An ASSERT, because the next lines index both entries.
  ASSERT_EQ(resetup.size(), 2u);
  EXPECT_NE(resetup[0].ra, 0x8002be14u);
  EXPECT_EQ(resetup[1].ra, 0x8002be14u);
  // The run's frame period and background.
  EXPECT_EQ(t_["period"].calls()[0][0], 2u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t_["background"].calls()[0][i], 0u);
  EXPECT_EQ(scenes_, 2);
}

TEST_F(TamainSessionTest, ALicenceTestStartsAtItsBriefing) {
  sb(kRaceKind, 4);
  // The three cells start at values other than the expected 7, 0 and 2, so each check proves a
  // write.
  sb(kBriefBlink, 0);
  sb(kBriefCursor, 1);
  sb(kBriefButtons, 0);
  run();
  EXPECT_EQ(state_at_sound_, 1);
  EXPECT_EQ(lbu(kBriefBlink), 7u);
  EXPECT_EQ(lbu(kBriefCursor), 0u);
  EXPECT_EQ(lbu(kBriefButtons), 2u);
  // Its replay does not brief.
  sw(kReplay, 1);
  // Put back to 0 because the first run left 7 here; only then does a 0 after the replay show that
  // the briefing was not started.
  sb(kBriefBlink, 0);
  run();
  EXPECT_EQ(state_at_sound_, 0);
  EXPECT_EQ(lbu(kBriefBlink), 0u);
}

// ---------------------------------------------------------------------------
// The set-up routines.

class TamainSessionSetUpTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    sw(kReplay, 0);
    sb(kRaceKind, 0);
    sb(kTamainRaceMode, kModeArcade);
    sb(kRaceCourse, 9);
    sw(kFrameStep, 2);
  }
  Trace t_;
};

TEST_F(TamainSessionSetUpTest, TheViewStateAndCamerasByRaceKind) {
  t_.on(TA_SLOT(tamain_8006f818), "layer");
  t_.on(TA_SLOT(tamain_8006f8e0), "prepare");
  t_.on(TA_SLOT(tamain_80027258), "font");
  t_.on(TA_SLOT(tamain_8002c76c), "hud pictures");
  t_.on(TA_SLOT(tamain_8001df84), "camera");
  t_.on(TA_SLOT(tamain_8001e324), "view");
  t_.on(TA_SLOT(tamain_80029e04), "briefing view");
  // The first group of columns is what the test writes, the rest what the routine must leave. The
  // mirror depends on kind and period together: kind 1 loses it at period 1, but kind 6 keeps it
  // there. A replay passes 1 instead of 2 to the view routine.
  const struct {
    const char* what;
    uint32_t kind, mode, replay, period, gearbox;
    int8_t split;
    uint8_t mirror, choice;
    // -1 is the 0xFFFF written before the call, so it means the routine left the cursor alone.
    // Where a gearbox choice is offered the cursor takes the gearbox byte: 1 for manual, 0 for
    // automatic.
    int16_t cursor;
    uint32_t view;
    uint16_t full_view;
  } cases[] = {
      {"a race", 0, 1, 0, 2, 0, 0, 1, 0, -1, 2, 0},
      {"an arcade time trial", 1, 1, 0, 2, 1, 0, 1, 0, -1, 2, 0},
      {"a time trial at one vertical blank a frame: no mirror", 1, 1, 0, 1, 1, 0, 0, 0, -1, 2, 0},
      {"a career time trial: the gearbox choice, manual", 1, 2, 0, 2, 1, 0, 1, 1, 1, 2, 0},
      {"a career time trial: automatic", 1, 2, 0, 2, 0, 0, 1, 1, 0, 2, 0},
      {"two players", 2, 1, 0, 2, 0, 1, 0, 0, -1, 2, 0},
      {"an event", 3, 2, 0, 2, 0, 0, 1, 0, -1, 2, 0},
      {"a licence test", 4, 2, 0, 2, 0, 0, 0, 0, -1, 2, 0},
      {"the machine tests", 5, 2, 0, 2, 1, 0, 0, 1, 1, 2, 0},
      {"a frame-period-1 trial", 6, 2, 0, 1, 0, 0, 1, 0, -1, 2, 0},
      {"a race's replay", 0, 1, 1, 2, 0, 0, 1, 0, -1, 1, 1},
      {"a two-player replay: one view, no full-view flag", 2, 1, 1, 2, 0, 0, 0, 0, -1, 1, 0},
      {"a career time trial's replay: no choice", 1, 2, 1, 2, 1, 0, 1, 0, -1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_.names.clear();
    sb(kRaceKind, c.kind);
    sb(kTamainRaceMode, c.mode);
    sw(kReplay, c.replay);
    sw(kFrameStep, c.period);
    sb(kGarageCopies + kGarageOption, c.gearbox);
    // 0x55 is no expected value for any of these three bytes, so a byte the routine fails to write
    // makes the row fail.
    sb(kViewLayout, 0x55);
    sb(kMirrorOn, 0x55);
    sb(kGearboxChoice, 0x55);
    sh(kChoiceCursor, 0xFFFF);
    sh(kCamera0 + kCamFullView, 0);
    sh(kCamera1 + kCamFullView, 0);
    // The call logs carry over from earlier rows. Their present lengths are the indexes of the
    // first calls this row will add.
    const size_t views = t_["view"].calls().size(), cameras = t_["camera"].calls().size();
    guest_call(tamain_8002a87c);
    EXPECT_EQ(int8_t(lbu(kViewLayout)), c.split);
    EXPECT_EQ(lbu(kMirrorOn), c.mirror);
    EXPECT_EQ(lbu(kGearboxChoice), c.choice);
    EXPECT_EQ(int16_t(lhu(kChoiceCursor)), c.cursor);
    EXPECT_EQ(lhu(kCamera0 + kCamFullView), c.full_view);
    EXPECT_EQ(lhu(kCamera1 + kCamFullView), c.full_view);
    EXPECT_EQ(t_.names,
              (Names{"layer", "layer", "layer", "layer", "layer", "prepare", "font", "hud pictures",
                     "camera", "camera", "view", "view", "briefing view"}));
    const auto& cam = t_["camera"].calls();
    EXPECT_EQ(cam[cameras][0], kCamera0);
    EXPECT_EQ(cam[cameras][1], kCars);
    EXPECT_EQ(cam[cameras][2], kControlA);
    EXPECT_EQ(cam[cameras + 1][0], kCamera1);
    // The second car's record follows the first at a distance of kCarSize. The camera routine
    // takes the camera first and the car second; the view routine below takes them the other way
    // round.
    EXPECT_EQ(cam[cameras + 1][1], kCars + kCarSize);
    EXPECT_EQ(cam[cameras + 1][2], kControlB);
    const auto& view = t_["view"].calls();
    EXPECT_EQ(view[views][0], kCars);
    EXPECT_EQ(view[views][1], kCamera0);
    EXPECT_EQ(view[views][2], c.view);
    EXPECT_EQ(view[views + 1][0], kCars + kCarSize);
    EXPECT_EQ(view[views + 1][1], kCamera1);
    EXPECT_EQ(view[views + 1][2], c.view);
  }
  // The five layers: their order and entry count written before each is
  // registered, in this order.
  const uint32_t layers[5][3] = {{0x800b6320, 1, 1},
                                 {0x800b6380, 2, 2},
                                 {0x800b63a0, 4, 4194},
                                 {0x800b6350, 5, 4192},
                                 {0x800b6410, 6, 2}};
  // The arguments are those of the first row's five calls, while the words at +8 and +12 are read
  // as the last row left them.
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t_["layer"].calls()[i][0], layers[i][0]);
    EXPECT_EQ(lw(layers[i][0] + 8), layers[i][1]);
    EXPECT_EQ(lw(layers[i][0] + 12), layers[i][2]);
  }
  EXPECT_EQ(t_["prepare"].calls()[0][0], 2u);
  EXPECT_EQ(t_["font"].calls()[0][0], 5u);
}

// The recording header's sources filled with bytes that tell them apart.
void fill_header_sources(bool arcade) {
  for (uint32_t i = 0; i < 10; ++i) sb(0x800b6680 + i, 0x10 + i);
  // The two bytes of each halfword differ, so the expected header also fixes their order: 0x2122
  // must appear as 0x22, 0x21.
  sh(0x800b63f4, 0x2122);
  sh(0x800b63f6, 0x2324);
  for (uint32_t i = 0; i < 192; ++i) sb(kGarageCopies + i, 0x40 + i);
  // From i = 112 on, 0x90 + i passes 0xFF and only the low byte is stored. The model in the test
  // casts to uint8_t to wrap in the same way.
  for (uint32_t i = 0; i < 194; ++i) sb(0x800cb828 + i, 0x90 + i);
  // Two sources for the same nine header bytes. The arcade mode takes this one and the other mode
  // the next, so their values must not overlap.
  for (uint32_t i = 0; i < 9; ++i) sb(0x800cb79c + i, 0xA1 + i);
  for (uint32_t i = 0; i < 9; ++i) sb(0x800cb7a8 + i, 0xB1 + i);
  sb(kTamainRaceMode, arcade ? 1 : 2);
  sb(kRaceKind, 5);
  sb(kTamainRaceSubKind, 3);
  sb(kRaceCourse, 0x1F);
  // The high byte is set as well, so the test shows that only the low byte, 2, reaches the header.
  // The laps value 0x0305 does the same with its 5.
  sw(kFrameStep, 0x102);
  sb(0x800b6400, 0xC4);
  sb(kModeCarCount, 6);
  sh(kRaceLaps, 0x0305);
}

TEST_F(TamainSessionSetUpTest, TheRecordingHeaderByteByByte) {
  constexpr uint32_t kRec = 0x800cb910;
  for (bool arcade : {true, false}) {
    SCOPED_TRACE(arcade);
    // 0xEE marks bytes the routine does not write. The model keeps it at +821 and from +824 to
    // +839, so a write into those gaps fails too.
    for (uint32_t i = 0; i < 840; ++i) sb(kRec + i, 0xEE);
    fill_header_sources(arcade);
    guest_call(tamain_8002ae08);
    // The model of the header, byte for byte.
    std::vector<uint8_t> want(840, 0xEE);
    for (uint32_t i = 0; i < 404; ++i) want[i] = 0;  // time and lap times cleared
    want[404] = 0x1F, want[405] = 0;                 // the course, 16 bits
    for (uint32_t i = 0; i < 10; ++i) want[406 + i] = uint8_t(0x10 + i);
    // Little-endian halfwords, low byte first. They fill +416 to +419, between the ten bytes that
    // start at +406 and the garage block at +420.
    want[416] = 0x22, want[417] = 0x21, want[418] = 0x24, want[419] = 0x23;
    for (uint32_t i = 0; i < 192; ++i) want[420 + i] = uint8_t(0x40 + i);
    for (uint32_t i = 0; i < 194; ++i) want[612 + i] = uint8_t(0x90 + i);
    for (uint32_t i = 0; i < 9; ++i) want[806 + i] = uint8_t((arcade ? 0xA1 : 0xB1) + i);
    want[815] = 0x02;  // the frame period's low byte
    want[816] = arcade ? 1 : 2, want[817] = 5, want[818] = 3;
    // This byte is also the second of the 194-byte block, so 0x91 is expected both at +613 and
    // here.
    want[819] = 0x90 + 1;  // RaceSettings +5
    want[820] = 0xC4;
    want[822] = 6;
    want[823] = 0x05;  // the laps' low byte
    const auto got = get_bytes(kRec, 840);
    for (uint32_t i = 0; i < 840; ++i) ASSERT_EQ(got[i], want[i]) << "byte +" << i;
  }
  // A replay's header is the recording's: nothing is written.
  sw(kReplay, 1);
  for (uint32_t i = 0; i < 840; ++i) sb(kRec + i, 0xEE);
  guest_call(tamain_8002ae08);
  for (uint32_t i = 0; i < 840; ++i) ASSERT_EQ(lbu(kRec + i), 0xEEu) << i;
}

TEST_F(TamainSessionSetUpTest, TheRecordingsEndIsStoredUnlessAReplay) {
  constexpr uint32_t kRec = 0x800cb910;
  // Each pass fills the target again, so the replay pass proves that nothing is written and the
  // live pass that everything is.
  for (uint32_t replay : {1u, 0u}) {
    SCOPED_TRACE(replay);
    sw(kReplay, replay);
    for (uint32_t i = 0; i < 404; ++i) sb(kRec + i, 0xEE);
    sw(0x800b6378, 0xEEEEEEEE);
    sw(kCars + kCarFinishTime, 123456);
    // Distinct values, so a lap stored in the wrong place shows. The finish time takes the first
    // word and the hundred laps follow from +4, which makes 4 + 400 = 404 bytes, the same stretch
    // the header routine clears.
    for (uint32_t i = 0; i < 100; ++i) sw(kLapTimes + 4 * i, 1000 + i);
    sw(kCars + 2008, 0x0BADF00D);
    guest_call(tamain_8002b040);
    EXPECT_EQ(lw(kRec), replay ? 0xEEEEEEEEu : 123456u);
    for (uint32_t i = 0; i < 100; ++i)
      ASSERT_EQ(lw(kRec + 4 + 4 * i), replay ? 0xEEEEEEEEu : 1000 + i);
    EXPECT_EQ(lw(0x800b6378), replay ? 0xEEEEEEEEu : 0x0BADF00Du);
  }
}

TEST_F(TamainSessionSetUpTest, TheSoundByRaceKind) {
  t_.on(TA_SLOT(tamain_80031ee0), "engine banks");
  // The result depends on the address passed in, so the track number stored afterwards shows which
  // argument the routine chose: 21 for the replay row, 20 for the others.
  t_.on(TA_SLOT(tamain_80070124), "stream",
        [](CPU* cpu) { cpu->v0() = cpu->a0() == 0x800cb900 ? 21 : 20; });
  t_.on(TA_SLOT(tamain_8007ed30), "reverb");
  // The remembered music is 10 for kinds 0, 1 and 3, 11 for kind 5 and 255 for kinds 4 and 6. Kind
  // 1 is tried only as a replay.
  const struct {
    uint32_t kind, replay;
    uint8_t remembered, track;
  } cases[] = {{0, 0, 10, 20}, {3, 0, 10, 20},  {4, 0, 255, 20},
               {5, 0, 11, 20}, {6, 0, 255, 20}, {1, 1, 10, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    t_.names.clear();
    sb(kRaceKind, c.kind);
    sw(kReplay, c.replay);
    // Both flags start at 1 in every row because the routine must clear them each time.
    sb(kRememberMusic, 1);
    sb(kRaceMusicOn, 1);
    guest_call(tamain_8002ac54);
    EXPECT_EQ(t_.names, (Names{"engine banks", "stream", "reverb"}));
    EXPECT_EQ(lbu(kRememberedMusic), c.remembered);
    EXPECT_EQ(lbu(kRememberMusic), 0u);
    EXPECT_EQ(lbu(kRaceMusic), c.track);
    EXPECT_EQ(lbu(kRaceMusicOn), 0u);
  }
  EXPECT_EQ(t_["reverb"].calls()[0][0], 0x1999u);
}

TEST_F(TamainSessionSetUpTest, TheBriefingsTextLists) {
  // Twenty-four halfword offsets, each 16 above the one before, so every list entry has its own
  // expected address.
  for (uint32_t i = 0; i < 48; i += 2) sh(kLicenceData + i, 0x100 + 8 * i);
  for (uint32_t a : {0x8008f8d3u, 0x8008f8d5u, 0x8008f8d6u}) sb(a, 9);
  sb(0x8008f8d4, 9);
  for (uint32_t a = 0x800b3960; a < 0x800b39cc; a += 4) sw(a, 0xEEEEEEEE);
  guest_call(tamain_80029c6c);
  for (uint32_t k = 0; k < 3; ++k) {
    // A list is nine words: eight text addresses and a closing zero. Entry 2 of list 1 uses the
    // halfword at byte 16 + 4 = 20, which holds 0x100 + 160 = 0x1A0, and so must be 0x8019d00f +
    // 0x1A0 = 0x8019d1af.
    const uint32_t list = 0x800b3960 + 36 * k;
    for (uint32_t i = 0; i < 8; ++i)
      EXPECT_EQ(lw(list + 4 * i), 0x8019d00f + 0x100 + 8 * (16 * k + 2 * i)) << k << " " << i;
    EXPECT_EQ(lw(list + 32), 0u);
  }
  EXPECT_EQ(lbu(0x8008f8d3), 0u);
  EXPECT_EQ(lbu(0x8008f8d4), 9u);  // the scroll's limit is the briefing's own
  EXPECT_EQ(lbu(0x8008f8d5), 0u);
  EXPECT_EQ(lbu(0x8008f8d6), 0u);
}

TEST_F(TamainSessionSetUpTest, TheCallSequencesOfTheRest) {
  t_.on(TA_SLOT(tamain_8006f058), "tables");
  t_.on(TA_SLOT(tamain_8006f080), "prims");
  t_.on(TA_SLOT(tamain_80024bac), "fog");
  t_.on(TA_SLOT(tamain_80070578), "expand");
  t_.on(TA_SLOT(tamain_8002c714), "pixels");
  t_.on(TA_SLOT(tamain_800704e0), "upload");
  t_.on(TA_SLOT(tamain_8002c85c), "second picture");
  // The returned address is where the test puts its one-byte course record below; the sky number
  // has to be read through this pointer.
  t_.on(TA_SLOT(tamain_8006e3b4), "course record", [](CPU* cpu) { cpu->v0() = 0x80135000; });
  t_.on(TA_SLOT(tamain_80070170), "drive speed");
  t_.on(TA_SLOT(tamain_8001c688), "sky");
  t_.on(TA_SLOT(tamain_80024d18), "course");
  t_.on(TA_SLOT(tamain_800221b8), "cars");
  t_.on(TA_SLOT(tamain_80022438), "ghost");
  t_.on(TA_SLOT(tamain_8008a970), "vblank");
  t_.on(TA_SLOT(tamain_8006ef94), "display");
  t_.on(TA_SLOT(tamain_8006f7bc), "environment");
  t_.on(TA_SLOT(tamain_80086ce0), "fill");
  t_.on(TA_SLOT(tamain_80086b5c), "sync");
  t_.on(TA_SLOT(tamain_8002ab88), "music");
  t_.on(TA_SLOT(tamain_80031630), "engines on");
  t_.on(TA_SLOT(tamain_800316d8), "engines off");
  t_.on(TA_SLOT(tamain_800701c4), "cd stop");
  t_.on(TA_SLOT(tamain_8007a730), "motors");
  t_.on(TA_SLOT(tamain_8002f894), "centre");
  t_.on(TA_SLOT(tamain_8002d83c), "total");
  t_.on(TA_SLOT(tamain_8002d938), "lap table");
  t_.on(TA_SLOT(tamain_8002db10), "best race");
  t_.on(TA_SLOT(tamain_8002dc24), "best lap");
  sb(0x80135000, 0x83);  // sky 3, the record's fog flag above it
  // 0xFF read as a signed byte is -1, which matches the 0xFFFFFFFF expected as the first argument
  // of the "music" call.
  sb(kRememberedMusic, 0xFF);
  sb(kRememberMusic, 1);
  for (uint32_t a : {kChoiceFrames, kChoiceCursor, kPopupTimer, kSplitTimer}) sh(a, 7);
  using Call = std::pair<std::string, std::vector<uint32_t>>;
  // Only the arguments listed are compared. An empty list checks the name and its place in the
  // order and nothing more.
  const struct {
    NativeFn fn;
    std::vector<Call> want;
  } cases[] = {
      {tamain_8002a824,
       {{"tables", {0x801ab0fc, 0x801b341c, 8392}},
        {"prims", {0x801bb73c, 0x801db73c, 0x20000}},
        {"fog", {9}}}},
      {tamain_8002c76c,
       {{"expand", {0, 0x80091350}},
        {"pixels", {0, 0xE70140}},
        {"upload", {8, 0xFF0140, 0xFFFFFFFF}},
        {"second picture", {}}}},
      {tamain_8002ada4,
       {{"course record", {9}},
        {"drive speed", {128}},
        {"sky", {3}},
        {"course", {9}},
        {"cars", {9}},
        {"ghost", {9}}}},
      {tamain_8002a7b4,
       {{"vblank", {0}},
        {"display", {0}},
        {"environment", {0}},
        {"fill", {0x8008fb80, 0, 0, 0}},
        {"sync", {0}},
        {"fill", {0x8008fb88, 0, 0, 0}},
        {"sync", {0}}}},
      {tamain_8002ad04, {{"drive speed", {0}}, {"music", {0xFFFFFFFF, 1}}, {"engines on", {}}}},
      {tamain_8002ad44, {{"engines off", {}}, {"cd stop", {1}}}},
      {tamain_8002ad6c, {{"motors", {0, 0, 0}}, {"motors", {4, 0, 0}}}},
      {tamain_8002f928, {{"centre", {2, 0x800911ec}}, {"centre", {3, 0x8009123c}}}},
      {tamain_8002bb54, {{"total", {}}, {"lap table", {}}, {"best race", {}}, {"best lap", {}}}},
  };
  // For each name, the index of its next unchecked call. It has to outlive the cases because the
  // logs do: "drive speed" is called with 128 in one case and with 0 in a later one, and the
  // second must be looked up at index 1.
  std::map<std::string, size_t> seen;
  for (const auto& c : cases) {
    t_.names.clear();
    const uint32_t sp = kKitSp;
    guest_call(c.fn);
    // An ASSERT, since the loop below indexes the trace by the expected length.
    ASSERT_EQ(t_.names.size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
      const auto& [name, args] = c.want[i];
      SCOPED_TRACE(name);
      EXPECT_EQ(t_.names[i], name);
      const auto& call = t_[name].calls()[seen[name]++];
      for (size_t a = 0; a < args.size(); ++a) {
        // The HUD pictures' buffer is the 8,192 bytes on the routine's stack.
        const bool on_stack = c.fn == tamain_8002c76c && a == 0;
        // For the HUD pictures the table holds an offset into the buffer, which starts 16 bytes
        // above the stack pointer at the call. The upload's 8 therefore means sp + 24.
        const uint32_t want = on_stack ? call.sp + 16 + args[a] : args[a];
        EXPECT_EQ(call[a], want) << a;
        if (on_stack) {
          // The buffer, counted from the offset passed, must end at or below the stack pointer the
          // test started with, which shows that the routine reserved enough room for it in its own
          // frame.
          EXPECT_LE(call.sp + 16 + 8192 + args[a], sp);
        }
      }
    }
  }
  // All four were set to 7 before the loop, so the routines called in it must have cleared them.
  for (uint32_t a : {kChoiceFrames, kChoiceCursor, kPopupTimer, kSplitTimer}) EXPECT_EQ(lhu(a), 0u);
}

}  // namespace
