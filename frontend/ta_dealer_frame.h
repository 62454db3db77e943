// The dealer pages' share of each career page step.
#pragma once

// Once a page step, after the game's own step and before the race pages'.
void ta_dealer_frame();
