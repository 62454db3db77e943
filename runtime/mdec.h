// Motion decoder: run-length coded, quantised DCT macroblocks to pixels for
// the game's movies. A command is decoded whole as soon as its last
// parameter word arrives; the pixels wait in an output queue.
#pragma once
#include <cstdint>

void mdec_init();
// port 0: the next output word (0 when none); any other: the status word.
uint32_t mdec_read(uint32_t port);
// port 0: a command or parameter word; port 4: control (bit 31 resets).
void mdec_write(uint32_t port, uint32_t value);
void mdec_dma_in(uint32_t word);
uint32_t mdec_dma_out();
// n output words at once, as n mdec_dma_out calls give them.
void mdec_dma_out_block(uint32_t* dst, uint32_t n);
uint32_t mdec_out_words();
