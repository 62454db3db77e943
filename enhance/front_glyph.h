// What the renderer asks of the front-end glyph capture about a packet.
#pragma once
#include <cstdint>

// The recorded front-end glyph drawn by the packet (low 24 bits compared),
// recorded at most 8 frames ago: its character, vertical offset from the
// sprite's top and glyph height. False with the outputs untouched otherwise.
bool ta_front_glyph(uint32_t packet, char& ch, float& dy, float& size);
