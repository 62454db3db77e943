// Least stand-in until the extra arcade courses land: no extra course, no
// course name known, so callers fall back to the game's own course art.
#include "frontend/arcade_courses.h"

std::string g_race_course_name;

std::string arcade_course_file(int) { return {}; }
bool arcade_course_without_map() { return false; }
std::string ta_course_name() { return {}; }
