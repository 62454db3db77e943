// The entries of taos's menu routines that the HD front end patches: the
// sprite, the GenMenu reset and the list input, each the game's own body
// under a preservation mode and the front end's hook around it otherwise.
#include "game/hooks/front_menus.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

// the menu sprite's entry
void taos_8001e500(CPU* cpu) {
  hook_stub(cpu, hook_menu_sprite, TA_FN(taos_8001e500_orig), HookGate::kOffInBothModes);
}

// the GenMenu reset's entry
void taos_80022a18(CPU* cpu) {
  hook_stub(cpu, hook_menu_draw, TA_FN(taos_80022a18_orig), HookGate::kOffInBothModes);
}

// the list input's entry
void taos_80022af0(CPU* cpu) {
  hook_stub(cpu, hook_menu_input, TA_FN(taos_80022af0_orig), HookGate::kOffInBothModes);
}
