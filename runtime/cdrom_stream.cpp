// The CD-ROM controller's streaming side: one sector per slot-3 event while
// reading or playing, the data FIFO and its DMA, XA-ADPCM decoding with the
// resampler to 44,100 Hz, CD-DA playback and the mix the SPU takes each frame.
#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"
#include "runtime/disc.h"
#include "runtime/sched.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kXaGroups = 18;
constexpr size_t kXaGroupBytes = 128;
constexpr size_t kXaMaxSamples = kXaGroups * 8 * 28;  // 4-bit mono: 4,032
constexpr int32_t kK0[4] = {0, 60, 115, 98};
constexpr int32_t kK1[4] = {0, 0, -52, -55};

int16_t saturate(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

bool is_xa_audio(const uint8_t* raw) {
  uint8_t submode = raw[18];
  return (g_cd.mode & kModeXaAdpcm) && (submode & 0x04) && (submode & 0x20);
}

int data_responses() {
  int n = 0;
  for (const CdResponse& r : g_cd.pending)
    if (r.code == 1 && r.data.size() == kCdRaw) ++n;
  return n;
}

void drop_oldest_data_response() {
  for (auto it = g_cd.pending.begin(); it != g_cd.pending.end(); ++it)
    if (it->code == 1 && it->data.size() == kCdRaw) {
      g_cd.pending.erase(it);
      return;
    }
}

void play_sector(uint64_t due) {
  CdState& c = g_cd;
  if (g_disc.is_audio_at(c.cur_lba) && g_disc.read_sector(c.cur_lba, c.read_buf)) {
    for (size_t i = 0; i < kCdRaw; i += 2) {
      int16_t s = int16_t(uint16_t(c.read_buf[i] | c.read_buf[i + 1] << 8));
      c.cdda.push(c.muted ? 0 : s);
    }
    cdrom_audio_trim();
  }
  ++c.cur_lba;

  if (c.mode & kModeReport) {
    if (++c.report_count % 10 == 0) {
      uint32_t t = c.cur_lba + 150;
      cdrom_queue(1, {cdrom_stat(), cdrom_bcd(uint32_t(cdrom_track_at(c.cur_lba))), 0x01,
                      cdrom_bcd(t / 4500), cdrom_bcd((t / 75) % 60), cdrom_bcd(t % 75), 0x00, 0x00},
                  0);
    }
  }

  bool end = c.cur_lba >= g_disc.sector_count();
  if (c.mode & kModeAutoPause) {
    int tracks = int(g_disc.track_list().size());
    for (int t = 2; t <= tracks && !end; ++t)
      if (g_disc.track_start(t) == c.cur_lba) end = true;
  }
  if (end) {
    c.playing = false;
    cdrom_queue(4, {cdrom_stat()}, 0);
  } else {
    sched_at(EV_CDROM_SECTOR, due + kCdSectorCycles);  // audio always plays at single speed
  }
}

void read_sector(uint64_t due) {
  CdState& c = g_cd;
  if (!g_disc.read_sector(c.cur_lba, c.read_buf)) std::memset(c.read_buf, 0, kCdRaw);
  ++c.cur_lba;
  std::memcpy(c.last_header, c.read_buf + 12, 8);
  sched_at(EV_CDROM_SECTOR, due + ((c.mode & kModeDoubleSpeed) ? kCdSectorCycles2x : kCdSectorCycles));

  if (is_xa_audio(c.read_buf)) {
    bool other = c.read_buf[16] != c.filter_file || c.read_buf[17] != c.filter_chan;
    if ((c.mode & kModeXaFilter) && other) return;
    cdrom_xa_decode(c.read_buf);
    return;
  }
  if (data_responses() >= kCdMaxDataResponses) drop_oldest_data_response();
  cdrom_queue(1, {cdrom_stat()}, 0, std::vector<uint8_t>(c.read_buf, c.read_buf + kCdRaw));
}

}  // namespace

void cdrom_read_event(uint64_t due) {
  if (g_cd.playing)
    play_sector(due);
  else if (g_cd.reading)
    read_sector(due);
}

void cdrom_load_fifo() {
  CdState& c = g_cd;
  c.fifo_pos = 0;
  if (!c.sector_ready) {
    c.fifo_size = 0;
  } else if (c.mode & kModeWholeSector) {
    std::memcpy(c.fifo, c.sector + 12, 2340);
    c.fifo_size = 2340;
  } else {
    std::memcpy(c.fifo, c.sector + 24, 2048);
    c.fifo_size = 2048;
  }
}

uint32_t cdrom_dma_read_word() {
  CdState& c = g_cd;
  if (c.fifo_pos >= c.fifo_size) cdrom_load_fifo();
  uint32_t w = 0;
  for (int k = 0; k < 4 && c.fifo_pos < c.fifo_size; ++k) w |= uint32_t(c.fifo[c.fifo_pos++]) << (8 * k);
  return w;
}

