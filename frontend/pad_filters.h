// The filters through which the redrawn screens and the settings pages take
// over the pad's two button bytes (active low) before the game reads them.
#pragma once
#include <cstdint>
#include <vector>

bool custom_race_pad(uint16_t& buttons);  // active-high word
bool fe_title_pad(uint8_t& lo, uint8_t& hi);
bool fe_circle_is_back();
bool options_pages_pad(uint8_t& lo, uint8_t& hi);
bool ta_garage_pad(uint8_t& lo, uint8_t& hi);
bool ta_collection_pad(uint8_t& lo, uint8_t& hi);

// STAND-IN test control, goes with the stand-in: the five filters that can
// take the pad over. Tests only.
enum class PadFilter { CustomRace, FeTitle, OptionsPages, Garage, Collection };
// STAND-IN test control, goes with the stand-in: `filter` takes the pad over
// and writes `buttons` (custom race: its active-high word; the others: the
// first button byte in the low byte, the second in the high byte). Tests only.
void pad_filters_standin_take(PadFilter filter, uint16_t buttons);
// STAND-IN test control, goes with the stand-in: what fe_circle_is_back
// answers. Tests only.
void pad_filters_standin_circle_is_back(bool back);
// STAND-IN test control, goes with the stand-in: the filters asked since the
// last reset, in order. Tests only.
const std::vector<PadFilter>& pad_filters_standin_calls();
// STAND-IN test control, goes with the stand-in: no filter takes the pad, the
// circle stays circle, the record is emptied. Tests only.
void pad_filters_standin_reset();
