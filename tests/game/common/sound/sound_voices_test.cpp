// The sound driver's voices and control: allocation and stealing, the
// setters, the tick's register writes read back from the emulated SPU, the
// all-voices-off, the start, frame rate and reverb. Tables and presets are
// synthetic.
#include "sound_voices_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/common/sound/sound_kit.h"

namespace {

constexpr uint32_t kAttrs = 0x80100000;
// A handle byte holds the index of the voice it owns, or 0xFF for none. Its address matters too:
// the voice entry keeps it at offset 20, and the setters compare against it before they change
// anything.
constexpr uint32_t kHandles = 0x80100100;  // one handle byte each, 4 apart

// Drives the running driver through two steps: start() only fills a voice entry in guest memory,
// and tick() carries that entry to the emulated SPU. Tests can therefore look at the entry before
// a tick and at the registers after it.
class SoundVoiceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    start_driver();
  }
  // A note start on handle h with the attributes a; v0.
  uint32_t start(uint32_t h, const Attrs& a) {
    put_attrs(kAttrs, a);
    return guest_call(tamain_8007eee0, {h, kAttrs}).v0;
  }
  // One vertical blank: the SPU's frame, then the tick.
  void tick() {
    // Rendering comes first, so what the tick writes is not heard until the next call. After a
    // key-on the envelope is in attack but still at level 0, and it takes a second tick() to raise
    // it.
    int16_t out[2 * 736];
    spu_render(out, 736);
    guest_call(tamain_8007dd50);
  }
};

TEST_F(SoundVoiceTest, NoteStartKeysOnAtTheNextTickWithTheAttributes) {
  Attrs a;
  // Only the low 15 bits arrive in the volume register, so 0x8123 reads back as 0x0123 below.
  a.left = 0x8123;  // the sign bit does not reach the register
  a.right = 0x0456;
  a.pitch = 0x0800;
  a.start = 0x0300;
  a.length = 10;
  a.flags = 1;
  // The search begins after the last voice taken. A fresh driver holds 23 there, so the first note
  // wraps round to voice 0.
  EXPECT_EQ(start(kHandles, a), 0u);  // the voice after 23
  EXPECT_EQ(lb(kHandles), 0u);
  uint32_t e = voice_at(0);
  EXPECT_EQ(lbu(e + 0), 1u);
  EXPECT_EQ(lw(e + 20), kHandles);
  EXPECT_EQ(lw(e + 28), 2560u);  // 10 x 256
  // Read as little-endian bytes 4 to 7: lock 0, change bits 7, key-on request 1, key-off request
  // 0. The tick uses up the change bits, which is why byte 5 reads 0 afterwards.
  EXPECT_EQ(lw(e + 4), 0x00010700u);
  EXPECT_EQ(spu_voice(0).env_phase, 0u);  // nothing before the tick
  tick();
  EXPECT_EQ(spu_read16(0x0), 0x0123u);
  EXPECT_EQ(spu_read16(0x2), 0x0456u);
  EXPECT_EQ(spu_read16(0x4), 0x0800u);
  EXPECT_EQ(spu_read16(0x8), 0x000Fu);
  EXPECT_EQ(spu_read16(0xA), 0x0003u);
  EXPECT_EQ(spu_voice(0).env_phase, 1u);  // attack
  EXPECT_EQ(spu_voice(0).start_addr, 0x300u * 8);
  EXPECT_EQ(spu_read16(0x198), 1u);  // reverb mask
  EXPECT_EQ(lbu(e + 1), 1u);
  EXPECT_EQ(lbu(e + 2), 1u);
  EXPECT_EQ(lbu(e + 5), 0u);
  EXPECT_EQ(lw(e + 24), 1u);          // age counted in the tick that keyed it
  EXPECT_EQ(lw(e + 32), 0u);          // the pitch register is written after the count
  tick();
  EXPECT_EQ(lw(e + 32), 0x0800u);     // position += the pitch register
}

