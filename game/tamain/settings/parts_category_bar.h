// PartsCategoryBar: the vertical bar of part categories on the left of the
// parts-settings and change-parts menus (one record each), with the
// category entries and the sprite table it names; offsets from the record's
// start.
#pragma once

#include <cstdint>

constexpr uint32_t kBarCount = 0;      // byte: categories
constexpr uint32_t kBarVisible = 1;    // byte: rows shown at once
constexpr uint32_t kBarEntries = 4;    // word: the category entries, 3 bytes each
constexpr uint32_t kBarSprites = 8;    // word: the bar's sprites, 16 bytes each
constexpr uint32_t kBarPitch = 12;     // signed byte: row pitch in pixels
constexpr uint32_t kBarCursor = 13;    // signed byte: the current category
constexpr uint32_t kBarPrevious = 14;  // signed byte: the cursor before the last list input
constexpr uint32_t kBarScroll = 15;    // byte: the running scroll, kBarScroll... below
constexpr uint32_t kBarScrollLeft = 16;  // signed byte: its frames left, 8 down to 0

constexpr uint32_t kBarScrollNone = 0, kBarScrollForward = 3, kBarScrollBack = 4;
constexpr int32_t kBarScrollFrames = 8;

// A category entry: the sprite under the cursor, the sprite otherwise, and
// a signed x offset (the sprite drawn offset / 2 left of the bar).
constexpr uint32_t kBarEntrySize = 3;
constexpr uint32_t kBarEntryLit = 0, kBarEntryPlain = 1, kBarEntryOffset = 2;

// A bar sprite (as the chooser's icons): the draw-mode page bits at +1,
// the size word at +8 and the texture word at +12, as the sprite packet
// takes them.
constexpr uint32_t kBarSpriteSize = 16;
constexpr uint32_t kBarSpritePage = 1, kBarSpriteWH = 8, kBarSpriteTexture = 12;
