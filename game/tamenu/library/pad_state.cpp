// tamenu's own controller piece: the pad state record its screens keep for
// each pad they read, set up before the first frame.
#include "runtime/guest.h"

namespace {

// The screens' 32-byte pad state record.
constexpr uint32_t kPadStateBytes = 32;
constexpr uint32_t kPadStateFrames = 12;  // 16-bit
constexpr uint32_t kPadStateLevels = 28;  // three bytes, then a flag byte

}  // namespace

// sets up the pad state record a0: all clear, its button words cleared by
// the module's own routine, then the frame count 15, the three levels 50
// and the flag 1
void tamenu_800411f8(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  for (uint32_t at = 0; at < kPadStateBytes; at += 4) sw(rec + at, 0);
  CALL_RA(tamenu_80041918, 0x80041220, rec);
  rec = cpu->s(0);
  sh(rec + kPadStateFrames, 15);
  sb(rec + kPadStateLevels, 50);
  sb(rec + kPadStateLevels + 1, 50);
  sb(rec + kPadStateLevels + 2, 50);
  sb(rec + kPadStateLevels + 3, 1);
  f.leave();
}
