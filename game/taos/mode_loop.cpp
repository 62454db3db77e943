// taos's mode loop and its executable launcher. The loop returns the player
// to the branch the record says they came from, or runs the title and main
// menu and dispatches on the item chosen; every road out of taos ends in the
// launcher, which loads the next executable, parks the record in sound RAM,
// shuts the libraries down and switches.
#include "game/common/support/retry_limit.h"
#include "game/taos/taos_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kLaunchTable = 0x8004da24;  // four file-name addresses
constexpr uint32_t kFrameCount = 0x8007aad4;   // the hand-over write's play time
constexpr uint32_t kMenuItem = 0x8004dacc;     // word: the title's chosen item
constexpr uint32_t kMenuScreenMode = 1;

// Title items.
constexpr uint32_t kItemCoursePick = 0, kItemSecondBranch = 1, kItemLaunch = 2, kItemOptions = 3;

// Launch indices.
constexpr uint32_t kLaunchCourse = 0, kLaunchMenuItem = 1, kLaunchRace = 2, kLaunchCourseOther = 3;

enum class Road { kMenu, kCoursePick, kSecondBranch };

}  // namespace

// library shutdown before a launch: card events, card service, controllers,
// sound driver, the system module's blank routine, the interrupt manager
void taos_80010408(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_8003a9c8);
  CALL(taos_800408f0);
  CALL(taos_8003aa24);
  CALL(taos_8003cebc);
  CALL(taos_8003aa44);
  CALL(taos_80049e8c);
  f.leave();
}

// the executable launcher: executable a0's file loaded, the record parked,
// the libraries shut down and the switch; does not come back. A file the
// disc lacks ends the program with its name before anything is parked.
void taos_80010450(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL(taos_80040e48);
  uint32_t name = lw(kLaunchTable + 4 * cpu->s(0));
  uint32_t file = CALL_RA(taos_80029de0, kCallRa, name, kTaosLoadBuffer, 0u, 0u);
  if (file == 0)
    rt_fatal("taos: executable %u's file \"%s\" is not on the disc", cpu->s(0),
             guest_file_name(name).c_str());
  charge(cpu, 4);
  sw(kFrameCount, 0);
  CALL_RA(taos_80029e74, kCallRa, kTaosHandover);
  CALL(taos_80010408);
  CALL_RA(taos_80029fe4, kCallRa, file);
  f.leave();
}

// the second branch's launch: race mode 3, executable 2
void taos_8001055c(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kTaosRaceMode, kRaceModeSecondBranch);
  CALL_RA(taos_80010450, kCallRa, kLaunchRace);
  f.leave();
}

// screen transition: the next vertical blank, then the display off
void taos_80011780(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8004a458, kCallRa, 0u);
  CALL_RA(taos_8002a728, kCallRa, 0u);
  f.leave();
}

// the mode loop: the arcade start path once after boot, then back to the
// branch the player left, else the title and main menu; never comes back
void taos_800117a8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(kTaosEntryMode) == kHandoverFromBoot) {
    CALL_RA(taos_8002a15c, kCallRa, kMenuScreenMode);
    CALL_RA(taos_8004a458, kCallRa, 0u);
    CALL_RA(taos_8002a728, kCallRa, 0u);
    CALL(taos_8002b248);
    sb(kTaosEntryMode, 0);
    CALL_RA(taos_80012504, kCallRa, 1u);
  }
  charge(cpu, 4);
  uint32_t arcade = lbu(kTaosArcadeMode);
  Road road = arcade == kArcadeCoursePick     ? Road::kCoursePick
              : arcade == kArcadeSecondBranch ? Road::kSecondBranch
                                              : Road::kMenu;
  for (;;) {
    if (road == Road::kCoursePick) {
      CALL(taos_80011780);
      sb(kTaosArcadeMode, kArcadeCoursePick);
      sb(kTaosRaceMode, kRaceModeCoursePick);
      uint32_t outcome = CALL(taos_80013058);
      if (outcome == 0) CALL_RA(taos_80010450, kCallRa, kLaunchCourse);
      if (outcome == 1) CALL_RA(taos_80010450, kCallRa, kLaunchCourseOther);
    } else if (road == Road::kSecondBranch) {
      CALL(taos_80011780);
      sb(kTaosArcadeMode, kArcadeSecondBranch);
      CALL(taos_8001340c);
    }
    road = Road::kMenu;
    CALL(taos_80011644);
    switch (lw(kMenuItem)) {
      case kItemCoursePick: road = Road::kCoursePick; break;
      case kItemSecondBranch: road = Road::kSecondBranch; break;
      case kItemLaunch: CALL_RA(taos_80010450, kCallRa, kLaunchMenuItem); break;
      case kItemOptions:
        CALL(taos_80011780);
        CALL(taos_80013398);
        break;
      default: break;
    }
    loop_edge(cpu, 8, 0x800117a8);
  }
  f.leave();
}
