// The music sequencer (players, channels, note slots and fades) on
// synthetic event data and a synthetic instrument bank, and the driver end
// to end: a note through the emulated SPU's mix and its end.
#include "sound_sequencer_test.routines.h"
#include "runtime/log.h"
#include "runtime/spu.h"
#include "tests/game/common/sound/sound_kit.h"

#include <algorithm>

namespace {

constexpr uint32_t kPlayer = 0x80160000;
constexpr uint32_t kBank = 0x80170000;
constexpr uint32_t kEvents = 0x80180000;

uint32_t channel(uint32_t c) { return kPlayer + 40 + 40 * c; }
uint32_t note_slot(uint32_t i) { return kSeqState + 24 + 28 * i; }

class SequencerTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    start_driver();
    guest_call(tamain_8007ea40);
    for (uint32_t i = 0; i < 680; i += 4) sw(kPlayer + i, 0);
    for (uint32_t c = 0; c < 16; ++c) sb(channel(c) + 18, 0xFF);
    sw(kSeqState, kPlayer);
    sw(kPlayer + 24, kBank);
    // One tick a frame.
    sw(kPlayer + 8, 1);
    sw(kPlayer + 12, 1);
    sw(kPlayer + 16, 1);
    bank();
  }
  // An instrument bank: program 0 of one layer on region 0, full volumes,
  // centred; region 0 plays notes 0 to 127 from root 60 with bend ranges 2.
  static void bank() {
    sw(kBank + 28, kBank + 0x40);
    sw(kBank + 36, kBank + 0x80);
    sw(kBank + 0x80, kBank + 0x90);
    sb(kBank + 0x90, 1);
    sb(kBank + 0x91, 64);
    sh(kBank + 0x92, 16384);
    sb(kBank + 0x94, 0);
    uint32_t r = kBank + 0x40;
    sh(r + 0, 0x200);
    sh(r + 2, 16384);
    sh(r + 4, 60 * 256);
    sh(r + 6, 0);
    sb(r + 8, 5);
    sb(r + 9, 64);
    sb(r + 12, 0);
    sb(r + 13, 127);
    sb(r + 14, 2);
    sb(r + 15, 2);
    sw(r + 16, 0x0000000F);
  }
  void events(uint32_t c, std::initializer_list<uint8_t> bytes, uint32_t wait = 1) {
    put_bytes(kEvents + 0x100 * c, std::data(bytes), bytes.size());
    sw(channel(c), kEvents + 0x100 * c);
    sw(channel(c) + 4, wait);
  }
  void frame() { guest_call(tamain_8007e620); }
};

TEST_F(SequencerTest, ResetOnceFreesEverySlot) {
  EXPECT_EQ(lw(kSeqStarted), 1u);
  EXPECT_EQ(lhu(kSeqState + 6), 0x3FFFu);
  EXPECT_EQ(lhu(kSeqState + 4), 60u);
  for (uint32_t i = 0; i < 25; ++i) EXPECT_EQ(lbu(note_slot(i) + 27), 0xFFu);
  sh(kSeqState + 6, 5);
  guest_call(tamain_8007ea40);
  EXPECT_EQ(lhu(kSeqState + 6), 5u);
  guest_call(tamain_8007eae0, {50});
  EXPECT_EQ(lhu(kSeqState + 4), 50u);
}

TEST_F(SequencerTest, TicksPerFrameFromTheAccumulator) {
  sw(kPlayer + 8, 3);
  sw(kPlayer + 12, 1);
  sw(kPlayer + 16, 8);
  const uint32_t ticks[] = {1, 2, 3}, left[] = {6, 8, 7};
  for (int k = 0; k < 3; ++k) {
    frame();
    EXPECT_EQ(lw(kPlayer + 20), ticks[k]);
    EXPECT_EQ(lw(kPlayer + 12), left[k]);
  }
  sw(kPlayer + 12, 0);
  sw(kPlayer + 16, 0);
  frame();
  EXPECT_EQ(lw(kPlayer + 20), 0u);
  // A tick length that cannot end the count: no ticks, no endless loop,
  // and one log line while it lasts, not one a frame.
  for (uint32_t length : {0u, 0xFFFFFFFFu}) {
    sw(kPlayer + 8, length);
    sw(kPlayer + 12, 5);
    frame();
    EXPECT_EQ(lw(kPlayer + 20), 0u);
    EXPECT_EQ(lw(kPlayer + 12), 5u);
    EXPECT_NE(last_log_line().find("tick length"), std::string::npos);
    rt_log(0, "marker");
    frame();
    EXPECT_EQ(last_log_line(), "marker");
  }
  // Once the player ticks again, the same refusal is news again.
  sw(kPlayer + 8, 100);
  frame();
  sw(kPlayer + 8, 0xFFFFFFFF);
  sw(kPlayer + 12, 5);
  rt_log(0, "marker");
  frame();
  EXPECT_NE(last_log_line().find("tick length -1"), std::string::npos);
}

