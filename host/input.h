// The host's input chain as the controller port sees it.
#pragma once
#include <cstdint>

// Rumble asked for by the game, 0 ... 1.
extern float g_motor_strong, g_motor_weak;

// The game's two motor bytes for the pad in port 1.
void input_pad_motors(uint8_t small, uint8_t large);
