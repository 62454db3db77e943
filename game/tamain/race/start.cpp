// The race executable's spine: its entry and main, the start of every
// console library in a fixed order, the game state fetched from sound RAM,
// the game data and the resident data loaded, the sound tick installed, one
// mode runner, then the exit: the next executable read while the CD library
// still runs, the game state parked, the libraries stopped and the switch.
#include "game/common/sdk/clib/crt_entry.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

namespace {

// The start-up record the entry fills.
constexpr uint32_t kStartup = 0x8008f218;  // its first word, the stack found at entry, for the heap set-up
constexpr uint32_t kStartTextSpanValue = 0x7b8b0, kStartConstValue = 0x24718;
constexpr uint32_t kStackOverride = 0x800b1ae8;  // word: non-zero, the stack to use

// The uninitialised data, 0x800b3938 ... 0x801fb753; the clear also takes
// the word below its start, so it is handed the word above.
constexpr uint32_t kBssStart = 0x800b3938;
constexpr uint32_t kBssEnd = 0x801fb754;

// The sound tick, a VblankHandler of the callback list, run after every
// callback already there.
constexpr uint32_t kSoundTick = 0x800b3940;
constexpr uint32_t kHandlerFn = 8, kHandlerPriority = 12;
constexpr uint32_t kSoundTickAt = 0x80019ee8;
constexpr uint32_t kLastPriority = 0xFFFFFFFF;

constexpr uint32_t kGraphicsResetMode = 3;
constexpr uint32_t kCounter2Target = 0x1F801128;
constexpr uint32_t kRate = 60;
constexpr uint32_t kEffectLevel = 60;
constexpr uint32_t kSpuControlMode = 4;

constexpr uint32_t kArchiveHeaderBytes = 2048;

}  // namespace

// entry: the caller's registers and stack kept, the uninitialised data
// cleared, the run-time start, main, then the run-time exit with main's result
void tamain_80010000(CPU* cpu) {
  charge(cpu, 12);
  entry_keep_caller(cpu, kStartup, kStackOverride);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  entry_keep_args(cpu, kStartup, kStartTextSpanValue, kStartConstValue, kBssEnd - kBssStart);
  entry_clear_data(cpu, kBssStart + 4, kBssEnd, 0x80010000);
  CALL(tamain_8007bbbc);
  uint32_t result = CALL_RA(tamain_80019ec0, kCallRa, cpu->s(0), cpu->s(1));
  CALL_RA(tamain_800829a0, kCallRa, result);
  f.leave();
}

// main: the constructors once, then the game
void tamain_80019ec0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  CALL(tamain_80082ac4);
  CALL_RA(tamain_8001a068, kCallRa, cpu->s(0), cpu->s(1));
  f.leave();
}

// the sound tick of every vertical blank: the voice changes written, then
// the sequences and envelopes advanced
void tamain_80019ee8(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8007dd50);
  CALL(tamain_8007e620);
  f.leave();
}

// the system set-up: the libraries in the order each relies on, the game
// state from sound RAM, the sound tick, the sound settings, the game data and
// the resident data
void tamain_80019f10(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8008a2b0);
  CALL(tamain_80083160);
  CALL(tamain_8007e990);
  CALL_RA(tamain_800825b0, kCallRa, 0u);
  CALL(tamain_8008261c);
  CALL(tamain_80082680);
  CALL(tamain_8007a39c);
  CALL_RA(tamain_800867e0, kCallRa, kGraphicsResetMode);
  CALL(tamain_8008a148);
  CALL_RA(tamain_8007a3e0, kCallRa, 1u);
  CALL(tamain_8007a564);
  charge(cpu, 3);
  sh(kCounter2Target, 0xFFFF);
  // A record with a wrong tag or check value comes back empty.
  CALL_RA(tamain_80069f1c, kCallRa, kTamainHandover);
  charge(cpu, 6);
  sw(kSoundTick + kHandlerFn, kSoundTickAt);
  sw(kSoundTick + kHandlerPriority, kLastPriority);
  CALL_RA(tamain_8007a5e8, kCallRa, kSoundTick);
  CALL(tamain_8007ea40);
  CALL_RA(tamain_8007ea0c, kCallRa, kRate);
  CALL_RA(tamain_8007eae0, kCallRa, kEffectLevel);
  CALL_RA(tamain_8007eaf0, kCallRa, kSpuControlMode);
  CALL_RA(tamain_8007eca0, kCallRa, 1u);
  CALL_RA(tamain_80069fb8, kCallRa, kGameDataFileName, kTamainGameData, kTamainGameDataBytes);
  CALL(tamain_8002be7c);
  f.leave();
}

