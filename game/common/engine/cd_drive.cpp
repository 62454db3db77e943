// The engine's CD drive requests: the dispatcher that sends the drive's
// start-up requests one at a time while the drive is idle, the answers to
// them that identify the disc and fill the track table, the reset after a
// lost disc, the command recorder and the bookkeeping of a data read.
#include "game/common/engine/cd_engine.h"
#include "runtime/guest.h"

namespace {

// The start-up requests 1-7: the drive command each sends.
constexpr uint8_t kRequestCommand[8] = {0, 1, 19, 20, 2, 14, 6, 9};
constexpr uint32_t kRequests = 7;

// Drive states while a request's command is in flight.
constexpr uint32_t kStateStatus = 27;
constexpr uint32_t kStateLast = 33;
constexpr uint32_t kStateTestRead = 32;

constexpr uint32_t kStatusReady = 0x02;  // the status answer's spindle bit: go on
constexpr uint32_t kTestReadFailed = 0x4001;

// The answer routine's case bodies, by their distance from its start.
constexpr uint32_t kCaseStatus = 0xC8;
constexpr uint32_t kCaseTrackCount = 0xD0;
constexpr uint32_t kCaseTrackStart = 0xF8;
constexpr uint32_t kCaseLocated = 0x188;
constexpr uint32_t kCaseModeSet = 0x190;
constexpr uint32_t kCaseTestRead = 0x198;
constexpr uint32_t kCasePaused = 0x1BC;

}  // namespace

TA_ROLE(CdEngine::enter_critical, tamain_8008af70, taos_8004aa58, tamenu_8004f250, taend_800237a8, boot_8001e20c);
TA_ROLE(CdEngine::leave_critical, tamain_8008af80, taos_8004aa68, tamenu_8004f260, taend_800237b8, boot_8001e21c);
TA_ROLE(CdEngine::from_bcd, tamain_8007a228, taos_8002fc04, tamenu_80040474, taend_800141a4, boot_80012c74);
TA_ROLE(CdEngine::to_bcd, tamain_8007a258, taos_8002fc34, tamenu_800404a4, taend_800141d4, boot_80012ca4);
// The request pump every user of the drive calls first: the start-up
// requests' dispatcher below, or taend's own, which finds its blocks
// through a table of its data.
TA_ROLE(CdEngine::pump, tamain_80078ea4, taos_8002ad44, taend_80012a3c, boot_80012064, tamenu_8003eb04);

namespace cd_engine {

// a lost disc: reads refused, normal speed, the start-up requests from the
// first, the disc not identified and the directory cache emptied
void disc_lost(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 12);
  sb(lib.result, 4);
  sb(lib.mode, 0);
  sb(lib.request, 1);
  sb(lib.disc_state, 0);
  sb(lib.dir_phase, 0);
  sw(lib.dir_sector, 0xFFFFFFFFu);
  sb(lib.dir_name, 0);
}
TA_LIB_COPIES(cd_engine::disc_lost, tamain_80078c74, taos_8002fbbc, tamenu_8003e8d4, taend_8001415c, boot_80012c2c);

