#include "runtime/exec.h"
#include "tests/kit/guest_kit.h"

#include <csetjmp>

#include <string>
#include <vector>

namespace {

// Records which slots ran, and in which order, in place of the devices.
std::vector<int> g_ran;
std::vector<uint64_t> g_due;
int g_irq_entries;
EventHandler g_saved[EV_COUNT];
IrqEntry g_saved_irq;

template <int Id>
void record(uint64_t due) {
  g_ran.push_back(Id);
  g_due.push_back(due);
}

// Slot 2's stand-in raises the CD-ROM interrupt, as the real response does.
void raise_cdrom(uint64_t due) {
  record<EV_CDROM_RESPONSE>(due);
  irq_raise(IRQ_CDROM);
}

bool count_irq(CPU*) {
  ++g_irq_entries;
  return true;
}

class SchedTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (int i = 0; i < EV_COUNT; ++i) g_saved[i] = g_event_handlers[i];
    g_saved_irq = g_irq_entry;
    g_event_handlers[EV_CDROM_RESPONSE] = record<EV_CDROM_RESPONSE>;
    g_event_handlers[EV_CDROM_SECTOR] = record<EV_CDROM_SECTOR>;
    g_event_handlers[EV_SIO] = record<EV_SIO>;
    g_irq_entry = count_irq;
    g_ran.clear();
    g_due.clear();
    g_irq_entries = 0;
  }
  void TearDown() override {
    for (int i = 0; i < EV_COUNT; ++i) g_event_handlers[i] = g_saved[i];
    g_irq_entry = g_saved_irq;
  }
};

TEST_F(SchedTest, DeadlineFollowsTheEarliestSlot) {
  EXPECT_EQ(g_cpu.deadline, kIdle);
  sched_at(EV_SIO, 5000);
  sched_at(EV_CDROM_SECTOR, 3000);
  EXPECT_EQ(g_cpu.deadline, 3000u);
  sched_cancel(EV_CDROM_SECTOR);
  EXPECT_EQ(g_cpu.deadline, 5000u);
  g_cpu.cycles = 100;
  sched_in(EV_CDROM_RESPONSE, 50);
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], 150u);
  EXPECT_EQ(g_cpu.deadline, 150u);
}

TEST_F(SchedTest, DueEventsRunEarliestFirstThenBySlotNumber) {
  g_event_handlers[EV_VBLANK] = record<EV_VBLANK>;
  sched_at(EV_SIO, 1000);
  sched_at(EV_CDROM_RESPONSE, 1000);
  sched_at(EV_VBLANK, 1000);
  sched_at(EV_CDROM_SECTOR, 400);
  sched_at(EV_TIMERS, 5000);  // not due
  g_event_handlers[EV_TIMERS] = record<EV_TIMERS>;
  g_cpu.cycles = 1200;
  rt_event(&g_cpu);
  EXPECT_EQ(g_ran, (std::vector<int>{EV_CDROM_SECTOR, EV_VBLANK, EV_CDROM_RESPONSE, EV_SIO}));
  EXPECT_EQ(g_due, (std::vector<uint64_t>{400, 1000, 1000, 1000}));
  EXPECT_EQ(g_cpu.deadline, 5000u);
}

TEST_F(SchedTest, NewEnabledInterruptStopsTheRunEarly) {
  g_event_handlers[EV_CDROM_RESPONSE] = raise_cdrom;
  sched_at(EV_CDROM_RESPONSE, 100);
  sched_at(EV_CDROM_SECTOR, 100);
  g_cpu.cycles = 200;

  // Not enabled: no stop.
  rt_event(&g_cpu);
  EXPECT_EQ(g_ran, (std::vector<int>{EV_CDROM_RESPONSE, EV_CDROM_SECTOR}));

  // Enabled, but already pending before the event: no stop either.
  g_ran.clear();
  irq_write(1, 1u << IRQ_CDROM);
  sched_at(EV_CDROM_RESPONSE, 150);
  sched_at(EV_CDROM_SECTOR, 150);
  rt_event(&g_cpu);
  EXPECT_EQ(g_ran.size(), 2u);

  // Enabled and new: the run stops, the rest waits for the next deadline check.
  g_ran.clear();
  irq_write(0, 0);
  sched_at(EV_CDROM_RESPONSE, 160);
  sched_at(EV_CDROM_SECTOR, 160);
  rt_event(&g_cpu);
  EXPECT_EQ(g_ran, (std::vector<int>{EV_CDROM_RESPONSE}));
  EXPECT_EQ(g_cpu.deadline, 160u);
  rt_event(&g_cpu);
  EXPECT_EQ(g_ran, (std::vector<int>{EV_CDROM_RESPONSE, EV_CDROM_SECTOR}));
}

