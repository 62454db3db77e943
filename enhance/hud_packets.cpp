// Least stand-in until the race HUD capture lands: no HUD ranges, no lamps recorded.
#include "enhance/hud_packets.h"

namespace {
bool hud_answer = false;  // STAND-IN test control, see the header
}

bool ta_hud_screen_packet(uint32_t) { return hud_answer; }
uint32_t ta_lamp_packet(uint32_t) { return 0xFFFFFFFFu; }

void ta_hud_standin_answer(bool hud) { hud_answer = hud; }
