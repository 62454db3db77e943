// The check value that seals the hand-over record and the card saves: a
// 16-bit CRC register (polynomial 0x1021, data bits entering at the low end)
// under a 16-bit sum-and-mix. Its start values are part of the stored format.
#include "runtime/guest.h"

// v0 = check value of a1 bytes from a0, v1 = its CRC half
void tamain_8007aa0c(CPU* cpu) {
  charge(cpu, 8);
  uint32_t p = cpu->a0(), n = cpu->a1();
  uint32_t r = 0x3770, s = 0xAAAA;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t b = lbu(p + i);
    s = (s + b) ^ (b << 8);
    for (int bit = 7; bit >= 0; --bit) {
      r <<= 1;
      if (r & 0x10000) r ^= 0x11021;
      r |= (b >> bit) & 1;
    }
    loop_edge(cpu, 60, 0x8007aa0c);
  }
  cpu->v1() = r;
  ret(cpu, (s << 16) | r);
}
TA_COPIES(tamain_8007aa0c, taos_8003ae00, tamenu_80040a20, taend_800163f0, boot_800131e8);
