// The after-race screens' answers as the mode runners take them: -1 leaves,
// 0 replays the race just run (the session once more with the replay flag
// set, then the same screen again), anything else races again.
#pragma once

#include "game/common/cars/race_entry.h"
#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kScreenLeave = 0xFFFFFFFF, kScreenReplay = 0;

// Shows the screen in `slot` (a0 = a0) until the player leaves (false) or
// races again (true); `at` names the runner for the loop's diagnostics.
inline bool after_race_screen(CPU* cpu, NativeFn& slot, uint32_t a0, uint32_t at) {
  for (;;) {
    const uint32_t r = ta_call(cpu, slot, kCallRa, a0);
    if (r == kScreenLeave) return false;
    if (r != kScreenReplay) return true;
    sw(kReplay, 1);
    CALL(tamain_8002bb9c);
    loop_edge(cpu, 6, at);
  }
}
