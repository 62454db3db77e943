// PageTableEntry: one page of the executable's page table (8 bytes from
// 0x80056d9c), the page's file name, its id and the two bytes the page
// openers copy into the page-code and page-maker cells. The table ends at
// an entry whose id is negative; the name scan ends at a name address of 0.
#pragma once

#include <cstdint>

constexpr uint32_t kPageTable = 0x80056d9c;
constexpr uint32_t kPageEntryBytes = 8;
constexpr uint32_t kPageEntryName = 0;   // guest address of the page file's name
constexpr uint32_t kPageEntryId = 4;     // int16
constexpr uint32_t kPageEntryCode = 6;   // uint8: the page code
constexpr uint32_t kPageEntryMaker = 7;  // uint8: the page maker number

// Page ids the openers give without the table.
constexpr uint32_t kPageTitle = 655, kPageTitleIdle = 656, kPageSaved = 657;
constexpr uint32_t kPageNamed = 658, kPageNone = 664;
