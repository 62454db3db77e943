// The mode set-up before the dispatch picks a runner, the defaults of the
// race cells, the first display run by the real frame-loop runner, and the
// font set-up wrapper. Records and tables are synthetic.
#include "frontend/fe_screen.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/handover.h"
#include "game/common/engine/scene_record.h"
#include "game/tamain/race_cells.h"
#include "mode_setup_test.routines.h"
#include "runtime/hooks.h"
#include "tests/game/common/engine/frame_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The option is a signed halfword inside the handover record, hence the int16_t casts where the
// test reads it back.
constexpr uint32_t kCamera = kTamainHandover + kHandoverCamera;
constexpr uint32_t kHeapStart = 0x800b1af0, kHeapSize = 0x800b1aec;

class TamainModeSetUpTest : public TamainTest {};

// Zero alone counts as unset: every other value, negative ones included, must come through
// unchanged.
TEST_F(TamainModeSetUpTest, DefaultsGiveTheCameraOption214OnlyWhenItReadsZero) {
  const struct {
    int16_t before, after;
  } cases[] = {{0, 214}, {-5, -5}, {-32768, -32768}, {1, 1}, {214, 214}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    sh(kCamera, uint32_t(c.before));
    // Starts the cells at values other than their defaults, so the checks below pass only if the
    // routine writes them.
    sw(kFrameStep, 7);
    sb(kPitSwitch, 3);
    sb(kRaceLogicByte, 4);
    guest_call(tamain_80027278);
    EXPECT_EQ(int16_t(lhu(kCamera)), c.after);
    EXPECT_EQ(lw(kFrameStep), 2u);  // 30 frames a second
    EXPECT_EQ(lbu(kPitSwitch), 0u);
    EXPECT_EQ(lbu(kRaceLogicByte), 0u);
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(lbu(kViewRecord + i), 0xB0 + i);
  }
}

class TamainModeSetUpRunTest : public TamainModeSetUpTest {
 protected:
  Names run(uint32_t start, uint32_t size) {
    sw(kHeapStart, start);
    sw(kHeapSize, size);
    SlotLog s;
    s.add(TA_SLOT(tamain_8008b840), "print");
    s.add(TA_SLOT(tamain_8006ed7c), "screen_mode");
    s.add(TA_SLOT(tamain_8006ef94), "display");
    s.add(TA_SLOT(tamain_8008a970), "vsync");
    s.add(TA_SLOT(tamain_80027258), "font");
    s.add(TA_SLOT(tamain_8002895c), "first_display");
    s.add(TA_SLOT(tamain_8006efbc), "music_file");
    s.add(TA_SLOT(tamain_80031d10), "sound_output");
    s.add(TA_SLOT(tamain_8001efac), "opponents_clear");
    s.add(TA_SLOT(tamain_8001f900), "parameters_save");
    guest_call(tamain_80027300);
    // The log object dies with this function, so its arguments are copied out; args_[i] belongs to
    // entry i of the returned names, and each run replaces the previous run's.
    args_ = s.args;
    return s.log;
  }
  std::vector<std::array<uint32_t, 4>> args_;
};

TEST_F(TamainModeSetUpRunTest, StepsRunInOrderWithTheHeapReport) {
  Names log = run(0x80180000, 0x4000);
  EXPECT_EQ(log, (Names{"print", "print", "print", "screen_mode", "display", "vsync", "font",
                        "first_display", "music_file", "sound_output", "opponents_clear",
                        "parameters_save"}));
  using A = std::array<uint32_t, 4>;
  // The end is worked out by the set-up: 0x80180000 + 0x4000 = 0x80184000. With no warning there
  // are three prints, so the screen mode call has index 3.
  EXPECT_EQ(args_[0], (A{0x8008bc5c, 0x80180000, 0x4000, 0x80184000}));  // start, size, end
  EXPECT_EQ(args_[1][0], 0x8008bc88u);
  EXPECT_EQ(args_[1][1], 0x28730u);
  EXPECT_EQ(args_[2][0], 0x8008bcbcu);
  EXPECT_EQ(args_[2][1], 0x6ba8u);  // the CareerState's size
  EXPECT_EQ(args_[3][0], 1u);       // screen mode 1
  EXPECT_EQ(args_[4][0], 0u);
  EXPECT_EQ(args_[5][0], 0u);
  EXPECT_EQ(args_[6][0], 5u);  // the font's page
}

