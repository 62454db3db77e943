// The engine's sector read machine. A read request positions the drive, sets
// the read mode and starts reading, each command sent from the completion of
// the one before; every sector whose header names the expected position goes
// to the installed data callback, which says when it has had enough. A request
// while the drive is busy retargets the running read; a sector of the wrong
// position is read again.
#include "game/common/support/case_table.h"
#include "game/common/engine/files_lib.h"
#include "runtime/guest.h"
#include "runtime/poll.h"

namespace {

// Drive states of a data read.
constexpr uint32_t kDriveIdle = 0;
constexpr uint32_t kStopping = 1;
constexpr uint32_t kRepositioning = 2;
constexpr uint32_t kPositioning = 3;
constexpr uint32_t kSettingMode = 4;
constexpr uint32_t kStarting = 5;
constexpr uint32_t kReading = 6;
constexpr uint32_t kLastReadState = 8;

constexpr uint32_t kReadWaitPass = 4;  // the idle wait's instructions a pass

// Read errors.
constexpr uint32_t kErrState = 1;
constexpr uint32_t kErrDrive = 2;
constexpr uint32_t kErrPosition = 3;
constexpr uint32_t kErrNoDisc = 4;

constexpr uint32_t kCmdSetLocation = 2;
constexpr uint32_t kCmdRead = 6;
constexpr uint32_t kCmdPause = 9;
constexpr uint32_t kCmdSetMode = 14;
constexpr uint32_t kReadMode = 0xA0;  // double speed, whole data sectors

// The completion callback's case bodies, from the callback's own start
// (the same layout in every copy).
constexpr uint32_t kCaseIdle = 0xBC;
constexpr uint32_t kCasePosition = 0xCC;
constexpr uint32_t kCaseSetMode = 0xDC;
constexpr uint32_t kCaseRead = 0xFC;
constexpr uint32_t kCaseReading = 0x120;
constexpr uint32_t kCaseKeep = 0x144;
constexpr uint32_t kCaseRetarget = 0x128;
constexpr uint32_t kCaseStop = 0x138;

uint32_t first_word(uint32_t at) {
  return lbu(at) | lbu(at + 1) << 8 | lbu(at + 2) << 16 | lbu(at + 3) << 24;
}

// The completion callback's eight case addresses, by dispatch value - 1:
// the executable's table, or where the record names none, the table of its
// data that holds these blocks in this order.
uint32_t read_cases_of(const FilesLib& lib) {
  if (lib.read_cases != 0) return lib.read_cases;
  return find_case_table("the read machine's completion cases", lib.read_complete_at,
                         {kCaseIdle, kCasePosition, kCaseSetMode, kCaseRead, kCaseReading, kCaseKeep,
                          kCaseRetarget, kCaseStop},
                         lib.eng->data_first, lib.eng->data_end);
}

// What every callback does first: keep the answer's kind and first word.
uint32_t keep_answer(CPU* cpu, const CdEngine& e) {
  uint32_t kind = cpu->a0() & 0xFF;
  sb(e.irq_kind, kind);
  sw(e.last_result, first_word(cpu->a1()));
  return kind;
}

// A pause sent through the layer's own pause, then the state the drive is
// in until it completes; v0 = that state.
void pause_then(CPU* cpu, const FilesLib& lib, uint32_t state) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.pause);
  sb(lib.eng->drive_state, state);
  ret(cpu, state);
  f.leave();
}

// The read machine's completion callback: the next command of the read, or a
// pending retarget or stop once the drive may take it. A stop met while
// sectors arrive takes case `stop_reading` of the table.
void complete_read(CPU* cpu, const FilesLib& lib, uint32_t stop_reading) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const CdEngine& e = *lib.eng;
  uint32_t kind = keep_answer(cpu, e);
  if (kind != kCdComplete) {
    lib_call(cpu, lib.read_error, kind, lw(e.last_result));
    f.leave();
    return;
  }
  uint32_t v = lbu(e.drive_state);
  if (v != kStarting) {
    uint32_t pending = lbu(e.flag);
    sb(e.flag, 0);
    if (pending == kFlagRestart) v = v == kReading ? 7 : kRepositioning;
    else if (pending == kFlagStop) v = v == kReading ? stop_reading : kStopping;
  }
  uint32_t next = v;
  if (v - 1 < kLastReadState) {
    uint32_t target = lw(read_cases_of(lib) + 4 * (v - 1));
    switch (target - lib.read_complete_at) {
      case kCaseIdle:
        lib_call(cpu, e.music_off);
        next = kDriveIdle;
        break;
      case kCasePosition:
        lib_call(cpu, lib.position);
        next = kPositioning;
        break;
      case kCaseSetMode:
        sb(e.mode, kReadMode);
        lib_call(cpu, lib.cd->command_sent, kCmdSetMode, e.mode, 0);
        next = kSettingMode;
        break;
      case kCaseRead:
        lib_call(cpu, lib.cd->swap_ready, lib.read_ready_at);
        lib_call(cpu, lib.cd->command_sent, kCmdRead, 0, 0);
        next = kStarting;
        break;
      case kCaseReading:
        next = kReading;
        break;
      case kCaseKeep:
        break;
      case kCaseRetarget:
        lib_call(cpu, lib.retarget);
        next = kRepositioning;
        break;
      case kCaseStop:
        lib_call(cpu, lib.stop);
        next = kStopping;
        break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  sb(e.drive_state, next);
  f.leave();
}

}  // namespace

