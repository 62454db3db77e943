// The console library's SPU layer as each executable links it: the register
// reset, the start with its transfer event, the transfers between main RAM
// and sound RAM (by DMA channel 4 or through the data port) and their
// completion, the wait, and the routines of the game built on them (the
// sound-bank upload and the hand-over record). The code is the same in every
// executable; each copy works on its own executable's cells and calls its
// own executable's copies. A cell given as 0 is not known yet; a copy that
// needs it stays pending until it is.
#pragma once

#include "game/calls_SpuLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "runtime/guest.h"

struct SpuLib {
  // This executable's copy of each routine of the library, and of the BIOS
  // stubs and the check value it calls (generated).
  TA_CALL_SLOTS(SpuLib)

  // The system module holds the transfer address and mode cells and their
  // setters; its interrupt layer serves the DMA channel and the prints.
  const SysLib* sys;
  const CLib* clib;

  // Cells holding register addresses (the executable's data).
  uint32_t regs_cell;         // SPU register block (offsets below)
  uint32_t dma_addr_cell;     // DMA channel 4 address register
  uint32_t dma_block_cell;    // DMA channel 4 block register
  uint32_t dma_control_cell;  // DMA channel 4 control register
  uint32_t dma_enable_cell;   // DMA control register (channel enables)
  uint32_t bus_cell;          // the sound bus's memory-control word

  // The library's state.
  uint32_t reset_clear;       // a word the reset clears
  uint32_t params;            // four words the reset sets (offsets below)
  uint32_t done;              // 1 once the last transfer is confirmed
  uint32_t callback;          // transfer-completion callback, 0: the event
  uint32_t callback_arg;      // cleared with the callback
  uint32_t silence_block;     // 16 bytes the full reset puts at sound RAM 0x1000
  uint32_t direction;         // current DMA: 1 read from sound RAM, 0 write
  uint32_t dma_ram;           // main-RAM address of the current DMA
  uint32_t dma_blocks;        // 64-byte blocks of the current DMA
  uint32_t event;             // handle of the transfer event
  uint32_t set_up;            // 1 once the event and the DMA callback are set up
  uint32_t reverb_start;      // reverb work-area start value (the executable's data)
  uint32_t reverb_copy;       // the start's copy of it
  uint32_t voice_record;      // a record the start clears (offsets below)
  uint32_t voice_levels;      // 24 halfwords a full start sets to 0xC000
  uint32_t voice_shadow;      // ten halfwords the reset clears (0: not known, left alone)
  uint32_t start_words[2];    // words the start clears before the record
  uint32_t start_clears[7];   // words the start clears at its end, the
                              // transfer mode cells between the third and fourth
                              // (0: not known, left alone)

  // Texts of the executable's data (0: not known; a line of ours instead).
  uint32_t fmt_timeout;       // "%s" of a wait that ran out
  uint32_t msg_reset;         // the reset's status did not clear
  uint32_t msg_busy;          // a register-write chunk stayed busy
  uint32_t msg_status;        // the status did not return after register writes

  uint32_t completion_at;     // the completion routine, as it is installed

  // Where the copies' code differs in order or register: the register write
  // sets the transfer address before (1) or after (0) it keeps the status;
  // the completion waits for the transfer mode to read off in the control
  // or in the status (kSpuControl or kSpuStatus).
  uint32_t address_first;
  uint32_t completion_reg;
};

// SPU registers, offsets from the block.
constexpr uint32_t kSpuVoiceStride = 16;
constexpr uint32_t kSpuVoiceVolLeft = 0;
constexpr uint32_t kSpuVoiceVolRight = 2;
constexpr uint32_t kSpuVoicePitch = 4;
constexpr uint32_t kSpuVoiceStart = 6;
constexpr uint32_t kSpuVoiceEnv1 = 8;
constexpr uint32_t kSpuVoiceEnv2 = 10;
constexpr uint32_t kSpuMainLeft = 0x180;
constexpr uint32_t kSpuMainRight = 0x182;
constexpr uint32_t kSpuReverbLeft = 0x184;
constexpr uint32_t kSpuReverbRight = 0x186;
constexpr uint32_t kSpuKeyOnLo = 0x188;
constexpr uint32_t kSpuKeyOnHi = 0x18a;
constexpr uint32_t kSpuKeyOffLo = 0x18c;
constexpr uint32_t kSpuKeyOffHi = 0x18e;
constexpr uint32_t kSpuPitchModLo = 0x190;
constexpr uint32_t kSpuPitchModHi = 0x192;
constexpr uint32_t kSpuNoiseLo = 0x194;
constexpr uint32_t kSpuNoiseHi = 0x196;
constexpr uint32_t kSpuReverbOnLo = 0x198;
constexpr uint32_t kSpuReverbOnHi = 0x19a;
constexpr uint32_t kSpuReverbArea = 0x1a2;
constexpr uint32_t kSpuTransferAddr = 0x1a6;
constexpr uint32_t kSpuData = 0x1a8;
constexpr uint32_t kSpuControl = 0x1aa;
constexpr uint32_t kSpuTransferControl = 0x1ac;
constexpr uint32_t kSpuStatus = 0x1ae;
constexpr uint32_t kSpuCdLeft = 0x1b0;
constexpr uint32_t kSpuCdRight = 0x1b2;
constexpr uint32_t kSpuExtLeft = 0x1b4;
constexpr uint32_t kSpuExtRight = 0x1b6;

// The control's transfer-mode field.
constexpr uint32_t kSpuModeMask = 0x30;
constexpr uint32_t kSpuModeRegisters = 0x10;
constexpr uint32_t kSpuModeDmaWrite = 0x20;
constexpr uint32_t kSpuModeDmaRead = 0x30;
constexpr uint32_t kSpuStatusBusy = 0x400;

constexpr uint32_t kSpuVoiceCount = 24;
constexpr uint32_t kSpuMaxTransfer = 0x7EFF0;  // the largest transfer, in bytes
constexpr uint32_t kSpuWaitReads = 3840;       // re-reads of a register wait

// The transfer event and the transfer-control operations.
constexpr uint32_t kSpuEventClass = 0xF0000009;
constexpr uint32_t kSpuEventSpec = 0x20;
// The reset's four words, and the record the start clears.
constexpr uint32_t kParamShift = 4;  // the address shift: 3
constexpr uint32_t kSpuParamValues[4] = {2, 3, 8, 7};
constexpr uint32_t kVoiceRecordHalves = 4;  // two halfwords; words at +0, +8, +12

constexpr uint32_t kSpuOpRead = 0, kSpuOpWrite = 1, kSpuOpAddress = 2, kSpuOpStart = 3;
