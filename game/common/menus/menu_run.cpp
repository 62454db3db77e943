// A screen run: the menu frame routines on a scene of the run's own until a
// screen ends the run; and the menu music the screens keep going while its
// flag is 1.
#include "game/common/engine/cd_engine.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/engine/scene_record.h"

// The CD music stop and the scene set-up of each executable's screen run.
TA_ROLE(MenuLib::cd_stop, tamain_800701c4, taos_8002baa8);
TA_ROLE(MenuLib::run_setup, tamain_8003a508, taos_80017e58);

namespace {

constexpr uint32_t kStopArg = 1;  // the CD music stop's argument, as the menus pass it
constexpr uint32_t kExitEnded = 2;

}  // namespace

namespace menu {

// stops the menu music
void music_stop(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(lib.music_flag, 0);
  lib_call(cpu, lib.cd_stop, kStopArg);
  f.leave();
}
TA_LIB_COPIES(menu::music_stop, taos_80017bf4, tamain_8003a2a4);

// keeps the menu music going: the track again from its start once it has
// ended, while the flag is exactly 1 (called each frame by the screens)
void music_keep(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(lib.music_flag) == 1 && lib_call(cpu, lib.cd->music_poll) == 0)
    lib_call(cpu, lib.cd->continue_clip);
  f.leave();
}
TA_LIB_COPIES(menu::music_keep, taos_80017c1c, tamain_8003a2cc);

// one screen run on the executable's MenuWork, its screen stack as the
// task start left it; v0 = -1 when the runner ended with 2, else 0. The
// music flag is cleared without stopping anything.
void run(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  static_assert(16 + kSceneSize <= 56, "the scene lies between the arguments and ra");
  const uint32_t scene = f.sp() + 16;
  sb(lib.music_flag, 0);
  lib_call(cpu, lib.run_setup, scene);
  lib_call(cpu, lib.work_init, lib.menu_work);
  uint32_t r = lib_call(cpu, lib.frame->run, scene);
  f.leave();
  ret(cpu, r == kExitEnded ? 0xFFFFFFFF : 0);
}
TA_LIB_COPIES(menu::run, taos_80018038, tamain_8003a6e8);

}  // namespace menu
