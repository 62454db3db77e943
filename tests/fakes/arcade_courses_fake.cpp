/*
 * Answers the arcade course queries from three values a test sets beforehand; until then both
 * names are empty and the course counts as having its map.
 */
#include "frontend/arcade_courses.h"
#include "tests/fakes/fakes.h"

namespace {
std::string course_name;
std::string course_file;
bool without_map = false;
}  // namespace

std::string g_race_course_name;

// The index is ignored, so every course gets the same file.
std::string arcade_course_file(int) { return course_file; }
bool arcade_course_without_map() { return without_map; }
std::string ta_course_name() { return course_name; }

void ta_course_name_fake_answer(const std::string& name) { course_name = name; }
void arcade_courses_fake_without_map(bool none) { without_map = none; }
void arcade_courses_fake_file(const std::string& stem) { course_file = stem; }
