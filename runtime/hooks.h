// What the run time calls of the race enhancements, and the entry stub of a
// patched game routine.
#pragma once
#include "host/config.h"
#include "runtime/cpu.h"

void hooks_vblank();
// The autosave step, once per host frame (through the card's frame hook).
void autosave_tick();

// A patch of the port: it gets the guest registers and the routine's own
// translated body, which it may run, skip or run around.
using HookFn = void (*)(CPU* cpu, NativeFn body);

// Which preservation modes run the body alone instead of the hook. Most
// patches are off in both modes; those that Preservation+ keeps are off only
// in Preservation.
enum class HookGate { kOffInBothModes, kOffInPreservationOnly };

// A patched routine keeps its body as `<name>_orig`; its entry is a stub:
//   void tamain_8006c770(CPU* cpu) {
//     hook_stub(cpu, hook_font_size, tamain_8006c770_orig, HookGate::kOffInBothModes);
//   }
// A copy's body that the build writes is named with TA_FN(taos_80031ab8_orig).
inline void hook_stub(CPU* cpu, HookFn hook, NativeFn body, HookGate gate) {
  bool off = gate == HookGate::kOffInBothModes ? g_original_game != 0 : g_original_game == 1;
  if (off)
    body(cpu);
  else
    hook(cpu, body);
}

// The hook of a patch whose enhancement is not written yet: the body as it is.
inline void hook_run_body(CPU* cpu, NativeFn body) { body(cpu); }