TEST_F(SchedTest, LateVerticalBlankCatchesUpBackToBack) {
  sched_at(EV_VBLANK, kFrameCycles);
  g_cpu.cycles = kFrameCycles * 4 + 10;  // four frames are due
  rt_event(&g_cpu);
  EXPECT_EQ(g_events[EV_VBLANK], kFrameCycles * 5);
  EXPECT_EQ(g_cpu.deadline, kFrameCycles * 5);
  EXPECT_TRUE(i_stat & 1);

  // With the vertical blank enabled each one is delivered before the next runs.
  irq_write(0, 0);
  irq_write(1, 1);
  g_cpu.cycles = kFrameCycles * 7 + 10;
  rt_event(&g_cpu);
  EXPECT_EQ(g_events[EV_VBLANK], kFrameCycles * 6);
  EXPECT_LE(g_cpu.deadline, g_cpu.cycles);  // the next one is due at once
}

TEST_F(SchedTest, InterruptEntryNeedsStatusBitsAndNoInterruptRunning) {
  irq_write(1, 1u << IRQ_GPU);
  irq_raise(IRQ_GPU);
  g_cpu.sr = 0x400;  // interrupts off
  rt_event(&g_cpu);
  EXPECT_EQ(g_irq_entries, 0);
  g_cpu.sr = 0x401;
  g_cpu.in_irq = 1;
  sched_at(EV_SIO, 0);
  rt_event(&g_cpu);
  EXPECT_EQ(g_ran, (std::vector<int>{EV_SIO}));  // events still run
  EXPECT_EQ(g_irq_entries, 0);
  g_cpu.in_irq = 0;
  rt_event(&g_cpu);
  EXPECT_EQ(g_irq_entries, 1);
  cpu_check_irq(&g_cpu);
  EXPECT_EQ(g_irq_entries, 2);
}

TEST_F(SchedTest, FrozenEventsRunNothing) {
  events_freeze(&g_cpu);
  EXPECT_EQ(g_cpu.deadline, kIdle);
  sched_in(EV_SIO, 10);
  EXPECT_EQ(g_cpu.deadline, 10u);  // a real deadline, until the next check
  g_cpu.cycles = 20;
  rt_event(&g_cpu);
  EXPECT_EQ(g_cpu.deadline, kIdle);
  EXPECT_TRUE(g_ran.empty());
  irq_write(1, 0x80);
  irq_raise(IRQ_SIO);
  g_cpu.sr = 0x401;
  cpu_check_irq(&g_cpu);
  EXPECT_EQ(g_irq_entries, 0);

  events_thaw(&g_cpu);
  EXPECT_EQ(g_freeze, 0);
  EXPECT_LE(g_cpu.deadline, g_cpu.cycles);  // the pending interrupt is due now
  rt_event(&g_cpu);
  EXPECT_EQ(g_ran, (std::vector<int>{EV_SIO}));
  EXPECT_EQ(g_irq_entries, 1);
}

TEST_F(SchedTest, ThawWithoutFreezeKeepsTheCountAtZero) {
  events_thaw(&g_cpu);
  EXPECT_EQ(g_freeze, 0);
  events_freeze(&g_cpu);
  events_freeze(&g_cpu);
  events_thaw(&g_cpu);
  EXPECT_EQ(g_freeze, 1);
  EXPECT_EQ(g_cpu.deadline, kIdle);
  events_thaw(&g_cpu);
  events_thaw(&g_cpu);
  EXPECT_EQ(g_freeze, 0);
}

TEST_F(SchedTest, InterruptRegisters) {
  irq_raise(IRQ_VBLANK);
  irq_raise(IRQ_SIO);
  EXPECT_EQ(irq_read(0), 0x81u);
  EXPECT_FALSE(irq_pending());
  irq_write(1, 0xFFFFFFFF);
  EXPECT_EQ(irq_read(1), 0x7FFu);
  EXPECT_TRUE(irq_pending());
  g_cpu.deadline = 1000;
  g_cpu.cycles = 10;
  irq_write(0, 0xFFFFFF7F);  // acknowledge bit 7
  EXPECT_EQ(irq_read(0), 0x01u);
  EXPECT_EQ(g_cpu.deadline, 10u);  // still pending: due now
  irq_write(0, 0xFFFFFFFE);
  EXPECT_EQ(irq_read(0), 0u);
}

