// The page links the screens act on: a link's code from its name, the list
// of links a page's link records make, the objects some codes stand for
// (list windows, the current car's view), made once after the page's last
// record, and the hit test that finds the link under the pointer.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/shop_item.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

uint32_t s16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

bool same_name(CPU* cpu, uint32_t name, uint32_t other) {
  return CALL_RA(tamenu_800457f4, kCallRa, name, other) == 0;
}

}  // namespace

// the code of a link: the list window kinds, the car views, and so on
// through the pages' own list of names; v0 = the link made of code a0 over
// the rectangle words a1, or 0 when the heap has no room (logged: a link of
// nowhere is never written)
void tamenu_80017cc0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 12, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t link = CALL_RA(tamenu_80045398, kCallRa, kLinkBytes);
  charge(cpu, 12);
  if (link == 0) {
    rt_log(0, "page links: no heap room for a link of code %u, none made", cpu->s(0));
  } else {
    sw(link + kLinkRect, lw(cpu->s(1)));
    sw(link + kLinkSize, lw(cpu->s(1) + 4));
    sw(link + kLinkValue, 0);
    sw(link + kLinkCode, cpu->s(0));
    sw(link + kLinkNext, 0);
  }
  ret(cpu, link);
  f.leave();
}

// v0 = the code of the link named a0: 0 for no name or a name its flag
// switches off; in mode 0 a "cc" name is made only with the fixed name after
// its two letters (56 otherwise: no link); else the name table's code, or
// its end entry's for any other name
void tamenu_80017d18(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t name = cpu->s(0);
  uint32_t code = kLinkCodeNone;
  if (name == 0) {
    ret(cpu, code);
    f.leave();
    return;
  }
  if (lbu(kLinkFlagA) != 0 && same_name(cpu, name, kLinkOffNameA)) {
  } else if (lbu(kLinkFlagB) != 0 && same_name(cpu, name, kLinkOffNameB)) {
  } else if (lbu(kTamenuModeByte) == 0 && CALL_RA(tamenu_8004f870, kCallRa, lbu(name)) == 'c' &&
             CALL_RA(tamenu_8004f870, kCallRa, lbu(name + 1)) == 'c') {
    code = same_name(cpu, name + 2, kLinkCcName) ? kLinkCodeNone : kLinkAreaOnly;
  } else {
    for (uint32_t e = kLinkNameTable;; e += kLinkNameEntryBytes) {
      uint32_t other = lw(e);
      if (other == 0 || same_name(cpu, name, other)) {
        code = lw(e + 4);
        break;
      }
      loop_edge(cpu, 8, 0x80017d18);
    }
  }
  ret(cpu, code);
  f.leave();
}

// makes the value word a0 of the link a1 by its code: the list window of
// codes 1 to 9, 11, 14 and 54 (code 10's is made but not kept), the
// current car's view of code 12, the catalogue car's of code 13; 0 for the
// others
void tamenu_80018120(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  const uint32_t made = f.sp() + 16;
  sw(made, 0);
  const uint32_t code = lw(cpu->s(1) + kLinkCode);
  uint32_t value = 0;
  if (code >= kLinkCodeListFirst && code <= kLinkCodeListDropped) {
    CALL_RA(tamenu_800172c4, kCallRa, made, cpu->s(1));
    if (code != kLinkCodeListDropped) value = lw(made);
  } else if (code == kLinkCodeGarageList) {
    CALL_RA(tamenu_800173d8, kCallRa, made, cpu->s(1));
    value = lw(made);
  } else if (code == kLinkCodeTradeList) {
    CALL_RA(tamenu_80013f9c, kCallRa, made, cpu->s(1), 0u);
    value = lw(made);
  } else if (code == kLinkCodeCarView) {
    CALL_RA(tamenu_8001e2c4, kCallRa, cpu->s(1));
  } else if (code == kLinkCodeCatalogueView) {
    CALL_RA(tamenu_800168b8, kCallRa, cpu->s(1));
  } else if (code == kLinkCodePriceList) {
    CALL_RA(tamenu_8001c0ec, kCallRa, made, cpu->s(1));
    value = lw(made);
  }
  sw(cpu->s(0), value);
  f.leave();
}

// empties the page's link list (its links were freed before)
void tamenu_80018278(CPU* cpu) {
  charge(cpu, 4);
  sw(kLinkFirst, 0);
  sw(kLinkLast, 0);
}

