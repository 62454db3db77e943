// Least stand-in for the settings pages until they land: nothing to do,
// and the options input as the game has it.
#include "launcher/options_pages.h"

void options_pages_frame() {}

void hook_options_input(CPU* cpu, NativeFn body) { body(cpu); }
