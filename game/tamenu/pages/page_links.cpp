// A page's links and image maps: the link record (a PageLink for the
// screens and an area of the current map, or the back page), the map
// record and the map make.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_script.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <string>

namespace {

// The link routine's frame: the name buffer, the four shape slots, the
// rectangle, the length cell, s0 and ra.
constexpr uint32_t kNameAt = 16, kSlotsAt = kNameAt + kStringRoom, kRectAt = kSlotsAt + 8;
constexpr uint32_t kCellAt = kRectAt + 8;
constexpr Frame kLinkFrame = {.size = kCellAt + 16, .ra_at = kCellAt + 8, .s_at = kCellAt + 4, .s_count = 1};

constexpr uint32_t kLastPlainCode = 10, kCodeA = 14, kCodeB = 11;

uint32_t s16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

std::string text_at(uint32_t at) {
  std::string s;
  for (uint32_t c; s.size() < kStringRoom && (c = lbu(at + uint32_t(s.size()))) != 0;) s += char(c);
  return s;
}

}  // namespace

// link: a rectangle or circle and a name; a PageLink for the link's code
// (not for an area-only link) and, by the code, an area of the current map;
// a name beginning with BP names the back page instead
void tamenu_80025574(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<kLinkFrame> f(cpu);
  uint32_t at = cpu->a1();
  uint32_t name = f.sp() + kNameAt, slots = f.sp() + kSlotsAt, rect = f.sp() + kRectAt;
  uint32_t shape = lbu(at + 1), p = at + 4;
  // Slots a shape does not write hold 0, never what the stack held.
  sw(slots, 0);
  sw(slots + 4, 0);
  uint32_t cx = 0, cy = 0, r = 0;
  if (shape == kShapeRect) {
    for (uint32_t i = 0; i < 4; ++i) sh(slots + 2 * i, pages::word16(p + 2 * i));
    p += 8;
  } else if (shape == kShapeCircle) {
    cx = pages::word16(p);
    cy = pages::word16(p + 2);
    r = pages::word16(p + 4);
    p += 6;
    sh(slots, r);
    sh(slots + 4, cx);
    sh(slots + 6, cy);
  }
  cpu->s(0) = pages::read_string(cpu, p, name, f.sp() + kCellAt, kStringRoom);
  if (lbu(name) == 'B' && lbu(name + 1) == 'P') {
    CALL_RA(tamenu_80024a80, kCallRa, name);
    ret(cpu, cpu->s(0));
    f.leave();
    return;
  }
  uint32_t code = CALL_RA(tamenu_80017d18, kCallRa, name);
  charge(cpu, 16);
  if (code != kLinkAreaOnly) {
    if (shape == kShapeCircle) {
      // The circle's bounding square, as the pointer targets take it.
      uint32_t x0 = s16(cx - r), y0 = s16(cy - r);
      sh(rect, x0);
      sh(rect + 2, y0);
      sh(rect + 4, s16(cx + r) - x0);
      sh(rect + 6, s16(cy + r) - y0);
    } else {
      uint32_t x0 = lhu(slots), y0 = lhu(slots + 2);
      sh(rect, x0);
      sh(rect + 2, y0);
      sh(rect + 4, lhu(slots + 4) - x0);
      sh(rect + 6, lhu(slots + 6) - y0);
    }
    CALL_RA(tamenu_80018290, kCallRa, code, rect);
  }
  uint32_t area = 0;
  if (code == kLinkAreaOnly)
    area = name;
  else if ((code >= 1 && code <= kLastPlainCode) || code == kCodeA)
    area = kAreaNameA;
  else if (code == kCodeB)
    area = kAreaNameB;
  if (area != 0) {
    if (lw(kPageContext + kPcMapLast) == 0)
      rt_log(0, "page: the link \"%s\" needs an area but the page has no map, none made",
             text_at(name).c_str());
    else
      CALL_RA(tamenu_8002a504, kCallRa, area, shape, slots);
  }
  ret(cpu, cpu->s(0));
  f.leave();
}

// map: opens an image map of the name; the closing form closes it
void tamenu_80026240(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = cpu->a0();
  uint32_t flags = lw(kPageContext + kPcFlags);
  if (lbu(at) & kRecordClosing) {
    sw(kPageContext + kPcFlags, flags & ~kPageMapOpen);
    ret(cpu, at + 1);
    return;
  }
  sw(kPageContext + kPcFlags, flags | kPageMapOpen);
  GuestFrame<{.size = kStringRoom + 32, .ra_at = kStringRoom + 24, .s_at = kStringRoom + 20, .s_count = 1}> f(cpu);
  uint32_t name = f.sp() + 16;
  cpu->s(0) = pages::read_string(cpu, at + 1, name, f.sp() + 16 + kStringRoom, kStringRoom);
  CALL_RA(tamenu_8002acb8, kCallRa, name);
  ret(cpu, cpu->s(0));
  f.leave();
}

// makes an ImageMap of the name a0 (cut to its 31 characters) and appends it
// to the page's map list
void tamenu_8002acb8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = CALL_RA(tamenu_8002ad80, kCallRa, kMapBytes);
  if (cpu->s(1) != 0) {
    uint32_t n = CALL_RA(tamenu_800458ac, kCallRa, cpu->s(0));
    CALL_RA(tamenu_80045974, kCallRa, cpu->s(1) + kMapName, cpu->s(0), kNameRoom);
    if (n >= kNameRoom) {
      sb(cpu->s(1) + kMapName + kNameRoom - 1, 0);
      rt_log(0, "page: a map name of %u characters cut to %u", n, kNameRoom - 1);
    }
    charge(cpu, 6);
    sw(cpu->s(1) + kMapNext, 0);
    sw(cpu->s(1) + kMapOrigin, 0);
    sw(cpu->s(1) + kMapAreaFirst, 0);
    sw(cpu->s(1) + kMapAreaLast, 0);
    CALL_RA(tamenu_8002c7b4, kCallRa, cpu->s(1));
  }
  f.leave();
}
