// The CD-ROM library's command layer: the start, the controller reset and
// flush, the audio set-up, one command with its acknowledge wait, the
// completion wait, the retrying commands, the callback cells, and the
// interrupt handling that reads each answer into the state bytes and calls
// the installed callbacks. Every wait polls guest state; inside the
// interrupt manager's dispatch, where the controller's interrupt cannot come,
// the waits read the controller themselves.
#include "game/common/sdk/cd/cd_lib.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kCdSource = 2;             // the CD-ROM's interrupt source
constexpr uint32_t kWaitBlanks = 960;         // a wait gives up after this many blanks
constexpr uint32_t kWaitRounds = 0x3C0000;    // ... or after more rounds than this
constexpr uint32_t kStartTries = 5;
constexpr uint32_t kShortStartTries = 4;  // the ending's start
constexpr uint32_t kCommandTries = 4;
constexpr uint32_t kDelayNormal = 0x1325;     // the common delay register's value
constexpr uint32_t kEventClass = 0xF0000003;  // the library's event class
constexpr uint32_t kEventComplete = 0x20;
constexpr uint32_t kEventReady = 0x40;

// Port bits.
constexpr uint32_t kPortResponse = 0x20;      // port 0: a response byte is there
constexpr uint32_t kAckAll = 7;               // port 3 at index 1: kinds 1-7

// The ports are reached through cells that hold their addresses.
void put_port(uint32_t cell, uint32_t v) { sb(lw(cell), v); }
uint32_t get_port(uint32_t cell) { return lbu(lw(cell)); }

uint32_t name_of(uint32_t table, uint32_t index) { return lw(table + 4 * index); }

void copy_response(uint32_t from, uint32_t to) {
  for (uint32_t i = 0; i < kCdResponseBytes; ++i) sb(to + i, lbu(from + i));
}

// One interrupt's answers: reads them until the controller has none, calling
// the ready callback before the completion callback for each.
void drain(CPU* cpu, const CdLib& lib) {
  for (;;) {
    uint32_t due = lib_call(cpu, lib.read_answer);
    if (due == 0) return;
    if (due & kCdCallReady) {
      if (uint32_t fn = lw(lib.ready_callback)) {
        cpu->a0() = lbu(lib.ready_state);
        cpu->a1() = lib.ready_response;
        cpu->ra() = kCallRa;
        rt_call(cpu, fn);
      }
    }
    if (due & kCdCallComplete) {
      if (uint32_t fn = lw(lib.complete_callback)) {
        cpu->a0() = lbu(lib.sync_state);
        cpu->a1() = lib.response;
        cpu->ra() = kCallRa;
        rt_call(cpu, fn);
      }
    }
    loop_edge(cpu, 16, 0x80085828);
  }
}

// Reads the controller from a wait while the dispatcher runs, keeping the
// index the main code had selected.
void poll_in_dispatch(CPU* cpu, const CdLib& lib) {
  if (lhu(lib.intr->record + kMgrInDispatch) == 0) return;
  uint32_t index = get_port(lib.port0_cell) & 3;
  drain(cpu, lib);
  put_port(lib.port0_cell, index);
}

uint32_t vblanks(CPU* cpu, const CdLib& lib) {
  return lib_call(cpu, lib.intr->wait_vblank, 0xFFFFFFFFu);
}

void arm_wait(CPU* cpu, const CdLib& lib, uint32_t name) {
  sw(lib.deadline, vblanks(cpu, lib) + kWaitBlanks);
  sw(lib.rounds, 0);
  sw(lib.waiter, name);
}

// The wait's time-out test: the deadline passed, or too many rounds.
bool timed_out(CPU* cpu, const CdLib& lib) {
  uint32_t now = vblanks(cpu, lib);
  if (int32_t(lw(lib.deadline)) < int32_t(now)) return true;
  uint32_t rounds = lw(lib.rounds);
  sw(lib.rounds, rounds + 1);
  return int32_t(rounds) > int32_t(kWaitRounds);
}

// A wait gave up: both diagnostics, then the controller flushed. The second
// takes a fifth argument, in the caller's frame at sp + 16.
void give_up(CPU* cpu, const CdLib& lib) {
  if (lib.msg_timeout != 0) {
    lib_call(cpu, lib.intr->bios_puts, lib.msg_timeout);
    lib_call(cpu, lib.intr->bios_printf, lib.fmt_timeout, lw(lib.waiter),
             name_of(lib.command_names, lbu(lib.last_command)),
             name_of(lib.kind_names, lbu(lib.sync_state)),
             name_of(lib.kind_names, lbu(lib.ready_state)));
  } else {
    rt_log(0, "cd: a wait ran out (command %u, states %u, %u)", lbu(lib.last_command),
           lbu(lib.sync_state), lbu(lib.ready_state));
  }
  lib_call(cpu, lib.flush);
}

