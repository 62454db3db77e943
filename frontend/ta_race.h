// What the rest of the program asks of the HD race pages.
#pragma once

#include <string>

// The course file stem of a course's display name ("Trial Mountain" gives
// "mountain"; a reverse course, its name ending in "II", "rev_mountain");
// null for a name no course has. A reverse result stays valid until the
// next reverse lookup.
const char* fe_ta_course_file(const std::string& name);