TEST_F(SoundVoiceTest, AVoiceReKeyedWhileSoundingEndsTheTickInAttackAtItsNewStart) {
  start(kHandles, Attrs{});
  tick();
  tick();
  // Guards the test: the voice must really be sounding, or the level of 0 checked after the re-key
  // would prove nothing.
  ASSERT_GT(spu_voice(0).env_level, 0);
  Attrs b;
  b.start = 0x0480;
  put_attrs(kAttrs, b);
  // Writes the entry of voice 0 directly by index, without a search or a handle, so the same voice
  // is keyed again while its first note still sounds.
  guest_call(tamain_8007f6c0, {0, kAttrs});
  tick();
  EXPECT_EQ(spu_voice(0).env_phase, 1u);
  EXPECT_EQ(spu_voice(0).env_level, 0);
  EXPECT_EQ(spu_voice(0).start_addr, 0x480u * 8);
  EXPECT_EQ(spu_voice(0).cur_addr, 0x480u * 8);
  EXPECT_EQ(lbu(voice_at(0) + 2), 1u);
}

// The cases run in the order of the tie-breaks. Each leaves the earlier criteria equal across the
// 24 voices and changes just one, so the victim shows which criterion decided. A larger priority
// byte means a less important voice.
TEST_F(SoundVoiceTest, StealTakesTheLeastImportantThenSilentThenOldest) {
  // 24 voices busy, handles 4 apart; priorities and ages set per case.
  struct Case {
    const char* what;
    uint32_t victim;
    void (*shape)();
  } cases[] = {
      {"largest priority byte", 7, [] { sb(voice_at(7) + 3, 9); }},
      {"then not sounding", 12,
       [] {
         for (uint32_t i = 0; i < 24; ++i) sb(voice_at(i) + 2, i == 12 ? 0 : 1);
       }},
      {"then the oldest", 3, [] { sw(voice_at(3) + 24, 50); }},
      {"then first in scan order", 0, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the last-taken index back to 23, so each case fills voices 0 to 23 in order and the
    // next search starts from voice 0 again.
    start_driver();
    for (uint32_t i = 0; i < 24; ++i) ASSERT_EQ(start(kHandles + 4 * i, Attrs{}), i);
    // Keys all the voices, which leaves them equally old and all marked as sounding before the
    // case's shape() singles one out.
    tick();
    c.shape();
    Attrs a;
    a.priority = 5;
    uint32_t h = 0x80100200;
    EXPECT_EQ(start(h, a), c.victim);
    EXPECT_EQ(lbu(kHandles + 4 * c.victim), 0xFFu);
    EXPECT_EQ(lb(h), c.victim);
    EXPECT_EQ(lw(voice_at(c.victim) + 20), h);
    // Byte 4 is the lock. A search must not leave it set on voices it looked at and passed over,
    // because the tick skips a locked entry.
    for (uint32_t i = 0; i < 24; ++i) EXPECT_EQ(lbu(voice_at(i) + 4), 0u) << i;
    // The old owner's setter changes nothing.
    sb(kHandles + 4 * c.victim, c.victim);  // a stale copy of the index
    guest_call(tamain_8007ee20, {kHandles + 4 * c.victim, 0x2222});
    // The index in the old handle is valid again, but the voice's owner word now holds the address
    // h, so the setter refuses the call.
    EXPECT_NE(lhu(voice_at(c.victim) + 12), 0x2222u);
  }
}

TEST_F(SoundVoiceTest, NoCandidateGivesMinusOneAndLeavesEveryVoiceUnlocked) {
  for (uint32_t i = 0; i < 24; ++i) {
    Attrs a;
    // With 3 against the newcomer's 5, each voice is more important than the new note, so none may
    // be stolen.
    a.priority = 3;
    start(kHandles + 4 * i, a);
  }
  sb(voice_at(4) + 4, 1);  // claimed elsewhere: passed over
  Attrs a;
  a.priority = 5;  // more than any voice's
  // Taken after voice 4 was locked, so the comparison covers all 24 entries of 40 bytes, including
  // that the foreign claim is still in place.
  std::vector<uint8_t> before = get_bytes(kDrvVoiceTable, 960);
  uint32_t h = 0x80100200;
  EXPECT_EQ(start(h, a), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(h), 0xFFu);
  EXPECT_EQ(get_bytes(kDrvVoiceTable, 960), before);
  // The last-taken index does not move on a failed start either, so the next search begins at the
  // same place.
  EXPECT_EQ(lbu(kDrvState), 23u);
}

TEST_F(SoundVoiceTest, SettersChangeOnlyTheOwnersVoice) {
  start(kHandles, Attrs{});
  tick();
  uint32_t e = voice_at(0);
  guest_call(tamain_8007ee20, {kHandles, 0x1234});
  // One word carries both volumes: left 0x0011 in the low half, right 0x0022 in the high half. The
  // register reads after the tick show the split.
  sw(0x80100300, 0x00220011);
  guest_call(tamain_8007ee80, {kHandles, 0x80100300});
  guest_call(tamain_8007f1a0, {kHandles, 77});
  guest_call(tamain_8007f000, {kHandles, 1});
  EXPECT_EQ(lhu(e + 12), 0x1234u);
  EXPECT_EQ(lw(e + 8), 0x00220011u);
  EXPECT_EQ(lbu(e + 3), 77u);
  // The tick before had cleared the change bits, so the 3 comes from these setters alone. The
  // priority at offset 3 is not sent to the SPU by the tick checks below.
  EXPECT_EQ(lbu(e + 5), 3u);
  EXPECT_EQ(lbu(e + 4), 0u);  // the lock as it was
  tick();
  EXPECT_EQ(spu_read16(0x4), 0x1234u);
  EXPECT_EQ(spu_read16(0x0), 0x0011u);
  EXPECT_EQ(spu_read16(0x2), 0x0022u);
  // Key off: the voice's key-off goes out; the handle stays until it ends.
  guest_call(tamain_8007ef50, {kHandles});
  // As a halfword, 256 is byte 6 = 0 and byte 7 = 1: no key-on pending, key-off requested.
  EXPECT_EQ(lhu(e + 6), 256u);
  tick();
  EXPECT_EQ(spu_voice(0).env_phase, 4u);  // release
  EXPECT_EQ(lb(kHandles), 0u);
  // Release: the handle reads -1 at once; later setters do nothing.
  guest_call(tamain_8007efa0, {kHandles});
  EXPECT_EQ(lbu(kHandles), 0xFFu);
  // Clearing the owner word is what cuts the link: the setter call that follows finds no match and
  // the pitch stays 0x1234.
  EXPECT_EQ(lw(e + 20), 0u);
  guest_call(tamain_8007ee20, {kHandles, 0x4321});
  EXPECT_EQ(lhu(e + 12), 0x1234u);
}

TEST_F(SoundVoiceTest, ATickSkipsAnEntryBeingWritten) {
  start(kHandles, Attrs{});
  // A nonzero lock makes the tick pass the entry by without using up its key-on request. The
  // request in byte 6 survives, and the first tick after the unlock keys the voice.
  sb(voice_at(0) + 4, 2);
  tick();
  EXPECT_EQ(spu_voice(0).env_phase, 0u);
  EXPECT_EQ(lbu(voice_at(0) + 6), 1u);
  sb(voice_at(0) + 4, 0);
  tick();
  EXPECT_EQ(spu_voice(0).env_phase, 1u);
}

TEST_F(SoundVoiceTest, VolumeAndPanAndNotePitch) {
  // Pan p takes entry 127 - p for the left and entry p for the right. Pan 64 thus reads entries 63
  // and 64, and volume 16384 is unity after the shift by 14, so the planted values come back
  // unchanged.
  sh(kPanTable + 2 * 63, 11111);
  sh(kPanTable + 2 * 64, 12222);
  guest_call(tamain_8007ed50, {0x80100300, 16384, 64});
  EXPECT_EQ(lhu(0x80100300), 11111u);
  EXPECT_EQ(lhu(0x80100302), 12222u);
  guest_call(tamain_8007ed50, {0x80100300, 8192, 0});
  EXPECT_EQ(lhu(0x80100300), 8128u);  // 8,192 x 16,256 >> 14
  EXPECT_EQ(lhu(0x80100302), 0u);
  // Pitches count 256 steps a semitone, so 3072 an octave. The table has 384 entries, one per 8
  // steps, here 0x1000 + 4 x entry, and the root is that value shifted right by 2. A semitone up
  // is entry 256 / 8 = 32, giving 4224 >> 2 = 1056. Eight steps below the root wraps to entry 383
  // with one more shift: 5628 >> 3 = 703. Four octaves up turns the shift into 2 to the left.
  struct Case {
    uint32_t note, root, pitch;
  } cases[] = {
      {0x3000, 0x3000, 0x1000 >> 2},                  // on its root
      {0x3000 + 3072, 0x3000, 0x1000 >> 1},           // an octave up
      {0x3000 - 3072, 0x3000, 0x1000 >> 3},           // an octave down
      {0x3000 + 256, 0x3000, (0x1000 + 4 * 32) >> 2}, // a semitone: entry 32
      {0x3000 - 8, 0x3000, (0x1000 + 4 * 383) >> 3},  // just below: entry 383, an octave lower
      {0x3000 + 4 * 3072, 0x3000, (0x1000 << 2) & 0xFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(guest_call(tamain_8007eda0, {c.note, c.root}).v0, c.pitch) << std::hex << c.note;
}

TEST_F(SoundVoiceTest, AllVoicesOffFreesEveryHandleAndRestoresTheDriverWord) {
  for (uint32_t i = 0; i < 5; ++i) start(kHandles + 4 * i, Attrs{});
  tick();
  // A value that is neither 0 nor 1 shows that the routine puts back what it found instead of
  // simply marking the driver as started.
  sw(kDrvStarted, 7);
  guest_call(tamain_8007f4cc);
  EXPECT_EQ(lw(kDrvStarted), 7u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lbu(kHandles + 4 * i), 0xFFu);
    EXPECT_EQ(spu_voice(int(i)).env_phase, 4u);
    EXPECT_EQ(spu_read16(16 * i), 0u);
  }
  for (uint32_t i = 0; i < 24; ++i) {
    uint32_t e = voice_at(i);
    // The bytes are ORed together so that one comparison proves all six are zero: in use, lock,
    // sounding, key-on, key-off and change bits.
    EXPECT_EQ(lbu(e + 0) | lbu(e + 4) | lbu(e + 2) | lbu(e + 6) | lbu(e + 7) | lbu(e + 5), 0u);
    EXPECT_EQ(lw(e + 20), 0u);
  }
}

TEST_F(SoundVoiceTest, TheTickFreesAVoiceWhoseLengthRanOut) {
  Attrs a;
  // The limit is compared before the position advances, and the voice ends only when the position
  // is past it. The third tick still finds 256 against 256 and lets the voice play on; the fourth
  // finds 512 and ends it.
  a.length = 1;  // 256 position units
  a.pitch = 0x100;
  start(kHandles, a);
  tick();  // keyed; the pitch register is written after the count: position 0
  tick();  // 256
  tick();  // 512
  EXPECT_EQ(lb(kHandles), 0u);
  tick();  // the limit 256 is below the position: ended and keyed off
  EXPECT_EQ(lbu(kHandles), 0xFFu);
  EXPECT_EQ(lbu(voice_at(0)), 0u);
  EXPECT_EQ(spu_voice(0).env_phase, 4u);
}

TEST_F(SoundVoiceTest, TickDoesNothingWhileTheDriverIsStopped) {
  start(kHandles, Attrs{});
  sw(kDrvStarted, 0);
  tick();
  EXPECT_EQ(spu_voice(0).env_phase, 0u);
}

TEST_F(SoundVoiceTest, EngineGroupSetUpStopAndPriority) {
  constexpr uint32_t kBank = 0x80110000, kGroup = 0x80100400;
  // The bank holds pairs of a count and a pointer from offset 24, 8 bytes apart. Index 1 in the
  // call below selects the second pair, so the group receives pointer 0x80110200 and count 2.
  sw(kBank + 24, 3);
  sw(kBank + 28, 0x80110100);
  sw(kBank + 32, 2);
  sw(kBank + 36, 0x80110200);
  guest_call(tamain_8007db44, {kGroup, kBank, 1, 9});
  EXPECT_EQ(lw(kGroup), 0x80110200u);
  EXPECT_EQ(lbu(kGroup + 4), 2u);
  EXPECT_EQ(lbu(kGroup + 5), 9u);
  EXPECT_EQ(lhu(kGroup + 6), 0x4000u);
  EXPECT_EQ(lhu(kGroup + 10), 4096u);
  EXPECT_EQ(lw(kGroup + 12), 0x3FFF3FFFu);
  // Handles start out as 0xFF, meaning no voice. They lie in two runs of three bytes, at offsets
  // 16 and 28.
  for (uint32_t off : {16u, 17u, 18u, 28u, 29u, 30u}) EXPECT_EQ(lbu(kGroup + off), 0xFFu);
  EXPECT_EQ(start(kGroup + 16, Attrs{}), 0u);
  EXPECT_EQ(start(kGroup + 28, Attrs{}), 1u);
  // Only the low byte of the priority is kept, so 0x133 becomes 0x33, both in the group and in
  // each voice its handles own.
  guest_call(tamain_8007dc18, {kGroup, 0x133});
  EXPECT_EQ(lbu(kGroup + 5), 0x33u);
  EXPECT_EQ(lbu(voice_at(0) + 3), 0x33u);
  EXPECT_EQ(lbu(voice_at(1) + 3), 0x33u);
  guest_call(tamain_8007dbac, {kGroup});
  EXPECT_EQ(lbu(kGroup + 16), 0xFFu);
  EXPECT_EQ(lbu(kGroup + 28), 0xFFu);
  EXPECT_EQ(lbu(voice_at(0) + 7), 1u);
  EXPECT_EQ(lbu(voice_at(1) + 7), 1u);
}

// Control and reverb.

class SoundControlTest : public SoundTest {};

TEST_F(SoundControlTest, StartOnceThenFrameRate) {
  StandIn lib_start(TA_SLOT(tamain_800865b0));
  sw(0x800b23a4, 1);
  sw(0x800b23f8, 1);
  // A marker in the driver's state: the first start clears it, while the second, finding the
  // driver started, must leave the new marker alone.
  sb(kDrvState + 100, 0x55);
  guest_call(tamain_8007e990);
  EXPECT_EQ(lib_start.calls().size(), 1u);
  EXPECT_EQ(lib_start.calls()[0][0], 0u);
  EXPECT_EQ(spu_read16(0x180), 0x3FFFu);
  EXPECT_EQ(spu_read16(0x182), 0x3FFFu);
  EXPECT_EQ(lw(0x800b23a4), 0u);
  EXPECT_EQ(lw(0x800b23f8), 0u);
  EXPECT_EQ(lbu(kDrvState + 100), 0u);
  EXPECT_EQ(lbu(kDrvState), 23u);
  EXPECT_EQ(lhu(kDrvState + 4), 60u);
  EXPECT_EQ(lhu(kDrvState + 6), 256u);
  EXPECT_EQ(lw(kDrvStarted), 1u);
  sb(kDrvState + 100, 0x55);
  guest_call(tamain_8007e990);
  EXPECT_EQ(lib_start.calls().size(), 1u);
  EXPECT_EQ(lbu(kDrvState + 100), 0x55u);
  // The scale is 256 x rate / 60, rounded down: 50 gives 213.3, stored as 213, and 25 gives 106.6,
  // stored as 106.
  struct Case {
    uint32_t rate, scale;
  } cases[] = {{50, 213}, {60, 256}, {30, 128}, {25, 106}};
  for (const Case& c : cases) {
    guest_call(tamain_8007ea0c, {c.rate});
    EXPECT_EQ(lhu(kDrvState + 4), c.rate);
    EXPECT_EQ(lhu(kDrvState + 6), c.scale) << c.rate;
  }
}

// A synthetic preset: value k x 0x101 + mode at byte 2k.
void plant_presets() {
  // Each halfword differs within its preset and between modes, so a read from the wrong offset or
  // the wrong mode shows up. Work area starts are in units of 8 bytes.
  for (uint32_t m = 0; m < 10; ++m) {
    for (uint32_t k = 0; k < 32; ++k) sh(kPresets + 64 * m + 2 * k, k * 0x101 + m);
    sh(kWorkAreas + 2 * m, 0xE000 + 0x100 * m);
  }
}

TEST_F(SoundControlTest, ReverbModeSevenFollowsItsFormulasAndLoadsTheSameTwice) {
  start_driver();
  plant_presets();
  uint32_t p = kPresets + 64 * 7;
  // Read once before the loop, because loading mode 7 writes results back into the preset. None of
  // these six inputs is among the halfwords it overwrites, so the second load must give the same
  // results as the first.
  uint32_t p00 = lhu(p), p02 = lhu(p + 2), p1a = lhu(p + 0x1A), p22 = lhu(p + 0x22);
  uint32_t p38 = lhu(p + 0x38), p3a = lhu(p + 0x3A);
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    sh(0x1F801DAA, 0x8001);
    // The return value is the size of the work area, from its start to the end of the 512 KB of
    // sound RAM: 0x80000 - 0x73800 = 0xC800 bytes.
    EXPECT_EQ(guest_call(tamain_8007eaf0, {7, 127, 127}).v0, 0x80000u - 0xE700u * 8);
    EXPECT_EQ(lhu(p + 0x14), (8192 - p00) & 0xFFFF);
    EXPECT_EQ(lhu(p + 0x16), (8192 - p00 - p02) & 0xFFFF);
    EXPECT_EQ(lhu(p + 0x18), 4096 + p1a);
    EXPECT_EQ(lhu(p + 0x20), 4096 + p22);
    EXPECT_EQ(lhu(p + 0x34), 4096 + p38);
    EXPECT_EQ(lhu(p + 0x36), 4096 + p3a);
    EXPECT_EQ(lhu(p + 0x0E), 33024u);  // 127 x 0x8100 / 127
    for (uint32_t k = 0; k < 32; ++k) EXPECT_EQ(spu_read16(0x1C0 + 2 * k), lhu(p + 2 * k)) << k;
    EXPECT_EQ(spu_read16(0x1A2), 0xE700u);
    // Loading a mode sets bit 7 of the SPU control register, the reverb master enable, and keeps
    // the bits planted above.
    EXPECT_EQ(spu_read16(0x1AA), 0x8081u);
    EXPECT_EQ(lbu(kDrvState + 1), 1u);
  }
  // The extra arguments come through the caller's argument words.
  EXPECT_EQ(lw(kKitSp + 4), 127u);
}

TEST_F(SoundControlTest, ReverbModeDepthAndEnable) {
  start_driver();
  plant_presets();
  // A nonzero depth planted beforehand shows that loading a mode resets it to 0; the depth has to
  // be set after the mode.
  sh(0x1F801D84, 0x1234);
  EXPECT_EQ(guest_call(tamain_8007eaf0, {0x300, 1, 1}).v0, 0x80000u - 0xE000u * 8);  // low byte: 0
  EXPECT_EQ(spu_read16(0x184), 0u);
  EXPECT_EQ(spu_read16(0x1C2), 0x101u);
  guest_call(tamain_8007ed30, {0x2000, 0x3000});
  EXPECT_EQ(spu_read16(0x184), 0x2000u);
  EXPECT_EQ(spu_read16(0x186), 0x3000u);
  sh(0x1F801DAA, 0xC001);
  guest_call(tamain_8007eca0, {2});
  EXPECT_EQ(spu_read16(0x1AA), 0xC001u);
  guest_call(tamain_8007eca0, {3});
  EXPECT_EQ(spu_read16(0x1AA), 0xC081u);
}

TEST_F(SoundControlTest, ShutdownSilencesAndTurnsReverbOffOnlyWhenAModeWasLoaded) {
  StandIn close(TA_SLOT(tamain_80086730));
  plant_presets();
  for (bool mode : {false, true}) {
    SCOPED_TRACE(mode);
    start_driver();
    // Fills the 32 reverb registers with a pattern, so that without a loaded mode it can be seen
    // that shutdown does not touch them.
    for (uint32_t k = 0; k < 32; ++k) sh(0x1F801DC0 + 2 * k, 0xAAAA);
    if (mode) guest_call(tamain_8007eaf0, {3, 0, 0});
    put_attrs(kAttrs, Attrs{});
    guest_call(tamain_8007eee0, {kHandles, kAttrs});
    sh(0x1F801DAA, 0x8081);
    guest_call(tamain_8007ecd0);
    EXPECT_EQ(lw(kDrvStarted), 0u);
    EXPECT_EQ(lbu(kHandles), 0xFFu);
    // Preset 3 starts with 3 and preset 0 with 0, so reading 0 shows that shutdown loaded mode 0
    // over the mode in use.
    EXPECT_EQ(spu_read16(0x1C0), mode ? 0u : 0xAAAAu);  // preset 0's first value
    EXPECT_EQ(spu_read16(0x1AA), mode ? 0x8001u : 0x8081u);
    guest_call(tamain_8007ecd0);  // a second shutdown does nothing
  }
  // Four shutdown calls in two passes but two closes: the started word, already 0, stops the
  // second call of each pass.
  EXPECT_EQ(close.calls().size(), 2u);
}

TEST_F(SoundControlTest, LibraryCloseFreesTheEventWithInterruptsOff) {
  StandIn off(TA_SLOT(tamain_8008af70)), on(TA_SLOT(tamain_8008af80));
  StandIn free_event(TA_SLOT(tamain_8008af90)), disable(TA_SLOT(tamain_8008b660));
  StandIn dma(TA_SLOT(tamain_800867b0));
  // Marks the library as open. The close clears this word, which is why the repeated call at the
  // end frees no second event.
  sw(0x800b2458, 1);
  sw(0x800b23c0, 0x80012340);
  sw(0x800b23c4, 5);
  sw(0x800b23f0, 0xF1000003);
  guest_call(tamain_80086730);
  EXPECT_EQ(lw(0x800b2458), 0u);
  EXPECT_EQ(lw(0x800b23c0) | lw(0x800b23c4), 0u);
  ASSERT_EQ(dma.calls().size(), 1u);
  EXPECT_EQ(dma.calls()[0][0], 0u);
  ASSERT_EQ(free_event.calls().size(), 1u);
  EXPECT_EQ(free_event.calls()[0][0], 0xF1000003u);
  ASSERT_EQ(disable.calls().size(), 1u);
  EXPECT_EQ(off.calls().size(), 1u);
  EXPECT_EQ(on.calls().size(), 1u);
  guest_call(tamain_80086730);  // closed: nothing
  EXPECT_EQ(free_event.calls().size(), 1u);
}

}  // namespace

