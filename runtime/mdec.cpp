// Least motion decoder until it lands: never any output.
#include "runtime/mdec.h"

void mdec_init() {}
uint32_t mdec_read(uint32_t) { return 0; }
void mdec_write(uint32_t, uint32_t) {}
void mdec_dma_in(uint32_t) {}
uint32_t mdec_dma_out() { return 0; }
uint32_t mdec_out_words() { return 0; }
