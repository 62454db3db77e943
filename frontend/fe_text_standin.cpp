// Least stand-in until the HD front end's text capture lands: the glyph loop
// as the game has it, nothing noted.
#include "frontend/fe_text.h"

void hook_front_text(CPU* cpu, NativeFn body) { body(cpu); }
