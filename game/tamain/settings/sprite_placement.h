// SpritePlacement: one sprite of a backdrop's placement list (6 bytes, in
// the executable's data): where it goes and which sprite of its table; the
// list ends at the first record whose end mark is negative, which is not
// drawn.
#pragma once

#include <cstdint>

constexpr uint32_t kPlacementSize = 6;
constexpr uint32_t kPlacementX = 0;       // int16 offset from the screen's x
constexpr uint32_t kPlacementY = 2;       // int16
constexpr uint32_t kPlacementSprite = 4;  // signed byte: the sprite's index in its table
constexpr uint32_t kPlacementEnd = 5;     // signed byte: negative ends the list
