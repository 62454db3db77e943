// Sound processor.
#pragma once
#include <cstdint>

void spu_init();
uint32_t spu_read16(uint32_t offset);
void spu_write16(uint32_t offset, uint32_t value);
void spu_dma_write(uint32_t word);
uint32_t spu_dma_read();
void spu_tick_frame();
