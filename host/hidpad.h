// The console maker's pads read directly over HID, USB or Bluetooth: the
// Rumblor 4 and the Hapticor (sticks, analogue triggers, buttons; motors,
// light bar, and the Hapticor's adaptive triggers). One pad at a time.
#pragma once
#include <cstdint>

struct HidPadState {
  uint8_t connected = 0;  // a report has been parsed since the pad was opened
  int32_t kind = 0;       // 1 Rumblor 4, 2 Hapticor
  float lx = 0, ly = 0, rx = 0, ry = 0;  // -1 .. 1, Y positive up
  float l2 = 0, r2 = 0;                  // 0 .. 1
  // bit 0 cross, 1 circle, 2 square, 3 triangle, 4 L1, 5 R1, 6 L3, 7 R3,
  // 8 create/share, 9 options, 10 home, 11 touch-pad click, 12-15 d-pad
  // up, down, left, right
  uint32_t buttons = 0;
};

// One adaptive-trigger effect.
struct TriggerFx {
  int32_t kind = 0;      // 0 off, 1 continuous resistance, 2 vibration
  int32_t start = 0;     // first zone, 0 .. 9
  int32_t strength = 1;  // 1 .. 8
  int32_t frequency = 0; // kind 2 only, 1 .. 255
};
constexpr TriggerFx kTriggerOff{0, 0, 1, 0};

struct HidPadOutput {
  float low = 0;   // strong, low-frequency motor, 0 .. 1
  float high = 0;  // weak, high-frequency motor, 0 .. 1
  uint8_t triggers = 0;  // 1: write the trigger effect blocks
  TriggerFx left, right;  // L2, R2
  uint32_t light = 0;     // 0xBBGGRR
};

enum { kHidRumblor = 1, kHidHapticor = 2 };

void hidpad_poll(HidPadState& out);
void hidpad_devices_changed();
void hidpad_output(const HidPadOutput& o);
void hidpad_shutdown();

// The pieces, for tests.
// Parses one input report of `n` bytes into `st`; false when it is not one of
// the pad's layouts (the state is then untouched).
bool hidpad_parse(int kind, bool bluetooth, const uint8_t* r, int n, HidPadState& st,
                  bool* full_bt_seen);
// Builds the output report (before sequence number and checksum); its length.
int hidpad_build(int kind, bool bluetooth, const HidPadOutput& o, uint8_t* out);
// The length a report of `report_len` bytes is written at: the device's output
// report length (`out_len`, its longest output report) when it declares one,
// else the report's own.
int hidpad_wire_length(int report_len, int out_len);
// The report of `len` bytes as written, in `wire_len` bytes: over Bluetooth
// with the sequence number `seq` (a Hapticor's) and the checksum in its own
// last four bytes; zeros after it up to `wire_len`, or cut at `wire_len`.
void hidpad_wire(int kind, bool bluetooth, const uint8_t* rep, int len, int seq, uint8_t* wire,
                 int wire_len);
// Writes one 11-byte trigger effect block.
void hidpad_effect_block(const TriggerFx& fx, uint8_t* block);
// IEEE 802.3 CRC-32 over `n` bytes, continuing from `crc` (start with 0).
uint32_t hidpad_crc32(uint32_t crc, const uint8_t* p, int n);
// Forgets the pad, the scan state and the sent reports.
void hidpad_reset_for_tests();
