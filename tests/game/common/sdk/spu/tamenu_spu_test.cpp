// tamenu's copies of the SPU library (transfers, register routines, reset,
// the transfer setters of its system module) on tamenu's cells, and the
// hand-over record moved through them to sound RAM and back. The DMA runs
// on the real channel 4; the transfer wait stands in except where the
// library is started. The cells of tamain and taos hold a pattern that each
// test leaves unchanged.
#include "tamenu_spu_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kSpuBase = 0x1F801C00, kBusWord = 0x1F801014, kDpcr = 0x1F8010F0;
constexpr uint32_t kParams = 0x8007bdc8;
constexpr uint32_t kFakeBlock = 0x80120000, kBuf = 0x80130000;

// The hand-over record.
constexpr uint32_t kRecord = 0x8009b8b0;  // tamenu's, in its data
// The tag is the record's first word; the check value lies 40 bytes before its end (46016 -
// 45976).
constexpr uint32_t kSize = 46016, kCheckAt = 45976, kTag = 0x54416F73;
constexpr uint32_t kPlayTime = 64;

class TamenuSpuTest : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    std::memset(spu_ram(), 0, kSpuRamSize);  // sound RAM outlives a reset
    plant_spu_cells();
    // A shift of 3 makes one address unit 8 bytes. It is planted here because many of these tests
    // run no reset that would set it.
    sw(kMenuSpuShift, 3);
  }
};

// --- transfers and registers

TEST_F(TamenuSpuTest, TransfersLimitTheCountAndClearDoneOnlyWithoutACallback) {
  // 80049c80 is the write, 80049d90 the read.
  struct Case {
    NativeFn fn;
    NativeFn& worker;
    uint32_t asked, moved, callback, done_after;
  };
  // 0x7EFF1 is one byte over the limit. 0xFFFFFFFF shows that the comparison is unsigned: as a
  // signed -1 it would pass under the limit. The last row sets a callback, so the done flag keeps
  // its planted 1.
  const Case cases[] = {
      {tamenu_80049d90, TA_SLOT(tamenu_8004a7f8), 0x7EFF1, 0x7EFF0, 0, 0},
      {tamenu_80049c80, TA_SLOT(tamenu_8004a774), 0x7EFF1, 0x7EFF0, 0, 0},
      {tamenu_80049c80, TA_SLOT(tamenu_8004a774), 0xFFFFFFFF, 0x7EFF0, 0, 0},
      {tamenu_80049d90, TA_SLOT(tamenu_8004a7f8), 0x100, 0x100, 0x80003000, 1},
  };
  for (const Case& c : cases) {
    StandIn worker(c.worker);
    sw(kMenuSpuDone, 1);
    sw(kMenuSpuCallback, c.callback);
    EXPECT_EQ(guest_call(c.fn, {kBuf, c.asked}).v0, c.moved);
    ASSERT_EQ(worker.calls().size(), 1u);
    EXPECT_EQ(worker.calls()[0][0], kBuf);
    EXPECT_EQ(worker.calls()[0][1], c.moved);
    EXPECT_EQ(lw(kMenuSpuDone), c.done_after);
    EXPECT_EQ(lw(kMenuSpuCallback), c.callback);
  }
}

TEST_F(TamenuSpuTest, TheModeSetterStoresWhatItIsAskedAndTakesOnlyOne) {
  // Planted as 1 so that the 0 read back after asking for 5 must have been stored by the call.
  sw(kMenuSpuMode, 1);
  EXPECT_EQ(guest_call(tamenu_80041414, {5}).v0, 0u);
  EXPECT_EQ(lw(kMenuSpuModeAsked), 5u);
  EXPECT_EQ(lw(kMenuSpuMode), 0u);  // effective: DMA
  EXPECT_EQ(guest_call(tamenu_80041414, {1}).v0, 1u);
  EXPECT_EQ(lw(kMenuSpuModeAsked), 1u);
  EXPECT_EQ(lw(kMenuSpuMode), 1u);
  EXPECT_EQ(guest_call(tamenu_8004143c, {8192}).v0, 8192u);
  EXPECT_EQ(lw(kMenuSpuUnits), 1024u);
  // The address comes back as given, but the units lose its low three bits: 0x1007 >> 3 = 0x200,
  // which is 0x1000 in bytes.
  EXPECT_EQ(guest_call(tamenu_8004143c, {0x1007}).v0, 0x1007u);
  EXPECT_EQ(lw(kMenuSpuUnits), 0x200u);
}

