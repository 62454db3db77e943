// The game's system module as each executable links it: the list of
// vertical-blank handlers with its walker and frame counters, the frame
// period wait, the BCD conversions, the display application and the
// sound-RAM transfer settings.
#pragma once

#include "game/calls_SysLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/sys/display_state.h"
#include "game/common/sdk/intr/intr_lib.h"
#include "runtime/guest.h"

struct SysLib {
  // This executable's copy of each routine of the module, and of the
  // critical-section stubs and graphics routines it calls (generated).
  TA_CALL_SLOTS(SysLib)

  // This executable's interrupt layer (its vertical-blank slot 4 and its wait).
  const IntrLib* intr;

  uint32_t walk_at;  // the list walker, as it is installed

  // Cells.
  uint32_t list_head;      // first VblankHandler, 0: none
  uint32_t walker_on;      // 1 while the walker is installed
  uint32_t frame_count;    // vertical blanks since the start
  uint32_t frame_count2;   // a second count, kept alike
  uint32_t display_state;  // DisplayState (offsets below)
  uint32_t bcd_table;      // BCD code of 0..99, one byte each
  uint32_t spu_address;    // sound-RAM transfer address, in 8-byte units
  uint32_t spu_mode;       // sound-RAM transfer mode: 0 DMA, 1 register writes
  uint32_t spu_mode_asked; // the mode as last asked for
  // 1: the hand-over record's transfers store the address (a 16-bit cell)
  // and the two mode cells themselves, as taend's do; 0: they call the
  // executable's two setters
  uint32_t spu_cells_direct;

  // Where a BCD table that no cell names (bcd_table 0) is found by its
  // contents: [first, end) of the executable's image (0: not searched).
  uint32_t bcd_search_first;
  uint32_t bcd_search_end;
};

// VblankHandler, a record its owner keeps while it is in the list.
constexpr uint32_t kHandlerPrev = 0;
constexpr uint32_t kHandlerNext = 4;
constexpr uint32_t kHandlerFn = 8;         // 0: skipped
constexpr uint32_t kHandlerPriority = 12;  // unsigned, lower first

