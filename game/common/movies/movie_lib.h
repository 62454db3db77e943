// The game's picture and movie code as taos links it (taend carries copies
// for its credits movie, on its own cells): the packed-picture decoder with
// its run-level stream builder, and the movie stream that assembles frames
// from the disc's sectors into a ring, hands them to the motion decoder and
// uploads the decoded slices.
#pragma once

#include "game/calls_MovieLib.h"  // generated: the call slots and the records' names
#include "game/common/engine/cd_engine.h"
#include "game/common/sdk/cd/cd_lib.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/files_lib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/sdk/mdec/mdec_lib.h"
#include "runtime/guest.h"

struct MovieLib {
  // This executable's copy of each routine (generated).
  TA_CALL_SLOTS(MovieLib)

  const MdecLib* mdec;    // decoder reset, command, output and its callback
  const FilesLib* files;  // the LZ expansion of the DC tables
  const CLib* clib;       // the fill of the record clear
  const CdLib* cd;        // the sector data transfer
  const FrameLib* frame;  // uploads and the drawing wait
  const CdEngine* eng;    // the CD stream engine's state, start step and stop

  uint32_t code_table;       // the coefficient code table (executable data)
  // Where the code table is found when it is given as 0: [first, end) of the
  // executable's data, searched once per start for the one table of the
  // code's shape (0: the table above is given).
  uint32_t code_search_first;
  uint32_t code_search_end;
  uint32_t current_stream;   // word: the current MovieStream
  uint32_t sector_callback_cell;  // word: the CD stream engine's sector callback
  uint32_t sector_callback_at;  // MIPS address of the stream's sector callback
  uint32_t output_callback_at;  // MIPS address of its decoder-output callback
  uint32_t clip_table_cell;  // word: address of the movie clip table (8 bytes a clip)
  uint32_t movie_start;      // word: the movie file's first sector
};

// PackedPicture.
constexpr uint32_t kPicLength = 0;   // 16 bits: run-level stream words after its header
constexpr uint32_t kPicCommand = 2;  // 16 bits: upper half of the decode command
constexpr uint32_t kPicWidth = 4;    // 16 bits
constexpr uint32_t kPicHeight = 6;   // 16 bits
constexpr uint32_t kPicDcBytes = 8;  // 16 bits: packed DC table length L
constexpr uint32_t kPicDcTable = 10; // L bytes, then the coefficient bit stream

constexpr uint32_t kRunLevelEnd = 0xFE00;  // end of block, and the padding

// MovieStream (76 bytes, the caller's).
constexpr uint32_t kMsFlags = 0;       // word: bits below
constexpr uint32_t kMsRead = 4;        // 16 bits: ring slot taken next
constexpr uint32_t kMsWrite = 6;       // 16 bits: ring slot being filled
constexpr uint32_t kMsReady = 8;       // 16 bits: complete frames not released
constexpr uint32_t kMsSlots = 10;      // 16 bits: slot count
constexpr uint32_t kMsSlotArray = 12;  // word: slot pointer array
constexpr uint32_t kMsWriteAt = 16;    // word: where the next chunk goes
constexpr uint32_t kMsFrame = 20;      // word: frame being assembled
constexpr uint32_t kMsChunks = 24;     // word: its chunks received
constexpr uint32_t kMsDecoder = 28;    // MovieDecoder
constexpr uint32_t kMsNextCmd = 56;    // word: command buffer the next preparation fills
constexpr uint32_t kMsLastCmd = 60;    // word: command buffer filled last
constexpr uint32_t kMsPrepared = 64;   // word: prepared frame's command buffer, 0 none
constexpr uint32_t kMsX = 68, kMsY = 70, kMsWidth = 72, kMsHeight = 74;  // 16 bits each
constexpr uint32_t kMsClearBytes = 28;

constexpr uint32_t kMsSkip = 1u << 1;     // the rest of the arriving frame is dropped
constexpr uint32_t kMsEnd = 1u << 2;      // a frame at or past the end number arrived
constexpr uint32_t kMsPending = 1u << 3;  // a sector waits for the decoder's slice end

// MovieDecoder (28 bytes at MovieStream + 28).
constexpr uint32_t kMdX = 0;          // 16 bits: VRAM x of the next slice (VRAM units)
constexpr uint32_t kMdY = 2;          // 16 bits
constexpr uint32_t kMdSliceW = 4;     // 16 bits: 24 (24-bit) or 16 (15-bit)
constexpr uint32_t kMdSliceH = 6;     // 16 bits: height rounded up to 16
constexpr uint32_t kMdState = 8;      // byte: below
constexpr uint32_t kMdDepth = 9;      // byte: 1 = 24-bit output
constexpr uint32_t kMdWords = 10;     // 16 bits: words per slice
constexpr uint32_t kMdSlices = 12;    // 16 bits: slices per frame
constexpr uint32_t kMdLeft = 14;      // 16 bits: slices still to come
constexpr uint32_t kMdBuffer0 = 16;   // word: slice buffer 0
constexpr uint32_t kMdBuffer1 = 20;   // word: slice buffer 1
constexpr uint32_t kMdDone = 24;      // word: frame-done routine, 0 none
constexpr uint32_t kMdBytes = 28;

constexpr uint8_t kMdDecoding = 0, kMdIdle = 1, kMdStopped = 2;

// MovieSectorHeader (user data +0), after the 8-byte subheader.
constexpr uint32_t kSecMark0 = 0, kSecMark1 = 2;  // 16 bits: 0x0160, 0x5349
constexpr uint32_t kSecChunk = 4;   // 16 bits: chunk index in its frame
constexpr uint32_t kSecCount = 6;   // 16 bits: chunks of the frame
constexpr uint32_t kSecFrame = 8;   // word
constexpr uint32_t kSecEndFrame = 16;  // word: bits 0-29
constexpr uint32_t kSecHeaderWords = 10;  // subheader and header, as the stream reads them
constexpr uint32_t kChunkBytes = 2016;
constexpr uint16_t kSecMarkA = 0x0160, kSecMarkB = 0x5349;
