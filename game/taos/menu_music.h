// The arcade menus' music flag: 1 while their track is meant to play. It
// outlives screen runs; only the arcade music stop clears it.
#pragma once

#include <cstdint>

constexpr uint32_t kArcadeMusicFlag = 0x80076391;
