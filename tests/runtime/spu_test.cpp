#include "runtime/spu.h"

#include "tests/kit/guest_kit.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSpu = 0x1F801C00;
constexpr uint32_t kCtrl = 0x1AA, kStat = 0x1AE;
constexpr uint32_t kOn = 0x8000 | 0x4000;  // enabled, output on

void w(uint32_t off, uint32_t v) { spu_write16(off, v); }
uint32_t r(uint32_t off) { return spu_read16(off); }
void vw(int n, int slot, uint32_t v) { w(n * 16 + slot * 2, v); }
enum { kVolL, kVolR, kPitch, kStart, kAdsr1, kAdsr2, kEnv, kRepeat };

// A 16-byte ADPCM block of one repeated nibble.
void put_block(uint32_t addr, uint8_t header, uint8_t flags, uint8_t nibble) {
  uint8_t* b = spu_ram() + addr;
  b[0] = header;
  b[1] = flags;
  std::memset(b + 2, nibble | (nibble << 4), 14);
}

void key_on(int n) { w(n < 16 ? 0x188 : 0x18A, n < 16 ? 1u << n : 1u << (n - 16)); }
void key_off(int n) { w(n < 16 ? 0x18C : 0x18E, n < 16 ? 1u << n : 1u << (n - 16)); }

// One sample, returning the mixed pair.
std::pair<int16_t, int16_t> sample() {
  int16_t out[2];
  spu_render(out, 1);
  return {out[0], out[1]};
}

int16_t cd_left = 0, cd_right = 0;
void cd_constant(int16_t* s, int frames) {
  for (int i = 0; i < frames; ++i) {
    s[2 * i] = cd_left;
    s[2 * i + 1] = cd_right;
  }
}

class SpuTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    clean();
  }
  void TearDown() override { clean(); }
  static void clean() {
    spu_init();
    std::memset(spu_ram(), 0, kSpuRamSize);
    spu_set_cd_source(nullptr);
    spu_hush(false);
    spu_mute_voices(false);
  }
  // Voice n playing a block at addr with a fast attack and full volumes.
  static void voice(int n, uint32_t addr, uint32_t pitch, uint32_t adsr1 = 0x0000,
                    uint32_t adsr2 = 0x0000) {
    vw(n, kStart, addr / 8);
    vw(n, kPitch, pitch);
    vw(n, kAdsr1, adsr1);
    vw(n, kAdsr2, adsr2);
    vw(n, kVolL, 0x3FFF);
    vw(n, kVolR, 0x3FFF);
  }
};

TEST_F(SpuTest, FramesCarryTheSampleRemainder) {
  w(kCtrl, kOn);
  uint64_t total = 0;
  for (int k = 1; k <= 600; ++k) {
    spu_tick_frame();
    int frames = 0;
    spu_last_frame(&frames);
    ASSERT_TRUE(frames == 736 || frames == 737) << k;
    total += uint64_t(frames);
    ASSERT_EQ(total, uint64_t(k) * 565976 / 768) << k;
  }
  EXPECT_EQ(total, 442168u);
}

struct DecodeCase {
  const char* name;
  uint8_t header;
  uint8_t nibble;
  std::vector<int16_t> first;  // the first decoded samples
};

TEST_F(SpuTest, AdpcmShiftAndFilterClamps) {
  const DecodeCase cases[] = {
      {"shift 9", 0x09, 1, {8, 8, 8}},
      {"shift 13 counts as 9", 0x0D, 1, {8, 8}},
      {"shift 15 counts as 9", 0x0F, 8, {-64, -64}},
      // Filter 4 on a constant 4096: + (122 s1 - 60 s2 + 32) >> 6 each.
      {"filter 4", 0x40, 1, {4096, 4096 + 7808, 4096 + 18852}},
      {"filter 5 counts as 4", 0x50, 1, {4096, 4096 + 7808, 4096 + 18852}},
      {"filter 7 counts as 4", 0x70, 1, {4096, 4096 + 7808, 4096 + 18852}},
      {"filter 1 clamps high", 0x10, 7, {28672, 32767, 32767}},
      {"filter 1 clamps low", 0x10, 8, {-32768, -32768, -32768}},
  };
  for (const DecodeCase& c : cases) {
    clean();
    w(kCtrl, kOn);
    put_block(0x1000, c.header, 0, c.nibble);
    voice(0, 0x1000, 0x1000);
    key_on(0);
    sample();
    const SpuVoice& v = spu_voice(0);
    ASSERT_TRUE(v.decoded) << c.name;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(v.block_samples[i], c.first[i]) << c.name << " " << i;
  }
}

