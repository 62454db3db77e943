// The text image the page engine's two-byte text is drawn into: a 48-byte
// sprite record (view_work.h's kSprite... fields), which is also its upload
// record, then its 8 KB work area and the 64 x 256-halfword pixel buffer.
#pragma once

#include <cstdint>

constexpr uint32_t kTextImage = 0x8008f2b4;
constexpr uint32_t kTextImageWork = 0x8008f2e4;
constexpr uint32_t kTextImagePixels = 0x800912e4;  // up to 0x800992e4
constexpr uint32_t kTextImagePixelBytes = 0x8000;
constexpr uint32_t kTextImageW = 64, kTextImageH = 256;

// Fields the set-up writes.
constexpr uint32_t kTextImageBuffer = 0;    // word: the pixel buffer
constexpr uint32_t kTextImageWorkA = 4;     // word: the work area
constexpr uint32_t kTextImageWorkB = 12;    // word: the work area
constexpr uint32_t kTextImageClut = 24;     // uint16: palette y << 6 | palette x >> 4

// Its 16 colours in the executable's data.
constexpr uint32_t kTextImagePalette = 0x80073a74;
constexpr uint32_t kTextImageColours = 16;
