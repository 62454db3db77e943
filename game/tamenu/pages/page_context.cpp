// The page context's reset at the start of a page and the release of the
// page's lists: its elements, its link boxes and its image maps.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_links.h"
#include "runtime/guest.h"

// v0 = 0, reached through tables of routine addresses
void tamenu_800185f0(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, 0);
}

// v0 = 0, reached through tables of routine addresses
void tamenu_800185f8(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, 0);
}

// empties the page's element list: every node released with its element
// (a table's caption block first); the list record stays
void tamenu_80023974(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(1) = lw(kPageContext + kPcElements);
  if (cpu->s(1) != 0) {
    for (uint32_t node = lw(cpu->s(1) + kListFirst); node != 0; node = cpu->s(0)) {
      cpu->s(0) = lw(node + kNodeNext);
      uint32_t element = lw(node + kNodeElement);
      if (element != 0 && lw(element + kElemKind) == kElemTable && lw(element + kTableCaption) != 0)
        CALL_RA(tamenu_8004530c, kCallRa, lw(element + kTableCaption));
      CALL_RA(tamenu_80028ac4, kCallRa, node);
      loop_edge(cpu, 8, 0x80023974);
    }
    sw(cpu->s(1) + kListLast, 0);
    sw(cpu->s(1) + kListFirst, 0);
  }
  f.leave();
}

// releases the link boxes of the page
void tamenu_800239d0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (uint32_t box = lw(kPageContext + kPcBoxFirst); box != 0; box = cpu->s(0)) {
    cpu->s(0) = lw(box + kBoxNext);
    CALL_RA(tamenu_8004530c, kCallRa, box);
    loop_edge(cpu, 6, 0x800239d0);
  }
  sw(kPageContext + kPcBoxLast, 0);
  sw(kPageContext + kPcBoxFirst, 0);
  f.leave();
}

// the page defaults: colours, no flags, no table counts, the pen area, the
// text area from the layout settings
void tamenu_80024c70(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t c = kPageContext;
  sw(c + kPcBackColour, 0x808080);
  sw(c + kPcColourB3, 0x000080);
  sw(c + kPcTextColour, 0);
  sw(c + kPcLinkColour, 0x800000);
  sw(c + kPcColourB5, 0x800080);
  sw(c + kPcCurrentColour, 0);
  sw(c + kPcFlags, 0);
  sw(c + kPcRowCells, 0);
  sw(c + kPcPenArea, 0);
  sh(c + kPcLeft, lhu(kLayoutTextArea));
  sh(c + kPcRight, lhu(kLayoutTextArea + 2));
  sh(c + kPcTop, lhu(kLayoutTextArea + 4));
  sh(c + kPcBottom, lhu(kLayoutTextArea + 6));
}

// the background descriptor: not shown, timed byte = a0
void tamenu_80024fa0(CPU* cpu) {
  charge(cpu, 4);
  sb(kBackgroundShown, 0);
  sb(kBackgroundTimed, cpu->a0());
}

// releases the page's image maps with their areas
void tamenu_80025410(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  for (cpu->s(1) = lw(kPageContext + kPcMapFirst); cpu->s(1) != 0; cpu->s(1) = cpu->s(0)) {
    cpu->s(0) = lw(cpu->s(1) + kMapNext);
    CALL_RA(tamenu_8002a39c, kCallRa, cpu->s(1));
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(1));
    loop_edge(cpu, 7, 0x80025410);
  }
  sw(kPageContext + kPcMapLast, 0);
  sw(kPageContext + kPcMapFirst, 0);
  f.leave();
}

// v0 = a new element list record (8 bytes, zeroed), 0 when the heap has no room
void tamenu_80025470(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = CALL_RA(tamenu_80045398, kCallRa, kElementListBytes);
  if (cpu->s(0) == 0)
    pages::no_room("the element list", kElementListBytes);
  else
    CALL_RA(tamenu_80045448, kCallRa, cpu->s(0), 0u, kElementListBytes);
  ret(cpu, cpu->s(0));
  f.leave();
}
