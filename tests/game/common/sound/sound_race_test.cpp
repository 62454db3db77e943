// The race executable's sound: the output levels, the effect and engine
// bank loads (disc reads planted as stand-ins, banks synthetic), the effect
// players and the dot product, the engine-voice update and the per-car
// engine sound with the placement maths planted.
#include "sound_race_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/common/sound/sound_kit.h"

namespace {

// Files are read into this buffer first; the headers are then copied out of it and the samples
// uploaded from it.
constexpr uint32_t kLoadBuffer = 0x801bb73c;
// One pointer per engine bank, to its header copy in kEngineHeaders. The copies lie one behind the
// other in the 1,024 bytes up to kEngineNumbers, which holds a halfword per bank.
constexpr uint32_t kEngineSlots = 0x800b4a1c;
constexpr uint32_t kEngineHeaders = 0x800b4f2c;
constexpr uint32_t kEngineNumbers = 0x800b532c;
constexpr uint32_t kCarParams = 0x800bb880;
constexpr uint32_t kRaceKind = 0x800cb825;

TEST_F(SoundTest, OutputSetUpDerivesBothLevelsAndTheControlBits) {
  // Each level is the option's share of the full one, rounded down: 128 x 16,384 / 255 = 8,224 and
  // 128 x 32,767 / 255 = 16,447.
  struct Case {
    uint32_t option, master, music;
  } cases[] = {{255, 16384, 32767}, {128, 8224, 16447}, {1, 64, 128}, {0, 0, 0}};
  for (const Case& c : cases) {
    sb(0x800cb798, c.option);
    sb(0x800cb797, c.option);
    guest_call(tamain_80031d10);
    EXPECT_EQ(lw(kMaster), c.master) << c.option;
    EXPECT_EQ(lhu(0x80099500), c.music) << c.option;
  }
  // Bit 0 (CD audio) gets set and bit 2 (CD reverb) cleared, with the others kept: 0110 becomes
  // 0011, and 0xC005 becomes 0xC001.
  struct Control {
    uint32_t before, after;
  } controls[] = {{0x0006, 0x0003}, {0xC005, 0xC001}};
  for (const Control& c : controls) {
    spu_write16(0x1AA, c.before);
    guest_call(tamain_80031d10);
    EXPECT_EQ(spu_read16(0x1AA), c.after);
  }
}

// The disc as the bank loads see it: the archive's setting, its directory
// (every entry 0x10000 bytes), and each entry's file built by `make` into
// the load buffer.
class BankLoadTest : public SoundTest {
 protected:
  BankLoadTest()
      : key_(TA_SLOT(tamain_8007bbec), 0x80120000),
        dir_(TA_SLOT(tamain_8006ad00),
             [](CPU* cpu) {
               // The directory is written where a2 points: 12-byte entries behind 16 bytes, with
               // 0x10000 in both words at +4 and +8. The start sector goes out through a1.
               for (uint32_t e = 0; e < 100; ++e) {
                 sw(cpu->a2() + 16 + 12 * e + 4, 0x10000);
                 sw(cpu->a2() + 16 + 12 * e + 8, 0x10000);
               }
               sw(cpu->a1(), 2000);
               cpu->r[R_V0] = cpu->a2();
             }),
        entry_(TA_SLOT(tamain_8006ae3c),
               [this](CPU* cpu) {
                 // The fifth argument of a MIPS call lies on the stack at sp + 16; here it is the
                 // address to load to, while a3 is the entry number.
                 uint32_t dest = lw(cpu->sp() + 16);
                 make(cpu->a3(), dest);
                 cpu->r[R_V0] = dest;
               }),
        upload_(TA_SLOT(tamain_8007f060)) {}
  // An engine bank: header part h bytes (one layer at +40), samples s bytes
  // at +h rounded to 4.
  static void engine_file(uint32_t at, uint32_t h, uint32_t s) {
    for (uint32_t i = 0; i < 64; i += 4) sw(at + i, 0);
    sw(at + 0, 0x4E474E45);
    sw(at + 8, h);
    sw(at + 16, s);
    // The samples start at the next multiple of 4: a header part of 130 bytes puts them at 132,
    // one of 64 leaves them at 64.
    sw(at + 20, (h + 3) & ~3u);
    sw(at + 24, 1);
    sw(at + 28, 40);
    sw(at + 40 + 12, 0x100);  // the layer's sample, from the bank's base
  }
  // Entry 8 gets sizes that need rounding (130 and 1,000 bytes), so the banks after it show
  // whether the loads round up; the other entries get 64 and 2,000.
  std::function<void(uint32_t, uint32_t)> make = [](uint32_t e, uint32_t at) {
    engine_file(at, e == 8 ? 130 : 64, e == 8 ? 1000 : 2000);
  };
  // Sets the race kind and two bank numbers for each of two cars. The second car's parameters lie
  // 386 bytes behind the first's.
  void want(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    sb(kRaceKind, kind);
    sh(kCarParams + 374, a);
    sh(kCarParams + 384, b);
    sh(kCarParams + 386 + 374, c);
    sh(kCarParams + 386 + 384, d);
  }
  StandIn key_, dir_, entry_, upload_;
};

TEST_F(BankLoadTest, EngineBanksFollowEachOtherAndLoadOnceForTheSameCars) {
  // A bank's entry is its number plus 3: 5 gives 8, 6 gives 9 and 54 gives 57. Outside race kind 2
  // the second car's 7 and 8 are not loaded; bank 54 takes the third place.
  want(0, 5, 6, 7, 8);  // entries 8, 9 and 57 (bank 54)
  guest_call(tamain_80031ee0);
  ASSERT_EQ(entry_.calls().size(), 3u);
  EXPECT_EQ(entry_.calls()[0][3], 8u);
  EXPECT_EQ(entry_.calls()[1][3], 9u);
  EXPECT_EQ(entry_.calls()[2][3], 57u);
  EXPECT_EQ(entry_.calls()[0][2], 2000u);  // the start sector the directory read gave
  EXPECT_EQ(lw(kEngineSlots), kEngineHeaders);
  EXPECT_EQ(lw(kEngineSlots + 4), kEngineHeaders + 132);
  EXPECT_EQ(lw(kEngineSlots + 8), kEngineHeaders + 132 + 64);
  ASSERT_EQ(upload_.calls().size(), 3u);
  EXPECT_EQ(upload_.calls()[0][0], 0x2C800u);
  EXPECT_EQ(upload_.calls()[0][2], 1000u);
  // Sound RAM is handed out in steps of 16 bytes, so 1,000 bytes of samples take 1,008; the 2,000
  // of the next bank already are a multiple of 16.
  EXPECT_EQ(upload_.calls()[1][0], 0x2C800u + 1008);
  EXPECT_EQ(upload_.calls()[1][1], kLoadBuffer + 64);
  EXPECT_EQ(upload_.calls()[2][0], 0x2C800u + 1008 + 2000);
  // The copy is relocated where it lies: its layer table and sample.
  uint32_t second = kEngineHeaders + 132;
  // The header was built with pointers relative to 0 and the copy must point into itself, not into
  // the load buffer, which the next bank overwrites.
  EXPECT_EQ(lw(second + 4), second);
  EXPECT_EQ(lw(second + 28), second + 40);
  EXPECT_EQ(lw(second + 40 + 12), 0x2C800u + 1008 + 0x100);
  // Three banks were loaded, so the fourth number is marked as holding none.
  EXPECT_EQ(lhu(kEngineNumbers + 6), 0xFFFFu);
  // The same cars, or only the second car changed outside race kind 2: nothing.
  guest_call(tamain_80031ee0);
  // The first car keeps 5 and 6 while the second changes to 9 and 9, so the count stays at 3.
  want(0, 5, 6, 9, 9);
  guest_call(tamain_80031ee0);
  EXPECT_EQ(entry_.calls().size(), 3u);
  // Race kind 2 reloads all four from the start.
  want(2, 5, 6, 9, 9);
  guest_call(tamain_80031ee0);
  EXPECT_EQ(entry_.calls().size(), 7u);
  // Upload 3 is the first of the reload and goes back to the start of the sample area, over the
  // earlier banks.
  EXPECT_EQ(upload_.calls()[3][0], 0x2C800u);
}

TEST_F(BankLoadTest, TheFirstRaceLoadsEvenWhenItWantsTheZeroClearedNumbers) {
  // All four wanted numbers are 0, which the number cells may hold before anything was loaded, so
  // equal numbers alone must not count as loaded. The repeat then loads nothing.
  want(2, 0, 0, 0, 0);
  guest_call(tamain_80031ee0);
  EXPECT_EQ(entry_.calls().size(), 4u);
  guest_call(tamain_80031ee0);
  EXPECT_EQ(entry_.calls().size(), 4u);
}

TEST_F(BankLoadTest, ABankThatDoesNotFitIsNeitherCopiedNorUploaded) {
  struct Case {
    const char* what;
    // Spoils one field of entry 8's file. A header of 1,025 bytes is one more than the 1,024-byte
    // area holds, and 0x10000 bytes of samples behind a header run past a file of 0x10000 bytes.
    void (*spoil)(uint32_t at);
  } cases[] = {
      {"wrong magic", [](uint32_t at) { sw(at, 0x54534E49); }},
      {"header past the area", [](uint32_t at) { sw(at + 8, 1025); }},
      {"samples past the file", [](uint32_t at) { sw(at + 16, 0x10000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same cars are wanted in each pass, so slot 0 is emptied first; the loads have to run
    // again for the next spoiled file.
    sw(kEngineSlots, 0);
    for (uint32_t i = 0; i < 64; i += 4) sw(kEngineHeaders + i, 0xAAAAAAAA);
    auto spoil = c.spoil;
    make = [spoil](uint32_t e, uint32_t at) {
      engine_file(at, 64, 100);
      if (e == 8) spoil(at);
    };
    size_t uploads = upload_.calls().size();
    want(0, 5, 6, 7, 8);
    guest_call(tamain_80031ee0);
    // The other two load, the next taking the room and sound RAM left free.
    ASSERT_EQ(upload_.calls().size(), uploads + 2);
    EXPECT_EQ(upload_.calls()[uploads][0], 0x2C800u);
    EXPECT_EQ(upload_.calls().back()[0], 0x2C800u + 112);
    EXPECT_EQ(lw(kEngineSlots), kEngineHeaders);
    // A refused bank uses up no room: slots 0 and 1 both hold the start of the header area, and
    // the third bank follows 64 bytes on. Its samples follow at 112, which is 100 rounded up to
    // 16.
    EXPECT_EQ(lw(kEngineSlots + 4), kEngineHeaders);
    EXPECT_EQ(lw(kEngineSlots + 8), kEngineHeaders + 64);
  }
}

TEST_F(BankLoadTest, EffectBankCopiesItsHeaderAndUploadsItsSamples) {
  for (bool too_large : {false, true}) {
    SCOPED_TRACE(too_large);
    make = [too_large](uint32_t, uint32_t at) {
      for (uint32_t i = 0; i < 80; i += 4) sw(at + i, 0);
      sw(at + 0, 0x54534E49);
      sw(at + 16, 64);
      // The sample offset doubles as the size of the header part. 1,284 is 4 more than the 1,280
      // bytes between 0x800b4a2c and kEngineHeaders, so that bank must be refused.
      sw(at + 20, too_large ? 1284 : 80);  // the header part ends at the samples
      sw(at + 24, 1);
      sw(at + 28, 40);
      sw(at + 36, 60);
      sh(at + 40, 0x10);  // the region's start, 8-byte units
    };
    // Clears the header copy so that a refused bank can be told from one copied in.
    for (uint32_t i = 0; i < 80; i += 4) sw(0x800b4a2c + i, 0);
    size_t uploads = upload_.calls().size();
    guest_call(tamain_80031d94, {1});
    EXPECT_EQ(entry_.calls().back()[3], 1u);
    EXPECT_EQ(entry_.calls().back()[4], kLoadBuffer);
    if (too_large) {
      EXPECT_EQ(upload_.calls().size(), uploads);
      EXPECT_EQ(lw(0x800b4a2c), 0u);
    } else {
      EXPECT_EQ(lw(kEffectTablePtr), 0x800b4a2cu + 40);
      // Region starts count units of 8 bytes, so the upload address 0x1010 adds 0x202: 0x10
      // becomes 0x212.
      EXPECT_EQ(lhu(0x800b4a2c + 40), 0x10u + 0x1010 / 8);
      ASSERT_EQ(upload_.calls().size(), uploads + 1);
      EXPECT_EQ(upload_.calls().back()[0], 0x1010u);
      EXPECT_EQ(upload_.calls().back()[1], kLoadBuffer + 80);
      EXPECT_EQ(upload_.calls().back()[2], 64u);
    }
  }
}

// Effects.

constexpr uint32_t kTable = 0x80130000;

// Writes one 20-byte effect record: sample start, level, root note in 1/256 steps, length,
// priority, flags, the note to play and both envelope halves in one word. The distinct values let
// the test trace each into the note's attributes.
void effect_record(uint32_t at, int16_t level, uint8_t priority) {
  sh(at + 0, 0x0222);
  sh(at + 2, uint16_t(level));
  sh(at + 4, 60 * 256);  // root: note 60
  sh(at + 6, 7);
  sb(at + 8, priority);
  sb(at + 10, 1);
  sb(at + 12, 72);  // an octave up
  sw(at + 16, 0x12345678);
}

TEST_F(SoundTest, EffectPlayerScalesByMasterAndBaseLevel) {
  StandIn note(TA_SLOT(tamain_8007eee0), 4);
  std::vector<std::vector<uint8_t>> attrs;
  // The 16 attribute bytes are copied while the call is under way, since the caller's record need
  // not outlast it.
  note.act = [&](CPU* cpu) { attrs.push_back(get_bytes(cpu->a1(), 16)); };
  effect_record(kTable, -1, 33);
  sw(kMaster, 16384);
  // L1 = 3 x 16,384 / 16,384 = 3; L2 = (-1 x 3) / 16,384 = 0, not -1.
  EXPECT_EQ(guest_call(tamain_80070b3c, {kTable, 3, 127, 0xFFFFFFFF}).v0, 4u);
  ASSERT_EQ(attrs.size(), 1u);
  EXPECT_EQ(note.calls()[0][0], 0u);  // no handle
  // Joins two copied bytes into a halfword, low byte first as the guest stores it.
  auto half = [&](size_t k, size_t at) { return uint32_t(attrs[k][at] | attrs[k][at + 1] << 8); };
  EXPECT_EQ(half(0, 0), 0u);
  EXPECT_EQ(half(0, 2), 0u);
  EXPECT_EQ(half(0, 4), (0x1000u) >> 1);  // an octave above the root
  EXPECT_EQ(half(0, 6), 0x0222u);
  EXPECT_EQ(half(0, 8), 0x5678u);
  EXPECT_EQ(half(0, 10), 0x1234u);
  EXPECT_EQ(half(0, 12), 7u);
  EXPECT_EQ(attrs[0][14], 33u);  // the record's priority for a negative one
  EXPECT_EQ(attrs[0][15], 1u);
  effect_record(kTable, 16384, 33);
  sw(kMaster, 8192);
  // Both scalings come to 8,192: 0x4000 x 8,192 / 16,384 for the call's level, then the record's
  // full level of 16,384 on top. Pan 127 sends it all to the right.
  guest_call(tamain_80070b3c, {kTable, 0x4000, 127, 200});
  EXPECT_EQ(half(1, 0), 0u);     // 8,192 x pan[0] >> 14
  EXPECT_EQ(half(1, 2), 8128u);  // 8,192 x 16,256 >> 14
  EXPECT_EQ(attrs[1][14], 200u);
  // With a master level of 0 the player returns 0 and starts no note, so the count stays at 2.
  sw(kMaster, 0);
  EXPECT_EQ(guest_call(tamain_80070b3c, {kTable, 0x4000, 64, 0}).v0, 0u);
  EXPECT_EQ(note.calls().size(), 2u);
}

TEST_F(SoundTest, EffectByIndexPlaysStereoPairsForEightAndTen) {
  StandIn player(TA_SLOT(tamain_80070b3c));
  sw(kEffectTablePtr, kTable);
  struct Case {
    // Index 8 plays record 8 hard left and 9 hard right, and 10 does the same with 10 and 11.
    // Index 9 asked for by itself plays its one record in the centre, so the pairing hangs on the
    // index asked for.
    uint32_t index;
    std::vector<std::pair<uint32_t, uint32_t>> plays;  // record, pan
  } cases[] = {
      {8, {{8, 0}, {9, 127}}}, {9, {{9, 64}}}, {10, {{10, 0}, {11, 127}}}, {3, {{3, 64}}}};
  for (const Case& c : cases) {
    size_t from = player.calls().size();
    guest_call(tamain_8003136c, {c.index});
    ASSERT_EQ(player.calls().size() - from, c.plays.size()) << c.index;
    for (size_t k = 0; k < c.plays.size(); ++k) {
      const StandIn::Call& call = player.calls()[from + k];
      EXPECT_EQ(call[0], kTable + 20 * c.plays[k].first);
      EXPECT_EQ(call[1], 0x4000u);
      EXPECT_EQ(call[2], c.plays[k].second);
      EXPECT_EQ(call[3], 0u);
    }
  }
  // Record 5 lies 5 x 20 = 100 bytes into the table; the 100 in the second argument is the level,
  // passed on unchanged.
  guest_call(tamain_80031338, {5, 100, 30, 2});
  EXPECT_EQ(player.calls().back()[0], kTable + 100);
  EXPECT_EQ(player.calls().back()[1], 100u);
}

TEST_F(SoundTest, DotProductOnTheGteSaturates) {
  // 4,096 stands for 1.0, so the sum of products is shifted down by 12 and then clipped to 16
  // bits: 30,000 x 30,000 >> 12 = 219,726 becomes 32,767.
  struct Case {
    int16_t a[3], b[3];
    int32_t dot;
  } cases[] = {
      {{4096, 0, 0}, {0, 4096, 0}, 0},
      {{4096, 0, 0}, {4096, 0, 0}, 4096},
      {{30000, 0, 0}, {30000, 0, 0}, 32767},
      {{-30000, 0, 0}, {30000, 0, 0}, -32768},
      {{2048, 2048, 2048}, {4096, -4096, 4096}, 2048},
  };
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 3; ++i) {
      sh(0x80100000 + 2 * i, uint16_t(c.a[i]));
      sh(0x80100010 + 2 * i, uint16_t(c.b[i]));
    }
    sh(0x80100006, 0x7777);  // the halfword after z does not count
    EXPECT_EQ(int32_t(guest_call(tamain_80070c64, {0x80100000, 0x80100010}).v0), c.dot);
  }
}

// Engine voices.

constexpr uint32_t kGroup = 0x80140000;
constexpr uint32_t kLayers = 0x80140100;

// Writes a 16-byte layer: the speed at which it plays at `pitch`, the speed range it covers, its
// level, that pitch and its sample address in sound RAM.
void layer(uint32_t i, int16_t reference, int16_t low, int16_t high, int16_t level, uint32_t pitch,
           uint32_t sample) {
  uint32_t at = kLayers + 16 * i;
  sh(at + 0, uint16_t(reference));
  sh(at + 2, uint16_t(low));
  sh(at + 4, uint16_t(high));
  sh(at + 6, uint16_t(level));
  sw(at + 8, pitch);
  sw(at + 12, sample);
}

class EngineVoiceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // With sine[i] = i the expected cross-fade gains can be worked out by hand.
    for (uint32_t i = 0; i < 4096; ++i) sh(kSineTable + 2 * i, i);  // synthetic: sine[i] = i
    guest_call(tamain_8007db44, {kGroup, 0x80140200, 0, 3});
    // Comes after the group's set-up call, so that the group uses the layers written by layer().
    sw(kGroup, kLayers);
  }
  // Fills one of the group's two 12-byte slots, which start at +16. Byte +1 is the wanted layer,
  // -1 for none; the volumes lie at +4 and +6 and the pitch at +8.
  void slot(uint32_t j, int8_t wanted, uint16_t pitch, uint16_t left, uint16_t right) {
    uint32_t s = kGroup + 16 + 12 * j;
    sb(s + 1, uint8_t(wanted));
    sh(s + 8, pitch);
    sh(s + 4, left);
    sh(s + 6, right);
  }
  uint32_t slot_half(uint32_t j, uint32_t off) { return lhu(kGroup + 16 + 12 * j + off); }
};

