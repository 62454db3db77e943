// The career executable's sound layer: the volume settings, the driver's
// set-up, the sound tick in the blank list, the effect bank's load with its
// failures, the menu effects and their tones, the music track change with
// its fades (in milliseconds, on the real driver's ramps) and the loaders by
// name. Banks, effect tables, archives and sequences are synthetic.
#include "career_sound_test.routines.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/sound/sound_lib.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Args = std::array<uint32_t, 4>;

constexpr uint32_t kMusicSetting = kTamenuCareer + kCareerMusicVolume;
constexpr uint32_t kEffectSetting = kTamenuCareer + kCareerEffectsVolume;
constexpr uint32_t kPlayer = kTamenuMusicPlayer;

using CareerSoundTest = TamenuCareerTest;

// The expected volumes fit setting x 16,383 / 255 rounded down: 128 gives 2,097,024 / 255 =
// 8,223.6, so 8,223, and 1 gives 64.
TEST_F(CareerSoundTest, TheSettingsScaleToTheDriversVolumes) {
  const uint32_t cases[][2] = {{255, 16383}, {128, 8223}, {0, 0}, {1, 64}};
  for (const auto& c : cases) {
    SlotLog calls;
    calls.add(TA_SLOT(tamenu_8002f4ec), "master volume");
    sb(kMusicSetting, c[0]);
    sb(kEffectSetting, c[0]);
    // Zeroed so that the 16,383 found below must have been written by the call.
    sh(kTamenuMusicVolume, 0);
    guest_call(tamenu_80011ec0);
    ASSERT_EQ(calls.log.size(), 1u);
    EXPECT_EQ(calls.a0s[0], c[1]) << c[0];
    EXPECT_EQ(lhu(kTamenuEffectVolume), c[1]) << c[0];
    // The music setting goes to the master volume, so the music volume itself stays full whatever
    // the setting is, even at 0.
    EXPECT_EQ(lhu(kTamenuMusicVolume), 16383u);
  }
}

TEST_F(CareerSoundTest, TheSetUpClearsResetsTheDriverAndAppliesTheVolumesWithNoTrack) {
  SlotLog calls;
  uint32_t track = 0;
  calls.add(TA_SLOT(tamenu_80012038), "clear");
  calls.add(TA_SLOT(tamenu_8002f53c), "reset");
  calls.add(TA_SLOT(tamenu_8002f5ec), "chip");
  calls.add(TA_SLOT(tamenu_8002f79c), "control");
  calls.add(TA_SLOT(tamenu_8002f7cc), "pair");
  calls.add(TA_SLOT(tamenu_8002e878), "setting");
  calls.add(TA_SLOT(tamenu_8002f5dc), "flag");
  // Reads the track number at the moment the volumes are applied, which proves that "no track" is
  // stored before that last step and not just by the end.
  calls.add(TA_SLOT(tamenu_80011ec0), "volumes", 0, [&](CPU*) { track = lw(kTamenuMusicNow); });
  // A valid track number to start from, so that the all-ones value must come from the set-up.
  sw(kTamenuMusicNow, 7);
  guest_call(tamenu_80011f54);
  EXPECT_EQ(calls.log, (Names{"clear", "reset", "chip", "control", "pair", "setting", "flag", "volumes"}));
  EXPECT_EQ(calls.args[2][0], 4u);
  EXPECT_EQ(calls.args[3][0], 1u);
  EXPECT_EQ(calls.args[4][0], 0x1520u);
  EXPECT_EQ(calls.args[4][1], 0x1520u);
  EXPECT_EQ(calls.args[5][0], 60u);
  EXPECT_EQ(calls.args[6][0], 60u);
  EXPECT_EQ(track, 0xFFFFFFFFu);
}

