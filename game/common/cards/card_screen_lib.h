// The card screen's frame callback as each executable links it: what the
// memory-card dialogs call once a frame to draw the card screen behind
// them and keep its music going. Only call slots: its backdrop and the menu
// music's keep-alive are each executable's own.
#pragma once

#include "game/calls_CardScreenLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

struct CardScreenLib {
  // This executable's copy of the callback, of the card screen's picture
  // and of the menu music's keep-alive (generated).
  TA_CALL_SLOTS(CardScreenLib)
};