void cdrom_xa_reset() { g_cd.xa = CdXaState(); }

void cdrom_audio_clear() { g_cd.cdda.clear(); }

void cdrom_audio_trim() {
  g_cd.cdda.keep_newest(kCdAudioCap);
}

void cdrom_xa_decode(const uint8_t* raw) {
  CdState& c = g_cd;
  const uint8_t coding = raw[19];
  const bool stereo = coding & 0x01;
  const bool half_rate = coding & 0x04;
  const bool eight_bit = coding & 0x10;
  const int units = eight_bit ? 4 : 8;

  // Each channel's samples after the previous sector's last one (index 0),
  // so that the first step of the resampling needs no case of its own.
  int16_t pcm[2][kXaMaxSamples + 1];
  pcm[0][0] = c.xa.last_l;
  pcm[1][0] = c.xa.last_r;
  size_t count[2] = {0, 0};
  for (size_t g = 0; g < kXaGroups; ++g) {
    const uint8_t* grp = raw + 24 + g * kXaGroupBytes;
    for (int u = 0; u < units; ++u) {
      const uint8_t param = grp[4 + u];
      int shift = param & 0x0F;
      if (shift > 12) shift = 9;
      const int f = (param >> 4) & 3;
      const int32_t k0 = kK0[f], k1 = kK1[f];
      const int side = stereo ? (u & 1) : 0;
      CdXaChannel& ch = c.xa.ch[side];
      int16_t* out = pcm[side] + 1 + count[side];
      int32_t old = ch.old, older = ch.older;
      // The sample in the top bits of a 16-bit word: a byte, or a nibble.
      const uint8_t* col = grp + 16 + (eight_bit ? u : u / 2);
      const int up = eight_bit ? 8 : 12, nib = eight_bit ? 0 : (u & 1) * 4;
      const uint32_t keep = eight_bit ? 0xFF : 0x0F;
      for (int j = 0; j < 28; ++j) {
        const uint32_t top = ((uint32_t(col[4 * j]) >> nib) & keep) << up;
        const int32_t v = int32_t(int16_t(uint16_t(top)));
        const int32_t smp = saturate((v >> shift) + ((old * k0 + older * k1 + 32) >> 6));
        older = old;
        old = smp;
        out[j] = int16_t(smp);
      }
      ch.old = old;
      ch.older = older;
      count[side] += 28;
    }
  }
  if (!stereo) {
    std::memcpy(pcm[1] + 1, pcm[0] + 1, count[0] * sizeof(int16_t));
    count[1] = count[0];
  }

  // Linear steps from the previous input sample to the current one; the
  // sector's first step reaches back to the last sample of the one before.
  // The phase counts sevenths of an input sample, in which both steps are
  // whole (37,800 / 44,100 = 6/7, 18,900 / 44,100 = 3/7), so it never drifts;
  // prev + (cur - prev) x k/7 truncated is (7 prev + (cur - prev) k) / 7.
  const uint32_t n = uint32_t(std::min(count[0], count[1]));
  const uint32_t step = half_rate ? 3 : 6;
  uint32_t p = c.xa.phase;
  int16_t out[2 * (7 * kXaMaxSamples / 3 + 1)];  // the most a sector gives: half rate
  size_t m = 0;
  const int16_t *left = pcm[0], *right = pcm[1];
  for (; p < 7 * n; p += step) {
    const uint32_t o = p / 7;
    const int32_t k = int32_t(p % 7);
    const int32_t prev_l = left[o], prev_r = right[o];
    out[m++] = int16_t((7 * prev_l + (left[o + 1] - prev_l) * k) / 7);
    out[m++] = int16_t((7 * prev_r + (right[o + 1] - prev_r) * k) / 7);
  }
  if (c.muted) std::memset(out, 0, m * sizeof(int16_t));
  c.cdda.push(out, m);
  c.xa.phase = p - 7 * n;
  if (n > 0) {
    c.xa.last_l = pcm[0][n];
    c.xa.last_r = pcm[1][n];
  }
  cdrom_audio_trim();
}

void cdrom_audio_mix(int16_t* stereo, int frames) {
  if (frames <= 0) return;
  CdAudioRing& q = g_cd.cdda;
  const int32_t a0 = g_cd.atv[0], a1 = g_cd.atv[1], a2 = g_cd.atv[2], a3 = g_cd.atv[3];
  // Whole pairs while they last, silence after.
  int have = int(std::min(q.size() / 2, size_t(frames)));
  q.pop(stereo, 2 * size_t(have));
  for (int i = 0; i < have; ++i) {
    int32_t l = stereo[2 * i], r = stereo[2 * i + 1];
    stereo[2 * i] = saturate((l * a0 + r * a3) >> 7);
    stereo[2 * i + 1] = saturate((r * a2 + l * a1) >> 7);
  }
  std::fill(stereo + 2 * have, stereo + 2 * frames, int16_t(0));
}

size_t cdrom_audio_queued() { return g_cd.cdda.size(); }
