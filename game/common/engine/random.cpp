// Random numbers and the small set-up routines beside them: a seed from the
// root counter, the game's linear congruential step, a byte-pair map and the
// archive-name setting (the model-load parameters are the car library's).
#include "runtime/guest.h"

namespace {

constexpr uint32_t kRootCounter2 = 0x1F801120;  // count register of root counter 2
constexpr uint32_t kArchiveKey = 0x8008e160;    // key string of the car archive's setting

}  // namespace

// a seed mixed from four readings of root counter 2
void tamain_8006c294(CPU* cpu) {
  charge(cpu, 14);
  uint32_t r0 = lhu(kRootCounter2);
  uint32_t r1 = lhu(kRootCounter2);
  uint32_t r2 = lhu(kRootCounter2);
  uint32_t r3 = lhu(kRootCounter2);
  ret(cpu, r0 ^ (r1 << 6) ^ (r2 << 12) ^ (r3 << 18));
}
TA_COPIES(tamain_8006c294, boot_80011e28);

// steps the seed at a0: seed * 17 + 17, wrapping; v0 = the new seed
void tamain_8006c2fc(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = cpu->a0();
  uint32_t seed = lw(at) * 17 + 17;
  sw(at, seed);
  ret(cpu, seed);
}
TA_COPIES(tamain_8006c2fc, taos_8002a750, boot_80011e60);

// value of the first pair of the byte-pair map a1 whose key is a0, or 0
void tamain_8006c344(CPU* cpu) {
  charge(cpu, 6);
  uint32_t key = cpu->a0(), map = cpu->a1();
  uint32_t n = lbu(map);
  for (uint32_t i = 0; i < n; ++i) {
    if (lbu(map + 1 + 2 * i) == key) {
      ret(cpu, lb(map + 2 + 2 * i));
      return;
    }
    loop_edge(cpu, 6, 0x8006c344);
  }
  ret(cpu, 0);
}
TA_COPIES(tamain_8006c344, tamenu_80032144);

// value text of the car archive's setting, or 0
void tamain_8006c398(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t text = CALL_RA(tamain_8007bbec, kCallRa, kArchiveKey);
  f.leave();
  ret(cpu, text);
}
