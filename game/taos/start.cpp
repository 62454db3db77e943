// taos's entry and main: the caller's registers kept, the uninitialised
// data cleared, every console library started in a fixed order, the game
// state fetched from sound RAM, the volumes and controller defaults
// applied, the game data, movie file, front-end sound bank and music file
// set up, the first-run scene and movie once, then the mode loop. With the
// small routines only the start-up uses.
#include "game/common/sdk/clib/crt_entry.h"
#include "game/taos/taos_data.h"
#include "runtime/guest.h"

namespace {

// The start-up record the entry fills.
constexpr uint32_t kStartup = 0x8004d9dc;
constexpr uint32_t kStartConst1Value = 0x3B398, kStartConst2Value = 0x27D9C;
constexpr uint32_t kStackOverride = 0x80073b6c;  // word: non-zero, the stack to use

constexpr uint32_t kBssStart = 0x8007577c;
constexpr uint32_t kBssEnd = 0x801b5774;

// The heap report.
constexpr uint32_t kHeapSize = 0x80073b70, kHeapStart = 0x80073b74;
constexpr uint32_t kHeapFormat = 0x8004b3a4, kConstFormat = 0x8004b3d0, kHighFormat = 0x8004b3e4;
constexpr uint32_t kReportedConst = 0x28730;
constexpr uint32_t kHeapHigh = 0x801eff00;

constexpr uint32_t kGraphicsResetMode = 3;

// The sound tick, a VblankHandler of the system module's list.
constexpr uint32_t kSoundTick = 0x80075780;
constexpr uint32_t kSoundTickAt = 0x80010154;
constexpr uint32_t kLastPriority = 0xFFFFFFFF;
constexpr uint32_t kRate = 60;
constexpr uint32_t kReverbMode = 4;
constexpr uint32_t kReverbVolume = 0x2AAA;

// Volumes.
constexpr uint32_t kEffectLevel = 0x8004f754;  // word: effects x 16,384 / 255
constexpr uint32_t kCdVolume = 0x8004f758;     // 16 bits: music x 32,767 / 255
constexpr uint32_t kCdVolumeLeft = 0x1F801DB0, kCdVolumeRight = 0x1F801DB2;

// Files.
constexpr uint32_t kGameDataName = 0x8004b398;
constexpr uint32_t kGameData = 0x801b1770, kGameDataBytes = 0x4000;

// The front-end sound bank.
constexpr uint32_t kBank = 0x80075858;
constexpr uint32_t kBankSamples = 0x1010;  // sound-RAM address of its samples
constexpr uint32_t kBankBuffer = 0x8017175c;
constexpr uint32_t kBankRoom = 2048;

}  // namespace

// entry: the caller's registers and stack kept, the uninitialised data
// cleared, the heap started and main run; never comes back
void taos_80010000(CPU* cpu) {
  charge(cpu, 12);
  entry_keep_caller(cpu, kStartup, kStackOverride);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  entry_keep_args(cpu, kStartup, kStartConst1Value, kStartConst2Value, kBssEnd - kBssStart);
  // 0x80075778, the word below the area, is cleared too.
  entry_clear_data(cpu, kBssStart, kBssEnd, 0x80010000);
  CALL(taos_80040d98);
  CALL_RA(taos_8001022c, kCallRa, cpu->s(0), cpu->s(1));
  f.leave();
}

// the sound tick, run at every vertical blank: the sound driver's register
// commit, then the sequencer's step
void taos_80010154(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_8003becc);
  CALL(taos_8003c79c);
  f.leave();
}

// applies the record's two volumes: the effect level, the sequencer's
// music volume and the CD-audio volume
void taos_8001017c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t effects = lbu(kTaosHandover + kHandoverEffectsVolume);
  sw(kEffectLevel, effects * 16384 / 255);
  uint32_t music = lbu(kTaosHandover + kHandoverMusicVolume);
  CALL_RA(taos_8003cb0c, kCallRa, (music * 16384 / 255) & 0xFFFF, 0u);
  charge(cpu, 12);
  uint32_t cd = music * 32767 / 255;
  sh(kCdVolume, cd);
  uint32_t value = lh(kCdVolume);  // sign-extended, as stored
  sh(kCdVolumeLeft, value);
  sh(kCdVolumeRight, value);
  f.leave();
}

// main: the libraries started, the record fetched, the settings applied,
// the files set up, the first-run scene and movie once, then the mode loop
void taos_8001022c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL(taos_80040d60);
  charge(cpu, 10);
  uint32_t start = lw(kHeapStart), size = lw(kHeapSize);
  CALL_RA(taos_8004b328, kCallRa, kHeapFormat, start, size, start + size);
  CALL_RA(taos_8004b328, kCallRa, kConstFormat, kReportedConst);
  if (start + size > kHeapHigh) CALL_RA(taos_8004b328, kCallRa, kHighFormat);

  CALL(taos_80049d98);
  CALL(taos_80042c48);
  CALL(taos_8003cb5c);
  CALL_RA(taos_8004084c, kCallRa, 0u);
  CALL(taos_800408b8);
  CALL(taos_8003a6d0);
  CALL(taos_8004091c);
  CALL_RA(taos_800462c8, kCallRa, kGraphicsResetMode);
  CALL_RA(taos_800425b8, kCallRa, 0u);
  CALL(taos_80049c30);
  CALL_RA(taos_8003a714, kCallRa, 1u);
  CALL(taos_8003a898);

  // A record with a wrong tag or check value comes back empty.
  CALL_RA(taos_80029a1c, kCallRa, kTaosHandover);

  charge(cpu, 6);
  sw(kSoundTick + 8, kSoundTickAt);
  sw(kSoundTick + 12, kLastPriority);
  CALL_RA(taos_8003a91c, kCallRa, kSoundTick);
  CALL(taos_8003cc0c);
  CALL_RA(taos_8003cbd8, kCallRa, kRate);
  CALL_RA(taos_8003ccac, kCallRa, kRate);
  CALL_RA(taos_8003ccbc, kCallRa, kReverbMode);
  CALL_RA(taos_8003ce6c, kCallRa, 1u);

  CALL(taos_8001017c);
  sb(kTaosHandover + kHandoverRaceKind, 0);
  CALL_RA(taos_80029ab8, kCallRa, kTaosHandover + kHandoverPad1);
  CALL_RA(taos_80029ab8, kCallRa, kTaosHandover + kHandoverPad2);
  CALL_RA(taos_80029ba4, kCallRa, kGameDataName, kGameData, kGameDataBytes);
  CALL(taos_80029d04);
  CALL_RA(taos_80010f68, kCallRa, 0u);
  CALL(taos_80029d84);
  CALL_RA(taos_8003a9a8, kCallRa, 1u);

  if (lbu(kTaosHandover + kHandoverFirstRun) == 0) {
    sb(kTaosHandover + kHandoverFirstRun, 1);
    CALL(taos_800106a0);
    CALL(taos_800109a0);
  }
  CALL_RA(taos_8003ce9c, kCallRa, kReverbVolume, kReverbVolume);
  CALL(taos_800117a8);
  f.leave();
}

// loads entry a0 of the sound archive as the front-end sound bank
void taos_80010f68(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(taos_8002aea4, kCallRa, kBank, kBankSamples, kBankBuffer, kBankRoom, cpu->a0());
  f.leave();
}
