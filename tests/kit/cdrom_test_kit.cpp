/*
 * Builds synthetic discs from numbered data sectors, pseudo-random audio tracks and encoded XA
 * sectors, then drives the emulated controller over them through its memory-mapped registers. A
 * layout is written out as track files and a cue sheet, g_disc opens it, and the fixture sends
 * commands and moves the clock from event to event until a response appears. The encoder runs the
 * decoder's arithmetic while it picks codes, so its record of decoded samples is what playback can
 * be compared with. After send, a test calls next and then ack for each response; command does all
 * three.
 */
#include "tests/kit/cdrom_test_kit.h"

#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"
#include "runtime/disc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace cdtest {

uint8_t bcd(uint32_t v) { return uint8_t((v / 10) << 4 | (v % 10)); }

// There are 75 frames in a second and 4,500 in a minute. Sector 200 comes in as 350 and gives
// 00:04:50, each part in BCD.
std::vector<uint8_t> msf(uint32_t a) { return {bcd(a / 4500), bcd(a / 75 % 60), bcd(a % 75)}; }

Bytes data_user(uint32_t lba) {
  Bytes u(fixture::kUser);
  for (size_t i = 0; i < u.size(); ++i) u[i] = uint8_t(lba * 7 + i * 13);
  // Written after the pattern, so the number (low byte first) replaces its first four bytes.
  for (int i = 0; i < 4; ++i) u[i] = uint8_t(lba >> (8 * i));
  return u;
}

Bytes data_sector(uint32_t lba) {
  Bytes u = data_user(lba);
  return fixture::mode2_form1_sector(lba, u.data(), u.size());
}

std::vector<int16_t> samples_of(const Bytes& raw, size_t first, size_t sectors) {
  std::vector<int16_t> s;
  for (size_t i = first * fixture::kRaw; i < (first + sectors) * fixture::kRaw; i += 2)
    s.push_back(int16_t(uint16_t(raw[i] | raw[i + 1] << 8)));
  return s;
}

DiscLayout image_disc(const Bytes& image) {
  DiscLayout layout;
  // A tail shorter than a raw sector is left out.
  for (size_t at = 0; at + fixture::kRaw <= image.size(); at += fixture::kRaw)
    layout.data.emplace_back(image.begin() + long(at), image.begin() + long(at + fixture::kRaw));
  return layout;
}

DiscLayout standard_disc() {
  DiscLayout d;
  for (uint32_t i = 0; i < kTrack2First; ++i) d.data.push_back(data_sector(i));
  d.track2 = fixture::audio_track(kTrack3First - kTrack2First, 2);
  d.track3 = fixture::audio_track(kTotalSectors - kTrack3First, 3);
  return d;
}

DiscLayout xa_disc(const std::vector<Bytes>& xa, uint32_t first, uint32_t total) {
  DiscLayout d;
  for (uint32_t i = 0; i < first; ++i) d.data.push_back(data_sector(i));
  for (const Bytes& s : xa) d.data.push_back(s);
  // Counts on from what is already there: with first 10, 8 XA sectors and total 40, data sectors
  // 18 to 39 follow. If the first two parts already reach `total`, nothing is added.
  for (uint32_t i = uint32_t(d.data.size()); i < total; ++i) d.data.push_back(data_sector(i));
  return d;
}

void queue_answer(uint8_t code, std::vector<uint8_t> bytes, uint64_t delay) {
  cdrom_queue(code, std::move(bytes), delay);
}

Frames split(const std::vector<int16_t>& stereo) {
  Frames f;
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    f.left.push_back(stereo[i]);
    f.right.push_back(stereo[i + 1]);
  }
  return f;
}

void expect_close(const std::vector<int16_t>& got, const std::vector<int16_t>& want, int tolerance) {
  ASSERT_LE(std::abs(int(got.size()) - int(want.size())), 1);
  size_t n = std::min(got.size(), want.size());
  int worst = 0;
  size_t at = 0;
  for (size_t k = 0; k < n; ++k) {
    int d = std::abs(int(got[k]) - int(want[k]));
    if (d > worst) worst = d, at = k;
  }
  EXPECT_LE(worst, tolerance) << "at output " << at << " of " << n;
}