TEST_F(SpuTest, PitchStepsAndCap) {
  w(kCtrl, kOn);
  put_block(0x1000, 0, 0, 1);
  put_block(0x1010, 0, 0, 1);
  voice(0, 0x1000, 0x1000);
  key_on(0);
  for (int i = 0; i < 27; ++i) sample();
  EXPECT_EQ(spu_voice(0).pitch_pos, 27u * 0x1000);
  EXPECT_EQ(spu_voice(0).cur_addr, 0x1000u);
  sample();  // the 28th sample leaves the block
  EXPECT_EQ(spu_voice(0).pitch_pos, 0u);
  EXPECT_EQ(spu_voice(0).cur_addr, 0x1010u);

  clean();
  w(kCtrl, kOn);
  voice(0, 0x1000, 0x5000);  // plays like 0x4000
  key_on(0);
  sample();
  EXPECT_EQ(spu_voice(0).pitch_pos, 0x4000u);
}

TEST_F(SpuTest, PitchModulationFollowsThePreviousVoice) {
  w(kCtrl, kOn);
  put_block(0x1000, 0x00, 0, 7);  // 0x7000 throughout
  voice(0, 0x1000, 0x1000);
  voice(1, 0x1000, 0x1000);
  w(0x190, 0x0003);  // voice 0's bit means nothing
  key_on(0);
  key_on(1);
  sample();
  // Voice 0: attack to 14336, output 14336 * 0x7000 >> 15 = 12544.
  EXPECT_EQ(spu_voice(0).last_out, 12544);
  EXPECT_EQ(spu_voice(0).pitch_pos, 0x1000u);
  EXPECT_EQ(spu_voice(1).pitch_pos, (12544u + 0x8000) * 0x1000 >> 15);

  // With voice 0 silent the step is the plain pitch.
  clean();
  w(kCtrl, kOn);
  voice(1, 0x1000, 0x1000);
  w(0x190, 0x0002);
  key_on(1);
  sample();
  EXPECT_EQ(spu_voice(1).pitch_pos, 0x1000u);

  // The high half's low byte carries voices 16-23.
  clean();
  w(kCtrl, kOn);
  put_block(0x1000, 0x00, 0, 7);
  voice(15, 0x1000, 0x1000);
  voice(16, 0x1000, 0x2000);
  w(0x192, 0xFF01);
  key_on(15);
  key_on(16);
  sample();
  EXPECT_EQ(spu_voice(16).pitch_pos, (12544u + 0x8000) * 0x2000 >> 15);
}

TEST_F(SpuTest, OneShotEndsAndReleases) {
  w(kCtrl, kOn);
  put_block(0x2000, 0, 0x01, 1);  // loop end without repeat
  voice(3, 0x2000, 0x4000, 0x0000, 0x001F);  // a slow release
  key_on(3);
  for (int i = 0; i < 6; ++i) sample();
  EXPECT_EQ(r(0x19C) & 8, 0u);
  sample();
  EXPECT_EQ(r(0x19C) & 8, 8u);
  EXPECT_EQ(spu_voice(3).env_phase, 4u);
  EXPECT_EQ(spu_voice(3).cur_addr, 0x2000u);
  key_on(3);  // key-on clears the end flag
  EXPECT_EQ(r(0x19C) & 8, 0u);
}

TEST_F(SpuTest, LoopingJumpsToTheLoopStart) {
  w(kCtrl, kOn);
  put_block(0x3000, 0, 0x00, 1);
  put_block(0x3010, 0, 0x04, 1);  // loop start
  put_block(0x3020, 0, 0x03, 1);  // loop end with repeat
  voice(17, 0x3000, 0x4000);
  key_on(17);
  for (int i = 0; i < 21; ++i) sample();
  EXPECT_EQ(spu_voice(17).cur_addr, 0x3010u);
  EXPECT_EQ(spu_voice(17).repeat_addr, 0x3010u);
  EXPECT_EQ(r(0x19E), 2u);  // voice 17 in the high half
  EXPECT_NE(spu_voice(17).env_phase, 4u);
  EXPECT_NE(spu_voice(17).env_phase, 0u);
  EXPECT_EQ(r(17 * 16 + 14), 0x3010u / 8);

  // A repeat address written before the loop start is reached stays.
  clean();
  w(kCtrl, kOn);
  put_block(0x3000, 0, 0x00, 1);
  put_block(0x3010, 0, 0x04, 1);
  put_block(0x3020, 0, 0x03, 1);
  voice(17, 0x3000, 0x4000);
  key_on(17);
  vw(17, kRepeat, 0x5000 / 8);
  for (int i = 0; i < 21; ++i) sample();
  EXPECT_EQ(spu_voice(17).cur_addr, 0x5000u);
  EXPECT_EQ(r(17 * 16 + 14), 0x5000u / 8);
}

