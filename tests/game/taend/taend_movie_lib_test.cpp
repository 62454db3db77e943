// The movie stream's bodies as taend links them, on taend's cells: the
// credits stream's set-up through the preview body, the clip start through
// the clip table and the movie file's first sector, the sector callback and
// its setter, the stream state, and the decode of a waiting frame. Tables and buffers are synthetic.
#include "game/common/movies/movie_lib.h"
#include "game/taend/movie.h"
#include "taend_movie_lib_test.routines.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/game/taend/taend_kit.h"

#include <vector>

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

// taend's coefficient code table has no known place: the run-level builder
// finds it in taend's initialised data by the shape of a prefix code. The
// table and the picture are synthetic (tests/game/common/movies/movie_kit.h).
constexpr uint32_t kPic = 0x80150000, kOut = 0x80160000;
constexpr uint32_t kTableAt = 0x80036000, kTableMoved = 0x80038004;

class TaendCodeTableTest : public TaendMovieLibTest {
 protected:
  // One 16 x 16 picture of six blocks, block 0 holding coefficients of the
  // table's rows and of the short codes.
  void SetUp() override {
    TaendMovieLibTest::SetUp();
    std::vector<CodedBlock> blocks(6, CodedBlock{0x1020, {}});
    // Run and level: (1, +1) (8, -4) (0, +1) (3, +2) (6, -1) (0, -1) (4, +6) (2, -5).
    blocks[0].coefficients = {0x0401, 0x23FC, 0x0001, 0x0C02, 0x1BFF, 0x03FF, 0x1006, 0x0BFB};
    pic_ = encode_picture(16, 16, 0x3000, blocks, &want_, true);
    put_bytes(kPic, pic_.data(), pic_.size());
  }
  std::vector<uint16_t> built() {
    guest_call(taend_80013e18, {kPic, kOut});
    std::vector<uint16_t> h(want_.size());
    for (size_t i = 0; i < h.size(); ++i) h[i] = uint16_t(lhu(kOut + 2 * uint32_t(i)));
    return h;
  }
  std::vector<uint8_t> pic_;
  std::vector<uint16_t> want_;
};

TEST_F(TaendCodeTableTest, TheBuilderDecodesThroughTheOneTableOfTheCodesShapeInTaendsData) {
  plant_code_table(kTableAt);
  EXPECT_EQ(built(), want_);
  // Another start with the table elsewhere: found again there.
  for (uint32_t i = 0; i < 9 * 256; i += 4) sw(kTableAt + i, 0);
  plant_code_table(kTableMoved);
  EXPECT_EQ(built(), want_);
}

TEST_F(TaendCodeTableTest, NoTableOrTwoEndTheProgramNamingTheTable) {
  EXPECT_EXIT(built(), ::testing::ExitedWithCode(1), "0 coefficient code tables in 80023938-80042bd0");
  plant_code_table(kTableAt);
  plant_code_table(kTableMoved);
  EXPECT_EXIT(built(), ::testing::ExitedWithCode(1), "2 coefficient code tables");
  // One entry of a three-bit code that differs from its continuations: that
  // is no prefix code, so the moved copy no longer counts.
  sw(kTableMoved + 3 * 256 + 4 * 9, lw(kTableMoved + 3 * 256 + 4 * 9) ^ 1);
  EXPECT_EQ(built(), want_);
  sw(kTableAt + 7 * 256 + 4 * 62, (7 + 8) << 26 | 0x1C01);  // a code longer than its row can hold
  EXPECT_EXIT(built(), ::testing::ExitedWithCode(1), "0 coefficient code tables");
}

}  // namespace
