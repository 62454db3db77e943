// tamenu's own C-library piece: the string compare that takes letters
// without their case, for page names and the screens that look them up.
#include "runtime/guest.h"

// compares the strings a0 and a1 with small letters taken as capitals: the
// difference (first minus second) of the first two bytes that differ, as
// signed bytes, or 0 when the strings end together
void tamenu_800457f4(CPU* cpu) {
  charge(cpu, 3);
  uint32_t a = cpu->a0(), b = cpu->a1();
  for (;;) {
    int32_t x = int8_t(lbu(a++)), y = int8_t(lbu(b++));
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) {
      ret(cpu, uint32_t(x - y));
      return;
    }
    if (x == 0) {
      ret(cpu, 0);
      return;
    }
    loop_edge(cpu, 14, 0x800457f4);
  }
}
