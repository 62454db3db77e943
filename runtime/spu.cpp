// Least SPU until the sound processor lands: registers read back as written.
#include "runtime/spu.h"

namespace {
uint16_t regs[512];
}

void spu_init() {}
uint32_t spu_read16(uint32_t offset) { return regs[(offset & 0x3FE) >> 1]; }
void spu_write16(uint32_t offset, uint32_t value) { regs[(offset & 0x3FE) >> 1] = uint16_t(value); }
void spu_dma_write(uint32_t) {}
uint32_t spu_dma_read() { return 0; }
void spu_tick_frame() {}