// appends a link of code a0 over the rectangle words a1 to the page's
// list; none when the heap had no room
void tamenu_80018290(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t link = CALL_RA(tamenu_80017cc0, kCallRa, cpu->a0(), cpu->a1());
  charge(cpu, 10);
  if (link != 0) {
    if (lw(kLinkFirst) != 0 && lw(kLinkLast) != 0) {
      sw(lw(kLinkLast) + kLinkNext, link);
    } else {
      sw(kLinkFirst, link);
    }
    sw(kLinkLast, link);
  }
  f.leave();
}

// makes every link's value once, after the page's last record
void tamenu_80018300(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 20, .s_count = 1}> f(cpu);
  const uint32_t value = f.sp() + 16;
  for (cpu->s(0) = lw(kLinkFirst); cpu->s(0) != 0; cpu->s(0) = lw(cpu->s(0) + kLinkNext)) {
    CALL_RA(tamenu_80018120, kCallRa, value, cpu->s(0));
    sw(cpu->s(0) + kLinkValue, lw(value));
    loop_edge(cpu, 9, 0x80018300);
  }
  f.leave();
}

// the hit test of the point (a0, a1): the first link of the list whose
// rectangle holds it becomes the current link, v0 = 1; else none, v0 = 0
void tamenu_800184fc(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  const uint32_t point = f.sp() + 16;
  sw(point, cpu->a1() << 16 | (cpu->a0() & 0xFFFF));
  uint32_t hit = 0;
  for (cpu->s(0) = lw(kLinkFirst); cpu->s(0) != 0; cpu->s(0) = lw(cpu->s(0) + kLinkNext)) {
    if (CALL_RA(tamenu_80023d0c, kCallRa, cpu->s(0) + kLinkRect, point) != 0) {
      hit = cpu->s(0);
      break;
    }
    loop_edge(cpu, 8, 0x800184fc);
  }
  sw(kLinkCurrent, hit);
  ret(cpu, hit != 0 ? 1 : 0);
  f.leave();
}

// makes a0 the current link
void tamenu_8001858c(CPU* cpu) {
  charge(cpu, 3);
  sw(kLinkCurrent, cpu->a0());
}

// frees the list window a0 of a page link
void tamenu_8001a888(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8004530c, kCallRa, cpu->a0());
  f.leave();
}

// the list window of a code-14 link a1, with prices, not picked: kept in
// list slot 0 and in the word a0 (0 when the heap had no room)
void tamenu_8001c0ec(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t window = CALL_RA(tamenu_8001a808, kCallRa, cpu->a1(), kCarList, 1u);
  if (window != 0) sw(kListSlot0, window);
  sw(cpu->s(0), window);
  f.leave();
}

// the current car's turning view over the link a0's rectangle, with its
// picture; the view item says a car either way
void tamenu_8001e2c4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 20, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t block = lw(kTamenuCarDataBlock);
  const uint32_t catalogue = car_section(block, kCarSectionCatalogue) + kCarSectionRecords;
  sb(kViewItem + kShopItemKind, kShopItemIsCar);
  const int32_t car = int16_t(lhu(kTamenuCareer + kCareerCar));
  if (car >= 0) {
    const uint32_t g = kTamenuCareer + kCareerGarage + kGarageCarSize * uint32_t(car);
    const uint32_t n = lhu(g + kGarageParts) & kGarageCarNumberMask;
    cpu->s(1) = catalogue + kCatalogueSize * n;
    sw(kViewItem + kShopItemRecord, cpu->s(1));
    sh(kViewItem + kShopItemCar, n);
    const uint32_t variant = lhu(g + kGarageVariantPart) != 0 ? 1 : 0;
    CALL_RA(tamenu_8001dcc8, kCallRa, kViewItem, lw(cpu->s(0) + kLinkRect),
            lw(cpu->s(0) + kLinkSize), variant, 0u);
    sh(kSpecColour, lhu(g + kGarageParts) >> kGarageColourShift);
    sw(kSpecDirt, lhu(g + kGarageDirtLevel));
    CALL_RA(tamenu_8001fa40, kCallRa, cpu->s(1));
  }
  f.leave();
}

// v0 = 1 when the point at a1 lies in the rectangle at a0 (x, y, width,
// height): its left and top edges inside, x + width and y + height outside
void tamenu_80023d0c(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t r = cpu->a0(), p = cpu->a1();
  const uint32_t dx = s16(lhu(p)) - s16(lhu(r)), dy = s16(lhu(p + 2)) - s16(lhu(r + 2));
  ret(cpu, dx < s16(lhu(r + 4)) && dy < s16(lhu(r + 6)) ? 1 : 0);
}