std::string write_disc(const std::string& dir, const DiscLayout& layout) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  Bytes t1;
  for (const Bytes& s : layout.data) t1.insert(t1.end(), s.begin(), s.end());
  fixture::write_file(dir + "/t1.bin", t1);
  // Index times count from the start of their own file. On the standard disc, frame 10 of t2.bin
  // is sector 200 + 10 = 210 and frame 5 of t3.bin is 240 + 5 = 245.
  std::string cue = "FILE \"t1.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
  if (!layout.track2.empty()) {
    fixture::write_file(dir + "/t2.bin", layout.track2);
    cue += "FILE \"t2.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:10\n";
  }
  if (!layout.track3.empty()) {
    fixture::write_file(dir + "/t3.bin", layout.track3);
    cue += "FILE \"t3.bin\" BINARY\n  TRACK 03 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:05\n";
  }
  std::string path = dir + "/disc.cue";
  fixture::write_file(path, Bytes(cue.begin(), cue.end()));
  return path;
}

Bytes xa_frame(uint32_t lba, uint8_t file, uint8_t chan, uint8_t coding) {
  Bytes s(fixture::kRaw, 0);
  static const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  std::memcpy(s.data(), sync, 12);
  std::vector<uint8_t> t = msf(lba + 150);
  s[12] = t[0];
  s[13] = t[1];
  s[14] = t[2];
  s[15] = 2;
  const uint8_t sub[4] = {file, chan, 0x64, coding};  // real time, form 2, audio
  std::memcpy(&s[16], sub, 4);
  std::memcpy(&s[20], sub, 4);
  return s;
}

namespace {

// Prediction weights of the last sample and the one before it, in 64ths; filter 0 predicts
// nothing.
constexpr int kK0[4] = {0, 60, 115, 98};
constexpr int kK1[4] = {0, 0, -52, -55};

int32_t clamp16(int32_t v) { return std::clamp(v, -32768, 32767); }

// The format's reconstruction of one sample from its code.
int32_t decode_one(int32_t code, bool eight_bit, int shift, int f, int32_t old, int32_t older) {
  // Moves the code to the top of 16 bits so that the cast gives it its sign: the 4-bit code -3
  // becomes 0xD000, or -12288, and shift 4 brings it to -768.
  int32_t top = int32_t(int16_t(uint16_t(uint32_t(code) << (eight_bit ? 8 : 12))));
  return clamp16((top >> shift) + ((old * kK0[f] + older * kK1[f] + 32) >> 6));
}

struct UnitCode {
  int shift = 0, f = 0;
  int32_t codes[28];
  int32_t decoded[28];
  double error = 0;
};

// Tries one filter and shift on 28 samples. The history comes by value, so a trial leaves the
// encoder's own untouched.
UnitCode encode_unit(const int16_t* x, bool eight_bit, int shift, int f, int32_t old, int32_t older) {
  UnitCode u;
  u.shift = shift;
  u.f = f;
  const int32_t lo = eight_bit ? -128 : -8, hi = eight_bit ? 127 : 7;
  // The size of one code step in sample units: 2^(12 - 4) = 256 for 4 bits at shift 4, 2^(8 - 12)
  // = 1/16 for 8 bits at shift 12.
  const double scale = std::ldexp(1.0, (eight_bit ? 8 : 12) - shift);
  for (int j = 0; j < 28; ++j) {
    // Predicts from decoded samples, not from the input, so the next code makes up for this one's
    // rounding error instead of letting errors pile up.
    int32_t pred = (old * kK0[f] + older * kK1[f] + 32) >> 6;
    int32_t code = int32_t(std::lround((x[j] - pred) / scale));
    code = std::clamp(code, lo, hi);
    // The nearest code after rounding need not be the best once the
    // result saturates; try its neighbours too.
    int32_t best = code, best_s = decode_one(code, eight_bit, shift, f, old, older);
    for (int32_t c : {code - 1, code + 1}) {
      if (c < lo || c > hi) continue;
      int32_t s = decode_one(c, eight_bit, shift, f, old, older);
      if (std::abs(s - x[j]) < std::abs(best_s - x[j])) best = c, best_s = s;
    }
    u.codes[j] = best;
    u.decoded[j] = best_s;
    u.error += double(best_s - x[j]) * double(best_s - x[j]);
    older = old;
    old = best_s;
  }
  return u;
}

}  // namespace

