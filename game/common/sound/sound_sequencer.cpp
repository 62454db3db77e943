// The sound driver's music sequencer: linked players of 16 event channels,
// advanced once per frame by the ticks that fell into it, their notes
// played on the driver's voices through 25 note slots that follow their
// channels' bend, volume and pan. A loop start past the four-deep loop
// stack, a loop end with none open, and a player whose tick length cannot
// end the tick count are refused with a log line rather than run off.
#include "game/common/sound/sound_lib.h"
#include "runtime/log.h"

#include <iterator>

namespace {

constexpr uint32_t kFullVolume = 0x3FFF;

uint32_t read_number(CPU* cpu, uint32_t* at) { return read_seq_number(cpu, at, 0x8007e330); }

// The last player refused for its tick length, so that a track stuck on it
// logs once while it lasts, not every frame.
struct {
  uint32_t player, length;
} g_refused = {0, 0};

uint32_t clamp_pan(int32_t p) { return uint32_t(p < 0 ? 0 : p > 127 ? 127 : p); }

uint32_t slot_at(const SoundLib& lib, uint32_t i) { return lib.seq_state + kSeqSlots + kNsSize * i; }

// The key of note n bent by b on region r: 1/256 semitones.
uint32_t bent_key(uint32_t n, int32_t b, uint32_t r, bool up) {
  uint32_t range = lbu(r + (up ? kFxBendUp : kFxBendDown));
  return (n << 8) + sra(range * uint32_t(b), 5);
}

// The control event of byte e (0 to 6): through the executable's handler
// table, read at each event, when it has one; false with the address read
// when the table names no handler of the sequencer.
bool control_of(const SoundLib& lib, uint32_t e, SeqControl* control, uint32_t* target) {
  if (lib.control_table == 0) {
    *control = SeqControl(e);
    return true;
  }
  *target = lw(lib.control_table + 4 * e);
  for (uint32_t i = 0; i < std::size(lib.control_handlers); ++i) {
    if (lib.control_handlers[i] == *target) {
      *control = SeqControl(i);
      return true;
    }
  }
  return false;
}

}  // namespace

namespace sound {

// resets the sequencer once: no players, full global volume, slots free
void seq_reset(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 8);
  if (lw(lib.seq_started) != 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = lib.seq_state;
  lib_call(cpu, lib.clib->memset, s, 0u, kSeqSize);
  sw(s + kSeqPlayers, 0);
  sh(s + kSeqVolume, kFullVolume);
  sb(s + kSeqLastSlot, 0);
  for (uint32_t i = 0; i < kSeqSlotCount; ++i) {
    sb(slot_at(lib, i) + kNsHandle, 0xFF);
    loop_edge(cpu, 4, 0x8007ea40);
  }
  sh(s + kSeqRate, 60);
  sw(lib.seq_started, 1);
  f.leave();
}
TA_LIB_COPIES(sound::seq_reset, tamain_8007ea40, taos_8003cc0c, tamenu_8002f53c);

// the sequencer's frames per second = a0
void seq_rate(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 3);
  sh(lib.seq_state + kSeqRate, cpu->a0());
}
TA_LIB_COPIES(sound::seq_rate, tamain_8007eae0, taos_8003ccac, tamenu_8002f5dc);

