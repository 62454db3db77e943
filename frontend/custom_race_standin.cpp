// Least stand-in for the custom race's flow until it lands: no custom race,
// no steering, the initial choices, no hush.
#include "frontend/custom_race.h"

Phase g_phase = Phase::Idle;
Nav g_nav = Nav::NavNone;
CustomRaceSet g_set;
bool g_hush = false;
