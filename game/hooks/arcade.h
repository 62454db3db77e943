// The extra arcade courses' hooks, where both executables meet them: four
// courses of the game's data that its course menu does not offer, listed
// behind its own eight and raced in one of the game's record slots with
// their own records swapped in. Each runs the game's routine `body`.
#pragma once

#include "runtime/cpu.h"

// Hooks on taos's course menu beside those of courses.h and front_menus.h:
// the archive unpacker (a0 = archive, a1 = item, a2 = buffer).
void hook_archive_item(CPU* cpu, NativeFn body);

// Hooks on tamain: the course's arcade variant (a0 = course), its record
// slot (a0 = course), the hand-over record's fetch from and store to sound
// RAM (a0 = the record), the course's long name (a0 = course).
void hook_arcade_course_file(CPU* cpu, NativeFn body);
void hook_arcade_slot(CPU* cpu, NativeFn body);
void hook_load_from_spu(CPU* cpu, NativeFn body);
void hook_save_to_spu(CPU* cpu, NativeFn body);
void hook_course_long_name(CPU* cpu, NativeFn body);
