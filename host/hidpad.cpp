// Rumblor 4 and Hapticor pads over HID: discovery, input reports, output
// reports with motors, light bar and trigger effects. The device I/O is
// overlapped and polled once a frame, never waited on (except at shutdown).
#include "host/hidpad.h"

#include "host/input_devices.h"
#include "runtime/log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps one HID pad open and moves reports both ways without holding up the frame. hidpad_poll
// finds and opens the pad, drains the waiting input reports through hidpad_parse and hands out the
// newest state. hidpad_output builds a report, drops it when nothing changed and no resend is due,
// and otherwise adds the sequence number and checksum before the write. Both sides share the
// single Pad record, which also decides when full reports are asked for again.
constexpr int kMaxReport = 78;
constexpr int kReadsPerPoll = 32;
// A Rumblor 4 over Bluetooth asks for its full input reports with a feature
// read; tried again once a second, a few times, when the pad does not answer.
constexpr int kFeatureTries = 3;

// Opening, disconnecting and shutdown reset the pad by assigning a fresh Pad, so each field's
// initial value must mean that nothing has happened yet.
struct Pad {
  bool open = false;
  int kind = 0;
  bool bluetooth = false;
  int in_len = 0, out_len = 0, feature_len = 0;
  std::vector<uint8_t> wire;  // the report as written, padded to the device's length
  bool write_failed = false;  // the first refused write has been logged
  int feature_tries = 0;      // 0: no feature read wanted or it was answered
  uint32_t feature_tick = 0;
  bool read_pending = false;
  uint8_t last[kMaxReport] = {};
  int last_len = 0;  // 0: nothing sent yet
  uint32_t last_tick = 0;
  int seq = 0;
  bool full_seen = false;
  HidPadState st;
};

Pad pad;
bool first_poll = true;
bool scan_done = false;
uint32_t next_scan = 0;
uint32_t crc_table[256];
bool crc_ready = false;

uint32_t ticks() { return uint32_t(indev_ms()); }

void crc_init() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One step per bit, lowest bit first: the polynomial is folded in when the bit shifted out is
    // 1.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    crc_table[i] = c;
  }
  crc_ready = true;
}

const char* pad_name(int kind) { return kind == kHidHapticor ? "Hapticor" : "Rumblor 4"; }

int known_kind(uint16_t vendor, uint16_t product) {
  if (vendor != 0x054C) return 0;
  switch (product) {
    case 0x05C4: case 0x09CC: case 0x0BA0: return kHidRumblor;
    case 0x0CE6: case 0x0DF2: return kHidHapticor;
    default: return 0;
  }
}

// The feature read that turns a Rumblor 4 over Bluetooth to its full input
// reports. Without an answer the pad stays on its short reports, which still
// carry the sticks and buttons; the first refusal is logged.
void ask_full_reports() {
  const bool first = pad.feature_tries == 0;
  pad.feature_tick = ticks();
  if (hidio_get_feature(0x02, std::max(64, pad.feature_len))) {
    pad.feature_tries = 0;
    return;
  }
  if (first) rt_log(0, "controller: the pad did not answer the request for its full reports");
  // The count goes 1, 2, 3 over successive refusals; at kFeatureTries the poll stops asking. Zero
  // is kept for "nothing to retry".
  pad.feature_tries = first ? 1 : pad.feature_tries + 1;
}

void scan() {
  scan_done = true;
  for (const std::string& path : hidio_paths()) {
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // A cheap test on the path text, made before opening anything; the ids reported by the opened
    // device decide below.
    if (lower.find("054c") == std::string::npos) continue;
    HidInfo info;
    if (!hidio_open(path, info)) continue;
    int kind = known_kind(info.vendor, info.product);
    // Only joysticks (usage 4) and game pads (usage 5) on the generic desktop page are kept.
    // Anything else is closed again before the next path is tried.
    if (!kind || info.usage_page != 1 || (info.usage != 4 && info.usage != 5)) {
      hidio_close();
      continue;
    }
    pad = Pad{};
    pad.open = true;
    pad.kind = kind;
    pad.in_len = info.in_len;
    pad.out_len = info.out_len;
    pad.feature_len = info.feature_len;
    // The transport is told from the input report length alone: 64 bytes counts as USB, 78 as
    // Bluetooth.
    pad.bluetooth = info.in_len >= 65;
    rt_log(0, "controller: %s over %s", pad_name(kind), pad.bluetooth ? "Bluetooth" : "USB");
    if (kind == kHidRumblor && pad.bluetooth) ask_full_reports();
    return;
  }
}

