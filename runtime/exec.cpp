// Executable switching: the loader's prologue is recognised here; the switch
// itself comes with executable loading.
#include "runtime/exec.h"
#include "runtime/cpu.h"
#include "runtime/log.h"
#include "runtime/mem.h"

#include <cstring>

ExecEntry g_exec;
jmp_buf g_exec_jmp;

bool is_exec_trampoline(uint32_t address) {
  if (address & 0x1FE00000) return false;
  static constexpr uint32_t kPrologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (int i = 0; i < 4; ++i) {
    uint32_t w;
    std::memcpy(&w, g_ram + ((address + 4 * i) & 0x1FFFFC), 4);
    if (w != kPrologue[i]) return false;
  }
  return true;
}

void exec_trampoline(CPU* cpu) {
  rt_fatal("exec: buffer %08x: executable switching is not available", cpu->a0());
}