TEST_F(EngineVoiceTest, CrossFadeWeighsBothLayersOfTheGapEqualAtItsMiddle) {
  // The group's layer count. The layers cover 1,000 to 2,000 and 3,000 to 4,000, so speeds between
  // 2,000 and 3,000 fall in the gap where both sound.
  sb(kGroup + 4, 2);
  layer(0, 1500, 1000, 2000, 16384, 4096, 0x1000);
  layer(1, 3500, 3000, 4000, 16384, 4096, 0x2000);
  slot(0, 0, 0, 0, 0);
  slot(1, 1, 0, 0, 0);
  // The last argument 0 lets the volumes jump straight to their target; with 1 they would move
  // from 0 by a limited step.
  for (uint32_t j = 0; j < 2; ++j) guest_call(tamain_8007d6f4, {kGroup, j, 2500, 0});
  // Weight 8,192 is sine entry 512: f = 512 x 16,383 >> 12 = 2,047; full levels.
  uint32_t want = (((2047u * 16384) >> 14) * 0x3FFF) >> 14;
  for (uint32_t j = 0; j < 2; ++j) {
    EXPECT_EQ(slot_half(j, 4), want) << j;
    EXPECT_EQ(slot_half(j, 6), want) << j;
  }
  // A quarter of the gap in: 4,096 for the upper layer, 12,288 for the lower.
  guest_call(tamain_8007d6f4, {kGroup, 1, 2250, 0});
  guest_call(tamain_8007d6f4, {kGroup, 0, 2250, 0});
  // The sine entry is the weight / 16, so 256 and 768. The results are 1,022 for the upper layer
  // and 3,070 for the lower.
  EXPECT_EQ(slot_half(1, 4), ((((256u * 16383) >> 12) * 16384 >> 14) * 0x3FFF) >> 14);
  EXPECT_EQ(slot_half(0, 4), ((((768u * 16383) >> 12) * 16384 >> 14) * 0x3FFF) >> 14);
}

