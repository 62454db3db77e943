// The sound driver's voices: allocation with stealing, the note start, the
// setters game code changes a voice through, and the per-frame tick that
// turns the voice table's pending changes into SPU register writes. The
// setters and the voice set-up have no loop, so no tick can run inside
// them; the lock byte keeps the tick off an entry being written.
#include "game/common/sound/sound_lib.h"

namespace {

constexpr uint32_t kStealWord = 0x01000001;  // lock 1, key-off pending
constexpr uint32_t kSetUpWord = 0x00010700;  // lock 0, all pending bits, key-on pending
constexpr uint32_t kKeyOffHalf = 256;        // key-on pending 0, key-off pending 1

// The entry a handle owns, or 0 when the handle holds no voice.
uint32_t handle_entry(const SoundLib& lib, uint32_t handle) {
  int32_t v = int32_t(lb(handle));
  return v < 0 ? 0 : voice_entry(lib, uint32_t(v));
}

// The setter protocol: claim the entry, change it when the handle still owns
// it, put the lock back. `write_lock` marks a change of several fields.
template <typename Change>
void set_voice(CPU* cpu, const SoundLib& lib, bool write_lock, Change change) {
  uint32_t handle = cpu->a0();
  uint32_t e = handle_entry(lib, handle);
  if (e == 0) return;
  uint32_t lock = lbu(e + kVoLock);
  sb(e + kVoLock, 1);
  if (lw(e + kVoOwner) == handle) {
    if (write_lock) sb(e + kVoLock, 2);
    change(e);
  }
  sb(e + kVoLock, lock);
}

// A voice's high and low mask halves to a register pair.
void write_mask(uint32_t reg, uint32_t mask) {
  sh(reg, mask & 0xFFFF);
  sh(reg + 2, mask >> 16);
}

// Whether the candidate c beats the best so far b: the larger priority
// byte, then not sounding, then the older, then the earlier in scan order.
struct Candidate {
  uint32_t entry, priority, sounding, age;
};
bool beats(const Candidate& c, const Candidate& b) {
  if (c.priority != b.priority) return c.priority > b.priority;
  if (c.sounding != b.sounding) return !c.sounding;
  return c.age > b.age;
}

}  // namespace

namespace sound {

// tick part 1: ends voices whose sound is over, then key-offs, register
// updates, key-ons and the reverb mask to the SPU
void tick_voices(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 12);
  if (lib.commit_count) sw(lib.commit_count, lw(lib.commit_count) + 1);
  uint32_t koff = 0, kon = 0, upd = 0;
  for (uint32_t i = 0; i < kVoiceCount; ++i) {
    uint32_t e = voice_entry(lib, i), r = kSpuRegs + kSpuVoiceStride * i, b = 1u << i;
    if (lbu(e + kVoLock) != 2) {
      if (lbu(e + kVoActive) && !lbu(e + kVoKeyOn) &&
          (lhu(r + 12) == 0 || lw(e + kVoLimit) < lw(e + kVoPosition))) {
        sb(e + kVoActive, 0);
        sb(e + kVoKeyOff, 1);
        if (lbu(e + kVoState) == 1) {
          if (uint32_t owner = lw(e + kVoOwner)) sb(owner, 0xFF);
          sw(e + kVoOwner, 0);
          sb(e + kVoState, 0);
        }
      }
      if (lbu(e + kVoKeyOff)) {
        if (lbu(e + kVoKeyed)) {
          koff |= b;
          sb(e + kVoKeyed, 0);
        }
        sb(e + kVoKeyOff, 0);
      }
      if (lbu(e + kVoPending)) upd |= b;
      if (lbu(e + kVoKeyOn)) {
        kon |= b;
        if (lbu(e + kVoKeyed)) koff |= b;
        sb(e + kVoKeyed, 1);
        sb(e + kVoActive, 1);
        sb(e + kVoKeyOn, 0);
      }
    }
    if (lbu(e + kVoActive)) {
      sw(e + kVoAge, lw(e + kVoAge) + 1);
      if (lw(e + kVoLimit) != 0) sw(e + kVoPosition, lw(e + kVoPosition) + lhu(r + kSpuVoicePitch));
    }
    loop_edge(cpu, 40, 0x8007dd7c);
  }
  if (koff) write_mask(kSpuRegs + kSpuKeyOffLo, koff);
  for (uint32_t i = 0; i < kVoiceCount; ++i) {
    if (upd & (1u << i)) {
      uint32_t e = voice_entry(lib, i), r = kSpuRegs + kSpuVoiceStride * i;
      uint32_t bits = lbu(e + kVoPending);
      sb(e + kVoPending, 0);
      if (bits & kPendPitch) sh(r + kSpuVoicePitch, lhu(e + kVoPitch));
      if (bits & kPendVolume) {
        sh(r + kSpuVoiceVolLeft, lhu(e + kVoVolume) & 0x7FFF);
        sh(r + kSpuVoiceVolRight, lhu(e + kVoVolume + 2) & 0x7FFF);
      }
      if (bits & kPendEnvelope) {
        sh(r + kSpuVoiceEnv1, lhu(e + kVoEnvelope));
        sh(r + kSpuVoiceEnv2, lhu(e + kVoEnvelope + 2));
        sh(r + kSpuVoiceStart, lhu(e + kVoStart));
      }
    }
    loop_edge(cpu, 20, 0x8007dd7c);
  }
  if (kon) write_mask(kSpuRegs + kSpuKeyOnLo, kon);
  if (lbu(lib.state + kDrvReverbChanged)) {
    uint32_t mask = 0;
    for (uint32_t i = 0; i < kVoiceCount; ++i) {
      if (lbu(voice_entry(lib, i) + kVoReverb)) mask |= 1u << i;
      loop_edge(cpu, 6, 0x8007dd7c);
    }
    write_mask(kSpuRegs + kSpuReverbOnLo, mask);
    sb(lib.state + kDrvReverbChanged, 0);
  }
}
TA_LIB_COPIES(sound::tick_voices, tamain_8007dd7c, taos_8003bef8, tamenu_8002e8d8, taend_800168d8);

