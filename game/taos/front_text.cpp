// The front end's text: the entry of the glyph loop behind the string
// drawing, where the HD front end notes what the game writes.
#include "frontend/fe_text.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

// the glyph loop's entry: the HD front end's hook around it unless a
// preservation mode runs the game's own
void taos_8002fda4(CPU* cpu) {
  hook_stub(cpu, hook_front_text, TA_SLOT(taos_8002fda4_orig), HookGate::kOffInBothModes);
}
