// The event slots, the interrupt controller, coprocessor 0 and system calls.
#include "runtime/sched.h"
#include "runtime/bios.h"
#include "runtime/cdrom.h"
#include "runtime/cpu.h"
#include "runtime/exec.h"
#include "runtime/gpu.h"
#include "runtime/host.h"
#include "runtime/memcard.h"
#include "runtime/mem.h"
#include "runtime/services.h"
#include "runtime/sio.h"
#include "runtime/spu.h"
#include "runtime/timers.h"

#include <cstdlib>

uint64_t g_events[EV_COUNT];
int32_t g_freeze = 0;
uint32_t i_stat = 0, i_mask = 0;

namespace {

// True while sched_run dispatches. A handler that reaches sched_run again returns at once, so
// events do not nest.
bool running = false;

uint64_t earliest() {
  uint64_t m = kIdle;
  for (uint64_t e : g_events)
    if (e < m) m = e;
  return m;
}

void update_deadline() { g_cpu.deadline = earliest(); }

// Brings the deadline down to the current cycle so a pending interrupt need not wait for the next
// event. An earlier deadline stays.
void due_now() {
  if (g_cpu.cycles < g_cpu.deadline) g_cpu.deadline = g_cpu.cycles;
}

void vblank_event(uint64_t due) {
  g_events[EV_VBLANK] = due + kFrameCycles;  // from the due cycle, so frames never drift
  update_deadline();
  i_stat |= 1u << IRQ_VBLANK;
  due_now();
  gpu_vblank();
  bios_vblank(&g_cpu);
  g_rt_services.vblank();
  spu_tick_frame();
  host_frame(true);
  if (host_quit_requested()) {
    mc_flush();  // a save finished just before the window closed is kept
    std::exit(0);
  }
}

void cdrom_response_event(uint64_t) { cdrom_event(); }
void sio_port_event(uint64_t) { sio_event(); }

// Needs both bit 0 and bit 10 of sr: 0x401 passes, 0x400 or 0x001 alone does not.
bool irq_allowed(const CPU* cpu) {
  return g_freeze <= 0 && !cpu->in_irq && irq_pending() && (cpu->sr & 0x401) == 0x401;
}

}  // namespace

EventHandler g_event_handlers[EV_COUNT] = {
    vblank_event, nullptr, cdrom_response_event, cdrom_read_event, nullptr,
    nullptr,      nullptr, nullptr,              timers_event,      sio_port_event};
IrqEntry g_irq_entry = bios_irq;

uint64_t now() { return g_cpu.cycles; }

void sched_init() {
  for (uint64_t& e : g_events) e = kIdle;
  g_freeze = 0;
  i_stat = i_mask = 0;
  running = false;
  update_deadline();
}

void sched_at(EventId id, uint64_t cycle) {
  g_events[id] = cycle;
  // Searches all slots again, since the one just changed may have held the earliest cycle.
  update_deadline();
}

void sched_in(EventId id, uint64_t delta) { sched_at(id, now() + delta); }

void sched_cancel(EventId id) { sched_at(id, kIdle); }

void sched_run(CPU* cpu) {
  if (running) return;
  running = true;
  for (;;) {
    int id = 0;
    for (int i = 1; i < EV_COUNT; ++i)
      if (g_events[i] < g_events[id]) id = i;
    uint64_t due = g_events[id];
    if (due == kIdle || due > cpu->cycles) break;
    // Emptied before the call, because a handler may arm its own slot again, as vblank_event does;
    // clearing it afterwards would lose that event.
    g_events[id] = kIdle;
    uint32_t before = i_stat;
    if (g_event_handlers[id]) g_event_handlers[id](due);
    // Counts newly set bits only: i_stat going from 0x1 to 0x5 under mask 0x4 gives 0x4 and stops.
    // Events still due keep their slots, and the deadline set below stays in the past for them.
    if ((i_stat & ~before) & i_mask) break;  // a new enabled interrupt: deliver it first
  }
  cpu->deadline = earliest();
  running = false;
}

// For control that leaves a handler without coming back to the loop; otherwise running would stay
// true and sched_run would do nothing.
void sched_leave_run() { running = false; }

void rt_event(CPU* cpu) {
  if (g_freeze > 0) {
    // sched_at can lower the deadline during a freeze, so it is put back to idle here.
    cpu->deadline = kIdle;
    return;
  }
  sched_run(cpu);
  if (irq_allowed(cpu)) g_irq_entry(cpu);
}

void events_freeze(CPU* cpu) {
  ++g_freeze;
  cpu->deadline = kIdle;
}

// Freezes nest, and only the thaw that brings the count to 0 restores the deadline. A surplus thaw
// does nothing.
void events_thaw(CPU* cpu) {
  if (g_freeze <= 0) return;
  if (--g_freeze == 0) {
    cpu->deadline = earliest();
    if (irq_pending()) due_now();
  }
}

void irq_raise(Irq irq) {
  i_stat |= 1u << irq;
  due_now();
}

uint32_t irq_read(int which) { return which == 0 ? i_stat : i_mask; }

void irq_write(int which, uint32_t value) {
  if (which == 0)
    i_stat &= value;  // a 0 bit acknowledges its source
  else
    i_mask = value & 0x7FF;
  if (irq_pending()) due_now();
}

bool irq_pending() { return (i_stat & i_mask) != 0; }

void cpu_check_irq(CPU* cpu) {
  if (irq_allowed(cpu)) g_irq_entry(cpu);
}

uint32_t cop0_read(CPU* cpu, int reg) {
  switch (reg) {
    case 12: return cpu->sr;
    // Bit 10 is worked out from the controller at each read and is not kept in cause.
    case 13: return irq_pending() ? cpu->cause | 0x400 : cpu->cause;
    case 14: return cpu->epc;
    case 15: return 2;
    default: return 0;
  }
}

void cop0_write(CPU* cpu, int reg, uint32_t value) {
  if (reg == 12) {
    cpu->sr = value;
    g_isolate_cache = (value >> 16) & 1;
    if (irq_pending()) due_now();
  } else if (reg == 13) {
    // Only bits 8 and 9 can be written; the rest of cause is kept.
    cpu->cause = (cpu->cause & ~0x300u) | (value & 0x300u);
  }
}

void rt_syscall(CPU* cpu) {
  switch (cpu->a0()) {
    case 1:
      // Answers 1 only if bits 2 and 10 were both set. Clearing bit 10 is what makes irq_allowed
      // refuse: 0x405 becomes 0x001.
      cpu->v0() = (cpu->sr & 0x404) == 0x404 ? 1 : 0;
      cpu->sr &= ~0x404u;
      break;
    case 2:
      cpu->sr |= 0x404;
      if (irq_pending()) due_now();
      break;
    case 3: cpu->v0() = 1; break;
    default: break;
  }
}
