// Least stand-in until the whole-track, lamp and geometry-correction
// patches land: the game's routines as they are.
#include "enhance/course_object_hooks.h"

void hook_course_objects(CPU* cpu, NativeFn body) { body(cpu); }
void hook_model_lod(CPU* cpu, NativeFn body) { body(cpu); }
void hook_lamp_flares(CPU* cpu, NativeFn body) { body(cpu); }
void hook_object_xform(CPU* cpu, NativeFn body) { body(cpu); }
