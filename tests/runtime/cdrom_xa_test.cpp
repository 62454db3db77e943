// XA-ADPCM sectors read with ReadS: decoding of every coding, the shifts,
// the file and channel filter, and the resampling to 44,100 Hz, checked
// against sectors from the test-side encoder.
#include "tests/kit/cdrom_test_kit.h"

#include "runtime/cdrom.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace cdtest;

namespace {

constexpr uint64_t kSector = 451584;
constexpr uint32_t kXaFirst = 20;


class CdXa : public CdromTest {
 protected:
  // ReadS from the first XA sector for `sectors` sector times, then Pause;
  // returns the responses that came meanwhile, other than ReadS's and Pause's.
  int read_xa(uint8_t mode, uint32_t sectors) {
    command(0x0E, {mode});
    setloc(kXaFirst);
    send(0x1B);
    uint64_t start = sent_at;
    next();
    ack();
    int responses = 0;
    uint64_t end = start + 2 * kSector + (sectors - 1) * kSector + 10;
    while (g_events[EV_CDROM_RESPONSE] != kIdle || g_events[EV_CDROM_SECTOR] <= end) {
      if (g_events[EV_CDROM_RESPONSE] != kIdle) {
        next();
        ack();
        ++responses;
      } else {
        run_to(g_events[EV_CDROM_SECTOR]);
      }
    }
    command(0x09);
    next();
    ack();
    return responses;
  }
};

TEST_F(CdXa, EveryCodingDecodesToTheEncodedSamples) {
  for (int c = 0; c < 8; ++c) {
    XaFormat fmt;
    fmt.stereo = c & 1;
    fmt.half_rate = c & 2;
    fmt.eight_bit = c & 4;
    SCOPED_TRACE(::testing::Message() << "stereo " << fmt.stereo << " half rate " << fmt.half_rate
                                      << " 8-bit " << fmt.eight_bit);
    cdrom_init();
    const size_t n = fmt.samples();
    XaEncoder enc(fmt);
    std::vector<Bytes> xa;
    std::vector<int16_t> in_l, in_r;
    for (uint32_t s = 0; s < 2; ++s) {
      std::vector<int16_t> l = sine(n, 300, 12000, s * n), r = sine(n, 170, -9000, s * n);
      in_l.insert(in_l.end(), l.begin(), l.end());
      in_r.insert(in_r.end(), r.begin(), r.end());
      xa.push_back(enc.sector(kXaFirst + s, 1, 0, l, r));
    }
    use_disc(xa_disc(xa, kXaFirst));
    EXPECT_EQ(read_xa(0x40, 2), 0) << "audio sectors give no response";

    Frames out = split(drain_audio());
    // 4,032 samples at 37,800 Hz make 4,704 at 44,100 Hz; half rate twice that.
    size_t per_sector = (fmt.stereo ? 2016 : 4032) / (fmt.eight_bit ? 2 : 1) * 7 / (fmt.half_rate ? 3 : 6);
    EXPECT_NEAR(double(out.left.size()), double(2 * per_sector), 1.0);
    expect_close(out.left, resampled(enc.decoded_left(), fmt.half_rate), 1);
    if (fmt.stereo) {
      expect_close(out.right, resampled(enc.decoded_right(), fmt.half_rate), 1);
    } else {
      EXPECT_EQ(out.left, out.right) << "mono plays the same on both sides";
    }
    // And the chain as a whole gives back the signal that was encoded.
    expect_close(out.left, resampled(in_l, fmt.half_rate), fmt.eight_bit ? 200 : 1500);
    if (fmt.stereo) expect_close(out.right, resampled(in_r, fmt.half_rate), fmt.eight_bit ? 200 : 1500);
  }
}

// The resampling rule in exact arithmetic: output k lies k x 6/7 (half rate
// 3/7) input samples on; prev + (sample - prev) x t, truncated towards zero,
// is (7 prev + (sample - prev) x sevenths) / 7 in integers.
std::vector<int16_t> resampled_in_sevenths(const std::vector<int16_t>& in, bool half_rate) {
  const int64_t num = half_rate ? 3 : 6;
  std::vector<int16_t> out;
  for (int64_t at = 0; at < 7 * int64_t(in.size()); at += num) {
    size_t o = size_t(at / 7);
    int64_t prev = o == 0 ? 0 : in[o - 1];
    out.push_back(int16_t((7 * prev + (in[o] - prev) * (at % 7)) / 7));
  }
  return out;
}

TEST_F(CdXa, ResamplingStepsInExactSevenths) {
  for (int c = 0; c < 4; ++c) {
    XaFormat fmt;
    fmt.stereo = c & 1;
    fmt.half_rate = c & 2;
    SCOPED_TRACE(::testing::Message() << "stereo " << fmt.stereo << " half rate " << fmt.half_rate);
    cdrom_init();
    const size_t n = fmt.samples();
    XaEncoder enc(fmt);
    std::vector<Bytes> xa;
    for (uint32_t s = 0; s < 3; ++s)  // three sectors: the phase carries over twice
      xa.push_back(enc.sector(kXaFirst + s, 1, 0, sine(n, 77, 15000, s * n), sine(n, 130, -7000, s * n)));
    use_disc(xa_disc(xa, kXaFirst));
    read_xa(0x40, 3);
    Frames out = split(drain_audio());
    EXPECT_EQ(out.left, resampled_in_sevenths(enc.decoded_left(), fmt.half_rate));
    if (fmt.stereo) {
      EXPECT_EQ(out.right, resampled_in_sevenths(enc.decoded_right(), fmt.half_rate));
    }
  }
}

TEST_F(CdXa, ShiftsAbove12CountAsNine) {
  struct Case {
    uint8_t shift;
    int16_t value;  // of the nibble 1 with filter 0
  };
  for (Case c : {Case{9, 8}, Case{12, 1}, Case{13, 8}, Case{14, 8}, Case{15, 8}, Case{0, 4096}}) {
    SCOPED_TRACE(int(c.shift));
    cdrom_init();
    Bytes s = xa_frame(kXaFirst, 1, 0, 0x00);  // mono, 37,800 Hz, 4-bit
    for (int g = 0; g < 18; ++g) {
      uint8_t* grp = &s[24 + 128 * g];
      for (int i = 0; i < 16; ++i) grp[i] = c.shift;
      for (int i = 16; i < 128; ++i) grp[i] = 0x11;
    }
    use_disc(xa_disc({s}, kXaFirst));
    read_xa(0x40, 1);
    Frames out = split(drain_audio());
    ASSERT_GE(out.left.size(), 3u);
    // The first output sits on the sample before (0), the second 6/7 of
    // the way to the first sample, the rest on the constant.
    EXPECT_EQ(out.left[0], 0);
    EXPECT_EQ(out.left[1], int16_t(c.value * 6 / 7));
    for (size_t k = 2; k < out.left.size(); ++k) ASSERT_EQ(out.left[k], c.value) << k;
  }
}

TEST_F(CdXa, FilterKeepsOnlyItsFileAndChannel) {
  // File 1 channel 1 carries a sine; channel 0 and file 2 a different tone.
  XaFormat fmt;
  XaEncoder wanted(fmt), others(fmt);
  const size_t n = fmt.samples();
  std::vector<Bytes> xa;
  struct Src {
    uint8_t file, chan;
  };
  const Src layout[] = {{1, 0}, {1, 1}, {1, 0}, {1, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 1}};
  uint32_t k = 0, j = 0;
  for (Src s : layout) {
    uint32_t lba = kXaFirst + uint32_t(xa.size());
    if (s.file == 1 && s.chan == 1)
      xa.push_back(wanted.sector(lba, s.file, s.chan, sine(n, 400, 10000, n * k++)));
    else
      xa.push_back(others.sector(lba, s.file, s.chan, sine(n, 90, 3000, n * j++)));
  }
  use_disc(xa_disc(xa, kXaFirst));

  command(0x0D, {0x01, 0x01});
  EXPECT_EQ(read_xa(0x48, 8), 0) << "skipped sectors give no response either";
  Frames out = split(drain_audio());
  EXPECT_NEAR(double(out.left.size()), 4.0 * 4704, 1.0);
  expect_close(out.left, resampled(wanted.decoded_left(), false), 1);

  // Without the filter every audio sector plays.
  cdrom_init();
  read_xa(0x40, 8);
  EXPECT_NEAR(double(cdrom_audio_queued()), 2.0 * 8 * 4704, 2.0);
}

TEST_F(CdXa, WithoutAdpcmModeAnAudioSectorIsData) {
  XaFormat fmt;
  XaEncoder enc(fmt);
  use_disc(xa_disc({enc.sector(kXaFirst, 1, 0, sine(fmt.samples(), 100, 5000))}, kXaFirst));
  command(0x0E, {0x20});  // whole sectors, no XA playback
  setloc(kXaFirst);
  command(0x1B);
  CdromTest::Delivered d = next();
  EXPECT_EQ(d.code, 1);
  std::vector<uint8_t> got = dma_sector(585);
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + 4, got.begin() + 8), (std::vector<uint8_t>{1, 0, 0x64, 0x00}))
      << "the subheader";
  EXPECT_EQ(cdrom_audio_queued(), 0u);
}

TEST_F(CdXa, MutedAudioQueuesSilence) {
  XaFormat fmt;
  XaEncoder enc(fmt);
  use_disc(xa_disc({enc.sector(kXaFirst, 1, 0, sine(fmt.samples(), 100, 5000))}, kXaFirst));
  command(0x0B);  // Mute
  read_xa(0x40, 1);
  std::vector<int16_t> out = drain_audio();
  EXPECT_NEAR(double(out.size()), 2.0 * 4704, 2.0);
  EXPECT_EQ(out, std::vector<int16_t>(out.size(), 0));
}

TEST_F(CdXa, EveryReadStartsTheDecoderAfresh) {
  XaFormat fmt;
  XaEncoder enc(fmt);
  use_disc(xa_disc({enc.sector(kXaFirst, 1, 0, sine(fmt.samples(), 250, 14000, 33))}, kXaFirst));
  read_xa(0x40, 1);
  std::vector<int16_t> first = drain_audio();
  read_xa(0x40, 1);
  EXPECT_EQ(drain_audio(), first);
}

}  // namespace