TEST_F(CareerSoundTest, TheStateClearEmptiesTheBankCellItsCopyAndThePlayerOnly) {
  // Fills the area and both its edges with a pattern. The two edge bytes checked below come out
  // non-zero (0x47 x 3 = 0xD5, 0xF4 x 3 gives 0xDC), so a clear that runs one byte too far either
  // way is caught.
  for (uint32_t a = 0x8007db38; a < 0x80080600; ++a) sb(a, uint8_t(a * 3));
  guest_call(tamenu_80012038);
  EXPECT_EQ(lw(kTamenuBank), 0u);
  // The 10,240 bytes after the player's 680 equal the 0x2800 bytes of room that the bank load
  // tests fill for the header copy.
  EXPECT_EQ(get_bytes(kPlayer, 680 + 10240), std::vector<uint8_t>(680 + 10240, 0));
  EXPECT_EQ(lbu(0x8007db47), uint8_t(0x8007db47 * 3));  // the voice request's last byte
  EXPECT_EQ(lbu(0x800805f4), uint8_t(0x800805f4 * 3));
}

TEST_F(CareerSoundTest, TheSoundTickGoesLastInTheBlankListAndRunsVoicesThenSequencer) {
  sw(kMenuListHead, 0);
  guest_call(tamenu_80011fdc);
  EXPECT_EQ(lw(kMenuListHead), kTamenuSoundFrame);
  // The record's handler address. It is called directly below, so the order of voices and
  // sequencer is tested without running the blank list.
  EXPECT_EQ(lw(kTamenuSoundFrame + 8), 0x80011e98u);
  EXPECT_EQ(lw(kTamenuSoundFrame + 12), 0xFFFFFFFFu);
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_8002e8ac), "voices");
  calls.add(TA_SLOT(tamenu_8002f17c), "sequencer");
  guest_call_at(0x80011e98);
  EXPECT_EQ(calls.log, (Names{"voices", "sequencer"}));
}

// --- Effects and tones

constexpr uint32_t kBank = 0x80160000, kTones = 0x80160100;

// Menu effects played against a small table of four-byte entries: tone, signed note, volume and
// pan. The tone start is replaced by a log, so the tests see which tones are asked for and with
// what values, but no voice is touched.
class MenuEffectTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    sw(kBank + kInstrumentRegions, kTones);
    sw(kTamenuBank, kBank);
    // Effect tones are counted from this index in the bank's region table, so an entry's tone 4 is
    // region 6.
    sw(kTamenuEffectToneBase, 2);
    sh(kTamenuEffectVolume, 16383);
    effect(8, 1, 5, 128, 20);
    // The note of -1 has to reach the tone start sign-extended, as 0xFFFFFFFF, where it selects
    // the tone's own note.
    effect(9, 4, -1, 255, 100);
    effect(10, 0, 0, 0, 0);
    effect(11, 3, 12, 64, 127);
    effect(5, 7, 0, 64, 64);
    calls_.add(TA_SLOT(tamenu_800122ec), "tone");
  }
  void effect(uint32_t n, uint8_t tone, int8_t note, uint8_t volume, uint8_t pan) {
    const uint8_t e[4] = {tone, uint8_t(note), volume, pan};
    put_bytes(kTamenuEffectTable + 4 * n, e, 4);
  }
  // Each tone started: tone record, voice byte, note, volume and pan.
  std::vector<std::array<uint32_t, 5>> tones() const {
    std::vector<std::array<uint32_t, 5>> t;
    // The fifth argument, pan, comes from the stack because the MIPS calling convention passes
    // only the first four in registers.
    for (size_t i = 0; i < calls_.args.size(); ++i)
      t.push_back({calls_.args[i][0], calls_.args[i][1], calls_.args[i][2], calls_.args[i][3],
                   calls_.stack[i][0]});
    return t;
  }
  SlotLog calls_;
};

// Address of an effect's tone record: 20 bytes each, after the base of 2 set in the fixture. Tone
// 4 is at 0x80160100 + 20 x 6 = 0x80160178.
uint32_t tone(uint32_t n) { return kTones + 20 * (2 + n); }

TEST_F(MenuEffectTest, EffectEightStartsNineFirstThenItself) {
  guest_call(tamenu_800123bc, {8});
  // Entry volume x effect volume >> 7. For effect 9, 255 x 16,383 = 4,177,665, and >> 7 gives
  // 32,638, so an entry above 128 goes past the effect volume and is not clamped at this level.
  // For effect 8, 128 leaves 16,383 unchanged.
  EXPECT_EQ(tones(), (std::vector<std::array<uint32_t, 5>>{{tone(4), 0, 0xFFFFFFFF, 32638, 100},
                                                           {tone(1), 0, 5, 16383, 20}}));
}