// the answers to the start-up requests (the completion callback while one
// is in flight): the drive back to idle, the answer kept, then by the state
// the request moves on; a lid-opened status starts the requests again
void id_answer(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t kind = cpu->a0() & 0xFF, answer = cpu->a1();
  uint32_t step = lbu(lib.request);
  sb(lib.irq_kind, kind);
  uint32_t state = lbu(lib.drive_state);
  sb(lib.drive_state, 0);
  uint32_t word = lbu(answer) | lbu(answer + 1) << 8 | lbu(answer + 2) << 16 | lbu(answer + 3) << 24;
  sw(lib.last_result, word);
  if ((word & kCdStatusLid) != 0) {
    lib_call(cpu, lib.disc_lost);
    f.leave();
    return;
  }
  if (state == kStateStatus) {
    if ((word & kStatusReady) != 0) sb(lib.request, 2);
    f.leave();
    return;
  }
  if (kind != kCdComplete && !(kind == kCdError && state == kStateTestRead)) {
    f.leave();
    return;
  }
  if (state >= kStateStatus && state <= kStateLast) {
    uint32_t target = lw(lib.id_cases + 4 * (state - kStateStatus));
    switch (target - lib.id_callback_at) {
      case kCaseStatus:
        step = 2;
        break;
      case kCaseTrackCount:
        sb(lib.track_table, lbu(answer + 1));
        sb(lib.track_table + 1, lbu(answer + 2));
        sb(lib.req_track, lbu(answer + 1));
        step = 3;
        break;
      case kCaseTrackStart: {
        uint32_t track = lbu(lib.req_track), last = lbu(lib.track_table + 1);
        uint32_t index;
        if (track == 0) {  // the answer for the end of the disc
          index = lib_call(cpu, lib.from_bcd, last) + 1;
          step = 4;
        } else {
          index = lib_call(cpu, lib.from_bcd, track);
          uint32_t next = lib_call(cpu, lib.to_bcd, index + 1);
          sb(lib.req_track, next > last ? 0 : next);
        }
        uint32_t entry = lib.track_table + 2 * index;
        sb(entry, lbu(answer + 1));
        sb(entry + 1, lbu(answer + 2));
        break;
      }
      case kCaseLocated:
        step = 5;
        break;
      case kCaseModeSet:
        step = 6;
        break;
      case kCaseTestRead:
        sb(lib.disc_state, (word & kTestReadFailed) == kTestReadFailed ? 1 : 2);
        step = 7;
        break;
      case kCasePaused:
        sb(lib.result, 0);
        step = 0;
        break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  sb(lib.request, step);
  f.leave();
}
TA_LIB_COPIES(cd_engine::id_answer, tamain_80078cbc, taos_8002ab5c, tamenu_8003e91c, taend_80012854, boot_80011e7c);

// sends the pending start-up request's command when the drive is idle;
// v0 = the pending request (0: the disc is identified)
void dispatch(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  lib_call(cpu, lib.enter_critical);
  uint32_t state = lbu(lib.drive_state), request = lbu(lib.request);
  if (state == 0 && request >= 1 && request <= kRequests) {
    charge(cpu, 14);
    sb(lib.drive_state, kRequestStates + request);
    lib_call(cpu, lib.cd->swap_complete, lib.id_callback_at);
    lib_call(cpu, lib.cd->swap_ready, 0);
    uint32_t params = request == 3 ? lib.req_track
                    : request == 4 ? lib.req_position
                    : request == 5 ? lib.req_mode
                                   : 0;
    lib_call(cpu, lib.record_command, kRequestCommand[request], params, 0);
  }
  lib_call(cpu, lib.leave_critical);
  ret(cpu, request);
  f.leave();
}
TA_LIB_COPIES(cd_engine::dispatch, tamain_80078ea4, taos_8002ad44, tamenu_8003eb04, boot_80012064);

// sends command a0 with the parameters at a1 without waiting, recording
// both; v0 = 1 sent, 0 failed
void record_command(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t code = cpu->a0() & 0xFF;
  sw(lib.sent_params, cpu->a1());
  sb(lib.sent_code, code);
  lib_call(cpu, lib.cd->command_sent, code, cpu->a1(), cpu->a2());
  f.leave();
}
TA_LIB_COPIES(cd_engine::record_command, tamain_8007a2c4, taos_8002fca0, tamenu_80040510, taend_80014240, boot_80012d10);

// prepares a data read of a1 bytes to a0: the count raised to whole words;
// v0 = the number of 2,048-byte sectors
void read_setup(CPU* cpu, const CdEngine& lib) {
  charge(cpu, 8);
  uint32_t count = note_read(lib, cpu->a0(), cpu->a1());
  cpu->v1() = ~3u;  // the mask stays behind
  ret(cpu, (count + 2047) >> 11);
}
TA_LIB_COPIES(cd_engine::read_setup, tamain_8007a320, taos_8003145c, boot_80012a84, tamenu_80040540);

}  // namespace cd_engine
