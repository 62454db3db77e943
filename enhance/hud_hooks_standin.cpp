// Least stand-in until the race HUD capture lands: the game's routines as
// they are.
#include "enhance/hud_hooks.h"

// The body gets the caller's own CPU, so it finds the argument registers untouched and its results
// stay there for the caller. It must run exactly once: skipping it would lose the routine's work,
// a second call would repeat it.
void hook_hud_message(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_big_word(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_lap(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_position(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_count(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_title(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_replay_title(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_total(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_laptime(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_record(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_fastest(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_lap_popup(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_split(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_results(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_result_bars(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_result_choice(CPU* cpu, NativeFn body) { body(cpu); }
void hook_draw_tach(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_tyres(CPU* cpu, NativeFn body) { body(cpu); }
void hook_hud_map(CPU* cpu, NativeFn body) { body(cpu); }
// Here too nothing follows the body, so whatever it leaves in the registers reaches the caller;
// code added after the call would have to preserve that.
void hook_pause_menu(CPU* cpu, NativeFn body) { body(cpu); }
void hook_pit_resetup(CPU* cpu, NativeFn body) { body(cpu); }
