// What the race patches share of the hook frame: the extension RAM's layout
// and the track frame mark's writer and reader inside the patches.
#pragma once
#include <cstdint>

// The extension RAM (guest 0x80800000-0x80ffffff) as the race patches use
// it; no game code knows of it.
constexpr uint32_t kWholeTrackList = 0x80800000;  // uint16 count, then at most 1,280 entries
constexpr uint32_t kPauseRestartList = 0x809f8000;  // the pause list with Restart, 0 ended
constexpr uint32_t kPauseRestartText = 0x809f8020;  // "Restart" and its 0
constexpr uint32_t kTrackPrims = 0x80a00000;      // the whole track's two primitive buffers
constexpr uint32_t kTrackPrimBytes = 0x100000;    // 1 MB each, buffer 1 from 0x80b00000

// The course sections were drawn in frame `frame` (the section drawing's
// entry, before any test).
void ta_track_drawn(uint64_t frame);
// The widescreen projection for frame `frame`: on while the track was drawn
// within the last 8 frames and 16:9 is chosen.
void ta_widescreen_gate(uint64_t frame);
