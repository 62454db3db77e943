// The arcade options' controller set-up: a port's ControllerSetup (one per
// port inside OptionSettings), the controller classes the options menu gives
// each port every frame, and the steering calibration page's cells.
#pragma once

#include "game/common/sdk/pad/pad_input.h"

#include <cstdint>

// ControllerSetup (41 bytes). Each class has nine assignment slots; a slot
// holds a button's bit number in the controller record (below 16) or 16 + n
// for analog channel n.
constexpr uint32_t kSetupPort1 = 0x800817d2, kSetupPort2 = 0x800817fb;
constexpr uint32_t kSetupSize = 41;
constexpr uint32_t kSetupDigital = 1;     // class 0's slots
constexpr uint32_t kSetupWheel = 10;      // class 2's slots
constexpr uint32_t kSetupAnalog = 26;     // class 1's slots
constexpr uint32_t kClassSlots = 9;
constexpr uint32_t kSlotSteer = 2, kSlotAnalogA = 3, kSlotAnalogB = 4;
// Class 2's calibration, after its slots.
constexpr uint32_t kSetupCentre = 19, kSetupInner = 20, kSetupOuter = 21;
constexpr uint32_t kSetupALow = 22, kSetupAHigh = 23, kSetupBLow = 24, kSetupBHigh = 25;
// Class 1's analog mode of slots 3 and 4, relative to its slot block: the
// two signed pairs of the mode, the mode (0 off, 1..8) and the slots kept
// while it is on (slot 3 in the high nibble).
constexpr uint32_t kAnalogPairA = 9, kAnalogPairB = 11, kAnalogMode = 13, kAnalogKept = 14;
constexpr uint32_t kAnalogModes = 8;

constexpr uint32_t kAnalogCode = 16;  // codes from here on name an analog channel
// The receive-buffer byte of an assignment code: channel n is byte 4 + n.
constexpr uint32_t kChannelBias = 12;

// Controller classes.
constexpr uint32_t kClassDigital = 0, kClassAnalog = 1, kClassWheel = 2, kClassNone = 3;

// The class table: each port's receive-buffer address and class, refreshed
// every frame of the options menu.
constexpr uint32_t kPortBuffers = 0x800763e4, kPortClasses = 0x800763ec;
// The options drawing's copy of the page-open flag, kept by the controller
// columns and the calibration page on every call.
constexpr uint32_t kColumnOpen = 0x800763ee;

// The calibration page: the two captures of the steering channel (the
// smaller, the larger once both are in) and the page's state.
constexpr uint32_t kCaptureLow = 0x800763ef, kCaptureHigh = 0x800763f0;
constexpr uint32_t kCalibrationState = 0x8004ebd4;
constexpr int32_t kCalibFirst = 0, kCalibSecond = 1, kCalibRows = 2, kCalibClosed = 3;
constexpr uint32_t kCalibCloseRow = 7;

// Tables of the executable's data: each class's default slots, class 1's
// analog modes (the code for both slots, two signed pairs per mode).
constexpr uint32_t kDefaultsDigital = 0x80052434, kDefaultsAnalog = 0x80052450, kDefaultsWheel = 0x80052440;
constexpr uint32_t kModeCodes = 0x8004edf8, kModePairsA = 0x8004ee04, kModePairsB = 0x8004ee18;

// The controller record is the pad library's PadInput; its buttons.
constexpr uint32_t kPadDown = kPadHeld;
constexpr uint32_t kBtnStart = 0x0008, kBtnUp = 0x0010, kBtnRight = 0x0020, kBtnDown = 0x0040,
                   kBtnLeft = 0x0080, kBtnL2 = 0x0100, kBtnR2 = 0x0200, kBtnL1 = 0x0400,
                   kBtnR1 = 0x0800, kBtnTriangle = 0x1000, kBtnCircle = 0x2000, kBtnCross = 0x4000,
                   kBtnSquare = 0x8000;
constexpr uint32_t kBtnConfirm = 0x6000, kBtnBack = 0x9000;

// Front-end sound effects the pages play.
constexpr uint32_t kSoundStep = 0, kSoundBack = 3, kSoundTaken = 5, kSoundRefused = 6;
