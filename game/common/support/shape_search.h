// A table or block that no cell of the executable names, found in its image
// by its contents: the one place in the data searched where its shape holds.
// Looked for once, then taken again while the shape still holds there
// (another start of the executable may bring other data).
#pragma once

#include "runtime/log.h"

#include <cstdint>

// What one search found, and for which record.
struct ShapeFound {
  const void* owner = nullptr;
  uint32_t at = 0;
};

// The one address p, from `first` in steps of `step` while p + span <= end,
// at which holds(p) is true. None or several stop the program:
// "<who>: <n> <what> in <first>-<end>, not one".
template <typename Holds>
uint32_t find_by_shape(ShapeFound& found, const void* owner, const char* who, const char* what,
                       uint32_t first, uint32_t end, uint32_t span, uint32_t step, Holds holds) {
  if (found.owner == owner && holds(found.at)) return found.at;
  uint32_t at = 0, matches = 0;
  for (uint32_t p = first; p + span <= end; p += step)
    if (holds(p)) at = p, ++matches;
  if (matches != 1) rt_fatal("%s: %u %s in %08x-%08x, not one", who, matches, what, first, end);
  found = {owner, at};
  return at;
}
