// A player's car driven for the frame: the pad's input shaped into the
// car's demands, the demands handed to the dynamics, and the player's two
// driving aids on them.
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

// drives player car a0 (index a2) from the DriveInput a1: steering and
// demands shaped, throttle and both axle brakes as asked, then the brake
// aid when the player has it on and the throttle aid when on or in reverse
void tamain_80065c34(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), input = cpu->a1(), i = cpu->a2();
  CALL_RA(tamain_80065488, kCallRa, car, input, gear_request(i), i);
  charge(cpu, 12);
  sh(car + kObjThrottle, lhu(car + kObjThrottleRequest));
  sh(car + kObjBrakeAxle, lhu(car + kObjBrakeRequest));
  sh(car + kObjBrakeAxle + 2, lhu(car + kObjBrakeRequest));
  if (lbu(kBrakeAid + kPlayerAidsSize * i) != 0) CALL_RA(tamain_80055748, kCallRa, car);
  if (lbu(car + kObjGear) == 0 || lbu(kThrottleAid + kPlayerAidsSize * i) != 0)
    CALL_RA(tamain_800558f0, kCallRa, car);
  f.leave();
}