TEST_F(MenuEffectTest, EffectNineAloneStartsOnlyItselfAndTenHasElevenBeforeIt) {
  guest_call(tamenu_800123bc, {9});
  ASSERT_EQ(tones().size(), 1u);
  EXPECT_EQ(tones()[0][0], tone(4));
  guest_call(tamenu_800123bc, {10});
  // The log runs on across calls: one tone from effect 9, then two more from effect 10 with its
  // companion 11 in front.
  ASSERT_EQ(tones().size(), 3u);
  EXPECT_EQ(tones()[1], (std::array<uint32_t, 5>{tone(3), 0, 12, 8191, 127}));  // 64 x 16,383 >> 7
  EXPECT_EQ(tones()[2][0], tone(0));
}

TEST_F(MenuEffectTest, TheEffectVolumeScalesTheEntrysVolume) {
  sh(kTamenuEffectVolume, 8223);
  guest_call(tamenu_800123bc, {5});
  ASSERT_EQ(tones().size(), 1u);
  EXPECT_EQ(tones()[0][3], 4111u);  // 64 x 8,223 = 526,272; >> 7
}

// A bank cell of 0 means no bank. The check has to come before any tone is worked out, since the
// region table is reached through that pointer.
TEST_F(MenuEffectTest, WithNoBankInstalledNoEffectPlays) {
  sw(kTamenuBank, 0);
  for (uint32_t n : {0u, 5u, 8u}) guest_call(tamenu_800123bc, {n});
  EXPECT_TRUE(tones().empty());
}

TEST_F(CareerSoundTest, AToneStartFillsTheVoiceRequestBeforeTheVoiceStart) {
  constexpr uint32_t kTone = 0x80160200, kVoiceByte = 0x80161000;
  sh(kTone + 0, 0x0102);
  sh(kTone + 4, 0x3C00);
  sh(kTone + 6, 0x0506);
  sb(kTone + 8, 0x07);
  sb(kTone + 10, 0x09);
  sb(kTone + 12, 48);
  sw(kTone + 16, 0x0A0B0C0D);
  SlotLog calls;
  std::vector<uint8_t> request;
  // Plays the pan routine's part by writing two halfwords at the start of the request, so the test
  // can see that they survive the later filling.
  calls.add(TA_SLOT(tamenu_8002ff7c), "pan", 0, [](CPU* cpu) {
    sh(cpu->a0(), 0x111);
    sh(cpu->a0() + 2, 0x222);
  });
  calls.add(TA_SLOT(tamenu_8002ffcc), "pitch", 0x1234);
  // Copies the request while the voice start is being called, because a field filled in after that
  // point would be too late for the voice.
  calls.add(TA_SLOT(tamenu_8003004c), "voice", 0,
            [&](CPU* cpu) { request = get_bytes(cpu->a1(), 16); });
  guest_call(tamenu_800122ec, {kTone, kVoiceByte, 0xFFFFFFFF, 1000, 64});
  EXPECT_EQ(calls.log, (Names{"pan", "pitch", "voice"}));
  EXPECT_EQ(calls.args[0][0], kTamenuVoiceRequest);
  EXPECT_EQ(calls.args[0][1], 1000u);
  EXPECT_EQ(calls.args[0][2], 64u);
  // Notes are passed in 1/256 semitones: the tone's own note 48 becomes 12,288, against the base
  // note 0x3C00, which is 60 x 256.
  EXPECT_EQ(calls.args[1][0], 48u * 256);  // its own note against its base note
  EXPECT_EQ(calls.args[1][1], 0x3C00u);
  EXPECT_EQ(calls.args[2][0], kVoiceByte);
  EXPECT_EQ(calls.args[2][1], kTamenuVoiceRequest);
  // Little-endian, in order: the two pan halfwords, the pitch 0x1234, then from the tone record
  // the halfword at 0, the word at 16, the halfword at 6 and the bytes at 8 and 10.
  const std::vector<uint8_t> want = {0x11, 0x01, 0x22, 0x02, 0x34, 0x12, 0x02, 0x01,
                                     0x0D, 0x0C, 0x0B, 0x0A, 0x06, 0x05, 0x07, 0x09};
  EXPECT_EQ(request, want);

  // Note 0 is a real note and must not be taken for "use the tone's own". Index 4 below is the
  // pitch call of this second start, after the three calls of the first.
  guest_call(tamenu_800122ec, {kTone, 0, 0, 1000, 64});
  EXPECT_EQ(calls.args[4][0], 0u);  // semitone 0
}

