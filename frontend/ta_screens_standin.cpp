// Least stand-in of the career HD screens' pages until their builders land:
// the builders draw nothing, no dealer page navigates
// the d-pad, and no sound is queued. The capture model and its
// predicates live in ta_screens_state.cpp.
#include "frontend/ta_screens.h"

// Until the garage pages land: no test drive.
void ta_garage_vblank() {}
bool ta_testdrive_active() { return false; }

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
int ta_dealer_nav(int) { return -1; }
void ta_menu_se(int) {}
void ta_garage_cpu(CPU*) {}
