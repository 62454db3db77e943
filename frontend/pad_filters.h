// The filters through which the redrawn screens and the settings pages take
// over the pad's two button bytes (active low) before the game reads them.
#pragma once
#include <cstdint>

bool custom_race_pad(uint16_t& buttons);  // active-high word
bool fe_title_pad(uint8_t& lo, uint8_t& hi);
bool fe_circle_is_back();
bool options_pages_pad(uint8_t& lo, uint8_t& hi);
bool ta_garage_pad(uint8_t& lo, uint8_t& hi);
bool ta_collection_pad(uint8_t& lo, uint8_t& hi);