namespace files {

// 1 when the drive is idle
void drive_idle(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 4);
  ret(cpu, lbu(lib.eng->drive_state) == kDriveIdle ? 1 : 0);
}
TA_LIB_COPIES(files::drive_idle, tamain_80079a50, taos_8002c484, boot_80011a64);

// installs the data callback a0 (0: the copy to the destination); v0 = the
// previous one
void set_data_callback(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 6);
  uint32_t prev = lw(lib.data_callback);
  sw(lib.data_callback, cpu->a0() != 0 ? cpu->a0() : lib.copy_data_at);
  ret(cpu, prev);
}
TA_LIB_COPIES(files::set_data_callback, tamain_80079a60, taos_80038d78, tamenu_80035dd8, taend_80015d84, boot_80011a0c);

// a plain read of a2 bytes from sector a1 to a0 with the installed callback:
// the count and destination recorded in place (taend links no routine of
// its own for that), then the read started
void plain_read(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t first = cpu->a1();
  note_read(*lib.eng, cpu->a0(), cpu->a2());
  lib_call(cpu, lib.read_request, first);
  f.leave();
}
TA_LIB_COPIES(files::plain_read, tamain_80079a88, taos_8002c454, tamenu_8003ec20, taend_80015dac, boot_80011a34);

// waits until the drive is idle; v0 = the read error, 0 success
void read_wait(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 4);
  while (lbu(lib.eng->drive_state) != kDriveIdle) {
    // A sector is thousands of passes: those before the next event at once.
    cpu->cycles += quiet_passes(cpu, kReadWaitPass, ~uint32_t{0}) * poll_cycles(kReadWaitPass);
    poll_edge(cpu, kReadWaitPass, 0x80079ab8);
  }
  ret(cpu, lbu(lib.eng->result));
}
TA_LIB_COPIES(files::read_wait, tamain_80079ab8, taos_80038da0, tamenu_8003ec50, taend_80015ddc);

// v0 = 1 when the drive is idle (no caller in the game's code)
void is_idle(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 4);
  ret(cpu, lbu(lib.eng->drive_state) == kDriveIdle ? 1 : 0);
}
TA_LIB_COPIES(files::is_idle, tamenu_8003ec10);

// drops the data-ready callback and pauses the drive
void pause(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.cd->swap_ready, 0);
  lib_call(cpu, lib.cd->command_sent, kCmdPause, 0, 0);
  f.leave();
}
TA_LIB_COPIES(files::pause, tamain_80079b20, taos_8002c4cc, tamenu_800358cc, taend_80015878, boot_80012578);

// an error answer (a0 = kind, a1 = its first word): the lid opened loses the
// disc and idles the drive; any other error pauses and idles it
void read_error(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if ((cpu->a0() & 0xFF) == kCdError) {
    if ((cpu->a1() & kCdStatusLid) != 0) {
      sb(lib.eng->result, kErrNoDisc);
      lib_call(cpu, lib.eng->disc_lost);
      lib_call(cpu, lib.eng->music_off);
    } else {
      sb(lib.eng->result, kErrDrive);
      lib_call(cpu, lib.stop);
    }
  }
  f.leave();
}
TA_LIB_COPIES(files::read_error, tamain_80079b4c, taos_8002c4f8, tamenu_800358f8, taend_800158a4, boot_800125a4);

// positions the drive at the target: the error cleared, set-location sent;
// v0 = 3
void position(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t params = f.sp() + 16;
  sb(lib.eng->result, 0);
  lib_call(cpu, lib.cd->to_position, lw(lib.target), params);
  lib_call(cpu, lib.cd->command_sent, kCmdSetLocation, params, 0);
  sb(lib.eng->drive_state, kPositioning);
  ret(cpu, kPositioning);
  f.leave();
}
TA_LIB_COPIES(files::position, tamain_80079bac, taos_8002c558, tamenu_80035958, taend_80015904, boot_80012604);

// pause, then idle; v0 = 1
void stop(CPU* cpu, const FilesLib& lib) { pause_then(cpu, lib, kStopping); }
TA_LIB_COPIES(files::stop, tamain_80079bf4, taos_8002c5a0, tamenu_800359a0, taend_8001594c, boot_8001264c);

// pause, then the target again; v0 = 2
void retarget(CPU* cpu, const FilesLib& lib) { pause_then(cpu, lib, kRepositioning); }
TA_LIB_COPIES(files::retarget, tamain_80079c20, taos_8002c5cc, tamenu_800359cc, taend_80015978, boot_80012678);


