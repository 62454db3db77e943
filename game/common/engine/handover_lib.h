// The engine's routines around the hand-over as each executable links them:
// the controller-settings defaults a fresh record gets, and the switch to
// the next executable through a copy of the loader routine.
#pragma once

#include "game/calls_HandoverLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

struct HandoverLib {
  // This executable's copy of each routine, and of the critical-section
  // stub and memory copy they call (generated).
  TA_CALL_SLOTS(HandoverLib)

  const CLib* clib;  // the memory copy

  // The three groups of controller-settings defaults in the executable's
  // data (9, 16 and 15 bytes).
  uint32_t pad_defaults1, pad_defaults2, pad_defaults3;
  uint32_t loader;      // the 256-byte loader routine the switch copies
  uint32_t next_stack;  // word: the next executable's initial stack
};
