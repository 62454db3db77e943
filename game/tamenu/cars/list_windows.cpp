// The list windows of the career pages: a rectangle tied to a car list with
// its current row and its own draw routine, created when a page's links are
// resolved, kept in two slots for the screen handlers, drawn each frame by
// the page-link actions; and the window of the car trade's list.
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/pages/page_links.h"
#include "runtime/guest.h"

// draws the window a page-link node a1 holds in its value word, if any, into
// the ordering-table entry a0
void tamenu_80013c88(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t window = lw(cpu->a1() + kLinkValue);
  if (window != 0) CALL_RA(tamenu_8001a7c8, kCallRa, cpu->a0(), window);
  f.leave();
}
TA_COPIES(tamenu_80013c88, tamenu_80014014);

// the car trade's window over the car list, of list kind 2, on the
// rectangle a1: kept in list slot 0 and in the word a0 (0 when the heap had
// no room); v0 = a0
void tamenu_80013f9c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t window = CALL_RA(tamenu_8001a808, kCallRa, cpu->a1(), kCarList, kCarListGarage);
  sw(kListSlot0, window);
  sw(cpu->s(0), window);
  ret(cpu, cpu->s(0));
  f.leave();
}

// draws the window a1 into the ordering-table entry a0: by its own routine,
// else by the standard list renderer
void tamenu_8001a7c8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t draw = lw(cpu->a1() + kWindowDraw);
  if (draw != 0)
    rt_call(cpu, draw);
  else
    CALL(tamenu_8001a0bc);
  f.leave();
}

// v0 = a new window over the rectangle a0 and the car list a1, its rows of
// the list kind a2 (kept as the kind of the latest window); 0 when the heap
// has no room
void tamenu_8001a808(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  uint32_t window = CALL(tamenu_80019cd8);
  if (window != 0) {
    sb(kListKindByte, cpu->s(2));
    sw(window + kWindowTag, kWindowTagValue);
    sw(window + kWindowRect, lw(cpu->s(0)));
    sw(window + kWindowRect + 4, lw(cpu->s(0) + 4));
    sw(window + kWindowList, cpu->s(1));
    sw(window + kWindowDraw, 0);
    sh(window + kWindowTop, lhu(cpu->s(0) + 2));
  }
  ret(cpu, window);
  f.leave();
}

// keeps the window a0 in list slot 0 when a1 is 0, else in slot 1
void tamenu_8001a8fc(CPU* cpu) {
  charge(cpu, 5);
  sw(cpu->a1() == 0 ? kListSlot0 : kListSlot1, cpu->a0());
}

// v0 = the window of list slot 0 when a0 is 0, else of slot 1
void tamenu_8001a920(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, lw(cpu->a0() == 0 ? kListSlot0 : kListSlot1));
}
