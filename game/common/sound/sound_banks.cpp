// The race executable's sound banks and output levels: the mode's effect
// bank and the race's engine banks brought from the sound archive into RAM
// and sound RAM, and the two volume options turned into the master effect
// and music levels. A bank file from the disc is checked before anything of
// it is copied or uploaded: a wrong magic, or a header part or sample data
// that reaches past the file or the room it is given, leaves it out with one
// log line.
#include "game/common/cars/car_params.h"
#include "game/common/sound/sound_archive_lib.h"
#include "game/common/cars/race_entry.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/sound/sound_lib.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kMusicOption = 0x800cb797;
constexpr uint32_t kEffectOption = 0x800cb798;
constexpr uint32_t kMasterLevel = 0x8009958c;
constexpr uint32_t kMusicLevel = 0x80099500;
constexpr uint32_t kArchiveKey = 0x8008e28c;
constexpr uint32_t kEffectHeader = 0x800b4a2c;
constexpr uint32_t kEffectRoom = 1280;
constexpr uint32_t kEffectSamples = 0x1010;
constexpr uint32_t kLoadBuffer = 0x801bb73c;
constexpr uint32_t kEngineHeaders = 0x800b4f2c;
constexpr uint32_t kEngineNumbers = 0x800b532c;  // also the end of the header area
constexpr uint32_t kEngineSamples = 0x2c800;
constexpr uint32_t kSharedEngineBank = 54;
constexpr uint32_t kEngineHeaderBytes = 40;
constexpr uint32_t kSoundRamBytes = 0x80000;

// The size of entry e as the directory in RAM (dir_bytes long) gives it:
// its expanded size, or its stored size for an entry kept as it is; 0 when
// the entry lies outside the directory read.
uint32_t entry_size(uint32_t dir, uint32_t dir_bytes, uint32_t e) {
  uint32_t at = kArcEntries + kArcEntryBytes * e;
  if (e >= (dir_bytes - kArcEntries) / kArcEntryBytes) return 0;
  uint32_t expanded = lw(dir + at + kArcEntrySize);
  return expanded ? expanded : lw(dir + at + kArcEntryStored);
}

// Whether the bank file f (size bytes) of the given magic may be kept: its
// header part of `header` bytes within the file and the room, its samples
// within the file and sound RAM from `to`. Logs the reason when not.
bool bank_fits(uint32_t f, uint32_t size, uint32_t magic, uint32_t header, uint32_t room,
               uint32_t to) {
  const char* why = nullptr;
  uint64_t samples_at = uint64_t(lw(f + kBankSamples) - lw(f + kBankBuiltFor));
  uint64_t samples = lw(f + kBankSampleBytes);
  if (lw(f + kBankMagic) != magic)
    why = "wrong magic";
  else if (header > size || header > room)
    why = "header part too large";
  else if (samples_at + samples > size || uint64_t(to) + samples > kSoundRamBytes)
    why = "sample data out of range";
  if (why) rt_log(0, "sound bank at %08x (%u bytes) left out: %s", f, size, why);
  return why == nullptr;
}

// A bank file that fits: its header part copied to d, the file and the copy
// set up for samples at sound-RAM address `to`, the samples uploaded there.
void keep_bank(CPU* cpu, const SoundArchiveLib& lib, uint32_t file, uint32_t d, uint32_t to,
               uint32_t header, NativeFn* set_up) {
  lib_call(cpu, lib.clib->memcpy, d, file, header);
  lib_call(cpu, set_up, file, to);
  lib_call(cpu, set_up, d, to);
  lib_call(cpu, lib.spu->upload, lw(d + kBankSampleBase), lw(file + kBankSamples),
           lw(file + kBankSampleBytes));
}

}  // namespace

// output set-up: the master effect and music levels from the volume
// options, and the SPU control's bits 0 and 2 as the output needs them
void tamain_80031d10(CPU* cpu) {
  charge(cpu, 24);
  sw(kMasterLevel, quot_s(lbu(kEffectOption) << 14, 255));
  sh(kMusicLevel, quot_s(lbu(kMusicOption) * 32767, 255));
  uint32_t control = kSpuRegs + kSpuControl;
  sh(control, (lhu(control) & ~5u) | 1);
}

// loads effect bank a0 (0 or 1) of the sound archive for the mode
void tamain_80031d94(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  CALL_RA(tamain_80070db8, 0x80031dc0, kEffectHeader, kEffectSamples, kLoadBuffer, kEffectRoom,
          cpu->a0());
  f.leave();
}