// --- The bank

constexpr uint32_t kBuffer = 0x80170000;

class MenuBankLoadTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    put_str(kName, "MENUSE");
    put_bank();
    calls_.add(TA_SLOT(tamenu_80017590), "load", kBuffer, [this](CPU* cpu) {
      // Overrides the buffer address given as the default result, so one flag turns the load into
      // a failure.
      if (missing_) cpu->v0() = 0;
    });
    calls_.add(TA_SLOT(tamenu_8002f93c), "upload");
    calls_.add(TA_SLOT(tamenu_8004530c), "free");
  }
  // An instrument bank built for address 0: a 0x200-byte header part with
  // ten programs of 1 ... 10 tones and three regions, 64 sample bytes; the
  // header copy's room filled with a pattern, a bank and a tone base there.
  void put_bank() {
    for (uint32_t i = 0; i < 0x240; i += 4) sw(kBuffer + i, 0);
    sw(kBuffer + kBankMagic, kInstrumentBankMagic);
    sw(kBuffer + 8, 0x200);
    sw(kBuffer + kBankSampleBytes, 64);
    sw(kBuffer + kBankSamples, 0x200);
    sw(kBuffer + kInstrumentRegionCount, 3);
    sw(kBuffer + kInstrumentRegions, 0x100);
    sw(kBuffer + kInstrumentProgramCount, 10);
    sw(kBuffer + kInstrumentPrograms, 0x40);
    for (uint32_t i = 0; i < 10; ++i) {
      // Each program pointer is an offset from the bank's start, and the first byte it leads to is
      // that program's tone count.
      sw(kBuffer + 0x40 + 4 * i, 0x80 + 8 * i);
      sb(kBuffer + 0x80 + 8 * i, i + 1);
    }
    for (uint32_t i = 0; i < 3; ++i) sh(kBuffer + 0x100 + 20 * i, 0x10 * (i + 1));
    for (uint32_t a = kTamenuBankHeader; a < kTamenuBankHeader + 0x2800; a += 4) sw(a, 0xC0FFEE00);
    // Stale values on purpose: a failed load must replace the old bank pointer with 0, while a
    // rejected bank must leave the tone base at 99.
    sw(kTamenuBank, 0x12345678);
    sw(kTamenuEffectToneBase, 99);
  }
  static constexpr uint32_t kName = 0x80120000;
  SlotLog calls_;
  bool missing_ = false;
};

