// The game's frame engine as each executable links it: the frame-loop runner
// with its vertical-blank handler, the display state and its screen modes,
// the ordering tables with their segments, the prim buffers and their switch,
// and the image-block uploads. The code is the same in every executable; each
// copy works on its own executable's records and calls its own executable's
// copies of the graphics, interrupt and system routines.
#pragma once

#include "game/calls_FrameLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

struct FrameLib {
  // This executable's copy of each routine of the engine, and of the library
  // routines it calls (generated).
  TA_CALL_SLOTS(FrameLib)

  // MIPS addresses the runner stores: its vertical-blank handler, and the
  // empty routine it calls when the scene has none (0: no runner here).
  uint32_t handler_at;
  uint32_t empty_vblank_at;

  uint32_t loop_state;     // FrameLoopState (scene_record.h)
  uint32_t display_state;  // DisplayState (display_state.h)
  uint32_t mode_table;     // eight screen modes (0: no screen-mode set-up here)
  uint32_t video_mode_word;  // where the inline screen-mode set-up stores video mode 1 (0: none)
  uint32_t tables;         // OrderTableSet (order_table.h)
  uint32_t prim_buffer;    // PrimBuffer (prim_buffer.h)
};
