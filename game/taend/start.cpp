// taend's entry and main: the caller's registers kept, the uninitialised
// data cleared, the console libraries started in a fixed order, the game
// state fetched from sound RAM, the game data, movie and music files and the
// sound data set up, the credits run; then the state parked again and the
// next executable started. A record that asks for no credits chains on at
// once.
#include "game/common/sdk/clib/crt_entry.h"
#include "game/common/support/retry_limit.h"
#include "game/taend/taend_data.h"
#include "runtime/guest.h"

namespace {

// The start-up record the entry fills.
constexpr uint32_t kStartup = 0x80025ce8;
constexpr uint32_t kCodeBytes = 0x13938, kConstValue = 0x1CEE0;
constexpr uint32_t kStackOverride = 0x80041294;  // word: non-zero, the stack to use

constexpr uint32_t kBssStart = 0x80042bd0;
constexpr uint32_t kBssEnd = 0x8006ed24;

constexpr uint32_t kGraphicsResetMode = 3;

// The sound driver's tick, a VblankHandler of the system module's list.
constexpr uint32_t kSoundTick = 0x80042bd0;
constexpr uint32_t kSoundTickAt = 0x800168ac;
constexpr uint32_t kLastPriority = 0xFFFFFFFF;

// Files.
constexpr uint32_t kGameDataName = 0x80023938;
constexpr uint32_t kGameDataBytes = 0x4000;
constexpr uint32_t kMusicCount = kTaendGameData + 18;  // signed 16 bits: non-zero, a music file
constexpr uint32_t kMusicSector = 0x80026820;          // word: the music file's first sector
constexpr uint32_t kNextExe = 0x80023944;              // the next executable's file name

// The sound data: the bank descriptor, its sound-RAM address and the
// loader's read size.
constexpr uint32_t kBank = 0x80042c30;
constexpr uint32_t kBankSamples = 0x40000;
constexpr uint32_t kBankRoom = 0x800;

// The sound processor's control register: bit 0 takes the CD's audio in.
constexpr uint32_t kSpuControl = 0x1F801DAA;
constexpr uint32_t kCdVolume = 0x8002682c;  // 16 bits
constexpr uint32_t kCdVolumeFull = 0x7FFF;

// the sound processor's CD-audio input on
void cd_input_on() { sh(kSpuControl, lhu(kSpuControl) | 1); }

}  // namespace

// entry: the caller's registers and stack kept, the uninitialised data
// cleared, the heap started, main run and its result handed to the exit;
// never comes back in play
void taend_80010000(CPU* cpu) {
  charge(cpu, 12);
  entry_keep_caller(cpu, kStartup, kStackOverride);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  entry_keep_args(cpu, kStartup, kCodeBytes, kConstValue, kBssEnd - kBssStart);
  entry_clear_data(cpu, kBssStart, kBssEnd, 0x80010000);
  CALL(taend_8001d358);
  uint32_t result = CALL_RA(taend_80010154, kCallRa, cpu->s(0));
  CALL_RA(taend_8001d1fc, kCallRa, result);
  f.leave();
}

// main: the libraries started, the record fetched, the files and sound data
// set up, the credits, then the next executable
void taend_80010154(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taend_8001d320);
  CALL(taend_80022978);
  CALL(taend_8001f188);
  CALL(taend_800167fc);
  CALL(taend_80015e34);
  CALL_RA(taend_80019fac, kCallRa, kGraphicsResetMode);
  CALL(taend_80022810);
  CALL_RA(taend_80015e78, kCallRa, 1u);

  charge(cpu, 6);
  sw(kSoundTick + 8, kSoundTickAt);
  sw(kSoundTick + 12, kLastPriority);
  CALL_RA(taend_80015ee0, kCallRa, kSoundTick);

  // A record with a wrong tag or check value comes back empty, and so
  // chains on at once.
  CALL_RA(taend_80011ad0, kCallRa, kTaendHandover);
  if (lbu(kTaendHandover + kTaendHandoverCredits) == 0) CALL(taend_80010250);

  CALL_RA(taend_80011b6c, kCallRa, kGameDataName, kTaendGameData, kGameDataBytes);
  CALL(taend_80011ccc);
  CALL(taend_80010324);
  CALL(taend_80011d4c);
  charge(cpu, 8);
  cd_input_on();
  sh(kCdVolume, kCdVolumeFull);
  CALL(taend_80010a18);
  CALL(taend_80010250);
  f.leave();
}

// the end of taend: the heap emptied, the next executable's file loaded, the
// record parked in sound RAM, the libraries stopped and the switch made
void taend_80010250(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL(taend_8001d408);
  cpu->s(0) = CALL_RA(taend_80011da8, kCallRa, kNextExe, 0u, 0u, 0u);
  CALL_RA(taend_80011e3c, kCallRa, kTaendHandover);
  CALL(taend_80015f8c);
  CALL(taend_80016b9c);
  CALL(taend_80015fac);
  CALL(taend_80022a6c);
  CALL_RA(taend_80011fac, kCallRa, cpu->s(0));
  f.leave();
}

// the controller module started on the credits' pad record
void taend_800102c0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taend_80015fec, kCallRa, kTaendPadRecord);
  f.leave();
}

// the sound data loaded through a buffer as large as the heap allows, freed
// again after
void taend_80010324(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  uint32_t size = CALL(taend_8001d468);
  cpu->s(0) = CALL_RA(taend_8001d4c0, kCallRa, size);
  CALL_RA(taend_80011ff8, kCallRa, kBank, kBankSamples, cpu->s(0), kBankRoom, 0u);
  CALL_RA(taend_8001d570, kCallRa, cpu->s(0));
  f.leave();
}

// the music file found and its first sector kept, with the sound
// processor's CD input on; nothing when the game has no music. A file that
// stays missing ends the program instead of hanging it.
void taend_80011d4c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 1}> f(cpu);
  cd_input_on();
  if (lh(kMusicCount) != 0) {
    uint32_t info = f.sp() + 16;
    const RetryLimit limit;
    for (;;) {
      uint32_t name = CALL(taend_80013860);
      if (CALL_RA(taend_800136dc, kCallRa, name, info) == 0) break;
      limit.failed("the music file", name);
      loop_edge(cpu, 10, 0x80011d4c);
    }
    sw(kMusicSector, CALL_RA(taend_8001f998, kCallRa, info));
  }
  f.leave();
}