TEST_F(EngineVoiceTest, PitchAndVolumeMoveAtMostSoFarAFrame) {
  sb(kGroup + 4, 1);
  // The speed equals the layer's reference, so the target is the layer's own pitch. In one frame
  // the pitch can at most double or halve: from 1,000 towards 3,000 it stops at 2,000, towards 300
  // at 500, and 1,500 is reached at once.
  struct Case {
    uint32_t pitch_at_reference, before, after;
  } cases[] = {{3000, 1000, 2000}, {300, 1000, 500}, {1500, 1000, 1500}};
  for (const Case& c : cases) {
    layer(0, 1000, 500, 3000, 0, c.pitch_at_reference, 0);
    slot(0, 0, uint16_t(c.before), 10000, 10000);
    slot(1, -1, 0, 0, 0);
    guest_call(tamain_8007d640, {kGroup, 0, 1000, 1});
    EXPECT_EQ(slot_half(0, 8), c.after);
    // With the last argument 0 the limit is off and the pitch lands on its target.
    guest_call(tamain_8007d640, {kGroup, 0, 1000, 0});
    EXPECT_EQ(slot_half(0, 8), c.pitch_at_reference);
  }
  guest_call(tamain_8007d6f4, {kGroup, 0, 1000, 1});  // level 0: from 10,000 down by 4,096
  EXPECT_EQ(slot_half(0, 4), 5904u);
  EXPECT_EQ(slot_half(0, 6), 5904u);
}