TEST_F(SchedTest, Coprocessor0) {
  g_cpu.cause = 0x0000F0FC;
  EXPECT_EQ(cop0_read(&g_cpu, 13), 0x0000F0FCu);
  irq_write(1, 4);
  irq_raise(IRQ_CDROM);
  EXPECT_EQ(cop0_read(&g_cpu, 13), 0x0000F4FCu);
  EXPECT_EQ(g_cpu.cause, 0x0000F0FCu);  // the stored cause is not changed
  cop0_write(&g_cpu, 13, 0xFFFFFFFF);
  EXPECT_EQ(g_cpu.cause, 0x0000F3FCu);
  EXPECT_EQ(cop0_read(&g_cpu, 15), 2u);
  EXPECT_EQ(cop0_read(&g_cpu, 3), 0u);
  g_cpu.epc = 0x80012340;
  EXPECT_EQ(cop0_read(&g_cpu, 14), 0x80012340u);

  g_cpu.cycles = 50;
  g_cpu.deadline = 900;
  cop0_write(&g_cpu, 12, 0x00010401);
  EXPECT_EQ(g_cpu.sr, 0x00010401u);
  EXPECT_EQ(g_isolate_cache, 1u);
  EXPECT_EQ(g_cpu.deadline, 50u);
  cop0_write(&g_cpu, 12, 0x401);
  EXPECT_EQ(g_isolate_cache, 0u);
}

TEST_F(SchedTest, SystemCalls) {
  g_cpu.sr = 0x40000405;
  g_cpu.a0() = 1;
  rt_syscall(&g_cpu);
  EXPECT_EQ(g_cpu.v0(), 1u);
  EXPECT_EQ(g_cpu.sr, 0x40000001u);
  rt_syscall(&g_cpu);
  EXPECT_EQ(g_cpu.v0(), 0u);  // already inside

  irq_write(1, 1);
  irq_raise(IRQ_VBLANK);
  g_cpu.cycles = 70;
  g_cpu.deadline = 1000;
  g_cpu.a0() = 2;
  rt_syscall(&g_cpu);
  EXPECT_EQ(g_cpu.sr, 0x40000405u);
  EXPECT_EQ(g_cpu.deadline, 70u);

  g_cpu.a0() = 3;
  g_cpu.v0() = 9;
  rt_syscall(&g_cpu);
  EXPECT_EQ(g_cpu.v0(), 1u);
  uint32_t sr = g_cpu.sr;
  for (uint32_t a : {0u, 4u, 0xFFFFFFFFu}) {
    g_cpu.a0() = a;
    rt_syscall(&g_cpu);
    EXPECT_EQ(g_cpu.sr, sr);
    EXPECT_EQ(g_cpu.v0(), 1u);
  }
}

TEST_F(SchedTest, TranslatedLoopTakesEventsAtItsBackEdge) {
  // A polling loop that waits for the vertical-blank bit, as game code does.
  sched_at(EV_VBLANK, kFrameCycles);
  int polls = 0;
  while (!(i_stat & 1)) {
    ++polls;
    poll_edge(&g_cpu, 5, 0x80012340);
  }
  EXPECT_EQ(g_cpu.pc, 0x80012340u);
  EXPECT_EQ(polls, int((kFrameCycles + kPollCycles - 1) / kPollCycles));
  EXPECT_LT(polls, 32768);  // the game's one-frame wait does not time out
}

// A run of the due events left by a longjmp from inside a handler (a
// switch, or a harness ending a run at a vertical blank) holds off no later
// event once an executable is entered again: the next due event runs.
jmp_buf g_leave;
void leave_from_sio(uint64_t due) {
  record<EV_SIO>(due);
  longjmp(g_leave, 1);
}

TEST_F(SchedTest, AnExecutableEnteredAfterALeapOutOfAnEventTakesTheNextEvents) {
  g_event_handlers[EV_SIO] = leave_from_sio;
  sched_at(EV_SIO, 10);
  g_cpu.cycles = 20;
  if (setjmp(g_leave) == 0) sched_run(&g_cpu);
  ASSERT_EQ(g_ran, std::vector<int>{EV_SIO});
  exec_enter_registers(&g_cpu);
  sched_at(EV_CDROM_SECTOR, 30);
  g_cpu.cycles = 40;
  sched_run(&g_cpu);
  EXPECT_EQ(g_ran, (std::vector<int>{EV_SIO, EV_CDROM_SECTOR}));
  EXPECT_EQ(g_events[EV_CDROM_SECTOR], kIdle);
}

}  // namespace
