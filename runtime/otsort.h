// Ordering-table walk of GPU linked lists.
#pragma once
#include <cstdint>

void gpu_dma_list(uint32_t address);
void ot_cleared(uint32_t last_entry, uint32_t count);

// The precise depth of the polygon with these three screen words, recorded by
// the GTE's depth averages while the far plane is in force.
void ot_depth_record(const uint32_t words[3], uint16_t otz, double depth);
