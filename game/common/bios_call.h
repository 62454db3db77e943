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
