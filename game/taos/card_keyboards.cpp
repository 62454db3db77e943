// taos's card dialog pages of the two name keyboards (the dialog itself is
// the card records' own, card_dialog.cpp).
#include "runtime/guest.h"

namespace {

constexpr uint32_t kSlotKeyboard = 0x8004e908, kEntryKeyboard = 0x8004e9a0;

// A name keyboard's page at (a1, a2), brightness stack +16.
void keyboard_page(CPU* cpu, uint32_t keyboard) {
  charge(cpu, 10);
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  CALL_RA(taos_80029278, kCallRa, cpu->a0(), keyboard, cpu->a1() + 32, cpu->a2() + 48, b);
  f.leave();
}

}  // namespace

// the settings slot name's keyboard page
void taos_80020c24(CPU* cpu) { keyboard_page(cpu, kSlotKeyboard); }

// the recording name's keyboard page
void taos_80022924(CPU* cpu) { keyboard_page(cpu, kEntryKeyboard); }
