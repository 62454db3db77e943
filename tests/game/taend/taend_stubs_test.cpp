// taend's BIOS stubs and critical sections on the run time's
// BIOS: each stub names its service, and the services answer as the BIOS's do.
#include "runtime/bios.h"
#include "runtime/sched.h"
#include "taend_stubs_test.routines.h"
#include "tests/game/taend/taend_kit.h"

namespace {

using TaendStubs = TaendLibTest;

TEST_F(TaendStubs, EachStubLoadsItsVectorAndFunctionNumber) {
  const struct {
    NativeFn fn;
    uint32_t vector, number;
  } cases[] = {
      {taend_800237c8, 0xB0, 0x08}, {taend_800237d8, 0xB0, 0x0C}, {taend_800237e8, 0xB0, 0x0D},
      {taend_800237f8, 0xB0, 0x09}, {taend_80023808, 0xC0, 0x03}, {taend_80023818, 0xC0, 0x02},
      {taend_80023828, 0xC0, 0x0A}, {taend_80023838, 0xA0, 0x49}, {taend_80023848, 0xB0, 0x07},
      {taend_80023858, 0xB0, 0x0B}, {taend_80023868, 0xA0, 0x44}, {taend_80023878, 0xB0, 0x19},
      {taend_80023890, 0xA0, 0x72}, {taend_800238b8, 0xB0, 0x5B}, {taend_800238c8, 0xB0, 0x18},
      {taend_800238d8, 0xA0, 0x3F}, {taend_800238e8, 0xA0, 0x18}, {taend_800238f8, 0xA0, 0x28},
      {taend_80023910, 0xB0, 0x3F}, {taend_80023928, 0xA0, 0x13},
  };
  for (const auto& c : cases) {
    put_str(0x80180000, "text");
    g_cpu.r[R_T1] = g_cpu.r[R_T2] = 0x12345678;
    guest_call(c.fn, {0x80180000, 16, 4});
    EXPECT_EQ(g_cpu.r[R_T1], c.number) << std::hex << c.vector << ":" << c.number;
    EXPECT_EQ(g_cpu.r[R_T2], c.vector) << std::hex << c.vector << ":" << c.number;
  }
}

TEST_F(TaendStubs, TheCacheFlushAndTheVerticalBlankAcknowledgeSettingAnswerAsThePartSays) {
  EXPECT_EQ(guest_call(taend_80023868).v0, 0u);
  ASSERT_TRUE(g_bios.clear_pad);
  EXPECT_EQ(guest_call(taend_800238b8, {0}).v0, 1u);
  EXPECT_FALSE(g_bios.clear_pad);  // the vertical blank is left to the game
  EXPECT_EQ(guest_call(taend_800238b8, {1}).v0, 1u);
  EXPECT_TRUE(g_bios.clear_pad);
}

TEST_F(TaendStubs, EnteringTwiceReturnsZeroAndOneLeaveEndsBoth) {
  g_cpu.sr = 0x405;
  EXPECT_EQ(guest_call(taend_800237a8).v0, 1u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);
  EXPECT_EQ(guest_call(taend_800237a8).v0, 0u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);
  guest_call(taend_800237b8);
  EXPECT_EQ(g_cpu.sr, 0x405u);
}

TEST_F(TaendStubs, TheThirtyThirdOpenEventGivesMinusOne) {
  std::vector<uint32_t> handles;
  for (uint32_t i = 0; i < 32; ++i) {
    handles.push_back(guest_call(taend_800162a4, {0xF0000003, 0x20 + i, 0x2000, 0}).v0);
    ASSERT_NE(handles.back(), 0xFFFFFFFFu) << i;
  }
  g_cpu.sr = 0x401;
  EXPECT_EQ(guest_call(taend_800162a4, {0xF0000003, 0x100, 0x2000, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);  // the opener left the critical section it entered
  // Closing one frees its slot for the next open.
  guest_call(taend_80016374, {handles[7]});
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);
  EXPECT_EQ(guest_call(taend_800162a4, {0xF0000003, 0x300, 0x2000, 0}).v0, handles[7]);
}

TEST_F(TaendStubs, AnOpenedEventIsEnabledAndTheCloseDisablesAndClosesIt) {
  uint32_t handle = guest_call(taend_800162a4, {0xF0000003, 0x40, 0x2000, 0}).v0;
  ASSERT_NE(handle, 0xFFFFFFFFu);
  const BiosEvent& e = g_bios.events[handle & 31];
  EXPECT_EQ(e.status, uint32_t(EVS_ENABLED));
  guest_call(taend_80023848, {0xF0000003, 0x40});  // delivered: marked ready
  EXPECT_EQ(guest_call(taend_80023858, {handle}).v0, 1u);
  guest_call(taend_80016374, {handle});
  EXPECT_EQ(e.status, uint32_t(EVS_CLOSED));
}

// The routine the register buffer resumes at: what it finds, then the end
// of the interrupt, as a custom exit's code ends it.
uint32_t g_resumed_v0, g_resumed_sp, g_resumed_s3, g_resumes;
constexpr uint32_t kResumeAt = 0x80002100;
void resumed(CPU* cpu) {
  ++g_resumes;
  g_resumed_v0 = cpu->v0();
  g_resumed_sp = cpu->sp();
  g_resumed_s3 = cpu->s(3);
  irq_write(0, ~1u);  // the vertical blank acknowledged
  taend_800238a8(cpu);
}

TEST_F(TaendStubs, AResumptionFromTheSavedBufferArrivesAfterTheCallWithV0One) {
  constexpr uint32_t kBuffer = 0x80103000;
  plant(kResumeAt, resumed);
  g_resumes = 0;
  // The save: its caller's return address and registers, v0 = 0.
  g_cpu.ra() = kResumeAt;
  g_cpu.sp() = 0x80104000;
  g_cpu.s(3) = 0x33333333;
  g_cpu.a0() = kBuffer;
  taend_80023928(&g_cpu);
  EXPECT_EQ(g_cpu.v0(), 0u);
  EXPECT_EQ(lw(kBuffer), kResumeAt);
  EXPECT_EQ(lw(kBuffer + 4), 0x80104000u);
  EXPECT_EQ(g_resumes, 0u);

  // The custom exit set to it, the vertical blank left to the game (B0 5Bh
  // and C0 0Ah with 0) and enabled, interrupts on: the next blank resumes there.
  guest_call(taend_80023878, {kBuffer});
  guest_call(taend_800238b8, {0});
  guest_call(taend_80023828, {3, 0});
  g_cpu.sr = 0x401;
  irq_write(1, 1);
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  g_cpu.s(3) = 0;
  run_vblanks(1);
  EXPECT_EQ(g_resumes, 1u);
  EXPECT_EQ(g_resumed_v0, 1u);
  EXPECT_EQ(g_resumed_sp, 0x80104000u);
  EXPECT_EQ(g_resumed_s3, 0x33333333u);
  EXPECT_EQ(irq_read(0), 0u);
}

}  // namespace
