// The career's sound layer over the driver: the sound tick in the blank
// list, the player's two volume settings, the set-up and stop of the
// driver, the effect and instrument bank loaded once, the menu effects from
// the effect table, the music track of the screen changed with a fade, and
// the loaders by name from the data and sequence archives.
//
// Bank and sequence files come from the disc: a bank that cannot be read,
// has a wrong magic or does not fit its room is left out (the bank cell
// stays 0 and no effect plays), and a sequence missing from its archive or
// with a wrong tag leaves the music as it is, each with a log line.
#include "game/common/engine/files_lib.h"
#include "game/common/engine/handover.h"
#include "game/common/support/retry_limit.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/sound/sound_lib.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <cstdint>

namespace {

constexpr uint32_t kSoundTickAt = 0x80011e98;
constexpr uint32_t kLastKey = 0xFFFFFFFF;

constexpr uint32_t kFullVolume = 0x3FFF;
constexpr uint32_t kSettingSteps = 255;

constexpr uint32_t kSpuControlMode = 4;
constexpr uint32_t kReverbDepth = 0x1520;
constexpr uint32_t kDriverRate = 60;

constexpr uint32_t kFadeOutMs = 1000;
constexpr uint32_t kFadeInMs = 100;

constexpr uint32_t kBankHeaderBytes = 8;   // InstrumentBank: the header part's size
constexpr uint32_t kEffectPrograms = 9;    // the effect tones follow these programs' tones
constexpr uint32_t kSoundRamBytes = 0x80000;
constexpr uint32_t kSequenceBlock = 12;    // the sequence data after its file header

constexpr uint32_t kPairedEffectA = 8, kPairedEffectB = 10;

uint32_t setting_volume(uint32_t setting_at) {
  return quot_s(lbu(setting_at) * kFullVolume, kSettingSteps);
}

// The player started and its volume ramped to the music volume over ms.
void start_with_ramp(CPU* cpu, uint32_t ms) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = ms;
  CALL_RA(tamenu_8002fce4, kCallRa, kTamenuMusicPlayer);
  CALL_RA(tamenu_8002fe54, kCallRa, kTamenuMusicPlayer, lhu(kTamenuMusicVolume), cpu->s(0));
  f.leave();
}

// The effect entry at `entry` started at its note, volume and pan on a
// tone after the effect tone base.
void start_effect(CPU* cpu, uint32_t bank, uint32_t entry) {
  charge(cpu, 14);
  uint32_t volume = sra(lbu(entry + kEffectVolume) * lh(kTamenuEffectVolume), 7);
  uint32_t tone = lw(bank + kInstrumentRegions) +
                  kRegionSize * (lw(kTamenuEffectToneBase) + lbu(entry + kEffectTone));
  CALL_RA(tamenu_800122ec, kCallRa, tone, 0u, lb(entry + kEffectNote), volume,
          lbu(entry + kEffectPan));
}

// Why the bank at `bank` (its file's set-up given) cannot be kept, or null.
const char* bank_unfit(uint32_t bank) {
  if (bank == 0) return "wrong magic";
  if (lw(bank + kBankHeaderBytes) > kTamenuBankHeaderRoom) return "header part too large";
  if (uint64_t(kTamenuBankSamples) + lw(bank + kBankSampleBytes) > kSoundRamBytes)
    return "sample data too large";
  return nullptr;
}

// The index of the name a0 in the NameDirectory `names`, or -1 (with a log
// line) when it is not there or lies past the archive's `entries`.
int32_t entry_index(CPU* cpu, uint32_t names, uint32_t name, const char* what, int32_t entries) {
  int32_t index = int32_t(CALL_RA(tamenu_80023134, kCallRa, names, name));
  if (index >= 0 && index < entries) return index;
  rt_log(0, "%s \"%s\" is not in its archive", what, guest_file_name(name).c_str());
  return -1;
}

}  // namespace

// the sound tick of every vertical blank: the voice changes written, then
// the sequencer's step
void tamenu_80011e98(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_8002e8ac);
  CALL(tamenu_8002f17c);
  f.leave();
}

// the two volume settings of the career state applied: the music's through
// the driver's master volume, the effects' into the effect volume
void tamenu_80011ec0(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8002f4ec, kCallRa, setting_volume(kTamenuCareer + kCareerMusicVolume));
  charge(cpu, 12);
  sh(kTamenuMusicVolume, kFullVolume);
  sh(kTamenuEffectVolume, setting_volume(kTamenuCareer + kCareerEffectsVolume));
  f.leave();
}

