// The front end's text: the entries of the big text and of the glyph loop
// behind the string drawing, where the HD front end notes what the game
// writes.
#include "game/hooks/courses.h"
#include "game/hooks/front_text.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

// the big text's entry
void taos_8001f178(CPU* cpu) {
  hook_stub(cpu, hook_fe_small_text, TA_FN(taos_8001f178_orig), HookGate::kOffInBothModes);
}

// the glyph loop's entry: the HD front end's hook around it unless a
// preservation mode runs the game's own
void taos_8002fda4(CPU* cpu) {
  hook_stub(cpu, hook_front_text, TA_SLOT(taos_8002fda4_orig), HookGate::kOffInBothModes);
}