namespace {

// Several executables carry their own copy of these routines, each with its state at another
// address. The same calls run on each copy, and the results must land in that copy's state.
TEST_F(SoundTest, CopiesWorkOnTheirOwnExecutablesCells) {
  struct Case {
    NativeFn frame_rate, note_start;
    uint32_t state, pan_table;
  } cases[] = {{taos_8003cbd8, taos_8003d41c, 0x8007640c, 0x8004d070},
               {tamenu_8002e878, tamenu_8003004c, 0x8009ad28, 0x80055ac4},
               {taend_80016878, nullptr, 0x80045f5c, 0}};
  for (const Case& c : cases) {
    // Sets the last-taken index by hand, as no start routine runs here; the note start then takes
    // voice 0.
    sb(c.state, 23);
    guest_call(c.frame_rate, {50});
    EXPECT_EQ(lhu(c.state + 4), 50u);
    EXPECT_EQ(lhu(c.state + 6), 213u);
    // A copy without a note start is checked for its frame rate alone.
    if (!c.note_start) continue;
    put_attrs(0x80100000, Attrs{});
    EXPECT_EQ(guest_call(c.note_start, {0x80100020, 0x80100000}).v0, 0u);
    EXPECT_EQ(lbu(c.state + 8), 1u);  // voice 0 of its own table
    EXPECT_EQ(lw(c.state + 8 + 20), 0x80100020u);
    EXPECT_EQ(lw(c.state + 8 + 4), 0x00010700u);
  }
  EXPECT_EQ(lw(kDrvState + 8 + 20), 0u);  // tamain's table untouched
}

}  // namespace