TEST_F(EngineVoiceTest, SpeedBelowTwoHundredCountsAsTwoHundred) {
  StandIn note(TA_SLOT(tamain_8007eee0));
  std::vector<uint8_t> block;
  note.act = [&](CPU* cpu) { block = get_bytes(cpu->a1(), 16); };
  sb(kGroup + 4, 1);
  layer(0, 100, 200, 300, 16384, 1000, 0x2008);
  // 150 lies below the layer's low end of 200, yet the layer plays, because the speed is raised to
  // 200 before a layer is chosen.
  sh(kGroup + 8, 150);
  guest_call(tamain_8007d8d0, {kGroup});
  ASSERT_EQ(note.calls().size(), 1u);
  EXPECT_EQ(note.calls()[0][0], kGroup + 16);
  EXPECT_EQ(block[4] | block[5] << 8, 2000);  // 1,000 x 200 / 100
  // The sample address goes out in units of 8 bytes: 0x2008 / 8 = 0x401.
  EXPECT_EQ(block[6] | block[7] << 8, 0x401);
  EXPECT_EQ(block[8] | block[9] << 8, 0x000F);
  EXPECT_EQ(block[10] | block[11] << 8, 0x0003);
  // The 3 handed to the group's set-up call comes back as the note's priority.
  EXPECT_EQ(block[14], 3);
  EXPECT_EQ(block[15], 1);
  EXPECT_EQ(lb(kGroup + 16 + 2), 0u);
  // One layer covers this speed, so the second slot wants none.
  EXPECT_EQ(lbu(kGroup + 28 + 1), 0xFFu);
}