// tick part 2: each linked player advanced by this frame's ticks and its
// fade stepped, the global fade stepped, then the note slots updated
void tick_part2(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 10);
  if (lw(lib.started) == 0 || lw(lib.seq_started) == 0) return;
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t s = lib.seq_state;
  for (uint32_t p = lw(s + kSeqPlayers); p != 0; p = lw(p + kPlNext)) {
    uint32_t ticks = 0, acc = lw(p + kPlAccumulator), length = lw(p + kPlTickLength);
    if (int32_t(acc) > 0 && int32_t(length) <= 0) {
      if (g_refused.player != p || g_refused.length != length)
        rt_log(0, "sequencer: player %08x has tick length %d; no ticks while it lasts", p, int32_t(length));
      g_refused = {p, length};
    } else {
      if (g_refused.player == p) g_refused = {0, 0};  // it lasted until now
      while (int32_t(acc) > 0) {
        acc -= length;
        ++ticks;
        loop_edge(cpu, 5, 0x8007e620);
      }
    }
    sw(p + kPlTicks, ticks);
    sw(p + kPlAccumulator, acc + lw(p + kPlIncrement));
    lib_call(cpu, lib.interpret, p);
    if (lhu(p + kPlFade + kFdSteps)) {
      uint32_t change = lib_call(cpu, lib.fade_step, p + kPlFade);
      sh(p + kPlVolume, lhu(p + kPlVolume) + change);
      lib_call(cpu, lib.volume_apply, p);
    }
    loop_edge(cpu, 20, 0x8007e620);
  }
  if (lhu(s + kSeqFade + kFdSteps)) {
    uint32_t change = lib_call(cpu, lib.fade_step, s + kSeqFade);
    sh(s + kSeqVolume, lhu(s + kSeqVolume) + change);
    for (uint32_t p = lw(s + kSeqPlayers); p != 0; p = lw(p + kPlNext)) {
      lib_call(cpu, lib.volume_apply, p);
      loop_edge(cpu, 6, 0x8007e620);
    }
  }
  lib_call(cpu, lib.slot_update);
  f.leave();
}
TA_LIB_COPIES(sound::tick_part2, tamain_8007e620, taos_8003c79c, tamenu_8002f17c);

// runs the due events of player a0's 16 channels
void interpret(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t p = cpu->a0();
  uint32_t ticks = lw(p + kPlTicks);
  for (uint32_t c = 0; c < kPlChannelCount; ++c) {
    uint32_t ch = p + kPlChannels + kChSize * c;
    uint32_t at = lw(ch + kChEvents);
    if (at == 0) continue;
    int32_t wait = int32_t(lw(ch + kChWait) - ticks);
    while (wait <= 0) {
      uint32_t e = lbu(at++);
      int32_t count = -1;  // a loop start's count
      if (e & 0x80) {
        uint32_t velocity = lbu(at++);
        uint32_t length = read_number(cpu, &at);
        lib_call(cpu, lib.note_on, p, ch, e & 0x7F, velocity, ticks + length + uint32_t(wait));
      } else if (e & 0x40) {
        sh(ch + kChBend, (((e & 0x3F) << 8) | lbu(at++)) - 8192);
      } else if (e & 0x20) {
        count = int32_t(e & 0x1F) + 1;
      } else if (e < 7) {
        SeqControl control;
        uint32_t target = 0;
        if (!control_of(lib, e, &control, &target)) {
          f.leave();
          rt_jump(cpu, target);
          return;
        }
        if (control == SeqControl::kEnd) {
          at = 0;
          break;
        }
        switch (control) {
          case SeqControl::kLoopStart: count = int32_t(lbu(at++)); break;
          case SeqControl::kLoopEnd: {
            int32_t depth = int8_t(lbu(ch + kChDepth));
            if (depth < 0) {
              rt_log(0, "sequencer: channel %08x: loop end with no loop open, ignored", ch);
            } else {
              uint32_t k = lbu(ch + kChLoopCounts + uint32_t(depth));
              if (k == 0) {
                sb(ch + kChDepth, uint32_t(depth - 1));
              } else {
                if (k != 255) sb(ch + kChLoopCounts + uint32_t(depth), k - 1);
                at = lw(ch + kChLoopStarts + 4 * uint32_t(depth));
              }
            }
            break;
          }
          case SeqControl::kProgram: sb(ch + kChProgram, lbu(at++)); break;
          case SeqControl::kVolume:
            sh(ch + kChVolume, lhu(lib.velocity_table + 2 * lbu(at++)));
            sh(ch + kChEffVolume, sra(uint32_t(lh(ch + kChVolume)) * uint32_t(lh(p + kPlEffVolume)), 14));
            break;
          case SeqControl::kPan: sb(ch + kChPan, lbu(at++)); break;
          case SeqControl::kTempo: {
            uint32_t b0 = lbu(at), b1 = lbu(at + 1), b2 = lbu(at + 2);
            at += 3;
            sw(p + kPlTickLength, (b0 << 16) | (b1 << 8) | b2);
            break;
          }
          case SeqControl::kEnd: break;
        }
      }
      if (count >= 0) {
        int32_t depth = int8_t(lbu(ch + kChDepth)) + 1;
        if (depth > kChMaxDepth) {
          rt_log(0, "sequencer: channel %08x: loop start past four open loops, ignored", ch);
        } else {
          sb(ch + kChLoopCounts + uint32_t(depth), uint32_t(count));
          sw(ch + kChLoopStarts + 4 * uint32_t(depth), at);
          sb(ch + kChDepth, uint32_t(depth));
        }
      }
      wait += int32_t(read_number(cpu, &at));
      loop_edge(cpu, 16, 0x8007e330);
    }
    sw(ch + kChEvents, at);
    sw(ch + kChWait, uint32_t(wait));
    loop_edge(cpu, 8, 0x8007e330);
  }
  f.leave();
}
TA_LIB_COPIES(sound::interpret, tamain_8007e330, taos_8003c4ac, tamenu_8002ee8c);