TEST_F(TamenuSpuTest, TheRegisterStoreScalesByTheShiftAndTheBusWordsGoThroughTheirCell) {
  // With the cell naming plain RAM, the halfword can be read back just as the routine stored it.
  sw(kMenuSpuRegsCell, kFakeBlock);
  guest_call(tamenu_8004a85c, {5, 0x1010, 1});
  EXPECT_EQ(lhu(kFakeBlock + 10), 0x202u);  // 0x1010 >> 3 at halfword 5
  guest_call(tamenu_8004a85c, {6, 0x1010, 0});
  EXPECT_EQ(lhu(kFakeBlock + 12), 0x1010u);
  sw(kMenuSpuRegsCell, kSpuBase);
  // Halfword index 0xD1 is byte offset 0x1a2, and 0x2000 >> 3 = 0x400.
  guest_call(tamenu_8004a85c, {0xD1, 0x2000, 1});
  EXPECT_EQ(lhu(kSpuBase + 0x1a2), 0x400u);

  constexpr uint32_t kBus = 0x80110000;
  sw(kMenuSpuBusCell, kBus);
  // In the top byte, 0x12 gains bit 29 and becomes 0x32 for a read; the write setting then takes
  // the 2 away, giving 0x30. Bit 28 and the low 24 bits survive both calls.
  sw(kBus, 0x12345678);
  guest_call(tamenu_8004aa00);
  EXPECT_EQ(lw(kBus), 0x32345678u);
  guest_call(tamenu_8004a9d8);
  EXPECT_EQ(lw(kBus), 0x30345678u);
  sw(kMenuSpuBusCell, kBusWord);
}

TEST_F(TamenuSpuTest, TheCompletionCallbackIsSetThroughTheManagersTable) {
  StandIn set_dma(TA_SLOT(tamenu_8004e5f0), 0x80003010);
  EXPECT_EQ(guest_call(tamenu_8004aa90, {0x80003000}).v0, 0x80003010u);
  ASSERT_EQ(set_dma.calls().size(), 1u);
  EXPECT_EQ(set_dma.calls()[0][0], 4u);
  EXPECT_EQ(set_dma.calls()[0][1], 0x80003000u);
}

TEST_F(TamenuSpuTest, APartialResetSilencesAndSetsTheLibrarysCells) {
  sh(kSpuBase + 0x180, 0x3FFF);
  sh(kSpuBase + 0x004, 0x1003);
  sw(kMenuSpuUnits, 0x1234);
  sw(kMenuSpuMode, 1);
  sw(kMenuSpuCallback, 0x80003000);
  // Channel 4 owns bits 16-19 of this register. The planted digit there is 5, and 5 | 0xB = 0xF,
  // so the result is 0x076F4321 with the other channels' digits untouched.
  sw(kDpcr, 0x07654321);
  EXPECT_EQ(guest_call(tamenu_80049f50, {1}).v0, 0u);
  EXPECT_EQ(lhu(kSpuBase + 0x004), 0x1003u);
  EXPECT_EQ(lhu(kSpuBase + 0x180), 0u);
  EXPECT_EQ(lhu(kSpuBase + 0x1aa), 0xC000u);
  EXPECT_EQ(lhu(kMenuSpuUnits), 0u);
  EXPECT_EQ(lw(kMenuSpuMode), 0u);
  const uint32_t params[4] = {2, 3, 8, 7};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(lw(kParams + 4 * i), params[i]);
  EXPECT_EQ(lw(kMenuSpuDone), 1u);
  EXPECT_EQ(lw(kMenuSpuCallback), 0u);
  EXPECT_EQ(lw(kDpcr), 0x07654321u | 0x000B0000u);
  EXPECT_EQ(lhu(kSpuBase + 0x188), 0u);
}

TEST_F(TamenuSpuTest, AFullResetWritesTamenusSilentBlockAndKeysEveryVoiceOnIt) {
  // Filling 32 bytes leaves a marker behind the 16-byte block, so a write that ran too long would
  // show at 0x1010.
  std::memset(spu_ram() + 0x1000, 0xEE, 32);
  EXPECT_EQ(guest_call(tamenu_80049f50, {0}).v0, 0u);
  EXPECT_EQ(std::memcmp(spu_ram() + 0x1000, g_ram + (0x8007bde4 & 0x1FFFFF), 16), 0);
  EXPECT_EQ(spu_ram()[0x1001], 0x07u);
  EXPECT_EQ(spu_ram()[0x1010], 0xEEu);
  for (uint32_t v = 0; v < 24; ++v) {
    EXPECT_EQ(lhu(kSpuBase + 16 * v + 6), 0x200u) << v;
    EXPECT_EQ(spu_voice(int(v)).start_addr, 0x1000u) << v;
  }
  // One bit for each of the 24 voices: 16 in the low register, the other 8 in the high one.
  EXPECT_EQ(lhu(kSpuBase + 0x188), 0xFFFFu);
  EXPECT_EQ(lhu(kSpuBase + 0x18a), 0x00FFu);
}

// --- the hand-over record

void fill_record(uint32_t seed) {
  // Two seeds that differ modulo 256 give a different value at every offset, so refilling with
  // another seed exposes any byte a later read fails to replace.
  for (uint32_t i = 0; i < kSize; ++i) sb(kRecord + i, uint8_t(i * 13 + seed));
}

class TamenuHandoverTest : public TamenuSpuTest {
 protected:
  void SetUp() override {
    TamenuSpuTest::SetUp();
    wait_.emplace(TA_SLOT(tamenu_80049ce0), 1);
  }
  void TearDown() override {
    // Dropped before the base fixture tears down, the reverse of the order in SetUp.
    wait_.reset();
    TamenuSpuTest::TearDown();
  }
  std::optional<StandIn> wait_;
};

