// Least stand-in until the career HD screens land: none of them is up, no
// career page is redrawn, and their builders draw nothing.
#include "frontend/ta_screens.h"

bool ta_prize_active() { return false; }
bool ta_new_car_active() { return false; }
bool ta_champion_active() { return false; }
bool ta_race_prize_active() { return false; }
bool ta_result_active() { return false; }
bool ta_brief_active() { return false; }
bool ta_keyboard_active() { return false; }
bool ta_files_active() { return false; }
bool ta_card_active() { return false; }
bool ta_records_active() { return false; }
bool ta_post_active() { return false; }
bool ta_prerace_active() { return false; }
bool ta_screen_redrawn(uint32_t) { return false; }
void ta_screens_vblank() {}
void ta_screen_build(FeCanvas&) {}
void ta_brief_build(FeCanvas&) {}
void ta_result_build(FeCanvas&) {}
void ta_prize_build(FeCanvas&) {}
void ta_race_prize_build(FeCanvas&) {}
void ta_champion_build(FeCanvas&) {}
void ta_new_car_build(FeCanvas&) {}
void ta_post_build(FeCanvas&) {}
void ta_records_build(FeCanvas&) {}
void ta_card_build(FeCanvas&) {}
void ta_files_build(FeCanvas&) {}
void ta_keyboard_build(FeCanvas&) {}
void ta_prerace_build(FeCanvas&) {}
void ta_rail_flush(FeCanvas&) {}
