// The hooks on the race executable's HUD elements of words, laps, place and
// start, of the race's times, of the results screen and of the car and the
// course, on its pause menu and on the race pictures' re-setup
// (game/tamain/scene/), where the race HUD capture takes what they draw.
// Each gets the guest registers as the routine takes them and its translated
// body, which it runs exactly once; the game relies on nothing else of them.
#pragma once

#include "runtime/cpu.h"

// HUD elements, a0 the ordering-table entry (but the replay title's, which
// takes the HUD word's entry) and their place in a1, a2.
void hook_hud_message(CPU* cpu, NativeFn body);       // the race message of a car
void hook_hud_big_word(CPU* cpu, NativeFn body);      // a centred size-3 word
void hook_hud_lap(CPU* cpu, NativeFn body);           // the lap counter
void hook_hud_position(CPU* cpu, NativeFn body);      // the race position, its car at sp + 16
void hook_hud_count(CPU* cpu, NativeFn body);         // the start countdown
void hook_hud_title(CPU* cpu, NativeFn body);         // the race title
void hook_hud_replay_title(CPU* cpu, NativeFn body);  // the replay title

// HUD elements of the race's times, a0 the ordering-table entry and (but
// for the pop-up and the split, which draw into the HUD word's entry) their
// place in a1, a2.
void hook_hud_total(CPU* cpu, NativeFn body);      // the total race time
void hook_hud_laptime(CPU* cpu, NativeFn body);    // the recent lap times
void hook_hud_record(CPU* cpu, NativeFn body);     // the best race time
void hook_hud_fastest(CPU* cpu, NativeFn body);    // the best lap time
void hook_hud_lap_popup(CPU* cpu, NativeFn body);  // a lap's time, its text in a1
void hook_hud_split(CPU* cpu, NativeFn body);      // the gap at a checkpoint, its text in a0

// The results screen's elements, a0 the ordering-table entry: the finish
// order's rows, the banner with its bars and the backdrop, and the two
// result-choice boxes (their texts in a1 and a2).
void hook_hud_results(CPU* cpu, NativeFn body);        // the finish order's rows
void hook_hud_result_bars(CPU* cpu, NativeFn body);    // the banner and bars, or the backdrop
void hook_hud_result_choice(CPU* cpu, NativeFn body);  // the two choice boxes
// HUD elements of the car and the course, a0 the ordering-table entry and
// their place in a1, a2 (the car record in a3 but for the map).
void hook_draw_tach(CPU* cpu, NativeFn body);  // the tachometer
void hook_hud_tyres(CPU* cpu, NativeFn body);  // the tyre display
void hook_hud_map(CPU* cpu, NativeFn body);    // the course map with the cars' dots

// The pause menu (no arguments), drawn while the race is held.
void hook_pause_menu(CPU* cpu, NativeFn body);
// The race pictures' re-setup before a run (no arguments); the return
// address tells the race loop's call after a pit visit.
void hook_pit_resetup(CPU* cpu, NativeFn body);
