// taos's showroom car data: the maker loader over a synthetic car archive
// directory (the CD open, sector, read start and idle test stand in), the
// car display stages on a synthetic stage table (a plausible order: start,
// two waits, texture, upload, model), the pictures and the tile values.
#include "showroom_data_test.routines.h"
#include "game/taos/arcade_choices.h"
#include "game/taos/showroom.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kDir = 0x8009682c;
constexpr uint32_t kBase0 = 0x80100000, kBase1 = 0x80120000;
constexpr uint32_t kArchiveSector = 1000;

uint32_t entry(uint32_t slot, uint32_t e) { return kShowTables + kShowTableBytes * slot + kShowEntryBytes * e; }

class ShowroomDataTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_original_game = 0;
    sw(kCarArchiveDir, kDir);
    sw(kFreeSlot0Cell, kBase0);
    sw(kFreeSlot1Cell, kBase1);
    // Maker 2's cars are archive entries 8..15: car c's texture file 8 + 2 c,
    // its model 9 + 2 c. Stored sizes 1,001 and 2,002, sizes 5,000 and 7,000,
    // the files 4,096 bytes apart from offset 20,480.
    sb(kMakerFirstEntry + 2, 8);
    sb(kMakerFirstEntry + 0, 0);
    for (uint32_t t = 0; t < 20; ++t) {
      uint32_t at = kDir + 16 + 12 * t;
      sw(at, 20480 + 4096 * t);
      sw(at + 4, t % 2 == 0 ? 1001 : 2002);
      sw(at + 8, t % 2 == 0 ? 5000 : 7000);
    }
    // Table index of car c of maker m: 3 - c (a plausible permutation).
    for (uint32_t m = 0; m < 10; ++m)
      for (uint32_t c = 0; c < 4; ++c) sb(kCarTableIndex + 4 * m + c, 3 - c);
    const uint32_t stages[8] = {0x8001832c, 0x80018344, 0x80018344, 0x80018364,
                                0x80018364, 0x80018364, 0x80018400, 0x800184b8};
    for (uint32_t i = 0; i < 8; ++i) sw(kStageTable + 4 * i, stages[i]);
  }
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  void step(uint32_t slot) { guest_call(taos_80019824, {slot}); }

  StandIn open_{TA_SLOT(taos_8002c2e0)};
  StandIn sector_{TA_SLOT(taos_80043458), kArchiveSector};
  StandIn read_{TA_SLOT(taos_8002c454)};
  StandIn idle_{TA_SLOT(taos_8002c484), 1};
  StandIn abort_{TA_SLOT(taos_8002c970)};
  StandIn expand_{TA_SLOT(taos_8002c00c)};
  StandIn page_{TA_SLOT(taos_8002bc60)};
  StandIn cluts_{TA_SLOT(taos_8002bcc4)};
  StandIn relocate_{TA_SLOT(taos_8001c32c)};
};

TEST_F(ShowroomDataTest, TheTableLaysTheFilesBackToBackOnWordBoundaries) {
  sb(kChoiceMaker + 1, 2);
  sb(kShowCarShown + 1, 3);
  sb(kShowState + 1, 8);
  sb(entry(1, 2) + kEntryPresent, 1);
  guest_call(taos_800197e4, {1});
  EXPECT_EQ(lbu(kShowMakerData + 1), 1u);
  // 1,001 rounds up to 1,004, 2,002 to 2,004: 3,008 bytes a car.
  for (uint32_t e = 0; e < 4; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(lw(entry(1, e) + kEntryTexture), kBase1 + 3008 * e);
    EXPECT_EQ(lw(entry(1, e) + kEntryTextureSize), 5000u);
    EXPECT_EQ(lw(entry(1, e) + kEntryModel), kBase1 + 3008 * e + 1004);
    EXPECT_EQ(lw(entry(1, e) + kEntryModelSize), 7000u);
    EXPECT_EQ(lbu(entry(1, e) + kEntryPresent), 0u);
  }
  EXPECT_EQ(lbu(kShowCarShown + 1), 0u);
  EXPECT_EQ(lbu(kShowState + 1), 0u);
}

