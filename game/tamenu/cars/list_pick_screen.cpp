// Picking from a list window over the page: the openers that make a page
// link's window on the car list and hand the screen to the pick at once,
// the pick's screen handler (cursor by direction and shoulder buttons, back
// out of the list, a confirmed row to the list-pick entry) and the small
// accessors of the two list slots.
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kSoundMove = 0, kSoundBack = 3, kSoundRefuse = 6;
constexpr uint32_t kOpenMode = 2;  // back also switches to the back page; left closes

// Pad bits of a button event.
constexpr uint32_t kDirections = 0xF0, kUp = 0x10, kDown = 0x40, kLeft = 0x80;
constexpr uint32_t kRightShoulder = 0xA00, kLeftShoulder = 0x500;
constexpr uint32_t kBack = 0x9000, kConfirm = 0x6000;

uint32_t slot_window(uint32_t selector) { return lw(selector != 0 ? kListSlot1 : kListSlot0); }

void sound(CPU* cpu, uint32_t effect) { CALL_RA(tamenu_800123bc, kCallRa, effect); }

// The opener's steps: the window of style `style` over the link's
// rectangle at `rect`, kept in slot 0; with a first car the pick opens at
// once, and back from the car's spec page the confirmed row comes back. v0 and
// the word `out`: the window, 0 when the heap had no room.
uint32_t open_window(CPU* cpu, uint32_t out, uint32_t rect, uint32_t style, int32_t current_car) {
  const uint32_t window = CALL_RA(tamenu_8001a808, kCallRa, rect, kCarList, style);
  if (window != 0) {
    CALL_RA(tamenu_8001a8fc, kCallRa, window, 0u);
    if (lw(kCarList + kCarListFirst) != 0) {
      CALL_RA(tamenu_8001a78c, kCallRa, kOpenMode);
      if (int16_t(lhu(kPagePrevious)) == int32_t(kSpecPageId))
        CALL(tamenu_8001a970);
      else if (current_car >= 0)
        CALL_RA(tamenu_8001a948, kCallRa, 0u, uint32_t(current_car));
    }
  }
  sw(out, window);
  return window;
}

}  // namespace

// the list window of the page link a1 (its rectangle words) on the car
// list, with prices, picked from at once when the list has a car; kept in
// the word a0
void tamenu_800172c4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  open_window(cpu, cpu->s(0), cpu->a1(), 1, -1);
  f.leave();
}

// as the list window above without a value column, its cursor on the
// current garage car
void tamenu_800173d8(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = uint32_t(int32_t(int16_t(lhu(kTamenuCareer + kCareerCar))));
  open_window(cpu, cpu->s(0), cpu->a1(), 0, int32_t(cpu->s(1)));
  f.leave();
}

// the list-pick screen handler: each frame the page's frame step; up and
// down move the cursor a row, the shoulders a window's height of rows
// (refused at the ends), back and, in the opening mode, left close the
// list (back then switches to the back page), confirm hands the cursor row
// to the list-pick entry
void tamenu_8001a488(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t input = cpu->a0(), kind = lw(input + kInputKind);
  if (kind == kInputFrame) {
    CALL_RA(tamenu_8001b93c, kCallRa, lw(input + kInputSlot));
    f.leave();
    return;
  }
  if (kind != kInputPressed && kind != kInputRepeat) {
    f.leave();
    return;
  }
  cpu->s(0) = lw(kListSlot0);
  const uint32_t list = cpu->s(0);
  const int32_t page =
      int32_t(quot_s(uint32_t(int32_t(int16_t(lhu(list + kWindowSize + 2)))), kRowHeight));
  const int32_t count = int32_t(lw(lw(list + kWindowList) + kCarListCount));
  const int32_t cursor = int16_t(lhu(list + kWindowRow));
  const uint32_t b = lw(input + kPadButtons);
  const bool opening_mode = lbu(kListPickMode) == kOpenMode;
  if (b & kDirections) {
    if (b & kUp) {
      if (cursor > 0) {
        sh(list + kWindowRow, uint32_t(cursor - 1));
        sound(cpu, kSoundMove);
      } else {
        sound(cpu, kSoundRefuse);
      }
    } else if (b & kDown) {
      if (cursor < count - 1) {
        sh(list + kWindowRow, uint32_t(cursor + 1));
        sound(cpu, kSoundMove);
      } else {
        sound(cpu, kSoundRefuse);
      }
    } else if ((b & kLeft) && opening_mode) {
      sound(cpu, kSoundMove);
      CALL(tamenu_80019d18);
    }
  } else if (b & kRightShoulder) {
    sh(list + kWindowRow, uint32_t(cursor + page));
    if (int16_t(lhu(list + kWindowRow)) < count) {
      sound(cpu, kSoundMove);
    } else {
      sound(cpu, kSoundRefuse);
      sh(cpu->s(0) + kWindowRow, uint32_t(count - 1));
    }
  } else if (b & kLeftShoulder) {
    sh(list + kWindowRow, uint32_t(cursor - page));
    if ((lhu(list + kWindowRow) & 0x8000) == 0) {
      sound(cpu, kSoundMove);
    } else {
      sound(cpu, kSoundRefuse);
      sh(cpu->s(0) + kWindowRow, 0);
    }
  } else if (b & kBack) {
    sound(cpu, kSoundBack);
    CALL(tamenu_80019d18);
    if (opening_mode) {
      cpu->s(1) = CALL(tamenu_80024ab8);
      CALL_RA(tamenu_80021ed8, kCallRa, cpu->s(1));
      CALL_RA(tamenu_8001bd48, kCallRa, cpu->s(1));
    }
  } else if (b & kConfirm) {
    CALL(tamenu_80019d18);
    const uint32_t row = lhu(cpu->s(0) + kWindowRow);
    sh(kListPickedRow, row);
    CALL_RA(tamenu_80011cf8, kCallRa, uint32_t(int32_t(int16_t(row))));
  }
  f.leave();
}

// v0 = the list-pick state: 1 while a list is picked from
void tamenu_8001a8a8(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(int32_t(int8_t(lbu(kListActive)))));
}

// v0 = 1 when the window of list slot 0 (a0 = 0) or slot 1 has a first
// row; 0 also for a slot without a window
void tamenu_8001a8c4(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t window = slot_window(cpu->a0());
  ret(cpu, window != 0 && lw(lw(window + kWindowList) + kCarListFirst) != 0 ? 1 : 0);
}

// the cursor of the window of list slot 0 (a0 = 0) or slot 1 := a1
void tamenu_8001a948(CPU* cpu) {
  charge(cpu, 7);
  sh(slot_window(cpu->a0()) + kWindowRow, cpu->a1());
}

// the cursor of list slot 0's window := the row of the last confirmed pick
void tamenu_8001a970(CPU* cpu) {
  charge(cpu, 5);
  sh(lw(kListSlot0) + kWindowRow, lhu(kListPickedRow));
}
