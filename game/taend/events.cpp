// taend's closing of a BIOS event; its opening is the card layer's opener
// (card_events.cpp), which taend links in the same form.
#include "runtime/guest.h"

// disables and closes the event a0, with interrupts off meanwhile
void taend_80016374(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(taend_800237a8, 0x80016388);
  CALL_RA(taend_800237e8, 0x80016390, cpu->s(0));
  CALL_RA(taend_800237f8, 0x80016398, cpu->s(0));
  CALL_RA(taend_800237b8, 0x800163a0);
  f.leave();
}
