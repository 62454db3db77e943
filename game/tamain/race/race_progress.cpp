// The race's progress by one frame: the simulation step over all cars, the
// race order while the race is finishing, the players' pad motors, tyre
// smoke from the skidding wheels, the licence judging, and the stop at the
// pit box that sends the race to the pit settings. With the race's
// teardown: the players' recordings closed, the player's car back to the
// garage and an event's points kept.
#include "game/common/cars/race_entry.h"
#include "game/hooks/pause.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kReplaying = 1;
constexpr uint32_t kEvent = 3, kEventRace = 1;
constexpr uint32_t kPortOf[3] = {0xFFFFFFFF, 0, 4};  // by player slot 1 and 2
constexpr uint32_t kSmokeFrom = 128;                 // the wheel effect level that smokes
constexpr uint32_t kSmokeFull = 4095;
constexpr uint32_t kPointsPrint = 0x8008ba0c;  // the event points print's label

// A new puff's sprite words and motion.
constexpr uint32_t kSpriteWords[3] = {0x7FC00080, 0x0026008F, 0x0F8F0F80};
constexpr uint32_t kSmokeStartScale = 16, kSmokeStartGrowth = 17, kSmokeStartFade = 137;

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
int32_t car_count() { return int16_t(lhu(kCarCount)); }

}  // namespace

// the pad-driven cars' recordings ended
void tamain_80020534(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (cpu->s(0) = 0; int32_t(cpu->s(0)) < car_count(); ++cpu->s(0)) {
    const uint32_t car = car_at(cpu->s(0));
    const uint32_t source = lhu(car + kCarControlSource);
    if (source == kSourcePad1 || source == kSourcePad2)
      CALL_RA(tamain_8002d7e4, kCallRa, lw(car + kCarStream));
    loop_edge(cpu, 9, 0x80020534);
  }
  f.leave();
}

// the race's teardown, unless a replay: recordings ended, the player's car
// written back to the garage, an event's points kept
void tamain_800205d0_orig(CPU* cpu) {
  charge(cpu, 6);
  if (lw(kReplay) == kReplaying) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_80020534);
  CALL(tamain_8001e868);
  CALL(tamain_800207d0);
  f.leave();
}

// The teardown's entry: the restart patch puts back what it changed.
void tamain_800205d0(CPU* cpu) {
  hook_stub(cpu, hook_race_teardown, tamain_800205d0_orig, HookGate::kOffInBothModes);
}

// after a race of an event, every loaded car's points kept for the next
// race, printed
void tamain_800207d0(CPU* cpu) {
  charge(cpu, 8);
  if (lbu(kRaceKind) != kEvent || lbu(kRaceVariant) != kEventRace) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  for (uint32_t n = 0; int32_t(n) < int16_t(lhu(kLoadedSlots)); ++n) {
    sh(kEventPoints + 2 * n, lhu(car_at(n) + kCarPoints));
    loop_edge(cpu, 8, 0x800207d0);
  }
  CALL_RA(tamain_80020610, kCallRa, kPointsPrint);
  f.leave();
}

// car a0's pad motors from its shaking, off once the race is over; a
// player's car only, not in a replay nor with the vibration switched off
void tamain_80020b54(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t car = cpu->a0();
  if (lw(kReplay) == kReplaying || lbu(kVibrationOff) != 0) return;
  const uint32_t slot = lhu(car + kCarPlayerSlot);
  if (slot != kSlotPlayer1 && slot != kSlotPlayer2) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t first = lbu(car + kCarObject + kObjShakePulse),
           second = lbu(car + kCarObject + kObjShakeLevel);
  if (lhu(kRaceState) != 0) first = second = 0;
  CALL_RA(tamain_8007a730, kCallRa, kPortOf[slot], first, second);
  f.leave();
}

// the race one frame on: the simulation, the order while finishing, each
// car's pad motors and its skidding wheels' smoke, the licence judging, and
// the player's stop at the pit box ending the frame loop for the pit
void tamain_80020f94(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  CALL(tamain_80052c10);
  if (lhu(kRaceState) != 0) CALL(tamain_80021154);
  for (cpu->s(0) = 0; int32_t(cpu->s(0)) < car_count(); ++cpu->s(0)) {
    const uint32_t car = car_at(cpu->s(0));
    CALL_RA(tamain_80020b54, kCallRa, car);
    for (cpu->s(1) = 0; cpu->s(1) < kWheels; ++cpu->s(1)) {
      const uint32_t w = cpu->s(1);
      const uint32_t level = lbu(obj_wheel(car + kCarObject, w) + kWbWheelEffect);
      charge(cpu, 6);
      if (level >= kSmokeFrom) {
        const uint32_t p = cpu->s(2) = CALL(tamain_8002e53c);
        if (p != 0) {
          CALL_RA(tamain_8002e5e8, kCallRa, p);
          const uint32_t point = car + kCarWheels + kCarWheelStep * w + kWheelWorld;
          sw(p + kSmokeX, lw(point));
          sw(p + kSmokeY, lw(point + 4));
          sw(p + kSmokeZ, lw(point + 8));
          sh(p + kSmokeIntensity, level * 16);
        }
      }
      loop_edge(cpu, 4, 0x80020f94);
    }
    loop_edge(cpu, 4, 0x80020f94);
  }
  CALL(tamain_80029f08);
  charge(cpu, 8);
  if (lhu(kCars + kCarObject + kObjStopCountdown) != 0 && lbu(kPitSwitch) != 0)
    sb(kSessionResult, kResultPit);
  f.leave();
}

// v0 = a free smoke puff, now in use, the lowest first; 0 when all are in
// use, and always at one vertical blank a frame
void tamain_8002e53c(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, 0);
  if (int32_t(lw(kFrameStep)) < 2) return;
  for (uint32_t k = 0; k < kSmokeMapWords; ++k) {
    const uint32_t map = lw(kSmokeMap + 4 * k);
    for (uint32_t j = 0; j < 32; ++j) {
      const uint32_t bit = 1u << j;
      if ((map & bit) == 0) {
        sw(kSmokeMap + 4 * k, map | bit);
        ret(cpu, smoke_particle(32 * k + j));
        return;
      }
      loop_edge(cpu, 5, 0x8002e53c);
    }
  }
}

// a new smoke puff a0: its sprite, size and motion, at full intensity
void tamain_8002e5e8(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t p = cpu->a0();
  for (uint32_t i = 0; i < kSmokeSize; i += 4) sw(p + i, 0);
  for (uint32_t i = 0; i < 3; ++i) sw(p + kSmokeSprite + 4 * i, kSpriteWords[i]);
  sh(p + kSmokeScale, kSmokeStartScale);
  sh(p + kSmokeGrowth, kSmokeStartGrowth);
  sh(p + kSmokeFade, kSmokeStartFade);
  sh(p + kSmokeIntensity, kSmokeFull);
}
