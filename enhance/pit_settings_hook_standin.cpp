// Least stand-in until the restart patch lands: the pit settings as they are.
#include "enhance/pit_settings_hook.h"

void hook_pit_settings(CPU* cpu, NativeFn body) { body(cpu); }
