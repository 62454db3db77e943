// The dynamics' curve values around the short curve evaluation: each axle's
// load grip from its slip ratio, and curves of an angle or of a large
// scalar that the game keeps for the positive side only and mirrors.
#include "game/tamain/car_object.h"
#include "runtime/guest.h"

// the load curve of each axle at the axle's slip ratio, written as the load
// grip of both its wheels (the right wheel first)
void tamain_8005bdb4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t car = cpu->a0();
  uint32_t g = CALL_RA(tamain_80067d10, kCallRa, car + kObjLoadCurveFront,
                       lh(obj_wheel(car, 0) + kWbWheelSlip));
  sh(obj_wheel(car, 1) + kWbLoadGrip, g);
  sh(obj_wheel(car, 0) + kWbLoadGrip, g);
  g = CALL_RA(tamain_80067d10, kCallRa, car + kObjLoadCurveRear,
              lh(obj_wheel(car, 2) + kWbWheelSlip));
  sh(obj_wheel(car, 3) + kWbLoadGrip, g);
  sh(obj_wheel(car, 2) + kWbLoadGrip, g);
  f.leave();
}

// v0 = the curve a0 of an angle a1 (any range): the curve holds a quarter
// turn, 0 .. 1,024; the angle is wrapped, folded onto it and the value's
// sign follows the angle's, so the result is odd and mirrored about +-1,024
void tamain_8005bdfc(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t curve = cpu->a0();
  int32_t a = int32_t(CALL_RA(tamain_8005f194, kCallRa, cpu->a1()));
  int32_t x = a;
  bool negative = a < 0;
  if (a < -1024) {
    x = a + 2048;
  } else if (a < 0) {
    x = -a;
  } else if (a >= 1024) {
    x = 2048 - a;
  }
  int32_t v = int16_t(CALL_RA(tamain_80067d10, kCallRa, curve, uint32_t(x)));
  f.leave();
  ret(cpu, negative ? 0 - uint32_t(v) : uint32_t(v));
}

// v0 = the curve a0 of a signed scalar a1 (speed-sized): its magnitude / 8,
// at most 32,767, the value's sign following a1's; 0 reads no curve
void tamain_8005be94(CPU* cpu) {
  charge(cpu, 8);
  int32_t v = int32_t(cpu->a1());
  if (v == 0) {
    ret(cpu, 0);
    return;
  }
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t curve = cpu->a0();
  // the magnitude as the game compares it, signed: -2^31 stays negative
  int32_t m = v < 0 ? int32_t(0 - uint32_t(v)) : v;
  uint32_t in = m > 0x3ffff ? 32767 : sra((uint32_t(m) & ~7u) << 13, 16);
  int32_t g = int16_t(CALL_RA(tamain_80067d10, kCallRa, curve, in));
  f.leave();
  ret(cpu, v < 0 ? 0 - uint32_t(g) : uint32_t(g));
}
