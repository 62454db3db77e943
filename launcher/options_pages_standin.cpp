// Least stand-in for the settings pages until they land: nothing to do,
// no page shown, and the options input as the game has it.
#include "launcher/options_pages.h"

void options_pages_frame() {}

void hook_options_input(CPU* cpu, NativeFn body) { body(cpu); }

bool options_pages_active() { return false; }
void options_pages_draw(FeCanvas&) {}
void options_pages_game_strings(FeCanvas&, std::vector<FeString>&, std::vector<FeBox>&) {}