// the sound set-up: the layer's state cleared, the driver reset and set up,
// no track playing, the volumes applied
void tamenu_80011f54(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_80012038);
  CALL(tamenu_8002f53c);
  CALL_RA(tamenu_8002f5ec, kCallRa, kSpuControlMode);
  CALL_RA(tamenu_8002f79c, kCallRa, 1u);
  CALL_RA(tamenu_8002f7cc, kCallRa, kReverbDepth, kReverbDepth);
  CALL_RA(tamenu_8002e878, kCallRa, kDriverRate);
  CALL_RA(tamenu_8002f5dc, kCallRa, kDriverRate);
  charge(cpu, 2);
  sw(kTamenuMusicNow, 0xFFFFFFFF);
  CALL(tamenu_80011ec0);
  f.leave();
}

// the sound stop of the library shutdown
void tamenu_80011fbc(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_8002f7ec);
  f.leave();
}

// the sound tick put into the vertical-blank list, after every other routine
void tamenu_80011fdc(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kTamenuSoundFrame + kHandlerFn, kSoundTickAt);
  sw(kTamenuSoundFrame + kHandlerPriority, kLastKey);
  CALL_RA(tamenu_80040994, kCallRa, kTamenuSoundFrame);
  f.leave();
}

// no bank, its header copy and the music player cleared
void tamenu_80012038(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kTamenuBank, 0);
  CALL_RA(tamenu_80045448, kCallRa, kTamenuBankHeader, 0u, kTamenuBankHeaderRoom);
  CALL_RA(tamenu_80045448, kCallRa, kTamenuMusicPlayer, 0u, kTamenuMusicPlayerBytes);
  f.leave();
}

// the effect and instrument bank of the data archive's entry named a0: its
// samples to sound RAM, its header part kept in RAM and installed, the
// effect tone base after the tones of the first nine programs
void tamenu_80012080(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(1) = cpu->a0();
  cpu->s(0) = CALL_RA(tamenu_80017590, kCallRa, cpu->s(1));
  sw(kTamenuBank, 0);
  if (cpu->s(0) == 0) {
    rt_log(0, "menu sound bank \"%s\" not loaded: no menu effects",
           guest_file_name(cpu->s(1)).c_str());
    f.leave();
    return;
  }
  uint32_t bank = CALL_RA(tamenu_8002f84c, kCallRa, cpu->s(0), kTamenuBankSamples);
  if (const char* why = bank_unfit(bank)) {
    rt_log(0, "menu sound bank \"%s\" left out: %s", guest_file_name(cpu->s(1)).c_str(), why);
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
    f.leave();
    return;
  }
  CALL_RA(tamenu_8002f93c, kCallRa, kTamenuBankSamples, lw(bank + kBankSamples),
          lw(bank + kBankSampleBytes));
  CALL_RA(tamenu_800454ec, kCallRa, kTamenuBankHeader, cpu->s(0), lw(bank + kBankHeaderBytes));
  uint32_t installed = CALL_RA(tamenu_8002f84c, kCallRa, kTamenuBankHeader, kTamenuBankSamples);
  sw(kTamenuBank, installed);
  CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
  charge(cpu, 6);
  if (installed == 0) {
    rt_log(0, "menu sound bank \"%s\" left out: its header part is no bank",
           guest_file_name(cpu->s(1)).c_str());
    f.leave();
    return;
  }
  uint32_t base = 0, programs = lw(installed + kInstrumentPrograms);
  for (uint32_t i = 0; i < kEffectPrograms; ++i) {
    base += lbu(lw(programs + 4 * i));
    loop_edge(cpu, 6, 0x80012080);
  }
  sw(kTamenuEffectToneBase, base);
  f.leave();
}

// the music changed to track a0: nothing when it plays already; else the
// track's sequence found, the music faded out, the sequence opened in the
// player and started with a fade-in
void tamenu_80012150(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  if (cpu->s(0) == lw(kTamenuMusicNow)) {
    f.leave();
    return;
  }
  uint32_t name = lw(kTamenuTrackTable + 4 * cpu->s(0));
  cpu->s(1) = CALL_RA(tamenu_80017668, kCallRa, name);
  if (cpu->s(1) == 0 || CALL_RA(tamenu_8002f98c, kCallRa, cpu->s(1)) == 0) {
    if (cpu->s(1) != 0)
      rt_log(0, "music track %d: its sequence has a wrong tag", int32_t(cpu->s(0)));
    f.leave();
    return;
  }
  CALL(tamenu_80012224);
  CALL_RA(tamenu_8002fad8, kCallRa, kTamenuMusicPlayer, cpu->s(1) + kSequenceBlock,
          lw(kTamenuBank));
  sw(kTamenuMusicNow, cpu->s(0));
  CALL(tamenu_800121e4);
  f.leave();
}