TEST_F(EngineVoiceTest, ALayerThatGoesOnKeepsItsVoiceAsTheSpeedCrossesTheGap) {
  start_driver();
  sb(kGroup + 4, 2);
  layer(0, 1500, 1000, 2000, 16384, 4096, 0x1000);
  layer(1, 3500, 3000, 4000, 16384, 4096, 0x2000);
  sh(kGroup + 8, 1500);
  guest_call(tamain_8007d8d0, {kGroup});
  EXPECT_EQ(lb(kGroup + 16), 0u);
  // 0xFF in a slot's first byte means that it holds no voice.
  EXPECT_EQ(lbu(kGroup + 28), 0xFFu);
  sh(kGroup + 8, 2500);  // into the gap: slot 0 keeps layer 0, slot 1 starts layer 1
  guest_call(tamain_8007d8d0, {kGroup});
  EXPECT_EQ(lb(kGroup + 16), 0u);
  EXPECT_EQ(lb(kGroup + 18), 0u);
  EXPECT_EQ(lb(kGroup + 28), 1u);
  EXPECT_EQ(lb(kGroup + 30), 1u);
  EXPECT_EQ(lbu(voice_at(0) + 6), 1u);  // still only its first key-on pending
  sh(kGroup + 8, 3500);  // into layer 1: slot 1 keeps it, slot 0's voice ends
  guest_call(tamain_8007d8d0, {kGroup});
  EXPECT_EQ(lb(kGroup + 28), 1u);
  EXPECT_EQ(lb(kGroup + 30), 1u);
  EXPECT_EQ(lbu(kGroup + 16), 0xFFu);
  EXPECT_EQ(lbu(kGroup + 18), 0xFFu);
  // Voice 0 has its end marked in the driver's voice table, while voice 1 goes on in slot 1.
  EXPECT_EQ(lbu(voice_at(0) + 7), 1u);
}

