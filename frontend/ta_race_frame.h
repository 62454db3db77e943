// The race pages' share of each career page step and what they tell the
// other career pages.
#pragma once

#include <cstdint>

// Once a page step, after the dealer pages' and before the garage pages'.
void ta_race_frame();
// The current career page is one of the race pages the HD side redraws.
bool ta_race_page();
// The licence a notice with code `notice` asks for, or -1 when it asks for
// none.
int ta_race_licence_needed(uint32_t notice);
// Map item `item` is the save button.
bool ta_save_button(int item);
