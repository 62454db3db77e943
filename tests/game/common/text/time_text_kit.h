// The time texts as an executable's image holds them, for the copies of the
// time text that find them by their shape: the no-time text, the minutes
// text and the hours text, each from a word boundary, after a zero word.
// Synthetic: texts of the tests' own.
#pragma once

#include "tests/kit/guest_kit.h"

#include <string>

namespace time_text_kit {

// A text and its zero bytes up to the next word boundary; the address after them.
inline uint32_t put_text(uint32_t at, const std::string& s) {
  put_str(at, s.c_str());
  const uint32_t next = (at + uint32_t(s.size()) + 4) & ~3u;
  for (uint32_t p = at + uint32_t(s.size()); p < next; ++p) sb(p, 0);
  return next;
}

inline void put_run(uint32_t at, const std::string& none, const std::string& minutes, const std::string& hours) {
  sw(at - 4, 0);
  put_text(put_text(put_text(at, none), minutes), hours);
}

// The tests' usual three: "no time", minutes:seconds.milliseconds and
// hours:minutes:seconds.tenths.
inline void put_run(uint32_t at) { put_run(at, "no time", "%u:%02u.%03u", "%u:%02u:%02u.%u"); }

}  // namespace time_text_kit