// Tries 4 filters by 13 shifts for each unit and keeps the least squared error. A mono 4-bit
// sector takes 18 groups of 8 units of 28 samples, so `left` must hold 4,032.
Bytes XaEncoder::sector(uint32_t lba, uint8_t file, uint8_t chan, const std::vector<int16_t>& left,
                        const std::vector<int16_t>& right) {
  Bytes s = xa_frame(lba, file, chan, fmt_.coding());
  const int units = fmt_.eight_bit ? 4 : 8;
  size_t pos[2] = {0, 0};
  for (int g = 0; g < 18; ++g) {
    uint8_t* grp = &s[24 + 128 * g];
    for (int u = 0; u < units; ++u) {
      // In stereo the even units are left and the odd ones right, each side with its own read
      // position and history.
      int side = fmt_.stereo ? (u & 1) : 0;
      const std::vector<int16_t>& in = side ? right : left;
      const int16_t* x = &in[pos[side]];
      pos[side] += 28;
      UnitCode best;
      best.error = 1e300;
      for (int f = 0; f < 4; ++f)
        for (int shift = 0; shift <= 12; ++shift) {
          UnitCode c = encode_unit(x, fmt_.eight_bit, shift, f, old_[side], older_[side]);
          if (c.error < best.error) best = c;
        }
      uint8_t param = uint8_t(best.shift | best.f << 4);
      // Parameter bytes as the format lays them out: 0-3 and 8-11 the
      // first four units, 4-7 and 12-15 the last four; unit u at 4 + u.
      grp[4 + u] = param;
      // The order of the units matters: with eight of them, bytes 8-11 first get units 0-3 and are
      // then overwritten by units 4-7 through 4 + u. With four 8-bit units the first values stay.
      if (u < 4) grp[u] = grp[8 + u] = param;
      if (u >= 4) grp[8 + u] = param;
      for (int j = 0; j < 28; ++j) {
        // Row j holds sample j of each unit in four bytes: a byte a unit in 8 bits, otherwise
        // pairs of units with the even one in the low nibble.
        uint8_t* row = grp + 16 + 4 * j;
        uint8_t code = uint8_t(best.codes[j]);
        if (fmt_.eight_bit)
          row[u] = code;
        else if (u & 1)
          row[u / 2] = uint8_t((row[u / 2] & 0x0F) | (code & 0x0F) << 4);
        else
          row[u / 2] = uint8_t((row[u / 2] & 0xF0) | (code & 0x0F));
        out_[side].push_back(int16_t(best.decoded[j]));
      }
      // The last two decoded samples carry over to this side's next unit, across groups and
      // sectors alike.
      old_[side] = best.decoded[27];
      older_[side] = best.decoded[26];
    }
  }
  return s;
}

std::vector<int16_t> sine(size_t n, double period, double amp, size_t start) {
  std::vector<int16_t> v(n);
  const double pi = std::acos(-1.0);
  for (size_t i = 0; i < n; ++i) v[i] = int16_t(std::lround(amp * std::sin(2 * pi * double(start + i) / period)));
  return v;
}

std::vector<int16_t> resampled(const std::vector<int16_t>& in, bool half_rate) {
  // 37,800 / 44,100 = 6/7 and 18,900 / 44,100 = 3/7: exact positions in sevenths.
  const uint64_t num = half_rate ? 3 : 6;
  std::vector<int16_t> out;
  // At half rate, output 5 sits at 15 sevenths: o = 2 and t = 1/7, a seventh of the way from in[1]
  // to in[2]. Seven inputs at full rate give 9 outputs, as 8 * 6 = 48 is still below 49.
  for (uint64_t k = 0; k * num < 7 * in.size(); ++k) {
    uint64_t at = k * num;
    size_t o = size_t(at / 7);
    double t = double(at % 7) / 7.0;
    int32_t prev = o == 0 ? 0 : in[o - 1];
    out.push_back(int16_t(int32_t(prev + (in[o] - prev) * t)));
  }
  return out;
}

void CdromTest::SetUp() {
  GuestTest::SetUp();
  cdrom_init();
  use_disc(standard_disc());
}

void CdromTest::TearDown() {
  g_disc.close();
  cdrom_init();
}

void CdromTest::use_disc(const DiscLayout& layout) {
  std::string dir = "cdrom_disc";
  g_disc.close();  // Windows keeps open track files from being replaced
  std::error_code ec;
  // write_disc leaves out empty tracks, so without this the files of an earlier layout would stay
  // behind.
  std::filesystem::remove_all(dir, ec);
  ASSERT_TRUE(g_disc.open(write_disc(dir, layout)));
}

void CdromTest::reg_write(uint32_t reg, uint32_t index, uint8_t value) {
  sb(0x1F801800, uint8_t(index));
  sb(0x1F801800 + reg, value);
  sb(0x1F801800, 0);
}

uint8_t CdromTest::reg_read(uint32_t reg, uint32_t index) {
  sb(0x1F801800, uint8_t(index));
  uint8_t v = uint8_t(lbu(0x1F801800 + reg));
  sb(0x1F801800, 0);
  return v;
}

