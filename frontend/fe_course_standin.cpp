// Least stand-in until the redrawn course screen lands: it draws nothing.
#include "frontend/fe_course.h"

void course_screen(FeCanvas&) {}
