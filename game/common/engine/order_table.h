// OrderTableSet, an executable's two ordering tables (20 bytes), and
// OrderTableSegment (28 bytes, the screen's own), a run of entries a screen
// reserves in both tables for one layer. Segments lie in list order from
// each table's base.
#pragma once

#include <cstdint>

// OrderTableSet.
constexpr uint32_t kTablesSegments = 0;  // first registered segment, 0: none
constexpr uint32_t kTablesBase = 4;      // two table bases, buffer 0's first
constexpr uint32_t kTablesUsed = 12;     // entries handed out to segments
constexpr uint32_t kTablesLength = 16;   // entries of each table

// OrderTableSegment; the screen fills the key and the count.
constexpr uint32_t kSegPrev = 0;
constexpr uint32_t kSegNext = 4;
constexpr uint32_t kSegKey = 8;          // signed, ascending along the list
constexpr uint32_t kSegCount = 12;
constexpr uint32_t kSegEntries = 16;     // first entry in each table, buffer 0's first
constexpr uint32_t kSegCurrent = 24;     // first entry in the table being filled
constexpr uint32_t kSegSize = 28;
