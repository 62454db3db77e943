// The frame engine through the real run time: the BIOS, the interrupt
// manager and the handler list counting vertical blanks, the graphics
// library on the GPU with its software renderer (VRAM cleared), a planted
// mode table, and a scene whose draw links one flat quadrilateral into the
// work buffer's ordering table. The tables, buffers and scene are synthetic.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/engine/scene_record.h"
#include "frame_e2e_test.routines.h"
#include "runtime/poll.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "tests/game/common/engine/frame_kit.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

#include <vector>

namespace {

constexpr uint32_t kT0 = 0x80130000, kT1 = 0x80130100, kLength = 8;
constexpr uint32_t kP0 = 0x80170000, kP1 = 0x80172000;
constexpr uint32_t kSceneAt = 0x80120000;
constexpr uint32_t kDrawAt = 0x80006000, kLogicAt = 0x80006010, kExitAt = 0x80006020,
                   kAfterSyncAt = 0x80006030, kBeforeSwapAt = 0x80006040;
constexpr uint16_t kBlue = 0x7C00, kRed = 0x001F;  // VRAM's 15-bit colours
constexpr int kW = 320, kH = 240;                  // both areas; buffer 1's lies below buffer 0's

// The quadrilateral of frame k (from 1), in drawing-area coordinates: it
// moves right by 8 each frame, so each check sees that frame's drawing.
struct Quad {
  int x0, y0, x1, y1;
};
Quad quad_of(int k) { return {40 + 8 * k, 30, 90 + 8 * k, 50}; }

int g_frame = 0;          // frames drawn
int g_exit_after = 0;     // the exit test's non-zero answer comes at this call
int g_exits = 0;
bool g_logic_waits = false;
std::vector<uint32_t> g_totals, g_display_y;
std::vector<uint64_t> g_clock;  // the processor's clock at each exit test and after each frame wait
struct Check {
  int frame;       // whose drawing
  uint32_t area_y; // the drawn buffer's area
  bool background_left, inside_corners, right_edge, bottom_edge, old_place;
};
std::vector<Check> g_checks;

uint32_t work_index() { return lw(kDisplay + kDisplayWorkIndex); }

// Writes the frame's quad at the prim buffer's write pointer and links it
// into entry 3 of the work buffer's table.
void draw(CPU*) {
  Quad q = quad_of(++g_frame);
  uint32_t p = lw(kPrims + kPrimWrite);
  uint32_t entry = lw(kTableSet + 4 + 4 * work_index()) + 12;
  const uint32_t words[] = {0x05000000 | (lw(entry) & 0xFFFFFF), 0x280000FF,
                            uint32_t(q.y0 << 16 | q.x0), uint32_t(q.y0 << 16 | q.x1),
                            uint32_t(q.y1 << 16 | q.x0), uint32_t(q.y1 << 16 | q.x1)};
  put_bytes(p, words, sizeof words);
  sw(entry, (lw(entry) & 0xFF000000) | (p & 0xFFFFFF));
  sw(kPrims + kPrimWrite, p + sizeof words);
}

// Right after the frame wait.
void before_swap(CPU* cpu) { g_clock.push_back(cpu->cycles); }

// The frame's work lasting past a vertical blank.
void logic(CPU* cpu) {
  if (g_logic_waits) ta_call(cpu, tamain_8008a970, kCallRa, 0);
}

void exit_test(CPU* cpu) {
  g_totals.push_back(lw(kLoopState + kLoopVblankTotal));
  g_display_y.push_back(uint32_t(g_last_display.y));
  g_clock.push_back(cpu->cycles);
  ret(cpu, ++g_exits >= g_exit_after ? 1 : 0);
}

uint16_t pixel(uint32_t area_y, int x, int y) {
  return g_renderer->vram()[(area_y + uint32_t(y)) * kVramW + uint32_t(x)] & 0x7FFF;
}

// After the drawing sync the previous frame's drawing is done in the drawn
// buffer's area.
void after_sync(CPU*) {
  if (g_frame < 2) return;
  int k = g_frame - 1;
  Quad q = quad_of(k);
  uint32_t area_y = uint32_t(lh(kDisplay + kDisplayAreas + kDisplayAreaSize *
                                             lw(kDisplay + kDisplayDrawnIndex) + 2));
  g_checks.push_back({k, area_y,
                      pixel(area_y, 0, 0) == kBlue && pixel(area_y, kW - 1, kH - 1) == kBlue,
                      pixel(area_y, q.x0, q.y0) == kRed && pixel(area_y, q.x1 - 1, q.y1 - 1) == kRed,
                      pixel(area_y, q.x1, q.y0) == kBlue, pixel(area_y, q.x0, q.y1) == kBlue,
                      // where this buffer's quad was two frames ago: the background again
                      pixel(area_y, q.x0 - 16, q.y0) == kBlue});
}

class FrameEndToEndTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    g_frame = g_exits = 0;
    g_logic_waits = false;
    g_totals.clear();
    g_display_y.clear();
    g_clock.clear();
    g_checks.clear();
    plant(kDrawAt, draw);
    plant(kLogicAt, logic);
    plant(kExitAt, exit_test);
    plant(kAfterSyncAt, after_sync);
    plant(kBeforeSwapAt, before_swap);
    plant_cells(false);
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    reset_library();  // starts the manager
    ASSERT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);
    // Mode-table entry 0: 320 x 240, buffer 1 at y 240.
    const uint16_t entry[] = {0, kW, kH, 0, kH};
    put_bytes(kModeTable, entry, sizeof entry);
    guest_call(tamain_8006f058, {kT0, kT1, kLength});
    guest_call(tamain_8006f080, {kP0, kP1, 0x1000});
    guest_call(tamain_8006ed7c, {0});
    guest_call(tamain_8006f0b0, {1, 0, 0, 255});  // after the mode, which clears it
    guest_call(tamain_8006ef94, {0});
    for (uint32_t i = 0; i < kSceneSize; i += 4) sw(kSceneAt + i, 0);
    sw(kSceneAt + kSceneLogic, kLogicAt);
    sw(kSceneAt + kSceneExitTest, kExitAt);
    sw(kSceneAt + kSceneDraw, kDrawAt);
    sw(kSceneAt + kSceneAfterSync, kAfterSyncAt);
    sw(kSceneAt + kSceneBeforeSwap, kBeforeSwapAt);
  }
  void TearDown() override {
    g_poll_bulk = true;
    GpuLibTest::TearDown();
  }

  // What a run leaves that the frame wait's passes decide: the clock and
  // the counts at every exit test, the shown buffers, the drawings, the
  // clock at the end.
  struct Run {
    std::vector<uint64_t> clock;
    std::vector<uint32_t> totals, display_y;
    size_t checks_passed;
    uint64_t end;
  };
  Run run(int frames) {
    g_exit_after = frames;
    const uint64_t start = g_cpu.cycles;
    guest_call(tamain_8006f154, {kSceneAt});
    Run r{g_clock, g_totals, g_display_y, 0, g_cpu.cycles - start};
    for (uint64_t& c : r.clock) c -= start;
    for (const Check& c : g_checks)
      r.checks_passed +=
          c.background_left && c.inside_corners && c.right_edge && c.bottom_edge && c.old_place;
    return r;
  }
};

