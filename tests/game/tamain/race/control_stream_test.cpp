// The control streams: the bytes a recording writes against the stream
// model of tests/game/tamain/race/gen_stream.py (every count width, each field's
// change), seeded random pad sequences recorded and played back, a full
// stream, locked controls, and streams whose counts run past their data
// (as a card could hand them over). Records and streams are synthetic.
#include "game/common/cards/recording.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "control_stream_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <array>
#include <random>
#include <vector>

namespace {

#include "tests/game/tamain/race/stream_vectors.inc"

constexpr uint32_t kS = kStream1, kR = kControlA, kP = kControlC;
constexpr uint32_t kGuard = kS + kStreamBytes;  // the words after the stream

using Values = std::array<uint8_t, 4>;  // analogue flags, bits, steering, pedals

struct Pad {
  uint8_t connected, analogue;
  uint16_t bits;
  int8_t steer;
  uint8_t throttle, brake;
};

// The four values a stream carries for a record's frame.
Values values_of(const Pad& p) {
  if (!p.connected) return {0, 0, 0, 0};
  return {p.analogue, uint8_t(p.bits), uint8_t(p.steer), uint8_t((p.brake & 15) * 16 + (p.throttle & 15))};
}

class TamainControlStreamTest : public TamainTest {
 protected:
  static void set(uint32_t r, const Pad& p) {
    sb(r + kCrConnected, p.connected);
    sb(r + kCrAnalogue, p.analogue);
    sh(r + kCrBits, p.bits);
    sb(r + kCrSteer, uint8_t(p.steer));
    sb(r + kCrThrottle, p.throttle);
    sb(r + kCrBrake, p.brake);
  }
  static Values played(uint32_t r) {
    return {uint8_t(lbu(r + kCrAnalogue)), uint8_t(lbu(r + kCrBits)), uint8_t(lbu(r + kCrSteer)),
            uint8_t(lbu(r + kCrBrake) * 16 + lbu(r + kCrThrottle))};
  }
  static void start_recording() { guest_call(tamain_8002d38c, {kS, 0}); }
  static void start_playback() { guest_call(tamain_8002d38c, {kS, 1}); }
  static void record() { guest_call(tamain_8002d69c, {kS, kR}); }
  static void play() { guest_call(tamain_8002d3ec, {kS, kP}); }
  static void end() { guest_call(tamain_8002d7e4, {kS}); }
  static std::vector<uint8_t> data(size_t n) { return get_bytes(kS + kStreamData, n); }
  static bool ended() { return lhu(kS + kStreamEnded) != 0; }
  void SetUp() override {
    TamainTest::SetUp();
    for (uint32_t i = 0; i < 16; ++i) sw(kGuard + 4 * i, 0xA5A50000 + i);
  }
  void expect_guard() {
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(lw(kGuard + 4 * i), 0xA5A50000 + i);
  }
};

TEST_F(TamainControlStreamTest, RecordingSetUpClearsTheStreamAndPlaybackRewindsIt) {
  for (uint32_t at = 0; at < kStreamBytes; ++at) sb(kS + at, 0x5A);
  start_recording();
  std::vector<uint8_t> cleared = get_bytes(kS, kStreamBytes);
  for (uint32_t at = 0; at < kStreamBytes; ++at)
    if (at < kStreamRepeat || at >= kStreamRepeat + 4) {
      ASSERT_EQ(cleared[at], 0) << at;
    }
  EXPECT_EQ(lw(kS + kStreamRepeat), 0xFFFFFFFFu);
  expect_guard();
  // Playback: the pending values, the end flag and the offset cleared, the
  // frames to play taken from the frames recorded; the data kept.
  for (uint32_t at = 0; at < kStreamData + 8; ++at) sb(kS + at, 0x5A);
  sw(kS + kStreamFrames, 1234);
  start_playback();
  EXPECT_EQ(lw(kS + kStreamLeft), 1234u);
  EXPECT_EQ(lw(kS + kStreamRepeat), 0xFFFFFFFFu);
  EXPECT_EQ(lhu(kS + kStreamEnded), 0u);
  EXPECT_EQ(lhu(kS + kStreamOffset), 0u);
  EXPECT_EQ(lhu(kS + kStreamLength), 0x5A5Au);
  EXPECT_EQ(get_bytes(kS + kStreamFields, 5), std::vector<uint8_t>(5, 0));
  EXPECT_EQ(data(8), std::vector<uint8_t>(8, 0x5A));
}

TEST_F(TamainControlStreamTest, EveryCountWidthWritesTheModelsBytes) {
  const Pad first = {1, kCountFirstAnalogue, kCountFirstBits, kCountFirstSteer, kCountFirstThrottle,
                     kCountFirstBrake};
  for (const auto& c : kStreamCountCases) {
    SCOPED_TRACE(c.repeats);
    start_recording();
    set(kR, first);
    record();
    // Up to 131,072 repeats are recorded frame by frame; 16,777,216 is set
    // as the pending entry's count.
    const bool real = c.repeats <= 131072;
    if (real)
      for (uint32_t i = 0; i < c.repeats; ++i) record();
    else
      sw(kS + kStreamRepeat, c.repeats);
    EXPECT_EQ(lw(kS + kStreamRepeat), c.repeats);
    EXPECT_EQ(lhu(kS + kStreamLength), 0u);  // nothing written while the frames repeat
    end();
    std::vector<uint8_t> expected(c.bytes, c.bytes + c.length);
    expected.push_back(0);  // and nothing after the entry
    EXPECT_EQ(data(c.length + 1), expected);
    EXPECT_EQ(lhu(kS + kStreamLength), c.length);
    EXPECT_EQ(lhu(kS + kStreamOffset), c.length);
    EXPECT_TRUE(ended());
    if (real) {
      EXPECT_EQ(lw(kS + kStreamFrames), c.repeats + 1);
    }
    // The reader gives the entry's values and count back.
    sw(kS + kStreamFrames, 0x7FFFFFFF);
    start_playback();
    play();
    EXPECT_EQ(played(kP), values_of(first));
    EXPECT_EQ(lw(kS + kStreamRepeat), c.repeats);
    EXPECT_EQ(lhu(kS + kStreamOffset), c.length);
  }
}

TEST_F(TamainControlStreamTest, EachFieldsChangeWritesTheModelsEntries) {
  start_recording();
  std::vector<Values> frames;
  for (const auto& c : kStreamChanges) {
    set(kR, {c.connected, c.analogue, c.bits, c.steer, c.throttle, c.brake});
    for (uint32_t i = 0; i < c.run; ++i) {
      record();
      frames.push_back(values_of({c.connected, c.analogue, c.bits, c.steer, c.throttle, c.brake}));
    }
  }
  ASSERT_EQ(frames.size(), kStreamChangesFrames);
  const size_t written = sizeof kStreamChangesWritten;
  EXPECT_EQ(data(written), std::vector<uint8_t>(kStreamChangesWritten, kStreamChangesWritten + written));
  EXPECT_EQ(lhu(kS + kStreamLength), written);
  EXPECT_EQ(lbu(kS + kStreamFields), kStreamChangesPendingFlags);
  EXPECT_EQ(get_bytes(kS + kStreamAnalogue, 4), std::vector<uint8_t>(kStreamChangesPending, kStreamChangesPending + 4));
  EXPECT_EQ(lw(kS + kStreamRepeat), kStreamChangesPendingRepeats);
  EXPECT_EQ(lw(kS + kStreamFrames), kStreamChangesFrames);
  end();
  const size_t n = sizeof kStreamChangesBytes;
  EXPECT_EQ(data(n), std::vector<uint8_t>(kStreamChangesBytes, kStreamChangesBytes + n));
  // Ending again writes nothing more.
  end();
  EXPECT_EQ(lhu(kS + kStreamLength), n);

  // Played back: every frame but the last, then the end; the record keeps
  // its last values and the bits above the low byte its own.
  start_playback();
  sh(kP + kCrBits, 0x0300);
  for (size_t f = 0; f + 1 < frames.size(); ++f) {
    play();
    ASSERT_EQ(played(kP), frames[f]) << f;
    ASSERT_FALSE(ended()) << f;
  }
  EXPECT_EQ(lhu(kP + kCrBits) & 0xFF00, 0x0300u);
  play();
  EXPECT_TRUE(ended());
  EXPECT_EQ(played(kP), frames[frames.size() - 2]);
  play();
  EXPECT_EQ(played(kP), frames[frames.size() - 2]);
}

TEST_F(TamainControlStreamTest, RandomPadSequencesPlayBackEveryFrameButTheLast) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    start_recording();
    std::vector<Values> frames;
    Pad pad = {1, 0, 0, 0, 0, 0};
    const uint32_t total = 300 + pick(900);
    while (frames.size() < total) {
      // Change one field or several, or none; runs short, past 8 and now
      // and then past 1,024 frames.
      switch (pick(7)) {
        case 0: pad.analogue = uint8_t(pick(16)); break;
        case 1: pad.bits = uint16_t(rng()); break;
        case 2: pad.steer = int8_t(int(pick(129)) - 64); break;
        case 3: pad.throttle = uint8_t(pick(16)), pad.brake = uint8_t(pick(16)); break;
        case 4: pad.connected = uint8_t(pick(4) != 0); break;
        case 5: pad = {1, uint8_t(pick(16)), uint16_t(rng()), int8_t(int(pick(129)) - 64), uint8_t(pick(16)),
                       uint8_t(pick(16))};
                break;
        default: break;
      }
      uint32_t run = pick(10) == 0 ? 1 + pick(1500) : 1 + pick(12);
      set(kR, pad);
      for (uint32_t i = 0; i < run && frames.size() < total; ++i) {
        record();
        frames.push_back(values_of(pad));
      }
    }
    end();
    ASSERT_FALSE(lhu(kS + kStreamLength) > kStreamFullAt);  // room to spare: nothing dropped
    EXPECT_EQ(lw(kS + kStreamFrames), total);
    start_playback();
    for (size_t f = 0; f + 1 < frames.size(); ++f) {
      play();
      ASSERT_EQ(played(kP), frames[f]) << f;
    }
    EXPECT_FALSE(ended());
    play();
    EXPECT_TRUE(ended());
    expect_guard();
  }
}

