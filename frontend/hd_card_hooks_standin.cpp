// Least stand-in until the HD card screens land: the game's own dialog, choice,
// file list and rows, nothing noted.
#include "frontend/hd_card_hooks.h"

void hook_card_choices(CPU* cpu, NativeFn body) { body(cpu); }
void hook_card_files(CPU* cpu, NativeFn body) { body(cpu); }
void hook_card_file_row(CPU* cpu, NativeFn body) { body(cpu); }
void hook_card_dialog(CPU* cpu, NativeFn body) { body(cpu); }
