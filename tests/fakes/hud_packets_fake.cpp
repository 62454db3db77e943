/*
 * Gives every packet the same answer, set by the test; false at first.
 */
#include "enhance/hud_packets.h"
#include "tests/fakes/fakes.h"

namespace {
bool hud_answer = false;
}

bool ta_hud_screen_packet(uint32_t) { return hud_answer; }

void ta_hud_fake_answer(bool hud) { hud_answer = hud; }