struct Check {
  int samples;  // after this many samples from key-on
  int32_t level;
  uint32_t phase;
};

struct AdsrCase {
  const char* name;
  uint16_t adsr1, adsr2;
  int key_off_after;  // -1: never
  std::vector<Check> checks;
};

TEST_F(SpuTest, EnvelopeLevelsAtFixedSamples) {
  const AdsrCase cases[] = {
      // Attack shift 12, step 1: +6 every second sample, from the first.
      {"linear attack", 0x3100, 0, -1, {{1, 6, 1}, {2, 6, 1}, {3, 12, 1}, {10, 30, 1}}},
      // Attack shift 4, step 0: +896 a sample; exponential waits 4 above 0x6000.
      {"linear attack fast", 0x1000, 0, -1, {{28, 25088, 1}, {29, 25984, 1}, {33, 29568, 1}}},
      {"exponential attack", 0x9000, 0, -1, {{28, 25088, 1}, {29, 25984, 1}, {32, 25984, 1}, {33, 26880, 1}}},
      // Attack shift 0 reaches the top at the third sample; decay shift 0 halves
      // to 16383, at or below (7 + 1) * 0x800, so sustain follows; sustain
      // linear decreasing shift 12 step 0: -8 every second sample.
      {"decay then sustain", 0x0007, 0x4C00, -1,
       {{2, 28672, 1}, {3, 0x7FFF, 2}, {4, 16383, 3}, {5, 16375, 3}, {6, 16375, 3}, {7, 16367, 3},
        {10, 16359, 3}}},
      // Decay shift 11 (-8) lands at once below (15 + 1) * 0x800; then sustain
      // linear increasing shift 11 step 3: +4 a sample, capped.
      {"sustain increasing", 0x00BF, 0x0BC0, -1, {{3, 0x7FFF, 2}, {4, 0x7FF7, 3}, {5, 0x7FFB, 3}, {6, 0x7FFF, 3}, {9, 0x7FFF, 3}}},
      // Release shift 11 linear: -8 a sample until nothing is left.
      {"linear release", 0x0007, 0x000B, 4,
       {{4, 16383, 3}, {5, 16375, 4}, {6, 16367, 4}}},
      // Exponential release shift 0: level += (-16384 * level) >> 15.
      {"exponential release", 0x0007, 0x0020, 4, {{4, 16383, 3}, {5, 8191, 4}, {6, 4095, 4}, {16, 3, 4}, {17, 1, 4}, {18, 0, 0}}},
      // Exponential decreasing sustain shift 0 step 0: (-16384 * level) >> 15.
      {"exponential sustain", 0x0007, 0xC000, -1, {{4, 16383, 3}, {5, 8191, 3}, {6, 4095, 3}}},
  };
  for (const AdsrCase& c : cases) {
    clean();
    w(kCtrl, kOn);
    put_block(0x1000, 0, 0x03, 1);  // loops on itself
    voice(0, 0x1000, 0x1000, c.adsr1, c.adsr2);
    key_on(0);
    int done = 0;
    for (const Check& k : c.checks) {
      while (done < k.samples) {
        if (done == c.key_off_after) key_off(0);
        sample();
        ++done;
      }
      EXPECT_EQ(spu_voice(0).env_level, k.level) << c.name << " after " << k.samples;
      EXPECT_EQ(spu_voice(0).env_phase, k.phase) << c.name << " after " << k.samples;
      EXPECT_EQ(r(kEnv * 2), uint32_t(k.level)) << c.name << ": register 12 reads the live level";
    }
  }
}

