#include "frontend/fe_course.h"
#include "tests/fakes/fakes.h"

void course_screen(FeCanvas& c) { fe_arcade_fake_mark(c, "course_screen"); }
