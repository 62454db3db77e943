// A car's driver kind, AI mode and gearbox mode kept consistent: the kinds
// with rules of their own fix the AI mode when the kind is set and the
// gearbox mode when a mode is asked for. Every comparison is on the full
// argument word.
#include "game/tamain/car_object.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kKeep = 0xFFFFFFFF;  // an argument of -1: leave the byte as it is

int32_t driver_kind(uint32_t car) { return int32_t(lb(car + kObjDriverKind)); }

}  // namespace

// stores the option byte a1 in the set-up block a0
void tamain_8004eeb0(CPU* cpu) {
  charge(cpu, 2);
  sb(cpu->a0() + (kObjSetupOption - kObjSetup), cpu->a1());
}

// gives car a0 the driver kind a1 and the AI mode that goes with it: 0 for
// kinds 0 and 2, 7 (held) for kind 4, the other kinds' left as it was
void tamain_8004eeb8(CPU* cpu) {
  charge(cpu, 10);
  uint32_t car = cpu->a0();
  int32_t kind = int32_t(cpu->a1());
  sb(car + kObjDriverKind, uint32_t(kind));
  if (kind == kDriverKindPlayer || kind == kDriverKindComputer) sb(car + kObjAiMode, 0);
  if (kind == kDriverKindFixed) sb(car + kObjAiMode, kAiModeHeld);
}

// sets car a0's gearbox mode to the request a1 as its driver kind allows:
// kind 0 takes it, kinds 2 and 4 stay automatic, the others keep theirs
void tamain_8004ef10(CPU* cpu) {
  charge(cpu, 10);
  uint32_t car = cpu->a0();
  int32_t kind = driver_kind(car);
  if (kind == kDriverKindPlayer) sb(car + kObjGearboxMode, cpu->a1());
  if (kind == kDriverKindComputer || kind == kDriverKindFixed) sb(car + kObjGearboxMode, 0);
}

// the settings menus' change of car a0: option byte a1, driver kind a2 and
// gearbox mode a3, each -1 to keep it; a car of kind 4 keeps its kind, none
// becomes one, and the kind a car has is not set again (its AI mode stays)
void tamain_8004ef64(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t car = cpu->a0(), option = cpu->a1(), kind = cpu->a2(), mode = cpu->a3();
  if (option != kKeep) sb(car + kObjSetupOption, option);
  int32_t now = driver_kind(car);
  if (kind != kKeep && int32_t(kind) != now && now != kDriverKindFixed &&
      int32_t(kind) != kDriverKindFixed)
    CALL_RA(tamain_8004eeb8, kCallRa, car, kind);
  if (mode != kKeep) CALL_RA(tamain_8004ef10, kCallRa, car, mode);
  f.leave();
}
