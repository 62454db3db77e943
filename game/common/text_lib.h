// The text drawing's state as each executable links it: its TextState with
// the set-up that builds it and the setters of its glyph sprite template.
#pragma once

#include "game/calls_TextLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

struct TextLib {
  // This executable's copy of each routine, and of the font upload and the
  // font-size selection the set-up calls (generated).
  TA_CALL_SLOTS(TextLib)

  uint32_t text_state;  // TextState (text_state.h)
  uint32_t glyph_work;  // buffer the font's packed glyphs are expanded from (0: no set-up here)
};
