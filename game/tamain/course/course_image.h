// The course's and the sky's pictures: an ImageFile names its images, an
// ImageRecord keeps for each uploaded image the drawing attributes the
// game's primitives take, and the SkyModel is the sky's prebuilt drawing
// packets, bound to the records once when it is loaded. The images
// themselves are ImageBlocks (game/common/engine/image_block.h).
#pragma once

#include <cstdint>

// Cells.
constexpr uint32_t kImageRecordsCell = 0x800b4a14;  // the record array (on a load's stack)
constexpr uint32_t kImageCountCell = 0x800b4a18;    // number of valid records
constexpr uint32_t kSkyIndexCell = 0x8008f264;      // the sky model loaded
constexpr uint32_t kSkyModelCell = 0x8008f260;      // its address, for the sky drawing
constexpr uint32_t kSkyModelArea = 0x800d000c;      // where the model is loaded
constexpr uint32_t kSkyKey = 0x8008b8fc;            // key text of the sky archive's setting

// ImageFile: uint32 count n, then n 20-byte entries (a 16-byte name, the
// image's offset from the file's start).
constexpr uint32_t kImfCount = 0;
constexpr uint32_t kImfEntries = 4;
constexpr uint32_t kImfEntryBytes = 20;
constexpr uint32_t kImfOffset = 16;
constexpr uint32_t kImageNameBytes = 16;

// ImageRecord, 24 bytes.
constexpr uint32_t kImageRecordBytes = 24;
constexpr uint32_t kImrName = 0;
constexpr uint32_t kImrPalette = 16;  // uint16 palette attribute, 0 none
constexpr uint32_t kImrPage = 18;     // uint16 texture page attribute
constexpr uint32_t kImrU = 20;        // int16 u offset in the page
constexpr uint32_t kImrV = 22;        // int16 the pixels' y: its low byte the v offset

// Image depths of the flags word (bits 0-2).
constexpr uint32_t kDepthMask = 7;
constexpr uint32_t kDepth4 = 0, kDepth8 = 1, kDepth16 = 2;

// SkyModel.
constexpr uint32_t kSkyVertices = 24;  // addresses written by the set-up
constexpr uint32_t kSkySets = 28;      // the two packet sets, one word each
constexpr uint32_t kSkyVertexCount = 36;
constexpr uint32_t kSkyCounts = 40;    // uint16 per record kind
constexpr uint32_t kSkyVertexData = 56;
constexpr uint32_t kSkyKinds = 8;
constexpr uint32_t kSkyNameLimit = 256;  // the set-up's table of name look-ups
// Bytes of a record by kind: flat and shaded, triangles and quadrilaterals,
// untextured (0-3) then textured (4-7).
constexpr uint32_t kSkyRecordBytes[kSkyKinds] = {28, 32, 36, 44, 40, 48, 48, 60};
// A textured record's fields the set-up rewrites.
constexpr uint32_t kSkyTexIndex = 22;     // uint16 texture name index, then the palette attribute
constexpr uint32_t kSkyFlatPage = 28;     // word: the page in bits 16-24
constexpr uint32_t kSkyShadedPage = 32;

// SkyModel as the sky's drawing reads it (SkyData): the horizon fill's two
// colour words, each a flat polygon's command word, and the two polygon
// lists (kSkySets), one a call.
constexpr uint32_t kSkyFillAbove = 16;  // the side where the horizon value is not negative
constexpr uint32_t kSkyFillBelow = 20;  // the other side
constexpr uint32_t kSkyLists = kSkySets;