// The noise generator as the rules give it, for comparison.
struct NoiseRef {
  int32_t timer = 0;
  uint16_t level = 1;
  void step(uint32_t ctrl) {
    timer -= int32_t(((ctrl >> 8) & 3) | 4);
    if (timer < 0) {
      uint32_t fb = ((level >> 15) ^ (level >> 12) ^ (level >> 11) ^ (level >> 10) ^ 1) & 1;
      level = uint16_t((level << 1) | fb);
      timer += 0x20000 >> ((ctrl >> 10) & 15);
    }
  }
};

TEST_F(SpuTest, NoiseSequence) {
  // The first values at a step every sample, by hand.
  {
    clean();
    uint32_t ctrl = kOn | (15u << 10);
    w(kCtrl, ctrl);
    w(0x194, 1);
    voice(0, 0x1000, 0x1000, 0x000F, 0x0BC0);  // reaches 0x7FFF and holds it
    key_on(0);
    const int16_t expect[] = {3, 7, 15, 31, 63, 127, 255, 511, 1023, 2047, 4094, 8189};
    for (int16_t e : expect) {
      sample();
      const SpuVoice& v = spu_voice(0);
      EXPECT_EQ(v.last_out, int16_t((v.env_level * e) >> 15)) << e;
    }
  }
  for (uint32_t ctrl : {kOn | (15u << 10), kOn | (13u << 10) | (1u << 8), kOn | (10u << 10) | (3u << 8)}) {
    clean();
    w(kCtrl, ctrl);
    w(0x194, 1);
    voice(0, 0x1000, 0x1000, 0x000F, 0x0BC0);
    key_on(0);
    NoiseRef ref;
    for (int i = 0; i < 3000; ++i) {
      sample();
      ref.step(ctrl);
      const SpuVoice& v = spu_voice(0);
      ASSERT_EQ(v.last_out, int16_t((v.env_level * int16_t(ref.level)) >> 15)) << std::hex << ctrl << " " << i;
    }
  }
}

TEST_F(SpuTest, ControlAndStatusBits) {
  w(kCtrl, 0x8000 | (2 << 4) | 0x5);
  EXPECT_EQ(r(kCtrl), 0x8025u);
  EXPECT_EQ(r(kStat), 0x0125u);  // bit 8: DMA write mode
  w(kCtrl, 0x8000 | (3 << 4));
  EXPECT_EQ(r(kStat), 0x0230u);
  w(kCtrl, 0x8000 | (1 << 4));
  EXPECT_EQ(r(kStat), 0x0010u);
  w(kStat, 0xFFFF);  // writes are only stored
  EXPECT_EQ(r(kStat), 0x0010u);

  // Plain registers read back; the repeat and transfer addresses in units of 8.
  w(0x1B0, 0x1234);
  EXPECT_EQ(r(0x1B0), 0x1234u);
  w(0x1C0, 0xBEEF);  // reverb area: stored only
  EXPECT_EQ(r(0x1C0), 0xBEEFu);
  vw(5, kRepeat, 0x0123);
  EXPECT_EQ(r(5 * 16 + 14), 0x0123u);
  w(0x1A6, 0x0100);
  EXPECT_EQ(r(0x1A6), 0x0100u);

  // Through the memory map too.
  sh(kSpu + 0x1B2, 0x4321);
  EXPECT_EQ(lhu(kSpu + 0x1B2), 0x4321u);
  EXPECT_EQ(lw(kSpu + 0x1B0), 0x43211234u);
}

TEST_F(SpuTest, TransfersByPortAndDma) {
  w(0x1A6, 0x0100);  // byte address 0x800
  w(0x1A8, 0x1234);
  w(0x1A8, 0xABCD);
  EXPECT_EQ(spu_ram()[0x800], 0x34);
  EXPECT_EQ(spu_ram()[0x801], 0x12);
  EXPECT_EQ(spu_ram()[0x802], 0xCD);
  EXPECT_EQ(spu_ram()[0x803], 0xAB);

  // DMA words wrap at 512 KB.
  w(0x1A6, 0xFFFF);  // 0x7FFF8
  spu_dma_write(0x11223344);
  spu_dma_write(0x55667788);
  spu_dma_write(0x99AABBCC);
  EXPECT_EQ(spu_ram()[0x7FFF8], 0x44);
  EXPECT_EQ(spu_ram()[0x7FFFF], 0x55);
  EXPECT_EQ(spu_ram()[0], 0xCC);
  w(0x1A6, 0xFFFF);
  EXPECT_EQ(spu_dma_read(), 0x11223344u);
  EXPECT_EQ(spu_dma_read(), 0x55667788u);
  EXPECT_EQ(spu_dma_read(), 0x99AABBCCu);

  // Channel 4 from main RAM and back, as the hand-over record travels.
  constexpr uint32_t kDma4 = 0x1F8010C0;
  for (uint32_t i = 0; i < 16; ++i) sw(0x80010000 + 4 * i, 0xA0000000 + i);
  w(0x1A6, 8192 / 8);
  sw(kDma4, 0x00010000);
  sw(kDma4 + 4, 0x00040004);  // 4 blocks of 4 words
  sw(kDma4 + 8, 0x01000201);  // to the device
  EXPECT_EQ(spu_ram()[8192 + 60], 0x0F);
  EXPECT_EQ(spu_ram()[8192 + 63], 0xA0);
  w(0x1A6, 8192 / 8);
  sw(kDma4, 0x00020000);
  sw(kDma4 + 4, 0x00040004);
  sw(kDma4 + 8, 0x01000200);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(lw(0x80020000 + 4 * i), 0xA0000000 + i);
}

