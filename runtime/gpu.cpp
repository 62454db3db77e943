// Least GPU until the command processor lands: ports read as idle and ready.
#include "runtime/gpu.h"
#include "runtime/otsort.h"

void gpu_init() {}
uint32_t gpu_read(uint32_t port) { return port == 4 ? 0x14802000u : 0; }
void gpu_write(uint32_t, uint32_t) {}
void gpu_gp0(uint32_t) {}
uint32_t gpu_gpuread() { return 0; }
void gpu_list_end() {}
void gpu_vblank() {}
