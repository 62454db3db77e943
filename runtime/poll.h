// Polling loops taken in bulk between events.
#pragma once
#include <cstdint>

#include "runtime/guest.h"

// The clock a polling loop's pass of `instructions` takes (poll_edge's).
inline uint32_t poll_cycles(uint32_t instructions) {
  return instructions < kPollCycles ? kPollCycles : instructions;
}

// The passes of a polling loop that end before the next due event, at most
// `limit`. What such a loop polls changes only in events, so each of these
// passes finds what the pass before found: taking them at once (their work
// done n times over, poll_cycles(instructions) each on the clock) leaves
// every byte and every cycle as the passes one by one would.
inline bool g_poll_bulk = true;  // tests turn it off to compare with the passes one by one
inline uint64_t quiet_passes(const CPU* cpu, uint32_t instructions, uint64_t limit) {
  if (!g_poll_bulk || cpu->cycles >= cpu->deadline) return 0;
  const uint64_t n = (cpu->deadline - cpu->cycles - 1) / poll_cycles(instructions);
  return n < limit ? n : limit;
}