TEST_F(EngineVoiceTest, AGroupInTheGapKeysTwoVoicesWithTheirPitches) {
  start_driver();
  sb(kGroup + 4, 2);
  layer(0, 1000, 1000, 2000, 16384, 0x0800, 0x1000);
  layer(1, 4000, 3000, 4000, 16384, 0x1000, 0x2000);
  sh(kGroup + 8, 2500);
  // 4,096 would leave the pitch as it is.
  sh(kGroup + 10, 2048);  // half pitch
  guest_call(tamain_8007d8d0, {kGroup});
  int16_t out[2 * 736];
  // 736 samples are about a sixtieth of a second at 44,100 Hz. The driver call after it passes the
  // pending key-ons and pitches to the SPU, so the registers can be read from then on.
  spu_render(out, 736);
  guest_call(tamain_8007dd50);
  // The slots give the voice numbers, and a voice's SPU registers lie 16 bytes apart with the
  // pitch at +4.
  uint32_t v0 = lbu(kGroup + 16), v1 = lbu(kGroup + 28);
  // 0x800 x 2,500 / 1,000 = 5,120, halved 2,560; 0x1000 x 2,500 / 4,000 = 2,560, halved 1,280.
  EXPECT_EQ(spu_read16(16 * v0 + 4), 2560u);
  EXPECT_EQ(spu_read16(16 * v1 + 4), 1280u);
  EXPECT_EQ(spu_voice(int(v0)).start_addr, 0x1000u);
  EXPECT_EQ(spu_voice(int(v1)).start_addr, 0x2000u);
  EXPECT_EQ(spu_voice(int(v0)).env_phase, 1u);
  EXPECT_EQ(spu_voice(int(v1)).env_phase, 1u);
}

