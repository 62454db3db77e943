// The memory-card layer's event side: the handlers of the eight card
// events, which only set a bit each, the reading of those bits by game
// code, and the card slot the following operations address.
#include "game/common/sdk/card/card_lib.h"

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

TA_LIB_COPIES(card::post, taos_8003a77c, tamain_8007a448, tamenu_80040738);

void taos_8003a798(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 0); }
void taos_8003a7b8(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 1); }
void taos_8003a7d8(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 2); }
void taos_8003a7f8(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 3); }
void taos_8003a818(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 4); }
void taos_8003a838(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 5); }
void taos_8003a858(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 6); }
void taos_8003a878(CPU* cpu) { card::event_handler(cpu, kTaosCardLib, 7); }

void tamain_8007a464(CPU* cpu) { card::event_handler(cpu, kTamainCardLib, 0); }
void tamain_8007a484(CPU* cpu) { card::event_handler(cpu, kTamainCardLib, 1); }
void tamain_8007a4a4(CPU* cpu) { card::event_handler(cpu, kTamainCardLib, 2); }
void tamain_8007a4c4(CPU* cpu) { card::event_handler(cpu, kTamainCardLib, 3); }

// the handler of card event 4, which sets its bit itself; v0 = the new flags
void tamain_8007a4e4(CPU* cpu) {
  charge(cpu, 8);
  uint32_t v = lhu(kTamainCardLib.flags) | 1u << 4;
  sh(kTamainCardLib.flags, v);
  ret(cpu, v);
}

void tamain_8007a504(CPU* cpu) { card::event_handler(cpu, kTamainCardLib, 5); }
void tamain_8007a524(CPU* cpu) { card::event_handler(cpu, kTamainCardLib, 6); }
void tamain_8007a544(CPU* cpu) { card::event_handler(cpu, kTamainCardLib, 7); }

void tamenu_80040754(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 0); }
void tamenu_80040774(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 1); }
void tamenu_80040794(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 2); }
void tamenu_800407b4(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 3); }
void tamenu_800407d4(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 4); }
void tamenu_800407f4(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 5); }
void tamenu_80040814(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 6); }
void tamenu_80040834(CPU* cpu) { card::event_handler(cpu, kTamenuCardLib, 7); }

namespace card {

// selects card number a0 (bit 2 the connector, bits 0-1 the slot) for the
// following operations; a card loaded before counts as not loaded; v0 = the
// channel
void select(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  uint32_t ch = channel_of(cpu->a0());
  sh(lib.channel, ch);
  sh(lib.loaded, 0);
  ret(cpu, ch);
}

}  // namespace card

TA_LIB_COPIES(card::select, taos_8003ae88, tamain_8007aa94, tamenu_80040aa8);

// v0 = the channel of card number a0
void taos_8003bd0c(CPU* cpu) {
  charge(cpu, 5);
  uint32_t n = cpu->a0();
  cpu->a0() = n & 3;
  ret(cpu, card::channel_of(n));
}
TA_COPIES(taos_8003bd0c, tamain_8007b9fc, tamenu_80041598);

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

TA_LIB_COPIES(card::take_flags, taos_8003bd20, tamain_8007ba10, tamenu_800415ac);
TA_LIB_COPIES(card::classify_flags, taos_8003bddc, tamain_8007bacc, tamenu_80041668);

namespace card {

// opens event a0 (class), a1 (spec), a2 (mode), a3 (handler) and enables it;
// v0 = its descriptor, -1 when it could not be opened
void open_event(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  for (int i = 0; i < 4; ++i) cpu->s(i) = cpu->r[R_A0 + i];
  lib_call(cpu, lib.enter_critical);
  uint32_t d = lib_call(cpu, lib.bios_open_event, cpu->s(0), cpu->s(1), cpu->s(2), cpu->s(3));
  cpu->s(0) = d;
  if (d != 0xFFFFFFFF) lib_call(cpu, lib.bios_enable_event, d);
  lib_call(cpu, lib.leave_critical);
  d = cpu->s(0);
  f.leave();
  ret(cpu, d);
}

// opens the eight card events of the table, each calling its handler
void open_events(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  for (uint32_t k = 0; k < kCardEventCount; ++k) {
    uint32_t e = lib.events + kCardEventSize * k;
    uint32_t d = lib_call(cpu, lib.open_event, lw(e + kCardEventClass), lw(e + kCardEventSpec), kEventCallHandler,
                          lw(e + kCardEventHandler));
    sw(lib.descriptors + 4 * k, d);
    loop_edge(cpu, 12, 0x8003a898);
  }
  f.leave();
}

// closes the eight card events; their descriptors and the flags stay
void close_events(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 1}> f(cpu);
  lib_call(cpu, lib.enter_critical);
  for (uint32_t k = 0; k < kCardEventCount; ++k) {
    lib_call(cpu, lib.bios_close_event, lw(lib.descriptors + 4 * k));
    loop_edge(cpu, 6, 0x8003a9c8);
  }
  lib_call(cpu, lib.leave_critical);
  f.leave();
}

// closes the card file open; v0 = 0
void file_close(CPU* cpu, const CardLib& lib) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.bios_close, lw(lib.file));
  f.leave();
  ret(cpu, 0);
}

// starts reading sector a0 of the selected card into the 128 bytes at a1
void sector_read(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  sh(lib.state, kCardSectorRead);
  // a jump into the entry: the service's v0 is the result
  lib_call_ra(cpu, lib.bios_sector_read, cpu->ra(), lhu(lib.channel), cpu->a0(), cpu->a1());  // a tail jump: the service's v0 is the result
}

// starts writing sector a0 of the selected card from the 128 bytes at a1
void sector_write(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  sh(lib.state, kCardSectorWrite);
  lib_call_ra(cpu, lib.bios_sector_write, cpu->ra(), lhu(lib.channel), cpu->a0(), cpu->a1());
}

}  // namespace card

TA_LIB_COPIES(card::open_events, taos_8003a898, tamain_8007a564, tamenu_80040854);
TA_LIB_COPIES(card::close_events, taos_8003a9c8, tamain_8007a674, tamenu_800408d8);
TA_LIB_COPIES(card::file_close, taos_8003af44, tamain_8007ab50, tamenu_80040b64);
TA_LIB_COPIES(card::sector_read, taos_8003b340, tamain_8007af4c);
TA_LIB_COPIES(card::sector_write, taos_8003b41c, tamain_8007b028);
TA_LIB_COPIES(card::open_event, taos_8003b97c, taend_800162a4, tamain_8007b66c, tamenu_80041518);
