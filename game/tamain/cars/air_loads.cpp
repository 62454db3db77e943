// The aerodynamic forces of a car at a speed: drag and the two axles'
// loads, each its set-up coefficient times the speed squared.
#include "game/tamain/car_object.h"
#include "game/tamain/cars/setup_fixed.h"

using namespace setup;
using physics::mul12;

namespace {

// (|v| / 32) squared on 32 bits, / 4,096 toward zero
int32_t speed_squared(int32_t v) {
  int32_t d = int32_t(sra(uint32_t(v < 0 ? neg(v) : v), 5));
  return physics::div_pow2(mul_lo(d, d), 12);
}

}  // namespace

// v0 = the air drag of the set-up block a0 at speed a1, against the motion
void tamain_80051f70(CPU* cpu) {
  charge(cpu, 16);
  int32_t v = int32_t(cpu->a1());
  int32_t drag = mul12(w32(cpu->a0() + (kObjAirDragCoeff - kObjSetup)), speed_squared(v));
  ret(cpu, uint32_t(v >= 0 ? neg(drag) : drag));
}

// the aerodynamic loads of the front and rear axles of the set-up block a0
// at speed a1 into the words at a2 and a3
void tamain_80051fec(CPU* cpu) {
  charge(cpu, 18);
  uint32_t coeff = cpu->a0() + (kObjAirLoadCoeff - kObjSetup);
  int32_t sq = speed_squared(int32_t(cpu->a1()));
  sw(cpu->a2(), uint32_t(mul12(w32(coeff), sq)));
  sw(cpu->a3(), uint32_t(mul12(w32(coeff + 4), sq)));
}
