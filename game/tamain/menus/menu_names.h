// The car and course names the menus' header and information lines show,
// looked up in the game data only where it lists them: a car or course the
// file does not list gives no text (0) and a log line naming the screen
// `who`, instead of a walk past the end of the file's name lists.
#pragma once

#include "runtime/guest.h"

#include <cstdint>

// The car name text of car `car`, or 0.
uint32_t listed_car_name(CPU* cpu, int32_t car, const char* who);
// The long name of course `course` without its fixed prefix, or 0. In the
// enhanced game the course-name patch may name courses past the file's.
uint32_t listed_course_name(CPU* cpu, uint32_t course, const char* who);