TEST_F(SpuTest, CdAudioAndTheOutputSwitch) {
  spu_set_cd_source(cd_constant);
  cd_left = 1000;
  cd_right = -2000;
  w(0x1B0, 0x4000);
  w(0x1B2, 0x4000);
  w(0x180, 0);  // main volume plays no part for CD audio
  struct Case {
    uint32_t ctrl;
    int16_t l, r;
  } cases[] = {
      {0x4001, 500, -1000},   // SPU off, CD on: CD at its own volume
      {0x0001, 0, 0},         // output switched off
      {0x4000, 0, 0},         // CD off
      {0xC001, 500, -1000},   // SPU on: voices (none) plus CD
      {0x8001, 0, 0},
  };
  for (const Case& c : cases) {
    w(kCtrl, c.ctrl);
    auto [l, r] = sample();
    EXPECT_EQ(l, c.l) << std::hex << c.ctrl;
    EXPECT_EQ(r, c.r) << std::hex << c.ctrl;
  }
  // Saturation: -32768 at volume -32768.
  cd_left = -32768;
  w(0x1B0, 0x8000);
  w(kCtrl, 0x4001);
  EXPECT_EQ(sample().first, 32767);
}

TEST_F(SpuTest, SilentOutputStillRunsVoices) {
  w(kCtrl, 0x8000);  // enabled, output off
  w(0x180, 0x3FFF);
  w(0x182, 0x3FFF);
  put_block(0x1000, 0, 0x03, 7);
  voice(0, 0x1000, 0x1000);
  key_on(0);
  auto [l, r] = sample();
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(spu_voice(0).env_level, 14336);
  EXPECT_EQ(spu_voice(0).pitch_pos, 0x1000u);
}

TEST_F(SpuTest, MuteAndHush) {
  w(kCtrl, kOn);
  w(0x180, 0x3FFF);
  w(0x182, 0x8000);  // a sweep volume counts as full
  put_block(0x1000, 0, 0x03, 7);
  voice(0, 0x1000, 0x1000);
  key_on(0);
  // 12544 * 0x3FFF >> 14 = 12543, then 12543 * 0x3FFF >> 14 = 12542.
  auto [l, r] = sample();
  EXPECT_EQ(l, 12542);
  EXPECT_EQ(r, 12542);

  spu_mute_voices(true);
  int32_t before = spu_voice(0).env_level;
  EXPECT_EQ(sample().first, 0);
  EXPECT_GT(spu_voice(0).env_level, before);  // the envelope runs on
  spu_mute_voices(false);
  EXPECT_NE(sample().first, 0);

  spu_hush(true);
  key_on(0);
  spu_hush(false);
  EXPECT_TRUE(spu_voice(0).hushed);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sample().first, 0);
  key_on(0);  // a key-on with the switch clear brings it back
  EXPECT_FALSE(spu_voice(0).hushed);
  EXPECT_NE(sample().first, 0);
}

TEST_F(SpuTest, KeyOffOnlyReleasesRunningVoices) {
  w(kCtrl, kOn);
  put_block(0x1000, 0, 0x03, 1);
  voice(20, 0x1000, 0x1000);
  key_off(20);
  EXPECT_EQ(spu_voice(20).env_phase, 0u);
  key_on(20);
  sample();
  key_off(20);
  EXPECT_EQ(spu_voice(20).env_phase, 4u);
  EXPECT_EQ(spu_voice(20).env_count, 0);
}

}  // namespace
