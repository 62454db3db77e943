// The walk of GPU linked display lists, with the depth sort of far ordering-table
// buckets while the far plane is in force.
#pragma once
#include <cstdint>

// Published while a list is sent: the packet, the ordering-table entry it hangs
// on, and whether that entry is its table's last (farthest) one. The word being
// sent is g_dma_word_addr (mem.h).
extern uint32_t g_dma_packet;
extern uint32_t g_dma_ot_entry;
extern uint32_t g_dma_backdrop;

// DMA channel 6 cleared `count` entries ending at `last_entry`.
void ot_cleared(uint32_t last_entry, uint32_t count);

// The precise depth of the polygon with these three screen words.
void ot_depth_record(const uint32_t words[3], uint16_t otz, double depth);

// Walks and sends the list at `address` (DMA channel 2, linked-list mode).
void gpu_dma_list(uint32_t address);

// The walk itself, with the ordering-table scale of the far plane given:
// 0 (or less) when the far plane is not in force.
void ot_walk(uint32_t address, double far_ot_scale);

// Forgets the table ranges and depth records (start-up, tests).
void ot_reset();

// The depth records' current generation; it advances once per walk that met a
// far bucket.
uint32_t ot_record_generation();
