// The menus' one sound entry: a front-end effect at full level, centred.
// It keeps no menu state, so the HD side's queued sounds may play through it
// between screen runs.
#include "game/common/sound_lib.h"

namespace {

constexpr uint32_t kFullLevel = 0x4000;
constexpr uint32_t kCentre = 0x40;

}  // namespace

namespace sound {

// plays menu effect a0 at full level in the centre
void menu_effect(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.play_indexed, cpu->a0(), kFullLevel, kCentre, 0u);
  f.leave();
}
TA_LIB_COPIES(sound::menu_effect, tamain_80035740, taos_8001409c);

}  // namespace sound
