// The console library's motion-decoder layer as taos links it (tamenu and
// taend carry copies on their own cells): the reset with the loading of the
// decoder's tables, the decode command with its input transfer on DMA
// channel 0, the output transfer on channel 1 with its completion callback,
// and the bounded waits that reset the decoder when they run out. The
// library never names a register: it reads each register's address from a
// cell of the executable's data before every access.
#pragma once

#include "game/calls_MdecLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/intr/intr_lib.h"
#include "runtime/guest.h"

struct MdecLib {
  // This executable's copy of each routine of the library (generated).
  TA_CALL_SLOTS(MdecLib)

  // The interrupt manager's start and DMA-channel callbacks, and the printf stub.
  const IntrLib* intr;

  // Cells holding register addresses (the executable's data).
  uint32_t in_addr_cell;      // DMA channel 0 base address
  uint32_t in_block_cell;     // DMA channel 0 block control
  uint32_t in_control_cell;   // DMA channel 0 channel control
  uint32_t out_addr_cell;     // DMA channel 1 base address
  uint32_t out_block_cell;    // DMA channel 1 block control
  uint32_t out_control_cell;  // DMA channel 1 channel control
  uint32_t command_cell;      // decoder command/data register
  uint32_t control_cell;      // decoder control (writes) and status (reads)
  uint32_t dma_control_cell;  // DMA control register

  // The two table blocks of the full reset: a command word, then 32 words.
  uint32_t table_a;
  uint32_t table_b;

  // Texts of the executable's data.
  uint32_t fmt_bad_mode;      // reset with a mode other than 0 and 1 (mode)
  uint32_t fmt_timeout;       // a wait ran out (its name)
  uint32_t name_in_wait;      // the input-side wait's name
  uint32_t name_out_wait;     // the output-side wait's name

  // Where register cells given as 0 are found: [first, end) of the
  // executable's image, searched for the one run of the register addresses
  // in the library's data layout (0: the cells above are given).
  uint32_t search_first;
  uint32_t search_end;
};

// The register and table cells as a copy uses them: the record's, or the
// ones found in its image (once per start of the executable; none or several
// runs stop the program).
struct MdecCells {
  uint32_t in_addr_cell, in_block_cell, in_control_cell;
  uint32_t out_addr_cell, out_block_cell, out_control_cell;
  uint32_t command_cell, control_cell, dma_control_cell;
  uint32_t table_a, table_b;
};
MdecCells mdec_cells(const MdecLib& lib);

// Decode command word (first word of a decoder-command buffer).
constexpr uint32_t kMdecCmdWords = 0xFFFF;      // parameter words that follow
constexpr uint32_t kMdecCmdSetBit15 = 1u << 25;  // top bit of every 15-bit pixel
constexpr uint32_t kMdecCmd15Bit = 1u << 27;     // 15-bit output; clear: 24-bit

// Decoder control and status.
constexpr uint32_t kMdecReset = 0x80000000;
constexpr uint32_t kMdecEnableDma = 0x60000000;  // input and output requests
constexpr uint32_t kMdecBusy = 1u << 29;         // status: a command is taking words

// DMA.
constexpr uint32_t kDmaEnableMdec = 0x88;        // DMA control: channels 0 and 1 on
constexpr uint32_t kDmaToMdec = 0x01000201;      // start, from RAM, in blocks
constexpr uint32_t kDmaFromMdec = 0x01000200;    // start, to RAM, in blocks
constexpr uint32_t kDmaRunning = 1u << 24;

// Block control for n words: n / 32 blocks of 32 words.
constexpr uint32_t mdec_blocks(uint32_t n) { return (n >> 5) << 16 | 32; }

// Polls of a wait before it gives up: the counter starts here and the wait
// ends when it goes below 0.
constexpr int32_t kMdecWaitPolls = 0x100000;
