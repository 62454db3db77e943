// The system module on tamain's cells: the vertical-blank handler list with
// its walker, and the small glue routines. Handler records, the BCD table
// and the display state are synthetic.
#include "sysmodule_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/common/sdk/intr/intr_kit.h"

namespace {

// The head is the address of the first record, 0 for an empty list; the second cell is 1 while the
// walker is installed.
constexpr uint32_t kHead = 0x800b1a64, kWalkerOn = 0x800b1a68;
// The walker raises both counters by one per walk, and the start clears them.
constexpr uint32_t kFrames = 0x800c0ab8, kFrames2 = 0x800c0abc;
constexpr uint32_t kRecs = 0x80110000;  // handler records, 16 bytes apart

uint32_t rec(int i) { return kRecs + 16 * uint32_t(i); }

// A record is two links (+0 previous, +4 next), the handler and its priority. The links start as
// 0xEEEEEEEE so that a link the insertion fails to write shows up in the checks.
void make_record(int i, uint32_t handler, uint32_t priority) {
  sw(rec(i) + 0, 0xEEEEEEEE);
  sw(rec(i) + 4, 0xEEEEEEEE);
  sw(rec(i) + 8, handler);
  sw(rec(i) + 12, priority);
}

class ListTest : public IntrTest {
 protected:
  void insert(int i) { guest_call(tamain_8007a5e8, {rec(i)}); }
  void walk() { guest_call(tamain_8007b588); }
};

TEST_F(ListTest, TheStartResetsTheGraphicsEmptiesTheListAndInstallsTheWalkerOnce) {
  StandIn reset(TA_SLOT(tamain_800867e0)), slot(TA_SLOT(tamain_8008a340));
  // Stale values in the head and both counters, so that the zeros found after the start prove that
  // it cleared them.
  sw(kHead, rec(0));
  sw(kFrames, 77);
  sw(kFrames2, 78);
  EXPECT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);
  ASSERT_EQ(reset.calls().size(), 1u);
  EXPECT_EQ(reset.calls()[0][0], 1u);
  ASSERT_EQ(slot.calls().size(), 1u);
  // 0x8007b588 is the guest address of the routine that walk() calls.
  EXPECT_EQ(slot.calls()[0][0], 0x8007b588u);
  EXPECT_EQ(lw(kHead), 0u);
  EXPECT_EQ(lw(kFrames), 0u);
  EXPECT_EQ(lw(kFrames2), 0u);
  EXPECT_EQ(lw(kWalkerOn), 1u);

  // One record and one walk put new values in the head and the counter; a second start that
  // cleared them again would be seen below.
  make_record(0, kCbA, 3);
  insert(0);
  walk();
  EXPECT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0xFFFFFFFFu);  // a second start
  EXPECT_EQ(lw(kHead), rec(0));
  EXPECT_EQ(lw(kFrames), 1u);
  EXPECT_EQ(reset.calls().size(), 1u);
}

TEST_F(ListTest, TheStopRemovesTheWalkerOnceAndKeepsTheList) {
  StandIn reset(TA_SLOT(tamain_800867e0)), slot(TA_SLOT(tamain_8008a340));
  // Nothing has been started yet, so the stop reports -1, as it does again after the one stop that
  // succeeds.
  EXPECT_EQ(guest_call(tamain_8007a6f0).v0, 0xFFFFFFFFu);
  guest_call(tamain_8007a3e0, {1});
  make_record(0, kCbA, 3);
  insert(0);
  EXPECT_EQ(guest_call(tamain_8007a6f0).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8007a6f0).v0, 0xFFFFFFFFu);
  // One call comes from the start and one from the stop that worked; the two refused stops add
  // none. Handing over 0 takes the walker out of its slot.
  ASSERT_EQ(slot.calls().size(), 2u);
  EXPECT_EQ(slot.calls()[1][0], 0u);
  EXPECT_EQ(lw(kHead), rec(0));
  EXPECT_EQ(lw(kWalkerOn), 0u);
}

