// The AI's turn in the per-car loop: the car's gear request made afresh for
// the frame, the clutch asked for from the engine speed, then the AI's
// driving step, or only its pre-drive check while the start countdown or
// the car's hold runs.
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"
#include "runtime/guest.h"

// drives car a0 (index a2) by the AI for the frame; a1, the player's
// DriveInput or 0, is not read
void tamain_80056ccc(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t car = cpu->a0(), i = cpu->a2();
  const uint32_t request = gear_request(i);
  sb(car + kObjShiftLatch, 0);
  sb(request + kGrReverseRequest, 0);
  sb(request + kGrShiftRequest, lbu(car + kObjGear));

  if (lbu(car + kObjCountdownActive) != 0) {
    sb(request + kGrClutchRequest, 0);
    const uint32_t frames = uint32_t(int32_t(lh(kStartTimer))) - lw(kStepRate);
    CALL_RA(tamain_80055a2c, kCallRa, car, i, frames);
  } else if (const uint32_t hold = lhu(car + kObjHoldTimer); hold != 0) {
    sb(request + kGrClutchRequest, 0);
    CALL_RA(tamain_80055a2c, kCallRa, car, i, hold);
  } else if (lbu(car + kObjAiMode) == kAiModeHeld) {
    sb(request + kGrClutchRequest, 0);
  } else {
    charge(cpu, 10);
    const int32_t rpm = int32_t(lh(car + kObjRpm));
    uint32_t clutch;
    if (lbu(car + kObjClutchState) != 0)
      clutch = rpm < int32_t(lhu(car + kObjIdleRpm)) ? 0 : 1;
    else
      clutch = int32_t(3 * lhu(car + kObjUpshiftRpm)) / 4 < rpm ? 1 : 0;
    sb(request + kGrClutchRequest, clutch);
    // The AI's driving step reads the car's index beside the car.
    CALL_RA(tamain_80055d18, kCallRa, car, i);
  }
  sh(car + kObjExtraBrakeInput, 0);
  f.leave();
}
