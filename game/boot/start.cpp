// The boot executable's entry and main: its memory prepared, the console
// libraries started, a fresh hand-over record, the loading scene while the
// next executable is read, then the record parked in sound RAM, the
// libraries stopped and the switch to the executable read.
#include "game/boot/boot_data.h"
#include "game/common/sdk/clib/crt_entry.h"
#include "game/common/engine/handover.h"
#include "game/common/support/retry_limit.h"
#include "runtime/guest.h"

namespace {

// The start-up record the entry fills (the caller's registers and the
// image's link constants).
constexpr uint32_t kStartup = 0x8001ea68;
constexpr uint32_t kStartConst1 = 0xE39C;
constexpr uint32_t kStackOverride = 0x800364d8;  // word: non-zero, the stack to use

constexpr uint32_t kBssStart = 0x80037d80;
constexpr uint32_t kBssEnd = 0x800a8540;

constexpr uint32_t kOptionWordDefault = 3809;
constexpr uint32_t kCameraDefault = 214;

}  // namespace

// entry: the caller's registers and stack kept, the BSS cleared, the C run
// time started, main run and the exit taken with its result
void boot_80010000(CPU* cpu) {
  charge(cpu, 12);
  entry_keep_caller(cpu, kStartup, kStackOverride);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  entry_keep_args(cpu, kStartup, kStartConst1, kBssStart - (kStartup + kStartupRegs), kBssEnd - kBssStart);
  // The word below the BSS is cleared too, the buffer's first word is not.
  entry_clear_data(cpu, kBssStart, kBssEnd, 0x80010068);
  CALL_RA(boot_8001622c, 0x80010080);
  uint32_t result = CALL_RA(boot_800102dc, 0x80010090, cpu->s(0), cpu->s(1));
  CALL_RA(boot_800160d0, 0x80010098, result);
  f.leave();
}

// main: library start-ups, the hand-over record, the loading scene with the
// load, then the record parked, the libraries stopped and the switch
void boot_800102dc(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL(boot_800161f4);
  CALL(boot_8001d54c);
  CALL(boot_80016b6c);
  CALL(boot_80012e98);
  CALL_RA(boot_8001a18c, kCallRa, 3);
  CALL(boot_8001d3e4);
  CALL_RA(boot_80012edc, kCallRa, 1);

  // A fresh record every start: boot never reads sound RAM.
  const uint32_t r = kBootRecord;
  CALL_RA(boot_800162e8, kCallRa, r, 0, kHandoverSize);
  charge(cpu, 30);
  sw(r + kHandoverTag, kHandoverTagWord);
  sh(r + kHandoverOptionWord, kOptionWordDefault);
  sh(r + kHandoverCamera, kCameraDefault);
  sb(r + kHandoverCameraByte, 2);
  sb(r + kHandoverMusicVolume, 255);
  sb(r + kHandoverEffectsVolume, 255);
  sb(r + kHandoverOption27499, 1);
  sb(r + kHandoverOption27510, 1);
  sb(r + kHandoverOption27501, 1);
  sb(r + kHandoverOption27513, 1);
  sb(r + kHandoverEntryMode, kHandoverFromBoot);
  sb(r + kHandoverOption27491, 1);
  CALL_RA(boot_80010b98, kCallRa, r + kHandoverPad1);
  CALL_RA(boot_80010b98, kCallRa, r + kHandoverPad2);
  CALL(boot_80010298);

  charge(cpu, 8);
  sw(kBootLoad + kLoadName, kBootNextName);
  sw(kBootLoad + kLoadDest, kBootNextBuffer);
  sw(kBootLoad + kLoadSkip, 0);
  sw(kBootLoad + kLoadLimit, 0);
  sh(kBootLoad + kLoadState, 0);

  CALL(boot_80010a44);
  // The poll retries a missing file or a failed read without end; a disc
  // that cannot deliver the next executable ends the run with a message.
  const RetryLimit limit;
  while (CALL(boot_80010cb4) != kLoadDone) {
    limit.failed("boot: the next executable", kBootNextName);
    poll_edge(cpu, 4, 0x800103f0);
  }

  CALL(boot_8001930c);
  CALL_RA(boot_80010dc8, kCallRa, r);
  CALL(boot_8001932c);
  CALL(boot_80012f44);
  CALL(boot_80012f64);
  CALL(boot_8001d640);
  CALL_RA(boot_80010f38, kCallRa, kBootNextBuffer);
  f.leave();
}
