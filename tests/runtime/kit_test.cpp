// The test kit itself: the two resets, planted routines and stand-ins.
#include "runtime/memcard.h"
#include "runtime/renderer.h"
#include "testmod/routines.h"
#include "tests/kit/guest_kit.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The cycle at which each interrupt was taken, in order. It is global because the plain function
// used as the hook has no fixture to reach.
std::vector<uint64_t> g_irq_taken;

// Stands in for the guest's interrupt entry. The write of 0 clears every pending bit; left set,
// the same request would still be waiting after the return.
bool record_irq(CPU*) {
  g_irq_taken.push_back(g_cpu.cycles);
  irq_write(0, 0);  // acknowledged
  return true;
}

// Runs the clock cycle by cycle over [from, to], taking what falls due.
void run_cycles(uint64_t from, uint64_t to) {
  // Stepping by single cycles makes the recorded time exact: an event due at 1000 is handled with
  // the clock at 1000, not at the end of a larger jump. Both ends are included.
  for (uint64_t c = from; c <= to; ++c) {
    g_cpu.cycles = c;
    if (g_cpu.cycles >= g_cpu.deadline) rt_event(&g_cpu);
  }
}

// Derives from the plain gtest class, not GuestTest, so that each test chooses its own kind of
// reset and can look at the state right after it.
class ResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_entry_ = g_irq_entry;
    g_irq_entry = record_irq;
    g_irq_taken.clear();
  }
  void TearDown() override { g_irq_entry = saved_entry_; }
  IrqEntry saved_entry_ = nullptr;
};

TEST_F(ResetTest, AsMainTakesTheFirstVerticalBlankOneFrameIn) {
  guest_reset(KitReset::kAsMain);
  // Bit 0 enables interrupts and bit 10 unmasks the line of the interrupt controller.
  EXPECT_EQ(g_cpu.sr, 0x401u);
  EXPECT_EQ(g_events[EV_VBLANK], 565976u);
  irq_write(1, 1u << IRQ_VBLANK);
  // Stops one cycle short of the blank; the next call runs just the cycle on which it is due.
  run_cycles(565900, 565975);
  EXPECT_TRUE(g_irq_taken.empty());
  run_cycles(565976, 565976);
  EXPECT_EQ(g_irq_taken, (std::vector<uint64_t>{565976}));
  EXPECT_EQ(g_events[EV_VBLANK], 2u * 565976);  // and every frame after
}

TEST_F(ResetTest, BareResetSchedulesNothingAndTakesNoInterrupt) {
  // The full reset comes first so that the bare one has a scheduled blank and enabled interrupts
  // to undo.
  guest_reset(KitReset::kAsMain);
  guest_reset();
  EXPECT_EQ(g_cpu.sr, 0u);
  EXPECT_EQ(g_events[EV_VBLANK], kIdle);
  irq_write(1, 1u << IRQ_VBLANK);
  // Scheduled by hand and unmasked, so the status register is all that holds the interrupt back.
  sched_at(EV_VBLANK, 1000);
  run_cycles(990, 1010);
  EXPECT_TRUE(i_stat & (1u << IRQ_VBLANK));  // raised, but interrupts are off
  EXPECT_TRUE(g_irq_taken.empty());
}

TEST_F(ResetTest, AsMainWritesTheBiosTablesAndABlankCard) {
  guest_reset();
  EXPECT_EQ(lw(0x800000A0), 0u);
  guest_reset(KitReset::kAsMain);
  EXPECT_EQ(lw(0x800000A0), 0x03E00008u);  // jr ra at each BIOS vector
  EXPECT_EQ(lw(0x800000B0), 0x03E00008u);
  const uint8_t save[] = {1, 2, 3};
  ASSERT_TRUE(mc_host_write(kTaSaveName, save, sizeof save));
  std::vector<uint8_t> back;
  ASSERT_TRUE(mc_host_read(kTaSaveName, back));
  guest_reset(KitReset::kAsMain);  // the next test's card knows nothing of it
  EXPECT_FALSE(mc_host_read(kTaSaveName, back));
}

TEST_F(ResetTest, VideoMemoryStartsZero) {
  guest_reset();
  ASSERT_NE(g_renderer, nullptr);
  // The block ends at x = 960 + 64 = 1024 and y = 480 + 32 = 512, the far corner of video memory,
  // while the fill marks the near one. A reset that cleared only part of the memory would leave
  // one of them.
  std::vector<uint16_t> px(64 * 32, 0x7FFF);
  g_renderer->vram_write(960, 480, 64, 32, px.data(), true, false);
  g_renderer->fill(0, 0, 16, 1, 0x0000FF);
  g_last_display = {0, 0, 320, 240, 0, 1, 0};
  guest_reset(KitReset::kAsMain);
  const uint16_t* vram = g_renderer->vram();
  size_t set = 0;
  // Counting the pixels that are not zero gives one failure with a total instead of one for each
  // pixel.
  for (size_t i = 0; i < size_t(kVramW) * kVramH; ++i) set += vram[i] != 0;
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(g_last_display.w, 0);
  EXPECT_EQ(g_last_display.enabled, 0);
}

TEST_F(ResetTest, ARendererOfTheTestsOwnStaysInPlace) {
  guest_reset();
  Renderer* kit = g_renderer;
  std::unique_ptr<Renderer> own(make_soft_renderer());
  g_renderer = own.get();
  guest_reset();
  EXPECT_EQ(g_renderer, own.get());
  // The kit's renderer must be back before own is destroyed at the end of the scope, or g_renderer
  // would point at a deleted object.
  g_renderer = kit;
}

