// The boot executable's switch to the executable it has read: its loader
// routine runs from a copy on the stack, since the next executable's text
// may overwrite boot's own. The run time recognises the copy by its code
// and performs the switch.
#include "game/boot/boot_data.h"
#include "game/common/sdk/bios/bios_call.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kLoaderRoutine = 0x80010e94;
constexpr uint32_t kLoaderBytes = 256;
constexpr uint32_t kEnterCritical = 1;
constexpr uint32_t kSyscallAt = 0x80010f48;

}  // namespace

// enters the executable whose file lies in the buffer a0, interrupts off,
// through a copy of the loader routine in this frame; does not come back
void boot_80010f38(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 280, .ra_at = 276, .s_at = 272, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  system_call(cpu, kSyscallAt, kEnterCritical);
  const uint32_t copy = f.sp() + 16;
  for (uint32_t i = 0; i < kLoaderBytes; i += 4) {
    sw(copy + i, lw(kLoaderRoutine + i));
    loop_edge(cpu, 6, 0x80010f38);
  }
  cpu->a0() = cpu->s(0);
  cpu->a1() = lw(kBootNextStack);
  cpu->ra() = kCallRa;
  rt_call(cpu, copy);
  f.leave();
}
