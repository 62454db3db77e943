// The controller library's copies in taos and boot on their own cells.
#include "game/common/sdk/pad/pad_port.h"
#include "pad_copies_test.routines.h"
#include "runtime/bios.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

using PadCopiesTest = LibTest;

// Records are 240 bytes apart and the port number's high digit picks one: 0x13 gives 0x80076b4c +
// 240 = 0x80076c3c. The lookup from record to port is no exact inverse, since that record answers
// 0x20. An address outside the executable's own two records gives 0xFF.
TEST_F(PadCopiesTest, EachCopyNamesItsOwnExecutablesRecords) {
  EXPECT_EQ(guest_call(taos_8003e1d8, {0x13}).v0, 0x80076c3cu);
  EXPECT_EQ(guest_call(taos_8003e1d8, {0x03}).v0, 0x80076b4cu);
  EXPECT_EQ(guest_call(taos_8003e1a0, {0x80076c3c}).v0, 0x20u);
  EXPECT_EQ(guest_call(boot_80013a24, {0x80037f70}).v0, 0x20u);
  EXPECT_EQ(guest_call(boot_80013a24, {0x80076c3c}).v0, 0xFFu);  // taos's record
  EXPECT_EQ(guest_call(boot_80013a5c, {0x1F}).v0, 0x80037f70u);
}

// The three words are slots 6 to 8 of each table: boot's begins at 0x80036440, and 0x80036440 + 4
// * 6 = 0x80036458.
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

// boot's library cells, and tamain's and taos's of the same roles.
constexpr uint32_t kBootSlots = 0x80036440, kBootRecords = 0x80037e80, kBootElement = 0x80038060;
// Tests that run boot's copy fill these with 0xA5A5A5A5 and check them afterwards, so a boot
// routine that still writes another executable's cell is caught.
constexpr uint32_t kOtherPadCells[] = {0x800b1f00, 0x800b1f34, 0x800b1f38, 0x800b1f40, 0x800b1f44,
                                       0x800b1f58, 0x80073ac4, 0x80073af8, 0x80073afc, 0x80073b04,
                                       0x80073b08, 0x80073b1c};

