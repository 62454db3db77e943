// What a hook keeps of the guest while it runs game routines of its own, so
// that the work costs no emulated time and the hooked routine goes on with
// its own registers.
#pragma once

#include "runtime/cpu.h"
#include "runtime/sched.h"

#include <array>
#include <cstdint>
#include <cstring>

struct GuestSaved {
  std::array<uint32_t, 32> r;
  uint32_t hi, lo;
  uint64_t cycles;
};

// Saves every register, hi, lo and the cycle counter.
inline GuestSaved guest_save(const CPU* cpu) {
  GuestSaved s;
  for (int i = 0; i < 32; ++i) s.r[i] = cpu->r[i];
  s.hi = cpu->hi;
  s.lo = cpu->lo;
  s.cycles = cpu->cycles;
  return s;
}

// Puts back the registers, hi and lo that guest_save kept; the cycle
// counter goes on, so the calls made in between cost their emulated time.
inline void guest_restore_registers(CPU* cpu, const GuestSaved& s) {
  for (int i = 0; i < 32; ++i) cpu->r[i] = s.r[i];
  cpu->hi = s.hi;
  cpu->lo = s.lo;
}

// Saves every register, hi, lo and the cycle counter, then freezes events.
inline GuestSaved guest_save_and_freeze(CPU* cpu) {
  GuestSaved s = guest_save(cpu);
  events_freeze(cpu);
  return s;
}

// Puts back what guest_save_and_freeze kept and thaws events.
inline void guest_restore_and_thaw(CPU* cpu, const GuestSaved& s) {
  guest_restore_registers(cpu, s);
  cpu->cycles = s.cycles;
  events_thaw(cpu);
}

// The stack a hook's own game calls run on: below the caller's, aligned.
inline uint32_t hook_stack(const GuestSaved& s, uint32_t room) { return (s.r[R_SP] & ~7u) - room; }

// The executable whose entry answers at 0x80010000 is the one named.
inline bool resident_is(const char* name) {
  const char* resident = nullptr;
  return dispatch_lookup(0x80010000, &resident) && resident && std::strcmp(resident, name) == 0;
}
