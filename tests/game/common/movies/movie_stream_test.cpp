// The movie stream on synthetic sectors: the sector check and the ring, the
// stream state, the frame step and preparation, the decoder's sizing and its
// slices, the callbacks, and the frames too big for the caller's buffers.
#include "game/common/movies/movie_lib.h"
#include "movie_stream_test.routines.h"
#include "tests/game/common/movies/movie_kit.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// The stream's fields, its ring of slots and the slot pointer array lie in separate stretches of
// guest RAM, so a chunk written into a slot cannot overwrite the fields that the tests compare.
constexpr uint32_t kS = 0x80140000;       // the MovieStream
constexpr uint32_t kD = kS + kMsDecoder;  // its MovieDecoder
constexpr uint32_t kArray = 0x80141000;   // slot pointer array
constexpr uint32_t kSlots = 0x80150000;
// This cell holds the address of the current stream. Routines that are called without a stream
// argument, such as the state query and the two callbacks, find the stream through it, so SetUp
// must point it at kS.
constexpr uint32_t kCurrent = 0x80079fc0;

class MovieStreamTest : public MovieTest {
 protected:
  void SetUp() override {
    MovieTest::SetUp();
    for (uint32_t i = 0; i < 76; i += 4) sw(kS + i, 0);
    sw(kCurrent, kS);
    sb(kD + kMdState, kMdIdle);
    // By default there are four slots of two chunks each. Tests that need longer frames or a ring
    // that fills sooner call ring() again before they feed a sector.
    ring(4, 2 * kChunkBytes);
    read_.emplace(TA_SLOT(taos_800432d0), 1, [this](CPU* cpu) {
      uint32_t dst = cpu->a0(), n = cpu->a1();
      reads.push_back(n);
      for (uint32_t i = 0; i < n && cursor < sector.size(); ++i) sw(dst + 4 * i, sector[cursor++]);
    });
  }
  void TearDown() override {
    read_.reset();
    MovieTest::TearDown();
  }
  // Slot i starts at kSlots + room * i. Only the slot count, the array pointer and the write
  // address are set. The ready count and the read and write indexes keep their values, so call
  // this before any frame is fed.
  void ring(uint32_t count, uint32_t room) {
    for (uint32_t i = 0; i < count; ++i) sw(kArray + 4 * i, kSlots + room * i);
    sh(kS + kMsSlots, count);
    sw(kS + kMsSlotArray, kArray);
    sw(kS + kMsWriteAt, kSlots);
  }
  // A movie sector as the drive delivers it after the 4-byte header: the
  // subheader, the MovieSectorHeader, the chunk (words marked f, c, i).
  void put_sector(uint32_t c, uint32_t n, uint32_t f, uint32_t e, uint16_t mark = kSecMarkA) {
    // The header comes to ten words: two of subheader, one of markers, one with chunk number and
    // chunk count, the frame, a zero, the end number and three more zeros. That is why a refused
    // sector shows a single read of 10.
    sector.assign({0x00640101, 0x00640101});
    sector.push_back(mark | uint32_t(kSecMarkB) << 16);
    sector.push_back(c | n << 16);
    sector.push_back(f);
    sector.push_back(0);
    sector.push_back(e);
    for (int i = 0; i < 3; ++i) sector.push_back(0);
    // Each word names its own place, so a chunk copied to the wrong address shows up. The index
    // stops at 503 and fits the low 12 bits; frame 7, chunk 0, word 503 gives 0x007001F7.
    for (uint32_t i = 0; i < kChunkBytes / 4; ++i) sector.push_back(f << 20 | c << 12 | i);
    cursor = 0;
    // Clearing the log here means that an expectation on `reads` speaks of the latest sector
    // alone.
    reads.clear();
  }
  // Returns the sector routine's answer, which is 1 once the end bit is set. The default end
  // number of 1000 lies far above the frames used here, so a test that does not ask for the end
  // won't meet it.
  uint32_t feed(uint32_t c, uint32_t n, uint32_t f, uint32_t e = 1000) {
    put_sector(c, n, f, e);
    return guest_call(taos_8002f590, {kS}).v0;
  }
  static uint32_t chunk_word(uint32_t f, uint32_t c, uint32_t i) { return f << 20 | c << 12 | i; }
  int32_t ready() const { return int32_t(lh(kS + kMsReady)); }
  uint32_t flags() const { return lw(kS + kMsFlags); }

