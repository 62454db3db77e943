/*
 * Logs every HUD hook that is entered, by its full function name, and then runs the body it wraps,
 * so the wrapped drawing still happens. The hooks share one log, which shows the order they were
 * entered in as well as which ones ran; it grows until the reset, so a test clears it first to see
 * only its own calls.
 */
#include "enhance/hud_hooks.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<std::string> entered;

void enter(const char* hook, CPU* cpu, NativeFn body) {
  // The entry goes in before the body: if hook_hud_results' body enters hook_hud_result_bars, the
  // log reads results, then bars.
  entered.push_back(hook);
  body(cpu);
}
}  // namespace

void hook_hud_message(CPU* cpu, NativeFn body) { enter("hook_hud_message", cpu, body); }
void hook_hud_big_word(CPU* cpu, NativeFn body) { enter("hook_hud_big_word", cpu, body); }
void hook_hud_lap(CPU* cpu, NativeFn body) { enter("hook_hud_lap", cpu, body); }
void hook_hud_position(CPU* cpu, NativeFn body) { enter("hook_hud_position", cpu, body); }
void hook_hud_count(CPU* cpu, NativeFn body) { enter("hook_hud_count", cpu, body); }
void hook_hud_title(CPU* cpu, NativeFn body) { enter("hook_hud_title", cpu, body); }
void hook_hud_replay_title(CPU* cpu, NativeFn body) { enter("hook_hud_replay_title", cpu, body); }
void hook_hud_total(CPU* cpu, NativeFn body) { enter("hook_hud_total", cpu, body); }
void hook_hud_laptime(CPU* cpu, NativeFn body) { enter("hook_hud_laptime", cpu, body); }
void hook_hud_record(CPU* cpu, NativeFn body) { enter("hook_hud_record", cpu, body); }
void hook_hud_fastest(CPU* cpu, NativeFn body) { enter("hook_hud_fastest", cpu, body); }
void hook_hud_lap_popup(CPU* cpu, NativeFn body) { enter("hook_hud_lap_popup", cpu, body); }
void hook_hud_split(CPU* cpu, NativeFn body) { enter("hook_hud_split", cpu, body); }
void hook_hud_results(CPU* cpu, NativeFn body) { enter("hook_hud_results", cpu, body); }
void hook_hud_result_bars(CPU* cpu, NativeFn body) { enter("hook_hud_result_bars", cpu, body); }
void hook_hud_result_choice(CPU* cpu, NativeFn body) { enter("hook_hud_result_choice", cpu, body); }
void hook_draw_tach(CPU* cpu, NativeFn body) { enter("hook_draw_tach", cpu, body); }
void hook_hud_tyres(CPU* cpu, NativeFn body) { enter("hook_hud_tyres", cpu, body); }
void hook_hud_map(CPU* cpu, NativeFn body) { enter("hook_hud_map", cpu, body); }
void hook_pause_menu(CPU* cpu, NativeFn body) { enter("hook_pause_menu", cpu, body); }
void hook_pit_resetup(CPU* cpu, NativeFn body) { enter("hook_pit_resetup", cpu, body); }

// This is the live log, not a copy: later hooks add to it and a reset empties it, even for a
// caller that already holds the reference.
const std::vector<std::string>& hud_hooks_fake_entered() { return entered; }
void hud_hooks_fake_reset() { entered.clear(); }
