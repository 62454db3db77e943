// A branch table of the executable's data whose case addresses no routine
// names by hand: the cases rank by address, the lowest first, as the code
// lays them out. A table that does not hold the expected number of distinct
// words is logged once for each such table.
#pragma once

#include "runtime/guest.h"
#include "runtime/log.h"

#include <algorithm>
#include <cstdint>

// The rank (from 0) of word `index` of the `words`-word table at `table`
// among its distinct words; `cases` the number it should hold.
inline uint32_t case_rank(uint32_t table, uint32_t words, uint32_t index, uint32_t cases,
                          const char* what) {
  uint32_t w[64];
  uint32_t n = words < 64 ? words : 64;
  for (uint32_t i = 0; i < n; ++i) w[i] = lw(table + 4 * i);
  const uint32_t pick = w[index];
  std::sort(w, w + n);
  const uint32_t distinct = uint32_t(std::unique(w, w + n) - w);
  if (distinct != cases) {
    static uint32_t logged_sum = 0;
    uint32_t sum = table;
    for (uint32_t i = 0; i < n; ++i) sum = sum * 31 + lw(table + 4 * i);
    if (sum != logged_sum) {
      rt_log(0, "%s: the table at %08x holds %u cases, not %u", what, table, distinct, cases);
      logged_sum = sum;
    }
  }
  return uint32_t(std::lower_bound(w, w + distinct, pick) - w);
}
