// A table of case addresses in an executable's data that none of its cells
// names: found by its contents, the case addresses the routine knows in the
// order of its cases, which must occur exactly once in the data searched.
// Found once, then taken again while its words still hold.
#pragma once

#include <cstdint>
#include <initializer_list>

// `base` is the routine the cases lie in, `offsets` each case's distance
// from it; [first, end) the data searched. Stops the program naming `what`
// when the table is missing or found twice.
uint32_t find_case_table(const char* what, uint32_t base, std::initializer_list<uint32_t> offsets,
                         uint32_t first, uint32_t end);

// A table of `count` case addresses, each one of `cases` in an order only
// the executable's data knows: the one run of exactly `count` such words in
// [first, end). Found once, then taken again while its first word is still
// one of the cases (the routine reads every word afresh at each call).
uint32_t find_case_run(const char* what, std::initializer_list<uint32_t> cases, uint32_t count, uint32_t first,
                       uint32_t end);
