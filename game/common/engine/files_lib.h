// The engine's disc file layer as each executable links it: the sector read
// machine on the CD library's callbacks, the ISO 9660 directory walk and its
// one-directory cache, the sector ring that feeds streamed expansion, the
// file look-up and loaders, archives and the game's LZ expansion. The drive
// cells it shares with the music player and the start-up requests are the
// CD engine's; its own are here.
#pragma once

#include "game/calls_FilesLib.h"  // generated: the call slots and the records' names
#include "game/common/engine/cd_engine.h"
#include "game/common/sdk/cd/cd_lib.h"
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

struct FilesLib {
  // This executable's copy of each routine of the layer, and of the
  // routines of other libraries it calls (generated).
  TA_CALL_SLOTS(FilesLib)

  const CdEngine* eng;  // the drive cells, requests and critical sections
  const CdLib* cd;      // callbacks, commands, sector transfer, positions
  const CLib* clib;     // strings, heap, the name normaliser, file_error

  // MIPS addresses of the layer's routines, as its code installs them.
  uint32_t read_complete_at;  // the read machine's completion callback
  uint32_t read_ready_at;     // its data-ready callback
  uint32_t copy_data_at;      // the default data callback: copy to the destination
  uint32_t walk_data_at;      // the directory walk's data callback
  uint32_t ring_data_at;      // the sector ring's data callback

  // Cells and data of the executable.
  uint32_t read_cases;     // eight case addresses of the completion callback
  uint32_t target;         // word: the sector expected next
  uint32_t data_callback;  // word: routine given each matching sector
  uint32_t dir_root;       // word: the root directory's own buffer, 0 none
  uint32_t walk_ptr;       // word: next path character the walk reads
  uint32_t walk_buf;       // word: buffer of the walk's next sector
  uint32_t dir_buffer;     // 2,048 bytes: the held directory's first sector
  uint32_t iso_id;         // the five characters of the volume descriptors
  uint32_t ring;           // the SectorRing
  uint32_t fmt_not_found;  // the look-up's message for a missing file
  uint32_t movie_name;     // the movie file's name (0: no movie file here)
  uint32_t movie_start;    // word: the movie file's first sector

  bool pause_between_tries;  // the retry loader calls the empty routine between tries
  bool ring_waits_for_disc;  // the ring wait asks again while the disc is lost, not giving up
};

// SectorRing (20 bytes).
constexpr uint32_t kRingSlots = 0;    // word: address of the 16 buffer addresses
constexpr uint32_t kRingWrite = 4;    // word: where the next sector goes
constexpr uint32_t kRingIndex = 8;    // signed word: its buffer's index
constexpr uint32_t kRingFilled = 12;  // signed word: sectors filled, not released
constexpr uint32_t kRingLeft = 16;    // signed word: sectors still to read
constexpr uint32_t kRingBuffers = 16;

// DiscFileInfo (24 bytes): where a file lies and how long it is.
constexpr uint32_t kInfoPosition = 0;  // three BCD bytes of the first sector
constexpr uint32_t kInfoSize = 4;      // word: bytes
constexpr uint32_t kInfoName = 8;      // 16 bytes of the record's name
constexpr uint32_t kInfoBytes = 24;

// ISO 9660 fields the walk and the search read.
constexpr uint32_t kVdType = 0;
constexpr uint32_t kVdId = 1;
constexpr uint32_t kVdRootExtent = 158;
constexpr uint32_t kVdPrimary = 1;
constexpr uint32_t kVdEnd = 0xFF;
constexpr uint32_t kRecLength = 0;
constexpr uint32_t kRecExtent = 2;
constexpr uint32_t kRecSize = 10;
constexpr uint32_t kRecNameLength = 32;
constexpr uint32_t kRecName = 33;

// ArchiveFile: header, then 12-byte entries.
constexpr uint32_t kArcFlags = 12;  // 16 bits: bit 15, every entry packed
constexpr uint32_t kArcCount = 14;  // signed 16 bits
constexpr uint32_t kArcEntries = 16;
constexpr uint32_t kArcEntryBytes = 12;
constexpr uint32_t kArcEntryOffset = 0;
constexpr uint32_t kArcEntryStored = 4;
constexpr uint32_t kArcEntrySize = 8;
constexpr uint32_t kArcPacked = 0x8000;

// PackedBlock: the expanded size, then the stream.
constexpr uint32_t kPackedSize = 12;
constexpr uint32_t kPackedStream = 16;

constexpr uint32_t kDiscSector = 2048;  // data bytes of a sector

namespace files {
// The front end's read completion, whose entries the build writes; named
// here for tests that run it on a record of their own.
void front_read_complete(CPU* cpu, const FilesLib& lib);
}  // namespace files