const uint8_t kSig[16] = {'K', 'I', 'T', 'T', 'E', 'S', 'T', 0, 1, 2, 3, 4, 5, 6, 7, 8};

// testexe resident as a test module, after the kit's planted routines.
class PlantTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    saved_count_ = g_module_count;
    // Appended behind the modules already there, so restoring the old count in TearDown is enough
    // to drop it.
    g_modules[g_module_count++] = {"testexe", 0x80010000, 0x80020000, 0x80011000,
                                   kSig,      16,         testexe_funcs, testexe_func_count};
    // The same 16 bytes the entry names, at RAM offset 0x11000, which is guest address 0x80011000.
    // They are written after the base SetUp, whose reset comes first.
    std::memcpy(g_ram + 0x11000, kSig, 16);
  }
  void TearDown() override { g_module_count = saved_count_; }
  int saved_count_ = 0;
};

void answer_seven(CPU* cpu) { cpu->v0() = 7; }
void answer_nine(CPU* cpu) { cpu->v0() = 9; }

TEST_F(PlantTest, CallbackReachedThroughRtCallSeesEveryArgument) {
  constexpr uint32_t kCallback = 0x80123450;
  StandIn callback(kCallback, [](CPU* cpu) { cpu->v0() = arg<0>(cpu) + arg<4>(cpu) + arg<5>(cpu); });
  // The callback answers 1 + 50 + 60 = 111 and the routine returns one more, 112.
  EXPECT_EQ(guest_call(testexe_80010900, {kCallback, 1, 2, 3}).v0, 1u + 50 + 60 + 1);
  ASSERT_EQ(callback.calls().size(), 1u);
  const StandIn::Call& c = callback.calls()[0];
  EXPECT_EQ(c[0], 1u);
  EXPECT_EQ(c[1], 2u);
  EXPECT_EQ(c[2], 3u);
  EXPECT_EQ(c[3], 40u);
  EXPECT_EQ(c[4], 50u);  // the fifth argument, from the caller's stack
  EXPECT_EQ(c[5], 60u);
  // The stack pointer is seen as it stood during the call, 32 bytes down for the routine's own
  // frame. The fifth and sixth arguments are read relative to it.
  EXPECT_EQ(c.sp, kKitSp - 32);
  EXPECT_EQ(c.ra, 0x80010930u);
}

TEST_F(PlantTest, EverySegmentReachesThePlantAndTheResetClearsIt) {
  // 0xA0123400, 0x00123400 and 0x80123400 differ only in their segment bits and name the same RAM,
  // so one plant must answer for them all.
  plant(0xA0123400, answer_seven);  // planted by its uncached form
  EXPECT_EQ(guest_call_at(0x00123400).v0, 7u);
  EXPECT_EQ(guest_call_at(0x80123400).v0, 7u);
  plant(0x80123400, answer_nine);  // again: replaced
  EXPECT_EQ(guest_call_at(0x80123400).v0, 9u);
  // A plant comes before a test module's routine at the same address.
  plant(0x80010000, answer_seven);
  EXPECT_EQ(guest_call_at(0x80010000, {1, 2}).v0, 7u);
  unplant(0x80010000);
  // With the plant gone the module's own routine answers again, 1 + 2 = 3.
  EXPECT_EQ(guest_call_at(0x80010000, {1, 2}).v0, 3u);
  guest_reset();
  EXPECT_EQ(dispatch_lookup(0x80123400, nullptr), nullptr);
}

TEST_F(PlantTest, AStandInGivesBackWhatWasPlantedBeforeIt) {
  plant(0x80123400, answer_seven);
  {
    StandIn over(0x80123400, 5);
    EXPECT_EQ(guest_call_at(0x80123400).v0, 5u);
  }
  EXPECT_EQ(guest_call_at(0x80123400).v0, 7u);
  {
    StandIn fresh(0x80123500, 5);
  }
  EXPECT_EQ(dispatch_lookup(0x80123500, nullptr), nullptr);
}

TEST_F(PlantTest, SlotStandInAnswersItsResultThenActs) {
  {
    // The action leaves v0 alone, so the fixed result 5 reaches the caller, which doubles it to
    // 10.
    StandIn adder(TA_SLOT(testexe_80010000), 5, [](CPU* cpu) { sw(0x80100000, cpu->a0()); });
    EXPECT_EQ(guest_call(testexe_80010100, {20}).v0, 10u);  // the result kept, doubled
    EXPECT_EQ(lw(0x80100000), 20u);
  }
  {
    StandIn adder(TA_SLOT(testexe_80010000), [](CPU* cpu) { cpu->v0() = cpu->a0() * 3; });
    // Here the action sets the result itself: 20 * 3 = 60, doubled to 120. The real routine adds
    // the second argument, 1, which gives (20 + 1) * 2 = 42 below.
    EXPECT_EQ(guest_call(testexe_80010100, {20}).v0, 120u);
    ASSERT_EQ(adder.calls().size(), 1u);
    EXPECT_EQ(adder.calls()[0][1], 1u);
  }
  EXPECT_EQ(guest_call(testexe_80010100, {20}).v0, 42u);  // the slot given back
}

}  // namespace