  std::vector<uint32_t> sector;
  size_t cursor = 0;
  std::vector<uint32_t> reads;
  std::optional<StandIn> read_;
};

TEST_F(MovieStreamTest, ASectorWithoutTheMarkersChangesNoField) {
  // A set flag makes the comparison stronger: a routine that cleared the flags before it looked at
  // the markers would fail here. The second marker is left right, so the first one alone decides.
  sw(kS + kMsFlags, 1);
  for (uint16_t mark : {uint16_t(0x0161), uint16_t(0x0000)}) {
    std::vector<uint8_t> before = get_bytes(kS, 76);
    put_sector(0, 1, 3, 10, mark);
    EXPECT_EQ(guest_call(taos_8002f590, {kS}).v0, 0u);
    EXPECT_EQ(get_bytes(kS, 76), before);
    EXPECT_EQ(reads, std::vector<uint32_t>{10});  // the chunk stays unread
  }
}

// With a count of 1, chunk 0 is also the last chunk, so one sector raises the ready count, moves
// the write index to 1 and sets the write address to the next slot, 4,032 bytes on. The two reads
// are the header and the 504 words of the chunk.
TEST_F(MovieStreamTest, AOneChunkFrameIsCompleteWithItsChunkZero) {
  EXPECT_EQ(feed(0, 1, 7), 0u);
  EXPECT_EQ(reads, (std::vector<uint32_t>{10, 504}));
  EXPECT_EQ(ready(), 1);
  EXPECT_EQ(lh(kS + kMsWrite), 1u);
  EXPECT_EQ(lw(kS + kMsWriteAt), kSlots + 2 * kChunkBytes);  // slot 1
  EXPECT_EQ(lw(kS + kMsFrame), 7u);
  EXPECT_EQ(lw(kSlots), chunk_word(7, 0, 0));
  EXPECT_EQ(lw(kSlots + kChunkBytes - 4), chunk_word(7, 0, 503));
}

TEST_F(MovieStreamTest, AGapDropsTheFrameAndTheNextChunkZeroRefillsItsSlot) {
  // Four chunks per slot are needed here: with the default two, chunk 3 would be refused for
  // passing the slot's end and not for the gap.
  ring(4, 4 * kChunkBytes);
  feed(0, 4, 1);
  feed(1, 4, 1);
  EXPECT_EQ(lw(kSlots + kChunkBytes), chunk_word(1, 1, 0));
  feed(3, 4, 1);
  EXPECT_EQ(reads, std::vector<uint32_t>{10});
  EXPECT_EQ(flags() & kMsSkip, kMsSkip);
  EXPECT_EQ(ready(), 0);
  // Chunk 2 is the one the stream was waiting for before the gap, so its number alone would be
  // accepted. It is the skip bit that keeps it out until a chunk 0 arrives.
  feed(2, 4, 1);  // the rest of the dropped frame stays out
  EXPECT_EQ(reads, std::vector<uint32_t>{10});
  EXPECT_EQ(feed(0, 1, 2), 0u);
  EXPECT_EQ(flags() & kMsSkip, 0u);
  EXPECT_EQ(ready(), 1);
  EXPECT_EQ(lw(kSlots), chunk_word(2, 0, 0));  // slot 0 again
  EXPECT_EQ(lh(kS + kMsWrite), 1u);
}

