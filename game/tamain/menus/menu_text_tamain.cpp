// The race executable's own pieces of the menu text: the shifted big text's
// flag, and the fixed-layout text of short strings such as record times
// whose letters are also raised or lowered, one letter at a time at the
// places its tables give.
#include "game/common/menus/menu_lib.h"
#include "runtime/guest.h"

namespace {

// The tall layouts, nine signed bytes each: x advances and y offsets; a
// digit before a minus sign takes the second pair.
constexpr uint32_t kTallAdvances = 0x800921e8, kTallOffsets = 0x800921f4;
constexpr uint32_t kTallAdvancesDash = 0x80092200, kTallOffsetsDash = 0x8009220c;
constexpr uint32_t kLayoutLetters = 9;

}  // namespace

// the shifted big text draws in this frame
void tamain_80035f6c(CPU* cpu) {
  charge(cpu, 3);
  sb(kTamainMenuLib.picture_request, 1);
}

// the shifted big text draws no more in this frame
void tamain_80035f7c(CPU* cpu) {
  charge(cpu, 2);
  sb(kTamainMenuLib.picture_request, 0);
}

// The fixed-layout text with its letters raised or lowered: as the plain
// one (menu_text.cpp), each letter also at its table's y offset, no 1
// moved.
void tamain_8003ac2c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t entry = cpu->s(0) = cpu->a0(), s = cpu->s(3) = cpu->a3();
  int32_t x = int32_t(cpu->s(1) = cpu->a1()), y = int32_t(cpu->s(2) = cpu->a2());
  const uint32_t one = kTamainMenuLib.one_char;
  const bool dash = CALL_RA(tamain_8003ab28, 0x8003ac84, s) == 1;
  const uint32_t advances = dash ? kTallAdvancesDash : kTallAdvances;
  const uint32_t offsets = dash ? kTallOffsetsDash : kTallOffsets;
  for (uint32_t k = 0; k < kLayoutLetters; ++k) {
    const uint32_t c = lbu(s + k);
    sb(one, c);
    if (c == 0) break;
    CALL_RA(tamain_8006c9f0, 0x8003accc, entry, uint32_t(x), uint32_t(y + int8_t(lbu(offsets + k))), one);
    x += int8_t(lbu(advances + k));
    loop_edge(cpu, 16, 0x8003ac2c);
  }
  f.leave();
}
