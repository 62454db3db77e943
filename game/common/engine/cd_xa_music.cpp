// The front end's CD-XA music routines of its own: the music file's set-up
// and the stop the screens call. The player itself is the engine's, shared
// with the race (cd_music.cpp).
#include "game/common/support/retry_limit.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kMusicFileSector = 0x8004f76c;  // word: the music file's first sector

}  // namespace

// the music file found and its first sector kept, with the sound processor's
// CD input on; nothing when the game has no music. A file that stays missing
// ends the program instead of hanging it.
void taos_80029d84(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  CALL_RA(taos_8003a9a8, 0x80029d9c, 1);
  if (CALL_RA(taos_8002f1a0, 0x80029da4) != 0) {
    uint32_t info = f.sp() + 16;
    RetryLimit limit;
    for (;;) {
      uint32_t name = CALL_RA(taos_8002f1b0, 0x80029dbc);
      if (CALL_RA(taos_8002c2e0, 0x80029dc8, name, info) == 0) break;
      limit.failed("music file", name);
      loop_edge(cpu, 10, 0x80029db4);
    }
    sw(kMusicFileSector, CALL_RA(taos_80043458, 0x80029ddc, info));
  }
  f.leave();
}

// stops the music: the stream's stop request, not waited for
void taos_8002baa8(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8002fb90, 0x8002bab4);
  f.leave();
}
