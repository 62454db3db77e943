// The race's simulation step: every per-frame car stage in its fixed order,
// each over all cars before the next, so that a stage sees every car as the
// stages before it left it this frame. While the start countdown runs the
// cars are simulated without contact and the race clock stands.
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kStep = 0x80052c10;

// The race-kind pass: a word per race kind in the executable's data, naming
// one of the step's three ends.
constexpr uint32_t kRaceKinds = 6;
constexpr uint32_t kRaceKindTable = 0x8008df70;
constexpr uint32_t kPassNeighbours = 0x80052dc4;  // pace balancing over order neighbours
constexpr uint32_t kPassFirstTwo = 0x80052f04;    // pace balancing of cars 0 and 1
constexpr uint32_t kPassNone = 0x80052f14;

constexpr uint32_t kClockSmall = 50, kClockLarge = 100;

int32_t car_count() { return int32_t(lh(kCarCount)); }

uint32_t object_at(uint32_t position) { return car_object(lbu(kRaceOrder + position)); }

// The race clock's advance of a frame, from the go on.
void advance_clock() {
  if (lh(kStartCount) != 0) return;
  sw(kRaceClock, lw(kRaceClock) + (lw(kFrameStep) == 1 ? kClockSmall : kClockLarge));
}

}  // namespace

// one frame of the race's cars: controls and dynamics, the marks cleared,
// contact (from the go), the wheel and body passes, race order, progress,
// the race clock (from the go), every car's placement, and the race kind's
// pace pass
void tamain_80052c10(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  CALL_RA(tamain_80052174, kCallRa, kCars, car_count());

  const int32_t n = car_count();
  for (int32_t i = 0; i < n; ++i) {
    sb(car_object(uint32_t(i)) + kObjStepMark, 0);
    loop_edge(cpu, 5, kStep);
  }

  charge(cpu, 16);
  if (lh(kStartCount) == 0) CALL_RA(tamain_80067330, kCallRa, kCars, car_count());
  CALL_RA(tamain_8005f6fc, kCallRa, kCars, car_count());
  CALL_RA(tamain_8005fa64, kCallRa, kCars, car_count());
  CALL_RA(tamain_8005fafc, kCallRa, kCars, car_count());
  CALL_RA(tamain_8005284c, kCallRa, kCars, car_count());
  CALL_RA(tamain_80065348, kCallRa, kCars, car_count());
  CALL_RA(tamain_80057d80, kCallRa, kCars, car_count());
  advance_clock();

  for (int32_t i = 0; i < car_count(); ++i) {
    CALL_RA(tamain_80020dc8, kCallRa, kCars + kCarSize * uint32_t(i));
    loop_edge(cpu, 7, kStep);
  }

  charge(cpu, 8);
  const uint32_t kind = lbu(kRaceKind);
  if (kind >= kRaceKinds) {
    f.leave();
    return;
  }
  const uint32_t target = lw(kRaceKindTable + 4 * kind);
  switch (target) {
    case kPassNeighbours: {
      // every pair adjacent in the race order once, outward from the player
      // car: a0 the car nearer to it, a1 its neighbour farther away; the
      // player's place read anew ahead of it, once behind it
      const uint32_t player_place = car_object(0) + kObjRacePosition;
      for (int32_t k = 0; k < int32_t(lb(player_place)) - 1; ++k) {
        CALL_RA(tamain_80061c9c, kCallRa, object_at(uint32_t(k + 1)), object_at(uint32_t(k)));
        loop_edge(cpu, 14, kStep);
      }
      for (int32_t k = int32_t(lb(player_place)); k < car_count(); ++k) {
        CALL_RA(tamain_80061c9c, kCallRa, object_at(uint32_t(k - 1)), object_at(uint32_t(k)));
        loop_edge(cpu, 14, kStep);
      }
      break;
    }
    case kPassFirstTwo: CALL_RA(tamain_80061a74, kCallRa, car_object(0), car_object(1)); break;
    case kPassNone: break;
    default: f.leave(); rt_jump(cpu, target); return;
  }
  f.leave();
}

// the race clock's advance of a frame, from the go on: +50 when a game
// frame is one vertical blank, else +100
void tamain_80057f44(CPU* cpu) {
  charge(cpu, 12);
  advance_clock();
}
