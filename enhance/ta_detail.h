// The detail patch's record of the car body's level of detail; its hooks
// and those of the whole-track, lamp and geometry-correction patches are in
// game/hooks/course_objects.h.
#pragma once

#include <cstdint>

// The level the game chose for the last car body drawn; -2 from the start of
// each full-detail car draw until its body's level is chosen.
extern int32_t car_lod_natural;
