// The arcade menus' own CD music track, meant to play while its flag is 1
// and restarted by its keep-alive whenever it has ended. Starting or
// stopping it leaves the screens' menu music alone.
#include "game/taos/menu_music.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kArcadeMusicEntry = 23;
constexpr uint32_t kStopArg = 0;  // the CD music stop's argument, as this stop passes it

}  // namespace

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
  CALL_RA(taos_8002baa8, kCallRa, kStopArg);
  f.leave();
}

// keeps the arcade menus' track going
void taos_80019ac0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(kArcadeMusicFlag) == 1 && CALL_RA(taos_8002c1f4, kCallRa) == 0)
    CALL_RA(taos_8002c214, kCallRa);
  f.leave();
}
