// Sound banks: the upload of a bank's samples into sound RAM, and the
// set-ups that make a bank loaded from the disc usable where it now lies.
// Both set-ups rebase from the addresses the bank records, so a second run
// with the same arguments changes nothing; counts are taken as the file
// gives them.
#include "game/common/sound/sound_bank.h"
#include "game/common/sdk/spu/spu_lib.h"
#include "runtime/guest.h"

#include <initializer_list>

namespace {

// A bank's header made valid where the bank lies: false (v0 = 0, nothing
// changed) for a wrong magic; else the built-for address becomes the bank's,
// the sample-data pointer moves, and the pointer delta is given back.
bool rebase(CPU* cpu, uint32_t bank, uint32_t magic, uint32_t* delta) {
  if (lw(bank + kBankMagic) != magic) {
    ret(cpu, 0);
    return false;
  }
  *delta = bank - lw(bank + kBankBuiltFor);
  sw(bank + kBankBuiltFor, bank);
  sw(bank + kBankSamples, lw(bank + kBankSamples) + *delta);
  return true;
}

}  // namespace

namespace spu {

// copies a2 bytes from a1 to sound RAM at byte address a0 by DMA and waits
// for the end; nothing for a2 = 0
void upload(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 6);
  uint32_t spu_address = cpu->a0(), src = cpu->a1(), n = cpu->a2();
  if (n == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(lib.sys->spu_address, spu_address >> 3);
  sw(lib.sys->spu_mode_asked, 0);
  sw(lib.sys->spu_mode, 0);
  lib_call(cpu, lib.write_start, src, n);
  lib_call(cpu, lib.wait, 1);
  f.leave();
}
TA_LIB_COPIES(spu::upload, tamain_8007f060, taos_8003d57c, tamenu_8002f93c, taend_80016cec);

}  // namespace spu

// sets up the engine-sound bank at a0 for samples at sound-RAM byte address
// a1 (0: where they were made for); v0 = a0, or 0 when it is no engine bank
void tamain_8007dc84(CPU* cpu) {
  charge(cpu, 8);
  uint32_t bank = cpu->a0(), base = cpu->a1(), delta;
  if (!rebase(cpu, bank, kEngineBankMagic, &delta)) return;
  for (uint32_t k = 0; k < kEngineBankSetCount; ++k) {
    uint32_t table = bank + kEngineBankSets + kEngineBankSetSize * k + 4;
    if (uint32_t p = lw(table)) sw(table, p + delta);
  }
  if (base != 0) {
    charge(cpu, 6);
    uint32_t sample_delta = base - lw(bank + kBankSampleBase);
    sw(bank + kBankSampleBase, base);
    for (uint32_t k = 0; k < kEngineBankSetCount; ++k) {
      uint32_t set = bank + kEngineBankSets + kEngineBankSetSize * k;
      int32_t count = int32_t(lw(set));
      uint32_t layer = lw(set + 4);
      for (int32_t i = 0; i < count; ++i, layer += kLayerSize) {
        sw(layer + kLayerSample, lw(layer + kLayerSample) + sample_delta);
        loop_edge(cpu, 7, 0x8007dc84);
      }
    }
  }
  ret(cpu, bank);
}

// sets up the instrument bank at a0 for samples at sound-RAM byte address a1
// (0: where they were made for); v0 = a0, or 0 when it is no instrument bank
void tamain_8007f0b0(CPU* cpu) {
  charge(cpu, 12);
  uint32_t bank = cpu->a0(), base = cpu->a1(), delta;
  if (!rebase(cpu, bank, kInstrumentBankMagic, &delta)) return;
  for (uint32_t field : {kInstrumentRegions, kInstrumentPrograms})
    sw(bank + field, lw(bank + field) + delta);
  int32_t programs = int32_t(lw(bank + kInstrumentProgramCount));
  uint32_t table = lw(bank + kInstrumentPrograms);
  for (int32_t i = 0; i < programs; ++i, table += 4) {
    sw(table, lw(table) + delta);
    loop_edge(cpu, 6, 0x8007f0b0);
  }
  if (base != 0) {
    charge(cpu, 8);
    int32_t sample_delta = int32_t(base - lw(bank + kBankSampleBase));
    sw(bank + kBankSampleBase, base);
    uint32_t units = uint32_t(sample_delta / 8);  // truncating toward zero
    int32_t regions = int32_t(lw(bank + kInstrumentRegionCount));
    uint32_t region = lw(bank + kInstrumentRegions);
    for (int32_t i = 0; i < regions; ++i, region += kRegionSize) {
      sh(region + kRegionStart, lhu(region + kRegionStart) + units);
      loop_edge(cpu, 6, 0x8007f0b0);
    }
  }
  ret(cpu, bank);
}
TA_COPIES(tamain_8007f0b0, taos_8003d48c, tamenu_8002f84c, taend_80016bfc);
