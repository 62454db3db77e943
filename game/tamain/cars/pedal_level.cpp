// A car's pedal level byte for the frame: how far its accelerator (low
// nibble) and brake (high nibble) are pressed, 0 to 15 each, from the
// player's control values or the AI's amounts; a car of driver kind 4 has
// none.
#include "game/tamain/car_object.h"
#include "game/tamain/race/control_record.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kFullNibble = 15;

// A pedal's level from its control value: 15 for a pressed digital pedal;
// an analogue value's upper byte, at most 15 (a negative one as it is).
uint32_t pedal_level(uint32_t value, bool analogue) {
  if (!analogue) return kFullNibble;
  const int32_t n = int8_t(value >> 8);
  return uint32_t(n > int32_t(kFullNibble) ? int32_t(kFullNibble) : n);
}

}  // namespace

// car a0's pedal level byte from the control values a1
void tamain_8005205c(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t level = cpu->a0() + kObjInputLevels, values = cpu->a1();
  const uint32_t analogue = lhu(values + kDiAnalogue);
  sb(level, 0);
  const uint32_t throttle = lh(values + kDiThrottle), brake = lh(values + kDiBrake);
  if (throttle != 0) sb(level, lbu(level) | pedal_level(throttle, (analogue & kAnThrottle) != 0));
  if (brake != 0) sb(level, lbu(level) | pedal_level(brake, (analogue & kAnBrake) != 0) << 4);
}

// car a0's pedal level byte from its own accelerator and brake amounts:
// full or nothing
void tamain_8005212c(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t car = cpu->a0();
  sb(car + kObjInputLevels, lh(car + kObjThrottleRequest) != 0 ? kFullNibble : 0);
  if (lh(car + kObjBrakeRequest) != 0) sb(car + kObjInputLevels, lbu(car + kObjInputLevels) | kFullNibble << 4);
}

// car a0 has no pedal level
void tamain_8005216c(CPU* cpu) {
  charge(cpu, 2);
  sb(cpu->a0() + kObjInputLevels, 0);
}
