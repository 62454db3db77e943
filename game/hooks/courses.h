// The HD front end's hooks on taos's course choice: its extra arcade
// courses, the unlock-all setting and the capture of the course cards'
// texts. Each runs the game's routine `body` and relies on nothing of the
// game's but the course choice's cells (game/taos/course_choice.h).
#pragma once

#include "runtime/cpu.h"

void hook_course_pick(CPU* cpu, NativeFn body);        // the hand-over of the choice
void hook_course_unlocked(CPU* cpu, NativeFn body);    // the unlock rule, a0 = index
void hook_course_menu_setup(CPU* cpu, NativeFn body);  // the course screen's init
void hook_course_preview(CPU* cpu, NativeFn body);     // the preview start, a0 = clip
void hook_course_picture(CPU* cpu, NativeFn body);     // the still picture, a0 = entry
void hook_course_records(CPU* cpu, NativeFn body);     // one course card
void hook_fe_time_text(CPU* cpu, NativeFn body);       // a time text of the cards
void hook_fe_small_text(CPU* cpu, NativeFn body);      // a big text, the cards' among them
