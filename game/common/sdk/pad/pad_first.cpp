// The front end's first controller: its PadInput record started with the
// module's default repeat entry, and read from port 1 once a frame.
#include "game/common/sdk/pad/pad_module.h"
#include "runtime/guest.h"

namespace pad {

// reads controller port 1 into the first pad's record; v0 = the record
void read_first(CPU* cpu, const PadModule& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t data = lib_call(cpu, lib.slot_data, 0u);
  lib_call(cpu, lib.input_decode, lib.first_pad, data);
  ret(cpu, lib.first_pad);
  f.leave();
}
TA_LIB_COPIES(pad::read_first, taos_800105d0, taend_800102e8);

}  // namespace pad

// starts the first pad's record: no edges, every button at the default
// repeat entry
void taos_800105a8(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8003aaf8, 0x800105c0, kTaosPadModule.first_pad);
  f.leave();
}
