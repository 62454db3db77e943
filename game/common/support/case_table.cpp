/*
 * Both searches step through guest memory word by word and accept a place only if it is the sole
 * match. Each first retries the address remembered under its name and rescans when the words there
 * no longer fit. They share one map, so a name must serve a single table.
 */
#include "game/common/support/case_table.h"

#include "runtime/guest.h"
#include "runtime/log.h"

#include <unordered_map>

namespace {

struct Found {
  uint32_t base = 0, at = 0;
};

// By the name the routine passes (one text per table).
std::unordered_map<const char*, Found>& found_tables() {
  // Keys compare as pointers, not as characters.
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
  // Address 0 marks an entry with nothing found yet.
  if (f.base == base && f.at != 0 && holds(f.at, base, offsets)) return f.at;
  const uint32_t bytes = 4 * uint32_t(offsets.size());
  uint32_t at = 0, matches = 0;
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

namespace {

bool is_case(uint32_t word, std::initializer_list<uint32_t> cases) {
  for (uint32_t c : cases)
    if (word == c) return true;
  return false;
}

}  // namespace

uint32_t find_case_run(const char* what, std::initializer_list<uint32_t> cases, uint32_t count, uint32_t first,
                       uint32_t end) {
  Found& f = found_tables()[what];
  if (f.at != 0 && is_case(lw(f.at), cases)) return f.at;
  uint32_t at = 0, matches = 0, run = 0;
  for (uint32_t p = first; p + 4 <= end; p += 4) {
    if (is_case(lw(p), cases)) {
      ++run;
      continue;
    }
    // Judged only once the run ends, so a longer run never counts. With count 3 and a run from
    // 0x100, p is 0x10C here and 0x10C - 12 gives 0x100.
    if (run == count) at = p - 4 * count, ++matches;
    run = 0;
  }
  // A run reaching the end has no later word to close it.
  if (run == count) at = end - 4 * count, ++matches;
  if (matches != 1)
    rt_fatal("%s: %u tables of its cases in %08x-%08x, not one", what, matches, first, end);
  f = {0, at};
  return at;
}