TEST_F(TamainControlStreamTest, AFullStreamStopsRecordingSilently) {
  // A first entry of 5 bytes, then one of 2 bytes for every frame that
  // changes the steering: 5 + 2 x 4,090 = 8,185 passes 8,183 when frame
  // 4,092 writes the entry of frame 4,091.
  start_recording();
  set(kR, {1, 3, 0x11, 0, 2, 2});
  uint32_t frames = 0;
  while (!ended() && frames < 10000) {
    sb(kR + kCrSteer, frames & 1 ? 10 : 20);
    record();
    ++frames;
  }
  EXPECT_EQ(frames, 4092u);
  EXPECT_EQ(lhu(kS + kStreamLength), 8185u);
  EXPECT_EQ(lw(kS + kStreamFrames), 4092u);
  const std::vector<uint8_t> full = get_bytes(kS, kStreamBytes);
  for (int i = 0; i < 20; ++i) {
    sb(kR + kCrSteer, uint32_t(i));
    record();
  }
  end();  // the pending entry of frame 4,092 is not written
  EXPECT_EQ(get_bytes(kS, kStreamBytes), full);
  expect_guard();
}

TEST_F(TamainControlStreamTest, LockedControlsRecordOnlyTheFlagsAndTheUnrecordedBits) {
  constexpr uint32_t kOut = 0x80132000;
  start_recording();
  set(kR, {1, 7, 0x03FF, 20, 9, 4});
  sb(kControlsLocked, 1);
  guest_call(tamain_80020bdc_orig, {kOut, kR, 1, kS});
  EXPECT_EQ(lhu(kR + kCrBits), 0x0300u);
  EXPECT_EQ(lbu(kR + kCrSteer), 0u);
  EXPECT_EQ(lbu(kR + kCrThrottle), 0u);
  EXPECT_EQ(lbu(kR + kCrBrake), 0u);
  EXPECT_EQ(get_bytes(kS + kStreamAnalogue, 4), (std::vector<uint8_t>{7, 0, 0, 0}));
  // Analogue steering of 0 and the curve's entry 0 for both pedals.
  EXPECT_EQ(lhu(kOut + kDiAnalogue), 7u);
  EXPECT_EQ(lh(kOut + kDiSteer), 0u);
  EXPECT_EQ(lhu(kOut + kDiThrottle), lhu(kPedalCurveTable));
  EXPECT_EQ(lbu(kOut + kDiGear), 0u);
}

