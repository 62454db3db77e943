// The graphics library's cells of an executable's copy, planted as its
// data would hold them (synthetic): for the runs of boot and taos through
// the real run time, whose copies share the bodies and the cells' layout.
#pragma once

#include "game/common/gpu_lib.h"

#include <cstdint>

// Driver slots of the copy's own routines: (slot, address) each.
struct GpuDriverSlot {
  uint32_t slot, at;
};

// The driver table at `driver_table` with `slots`, the print routine
// `print_at`, 1,024 x 512 for every GPU type, the register cells naming the
// console's registers, the fixed packet behind the table closer, and the
// texts of the diagnostics the reset prints (the library's name `name`).
void plant_gpu_copy_cells(const GpuLib& lib, const GpuDriverSlot (&slots)[9], uint32_t driver_table,
                          uint32_t print_at, const char* name);
