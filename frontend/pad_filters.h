// The filters through which the redrawn screens take over the pad's two
// button bytes (active low) before the game reads them (the settings pages'
// own is in launcher/options_pages.h).
#pragma once
#include <cstdint>

bool custom_race_pad(uint16_t& buttons);  // active-high word
bool fe_title_pad(uint8_t& lo, uint8_t& hi);
bool fe_circle_is_back();
bool ta_garage_pad(uint8_t& lo, uint8_t& hi);
bool ta_collection_pad(uint8_t& lo, uint8_t& hi);
