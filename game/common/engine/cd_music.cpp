// The CD music player and its control. A clip is one channel of the music
// file's four-channel interleave, which the drive plays into the sound
// processor's CD input while it reads. The player is a state machine in the
// drive state (9-18) run by the CD library's callbacks: each completion
// sends the next command of a clip start, and the end test on the position
// the drive reports stops, loops or restarts the clip. The control routines
// only fill the music cells and post requests in the stream flag.
#include "game/common/support/case_table.h"
#include "game/common/engine/cd_engine.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kCdVolumeLeft = 0x1F801DB0;  // the sound processor's CD input volume
constexpr uint32_t kCdVolumeRight = 0x1F801DB2;

// Drive commands of the player.
constexpr uint32_t kCmdStatus = 1;
constexpr uint32_t kCmdLocate = 2;
constexpr uint32_t kCmdPause = 9;
constexpr uint32_t kCmdFilter = 13;
constexpr uint32_t kCmdMode = 14;
constexpr uint32_t kCmdReportPosition = 16;
constexpr uint32_t kCmdReadAudio = 27;

constexpr uint32_t kStatusReading = 0x20;
constexpr uint32_t kStatusCommandFailed = 0x01;
constexpr uint32_t kMusicModeBits = 0x68;  // audio of the filtered channel, whole sectors, filter
constexpr uint32_t kDoubleSpeed = 0x80;
constexpr uint32_t kSectorBytes = 2048;
constexpr uint32_t kMusicFile = 1;

// The completion callback's action blocks, by their distance from its start.
constexpr uint32_t kBlockStop = 0xF8;
constexpr uint32_t kBlockRestart = 0x108;
constexpr uint32_t kBlockFilter = 0x118;
constexpr uint32_t kBlockMode = 0x144;
constexpr uint32_t kBlockLocate = 0x16C;
constexpr uint32_t kBlockRead = 0x180;
constexpr uint32_t kBlockReport = 0x1B8;
constexpr uint32_t kBlockPlaying = 0x1E4;
constexpr uint32_t kBlockRestarting = 0x1C8;
constexpr uint32_t kBlockStopping = 0x1D8;

bool is_music_state(uint32_t s) { return s >= kMusicStop && s <= kMusicStopping; }

// The completion callback's ten case addresses, by drive state - 9: the
// executable's table, or where the record names none, the table of its data
// that holds these blocks in this order.
uint32_t music_cases_of(const CdEngine& lib) {
  if (lib.music_cases != 0) return lib.music_cases;
  return find_case_table("the music player's completion cases", lib.music_complete_at,
                         {kBlockStop, kBlockRestart, kBlockFilter, kBlockMode, kBlockLocate, kBlockRead,
                          kBlockReport, kBlockPlaying, kBlockRestarting, kBlockStopping},
                         lib.data_first, lib.data_end);
}

uint32_t first_word(uint32_t at) {
  return lbu(at) | lbu(at + 1) << 8 | lbu(at + 2) << 16 | lbu(at + 3) << 24;
}

// What both callbacks do first with their answer (a0 = kind, a1 = bytes):
// keep the kind and the first word; an answer of another kind than the
// callback's goes to the error handler. True when the callback goes on.
bool answer_of_kind(CPU* cpu, const CdEngine& lib, uint32_t wanted) {
  uint32_t kind = cpu->a0() & 0xFF;
  sb(lib.irq_kind, kind);
  uint32_t word = first_word(cpu->a1());
  sw(lib.last_result, word);
  if (kind == wanted) return true;
  lib_call(cpu, lib.music_error, kind, word);
  return false;
}


