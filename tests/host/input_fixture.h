// A clean input chain over the built-in settings and the stand-in devices.
#pragma once
#include "settings/config.h"
#include "host/input.h"
#include "host/input_devices_headless.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    std::istringstream defaults(config_default_text());
    parse_ini(defaults);
    fake_input_reset();
    input_reset_for_tests();
  }
  void TearDown() override {
    fake_input_reset();
    input_reset_for_tests();
    config_reset_for_tests();
  }

  FakeInput& dev() { return fake_input(); }
  void set(const std::string& key, const std::string& value) { config_set_mem(key, value); }

  // An XInput pad in user index `i`; returns its state to fill in.
  XPad& xpad(int i = 0) {
    dev().xpad_present[i] = true;
    return dev().xpad[i];
  }
  void key(int vk, bool down = true) { dev().keys[vk] = down; }

  // A connected wheel (DirectInput) opened by the first poll.
  void attach_wheel(bool ffb = true, const std::string& name = "Test Wheel") {
    WheelDevice w;
    w.name = name;
    w.type = 0x16;
    w.ffb = ffb;
    dev().wheels.push_back(w);
    wheel_init(nullptr);
  }
  // Raw wheel axis in -1 .. 1 (X, Y, Z, RX, RY, RZ, S0, S1).
  void wheel_axis(int a, float v) { dev().wheel_raw.axes[a] = int32_t(v * 10000.0f); }

  std::vector<uint8_t> report(int port = 0, int capacity = 8) {
    std::vector<uint8_t> out(size_t(capacity > 0 ? capacity : 1), 0xEE);
    int count = -1;
    input_pad_report(port, out.data(), capacity, &count);
    out.resize(size_t(count < 0 ? 0 : count));
    return out;
  }
};

// A HID pad as the stand-in offers it, and its input reports.
struct HidPadModel {
  uint16_t product;
  int in_len, out_len;
  std::string path;
};
constexpr uint16_t kHapticorId = 0x0CE6, kRumblorId = 0x09CC;

inline void attach_hid(const HidPadModel& p) {
  FakeHidDevice d;
  d.path = p.path;
  d.info.vendor = 0x054C;
  d.info.product = p.product;
  d.info.usage_page = 1;
  d.info.usage = 5;
  d.info.in_len = p.in_len;
  d.info.out_len = p.out_len;
  fake_input().hid.push_back(d);
}
inline void attach_hapticor_usb() { attach_hid({kHapticorId, 64, 48, "\\\\?\\HID#VID_054C&PID_0CE6#usb"}); }

// A Hapticor USB input report (0x01, 64 bytes): sticks, triggers and the
// three button bytes (b0 low nibble is the d-pad, 8 released).
inline std::vector<uint8_t> hapticor_usb(uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry, uint8_t l2 = 0,
                                         uint8_t r2 = 0, uint8_t b0 = 0x08, uint8_t b1 = 0, uint8_t b2 = 0) {
  std::vector<uint8_t> r(64, 0);
  r[0] = 0x01;
  r[1] = lx;
  r[2] = ly;
  r[3] = rx;
  r[4] = ry;
  r[5] = l2;
  r[6] = r2;
  r[8] = b0;
  r[9] = b1;
  r[10] = b2;
  return r;
}
