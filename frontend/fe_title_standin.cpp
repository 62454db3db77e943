// Least stand-in until the HD front end lands: the title screen's menu image
// is never seen, so the stamp stays at -1, and the title's input runs as the
// game has it.
#include "frontend/fe_screen.h"
#include "frontend/fe_title.h"

int64_t g_title_items_vblank = -1;

void hook_title_input(CPU* cpu, NativeFn body) { body(cpu); }
