// Motion decoder.
#pragma once
#include <cstdint>

void mdec_init();
uint32_t mdec_read(uint32_t port);
void mdec_write(uint32_t port, uint32_t value);
void mdec_dma_in(uint32_t word);
uint32_t mdec_dma_out();
uint32_t mdec_out_words();
