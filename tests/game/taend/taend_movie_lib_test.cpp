// The movie stream's bodies as taend links them, on taend's cells: the
// credits stream's set-up through the preview body, the clip start through
// the clip table and the movie file's first sector, the sector callback and
// its setter, the stream state, and the decode of a waiting frame. Tables and buffers are synthetic.
#include "game/common/movie_lib.h"
#include "game/taend/movie.h"
#include "taend_movie_lib_test.routines.h"
#include "tests/game/taend_kit.h"

namespace {

constexpr uint32_t kCurrent = 0x80069f00;
constexpr uint32_t kPart = kTaendStream + kMsDecoder;
constexpr uint32_t kSectorCallbackCell = 0x8002c37c;

using TaendMovieLibTest = TaendLibTest;

TEST_F(TaendMovieLibTest, TheSetUpMakesTheCreditsStreamCurrentWithItsRingAndBuffers) {
  for (uint32_t i = 0; i < 76; i += 4) sw(kTaendStream + i, 0xFFFFFFFF);
  sb(kTaendMovieActive, 1);
  sw(kTaendDecodeBuffer, 0x80100000);
  sw(kTaendOutputBuffer, 0x80140000);
  guest_call(taend_800103f8);
  EXPECT_EQ(lbu(kTaendMovieActive), 0u);
  EXPECT_EQ(lw(kCurrent), kTaendStream);
  // The first 28 bytes cleared, the ring set after them.
  EXPECT_EQ(lw(kTaendStream + kMsFlags), 0u);
  EXPECT_EQ(lh(kTaendStream + kMsRead), 0);
  EXPECT_EQ(lh(kTaendStream + kMsReady), 0);
  EXPECT_EQ(lh(kTaendStream + kMsSlots), 4);
  EXPECT_EQ(lw(kTaendStream + kMsSlotArray), kTaendStreamBuffers);
  EXPECT_EQ(lw(kTaendStream + kMsWriteAt), 0u);
  EXPECT_EQ(lw(kTaendStream + kMsChunks), 0u);
  // The decoder part: idle, 15-bit, the frame-done routine at +52.
  EXPECT_EQ(lbu(kPart + kMdState), kMdIdle);
  EXPECT_EQ(lbu(kPart + kMdDepth), 0u);
  EXPECT_EQ(lw(kTaendStream + 52), 0x800103acu);
  EXPECT_EQ(lw(kTaendStream + 44), 0x80140000u);
  EXPECT_EQ(lw(kTaendStream + 48), 0x80141400u);  // + 0x1400
  EXPECT_EQ(lw(kTaendStream + 56), 0x80100000u);
  EXPECT_EQ(lw(kTaendStream + 60), 0x80120000u);  // + 0x20000
  EXPECT_EQ(lw(kTaendStream + kMsPrepared), 0xFFFFFFFFu);  // past the cleared part
}

TEST_F(TaendMovieLibTest, AClipStartsAtTheMovieFilesSectorPlusItsTableEntry) {
  constexpr uint32_t kTable = 0x80150000;
  sw(0x8006ad40, kTable);
  sw(0x8002681c, 20000);
  sw(kTable + 8 * 9, 500);
  sw(kTable + 8 * 9 + 4, 150);
  guest_call(taend_80011d0c, {9});
  EXPECT_EQ(lbu(0x8006a154), 0xE8u);
  EXPECT_EQ(lw(0x8006a14c), 20500u);  // 20000 + 500
  EXPECT_EQ(lw(0x8006a150), 20649u);  // 20500 + 150 - 1
  EXPECT_EQ(lw(0x8006a148), 0xFFFFFFFEu);
}

TEST_F(TaendMovieLibTest, TheSectorCallbackDefersWhileDecodingAndChecksOtherwise) {
  sw(kSectorCallbackCell, 0x80012345);
  EXPECT_EQ(guest_call(taend_80013dd4, {0x80012114}).v0, 0x80012345u);
  EXPECT_EQ(lw(kSectorCallbackCell), 0x80012114u);

  sw(kCurrent, kTaendStream);
  StandIn check(TA_SLOT(taend_80012ec0), 0);
  sw(kTaendStream + kMsFlags, kMsEnd);
  sb(kPart + kMdState, kMdDecoding);
  EXPECT_EQ(guest_call(taend_80012114).v0, 1u);  // the end bit, the sector left for later
  EXPECT_EQ(lw(kTaendStream + kMsFlags), kMsEnd | kMsPending);
  EXPECT_TRUE(check.calls().empty());
  sb(kPart + kMdState, kMdIdle);
  guest_call(taend_80012114);
  ASSERT_EQ(check.calls().size(), 1u);
  EXPECT_EQ(check.calls()[0][0], kTaendStream);
}

TEST_F(TaendMovieLibTest, TheStateFollowsTaendsCdStatusTheRingAndTheDecoder) {
  sw(kCurrent, kTaendStream);
  StandIn status(TA_SLOT(taend_80012504), 0);
  EXPECT_EQ(guest_call(taend_800122b8).v0, 3u);  // the CD layer idle
  status.result = 1;
  sh(kTaendStream + kMsReady, 1);
  sb(kPart + kMdState, kMdIdle);
  EXPECT_EQ(guest_call(taend_800122b8).v0, 0u);
  sb(kPart + kMdState, kMdDecoding);
  EXPECT_EQ(guest_call(taend_800122b8).v0, 1u);
  sh(kTaendStream + kMsReady, 0);
  sw(kTaendStream + kMsFlags, kMsEnd);
  EXPECT_EQ(guest_call(taend_800122b8).v0, 2u);
}

TEST_F(TaendMovieLibTest, AWaitingFrameIsPreparedForItsAreaThenOutputUnlessReleased) {
  sw(kCurrent, kTaendStream);
  StandIn prepare(TA_SLOT(taend_800123e4), 0x80160000);
  StandIn output(TA_SLOT(taend_80012388));
  guest_call(taend_800124c4, {640, 256});
  ASSERT_EQ(prepare.calls().size(), 1u);
  EXPECT_EQ(prepare.calls()[0][0], kTaendStream);
  EXPECT_EQ(prepare.calls()[0][1], 640u);
  EXPECT_EQ(prepare.calls()[0][2], 256u);
  ASSERT_EQ(output.calls().size(), 1u);
  EXPECT_EQ(output.calls()[0][0], kTaendStream);
  EXPECT_EQ(output.calls()[0][1], 0x80160000u);
  prepare.result = 0;  // released undecoded: the decoder is not started
  guest_call(taend_800124c4, {640, 0});
  EXPECT_EQ(output.calls().size(), 1u);
}

}  // namespace