TEST_F(TamenuHandoverTest, ZeroedSoundRamReadsAsAnEmptyRecordWithTheTag) {
  // Nonzero data beforehand proves that the zeros come from the read. The byte planted just past
  // the record catches an overrun.
  fill_record(1);
  sb(kRecord + kSize, 0xA5);
  guest_call(tamenu_80030a50, {kRecord});
  EXPECT_EQ(lw(kRecord), kTag);
  EXPECT_EQ(get_bytes(kRecord + 4, kSize - 4), std::vector<uint8_t>(kSize - 4, 0));
  EXPECT_EQ(lbu(kRecord + kSize), 0xA5u);
  ASSERT_EQ(wait_->calls().size(), 1u);
  EXPECT_EQ(wait_->calls()[0][0], 1u);
  EXPECT_EQ(lw(kMenuSpuUnits), 1024u);  // sound RAM 8,192
}

TEST_F(TamenuHandoverTest, WriteThenReadKeepsEveryByteAndOneFlippedBitClearsAllButTheTag) {
  fill_record(7);
  sw(kMenuFrames, 0);
  guest_call(tamenu_80030b80, {kRecord});
  // Taken after the call, because the routine changes the record itself: the tag replaces the
  // pattern's first word.
  std::vector<uint8_t> written = get_bytes(kRecord, kSize);
  EXPECT_EQ(std::memcmp(spu_ram() + 8192, written.data(), kSize), 0);
  EXPECT_EQ(lw(kRecord), kTag);
  fill_record(99);
  guest_call(tamenu_80030a50, {kRecord});
  EXPECT_EQ(get_bytes(kRecord, kSize), written);
  // Bad data: one bit of the check value, then one of the data.
  for (uint32_t at : {8192 + kCheckAt, 8192 + 1000u}) {
    // The flip is made in sound RAM, not in the record, and undone at the end of the pass. The
    // read after the loop therefore also shows that a rejected record leaves sound RAM as it was.
    spu_ram()[at] ^= 0x10;
    fill_record(5);
    guest_call(tamenu_80030a50, {kRecord});
    EXPECT_EQ(lw(kRecord), kTag) << at;
    EXPECT_EQ(get_bytes(kRecord + 4, kSize - 4), std::vector<uint8_t>(kSize - 4, 0)) << at;
    spu_ram()[at] ^= 0x10;
  }
  guest_call(tamenu_80030a50, {kRecord});
  EXPECT_EQ(get_bytes(kRecord, kSize), written);
}

TEST_F(TamenuHandoverTest, WriteAddsTheWholeSecondsOfTamenusFrameCounter) {
  // Sixty frames make a second and the remainder is dropped: 59 adds 0, 119 adds 1, 3600 adds 60.
  const struct {
    uint32_t frames, seconds;
  } cases[] = {{59, 0}, {60, 1}, {119, 1}, {0, 0}, {3600, 60}};
  for (const auto& c : cases) {
    fill_record(3);
    // Must follow fill_record, which overwrites the play time with its pattern.
    sw(kRecord + kPlayTime, 1000);
    sw(kMenuFrames, c.frames);
    // Were this counter used by mistake, it would add 205 seconds (12345 / 60) in every case.
    sw(kMenuFrames2, 12345);  // the second counter is not the play time's
    guest_call(tamenu_80030b80, {kRecord});
    EXPECT_EQ(lw(kRecord + kPlayTime), 1000 + c.seconds) << c.frames;
  }
}

TEST_F(TamenuHandoverTest, EveryVoiceIsSilencedBeforeTheWriteAndItsPitchStays) {
  for (uint32_t i = 0; i < 24; ++i) {
    sh(kSpuBase + 16 * i, 0x3000 + i);
    sh(kSpuBase + 16 * i + 2, 0x2000 + i);
    sh(kSpuBase + 16 * i + 4, 0x1000 + i);
  }
  std::vector<uint32_t> loud;
  StandIn write(TA_SLOT(tamenu_80049c80), kSize, [&](CPU*) {
    for (uint32_t i = 0; i < 24; ++i)
      if (lhu(kSpuBase + 16 * i) || lhu(kSpuBase + 16 * i + 2)) loud.push_back(i);
  });
  guest_call(tamenu_80030b80, {kRecord});
  ASSERT_EQ(write.calls().size(), 1u);
  EXPECT_EQ(write.calls()[0][0], kRecord);
  EXPECT_EQ(write.calls()[0][1], kSize);
  EXPECT_TRUE(loud.empty());
  // The pitches were planted as a different value for each voice, so a store to the wrong voice
  // would be seen too.
  for (uint32_t i = 0; i < 24; ++i) EXPECT_EQ(lhu(kSpuBase + 16 * i + 4), 0x1000 + i);
  EXPECT_EQ(lw(kMenuSpuUnits), 1024u);
  EXPECT_EQ(lw(kMenuSpuMode), 0u);
}

}  // namespace
