// ControlRecord: one pad as the race reads it each frame (96 bytes): its
// port, the controller library's PadInput with edges and auto-repeat, and
// the pad's driving controls as control bits and analogue values scaled by
// the player's PadSettings. DriveInput: what the player controls hand the
// car's physics for one frame (12 bytes). With the PadSettings fields the
// controller read takes from the hand-over record.
#pragma once

#include "game/common/engine/handover.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/tamain_data.h"

#include <cstdint>

// The three records: the first player's, the second player's and the one
// the stored-stream car is played back into (never read from a pad).
constexpr uint32_t kControlA = 0x800bc1f0;
constexpr uint32_t kControlB = 0x800bc2b0;
constexpr uint32_t kControlC = 0x800bc250;

constexpr uint32_t kCrPort = 0;         // int16 the controller library's port, -1 not read
constexpr uint32_t kCrConnected = 2;    // byte: 1 once the pad answered, 0 after a reset
constexpr uint32_t kCrType = 3;         // byte: the pad's ID byte & 0xF0
constexpr uint32_t kCrPad = 4;          // PadInput (pad_input.h), up to +77
constexpr uint32_t kCrHeld = kCrPad + kPadHeld;        // 16 bits
constexpr uint32_t kCrPressed = kCrPad + kPadPressed;  // 16 bits
constexpr uint32_t kCrRepeat = kCrPad + kPadRepeat;    // 16 bits
constexpr uint32_t kCrNewBits = 78;     // 16 bits: control bits set this frame
constexpr uint32_t kCrBits = 80;        // 16 bits: control bits (below)
constexpr uint32_t kCrAnalogue = 82;    // byte: analogue flags (below)
constexpr uint32_t kCrSteer = 83;       // signed byte -64 .. 64; 0x80 after a clear
constexpr uint32_t kCrThrottle = 84;    // byte 0 .. 15
constexpr uint32_t kCrBrake = 85;       // byte 0 .. 15
constexpr uint32_t kControlRecordSize = 96;
static_assert(kCrPad + kPadInputSize == kCrNewBits, "the library's button state fills +4 ... +77");

// Control bits.
constexpr uint32_t kCtlLeft = 0x0001, kCtlRight = 0x0002, kCtlThrottle = 0x0004, kCtlBrake = 0x0008;
constexpr uint32_t kCtlButton9 = 0x0010, kCtlGearUp = 0x0020, kCtlGearDown = 0x0040, kCtlButton10 = 0x0080;
constexpr uint32_t kCtlExtra0 = 0x0100, kCtlExtra1 = 0x0200;  // not recorded in streams

// Analogue flags.
constexpr uint32_t kAnSteer = 1, kAnThrottle = 2, kAnBrake = 4, kAnType20 = 8;

// Pad types (the ID byte's high nibble).
constexpr uint32_t kPadType20 = 0x20, kPadType40 = 0x40, kPadType50 = 0x50, kPadType70 = 0x70;

// Button bits of the held and pressed words.
constexpr uint32_t kBtnUp = 0x0010, kBtnRight = 0x0020, kBtnDown = 0x0040, kBtnLeft = 0x0080;
constexpr uint32_t kBtnConfirm = 0x6000;  // either of 0x2000 and 0x4000
constexpr uint32_t kBtnPause = 0x0008, kBtnOption = 0x0001;

// PadSettings (handover.h: 41 bytes, the set flag, then three groups):
// per pad type a 9-byte map and the type's calibrations.
constexpr uint32_t kPadMap40 = kPadGroup1;           // pads of type 0x40
constexpr uint32_t kPadMap20 = kPadGroup2;           // pads of type 0x20
constexpr uint32_t kPadSteer20 = kPadGroup2 + 9;     // centre, dead zone, range
constexpr uint32_t kPadThrottle20 = kPadGroup2 + 12; // low, high
constexpr uint32_t kPadBrake20 = kPadGroup2 + 14;
constexpr uint32_t kPadMap50 = kPadGroup3;           // pads of types 0x50 and 0x70
constexpr uint32_t kPadThrottle50 = kPadGroup3 + 9;
constexpr uint32_t kPadBrake50 = kPadGroup3 + 11;
constexpr uint32_t kPadSettings1 = kTamainHandover + kHandoverPad1;  // record A's and C's
constexpr uint32_t kPadSettings2 = kTamainHandover + kHandoverPad2;  // record B's

// A map: button numbers for control bits 0x0100 and 0x0200, the steering,
// throttle and brake selectors (below 16 digital, else analogue byte
// selector & 15), button numbers for 0x0010, 0x0020, 0x0040 and 0x0080.
constexpr uint32_t kMapExtra0 = 0, kMapExtra1 = 1, kMapSteer = 2, kMapThrottle = 3, kMapBrake = 4;
constexpr uint32_t kMapButtons = 5;
constexpr uint32_t kMapBytes = 9;
constexpr uint32_t kAnalogueSelector = 16;

// Calibrations of the executable's data: steering for types 0x40, 0x50 and
// 0x70, pedals for type 0x40.
constexpr uint32_t kFixedSteerCal = 0x8008f8c8;
constexpr uint32_t kFixedPedalCal = 0x8008f8cc;
constexpr uint32_t kCalCentre = 0, kCalDeadZone = 1, kCalRange = 2;
constexpr uint32_t kCalLow = 0, kCalHigh = 1;

// The ports the race-start set-up gives the players, and the controller
// library's default auto-repeat entry it sets.
constexpr uint32_t kPlayer1Port = 0x800b6374;  // byte
constexpr uint32_t kPlayer2Port = 0x800b63f9;  // byte: 0xFF none, 4 the second socket
constexpr uint32_t kRepeatDefaultEntry = 0x800b1ad0;

// DriveInput (12 bytes, on the per-car loop's stack).
constexpr uint32_t kDiAnalogue = 0;  // 16 bits: the record's analogue flags
constexpr uint32_t kDiSteer = 2;     // int16 -4,096 .. 4,096 analogue, else +2 / -2 / 0
constexpr uint32_t kDiBrake = 4;     // int16 pedal curve entry, else 0 / 1
constexpr uint32_t kDiThrottle = 6;  // int16
constexpr uint32_t kDiGear = 8;      // signed byte +1 up, -1 down
constexpr uint32_t kDiButton9 = 9;   // byte
constexpr uint32_t kDiButton10 = 10; // byte
constexpr uint32_t kDriveInputSize = 12;

// The pedal curve of the executable's data: 16 int16 by pedal value.
constexpr uint32_t kPedalCurveTable = 0x8008f3f0;

// ---------------------------------------------------------------------------
// The physics' names of DriveInput's buttons and of the analogue flag that
// sends the steering through the response curve.
constexpr uint32_t kDiReverse = kDiButton9;
constexpr uint32_t kDiExtraBrake = kDiButton10;
constexpr uint32_t kAnSteerCurve = kAnType20;
