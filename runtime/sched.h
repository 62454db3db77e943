// Emulated time: the event slots, interrupts, coprocessor 0 and system calls.
#pragma once
#include <cstdint>

struct CPU;

enum EventId : int {
  EV_VBLANK = 0,
  EV_CDROM_RESPONSE = 2,
  EV_CDROM_SECTOR = 3,
  EV_TIMERS = 8,
  EV_SIO = 9,
  EV_COUNT = 10
};

enum Irq : int {
  IRQ_VBLANK = 0,
  IRQ_GPU = 1,
  IRQ_CDROM = 2,
  IRQ_DMA = 3,
  IRQ_TIMER0 = 4,
  IRQ_TIMER1 = 5,
  IRQ_TIMER2 = 6,
  IRQ_SIO = 7
};

constexpr uint64_t kCyclesPerSecond = 33868800;
constexpr uint64_t kFrameCycles = 565976;     // one vertical blank: 59.84 per second
constexpr uint64_t kIdle = ~uint64_t{0};

extern uint64_t g_events[EV_COUNT];
extern int32_t g_freeze;
extern uint32_t i_stat, i_mask;

// What runs in each slot, and the interrupt entry. The run time fills them at
// start; tests put recorders in their place.
using EventHandler = void (*)(uint64_t due);
extern EventHandler g_event_handlers[EV_COUNT];
using IrqEntry = bool (*)(CPU* cpu);
extern IrqEntry g_irq_entry;

uint64_t now();
inline uint64_t frame_number(uint64_t cycles) { return cycles / kFrameCycles; }

void sched_init();
void sched_at(EventId id, uint64_t cycle);
void sched_in(EventId id, uint64_t delta);
void sched_cancel(EventId id);
void sched_run(CPU* cpu);

void rt_event(CPU* cpu);
void events_freeze(CPU* cpu);
void events_thaw(CPU* cpu);

void irq_raise(Irq irq);
uint32_t irq_read(int which);
void irq_write(int which, uint32_t value);
bool irq_pending();
void cpu_check_irq(CPU* cpu);

uint32_t cop0_read(CPU* cpu, int reg);
void cop0_write(CPU* cpu, int reg, uint32_t value);
void rt_syscall(CPU* cpu);