// The two play requests: from idle the player starts; in a music state it
// is asked to restart, except that playing on leaves a clip that plays alone.
// Both do nothing while a start-up request is pending.
void play_request(CPU* cpu, const CdEngine& lib, bool from_start) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (lib_call(cpu, lib.pump) == 0) {
    lib_call(cpu, lib.enter_critical);
    if (from_start) sw(lib.music_position, lw(lib.music_start));
    uint32_t s = lbu(lib.drive_state);
    if (s == 0) {
      lib_call(cpu, lib.music_callbacks);
      lib_call(cpu, lib.music_start_chain);
      sb(lib.flag, 0);
    } else if (!from_start && (s == kMusicReport || s == kMusicPlaying)) {
      sb(lib.flag, 0);
    } else if (is_music_state(s)) {
      lib_call(cpu, lib.status_query, 1);
      sb(lib.flag, kFlagRestart);
    }
    lib_call(cpu, lib.leave_critical);
  }
  f.leave();
}

}  // namespace

TA_ROLE(CdEngine::music_name, tamain_8007a2f4, taos_80038dd0);
TA_ROLE(CdEngine::random_seed, tamain_8006c294, boot_80011e28);
TA_ROLE(CdEngine::random_next, tamain_8006c2fc, taos_8002a750, boot_80011e60);

namespace cd_engine {

// the player's callbacks installed, the clip not ended
void music_callbacks(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(lib.music_clip_ended, 0);
  lib_call(cpu, lib.cd->swap_complete, lib.music_complete_at);
  lib_call(cpu, lib.cd->swap_ready, lib.music_ready_at);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_callbacks, tamain_8006f90c, taos_800308a0, taend_800144bc);

// the music stopped: the idle completion callback back, no ready callback,
// the drive idle; v0 = 0
void music_off(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.cd->swap_complete, lib.idle_callback_at);
  lib_call(cpu, lib.cd->swap_ready, 0);
  sb(lib.drive_state, 0);
  ret(cpu, 0);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_off, tamain_8006f94c, tamain_80079ae8, taos_800308e0, taos_8002c494, taend_800144fc,
              taend_80015840, tamenu_80035894, boot_80012540);

// the volume down and a pause sent
void music_pause(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.music_volume_shift, 7);
  lib_call(cpu, lib.cd->command_sent, kCmdPause, 0);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_pause, tamain_8006f984, taos_80030918, taend_80014534);

// a clip's command chain starts: full volume, the audio filter sent;
// v0 = 11
void music_start_chain(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  uint32_t params = f.sp() + 16;
  sb(params, lbu(lib.music_file_no));
  sb(params + 1, lbu(lib.music_channel));
  lib_call(cpu, lib.music_volume_shift, 0);
  lib_call(cpu, lib.cd->command_sent, kCmdFilter, params);
  sb(lib.music_clip_ended, 0);
  sb(lib.drive_state, kMusicFilter);
  ret(cpu, kMusicFilter);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_start_chain, tamain_8006f9b0, taos_80030944, taend_80014560);

// the two pause routines: pause, then the drive state they stand for, which
// is also their v0
void pause_into(CPU* cpu, const CdEngine& lib, uint32_t state) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.music_pause);
  sb(lib.drive_state, state);
  ret(cpu, state);
  f.leave();
}

// pause, then the music stops; v0 = 9
void music_stop_pause(CPU* cpu, const CdEngine& lib) { pause_into(cpu, lib, kMusicStop); }
TA_LIB_COPIES(cd_engine::music_stop_pause, tamain_8006fa08, taos_8003099c, taend_800145b8);

// pause, then the clip starts again; v0 = 10
void music_restart_pause(CPU* cpu, const CdEngine& lib) { pause_into(cpu, lib, kMusicRestart); }
TA_LIB_COPIES(cd_engine::music_restart_pause, tamain_8006fa34, taos_800309c8, taend_800145e4);