// note a2 at velocity a3 of player a0's channel a1 for (sp+16) ticks: a
// voice per layer of the channel's program whose region holds the note
void note_on(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 30);
  uint32_t duration = lw(cpu->sp() + 16);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 32, .s_count = 8}> f(cpu);
  uint32_t p = cpu->a0(), ch = cpu->a1(), n = cpu->a2() & 0xFF, velocity = cpu->a3() & 0xFF;
  uint32_t bank = lw(p + kPlBank);
  uint32_t program = lw(lw(bank + 36) + 4 * lbu(ch + kChProgram));
  uint32_t base = sra(uint32_t(lh(program + kPrVolume)) * lhu(ch + kChEffVolume), 14);
  uint32_t volume = sra(lhu(lib.velocity_table + 2 * velocity) * base, 14);
  int32_t pan_sum = int32_t(lbu(program + kPrPan) + lbu(ch + kChPan));
  uint32_t layers = lbu(program + kPrLayers);
  for (uint32_t i = 0; i < layers; ++i) {
    loop_edge(cpu, 20, 0x8007e040);
    uint32_t r = lw(bank + 28) + 20 * lbu(program + kPrRegions + i);
    if (n < lbu(r + kFxNote) || n > lbu(r + kFxHighKey)) continue;
    uint32_t first = lbu(lib.seq_state + kSeqLastSlot) + 1, taken = kSeqSlotCount;
    for (uint32_t k = 0; k < kSeqSlotCount; ++k) {
      uint32_t idx = (first + k) % kSeqSlotCount;
      if (int8_t(lbu(slot_at(lib, idx) + kNsHandle)) < 0) {
        taken = idx;
        break;
      }
      loop_edge(cpu, 6, 0x8007e040);
    }
    if (taken == kSeqSlotCount) continue;
    sb(lib.seq_state + kSeqLastSlot, taken);
    uint32_t slot = slot_at(lib, taken);
    uint32_t vvol = sra(uint32_t(lh(r + kFxLevel)) * volume, 14);
    uint32_t vpan = clamp_pan(pan_sum + int32_t(lbu(r + kFxPan)) - 128);
    sw(slot + kNsPlayer, p);
    sw(slot + kNsChannel, ch);
    sw(slot + kNsProgram, program);
    sw(slot + kNsRegion, r);
    sw(slot + kNsDuration, lw(p + kPlTicks) + duration);
    sh(slot + kNsVolume, lhu(ch + kChEffVolume));
    int32_t bend = lh(ch + kChBend);
    sh(slot + kNsBend, uint32_t(bend));
    sb(slot + kNsNote, n);
    sb(slot + kNsVelocity, velocity);
    sb(slot + kNsPan, lbu(ch + kChPan));
    uint32_t key = bend != 0 ? bent_key(n, bend, r, bend > 0) : n << 8;
    uint32_t attrs = f.sp() + 16;
    lib_call(cpu, lib.volume_pan, attrs + kAttrVolume, vvol, vpan);
    sh(attrs + kAttrPitch, lib_call(cpu, lib.note_pitch, key, lhu(r + kFxRoot)));
    sh(attrs + kAttrStart, lhu(r + kFxStart));
    sw(attrs + kAttrEnvelope, lw(r + kFxEnvelope));
    sh(attrs + kAttrLength, lhu(r + kFxLength));
    sb(attrs + kAttrPriority, lbu(r + kFxPriority));
    sb(attrs + kAttrFlags, lbu(r + kFxFlags));
    lib_call(cpu, lib.note_start, slot + kNsHandle, attrs);
  }
  f.leave();
}
TA_LIB_COPIES(sound::note_on, tamain_8007e040, taos_8003c1bc, tamenu_8002eb9c);

