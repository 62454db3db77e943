// PrimBuffer, an executable's two buffers for a frame's GPU packets (28
// bytes). The drawing code appends at the write pointer and never compares
// it with the end.
#pragma once

#include <cstdint>

#include "runtime/guest.h"

constexpr uint32_t kPrimSize = 0;     // bytes per buffer
constexpr uint32_t kPrimWrite = 4;    // where the next packet goes
constexpr uint32_t kPrimEnd = 8;      // the write pointer at the last switch, plus the size
constexpr uint32_t kPrimStarts = 16;  // the two buffers' starts
constexpr uint32_t kPrimIndex = 24;   // the buffer last switched to

// Takes a packet's room at the write pointer of the PrimBuffer at `buffer`;
// the buffer is sized for a frame, so the end is not checked.
inline uint32_t prim_take(uint32_t buffer, uint32_t bytes) {
  uint32_t at = lw(buffer + kPrimWrite);
  sw(buffer + kPrimWrite, at + bytes);
  return at;
}

// The tag with its word count, and the packet at the head of the entry: the
// tag takes the entry's link, the entry the packet's; both top bytes stay.
inline void prim_link(uint32_t entry, uint32_t packet, uint32_t words) {
  constexpr uint32_t kLinkMask = 0x00FFFFFF;
  sw(packet, words << 24 | (lw(entry) & kLinkMask));
  sw(entry, (lw(entry) & ~kLinkMask) | (packet & kLinkMask));
}
