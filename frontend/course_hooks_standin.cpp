// Least stand-in until the extra arcade courses land: the game's routines
// as they are.
#include "frontend/course_hooks.h"

void hook_course_pick(CPU* cpu, NativeFn body) { body(cpu); }
void hook_course_unlocked(CPU* cpu, NativeFn body) { body(cpu); }
void hook_course_menu_setup(CPU* cpu, NativeFn body) { body(cpu); }
void hook_course_preview(CPU* cpu, NativeFn body) { body(cpu); }
void hook_course_picture(CPU* cpu, NativeFn body) { body(cpu); }
void hook_course_records(CPU* cpu, NativeFn body) { body(cpu); }
