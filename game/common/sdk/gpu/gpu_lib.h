// The console library's graphics layer as each executable links it: reset,
// the four-entry transfer queue with drawing sync, the GPU port and DMA
// primitives, VRAM transfers and fill, drawing and display settings, and
// ordering tables. The public routines reach the driver's work through the
// GraphicsDriverTable, a table of routine addresses in the executable's data,
// loaded at every call. The code is the same in every executable; each copy
// works on its own executable's cells.
#pragma once

#include "game/calls_GpuLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/sdk/intr/intr_lib.h"
#include "runtime/guest.h"

struct GpuLib {
  // This executable's copy of each routine of the library (generated).
  TA_CALL_SLOTS(GpuLib)

  const IntrLib* intr;  // the manager's start, DMA callbacks, mask, vblank_count, video mode
  const CLib* clib;     // the memory copy of the settings records

  uint32_t runner_at;  // the queue runner, as it installs itself for DMA channel 2

  // The static cells: the driver-table cell, with the others at fixed
  // distances from it (kCell... below).
  uint32_t cells;
  uint32_t queue;          // four TransferQueueEntry records
  uint32_t fill_packet;    // the fill's packets (kFill... below)
  uint32_t control_bytes;  // 256 bytes: low byte of the last word of each control command

  // The library's texts in the executable's data, at fixed distances from
  // the first (kText... below).
  uint32_t texts;
};

// Static cells, from the driver-table cell. The register cells hold the
// addresses of the console registers and are read at every access.
constexpr uint32_t kCellDriverTable = 0x00;  // address of the GraphicsDriverTable
constexpr uint32_t kCellPrint = 0x04;        // routine of the level-gated diagnostics
constexpr uint32_t kCellState = 0x08;        // GraphicsLibState (below)
constexpr uint32_t kCellVramWidths = 0x88;   // 3 words by GPU type, low 16 bits used
constexpr uint32_t kCellVramHeights = 0x94;
constexpr uint32_t kCellOtTail = 0xb4;       // fixed packet behind the ordering-table closer
constexpr uint32_t kCellOtCloser = 0xc8;     // fixed 4-word packet every cleared table ends in
constexpr uint32_t kCellDataPort = 0xdc;     // GPU data port (reads: the GPU read port)
constexpr uint32_t kCellControlPort = 0xe0;  // GPU control port (reads: the GPU status)
constexpr uint32_t kCellDma2Address = 0xe4;
constexpr uint32_t kCellDma2Block = 0xe8;
constexpr uint32_t kCellDma2Control = 0xec;
constexpr uint32_t kCellDma6Address = 0xf0;
constexpr uint32_t kCellDma6Block = 0xf4;
constexpr uint32_t kCellDma6Control = 0xf8;
constexpr uint32_t kCellDmaEnable = 0xfc;    // DMA control register
constexpr uint32_t kCellQueueWrite = 0x100;  // 0..3
constexpr uint32_t kCellQueueRead = 0x104;   // 0..3
// Interrupt masks kept while all are masked, one cell per saver, so that a
// runner entered from the interrupt keeps the enqueue's.
constexpr uint32_t kCellMaskEnqueue = 0x108;
constexpr uint32_t kCellMaskRunner = 0x10c;
constexpr uint32_t kCellMaskReset = 0x110;   // the driver reset's and the time-out's
constexpr uint32_t kCellDeadline = 0x114;    // signed: vblank_count at which a wait gives up
constexpr uint32_t kCellPolls = 0x118;       // signed: checks made since the time-out start
constexpr uint32_t kResetTextBefore = 0x40;  // the reset line's text lies this far below

// GraphicsLibState (128 bytes, cleared by the reset).
constexpr uint32_t kGlType = 0;          // 8 bits: GPU type 0, 1 or 2
constexpr uint32_t kGlQueueOn = 1;       // 8 bits: 0 runs every operation at once
constexpr uint32_t kGlDebug = 2;         // 8 bits: 1 checks rectangles, 2 and more trace calls
constexpr uint32_t kGlDisplayFlag = 3;   // 8 bits: display mode bit 7
constexpr uint32_t kGlVramW = 4;         // signed 16 bits
constexpr uint32_t kGlVramH = 6;         // signed 16 bits
constexpr uint32_t kGlPending = 8;       // 1 from each enqueue until the completion routine runs
constexpr uint32_t kGlDoneFn = 12;       // routine called once the queue has drained, 0: none
constexpr uint32_t kGlDrawCopy = 16;     // last DrawSetup put (all 0xff: none)
constexpr uint32_t kGlDisplayCopy = 108; // last DisplaySetup put (all 0xff: none)
constexpr uint32_t kGlStateSize = 128;