// tick part 1, while the driver is started
void tick_part1(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 5);
  if (lw(lib.started) == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.tick_voices);
  f.leave();
}
TA_LIB_COPIES(sound::tick_part1, tamain_8007dd50, taos_8003becc, tamenu_8002e8ac, taend_800168ac);

// volume pair at a0 for level a1 at pan a2 (0 left ... 127 right)
void volume_pan(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 14);
  uint32_t out = cpu->a0(), level = cpu->a1(), pan = cpu->a2();
  sh(out, sra(level * lhu(lib.pan_table + 2 * (127 - pan)), 14));
  sh(out + 2, sra(level * lhu(lib.pan_table + 2 * pan), 14));
}
TA_LIB_COPIES(sound::volume_pan, tamain_8007ed50, taos_8003d34c, tamenu_8002ff7c);

// the pitch register value of note a0 on a sample of root a1 (1/256 semitones)
void note_pitch(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 12);
  int32_t d = int32_t(cpu->a0() - cpu->a1()), s = -2;
  while (d < 0) {
    d += 3072;
    s -= 1;
    loop_edge(cpu, 3, 0x8007eda0);
  }
  while (d >= 3072) {
    d -= 3072;
    s += 1;
    loop_edge(cpu, 3, 0x8007eda0);
  }
  uint32_t t = lhu(lib.pitch_table + 2 * uint32_t(d >> 3));
  t = s <= 0 ? srl(t, uint32_t(-s)) : sll(t, uint32_t(s));
  ret(cpu, t & 0xFFFF);
}
TA_LIB_COPIES(sound::note_pitch, tamain_8007eda0, taos_8003d39c, tamenu_8002ffcc);

// starts a note with the attributes a1 on a voice it allocates, the voice
// index going to the handle a0 (0: none kept); v0 = the index or -1
void note_start(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t handle = cpu->a0(), attrs = cpu->a1();
  uint32_t v = lib_call(cpu, lib.allocate, lbu(attrs + kAttrPriority));
  if (handle) sb(handle, v);
  if (int32_t(v) >= 0) {
    uint32_t e = voice_entry(lib, v);
    sb(e + kVoState, 1);
    sw(e + kVoOwner, handle);
    lib_call(cpu, lib.set_up, v, attrs);
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(sound::note_start, tamain_8007eee0, taos_8003d41c, tamenu_8003004c);

// pitch of the handle a0's voice = a1
void set_pitch(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 14);
  uint32_t pitch = cpu->a1();
  set_voice(cpu, lib, true, [&](uint32_t e) {
    sh(e + kVoPitch, pitch);
    sb(e + kVoPending, lbu(e + kVoPending) | kPendPitch);
  });
}
TA_LIB_COPIES(sound::set_pitch, tamain_8007ee20, taos_8003d83c, tamenu_8003016c);

// volume pair of the handle a0's voice = the pair at a1
void set_volume(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 15);
  uint32_t pair = lw(cpu->a1());
  set_voice(cpu, lib, true, [&](uint32_t e) {
    sw(e + kVoVolume, pair);
    sb(e + kVoPending, lbu(e + kVoPending) | kPendVolume);
  });
}
TA_LIB_COPIES(sound::set_volume, tamain_8007ee80, taos_8003d89c, tamenu_800301cc);

