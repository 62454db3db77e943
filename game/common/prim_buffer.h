// PrimBuffer, an executable's two buffers for a frame's GPU packets (28
// bytes). The drawing code appends at the write pointer and never compares
// it with the end.
#pragma once

#include <cstdint>

constexpr uint32_t kPrimSize = 0;     // bytes per buffer
constexpr uint32_t kPrimWrite = 4;    // where the next packet goes
constexpr uint32_t kPrimEnd = 8;      // the write pointer at the last switch, plus the size
constexpr uint32_t kPrimStarts = 16;  // the two buffers' starts
constexpr uint32_t kPrimIndex = 24;   // the buffer last switched to
