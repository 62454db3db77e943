#include "frontend/arcade_courses.h"
#include "tests/fakes/fakes.h"

namespace {
bool without_map = false;
}  // namespace

std::string g_race_course_name;

std::string arcade_course_file(int) { return {}; }
bool arcade_course_without_map() { return without_map; }
std::string ta_course_name() { return {}; }

void arcade_courses_fake_without_map(bool none) { without_map = none; }