// the end test on the BCD position at a0: the sector reached, with the
// channel's phase bits of the clip start; at or past the end the clip loops
// or stops; v0 = the new drive state
void music_end_test(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t sector = lib_call(cpu, lib.cd->to_sector, cpu->a0());
  uint32_t mask = lw(lib.music_phase_mask);
  uint32_t position = (mask & lw(lib.music_start)) | (~mask & sector);
  sw(lib.music_position, position);
  uint32_t state;
  if (position < lw(lib.music_end)) {
    state = kMusicPlaying;
    sb(lib.music_clip_ended, 0);
  } else {
    sw(lib.music_position, lw(lib.music_start));
    state = lh(lib.music_loop) != 0 ? lib_call(cpu, lib.music_restart_pause)
                                    : lib_call(cpu, lib.music_stop_pause);
    sb(lib.music_clip_ended, 1);
  }
  sb(lib.drive_state, state);
  ret(cpu, state);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_end_test, tamain_8006fa60, taos_800309f4, taend_80014610);

// a drive error while music runs (kind 5 only, a1 = the answer's first
// word): a lid-opened status restarts the start-up requests and turns the
// music off; a failed command stops the music, but a failed position report
// is given up and play goes on
void music_error(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t kind = cpu->a0(), word = cpu->a1();
  if (kind == kCdError) {
    if ((word & kCdStatusLid) != 0) {
      lib_call(cpu, lib.disc_lost);
      lib_call(cpu, lib.music_off);
    } else if ((word & kStatusCommandFailed) != 0) {
      if (lbu(lib.drive_state) == kMusicReport)
        sb(lib.drive_state, kMusicPlaying);
      else
        lib_call(cpu, lib.music_stop_pause);
    }
  }
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_error, tamain_8006fb0c, taos_80030aa0, taend_800146bc);

