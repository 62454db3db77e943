// The interrupt layer through the real run time: vertical blanks delivered
// by the scheduler, the BIOS's interrupt entry taking the custom exit into
// the manager, the vertical-blank module and the handler list's walker, and
// the wait polling through it all. The register cells name the console's
// registers; the manager table is synthetic.
#include "intr_e2e_test.routines.h"
#include "runtime/bios.h"
#include "runtime/sched.h"
#include "tests/game/common/sdk/intr/intr_kit.h"

#include <array>

namespace {

constexpr uint32_t kFrames = 0x800c0ab8, kFrames2 = 0x800c0abc;
constexpr uint32_t kRecA = 0x80110000, kRecB = 0x80110010;

uint32_t count_of(const std::string& text, const std::string& what) {
  uint32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class EndToEndTest : public IntrTest {
 protected:
  void SetUp() override {
    IntrTest::SetUp();
    plant_cells(false);
    g_cpu.sr = 0x401;  // as the program starts, with the first blank a frame ahead
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    start_manager();
    StandIn reset(TA_SLOT(tamain_800867e0));
    ASSERT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);
    sw(kRecA + 8, kCbA);
    sw(kRecA + 12, 0);
    sw(kRecB + 8, kCbB);
    sw(kRecB + 12, 0xFFFFFFFF);
    guest_call(tamain_8007a5e8, {kRecB});
    guest_call(tamain_8007a5e8, {kRecA});
  }
};

TEST_F(EndToEndTest, EachBlankRunsTheWalkerThroughTheManagerAndTheInterruptedRegistersSurvive) {
  ASSERT_EQ(g_cpu.sr & 0x401, 0x401u);
  for (uint32_t k = 0; k < 120; ++k) {
    std::array<uint32_t, 32> regs;
    for (int i = 1; i < 32; ++i) g_cpu.r[i] = regs[i] = 0x01000000u * uint32_t(i) + k;
    g_cpu.hi = 0x5EED0000 + k;
    g_cpu.lo = 0xC0DE0000 + k;
    run_vblanks(1);
    for (int i = 1; i < 32; ++i) ASSERT_EQ(g_cpu.r[i], regs[i]) << "r" << i << " at blank " << k;
    ASSERT_EQ(g_cpu.hi, 0x5EED0000 + k);
    ASSERT_EQ(g_cpu.lo, 0xC0DE0000 + k);
    ASSERT_EQ(g_cpu.in_irq, 0u);
  }
  EXPECT_EQ(lw(kVblankCount), 120u);
  EXPECT_EQ(lw(kFrames), 120u);
  EXPECT_EQ(lw(kFrames2), 120u);
  EXPECT_EQ(g_trace.size(), 240u);
  EXPECT_EQ(g_trace.substr(0, 4), "ABAB");
  EXPECT_EQ(lw(kUnhandled), 0u);
  EXPECT_EQ(irq_read(0) & 1, 0u);
}

TEST_F(EndToEndTest, SixHundredModeZeroWaitsTakeSixHundredFramesWithoutATimeOut) {
  std::string log_before = read_file("tarecomp.log");
  uint32_t count = lw(kVblankCount);
  uint64_t frame = frame_number(g_cpu.cycles);
  for (int i = 0; i < 600; ++i) guest_call(tamain_8008a970, {0});
  EXPECT_EQ(lw(kVblankCount) - count, 600u);
  EXPECT_EQ(frame_number(g_cpu.cycles) - frame, 600u);
  EXPECT_EQ(lw(kFrames), 600u);
  EXPECT_EQ(lw(kEndVblank), lw(kVblankCount));
  EXPECT_EQ(count_of(read_file("tarecomp.log"), "vsync timeout"), count_of(log_before, "vsync timeout"));
}

}  // namespace
