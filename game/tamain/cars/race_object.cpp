// One car made ready for a race from its parameter block and start slot: its
// driver kind and set-up values, its placement, the reset of its state and
// wheels, its time step, its corner-speed factor, the AI profile of its drive
// kind, its gearbox option and start flags, and the racing line it starts on.
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kRaceObject = 0x80051a48;

// The AI profile of a drive kind: a word per drive kind 0..4 in the
// executable's data naming one of four places, each storing one profile.
constexpr uint32_t kDriveKindCases = 0x8008df08;
constexpr uint32_t kDriveKinds = 5;
constexpr uint32_t kProfileCases[kAiProfileCount] = {0x80051b3c, 0x80051b4c, 0x80051b5c, 0x80051b6c};

constexpr uint32_t kPlayerCornerFactor = 4096;
constexpr uint32_t kUnsetCornerFactor = 0xFFFF;  // -1: the start order's factor replaces it
constexpr uint32_t kPitLaneSlot = 3;             // the line slot when the course has the pit lane

}  // namespace

// car a0 set up for the race from the parameter block a1: start section a2,
// start x / 16 a3, then on the stack z / 16, the heading's sine and cosine,
// driver kind, gearbox option, start flag and set-up option
void tamain_80051a48(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t car = cpu->a0(), block = cpu->a1(), section = cpu->a2(), x = cpu->a3();
  const uint32_t z = arg<4>(cpu), sine = arg<5>(cpu), cosine = arg<6>(cpu);
  const uint32_t driver = arg<7>(cpu), option = arg<8>(cpu), start_flag = arg<9>(cpu);
  const uint32_t setup_option = arg<10>(cpu);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);

  CALL_RA(tamain_8004eeb8, kCallRa, car, driver);
  CALL_RA(tamain_8004eff8, kCallRa, car + kObjSetup, block, lb(car + kObjDriverKind), 1u, setup_option);
  sb(car + kObjStatusFlags, 0);
  CALL_RA(tamain_80051460, kCallRa, car, section, x, z, sine, cosine);
  CALL_RA(tamain_800517b4, kCallRa, car);
  CALL_RA(tamain_800517c8, kCallRa, car);
  CALL_RA(tamain_80051360, kCallRa, car);
  CALL_RA(tamain_80061f40, kCallRa, car);

  charge(cpu, 10);
  sh(car + kObjCornerFactor, driver == 0 ? kPlayerCornerFactor : kUnsetCornerFactor);
  const uint32_t drive_kind = lbu(car + kObjDriveLayout);
  if (drive_kind < kDriveKinds) {
    const uint32_t target = lw(kDriveKindCases + 4 * drive_kind);
    uint32_t k = 0;
    while (k < kAiProfileCount && kProfileCases[k] != target) ++k;
    if (k == kAiProfileCount) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
    sw(car + kObjAiParams, kAiProfiles + kAiProfileBytes * k);
  }
  CALL_RA(tamain_8004ef10, kCallRa, car, option);

  charge(cpu, 30);
  sb(car + kObjContactOff, start_flag);
  sh(car + kObjLapCounter, 0);
  if (lw(car + kObjCourseProgress) < srl(lw(lw(kSectionTableCell) + kStLength), 1))
    sh(car + kObjLapCounter, 1);
  sw(car + kObjLapStart, 0);
  sb(car + kObjCheckpoint, 0);
  sb(car + kObjSplit, 0);
  sb(car + kObjRecovery, 0);
  sb(car + kObjCountdownActive, 0);
  sh(car + kObjHoldTimer, 0);
  sb(car + kObjFinished, 0);
  sw(car + kObjRoughDistance, 0);
  sb(car + kObjMessage, 0);
  sb(car + kObjEffectTimer, 0);
  sw(car + kObjCornerSpeedNow, lw(car + kObjTopSpeed));
  sb(car + kObjPairRow, 0);
  sw(car + kObjCornerSpeed, lw(car + kObjTopSpeed));
  // the pit-lane test of the line slot, carried out here with the addend 0
  const bool pit_lane = lw(lw(kLineTableCell) + kLtLines + 4 * kLinePitLane) != 0;
  sb(car + kObjLineSlot, pit_lane ? kPitLaneSlot : 0);
  sb(car + kObjRacePosition, 1);

  const uint32_t line = CALL_RA(tamain_80053ab8, kCallRa, kStartLineKind);
  // Every course has a line of the start kind; without one the car goes on
  // "line 255", as the game puts it there.
  if (line == 0xFFFFFFFF)
    rt_log(0, "race start: the course has none of the start lines; car %08x put on line 255", car);
  CALL_RA(tamain_80054dc8, kCallRa, car, line);
  f.leave();
}

// car a0's follow yaw taken from its heading, its rate and yaw lag cleared
void tamain_800517b4(CPU* cpu) {
  charge(cpu, 5);
  const uint32_t car = cpu->a0();
  sh(car + kObjFollowYaw, lhu(car + kObjBodyYaw));
  sh(car + kObjFollowYawRate, 0);
  sh(car + kObjYawLag, 0);
}
