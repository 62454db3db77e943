// The player controls: a car driven from a pad or a stream gets its frame's
// DriveInput from a control record, which is recorded into the car's stream
// on the way, or first filled from the stream on playback. The port's
// wheel and trigger input enters through the stub.
#include "game/hooks/car_physics.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kRecordFrom0 = 0, kRecordFrom1 = 1, kPlayBack = 2;
constexpr int32_t kSteerScale = -64;
constexpr uint32_t kDigitalSteer = 2;

uint32_t pedal(uint32_t value) { return lhu(kPedalCurveTable + 2 * (value & 15)); }

}  // namespace

// the DriveInput a0 of control record a1: mode a2 0 or 1 records the record
// into the stream a3 first, 2 plays the stream into the record first; locked
// controls keep only the control bits 0x0100 and 0x0200 and the flags
void tamain_80020bdc_orig(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t out = cpu->s(0) = cpu->a0();
  const uint32_t r = cpu->s(1) = cpu->a1();
  const uint32_t mode = cpu->a2(), stream = cpu->a3();
  if (lbu(kControlsLocked) != 0) {
    sh(r + kCrBits, lhu(r + kCrBits) & 0xFF00);
    sb(r + kCrSteer, 0);
    sb(r + kCrThrottle, 0);
    sb(r + kCrBrake, 0);
  }
  if (mode == kRecordFrom0 || mode == kRecordFrom1)
    CALL_RA(tamain_8002d69c, kCallRa, stream, r);
  else if (mode == kPlayBack)
    CALL_RA(tamain_8002d3ec, kCallRa, stream, r);
  charge(cpu, 40);
  const uint32_t c = lhu(r + kCrBits), flags = lbu(r + kCrAnalogue);
  sb(out + kDiButton9, (c >> 4) & 1);
  sb(out + kDiButton10, (c >> 7) & 1);
  sb(out + kDiGear, ((c >> 5) & 1) - ((c >> 6) & 1));
  sh(out + kDiAnalogue, flags);
  uint32_t steer;
  if (flags & kAnSteer)
    steer = uint32_t(kSteerScale * int32_t(int8_t(lbu(r + kCrSteer))));
  else
    steer = (c & kCtlLeft ? kDigitalSteer : 0) - (c & kCtlRight ? kDigitalSteer : 0);
  sh(out + kDiSteer, steer);
  sh(out + kDiThrottle, flags & kAnThrottle ? pedal(lbu(r + kCrThrottle)) : (c >> 2) & 1);
  sh(out + kDiBrake, flags & kAnBrake ? pedal(lbu(r + kCrBrake)) : (c >> 3) & 1);
  f.leave();
}

// The player controls' entry: the wheel and trigger input of the port's
// controls patch (with record A and mode 1 only).
void tamain_80020bdc(CPU* cpu) {
  hook_stub(cpu, hook_car_controls, tamain_80020bdc_orig, HookGate::kOffInBothModes);
}
