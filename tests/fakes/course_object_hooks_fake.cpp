/*
 * Logs each course object hook by name with the return address it was entered with, then runs the
 * body it wraps, so a test can tell which call site came through.
 */
#include "enhance/course_object_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<CourseHookEntry> entered;

void enter(const char* hook, CPU* cpu, NativeFn body) {
  // Taken before the body, whose own calls may overwrite ra.
  entered.push_back({hook, cpu->r[R_RA]});
  body(cpu);
}
}  // namespace

void hook_course_objects(CPU* cpu, NativeFn body) { enter("hook_course_objects", cpu, body); }
void hook_model_lod(CPU* cpu, NativeFn body) { enter("hook_model_lod", cpu, body); }
void hook_lamp_flares(CPU* cpu, NativeFn body) { enter("hook_lamp_flares", cpu, body); }
void hook_object_xform(CPU* cpu, NativeFn body) { enter("hook_object_xform", cpu, body); }

const std::vector<CourseHookEntry>& course_hooks_fake_entered() { return entered; }
void course_hooks_fake_reset() { entered.clear(); }
