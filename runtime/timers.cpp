// Root counters: values come from the cycle count when read; only the next
// interrupt of the three is scheduled.
#include "runtime/timers.h"
#include "runtime/sched.h"

namespace {

// The running count is not stored: start is the cycle at which it stood at zero, and the count
// follows from the cycles since.
struct Counter {
  uint32_t mode;
  uint32_t target;
  int64_t start;  // may lie before cycle 0 after a count write early on
  bool fired;
};

Counter tmr[3];

uint64_t divisor(int n) {
  const Counter& c = tmr[n];
  switch (n) {
    case 0: return (c.mode & 0x100) ? 5 : 1;
    case 1: return (c.mode & 0x100) ? 2152 : 1;
    default: return (c.mode & 0x200) ? 8 : 1;
  }
}

// The count runs from 0 through the target, so a target of 9 gives a period of 10; a zero target
// falls back to 16 bits.
uint64_t wrap(const Counter& c) {
  return ((c.mode & 0x08) && c.target) ? uint64_t(c.target) + 1 : 65536;
}

uint64_t threshold(const Counter& c) { return ((c.mode & 0x10) && c.target) ? c.target : 0xFFFF; }

uint64_t elapsed(int n, uint64_t cycle) {
  const Counter& c = tmr[n];
  int64_t t = int64_t(cycle);
  return t > c.start ? uint64_t(t - c.start) / divisor(n) : 0;
}

bool interrupts(const Counter& c) { return c.mode & 0x30; }

void schedule_from(uint64_t cycle) {
  uint64_t next = kIdle;
  for (int n = 0; n < 3; ++n) {
    const Counter& c = tmr[n];
    if (!interrupts(c)) continue;
    uint64_t e = elapsed(n, cycle), w = wrap(c);
    // With target 9 and mode 0x18, e = 23 gives 29, and e = 29 gives 39: a mark already reached
    // moves on one period, so an event just handled is not scheduled again at its own cycle.
    uint64_t g = e - e % w + threshold(c);
    uint64_t count = e < g ? g : g + w;
    uint64_t at = uint64_t(c.start + int64_t(count * divisor(n)));
    if (at < next) next = at;
  }
  if (next == kIdle)
    sched_cancel(EV_TIMERS);
  else
    sched_at(EV_TIMERS, next);
}

}  // namespace

void timers_init() {
  for (Counter& c : tmr) c = {};
}

uint32_t timers_read(uint32_t offset) {
  if (offset >= 0x30) return 0;
  int n = offset / 16;
  Counter& c = tmr[n];
  uint64_t e = elapsed(n, now());
  switch (offset % 16) {
    case 0: return uint32_t(e % wrap(c));
    case 4: {
      uint32_t v = c.mode | 0x400;
      if (c.target && e >= c.target) v |= 0x800;
      if (e > 0xFFFE) v |= 0x1000;
      c.mode &= ~0x1800u;  // reached flags clear on read
      return v;
    }
    case 8: return c.target;
    default: return 0;
  }
}

void timers_write(uint32_t offset, uint32_t value) {
  if (offset >= 0x30) return;
  int n = offset / 16;
  Counter& c = tmr[n];
  switch (offset % 16) {
    // Moves the start back so the count reads as written: 100 at cycle 1000 with divisor 8 gives
    // start 200.
    case 0: c.start = int64_t(now()) - int64_t((value & 0xFFFF) * divisor(n)); break;
    case 4:
      c.mode = value & 0x3FF;
      c.start = int64_t(now());
      c.fired = false;
      break;
    case 8: c.target = value & 0xFFFF; break;
    default: break;
  }
  schedule_from(now());
}

// Counts are taken at the due cycle, not at now(), so a late call does not shift them.
void timers_event(uint64_t due) {
  for (int n = 0; n < 3; ++n) {
    Counter& c = tmr[n];
    // Before its start a counter's elapsed count is 0, which the zero test below would take for a
    // hit.
    if (!interrupts(c) || int64_t(due) < c.start) continue;
    uint64_t v = elapsed(n, due) % wrap(c);
    // Without mode bit 0x40 a counter raises once, until a mode write clears fired.
    if ((v >= threshold(c) || v == 0) && ((c.mode & 0x40) || !c.fired)) {
      c.fired = true;
      c.mode |= (c.mode & 0x10) ? 0x800 : 0x1000;
      irq_raise(Irq(IRQ_TIMER0 + n));
    }
  }
  schedule_from(due);
}
