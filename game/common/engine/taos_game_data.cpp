// The front end's GameDataFile accessor whose race twin is not known: the
// sound bank's setting. The others are the shared bodies of game_data.cpp
// and car_data.cpp.
#include "runtime/guest.h"

namespace {

constexpr uint32_t kSoundKey = 0x8004cbd4;  // key text of the sound bank's setting

}  // namespace

// the value of the sound bank's setting, 0 none
void taos_8002fcd0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, CALL_RA(taos_800410c8, 0x8002fce0, kSoundKey));
  f.leave();
}
