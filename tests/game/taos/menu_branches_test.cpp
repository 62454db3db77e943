// taos's four arcade branches and the screen run, with every routine they
// call standing in: the screen task start, the set-ups, the music file, the
// CD stop, the run (which leaves the outcome a screen would), the frame-loop
// runner; and the start path's pictures on a synthetic archive directory.
#include "menu_branches_test.routines.h"
#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kRootCell = 0x80076350, kMenuWork = 0x80078640, kBaseScreen = 0x8004dde0;
constexpr uint32_t kOutcome = 0x80078880, kLaunchFlag = 0x80079368;
constexpr uint32_t kStartChoice = 0x8004dad8, kStartArg = 0x8004dad9;
constexpr uint32_t kTaosModeByte = 0x8007ac8d;  // the hand-over record's entry mode
constexpr uint32_t kNothing = 0xFFFFFFFF;
constexpr uint32_t kMenuMusicFlag = 0x80076356;

using Trace = std::vector<std::string>;

class TaosBranchesTest : public LibTest {
 protected:
  StandIn::Action note(const char* name) {
    return [this, name](CPU*) { trace_.push_back(name); };
  }
  Trace trace_;
  uint32_t root_at_start_ = 0;
  StandIn task_{TA_SLOT(taos_80017f54), [this](CPU*) {
                  trace_.push_back("task");
                  // Sampled inside the call: reading the cell after the branch returned would not
                  // show that the root was stored before the task started.
                  root_at_start_ = lw(kRootCell);
                }};
  StandIn pictures_{TA_SLOT(taos_800123d4), note("pictures")};
  StandIn bank_{TA_SLOT(taos_8001276c), note("bank")};
  StandIn course_{TA_SLOT(taos_800127a8), note("course")};
  StandIn data_{TA_SLOT(taos_80013170),
                [this](CPU* cpu) { trace_.push_back("data " + std::to_string(cpu->a0())); }};
  StandIn music_file_{TA_SLOT(taos_80029d84), note("music file")};
  StandIn stop_{TA_SLOT(taos_8002baa8),
                [this](CPU* cpu) { trace_.push_back("stop " + std::to_string(cpu->a0())); }};
  StandIn run_{TA_SLOT(taos_80018038), note("run")};
  StandIn pick_{TA_SLOT(taos_80012eec), note("course pick")};
  StandIn launch_{TA_SLOT(taos_8001055c), note("launch")};
};

TEST_F(TaosBranchesTest, EveryBranchNamesItsRootAndRunsItsSetUpInsideTheSamePrologue) {
  struct Case {
    NativeFn branch;
    uint32_t root;
    Trace set_up;
  } cases[] = {
      {taos_80012504, 0x8004daf4, {"pictures"}},
      {taos_80013058, 0x8004e3f4, {"bank", "course"}},
      {taos_80013398, 0x8004e82c, {"data 0"}},
      {taos_8001340c, 0x8004e894, {"data 1"}},
  };
  for (const Case& c : cases) {
    trace_.clear();
    // All four get 1, yet the two data branches must still pass 0 and 1 to their set-up. That
    // number belongs to the branch, not to its caller.
    guest_call(c.branch, {1});
    Trace want = {"task"};
    want.insert(want.end(), c.set_up.begin(), c.set_up.end());
    // The disc stop appears on both sides of the run, each time with argument 1.
    for (const char* s : {"music file", "stop 1", "run", "stop 1"}) want.push_back(s);
    EXPECT_EQ(trace_, want) << std::hex << c.root;
    EXPECT_EQ(root_at_start_, c.root);
    EXPECT_EQ(task_.calls().back()[0], kMenuWork);
    EXPECT_EQ(task_.calls().back()[1], kBaseScreen);
  }
}

TEST_F(TaosBranchesTest, TheCoursePickOutcomeGivesTheResult) {
  struct Case {
    uint32_t outcome, result;
    bool picked;
  } cases[] = {{1, 0, true},         {2, 1, false},           {0, kNothing, false},
               {3, kNothing, false}, {0xFF, kNothing, false}, {0x81, kNothing, false}};
  for (const Case& c : cases) {
    // Call lists grow over the whole test, so each case counts only what it added.
    size_t picks = pick_.calls().size();
    // The outcome has to be written during the run, since the branch clears the cell beforehand.
    // The lambda refers to the loop's variable and is replaced in each round, then dropped after
    // the loop.
    run_.act = [&](CPU*) { sb(kOutcome, c.outcome); };
    // Only 1 and 2 have a meaning: 1 writes the course pick and returns 0, 2 returns 1 without
    // writing it. 0x81 shows that the whole byte is compared, not its low bits.
    EXPECT_EQ(guest_call(taos_80013058).v0, c.result) << c.outcome;
    EXPECT_EQ(pick_.calls().size() - picks, c.picked ? 1u : 0u) << c.outcome;
  }
  // The outcome is cleared before the run: one left from before is not taken.
  run_.act = {};
  sb(kOutcome, 1);
  EXPECT_EQ(guest_call(taos_80013058).v0, kNothing);
}

