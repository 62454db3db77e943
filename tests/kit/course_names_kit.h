// The race executable's course names as its game data holds them in guest
// RAM, planted by tests (synthetic: names of the tests' own choosing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The game data's course name list holds `names` (each at most 254
// characters), placed at `table`; the list's count is `count`, the names'
// number unless given.
void plant_course_names(const std::vector<std::string>& names, int count = -1, uint32_t table = 0x800c4a00);
// Course `name` is raced: the list holds it alone and the race's course
// byte names it; "" empties the list.
void plant_race_course(const std::string& name);
// The race side races an extra course without a race map ("end", borrowing
// its record slot as the race's slot question does), or, with `none` false,
// no extra course at all.
void race_extra_course_without_map(bool none);
// Every game entry of taos's course menu (0 to 7) names course file `stem`
// in the menu's stem table ("" empties them), as arcade_course_file reads it.
void plant_course_stems(const std::string& stem);