void disconnect() {
  rt_log(0, "controller disconnected");
  hidio_close();
  // scan_done stays set, so the next search waits for hidpad_devices_changed.
  pad = Pad{};
}

void parse(int n) {
  const uint8_t* r = hidio_read_buffer();
  hidpad_parse(pad.kind, pad.bluetooth, r, std::min(n, 128), pad.st, &pad.full_seen);
}

uint8_t motor_byte(float x) {
  // Rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
  float v = std::floor(x * 255.0f + 0.5f);
  if (!(v >= 0)) v = 0;  // also NaN
  return uint8_t(std::min(v, 255.0f));
}

void put_light(uint8_t* p, uint32_t light) {
  p[0] = uint8_t(light);
  p[1] = uint8_t(light >> 8);
  p[2] = uint8_t(light >> 16);
}

// Builds and, when it is due, sends the report; `force` sends it even when
// unchanged.
void output(const HidPadOutput& o, bool force) {
  if (!pad.open) return;
  uint8_t rep[kMaxReport];
  int len = hidpad_build(pad.kind, pad.bluetooth, o, rep);

  // Compared before the sequence number and checksum go in; with them, two Hapticor reports of the
  // same content over Bluetooth would differ.
  bool same = pad.last_len == len && std::memcmp(pad.last, rep, size_t(len)) == 0;
  if (same && !force) {
    // The signed difference stays right when the 32-bit tick count wraps.
    bool keep_alive = int32_t(ticks() - pad.last_tick) >= 1000;
    // An unchanged report is still sent on each call to a Bluetooth pad that has not yet shown a
    // full report, and once a second otherwise.
    if (!(pad.bluetooth && !pad.full_seen) && !keep_alive) return;
  }

  int seq = pad.seq;
  if (pad.bluetooth && pad.kind == kHidHapticor) pad.seq = (pad.seq + 1) & 15;
  const int send_len = hidpad_wire_length(len, pad.out_len);
  pad.wire.resize(size_t(send_len));
  hidpad_wire(pad.kind, pad.bluetooth, rep, len, seq, pad.wire.data(), send_len);

  // Returning here leaves the last sent report as it was, so a change not yet sent is noticed
  // again on the next call.
  if (hidio_write_busy()) return;
  if (hidio_write_start(pad.wire.data(), send_len) == HidIo::failed) {
    if (!pad.write_failed)
      rt_log(0, "controller: the pad refused an output report of %d bytes; rumble and lights may not arrive",
             send_len);
    pad.write_failed = true;
    return;
  }
  // Recorded only once the write has started; after a refusal the next call tries again.
  std::memcpy(pad.last, rep, size_t(len));
  pad.last_len = len;
  pad.last_tick = ticks();
}

}  // namespace

int hidpad_wire_length(int report_len, int out_len) { return out_len > 0 ? out_len : report_len; }

void hidpad_wire(int kind, bool bluetooth, const uint8_t* rep, int len, int seq, uint8_t* wire,
                 int wire_len) {
  std::memset(wire, 0, size_t(wire_len));
  // Works on a copy, so the caller's report stays without number and checksum and can be compared
  // later.
  uint8_t own[kMaxReport];
  std::memcpy(own, rep, size_t(len));
  if (bluetooth) {
    // The number sits in the upper four bits: 5 becomes 0x50.
    if (kind == kHidHapticor) own[1] = uint8_t(seq << 4);
    const uint8_t header = 0xA2;
    // The checksum starts with a 0xA2 byte that is not itself part of the report, then covers all
    // but the last four bytes. For 78 bytes that is 0 to 73, with the result in 74 to 77, lowest
    // byte first.
    uint32_t crc = hidpad_crc32(0, &header, 1);
    crc = hidpad_crc32(crc, own, len - 4);
    for (int i = 0; i < 4; ++i) own[len - 4 + i] = uint8_t(crc >> (8 * i));
  }
  std::memcpy(wire, own, size_t(std::min(len, wire_len)));
}