void CdromTest::send(uint8_t cmd, std::vector<uint8_t> params) {
  sb(0x1F801800, 0);
  for (uint8_t p : params) sb(0x1F801802, p);
  // Taken before the command write, so a delay measured from it covers the whole answer time.
  sent_at = now();
  sb(0x1F801801, cmd);
}

void CdromTest::run_to(uint64_t cycle) {
  for (;;) {
    uint64_t next = kIdle;
    for (uint64_t e : g_events) next = std::min(next, e);
    // Handling an event may schedule others, so the nearest is looked up anew each round.
    if (next > cycle) break;
    if (next > g_cpu.cycles) g_cpu.cycles = next;
    rt_event(&g_cpu);
  }
  if (cycle > g_cpu.cycles) g_cpu.cycles = cycle;
}

// Steps from event to event until the response flag (register 3, index 1) is set, then empties the
// response FIFO. A flag still set on entry rules out a result, so ack() must come between two
// calls.
CdromTest::Delivered CdromTest::next() {
  Delivered d;
  i_stat &= ~(1u << IRQ_CDROM);
  // A sector's response is queued when the sector is read and may be
  // delivered in the same run of events.
  bool held = (reg_read(3, 1) & 7) != 0;
  for (int guard = 0; guard < 100000; ++guard) {
    uint64_t e = kIdle;
    for (uint64_t v : g_events) e = std::min(e, v);
    if (e == kIdle) break;
    run_to(e);
    if (!held && (reg_read(3, 1) & 7) != 0) {
      d.at = e;
      d.irq = i_stat & (1u << IRQ_CDROM);
      d.code = reg_read(3, 1) & 7;
      while (status() & 0x20) d.bytes.push_back(uint8_t(lbu(0x1F801801)));
      return d;
    }
    if (held && g_events[EV_CDROM_RESPONSE] == kIdle) break;
  }
  ADD_FAILURE() << "no response delivered";
  return d;
}

void CdromTest::ack(uint8_t value) {
  reg_write(3, 1, value);
  i_stat &= ~(1u << IRQ_CDROM);
}

CdromTest::Delivered CdromTest::command(uint8_t cmd, std::vector<uint8_t> params) {
  send(cmd, std::move(params));
  Delivered d = next();
  ack();
  return d;
}

void CdromTest::setloc(uint32_t lba) {
  // Disc time runs 150 frames ahead of sector numbers: sector 210 goes out as 360, or 00:04:60.
  Delivered d = command(0x02, msf(lba + 150));
  EXPECT_EQ(d.code, 3);
}

std::vector<uint8_t> CdromTest::dma_sector(uint32_t words) {
  reg_write(3, 0, 0x80);
  constexpr uint32_t kBuf = 0x00100000;
  // Filled with 0xEE, not zeros, so that bytes the transfer leaves alone stand out.
  std::vector<uint8_t> zero(words * 4, 0xEE);
  put_bytes(0x80000000 | kBuf, zero.data(), zero.size());
  sw(0x1F8010B0, kBuf);
  sw(0x1F8010B4, 0x00010000 | (words & 0xFFFF));
  sw(0x1F8010B8, 0x11000000);
  // Read straight after the start word, so the transfer has to finish within that write.
  return get_bytes(0x80000000 | kBuf, words * 4);
}

std::vector<int16_t> CdromTest::drain_audio() {
  size_t n = cdrom_audio_queued() / 2;
  std::vector<int16_t> out(2 * n);
  if (n) cdrom_audio_mix(out.data(), int(n));
  return out;
}

std::vector<Bytes> four_channel_music(XaEncoder (&encoders)[4], uint32_t first, uint32_t sectors) {
  XaFormat fmt;
  fmt.stereo = true;
  std::vector<Bytes> file;
  for (uint32_t i = 0; i < sectors; ++i) {
    uint32_t chan = i & 3;
    // Signal time follows the sector number, not the channel: channel 0 ends sector 0 at sample
    // 2,016 and goes on in sector 4 at 8,064. The separate encoders keep the channels' histories
    // apart.
    std::vector<int16_t> l = sine(fmt.samples(), 120 + 40 * chan, 9000, i * fmt.samples());
    std::vector<int16_t> r = sine(fmt.samples(), 310 - 50 * chan, -7000, i * fmt.samples());
    file.push_back(encoders[chan].sector(first + i, 1, uint8_t(chan), l, r));
  }
  return file;
}

}  // namespace cdtest
