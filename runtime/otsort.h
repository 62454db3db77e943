// Ordering-table walk of GPU linked lists.
#pragma once
#include <cstdint>

void gpu_dma_list(uint32_t address);
void ot_cleared(uint32_t last_entry, uint32_t count);
