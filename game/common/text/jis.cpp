// Character codes: a JIS X 0208 code as its Shift-JIS code, for the memory
// card's save titles.
#include "runtime/guest.h"

// v0 = the Shift-JIS code of the JIS code in a0's low 16 bits (row byte
// high, column byte low); 0x2D7F, past the row's end, gives 0x877F
void tamain_80071620(CPU* cpu) {
  charge(cpu, 16);
  uint32_t code = cpu->a0() & 0xFFFF;
  if (code == 0x2D7F) {
    ret(cpu, 0x877F);
    return;
  }
  uint32_t row = code >> 8, column = code & 0xFF;
  uint32_t t = ((row << 7) + 0x1080) ^ 0xA000;
  if ((row & 1) == 0)
    t -= 2;
  else
    t += column < 0x60 ? 0x1F : 0x20;
  ret(cpu, (column + t) & 0xFFFF);
}
TA_COPIES(tamain_80071620, taos_8002bfb4, tamenu_80034d40);