TEST_F(SequencerTest, FadeStepsCarryTheRemainder) {
  constexpr uint32_t kFade = 0x80190000;
  auto fade = [](int16_t steps, int16_t change, int16_t extra, int16_t num, int16_t den, int16_t err) {
    const int16_t v[6] = {steps, change, extra, num, den, err};
    for (int i = 0; i < 6; ++i) sh(kFade + 2 * i, uint16_t(v[i]));
  };
  fade(3, -33, -1, 1, 3, 2);
  for (int32_t want : {-33, -33, -34, 0})
    EXPECT_EQ(int32_t(guest_call(tamain_8007f2d4, {kFade}).v0), want);
  fade(2, 2, 0, 5, 7, 1);
  for (int32_t want : {2, 2, 0}) EXPECT_EQ(int32_t(guest_call(tamain_8007f2d4, {kFade}).v0), want);
  // The player's fade moves its volume; the apply follows to its channels.
  fade(1, -0x1000, 0, 0, 0, 0);
  sh(kPlayer + 4, 0x4000);
  sh(channel(3) + 8, 0x2000);
  for (int i = 0; i < 6; ++i) sh(kPlayer + 28 + 2 * i, lhu(kFade + 2 * i));
  frame();
  EXPECT_EQ(lhu(kPlayer + 4), 0x3000u);
  EXPECT_EQ(lhu(kPlayer + 6), (0x3000u * 0x3FFF) >> 14);
  EXPECT_EQ(lhu(channel(3) + 10), (0x2000u * ((0x3000u * 0x3FFF) >> 14)) >> 14);
}

