// Least stand-in until the race HUD capture lands: no HUD ranges, no lamps recorded.
#include "enhance/hud_packets.h"

bool ta_hud_screen_packet(uint32_t) { return false; }
uint32_t ta_lamp_packet(uint32_t) { return 0xFFFFFFFFu; }
