// Least stand-in for the custom race's flow until it lands: no custom race,
// no steering, the initial choices, no hush; never starting or racing.
#include "frontend/custom_race.h"

Phase g_phase = Phase::Idle;
Nav g_nav = Nav::NavNone;
CustomRaceSet g_set;
bool g_hush = false;

bool custom_race_starting() { return false; }
bool custom_race_active() { return false; }
void custom_race_vblank() {}
const char* custom_race_title() { return nullptr; }
const char* custom_race_course() { return nullptr; }
void custom_race_save_loaded() {}
std::string custom_race_subtitle() { return ""; }
