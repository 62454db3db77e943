// The run of screens' records, which the screen handlers, the page engine
// and the run time's HD screens share: the ScreenRecord with the current
// handler and the page timer, the page ids, the two ScreenInput messages a
// handler receives, the ExitFlags that end the run, and the control cells of
// the screen step.
#pragma once

#include "game/tamenu/screens/garage_car_screen.h"

#include <cstdint>

// ScreenRecord (32 bytes, filled with 0 by the set-up).
constexpr uint32_t kScreenRecord = 0x800a7830;
constexpr uint32_t kScreenRecordBytes = 32;
constexpr uint32_t kScreenTimer = 16;      // int16: frames before the page's timer fires
constexpr uint32_t kScreenIdleFrames = 18;  // uint16: idle frames on the title page
constexpr uint32_t kScreenHandler = 20;    // MIPS address of the current screen handler
constexpr uint32_t kFirstHandler = 0x8001fda4;

// The page ids, four int16 written together by the page openers.
constexpr uint32_t kPagePrevious = 0x800a7850;
constexpr uint32_t kPageSecondAttribute = 0x800a7852;
constexpr uint32_t kPageId = 0x800a7854;
constexpr uint32_t kPageFirstAttribute = 0x800a7856;

// ScreenInput: the frame message and the pad message, each at its place.
constexpr uint32_t kFrameMessage = 0x8009ab54;
constexpr uint32_t kPadMessage = 0x8009ad0c;
constexpr uint32_t kInputKind = 0;      // 3 frame; 24 pressed, 25 released, 26 repeat, 27 held
constexpr uint32_t kInputSlot = 4;      // frame: the drawing slot; pad: the controller
constexpr uint32_t kFramePointerX = 12;  // uint16
constexpr uint32_t kFramePointerY = 14;  // uint16
constexpr uint32_t kPadButtons = 12;     // button bits of the kind
constexpr uint32_t kPadPointerX = 16;    // uint16
constexpr uint32_t kPadPointerY = 18;    // uint16
constexpr uint32_t kInputFrame = 3;
constexpr uint32_t kInputPressed = 24, kInputReleased = 25, kInputRepeat = 26, kInputHeld = 27;

// ExitFlags: bit 31 ends the run of screens after the frame; bit 0 or 1
// picks the executable the exit switches to.
constexpr uint32_t kExitFlags = 0x80056cf8;
constexpr uint32_t kExitNow = 0x80000000;
constexpr uint32_t kExitToA = 1, kExitToB = 2;

// The screen step's cells.
constexpr uint32_t kPadRecord1 = 0x8009ab6c, kPadRecord2 = 0x8009abbc;  // PadRecords
constexpr uint32_t kPadReset1 = 0x80058d0c;  // non-zero: reset the first record
constexpr uint32_t kPadReset2 = 0x80058d10;  // not 4: reset the second record
constexpr uint32_t kPortData = 0x800a87d0;   // data received from port 1, port 2 64 bytes on
constexpr uint32_t kPortDataStride = 64;
constexpr uint32_t kPortDeviceByte = 1;      // high nibble: the device type
constexpr uint32_t kInputHoldOff = 0x80058d1c;  // frames without map input
constexpr uint32_t kSecondInput = 0x80058d18;   // byte: the second controller feeds the map input
constexpr uint32_t kDrawSlot = 0x8008245c;      // the frame's ordering-table entry
constexpr uint32_t kPageTimerOn = 0x800a7c1a;   // byte
constexpr uint32_t kPageTimerCounting = 0x80058d20;
// The back page's name, a page file's name: its room ends where the garage
// car screen's names begin (64 bytes), which a dealer's page with a back
// link holds at the same time.
constexpr uint32_t kBackPageName = 0x8009ac0c;
constexpr uint32_t kBackPageRoom = kDealerNames - kBackPageName;
constexpr uint32_t kBackPageSet = 0x80058d2c;   // byte

// PagePointer words the step reads and the set-up clears.
constexpr uint32_t kPointerX = 0x800a75f0;
constexpr uint32_t kPointerItemCount = 0x800a75f4;
constexpr uint32_t kPointerY = 0x800a75f8;
constexpr uint32_t kPointerItems = 0x800a7600;

constexpr uint32_t kPageContextStarted = 0x800a7aa8;  // PageContext +0x48
