// Main RAM after two runs of one script, compared: the preservation tests'
// check that a patch's hook leaves guest memory as the game's own body does.
#pragma once

#include "game/common/menus/menu_work.h"
#include "runtime/cpu.h"
#include "runtime/mem.h"
#include "runtime/services.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// A menu screen whose drawing routine is patched, and the routine's body.
struct PatchedDraw {
  uint32_t screen, draw;
  NativeFn body;
};

// In each mode (0 enhanced, 1 and 2 the preservation modes), one script run
// twice from a fresh start: first with the patched drawings' bodies called
// alone (the screens' descriptors pointed at addresses no routine holds,
// planted with the bodies; `run(true)` also calls any other patched routine
// it starts by its body), then through the stubs. Guest memory ends the
// same (the descriptors put back first); `check(level)` then looks at what
// the hooks kept.
inline void expect_memory_as_the_bodies_leave_it(const std::vector<PatchedDraw>& draws,
                                                 const std::function<void()>& restart,
                                                 const std::function<void(bool bodies)>& run,
                                                 const std::function<void(int32_t level)>& check) {
  constexpr uint32_t kBodiesAt = 0x80140000;
  for (int32_t level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    std::vector<uint8_t> alone;
    for (bool bodies : {true, false}) {
      restart();
      g_original_game = level;
      for (uint32_t i = 0; bodies && i < draws.size(); ++i) {
        plant(kBodiesAt + 4 * i, draws[i].body);
        sw(draws[i].screen + kScreenDraw, kBodiesAt + 4 * i);
      }
      run(bodies);
      for (const PatchedDraw& d : draws) sw(d.screen + kScreenDraw, d.draw);
      if (bodies) {
        alone = main_ram();
        continue;
      }
      EXPECT_EQ(ram_differences(alone), 0u);
      check(level);
    }
  }
}