// the shutdown: engine sounds off, the game state parked in sound RAM, then
// the card, controller, sound, callback and interrupt layers stopped
void tamain_8001a008(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_800316d8);
  CALL_RA(tamain_8006a118, kCallRa, kTamainHandover);
  CALL(tamain_8007a674);
  CALL(tamain_80082654);
  CALL(tamain_8007a6d0);
  CALL(tamain_8007ecd0);
  CALL(tamain_8007a6f0);
  CALL(tamain_8008a3a4);
  f.leave();
}

// the game: set-up, one mode, the exit
void tamain_8001a068(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_80019f10);
  CALL(tamain_800287e4);
  CALL_RA(tamain_8001a098, kCallRa, 0u);
  f.leave();
}

// the exit: the whole next executable's file read into the load area while
// the CD library still runs, the shutdown, the switch (which does not come
// back)
void tamain_8001a098(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8006a1e4, kCallRa, lw(kNextExeName), kLoadArea, 0u, 0u);
  CALL(tamain_8001a008);
  CALL_RA(tamain_8006a31c, kCallRa, kLoadArea);
  f.leave();
}

// the mode dispatch: a fresh heap, the mode set-up and defaults, the mode's
// sound bank, then the runner of the mode byte, the exit file named first
// so that a runner may name another; any other mode runs nothing
void tamain_800287e4(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8007c188);
  CALL(tamain_80027300);
  CALL(tamain_80027278);
  CALL_RA(tamain_80031d94, kCallRa, 0u);
  charge(cpu, 8);
  uint32_t mode = lbu(kTamainRaceMode);
  sw(kNextExeName, kArcadeExeFile);
  switch (mode) {
    case kModeCareer:
      sw(kNextExeName, kCareerExeFile);
      CALL(tamain_80027de0);
      break;
    case kModeArcade:
      CALL(tamain_80027610);
      break;
    case kModePlayback:
    case kModeOwnPlayback:
      CALL(tamain_80028560);
      break;
    default:
      break;
  }
  f.leave();
}

// the resident data: the archive's directory read onto the stack, then
// entries v and v + 6 (v the entry-mode byte), and v + 18 for a licence test
void tamain_8002be7c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 2096, .ra_at = 2088, .s_at = 2080, .s_count = 2}> f(cpu);
  uint32_t sector = f.sp() + 24, buffer = f.sp() + 28;
  uint32_t dir = CALL_RA(tamain_8006ad00, kCallRa, kResidentArchiveFile, sector, buffer,
                         kArchiveHeaderBytes);
  cpu->s(0) = dir;
  cpu->s(1) = lbu(kTamainEntryMode);
  CALL_RA(tamain_8006ae3c, kCallRa, kResidentArchiveFile, cpu->s(0), lw(sector), cpu->s(1),
          kMessageTexts, 0u);
  CALL_RA(tamain_8006ae3c, kCallRa, kResidentArchiveFile, cpu->s(0), lw(sector),
          cpu->s(1) + kMenuTextsEntry, kMenuTexts, 0u);
  charge(cpu, 4);
  if (lhu(kTamainRaceModeKind) == kLicenceTestModeKind)
    CALL_RA(tamain_8006ae3c, kCallRa, kResidentArchiveFile, cpu->s(0), lw(sector),
            cpu->s(1) + kLicenceDataEntry, kLicenceData, 0u);
  f.leave();
}
