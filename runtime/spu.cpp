// The sound processor: registers, sound RAM, 24 ADPCM voices with ADSR
// envelopes, noise and pitch modulation, mixed with CD audio once per frame.
// No reverb and no interrupt: the game's driver never relies on either.
#include "runtime/spu.h"

#include "runtime/audio_out.h"
#include "runtime/sched.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The CD-ROM's mixer fills a frame's CD and XA audio.
void cdrom_audio_mix(int16_t* stereo, int frames);

namespace {

constexpr uint32_t kRamMask = kSpuRamSize - 1;
constexpr uint64_t kCyclesPerSample = 768;  // 33,868,800 Hz / 44,100 Hz

// Register offsets.
constexpr uint32_t kMainVolL = 0x180, kMainVolR = 0x182;
constexpr uint32_t kKeyOnLo = 0x188, kKeyOnHi = 0x18A;
constexpr uint32_t kKeyOffLo = 0x18C, kKeyOffHi = 0x18E;
constexpr uint32_t kPmonLo = 0x190, kPmonHi = 0x192;
constexpr uint32_t kNonLo = 0x194, kNonHi = 0x196;
constexpr uint32_t kEonLo = 0x198, kEonHi = 0x19A;
constexpr uint32_t kEndxLo = 0x19C, kEndxHi = 0x19E;
constexpr uint32_t kXferAddr = 0x1A6, kXferData = 0x1A8;
constexpr uint32_t kCtrl = 0x1AA, kStat = 0x1AE;
constexpr uint32_t kCdVolL = 0x1B0, kCdVolR = 0x1B2;

// Voice register slots (halfword index within a voice's 8).
constexpr int kVolL = 0, kVolR = 1, kPitch = 2, kStart = 3, kAdsr1 = 4, kAdsr2 = 5, kEnv = 6,
              kRepeat = 7;

// Control bits.
constexpr uint32_t kCtrlEnable = 1u << 15, kCtrlOutput = 1u << 14, kCtrlCd = 1u << 0;

constexpr int kF0[5] = {0, 60, 115, 98, 122};
constexpr int kF1[5] = {0, 0, -52, -55, -60};

uint8_t ram[kSpuRamSize];
uint16_t regs[512];
uint32_t xfer_addr = 0;
uint32_t spucnt = 0, spustat = 0;
uint32_t endx = 0, pmon = 0, non = 0, eon = 0;
SpuVoice v[kSpuVoices];

bool g_hush_keyon = false;
bool g_mute_voices = false;

uint64_t sample_cycles = 0;
int32_t noise_timer = 0;
int16_t noise_level = 1;

SpuCdSource cd_source = nullptr;
std::vector<int16_t> out_buf, cd_buf;
// A render call's working rows: the noise per sample, the last two voices'
// outputs and the sums.
std::vector<int16_t> noise_buf, voice_out[2];
std::vector<int32_t> lsum_buf, rsum_buf;
int out_frames = 0;

uint16_t vreg(int n, int slot) { return regs[n * 8 + slot]; }

// Voice and main volumes: a sweep volume counts as full; otherwise 15 bits signed.
int32_t volume(uint16_t r) {
  if (r & 0x8000) return 0x3FFF;
  return int32_t(uint32_t(r) << 17) >> 17;
}

int32_t clamp16(int32_t x) { return std::clamp(x, -0x8000, 0x7FFF); }

// Mask words written a half at a time: the high register carries voices 16-23.
void set_mask_half(uint32_t& mask, bool high, uint32_t value) {
  if (high)
    mask = (mask & 0xFFFF) | ((value & 0xFF) << 16);
  else
    mask = (mask & 0xFFFF0000u) | (value & 0xFFFF);
}

void key_on(int n) {
  SpuVoice& x = v[n];
  x.hushed = g_hush_keyon;
  x.start_addr = x.repeat_addr = x.cur_addr = uint32_t(vreg(n, kStart)) * 8;
  x.repeat_set = false;
  x.pitch_pos = 0;
  x.s1 = x.s2 = 0;
  x.decoded = false;
  x.env_phase = 1;
  x.env_level = 0;
  x.env_count = 0;
  endx &= ~(1u << n);
}

void key_off(int n) {
  SpuVoice& x = v[n];
  if (x.env_phase != 0) {
    x.env_phase = 4;
    x.env_count = 0;
  }
}

void decode_block(SpuVoice& x) {
  uint32_t a = x.cur_addr & 0x7FFF0;
  const uint8_t* b = ram + a;
  int shift = b[0] & 15;
  if (shift > 12) shift = 9;
  int filter = (b[0] >> 4) & 7;
  if (filter > 4) filter = 4;
  x.block_flags = b[1];
  if ((x.block_flags & 4) && !x.repeat_set) x.repeat_addr = a;
  // The nibbles first, apart from the filter's chain through the previous
  // two samples, which is the decode's whole latency: that chain keeps only
  // its multiply and add, and clamps behind a branch that rarely fires.
  int16_t in[28];
  for (int j = 0; j < 14; ++j) {
    in[2 * j] = int16_t(int16_t(uint16_t(b[2 + j] << 12)) >> shift);
    in[2 * j + 1] = int16_t(int16_t(uint16_t((b[2 + j] & 0xF0) << 8)) >> shift);
  }
  const int32_t f0 = kF0[filter], f1 = kF1[filter];
  int32_t s1 = x.s1, s2 = x.s2;
  int16_t* out = x.block_samples;
  for (int i = 0; i < 28; ++i) {
    int32_t s = (in[i] * 64 + 32 + f1 * s2 + f0 * s1) >> 6;
    if (uint32_t(s + 0x8000) > 0xFFFF) [[unlikely]]
      s = clamp16(s);
    s2 = s1;
    s1 = s;
    out[i] = int16_t(s);
  }
  x.s1 = int16_t(s1);
  x.s2 = int16_t(s2);
  x.decoded = true;
}

// Steps every sample below shift 11 (with larger amounts), rarer above it.
int rate_wait(int shift) { return 1 << std::max(0, shift - 11); }
int32_t rate_amount(int32_t base, int shift) { return base * (1 << std::max(0, 11 - shift)); }

void envelope(SpuVoice& x, uint16_t w1, uint16_t w2) {
  bool step = x.env_count <= 1;
  --x.env_count;
  if (!step) return;
  int32_t& lv = x.env_level;
  switch (x.env_phase) {
    case 1: {
      int shift = (w1 >> 10) & 31, st = (w1 >> 8) & 3;
      bool expo = w1 & 0x8000;
      x.env_count = ((expo && lv > 0x6000) ? 4 : 1) * rate_wait(shift);
      lv += rate_amount(7 - st, shift);
      if (lv >= 0x7FFF) {
        lv = 0x7FFF;
        x.env_phase = 2;
        x.env_count = 0;
      }
      break;
    }
    case 2: {
      int shift = (w1 >> 4) & 15;
      x.env_count = rate_wait(shift);
      lv += (rate_amount(-8, shift) * lv) >> 15;
      if (lv <= (int32_t(w1 & 15) + 1) * 0x800) {
        x.env_phase = 3;
        x.env_count = 0;
      }
      break;
    }
    case 3: {
      int shift = (w2 >> 8) & 31, st = (w2 >> 6) & 3;
      bool expo = w2 & 0x8000, dec = w2 & 0x4000;
      x.env_count = ((expo && !dec && lv > 0x6000) ? 4 : 1) * rate_wait(shift);
      int32_t amount = rate_amount(dec ? st - 8 : 7 - st, shift);
      if (expo && dec)
        lv += (amount * lv) >> 15;
      else
        lv += amount;
      break;
    }
    case 4: {
      int shift = w2 & 31;
      bool expo = w2 & 0x20;
      x.env_count = rate_wait(shift);
      int32_t amount = rate_amount(-8, shift);
      lv += expo ? (amount * lv) >> 15 : amount;
      if (lv < 1) {
        lv = 0;
        x.env_phase = 0;
      }
      break;
    }
    default: break;
  }
  lv = std::clamp(lv, 0, 0x7FFF);
}

void step_noise() {
  noise_timer -= int32_t(((spucnt >> 8) & 3) | 4);
  if (noise_timer < 0) {
    uint32_t l = uint16_t(noise_level);
    uint32_t bit = ((l >> 15) ^ (l >> 12) ^ (l >> 11) ^ (l >> 10) ^ 1) & 1;
    noise_level = int16_t(uint16_t((l << 1) | bit));
    noise_timer += 0x20000 >> ((spucnt >> 10) & 15);
  }
}

// A buffer of n zeros, stored as one run.
template <typename T>
void zeroed(std::vector<T>& b, int n) {
  b.resize(size_t(n));
  std::memset(b.data(), 0, size_t(n) * sizeof(T));
}

// What the mix reads of a voice's registers, fixed for one render call.
struct VoiceMix {
  int32_t vol_l, vol_r;
  uint32_t pitch;
  uint16_t adsr1, adsr2;
  bool noise, modulated, audible;
};

// One voice over a frame, sample by sample: the voices meet only in the
// sums, in the noise (the same for all) and in pitch modulation, which reads
// what the voice before produced in the same sample (prev; 0 while it was
// off), so voice by voice gives the same mix as sample by sample.
void mix_voice(int n, const VoiceMix& mx, int frames, const int16_t* noise, const int16_t* prev,
               int16_t* outs, int32_t* lsum, int32_t* rsum) {
  SpuVoice& x = v[n];
  if (x.env_phase == 0) {
    // Off for the whole frame: nothing below can key it on. One store of
    // the whole run, not one checked store a sample.
    std::memset(outs, 0, size_t(frames) * sizeof(int16_t));
    return;
  }
  for (int t = 0; t < frames; ++t) {
    if (x.env_phase == 0) {
      outs[t] = 0;
      continue;
    }
    if (!x.decoded) decode_block(x);

    int32_t value;
    if (mx.noise) {
      value = noise[t];
    } else {
      uint32_t i = x.pitch_pos >> 12, frac = x.pitch_pos & 0xFFF;
      int32_t here = x.block_samples[std::min(i, 27u)];
      int32_t next = i < 27 ? x.block_samples[i + 1] : here;
      value = (((next - here) * int32_t(frac)) >> 12) + here;
    }

    uint32_t step = mx.pitch;
    if (mx.modulated) step = (uint32_t(prev[t] + 0x8000) * mx.pitch) >> 15;
    x.pitch_pos += std::min(step, 0x4000u);
    while (x.pitch_pos >= 0x1C000) {
      if (x.block_flags & 1) {
        endx |= 1u << n;
        x.cur_addr = x.repeat_addr;
        if (!(x.block_flags & 2)) x.env_phase = 4;
      } else {
        x.cur_addr = (x.cur_addr + 16) & kRamMask;
      }
      decode_block(x);
      x.pitch_pos -= 0x1C000;
    }

    envelope(x, mx.adsr1, mx.adsr2);

    int16_t o = int16_t((x.env_level * value) >> 15);
    x.last_out = o;
    outs[t] = o;
    if (mx.audible) {
      lsum[t] += (o * mx.vol_l) >> 14;
      rsum[t] += (o * mx.vol_r) >> 14;
    }
  }
}

}  // namespace

