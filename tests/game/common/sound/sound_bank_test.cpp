// The sound-bank set-ups and the upload of a bank's samples. The banks are
// synthetic, built by the tests in the layout the disc's files have.
#include "sound_bank_test.routines.h"
#include "tests/game/common/sdk/spu/spu_kit.h"

namespace {

constexpr uint32_t kBank = 0x80100000;
constexpr uint32_t kBuiltFor = 0x80200000;  // where the file's pointers point

// An instrument bank of three regions and two programs, its pointers made
// for kBuiltFor and its samples for sound RAM 0x11000.
void instrument_bank() {
  sw(kBank + 0, 0x54534E49);
  sw(kBank + 4, kBuiltFor);
  sw(kBank + 12, 0x11000);
  sw(kBank + 16, 0x800);
  sw(kBank + 20, kBuiltFor + 0x200);  // samples
  sw(kBank + 24, 3);
  sw(kBank + 28, kBuiltFor + 0x40);   // regions
  sw(kBank + 32, 2);
  sw(kBank + 36, kBuiltFor + 0x80);   // program table
  const uint16_t starts[3] = {0x0100, 0x0005, 0xFFFF};
  for (uint32_t i = 0; i < 3; ++i) {
    sh(kBank + 0x40 + 20 * i, starts[i]);
    sh(kBank + 0x40 + 20 * i + 2, 0x4000);
  }
  sw(kBank + 0x80, kBuiltFor + 0x100);
  sw(kBank + 0x84, kBuiltFor + 0x110);
}

// An engine bank with two layers in set 0 and an empty set 1.
void engine_bank(uint32_t built_for) {
  sw(kBank + 0, 0x4E474E45);
  sw(kBank + 4, built_for);
  sw(kBank + 8, 0x80);
  sw(kBank + 12, 0x20000);
  sw(kBank + 16, 0x1000);
  sw(kBank + 20, built_for + 0x80);
  sw(kBank + 24, 2);
  sw(kBank + 28, built_for + 0x40);
  sw(kBank + 32, 0);
  sw(kBank + 36, 0);
  sw(kBank + 0x40 + 12, 0x20000);
  sw(kBank + 0x50 + 12, 0x20400);
  sw(kBank + 0x60 + 12, 0x0BAD0BAD);  // after the table
}

using SoundBankTest = SpuTest;

TEST_F(SoundBankTest, WrongMagicGivesZeroAndChangesNothing) {
  struct Case {
    NativeFn setup;
    uint32_t magic;  // the other bank's
  } cases[] = {{tamain_8007f0b0, 0x4E474E45}, {tamain_8007dc84, 0x54534E49}, {tamain_8007f0b0, 0}};
  for (const Case& c : cases) {
    instrument_bank();
    sw(kBank, c.magic);
    std::vector<uint8_t> before = get_bytes(kBank, 0x200);
    EXPECT_EQ(guest_call(c.setup, {kBank, 0x10000}).v0, 0u);
    EXPECT_EQ(get_bytes(kBank, 0x200), before);
  }
}

TEST_F(SoundBankTest, InstrumentSetUpMovesPointersAndRegionStarts) {
  instrument_bank();
  // A base 0x100 bytes lower: every start moves down by 0x20 units, mod 65,536.
  EXPECT_EQ(guest_call(tamain_8007f0b0, {kBank, 0x10F00}).v0, kBank);
  EXPECT_EQ(lw(kBank + 4), kBank);
  EXPECT_EQ(lw(kBank + 12), 0x10F00u);
  EXPECT_EQ(lw(kBank + 20), kBank + 0x200);
  EXPECT_EQ(lw(kBank + 28), kBank + 0x40);
  EXPECT_EQ(lw(kBank + 36), kBank + 0x80);
  EXPECT_EQ(lw(kBank + 0x80), kBank + 0x100);
  EXPECT_EQ(lw(kBank + 0x84), kBank + 0x110);
  EXPECT_EQ(lhu(kBank + 0x40), 0x00E0u);  // 0x100 - 0x20
  EXPECT_EQ(lhu(kBank + 0x54), 0xFFE5u);  // 0x005 - 0x20 + 65,536
  EXPECT_EQ(lhu(kBank + 0x68), 0xFFDFu);  // 0xFFFF - 0x20
  EXPECT_EQ(lhu(kBank + 0x42), 0x4000u);  // the volume beside it
  // A second run with the same arguments gives the same bank.
  std::vector<uint8_t> once = get_bytes(kBank, 0x200);
  EXPECT_EQ(guest_call(tamain_8007f0b0, {kBank, 0x10F00}).v0, kBank);
  EXPECT_EQ(get_bytes(kBank, 0x200), once);
}

TEST_F(SoundBankTest, InstrumentSetUpWithBaseZeroKeepsTheSampleAddresses) {
  instrument_bank();
  EXPECT_EQ(guest_call(tamain_8007f0b0, {kBank, 0}).v0, kBank);
  EXPECT_EQ(lw(kBank + 12), 0x11000u);
  EXPECT_EQ(lhu(kBank + 0x40), 0x0100u);
  EXPECT_EQ(lw(kBank + 36), kBank + 0x80);
}

TEST_F(SoundBankTest, EngineSetUpLeavesAnEmptyLayerSetAtZero) {
  engine_bank(kBuiltFor);
  EXPECT_EQ(guest_call(tamain_8007dc84, {kBank, 0x20800}).v0, kBank);
  EXPECT_EQ(lw(kBank + 4), kBank);
  EXPECT_EQ(lw(kBank + 12), 0x20800u);
  EXPECT_EQ(lw(kBank + 20), kBank + 0x80);
  EXPECT_EQ(lw(kBank + 28), kBank + 0x40);
  EXPECT_EQ(lw(kBank + 36), 0u);
  EXPECT_EQ(lw(kBank + 0x40 + 12), 0x20800u);  // + 0x800
  EXPECT_EQ(lw(kBank + 0x50 + 12), 0x20C00u);
  EXPECT_EQ(lw(kBank + 0x60 + 12), 0x0BAD0BADu);
  std::vector<uint8_t> once = get_bytes(kBank, 0x100);
  guest_call(tamain_8007dc84, {kBank, 0x20800});
  EXPECT_EQ(get_bytes(kBank, 0x100), once);
}

TEST_F(SoundBankTest, EngineBankAlreadyInPlaceOnlyMovesItsSamples) {
  engine_bank(kBank);
  std::vector<uint8_t> head = get_bytes(kBank, 40);
  EXPECT_EQ(guest_call(tamain_8007dc84, {kBank, 0x1F000}).v0, kBank);
  EXPECT_EQ(lw(kBank + 28), kBank + 0x40);
  EXPECT_EQ(lw(kBank + 20), kBank + 0x80);
  EXPECT_EQ(lw(kBank + 0x40 + 12), 0x1F000u);  // - 0x1000
  EXPECT_EQ(lw(kBank + 0x50 + 12), 0x1F400u);
  head[12] = 0x00, head[13] = 0xF0, head[14] = 0x01;  // only +12 changed
  EXPECT_EQ(get_bytes(kBank, 40), head);
}

TEST_F(SoundBankTest, UploadSetsTheTransferCellsThenWritesAndWaits) {
  sw(kSpuUnits, 0xFFFFFFFF);
  sw(kSpuMode, 1);
  sw(kSpuModeAsked, 5);
  std::vector<uint32_t> at_write;
  StandIn write(TA_SLOT(tamain_80085a10), 0x40,
                [&](CPU*) { at_write = {lw(kSpuUnits), lw(kSpuMode), lw(kSpuModeAsked)}; });
  StandIn wait(TA_SLOT(tamain_80085960), 1);
  guest_call(tamain_8007f060, {0x1008, kBank, 0x40});
  ASSERT_EQ(write.calls().size(), 1u);
  EXPECT_EQ(write.calls()[0][0], kBank);
  EXPECT_EQ(write.calls()[0][1], 0x40u);
  EXPECT_EQ(at_write, (std::vector<uint32_t>{0x201, 0, 0}));
  ASSERT_EQ(wait.calls().size(), 1u);
  EXPECT_EQ(wait.calls()[0][0], 1u);
  // Nothing at all for no bytes.
  sw(kSpuUnits, 0x77);
  guest_call(tamain_8007f060, {0x2000, kBank, 0});
  EXPECT_EQ(write.calls().size(), 1u);
  EXPECT_EQ(wait.calls().size(), 1u);
  EXPECT_EQ(lw(kSpuUnits), 0x77u);
}

}  // namespace