// TransferQueueEntry (96 bytes).
constexpr uint32_t kEntryFn = 0;      // the executor
constexpr uint32_t kEntryArg = 4;     // its a0: the caller's pointer, or the copy at +12
constexpr uint32_t kEntryExtra = 8;   // its a1
constexpr uint32_t kEntryBlock = 12;  // copy of the caller's argument block
constexpr uint32_t kEntrySize = 96;
constexpr uint32_t kQueueSlots = 4;   // a ring: at most three wait

// GraphicsDriverTable slots the library's call sites use.
constexpr uint32_t kSlotEnqueue = 2;
constexpr uint32_t kSlotFill = 3;
constexpr uint32_t kSlotControl = 4;
constexpr uint32_t kSlotSendList = 6;
constexpr uint32_t kSlotDownload = 7;
constexpr uint32_t kSlotUpload = 8;
constexpr uint32_t kSlotClearTable = 11;
constexpr uint32_t kSlotDriverReset = 13;
constexpr uint32_t kSlotSync = 15;

// DrawSetup (92 bytes, owned by the caller).
constexpr uint32_t kDrawX = 0;           // drawing area, signed 16 bits each
constexpr uint32_t kDrawY = 2;
constexpr uint32_t kDrawW = 4;
constexpr uint32_t kDrawH = 6;
constexpr uint32_t kDrawOffsetX = 8;     // drawing offset, signed 16 bits
constexpr uint32_t kDrawOffsetY = 10;
constexpr uint32_t kDrawWindow = 12;     // texture window, a VramRect of unsigned halves
constexpr uint32_t kDrawPage = 20;       // texture page word
constexpr uint32_t kDrawDither = 22;
constexpr uint32_t kDrawOnDisplay = 23;  // drawing into the displayed area allowed
constexpr uint32_t kDrawBackground = 24; // fill the area first
constexpr uint32_t kDrawColour = 25;     // red, green, blue bytes
constexpr uint32_t kDrawPacket = 28;     // the packet the put builds: tag and up to 9 words
constexpr uint32_t kDrawSetupSize = 92;

// DisplaySetup (20 bytes, owned by the caller).
constexpr uint32_t kDispX = 0;           // display area in VRAM, signed 16 bits each
constexpr uint32_t kDispY = 2;
constexpr uint32_t kDispW = 4;
constexpr uint32_t kDispH = 6;
constexpr uint32_t kDispScreenX = 8;     // screen position and size, signed 16 bits
constexpr uint32_t kDispScreenY = 10;
constexpr uint32_t kDispScreenW = 12;    // 0: the full 2,560 clocks
constexpr uint32_t kDispScreenH = 14;    // 0: 240 lines
constexpr uint32_t kDispInterlace = 16;
constexpr uint32_t kDispTrueColour = 17;
constexpr uint32_t kDispVideoMode = 18;  // the put stores the video mode's low byte here
constexpr uint32_t kDispSpare = 19;
constexpr uint32_t kDisplaySetupSize = 20;

// The fill packet buffer: the fill form is one packet from +0; the rectangle
// form links +0 to a second packet at kFillSecond that restores the drawing
// area and offset.
constexpr uint32_t kFillSecond = 0x28;

// Texts, from the first.
constexpr uint32_t kTextReset = 0x000;        // the reset line (A 3Fh)
constexpr uint32_t kTextResetMode = 0x020;    // reset of another mode
constexpr uint32_t kTextDoneFn = 0x074;       // the drained-queue routine set
constexpr uint32_t kTextDisplayOn = 0x090;    // display enable
constexpr uint32_t kTextSync = 0x0a4;         // drawing sync
constexpr uint32_t kTextBadRect = 0x0b8;      // a rectangle outside the VRAM (caller's name)
constexpr uint32_t kTextRect = 0x0c4;         // x, y, width, height
constexpr uint32_t kTextTraceRect = 0x0d8;    // a traced rectangle (caller's name)
constexpr uint32_t kTextNameFill = 0x0dc;     // the requests' names
constexpr uint32_t kTextNameUpload = 0x0f4;
constexpr uint32_t kTextNameDownload = 0x100;
constexpr uint32_t kTextClearTable = 0x130;   // ordering-table clear
constexpr uint32_t kTextDrawList = 0x148;     // list draw
constexpr uint32_t kTextDrawPut = 0x15c;      // drawing settings put
constexpr uint32_t kTextDisplayPut = 0x190;   // display settings put
constexpr uint32_t kTextTimeout = 0x1a8;      // a wait timed out (A 3Fh)

// GPU status bits the library waits on, and DMA's busy bit.
constexpr uint32_t kGpuReady = 0x04000000;      // ready for a command
constexpr uint32_t kGpuReadReady = 0x08000000;  // VRAM data ready to be read
constexpr uint32_t kDmaBusy = 0x01000000;