TEST_F(ListTest, RecordsRunByPriorityAndInInsertionOrderWithinOne) {
  // Lower numbers run first. Priorities 5, 0, 5 inserted as A, B, C give B, A, C: B goes in front
  // of the head, and C goes behind A, its equal.
  make_record(0, kCbA, 5);
  make_record(1, kCbB, 0);
  make_record(2, kCbC, 5);
  insert(0);
  EXPECT_EQ(lw(kHead), rec(0));  // into the empty list: both links 0
  EXPECT_EQ(lw(rec(0) + 0), 0u);
  EXPECT_EQ(lw(rec(0) + 4), 0u);
  insert(1);
  insert(2);
  walk();
  EXPECT_EQ(g_trace, "BAC");
  EXPECT_EQ(lw(kHead), rec(1));
  EXPECT_EQ(lw(rec(1) + 0), 0u);
  EXPECT_EQ(lw(rec(1) + 4), rec(0));
  EXPECT_EQ(lw(rec(0) + 0), rec(1));
  EXPECT_EQ(lw(rec(0) + 4), rec(2));
  EXPECT_EQ(lw(rec(2) + 0), rec(0));
  EXPECT_EQ(lw(rec(2) + 4), 0u);
  EXPECT_EQ(lw(kFrames), 1u);
  EXPECT_EQ(lw(kFrames2), 1u);

  // The priority compares as unsigned: read as -1 it would sort ahead of record 1, whose priority
  // is 0.
  make_record(3, kCbA, 0xFFFFFFFF);  // always last
  insert(3);
  EXPECT_EQ(lw(rec(2) + 4), rec(3));
}

TEST_F(ListTest, AHandlerMayUnlinkItsOwnRecordMidWalk) {
  make_record(0, kCbA, 1);
  make_record(1, kCbUnlinkSelf, 2);
  make_record(2, kCbC, 3);
  for (int i = 0; i < 3; ++i) insert(i);
  // Tells the callback which record to take out of the list while the walker is standing on it.
  g_unlink = rec(1);
  walk();
  EXPECT_EQ(g_trace, "AUC");
  walk();
  // The trace keeps growing over both walks: "AUC" from the first, in which C is still reached,
  // then "AC" without the removed record.
  EXPECT_EQ(g_trace, "AUCAC");
  EXPECT_EQ(lw(rec(0) + 4), rec(2));
  EXPECT_EQ(lw(rec(2) + 0), rec(0));
  EXPECT_EQ(lw(rec(1) + 4), rec(2));  // the removed record keeps its own links
}

TEST_F(ListTest, RemovingTheHeadMakesItsSuccessorTheHead) {
  make_record(0, kCbA, 1);
  make_record(1, kCbB, 2);
  insert(0);
  insert(1);
  guest_call(tamain_8007b61c, {rec(0)});
  EXPECT_EQ(lw(kHead), rec(1));
  EXPECT_EQ(lw(rec(1) + 0), 0u);
  // Removing the last record has no successor to promote, so the head goes back to 0.
  guest_call(tamain_8007b61c, {rec(1)});
  EXPECT_EQ(lw(kHead), 0u);
}

TEST_F(ListTest, AZeroHandlerIsSkippedAndAnEmptyListOnlyCounts) {
  walk();
  EXPECT_EQ(lw(kFrames), 1u);
  EXPECT_EQ(g_trace, "");
  make_record(0, kCbA, 1);
  make_record(1, 0, 2);
  make_record(2, kCbC, 3);
  for (int i = 0; i < 3; ++i) insert(i);
  walk();
  EXPECT_EQ(g_trace, "AC");
  EXPECT_EQ(lw(rec(0) + 4), rec(1));  // still linked
  EXPECT_EQ(lw(kFrames), 2u);
  EXPECT_EQ(lw(kFrames2), 2u);
}