TEST_F(MovieStreamTest, AFullRingDropsAWholeFrameEvenAfterARelease) {
  // With two slots, frames 1 and 2 fill the ring and the write index wraps to slot 0. That is the
  // slot released below, so frame 4 must land there.
  ring(2, 2 * kChunkBytes);
  feed(0, 1, 1);
  feed(0, 1, 2);
  ASSERT_EQ(ready(), 2);
  feed(0, 2, 3);  // no room
  EXPECT_EQ(reads, std::vector<uint32_t>{10});
  EXPECT_EQ(flags() & kMsSkip, kMsSkip);
  EXPECT_EQ(guest_call(taos_8002f73c, {kS}).v0, kSlots);
  guest_call(taos_8002f7ac, {kS});
  ASSERT_EQ(ready(), 1);
  // There is room again, but frame 3 has lost its chunk 0. Taking chunk 1 now would leave a slot
  // with a missing start, which is why the drop has to outlast the release.
  feed(1, 2, 3);  // the skip bit keeps the rest of frame 3 out
  EXPECT_EQ(reads, std::vector<uint32_t>{10});
  EXPECT_EQ(ready(), 1);
  feed(0, 1, 4);  // a new frame takes the freed slot
  EXPECT_EQ(ready(), 2);
  EXPECT_EQ(lw(kSlots), chunk_word(4, 0, 0));
}

TEST_F(MovieStreamTest, AFrameAtOrPastTheEndNumberSetsTheEndBit) {
  const struct {
    uint32_t f, e, chunk, count;
    bool ends;
  } cases[] = {
      {9, 10, 0, 1, false},          {10, 10, 0, 1, true},
      {11, 10 | 0xC0000000, 0, 1, true},  // bits 30 and 31 are not the number
      {5, 0x40000006, 0, 1, false},  {10, 10, 0, 2, false},  // not its last chunk
      {12, 10, 2, 3, true},          // dropped: at once
  };
  for (const auto& c : cases) {
    sw(kS + kMsFlags, 0);
    // The ready count goes back to 0 on each pass so that the ring does not fill and drop a frame
    // for want of room, which would set the end bit early.
    sh(kS + kMsReady, 0);
    put_sector(c.chunk, c.count, c.f, c.e);
    EXPECT_EQ(guest_call(taos_8002f590, {kS}).v0, c.ends ? 1u : 0u) << c.f << " " << c.e;
    EXPECT_EQ((flags() & kMsEnd) != 0, c.ends) << c.f;
  }
}

TEST_F(MovieStreamTest, AChunkPastItsCountOrItsSlotsEndIsDroppedLikeAGap) {
  // Frame of two chunks complete; a third chunk of it would go into the next slot.
  feed(0, 2, 1);
  // The frame is complete after this chunk and the write address already points at slot 1, so a
  // further chunk of the same frame would spoil the start of the next slot.
  feed(1, 2, 1);
  ASSERT_EQ(ready(), 1);
  feed(2, 2, 1);
  EXPECT_EQ(reads, std::vector<uint32_t>{10});
  EXPECT_EQ(flags() & kMsSkip, kMsSkip);
  EXPECT_EQ(lw(kSlots + 2 * kChunkBytes), 0u);  // slot 1 untouched
  // A frame of no chunks.
  feed(0, 0, 2);
  EXPECT_EQ(reads, std::vector<uint32_t>{10});
  EXPECT_EQ(ready(), 1);
  // Slots of two chunks: the third chunk of a three-chunk frame passes the slot's end.
  feed(0, 3, 3);
  feed(1, 3, 3);
  // Chunks 0 and 1 went into slot 1. The third would start at kSlots + 4 * kChunkBytes, the first
  // word of slot 2, so it is refused and the ready count stays at 1.
  feed(2, 3, 3);
  EXPECT_EQ(reads, std::vector<uint32_t>{10});
  EXPECT_EQ(ready(), 1);
  EXPECT_EQ(lw(kSlots + 4 * kChunkBytes), 0u);  // slot 2 untouched
  // The next frame refills the slot.
  feed(0, 2, 4);
  feed(1, 2, 4);
  EXPECT_EQ(ready(), 2);
  EXPECT_EQ(lw(kSlots + 3 * kChunkBytes), chunk_word(4, 1, 0));
}

TEST_F(MovieStreamTest, RingGetTakesSlotsInTurnAndReleaseCountsDown) {
  feed(0, 1, 1);
  feed(0, 1, 2);
  EXPECT_EQ(guest_call(taos_8002f73c, {kS}).v0, kSlots);
  EXPECT_EQ(guest_call(taos_8002f73c, {kS}).v0, kSlots + 2 * kChunkBytes);
  EXPECT_EQ(ready(), 2);  // the get does not release
  guest_call(taos_8002f7ac, {kS});
  guest_call(taos_8002f7ac, {kS});
  // The third release comes with the count already at 0 and must leave it there. A count of -1
  // would make the next finished frame look like none.
  guest_call(taos_8002f7ac, {kS});
  EXPECT_EQ(ready(), 0);
  EXPECT_EQ(guest_call(taos_8002f73c, {kS}).v0, 0u);
  // The get on an empty ring answers 0 and leaves the read index at 2, so the reader stays in step
  // with the writer.
  EXPECT_EQ(lh(kS + kMsRead), 2u);
}

