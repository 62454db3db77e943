/*
 * Finds a table of case addresses in guest memory by scanning a range for its words, each base
 * plus an offset, and remembers the place per name.
 */
#include "game/common/case_table.h"

#include "runtime/guest.h"
#include "runtime/log.h"

#include <unordered_map>

namespace {

struct Found {
  uint32_t base = 0, at = 0;
};

// By the name the routine passes (one text per table).
std::unordered_map<const char*, Found>& found_tables() {
  static std::unordered_map<const char*, Found> tables;
  return tables;
}

bool holds(uint32_t at, uint32_t base, std::initializer_list<uint32_t> offsets) {
  for (uint32_t off : offsets) {
    if (lw(at) != base + off) return false;
    at += 4;
  }
  return true;
}

}  // namespace

uint32_t find_case_table(const char* what, uint32_t base, std::initializer_list<uint32_t> offsets,
                         uint32_t first, uint32_t end) {
  Found& f = found_tables()[what];
  // The words are compared again before reuse, so a table overwritten since is searched for anew.
  if (f.base == base && f.at != 0 && holds(f.at, base, offsets)) return f.at;
  const uint32_t bytes = 4 * uint32_t(offsets.size());
  uint32_t at = 0, matches = 0;
  // With three offsets and end = first + 16, the starts tried are first and first + 4; the scan
  // continues past a match to count duplicates.
  for (uint32_t p = first; p + bytes <= end; p += 4)
    if (lw(p) == base + *offsets.begin() && holds(p, base, offsets)) {
      at = p;
      ++matches;
    }
  if (matches != 1)
    rt_fatal("%s: %u tables of its cases in %08x-%08x, not one", what, matches, first, end);
  f = {base, at};
  return at;
}