TEST_F(ListTest, TheCountersWrapAt32Bits) {
  // One walk from the highest 32-bit value: 0xFFFFFFFF + 1 leaves 0.
  sw(kFrames, 0xFFFFFFFF);
  walk();
  EXPECT_EQ(lw(kFrames), 0u);
}

using GlueTest = IntrTest;

TEST_F(GlueTest, BcdToIntegerTakesTheDigitsTopFirstAtTheirFaceValue) {
  // Digits above 9 are not rejected: 0x1A is 1 x 10 + 10 = 20.
  struct Case {
    uint32_t bcd, value;
  } cases[] = {{0x00000012, 12}, {0x99999999, 99999999}, {0x1A, 20}, {0, 0}, {0x00000123, 123}};
  for (const Case& c : cases) EXPECT_EQ(guest_call(tamain_8007a228, {c.bcd}).v0, c.value) << c.bcd;
}

TEST_F(GlueTest, IntegerToBcdUsesTheExecutablesTable) {
  // Entry r holds r as two BCD digits, for example 42 gives 4 x 16 + 2 = 0x42. The routine looks
  // its digit pairs up here, so the table must be filled before the calls.
  for (uint32_t r = 0; r < 100; ++r) sb(0x800b1a00 + r, (r / 10) * 16 + r % 10);
  // Eight digits fit in the result, so higher ones drop off: 123,456,789 loses its leading 1.
  struct Case {
    uint32_t value, bcd;
  } cases[] = {{0, 0},
               {7, 0x07},
               {100, 0x0100},
               {123456789, 0x23456789},
               {99999999, 0x99999999},
               {0xFFFFFFFF, 0x94967295}};  // 4,294,967,295: the eight lowest digits
  for (const Case& c : cases) EXPECT_EQ(guest_call(tamain_8007a258, {c.value}).v0, c.bcd) << c.value;
  sb(0x800b1a00 + 7, 0x70);  // the table is read, not computed
  EXPECT_EQ(guest_call(tamain_8007a258, {7}).v0, 0x70u);
}

TEST_F(GlueTest, TheTransferSettingsKeepWhatTheSoundLibraryReads) {
  CallResult r = guest_call(tamain_8007b548, {8192});
  EXPECT_EQ(r.v0, 8192u);
  // The address is kept in units of 8 bytes: 8,192 / 8 = 1,024.
  EXPECT_EQ(r.v1, 1024u);
  EXPECT_EQ(lw(0x800b23a0), 1024u);
  struct Case {
    uint32_t asked, kept;
  } cases[] = {{5, 0}, {1, 1}, {0, 0}, {0xFFFFFFFF, 0}};
  // Of these requests 1 alone is kept as 1 and the rest become 0, while the word at 0x800b23f8
  // holds the request unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(guest_call(tamain_8007b560, {c.asked}).v0, c.kept);
    EXPECT_EQ(lw(0x800b23f8), c.asked);
    EXPECT_EQ(lw(0x800b23a4), c.kept);
  }
}

TEST_F(GlueTest, TheCdAudioSwitchChangesBitZeroOfTheSpuControlOnly) {
  // 0x1F801DAA is the SPU control register. The call returns the value from before the change, so
  // the second call returns the 0xC001 that the first one left.
  sh(0x1F801DAA, 0xC000);
  EXPECT_EQ(guest_call(tamain_8007b5fc, {1}).v0, 0xC000u);
  EXPECT_EQ(lhu(0x1F801DAA), 0xC001u);
  EXPECT_EQ(guest_call(tamain_8007b5fc, {0}).v0, 0xC001u);
  EXPECT_EQ(lhu(0x1F801DAA), 0xC000u);
}