TEST_F(MenuBankLoadTest, TheBankIsInstalledFromItsHeaderCopyWithTheEffectToneBase) {
  guest_call(tamenu_80012080, {kName});
  EXPECT_EQ(calls_.log, (Names{"load", "upload", "free"}));
  EXPECT_EQ(calls_.a0s[0], kName);
  // The samples go to sound memory address 4,112, straight from the loaded buffer. This has to
  // happen before the buffer is freed.
  EXPECT_EQ(calls_.args[1], (Args{4112, kBuffer + 0x200, 64, 0}));
  EXPECT_EQ(calls_.a0s[2], kBuffer);
  EXPECT_EQ(lw(kTamenuBank), kTamenuBankHeader);
  // Offsets become addresses inside the header copy, not inside the loaded buffer, which no longer
  // exists once the load returns.
  EXPECT_EQ(lw(kTamenuBankHeader + kInstrumentRegions), kTamenuBankHeader + 0x100);
  EXPECT_EQ(lw(kTamenuBankHeader + kInstrumentPrograms), kTamenuBankHeader + 0x40);
  EXPECT_EQ(lw(kTamenuBankHeader + 0x40 + 4 * 9), kTamenuBankHeader + 0x80 + 72);
  // Sample addresses are kept in units of 8 bytes, so moving the samples to 4,112 adds 514: 16 +
  // 514 = 530.
  EXPECT_EQ(lhu(kTamenuBankHeader + 0x100), 0x10u + 4112 / 8);  // samples at 4,112
  EXPECT_EQ(lw(kTamenuBankHeader + 0x200), 0xC0FFEE00u);  // nothing past the header part
  // The index of the first tone of program 9, found by adding up the tone counts of the nine
  // programs before it.
  EXPECT_EQ(lw(kTamenuEffectToneBase), 45u);  // 1 + 2 + ... + 9
}

TEST_F(MenuBankLoadTest, AMissingFileLeavesNoBankAndALogLine) {
  missing_ = true;
  guest_call(tamenu_80012080, {kName});
  EXPECT_EQ(calls_.log, (Names{"load"}));
  EXPECT_EQ(lw(kTamenuBank), 0u);
  EXPECT_NE(last_log_line().find("menu sound bank \"MENUSE\" not loaded"), std::string::npos);
}

TEST_F(MenuBankLoadTest, ABankThatIsWrongOrDoesNotFitIsFreedAndLeftOut) {
  // Each case spoils one word of a good bank. The two sizes are one byte over their limits: 10,240
  // bytes for the header part, and 0x80000 - 4,112 = 520,176 bytes for the samples.
  const struct {
    uint32_t at, value;
    const char* why;
  } cases[] = {{kBankMagic, 0x4E474E45, "wrong magic"},
               {8, 10241, "header part too large"},
               {kBankSampleBytes, 0x80000 - 4112 + 1, "sample data too large"}};
  for (const auto& c : cases) {
    // Rebuilds everything for each case, so the previous case's spoiled word and the cleared bank
    // pointer do not carry over.
    put_bank();
    sw(kBuffer + c.at, c.value);
    size_t before = calls_.log.size();
    guest_call(tamenu_80012080, {kName});
    EXPECT_EQ(Names(calls_.log.begin() + long(before), calls_.log.end()), (Names{"load", "free"})) << c.why;
    EXPECT_EQ(lw(kTamenuBank), 0u) << c.why;
    // The checks come before the copy, so a rejected bank leaves the header room's pattern
    // untouched.
    EXPECT_EQ(lw(kTamenuBankHeader), 0xC0FFEE00u) << c.why;
    EXPECT_EQ(lw(kTamenuEffectToneBase), 99u) << c.why;
    EXPECT_NE(last_log_line().find(c.why), std::string::npos) << c.why;
  }
}

// --- Music

constexpr uint32_t kTrackNames = 0x80120100, kSequence = 0x80180040;

// Starts with track 2 playing and logs the driver calls of a track change. The two flags make the
// sequence lookup or its tag check fail.
class TrackChangeTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    for (uint32_t t = 0; t < 8; ++t) sw(kTamenuTrackTable + 4 * t, kTrackNames + 16 * t);
    sw(kTamenuMusicNow, 2);
    sw(kTamenuBank, kBank);
    sh(kTamenuMusicVolume, 0x3000);
    calls_.add(TA_SLOT(tamenu_80017668), "lookup", kSequence,
               [this](CPU* cpu) { cpu->v0() = found_ ? kSequence : 0; });
    // Like the lookup, the check reports failure with 0; on success it hands back the address it
    // was given.
    calls_.add(TA_SLOT(tamenu_8002f98c), "check", 0,
               [this](CPU* cpu) { cpu->v0() = tagged_ ? cpu->a0() : 0; });
    calls_.add(TA_SLOT(tamenu_8002fe54), "ramp");
    calls_.add(TA_SLOT(tamenu_8002fedc), "stop");
    calls_.add(TA_SLOT(tamenu_8002fad8), "open");
    calls_.add(TA_SLOT(tamenu_8002fce4), "start", 0,
               [this](CPU*) { track_at_start_ = lw(kTamenuMusicNow); });
  }
  SlotLog calls_;
  bool found_ = true, tagged_ = true;
  uint32_t track_at_start_ = 0;
};

