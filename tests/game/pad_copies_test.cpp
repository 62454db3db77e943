// The controller library's copies in taos and boot on their own cells.
#include "game/common/pad_port.h"
#include "pad_copies_test.routines.h"
#include "runtime/bios.h"
#include "tests/game/lib_kit.h"

#include <vector>

namespace {

using PadCopiesTest = LibTest;

// Bit 4 of the port argument picks the record: in taos 0x03 gives the first and 0x13 the one 0xF0
// bytes on. The reverse lookup answers 0xFF for an address that is not one of its own records.
TEST_F(PadCopiesTest, EachCopyNamesItsOwnExecutablesRecords) {
  EXPECT_EQ(guest_call(taos_8003e1d8, {0x13}).v0, 0x80076c3cu);
  EXPECT_EQ(guest_call(taos_8003e1d8, {0x03}).v0, 0x80076b4cu);
  EXPECT_EQ(guest_call(taos_8003e1a0, {0x80076c3c}).v0, 0x20u);
  EXPECT_EQ(guest_call(boot_80013a24, {0x80037f70}).v0, 0x20u);
  EXPECT_EQ(guest_call(boot_80013a24, {0x80076c3c}).v0, 0xFFu);  // taos's record
  EXPECT_EQ(guest_call(boot_80013a5c, {0x1F}).v0, 0x80037f70u);
}

// In both copies the second and third defaults lie 0x42C and 0x100 bytes after the first, so only
// the base address tells them apart.
TEST_F(PadCopiesTest, TheSlotReinstallationWritesEachExecutablesDefaults) {
  guest_call(boot_80014c30);
  EXPECT_EQ(lw(0x80036458), 0x80014c64u);
  EXPECT_EQ(lw(0x8003645c), 0x80015090u);
  EXPECT_EQ(lw(0x80036460), 0x80014d64u);
  guest_call(taos_8003f3ac);
  EXPECT_EQ(lw(0x80073adc), 0x8003f3e0u);
  EXPECT_EQ(lw(0x80073ae0), 0x8003f80cu);
  EXPECT_EQ(lw(0x80073ae4), 0x8003f4e0u);
}

TEST_F(PadCopiesTest, TaosFillsItsInterruptElementAndFindsAPadsData) {
  guest_call(taos_8003e7c4);
  EXPECT_EQ(lw(0x80076d30), 0x8003e858u);
  EXPECT_EQ(lw(0x80076d34), 0x8003e7f0u);
  // With 0x80 as the buffer's second byte, argument 5 lands ten bytes in; with 0x41 the same
  // argument gives the buffer's start.
  sb(0x8007ac01, 0x80);
  EXPECT_EQ(guest_call(taos_8003ab58, {5}).v0, 0x8007ac0au);
  sb(0x8007ac01, 0x41);
  EXPECT_EQ(guest_call(taos_8003ab58, {5}).v0, 0x8007ac00u);
}

TEST_F(PadCopiesTest, TaosAdmitsActuatorsUnderItsOwnPowerCell) {
  const uint32_t rec = 0x80076b4c, table = 0x80110000, out = 0x80110040;
  // Two five-byte entries, each with 40 in its fourth byte. The first actuator is admitted and the
  // second refused, so the power cell ends at 40, not 80.
  const uint8_t entries[10] = {0, 0, 0, 40, 0, 0, 0, 0, 40, 0};
  put_bytes(table, entries, 10);
  sw(rec + kPortActuatorTable, table);
  sb(rec + kPortActuatorTotal, 2);
  sh(rec + kPortModeWord, 7);
  const uint8_t align[6] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  put_bytes(rec + kPortAlignment, align, 6);
  const uint8_t bytes[2] = {0x01, 0x01};
  put_bytes(out, bytes, 2);
  guest_call(taos_8003f83c, {rec, out, 2});
  // Filled with 0xEE so that the zeros expected below must have been written by the call.
  std::vector<uint8_t> six(6, 0xEE);
  put_bytes(rec + kPortEnable, six.data(), 6);
  sw(0x80073b0c, 0);
  guest_call(taos_8003df24, {rec});
  EXPECT_EQ(get_bytes(rec + kPortEnable, 6), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(lw(0x80073b0c), 40u);
}

TEST_F(PadCopiesTest, TaosTimeLimitUsesItsOwnMarkAndLength) {
  guest_call(taos_8004019c, {0x1234});
  EXPECT_EQ(lw(0x8007ac44), 0x1234u);
  EXPECT_EQ(guest_call(taos_800401bc).v0, 0u);
  // Clearing the cell makes the next call report the limit as passed without any time having to go
  // by.
  sw(0x8007ac44, 0);
  EXPECT_EQ(guest_call(taos_800401bc).v0, 1u);
  EXPECT_EQ(lw(0x800c4c24), 0u);  // tamain's cell untouched
}

TEST_F(PadCopiesTest, TaosHooksItsElementIntoChainTwoThroughItsStubsAndResetsBothRecords) {
  make_resident(taos_sig);
  const uint32_t irq = 0x80120020, rec0 = 0x80076b4c, rec1 = 0x80076c3c;
  // The interrupt register pointer is aimed at plain RAM, so the acknowledge (bit 0 written as
  // zero) and the mask bit can be read back.
  sw(0x80073b24, irq);
  sw(0x80073af8, rec0);
  sw(0x80073ac8, 0x8003dcfc);  // the record reset in its slot
  // Both records start in a state the reset must change, though only the first one's address is
  // planted in a cell.
  for (uint32_t rec : {rec0, rec1}) {
    sb(rec + kPortState, 6);
    sb(rec + kPortSeqState, 0xFF);
  }
  sw(0x80076d3c, 9);
  sw(0x80076d40, 9);
  guest_call(taos_8003e21c);
  // The second call must not link the element to itself: its link word stays 0 and it still heads
  // the chain.
  guest_call(taos_8003e21c);
  EXPECT_EQ(g_bios.int_chain[2], 0x80076d2cu);
  EXPECT_EQ(lw(0x80076d2c), 0u);
  EXPECT_EQ(lw(irq), 0xFFFFFFFEu);
  EXPECT_EQ(lw(irq + 4) & 1, 1u);
  EXPECT_EQ(lbu(rec0 + kPortState), 0u);
  EXPECT_EQ(lbu(rec1 + kPortState), 0u);
  EXPECT_EQ(lw(0x80076d3c), 0u);
  EXPECT_EQ(lw(0x80076d40), 0u);
  EXPECT_EQ(lw(0x80073afc), 1u);
  guest_call(taos_8003e23c);
  EXPECT_EQ(g_bios.int_chain[2], 0u);
}

}  // namespace
