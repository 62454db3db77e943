// The first and last steps of every executable's entry (its C run-time
// start): the caller's registers and stack kept in the start-up record, a
// stack override taken, and the uninitialised data cleared from its end
// down.
#pragma once

#include "runtime/guest.h"

struct EntryCells {
  uint32_t regs;            // s0 ... s7
  uint32_t sp;              // the caller's stack
  uint32_t ra;              // the caller's return address
  uint32_t stack_override;  // word: non-zero, the stack to use
};

// The caller's stack kept in the word `sp_cell`; a non-zero word at
// `stack_override` becomes the stack.
inline void entry_take_stack(CPU* cpu, uint32_t sp_cell, uint32_t stack_override) {
  uint32_t override_sp = lw(stack_override);
  sw(sp_cell, cpu->sp());
  if (override_sp != 0) cpu->sp() = override_sp;
}

inline void entry_keep_caller(CPU* cpu, const EntryCells& c) {
  for (uint32_t i = 0; i < 8; ++i) sw(c.regs + 4 * i, cpu->s(i));
  entry_take_stack(cpu, c.sp, c.stack_override);
  sw(c.ra, cpu->ra());
}

// The store comes before the test, so the word below `start` is cleared too
// and the word at `end` is not.
inline void entry_clear_data(CPU* cpu, uint32_t start, uint32_t end, uint32_t resume_pc) {
  uint32_t p = end;
  do {
    p -= 4;
    sw(p, 0);
    loop_edge(cpu, 3, resume_pc);
  } while (p >= start);
}
