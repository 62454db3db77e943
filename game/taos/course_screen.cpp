// The course screen: its input handler and init, and the unlock rule's
// entry that decides which courses (and which bonus makers) may be chosen.
#include "game/hooks/courses.h"
#include "game/taos/controller_setup.h"
#include "game/taos/course_choice.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kCourseItems = 0x8004e264, kItemBytes = 12;  // the list of modes 0-2's items
constexpr uint8_t kItemClosed = 0x40, kItemFlagsKept = 0x3F;

const CourseList& courses_of_mode() { return lbu(kArcadeMode) == kModeBonus ? kBonusCourses : kCourses; }

void sound(CPU* cpu, uint32_t effect) { CALL_RA(taos_8001409c, kCallRa, effect); }

// Ends the preview and takes its handlers off the stream.
void leave_preview(CPU* cpu) {
  CALL(taos_80018cb4);
  CALL(taos_80018ce8);
}

}  // namespace

// the course screen's input: the preview runs every frame; a cursor move
// brings the course's picture and clip, a choice ends the run with the
// course (outcome 1) through the closing screen
void taos_8001ab80(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const CourseList& l = courses_of_mode();
  CALL(taos_80018bc4);
  uint32_t mw = lw(kCurrentMenuWork);
  uint32_t action = 0;
  if (lbu(mw + kMenuInputLive) != 0) {
    uint32_t r = CALL_RA(taos_80023da4, kCallRa, l.list, mw + kMenuPad1);
    charge(cpu, 6);
    if (r == kListBack) {
      leave_preview(cpu);
      sound(cpu, kFeBack);
      action = 1;
    } else if (r == kListMoved) {
      uint32_t c = uint32_t(int8_t(lb(l.list + kSelCursor)));
      CALL_RA(taos_80019758, kCallRa, l.picture_base + c);
      CALL(taos_80018cb4);
      CALL_RA(taos_80018b3c, kCallRa, lbu(l.clips + c));
    } else if (r != kListNothing) {
      leave_preview(cpu);
      sound(cpu, kFeConfirm);
      sb(kChoiceCourse, r);
      sb(kOutcome, 1);
      CALL_RA(taos_80013c00, kCallRa, kClosingScreen);
      CALL(taos_800125ec);
      action = 3;
    }
  }
  ret(cpu, action);
  f.leave();
}

// the course screen's init: courses 4-7 opened or closed by the unlock
// rule, the list reset, the first course's picture and preview
void taos_8001b344_orig(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (uint32_t n = 4; n < 8; ++n) {
    uint32_t item = kCourseItems + kItemBytes * n;
    bool open = CALL_RA(taos_80023c0c, kCallRa, n) != 0;
    sb(item, open ? lbu(item) & kItemFlagsKept : lbu(item) | kItemClosed);
    loop_edge(cpu, 8, 0x8001b344);
  }
  CALL(taos_80018a64);
  const CourseList& l = courses_of_mode();
  CALL_RA(taos_80023d50, kCallRa, l.list);
  CALL_RA(taos_80019758, kCallRa, l.picture_base);
  CALL_RA(taos_80018b3c, kCallRa, lbu(l.clips));
  ret(cpu, 0);
  f.leave();
}

// the course screen's init entry: the HD front end may add its extra
// courses to the list after the body
void taos_8001b344(CPU* cpu) {
  hook_stub(cpu, hook_course_menu_setup, taos_8001b344_orig, HookGate::kOffInBothModes);
}

// the unlock rule's entry: the HD front end's unlock-all setting opens
// courses 0-7 after the body
void taos_80023c0c(CPU* cpu) {
  hook_stub(cpu, hook_course_unlocked, TA_FN(taos_80023c0c_orig), HookGate::kOffInBothModes);
}

// the number of bonus makers open (unlock indices 8-11)
void taos_80023c60(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t n = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    n += CALL_RA(taos_80023c0c, kCallRa, 8 + k);
    loop_edge(cpu, 4, 0x80023c60);
  }
  ret(cpu, n);
  f.leave();
}