// The end address is compared as an unsigned 32-bit sum: 0x801e0000 + 0xFF00 = 0x801eff00 stays
// quiet, and one byte more warns. 0x801fb760 + 0x4000 = 0x801ff760 is well past the limit.
TEST_F(TamainModeSetUpRunTest, TheWarningComesOnlyFromAHeapEndOf0x801eff01) {
  const struct {
    uint32_t start, size;
    bool warned;
  } cases[] = {{0x80180000, 0x4000, false},
               {0x801fb760, 0x4000, true},   // the heap right above the data
               {0x801e0000, 0xFF00, false},  // ends at 0x801eff00
               {0x801e0000, 0xFF01, true},
               {0x80100000, 0xFFF00000, false}};  // the 32-bit sum wraps to 0x80000000
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.start + c.size);
    Names log = run(c.start, c.size);
    size_t prints = 0;
    for (const std::string& n : log) prints += n == "print";
    EXPECT_EQ(prints, c.warned ? 4u : 3u);
    if (c.warned) {
      // The warning is the third print, so it pushes the career size line from index 2 to index 3.
      EXPECT_EQ(args_[2][0], 0x8008bc9cu);
      EXPECT_EQ(args_[3][0], 0x8008bcbcu);
    }
  }
}

TEST_F(TamainModeSetUpTest, FontSetUpPassesItsPageOn) {
  SlotLog s;
  s.add(TA_SLOT(tamain_8006ecec), "font");
  guest_call(tamain_80027258, {5});
  EXPECT_EQ(s.log, (Names{"font"}));
  EXPECT_EQ(s.first("font")[0], 5u);
}

TEST_F(TamainModeSetUpTest, FirstDisplaysLogicAndExitTestCountItsFramesDown) {
  // The cell holds the frames left. The exit test only reads it and returns 1 once it is zero; the
  // logic routine takes one off per call, so 2 needs two calls.
  sw(0x8008f8c4, 2);
  EXPECT_EQ(guest_call(tamain_8002894c).v0, 0u);
  guest_call(tamain_80028930);
  EXPECT_EQ(guest_call(tamain_8002894c).v0, 0u);
  guest_call(tamain_80028930);
  EXPECT_EQ(lw(0x8008f8c4), 0u);
  EXPECT_EQ(guest_call(tamain_8002894c).v0, 1u);
}

// The first display through the real frame-loop runner, its vertical blanks
// from the interrupt layer; the display and text routines stood in.
class TamainFirstDisplayTest : public FrameRunTest {
 protected:
  void SetUp() override {
    FrameRunTest::SetUp();
    // Each routine is logged as one letter in g_seq, which lets the test below count the buffer
    // swaps.
    record(TA_SLOT(tamain_80078a90), 'S');  // display start
    record(TA_SLOT(tamain_8006f8e0), 'p');  // buffer preparation
    record(TA_SLOT(tamain_80086b5c), 's');  // drawing sync
    record(TA_SLOT(tamain_80078b40), 'd');  // drawing start
    record(TA_SLOT(tamain_80078ab8), 'w');  // buffer swap
  }
};

