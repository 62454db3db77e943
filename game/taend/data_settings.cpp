// taend's readers of the game data file's settings: the music file's name
// and the sound archive's name, each the value text of its key.
#include "game/taend/taend_data.h"
#include "runtime/guest.h"

// the music file's name: the value of its setting, or 0 when it is missing
void taend_80013860(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t text = CALL_RA(taend_8001e6f8, kCallRa, kTaendMusicKey);
  f.leave();
  ret(cpu, text);
}

// the sound archive's disc file name, or 0 when its setting is missing
void taend_800139ac(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t text = CALL_RA(taend_8001e6f8, kCallRa, kTaendArchiveKey);
  f.leave();
  ret(cpu, text);
}
