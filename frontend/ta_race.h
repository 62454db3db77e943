// What the rest of the program asks of the HD race pages: whether the
// current career page is one of theirs, their per-frame work on the game's
// cursor, and the course files by name.
#pragma once

#include <cstdint>
#include <string>

// The current career page is one of the race pages the HD side redraws.
bool ta_race_page();
// The race page shown has the game's 3D car behind it (a garage car's page).
bool ta_race_showroom();
// The licence class (0 B, 1 A, 2 international A) a career notice with code
// `notice` asks for, the last event page's own when it asks for one; -1
// for a notice that asks for none.
int ta_race_licence_needed(uint32_t notice);
// The item MY HOME's d-pad direction (0 up, 1 right, 2 down, 3 left) moves
// the game's cursor to, or -1 to leave the press to the game.
int ta_race_nav(int direction);
// Selectable item `item` of the current page is the load/save button.
bool ta_save_button(int item);
// Once a page step, after the dealer pages' and before the garage pages':
// the TA LEAGUE list's cursor put back on the entry last looked at, and the
// cursor kept off the load/save button.
void ta_race_frame();

// The course file stem of a course's display name ("Trial Mountain" gives
// "mountain"; a reverse course, its name ending in "II", "rev_mountain");
// null for a name no course has. A reverse result stays valid until the
// next reverse lookup.
const char* fe_ta_course_file(const std::string& name);
