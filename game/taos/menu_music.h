// The front end's music flags: 1 while a track is meant to play. The screen
// run clears the menu music's at its start; the arcade menus' outlives runs.
#pragma once

#include <cstdint>

constexpr uint32_t kMenuMusicFlag = 0x80076356;
constexpr uint32_t kArcadeMusicFlag = 0x80076391;
