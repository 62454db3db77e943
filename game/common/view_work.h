// The drawing work record at the start of the scratchpad and the view block
// of a camera record: the fields the view set-up writes and the GTE helpers,
// the car-model driver, the renderers and the clip kernels read.
#pragma once

#include <cstdint>

// PolyWork, at guest 0x1F800000 for every 3D pass.
constexpr uint32_t kPolyWork = 0x1F800000;
constexpr uint32_t kPwCamera = 0;       // address of the CameraRecord the view came from
constexpr uint32_t kPwWidth = 4;        // int16 screen width limit
constexpr uint32_t kPwHeight = 6;       // int16 screen height limit
constexpr uint32_t kPwNear = 8;         // int16 near depth limit (read unsigned by the culling)
constexpr uint32_t kPwFar = 10;         // int16 far depth limit
constexpr uint32_t kPwFarColour = 12;   // three int32: far colour red, green, blue (0-255 times 16)
constexpr uint32_t kPwCentreX = 24;     // int32 screen centre x, 16.16
constexpr uint32_t kPwCentreY = 28;     // int32 screen centre y, 16.16
constexpr uint32_t kPwH = 32;           // int16 projection distance
constexpr uint32_t kPwDqa = 34;         // int16 depth-cue coefficient
constexpr uint32_t kPwDqb = 36;         // int32 depth-cue offset
constexpr uint32_t kPwEye = 44;         // three int32: camera position
constexpr uint32_t kPwViewRot = 64;     // 3x3 int16 view rotation (five words)
constexpr uint32_t kPwTrCopy = 84;      // three int32: what GTE control 5-7 hold
constexpr uint32_t kPwRotCopy = 96;     // five words: what GTE control 0-4 hold
constexpr uint32_t kPwHorizClip = 116;  // five words: horizontal clip matrix (GTE form)
constexpr uint32_t kPwVertClip = 136;   // five words: vertical clip matrix (GTE form)

// CameraRecord: the view block (+0 .. +119) and the fields around it that
// the view and orientation set-ups use.
constexpr uint32_t kCamX0 = 0;          // int16 left edge of the view rectangle
constexpr uint32_t kCamY0 = 2;          // int16 top edge
constexpr uint32_t kCamX1 = 4;          // int16 right edge
constexpr uint32_t kCamY1 = 6;          // int16 bottom edge
constexpr uint32_t kCamCx = 8;          // int16 projection centre x
constexpr uint32_t kCamCy = 10;         // int16 projection centre y
constexpr uint32_t kCamH = 12;          // int16 projection distance
constexpr uint32_t kCamMarginX = 14;    // int16 horizontal clip margin (pixels)
constexpr uint32_t kCamMarginY = 16;    // int16 vertical clip margin
constexpr uint32_t kCamWidth = 18;      // int16 x1 - x0
constexpr uint32_t kCamHeight = 20;     // int16 y1 - y0
constexpr uint32_t kCamRatio = 24;      // int32 q = (H << 13) / width, 4.12
constexpr uint32_t kCamRatioSq = 28;    // int32 q * q >> 12
constexpr uint32_t kCamRatioBit = 32;   // int32 index of q's highest set bit
constexpr uint32_t kCamSlopeLeft = 36;  // int16 slopes, 4.12
constexpr uint32_t kCamSlopeTop = 38;
constexpr uint32_t kCamSlopeRight = 40;
constexpr uint32_t kCamSlopeBottom = 42;
constexpr uint32_t kCamCorners =
    44;  // four int16 (x, y): top-left, top-right, bottom-left, bottom-right
constexpr uint32_t kCamHorizonLeft = 60;    // int16 (x, y) horizon point on the left edge
constexpr uint32_t kCamHorizonTop = 64;     // ... on the top edge
constexpr uint32_t kCamHorizonRight = 68;   // ... on the right edge
constexpr uint32_t kCamHorizonBottom = 72;  // ... on the bottom edge
constexpr uint32_t kCamHorizClip = 76;      // 3x3 int16: left normal, right normal, (0, 0, 4096)
constexpr uint32_t kCamVertClip = 96;       // 3x3 int16: top normal, bottom normal, (0, 0, -4096)
constexpr uint32_t kCamNear = 116;          // int16 (H >> 1) + 1
constexpr uint32_t kCamFar = 118;           // int16 0x7FFF
constexpr uint32_t kCamPos = 120;           // three int32 camera position
constexpr uint32_t kCamAngles = 132;        // three int16 angles of the orientation
constexpr uint32_t kCamOrient = 140;        // 3x3 int16 orientation matrix
constexpr uint32_t kCamViewRot = 160;       // 3x3 int16 view matrix (five words)

// Placement, 40 bytes: a model's position and rotation.
constexpr uint32_t kPlacementSize = 40;
constexpr uint32_t kPlacementRot = 20;  // 3x3 int16, 4.12, row by row

// SpriteRecord, 48 bytes, of the menu screens.
constexpr uint32_t kSpriteSize = 48;
constexpr uint32_t kSpriteVramX = 16;   // uint16
constexpr uint32_t kSpriteVramY = 18;   // uint16
constexpr uint32_t kSpriteVramW = 20;   // uint16 width rounded down to even
constexpr uint32_t kSpriteVramH = 22;   // uint16
constexpr uint32_t kSpriteModes = 24;   // palette word low, texture-page word high
constexpr uint32_t kSpriteUv = 28;      // two uint16
constexpr uint32_t kSpriteTexW = 32;    // uint16 width in 4-bit texels
constexpr uint32_t kSpriteTexH = 34;    // uint16
constexpr uint32_t kSpriteColour = 36;  // colour word
constexpr uint32_t kSpriteMenuValue = 40;
constexpr uint32_t kSpriteHalfW = 44;  // int16

// LodTable: a model's levels of detail by squared distance.
constexpr uint32_t kLodCount = 0;   // uint16
constexpr uint32_t kLodLevels = 4;  // per level: int32 threshold, then the model address
constexpr uint32_t kLodLevelSize = 8;
