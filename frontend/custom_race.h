// The custom race mode as the screen choice and the vertical blank see it.
#pragma once

// The mode is steering the game toward its race.
bool custom_race_starting();
// A custom race is under way.
bool custom_race_active();
// Once a vertical blank, before the front end's own work.
void custom_race_vblank();
