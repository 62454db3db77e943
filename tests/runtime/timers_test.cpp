/*
 * Checks the three root counters by moving g_cpu.cycles by hand and reading the registers back.
 * Interrupts go through one shared slot, g_events[EV_TIMERS], which holds the cycle of the next
 * one due or kIdle, and run_until steps from one to the next. Writing a mode restarts that counter
 * from zero, so the tests set the target first and the mode last.
 */
#include "runtime/timers.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint32_t kCount = 0, kMode = 4, kTarget = 8;
// Registers lie 16 bytes apart per counter: reg(2, kTarget) is 16 * 2 + 8 = 40.
uint32_t reg(int counter, uint32_t r) { return 16 * counter + r; }

class TimersTest : public GuestTest {
 protected:
  // Runs the clock to each due root-counter event, up to `until`.
  int run_until(uint64_t until, Irq irq) {
    int raised = 0;
    // Ends only because rt_event moves the slot on, to a later cycle or to kIdle.
    while (g_events[EV_TIMERS] <= until) {
      g_cpu.cycles = g_events[EV_TIMERS];
      // Clears the pending bits, so a bit seen after rt_event was raised by this event.
      irq_write(0, 0);
      rt_event(&g_cpu);
      if (i_stat & (1u << irq)) ++raised;
    }
    g_cpu.cycles = until;
    return raised;
  }
};

// A scan line lasts 2152 cycles here: after 2151 the count is still 0, one more makes it 1.
TEST_F(TimersTest, ScanLineClockAndCountWrite) {
  g_cpu.cycles = 1000000;
  timers_write(reg(1, kMode), 0x100);
  EXPECT_EQ(timers_read(reg(1, kCount)), 0u);
  g_cpu.cycles += 2151;
  EXPECT_EQ(timers_read(reg(1, kCount)), 0u);
  g_cpu.cycles += 1;
  EXPECT_EQ(timers_read(reg(1, kCount)), 1u);
  timers_write(reg(1, kCount), 100);
  EXPECT_EQ(timers_read(reg(1, kCount)), 100u);
  g_cpu.cycles += 2152 * 5;
  EXPECT_EQ(timers_read(reg(1, kCount)), 105u);
}

TEST_F(TimersTest, CountWriteAtTheStartOfTime) {
  timers_write(reg(1, kMode), 0x100);
  timers_write(reg(1, kCount), 100);  // the counter's zero lies before cycle 0
  EXPECT_EQ(timers_read(reg(1, kCount)), 100u);
}

TEST_F(TimersTest, ClockDivisors) {
  timers_write(reg(0, kMode), 0x100);
  timers_write(reg(2, kMode), 0x200);
  // 40 cycles are 8 steps of 5 for counter 0 and 5 steps of 8 for counter 2.
  g_cpu.cycles = 40;
  EXPECT_EQ(timers_read(reg(0, kCount)), 8u);
  EXPECT_EQ(timers_read(reg(2, kCount)), 5u);
  timers_write(reg(2, kMode), 0x100);  // bit 8 is not counter 2's source
  g_cpu.cycles = 80;
  EXPECT_EQ(timers_read(reg(2, kCount)), 40u);
}

TEST_F(TimersTest, RepeatAtTargetInterruptsEveryTargetPlusOne) {
  irq_write(1, 1u << IRQ_TIMER2);
  timers_write(reg(2, kTarget), 1000);
  timers_write(reg(2, kMode), 0x58);
  EXPECT_EQ(g_events[EV_TIMERS], 1000u);
  // The count runs from 0 to 1000, a period of 1001, so interrupts fall at 1000, 2001, 3002, 4003
  // and 5004, and the next is due at 6005.
  int raised = run_until(1001 * 5 + 500, IRQ_TIMER2);
  EXPECT_EQ(raised, 5);
  EXPECT_EQ(g_events[EV_TIMERS], 1000u + 1001 * 5);
  EXPECT_EQ(timers_read(reg(2, kCount)), 500u);  // 5505 mod 1001
}

TEST_F(TimersTest, OneShotInterruptsOnceUntilTheModeIsWritten) {
  timers_write(reg(0, kTarget), 300);
  timers_write(reg(0, kMode), 0x18);  // reset and interrupt at target, one-shot
  EXPECT_EQ(run_until(301 * 4, IRQ_TIMER0), 1);
  timers_write(reg(0, kMode), 0x18);
  // The mode written at cycle 1204 arms it again: one interrupt at 1504, then none up to 2107.
  EXPECT_EQ(run_until(301 * 4 + 301 * 3, IRQ_TIMER0), 1);
}

TEST_F(TimersTest, ReachedFlagsClearOnReadButTargetFlagIsComputed) {
  timers_write(reg(2, kTarget), 100);
  timers_write(reg(2, kMode), 0x50);  // interrupt at target, repeat, free-running
  run_until(150, IRQ_TIMER2);
  uint32_t first = timers_read(reg(2, kMode));
  EXPECT_EQ(first, 0x0C50u);  // bit 10 always, bit 11 reached
  uint32_t second = timers_read(reg(2, kMode));
  EXPECT_EQ(second, 0x0C50u);  // still E >= target, so bit 11 again

  timers_write(reg(1, kMode), 0x20);  // interrupt at 0xFFFF only
  run_until(150 + 0x10000, IRQ_TIMER1);
  // 0x1420 is the mode 0x20 with bit 10 and bit 12, the flag for having reached 0xFFFF.
  EXPECT_EQ(timers_read(reg(1, kMode)), 0x1420u);
  g_cpu.cycles = 150 + 0x10000 + 10;
  timers_write(reg(1, kCount), 5);
  EXPECT_EQ(timers_read(reg(1, kMode)), 0x0420u);  // the stored flag is gone
}

TEST_F(TimersTest, NoInterruptBitsLeaveTheSlotIdle) {
  // 0x48 sets reset at target and repeat but neither interrupt bit, 0x10 or 0x20, so nothing is
  // scheduled.
  for (int n = 0; n < 3; ++n) timers_write(reg(n, kMode), 0x48);
  EXPECT_EQ(g_events[EV_TIMERS], kIdle);
  timers_write(reg(1, kMode), 0x10);
  EXPECT_NE(g_events[EV_TIMERS], kIdle);
  timers_write(reg(1, kMode), 0x00);
  EXPECT_EQ(g_events[EV_TIMERS], kIdle);
}

// Target 0 acts as 65536, not as a reset on every step, yet still reads back as 0.
TEST_F(TimersTest, TargetZeroWrapsAtSixtyFiveThousand) {
  timers_write(reg(2, kTarget), 0);
  timers_write(reg(2, kMode), 0x08);
  g_cpu.cycles = 65535;
  EXPECT_EQ(timers_read(reg(2, kCount)), 65535u);
  g_cpu.cycles = 65536;
  EXPECT_EQ(timers_read(reg(2, kCount)), 0u);
  EXPECT_EQ(timers_read(reg(2, kTarget)), 0u);
}

TEST_F(TimersTest, OutOfRangeOffsets) {
  // 0x30 would be a fourth counter, and offset 12 a fourth register.
  EXPECT_EQ(timers_read(0x30), 0u);
  EXPECT_EQ(timers_read(reg(0, 12)), 0u);
  timers_write(0x34, 0xFFFF);
  EXPECT_EQ(g_events[EV_TIMERS], kIdle);
  // Offset 0x24 from 0x1F801100 is counter 2's mode, where only bit 10 is set.
  EXPECT_EQ(lw(0x1F801124), 0x400u);  // through the memory map
}

}  // namespace