TEST_F(SequencerTest, LoopCountsEndlessOnceAndTheShortForm) {
  StandIn note_on(TA_SLOT(tamain_8007e040));
  struct Case {
    const char* what;
    std::vector<uint8_t> start;  // the loop start event
    size_t notes;                // in ten frames, one a frame
  } cases[] = {
      {"count 0 plays once", {1, 0}, 1},
      {"count 2 plays three times", {1, 2}, 3},
      {"short form c = 0 plays twice", {0x20}, 2},
      {"short form c = 3 plays five times", {0x23}, 5},
      {"count 255 is endless", {1, 255}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> data = c.start;
    for (uint8_t b : {0, 0x80 | 60, 100, 0, 1, 2, 0, 0}) data.push_back(b);
    put_bytes(kEvents, data.data(), data.size());
    sw(channel(0), kEvents);
    sw(channel(0) + 4, 1);
    sb(channel(0) + 18, 0xFF);
    size_t from = note_on.calls().size();
    for (int f = 0; f < 10; ++f) frame();
    EXPECT_EQ(note_on.calls().size() - from, c.notes);
    if (c.notes < 10) {
      EXPECT_EQ(lw(channel(0)), 0u);  // ended
    }
  }
}

TEST_F(SequencerTest, ALoopStartPastFourOpenLoopsChangesNothingOutsideItsChannel) {
  events(0, {0x20, 0, 0x20, 0, 0x20, 0, 0x20, 0, 0x20, 0, 0x22, 0, 0}, 1);
  events(1, {0}, 100);
  std::vector<uint8_t> before = get_bytes(kPlayer, 680);
  frame();
  std::vector<uint8_t> after = get_bytes(kPlayer, 680);
  for (uint32_t i = 0; i < 680; ++i) {
    // Channel 0 itself, the frame's tick count and accumulator, and channel
    // 1's wait, which counts down.
    bool moves = (i >= 40 && i < 80) || (i >= 12 && i < 24) || (i >= 84 && i < 88);
    if (!moves) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(lb(channel(0) + 18), 3u);
  EXPECT_EQ(lw(channel(1)), kEvents + 0x100);
  // A loop end with none open is passed over.
  events(2, {2, 0, 0}, 1);
  frame();
  EXPECT_EQ(lw(channel(2)), 0u);
  EXPECT_EQ(lbu(channel(2) + 18), 0xFFu);
}

TEST_F(SequencerTest, ANoteOfLengthZeroSurvivesItsFirstFrame) {
  sh(channel(0) + 8, 0x3FFF);
  sh(channel(0) + 10, 0x3FFF);
  sb(channel(0) + 16, 64);
  events(0, {0x80 | 72, 127, 0, 5, 0});
  frame();
  uint32_t slot = note_slot(1);  // the slot after the last taken, 0
  ASSERT_EQ(lb(slot + 27), 0u);
  EXPECT_EQ(lw(slot + 0), kPlayer);
  EXPECT_EQ(lw(slot + 16), 1u);  // T + 0 + wait, less this frame's tick
  EXPECT_EQ(lbu(voice_at(0) + 7), 0u);
  EXPECT_EQ(lbu(voice_at(0) + 6), 1u);
  uint32_t e = voice_at(0);
  EXPECT_EQ(lhu(e + 12), 0x1000u >> 1);  // an octave above the root
  // Volume: 127 x 128 x 16,383 >> 14 ... then the region's 16,384; pan 64.
  uint32_t base = (16384u * 0x3FFF) >> 14;
  uint32_t volume = (((127u * 128) * base) >> 14) * 16384 >> 14;
  EXPECT_EQ(lhu(e + 8), (volume * (128 * 63)) >> 14);
  EXPECT_EQ(lhu(e + 10), (volume * (128 * 64)) >> 14);
  frame();
  EXPECT_EQ(lbu(voice_at(0) + 7), 1u);  // its time is up: keyed off
  EXPECT_EQ(lb(slot + 27), 0u);         // the slot waits for the voice to end
}

TEST_F(SequencerTest, NotesFollowTheirChannelsBendVolumeAndPan) {
  StandIn pitch(TA_SLOT(tamain_8007eda0), 0x1234);
  sh(channel(0) + 10, 0x3FFF);
  sb(channel(0) + 16, 64);
  events(0, {0x7F, 0xFF, 0, 0x80 | 60, 100, 50, 10, 0});
  frame();
  ASSERT_EQ(pitch.calls().size(), 1u);
  EXPECT_EQ(pitch.calls()[0][0], 60u * 256 + 511);  // 2 x 8,191 >> 5
  // A new bend downwards reaches the sounding note.
  sh(channel(0) + 12, uint16_t(-8192));
  frame();
  ASSERT_EQ(pitch.calls().size(), 2u);
  EXPECT_EQ(pitch.calls()[1][0], 60u * 256 - 512);
  EXPECT_EQ(lhu(voice_at(0) + 12), 0x1234u);
  // Only a change of volume or pan re-levels it.
  uint32_t e = voice_at(0);
  sw(e + 8, 0);
  frame();
  EXPECT_EQ(lw(e + 8), 0u);
  sb(channel(0) + 16, 0);
  frame();
  EXPECT_NE(lw(e + 8), 0u);
  EXPECT_EQ(lhu(e + 10), 0u);  // pan 0 + 64 + 64 - 128: hard left
  // A stopped player's notes are keyed off and let go.
  sw(note_slot(1), 0);
  frame();
  EXPECT_EQ(lbu(note_slot(1) + 27), 0xFFu);
  EXPECT_EQ(lbu(e + 7), 1u);
}

TEST_F(SoundTest, ANotePlaysThroughTheMixAndItsHandleEmptiesWhenItDies) {
  start_driver();
  spu_write16(0x180, 0x3FFF);
  spu_write16(0x182, 0x3FFF);
  // One looping ADPCM block of the constant 4,096 at sound RAM 0x1000.
  uint8_t* ram = spu_ram();
  ram[0x1000] = 0x00;
  ram[0x1001] = 0x07;
  std::fill(ram + 0x1002, ram + 0x1010, 0x11);
  constexpr uint32_t kAttrs = 0x80100000, kHandle = 0x80100020;
  guest_call(tamain_8007ed50, {kAttrs, 0x3FFF, 0});
  Attrs a;
  a.left = lhu(kAttrs);
  a.right = lhu(kAttrs + 2);
  a.start = 0x1000 / 8;
  a.env1 = 0x000F;
  a.env2 = 0x0000;
  put_attrs(kAttrs, a);
  ASSERT_EQ(a.right, 0u);
  ASSERT_GT(a.left, 0u);
  ASSERT_EQ(guest_call(tamain_8007eee0, {kHandle, kAttrs}).v0, 0u);
  std::vector<int16_t> out(2 * 736);
  auto vblank = [&] {
    spu_render(out.data(), 736);
    guest_call(tamain_8007dd50);
  };
  vblank();
  vblank();
  int32_t left = 0, right = 0;
  for (int i = 0; i < 736; ++i) {
    left = std::max(left, std::abs(int32_t(out[2 * i])));
    right = std::max(right, std::abs(int32_t(out[2 * i + 1])));
  }
  EXPECT_GT(left, 0);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(lb(kHandle), 0u);
  guest_call(tamain_8007ef50, {kHandle});
  int frames = 0;
  while (lb(kHandle) == 0 && frames < 60) {
    vblank();
    ++frames;
  }
  EXPECT_EQ(lbu(kHandle), 0xFFu);
  EXPECT_EQ(spu_voice(0).env_level, 0);
  EXPECT_GT(frames, 1);  // the release took its time
  EXPECT_EQ(lbu(voice_at(0)), 0u);
}

}  // namespace
