// The game's list pick on the garage page takes the car under the HD garage
// list's cursor, while that list is the one the player sees and steers.
#include "game/hooks/career.h"

#include "frontend/ta_garage_list.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

namespace {

constexpr uint32_t kGaragePage = 110;
// The HD list is trusted when it ran within this many frames.
constexpr uint64_t kSeenFrames = 2;

}  // namespace

void hook_ta_list_pick(CPU* cpu, NativeFn body) {
  using namespace ta_garage;
  const uint64_t f = frame_number(cpu->cycles);
  uint32_t count = lhu(kTamenuCareer + kCareerCarCount);
  if (count > kCareerMaxCars) count = 0;
  if (lhu(kPageId) == kGaragePage && g_glist_pick >= 0 && uint32_t(g_glist_pick) < count &&
      g_glist_seen <= f && f - g_glist_seen <= kSeenFrames)
    cpu->a0() = uint32_t(g_glist_pick);
  body(cpu);
}
