// The game's controller module as each executable links it: the presence
// and types of up to eight pads read from the controller library's receive
// buffers once per frame, the actuator output the game asks for, and the
// decoding of a pad's data into PadInput.
#pragma once

#include "game/calls_PadModule.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/sdk/pad/pad_lib.h"
#include "runtime/guest.h"

struct PadModule {
  // This executable's copy of each routine of the module (generated).
  TA_CALL_SLOTS(PadModule)

  // This executable's controller library and C library.
  const PadLib* pad;
  const CLib* clib;

  uint32_t state;          // ControllerState (offsets below)
  uint32_t buffers;        // the two 64-byte receive buffers
  uint32_t copy;           // their copy, taken once per frame
  uint32_t align_table;    // the alignment table the module asks for
  uint32_t repeat_default; // the ButtonRepeat entry every button starts from
  uint32_t first_pad;      // the front end's PadInput of the first controller (0: none)
};

// ControllerState (96 bytes).
constexpr uint32_t kCtlPresence = 0;   // bits 0-7 slots, 8+p port answered, 10+p adapter
constexpr uint32_t kCtlChanged = 4;
constexpr uint32_t kCtlTypes = 8;      // 8 bytes: type byte per slot
constexpr uint32_t kCtlSlots = 16;     // 8 slot records of 8 bytes
constexpr uint32_t kCtlTypeCounts = 80;  // 16 bytes: pads per device type
constexpr uint32_t kCtlSize = 96;

// A slot record.
constexpr uint32_t kPadSlotSize = 8;
constexpr uint32_t kPadSlotState = 0;  // the library's state number
constexpr uint32_t kPadSlotKind = 1;      // actuator kind, 0: none
constexpr uint32_t kPadSlotPending = 2;   // output asked for and not yet taken
constexpr uint32_t kPadSlotWant0 = 3, kPadSlotWant1 = 4;
constexpr uint32_t kPadSlotSent0 = 5, kPadSlotSent1 = 6;

constexpr uint32_t kBufferSize = 64;
constexpr uint32_t kAdapterSub = 8;    // a position's sub-record behind an adapter
