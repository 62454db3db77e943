// The CD-ROM library, the drive requests and the music player through the
// real run time: vertical blanks and the controller's answers delivered by
// the scheduler as interrupts, the BIOS's interrupt entry taking the custom
// exit into the manager, and the library's interrupt callback calling the
// engine's callbacks. The disc is synthetic: a data track holding a music
// file of four interleaved XA channels.
#include "cd_e2e_test.routines.h"
#include "runtime/bios.h"
#include "runtime/cdrom.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "tests/game/common/engine/cd_kit.h"

#include <algorithm>
#include <vector>

namespace {

using cdtest::Bytes;
using cdtest::XaEncoder;
using cdtest::XaFormat;

constexpr uint32_t kFileFirst = 20;    // the music file's first sector
constexpr uint32_t kFileSectors = 26;  // four channels interleaved, sector by sector
constexpr uint32_t kClip = 2;          // on channel 2
constexpr uint32_t kClipFirst = 2, kClipSectors = 24;  // sectors 22 .. 45, channel 2's 22 ... 42
constexpr uint32_t kClipOwn = 6;       // sectors of its own channel

class CdEndToEnd : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    std::vector<Bytes> file = cdtest::four_channel_music(encoders_, kFileFirst, kFileSectors);
    use_disc(cdtest::xa_disc(file, kFileFirst, 80));
    sh(kMusicVolume, 0x3FFF);
    sw(kMusicFileSector, kFileFirst);
    sw(kClipTable + 8 * kClip, kClipFirst);
    sw(kClipTable + 8 * kClip + 4, kClipSectors);

    // The test takes the CD audio out itself, all of it: the sound
    // processor's mix of each blank hears silence.
    spu_set_cd_source([](int16_t*, int) {});
    cold_start();
  }

  void TearDown() override {
    spu_set_cd_source(nullptr);
    CdLibTest::TearDown();
  }

  // Runs frames, taking the CD audio out each frame, with a poll of the
  // player after each; records the drive states seen.
  void play(int frames) {
    note_state();
    for (int frame = 0; frame < frames; ++frame) {
      run_vblanks(1);
      drain();
      note_state();
      polls_.push_back(guest_call(tamain_80070200).v0);
      note_state();
    }
  }
  void note_state() {
    uint32_t s = lbu(kDriveState);
    if (states_.empty() || states_.back() != s) states_.push_back(s);
  }
  void drain() {
    std::vector<int16_t> out(cdrom_audio_queued());
    if (out.size() >= 2) cdrom_audio_mix(out.data(), int(out.size() / 2));
    audio_.insert(audio_.end(), out.begin(), out.end());
  }

  XaEncoder encoders_[4] = {XaEncoder(XaFormat{true}), XaEncoder(XaFormat{true}),
                            XaEncoder(XaFormat{true}), XaEncoder(XaFormat{true})};
  std::vector<int16_t> audio_;
  std::vector<uint32_t> states_, polls_;
};

TEST_F(CdEndToEnd, TheRequestsIdentifyTheDiscOneCommandAFrame) {
  identify();
  EXPECT_EQ(lbu(kRequest), 0u);
  EXPECT_EQ(lbu(kDiscState), 2u);
  EXPECT_EQ(lbu(kResult), 0u);
  // One data track: its number, its start (00:02) and the end of the disc (80 sectors: 00:03).
  EXPECT_EQ(get_bytes(kTrackTable, 6), (std::vector<uint8_t>{0x01, 0x01, 0x00, 0x02, 0x00, 0x03}));
  EXPECT_EQ(lw(kCdCompleteCb), kIdAnswerAt);
}

TEST_F(CdEndToEnd, AClipPlaysOnlyItsChannelAndEndsAtItsEnd) {
  identify();
  guest_call(tamain_80070034, {kClip, 0});
  EXPECT_EQ(lw(kMusicStart), kFileFirst + kClipFirst);
  EXPECT_EQ(lw(kMusicEnd), kFileFirst + kClipFirst + kClipSectors);
  guest_call(tamain_800700f8);
  EXPECT_EQ(lbu(kDriveState), 11u);
  play(60);

  // The chain, then play until the end test stops it.
  std::vector<uint32_t> want = {11, 12, 13, 14, 15, 16};
  ASSERT_GE(states_.size(), want.size());
  std::vector<uint32_t> start(states_.begin(), states_.begin() + 6);
  EXPECT_EQ(start, want);
  EXPECT_EQ(states_[states_.size() - 2], 9u);
  EXPECT_EQ(states_.back(), 0u);
  EXPECT_EQ(lbu(kMusicEnded), 1u);
  EXPECT_EQ(lw(kCdCompleteCb), kIdleCallbackAt);
  EXPECT_EQ(polls_.back(), 0u);

  // Only channel 2's sectors of the clip reached the CD audio, as decoded.
  cdtest::Frames out = cdtest::split(audio_);
  std::vector<int16_t> want_l = cdtest::resampled(encoders_[kClip].decoded_left(), false);
  std::vector<int16_t> want_r = cdtest::resampled(encoders_[kClip].decoded_right(), false);
  ASSERT_EQ(encoders_[kClip].decoded_left().size(), kClipOwn * 2016);
  cdtest::expect_close(out.left, want_l, 1);
  cdtest::expect_close(out.right, want_r, 1);
}

TEST_F(CdEndToEnd, ALoopingClipStartsAgainFromItsStart) {
  identify();
  guest_call(tamain_80070034, {kClip, 1});
  guest_call(tamain_800700f8);
  play(80);
  // After the end: pause and restart (10), the chain again, playing again.
  auto ten = std::find(states_.begin(), states_.end(), 10u);
  ASSERT_NE(ten, states_.end());
  std::vector<uint32_t> again(ten, std::min(ten + 7, states_.end()));
  EXPECT_EQ(again, (std::vector<uint32_t>{10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(std::count(states_.begin(), states_.end(), 9u), 0);
  EXPECT_NE(lw(kCdCompleteCb), kIdleCallbackAt);  // the idle callback, now written, was not put back
}

TEST_F(CdEndToEnd, AWaitingStopEndsTheMusic) {
  identify();
  guest_call(tamain_80070034, {kClip, 1});
  guest_call(tamain_800700f8);
  play(8);
  ASSERT_EQ(polls_.back(), 1u);  // playing
  guest_call(tamain_800701c4, {1});
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_EQ(guest_call(tamain_80070200).v0, 0u);
}

}  // namespace