TEST_F(TamainFirstDisplayTest, FourFramesOfTheLoadingTextOnItsOwnStack) {
  // The size of the routine's own stack frame. Its scene, buffers and primitive areas are checked
  // as offsets from the lowered stack pointer; the second primitive area ends at 8504 + 8192 =
  // 16696, just inside the frame.
  constexpr uint32_t kFrame = 16704;
  const uint32_t sp = kKitSp - kFrame;
  uint32_t period_at_run = 0, scene_at_run = 0;
  SlotLog s;
  s.add(TA_SLOT(tamain_8006f058), "buffers");
  s.add(TA_SLOT(tamain_8006f080), "prims");
  s.add(TA_SLOT(tamain_8006ed7c), "screen_mode");
  s.add(TA_SLOT(tamain_8006f0b0), "background");
  s.add(TA_SLOT(tamain_8006ef94), "display");
  s.add(TA_SLOT(tamain_8006ecec), "font");
  // Notes the frame period and the scene address on entry, then calls the real runner, so the loop
  // still runs and the values are those it started with.
  s.add(TA_SLOT(tamain_8006f154), "run", 0, [&](CPU* cpu) {
    period_at_run = lw(kDisplay + kDisplayFramePeriod);
    scene_at_run = cpu->a0();
    tamain_8006f154(cpu);
  });
  // The loading text's routines: width, font size, colour, table, draw.
  s.add(TA_SLOT(tamain_8006c8e0), "width", 200);
  s.add(TA_SLOT(tamain_8006c770), "size");
  s.add(TA_SLOT(tamain_8006c854), "colour");
  s.add(TA_SLOT(tamain_8006f018), "table", 0x80130000);
  s.add(TA_SLOT(tamain_8006c9f0), "draw");
  guest_call(tamain_8002895c);

  using A = std::array<uint32_t, 4>;
  // The fourth argument is compared with itself, so only the first three are really checked here
  // and in the next line.
  EXPECT_EQ(s.first("buffers"), (A{sp + 56, sp + 184, 32, s.first("buffers")[3]}));
  EXPECT_EQ(s.first("prims"), (A{sp + 312, sp + 8504, 8192, s.first("prims")[3]}));
  EXPECT_EQ(s.first("screen_mode")[0], 1u);
  EXPECT_EQ(s.first("background"), (A{1, 0, 0, 0}));
  EXPECT_EQ(s.first("font")[0], 5u);
  EXPECT_EQ(period_at_run, 1u);  // one vertical blank a frame
  EXPECT_EQ(scene_at_run, sp + 16);
  // The scene: logic, exit test and the loading text, nothing else.
  for (uint32_t slot = 0; slot < kSceneSize; slot += 4) {
    uint32_t want = slot == kSceneLogic      ? 0x80028930u
                    : slot == kSceneExitTest ? 0x8002894cu
                    : slot == kSceneDraw     ? 0x800288bcu
                                             : 0u;
    EXPECT_EQ(lw(scene_at_run + slot), want) << slot;
  }
  // Four passes of the runner: the fourth ends at its exit test, so the
  // text is drawn and shown three times.
  EXPECT_EQ(lw(0x8008f8c4), 0u);
  size_t draws = 0;
  for (size_t i = 0; i < s.log.size(); ++i) {
    if (s.log[i] != "draw") continue;
    ++draws;
    EXPECT_EQ(s.args[i], (A{0x80130000, 60, 108, 0x800bd974}));  // (320 - 200) / 2
  }
  EXPECT_EQ(draws, 3u);
  EXPECT_EQ(std::count(g_seq.begin(), g_seq.end(), 'w'), 3);
}

// ---------------------------------------------------------------------------
// The loading text and the licence queries.

class TamainLoadingTextTest : public TamainTest {
 protected:
  void TearDown() override {
    // The mode is a global that outlives the test, so it goes back to 0, the enhanced game, for
    // whatever runs next.
    g_original_game = 0;
    TamainTest::TearDown();
  }
};

