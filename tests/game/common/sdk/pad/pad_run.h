// Frames of the game against the run time's pad, for the end-to-end runs of
// each executable's controller library.
#pragma once

#include "game/common/sdk/pad/pad_port.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "runtime/guest.h"
#include "runtime/services.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>
#include <functional>
#include <vector>

// The run time's pad motors wired to the host's rumble output, both off;
// and the host's pad and the services put back.
inline void pad_run_begin() {
  g_rt_services.pad_motors = input_pad_motors;
  g_motor_weak = g_motor_strong = 0;
}
inline void pad_run_end() {
  headless_set_pad(0, nullptr, -1);
  g_rt_services = runtime_default_services();
}

// One frame of the game: a vertical blank, then the module's update and
// slot 0's data decoded into the pad record `input`.
inline void pad_frame(NativeFn update, NativeFn slot_data, NativeFn decode, uint32_t input) {
  run_vblanks(1);
  guest_call(update);
  uint32_t data = guest_call(slot_data, {0}).v0;
  guest_call(decode, {input, data});
}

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
