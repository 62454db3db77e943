// taend's movie layer on its own cells: the clip start, the step with its
// start delay, the column-by-column decode into the area not shown (slots
// filled last first, uploaded left to right), the stop with a column
// outstanding, a frame of too many columns, and the frame-done callback.
// The decoder and upload routines are stood in.
#include "game/common/movies/movie_lib.h"
#include "game/taend/movie.h"
#include "taend_movie_test.routines.h"
#include "tests/game/taend/taend_kit.h"

namespace {

// The decoder part lies inside the stream record, so one address serves both: tests pass kPart as
// the decoder and kTaendStream as the stream that owns it.
constexpr uint32_t kPart = kTaendStream + kMsDecoder;
constexpr uint32_t kOutput = 0x80180000;
// Guest address of taend_800103ac, stored in the decoder's done cell so that the end of a frame's
// last column calls it.
constexpr uint32_t kDoneAt = 0x800103ac;

class TaendMovieTest : public TaendLibTest {
 protected:
  // The fixture sets by hand the cells that the stream set-up would fill. One column is 16 x 160
  // pixels of 15 bits, two bytes each: 2560 pixels, 5120 bytes, 1280 words. The 5120 is the
  // distance between output slots used throughout the tests, so the width, height and word count
  // must change together.
  void SetUp() override {
    TaendLibTest::SetUp();
    sw(kTaendOutputBuffer, kOutput);
    sw(0x80069f00, kTaendStream);
    sw(kPart + kMdDone, kDoneAt);
    sh(kPart + kMdSliceW, 16);
    sh(kPart + kMdSliceH, 160);
    sh(kPart + kMdWords, 1280);
  }
};

// taend_80010f90 starts the frame's first column, and each later call of taend_80011064 plays the
// part of one finished column: it uploads that column and starts the next while any are left.
// Sixteen columns therefore take one start from the first routine, fifteen from the second, and
// sixteen uploads.
TEST_F(TaendMovieTest, SixteenColumnsFillTheSlotsLastFirstAndUploadLeftToRight) {
  StandIn reset(TA_SLOT(taend_8001eaf8));
  StandIn command(TA_SLOT(taend_8001ec5c));
  StandIn out(TA_SLOT(taend_8001ecd8));
  std::vector<uint32_t> xs;
  // The x position is read through the pointer during the call, since the rectangle's memory may
  // hold another column's position by the time the checks run.
  StandIn upload(TA_SLOT(taend_8001a5d4), [&xs](CPU* cpu) { xs.push_back(lhu(cpu->a0())); });
  sh(kPart + kMdSlices, 16);
  sb(kPart + kMdDepth, 0);
  sw(kTaendMovieShown, 0);
  sw(kTaendMovieFrames, 1);
  guest_call(taend_80010f90, {kPart, 640, 256, 0x80190000});
  EXPECT_EQ(lbu(kPart + kMdState), kMdDecoding);
  EXPECT_EQ(lhu(kPart + kMdLeft), 16u);
  EXPECT_EQ(reset.calls()[0][0], 1u);
  EXPECT_EQ(command.calls()[0][0], 0x80190000u);
  ASSERT_EQ(out.calls().size(), 1u);
  // The slot comes from the count of columns left: with 16 left the first column goes to slot 15,
  // at kOutput + 76800. Only this one is started until the decoder reports it finished.
  EXPECT_EQ(out.calls()[0][0], kOutput + 15 * 5120);
  EXPECT_EQ(out.calls()[0][1], 1280u);
  for (int c = 0; c < 16; ++c) guest_call(taend_80011064, {kPart, kTaendStream});
  ASSERT_EQ(out.calls().size(), 16u);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(out.calls()[i][0], kOutput + (15 - i) * 5120) << i;
  ASSERT_EQ(upload.calls().size(), 16u);
  // Slots run down while x runs up: column 0 is uploaded from slot 15 to x 640, column 15 from
  // slot 0 to x 880.
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(upload.calls()[i][1], kOutput + (15 - i) * 5120) << i;
    EXPECT_EQ(xs[i], 640 + 16 * i) << i;
  }
  // The frame done: the area decoded into is shown, its picture ready.
  EXPECT_EQ(lbu(kPart + kMdState), kMdIdle);
  EXPECT_EQ(lw(kTaendMovieShown), 1u);
  EXPECT_EQ(lbu(kTaendMovieReady), 1u);
  EXPECT_EQ(lw(kTaendMovieFrames), 2u);
  // Called directly this time, the done routine turns the shown area from 1 back to 0, so it
  // toggles between the two areas.
  guest_call(taend_800103ac);
  EXPECT_EQ(lw(kTaendMovieShown), 0u);
}

// With 5 columns left, the one in flight sits in slot 4. It is still uploaded and the count drops
// to 4, but the stopped state becomes idle where a decoding one would have gone on to slot 3.
TEST_F(TaendMovieTest, AStopWithAColumnOutstandingUploadsItAndStartsNoOther) {
  StandIn out(TA_SLOT(taend_8001ecd8));
  StandIn upload(TA_SLOT(taend_8001a5d4));
  sh(kPart + kMdLeft, 5);
  sb(kPart + kMdState, kMdStopped);
  guest_call(taend_80011064, {kPart, kTaendStream});
  EXPECT_EQ(upload.calls().size(), 1u);
  EXPECT_EQ(upload.calls()[0][1], kOutput + 4 * 5120);
  EXPECT_TRUE(out.calls().empty());
  EXPECT_EQ(lbu(kPart + kMdState), kMdIdle);
  EXPECT_EQ(lhu(kPart + kMdLeft), 4u);
}

