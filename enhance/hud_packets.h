// What the GPU asks of the race HUD capture about a packet's guest address.
#pragma once
#include <cstdint>

// The packet lies in one of the HUD drawing ranges of this or the last frame.
bool ta_hud_screen_packet(uint32_t packet);
// The anchoring vertex of a lamp polygon (0 or 1), 0xFFFFFFFF outside every lamp range.
uint32_t ta_lamp_packet(uint32_t packet);
