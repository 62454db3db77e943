// A movie played into VRAM beside a menu (taos's course preview, taend's
// credits movie): each executable's own stream record, ring and buffers,
// and the routine the decoder calls when a frame is done.
#pragma once

#include "game/calls_PreviewLib.h"  // generated: the call slots and the records' names
#include "game/common/movies/movie_lib.h"
#include "runtime/guest.h"

struct PreviewLib {
  TA_CALL_SLOTS(PreviewLib)
  const MovieLib* movie;       // the stream set-up and its setters
  uint32_t stream;             // MovieStream record
  uint32_t active;             // byte: a clip is playing
  uint32_t frame_done_at;      // MIPS address of the frame-done routine
  uint32_t ring_table;         // four ring-buffer addresses
  uint32_t frame_buffers_cell; // word: the two decode buffers' first
  uint32_t frame_half;         //   and the distance to the second
  uint32_t work_buffers_cell;  // word: the two slice buffers' first
  uint32_t work_half;          //   and the distance to the second
};
