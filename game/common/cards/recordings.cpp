// The recordings as the card keeps them: each RecordingBuffer packed to its
// header and control stream, the second car's behind the first when the
// race had two, and unpacked into the cleared buffers again.
#include "game/common/cards/card_code.h"
#include "game/common/sdk/clib/clib.h"

namespace card {

// clears the recording a0 and copies a2 bytes from a1 into it; at most the
// buffer's 9,044, since the length comes from card data
void unpack_one(CPU* cpu, const CardCode& lib) {
  charge(cpu, 9);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t n = cpu->a2() > kRecordingBytes ? kRecordingBytes : cpu->a2();
  lib_call(cpu, lib.clib->memset, cpu->s(0), 0u, kRecordingBytes);
  lib_call(cpu, lib.clib->memcpy, cpu->s(0), cpu->s(1), n);
  f.leave();
}
TA_LIB_COPIES(card::unpack_one, tamain_8002cb60, taos_80010de4);

// unpacks the recording a0 into the first buffer and, when it was a
// two-car race, the one behind it into the second
void unpack_both(CPU* cpu, const CardCode& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = packed_length(cpu->s(0));
  lib_call(cpu, lib.unpack_one, lib.recording1, cpu->s(0), cpu->s(1));
  if (lbu(cpu->s(0) + kRecordingCars) == kRecordingTwoCars) {
    uint32_t second = cpu->s(0) + cpu->s(1);
    lib_call(cpu, lib.unpack_one, lib.recording2, second, packed_length(second));
  }
  f.leave();
}
TA_LIB_COPIES(card::unpack_both, tamain_8002cbf4, taos_80010e78);

// packs the first recording to a0 and, in a two-car race, the second
// behind it
void pack(CPU* cpu, const CardCode& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = packed_length(lib.recording1);
  lib_call(cpu, lib.clib->memcpy, cpu->s(0), lib.recording1, cpu->s(1));
  if (lbu(lib.recording1 + kRecordingCars) == kRecordingTwoCars)
    lib_call(cpu, lib.clib->memcpy, cpu->s(0) + cpu->s(1), lib.recording2, packed_length(lib.recording2));
  f.leave();
}
TA_LIB_COPIES(card::pack, tamain_8002cc64, taos_80010ee8);

}  // namespace card

// v0 = the packed length of the recording a0
void tamain_8002caf0(CPU* cpu) {
  charge(cpu, 5);
  cpu->v1() = ~3u;
  ret(cpu, card::packed_length(cpu->a0()));
}
TA_COPIES(tamain_8002caf0, taos_80010d74);
