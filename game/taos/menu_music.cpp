// The front end's CD music: the screens' menu music and the arcade menus'
// own track, each meant to play while its flag is 1, and restarted by its
// keep-alive whenever the track has ended.
#include "game/taos/menu_music.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kArcadeMusicEntry = 23;
// The CD-audio stop's argument, as each stop passes it.
constexpr uint32_t kMenuStopArg = 1, kArcadeStopArg = 0;

// Plays the track again when its flag says it should play and it has ended.
void keep_alive(CPU* cpu, uint32_t flag) {
  if (lbu(flag) != 1) return;
  if (CALL_RA(taos_8002c1f4, kCallRa) == 0) CALL_RA(taos_8002c214, kCallRa);
}

}  // namespace

// stops the menu music
void taos_80017bf4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kMenuMusicFlag, 0);
  CALL_RA(taos_8002baa8, kCallRa, kMenuStopArg);
  f.leave();
}

// keeps the menu music going: called each frame by the screens that play it
void taos_80017c1c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  keep_alive(cpu, kMenuMusicFlag);
  f.leave();
}

// starts the arcade menus' track
void taos_80019a48(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kArcadeMusicFlag, 1);
  uint32_t track = CALL_RA(taos_8002c100, kCallRa, kArcadeMusicEntry);
  CALL_RA(taos_8002c130, kCallRa, track, 1u);
  f.leave();
}

// stops the arcade menus' track
void taos_80019a8c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kArcadeMusicFlag, 0);
  CALL_RA(taos_8002baa8, kCallRa, kArcadeStopArg);
  f.leave();
}

// keeps the arcade menus' track going
void taos_80019ac0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  keep_alive(cpu, kArcadeMusicFlag);
  f.leave();
}
