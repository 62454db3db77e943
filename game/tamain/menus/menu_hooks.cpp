// The entries of the race executable's menu routines that the HD screens
// hook: the big text, the list input, the generic menu and the name
// keyboard's drawing, each the game's own body under a preservation mode
// and the HD screens' hook around it otherwise.
#include "game/hooks/menus.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

// the big text's entry: every big text and its call site are noted
void tamain_8003a874(CPU* cpu) {
  hook_stub(cpu, hook_big_text, TA_FN(tamain_8003a874_orig), HookGate::kOffInBothModes);
}

// the list input's entry: the post-test menu's list may answer "Exit"
void tamain_8003b91c(CPU* cpu) {
  hook_stub(cpu, hook_list_input, TA_FN(tamain_8003b91c_orig), HookGate::kOffInBothModes);
}

// the generic menu's entry: the menus the HD screens redraw are noted
void tamain_8003b9f8(CPU* cpu) {
  hook_stub(cpu, hook_gen_menu, TA_FN(tamain_8003b9f8_orig), HookGate::kOffInBothModes);
}

// the name keyboard drawing's entry: the keyboard's state is noted
void tamain_8003c958(CPU* cpu) {
  hook_stub(cpu, hook_card_keyboard, TA_FN(tamain_8003c958_orig), HookGate::kOffInBothModes);
}
