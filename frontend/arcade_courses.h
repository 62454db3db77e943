#pragma once
// The extra arcade courses and the course names the race side shows.
#include <string>

// The file stem of the course under course-menu position `entry`, extra
// courses included; empty when there is none.
std::string arcade_course_file(int entry);
// The extra arcade course being raced has no course map.
bool arcade_course_without_map();
// The game's long name of the current race course; empty when none.
std::string ta_course_name();
// The long name of the current race's course as the race last gave it (at
// most 40 characters); empty before that.
extern std::string g_race_course_name;