// the music started with a 100 ms fade-in
void tamenu_800121e4(CPU* cpu) { start_with_ramp(cpu, kFadeInMs); }

// the music faded out over a second and stopped at once; the track cell
// still names its track
void tamenu_80012224(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8002fe54, kCallRa, kTamenuMusicPlayer, 0u, kFadeOutMs);
  CALL_RA(tamenu_8002fedc, kCallRa, kTamenuMusicPlayer);
  f.leave();
}

// the music started with a fade-in of a0 milliseconds
void tamenu_80012260(CPU* cpu) { start_with_ramp(cpu, cpu->a0()); }

// starts the tone a0 at note a2 (negative: its own), volume a3 and pan
// (sp + 16), the voice's number to the byte a1 (0: none)
void tamenu_800122ec(CPU* cpu) {
  charge(cpu, 12);
  uint32_t pan = lw(cpu->sp() + 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t note = cpu->a2(), volume = cpu->a3();
  CALL_RA(tamenu_8002ff7c, kCallRa, kTamenuVoiceRequest + kAttrVolume, volume, pan);
  uint32_t tone = cpu->s(0);
  if (int32_t(note) < 0) note = lbu(tone + kFxNote);
  uint32_t pitch = CALL_RA(tamenu_8002ffcc, kCallRa, note << 8, lhu(tone + kFxRoot));
  charge(cpu, 14);
  uint32_t req = kTamenuVoiceRequest;
  sh(req + kAttrPitch, pitch);
  sh(req + kAttrLength, lhu(tone + kFxLength));
  sw(req + kAttrEnvelope, lw(tone + kFxEnvelope));
  sh(req + kAttrStart, lhu(tone + kFxStart));
  sb(req + kAttrPriority, lbu(tone + kFxPriority));
  sb(req + kAttrFlags, lbu(tone + kFxFlags));
  CALL_RA(tamenu_8003004c, kCallRa, cpu->s(1), req);
  f.leave();
}

// plays menu effect a0 (8 and 10 with the effect after them, which starts
// first); nothing while no bank is installed
void tamenu_800123bc(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  cpu->s(0) = kTamenuEffectTable + kEffectEntryBytes * cpu->a0();
  cpu->s(1) = lw(kTamenuBank);
  uint32_t n = cpu->a0();
  if (cpu->s(1) != 0) {
    if (n == kPairedEffectA || n == kPairedEffectB)
      start_effect(cpu, cpu->s(1), cpu->s(0) + kEffectEntryBytes);
    start_effect(cpu, cpu->s(1), cpu->s(0));
  }
  f.leave();
}

// v0 = a new heap buffer holding the data archive's entry named a0, or 0
// when the name is not in the archive or the entry cannot be read
void tamenu_80017590(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  // The entry loader checks the index against the archive's own directory.
  int32_t index = entry_index(cpu, kTamenuDataNames, cpu->a0(), "data file", INT32_MAX);
  uint32_t buffer = 0;
  if (index >= 0)
    buffer = CALL_RA(tamenu_8003114c, kCallRa, kTamenuDataArchiveName, lw(kTamenuDataArchiveDir),
                     lw(kTamenuDataArchiveSector), uint32_t(index), 0u, 0u);
  ret(cpu, buffer);
  f.leave();
}

// v0 = the address of the sequence named a0 in the sequence archive held in
// RAM, or 0 when the archive has none of that name
void tamenu_80017668(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t archive = lw(kTamenuSequenceArchive);
  int32_t entries = int16_t(lhu(archive + kArcCount));
  int32_t index = entry_index(cpu, kTamenuSequenceNames, cpu->a0(), "music sequence", entries);
  uint32_t entry = archive + kArcEntries + kArcEntryBytes * uint32_t(index);
  ret(cpu, index >= 0 ? archive + lw(entry + kArcEntryOffset) : 0);
  f.leave();
}
