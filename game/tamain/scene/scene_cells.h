// The race scene's cells: the ordering-table layers it draws into, the
// switches of the sky, the course objects and the mirror, the tables of the
// sky fill and of the player's on-car views, and the buffer indices of the
// double buffer (DisplayState at 0x800bfea0).
#pragma once

#include "game/common/sdk/sys/display_state.h"

#include <cstdint>

// Ordering-table layers: the word holding each one's table of the buffer
// being drawn (OrderingLayer +24).
constexpr uint32_t kSkyLayerTable = 0x800b6428;     // layer 6, 2 entries: sky, fill, split-screen area
constexpr uint32_t kCourseLayerTable = 0x800b6368;  // layer 5, 4,192 entries: course, objects, cars
constexpr uint32_t kMirrorLayerTable = 0x800b63b8;  // layer 4, 4,194 entries: the mirror
constexpr uint32_t kPauseLayerTable = 0x800b6338;  // layer 1, 1 entry: the pause menu
constexpr uint32_t kMirrorSkyEntry = 4192;          // the mirror's sky position; its fill goes one above

// The double buffer's indices.
constexpr uint32_t kDisplayState = 0x800bfea0;
constexpr uint32_t kWorkBuffer = kDisplayState + kDisplayWorkIndex;    // places the scene's areas
constexpr uint32_t kDrawnBuffer = kDisplayState + kDisplayDrawnIndex;  // places the mirror, picks the sky's list
constexpr uint32_t kPrimBuffer = 0x800bfe78;                           // tamain's PrimBuffer

// The scene's cells.
constexpr uint32_t kNoObjects = 0x8008fc25;      // signed byte of the executable's data: objects skipped
constexpr uint32_t kNoSky = 0x8008fc24;          // signed byte of the executable's data: sky polygons skipped

// The mirror's data in the executable: its fixed turn and its frame's two
// rectangles (two point words each).
constexpr uint32_t kMirrorTurn = 0x80099578;
constexpr uint32_t kMirrorFrames = 0x8008fb90;
constexpr uint32_t kDisplayMatrix = kDisplayState + 272;  // the display's view matrix

// The horizon fill's case table: one code address per corner code.
constexpr uint32_t kFillCases = 0x8008b8bc;

// The player's on-car views: three 12-byte offsets in the car's frame, then
// three int16 pitches; the on-car projection distance of the hand-over
// record; the car-mounted camera's 16-byte mounts and the case table of
// mounts 0..5.
constexpr uint32_t kViewOffsets = 0x8008f268;
constexpr uint32_t kViewPitches = 0x8008f28c;
constexpr uint32_t kOnCarDistance = 0x800cb788;  // int16
constexpr uint32_t kMounts = 0x8008f31c;
constexpr uint32_t kMountCases = 0x8008b90c;
constexpr uint32_t kMountYaw = 0, kMountPitch = 2, kMountOffset = 4, kMountBytes = 16;
constexpr uint32_t kMountCaseCount = 6;
