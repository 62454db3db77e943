// Least ordering-table walk until the GPU lands.
#include "runtime/otsort.h"

void gpu_dma_list(uint32_t) {}
void ot_cleared(uint32_t, uint32_t) {}
