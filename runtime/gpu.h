// GPU command processor, display control and vertical blank.
#pragma once
#include <cstdint>

void gpu_init();
uint32_t gpu_read(uint32_t port);
void gpu_write(uint32_t port, uint32_t value);
void gpu_gp0(uint32_t word);
uint32_t gpu_gpuread();
void gpu_list_end();
void gpu_vblank();