void spu_init() {
  std::memset(regs, 0, sizeof regs);
  spustat = spucnt = endx = 0;
  pmon = non = eon = 0;
  xfer_addr = 0;
  std::memset(v, 0, sizeof v);
  // The mixer's clock and noise start over too, so a fresh start is repeatable.
  sample_cycles = 0;
  noise_timer = 0;
  noise_level = 1;
}

uint32_t spu_read16(uint32_t offset) {
  offset &= 0x3FE;
  if (offset < 0x180) {
    int n = int(offset >> 4);
    switch ((offset >> 1) & 7) {
      case kEnv: return uint32_t(v[n].env_level);
      case kRepeat: return (v[n].repeat_addr / 8) & 0xFFFF;
      default: return regs[offset >> 1];
    }
  }
  switch (offset) {
    case kEndxLo: return endx & 0xFFFF;
    case kEndxHi: return endx >> 16;
    case kXferAddr: return (xfer_addr / 8) & 0xFFFF;
    case kCtrl: return spucnt;
    case kStat: return (spucnt & 0x3F) | (spustat & 0x7FC0);
    default: return regs[offset >> 1];
  }
}

void spu_write16(uint32_t offset, uint32_t value) {
  offset &= 0x3FE;
  value &= 0xFFFF;
  regs[offset >> 1] = uint16_t(value);
  if (offset < 0x180) {
    int n = int(offset >> 4);
    if (((offset >> 1) & 7) == kRepeat) {
      v[n].repeat_addr = value * 8;
      v[n].repeat_set = true;
    }
    return;
  }
  switch (offset) {
    case kKeyOnLo:
    case kKeyOnHi:
    case kKeyOffLo:
    case kKeyOffHi: {
      bool high = offset & 2;
      uint32_t bits = high ? (value & 0xFF) << 16 : value;
      bool on = offset <= kKeyOnHi;
      for (int n = 0; n < kSpuVoices; ++n)
        if (bits & (1u << n)) on ? key_on(n) : key_off(n);
      break;
    }
    case kPmonLo:
    case kPmonHi: set_mask_half(pmon, offset == kPmonHi, value); break;
    case kNonLo:
    case kNonHi: set_mask_half(non, offset == kNonHi, value); break;
    case kEonLo:
    case kEonHi: set_mask_half(eon, offset == kEonHi, value); break;
    case kXferAddr: xfer_addr = value * 8; break;
    case kXferData:
      ram[xfer_addr & kRamMask] = uint8_t(value);
      ram[(xfer_addr + 1) & kRamMask] = uint8_t(value >> 8);
      xfer_addr = (xfer_addr + 2) & kRamMask;
      break;
    case kCtrl: {
      spucnt = value;
      // The status's DMA request bits follow the transfer mode.
      uint32_t mode = (value >> 4) & 3;
      spustat &= ~((1u << 7) | (1u << 8) | (1u << 9));
      if (mode == 2) spustat |= 1u << 8;
      if (mode == 3) spustat |= 1u << 9;
      break;
    }
    default: break;
  }
}

