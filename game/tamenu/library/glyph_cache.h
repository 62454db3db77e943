// GlyphCache: the 16 x 16 cells of a 4-bit texture area that hold the
// characters a page has drawn, found again through a binary tree keyed on
// the character code's bits from bit 0 at the root.
#pragma once

#include <cstdint>

constexpr uint32_t kCacheImage = 0;      // word: RAM address of the area's 4-bit pixel image
constexpr uint32_t kCacheRoot = 8;       // word: first GlyphNode, 0 none
constexpr uint32_t kCacheNodeStore = 12; // word: where the next node is taken
constexpr uint32_t kCacheArea = 16;      // int16: low 6 bits x 4 the area's first texture column
constexpr uint32_t kCacheFirstRow = 18;  // uint8: the area's first texture row
constexpr uint32_t kCacheNextX = 28;     // int16: the next free cell, pixels inside the area
constexpr uint32_t kCacheNextY = 30;
constexpr uint32_t kCacheWidth = 32;     // int16: the area's size in pixels
constexpr uint32_t kCacheHeight = 34;
constexpr uint32_t kCachePitch = 44;     // int16: the image's row pitch in words

// The page text's font is a GlyphCache with the glyph quads' fields: the
// palette (low half) and texture page (high half), a word whose top byte is
// ORed into the quads' command, and the colours new glyphs are expanded in.
constexpr uint32_t kPageFont = 0x8008f2b4;
constexpr uint32_t kCacheQuadFields = 24;
constexpr uint32_t kCacheCommandBits = 36;
constexpr uint32_t kCacheInk = 40;

constexpr int32_t kGlyphCell = 16;  // pixels each way

// GlyphNode (16 bytes).
constexpr uint32_t kNodeChild0 = 0;  // word: for a 0 bit
constexpr uint32_t kNodeChild1 = 4;  // word: for a 1 bit
constexpr uint32_t kNodeColumn = 8;  // uint16: texture column of the cell
constexpr uint32_t kNodeRow = 10;    // uint16: texture row
constexpr uint32_t kNodeCode = 12;   // uint16
constexpr uint32_t kNodeSize = 16;
