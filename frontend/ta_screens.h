// The career HD screens as the screen choice sees them: which of the race
// executable's career screens is up and which career pages are redrawn.
#pragma once

#include <cstdint>

#include "frontend/fe_canvas.h"

// Tested by the screen choice while the race executable is resident.
bool ta_prize_active();
bool ta_new_car_active();
bool ta_champion_active();
bool ta_race_prize_active();
bool ta_result_active();
bool ta_brief_active();
bool ta_keyboard_active();
bool ta_files_active();
bool ta_card_active();
bool ta_records_active();
bool ta_post_active();
bool ta_prerace_active();

// Whether the career executable's page `page` (its page id word) is drawn by
// the HD pages.
bool ta_screen_redrawn(uint32_t page);

// Once a vertical blank while the career executable is resident in the
// enhanced game.
void ta_screens_vblank();

// The builders of the career screens and pages, by the screen they draw.
void ta_screen_build(FeCanvas& c);
void ta_brief_build(FeCanvas& c);
void ta_result_build(FeCanvas& c);
void ta_prize_build(FeCanvas& c);
void ta_race_prize_build(FeCanvas& c);
void ta_champion_build(FeCanvas& c);
void ta_new_car_build(FeCanvas& c);
void ta_post_build(FeCanvas& c);
void ta_records_build(FeCanvas& c);
void ta_card_build(FeCanvas& c);
void ta_files_build(FeCanvas& c);
void ta_keyboard_build(FeCanvas& c);
void ta_prerace_build(FeCanvas& c);
// Draws and clears the pending page caption, once a built frame.
void ta_rail_flush(FeCanvas& c);
