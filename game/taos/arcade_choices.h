// The arcade choices as the menus and the showroom leave them: the choice
// bytes and hand-over cells are the course choice's (course_choice.h); the
// title colour each arcade mode gives the screens that follow.
#pragma once

#include "game/taos/course_choice.h"
#include "runtime/guest.h"

#include <cstdint>

// The title colour of arcade mode m (a palette index per mode, executable
// data) given to the maker, car and course screens (ScreenDescriptor +24);
// returns it.
constexpr uint32_t kModeTitleColours = 0x8004e3ec;
inline uint32_t give_mode_title_colour(uint32_t mode) {
  constexpr uint32_t kTitled[3] = {0x8004e444, 0x8004e460, kCourseTitleColour};
  uint32_t colour = lbu(kModeTitleColours + mode);
  for (uint32_t at : kTitled) sb(at, colour);
  return colour;
}
