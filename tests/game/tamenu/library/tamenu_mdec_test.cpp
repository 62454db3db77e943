// tamenu's picture-decoder pieces on tamenu's cells: the reset by mode, the
// recovery after a wait ran out, the wait and status entries, the callback
// set and the header read. The register cells name RAM words the tests
// read (synthetic, as tamenu's data would name the registers).
#include "game/common/sdk/mdec/mdec_lib.h"
#include "tamenu_mdec_test.routines.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <vector>

namespace {

// Cells that hold register addresses, not registers: the code under test loads a pointer from a
// cell and then reads or writes the word it names.
constexpr uint32_t kCells = 0x8007b904;  // input address, block, control; output the same
constexpr uint32_t kCommandCell = 0x8007b934, kControlCell = 0x8007b938, kDmaControlCell = 0x8007b93c;
constexpr uint32_t kTableA = 0x8007b7f4, kTableB = 0x8007b878;
constexpr uint32_t kBadMode = 0x800560cc, kTimeout = 0x80056108;

// The register words: the six channel registers, command, control, DMA control.
constexpr uint32_t kRegs = 0x80120100;
constexpr uint32_t kInControl = kRegs + 8, kOutControl = kRegs + 20;
constexpr uint32_t kCommand = kRegs + 24, kControl = kRegs + 28, kDmaControl = kRegs + 32;

// Points the nine register cells at nine consecutive RAM words, so a register write by the decoder
// code lands where lw can read it. The 0x5A5A5A5A fill makes an untouched word differ from one
// that was set to 0.
class TamenuMdecTest : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    // Cell i names word i, so the input control is word 2 (kRegs + 8) and the output control is
    // word 5 (kRegs + 20).
    for (uint32_t i = 0; i < 6; ++i) sw(kCells + 4 * i, kRegs + 4 * i);
    sw(kCommandCell, kCommand);
    sw(kControlCell, kControl);
    sw(kDmaControlCell, kDmaControl);
    for (uint32_t i = 0; i < 9; ++i) sw(kRegs + 4 * i, 0x5A5A5A5A);
  }
};

TEST_F(TamenuMdecTest, ModeTwoOnlyPrints) {
  StandIn print(TA_SLOT(tamenu_8004f860));
  // The snapshot spans all nine words, so a write of a new value to any register fails the
  // comparison.
  std::vector<uint32_t> before = guest_words(kRegs, 9);
  guest_call(tamenu_80047070, {2});
  EXPECT_EQ(guest_words(kRegs, 9), before);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], kBadMode);
  EXPECT_EQ(print.calls()[0][1], 2u);
}

TEST_F(TamenuMdecTest, ModeZeroSendsBothTablesModeOneNone) {
  StandIn input(TA_SLOT(tamenu_80047160));
  guest_call(tamenu_80047070, {0});
  ASSERT_EQ(input.calls().size(), 2u);
  EXPECT_EQ(input.calls()[0][0], kTableA);
  EXPECT_EQ(input.calls()[0][1], 32u);
  EXPECT_EQ(input.calls()[1][0], kTableB);
  EXPECT_EQ(input.calls()[1][1], 32u);
  EXPECT_EQ(lw(kControl), 0x60000000u);
  EXPECT_EQ(lw(kInControl), 0u);
  EXPECT_EQ(lw(kOutControl), 0u);
  guest_call(tamenu_80047070, {1});
  EXPECT_EQ(input.calls().size(), 2u);
  EXPECT_EQ(lw(kControl), 0x60000000u);
}

TEST_F(TamenuMdecTest, TheOuterResetStartsTheManagerOnlyForModeZero) {
  StandIn start(TA_SLOT(tamenu_8004e590));
  StandIn reset(TA_SLOT(tamenu_80047070));
  guest_call(tamenu_80046db0, {1});
  EXPECT_TRUE(start.calls().empty());
  guest_call(tamenu_80046db0, {0});
  EXPECT_EQ(start.calls().size(), 1u);
  // Both calls reach the inner reset; entry 1 belongs to the second call and shows that mode 0 is
  // passed on.
  ASSERT_EQ(reset.calls().size(), 2u);
  EXPECT_EQ(reset.calls()[1][0], 0u);
}

TEST_F(TamenuMdecTest, TheRecoveryPrintsItsCodeAndResetsWithoutTables) {
  StandIn print(TA_SLOT(tamenu_8004f860));
  StandIn input(TA_SLOT(tamenu_80047160));
  guest_call(tamenu_800473bc, {0x1234});
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], kTimeout);
  EXPECT_EQ(print.calls()[0][1], 0x1234u);
  EXPECT_TRUE(input.calls().empty());
  EXPECT_EQ(lw(kControl), 0x60000000u);
  EXPECT_EQ(lw(kOutControl), 0u);
}

TEST_F(TamenuMdecTest, AnOutputWaitThatRunsOutGoesToTamenusRecovery) {
  StandIn recover(TA_SLOT(tamenu_800473bc));
  sw(kOutControl, 1u << 24);  // a transfer that never ends
  EXPECT_EQ(guest_call(tamenu_80046fec, {0}).v0, 0xFFFFFFFFu);
  ASSERT_EQ(recover.calls().size(), 1u);
  EXPECT_EQ(recover.calls()[0][0], 0x800560f8u);  // the output wait's name
}

TEST_F(TamenuMdecTest, TheWaitWithANonZeroArgumentNeverBlocks) {
  sw(kOutControl, 1u << 24);
  // Bit 24 is set, clear, then set alone, so the results must be 0x01000000, 0 and 0x01000000: the
  // other bits are masked off. The output control stays busy throughout, so a call that waited on
  // it would exceed the cycle limit below.
  for (uint32_t control : {0xFFFFFFFFu, 0u, 1u << 24}) {
    sw(kControl, control);
    uint64_t before = g_cpu.cycles;
    EXPECT_EQ(guest_call(tamenu_80046fec, {1}).v0, control & (1u << 24));
    EXPECT_LT(g_cpu.cycles - before, 50u);
  }
  sw(kControl, 0x20000001);
  EXPECT_EQ(guest_call(tamenu_800473a4).v0, 0x20000001u);
}

TEST_F(TamenuMdecTest, TheCallbackGoesOnChannelZeroAndTheHeaderIsItsFirstHalfWord) {
  StandIn set(TA_SLOT(tamenu_8004e5f0), 0x80102000);
  EXPECT_EQ(guest_call(tamenu_80047028, {0x80102040}).v0, 0x80102000u);
  ASSERT_EQ(set.calls().size(), 1u);
  EXPECT_EQ(set.calls()[0][0], 0u);
  EXPECT_EQ(set.calls()[0][1], 0x80102040u);
  // Memory is little-endian, so the first half word is the low one, 0x3C00; the 0x3800 above it
  // must not appear in the result.
  sw(0x80110000, 0x38003C00);
  EXPECT_EQ(guest_call(tamenu_80046f08, {0x80110000}).v0, 0x3C00u);
}

}  // namespace