TEST_F(FrameEndToEndTest, EachFrameIsDrawnIntoTheDrawnBufferWhileTheOtherIsShown) {
  g_logic_waits = true;  // a blank passes in every frame, so each swap is seen
  g_exit_after = 6;
  EXPECT_EQ(guest_call(tamain_8006f154, {kSceneAt}).v0, 1u);
  ASSERT_EQ(g_checks.size(), 4u);
  for (const Check& c : g_checks) {
    // Frame 1 is drawn into buffer 0 (y 0), frame 2 into buffer 1 (y 240), ...
    EXPECT_EQ(c.area_y, c.frame % 2 == 1 ? 0u : uint32_t(kH)) << c.frame;
    EXPECT_TRUE(c.background_left) << c.frame;
    EXPECT_TRUE(c.inside_corners) << c.frame;
    EXPECT_TRUE(c.right_edge) << c.frame;
    EXPECT_TRUE(c.bottom_edge) << c.frame;
    EXPECT_TRUE(c.old_place) << c.frame;
  }
  // The display shows the work buffer: 0 at the start, then each swap's.
  ASSERT_EQ(g_display_y.size(), 6u);
  for (size_t k = 0; k < g_display_y.size(); ++k)
    EXPECT_EQ(g_display_y[k], k % 2 == 0 ? 0u : uint32_t(kH)) << k;
  EXPECT_EQ(lw(kDisplay + kDisplayOn), 1u);
  EXPECT_EQ(lw(0x800b1a64), 0u);  // the handler is out of the list
}

TEST_F(FrameEndToEndTest, WithAPeriodOfOneTheBlankCountMatchesTheFrameEverySecondFrame) {
  g_exit_after = 61;
  guest_call(tamain_8006f154, {kSceneAt});
  ASSERT_EQ(g_totals.size(), 61u);
  // The start's wait counts one; the swap waits each time buffer 0 becomes
  // the work buffer, so odd frames begin on their own blank.
  EXPECT_EQ(g_totals[0], 1u);
  EXPECT_EQ(g_totals[60], 61u);
  for (size_t k = 0; k < 61; k += 2) EXPECT_EQ(g_totals[k], k + 1) << k;
  for (size_t k = 1; k < 61; k += 2) EXPECT_EQ(g_totals[k], k) << k;
}

// The frame wait takes the passes before the next blank at once: the same
// clock, counts and pictures as polling it pass by pass, with the frame's
// work ending before its blank and lasting past it.
TEST_F(FrameEndToEndTest, TheFrameWaitsPassesInBulkLeaveTheClockAsOneByOne) {
  for (bool waits : {false, true}) {
    g_logic_waits = waits;
    g_poll_bulk = false;
    const Run one_by_one = run(7);
    TearDown();
    SetUp();
    g_logic_waits = waits;
    const Run bulk = run(7);
    ASSERT_EQ(bulk.clock.size(), 13u);
    EXPECT_EQ(bulk.clock, one_by_one.clock) << waits;
    EXPECT_EQ(bulk.totals, one_by_one.totals) << waits;
    EXPECT_EQ(bulk.display_y, one_by_one.display_y) << waits;
    EXPECT_EQ(bulk.end, one_by_one.end) << waits;
    EXPECT_EQ(bulk.checks_passed, 5u) << waits;
    TearDown();
    SetUp();
  }
}

}  // namespace
