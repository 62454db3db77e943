// Main RAM after two runs of one script, compared: the preservation tests'
// check that a patch's hook leaves guest memory as the game's own body does.
#pragma once

#include "runtime/mem.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Main RAM as a run left it.
inline std::vector<uint8_t> main_ram() { return {g_ram, g_ram + kRamSize}; }

// The bytes of main RAM that differ from `before`, the first eight reported
// as failures. The run's dead frames below the caller's stack are left out:
// their words vary from one run to the next and are no one's state.
inline size_t ram_differences(const std::vector<uint8_t>& before) {
  constexpr uint32_t kDeadFrom = (kKitSp - 0x8000) & (kRamSize - 1), kDeadTo = kKitSp & (kRamSize - 1);
  size_t differ = 0;
  for (uint32_t i = 0; i < kRamSize && i < before.size(); ++i)
    if ((i < kDeadFrom || i >= kDeadTo) && g_ram[i] != before[i] && differ++ < 8)
      ADD_FAILURE() << std::hex << "0x" << (0x80000000u + i) << ": " << int(g_ram[i]) << ", before "
                    << int(before[i]);
  return differ;
}
