// The engine's CD drive layer as each executable links it: the drive cells
// that file reads and music share, the start-up requests that identify the
// disc and the answers to them, and the CD music player with its control.
#pragma once

#include "game/calls_CdEngine.h"  // generated: the call slots and the records' names
#include "game/common/sdk/cd/cd_lib.h"
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

struct CdEngine {
  // This executable's copy of each routine of the layer, and of the
  // routines of other libraries it calls (generated).
  TA_CALL_SLOTS(CdEngine)

  const CdLib* cd;    // this executable's CD-ROM library
  const CLib* clib;   // its string compare

  // MIPS addresses of the layer's own routines, as its code installs them.
  uint32_t id_callback_at;       // the answers to the start-up requests
  uint32_t idle_callback_at;     // the completion callback while nothing runs
  uint32_t music_complete_at;    // the music player's completion callback
  uint32_t music_ready_at;       // the music player's ready callback

  // Tables of case addresses in the executable's data.
  uint32_t id_cases;             // seven words, by drive state - 27
  uint32_t music_cases;          // ten words, by drive state - 9

  // Drive cells (bytes unless said).
  uint32_t irq_kind;             // answer kind last given to a callback
  uint32_t flag;                 // change asked of the stream: 1 restart, 2 stop
  uint32_t result;               // outcome of the last data read
  uint32_t drive_state;          // 0 idle, 1-8 data read, 9-18 music, 27-33 request
  uint32_t request;              // start-up request still to do, 1-7; 0 done
  uint32_t disc_state;           // 0 after a reset, 1 test read failed, 2 readable
  uint32_t mode;                 // the set-mode parameter; bit 7 double speed
  uint32_t req_track;            // request 3's parameter: BCD track, 0 the end
  uint32_t req_mode;             // request 5's parameter
  uint32_t req_position;         // request 4's parameter: BCD position
  uint32_t last_result;          // word: first four bytes of the last answer
  uint32_t track_table;          // two bytes an entry: track count, track starts
  uint32_t sent_params;          // word: parameters of the last recorded command
  uint32_t sent_code;            // code of the last recorded command
  uint32_t copy_left;            // word: bytes a data read still copies
  uint32_t copy_dest;            // word: where the next sector's bytes go

  // The directory cache that a lost disc empties.
  uint32_t dir_phase;            // signed byte: 0 no walk
  uint32_t dir_sector;           // word: the held directory's sector, -1 none
  uint32_t dir_name;             // the held directory's path

  // Music cells.
  uint32_t music_position;       // word: where play starts, then the sector reached
  uint32_t music_phase_mask;     // word: sector bits that select the channel's phase
  uint32_t music_start;          // word: the clip's first sector
  uint32_t music_end;            // word: the first sector after the clip
  uint32_t music_mode;           // the drive mode while music plays
  uint32_t music_data_callback;  // word: routine given each data sector's header, 0 none
  uint32_t music_loop;           // 16 bits: non-zero, the clip starts again at its end
  uint32_t music_file_no;        // the drive's audio filter: file
  uint32_t music_channel;        //   and channel
  uint32_t music_volume;         // 16 bits: the CD input volume while music plays
  uint32_t music_clip_ended;     // 1 after the end test found the end
  uint32_t music_file_sector;    // word: the music file's first sector
  uint32_t music_clip_sector;    // word: the clip set up last, 0 none
  uint32_t music_clip_bytes;     // word: its length
  uint32_t music_name_table;     // words: addresses of clip names
  uint32_t game_data;            // the GameDataFile

  // The executable's initialised data, where a table of case addresses
  // that the record gives as 0 is found by its contents.
  uint32_t data_first;
  uint32_t data_end;
};

// Drive states of the music player.
constexpr uint32_t kMusicStop = 9;       // pause in flight; then idle
constexpr uint32_t kMusicRestart = 10;   // pause in flight; then the clip again
constexpr uint32_t kMusicFilter = 11;
constexpr uint32_t kMusicMode = 12;
constexpr uint32_t kMusicLocate = 13;
constexpr uint32_t kMusicRead = 14;
constexpr uint32_t kMusicReport = 15;
constexpr uint32_t kMusicPlaying = 16;
constexpr uint32_t kMusicRestarting = 17;
constexpr uint32_t kMusicStopping = 18;

// Drive states of the start-up requests: 26 + the request.
constexpr uint32_t kRequestStates = 26;

// Values of the stream flag.
constexpr uint32_t kFlagRestart = 1;
constexpr uint32_t kFlagStop = 2;

// GameDataFile, as the music look-up reads it.
constexpr uint32_t kGameMusicCount = 18;  // signed 16 bits
constexpr uint32_t kGameMusicClips = 56;  // word: address of the MusicClip table

// MusicClip (8 bytes): first sector from the music file's start, sectors.
constexpr uint32_t kClipFirst = 0;
constexpr uint32_t kClipSectors = 4;

// MusicPlaylist: position, count, then the play order.
constexpr uint32_t kListPosition = 0;
constexpr uint32_t kListCount = 1;
constexpr uint32_t kListOrder = 2;

// Records a data read of `bytes` to `dest` for the sector copy: the count
// raised to whole words; v = that count.
inline uint32_t note_read(const CdEngine& e, uint32_t dest, uint32_t bytes) {
  uint32_t count = (bytes + 3) & ~3u;
  sw(e.copy_left, count);
  sw(e.copy_dest, dest);
  return count;
}