TEST_F(ShowroomDataTest, AMakerLoadReadsAllEightFilesOneReadAtATime) {
  // A two-car maker: all four entries load all the same.
  sb(kMakerCarCounts + 2, 2);
  sb(kChoiceMaker, 2);
  guest_call(taos_800197e4, {0});
  step(0);  // takes the loader
  EXPECT_EQ(lbu(kLoaderOwner), 1u);
  EXPECT_EQ(lbu(kLoaderBusy), 1u);
  int frames = 1;
  while (lbu(kShowMakerData) == 1 && frames < 100) {
    step(0);
    ++frames;
  }
  // Three frames a file: open and start, the drive idle, the next file.
  EXPECT_EQ(frames, 1 + 8 * 3);
  EXPECT_EQ(lbu(kShowMakerData), 2u);
  EXPECT_EQ(lbu(kLoaderOwner), 0u);
  EXPECT_EQ(lbu(kLoaderBusy), 0u);
  ASSERT_EQ(read_.calls().size(), 8u);
  for (uint32_t f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    uint32_t t = 8 + f, car = f / 2;
    const auto& c = read_.calls()[f];
    EXPECT_EQ(c[0], lw(entry(0, car) + (f % 2 == 0 ? kEntryTexture : kEntryModel)));
    EXPECT_EQ(c[1], kArchiveSector + (20480 + 4096 * t) / 2048);  // 10 + 2 t sectors on
    EXPECT_EQ(c[2], f % 2 == 0 ? 1004u : 2004u);
    EXPECT_EQ(open_.calls()[f][0], kCarArchiveName);
    EXPECT_EQ(open_.calls()[f][1], kCarArchivePos);
  }
  for (uint32_t e = 0; e < 4; ++e) EXPECT_EQ(lbu(entry(0, e) + kEntryPresent), 1u);
  // Loaded: further steps do nothing.
  step(0);
  EXPECT_EQ(read_.calls().size(), 8u);
}

TEST_F(ShowroomDataTest, TheOtherSlotWaitsAndAReleaseFreesTheLoader) {
  sb(kChoiceMaker, 2);
  sb(kChoiceMaker + 1, 0);
  guest_call(taos_800197e4, {0});
  guest_call(taos_800197e4, {1});
  step(0);
  step(0);  // slot 0's first read runs
  step(1);
  EXPECT_EQ(lbu(kLoaderOwner), 1u);
  EXPECT_EQ(read_.calls().size(), 1u);
  // Slot 0 released mid-load: the read engine aborted, the loader free.
  guest_call(taos_800198cc, {0});
  EXPECT_EQ(abort_.calls().size(), 1u);
  EXPECT_EQ(lbu(kLoaderOwner), 0u);
  EXPECT_EQ(lbu(kLoaderBusy), 0u);
  EXPECT_EQ(lbu(kShowMakerData), 0u);
  step(1);
  EXPECT_EQ(lbu(kLoaderOwner), 2u);
  EXPECT_EQ(lbu(kLoaderBusy), 1u);
  step(1);
  ASSERT_EQ(read_.calls().size(), 2u);
  EXPECT_EQ(read_.calls()[1][0], kBase1);  // maker 0's first file into slot 1's buffer
  EXPECT_EQ(read_.calls()[1][1], kArchiveSector + 10);
  // Releasing a slot that does not own the loader leaves the load alone.
  guest_call(taos_800198cc, {0});
  EXPECT_EQ(lbu(kLoaderOwner), 2u);
  EXPECT_EQ(abort_.calls().size(), 1u);
}

TEST_F(ShowroomDataTest, AFailedReadRepeatsAndAFailedOpenIsTriedNextFrame) {
  sb(kChoiceMaker, 2);
  guest_call(taos_800197e4, {0});
  step(0);
  open_.result = 0xFFFFFFFF;
  step(0);
  step(0);
  EXPECT_EQ(open_.calls().size(), 2u);
  EXPECT_TRUE(read_.calls().empty());
  EXPECT_EQ(lbu(kLoaderRead), kReadOpen);
  open_.result = 0;
  step(0);
  ASSERT_EQ(read_.calls().size(), 1u);
  // The drive reports an error: the same file is opened and read again.
  sb(kCdReadError, 1);
  step(0);
  EXPECT_EQ(lbu(kLoaderRead), kReadOpen);
  sb(kCdReadError, 0);
  idle_.result = 0;
  step(0);
  ASSERT_EQ(read_.calls().size(), 2u);
  EXPECT_EQ(read_.calls()[1][0], read_.calls()[0][0]);
  EXPECT_EQ(read_.calls()[1][1], read_.calls()[0][1]);
  step(0);  // the drive still busy
  EXPECT_EQ(lbu(kLoaderRead), kReadRunning);
  EXPECT_EQ(lbu(kLoaderFile), 0u);
}

