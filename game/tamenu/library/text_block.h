// DataTextBlock: the texts of a data record, looked up by a 16-bit code and
// a letter. The record holds the block's offset from its own start.
#pragma once

#include <cstdint>

constexpr uint32_t kRecordTextBlock = 472;  // word: the block's offset from the record

constexpr uint32_t kTextBlockCount = 14;    // uint16: entries
constexpr uint32_t kTextBlockLists = 16;    // word: address of the PackedTextList address table
constexpr uint32_t kTextBlockEntries = 24;  // the first TextEntry
constexpr uint32_t kTextListTableFirst = 4; // list k's address at table + 4 + 4 k

// TextEntry (84 bytes): sixteen letters, and for each a reference: list
// number in the upper 16 bits, item number in the lower.
constexpr uint32_t kTextEntryCode = 0;     // uint16
constexpr uint32_t kTextEntryLetters = 2;  // 16 signed bytes
constexpr uint32_t kTextEntryRefs = 20;    // 16 words
constexpr uint32_t kTextEntryKeys = 16;
constexpr uint32_t kTextEntrySize = 84;