TEST_F(TrackChangeTest, TheTrackPlayingNowIsLeftAsItIs) {
  guest_call(tamenu_80012150, {2});
  // Not even the lookup is made when the track asked for is the current one.
  EXPECT_TRUE(calls_.log.empty());
}

TEST_F(TrackChangeTest, AChangeFadesOutOpensTheSequenceAndFadesIn) {
  guest_call(tamenu_80012150, {5});
  // Lookup and check come before the fade-out, so a track that cannot be used never interrupts the
  // music that is playing.
  EXPECT_EQ(calls_.log, (Names{"lookup", "check", "ramp", "stop", "open", "start", "ramp"}));
  EXPECT_EQ(calls_.a0s[0], kTrackNames + 16 * 5);
  EXPECT_EQ(calls_.a0s[1], kSequence);
  EXPECT_EQ(calls_.args[2], (Args{kPlayer, 0, 1000, 0}));
  EXPECT_EQ(calls_.a0s[3], kPlayer);
  // The sequence is opened 12 bytes past the address that was checked, together with the installed
  // bank.
  EXPECT_EQ(calls_.args[4], (Args{kPlayer, kSequence + 12, kBank, 0}));
  EXPECT_EQ(calls_.a0s[5], kPlayer);
  EXPECT_EQ(calls_.args[6], (Args{kPlayer, 0x3000, 100, 0}));
  // The new track number is already stored when the player starts, not only after the change is
  // finished.
  EXPECT_EQ(track_at_start_, 5u);
  EXPECT_EQ(lw(kTamenuMusicNow), 5u);
}

TEST_F(TrackChangeTest, ASequenceMissingOrWronglyTaggedLeavesTheMusicAsItIs) {
  found_ = false;
  guest_call(tamenu_80012150, {5});
  EXPECT_EQ(calls_.log, (Names{"lookup"}));
  found_ = true;
  tagged_ = false;
  guest_call(tamenu_80012150, {5});
  EXPECT_EQ(calls_.log, (Names{"lookup", "lookup", "check"}));
  EXPECT_EQ(lw(kTamenuMusicNow), 2u);
  EXPECT_NE(last_log_line().find("music track 5"), std::string::npos);
}

TEST_F(TrackChangeTest, AfterAFadeOutAloneAChangeBackToTheSameTrackDoesNothing) {
  // The fade-out alone stops the player but keeps the current track number at 2, so asking for
  // track 2 again returns early and stays silent. The music is brought back by the separate
  // fade-in call with its own time.
  guest_call(tamenu_80012224);
  EXPECT_EQ(calls_.log, (Names{"ramp", "stop"}));
  guest_call(tamenu_80012150, {2});
  EXPECT_EQ(calls_.log.size(), 2u);
  guest_call(tamenu_80012260, {5000});
  EXPECT_EQ(calls_.log, (Names{"ramp", "stop", "start", "ramp"}));
  EXPECT_EQ(calls_.args[3], (Args{kPlayer, 0x3000, 5000, 0}));
}

// On the driver's own ramps: milliseconds at its 60 ticks a second.
TEST_F(CareerSoundTest, FadeTimesAreMillisecondsAtSixtyTicksASecond) {
  // Steps are milliseconds x rate / 1,000: at 60 ticks, 1,000 gives 60, 100 gives 6 and 5,000
  // gives 300. No driver routine is replaced in this test.
  sh(kMenuSeq + kSeqRate, 60);
  sh(kTamenuMusicVolume, 0x3000);
  sh(kPlayer + kPlVolume, 0x2000);
  guest_call(tamenu_80012224);
  EXPECT_EQ(lhu(kPlayer + kPlFade + kFdSteps), 60u);  // 1,000 ms
  // Set back to silence so that the next fade has a distance to cover up to 0x3000.
  sh(kPlayer + kPlVolume, 0);
  guest_call(tamenu_800121e4);
  EXPECT_EQ(lhu(kPlayer + kPlFade + kFdSteps), 6u);  // 100 ms
  EXPECT_EQ(lw(kMenuSeq), kPlayer);                  // playing
  sh(kPlayer + kPlVolume, 0);
  guest_call(tamenu_80012260, {5000});
  EXPECT_EQ(lhu(kPlayer + kPlFade + kFdSteps), 300u);
}

