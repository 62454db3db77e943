// The first and last steps of every executable's entry (its C run-time
// start): the caller's registers and stack kept in the start-up record, a
// stack override taken, main's arguments kept, and the uninitialised data
// cleared from its end down.
#pragma once

#include "runtime/guest.h"

// The start-up record every entry fills, from the word that keeps the
// caller's stack: the caller's stack, return address and s0 ... s7, two
// words of the executable's own (link constants), the uninitialised data's
// size and main's two arguments.
constexpr uint32_t kStartupSp = 0x00, kStartupRa = 0x04, kStartupRegs = 0x08;
constexpr uint32_t kStartupFirst = 0x2c, kStartupSecond = 0x34;
constexpr uint32_t kStartupDataSize = 0x3c, kStartupArgc = 0x40, kStartupArgv = 0x44;

// The caller's stack kept in the word `sp_cell`; a non-zero word at
// `stack_override` becomes the stack.
inline void entry_take_stack(CPU* cpu, uint32_t sp_cell, uint32_t stack_override) {
  uint32_t override_sp = lw(stack_override);
  sw(sp_cell, cpu->sp());
  if (override_sp != 0) cpu->sp() = override_sp;
}

inline void entry_keep_caller(CPU* cpu, uint32_t record, uint32_t stack_override) {
  for (uint32_t i = 0; i < 8; ++i) sw(record + kStartupRegs + 4 * i, cpu->s(i));
  entry_take_stack(cpu, record + kStartupSp, stack_override);
  sw(record + kStartupRa, cpu->ra());
}

// Once the entry's frame is taken: main's arguments a0 and a1 kept in s0
// and s1 and in the record, with the executable's two words and the size of
// its uninitialised data.
inline void entry_keep_args(CPU* cpu, uint32_t record, uint32_t first, uint32_t second, uint32_t data_size) {
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  sw(record + kStartupFirst, first);
  sw(record + kStartupSecond, second);
  sw(record + kStartupDataSize, data_size);
  sw(record + kStartupArgc, cpu->s(0));
  sw(record + kStartupArgv, cpu->s(1));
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