// The left edge is (320 - width) / 2 rounded down, not towards zero: width 321 gives -1 rather
// than 0, and 401 gives -81 / 2 = -41.
TEST_F(TamainLoadingTextTest, TheMessageIsCentredInSizeThreeAndAWideOneStartsLeftOfTheScreen) {
  const struct {
    uint32_t width, x;
  } cases[] = {{100, 110}, {320, 0}, {321, 0xFFFFFFFF}, {400, uint32_t(-40)}, {401, uint32_t(-41)}};
  for (uint8_t mode : {0, 1, 2}) {  // enhanced, Preservation+, Preservation
    g_original_game = mode;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << int(mode) << " " << c.width);
      // A new log for each case, so that the order check sees the calls of this case alone.
      SlotLog s;
      s.add(TA_SLOT(tamain_8006c8e0), "width", c.width);
      s.add(TA_SLOT(tamain_8006c770), "size");
      s.add(TA_SLOT(tamain_8006c854), "colour");
      s.add(TA_SLOT(tamain_8006f018), "table", 0x80130010);
      s.add(TA_SLOT(tamain_8006c9f0), "draw");
      // Both are globals that an enhanced-mode case changes; without this reset its stamp would
      // still be there in the preservation cases.
      g_load_vblank = -1, g_load_hold = false;
      // The stamp counts whole frames, so the 99 extra cycles must drop out and leave 1234.
      g_cpu.cycles = 1234 * kFrameCycles + 99;
      guest_call(tamain_800288bc);
      EXPECT_EQ(s.log, (Names{"width", "size", "colour", "table", "draw"}));
      // The enhanced game stamps the frame for the loading screen; neither preservation mode does.
      EXPECT_EQ(g_load_vblank, mode == 0 ? 1234 : -1);
      EXPECT_EQ(g_load_hold, mode == 0);
      using A = std::array<uint32_t, 4>;
      EXPECT_EQ(s.first("width")[0], 3u);
      EXPECT_EQ(s.first("width")[1], 0x800bd974u);
      EXPECT_EQ(s.first("size")[0], 3u);
      EXPECT_EQ(s.first("colour")[0], 0x808080u);
      EXPECT_EQ(s.first("table")[0], 0u);
      EXPECT_EQ(s.first("draw"), (A{0x80130010, c.x, 108, 0x800bd974}));
    }
  }
}

// Each class has a block of eight result bytes. In the mask, bit i is set when byte i is not zero,
// and bit 16 + i when it is exactly 3. So 1, 2, 3, 1, 2, 3, 1, 0 gives 0x7F in the low half and
// bits 2 and 5, 0x24, in the high half; a 9 counts only in the low half.
TEST_F(TamainLoadingTextTest, LicenceQueriesOfTheCurrentClass) {
  constexpr uint32_t kResults = 0x800c77c4;
  const struct {
    uint8_t cls;
    std::vector<uint8_t> results;  // the class's block
    uint32_t tests, masks, all_but_last;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 0x00000000, 0},
      {0, {1, 2, 3, 1, 2, 3, 1, 0}, 8, 0x0024007F, 1},
      {1, {3, 3, 3, 3, 3, 3, 3, 3}, 8, 0x00FF00FF, 1},
      {1, {1, 1, 1, 0, 1, 1, 1, 1}, 8, 0x000000F7, 0},
      {2, {2, 2, 2, 2, 2, 0, 9, 3}, 6, 0x008000DF, 1},  // the last of six open; bytes 6 and 7 still count in the masks
      {2, {2, 2, 2, 2, 0, 0, 0, 0}, 6, 0x0000000F, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.cls) << " " << std::hex << c.masks);
    // Clears the blocks of all three classes, so that results from the case before cannot count in
    // this one.
    for (uint32_t i = 0; i < 24; ++i) sb(kResults + i, 0);
    put_bytes(kResults + 8 * c.cls, c.results.data(), c.results.size());
    sb(kTamainRaceClass, c.cls);
    EXPECT_EQ(guest_call(tamain_8002a358).v0, c.tests);
    // Blocks are eight bytes apart even for the class with six tests, so class 2 starts at
    // kResults + 16.
    EXPECT_EQ(guest_call(tamain_8002a374).v0, kResults + 8 * c.cls);
    EXPECT_EQ(guest_call(tamain_8002a3d0).v0, c.masks);
    // Looks only at the tests before the last: class 2 has six, so its first five bytes decide,
    // and a zero in byte 5 does no harm.
    EXPECT_EQ(guest_call(tamain_8002a43c).v0, c.all_but_last);
    EXPECT_EQ(guest_call(tamain_8002a4a4).v0, tamain_kit::kClassValueOf[c.cls]);
  }
}

TEST_F(TamainLoadingTextTest, AClassOfOneTestOrNoneHasAllButItsLastPassed) {
  for (uint8_t tests : {0, 1}) {
    // This byte is class 0's number of tests. With 0 or 1 there is no test before the last, so the
    // answer is 1 even though every result is zero.
    sb(0x8008fb7c, tests);
    sb(kTamainRaceClass, 0);
    for (uint32_t i = 0; i < 8; ++i) sb(0x800c77c4 + i, 0);
    EXPECT_EQ(guest_call(tamain_8002a43c).v0, 1u) << int(tests);
  }
}

}  // namespace
