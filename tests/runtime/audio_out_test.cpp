#include "runtime/audio_out.h"

#include "tests/kit/guest_kit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A device whose buffers finish only when the test says so.
struct FakeDevice {
  bool open_result = true;
  int opens = 0;
  bool busy[kAudioBuffers] = {};
  std::vector<int> released;
  struct Submit {
    int buffer;
    std::vector<int16_t> samples;
  };
  std::vector<Submit> submits;

  bool open() {
    ++opens;
    return open_result;
  }
  bool done(int i) { return !busy[i]; }
  void release(int i) { released.push_back(i); }
  void submit(int i, const int16_t* s, size_t count) {
    busy[i] = true;
    submits.push_back({i, std::vector<int16_t>(s, s + count)});
  }
  int queued() const {
    int n = 0;
    for (bool b : busy) n += b;
    return n;
  }
};

std::vector<int16_t> frame_of(int frames, int16_t base) {
  std::vector<int16_t> s(size_t(frames) * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(base + int(i));
  return s;
}

TEST(AudioRing, FirstFrameGetsTwoFramesOfSilence) {
  AudioRing ring;
  FakeDevice dev;
  auto f = frame_of(736, 100);
  audio_ring_push(ring, dev, f.data(), 736);
  ASSERT_EQ(dev.submits.size(), 1u);
  EXPECT_EQ(dev.submits[0].buffer, 0);
  const auto& s = dev.submits[0].samples;
  ASSERT_EQ(s.size(), 3u * 736 * 2);
  for (size_t i = 0; i < 4 * 736; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_TRUE(std::equal(f.begin(), f.end(), s.begin() + 4 * 736));
  EXPECT_EQ(dev.released, std::vector<int>{0});

  // The device still busy: the next frame goes straight after, no silence.
  auto g = frame_of(737, 5);
  audio_ring_push(ring, dev, g.data(), 737);
  ASSERT_EQ(dev.submits.size(), 2u);
  EXPECT_EQ(dev.submits[1].buffer, 1);
  EXPECT_EQ(dev.submits[1].samples, g);
  EXPECT_EQ(dev.opens, 1);
}

TEST(AudioRing, SevenQueuedDropTheNextFrame) {
  AudioRing ring;
  FakeDevice dev;
  auto f = frame_of(736, 1);
  for (int i = 0; i < 7; ++i) audio_ring_push(ring, dev, f.data(), 736);
  EXPECT_EQ(dev.queued(), 7);
  audio_ring_push(ring, dev, f.data(), 736);
  EXPECT_EQ(dev.submits.size(), 7u);  // dropped

  // One finishes: the lowest free buffer takes the next frame, no silence.
  dev.busy[2] = false;
  audio_ring_push(ring, dev, f.data(), 736);
  ASSERT_EQ(dev.submits.size(), 8u);
  EXPECT_EQ(dev.submits.back().buffer, 2);
  EXPECT_EQ(dev.submits.back().samples.size(), 736u * 2);

  // Later buffers are chosen lowest first too.
  for (int i = 0; i < 6; ++i) dev.busy[i] = false;
  audio_ring_push(ring, dev, f.data(), 736);
  EXPECT_EQ(dev.submits.back().buffer, 0);
  EXPECT_EQ(dev.submits.back().samples.size(), 736u * 2);  // buffer 6 still plays

  // Run dry: silence again in front.
  for (bool& b : dev.busy) b = false;
  audio_ring_push(ring, dev, f.data(), 736);
  EXPECT_EQ(dev.submits.back().samples.size(), 3u * 736 * 2);
}

TEST(AudioRing, NothingForNoFramesAndSilenceAfterAFailedOpen) {
  AudioRing ring;
  FakeDevice dev;
  int16_t s[2] = {1, 2};
  audio_ring_push(ring, dev, s, 0);
  audio_ring_push(ring, dev, s, -3);
  EXPECT_EQ(dev.opens, 0);  // not even opened
  EXPECT_FALSE(ring.opened);

  dev.open_result = false;
  for (int i = 0; i < 5; ++i) audio_ring_push(ring, dev, s, 1);
  EXPECT_EQ(dev.opens, 1);  // tried once per run
  EXPECT_TRUE(dev.submits.empty());
  EXPECT_FALSE(ring.ok);
}

TEST(AudioRing, BuffersKeepTheirCapacity) {
  AudioRing ring;
  FakeDevice dev;
  auto big = frame_of(737, 0);
  audio_ring_push(ring, dev, big.data(), 737);
  const int16_t* first = ring.bufs[0].data();
  dev.busy[0] = false;
  audio_ring_push(ring, dev, big.data(), 736);  // dry again: 3 frames, smaller
  EXPECT_EQ(ring.bufs[0].data(), first);
}

uint64_t fake_now = 0;
uint64_t fake_clock() { return fake_now; }

uint32_t le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
  return v;
}

// The stand-in device plays in real time and writes what it plays.
TEST(AudioOut, StandInKeepsTheQueueRulesAndWritesWav) {
  std::string path = ::testing::TempDir() + "ta_audio_test.wav";
  fake_now = 1000000;
  audio_out_clock(fake_clock);
  ASSERT_TRUE(audio_out_record(path.c_str()));
  auto f = frame_of(735, 7);  // 735 pairs: 16,666 us
  host_audio_push(f.data(), 735);  // dry: 3 frames, until +50,000 us
  EXPECT_TRUE(host_audio_ok());
  for (int i = 0; i < 7; ++i) host_audio_push(f.data(), 735);  // 6 queue, 1 dropped
  fake_now += 50000 + 16666;  // the first buffer and the second are done
  host_audio_push(f.data(), 735);
  fake_now += 10000000;  // long dry
  host_audio_push(f.data(), 735);
  audio_out_record(nullptr);
  audio_out_clock(nullptr);

  std::string wav = read_file(path);
  std::remove(path.c_str());
  size_t frames = 3 + 6 + 1 + 3;
  ASSERT_EQ(wav.size(), 44 + frames * 735 * 4);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(le32(wav, 4), 36 + frames * 735 * 4);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le32(wav, 20), 0x00020001u);  // PCM, stereo
  EXPECT_EQ(le32(wav, 24), 44100u);
  EXPECT_EQ(le32(wav, 28), 176400u);
  EXPECT_EQ(le32(wav, 32), 0x00100004u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(le32(wav, 40), frames * 735 * 4);
  EXPECT_EQ(wav[44], 0);
  EXPECT_EQ(uint8_t(wav[44 + 2 * 735 * 4]), 7);  // the first frame after two of silence
}

TEST(AudioOut, UnwritableWavIsAnErrorNotACrash) {
  EXPECT_FALSE(audio_out_record("/nonexistent-folder/x.wav"));
  EXPECT_NE(last_log_line().find("audio: cannot write"), std::string::npos);
  int16_t s[2] = {};
  host_audio_push(s, 1);
}

}  // namespace