TEST_F(MovieStreamTest, TheStateFollowsTheEngineTheRingAndTheDecoder) {
  StandIn engine(TA_SLOT(taos_8002fafc));
  const struct {
    uint32_t engine;
    int16_t ready;
    uint8_t decoder;
    uint32_t flags, state;
  } cases[] = {
      {0, 2, kMdIdle, 0, 3},    {0, 0, kMdIdle, kMsEnd, 3}, {1, 1, kMdDecoding, 0, 1},
      {1, 1, kMdIdle, 0, 0},    {2, 3, kMdStopped, kMsEnd, 0}, {1, 0, kMdIdle, kMsEnd, 2},
      {1, 0, kMdIdle, 0, 1},    {3, 0, kMdDecoding, 0, 1},
  };
  for (const auto& c : cases) {
    engine.result = c.engine;
    sh(kS + kMsReady, uint16_t(c.ready));
    sb(kD + kMdState, c.decoder);
    sw(kS + kMsFlags, c.flags);
    EXPECT_EQ(guest_call(taos_8002a910).v0, c.state) << c.engine << " " << c.ready;
    EXPECT_EQ(engine.calls().back()[0], 0u);
  }
}

TEST_F(MovieStreamTest, SizingRoundsTheHeightAndCountsSlices) {
  const struct {
    int32_t w, h;
    uint8_t depth;
    uint16_t slices, h16, unit, words;
  } cases[] = {
      {200, 184, 1, 13, 192, 24, 2304}, {200, 184, 0, 13, 192, 16, 1536},
      {320, 240, 1, 20, 240, 24, 2880}, {16, 1, 1, 1, 16, 24, 192},
      {0, 0, 1, 0, 0, 24, 0},
  };
  for (const auto& c : cases) {
    sb(kD + kMdDepth, c.depth);
    guest_call(taos_8002f820, {kD, uint32_t(c.w), uint32_t(c.h)});
    EXPECT_EQ(lhu(kD + kMdSlices), c.slices) << c.w;
    EXPECT_EQ(lhu(kD + kMdSliceH), c.h16) << c.h;
    EXPECT_EQ(lhu(kD + kMdSliceW), c.unit);
    EXPECT_EQ(lhu(kD + kMdWords), c.words);
  }
}

// The frame step, with the decoder's routines and the builder recorded.
class MovieStepTest : public MovieStreamTest {
 protected:
  static constexpr uint32_t kCmdA = 0x8008d02c, kCmdB = 0x8009902c;
  static constexpr uint32_t kBuf0 = 0x80170000, kBuf1 = 0x80173000;
  void SetUp() override {
    MovieStreamTest::SetUp();
    // The two command buffers change places each time a frame is built. Starting with A as next
    // and B as last, the first build goes to A and the second to B.
    sw(kS + kMsNextCmd, kCmdA);
    sw(kS + kMsLastCmd, kCmdB);
    sw(kD + kMdBuffer0, kBuf0);
    sw(kD + kMdBuffer1, kBuf1);
    sb(kD + kMdDepth, 1);
  }
  // A complete one-chunk frame of w x h pixels, run-level length `length`.
  void frame(uint32_t f, uint16_t w, uint16_t h, uint16_t length = 100) {
    feed(0, 1, f);
    // Feeding the frame has already moved the write index on, so the slot just filled is one
    // behind it: index 1 gives slot 0, and index 0 wraps to slot 3. The 3 and the 4 hold for a
    // ring of four slots only.
    uint32_t slot = lw(kArray + 4 * ((lh(kS + kMsWrite) + 3) % 4));
    // The picture header lies in the first chunk, so it has to be written after feed(), which
    // fills those words with marks.
    sh(slot + kPicLength, length);
    sh(slot + kPicWidth, w);
    sh(slot + kPicHeight, h);
  }
};