TEST_F(TamainControlStreamTest, StreamsWithNoFramesOrTooFewBytesEndInsideTheirData) {
  // An entry that would change everything, in the words after the stream:
  // read, it would show in the record.
  const uint8_t bait[] = {0x78, 0x0F, 0xFF, 0x40, 0xFF};
  put_bytes(kGuard, bait, sizeof bait);
  const std::vector<uint8_t> guard = get_bytes(kGuard, 64);
  const Values before = {1, 2, 3, 0x45};
  auto reset_record = [&] { set(kP, {1, 1, 2, 3, 5, 4}); };

  // No frames: ended at once (it once read on while frames-left ran down).
  start_recording();
  end();
  EXPECT_EQ(lw(kS + kStreamFrames), 0u);
  start_playback();
  reset_record();
  play();
  EXPECT_TRUE(ended());
  EXPECT_EQ(played(kP), before);

  // Frames claimed that the data does not hold: every zero byte is an entry
  // of one frame, and the read stops at the data's end, not after it.
  start_recording();
  sw(kS + kStreamFrames, 100000);
  start_playback();
  reset_record();
  uint32_t plays = 0;
  while (!ended() && plays < 20000) {
    play();
    ++plays;
  }
  EXPECT_EQ(plays, kStreamDataBytes + 1);  // 8,193 entries, then the end
  EXPECT_EQ(lhu(kS + kStreamOffset), kStreamDataBytes);
  EXPECT_EQ(played(kP), (Values{0, 0, 0, 0}));

  // An entry that starts on the last data byte and needs more.
  start_playback();
  reset_record();
  sb(kS + kStreamData + kStreamDataBytes - 1, 0xF8);  // all fields and a count
  sh(kS + kStreamOffset, kStreamDataBytes - 1);
  sw(kS + kStreamRepeat, 0);
  play();
  EXPECT_TRUE(ended());
  EXPECT_EQ(played(kP), before);  // nothing of the cut entry applied
  EXPECT_EQ(get_bytes(kGuard, 64), guard);
}

TEST_F(TamainControlStreamTest, NoStreamMeansNothingIsDone) {
  const std::vector<uint8_t> low = get_bytes(0x80000000, 64);
  set(kR, {1, 1, 1, 1, 1, 1});
  guest_call(tamain_8002d38c, {0, 0});
  guest_call(tamain_8002d38c, {0, 1});
  guest_call(tamain_8002d69c, {0, kR});
  guest_call(tamain_8002d3ec, {0, kR});
  guest_call(tamain_8002d7e4, {0});
  EXPECT_EQ(get_bytes(0x80000000, 64), low);
  EXPECT_EQ(played(kR), (Values{1, 1, 1, 0x11}));
}

}  // namespace