// The retrying commands: up to four attempts, each with the caller's
// completion callback held back around the status and set-location that may
// go first, so that it sees only the caller's command.
void retrying(CPU* cpu, const CdLib& lib, bool wait_ack) {
  charge(cpu, 14);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 16, .s_count = 8}> f(cpu);
  uint32_t code = cpu->a0() & 0xFF, params = cpu->a1(), result = wait_ack ? cpu->a2() : 0;
  uint32_t callback = lw(lib.complete_callback);
  for (uint32_t attempt = 0; attempt < kCommandTries; ++attempt) {
    sw(lib.complete_callback, 0);
    if (code != kCdGetStatus && (lw(lib.status) & kCdStatusLid) != 0)
      lib_call(cpu, lib.command, kCdGetStatus, 0, 0, 0);
    bool located = true;
    if (params != 0 && lw(lib.setloc_first + 4 * code) != 0)
      located = lib_call(cpu, lib.command, kCdSetLocation, params, result, 0) == 0;
    if (located) {
      sw(lib.complete_callback, callback);
      if (lib_call(cpu, lib.command, code, params, result, wait_ack ? 0 : 1) == 0) {
        ret(cpu, 1);
        f.leave();
        return;
      }
    }
    loop_edge(cpu, 20, 0x8008340c);
  }
  sw(lib.complete_callback, callback);
  ret(cpu, 0);
  f.leave();
}

// A default callback: delivers the library's event of the given spec.
void deliver_event(CPU* cpu, const CdLib& lib, uint32_t spec) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.bios_deliver_event, kEventClass, spec);
  f.leave();
}

// One swap of a cell: v0 = the routine it held.
void swap_cell(CPU* cpu, uint32_t cell) {
  charge(cpu, 4);
  uint32_t old = lw(cell);
  sw(cell, cpu->a0());
  ret(cpu, old);
}

// The start's resets: up to `limit`, with no pause between them; after the
// last failure the diagnostic is printed. v0 = 1 on success, else 0.
bool start_resets(CPU* cpu, const CdLib& lib, uint32_t limit) {
  for (uint32_t tries = 0;; ++tries) {
    if (tries == limit) {
      if (lib.fmt_start_failed != 0)
        lib_call(cpu, lib.intr->bios_printf, lib.fmt_start_failed);
      else
        rt_log(0, "cd: the drive did not start after %u resets", limit);
      ret(cpu, 0);
      return false;
    }
    if (lib_call(cpu, lib.reset, 1) == 1) break;
    loop_edge(cpu, 6, 0x80083160);
  }
  ret(cpu, 1);
  return true;
}

}  // namespace

TA_ROLE(CdLib::bios_deliver_event, tamain_8008b640, taos_8004b128, tamenu_8004f670, taend_80023848, boot_8001e25c);