// the read machine's data-ready callback: a pending request pauses the
// drive; a sector of the expected position goes to the data callback, one of
// another position is read again
void read_ready(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  const CdEngine& e = *lib.eng;
  uint32_t kind = keep_answer(cpu, e);
  if (kind != kCdDataReady) {
    lib_call(cpu, lib.read_error, kind, lw(e.last_result));
    f.leave();
    return;
  }
  uint32_t pending = lbu(e.flag);
  if (pending == kFlagRestart) {
    lib_call(cpu, lib.retarget);
  } else if (pending == kFlagStop) {
    lib_call(cpu, lib.stop);
  } else {
    uint32_t header = f.sp() + 16;
    lib_call(cpu, lib.cd->read_sector, header, 3);
    uint32_t sector = lib_call(cpu, lib.cd->to_sector, header);
    uint32_t expected = lw(lib.target);
    if (sector != expected) {
      sb(e.result, kErrPosition);
      lib_call(cpu, lib.retarget);
    } else {
      sw(lib.target, expected + 1);
      rt_call(cpu, lw(lib.data_callback));
      if (cpu->v0() != 0) lib_call(cpu, lib.stop);
    }
  }
  f.leave();
}
TA_LIB_COPIES(files::read_ready, tamain_80079da8, taos_8002c754, tamenu_80035b54, taend_80015b00, boot_80012800);

// the default data callback: the sector's bytes to the destination, the last
// one cut at the count in whole words; v0 = 1 when nothing remains
void copy_data(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const CdEngine& e = *lib.eng;
  uint32_t left = lw(e.copy_left), dest = lw(e.copy_dest);
  uint32_t n = left < kDiscSector ? (left + 3) & ~3u : kDiscSector;
  lib_call(cpu, lib.cd->read_sector, dest, n / 4);
  sw(e.copy_dest, dest + n);
  sw(e.copy_left, left - n);
  ret(cpu, left - n == 0 ? 1 : 0);
  f.leave();
}
TA_LIB_COPIES(files::copy_data, tamain_80079e74, taos_8002c820, tamenu_80035c20, taend_80015bcc, boot_800128cc);

// 1 when a0 is a state of a data read (0-8)
void is_read_state(CPU* cpu, const FilesLib&) {
  charge(cpu, 3);
  ret(cpu, cpu->a0() <= kLastReadState ? 1 : 0);
}
TA_LIB_COPIES(files::is_read_state, tamain_80079ef0, taos_8002c89c, tamenu_80035c9c, taend_80015c48, boot_80012948);

// a read request from sector a0: refused until the disc is identified and
// while music or a start-up request holds the drive; from idle the drive is
// positioned, a running read is retargeted
void read_request(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const CdEngine& e = *lib.eng;
  uint32_t first = cpu->a0();
  if (lib_call(cpu, e.pump) != 0) {
    sb(e.result, kErrNoDisc);
    f.leave();
    return;
  }
  lib_call(cpu, e.enter_critical);
  uint32_t state = lbu(e.drive_state);
  if (state > kLastReadState) {
    sb(e.result, kErrState);
  } else {
    sw(lib.target, first);
    if (state == kDriveIdle) {
      lib_call(cpu, lib.cd->swap_complete, lib.read_complete_at);
      lib_call(cpu, lib.cd->swap_ready, 0);
      lib_call(cpu, lib.position);
      sb(e.flag, 0);
    } else {
      sb(e.flag, kFlagRestart);
    }
  }
  lib_call(cpu, e.leave_critical);
  f.leave();
}
TA_LIB_COPIES(files::read_request, tamain_80079f10, taos_8002c8bc, tamenu_80035cbc, taend_80015c68, boot_80012968);

// the completion callback while nothing runs: keeps the answer; the lid
// opened loses the disc
void idle_complete(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  keep_answer(cpu, *lib.eng);
  if ((lw(lib.eng->last_result) & kCdStatusLid) != 0) lib_call(cpu, lib.eng->disc_lost);
  f.leave();
}
TA_LIB_COPIES(files::idle_complete, tamain_80078c10, taos_80031484, tamenu_8003e890, taend_800157dc, boot_80012d40);

// the race's completion callback of the read machine
void read_complete(CPU* cpu, const FilesLib& lib) { complete_read(cpu, lib, 8); }
TA_LIB_COPIES(files::read_complete, tamain_80079c4c, tamenu_800359f8);

// the front end's completion callback of the read machine (the start-up's
// and the ending's are its copies): as the race's, but a stop met while
// sectors arrive takes the restart's case, which pauses the drive
void front_read_complete(CPU* cpu, const FilesLib& lib) { complete_read(cpu, lib, 7); }
TA_LIB_COPIES(files::front_read_complete, taos_8002c5f8, taend_800159a4, boot_800126a4);

}  // namespace files
