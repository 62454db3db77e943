// CD audio: playing audio tracks into the sample queue, the position
// reports, auto-pause at the next track, the end of the disc, the queue's
// one-second cap and the mix with the volume matrix.
#include "tests/kit/cdrom_test_kit.h"

#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"
#include "runtime/spu.h"

#include <gtest/gtest.h>

using namespace cdtest;
using Resp = std::vector<uint8_t>;

namespace {

// CPU cycles per sector at single speed: 588 stereo pairs, 768 cycles apiece.
constexpr uint64_t kSector = 451584;

class CdAudio : public CdromTest {
 protected:
  // Play, its INT3 acknowledged; returns the cycle the command was sent at.
  uint64_t play(std::vector<uint8_t> params, uint8_t mode = 0) {
    // Setmode goes first, so the speed, report and auto-pause bits already hold when Play starts.
    command(0x0E, {mode});
    send(0x03, std::move(params));
    uint64_t at = sent_at;
    next();
    ack();
    return at;
  }
  // Appends straight to the controller's queue, left sample first, with no sector read and no cap
  // applied.
  void queue_samples(std::initializer_list<int16_t> s) { g_cd.cdda.insert(g_cd.cdda.end(), s); }
};

TEST_F(CdAudio, PlayQueuesTheTrackFromItsIndex01) {
  uint64_t at = play({0x02});
  run_to(at + 3 * kSector);
  const Bytes track2 = standard_disc().track2;
  // The track's bytes begin with its pregap, so the expected audio starts kTrack2Start -
  // kTrack2First sectors in.
  EXPECT_EQ(drain_audio(), samples_of(track2, kTrack2Start - kTrack2First, 3));
  // Double speed does not change audio: still one sector per 451,584 cycles.
  cdrom_init();
  at = play({0x02}, 0x80);
  EXPECT_EQ(g_events[EV_CDROM_SECTOR], at + 225792) << "the first sector comes at the double-speed time";
  // One cycle short of a full single-speed period after the first sector; a drive still stepping
  // at 225,792 cycles would have queued a second one by now.
  run_to(at + 225792 + kSector - 1);
  EXPECT_EQ(cdrom_audio_queued(), 1176u);
  run_for(1);
  EXPECT_EQ(cdrom_audio_queued(), 2 * 1176u);
}

TEST_F(CdAudio, ReportsEveryTenthSector) {
  uint64_t at = play({0x02}, 0x04);
  Delivered r1 = next();
  EXPECT_EQ(r1.code, 1);
  EXPECT_EQ(r1.at - at, 10 * kSector);
  // After ten sectors of track 2 (210-219) the position is 220: 00:04.70.
  EXPECT_EQ(r1.bytes, (Resp{0x82, 0x02, 0x01, 0x00, 0x04, 0x70, 0x00, 0x00}));
  ack();
  Delivered r2 = next();
  EXPECT_EQ(r2.at - at, 20 * kSector);
  // Ten sectors on, the position is 230: 230 + 150 = 380 = 5 x 75 + 5, so 00:05.05 in BCD.
  EXPECT_EQ(r2.bytes, (Resp{0x82, 0x02, 0x01, 0x00, 0x05, 0x05, 0x00, 0x00}));
  ack();
  // The report carries no sector: nothing to load.
  EXPECT_EQ(dma_sector(1), std::vector<uint8_t>(4, 0));
}

TEST_F(CdAudio, AutoPauseStopsAtTheNextTrack) {
  uint64_t at = play({0x02}, 0x02);
  Delivered d = next();
  EXPECT_EQ(d.code, 4);
  EXPECT_EQ(d.bytes, Resp{0x02});
  // 245 - 210 = 35 sector times.
  EXPECT_EQ(d.at - at, uint64_t(kTrack3Start - kTrack2Start) * kSector);
  ack();
  EXPECT_EQ(g_events[EV_CDROM_SECTOR], kIdle);
  // 35 x 1,176 = 41,160 samples, below the one-second cap, so the count would show a sector lost
  // or one of track 3 let in.
  EXPECT_EQ(cdrom_audio_queued(), (kTrack3Start - kTrack2Start) * 1176u);
  EXPECT_EQ(command(0x11).bytes[0], 0x03);
  EXPECT_EQ(command(0x01).bytes, Resp{0x02}) << "no longer playing";
}

TEST_F(CdAudio, WithoutAutoPausePlayRunsToTheEndAndKeepsTheNewestSecond) {
  uint64_t at = play({0x02});
  Delivered d = next();
  EXPECT_EQ(d.code, 4);
  EXPECT_EQ(d.at - at, uint64_t(kTotalSectors - kTrack2Start) * kSector);
  ack();
  // 130 sectors went into the queue with no mix taking any: it holds
  // exactly one second, the last 75 sectors.
  EXPECT_EQ(cdrom_audio_queued(), 88200u);
  const Bytes track3 = standard_disc().track3;
  // The last 75 sectors are 265 to 339, all past track 3's start at 245, so track 3 alone supplies
  // the expected samples.
  EXPECT_EQ(drain_audio(), samples_of(track3, kTotalSectors - kTrack3First - 75, 75));
}

TEST_F(CdAudio, MutedPlayQueuesSilenceAndPlayEmptiesTheQueue) {
  queue_samples({1, 2, 3, 4});
  command(0x0B);
  uint64_t at = play({0x03});
  // Only the INT3 has come, well before the first sector is due, so nothing new can hide the four
  // old samples.
  EXPECT_EQ(cdrom_audio_queued(), 0u) << "Play empties the queue";
  run_to(at + 2 * kSector);
  std::vector<int16_t> out = drain_audio();
  EXPECT_EQ(out, std::vector<int16_t>(2 * 1176, 0));
}

TEST_F(CdAudio, DataSectorsPlayNothing) {
  setloc(10);
  // With no track parameter, Play starts at the Setloc position, here inside the data track.
  uint64_t at = play({});
  run_to(at + 5 * kSector);
  EXPECT_EQ(cdrom_audio_queued(), 0u);
  EXPECT_EQ(command(0x11).bytes[4], 0x15) << "yet the position moves on: sector 15";
}

struct MixCase {
  const char* name;
  // Input side first, then output: lr is left input to right output. 0x80 passes a sample
  // unchanged.
  uint8_t ll, lr, rr, rl;
  int16_t in_l, in_r;
  int16_t out_l, out_r;
};

TEST_F(CdAudio, MixAppliesTheVolumeMatrix) {
  // Halves round down, not towards zero: 1001 gives 500, but -2001 gives -1001. In the saturating
  // rows both inputs add up first: 2 x 20000 x 255 / 128 is about 79,687, clamped to 32767.
  const MixCase cases[] = {
      {"unity", 0x80, 0x00, 0x80, 0x00, 1000, -2000, 1000, -2000},
      {"left to both", 0x80, 0x80, 0x00, 0x00, 1000, -2000, 1000, 1000},
      {"swap", 0x00, 0x80, 0x00, 0x80, 1000, -2000, -2000, 1000},
      {"half", 0x40, 0x00, 0x40, 0x00, 1001, -2001, 500, -1001},
      {"saturate", 0xFF, 0xFF, 0xFF, 0xFF, 20000, 20000, 32767, 32767},
      {"saturate low", 0xFF, 0xFF, 0xFF, 0xFF, -20000, -20000, -32768, -32768},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    cdrom_init();
    reg_write(2, 2, c.ll);
    reg_write(2, 3, c.lr);
    reg_write(1, 3, c.rr);
    reg_write(3, 2, c.rl);
    // The four volumes written above take effect only with this write.
    reg_write(3, 3, 0x20);
    queue_samples({c.in_l, c.in_r});
    // The nines show up any output the mix leaves unwritten.
    int16_t out[2] = {9, 9};
    cdrom_audio_mix(out, 1);
    EXPECT_EQ(out[0], c.out_l);
    EXPECT_EQ(out[1], c.out_r);
  }
}

TEST_F(CdAudio, MixFillsSilenceWhenTheQueueRunsOut) {
  int16_t out[6] = {9, 9, 9, 9, 9, 9};
  queue_samples({7});
  cdrom_audio_mix(out, 3);
  EXPECT_EQ(std::vector<int16_t>(out, out + 6), std::vector<int16_t>(6, 0)) << "a lone sample is not a frame";
  queue_samples({5, 6});
  std::fill(out, out + 6, 9);
  cdrom_audio_mix(out, 3);
  // The 7 left over from the first mix is still at the head, so it pairs with 5, and 6 stays
  // behind without a partner.
  EXPECT_EQ(std::vector<int16_t>(out, out + 6), (std::vector<int16_t>{7, 5, 0, 0, 0, 0}));
  EXPECT_EQ(cdrom_audio_queued(), 1u);
}

TEST_F(CdAudio, SpuFrameTakesTheCdAudio) {
  spu_write16(0x1AA, 0x0001);  // SPU off, CD audio on
  spu_write16(0x1B0, 0x7FFF);
  spu_write16(0x1B2, 0x7FFF);
  uint64_t at = play({0x02});
  // Two sectors hold 1,176 pairs; the 588 of a single one would not fill a frame of 736.
  run_to(at + 2 * kSector);
  size_t before = cdrom_audio_queued();
  spu_tick_frame();
  EXPECT_EQ(before - cdrom_audio_queued(), 2 * 736u) << "one frame of stereo pairs";
}

}  // namespace
