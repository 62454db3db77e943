// The options menu's screen: its row list of five pages, the page-open flag
// that says whether the list or a page has the focus, and the GenMenus of
// the pages, shared by the options input and the options drawing.
#pragma once

#include <cstdint>

constexpr uint32_t kPageOpen = 0x80076398;    // byte: 0 while the row list has the focus
constexpr uint32_t kRowList = 0x8004e81c;     // SelectList, one row a page
constexpr uint32_t kPageMenus = 0x8004e7b8;   // word per row 0..2: the GenMenu of its page
constexpr uint32_t kPage0 = 0x8004e66c, kPage1 = 0x8004e6d0;     // the value pages
constexpr uint32_t kButtons1 = 0x8004e738, kButtons2 = 0x8004e748;  // each player's list of the button page
constexpr uint32_t kCalib1 = 0x8004e798, kCalib2 = 0x8004e7a8;   // the calibration pages of ports 1 and 2
constexpr uint32_t kLastRow = 4;
constexpr uint32_t kPage0Limits = 0x8004e630;  // 16-bit count of each page-0 row's values
