// Texts of the disc put together into the career's fixed buffers: each
// append stops at the buffer's room, so an over-long name from the disc is
// cut (with a log line) instead of running over the cells after it.
#pragma once

#include "runtime/guest.h"
#include "runtime/log.h"

#include <cstdint>

// Bytes of the zero-terminated text at `at`, looking no further than `most`.
inline uint32_t text_length(uint32_t at, uint32_t most) {
  uint32_t n = 0;
  while (n < most && lbu(at + n) != 0) ++n;
  return n;
}

// Appends the text at `src` to the one in the `room`-byte buffer at `dst`,
// cutting it to the room (the terminator always fits); false when cut.
inline bool append_within(uint32_t dst, uint32_t room, uint32_t src, const char* what) {
  uint32_t n = text_length(dst, room - 1);
  uint32_t i = 0;
  for (; n < room - 1; ++n, ++i) {
    uint8_t c = lbu(src + i);
    if (c == 0) break;
    sb(dst + n, c);
  }
  sb(dst + n, 0);
  bool whole = lbu(src + i) == 0;
  if (!whole) rt_log(0, "%s cut to %u bytes", what, room - 1);
  return whole;
}

// Copies the text at `src` into the `room`-byte buffer at `dst`, cut as above.
inline bool copy_within(uint32_t dst, uint32_t room, uint32_t src, const char* what) {
  sb(dst, 0);
  return append_within(dst, room, src, what);
}
