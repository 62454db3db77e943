// One-shot sound effects: a record of the mode's effect table played once
// at a level, pan and priority, scaled by the master effect level; and the
// dot product the engine sound places its cars with.
#include "game/common/sound/sound_bank.h"
#include "game/common/sound/sound_lib.h"
#include "runtime/gte.h"

namespace {

constexpr uint32_t kFull = 0x4000;
constexpr uint32_t kDotCommand = 0x004D6012;  // light-colour matrix x vector 2, >> 12

}  // namespace

namespace sound {

// plays the effect record a0 once at level a1, pan a2, priority a3 (negative:
// the record's own); v0 = the voice or -1, 0 when effects are silenced
void play_effect(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 12);
  uint32_t m = lw(lib.master_level);
  if (m == 0) {
    ret(cpu, 0);
    return;
  }
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  uint32_t rec = cpu->a0(), level = cpu->a1(), pan = cpu->a2(), priority = cpu->a3();
  uint32_t attrs = f.sp() + 16;
  uint32_t l1 = quot_s(level * m, 16384);
  uint32_t l2 = quot_s(uint32_t(lh(rec + kFxLevel)) * l1, 16384);
  lib_call(cpu, lib.volume_pan, attrs + kAttrVolume, l2, pan);
  sh(attrs + kAttrPitch, lib_call(cpu, lib.note_pitch, lbu(rec + kFxNote) << 8, lhu(rec + kFxRoot)));
  sh(attrs + kAttrStart, lhu(rec + kFxStart));
  sw(attrs + kAttrEnvelope, lw(rec + kFxEnvelope));
  sh(attrs + kAttrLength, lhu(rec + kFxLength));
  sb(attrs + kAttrPriority, int32_t(priority) >= 0 ? priority : lbu(rec + kFxPriority));
  sb(attrs + kAttrFlags, lbu(rec + kFxFlags));
  uint32_t v = lib_call(cpu, lib.note_start, 0u, attrs);
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(sound::play_effect, tamain_80070b3c, taos_8002992c);

// plays the effect record a0 at full level and priority 0: centred, or with
// a1 set as a stereo pair with the next record (left, then right)
void play_full(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->a0();
  if (cpu->a1() == 0) {
    lib_call(cpu, lib.play_effect, rec, kFull, 64u, 0u);
  } else {
    lib_call(cpu, lib.play_effect, rec, kFull, 0u, 0u);
    lib_call(cpu, lib.play_effect, rec + kRegionSize, kFull, 127u, 0u);
  }
  f.leave();
}
TA_LIB_COPIES(sound::play_full, tamain_80070c0c, taos_8002af68);

// plays effect a0 of the effect table at level a1, pan a2, priority a3
void play_indexed(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = lw(lib.effect_table) + kRegionSize * cpu->a0();
  lib_call(cpu, lib.play_effect, rec, cpu->a1(), cpu->a2(), cpu->a3());
  f.leave();
}
TA_LIB_COPIES(sound::play_indexed, tamain_80031338, taos_80011010);

}  // namespace sound

// plays effect a0 at full level: effects 8 and 10 as stereo pairs
void tamain_8003136c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t index = cpu->a0();
  uint32_t rec = lw(kTamainSoundLib.effect_table) + kRegionSize * index;
  CALL_RA(tamain_80070c0c, 0x800313a0, rec, uint32_t(index == 8 || index == 10));
  f.leave();
}

// v0 = the dot product of the int16 vectors a0 and a1, >> 12, saturated
void tamain_80070c64(CPU* cpu) {
  charge(cpu, 10);
  uint32_t a = cpu->a0(), b = cpu->a1();
  gte_ctc2(cpu, GTE_LCM, lw(a));
  gte_ctc2(cpu, GTE_LCM + 1, lw(a + 4));
  gte_mtc2(cpu, GTE_VXY2, lw(b));
  gte_mtc2(cpu, GTE_VZ2, lw(b + 4));
  gte_cmd(cpu, kDotCommand);
  ret(cpu, gte_mfc2(cpu, GTE_IR1));
}
