// The arcade choice bytes: what the player picks on the way to a race, kept
// in taos's MenuWork after the outcome byte and read by the course-pick
// result. Per player slot s (0 or 1) at + s.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kArcadeOutcome = 0x80078880;
constexpr uint32_t kArcadeMode = 0x80078881;        // 0, 1, 2 or 6
constexpr uint32_t kArcadeDifficulty = 0x80078882;
constexpr uint32_t kArcadeMaker = 0x80078883;       // 0..9
constexpr uint32_t kArcadeCar = 0x80078885;         // within the maker
constexpr uint32_t kArcadeColour = 0x80078887;
constexpr uint32_t kArcadeStyle = 0x80078889;       // 0 grip, 1 drift
constexpr uint32_t kArcadeGearbox = 0x8007888b;     // 0 automatic, 1 manual
constexpr uint32_t kArcadeCourse = 0x8007888d;

// taos's hand-over record and its entry-mode byte (0 unlocks the extras the
// front end shows only then).
constexpr uint32_t kTaosHandover = 0x8007ac50;
constexpr uint32_t kTaosEntryMode = 0x8007ac8d;

// The title colour of arcade mode m (a palette index per mode, executable
// data) given to the maker, car and course screens (ScreenDescriptor +24);
// returns it.
constexpr uint32_t kModeTitleColours = 0x8004e3ec;
inline uint32_t give_mode_title_colour(uint32_t mode) {
  constexpr uint32_t kTitled[3] = {0x8004e444, 0x8004e460, 0x8004e47c};
  uint32_t colour = lbu(kModeTitleColours + mode);
  for (uint32_t at : kTitled) sb(at, colour);
  return colour;
}
