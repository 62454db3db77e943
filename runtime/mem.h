// Guest memory: main RAM, scratchpad, extension RAM, the I/O slow path and DMA.
#pragma once
#include <cstdint>

constexpr uint32_t kRamSize = 2 * 1024 * 1024;
constexpr uint32_t kScratchSize = 1024;
constexpr uint32_t kExtRamSize = 8 * 1024 * 1024;
constexpr uint32_t kExtRamBase = 0x00800000;  // physical

extern uint8_t g_ram[kRamSize];
extern uint8_t g_scratch[kScratchSize];
extern uint8_t g_ext_ram[kExtRamSize];
extern uint32_t g_isolate_cache;

extern uint32_t g_dma_list_no;
extern uint32_t g_dma_word_addr;

// Clears guest memory and the memory map's own registers (start-up, tests).
void mem_init();

// The slow path: physical addresses (low 29 bits) outside main RAM and the scratchpad.
uint32_t mem_read8_slow(uint32_t phys);
uint32_t mem_read16_slow(uint32_t phys);
uint32_t mem_read32_slow(uint32_t phys);
void mem_write8_slow(uint32_t phys, uint32_t value);
void mem_write16_slow(uint32_t phys, uint32_t value);
void mem_write32_slow(uint32_t phys, uint32_t value);

// DMA controller (registers at 0x1F801080-0x1F8010FF, offset from there).
void dma_init();
uint32_t dma_read(uint32_t offset);
void dma_write(uint32_t offset, uint32_t value);
void dma_run(int channel);
void dma_mdec_out_ready();