TEST_F(MovieStepTest, TheFirstStepOnlyPreparesAndEachNextStepDecodesThePreparedFrame) {
  StandIn build(TA_SLOT(taos_8002afc0));
  StandIn reset(TA_SLOT(taos_800425b8));
  StandIn command(TA_SLOT(taos_8004271c));
  StandIn output(TA_SLOT(taos_80042798));
  frame(1, 200, 184);
  frame(2, 64, 48);
  // Nothing is prepared yet, so this step has no frame to decode. It builds frame 1 into a command
  // buffer and frees its slot, since the built commands no longer need it.
  guest_call(taos_8002aabc, {10, 30});
  EXPECT_TRUE(command.calls().empty());
  ASSERT_EQ(build.calls().size(), 1u);
  EXPECT_EQ(build.calls()[0][0], kSlots);
  EXPECT_EQ(build.calls()[0][1], kCmdA);
  EXPECT_EQ(lw(kS + kMsPrepared), kCmdA);
  EXPECT_EQ(lw(kS + kMsNextCmd), kCmdB);
  EXPECT_EQ(lw(kS + kMsLastCmd), kCmdA);
  EXPECT_EQ(ready(), 1);  // released once built
  EXPECT_EQ(lh(kS + kMsWidth), 200u);

  // The position given now is not the one used: X below comes out as 15, from the 10 given with
  // the step that prepared this frame. The size must likewise still be that of frame 1, 13 slices
  // of 2,304 words, although frame 2 is prepared in the same step.
  guest_call(taos_8002aabc, {100, 30});
  ASSERT_EQ(command.calls().size(), 1u);
  EXPECT_EQ(command.calls()[0][0], kCmdA);
  EXPECT_EQ(command.calls()[0][1], 1u);       // 24-bit
  EXPECT_EQ(reset.calls().back()[0], 1u);
  EXPECT_EQ(output.calls()[0][0], kBuf1);     // 13 slices: the first into buffer 1
  EXPECT_EQ(output.calls()[0][1], 2304u);
  EXPECT_EQ(lhu(kD + kMdX), 15u);             // 10 pixels x 3 / 2
  EXPECT_EQ(lhu(kD + kMdY), 30u);
  EXPECT_EQ(lhu(kD + kMdLeft), 13u);
  EXPECT_EQ(lbu(kD + kMdState), kMdDecoding);
  EXPECT_EQ(build.calls()[1][0], kSlots + 2 * kChunkBytes);
  EXPECT_EQ(build.calls()[1][1], kCmdB);
  EXPECT_EQ(lw(kS + kMsPrepared), kCmdB);
  EXPECT_EQ(ready(), 0);
}

TEST_F(MovieStepTest, AFrameTooBigForTheCallersBuffersIsReleasedUndecoded) {
  StandIn build(TA_SLOT(taos_8002afc0));
  // Slice buffers 0x3000 bytes apart hold 3,072 words: 256 lines of 24-bit
  // colour. Command buffers 49,152 bytes apart: a stream of up to 12,287 words.
  const struct {
    uint16_t h, length;
    bool kept;
  } cases[] = {
      {256, 100, true}, {241, 100, true}, {257, 100, false},
      {240, 12287, true}, {240, 12288, false},
  };
  for (const auto& c : cases) {
    frame(1, 64, c.h, c.length);
    size_t built = build.calls().size();
    uint32_t v = guest_call(taos_8002aa3c, {kS, 0, 0}).v0;
    EXPECT_EQ(build.calls().size() - built, c.kept ? 1u : 0u) << c.h << " " << c.length;
    EXPECT_EQ(lw(kS + kMsPrepared) != 0, c.kept);
    EXPECT_EQ(v != 0, c.kept);
    // A refused frame must give its slot back too. Otherwise the ring would fill with frames that
    // are not decoded and the stream would stall.
    EXPECT_EQ(ready(), 0);  // released either way
  }
}

