// Frames of the game against the run time's pad, for the end-to-end runs of
// each executable's controller library.
#pragma once

#include "game/common/pad_port.h"
#include "host/host_headless.h"
#include "runtime/guest.h"

#include <cstdint>
#include <functional>
#include <vector>

// The run time's pad in the first port answers with report r from now on.
inline void pad_report(std::vector<uint8_t> r) { headless_set_pad(0, r.data(), int(r.size())); }

// Runs `frame` until the device of port record `rec` is identified (its
// state 6, no sequence and no command under way); how many frames it took,
// -1 when not within `limit`.
inline int frames_until_identified(uint32_t rec, int limit, const std::function<void()>& frame) {
  for (int i = 1; i <= limit; ++i) {
    frame();
    if (lbu(rec + kPortState) == 6 && lbu(rec + kPortSeqState) == 0xFF && lbu(rec + kPortCmd) == 0) return i;
  }
  return -1;
}