TEST_F(ShowroomDataTest, TheDisplayStepsThroughTheStagesOnTheSlotsFrames) {
  for (uint32_t slot : {0u, 1u}) {
    SCOPED_TRACE(slot);
    uint32_t e = entry(slot, 2);  // car 1 of maker 4 is table index 2
    sw(e + kEntryTexture, 0x80101000);
    sw(e + kEntryTextureSize, 49152);
    sw(e + kEntryModel, 0x80105000);
    sw(e + kEntryModelSize, 24000);
    sb(e + kEntryPresent, 1);
    uint32_t file = slot == 0 ? kTextureFile0 : kTextureFile1;
    sh(file + kTexClutCount, 3);
    size_t expands = expand_.calls().size(), cluts = cluts_.calls().size();
    sb(kShowState + slot, 0);
    // The blink counter counts the frames; slot 0 takes even ones.
    std::vector<uint32_t> states;
    for (uint32_t frame = 0; frame < 10; ++frame) {
      sb(kBlinkCounter, frame + 1);
      guest_call(taos_80018274, {4, 1, slot});
      states.push_back(lbu(kShowState + slot));
      EXPECT_EQ(lbu(kShowReady + slot), 1u);
    }
    // Frames 1..10: start, two waits, then texture, upload and model on the
    // slot's frames only (slot 0 even counts 4, 6, 8; slot 1 odd 5, 7, 9).
    if (slot == 0)
      EXPECT_EQ(states, (std::vector<uint32_t>{1, 2, 3, 6, 6, 7, 7, 8, 8, 8}));
    else
      EXPECT_EQ(states, (std::vector<uint32_t>{1, 2, 3, 3, 6, 6, 7, 7, 8, 8}));
    ASSERT_EQ(expand_.calls().size(), expands + 2);
    const auto& tex = expand_.calls()[expands];
    EXPECT_EQ(tex[0], file);
    EXPECT_EQ(tex[1], 0x80101000u);
    EXPECT_EQ(tex[2], 49152u);
    const auto& model = expand_.calls()[expands + 1];
    EXPECT_EQ(model[0], slot == 0 ? kModelFile0 : kModelFile1);
    EXPECT_EQ(model[1], 0x80105000u);
    EXPECT_EQ(model[2], 24000u);
    EXPECT_EQ(page_.calls().back()[0], file);
    EXPECT_EQ(page_.calls().back()[1], slot == 0 ? 21u : 23u);
    // Colour tables at (384 or 512, 256 + 4 i): the colour word y << 6 | x / 16.
    ASSERT_EQ(cluts_.calls().size(), cluts + 3);
    for (uint32_t i = 0; i < 3; ++i) {
      const auto& c = cluts_.calls()[cluts + i];
      uint32_t x = slot == 0 ? 384 : 512, y = 256 + 4 * i;
      EXPECT_EQ(c[1], (y << 6) | (x / 16));
      EXPECT_EQ(c[2], i);
    }
    EXPECT_EQ(relocate_.calls().back()[0], slot == 0 ? kModelFile0 : kModelFile1);
    EXPECT_EQ(relocate_.calls().back()[1], slot == 0 ? 21u : 23u);
  }
}

TEST_F(ShowroomDataTest, AbsentFilesClearReadyAndAChangeOfCarStartsAgain) {
  sb(kShowState, 5);
  guest_call(taos_80018274, {4, 1, 0});
  EXPECT_EQ(lbu(kShowReady), 0u);
  EXPECT_EQ(lbu(kShowState), 5u);  // kept until the files come
  sb(entry(0, 2) + kEntryPresent, 1);
  sb(kShowState, 8);
  guest_call(taos_80018274, {4, 1, 0});
  EXPECT_EQ(lbu(kShowReady), 1u);
  EXPECT_EQ(lbu(kShowState), 8u);
  EXPECT_TRUE(expand_.calls().empty());
  // The same car leaves the state; another starts the sequence again.
  sb(kShowCarShown, 1);
  guest_call(taos_80018240, {1, 0});
  EXPECT_EQ(lbu(kShowState), 8u);
  guest_call(taos_80018240, {2, 0});
  EXPECT_EQ(lbu(kShowCarShown), 2u);
  EXPECT_EQ(lbu(kShowState), 0u);
  guest_call(taos_80018240, {1, 0});
  EXPECT_EQ(lbu(kShowState), 0u);
}

