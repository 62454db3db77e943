// The console's CD-ROM library as each executable links it: the start and the
// controller reset, the command layer with its waits, the interrupt handling
// that turns the controller's answers into state bytes and callbacks, the
// sector transfer and the position conversions. The code is the same in
// every executable; each copy works on its own executable's cells.
#pragma once

#include "game/calls_CdLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/intr/intr_lib.h"
#include "runtime/guest.h"

struct CdLib {
  // This executable's copy of each routine of the library, and of the BIOS
  // stub it calls (generated).
  TA_CALL_SLOTS(CdLib)

  // This executable's interrupt layer: the manager it starts, the source
  // setter, the vertical-blank count the waits read, the dispatch flag.
  const IntrLib* intr;

  // MIPS addresses of the library's own routines, as its code stores them.
  uint32_t irq_callback_at;      // the interrupt callback of source 2
  uint32_t default_complete_at;  // the default command-completion callback
  uint32_t default_ready_at;     // the default ready callback
  uint32_t default_spare_at;     // the default of the spare callback cell

  // Per-command tables of the executable's data, one word per code 0-31.
  uint32_t setloc_first;     // non-zero: given parameters go first by a set-location
  uint32_t clears_ready;     // non-zero: sending the command clears the ready state
  uint32_t has_completion;   // non-zero: a completion follows the acknowledge
  uint32_t acks_record_status;  // non-zero: the acknowledge records the drive status
  uint32_t param_counts;     // parameter bytes of the command
  uint32_t command_names;    // addresses of the command names (diagnostics)
  uint32_t kind_names;       // addresses of the state names 0-5 (diagnostics)

  // Cells.
  uint32_t spare_callback;     // spare callback cell, set by the start
  uint32_t spare_cell;         // spare cell, cleared by the start
  uint32_t complete_callback;  // command-completion callback, 0: none
  uint32_t ready_callback;     // ready callback, 0: none
  uint32_t debug_level;        // signed: > 0 errors printed, >= 2 every command
  uint32_t status;             // last recorded status byte (word)
  uint32_t status2;            // second byte of that response (word)
  uint32_t lid_rises;          // times status bit 4 went from clear to set
  uint32_t last_setloc;        // 4 bytes: parameters of the last set-location
  uint32_t last_mode;          // byte: parameter of the last set-mode
  uint32_t last_command;       // byte: code of the last command written
  uint32_t sync_state;         // byte: 0 pending, 3 acknowledged, 2 complete, 5 error
  uint32_t ready_state;        // byte: 0 none, 1 data ready, 4 data end, 5 error
  uint32_t end_state;          // byte: 0, or 4 after a data end
  uint32_t version_text;       // the library's version, printed at reset
  uint32_t response;           // CdResponse of the last acknowledge, completion or error
  uint32_t ready_response;     // CdResponse of the last data ready, data end or error
  uint32_t end_response;       // CdResponse of the last data end
  uint32_t deadline;           // vertical-blank count at which the current wait gives up
  uint32_t rounds;             // rounds of the current wait
  uint32_t waiter;             // name of the waiting routine (diagnostics)

  // Cells holding register addresses (the executable's data).
  uint32_t port0_cell;         // index write, status read
  uint32_t port1_cell;         // command write, response read
  uint32_t port2_cell;         // parameters at index 0, interrupt enable at index 1
  uint32_t port3_cell;         // request at index 0, interrupt flags at index 1
  uint32_t delay_cell;         // common delay register of the memory control
  uint32_t spu_cell;           // SPU register block
  uint32_t memctl_cell;        // CD memory-control word
  uint32_t dma_control_cell;   // DMA control register
  uint32_t dma3_address_cell;  // DMA channel 3 address, block and control
  uint32_t dma3_block_cell;
  uint32_t dma3_control_cell;

  // Texts of the executable's data.
  uint32_t fmt_start_failed;   // the start gave up
  uint32_t fmt_command;        // a command's name
  uint32_t fmt_no_params;      // a command without its parameters
  uint32_t name_command_wait;  // the acknowledge wait's name
  uint32_t name_complete_wait; // the completion wait's name
  uint32_t msg_timeout;        // a wait ran out
  uint32_t fmt_timeout;        // waiter, command, sync state, ready state
  uint32_t fmt_error;          // an error answer
  uint32_t fmt_error_detail;   // command, status, second byte
  uint32_t msg_bad_kind;       // an answer of kind 6 or 7
  uint32_t fmt_bad_kind;       // its kind
  uint32_t msg_banner;         // the reset's banner
  uint32_t fmt_banner;         // the version line
};

// The controller's answer kinds, as the library also stores them as states.
constexpr uint32_t kCdDataReady = 1;
constexpr uint32_t kCdComplete = 2;
constexpr uint32_t kCdAcknowledge = 3;
constexpr uint32_t kCdDataEnd = 4;
constexpr uint32_t kCdError = 5;

// Bits of the mask that reading one answer gives.
constexpr uint32_t kCdAwaitCompletion = 1;
constexpr uint32_t kCdCallComplete = 2;
constexpr uint32_t kCdCallReady = 4;

// CdResponse: the eight bytes of one answer, zero after the last one read.
constexpr uint32_t kCdResponseBytes = 8;

// Status byte bits the library reads.
constexpr uint32_t kCdStatusLid = 0x10;     // shell opened: counted, and a status goes first
constexpr uint32_t kCdStatusFailed = 0x1D;  // the command failed

// Drive command codes the library itself sends.
constexpr uint32_t kCdGetStatus = 1;
constexpr uint32_t kCdSetLocation = 2;
constexpr uint32_t kCdInitialise = 10;
constexpr uint32_t kCdUnmute = 12;
constexpr uint32_t kCdSetMode = 14;

