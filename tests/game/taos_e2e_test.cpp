// taos's library start-up through the real run time, on a synthetic taos
// data image (plausible, not the disc's: register cells naming the console's
// registers, a manager table and a graphics driver table of taos's own
// routines): main's steps that start the interrupt manager, reset the
// graphics library, start the GTE and start the system module, then frames
// paced by the frame wait with a handler in the system module's list.
#include "taos_e2e_test.routines.h"
#include "runtime/bios.h"
#include "runtime/gte.h"
#include "runtime/sched.h"
#include "tests/game/taos_kit.h"

namespace {

using TaosStartTest = TaosMainTest;

TEST_F(TaosStartTest, MainsLibraryStepsThenEachWaitReturnsOnceABlankWithTheListRun) {
  ASSERT_EQ(g_cpu.sr & 0x401, 0x401u);
  EXPECT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);  // interrupt manager start
  EXPECT_EQ(guest_call(taos_800462c8, {3}).v0, lbu(kTaosGpuState));  // graphics reset, mode 3
  EXPECT_EQ(lbu(kTaosGpuState + 1), 1u);
  EXPECT_EQ(lh(kTaosGpuState + 4), 1024);
  guest_call(taos_80049c30);                              // GTE start
  EXPECT_EQ(gte_cfc2(&g_cpu, 26), 1000u);
  EXPECT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);       // system module start
  EXPECT_EQ(lw(kTaosVblankSlots + 16), 0x8003aa84u);      // its walker in slot 4
  EXPECT_EQ(guest_call(taos_8003a714, {1}).v0, 0xFFFFFFFFu);

  const uint32_t rec = 0x80075780;  // where main keeps its sound tick's record
  sw(rec + 8, kTaosCbA);
  sw(rec + 12, 0xFFFFFFFF);
  guest_call(taos_8003a91c, {rec});

  const uint32_t count = lw(kTaosVblankCount), frames = lw(kTaosFrames), frames2 = lw(kTaosFrames2);
  for (int i = 0; i < 120; ++i) {
    uint32_t before = lw(kTaosVblankCount);
    guest_call(taos_8004a458, {0});
    ASSERT_EQ(lw(kTaosVblankCount) - before, 1u) << "wait " << i;
    ASSERT_EQ(lw(kTaosEndVblank), lw(kTaosVblankCount));
  }
  EXPECT_EQ(lw(kTaosVblankCount) - count, 120u);
  EXPECT_EQ(lw(kTaosFrames) - frames, 120u);
  EXPECT_EQ(lw(kTaosFrames2) - frames2, 120u);
  EXPECT_EQ(g_taos_trace, std::string(120, 'A'));
  EXPECT_EQ(lw(0x800756cc), 0u);  // nothing left unserved
}

}  // namespace