TEST_F(PadCopiesTest, BootStartsItsLibraryOnItsOwnRecordsLogsAndElement) {
  for (uint32_t c : kOtherPadCells) sw(c, 0xA5A5A5A5);
  constexpr uint32_t kBuf0 = 0x80120000, kBuf1 = 0x80120040;
  // Filling both records with 0xEE means the zeros and 0xFFs checked below must have been written
  // by the start, not left over from clear memory.
  for (uint32_t i = 0; i < 2 * 240; ++i) sb(kBootRecords + i, 0xEE);
  sw(0x8003648c, 9);  // the adapter mode
  EXPECT_EQ(guest_call(boot_80013420, {kBuf0, kBuf1}).v0, 1u);
  // the slots' defaults: boot's own routines, in slot order
  const uint32_t slots[10] = {0x800135e8, 0x80013580, 0x800136ec, 0x800137a8, 0x80013a24,
                              0x80013a5c, 0x80014c64, 0x80015090, 0x80014d64, 0x800136dc};
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(lw(kBootSlots + 4 * i), slots[i]) << i;
  EXPECT_EQ(lw(0x80036474), kBootRecords);
  for (uint32_t k = 0; k < 2; ++k) {
    uint32_t rec = kBootRecords + 240 * k, buf = k == 0 ? kBuf0 : kBuf1;
    EXPECT_EQ(lw(rec + kPortRecvBuffer), buf);
    EXPECT_EQ(lw(rec + kPortOwner), rec);
    EXPECT_EQ(lw(rec + kPortSubRecords), 0u);
    // Each log takes 35 bytes per port, so the pair at 0x80037df0 ends at 0x80037e36, just below
    // the second pair at 0x80037e38, which ends at 0x80037e7e, below the records.
    EXPECT_EQ(lw(rec + kPortRecvLog), 0x80037df0 + 35 * k);  // the logs before the records
    EXPECT_EQ(lw(rec + kPortXmitLog), 0x80037e38 + 35 * k);
    EXPECT_EQ(get_bytes(rec + kPortAlignment, 6), std::vector<uint8_t>(6, 0xFF));
    EXPECT_EQ(get_bytes(buf, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  }
  EXPECT_EQ(lw(kBootElement + 4), 0x800140dcu);  // the driver, after the test
  EXPECT_EQ(lw(kBootElement + 8), 0x80014074u);
  EXPECT_EQ(lw(0x80036478), 1u);
  EXPECT_EQ(lw(0x8003648c), 0u);
  for (uint32_t c : kOtherPadCells) EXPECT_EQ(lw(c), 0xA5A5A5A5u) << std::hex << c;
}

TEST_F(PadCopiesTest, BootsElementTestRunsItsHookOnARaisedEnabledBlank) {
  constexpr uint32_t kIrq = 0x80120100, kHookAt = 0x80002200;
  // Pointing the register cell at RAM lets each case set status and mask freely.
  sw(0x800364a0, kIrq);
  StandIn hook(kHookAt);
  struct Case {
    uint32_t status, mask, hook, v0;
    size_t calls;
  } cases[] = {{1, 1, kHookAt, 1, 1}, {1, 0, kHookAt, 0, 1}, {0, 1, kHookAt, 0, 1}, {3, 1, 0, 1, 1}};
  for (const Case& c : cases) {
    sw(kIrq, c.status);
    sw(kIrq + 4, c.mask);
    sw(0x80036468, c.hook);
    EXPECT_EQ(guest_call(boot_80014074).v0, c.v0) << c.status << c.mask;
    EXPECT_EQ(hook.calls().size(), c.calls);
  }
}

TEST_F(PadCopiesTest, BootsStepsAndPortFinishKeepTheirPlaceInBootsCells) {
  for (uint32_t c : kOtherPadCells) sw(c, 0xA5A5A5A5);
  constexpr uint32_t kCtrl = 0x80120200, kStepAt = 0x80002300;
  StandIn release(TA_SLOT(boot_80014b78), 1);
  StandIn step(kStepAt, 7);
  sw(0x80036484, 0);                      // the step
  for (uint32_t k = 0; k < 5; ++k) sw(0x800364c4 + 4 * k, kStepAt);
  guest_call(boot_800146a0, {kBootRecords});
  ASSERT_EQ(step.calls().size(), 1u);
  EXPECT_EQ(step.calls()[0][0], kBootRecords);
  EXPECT_EQ(lw(0x80036484), 1u);
  EXPECT_EQ(release.calls().size(), 1u);  // the byte's release awaited
  // The last port of the range finished well: its answer no longer pending,
  // the port's control cleared, the step back to 0, the port moved on.
  sw(0x80036428, kCtrl);
  sh(kCtrl + kSioControl, 0x1003);
  // Current port and last port are both 1, so finishing this one takes the current port to 2, past
  // the range. The step is still 1 from the call above, which makes its return to 0 a real check.
  sw(0x80036480, 1);
  sw(0x80036494, 1);
  sw(0x80036498 + 4, 0xFFFFFFFF);
  guest_call(boot_800135e8, {kXferDone});
  EXPECT_EQ(lw(0x80036498 + 4), 0u);
  EXPECT_EQ(lhu(kCtrl + kSioControl), 0u);
  EXPECT_EQ(lw(0x80036484), 0u);
  EXPECT_EQ(lw(0x80036480), 2u);
  for (uint32_t c : kOtherPadCells) EXPECT_EQ(lw(c), 0xA5A5A5A5u) << std::hex << c;
}

TEST_F(PadCopiesTest, TaosFillsItsInterruptElementAndFindsAPadsData) {
  guest_call(taos_8003e7c4);
  EXPECT_EQ(lw(0x80076d30), 0x8003e858u);
  EXPECT_EQ(lw(0x80076d34), 0x8003e7f0u);
  // Type 0x80 marks a multitap, whose slots follow a 2-byte header at 8 bytes each. Slot 5 is the
  // second port's slot 1, so its data lies at 0x8007ac00 + 2 + 8 = 0x8007ac0a. With a plain pad's
  // 0x41 the buffer itself is returned.
  sb(0x8007ac01, 0x80);
  EXPECT_EQ(guest_call(taos_8003ab58, {5}).v0, 0x8007ac0au);
  sb(0x8007ac01, 0x41);
  EXPECT_EQ(guest_call(taos_8003ab58, {5}).v0, 0x8007ac00u);
}

TEST_F(PadCopiesTest, TaosAdmitsActuatorsUnderItsOwnPowerCell) {
  const uint32_t rec = 0x80076b4c, table = 0x80110000, out = 0x80110040;
  // Two 5-byte entries, each with a power of 40 in byte 3. The first is admitted and brings the
  // total to 40; the second would make it 80 and is refused, so its enable byte ends as 0.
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
  // A length of 0 counts as run out at once, so no time has to pass before the answer turns to 1.
  sw(0x8007ac44, 0);
  EXPECT_EQ(guest_call(taos_800401bc).v0, 1u);
  EXPECT_EQ(lw(0x800c4c24), 0u);  // tamain's cell untouched
}

TEST_F(PadCopiesTest, TaosHooksItsElementIntoChainTwoThroughItsStubsAndResetsBothRecords) {
  make_resident(taos_sig);
  const uint32_t irq = 0x80120020, rec0 = 0x80076b4c, rec1 = 0x80076c3c;
  sw(0x80073b24, irq);
  sw(0x80073af8, rec0);
  sw(0x80073ac8, 0x8003dcfc);  // the record reset in its slot
  for (uint32_t rec : {rec0, rec1}) {
    sb(rec + kPortState, 6);
    sb(rec + kPortSeqState, 0xFF);
  }
  sw(0x80076d3c, 9);
  sw(0x80076d40, 9);
  guest_call(taos_8003e21c);
  // Hooking a second time must not link the element twice: the chain's head is still the element
  // and its next pointer is 0, where a repeated insertion could make it point to itself.
  guest_call(taos_8003e21c);
  EXPECT_EQ(g_bios.int_chain[2], 0x80076d2cu);
  EXPECT_EQ(lw(0x80076d2c), 0u);
  // Writing 0 to a status bit acknowledges it, so this value clears the blank's bit 0 and leaves
  // the others alone. RAM stands in for the register here and keeps the raw word.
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