// keys the handle a0's voice off at the next tick
void key_off(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 12);
  set_voice(cpu, lib, false, [&](uint32_t e) { sh(e + kVoKeyOn, kKeyOffHalf); });
}
TA_LIB_COPIES(sound::key_off, tamain_8007ef50, taos_8003d78c, tamenu_800300bc);

// lets the handle a0's voice go: the handle reads -1, the voice sounds on
void release(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 13);
  uint32_t handle = cpu->a0();
  set_voice(cpu, lib, false, [&](uint32_t e) {
    sb(handle, 0xFF);
    sw(e + kVoOwner, 0);
  });
}
TA_LIB_COPIES(sound::release, tamain_8007efa0, taos_8003d7dc, tamenu_8003010c);

// reverb byte of the handle a0's voice = a1; the next tick rewrites the mask
void set_reverb(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 13);
  uint32_t on = cpu->a1();
  set_voice(cpu, lib, false, [&](uint32_t e) {
    sb(e + kVoReverb, on);
    sb(lib.state + kDrvReverbChanged, 1);
  });
}
TA_LIB_COPIES(sound::set_reverb, tamain_8007f000);

// priority byte of the handle a0's voice = a1
void set_priority(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 12);
  uint32_t priority = cpu->a1();
  set_voice(cpu, lib, false, [&](uint32_t e) { sb(e + kVoPriority, priority); });
}
TA_LIB_COPIES(sound::set_priority, tamain_8007f1a0);

// every voice silenced, keyed off and freed, with one register flush while
// the vertical-blank tick is held off
void all_off(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t was = lw(lib.started);
  sw(lib.started, 0);
  for (uint32_t i = 0; i < kVoiceCount; ++i) {
    uint32_t e = voice_entry(lib, i);
    sb(e + kVoPending, kPendVolume);
    sw(e + kVoVolume, 0);
    sb(e + kVoKeyOff, 1);
    sb(e + kVoKeyOn, 0);
    sb(e + kVoLock, 0);
    sb(e + kVoState, 0);
    if (uint32_t owner = lw(e + kVoOwner)) {
      sb(owner, 0xFF);
      sw(e + kVoOwner, 0);
    }
    loop_edge(cpu, 14, 0x8007f4cc);
  }
  lib_call(cpu, lib.tick_voices);
  sw(lib.started, was);
  f.leave();
}
TA_LIB_COPIES(sound::all_off, tamain_8007f4cc, taos_8003d928, tamenu_80030258, taend_80016ea8);

// a voice for priority a0: a free one, else the least important voice of
// priority byte >= a0; v0 = its index, claimed (lock 1), or -1
void allocate(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 10);
  uint32_t p = cpu->a0() & 0xFF;
  uint32_t first = uint32_t(int32_t(int8_t(lbu(lib.state + kDrvLastVoice))) + 1) % kVoiceCount;
  int32_t taken = -1;
  for (uint32_t k = 0; k < kVoiceCount && taken < 0; ++k) {
    uint32_t i = (first + k) % kVoiceCount, e = voice_entry(lib, i);
    if (lbu(e + kVoLock) == 0 && lbu(e + kVoState) == 0) {
      sb(e + kVoLock, 1);
      if (lbu(e + kVoState) == 0)
        taken = int32_t(i);
      else
        sb(e + kVoLock, 0);
    }
    loop_edge(cpu, 12, 0x8007f560);
  }
  if (taken < 0) {
    Candidate best{};
    int32_t best_i = -1;
    for (uint32_t k = 0; k < kVoiceCount; ++k) {
      uint32_t i = (first + k) % kVoiceCount, e = voice_entry(lib, i);
      loop_edge(cpu, 20, 0x8007f560);
      if (lbu(e + kVoLock) != 0) continue;
      sb(e + kVoLock, 1);
      uint32_t word = lw(e);
      if ((word & 0xFF) == 0) {
        if (best_i >= 0) sb(best.entry + kVoLock, 0);
        taken = int32_t(i);
        break;
      }
      Candidate c{e, (word >> 24) & 0xFF, (word >> 16) & 0xFF, lw(e + kVoAge)};
      if (c.sounding == 0) c.sounding = lbu(e + kVoKeyOn);
      if ((word & 0xFF) == 1 && c.priority >= p && (best_i < 0 || beats(c, best))) {
        if (best_i >= 0) sb(best.entry + kVoLock, 0);
        best = c;
        best_i = int32_t(i);
      } else {
        sb(e + kVoLock, 0);
      }
    }
    if (taken < 0) {
      if (best_i < 0) {
        ret(cpu, 0xFFFFFFFF);
        return;
      }
      if (uint32_t owner = lw(best.entry + kVoOwner)) {
        sb(owner, 0xFF);
        sw(best.entry + kVoOwner, 0);
      }
      sw(best.entry + kVoLock, kStealWord);
      sb(lib.state + kDrvLastVoice, uint32_t(best_i));
      ret(cpu, uint32_t(best_i));
      return;
    }
  }
  sb(voice_entry(lib, uint32_t(taken)) + kVoPriority, p);
  sb(lib.state + kDrvLastVoice, uint32_t(taken));
  ret(cpu, uint32_t(taken));
}
TA_LIB_COPIES(sound::allocate, tamain_8007f560, taos_8003d9bc, tamenu_800302ec);

