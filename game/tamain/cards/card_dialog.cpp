// The card dialog's entry in the race executable, where the HD card
// screens hook its drawing, and the two name keyboards' pages.
#include "game/hooks/cards.h"
#include "game/hooks/menus.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The name keyboards of a settings slot and of a recording.
constexpr uint32_t kSlotKeyboard = 0x80092ef0, kEntryKeyboard = 0x80092f88;

// A name keyboard's drawing for a page at (a1, a2), brightness the fifth
// argument: the keyboard under the name, through the HD hook.
void keyboard_page(CPU* cpu, uint32_t keyboard, uint32_t ra) {
  charge(cpu, 10);
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  ta_set_args(cpu, cpu->a0(), keyboard, cpu->a1() + 32, cpu->a2() + 48, b);
  cpu->ra() = ra;
  hook_stub(cpu, hook_card_keyboard, TA_SLOT(tamain_8003c958_orig), HookGate::kOffInBothModes);
  f.leave();
}

}  // namespace

// the card dialog's stub: the HD card screens' hook around its drawing
void tamain_8003f66c(CPU* cpu) {
  hook_stub(cpu, hook_card_dialog, TA_FN(tamain_8003f66c_orig), HookGate::kOffInBothModes);
}

// the settings slot name's keyboard page
void tamain_80048488(CPU* cpu) { keyboard_page(cpu, kSlotKeyboard, 0x800484b0); }

// the recording name's keyboard page
void tamain_8004a188(CPU* cpu) { keyboard_page(cpu, kEntryKeyboard, 0x8004a1b0); }