void spu_dma_write(uint32_t word) {
  for (int i = 0; i < 4; ++i) ram[(xfer_addr + i) & kRamMask] = uint8_t(word >> (8 * i));
  xfer_addr = (xfer_addr + 4) & kRamMask;
}

uint32_t spu_dma_read() {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i) w |= uint32_t(ram[(xfer_addr + i) & kRamMask]) << (8 * i);
  xfer_addr = (xfer_addr + 4) & kRamMask;
  return w;
}

void spu_render(int16_t* out, int frames) {
  if (frames < 1) return;
  size_t n = size_t(frames) * 2;
  if (cd_buf.size() < n) cd_buf.resize(n);
  std::memset(out, 0, n * sizeof(int16_t));
  std::memset(cd_buf.data(), 0, n * sizeof(int16_t));
  (cd_source ? cd_source : cdrom_audio_mix)(cd_buf.data(), frames);
  const int16_t* cd = cd_buf.data();

  if (!(spucnt & kCtrlEnable)) {
    // Switched off: only the CD path remains, at the CD volume alone.
    if (!(spucnt & kCtrlCd) || !(spucnt & kCtrlOutput)) return;
    int32_t vl = int16_t(regs[kCdVolL / 2]), vr = int16_t(regs[kCdVolR / 2]);
    for (size_t i = 0; i < n; i += 2) {
      out[i] = int16_t(clamp16((cd[i] * vl) >> 15));
      out[i + 1] = int16_t(clamp16((cd[i + 1] * vr) >> 15));
    }
    return;
  }
  VoiceMix mixes[kSpuVoices];
  for (int k = 0; k < kSpuVoices; ++k)
    mixes[k] = {volume(vreg(k, kVolL)),
                volume(vreg(k, kVolR)),
                vreg(k, kPitch),
                vreg(k, kAdsr1),
                vreg(k, kAdsr2),
                (non & (1u << k)) != 0,
                k > 0 && (pmon & (1u << k)),
                !v[k].hushed && !g_mute_voices};
  // The noise as each sample sees it, then the voices in order, each over
  // the whole frame.
  noise_buf.resize(size_t(frames));
  for (int t = 0; t < frames; ++t) {
    step_noise();
    noise_buf[size_t(t)] = noise_level;
  }
  zeroed(voice_out[0], frames);
  zeroed(voice_out[1], frames);
  zeroed(lsum_buf, frames);
  zeroed(rsum_buf, frames);
  for (int k = 0; k < kSpuVoices; ++k)
    mix_voice(k, mixes[k], frames, noise_buf.data(), voice_out[(k + 1) & 1].data(),
              voice_out[k & 1].data(), lsum_buf.data(), rsum_buf.data());

  const int32_t main_l = volume(regs[kMainVolL / 2]), main_r = volume(regs[kMainVolR / 2]);
  const int32_t cd_l = int16_t(regs[kCdVolL / 2]), cd_r = int16_t(regs[kCdVolR / 2]);
  const bool with_cd = spucnt & kCtrlCd, on = spucnt & kCtrlOutput;
  for (int t = 0; t < frames; ++t) {
    int32_t l = (clamp16(lsum_buf[size_t(t)]) * main_l) >> 14;
    int32_t r = (clamp16(rsum_buf[size_t(t)]) * main_r) >> 14;
    if (with_cd) {
      l += (cd[2 * t] * cd_l) >> 15;
      r += (cd[2 * t + 1] * cd_r) >> 15;
    }
    out[2 * t] = on ? int16_t(clamp16(l)) : 0;
    out[2 * t + 1] = on ? int16_t(clamp16(r)) : 0;
  }
}

void spu_tick_frame() {
  uint64_t total = sample_cycles + kFrameCycles;
  int frames = int(total / kCyclesPerSample);
  sample_cycles = total % kCyclesPerSample;
  size_t n = size_t(frames) * 2;
  if (out_buf.size() < n) out_buf.resize(n);
  spu_render(out_buf.data(), frames);
  out_frames = frames;
  host_audio_push(out_buf.data(), frames);
}

void spu_hush(bool on) { g_hush_keyon = on; }
void spu_mute_voices(bool on) { g_mute_voices = on; }
void spu_set_cd_source(SpuCdSource source) { cd_source = source; }

uint8_t* spu_ram() { return ram; }
const SpuVoice& spu_voice(int n) { return v[n]; }
const int16_t* spu_last_frame(int* frames) {
  if (frames) *frames = out_frames;
  return out_buf.data();
}