// each busy note slot follows its channel: keyed off when its player was
// stopped or its time is up, re-pitched on a bend, re-levelled when the
// channel's volume or pan changed
void slot_update(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  for (uint32_t i = 0; i < kSeqSlotCount; ++i) {
    loop_edge(cpu, 20, 0x8007e754);
    uint32_t slot = slot_at(lib, i), h = slot + kNsHandle;
    if (int8_t(lbu(h)) < 0) continue;
    uint32_t p = lw(slot + kNsPlayer);
    if (p == 0) {
      lib_call(cpu, lib.key_off, h);
      lib_call(cpu, lib.release, h);
      continue;
    }
    int32_t left = int32_t(lw(slot + kNsDuration));
    if (left > 0) {
      left -= int32_t(lw(p + kPlTicks));
      sw(slot + kNsDuration, uint32_t(left));
      if (left < 1) lib_call(cpu, lib.key_off, h);
    }
    uint32_t ch = lw(slot + kNsChannel), r = lw(slot + kNsRegion), program = lw(slot + kNsProgram);
    int32_t bend = lh(ch + kChBend);
    if (bend != int32_t(lh(slot + kNsBend))) {
      uint32_t key = bent_key(lbu(slot + kNsNote), bend, r, bend >= 1);
      lib_call(cpu, lib.set_pitch, h, lib_call(cpu, lib.note_pitch, key, lhu(r + kFxRoot)));
      sh(slot + kNsBend, uint32_t(bend));
    }
    if (lhu(ch + kChEffVolume) == lhu(slot + kNsVolume) && lbu(ch + kChPan) == lbu(slot + kNsPan))
      continue;
    uint32_t v = sra(uint32_t(lh(program + kPrVolume)) * lhu(ch + kChEffVolume), 14);
    v = sra(lhu(lib.velocity_table + 2 * lbu(slot + kNsVelocity)) * v, 14);
    v = sra(uint32_t(lh(r + kFxLevel)) * v, 14);
    uint32_t pan = clamp_pan(int32_t(lbu(program + kPrPan) + lbu(ch + kChPan) + lbu(r + kFxPan)) - 128);
    uint32_t pair = f.sp() + 16;
    lib_call(cpu, lib.volume_pan, pair, v, pan);
    lib_call(cpu, lib.set_volume, h, pair);
    sh(slot + kNsVolume, lhu(ch + kChEffVolume));
    sb(slot + kNsPan, lbu(ch + kChPan));
  }
  f.leave();
}
TA_LIB_COPIES(sound::slot_update, tamain_8007e754, taos_8003c8d0, tamenu_8002f2b0);

// v0 = this frame's change of the fade a0 (0 when none runs)
void fade_step(CPU* cpu, const SoundLib& lib) {
  (void)lib;
  charge(cpu, 14);
  uint32_t fd = cpu->a0();
  uint32_t steps = lhu(fd + kFdSteps);
  if (steps == 0) {
    ret(cpu, 0);
    return;
  }
  uint32_t change = lh(fd + kFdChange);
  sh(fd + kFdSteps, steps - 1);
  if (uint32_t extra = lh(fd + kFdExtra)) {
    int32_t error = lh(fd + kFdError) - lh(fd + kFdNumerator);
    if (error < 0) {
      error += lh(fd + kFdDenominator);
      change += extra;
    }
    sh(fd + kFdError, uint32_t(error));
  }
  ret(cpu, change);
}
TA_LIB_COPIES(sound::fade_step, tamain_8007f2d4, taos_8003d6a0, tamenu_8002fdf0);

// player a0's effective volume and its channels' from the global volume
void volume_apply(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 10);
  uint32_t p = cpu->a0();
  uint32_t eff = sra(uint32_t(lh(p + kPlVolume)) * uint32_t(lh(lib.seq_state + kSeqVolume)), 14);
  sh(p + kPlEffVolume, eff);
  for (uint32_t c = 0; c < kPlChannelCount; ++c) {
    uint32_t ch = p + kPlChannels + kChSize * c;
    sh(ch + kChEffVolume, sra(uint32_t(lh(ch + kChVolume)) * uint32_t(lh(p + kPlEffVolume)), 14));
    loop_edge(cpu, 8, 0x8007f3dc);
  }
}
TA_LIB_COPIES(sound::volume_apply, tamain_8007f3dc, taos_8003d198, tamenu_8002fc58);

}  // namespace sound
