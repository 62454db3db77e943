// The translated form of a jump to a BIOS vector: function number in t1,
// vector in t2 (v0 for the exit stub), events taken at the jump, then the
// run time's BIOS serves the call and v0 holds its result.
#pragma once

#include "runtime/guest.h"

// jump_at: the MIPS address of the jump, reported as the resume point.
inline void bios_jump(CPU* cpu, uint32_t jump_at, uint32_t vector, uint32_t number,
                      int vector_reg = R_T2) {
  cpu->r[R_T1] = number;
  cpu->r[vector_reg] = vector;
  if (cpu->cycles >= cpu->deadline) {
    cpu->pc = jump_at;
    rt_event(cpu);
  }
  cpu->pc = jump_at;
  rt_jump(cpu, vector);
}

// The translated form of a system call (a critical section's entry or exit):
// the operation in a0, then the run time serves it; at is the MIPS address
// of the system-call instruction, reported as the resume point.
inline void system_call(CPU* cpu, uint32_t at, uint32_t op) {
  cpu->a0() = op;
  cpu->pc = at;
  rt_syscall(cpu);
}