// the player's completion callback: the stream flag applied to the state
// (held while the read is being started), then the state's action block
// from the executable's table, which may send the next command
void music_complete(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  uint32_t answer = cpu->a1();
  if (!answer_of_kind(cpu, lib, kCdComplete)) {
    f.leave();
    return;
  }
  uint32_t s = lbu(lib.drive_state), flag = lbu(lib.flag);
  if (s != kMusicRead) {
    sb(lib.flag, 0);
    bool playing = s == kMusicReport || s == kMusicPlaying;
    if (flag == kFlagRestart) {
      if (s == kMusicStop) s = kMusicRestart;
      else if (playing) s = kMusicRestarting;
    } else if (flag == kFlagStop) {
      s = playing ? kMusicStopping : kMusicStop;
    }
  }
  if (is_music_state(s)) {
    uint32_t target = lw(music_cases_of(lib) + 4 * (s - kMusicStop));
    switch (target - lib.music_complete_at) {
      case kBlockStop:
        s = lib_call(cpu, lib.music_off);
        break;
      case kBlockRestart:
        s = lib_call(cpu, lib.music_start_chain);
        break;
      case kBlockFilter:
        sb(lib.mode, lbu(lib.music_mode));
        lib_call(cpu, lib.cd->command_sent, kCmdMode, lib.mode);
        s = kMusicMode;
        break;
      case kBlockMode: {
        uint32_t position = f.sp() + 16;  // three BCD bytes in the frame
        lib_call(cpu, lib.cd->to_position, lw(lib.music_position), position);
        lib_call(cpu, lib.cd->command_sent, kCmdLocate, position);
        s = kMusicLocate;
        break;
      }
      case kBlockLocate:
        lib_call(cpu, lib.cd->command_sent, kCmdReadAudio, 0);
        s = kMusicRead;
        break;
      case kBlockRead:
        if ((lbu(answer) & kStatusReading) != 0) {
          lib_call(cpu, lib.cd->command_sent, kCmdReportPosition, 0);
          s = kMusicReport;
        } else {
          lib_call(cpu, lib.cd->command_sent, kCmdStatus, 0);
          s = kMusicRead;
        }
        break;
      case kBlockReport:
        s = lib_call(cpu, lib.music_end_test, answer);
        break;
      case kBlockPlaying:
        break;
      case kBlockRestarting:
        s = lib_call(cpu, lib.music_restart_pause);
        break;
      case kBlockStopping:
        s = lib_call(cpu, lib.music_stop_pause);
        break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  sb(lib.drive_state, s);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_complete, tamain_8006fb88, taos_80030b1c, taend_80014738);

// the player's ready callback: the delivered sector's header read; the data
// routine, when there is one, may ask for a stop; else the end test runs on
// the header while the clip plays
void music_ready(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 20, .s_count = 2}> f(cpu);
  uint32_t kind = cpu->a0() & 0xFF, answer = cpu->a1();
  if (!answer_of_kind(cpu, lib, kCdDataReady)) {
    f.leave();
    return;
  }
  uint32_t header = f.sp() + 16;
  lib_call(cpu, lib.cd->read_sector, header, 1);
  uint32_t s = lbu(lib.drive_state);
  if (uint32_t fn = lw(lib.music_data_callback)) {
    cpu->a0() = kind;
    cpu->a1() = answer;
    cpu->a2() = header;
    cpu->ra() = kCallRa;
    rt_call(cpu, fn);
    if (cpu->v0() != 0) {
      sb(lib.flag, kFlagStop);
      if (s == kMusicPlaying) lib_call(cpu, lib.music_stop_pause);
      f.leave();
      return;
    }
  }
  if (int8_t(lbu(header + 1)) >= 0 && s == kMusicPlaying) lib_call(cpu, lib.music_end_test, header);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_ready, tamain_8006fd84, taos_80030d18, taend_80014934);

// plays the clip set up from its beginning: the player starts from idle, or is asked
// to restart; nothing while a start-up request is pending or a read runs
void music_play(CPU* cpu, const CdEngine& lib) { play_request(cpu, lib, true); }
TA_LIB_COPIES(cd_engine::music_play, tamain_8006fe9c, taos_80030e30, taend_80014a4c);

// play, or keep playing what plays: as the play from the beginning, but the
// position is kept and a clip already playing is left alone
void music_play_on(CPU* cpu, const CdEngine& lib) { play_request(cpu, lib, false); }
TA_LIB_COPIES(cd_engine::music_play_on, tamain_8006ff34, taos_80030ec8);

// starts the clip set up, or lets it play on
void continue_clip(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(lib.music_clip_sector) != 0) lib_call(cpu, lib.music_play_on);
  f.leave();
}
TA_LIB_COPIES(cd_engine::continue_clip, tamain_8006ffd8, taos_8002c214);

// v0 = the clip number of the name at entry a0 of the name table, or -1
void music_lookup_entry(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.music_lookup, lw(lib.music_name_table + 4 * cpu->a0()));
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_lookup_entry, tamain_80070004, taos_8002c100);

// sets up clip a0 from the music clip table without starting it, looping
// when a1 is non-zero; v0 = 1, or 0 for a clip the table does not hold
void music_setup(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t clip = cpu->a0(), loop = cpu->a1();
  // A clip the table does not hold (the -1 of a name not found) would read
  // before the table: nothing is set up and v0 = 0.
  int32_t clips = int32_t(int16_t(lhu(lib.game_data + kGameMusicCount)));
  if (int32_t(clip) < 0 || int32_t(clip) >= clips) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  lib_call(cpu, lib.drive_speed, 0);
  charge(cpu, 20);
  uint32_t entry = lw(lib.game_data + kGameMusicClips) + 8 * clip;
  uint32_t start = lw(lib.music_file_sector) + lw(entry + kClipFirst);
  uint32_t bytes = lw(entry + kClipSectors) * kSectorBytes;
  sw(lib.music_clip_sector, start);
  sw(lib.music_clip_bytes, bytes);
  uint32_t end = lib_call(cpu, lib.clip_end, start, bytes);
  lib_call(cpu, lib.set_music_mode, 0);
  lib_call(cpu, lib.set_filter, kMusicFile, clip & 3);
  lib_call(cpu, lib.set_loop, loop);
  lib_call(cpu, lib.set_range, start, end, 3);
  sw(lib.music_position, start);
  ret(cpu, 1);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_setup, tamain_80070034, taos_8002c130);

