// Least BIOS until the high-level BIOS lands: every call is unimplemented.
#include "runtime/bios.h"
#include "runtime/cpu.h"
#include "runtime/log.h"

void bios_call(CPU* cpu, uint32_t vector) {
  uint32_t nr = cpu->r[R_T1] & 0xFF;
  rt_log(0, "unimplemented %02X:%02X (a0=%08x a1=%08x ra=%08x)", vector & 0xFF, nr, cpu->a0(),
         cpu->a1(), cpu->ra());
  cpu->v0() = 0;
}
bool bios_irq(CPU*) { return true; }
void bios_vblank(CPU*) {}
void bios_init() {}
void bios_on_exec() {}