// voice a0 set up from the attributes a1, its key-on queued for the next tick
void set_up(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 24);
  uint32_t e = voice_entry(lib, cpu->a0()), a = cpu->a1();
  sb(e + kVoLock, 2);
  sb(e + kVoActive, 0);
  sw(e + kVoAge, 0);
  sw(e + kVoPosition, 0);
  sw(e + kVoVolume, lw(a + kAttrVolume));
  sw(e + kVoPitch, lw(a + kAttrPitch));
  sw(e + kVoEnvelope, lw(a + kAttrEnvelope));
  sw(e + kVoLimit, lhu(a + kAttrLength) * lhu(lib.state + kDrvLengthScale));
  sb(e + kVoReverb, lbu(a + kAttrFlags) & 1);
  sb(lib.state + kDrvReverbChanged, 1);
  sw(e + kVoLock, kSetUpWord);
}
TA_LIB_COPIES(sound::set_up, tamain_8007f6c0, taos_8003db1c, tamenu_8003044c);

}  // namespace sound

// engine voice group a0 set up with layer set a2 of the engine bank a1 at
// priority a3, both slots empty
void tamain_8007db44(CPU* cpu) {
  charge(cpu, 26);
  uint32_t g = cpu->a0(), set = cpu->a1() + 24 + 8 * (cpu->a2() & 1);
  sw(g + kGrpLayers, lw(set + 4));
  sb(g + kGrpLayerCount, lw(set));
  sb(g + kGrpPriority, cpu->a3());
  sh(g + kGrpWord, 0x4000);
  sh(g + kGrpPitchFactor, 4096);
  sh(g + kGrpLeft, 0x3FFF);
  sh(g + kGrpRight, 0x3FFF);
  for (uint32_t s = 0; s < 2; ++s)
    for (uint32_t k = 0; k < 3; ++k) sb(g + kGrpSlots + kGrpSlotSize * s + k, 0xFF);
}

// engine voice group a0 silenced: each held voice keyed off and let go
void tamain_8007dbac(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t g = cpu->a0();
  for (uint32_t s = 0; s < 2; ++s) {
    uint32_t h = g + kGrpSlots + kGrpSlotSize * s;
    if (int8_t(lbu(h)) >= 0) {
      CALL_RA(tamain_8007ef50, 0x8007dbe0, h);
      CALL_RA(tamain_8007efa0, 0x8007dbe8, h);
    }
    loop_edge(cpu, 6, 0x8007dbac);
  }
  f.leave();
}

// priority of engine voice group a0 and its held voices = a1
void tamain_8007dc18(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t g = cpu->a0(), p = cpu->a1();
  sb(g + kGrpPriority, p);
  for (uint32_t s = 0; s < 2; ++s) {
    uint32_t h = g + kGrpSlots + kGrpSlotSize * s;
    if (int8_t(lbu(h)) >= 0) CALL_RA(tamain_8007f1a0, 0x8007dc50, h, p);
    loop_edge(cpu, 6, 0x8007dc18);
  }
  f.leave();
}
