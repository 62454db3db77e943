// The hand-over record in sound RAM: main RAM is overwritten by the next
// executable, sound RAM is not, so each executable parks the game state
// there before a switch and fetches it at its start. A record whose tag or
// check value is wrong (the first start, or damage) starts again empty.
#include "game/common/engine/handover.h"
#include "game/common/engine/handover_lib.h"
#include "game/common/sdk/spu/spu_lib.h"
#include "game/hooks/arcade.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kVoiceRegs = 0x1F801C00;  // voice i's volumes at + 16 i, + 2

// The sound-RAM transfer at the record's address in mode 0: through the
// executable's two setters, or by its own stores where it links none.
void transfer_at_record(CPU* cpu, const SpuLib& lib) {
  const SysLib& sys = *lib.sys;
  if (sys.spu_cells_direct != 0) {
    charge(cpu, 6);
    sh(sys.spu_address, kHandoverSpuAddress >> 3);
    sw(sys.spu_mode, 0);
    sw(sys.spu_mode_asked, 0);
    return;
  }
  lib_call(cpu, sys.spu_set_address, kHandoverSpuAddress);
  lib_call(cpu, sys.spu_set_mode, 0);
}

using HandoverFrame = GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}>;

}  // namespace

namespace handover {

// fetches the record at a0 from sound RAM; a wrong tag or check value gives
// an empty record with the tag
void read_record(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 8);
  HandoverFrame f(cpu);
  uint32_t rec = cpu->a0();
  cpu->s(0) = rec;
  transfer_at_record(cpu, lib);
  lib_call(cpu, lib.read, rec, kHandoverSize);
  lib_call(cpu, lib.wait, 1);
  uint32_t check = lib_call(cpu, lib.check_value, rec, kHandoverCheck);
  charge(cpu, 6);
  if (lw(rec + kHandoverTag) != kHandoverTagWord || lw(rec + kHandoverCheck) != check) {
    lib_call(cpu, lib.clib->memset, rec, 0, kHandoverSize);
    sw(rec + kHandoverTag, kHandoverTagWord);
  }
  f.leave();
}
TA_LIB_COPIES(handover::read_record, tamain_80069f1c_orig, taos_80029a1c, tamenu_80030a50, taend_80011ad0);

// parks the record at a0 in sound RAM: the play time advanced by the whole
// seconds of this executable, tag and check value, the voices silenced first
void write_record(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 12);
  HandoverFrame f(cpu);
  uint32_t rec = cpu->a0();
  cpu->s(0) = rec;
  div_s(cpu, lw(lib.sys->frame_count), 60);
  sw(rec + kHandoverPlayTime, lw(rec + kHandoverPlayTime) + cpu->lo);
  sw(rec + kHandoverTag, kHandoverTagWord);
  sw(rec + kHandoverCheck, lib_call(cpu, lib.check_value, rec, kHandoverCheck));
  for (uint32_t i = 0; i < kSpuVoiceCount; ++i) {
    sh(kVoiceRegs + kSpuVoiceStride * i + kSpuVoiceVolRight, 0);
    sh(kVoiceRegs + kSpuVoiceStride * i + kSpuVoiceVolLeft, 0);
    loop_edge(cpu, 5, 0x8006a118);
  }
  transfer_at_record(cpu, lib);
  lib_call(cpu, lib.write_start, rec, kHandoverSize);
  lib_call(cpu, lib.wait, 1);
  f.leave();
}
TA_LIB_COPIES(handover::write_record, tamain_8006a118_orig, taos_80029e74, tamenu_80030b80, boot_80010dc8, taend_80011e3c);

// a controller-settings record's defaults, once: its flag set and the three
// default groups copied in (the record lies unaligned)
void pad_defaults(CPU* cpu, const HandoverLib& lib) {
  charge(cpu, 6);
  uint32_t rec = cpu->a0();
  if (lbu(rec + kPadSetFlag) != 0) return;
  sb(rec + kPadSetFlag, 1);
  const struct { uint32_t to, from, n; } groups[] = {
      {kPadGroup1, lib.pad_defaults1, kPadGroup1Bytes},
      {kPadGroup2, lib.pad_defaults2, kPadGroup2Bytes},
      {kPadGroup3, lib.pad_defaults3, kPadGroup3Bytes},
  };
  for (const auto& g : groups) {
    for (uint32_t i = 0; i < g.n; ++i) sb(rec + g.to + i, lbu(g.from + i));
    charge(cpu, 4 * g.n);
  }
}
TA_LIB_COPIES(handover::pad_defaults, tamain_8006f38c, taos_80029ab8, boot_80010b98);

}  // namespace handover

// fetches the hand-over record (the front end's hook runs around it)
void tamain_80069f1c(CPU* cpu) {
  hook_stub(cpu, hook_load_from_spu, TA_FN(tamain_80069f1c_orig), HookGate::kOffInBothModes);
}

// parks the hand-over record (the front end's hook runs around it)
void tamain_8006a118(CPU* cpu) {
  hook_stub(cpu, hook_save_to_spu, TA_FN(tamain_8006a118_orig), HookGate::kOffInBothModes);
}
