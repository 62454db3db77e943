// Executable loading and switching.
#pragma once
#include <csetjmp>
#include <cstdint>

struct CPU;

// The executable to enter and main's top-level return point.
struct ExecEntry {
  uint32_t entry, gp, sp, a0, a1;
};
extern ExecEntry g_exec;
extern jmp_buf g_exec_jmp;

bool is_exec_trampoline(uint32_t address);
[[noreturn]] void exec_trampoline(CPU* cpu);