// --- The loaders by name

std::vector<std::string> g_directory;  // the names a stand-in directory holds

// Answers with the position of the name, or all ones when it is absent, which the loaders must
// tell apart from a valid index. The list is shared between tests, so each test that uses it sets
// it first.
void directory_lookup(CPU* cpu) {
  std::string name = get_str(cpu->a1());
  cpu->v0() = 0xFFFFFFFF;
  for (size_t i = 0; i < g_directory.size(); ++i)
    if (g_directory[i] == name) cpu->v0() = uint32_t(i);
}

TEST_F(CareerSoundTest, TheSequenceLookupFindsTheEntryOfTheNamesLine) {
  constexpr uint32_t kArchive = 0x80180000, kName = 0x80120000;
  g_directory = {"TITLE", "GARAGE", "RACE", "EXTRA"};  // one line more than the archive has
  sw(kTamenuSequenceArchive, kArchive);
  // The archive's entry count. Entries start at 16, are 12 bytes each and begin with an offset
  // from the archive's start, so "GARAGE", at index 1, leads to kArchive + 0x200.
  sh(kArchive + 14, 3);
  for (uint32_t i = 0; i < 3; ++i) sw(kArchive + 16 + 12 * i, 0x100 * (i + 1));
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_80023134), "directory", 0, directory_lookup);
  put_str(kName, "GARAGE");
  EXPECT_EQ(guest_call(tamenu_80017668, {kName}).v0, kArchive + 0x200);
  EXPECT_EQ(calls.a0s[0], kTamenuSequenceNames);
  // Two ways to fail: "NONE" is not in the directory, while "EXTRA" is found at index 3 but lies
  // outside the archive's three entries. Without the range check, the second would read past the
  // table.
  for (const char* absent : {"NONE", "EXTRA"}) {
    put_str(kName, absent);
    EXPECT_EQ(guest_call(tamenu_80017668, {kName}).v0, 0u) << absent;
    EXPECT_NE(last_log_line().find("music sequence \"" + std::string(absent) + "\""),
              std::string::npos);
  }
}

TEST_F(CareerSoundTest, TheFileLoadByNameReadsTheDataArchivesEntryIntoANewBuffer) {
  constexpr uint32_t kName = 0x80120000;
  g_directory = {"A", "B", "C", "D", "MENUSE"};
  sw(kTamenuDataArchiveDir, 0x80130000);
  sw(kTamenuDataArchiveSector, 777);
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_80023134), "directory", 0, directory_lookup);
  calls.add(TA_SLOT(tamenu_8003114c), "entry", 0x80190000);
  put_str(kName, "MENUSE");
  EXPECT_EQ(guest_call(tamenu_80017590, {kName}).v0, 0x80190000u);
  EXPECT_EQ(calls.a0s[0], kTamenuDataNames);
  // The last argument, 4, is the position of "MENUSE" in the directory, passed on as the entry to
  // read.
  EXPECT_EQ(calls.args[1], (Args{0x800538d8, 0x80130000, 777, 4}));
  EXPECT_EQ(calls.first_stack("entry")[0], 0u);
  EXPECT_EQ(calls.first_stack("entry")[1], 0u);

  put_str(kName, "NONE");
  EXPECT_EQ(guest_call(tamenu_80017590, {kName}).v0, 0u);
  // The failed name adds only a directory call, so no entry is read with the all-ones index.
  EXPECT_EQ(calls.log, (Names{"directory", "entry", "directory"}));
  EXPECT_NE(last_log_line().find("data file \"NONE\""), std::string::npos);
}

}  // namespace
