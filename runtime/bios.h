// The high-level BIOS: calls through the A0/B0/C0 vectors, events, the
// exception entry and the per-frame service.
#pragma once
#include <cstdint>

struct CPU;

void bios_call(CPU* cpu, uint32_t vector);
bool bios_irq(CPU* cpu);
void bios_vblank(CPU* cpu);
void bios_init();
void bios_on_exec();
