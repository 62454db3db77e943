// The memory-card layer's event side: the handlers of the eight card
// events, which only set a bit each, the reading of those bits by game
// code, and the card slot the following operations address.
#include "game/common/card_lib.h"

namespace card {

// ORs a0 into the card event flags; v0 = the new flags
void post(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  uint32_t v = lhu(lib.flags) | cpu->a0();
  sh(lib.flags, v);
  ret(cpu, v);
}

// the handler of card event k: sets its bit
void event_handler(CPU* cpu, const CardLib& lib, uint32_t k) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.post, 1u << k);
  f.leave();
}

}  // namespace card

TA_LIB_COPIES(card::post, taos_8003a77c);

void taos_8003a798(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 0); }
void taos_8003a7b8(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 1); }
void taos_8003a7d8(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 2); }
void taos_8003a7f8(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 3); }
void taos_8003a818(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 4); }
void taos_8003a838(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 5); }
void taos_8003a858(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 6); }
void taos_8003a878(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 7); }

namespace card {

// selects card number a0 (bit 2 the connector, bits 0-1 the slot) for the
// following operations; a card loaded before counts as not loaded
void select(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  sh(lib.channel, channel_of(cpu->a0()));
  sh(lib.loaded, 0);
}

}  // namespace card

TA_LIB_COPIES(card::select, taos_8003ae88);

// v0 = the channel of card number a0
void taos_8003bd0c(CPU* cpu) {
  charge(cpu, 5);
  uint32_t n = cpu->a0();
  cpu->a0() = n & 3;
  ret(cpu, card::channel_of(n));
}

namespace card {

// reads and clears the event flags; mode 1 waits for any bit, 2 for one of
// the first group, 3 for one of the second (the other group's bits read
// meanwhile are lost), any other mode returns at once; v0 = the flags kept
void take_flags(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t v;
  for (;;) {
    lib_call(cpu, lib.enter_critical);
    v = lhu(lib.flags);
    sh(lib.flags, 0);
    lib_call(cpu, lib.leave_critical);
    charge(cpu, 8);
    uint32_t mode = cpu->s(0);
    if (mode == 2) v &= kCardGroupA;
    else if (mode == 3) v &= kCardGroupB;
    else if (mode != 1) break;
    if (v != 0) break;
    poll_edge(cpu, 10, 0x8003bd20);
  }
  f.leave();
  ret(cpu, v);
}

// v0 = the result a flag set a0 stands for
void classify_flags(CPU* cpu, const CardLib&) {
  charge(cpu, 14);
  ret(cpu, classify(cpu->a0()));
}

}  // namespace card

TA_LIB_COPIES(card::take_flags, taos_8003bd20);
TA_LIB_COPIES(card::classify_flags, taos_8003bddc);
