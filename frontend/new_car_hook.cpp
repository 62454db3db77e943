// The new-car screen's capture for the HD page, and the prize car the race
// award added, which that page shows.
#include "game/hooks/race_entry.h"
#include "game/hooks/results.h"

#include "frontend/ta_screens_state.h"
#include "game/tamain/menus/new_car_record.h"
#include "runtime/guest.h"

namespace {
constexpr size_t kCarCodeLimit = 8;
}  // namespace

void hook_new_car(CPU* cpu, NativeFn body) {
  uint32_t p = lw(kNewCarCell);
  if (ta_in_main_ram(p) && ta_in_main_ram(p + kNewCarKind)) {
    g_newcar_timer = int32_t(lb(p + kNewCarTimer));
    g_newcar_kind = int32_t(lb(p + kNewCarKind));
  }
  g_newcar_seen = ta_now();
  body(cpu);
}

void hook_prize_car_add(CPU* cpu, NativeFn body) {
  std::string code = ta_guest_text(cpu->a0(), kCarCodeLimit);
  uint32_t ra = cpu->ra();
  body(cpu);
  if (ra == kPrizeAwardReturn && cpu->v0() != 0) g_prize_car = code;
}
