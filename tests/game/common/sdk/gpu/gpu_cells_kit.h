// The graphics library's cells of an executable's copy, planted as its
// data would hold them (synthetic): for the runs through the real run time
// and the tests of each copy, which share the bodies and the cells' layout.
#pragma once

#include "game/common/sdk/gpu/gpu_lib.h"

#include <cstdint>

// Driver slots of the copy's own routines: (slot, address) each.
struct GpuDriverSlot {
  uint32_t slot, at;
};
// tamenu's and taend's tables: the enqueue, fill, control write, list send,
// the two VRAM executors, the table clear, driver reset and sync.
extern const GpuDriverSlot kTamenuGpuSlots[9], kTaendGpuSlots[9];

// The driver table at `driver_table` with `slots`, the print routine
// `print_at`, 1,024 x 512 for every GPU type, the register cells naming the
// console's registers, the fixed packet behind the table closer, and the
// texts of the diagnostics the reset prints (the library's name `name`).
void plant_gpu_copy_cells(const GpuLib& lib, const GpuDriverSlot (&slots)[9], uint32_t driver_table,
                          uint32_t print_at, const char* name);