namespace cd {

// starts the library: up to five resets with the audio set-up, then the
// default callbacks; v0 = 1, or 0 after five failures (callbacks unchanged)
void start(CPU* cpu, const CdLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (start_resets(cpu, lib, kStartTries)) {
    charge(cpu, 10);
    sw(lib.complete_callback, lib.default_complete_at);
    sw(lib.ready_callback, lib.default_ready_at);
    sw(lib.spare_callback, lib.default_spare_at);
    sw(lib.spare_cell, 0);
  }
  f.leave();
}
TA_LIB_COPIES(cd::start, tamain_80083160, tamenu_80047440, boot_80016b6c);

// the front end's start: the same resets; the two main callbacks stored
// directly, the spare callback and the spare cell through their setters
void start_front(CPU* cpu, const CdLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (start_resets(cpu, lib, kStartTries)) {
    charge(cpu, 8);
    sw(lib.complete_callback, lib.default_complete_at);
    sw(lib.ready_callback, lib.default_ready_at);
    lib_call(cpu, lib.swap_spare_callback, lib.default_spare_at);
    lib_call(cpu, lib.swap_spare, 0);
    ret(cpu, 1);
  }
  f.leave();
}
TA_LIB_COPIES(cd::start_front, taos_80042c48);

// the ending's start: up to four resets with the audio set-up, then the
// three default callbacks (the spare cell left as it is); v0 = 1, or 0 after
// four failures (callbacks unchanged)
void start_four(CPU* cpu, const CdLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (start_resets(cpu, lib, kShortStartTries)) {
    charge(cpu, 8);
    sw(lib.complete_callback, lib.default_complete_at);
    sw(lib.ready_callback, lib.default_ready_at);
    sw(lib.spare_callback, lib.default_spare_at);
  }
  f.leave();
}
TA_LIB_COPIES(cd::start_four, taend_8001f188);

// the default command-completion callback: the library's completion event
void default_complete(CPU* cpu, const CdLib& lib) { deliver_event(cpu, lib, kEventComplete); }
TA_LIB_COPIES(cd::default_complete, tamain_800831e4, taos_80042ccc, tamenu_800474c4, taend_8001f20c, boot_80016bf0);

// the default ready callback: the library's ready event
void default_ready(CPU* cpu, const CdLib& lib) { deliver_event(cpu, lib, kEventReady); }
TA_LIB_COPIES(cd::default_ready, tamain_8008320c, taos_80042cf4, tamenu_800474ec, taend_8001f234, boot_80016c18);

// the default of the spare callback cell: the ready event too
void default_spare(CPU* cpu, const CdLib& lib) { deliver_event(cpu, lib, kEventReady); }
TA_LIB_COPIES(cd::default_spare, tamain_80083234, taos_80042d1c, tamenu_80047514, taend_8001f25c, boot_80016c40);

// reset by mode: 2 only re-arms the interrupt callback; 0 resets the
// controller; 1 also sets the audio up; v0 = 1 done, 0 failed
void reset(CPU* cpu, const CdLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t mode = cpu->a0();
  uint32_t done = 1;
  if (mode == 2) {
    lib_call(cpu, lib.rearm);
  } else if (lib_call(cpu, lib.full_reset) != 0) {
    done = 0;
  } else if (mode == 1) {
    done = lib_call(cpu, lib.audio_setup) == 0 ? 1 : 0;
  }
  ret(cpu, done);
  f.leave();
}
TA_LIB_COPIES(cd::reset, tamain_8008329c, taos_80042d84, boot_80016ca8, tamenu_8004757c, taend_8001f2c4);

// swaps the command-completion callback; v0 = the previous one
void swap_complete(CPU* cpu, const CdLib& lib) { swap_cell(cpu, lib.complete_callback); }
TA_LIB_COPIES(cd::swap_complete, tamain_800833e4, taos_80042ecc, boot_80016df0, tamenu_800476c4, taend_8001f40c);

// swaps the ready callback; v0 = the previous one
void swap_ready(CPU* cpu, const CdLib& lib) { swap_cell(cpu, lib.ready_callback); }
TA_LIB_COPIES(cd::swap_ready, tamain_800833f8, taos_80042ee0, boot_80016e04, tamenu_800476d8, taend_8001f420);

// command a0 with the parameters at a1, waiting for its acknowledge, the
// answer to a2; v0 = 1 done, 0 after four failed attempts
void command_acked(CPU* cpu, const CdLib& lib) { retrying(cpu, lib, true); }
TA_LIB_COPIES(cd::command_acked, tamain_8008340c, taos_80042ef4, tamenu_800476ec, taend_8001f434);

// command a0 with the parameters at a1, sent without waiting; its answers
// reach the callbacks; v0 = 1 sent, 0 after four failed attempts
void command_sent(CPU* cpu, const CdLib& lib) { retrying(cpu, lib, false); }
TA_LIB_COPIES(cd::command_sent, tamain_80083548, taos_80043030, tamenu_80047828, taend_8001f570, boot_80016f54);

// swaps the spare callback cell; v0 = the previous value
void swap_spare_callback(CPU* cpu, const CdLib& lib) { swap_cell(cpu, lib.spare_callback); }
TA_LIB_COPIES(cd::swap_spare_callback, tamain_80084168, taos_80043c50, boot_80017b74, tamenu_80048448, taend_80020190);

// swaps the spare cell; v0 = the previous value, v1 the base the code
// addresses the cell from, 0x30 below it
void swap_spare(CPU* cpu, const CdLib& lib) {
  swap_cell(cpu, lib.spare_cell);
  cpu->v1() = lib.spare_cell - 0x30;
}
TA_LIB_COPIES(cd::swap_spare, tamain_8008417c, taos_80043c64, boot_80017b88, tamenu_8004845c, taend_800201a4);

// reads one answer of the controller: acknowledges it, records the status,
// keeps the response where its callback finds it and sets the state bytes;
// v0 = which callbacks are due (0: none pending, or a kind outside 1-5)
void read_answer(CPU* cpu, const CdLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  const uint32_t kind_at = f.sp() + 16, bytes = f.sp() + 24;
  put_port(lib.port0_cell, 1);
  uint32_t kind = get_port(lib.port3_cell) & 7;
  if (kind == 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  for (;;) {
    uint32_t again = get_port(lib.port3_cell) & 7;
    if (again == kind) break;
    kind = again;
    poll_edge(cpu, 6, 0x800841a0);
  }
  sb(kind_at, kind);
  uint32_t n = 0;
  while (n < kCdResponseBytes && (get_port(lib.port0_cell) & kPortResponse) != 0) {
    sb(bytes + n, get_port(lib.port1_cell));
    ++n;
    loop_edge(cpu, 9, 0x800841a0);
  }
  for (uint32_t i = n; i < kCdResponseBytes; ++i) sb(bytes + i, 0);
  put_port(lib.port0_cell, 1);
  put_port(lib.port3_cell, kAckAll);
  put_port(lib.port2_cell, kAckAll);

  charge(cpu, 14);
  uint32_t last = lbu(lib.last_command);
  bool completes = lw(lib.has_completion + 4 * last) != 0;
  uint32_t failed = 0;
  if (kind != kCdAcknowledge || lw(lib.acks_record_status + 4 * last) != 0) {
    uint32_t first = lbu(bytes);
    if ((lw(lib.status) & kCdStatusLid) == 0 && (first & kCdStatusLid) != 0)
      sw(lib.lid_rises, lw(lib.lid_rises) + 1);
    sw(lib.status, first);
    sw(lib.status2, lbu(bytes + 1));
    failed = first & kCdStatusFailed;
  }
  if (kind == kCdError && int32_t(lw(lib.debug_level)) > 0 && lib.fmt_error != 0) {
    lib_call(cpu, lib.intr->bios_printf, lib.fmt_error);
    lib_call(cpu, lib.intr->bios_printf, lib.fmt_error_detail, name_of(lib.command_names, last),
             lw(lib.status), lw(lib.status2));
  }
  uint32_t due = 0;
  switch (kind) {
    case kCdAcknowledge:
      if (failed != 0) {
        sb(lib.sync_state, kCdError);
        due = kCdCallComplete;
      } else if (completes) {
        sb(lib.sync_state, kCdAcknowledge);
        due = kCdAwaitCompletion;
      } else {
        sb(lib.sync_state, kCdComplete);
        due = kCdCallComplete;
      }
      copy_response(bytes, lib.response);
      break;
    case kCdComplete:
      sb(lib.sync_state, failed != 0 ? kCdError : kCdComplete);
      copy_response(bytes, lib.response);
      due = kCdCallComplete;
      break;
    case kCdDataReady:
      if (n == 1) failed = 0;  // the status byte alone is never an error
      sb(lib.ready_state, failed != 0 ? kCdError : kCdDataReady);
      copy_response(bytes, lib.ready_response);
      put_port(lib.port0_cell, 0);
      put_port(lib.port3_cell, 0);  // the sector is wanted only when a callback asks
      due = kCdCallReady;
      break;
    case kCdDataEnd:
      sb(lib.end_state, kCdDataEnd);
      sb(lib.ready_state, kCdDataEnd);
      copy_response(bytes, lib.end_response);
      copy_response(bytes, lib.ready_response);
      due = kCdCallReady;
      break;
    case kCdError:
      sb(lib.ready_state, kCdError);
      sb(lib.sync_state, kCdError);
      copy_response(bytes, lib.response);
      copy_response(bytes, lib.ready_response);
      due = kCdCallReady | kCdCallComplete;
      break;
    default:  // kinds 6 and 7: acknowledged above, reported, otherwise ignored
      if (lib.msg_bad_kind != 0) {
        lib_call(cpu, lib.intr->bios_puts, lib.msg_bad_kind);
        lib_call(cpu, lib.intr->bios_printf, lib.fmt_bad_kind, kind);
      } else {
        rt_log(0, "cd: an answer of kind %u ignored", kind);
      }
      break;
  }
  ret(cpu, due);
  f.leave();
}
TA_LIB_COPIES(cd::read_answer, tamain_800841a0, taos_80043c88, taend_800201c8, tamenu_80048480, boot_80017bac);

// the completion wait: a0 = 0 waits, else only tests; the answer to a1;
// v0 = 2 complete, 5 error (reported once, then 2), 0 still busy, -1 time-out
void complete_wait(CPU* cpu, const CdLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  uint32_t test_only = cpu->a0(), result = cpu->a1();
  arm_wait(cpu, lib, lib.name_complete_wait);
  for (;;) {
    if (timed_out(cpu, lib)) {
      give_up(cpu, lib);
      ret(cpu, 0xFFFFFFFFu);
      f.leave();
      return;
    }
    poll_in_dispatch(cpu, lib);
    uint32_t state = lbu(lib.sync_state);
    if (state == kCdComplete || state == kCdError) {
      sb(lib.sync_state, kCdComplete);
      if (result != 0) copy_response(lib.response, result);
      ret(cpu, state);
      f.leave();
      return;
    }
    if (test_only != 0) {
      ret(cpu, 0);
      f.leave();
      return;
    }
    poll_edge(cpu, 20, 0x800846fc);
  }
}
TA_LIB_COPIES(cd::complete_wait, tamain_800846fc, taos_800441e4, taend_80020724, tamenu_800489dc, boot_80018108);

// one command: a0 = code, a1 = parameters, a2 = answer buffer, a3 non-zero:
// do not wait for the acknowledge; v0 = 0 done, -1 error or time-out,
// -2 parameters missing (nothing sent)
void command(CPU* cpu, const CdLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 20, .s_count = 8}> f(cpu);
  uint32_t code = cpu->a0() & 0xFF, params = cpu->a1(), result = cpu->a2(), no_wait = cpu->a3();
  int32_t level = int32_t(lw(lib.debug_level));
  uint32_t name = name_of(lib.command_names, code);
  if (level >= 2 && lib.fmt_command != 0) lib_call(cpu, lib.intr->bios_printf, lib.fmt_command, name);
  uint32_t count = lw(lib.param_counts + 4 * code);
  if (count != 0 && params == 0) {
    if (level > 0 && lib.fmt_no_params != 0) lib_call(cpu, lib.intr->bios_printf, lib.fmt_no_params, name);
    ret(cpu, 0xFFFFFFFEu);
    f.leave();
    return;
  }
  lib_call(cpu, lib.complete_wait, 0, 0);
  charge(cpu, 16);
  if (code == kCdSetLocation)
    for (uint32_t i = 0; i < 4; ++i) sb(lib.last_setloc + i, lbu(params + i));
  if (code == kCdSetMode) sb(lib.last_mode, lbu(params));
  sb(lib.sync_state, 0);
  if (lw(lib.clears_ready + 4 * code) != 0) sb(lib.ready_state, 0);
  put_port(lib.port0_cell, 0);
  for (uint32_t i = 0; i < count; ++i) {
    put_port(lib.port2_cell, lbu(params + i));
    loop_edge(cpu, 6, 0x80084c44);
  }
  sb(lib.last_command, code);
  put_port(lib.port1_cell, code);
  if (no_wait != 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  arm_wait(cpu, lib, lib.name_command_wait);
  while (lbu(lib.sync_state) == 0) {
    if (timed_out(cpu, lib)) {
      give_up(cpu, lib);
      ret(cpu, 0xFFFFFFFFu);
      f.leave();
      return;
    }
    poll_in_dispatch(cpu, lib);
    poll_edge(cpu, 20, 0x80084c44);
  }
  if (result != 0) copy_response(lib.response, result);
  ret(cpu, lbu(lib.sync_state) == kCdError ? 0xFFFFFFFFu : 0);
  f.leave();
}
TA_LIB_COPIES(cd::command, tamain_80084c44, taos_8004472c, taend_80020c6c, tamenu_80048f24, boot_80018650);

// flushes the controller: every pending answer acknowledged, nothing in
// flight, no data wanted, the common delay back to normal
void flush(CPU* cpu, const CdLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  put_port(lib.port0_cell, 1);
  while ((get_port(lib.port3_cell) & 7) != 0) {
    put_port(lib.port0_cell, 1);
    put_port(lib.port3_cell, kAckAll);
    put_port(lib.port2_cell, kAckAll);
    poll_edge(cpu, 12, 0x800850d8);
  }
  charge(cpu, 14);
  sb(lib.end_state, 0);
  sb(lib.ready_state, lbu(lib.end_state));
  sb(lib.sync_state, kCdComplete);
  put_port(lib.port0_cell, 0);
  put_port(lib.port3_cell, 0);
  sw(lw(lib.delay_cell), kDelayNormal);
  f.leave();
}
TA_LIB_COPIES(cd::flush, tamain_800850d8, taos_80044bc0, tamenu_800493b8, taend_80021100, boot_80018ae4);

// sets the sound processor's CD input (and the main volume when it reads
// silent) and the drive's four attenuation bytes; v0 = 0
void audio_setup(CPU* cpu, const CdLib& lib) {
  charge(cpu, 40);
  cpu->sp() -= 8;
  const uint32_t att = cpu->sp();
  uint32_t spu = lw(lib.spu_cell);
  if (lhu(spu + 0x1b8) == 0 && lhu(spu + 0x1ba) == 0) {
    sh(spu + 0x180, 0x3FFF);
    sh(spu + 0x182, 0x3FFF);
  }
  sh(spu + 0x1b0, 0x3FFF);
  sh(spu + 0x1b2, 0x3FFF);
  sh(spu + 0x1aa, 0xC001);
  sb(att + 0, 0x80);
  sb(att + 1, 0);
  sb(att + 2, 0x80);
  sb(att + 3, 0);
  put_port(lib.port0_cell, 2);
  put_port(lib.port2_cell, lbu(att + 0));
  put_port(lib.port3_cell, lbu(att + 1));
  put_port(lib.port0_cell, 3);
  put_port(lib.port1_cell, lbu(att + 2));
  put_port(lib.port2_cell, lbu(att + 3));
  put_port(lib.port3_cell, 0x20);  // apply
  cpu->sp() += 8;
  ret(cpu, 0);
}
TA_LIB_COPIES(cd::audio_setup, tamain_800851ac, taos_80044c94, tamenu_8004948c, taend_800211d4, boot_80018bb8);

// re-arms the interrupt callback: callbacks and recorded status cleared,
// the manager started and the callback on source 2; a command in flight is
// left alone
void rearm(CPU* cpu, const CdLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(lib.ready_callback, 0);
  sw(lib.complete_callback, 0);
  sw(lib.status2, 0);
  sw(lib.status, 0);
  lib_call(cpu, lib.intr->call_start);
  lib_call(cpu, lib.intr->call_set_source, kCdSource, lib.irq_callback_at);
  f.leave();
}
TA_LIB_COPIES(cd::rearm, tamain_8008529c, taos_80044d84, boot_80018ca8, tamenu_8004957c, taend_800212c4);

// resets the controller and the library's state: banner, callbacks and
// status cleared, the interrupt callback installed, a flush, then status,
// initialise and unmute; v0 = 0 ready, -1 failed
void full_reset(CPU* cpu, const CdLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (lib.msg_banner != 0) {
    lib_call(cpu, lib.intr->bios_puts, lib.msg_banner);
    lib_call(cpu, lib.intr->bios_printf, lib.fmt_banner, lib.version_text);
  }
  charge(cpu, 12);
  sb(lib.last_command, 0);
  sb(lib.last_mode, 0);
  sw(lib.ready_callback, 0);
  sw(lib.complete_callback, 0);
  sw(lib.status, 0);
  sw(lib.status2, 0);
  lib_call(cpu, lib.intr->call_start);
  lib_call(cpu, lib.intr->call_set_source, kCdSource, lib.irq_callback_at);
  lib_call(cpu, lib.flush);
  lib_call(cpu, lib.command, kCdGetStatus, 0, 0, 0);
  if ((lw(lib.status) & kCdStatusLid) != 0) lib_call(cpu, lib.command, kCdGetStatus, 0, 0, 0);
  uint32_t v = 0xFFFFFFFFu;
  if (lib_call(cpu, lib.command, kCdInitialise, 0, 0, 0) == 0 &&
      lib_call(cpu, lib.command, kCdUnmute, 0, 0, 0) == 0 &&
      lib_call(cpu, lib.complete_wait, 0, 0) == kCdComplete)
    v = 0;
  ret(cpu, v);
  f.leave();
}
TA_LIB_COPIES(cd::full_reset, tamain_800852e8, taos_80044dd0, taend_80021310, tamenu_800495c8, boot_80018cf4);

// the interrupt callback of source 2: every answer the controller holds
// read and its callbacks called, the controller index put back as found
void irq_callback(CPU* cpu, const CdLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t index = get_port(lib.port0_cell) & 3;
  drain(cpu, lib);
  put_port(lib.port0_cell, index);
  f.leave();
}
TA_LIB_COPIES(cd::irq_callback, tamain_80085828, taos_80045310, tamenu_80049b08, taend_80021850, boot_80019234);

}  // namespace cd