// starts the clip set up, from its beginning
void start_clip(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(lib.music_clip_sector) != 0) lib_call(cpu, lib.music_play);
  f.leave();
}
TA_LIB_COPIES(cd_engine::start_clip, tamain_800700f8);

// the next clip of the playlist at a0, shuffled anew after its last entry
void playlist_next(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t list = cpu->a0();
  uint32_t p = lbu(list + kListPosition), n = lbu(list + kListCount);
  if (n == p + 1) {
    lib_call(cpu, lib.shuffle, list + kListOrder, n);
    p = 0;
  } else {
    p = p + 1;
  }
  uint32_t clip = lbu(list + kListOrder + p);
  sb(list + kListPosition, p);
  ret(cpu, clip);
  f.leave();
}
TA_LIB_COPIES(cd_engine::playlist_next, tamain_80070124);

// the drive speed: a0 is the new mode byte; a change of bit 7 is sent as a
// set-mode and waited for, then the drive is given three blanks
void drive_speed(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t mode = cpu->a0() & 0xFF;
  uint32_t old = lbu(lib.mode);
  sb(lib.mode, mode);
  if (((old ^ mode) & kDoubleSpeed) != 0) {
    lib_call(cpu, lib.cd->command_acked, kCmdMode, lib.mode, 0);
    lib_call(cpu, lib.cd->intr->wait_vblank, 0);
    lib_call(cpu, lib.cd->intr->wait_vblank, 3);
  }
  f.leave();
}
TA_LIB_COPIES(cd_engine::drive_speed, tamain_80070170, taos_8002ae50, tamenu_8003089c, taend_80012b48);

// asks the player to stop; with a0 non-zero waits until it is idle
void music_stop(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t wait = cpu->a0();
  lib_call(cpu, lib.stop_request);
  if (wait != 0)
    while (lib_call(cpu, lib.status_query, 0) != 0) loop_edge(cpu, 6, 0x800701c4);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_stop, tamain_800701c4);

// v0 = what the player does: 0 idle, 1 playing (a position report is asked
// for, so the end test runs), 2 starting or stopping, 3 a request pending
void music_poll(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.status_query, 1);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_poll, tamain_80070200, taos_8002c1f4);

// sets the CD input volume to the music volume shifted right by a0
void music_volume_shift(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  uint32_t v = sra(lh(lib.music_volume), cpu->a0());
  sh(kCdVolumeLeft, v);
  sh(kCdVolumeRight, v);
}
TA_LIB_COPIES(cd_engine::music_volume_shift, tamain_80078c54, taos_800299fc, taend_80015820);

// the player's state: 3 a start-up request pending, 0 idle, 1 playing
// (with a0 non-zero a position report is sent), 2 any other state
void status_query(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t ask = cpu->a0();
  uint32_t v = 3;
  if (lib_call(cpu, lib.pump) == 0) {
    lib_call(cpu, lib.enter_critical);
    uint32_t s = lbu(lib.drive_state);
    if (s == 0) {
      v = 0;
    } else if (s == kMusicPlaying) {
      if (ask != 0) {
        sb(lib.drive_state, kMusicReport);
        lib_call(cpu, lib.cd->command_sent, kCmdReportPosition, 0);
      }
      v = 1;
    } else {
      v = 2;
    }
    lib_call(cpu, lib.leave_critical);
  }
  ret(cpu, v);
  f.leave();
}
TA_LIB_COPIES(cd_engine::status_query, tamain_80078fb0, taos_8002fafc, taend_80012504);

