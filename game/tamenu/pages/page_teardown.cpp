// The release of the page that was shown (its elements, its element list
// record, its link boxes and its page links) and the screens' music entry.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "runtime/guest.h"

// changes the music to track a0
void tamenu_80012504(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_80012150);
  f.leave();
}

// the page teardown: the elements released, the element list record freed
// (the context keeps its address), the link boxes released
void tamenu_80017958(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = lw(kPageContext + kPcElements);
  // No page was ever made: there is no list to free.
  if (cpu->s(0) != 0) {
    CALL(tamenu_80023974);
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
  }
  CALL(tamenu_800239d0);
  sw(kPageContext + kPcBoxFirst, 0);
  sw(kPageContext + kPcBoxLast, 0);
  f.leave();
}

// the pointer targets are to be built again
void tamenu_80017b40(CPU* cpu) {
  charge(cpu, 3);
  sw(kPageContextStarted, 0);
}

// releases the page links: each node, with the record its value names when
// that record begins with the word 3; then the list is reset
void tamenu_80018450(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (uint32_t link = lw(kLinkFirst); link != 0; link = cpu->s(0)) {
    cpu->s(0) = link;
    uint32_t own = lw(link + kLinkValue);
    if (own != 0 && lw(own) == kLinkOwnRecord) CALL_RA(tamenu_8001a888, kCallRa, own);
    uint32_t next = lw(cpu->s(0) + kLinkNext);
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
    cpu->s(0) = next;
    loop_edge(cpu, 10, 0x80018450);
  }
  CALL(tamenu_80018278);
  f.leave();
}
