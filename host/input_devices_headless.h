// The stand-in input devices: tests press keys, attach pads and wheels, feed
// HID reports and read back what was sent.
#pragma once
#include "host/input_devices.h"

#include <deque>

struct FakeHidDevice {
  std::string path;
  HidInfo info;
  bool open_fails = false;
};

struct FakeWheelCall {
  std::string what;  // "constant", "spring", "damper", "friction", "periodic", "start" ...
  int32_t a = 0, b = 0;
};

struct FakeInput {
  uint64_t ms = 1000;
  bool keys[256] = {};

  bool xinput_loaded = true;
  bool xpad_present[4] = {};
  XPad xpad[4];
  struct XSet {
    int index;
    uint16_t left, right;
  };
  std::vector<XSet> xinput_sent;

  std::vector<FakeHidDevice> hid;
  int hid_open = -1;  // index into hid, -1 none
  int hid_scans = 0;
  std::deque<std::vector<uint8_t>> hid_reports;  // answered one per read
  bool hid_vanished = false;                     // reads fail from now on
  std::vector<std::vector<uint8_t>> hid_sent;
  std::vector<int> hid_features;
  bool hid_feature_fails = false;  // feature reads are not answered
  bool hid_write_fails = false;
  bool hid_write_stays_busy = false;  // a started write never finishes
  bool hid_write_busy = false;
  int hid_closes = 0;

  bool di_available = true;
  bool di_created = false;
  std::vector<WheelDevice> wheels;
  int wheel_open = -1;
  bool wheel_refuses_exclusive = false;
  bool wheel_acquire_fails = false;
  bool wheel_poll_fails = false;
  int32_t wheel_state_code = 0;
  bool wheel_effect_fails[kEffCount] = {};
  WheelRaw wheel_raw;
  int wheel_coop = -1;  // 1 exclusive, 0 non-exclusive
  bool wheel_effects[kEffCount] = {};
  std::vector<FakeWheelCall> wheel_calls;  // effect traffic, in order
  int wheel_acquires = 0;
};

FakeInput& fake_input();
// Every device detached, the clock at 1,000 ms.
void fake_input_reset();
