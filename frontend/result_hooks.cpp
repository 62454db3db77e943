// The race result screens' capture for the HD pages: the prize money being
// paid in and the championship screen. Each notes the work record, stamps
// its screen and runs the game's body.
#include "game/hooks/results.h"

#include "frontend/ta_screens_state.h"
#include "game/tamain/menus/result_screen_work.h"
#include "runtime/guest.h"

namespace {

// The fields both screens show.
void note_work_record() {
  g_rprize.flags = int32_t(lbu(kResultWork + kRsFlags));
  g_rprize.kind = int32_t(lb(kResultWork + kRsKind));
  g_rprize.place = int32_t(lb(kResultWork + kRsPlace));
  g_rprize.to_pay = int32_t(lw(kResultWork + kRsPrize));
  g_rprize.total = int32_t(lw(kResultWork + kRsCredits));
  g_rprize.timer = int32_t(lh(kResultWork + kRsPrizeTimer));
}

}  // namespace

void hook_race_prize_run(CPU* cpu, NativeFn body) { body(cpu); }

void hook_race_prize(CPU* cpu, NativeFn body) {
  // A new showing: the whole prize is what is still to be paid as it starts.
  bool fresh = g_rprize_seen == kNever || ta_now() - g_rprize_seen >= kRecentFrames;
  if (fresh) g_rprize.prize = int32_t(lw(kResultWork + kRsPrize));
  note_work_record();
  g_rprize_seen = ta_now();
  body(cpu);
}

void hook_champion(CPU* cpu, NativeFn body) {
  note_work_record();
  g_champ_timer = int32_t(lh(kResultWork + kRsChampTimer));
  g_rcar_seen = ta_now();
  body(cpu);
}