TEST_F(TaosBranchesTest, TheSecondBranchLaunchesOnlyWhenTheFlagIsOne) {
  // 2 and 0x81 rule out a test for non-zero and a test of the lowest bit.
  for (uint32_t flag : {0u, 1u, 2u, 0x81u}) {
    size_t launches = launch_.calls().size();
    run_.act = [&](CPU*) { sb(kLaunchFlag, flag); };
    uint32_t v = guest_call(taos_8001340c).v0;
    EXPECT_EQ(launch_.calls().size() - launches, flag == 1 ? 1u : 0u) << flag;
    // The value returned after a launch is left open; without one it must be 0.
    if (flag != 1) {
      EXPECT_EQ(v, 0u);
    }
  }
}

TEST_F(TaosBranchesTest, TheStartPathKeepsItsArgumentAndReturnsTheSignedChoice) {
  struct Case {
    uint32_t arg, choice, result;
  } cases[] = {{1, 3, 3}, {0x12345600, 5, 5}, {1, 0xFE, 0xFFFFFFFE}, {0x101, 0x80, 0xFFFFFF80}};
  for (const Case& c : cases) {
    // Planted before the call, unlike the course outcome: the start path does not clear this byte,
    // so it survives a run that writes nothing.
    sb(kStartChoice, c.choice);
    // The choice is widened as a signed byte, 0xFE to -2 and 0x80 to -128, while the argument is
    // cut to its low byte, 0x12345600 to 0.
    EXPECT_EQ(guest_call(taos_80012504, {c.arg}).v0, c.result);
    EXPECT_EQ(lbu(kStartArg), c.arg & 0xFF);
  }
}

TEST_F(TaosBranchesTest, TheRootSetterNamesTheNextRunsRoot) {
  guest_call(taos_80017b70, {0x8004e82c});
  EXPECT_EQ(lw(kRootCell), 0x8004e82cu);
}

using TaosScreenRunTest = LibTest;

TEST_F(TaosScreenRunTest, TheRunClearsTheMusicFlagAndRunsTheFramesOnItsOwnScene) {
  sb(kMenuMusicFlag, 1);
  // Starts non-zero, so the check for 0 below fails if the set-up was never reached.
  uint32_t flag_at_setup = 0xFF;
  Trace trace;
  StandIn setup(TA_SLOT(taos_80017e58), [&](CPU* cpu) {
    trace.push_back("scene");
    flag_at_setup = lbu(kMenuMusicFlag);
    // A mark in the scene's third word. The runner reads it back from the address it is given,
    // which shows that the filled scene is the one being run.
    sw(cpu->a0() + 8, 0x80014414);  // what the set-up fills
  });
  StandIn init(TA_SLOT(taos_80017f00), [&](CPU*) { trace.push_back("menu work"); });
  uint32_t logic_seen = 0;
  StandIn runner(TA_SLOT(taos_8002a4f0), [&](CPU* cpu) {
    trace.push_back("runner");
    logic_seen = lw(cpu->a0() + 8);
  });
  struct Case {
    uint32_t exit, result;
  } cases[] = {{2, 0xFFFFFFFF}, {1, 0}, {0, 0}, {0xFFFFFFFF, 0}};
  // Only exit code 2 becomes -1. Even an exit of -1 becomes 0, so the runner's code is translated,
  // not passed on.
  for (const Case& c : cases) {
    runner.result = c.exit;
    EXPECT_EQ(guest_call(taos_80018038).v0, c.result) << c.exit;
  }
  EXPECT_EQ(flag_at_setup, 0u);
  EXPECT_EQ(lbu(kMenuMusicFlag), 0u);
  // The trace covers all four runs; its first three entries belong to the first.
  EXPECT_EQ(trace[0], "scene");
  EXPECT_EQ(trace[1], "menu work");
  EXPECT_EQ(trace[2], "runner");
  EXPECT_EQ(init.calls()[0][0], kMenuWork);
  // The scene lies in the run's own frame, below its caller's stack.
  uint32_t scene = setup.calls()[0][0];
  EXPECT_EQ(runner.calls()[0][0], scene);
  // The stack pointer seen by the runner is the bottom of the run's frame, so the scene has to
  // begin within 64 bytes above it.
  EXPECT_LT(scene, runner.calls()[0].sp + 64);
  // The scene is accessed by whole words, which this processor requires to be aligned to four
  // bytes.
  EXPECT_EQ(scene % 4, 0u);
  EXPECT_EQ(logic_seen, 0x80014414u);
}