// Slices through the decoder's output callback, with the uploads recorded.
TEST_F(MovieStepTest, SlicesAlternateBuffersMoveRightAndEndInTheFrameDoneRoutine) {
  StandIn output(TA_SLOT(taos_80042798));
  StandIn sync(TA_SLOT(taos_80046644));
  StandIn check(TA_SLOT(taos_8002f590));
  std::vector<std::pair<uint16_t, uint32_t>> uploads;
  // a0 points to the rectangle, whose first halfword is x, and a1 to the pixels in RAM. Only these
  // two are kept, as they show the step to the right and the change of buffer.
  StandIn upload(TA_SLOT(taos_800468f0), [&](CPU* cpu) { uploads.push_back({uint16_t(lh(cpu->a0())), cpu->a1()}); });
  StandIn done(0x80003100, 1);
  sw(kD + kMdDone, 0x80003100);
  sb(kD + kMdState, kMdDecoding);
  // Three slices are left, an odd number, so the one just finished lies in buffer 1. The count's
  // parity picks the buffer, and x grows by the slice width: 15, 39, 63.
  sh(kD + kMdLeft, 3);
  sh(kD + kMdX, 15);
  sh(kD + kMdSliceW, 24);
  sh(kD + kMdWords, 2304);
  for (int i = 0; i < 3; ++i) {
    if (i == 1) sw(kS + kMsFlags, kMsPending);  // a sector arrived while decoding
    guest_call(taos_8002a7b8);
  }
  ASSERT_EQ(uploads.size(), 3u);
  EXPECT_EQ(uploads[0], (std::pair<uint16_t, uint32_t>{15, kBuf1}));
  EXPECT_EQ(uploads[1], (std::pair<uint16_t, uint32_t>{39, kBuf0}));
  EXPECT_EQ(uploads[2], (std::pair<uint16_t, uint32_t>{63, kBuf1}));
  ASSERT_EQ(output.calls().size(), 2u);       // the slices after the first
  EXPECT_EQ(output.calls()[0][0], kBuf0);
  EXPECT_EQ(output.calls()[1][0], kBuf1);
  EXPECT_EQ(output.calls()[1][1], 2304u);
  EXPECT_TRUE(sync.calls().empty());          // 24-bit: no drawing wait
  ASSERT_EQ(check.calls().size(), 1u);        // read at the slice end
  EXPECT_EQ(check.calls()[0][0], kS);
  EXPECT_EQ(flags() & kMsPending, 0u);
  EXPECT_EQ(done.calls().size(), 1u);
  EXPECT_EQ(lbu(kD + kMdState), kMdIdle);

  // A decoder stopped during a frame asks for no further slice.
  sb(kD + kMdState, kMdStopped);
  sh(kD + kMdLeft, 3);
  guest_call(taos_8002a7b8);
  EXPECT_EQ(output.calls().size(), 2u);
  EXPECT_EQ(lbu(kD + kMdState), kMdIdle);
  EXPECT_EQ(done.calls().size(), 1u);
}

TEST_F(MovieStreamTest, TheSectorCallbackDefersASectorWhileTheDecoderWorks) {
  sb(kD + kMdState, kMdDecoding);
  sw(kS + kMsFlags, kMsEnd);
  // The sector stays unread through the first call, so the same one serves the second call, once
  // the decoder is idle.
  put_sector(0, 1, 1, 1000);
  EXPECT_EQ(guest_call(taos_8002a76c).v0, 1u);  // the end bit as it was
  EXPECT_TRUE(reads.empty());
  EXPECT_EQ(flags(), kMsEnd | kMsPending);
  sb(kD + kMdState, kMdIdle);
  sw(kS + kMsFlags, 0);
  EXPECT_EQ(guest_call(taos_8002a76c).v0, 0u);
  EXPECT_EQ(ready(), 1);
}

