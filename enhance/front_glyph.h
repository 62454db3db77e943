// The front-end glyph record: the glyph packets taos's menu texts drew, with
// their characters and the layout of their strings, kept for the renderer's
// 2D path so that it can set a recognised game glyph as HD text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One glyph sprite of the string being captured.
struct Spr {
  uint32_t packet;  // 24-bit guest address
  int16_t y;
  int16_t h;  // the sprite's height
  char ch;
};

// One remembered glyph packet.
struct FrontGlyph {
  uint32_t packet;  // 24-bit guest address
  char ch;
  int8_t offset;  // the string's baseline minus the sprite's y, -100..100
  uint8_t cap;    // the string's capital height, at most 100
  uint64_t frame;  // the frame it was drawn in
};

// Oldest first, kept across frames and executable switches; written only
// through ta_front_trim and ta_front_remember (which keep its index), but
// it may be cleared.
extern std::vector<FrontGlyph> g_front;

// Above this many entries, those older than kFrontTrimFrames go; the hard cap
// then drops the oldest, so a frame drawing strings without end stays bounded.
constexpr size_t kFrontTrimAbove = 4096;
constexpr uint64_t kFrontTrimFrames = 4;
constexpr size_t kFrontMost = 8192;
// A glyph is recognised this many frames after it was drawn.
constexpr uint64_t kFrontSeenFrames = 8;

// Drops the old entries once the record grew past kFrontTrimAbove (frame f).
void ta_front_trim(uint64_t f);

// The height of a string's capitals: the tallest upper-case letter or digit
// less 2, else three quarters of the first sprite, at least 4 (n > 0).
int32_t ta_front_cap_height(const Spr* s, size_t n);

// Remembers the n glyph sprites of one string drawn in frame f with the
// string's baseline and capital height.
void ta_front_remember(const Spr* s, size_t n, uint64_t f);

// The glyph the packet (low 24 bits compared) drew at most kFrontSeenFrames
// ago, the newest entry for that address: its character, the string's
// baseline below the sprite's top and its capital height. False with the
// outputs untouched otherwise.
bool ta_front_glyph(uint32_t packet, char& ch, float& offset, float& cap);