TEST_F(ShowroomDataTest, TheStubRunsTheHookUnlessAPreservationModeRuns) {
  sb(entry(0, 2) + kEntryPresent, 1);
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    sb(kShowState, 0);
    guest_call(taos_80018274, {4, 1, 0});
    EXPECT_EQ(lbu(kShowState), 1u) << mode;  // the stand-in hook runs the body too
  }
  // The body alone behaves the same.
  sb(kShowState, 0);
  guest_call(taos_80018274_orig, {4, 1, 0});
  EXPECT_EQ(lbu(kShowState), 1u);
}

TEST_F(ShowroomDataTest, PicturesGoToTheirSlotsAndTheTilesTakeTheStats) {
  StandIn item_{TA_SLOT(taos_8002bb54)};
  StandIn upload_{TA_SLOT(taos_8002b9e0)};
  sw(kPictureArchiveCell, 0x80180000);
  sh(car_info(3, 2) + kInfoPicture, 37);
  guest_call(taos_80018d08, {3, 2, 3});
  ASSERT_EQ(item_.calls().size(), 1u);
  EXPECT_EQ(item_.calls()[0][0], 0x80180000u);
  EXPECT_EQ(item_.calls()[0][1], 37u);
  EXPECT_EQ(item_.calls()[0][2], kPictureBuffer);
  ASSERT_EQ(upload_.calls().size(), 1u);
  EXPECT_EQ(upload_.calls()[0][0], kPictureBuffer);
  EXPECT_EQ(upload_.calls()[0][1], (944u) | (511u << 16));  // 896 + 16 x 3
  EXPECT_EQ(upload_.calls()[0][3], (896u) | (400u << 16));  // 256 + 48 x 3

  constexpr uint32_t kItems = 0x80110000, kTiles = 0x80110100;
  sb(kTiles + 4 * 2, 19);
  guest_call(taos_80018dbc, {kItems, kTiles, 2, 1});
  EXPECT_EQ(lw(kItems + 12 * 2 + 4), kPictureSprites + 16);
  EXPECT_EQ(lbu(kTiles + 8), 0u);

  for (uint32_t c = 0; c < 4; ++c)
    for (uint32_t k = 0; k < 3; ++k) sb(car_info(5, c) + kInfoStats + k, 10 * c + k + 1);
  for (uint32_t i = 0; i < 16; ++i) sb(kTiles + i, 0xEE);
  guest_call(taos_80018df0, {kTiles, 5});
  for (uint32_t c = 0; c < 4; ++c) {
    EXPECT_EQ(lbu(kTiles + 4 * c), 0u);
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(lbu(kTiles + 4 * c + 1 + k), 10 * c + k + 1);
  }
}

TEST_F(ShowroomDataTest, OversizedFilesAndTooManyColourTablesStayInTheirBuffers) {
  // A directory that makes the files larger than their buffers, and a
  // texture file that claims more colour tables than it can hold.
  uint32_t e = entry(0, 2);
  sw(e + kEntryTextureSize, 60000);
  sw(e + kEntryModelSize, 30000);
  sb(e + kEntryPresent, 1);
  sh(kTextureFile0 + kTexClutCount, 100);
  for (uint32_t state : {3u, 6u, 7u}) {
    sb(kBlinkCounter, 0);
    sb(kShowState, state);
    guest_call(taos_80018274, {4, 1, 0});
  }
  ASSERT_EQ(expand_.calls().size(), 2u);
  EXPECT_EQ(expand_.calls()[0][2], 49152u);
  EXPECT_EQ(expand_.calls()[1][2], 24576u);
  EXPECT_NE(last_log_line().find("model file of 30000 bytes"), std::string::npos);
  // (49,152 - 32,864) / 512: 31 whole tables.
  EXPECT_EQ(cluts_.calls().size(), 31u);
  EXPECT_EQ(lbu(kShowState), 8u);
}

}  // namespace