TEST_F(GlueTest, TheFrameWaitFollowsTheFramePeriod) {
  StandIn wait(TA_SLOT(tamain_8008a970));
  struct Case {
    uint32_t period, mode;
  } cases[] = {{1, 0}, {2, 2}, {3, 3}};
  // A period of 0 must not wait at all. A period of 1 asks for mode 0, while 2 and 3 are passed on
  // as they are.
  sw(0x800bffa4, 0);
  guest_call(tamain_8007a1dc);
  EXPECT_TRUE(wait.calls().empty());
  for (const Case& c : cases) {
    sw(0x800bffa4, c.period);
    guest_call(tamain_8007a1dc);
    EXPECT_EQ(wait.calls().back()[0], c.mode);
  }
  EXPECT_EQ(wait.calls().size(), 3u);
}

TEST_F(GlueTest, TheDisplayApplicationPutsTheChosenBuffersRecord) {
  StandIn put(TA_SLOT(tamain_8008738c));
  // Argument 0 picks the record of the work buffer, index 1, and a nonzero argument that of the
  // drawn buffer, index 0. The records are 20 bytes each.
  sw(0x800bff98, 1);  // work buffer
  sw(0x800bff9c, 0);  // drawn buffer
  guest_call(tamain_8007a348, {0});
  guest_call(tamain_8007a348, {5});
  ASSERT_EQ(put.calls().size(), 2u);
  EXPECT_EQ(put.calls()[0][0], 0x800bfecc);  // 0x800bfea0 + 24 + 20
  EXPECT_EQ(put.calls()[1][0], 0x800bfeb8);  // 0x800bfea0 + 24
}

}  // namespace

namespace {

// taos's and boot's copies run on their own executables' cells and call
// their own executables' copies.
TEST_F(IntrTest, TaosAndBootCopiesWorkOnTheirOwnCells) {
  make_resident(taos_sig);
  sw(0x80073758, 0);  // taos's list head
  // Different start values show that each counter is raised from its own value and not copied from
  // the other.
  sw(0x8007aad4, 41);
  sw(0x8007aad8, 42);
  guest_call_at(0x8003aa84);  // the walker
  EXPECT_EQ(lw(0x8007aad4), 42u);
  EXPECT_EQ(lw(0x8007aad8), 43u);
  // This is tamain's counter; it staying 0 shows that taos's walker left it alone.
  EXPECT_EQ(lw(kFrames), 0u);

  // The same rule as tamain_8007b560: the request 5 is stored as asked, and 0 is kept and
  // returned.
  EXPECT_EQ(guest_call_at(0x8003b954, {5}).v0, 0u);
  EXPECT_EQ(lw(0x8007423c), 5u);
  EXPECT_EQ(lw(0x800741e8), 0u);
  EXPECT_EQ(guest_call_at(0x8004a75c, {2, kCbA}).v0, 0u);  // vertical-blank slot setter
  // Slot 2 lies 2 x 4 = 8 bytes into taos's table; the same slot of kVblankSlots must stay 0.
  EXPECT_EQ(lw(0x8007570c + 8), kCbA);
  EXPECT_EQ(lw(kVblankSlots + 8), 0u);
  // These two cells hold pointers, aimed here at the fake GPU status and the fake line counter for
  // the wait called below.
  sw(0x800756e4, kFakeGpuStatus);
  sw(0x800756e8, kFakeLines);
  sw(0x8007572c, 1234);
  EXPECT_EQ(guest_call_at(0x8004a458, {0xFFFFFFFF}).v0, 1234u);  // the wait's mode -1

  make_resident(boot_sig);
  StandIn wait(TA_SLOT(boot_8001dc0c));
  sw(0x800a3874, 2);  // boot's frame period
  guest_call_at(0x80012b90);
  ASSERT_EQ(wait.calls().size(), 1u);
  // Boot's frame wait maps the period as tamain's does: 2 gives mode 2.
  EXPECT_EQ(wait.calls()[0][0], 2u);
  EXPECT_EQ(guest_call_at(0x80012c74, {0x123}).v0, 123u);
}

}  // namespace
