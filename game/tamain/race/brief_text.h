// BriefTextBlock: the licence briefings' texts as the race executable's
// start-up loads them for a licence test (kLicenceData). A table of 16-bit
// offsets from the block's start, one a text; a text is its line-record
// count, a byte, the title word, then the line records, each a paragraph: a
// word count, then its words. A word is a length byte n, then n bytes: the
// characters and their NUL.
#pragma once

#include "game/tamain/tamain_data.h"

#include <cstdint>

constexpr uint32_t kBriefTexts = kLicenceData;
constexpr uint32_t kBtLines = 0;  // byte: line records
constexpr uint32_t kBtTitle = 2;  // the title word
constexpr uint32_t kWordLength = 0, kWordText = 1;
