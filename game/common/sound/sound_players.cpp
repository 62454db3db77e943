// The music players of the front ends: a loaded "SEQG" file checked and
// moved to where it lies, a sequence opened into a player, the player linked
// into the sequencer's playing list and out of it, and the master music
// volume. The sequencer's per-frame routines play the linked players.
#include "game/common/sound/sound_lib.h"

namespace {

constexpr uint32_t kBudgetPerSecond = 480000000;  // tempo units of a second
constexpr uint32_t kOpenVolume = 16384;

using PlayerFrame = GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}>;

uint32_t head_of(const SoundLib& lib) { return lib.seq_state + kSeqPlayers; }
uint32_t track_of(uint32_t p, uint32_t t) { return p + kPlChannels + kChSize * t; }

}  // namespace

namespace sound {

// the master music volume = a0, applied at once to every playing player
void seq_volume(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  sh(lib.seq_state + kSeqVolume, cpu->a0());
  for (uint32_t p = lw(head_of(lib)); p != 0; p = lw(p + kPlNext)) {
    cpu->s(0) = p;
    lib_call(cpu, lib.volume_apply, p);
    loop_edge(cpu, 5, 0x8003cb0c);
  }
  f.leave();
}
TA_LIB_COPIES(sound::seq_volume, taos_8003cb0c, tamenu_8002f4ec);

// stops player a0: out of the playing list, its notes left to the next slot
// update, which releases them
void seq_stop(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 6);
  PlayerFrame f(cpu);
  uint32_t p = cpu->a0();
  cpu->s(0) = p;
  lib_call(cpu, lib.seq_unlink, p);
  for (uint32_t i = 0; i < kSeqSlotCount; ++i) {
    uint32_t slot = lib.seq_state + kSeqSlots + kNsSize * i;
    if (lw(slot + kNsPlayer) == p) sw(slot + kNsPlayer, 0);
    loop_edge(cpu, 6, 0x8003cf1c);
  }
  f.leave();
}
TA_LIB_COPIES(sound::seq_stop, taos_8003cf1c, tamenu_8002fedc);

// takes player a0 out of the playing list; one not in it changes nothing,
// and its own link is left as it was
void seq_unlink(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 4);
  uint32_t p = cpu->a0(), before = head_of(lib);
  for (uint32_t q = lw(before); q != 0; before = q + kPlNext, q = lw(before)) {
    if (q == p) {
      sw(before, lw(p + kPlNext));
      return;
    }
    loop_edge(cpu, 5, 0x8003cfbc);
  }
}
TA_LIB_COPIES(sound::seq_unlink, taos_8003cfbc, tamenu_8002fa7c);

// opens the sequence block a1 into player a0 with the bank a2, not playing:
// volumes, tempo and this rate's budget, each track at its first delta
void seq_open(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t p = cpu->a0(), block = cpu->a1(), bank = cpu->a2();
  cpu->s(0) = p;
  cpu->s(1) = block;
  cpu->s(2) = bank;
  lib_call(cpu, lib.seq_unlink, p);
  sw(p + kPlNext, 0);
  uint32_t volume = lhu(block + kSbVolume);
  sh(p + kPlVolume, volume);
  sh(p + kPlEffVolume, (volume * lhu(lib.seq_state + kSeqVolume)) >> 14);
  sw(p + kPlBank, bank);
  uint32_t rate = lhu(lib.seq_state + kSeqRate);
  div_s(cpu, kBudgetPerSecond, rate);
  if (rate == 0) rt_break(cpu, lib.open_break);
  uint32_t step = cpu->lo;
  sw(p + kPlIncrement, step);
  sw(p + kPlAccumulator, step);
  sw(p + kPlTickLength, lw(block + kSbTempo));
  for (uint32_t t = 0; t < kPlChannelCount; ++t) {
    uint32_t r = track_of(p, t), at = lw(block + kSbTracks + 4 * t);
    sw(r + kChEvents, at);
    if (at != 0) {
      sw(r + kChWait, read_seq_number(cpu, &at, 0x8003d018));
      sw(r + kChEvents, at);
    } else {
      sw(r + kChWait, 0);
    }
    sh(r + kChVolume, kOpenVolume);
    sh(r + kChBend, 0);
    sb(r + kChPan, 0);
    sb(r + kChProgram, 0);
    sb(r + kChDepth, 0xFF);
    sh(r + kChEffVolume, lhu(p + kPlEffVolume));
    loop_edge(cpu, 16, 0x8003d018);
  }
  f.leave();
}
TA_LIB_COPIES(sound::seq_open, taos_8003d018, tamenu_8002fad8);

// puts player a0 at the head of the playing list
void seq_link(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 5);
  uint32_t p = cpu->a0();
  sw(p + kPlNext, lw(head_of(lib)));
  sw(head_of(lib), p);
}
TA_LIB_COPIES(sound::seq_link, taos_8003d17c, tamenu_8002fc3c);

// starts (or restarts) player a0: its volumes from the master volume, then
// at the head of the playing list
void seq_start(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 6);
  PlayerFrame f(cpu);
  uint32_t p = cpu->a0();
  cpu->s(0) = p;
  lib_call(cpu, lib.seq_unlink, p);
  lib_call(cpu, lib.volume_apply, p);
  lib_call(cpu, lib.seq_link, p);
  f.leave();
}
TA_LIB_COPIES(sound::seq_start, taos_8003d224, tamenu_8002fce4);

}  // namespace sound

// checks the loaded "SEQG" file a0 and moves its track addresses to where
// it lies; v0 = a0, or 0 and the file untouched when the magic is wrong
void taos_8003d25c(CPU* cpu) {
  charge(cpu, 10);
  uint32_t file = cpu->a0();
  if (lw(file + kSfMagic) != kSeqFileMagic) {
    ret(cpu, 0);
    return;
  }
  uint32_t delta = file - lw(file + kSfLinkedAt);
  sw(file + kSfLinkedAt, file);
  uint32_t count = lw(file + kSfCount);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t tracks = file + kSfBlocks + kSbSize * i + kSbTracks;
    for (uint32_t t = 0; t < kPlChannelCount; ++t) {
      uint32_t at = lw(tracks + 4 * t);
      if (at != 0) sw(tracks + 4 * t, at + delta);
      loop_edge(cpu, 7, 0x8003d25c);
    }
    loop_edge(cpu, 4, 0x8003d25c);
  }
  ret(cpu, file);
}
TA_COPIES(taos_8003d25c, tamenu_8002f98c);
