// The custom race mode as the screen choice and the vertical blank see it.
#pragma once
#include <string>

// The mode is steering the game toward its race.
bool custom_race_starting();
// A custom race is under way.
bool custom_race_active();
// Once a vertical blank, before the front end's own work.
void custom_race_vblank();
// The course's name in capitals while a custom race runs, else null; one
// static text that each call overwrites.
const char* custom_race_title();
// The car and laps line of the custom race's loading card; empty when idle.
std::string custom_race_subtitle();