// the race's engine banks chosen from the first two cars' parameter blocks
// and loaded when they differ from those loaded (or none is loaded yet)
void tamain_80031ee0(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 4152, .ra_at = 4144, .s_at = 4120, .s_count = 6}> f(cpu);
  uint32_t first = kCarParamBlocks, second = kCarParamBlocks + kCarParamSize;
  bool pair = lbu(kRaceKind) == 2;
  uint32_t wanted[4] = {lh(first + kCarParamEngineBank1), lh(first + kCarParamEngineBank2),
                        pair ? lh(second + kCarParamEngineBank1) : kSharedEngineBank,
                        pair ? lh(second + kCarParamEngineBank2) : 0xFFFFFFFF};
  uint32_t count = pair ? 4 : 3;
  bool differ = lw(kEngineSlots) == 0;
  for (uint32_t i = 0; i < count; ++i) differ |= lh(kEngineNumbers + 2 * i) != wanted[i];
  for (uint32_t i = 0; i < 4; ++i) sh(kEngineNumbers + 2 * i, wanted[i]);
  if (differ) {
    uint32_t dir = cpu->sp() + 16, sector_cell = cpu->sp() + 16 + 4096;
    uint32_t name = CALL_RA(tamain_80070e7c, 0x80031f9c);
    CALL_RA(tamain_8006ad00, 0x80031fb0, name, sector_cell, dir, 4096u);
    uint32_t h = 0, s = kEngineSamples;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t d = kEngineHeaders + h;
      sw(kEngineSlots + 4 * i, d);
      CALL_RA(tamain_80031e24, 0x80032000, d, s, dir, lw(sector_cell), wanted[i] + 3);
      if (lw(d + kBankMagic) == kEngineBankMagic) {
        h += (lw(d + kEngineBankKept) + 3) & ~3u;
        s += (lw(d + kBankSampleBytes) + 15) & ~15u;
      }
      loop_edge(cpu, 30, 0x80031ee0);
    }
  }
  f.leave();
}

// loads engine bank entry e (fifth argument) of the archive whose directory
// is a2 and start sector a3: its header part to a0, its samples to sound
// RAM a1; v0 = a0. A bank left out gets an empty header (no layers).
void tamain_80031e24(CPU* cpu) {
  charge(cpu, 16);
  uint32_t e = lw(cpu->sp() + 16);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t d = cpu->a0(), to = cpu->a1(), dir = cpu->a2(), sector = cpu->a3();
  uint32_t name = CALL_RA(tamain_80070e7c, 0x80031e50);
  uint32_t file = CALL_RA(tamain_8006ae3c, 0x80031e6c, name, dir, sector, e, kLoadBuffer, 0u);
  uint32_t header = lw(file + kEngineBankKept);
  uint32_t room = d < kEngineNumbers ? kEngineNumbers - d : 0;
  if (bank_fits(file, entry_size(dir, 4096, e), kEngineBankMagic, header, room, to)) {
    keep_bank(cpu, kTamainSoundArchiveLib, file, d, to, header, &TA_SLOT(tamain_8007dc84));
  } else if (room >= kEngineHeaderBytes) {
    CALL_RA(tamain_8007bc90, 0x80031ec0, d, 0u, kEngineHeaderBytes);
  }
  f.leave();
  ret(cpu, d);
}

TA_ROLE(SoundArchiveLib::archive_name, tamain_80070e7c, taos_8002fcd0, taend_800139ac);
TA_ROLE(SoundArchiveLib::instrument_set_up, tamain_8007f0b0, taos_8003d48c, taend_80016bfc);

namespace sound {

// loads instrument bank entry e (fifth argument) of the sound archive: its
// header part to a0 (room a3), its samples to sound RAM a1, the file read
// into the buffer a2 first
void load_bank(CPU* cpu, const SoundArchiveLib& lib) {
  charge(cpu, 16);
  uint32_t e = lw(cpu->sp() + 16);
  GuestFrame<{.size = 2104, .ra_at = 2096, .s_at = 2072, .s_count = 6}> f(cpu);
  uint32_t d = cpu->a0(), to = cpu->a1(), buffer = cpu->a2(), room = cpu->a3();
  uint32_t dir = f.sp() + 16, sector_cell = f.sp() + 16 + 2048;
  uint32_t name = lib_call(cpu, lib.archive_name);
  lib_call(cpu, lib.files->load, name, sector_cell, dir, 2048u);
  uint32_t file = lib_call(cpu, lib.files->load_entry, name, dir, lw(sector_cell), e, buffer, 0u);
  uint32_t header = lw(file + kBankSamples);
  if (bank_fits(file, entry_size(dir, 2048, e), kInstrumentBankMagic, header, room, to)) {
    keep_bank(cpu, lib, file, d, to, header, lib.instrument_set_up);
  }
  f.leave();
}
TA_LIB_COPIES(sound::load_bank, tamain_80070db8, taos_8002aea4, taend_80011ff8);

}  // namespace sound

// the sound archive's disc file name, or 0 when its setting is missing
void tamain_80070e7c(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t text = CALL_RA(tamain_8007bbec, 0x80070e8c, kArchiveKey);
  f.leave();
  ret(cpu, text);
}