class TaosStartPicturesTest : public LibTest {
 protected:
  static constexpr uint32_t kName = 0x80140000, kDirectory = 0x8018902c, kSector = 0x1234;
  void SetUp() override {
    LibTest::SetUp();
    put_str(kName, "PICTURES.ARC");
  }
  // A directory with the sizes of entries 11, 15 and 22.
  static void directory(uint32_t at) {
    const struct { uint32_t entry, size; } sizes[] = {{11, 4096}, {15, 2050}, {22, 1001}};
    // A 16-byte header, then 12 bytes per entry with the size in the last word: entry 11's size is
    // at 16 + 132 + 8 = 156.
    for (const auto& s : sizes) sw(at + 16 + 12 * s.entry + 8, s.size);
  }
  Trace trace_;
  StandIn speed_{TA_SLOT(taos_8002ae50)};
  StandIn key_{TA_SLOT(taos_800410c8), kName};
  StandIn dir_{TA_SLOT(taos_8002b744), [](CPU* cpu) {
                 // Plays the directory loader: fills the buffer, stores the start sector through
                 // the second argument and returns the buffer. The sizes must exist before the
                 // routine works out its load limits.
                 directory(cpu->a2());
                 sw(cpu->a1(), kSector);
                 ret(cpu, cpu->a2());
               }};
  StandIn load_{TA_SLOT(taos_8002b880), [this](CPU*) { trace_.push_back("load"); }};
  StandIn upload_{TA_SLOT(taos_8002b9e0), [this](CPU*) { trace_.push_back("upload"); }};
};

TEST_F(TaosStartPicturesTest, ThePictureGoesToVideoMemoryAndTheTextsToTheirBlock) {
  struct Case {
    uint32_t mode, text_entry, text_limit;
  } cases[] = {{0, 11, 4096}, {2, 15, 2052}};  // entry 2 x mode + 11, its size to a whole word
  for (const Case& c : cases) {
    trace_.clear();
    // Each run adds two loads: index l is the picture, l + 1 the texts.
    size_t l = load_.calls().size();
    sb(kTaosModeByte, c.mode);
    guest_call(taos_800123d4);
    EXPECT_EQ(speed_.calls().back()[0], 128u);
    EXPECT_EQ(key_.calls().back()[0], 0x8004b650u);
    const auto& d = dir_.calls().back();
    EXPECT_EQ(d[0], kName);
    EXPECT_EQ(d[2], kDirectory);
    EXPECT_EQ(d[3], 4096u);
    // The picture is uploaded before the second load begins.
    EXPECT_EQ(trace_, (Trace{"load", "upload", "load"}));
    const auto& pic = load_.calls()[l];
    // Entry 22 is 1001 bytes long, and the limit is rounded up to 1004. The picture passes through
    // a buffer at 0x8008d02c, the same address the upload then reads.
    const uint32_t want_pic[6] = {kName, kDirectory, kSector, 22, 0x8008d02c, 1004};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pic[i], want_pic[i]) << i;
    const auto& up = upload_.calls().back();
    // Positions hold y in the upper half and x in the lower: 0x00FF0300 is (768, 255) for the
    // palette and 0x300 is (768, 0) for the pixels.
    const uint32_t want_up[6] = {0x8008d02c, 0x00FF0300, 0xFFFFFFFF, 0x300, 0xFFFFFFFF, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(up[i], want_up[i]) << i;
    const auto& text = load_.calls()[l + 1];
    // Both modes load their texts to the same address; only the entry and the limit change.
    const uint32_t want_text[6] = {kName,        kDirectory, kSector,
                                   c.text_entry, 0x80076f80, c.text_limit};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(text[i], want_text[i]) << c.mode << " " << i;
  }
}

}  // namespace
