// Angle wrap and difference: angles of 4,096 units a turn brought into the
// signed half-open turn -2,048 .. 2,047, as every angle of the car physics,
// its attitude passes and the AI driver is.
#include "runtime/guest.h"

// v0 = a0 = the angle a0 in -2,048 .. 2,047, a whole turn added or taken
// away per step, however many turns away it is
void tamain_8005f194(CPU* cpu) {
  charge(cpu, 6);
  uint32_t a = cpu->a0();
  if (int32_t(a) < -2048) {
    do {
      a += 4096;
      loop_edge(cpu, 3, 0x8005f194);
    } while (int32_t(a) < -2048);
  } else if (int32_t(a) >= 2048) {
    do {
      a -= 4096;
      loop_edge(cpu, 3, 0x8005f194);
    } while (int32_t(a) >= 2048);
  }
  cpu->a0() = a;
  ret(cpu, a);
}

// v0 = a0 - a1 the short way round, both wrapped first: -2,048 .. 2,047, a
// half turn either way reported as -2,048
void tamain_8005f1d0(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  uint32_t a = CALL(tamain_8005f194);
  uint32_t b = CALL_RA(tamain_8005f194, kCallRa, cpu->s(0));
  int32_t d = int32_t(a - b);
  if (d >= 2048) {
    d -= 4096;
  } else if (d < -2048) {
    d += 4096;
  }
  f.leave();
  ret(cpu, uint32_t(d));
}
