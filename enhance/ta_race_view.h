// What the GPU renderer asks of the race code about the views it recorded.
#pragma once
#include <cstdint>

#include "render/sky_view.h"

// The sky view recorded for the ordering-table entry `address` in the last 8 frames.
bool ta_sky_view(uint32_t address, TaSkyView* out);
// The in-car camera ran in the last 8 frames; the steering value goes through `steer`.
bool ta_interior_active(float* steer);