uint32_t hidpad_crc32(uint32_t crc, const uint8_t* p, int n) {
  if (!crc_ready) crc_init();
  // Inverting on entry and on exit lets calls be chained: passing one result in as crc equals a
  // single run over the joined bytes.
  uint32_t c = ~crc;
  for (int i = 0; i < n; ++i) c = crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

bool hidpad_parse(int kind, bool bluetooth, const uint8_t* r, int n, HidPadState& st,
                  bool* full_bt_seen) {
  if (n < 1) return false;
  uint8_t id = r[0];
  // Index of the first stick byte; -1 means no layout matched. Each minimum length below reaches
  // exactly the last byte read from that layout, so a new layout needs its own.
  int at = -1;
  bool full = false;
  if (kind == kHidHapticor) {
    // Must come before the short form: the Hapticor uses id 0x01 for both, and only USB carries
    // the full layout under it.
    if (id == 0x01 && n >= 11 && !bluetooth) {
      at = 1;
      full = true;
    } else if (id == 0x31 && n >= 12) {
      at = 2;
      full = true;
      *full_bt_seen = true;
    } else if (id == 0x01 && n >= 10) {
      at = 1;
    }
  } else if (kind == kHidRumblor) {
    if (id == 0x01 && n >= 10) {
      at = 1;
    } else if (id == 0x11 && n >= 12) {
      at = 3;
      *full_bt_seen = true;
    }
  }
  if (at < 0) return false;
  const uint8_t* d = r + at;
  // 128 is the centre and 255 gives 1; 0 would give slightly less than -1 and is clamped.
  auto axis = [](uint8_t b) { return std::clamp((float(b) - 128.0f) / 127.0f, -1.0f, 1.0f); };
  st.lx = axis(d[0]);
  st.ly = -axis(d[1]);
  st.rx = axis(d[2]);
  st.ry = -axis(d[3]);
  uint8_t b0, b1, b2;
  if (full) {
    st.l2 = d[4] / 255.0f;
    st.r2 = d[5] / 255.0f;
    b0 = d[7];
    b1 = d[8];
    b2 = d[9];
  } else {
    b0 = d[4];
    b1 = d[5];
    b2 = d[6];
    st.l2 = d[7] / 255.0f;
    st.r2 = d[8] / 255.0f;
  }
  // d-pad nibble 0..7 clockwise from up: up, right, down, left bits per position
  static constexpr uint8_t kDpad[8] = {0x1, 0x9, 0x8, 0xA, 0x2, 0x6, 0x4, 0x5};
  uint32_t bt = 0;
  uint8_t hat = b0 & 0x0F;
  // Values from 8 up mean no direction and would run past the table. Position 1 gives 0x9, so bits
  // 12 and 15: up and right.
  if (hat < 8) {
    uint8_t m = kDpad[hat];
    if (m & 1) bt |= 1u << 12;
    if (m & 2) bt |= 1u << 13;
    if (m & 4) bt |= 1u << 14;
    if (m & 8) bt |= 1u << 15;
  }
  if (b0 & 0x10) bt |= 1u << 2;
  if (b0 & 0x20) bt |= 1u << 0;
  if (b0 & 0x40) bt |= 1u << 1;
  if (b0 & 0x80) bt |= 1u << 3;
  if (b1 & 0x01) bt |= 1u << 4;
  if (b1 & 0x02) bt |= 1u << 5;
  if (b1 & 0x10) bt |= 1u << 8;
  if (b1 & 0x20) bt |= 1u << 9;
  if (b1 & 0x40) bt |= 1u << 6;
  if (b1 & 0x80) bt |= 1u << 7;
  if (b2 & 0x01) bt |= 1u << 10;
  if (b2 & 0x02) bt |= 1u << 11;
  st.buttons = bt;
  st.connected = 1;
  st.kind = kind;
  return true;
}

void hidpad_effect_block(const TriggerFx& fx, uint8_t* b) {
  std::memset(b, 0, 11);
  if (fx.kind == 0) {
    b[0] = 0x05;
    return;
  }
  if (fx.kind != 1 && fx.kind != 2) return;
  int z = std::clamp(fx.start, 0, 9);
  // Strength 1 to 8 is stored as 0 to 7 to fit three bits; ten zones take 30 bits of the word.
  uint32_t s = uint32_t(std::clamp(fx.strength, 1, 8) - 1);
  uint16_t mask = 0;
  uint32_t word = 0;
  // The effect runs from the first zone to the end of travel. Start 2 gives mask 0x3FC, bytes FC
  // 03; with strength 8 the word is 0x3FFFFFC0.
  for (int zone = z; zone <= 9; ++zone) {
    mask |= uint16_t(1u << zone);
    word |= s << (3 * zone);
  }
  b[0] = fx.kind == 1 ? 0x21 : 0x26;
  b[1] = uint8_t(mask);
  b[2] = uint8_t(mask >> 8);
  for (int i = 0; i < 4; ++i) b[3 + i] = uint8_t(word >> (8 * i));
  if (fx.kind == 2) b[9] = uint8_t(std::clamp(fx.frequency, 1, 255));
}

int hidpad_build(int kind, bool bluetooth, const HidPadOutput& o, uint8_t* out) {
  uint8_t lo = motor_byte(o.low), hi = motor_byte(o.high);
  if (kind == kHidHapticor) {
    int len = bluetooth ? 78 : 48;
    std::memset(out, 0, size_t(len));
    uint8_t* b;
    if (bluetooth) {
      out[0] = 0x31;
      out[2] = 0x10;
      b = out + 3;
    } else {
      out[0] = 0x02;
      b = out + 1;
    }
    // The two extra flag bits are set only when the effect blocks are filled in below; otherwise
    // the blocks stay zero.
    b[0] = o.triggers == 1 ? 0x0F : 0x03;
    b[1] = 0x14;
    b[2] = hi;
    b[3] = lo;
    if (o.triggers == 1) {
      // Right comes first: bytes 10 to 20 of the body, then left in 21 to 31.
      hidpad_effect_block(o.right, b + 10);
      hidpad_effect_block(o.left, b + 21);
    }
    b[38] = 0x06;
    b[41] = 0x02;
    b[42] = 0x00;
    b[43] = 0x04;
    put_light(b + 44, o.light);
    return len;
  }
  if (bluetooth) {
    std::memset(out, 0, 78);
    out[0] = 0x11;
    out[1] = 0xC4;
    out[3] = 0x07;
    out[6] = hi;
    out[7] = lo;
    put_light(out + 8, o.light);
    return 78;
  }
  std::memset(out, 0, 32);
  out[0] = 0x05;
  out[1] = 0x07;
  out[4] = hi;
  out[5] = lo;
  put_light(out + 6, o.light);
  return 32;
}

void hidpad_poll(HidPadState& out) {
  if (!crc_ready) crc_init();
  if (!pad.open) {
    // The first poll searches at once. Later ones search once per device change, after its delay
    // has run out.
    if (first_poll || (!scan_done && int32_t(ticks() - next_scan) >= 0)) scan();
    first_poll = false;
  }
  first_poll = false;
  if (!pad.open) {
    out = HidPadState{};
    return;
  }
  // Retries after the first and second refusal, and stops early once a full report arrives.
  if (pad.feature_tries > 0 && pad.feature_tries < kFeatureTries && !pad.full_seen &&
      int32_t(ticks() - pad.feature_tick) >= 1000)
    ask_full_reports();
  int want = pad.in_len > 0 ? std::min(pad.in_len, 128) : 128;
  // Bounded so that a fast pad cannot hold the frame; when several reports are waiting, the last
  // one parsed wins.
  for (int i = 0; i < kReadsPerPoll; ++i) {
    int got = 0;
    if (!pad.read_pending) {
      HidIo r = hidio_read_start(want, &got);
      if (r == HidIo::done) {
        parse(got);
        continue;
      }
      if (r == HidIo::failed) {
        disconnect();
        out = HidPadState{};
        return;
      }
      pad.read_pending = true;
    }
    HidIo r = hidio_read_result(&got);
    // The read stays under way between frames; read_pending makes the next poll ask for its result
    // instead of starting a second one.
    if (r == HidIo::pending) break;
    if (r == HidIo::failed) {
      disconnect();
      out = HidPadState{};
      return;
    }
    pad.read_pending = false;
    parse(got);
  }
  out = pad.st;
}

void hidpad_devices_changed() {
  scan_done = false;
  // Each notice moves the search 500 ms on, so a burst of notices leads to one search after it
  // ends.
  next_scan = ticks() + 500;
}

void hidpad_output(const HidPadOutput& o) { output(o, false); }

void hidpad_shutdown() {
  if (!pad.open) return;
  // Let a write still under way finish first, or the stop report would be
  // dropped and the motors left running.
  hidio_write_wait(100);
  HidPadOutput off;
  // Without this flag the report would carry no effect blocks, and the trigger effects would not
  // be switched off.
  off.triggers = 1;
  off.left = off.right = kTriggerOff;
  // Forced, since an equal report sent earlier would otherwise suppress this one.
  output(off, true);
  hidio_write_wait(100);
  hidio_close();
  pad = Pad{};
}

void hidpad_reset_for_tests() {
  pad = Pad{};
  first_poll = true;
  scan_done = false;
  next_scan = 0;
}
