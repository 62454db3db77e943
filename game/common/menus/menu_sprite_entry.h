// MenuSpriteEntry: one picture of the menu graphics tables (16 bytes, in
// runs in the executable's data): where the graphics loader puts it in VRAM
// and the sprite words the screens draw it with. The screen drawer's button
// guide takes the first five entries of the race executable's table.
#pragma once

#include <cstdint>

constexpr uint32_t kMenuSpriteSelector = 0;  // signed byte: the loader's colour-table selector
constexpr uint32_t kMenuSpritePage = 1;      // signed byte: texture page, 0-15 at (64 p, 0), 16 on at (64 (p - 16), 256)
constexpr uint32_t kMenuSpriteX = 2;         // signed 16 bits within the page, in texels (low byte: u)
constexpr uint32_t kMenuSpriteY = 4;         // signed 16 bits within the page (low byte: v)
constexpr uint32_t kMenuSpriteSize = 8;      // word: width low, height high
constexpr uint32_t kMenuSpriteTexture = 12;  // word: u, v, colour-table id in the high half
constexpr uint32_t kMenuSpriteBytes = 16;