// v0 = the clip number of the music name a0, or -1
void music_lookup(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t name = cpu->a0();
  int32_t count = int32_t(lh(lib.game_data + kGameMusicCount));
  uint32_t found = 0xFFFFFFFFu;
  for (int32_t k = 0; k < count; ++k) {
    uint32_t text = lib_call(cpu, lib.music_name, uint32_t(k));
    if (lib_call(cpu, lib.clib->strcmp, name, text) == 0) {
      found = uint32_t(k);
      break;
    }
    loop_edge(cpu, 10, 0x80079044);
  }
  ret(cpu, found);
  f.leave();
}
TA_LIB_COPIES(cd_engine::music_lookup, tamain_80079044, taos_80030820);

// the music mode: a0 with the player's bits flipped in
void set_music_mode(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 4);
  sb(lib.music_mode, cpu->a0() ^ kMusicModeBits);
}
TA_LIB_COPIES(cd_engine::set_music_mode, tamain_800790c4, taos_8002fa4c, taend_80013d3c);

// the drive's audio filter: file a0, channel a1
void set_filter(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 4);
  sb(lib.music_file_no, cpu->a0());
  sb(lib.music_channel, cpu->a1());
}
TA_LIB_COPIES(cd_engine::set_filter, tamain_800790d8, taos_8002fa60, taend_80013d50);

// the loop flag: a0
void set_loop(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 3);
  sh(lib.music_loop, cpu->a0());
}
TA_LIB_COPIES(cd_engine::set_loop, tamain_800790f0, taos_8002fa78, taend_80013d68);

// the clip's first sector a0, end a1 and phase mask a2, under interrupts off
void set_range(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t start = cpu->a0(), end = cpu->a1(), mask = cpu->a2();
  lib_call(cpu, lib.enter_critical);
  sw(lib.music_start, start);
  sw(lib.music_end, end);
  sw(lib.music_phase_mask, mask);
  lib_call(cpu, lib.leave_critical);
  f.leave();
}
TA_LIB_COPIES(cd_engine::set_range, tamain_80079100, taos_8002fa88, taend_80013d78);

// fills the a1 bytes at a0 with a random order of 0 .. a1 - 1
void shuffle(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  uint32_t order = cpu->a0(), n = cpu->a1();
  const uint32_t seed = f.sp() + 16;
  sw(seed, lib_call(cpu, lib.random_seed));
  for (int32_t m = 0; m < int32_t(n);) {
    uint32_t v = rem_u(lib_call(cpu, lib.random_next, seed), n);
    bool seen = false;
    for (int32_t i = 0; i < m && !seen; ++i) {
      seen = lbu(order + uint32_t(i)) == v;
      loop_edge(cpu, 6, 0x8007915c);
    }
    if (!seen) {
      sb(order + uint32_t(m), v);
      ++m;
    }
    loop_edge(cpu, 12, 0x8007915c);
  }
  f.leave();
}
TA_LIB_COPIES(cd_engine::shuffle, tamain_8007915c, boot_800117f0);

// asks the player to stop, then asks its state (a position report when it plays)
void stop_request(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(lib.flag, kFlagStop);
  lib_call(cpu, lib.status_query, 1);
  f.leave();
}
TA_LIB_COPIES(cd_engine::stop_request, tamain_80079204, taos_8002fb90, taend_80013dec);

}  // namespace cd_engine

// v0 = 1 when the drive state a0 is idle or one of the music player's
void tamain_8006fe7c(CPU* cpu) {
  charge(cpu, 6);
  uint32_t s = cpu->a0();
  ret(cpu, s == 0 || is_music_state(s) ? 1 : 0);
}
TA_COPIES(tamain_8006fe7c, taos_80030e10, taend_80014a2c);

// v0 = the sector after a clip of a1 bytes from sector a0
void tamain_800790b4(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, cpu->a0() + quot_s(cpu->a1() + 2047, kSectorBytes));
}
TA_COPIES(CdEngine::clip_end, tamain_800790b4, taos_80030890);