TEST_F(MovieStreamTest, SetUpReceiveStartAndEnd) {
  // The pattern covers the whole stream, so the checks below can tell the fields that the set-up
  // clears from those it leaves to the later calls.
  for (uint32_t i = 0; i < 76; i += 4) sw(0x80142000 + i, 0xAAAAAAAA);
  guest_call(taos_8002a7e0, {0x80142000, 1});
  EXPECT_EQ(lw(kCurrent), 0x80142000u);
  for (uint32_t i = 0; i < 28; i += 4) EXPECT_EQ(lw(0x80142000 + i), 0u) << i;
  EXPECT_EQ(lbu(0x80142000 + 36), kMdIdle);
  EXPECT_EQ(lbu(0x80142000 + 37), 1u);
  EXPECT_EQ(lw(0x80142000 + 56), 0xAAAAAAAAu);  // the rest is the caller's
  guest_call(taos_8002a824, {76, kArray});
  guest_call(taos_8002a83c, {0x8008d02cu, 0x8009902cu});
  guest_call(taos_8002a854, {0x80170000, 0x80173000});
  EXPECT_EQ(lh(0x80142000 + kMsSlots), 76u);
  EXPECT_EQ(lw(0x80142000 + kMsSlotArray), kArray);
  EXPECT_EQ(lw(0x80142000 + kMsNextCmd), 0x8008d02cu);
  EXPECT_EQ(lw(0x80142000 + kMsLastCmd), 0x8009902cu);
  EXPECT_EQ(lw(0x80142000 + kMsDecoder + kMdBuffer1), 0x80173000u);

  StandIn play(TA_SLOT(taos_80030e30));
  StandIn set_dma(TA_SLOT(taos_80049df8));
  // All four low flags are set to show that the start keeps bit 0 alone and drops the end, skip
  // and pending state of an earlier run. The prepared command pointer is cleared for the same
  // reason: the first step must not decode an old frame.
  sw(0x80142000 + kMsFlags, 0xF);
  sw(0x80142000 + kMsPrepared, 0x1234);
  guest_call(taos_8002a8c8);
  EXPECT_EQ(lw(0x800672a4), 0x8002a76cu);
  EXPECT_EQ(set_dma.calls()[0][1], 0x8002a7b8u);
  EXPECT_EQ(play.calls().size(), 1u);
  EXPECT_EQ(lw(0x80142000 + kMsFlags), 1u);
  // The write address is read afresh from the first entry of the slot array, which SetUp filled
  // for the default ring.
  EXPECT_EQ(lw(0x80142000 + kMsWriteAt), kSlots);
  EXPECT_EQ(lw(0x80142000 + kMsPrepared), 0u);

  StandIn reset(TA_SLOT(taos_800425b8));
  StandIn stop(TA_SLOT(taos_8002fb90));
  guest_call(taos_8002a988);
  EXPECT_EQ(reset.calls()[0][0], 1u);
  EXPECT_EQ(lbu(0x80142000 + 36), kMdStopped);
  EXPECT_EQ(stop.calls().size(), 1u);
}

TEST_F(MovieStreamTest, AClipStartsItsSectorRangeAtTheStreamMode) {
  StandIn mode(TA_SLOT(taos_8002fa4c)), filter(TA_SLOT(taos_8002fa60)), loop(TA_SLOT(taos_8002fa78)),
      range(TA_SLOT(taos_8002fa88));
  sw(0x801b17b0, 0x80180000);       // clip table
  // An entry takes 8 bytes, the first sector and then the length. The first sector is relative to
  // the base at 0x8004f768, so the range starts at 5,000 + 1,200 = 6,200 and, as its end is
  // inclusive, stops at 6,200 + 300 - 1 = 6,499.
  sw(0x80180000 + 8 * 10, 1200);    // clip 10: 1,200 sectors in, 300 long
  sw(0x80180000 + 8 * 10 + 4, 300);
  sw(0x8004f768, 5000);
  guest_call(taos_80029d44, {10});
  EXPECT_EQ(mode.calls()[0][0], 128u);
  EXPECT_EQ(filter.calls()[0][0], 1u);
  EXPECT_EQ(filter.calls()[0][1], 7u);
  EXPECT_EQ(loop.calls()[0][0], 0u);
  EXPECT_EQ(range.calls()[0][0], 6200u);
  EXPECT_EQ(range.calls()[0][1], 6499u);
  EXPECT_EQ(range.calls()[0][2], 0xFFFFFFFEu);
  guest_call(taos_8002a86c, {777, 1});  // one sector: first = last
  EXPECT_EQ(range.calls()[1][0], 777u);
  EXPECT_EQ(range.calls()[1][1], 777u);
}

}  // namespace
