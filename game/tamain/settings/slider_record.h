// SliderRecord: one slider of a slider page of the parts-settings menu (16
// bytes, in the executable's data), the slider list record that names the
// open page's sliders, and the slider tables that name each row's set-up
// and store routines. A value slider runs over the part's range and holds
// the setting itself; a step slider runs from 1 to the step count and holds
// the stored position + 1.
#pragma once

#include <cstdint>

constexpr uint32_t kSliderSize = 16;
constexpr uint32_t kSliderLabel = 0;    // word: address of the label text
constexpr uint32_t kSliderLow = 4;      // int16
constexpr uint32_t kSliderHigh = 6;     // int16
constexpr uint32_t kSliderCurrent = 8;  // int16
constexpr uint32_t kSliderBelow = 12;   // int16: the lowest - 1 (section 35's slider only)

// The slider list record: the open page's slider count (signed byte), the
// address of its records, and the count capped at 2.
constexpr uint32_t kSliderList = 0x80092b4c;
constexpr uint32_t kSliderListCount = 0;
constexpr uint32_t kSliderListRecords = 4;
constexpr uint32_t kSliderListShown = 8;

// The slider tables, one per category of the parts-settings menu (any
// category but 0 and 1 takes the third): 8 bytes a row.
constexpr uint32_t kSliderTable0 = 0x80092bb0, kSliderTable1 = 0x80092be0, kSliderTableOther = 0x80092bf0;
constexpr uint32_t kSliderEntrySize = 8;
constexpr uint32_t kSliderSetUp = 0;  // word: the row's set-up routine
constexpr uint32_t kSliderStore = 4;  // word: its store routine

// The slider list as the car-settings page edits and draws it: its cursor,
// the cursor before this frame's input, and the slide of its window of V
// rows (visible rows at kSliderListShown).
constexpr uint32_t kSliderListCursor = 1;      // signed byte
constexpr uint32_t kSliderListPrevCursor = 9;  // signed byte
constexpr uint32_t kSliderListScroll = 10;     // signed byte: 0 at rest, 3 rows slide up, 4 down
constexpr uint32_t kSliderListFrames = 11;     // signed byte: slide frames left
constexpr int32_t kScrollUp = 3, kScrollDown = 4;

// A slider's figure: its decimals, its unit mark and the offset it is shown
// from (value - offset; the same halfword is kSliderBelow of section 35's
// slider).
constexpr uint32_t kSliderDecimals = 10;    // signed byte
constexpr uint32_t kSliderUnit = 11;        // byte: bits 4-7 the unit mark
constexpr uint32_t kSliderShownFrom = kSliderBelow;  // int16
