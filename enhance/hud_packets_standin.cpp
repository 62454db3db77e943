// Least stand-in until the race HUD capture lands: no HUD ranges.
#include "enhance/hud_packets.h"

bool ta_hud_screen_packet(uint32_t) { return false; }
