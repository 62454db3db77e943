// A one-store routine the race and career executables both link: a0 kept
// as a word in a cell of the executable's own (the race's: the requester's
// drawing routine under the card dialog; the career's: the car view's value
// for the model renderers).
#pragma once

#include "game/calls_CellStore.h"  // generated
#include "runtime/guest.h"

struct CellStore {
  TA_CALL_SLOTS(CellStore)

  uint32_t cell;  // word
};