// The refusal comes before the compressed data is handed to the decoder and leaves the state idle,
// so no column callback is owed afterwards. By the rule of the sixteen-column frame, the first
// column would have gone to slot 16, beyond slots 0 to 15.
TEST_F(TaendMovieTest, AFrameOfSeventeenColumnsIsRefused) {
  StandIn reset(TA_SLOT(taend_8001eaf8));
  StandIn command(TA_SLOT(taend_8001ec5c));
  StandIn out(TA_SLOT(taend_8001ecd8));
  sh(kPart + kMdSlices, 17);
  guest_call(taend_80010f90, {kPart, 640, 0, 0x80190000});
  EXPECT_TRUE(command.calls().empty());
  EXPECT_TRUE(out.calls().empty());
  EXPECT_EQ(lbu(kPart + kMdState), kMdIdle);
}

TEST_F(TaendMovieTest, TheStepWaitsOutTheStartDelayThenDecodesIntoTheOtherArea) {
  StandIn clip(TA_SLOT(taend_80011d0c));
  StandIn vblank(TA_SLOT(taend_80023038), 77);
  StandIn begin(TA_SLOT(taend_80012270));
  StandIn state(TA_SLOT(taend_800122b8), 0);
  StandIn decode(TA_SLOT(taend_800124c4));
  sh(kTaendMovieAreas + 0, 640);
  sh(kTaendMovieAreas + 2, 0);
  sh(kTaendMovieAreas + 4, 640);
  sh(kTaendMovieAreas + 6, 256);
  // Only the low part of the argument names the clip: 0x109 reaches the clip start as 9.
  guest_call(taend_800104e8, {0x109});
  EXPECT_EQ(clip.calls()[0][0], 9u);
  EXPECT_EQ(lw(kTaendMovieBlank), 77u);
  EXPECT_EQ(lbu(kTaendMovieStartDelay), 15u);
  // The delay is 15, so fourteen steps only count it down and the fifteenth begins the stream.
  // That step does not yet ask for the stream's state; the one after it does.
  for (int i = 0; i < 14; ++i) guest_call(taend_80010580);
  EXPECT_TRUE(begin.calls().empty());
  guest_call(taend_80010580);
  EXPECT_EQ(begin.calls().size(), 1u);
  EXPECT_EQ(lw(kTaendMovieFrames), 1u);
  EXPECT_TRUE(state.calls().empty());
  guest_call(taend_80010580);
  // State 0 means a frame is waiting and the decoder is idle, so this step decodes, into the
  // second entry of the area table, (640, 256).
  ASSERT_EQ(decode.calls().size(), 1u);
  EXPECT_EQ(decode.calls()[0][0], 640u);
  EXPECT_EQ(decode.calls()[0][1], 256u);
  EXPECT_EQ(lw(kTaendMovieNext), 0u);
  // The stream's end (state 2): nothing decoded, the last picture stays.
  state.result = 2;
  sw(kTaendMovieShown, 1);
  sb(kTaendMovieReady, 1);
  guest_call(taend_80010580);
  EXPECT_EQ(decode.calls().size(), 1u);
  EXPECT_EQ(lw(kTaendMovieShown), 1u);
  // A ready picture is held back for two calls, each returning -1; the third returns the index of
  // the shown area.
  EXPECT_EQ(movie_frame_to_show(), -1);  // the display delay of the clip's start
  EXPECT_EQ(movie_frame_to_show(), -1);
  EXPECT_EQ(movie_frame_to_show(), 1);
}

// Taking a frame and releasing it are separate calls: taend_8001306c returns the buffer at the
// read index and advances it, while taend_800130dc lowers the count of ready frames.
TEST_F(TaendMovieTest, TheRingHandsOutFramesInOrderAndTheReadStartAsksForTheClip) {
  const uint32_t s = kTaendStream;
  for (uint32_t i = 0; i < 4; ++i) sw(kTaendStreamBuffers + 4 * i, 0x80170000 + 0x8000 * i);
  sh(s + kMsSlots, 4);
  sw(s + kMsSlotArray, kTaendStreamBuffers);
  sh(s + kMsReady, 2);
  sh(s + kMsRead, 3);
  // Read index 3 gives the fourth buffer, 0x80188000, and then wraps to 0 because the ring has 4
  // slots.
  EXPECT_EQ(guest_call(taend_8001306c, {s}).v0, 0x80170000u + 0x8000 * 3);
  EXPECT_EQ(lhu(s + kMsRead), 0u);
  guest_call(taend_800130dc, {s});
  guest_call(taend_800130dc, {s});
  // One release more than the two frames that were ready: the count stays at 0 and does not wrap
  // to 0xFFFF.
  guest_call(taend_800130dc, {s});
  EXPECT_EQ(lhu(s + kMsReady), 0u);
  // An empty ring returns 0 and leaves the read index alone, so the next frame to arrive is not
  // skipped.
  EXPECT_EQ(guest_call(taend_8001306c, {s}).v0, 0u);
  EXPECT_EQ(lhu(s + kMsRead), 0u);

  // The arguments are a first sector and a length, and the stored end is inclusive: 1000 + 150 - 1
  // = 1149.
  guest_call(taend_80012214, {1000, 150});
  EXPECT_EQ(lbu(0x8006a154), 0xE8u);
  EXPECT_EQ(lbu(0x8002c384), 1u);
  EXPECT_EQ(lbu(0x8002c385), 7u);
  EXPECT_EQ(lw(0x8006a14c), 1000u);
  EXPECT_EQ(lw(0x8006a150), 1149u);
  EXPECT_EQ(lw(0x8006a148), 0xFFFFFFFEu);
}

}  // namespace
