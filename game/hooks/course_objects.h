// The hooks on the race executable's course objects, its level-of-detail
// choice, its car and wheel drawing, its lamp flares and its section
// transform (game/tamain/scene/ and the shared game/common/maths/ and
// models/), where the whole-track, detail, lamp and geometry-correction
// patches work. Each gets the guest registers as the routine takes them and
// its translated body.
#pragma once

#include "runtime/cpu.h"

// The course objects of one view (a0 the view record, a1 the group mask):
// with the whole track, objects the game drops by distance are drawn at
// their coarsest level, the time they take given back.
void hook_course_objects(CPU* cpu, NativeFn body);
// The level of detail (a0 the model, a1 the offsets, a2 the scale); the call
// from the object driver returns to 0x8002f388, the car body's to 0x8006cc90.
void hook_model_lod(CPU* cpu, NativeFn body);
// One car (a0 the work record, a1 the car, a2 the detail mode): at full
// detail a car the game would draw coarser is charged a third of its time.
void hook_car_draw(CPU* cpu, NativeFn body);
// One wheel (a0 the work record, a1 its radius, a2 its model's index): the
// car draw's wheels at full detail.
void hook_wheel_lod(CPU* cpu, NativeFn body);
// A section's lamp flares (a0 the view record, a1 the lamps, a2 their
// count): each star the body wrote becomes a round disc, its range recorded.
void hook_lamp_flares(CPU* cpu, NativeFn body);
// A section's transform (a0 the view record, a1 the section): the body,
// then the precise translation for geometry correction.
void hook_object_xform(CPU* cpu, NativeFn body);