TEST_F(SoundTest, LoopedEffectStartsChangesAndStops) {
  StandIn note(TA_SLOT(tamain_8007eee0)), pitch(TA_SLOT(tamain_8007ee20));
  StandIn volume(TA_SLOT(tamain_8007ee80)), off(TA_SLOT(tamain_8007ef50));
  StandIn release(TA_SLOT(tamain_8007efa0));
  std::vector<uint8_t> block;
  note.act = [&](CPU* cpu) { block = get_bytes(cpu->a1(), 16); };
  sw(kEffectTablePtr, kTable);
  effect_record(kTable + 20 * 24, 16384, 9);
  constexpr uint32_t kHandle = 0x80100000;
  // 0xFF marks a handle without a voice, so a call with a level above 0 has to start a note.
  sb(kHandle, 0xFF);
  sb(0x800cb798, 0);
  guest_call(tamain_800311ac, {kHandle, 24, 0x4000, 64, 0xFFFFFFFF, 4096});
  EXPECT_EQ(note.calls().size(), 0u);  // the option at 0: nothing at all
  sb(0x800cb798, 255);
  guest_call(tamain_800311ac, {kHandle, 24, 0x4000, 127, 0xFFFFFFFF, 2048});
  ASSERT_EQ(note.calls().size(), 1u);
  EXPECT_EQ(block[4] | block[5] << 8, 0x400);  // 0x800 x 2,048 / 4,096
  EXPECT_EQ(block[2] | block[3] << 8, (16383 * 16256) >> 14);
  // Priority -1 takes the record's own, 9.
  EXPECT_EQ(block[14], 9);
  // The handle now names a running voice: the call changes its pitch and volume and starts no
  // second note.
  sb(kHandle, 3);
  guest_call(tamain_800311ac, {kHandle, 24, 0x4000, 127, 0xFFFFFFFF, 4096});
  ASSERT_EQ(pitch.calls().size(), 1u);
  EXPECT_EQ(pitch.calls()[0][1], 0x800u);
  EXPECT_EQ(volume.calls().size(), 1u);
  // Level 0 ends the running effect: the voice is switched off and its handle released.
  guest_call(tamain_800311ac, {kHandle, 24, 0, 64, 0, 4096});
  EXPECT_EQ(off.calls().size(), 1u);
  EXPECT_EQ(release.calls().size(), 1u);
}

// The per-car engine sound with the placement maths planted.

constexpr uint32_t kCar = 0x800b6880;
constexpr uint32_t kCamera = 0x80150000;

class CarSoundTest : public SoundTest {
 protected:
  CarSoundTest()
      : scale_(TA_SLOT(tamain_8006b48c), 4), norm_(TA_SLOT(tamain_8006b510)),
        dot_(TA_SLOT(tamain_80070c64)), side_(TA_SLOT(tamain_80070c94)),
        pan_(TA_SLOT(tamain_8007ed50)), update_(TA_SLOT(tamain_8007d8d0)),
        noise_(TA_SLOT(tamain_800311ac)), shot_(TA_SLOT(tamain_80031338)) {}
  void SetUp() override {
    SoundTest::SetUp();
    // Defaults for the tests: full master level, a camera, full level for the car, 3 at +26 for a
    // car that is no player's (1 is a player's), and 60 as the current frame.
    sw(kMaster, 16384);
    sw(0x800b6668, kCamera);
    sw(kCar + 2204, 16384);
    sh(kCar + 26, 3);
    sw(0x800bf548, 60);
    side_.act = [](CPU* cpu) { sh(cpu->a0(), uint16_t(side_x)); };
  }
  // Distance d, the car's own speed s along cos, the camera's toward.
  void place(uint32_t d, uint32_t s, int32_t cos, int32_t toward) {
    // The sound routine asks for two lengths and two dot products, in this order. answer_with
    // counts from the calls made so far, so place() has to run again before each guest call that
    // places the car.
    norm_.act = answer_with({d, s}, &norm_);
    dot_.act = answer_with({uint32_t(cos), uint32_t(toward)}, &dot_);
  }
  uint32_t pan_of_group2() {
    const auto& calls = pan_.calls();
    for (auto c = calls.rbegin(); c != calls.rend(); ++c)
      if ((*c)[0] == kCar + 2160 + 12) return (*c)[2];
    // Lies outside the pans 0 to 127, so a group that was never panned cannot match an expected
    // value.
    return 999;
  }
  static inline int32_t side_x = 0;
  StandIn scale_, norm_, dot_, side_, pan_, update_, noise_, shot_;  // the kit's eight
};

