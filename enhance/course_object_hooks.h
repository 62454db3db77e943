// The whole-track, lamp and geometry-correction patches' hooks on the race
// executable's course objects, its level-of-detail choice, its lamp flares
// and its section transform. Each gets the guest registers as the routine
// takes them and its translated body, and runs the body once.
#pragma once

#include "runtime/cpu.h"

// The course objects of one view (a0 the view record, a1 the group mask).
void hook_course_objects(CPU* cpu, NativeFn body);
// The level of detail (a0 the model, a1 the offsets, a2 the scale); the call
// from the object driver returns to 0x8002f388.
void hook_model_lod(CPU* cpu, NativeFn body);
// A section's lamp flares (a0 the view record, a1 the lamps, a2 their count).
void hook_lamp_flares(CPU* cpu, NativeFn body);
// A section's transform (a0 the view record, a1 the section).
void hook_object_xform(CPU* cpu, NativeFn body);
