// The console library's interrupt layer as each executable links it: the
// interrupt manager with its vertical-blank and DMA modules, the
// vertical-blank wait, the video mode word and the GTE start. The code is the
// same in every executable; each copy works on its own executable's cells
// and calls its own executable's copies and BIOS stubs.
#pragma once

#include "game/calls_IntrLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

struct IntrLib {
  // This executable's copy of each routine of the library, and of the BIOS
  // stubs it calls (generated).
  TA_CALL_SLOTS(IntrLib)

  // MIPS addresses of the library's own routines, as its code stores and passes them.
  uint32_t resume_at;          // second half of the start: the return address of A 13h
  uint32_t vblank_callback_at; // the vertical-blank module's source-0 callback
  uint32_t vblank_setter_at;   // the vertical-blank slot setter
  uint32_t dma_dispatch_at;    // the DMA module's source-3 callback
  uint32_t dma_setter_at;      // the DMA-channel callback setter

  // The manager's record and the words beside it.
  uint32_t record;             // InterruptManager (offsets below)
  uint32_t table_cell;         // address of the InterruptManagerTable
  uint32_t status_cell;        // address of the interrupt status register
  uint32_t mask_cell;          // address of the interrupt mask register
  uint32_t dma_control_cell;   // address of the DMA control register
  uint32_t unhandled_count;    // dispatches in a row that left a source pending
  uint32_t gpu_status_cell;    // address of the GPU status register
  uint32_t line_counter_cell;  // address of the line counter's count register
  uint32_t end_lines;          // line count at the end of the previous wait
  uint32_t end_vblank;         // vblank_count at the end of the previous wait
  uint32_t video_mode_word;    // the display set-up's mode word
  uint32_t vblank_slots;       // eight vertical-blank callbacks
  uint32_t vblank_count;       // vertical blanks since the module started
  uint32_t line_mode_cell;     // address of the line counter's mode register
  uint32_t dma_irq_cell;       // address of the DMA interrupt register
  uint32_t dma_slots;          // eight DMA-channel callbacks
  uint32_t dma_channel_cell;   // address of DMA channel 0's registers

  // Texts of the executable's data (0: not known; a line of ours instead).
  uint32_t fmt_stopped;        // dispatch without a started manager (status)
  uint32_t fmt_unhandled;      // sources nobody serves (status, mask)
  uint32_t msg_wait_timeout;   // the count wait ran out
  uint32_t fmt_dma_error;      // DMA interrupt register in an error state
  uint32_t fmt_dma_channel;    // channel number, first word of its registers

  // The GTE start and the exception-handler patch.
  uint32_t gte_ra_save;        // keeps ra while the GTE start calls the patch
  uint32_t patch_ra_save;      // keeps ra during the patch (0: the patch keeps it itself)
  uint32_t patch_code;         // six expected words, then six replacement words

  // A word of the executable's data, read for the memory-card start-up.
  uint32_t card_start_word;
};

// InterruptManager, the manager's record (1,050 words, zeroed by the start).
constexpr uint32_t kMgrStarted = 0;         // 16 bits: 1 while installed
constexpr uint32_t kMgrInDispatch = 2;      // 16 bits: 1 while callbacks run
constexpr uint32_t kMgrCallbacks = 4;       // 11 words: callback of source n at +4n
constexpr uint32_t kMgrEnabled = 48;        // 16 bits: sources with a callback
constexpr uint32_t kMgrSavedMask = 50;      // 16 bits: mask kept by the stop
constexpr uint32_t kMgrSavedDma = 52;       // DMA control word kept by the stop
constexpr uint32_t kMgrExitBuffer = 56;     // ExitBuffer of the custom exit
constexpr uint32_t kMgrStackTop = 4120;     // the dispatcher's stack pointer
constexpr uint32_t kMgrWords = 1050;

constexpr uint32_t kMgrSources = 11;        // sources 0..10
constexpr uint32_t kMgrSlots = 8;           // vertical-blank slots, DMA channels

// ExitBuffer (BIOS A 13h): ra, sp, fp, s0-s7, gp.
constexpr uint32_t kExitSp = 4;

// InterruptManagerTable: routine addresses in the executable's data.
constexpr uint32_t kTableSetDma = 4;
constexpr uint32_t kTableSetSource = 8;
constexpr uint32_t kTableStart = 12;
constexpr uint32_t kTableStop = 16;
constexpr uint32_t kTableSetVblank = 20;

// Interrupt sources the manager tells the BIOS about.
constexpr uint32_t kSourceVblank = 0;
constexpr uint32_t kSourceDma = 3;
constexpr uint32_t kSourceCounter0 = 4;
constexpr uint32_t kSourceCounter2 = 6;
constexpr uint32_t kVblankSlotList = 4;     // the slot the handler list's walker takes
