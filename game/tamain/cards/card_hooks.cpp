// The entries of the race executable's card widgets that the HD card
// screens hook: the two-way choice's drawing, the file list and its rows,
// each the game's own body under a preservation mode and the HD screens'
// hook around it otherwise.
#include "game/hooks/cards.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

// the two-way choice's drawing: its labels and side are noted
void tamain_80046b84(CPU* cpu) {
  hook_stub(cpu, hook_card_choices, TA_FN(tamain_80046b84_orig), HookGate::kOffInBothModes);
}

// the file row's drawing: the row's item is noted
void tamain_80048b5c(CPU* cpu) {
  hook_stub(cpu, hook_card_file_row, TA_FN(tamain_80048b5c_orig), HookGate::kOffInBothModes);
}

// the file list's drawing: the list is noted while it draws
void tamain_80049624(CPU* cpu) {
  hook_stub(cpu, hook_card_files, TA_FN(tamain_80049624_orig), HookGate::kOffInBothModes);
}
