// The HD card screens' hooks on the race executable's card widgets: the
// dialog, the two-way choice's drawing, the file list and its rows. Each notes what the
// HD redraws need and runs the game's body `body` once, changing nothing of
// the game's.
#pragma once

#include "runtime/cpu.h"

// The two-way choice's drawing (a1 = ChoiceRecord).
void hook_card_choices(CPU* cpu, NativeFn body);

// The file list's drawing: its GenMenu at 0x80092F00.
void hook_card_files(CPU* cpu, NativeFn body);

// One file row's drawing: the row's item index at sp + 16.
void hook_card_file_row(CPU* cpu, NativeFn body);

// The card dialog's drawing: the dialog is marked as being drawn while the
// body runs.
void hook_card_dialog(CPU* cpu, NativeFn body);
