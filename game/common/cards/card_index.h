// CardIndexRecord (6,016 bytes, 47 card frames): the head of the card file of
// recordings. A title frame, up to 64 named entries and a link table that
// chains the file's 128-byte units, one chain per entry; unit u is card
// frame 47 + u, file byte 6,016 + 128 x u. The routines take the record and
// reach the table part from its body, record + 512.
#pragma once

#include <cstdint>

constexpr uint32_t kIndexBytes = 6016;
constexpr uint32_t kIndexFrames = 47;
constexpr uint32_t kIndexBody = 512;       // from the record
constexpr uint32_t kIndexUnitData = 6016;  // from the record: the units, or an entry's units in chain order
constexpr uint32_t kIndexCheck = 5896;     // from the record: check value, counted as 0

// Offsets from the body.
constexpr uint32_t kIndexCount = 0;        // byte: entries, 0-64
constexpr uint32_t kIndexBlocks = 1;       // byte: the file's size in card blocks
constexpr uint32_t kIndexInUse = 2;        // 16 bits: the entries' units together
constexpr uint32_t kIndexCapacity = 4;     // 16 bits: blocks x 64 - 47
constexpr uint32_t kIndexEntries = 8;      // 64 entries of 52 bytes
constexpr uint32_t kIndexLinks = 3336;     // 1,024 signed 16-bit links

constexpr uint32_t kIndexMaxEntries = 64;
constexpr uint32_t kIndexLinkCount = 1024;
constexpr uint32_t kUnitBytes = 128;
// A file has at most 15 blocks of 64 frames, the first 47 the record's.
constexpr uint32_t kIndexMaxUnits = 15 * 64 - kIndexFrames;

// Links: a free unit, the last of its chain, else the next unit.
constexpr uint16_t kLinkFree = 1024;
constexpr uint16_t kLinkEnd = 0xFFFF;

// Entry (52 bytes).
constexpr uint32_t kEntryBytes = 52;
constexpr uint32_t kEntryName = 0;         // 32 bytes, zero-terminated
constexpr uint32_t kEntryNameBytes = 32;
constexpr uint32_t kEntryFirst = 32;       // 16 bits: first unit
constexpr uint32_t kEntryUnits = 34;       // 16 bits: unit count
constexpr uint32_t kEntryCar = 36;         // 16 bits
constexpr uint32_t kEntryMode = 38;        // byte
constexpr uint32_t kEntryDetail = 39;      // byte: the race kind's detail
constexpr uint32_t kEntryKind = 40;        // byte: race kind
constexpr uint32_t kEntryCourse = 41;      // byte
constexpr uint32_t kEntryTime = 44;        // word: milliseconds
constexpr uint32_t kEntryCheck = 48;       // word: check value of the entry's units

inline uint32_t index_entry(uint32_t record, uint32_t i) {
  return record + kIndexBody + kIndexEntries + kEntryBytes * i;
}
inline uint32_t index_link(uint32_t record, uint32_t u) { return record + kIndexBody + kIndexLinks + 2 * u; }
