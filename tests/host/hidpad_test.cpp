/*
 * Checks the pad code at two levels: parsing, report building, trigger blocks, checksum and wire
 * length are called directly with hand-made bytes, while discovery, timing and error handling run
 * through hidpad_poll and hidpad_output against a fake device layer. Both sides meet in dev(): a
 * test queues input reports, sets failure switches and advances the millisecond clock there, then
 * reads back the sent bytes and the counts of scans, opens and closes. A device has to be attached
 * before the first poll, because that poll scans; one attached later is found only after
 * hidpad_devices_changed and 500 ms. Output reaches a pad only once a poll has opened it.
 */
#include "tests/host/input_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

// A CRC-32 worked bit by bit, independently of the table the pad code uses.
uint32_t crc_bitwise(const std::vector<uint8_t>& bytes) {
  uint32_t c = 0xFFFFFFFF;
  for (uint8_t b : bytes) {
    c ^= b;
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a 1 bit shifted out, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

class HidPadTest : public InputTest {
 protected:
  // The marker in lx shows whether hidpad_poll fills the caller's struct even with no pad: the
  // unplug test expects 0.0 there, and would see 99 if the field were left alone.
  HidPadState poll() {
    HidPadState s;
    s.lx = 99;  // every field is written
    hidpad_poll(s);
    return s;
  }
  // Returns a copy, and an empty vector when nothing was sent, so a caller's size check fails
  // cleanly instead of back() being called on an empty list.
  std::vector<uint8_t> last_sent() { return dev().hid_sent.empty() ? std::vector<uint8_t>{} : dev().hid_sent.back(); }
  // low drives the strong motor and high the weak one. The light has three different bytes so that
  // a swapped order on the wire would show.
  HidPadOutput rumble(float low, float high) {
    HidPadOutput o;
    o.low = low;
    o.high = high;
    o.triggers = 1;
    o.light = 0x112233;
    return o;
  }
};

// --- input reports ---

struct ParseCase {
  const char* what;
  int kind;
  bool bluetooth;
  std::vector<uint8_t> report;
  // When false, the test writes no sample bytes and expects the state to stay untouched, so
  // data_at and full have no effect on that row. marks_full_bt is checked either way.
  bool parsed;
  int data_at;  // where the data starts
  bool full;    // full layout (triggers before the buttons)
  bool marks_full_bt;
};

// n must be at least 1, because the id is written to the first byte; the empty report in the table
// is therefore spelled as {}.
std::vector<uint8_t> sized(uint8_t id, int n) {
  std::vector<uint8_t> r(size_t(n), 0);
  r[0] = id;
  return r;
}

// The shortest lengths follow from the last byte each layout reads. Short layout: the right
// trigger is at data + 8, so data at 1 needs 10 bytes and data at 3 needs 12. Full layout: the
// third button byte is at data + 9, so data at 1 needs 11 bytes and data at 2 needs 12. A Hapticor
// 0x01 report of exactly 10 bytes therefore falls back to the short layout over USB.
TEST_F(HidPadTest, EachReportKindFromItsBytes) {
  const ParseCase cases[] = {
      {"Hapticor USB, full", kHidHapticor, false, sized(0x01, 64), true, 1, true, false},
      {"Hapticor USB, shortest full", kHidHapticor, false, sized(0x01, 11), true, 1, true, false},
      {"Hapticor USB, short", kHidHapticor, false, sized(0x01, 10), true, 1, false, false},
      {"Hapticor Bluetooth, full", kHidHapticor, true, sized(0x31, 78), true, 2, true, true},
      {"Hapticor Bluetooth, shortest full", kHidHapticor, true, sized(0x31, 12), true, 2, true, true},
      {"Hapticor Bluetooth, short 0x01", kHidHapticor, true, sized(0x01, 64), true, 1, false, false},
      {"Rumblor 4 USB", kHidRumblor, false, sized(0x01, 64), true, 1, false, false},
      {"Rumblor 4 Bluetooth, short", kHidRumblor, true, sized(0x01, 10), true, 1, false, false},
      {"Rumblor 4 Bluetooth, full", kHidRumblor, true, sized(0x11, 78), true, 3, false, true},
      {"Rumblor 4 0x11 too short", kHidRumblor, true, sized(0x11, 11), false, 0, false, false},
      {"Hapticor 0x31 too short", kHidHapticor, true, sized(0x31, 11), false, 0, false, false},
      {"Hapticor 0x01 too short", kHidHapticor, false, sized(0x01, 9), false, 0, false, false},
      {"Rumblor 4 0x01 too short", kHidRumblor, false, sized(0x01, 9), false, 0, false, false},
      {"Rumblor 4 does not speak 0x31", kHidRumblor, true, sized(0x31, 78), false, 0, false, false},
      {"Hapticor does not speak 0x11", kHidHapticor, true, sized(0x11, 78), false, 0, false, false},
      {"unknown report", kHidHapticor, false, sized(0x05, 64), false, 0, false, false},
      {"empty", kHidHapticor, false, {}, false, 0, false, false},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> r = c.report;
    int d = c.data_at;
    if (c.parsed) {
      r[size_t(d + 0)] = 255;  // lx: right
      r[size_t(d + 1)] = 0;    // ly: up
      r[size_t(d + 2)] = 1;    // rx: left
      r[size_t(d + 3)] = 128;  // ry: rest
      // The two layouts hold the same fields in a different order: full has the triggers at data +
      // 4 and + 5 and the buttons from + 7, short has the buttons from + 4 and the triggers at + 7
      // and + 8.
      int l2 = c.full ? d + 4 : d + 7, r2 = c.full ? d + 5 : d + 8;
      int b0 = c.full ? d + 7 : d + 4;
      r[size_t(l2)] = 51;
      r[size_t(r2)] = 255;
      r[size_t(b0)] = 0x20 | 0x08;      // cross, d-pad released
      r[size_t(b0 + 1)] = 0x01 | 0x80;  // L1, R3
      r[size_t(b0 + 2)] = 0x02;         // touch-pad click
    }
    HidPadState st;
    // A value no sample byte gives, so a rejected report that still wrote to the state would be
    // noticed.
    st.lx = 0.5f;
    bool full_seen = false;
    EXPECT_EQ(hidpad_parse(c.kind, c.bluetooth, r.data(), int(r.size()), st, &full_seen), c.parsed);
    // Only the long Bluetooth reports (0x31 and 0x11) raise this flag; a full-layout report over
    // USB does not. The sending side relies on the difference to decide when it may stop repeating
    // itself.
    EXPECT_EQ(full_seen, c.marks_full_bt);
    if (!c.parsed) {
      EXPECT_EQ(st.lx, 0.5f);  // untouched
      EXPECT_EQ(st.connected, 0);
      continue;
    }
    EXPECT_EQ(st.connected, 1);
    EXPECT_EQ(st.kind, c.kind);
    EXPECT_FLOAT_EQ(st.lx, 1.0f);
    EXPECT_FLOAT_EQ(st.ly, 1.0f);
    EXPECT_FLOAT_EQ(st.rx, -1.0f);
    EXPECT_FLOAT_EQ(st.ry, 0.0f);
    // 51 / 255 = 0.2: triggers scale over the whole byte from 0 to 1, unlike the sticks, which are
    // centred on 128.
    EXPECT_FLOAT_EQ(st.l2, 0.2f);
    EXPECT_FLOAT_EQ(st.r2, 1.0f);
    // Bit 0 is the cross, 4 is L1, 7 is R3 and 11 the touch-pad click. The d-pad value 8 adds no
    // bit.
    EXPECT_EQ(st.buttons, (1u << 0) | (1u << 4) | (1u << 7) | (1u << 11));
  }
}

// An axis is (byte - 128) / 127, limited to -1. Byte 0 would give -128 / 127, about -1.008, so 0
// and 1 both end at -1, while 192 gives 64 / 127.
TEST_F(HidPadTest, StickScaling) {
  const std::pair<uint8_t, float> cases[] = {{0, -1.0f}, {1, -1.0f}, {128, 0.0f}, {255, 1.0f}, {192, 64.0f / 127}};
  for (auto [byte, x] : cases) {
    std::vector<uint8_t> r = hapticor_usb(byte, byte, byte, byte);
    HidPadState st;
    bool seen = false;
    ASSERT_TRUE(hidpad_parse(kHidHapticor, false, r.data(), int(r.size()), st, &seen));
    EXPECT_FLOAT_EQ(st.lx, x) << int(byte);
    EXPECT_FLOAT_EQ(st.rx, x) << int(byte);
    EXPECT_FLOAT_EQ(st.ly, -x) << int(byte);  // Y is positive up
    EXPECT_FLOAT_EQ(st.ry, -x) << int(byte);
  }
}

TEST_F(HidPadTest, DpadNibble) {
  constexpr uint32_t U = 1u << 12, D = 1u << 13, L = 1u << 14, R = 1u << 15;
  // The low nibble counts clockwise from up in eighths of a turn: 0 is up, 1 up and right, 2
  // right, and so on to 7. From 8 on no direction is pressed, not just at 8.
  const uint32_t want[16] = {U, U | R, R, D | R, D, D | L, L, U | L, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int n = 0; n < 16; ++n) {
    // The high nibble is all ones so that the face buttons are held throughout; a direction
    // leaking into them, or the reverse, would fail one of the two masks below.
    std::vector<uint8_t> r = hapticor_usb(128, 128, 128, 128, 0, 0, uint8_t(0xF0 | n));
    HidPadState st;
    bool seen = false;
    ASSERT_TRUE(hidpad_parse(kHidHapticor, false, r.data(), int(r.size()), st, &seen));
    EXPECT_EQ(st.buttons & 0xF000u, want[n]) << n;
    EXPECT_EQ(st.buttons & 0x0FFFu, 0xFu) << n;  // the face buttons of the high nibble
  }
}

// Each row presses one bit alone. The wire order is not the order of the result: 0x20 in the first
// byte becomes bit 0 but 0x10 becomes bit 2. Bits 0x04 and 0x08 of the second byte and 0x04 of the
// third must yield no button.
TEST_F(HidPadTest, ButtonBits) {
  struct Case {
    int byte;
    uint8_t bit;
    uint32_t want;
  };
  const Case cases[] = {
      {0, 0x10, 1u << 2}, {0, 0x20, 1u << 0}, {0, 0x40, 1u << 1}, {0, 0x80, 1u << 3},
      {1, 0x01, 1u << 4}, {1, 0x02, 1u << 5}, {1, 0x04, 0},       {1, 0x08, 0},
      {1, 0x10, 1u << 8}, {1, 0x20, 1u << 9}, {1, 0x40, 1u << 6}, {1, 0x80, 1u << 7},
      {2, 0x01, 1u << 10}, {2, 0x02, 1u << 11}, {2, 0x04, 0},
  };
  for (const Case& c : cases) {
    // The d-pad nibble starts at 8, released; with 0 there, up would be reported in every row.
    uint8_t b[3] = {0x08, 0, 0};
    b[c.byte] |= c.bit;
    std::vector<uint8_t> r = hapticor_usb(128, 128, 128, 128, 0, 0, b[0], b[1], b[2]);
    HidPadState st;
    bool seen = false;
    ASSERT_TRUE(hidpad_parse(kHidHapticor, false, r.data(), int(r.size()), st, &seen));
    EXPECT_EQ(st.buttons, c.want) << c.byte << " " << int(c.bit);
  }
}

// --- output reports ---

TEST_F(HidPadTest, EffectBlocks) {
  struct Case {
    const char* what;
    TriggerFx fx;
    std::vector<uint8_t> block;
  };
  const Case cases[] = {
      {"off", {0, 0, 1, 0}, {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"resistance from zone 2 at strength 4", {1, 2, 4, 0}, {0x21, 0xFC, 0x03, 0xC0, 0xB6, 0x6D, 0x1B, 0, 0, 0, 0}},
      {"vibration everywhere at full strength", {2, 0, 8, 300}, {0x26, 0xFF, 0x03, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0xFF, 0}},
      {"limits: zone below 0, strength 0", {1, -5, 0, 0}, {0x21, 0xFF, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"last zone only, frequency at least 1", {2, 12, 2, -4}, {0x26, 0x00, 0x02, 0, 0, 0, 0x08, 0, 0, 0x01, 0}},
      {"an unknown kind", {7, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    uint8_t b[11];
    // Filled with a non-zero pattern so that a byte the function fails to write, such as the zeros
    // of an unknown kind, shows up in the comparison.
    std::memset(b, 0xEE, sizeof b);
    hidpad_effect_block(c.fx, b);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 11), c.block) << c.what;
  }
}

TEST_F(HidPadTest, Crc32CheckValue) {
  const char* text = "123456789";
  EXPECT_EQ(hidpad_crc32(0, reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
  // in two pieces
  uint32_t c = hidpad_crc32(0, reinterpret_cast<const uint8_t*>(text), 4);
  // The earlier result goes in as the starting value, and the outcome must equal one pass over all
  // nine bytes. This is what allows a prefix byte to be summed separately from the report.
  EXPECT_EQ(hidpad_crc32(c, reinterpret_cast<const uint8_t*>(text) + 4, 5), 0xCBF43926u);
}

TEST_F(HidPadTest, HapticorUsbReport) {
  HidPadOutput o = rumble(1.0f, 0.5f);
  o.right = {1, 2, 4, 0};
  o.left = {2, 0, 8, 10};
  uint8_t r[78];
  ASSERT_EQ(hidpad_build(kHidHapticor, false, o, r), 48);
  std::vector<uint8_t> want(48, 0);
  want[0] = 0x02;
  // b skips the report id, so b[n] is r[n + 1]. The Bluetooth report carries the same block from
  // r[3] on, which is why its strong motor is at r[6].
  uint8_t* b = want.data() + 1;
  b[0] = 0x0F;
  b[1] = 0x14;
  b[2] = 128;  // weak: int(127.5 + 0.5)
  b[3] = 255;
  // Right comes before left. Each block is 11 bytes long, so they fill b[10] to b[20] and b[21] to
  // b[31] with no gap between them.
  hidpad_effect_block(o.right, b + 10);
  hidpad_effect_block(o.left, b + 21);
  b[38] = 0x06;
  b[41] = 0x02;
  b[43] = 0x04;
  // The light goes out lowest byte first: 0x112233 becomes 33 22 11.
  b[44] = 0x33;
  b[45] = 0x22;
  b[46] = 0x11;
  EXPECT_EQ(std::vector<uint8_t>(r, r + 48), want);

  // Without trigger effects the first flag byte drops from 0x0F to 0x03 and both blocks stay zero,
  // where an off effect would have written 0x05. The same buffer is reused, so hidpad_build must
  // also clear what the previous call left.
  o.triggers = 0;
  hidpad_build(kHidHapticor, false, o, r);
  EXPECT_EQ(r[1], 0x03);
  EXPECT_EQ(r[11], 0);  // no blocks
  EXPECT_EQ(r[22], 0);
}

TEST_F(HidPadTest, RumblorReports) {
  HidPadOutput o = rumble(0.2f, 1.0f);
  uint8_t r[78];
  ASSERT_EQ(hidpad_build(kHidRumblor, false, o, r), 32);
  std::vector<uint8_t> usb(32, 0);
  usb[0] = 0x05;
  usb[1] = 0x07;
  usb[4] = 255;
  usb[5] = 51;
  usb[6] = 0x33;
  usb[7] = 0x22;
  usb[8] = 0x11;
  EXPECT_EQ(std::vector<uint8_t>(r, r + 32), usb);
  // The Bluetooth form holds the same fields two bytes further on. Bytes 74 to 77 are expected to
  // be zero here: hidpad_build leaves the checksum out, and it is added when the report is sent.
  ASSERT_EQ(hidpad_build(kHidRumblor, true, o, r), 78);
  std::vector<uint8_t> bt(78, 0);
  bt[0] = 0x11;
  bt[1] = 0xC4;
  bt[3] = 0x07;
  bt[6] = 255;
  bt[7] = 51;
  bt[8] = 0x33;
  bt[9] = 0x22;
  bt[10] = 0x11;
  EXPECT_EQ(std::vector<uint8_t>(r, r + 78), bt);
}

// A motor strength is limited to 0..1, then scaled by 255 and rounded to nearest, so -0.5 gives 0
// and 7.0 gives 255 rather than a wrapped byte.
TEST_F(HidPadTest, MotorBytesAreLimited) {
  uint8_t r[78];
  hidpad_build(kHidRumblor, false, rumble(-0.5f, 7.0f), r);
  EXPECT_EQ(r[5], 0);
  EXPECT_EQ(r[4], 255);
  hidpad_build(kHidRumblor, false, rumble(0.001f, 0.002f), r);
  EXPECT_EQ(r[5], 0);  // 0.255 + 0.5 -> 0
  EXPECT_EQ(r[4], 1);  // 0.51 + 0.5 -> 1
}

TEST_F(HidPadTest, HapticorBluetoothCarriesSequenceAndChecksum) {
  attach_hid({kHapticorId, 78, 78, "\\\\?\\hid#{00001124}_vid&0002054c_pid&0ce6"});
  poll();
  EXPECT_NE(last_log_line().find("controller: Hapticor over Bluetooth"), std::string::npos);
  HidPadOutput o = rumble(1.0f, 0.0f);
  hidpad_output(o);
  hidpad_output(o);  // no full input report yet: sent again although unchanged
  ASSERT_EQ(dev().hid_sent.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t>& r = dev().hid_sent[size_t(i)];
    ASSERT_EQ(r.size(), 78u);
    EXPECT_EQ(r[0], 0x31);
    EXPECT_EQ(r[1], uint8_t(i << 4));  // the sequence counter in the high nibble
    EXPECT_EQ(r[2], 0x10);
    EXPECT_EQ(r[3], 0x0F);
    EXPECT_EQ(r[6], 255);  // strong motor at B[3]
    // The checksum runs over a 0xA2 byte that is not part of the report, followed by the report's
    // first 74 bytes. It is stored lowest byte first in the last four.
    std::vector<uint8_t> covered{0xA2};
    covered.insert(covered.end(), r.begin(), r.begin() + 74);
    uint32_t crc = crc_bitwise(covered);
    EXPECT_EQ(r[74], uint8_t(crc));
    EXPECT_EQ(r[75], uint8_t(crc >> 8));
    EXPECT_EQ(r[76], uint8_t(crc >> 16));
    EXPECT_EQ(r[77], uint8_t(crc >> 24));
  }
}

TEST_F(HidPadTest, SequenceWrapsAfterSixteen) {
  attach_hid({kHapticorId, 78, 78, "\\\\?\\hid#vid_054c&pid_0ce6#bt"});
  poll();
  // The counter has four bits in the high nibble: report 15 carries 0xF0, report 16 starts again
  // at 0x00. The strength changes each time, so every report would be due even if repeats were
  // held back.
  for (int i = 0; i < 18; ++i) hidpad_output(rumble(float(i) / 20, 0));
  ASSERT_EQ(dev().hid_sent.size(), 18u);
  EXPECT_EQ(dev().hid_sent[15][1], 0xF0);
  EXPECT_EQ(dev().hid_sent[16][1], 0x00);
  EXPECT_EQ(dev().hid_sent[17][1], 0x10);
}

TEST_F(HidPadTest, RumblorBluetoothAsksForTheFullReportsAndSignsItsOwn) {
  attach_hid({kRumblorId, 547, 78, "\\\\?\\hid#vid_054c&pid_09cc"});
  poll();
  // Opening this pad over Bluetooth reads feature report 2, exactly once when it is answered; the
  // USB test below expects no such read.
  EXPECT_EQ(dev().hid_features, std::vector<int>{0x02});
  EXPECT_NE(last_log_line().find("controller: Rumblor 4 over Bluetooth"), std::string::npos);
  hidpad_output(rumble(0.5f, 0.5f));
  std::vector<uint8_t> r = last_sent();
  ASSERT_EQ(r.size(), 78u);
  EXPECT_EQ(r[1], 0xC4);  // no sequence number in this pad's report
  std::vector<uint8_t> covered{0xA2};
  covered.insert(covered.end(), r.begin(), r.begin() + 74);
  uint32_t crc = crc_bitwise(covered);
  // The last byte is widened before its shift because a value of 0x80 or more moved up by 24 would
  // not fit in a signed int.
  EXPECT_EQ(r[74] | r[75] << 8 | r[76] << 16 | uint32_t(r[77]) << 24, crc);
}

// An unchanged output is held back until 1000 ms have passed since the last one sent: nothing at
// 999, one at 1000. That keep-alive restarts the interval, so the call right after it sends
// nothing, while a changed light goes out at once.
TEST_F(HidPadTest, UsbSendsOnChangeAndOnceASecond) {
  attach_hapticor_usb();
  poll();
  EXPECT_TRUE(dev().hid_features.empty());
  HidPadOutput o = rumble(0.5f, 0);
  hidpad_output(o);
  EXPECT_EQ(dev().hid_sent.size(), 1u);
  dev().ms += 999;
  hidpad_output(o);
  EXPECT_EQ(dev().hid_sent.size(), 1u);
  dev().ms += 1;
  hidpad_output(o);  // keep-alive
  EXPECT_EQ(dev().hid_sent.size(), 2u);
  hidpad_output(o);
  EXPECT_EQ(dev().hid_sent.size(), 2u);
  o.light = 0;
  hidpad_output(o);
  EXPECT_EQ(dev().hid_sent.size(), 3u);
}

TEST_F(HidPadTest, BluetoothStopsRepeatingOnceFullReportsArrive) {
  attach_hid({kHapticorId, 78, 78, "\\\\?\\hid#vid_054c&pid_0ce6#bt"});
  dev().hid_reports.push_back(sized(0x01, 10));  // short reports first
  poll();
  HidPadOutput o = rumble(0.5f, 0);
  hidpad_output(o);
  hidpad_output(o);
  EXPECT_EQ(dev().hid_sent.size(), 2u);
  // The first 0x31 report is the turning point: until then each call sends, afterwards Bluetooth
  // follows the same rule as USB, on change or after a second.
  dev().hid_reports.push_back(sized(0x31, 78));
  poll();
  hidpad_output(o);
  EXPECT_EQ(dev().hid_sent.size(), 2u);
  dev().ms += 1000;
  hidpad_output(o);
  EXPECT_EQ(dev().hid_sent.size(), 3u);
}

TEST_F(HidPadTest, ABusyWriteDropsTheReport) {
  attach_hapticor_usb();
  poll();
  dev().hid_write_stays_busy = true;
  hidpad_output(rumble(0.1f, 0));
  hidpad_output(rumble(0.2f, 0));  // dropped: the first is still being written
  EXPECT_EQ(dev().hid_sent.size(), 1u);
  dev().hid_write_stays_busy = false;
  // The dropped report must not count as sent. Had 0.2 been remembered, this call would be taken
  // for a repeat and the pad would stay at 0.1. Byte 4 is the strong motor, 0.2 * 255 = 51.
  hidpad_output(rumble(0.2f, 0));
  ASSERT_EQ(dev().hid_sent.size(), 2u);
  EXPECT_EQ(dev().hid_sent[1][4], 51);
}

TEST_F(HidPadTest, AFailedWriteIsTriedAgain) {
  attach_hapticor_usb();
  poll();
  dev().hid_write_fails = true;
  hidpad_output(rumble(0.1f, 0));
  EXPECT_TRUE(dev().hid_sent.empty());
  dev().hid_write_fails = false;
  hidpad_output(rumble(0.1f, 0));  // not remembered as sent: goes out now
  EXPECT_EQ(dev().hid_sent.size(), 1u);
}

TEST_F(HidPadTest, TheSentLengthFollowsThePad) {
  attach_hid({kRumblorId, 64, 20, "\\\\?\\hid#vid_054c&pid_09cc#a"});
  poll();
  hidpad_output(rumble(1, 1));
  EXPECT_EQ(last_sent().size(), 20u);
  // The pad code and the fake device layer each keep their own state, so a second device within
  // one test needs both resets before it is attached.
  hidpad_reset_for_tests();
  fake_input_reset();
  attach_hid({kRumblorId, 64, 0, "\\\\?\\hid#vid_054c&pid_09cc#b"});
  poll();
  hidpad_output(rumble(1, 1));
  EXPECT_EQ(last_sent().size(), 32u);
}

// Windows' HID class driver takes a write only at the device's output report
// length (its longest output report; the stand-in keeps that rule), so a
// shorter report goes out padded with zeros, its checksum over its own bytes.
TEST_F(HidPadTest, TheWriteIsPaddedToThePadsOutputReportLength) {
  struct Case {
    const char* what;
    uint16_t product;
    // An input length of 65 or more is what makes the pad count as Bluetooth in this test, so 547
    // and 78 are Bluetooth rows and 64 is USB.
    int in_len, out_len;
    size_t own;  // the report's own length
  };
  const Case cases[] = {
      {"Rumblor 4 over Bluetooth, 547-byte output reports", kRumblorId, 547, 547, 78},
      {"Hapticor over Bluetooth, a longer output report declared", kHapticorId, 78, 547, 78},
      {"Hapticor over USB, 64-byte output reports", kHapticorId, 64, 64, 48},
      {"Rumblor 4 over USB, its own length", kRumblorId, 64, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hidpad_reset_for_tests();
    fake_input_reset();
    // Only the vendor part of the path matters for opening it; the model comes from the product id
    // the device reports.
    attach_hid({c.product, c.in_len, c.out_len, "\\\\?\\hid#vid_054c&pid_x"});
    poll();
    hidpad_output(rumble(1.0f, 0.2f));
    ASSERT_EQ(dev().hid_sent.size(), 1u);
    const std::vector<uint8_t>& w = dev().hid_sent[0];
    ASSERT_EQ(w.size(), size_t(c.out_len));
    uint8_t own[78];
    ASSERT_EQ(size_t(hidpad_build(c.product == kRumblorId ? kHidRumblor : kHidHapticor, c.in_len >= 65,
                                  rumble(1.0f, 0.2f), own)),
              c.own);
    if (c.in_len >= 65) {
      // Bluetooth: the checksum covers 0xA2 and the 74 bytes before it, not the padding.
      std::vector<uint8_t> covered{0xA2};
      covered.insert(covered.end(), w.begin(), w.begin() + 74);
      const uint32_t crc = crc_bitwise(covered);
      EXPECT_EQ(w[74] | w[75] << 8 | w[76] << 16 | uint32_t(w[77]) << 24, crc);
      // The comparison stops at byte 74 because own has no checksum. The sequence nibble matches
      // too, since this is the first report after a reset and its number is 0.
      EXPECT_TRUE(std::equal(w.begin(), w.begin() + 74, own));
    } else {
      EXPECT_TRUE(std::equal(w.begin(), w.begin() + long(c.own), own));
    }
    // Where the device length equals the report's own, the range is empty and the check holds by
    // itself.
    EXPECT_TRUE(std::all_of(w.begin() + long(c.own), w.end(), [](uint8_t b) { return b == 0; }));
  }
}

// A declared output length wins in both directions, padding 48 to 64 and cutting 32 to 20. Zero
// means none is declared, so it must not be taken as a length.
TEST_F(HidPadTest, TheWireLengthIsTheDevicesWhenItDeclaresOne) {
  EXPECT_EQ(hidpad_wire_length(78, 547), 547);
  EXPECT_EQ(hidpad_wire_length(48, 64), 64);
  EXPECT_EQ(hidpad_wire_length(32, 20), 20);  // cut
  EXPECT_EQ(hidpad_wire_length(32, 0), 32);   // no output reports declared: the report's own
}

TEST_F(HidPadTest, ARefusedWriteIsLoggedOncePerPad) {
  auto refusals = [] {
    const std::string log = read_file("tarecomp.log");
    int n = 0;
    // Stepping one past each hit keeps find from returning the same place forever.
    for (size_t at = 0; (at = log.find("refused an output report", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  // The log may already hold such lines, so the test counts the increase, not the total.
  const int before = refusals();
  attach_hapticor_usb();
  poll();
  dev().hid_write_fails = true;
  for (int i = 0; i < 5; ++i) hidpad_output(rumble(0.1f * float(i + 1), 0));
  EXPECT_TRUE(dev().hid_sent.empty());
  EXPECT_EQ(refusals(), before + 1);
  EXPECT_EQ(last_log_line(), "controller: the pad refused an output report of 48 bytes; rumble and lights may not arrive");
  // The pad unplugged and plugged back in is a device of its own again.
  dev().hid_vanished = true;
  poll();
  hidpad_devices_changed();
  dev().ms += 500;
  poll();
  hidpad_output(rumble(1, 1));
  EXPECT_EQ(refusals(), before + 2);
}

// The tries fall at 0, 1000 and 2000 ms; the poll at 3000 ms makes no fourth one. Only the first
// failure is logged, which the saved copy of the log proves at the end.
TEST_F(HidPadTest, AnUnansweredFeatureReadIsLoggedAndTriedAgainAFewTimes) {
  attach_hid({kRumblorId, 547, 547, "\\\\?\\hid#vid_054c&pid_09cc#bt"});
  dev().hid_feature_fails = true;
  poll();
  EXPECT_EQ(dev().hid_features.size(), 1u);
  EXPECT_EQ(last_log_line(), "controller: the pad did not answer the request for its full reports");
  const std::string log = read_file("tarecomp.log");
  dev().ms += 999;
  poll();
  EXPECT_EQ(dev().hid_features.size(), 1u);
  dev().ms += 1;
  poll();
  EXPECT_EQ(dev().hid_features.size(), 2u);
  dev().ms += 1000;
  poll();
  dev().ms += 1000;
  poll();
  EXPECT_EQ(dev().hid_features.size(), 3u);  // three tries in all
  EXPECT_EQ(read_file("tarecomp.log"), log);  // one line
  // The pad still works on its short reports.
  dev().hid_reports.push_back(hapticor_usb(255, 128, 128, 128));
  EXPECT_FLOAT_EQ(poll().lx, 1.0f);
}

TEST_F(HidPadTest, TheFeatureReadHoldsThePadsFeatureReportLength) {
  attach_hid({kRumblorId, 547, 547, "\\\\?\\hid#vid_054c&pid_09cc#bt"});
  dev().hid.back().info.feature_len = 100;  // longer than the 64 bytes of the report asked for
  const std::string log = read_file("tarecomp.log");
  poll();
  EXPECT_EQ(dev().hid_features, std::vector<int>{0x02});
  // The search starts at the old end of the log, so a matching line from another test cannot fail
  // this one.
  EXPECT_EQ(read_file("tarecomp.log").find("did not answer", log.size()), std::string::npos);
  dev().ms += 5000;
  poll();
  EXPECT_EQ(dev().hid_features.size(), 1u);  // answered: not asked again
}

TEST_F(HidPadTest, NothingIsSentWithoutAPad) {
  poll();
  hidpad_output(rumble(1, 1));
  hidpad_shutdown();
  EXPECT_TRUE(dev().hid_sent.empty());
}

// --- discovery ---

TEST_F(HidPadTest, OnlyKnownPadsAreTaken) {
  struct Case {
    const char* what;
    const char* path;
    uint16_t vendor, product, page, usage;
    bool opened, taken;
  };
  const Case cases[] = {
      {"a Hapticor", "\\\\?\\HID#VID_054C&PID_0CE6", 0x054C, 0x0CE6, 1, 5, true, true},
      {"a Hapticor Edge as a joystick", "\\\\?\\hid#vid_054c&pid_0df2", 0x054C, 0x0DF2, 1, 4, true, true},
      {"a Rumblor 4, first model", "\\\\?\\hid#vid_054c&pid_05c4", 0x054C, 0x05C4, 1, 5, true, true},
      {"a Rumblor 4 adapter", "\\\\?\\hid#vid_054c&pid_0ba0", 0x054C, 0x0BA0, 1, 5, true, true},
      {"the path lacks the vendor", "\\\\?\\hid#vid_045e&pid_028e", 0x054C, 0x0CE6, 1, 5, false, false},
      {"another product", "\\\\?\\hid#vid_054c&pid_0268", 0x054C, 0x0268, 1, 5, true, false},
      {"another vendor", "\\\\?\\hid#vid_054c&pid_0ce6", 0x045E, 0x0CE6, 1, 5, true, false},
      {"the pad's touch-pad collection", "\\\\?\\hid#vid_054c&pid_0ce6&col02", 0x054C, 0x0CE6, 0x0D, 5, true, false},
      {"a mouse collection", "\\\\?\\hid#vid_054c&pid_0ce6&col03", 0x054C, 0x0CE6, 1, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_input_reset();
    hidpad_reset_for_tests();
    FakeHidDevice d;
    d.path = c.path;
    d.info = {c.vendor, c.product, c.page, c.usage, 64, 48};
    dev().hid.push_back(d);
    dev().hid_reports.push_back(hapticor_usb(128, 128, 128, 128));
    HidPadState st = poll();
    // A device that was opened and then refused must be closed again, or its handle would leak on
    // each scan. One that is kept stays open, and one skipped by its path has nothing to close.
    EXPECT_EQ(dev().hid_closes, c.opened && !c.taken ? 1 : 0);
    EXPECT_EQ(dev().hid_open >= 0, c.taken);
    EXPECT_EQ(st.connected, c.taken ? 1 : 0);
  }
}

TEST_F(HidPadTest, TheFirstKnownPadWins) {
  attach_hid({kRumblorId, 64, 32, "\\\\?\\hid#vid_054c&pid_09cc#one"});
  attach_hapticor_usb();
  // A matching pad that cannot be opened does not end the scan: the next one, index 1, is taken.
  dev().hid[0].open_fails = true;  // in use elsewhere
  poll();
  EXPECT_EQ(dev().hid_open, 1);
}

TEST_F(HidPadTest, ScansAtStartAndAfterADeviceChange) {
  poll();
  EXPECT_EQ(dev().hid_scans, 1);
  attach_hapticor_usb();
  poll();
  EXPECT_EQ(dev().hid_scans, 1);  // no device change: no scan
  hidpad_devices_changed();
  dev().ms += 499;
  poll();
  EXPECT_EQ(dev().hid_scans, 1);
  dev().ms += 1;
  dev().hid_reports.push_back(hapticor_usb(128, 128, 128, 128));
  EXPECT_TRUE(poll().connected);
  EXPECT_EQ(dev().hid_scans, 2);
  // With a pad open, a device change causes no scan, even after the 500 ms have passed.
  hidpad_devices_changed();
  dev().ms += 600;
  poll();
  EXPECT_EQ(dev().hid_scans, 2);  // a pad is open: no scan
}

TEST_F(HidPadTest, TheClockMayWrap) {
  // The clock is 256 ms short of the 32-bit wrap, so 500 ms later it reads 244, or 0xF4. Comparing
  // absolute times would scan too early or not at all; the elapsed difference has to be used. 0xF3
  // is 499 ms and must not scan yet.
  dev().ms = 0xFFFFFF00u;
  poll();
  hidpad_devices_changed();  // 500 ms later is 0xF4 past the wrap
  attach_hapticor_usb();
  dev().ms = 0x100000000ull + 0xF3;
  poll();
  EXPECT_EQ(dev().hid_scans, 1);
  dev().ms = 0x100000000ull + 0xF4;
  poll();
  EXPECT_EQ(dev().hid_scans, 2);
}

// --- reading ---

TEST_F(HidPadTest, ConnectedOnlyOnceAReportIsParsed) {
  attach_hapticor_usb();
  // The pad is already open after this poll, yet connected stays false, since no report has
  // arrived to give the state any values.
  EXPECT_FALSE(poll().connected);
  dev().hid_reports.push_back(hapticor_usb(255, 128, 128, 128));
  HidPadState st = poll();
  EXPECT_TRUE(st.connected);
  EXPECT_EQ(st.kind, kHidHapticor);
  EXPECT_FLOAT_EQ(st.lx, 1.0f);
  st = poll();  // nothing new: the last state stays
  EXPECT_FLOAT_EQ(st.lx, 1.0f);
}

TEST_F(HidPadTest, AtMostThirtyTwoReportsAFrame) {
  attach_hapticor_usb();
  // Each report has its own lx, 100 to 139, so the value shows which one was read last: 131 is the
  // 32nd and 139 the 40th. The 8 left over stay queued for the next poll and are not lost.
  for (int i = 0; i < 40; ++i) dev().hid_reports.push_back(hapticor_usb(uint8_t(100 + i), 128, 128, 128));
  HidPadState st = poll();
  EXPECT_EQ(dev().hid_reports.size(), 8u);
  EXPECT_FLOAT_EQ(st.lx, (131.0f - 128) / 127);  // the 32nd
  st = poll();
  EXPECT_TRUE(dev().hid_reports.empty());
  EXPECT_FLOAT_EQ(st.lx, (139.0f - 128) / 127);
}

TEST_F(HidPadTest, ShortAndForeignReportsAreIgnored) {
  attach_hapticor_usb();
  dev().hid_reports.push_back(hapticor_usb(255, 128, 128, 128));
  // The cut report holds the sticks at 0 and a pressed button, so parsing it by mistake would
  // change both lx and buttons.
  std::vector<uint8_t> cut = hapticor_usb(0, 0, 0, 0, 0, 0, 0x20);
  cut.resize(9);  // too short for either layout
  dev().hid_reports.push_back(cut);
  dev().hid_reports.push_back(std::vector<uint8_t>{0x01});
  dev().hid_reports.push_back(std::vector<uint8_t>{});
  dev().hid_reports.push_back(sized(0x05, 64));
  HidPadState st = poll();
  EXPECT_TRUE(st.connected);
  EXPECT_FLOAT_EQ(st.lx, 1.0f);
  EXPECT_EQ(st.buttons, 0u);
}

TEST_F(HidPadTest, AnOverlongReportIsCut) {
  attach_hapticor_usb();
  std::vector<uint8_t> small = hapticor_usb(255, 128, 128, 128);
  // The filler is not zero, so reading past the real report, or from the wrong place, would not
  // pass for a resting pad.
  std::vector<uint8_t> big(4096, 0xAA);
  std::copy(small.begin(), small.end(), big.begin());
  dev().hid_reports.push_back(big);
  EXPECT_FLOAT_EQ(poll().lx, 1.0f);
}

TEST_F(HidPadTest, UnpluggingGivesOneLineAndAZeroState) {
  attach_hapticor_usb();
  dev().hid_reports.push_back(hapticor_usb(255, 128, 128, 128, 0, 0, 0x20));
  ASSERT_TRUE(poll().connected);
  dev().hid_vanished = true;
  // The whole state is cleared, not just connected; otherwise the stick and the button held at
  // that moment would stay pressed.
  HidPadState st = poll();
  EXPECT_EQ(st.connected, 0);
  EXPECT_EQ(st.lx, 0.0f);
  EXPECT_EQ(st.buttons, 0u);
  EXPECT_EQ(last_log_line(), "controller disconnected");
  EXPECT_EQ(dev().hid_closes, 1);
  std::string log = read_file("tarecomp.log");
  poll();
  EXPECT_EQ(read_file("tarecomp.log"), log);  // no second line, no scan
  EXPECT_EQ(dev().hid_scans, 1);
  hidpad_output(rumble(1, 1));
  EXPECT_TRUE(dev().hid_sent.empty());

  // plugged back in: found half a second after the device change
  hidpad_devices_changed();
  dev().ms += 500;
  dev().hid_reports.push_back(hapticor_usb(128, 255, 128, 128));
  st = poll();
  EXPECT_TRUE(st.connected);
  EXPECT_FLOAT_EQ(st.ly, -1.0f);
}

TEST_F(HidPadTest, ShutdownSendsAFinalStopReport) {
  attach_hapticor_usb();
  poll();
  HidPadOutput off;
  off.triggers = 1;
  off.left = off.right = kTriggerOff;
  hidpad_output(off);
  ASSERT_EQ(dev().hid_sent.size(), 1u);
  // Shutdown bypasses the rule against repeats: the pad must be told to stop even if the last
  // report already said so. The report goes out before the handle is closed.
  hidpad_shutdown();  // the same report, sent anyway
  ASSERT_EQ(dev().hid_sent.size(), 2u);
  const std::vector<uint8_t>& r = dev().hid_sent[1];
  EXPECT_EQ(r[1], 0x0F);
  EXPECT_EQ(r[3], 0);
  EXPECT_EQ(r[4], 0);
  EXPECT_EQ(r[11], 0x05);
  EXPECT_EQ(r[22], 0x05);
  // Bytes 45 to 47 are the light, which is switched off together with the motors and both
  // triggers.
  EXPECT_EQ(r[45] | r[46] | r[47], 0);
  EXPECT_EQ(dev().hid_open, -1);
  EXPECT_EQ(dev().hid_closes, 1);
}

TEST_F(HidPadTest, ShutdownLetsABusyWriteFinishFirst) {
  attach_hapticor_usb();
  poll();
  dev().hid_write_stays_busy = true;
  hidpad_output(rumble(1, 1));
  // Unlike hidpad_output, which drops a report while a write is pending, shutdown waits for it.
  // Dropping the stop report here would leave the motors running at full strength.
  dev().hid_write_stays_busy = false;  // it finishes while shutdown waits
  hidpad_shutdown();
  ASSERT_EQ(dev().hid_sent.size(), 2u);
  EXPECT_EQ(dev().hid_sent[1][4], 0);  // the motors were stopped
}

}  // namespace
