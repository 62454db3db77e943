// taend's reader of the sound archive's name in the game data file's
// settings (the music file's name is the engine's reader on taend's cells).
#include "game/taend/taend_data.h"
#include "runtime/guest.h"

// the sound archive's disc file name, or 0 when its setting is missing
void taend_800139ac(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t text = CALL_RA(taend_8001e6f8, kCallRa, kTaendArchiveKey);
  f.leave();
  ret(cpu, text);
}