TEST_F(CarSoundTest, DopplerFactorOfARecedingCar) {
  struct Case {
    uint32_t step, factor;
  } cases[] = {{1, 3723}, {2, 3900}};  // 4,096 x 23,210 / 25,531; 4,096 x 46,420 / 48,741
  for (const Case& c : cases) {
    // The speed of sound grows with the frame step, 23,210 for each, while the car's speed stays
    // 2,321; a longer step therefore lowers the pitch less.
    sw(0x800b6348, c.step);
    place(1000, 2321, 4096, 0);
    guest_call(tamain_80031704, {0x1F800000, kCar, 0, 8});
    EXPECT_EQ(lhu(kCar + 2120 + 10), c.factor);
    EXPECT_EQ(lhu(kCar + 2160 + 10), c.factor);
  }
  // c + V_car = 0: the factor the groups hold stays.
  sw(0x800b6348, 1);
  // Planted in the first group and read back from the second: with a divisor of 0 no new factor is
  // worked out, and the second group takes over the first one's.
  sh(kCar + 2120 + 10, 1234);
  place(1000, 23210, -4096, 0);
  guest_call(tamain_80031704, {0x1F800000, kCar, 0, 8});
  EXPECT_EQ(lhu(kCar + 2160 + 10), 1234u);
}

TEST_F(CarSoundTest, ACarDeadRightPansByDistance) {
  side_x = 4096;
  struct Case {
    uint32_t d, pan;
  } cases[] = {{32768, 127}, {16384, 127}, {4096, 80}};  // 64 + 128; + 64; + 16
  // The shift from the centre, 64, is distance / 256 for a car exactly to the side. 32,768 would
  // give 192 and 16,384 would give 128, so both are held at 127.
  for (const Case& c : cases) {
    place(c.d, 0, 0, 0);
    guest_call(tamain_80031704, {0x1F800000, kCar, 0, 8});
    EXPECT_EQ(pan_of_group2(), c.pan) << c.d;
  }
  EXPECT_EQ(update_.calls().size(), 3u);  // group 2 only: not a player's car
}

TEST_F(CarSoundTest, AViewFromThePlayersCarLevelsByTheMasterLevel) {
  sh(kCar + 26, 1);
  // Views 2 and 0 use the same two levels the other way round: 9,828 and 4,912.
  struct Case {
    uint32_t view, g1, g2;
  } cases[] = {{1, 6880, 8844}, {2, 9828, 4912}, {0, 4912, 9828}};
  sw(kCar + 2204, 100);  // a far car: views 1 and 2 do not care
  for (const Case& c : cases) {
    sh(kCar + 2224, c.view);
    size_t from = pan_.calls().size();
    guest_call(tamain_80031704, {0x1F800000, kCar, 2, 18});
    ASSERT_EQ(pan_.calls().size() - from, 2u);
    EXPECT_EQ(pan_.calls()[from][0], kCar + 2132);
    EXPECT_EQ(pan_.calls()[from][1], c.g1) << c.view;
    EXPECT_EQ(pan_.calls()[from][2], 64u);
    EXPECT_EQ(pan_.calls()[from + 1][1], c.g2) << c.view;
  }
  EXPECT_EQ(norm_.calls().size(), 0u);  // a player's car is not placed
  EXPECT_EQ(lbu(kCar + 2120 + 5), 19u);  // priorities b + 1 and b
  EXPECT_EQ(lbu(kCar + 2160 + 5), 18u);
  // Noise 24 at b + 2 and noise 21 at b + 4; no one-shot.
  ASSERT_EQ(noise_.calls().size(), 6u);
  EXPECT_EQ(noise_.calls()[0][1], 24u);
  EXPECT_EQ(noise_.calls()[0][4], 20u);
  EXPECT_EQ(noise_.calls()[1][1], 21u);
  EXPECT_EQ(noise_.calls()[1][4], 22u);
  EXPECT_EQ(shot_.calls().size(), 0u);
}

TEST_F(CarSoundTest, AQuietCarIsSkippedAndTheOneShotPlaysOnItsFrame) {
  // A level of 0 ends the routine before it pans, updates a group or plays a noise.
  sw(kCar + 2204, 0);
  guest_call(tamain_80031704, {0x1F800000, kCar, 0, 8});
  EXPECT_EQ(pan_.calls().size() + noise_.calls().size() + update_.calls().size(), 0u);
  sw(kCar + 2204, 16384);
  sh(kCar + 26, 1);
  // The one-shot plays when this value equals the current frame, which the set-up made 60.
  sh(kCar + 74, 60);
  sh(kCar + 82, 256);  // k = 2,048: half the level
  guest_call(tamain_80031704, {0x1F800000, kCar, 0, 8});
  ASSERT_EQ(shot_.calls().size(), 1u);
  EXPECT_EQ(shot_.calls()[0][0], 13u);
  // 16,384 x 2,048 / 4,096 = 8,192; the priority checked after it is 8 + 3 = 11.
  EXPECT_EQ(shot_.calls()[0][1], 8192u);
  EXPECT_EQ(shot_.calls()[0][3], 11u);
}

}  // namespace
