// The draw-sections driver's cells: the section the camera stands in, the
// primitive write pointer it lends the renderers for the pass, the debug
// switch of its list counts; and the forms it reads: a visible-section
// list's entries and a section's bounding prism.
#pragma once

#include <cstdint>

constexpr uint32_t kPrimWritePtr = 0x800bfe7c;       // the PrimBuffer's write pointer (0x800bfe78 + 4)
constexpr uint32_t kCameraSectionCell = 0x8008f760;  // int32: the section the camera stands in
constexpr uint32_t kSectionCounts = 0x8008fc28;      // signed byte: non-zero prints the list counts
constexpr uint32_t kSectionCountsText = 0x8008bbdc;  // their format string, in the game's data

// Visible-section list (and the whole-track hook's list of the same form):
// uint16 count, then uint16 entries, the section index and the draw mode.
constexpr uint32_t kEntryIndexMask = 0x3FFF;
constexpr uint32_t kEntryModeShift = 14;
constexpr uint32_t kModeLampsOnly = 3;  // in the main view only the lamps, or in a zoomed replay all

// A bounding prism (CourseSection +68 main view, +108 mirror): four plan
// corners (int32 x, z), then the int32 lower and upper height.
constexpr uint32_t kPrismCornerBytes = 8;
constexpr uint32_t kPrismZ = 4;
constexpr uint32_t kPrismLow = 32;
constexpr uint32_t kPrismHigh = 36;

// The driver's three draw lists hold this many sections each.
constexpr uint32_t kDrawListCap = 64;
// In a replay, a projection distance from this one on draws the lamps-only
// sections whole.
constexpr uint32_t kReplayWholeH = 387;
