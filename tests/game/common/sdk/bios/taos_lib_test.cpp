// taos's copies of the console libraries on taos's own cells: the BIOS
// stubs, the GTE start, the C run time's heap and start-up, the format
// engine with its tables found in the image, the interrupt manager and the
// frame wait, the system module's handler list, and the graphics library's
// word builders, fill, control word and ordering-table clear. The cells of
// tamain and boot hold a pattern that each test leaves unchanged.
#include "taos_lib_test.routines.h"
#include "runtime/bios.h"
#include "runtime/gte.h"
#include "runtime/log.h"
#include "runtime/sched.h"
#include "tests/game/taos/taos_kit.h"

#include <cstdint>

namespace {

// --- BIOS stubs

using TaosStubTest = TaosLibTest;

// The same eight services are checked in taos and in tamain. Arguments have to arrive unchanged
// because the stub jumps on to the BIOS, which reads them from the same registers.
TEST_F(TaosStubTest, CardFileStubsReachTheBiosWithTheirNumberAndKeepTheArguments) {
  const struct {
    NativeFn fn;
    uint32_t number;
  } cases[] = {
      {taos_8004aa88, 0x32},   {taos_8004aa98, 0x36},   {taos_8004aaa8, 0x41},
      {taos_8004aab8, 0x45},   {taos_8004aad8, 0x33},   {taos_8004aae8, 0x34},
      {taos_8004aaf8, 0x35},   {taos_8004ada8, 0x43},   {tamain_8008afa0, 0x32},
      {tamain_8008afb0, 0x36}, {tamain_8008afc0, 0x41}, {tamain_8008afd0, 0x45},
      {tamain_8008aff0, 0x33}, {tamain_8008b000, 0x34}, {tamain_8008b010, 0x35},
      {tamain_8008b2c0, 0x43},
  };
  for (const auto& c : cases) {
    put_str(0x80180000, "bu00:NOFILE");
    g_cpu.r[R_T1] = g_cpu.r[R_T2] = 0x12345678;
    // A fresh marker for each case keeps a log line of the previous one from passing as this
    // one's.
    rt_log(0, "marker");
    guest_call(c.fn, {0x80180000, 0, 0, 0x55});  // guest_call checks sp and ra
    EXPECT_EQ(g_cpu.r[R_T1], c.number);
    EXPECT_EQ(g_cpu.r[R_T2], 0xB0u);
    EXPECT_EQ(g_cpu.a0(), 0x80180000u);
    EXPECT_EQ(g_cpu.a1(), 0u);
    EXPECT_EQ(g_cpu.a2(), 0u);
    EXPECT_EQ(g_cpu.a3(), 0x55u);
    // The services that log show the BIOS served the call.
    std::string line = last_log_line();
    if (c.number == 0x32) {
      EXPECT_EQ(line.find("open(\"bu00:NOFILE\", 0)"), 0u) << line;
    } else if (c.number == 0x41) {
      EXPECT_EQ(line, "format(\"bu00:NOFILE\")");
    } else if (c.number == 0x45) {
      EXPECT_EQ(line.find("erase(\"bu00:NOFILE\")"), 0u) << line;
    }
  }
}

// --- GTE start

class TaosGteTest : public TaosLibTest {
 protected:
  bool as_main() const override { return true; }
};

TEST_F(TaosGteTest, StartSetsTheControlRegistersAndTheCoprocessorBit) {
  // The screen offset starts out nonzero, so the 0 expected for it proves that the routine writes
  // the register.
  gte_ctc2(&g_cpu, GTE_OFX, 0x1234);
  g_cpu.sr = 0x0000FF05;
  guest_call(taos_80049c30);
  EXPECT_EQ(g_cpu.sr & 0x40000000u, 0x40000000u);
  // These are GTE control registers 24 to 30: the screen offsets, the projection distance, the two
  // depth-cueing values and the two Z averaging factors. The factors 341 and 256 are about 4096 /
  // 12 and exactly 4096 / 16. The fourth value is a negative halfword and reads back
  // sign-extended.
  const uint32_t expected[] = {0, 0, 1000, 0xFFFFEF9E, 0x01400000, 341, 256};
  for (uint32_t r = 24; r <= 30; ++r) EXPECT_EQ(gte_cfc2(&g_cpu, r), expected[r - 24]) << r;
  EXPECT_EQ(lw(0x800745cc), kKitRa);  // the start's own save cell
}

TEST_F(TaosGteTest, ThePatchLooksIntoTheRunTimesHandlerAndReplacesOnlyPlantedCode) {
  // The run time's BIOS answers B 56h with 0x674, whose handler word names 0x1000.
  ASSERT_EQ(lw(0x674 + 24) + 40, 0x1028u);
  // Six words of the handler are kept, the length that the routine compares and replaces.
  std::vector<uint8_t> handler = get_bytes(0x1028, 24);
  StandIn flush(TA_SLOT(taos_8004b118));
  g_cpu.sr = 0x405;
  guest_call(taos_80049cb8);
  EXPECT_EQ(get_bytes(0x1028, 24), handler);  // the taos image holds nothing to match
  // The cache flush and the system call that turns interrupts back on happen whether or not the
  // words matched, so the status must end with both 0x404 bits set in either case.
  EXPECT_EQ(flush.calls().size(), 1u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);  // system call 2 after it
  EXPECT_EQ(lw(0x80076f04), kKitRa);

  // Synthetic: the expected words are the handler's, the replacements distinct.
  for (uint32_t i = 0; i < 6; ++i) {
    sw(0x80049d64 + 4 * i, lw(0x1028 + 4 * i));
    sw(0x80049d7c + 4 * i, 0xC0DE0000 + i);
  }
  g_cpu.sr = 0x405;
  guest_call(taos_80049cb8);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(lw(0x1028 + 4 * i), 0xC0DE0000 + i);
  EXPECT_EQ(flush.calls().size(), 2u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);
}

// --- C run time

using TaosCrtTest = TaosLibTest;

TEST_F(TaosCrtTest, TheHeapLiesBetweenTheImageEndAndTheStackReserve) {
  const struct {
    uint32_t top, reserve, size;
  } cases[] = {
      {0x801fff00, 0x10000, 0x3a780},  // ends at 0x801eff00
      {0x801fff00, 0x8000, 0x42780},
      {0x801b5780, 0, 0},              // the top at the heap start
      {0x801b5700, 0, 0},              // below it
      {0x801b578f, 0, 0},              // aligned down to the heap start
  };
  for (const auto& c : cases) {
    sw(0x8004d9dc, c.top);
    sw(0x80073c14, c.reserve);
    guest_call(taos_80040e48);
    EXPECT_EQ(lw(0x80073b74), 0x801b5780u) << std::hex << c.top;
    EXPECT_EQ(lw(0x80073b70), c.size) << std::hex << c.top;
    // The free block's size leaves out 16 bytes of the heap for bookkeeping. A heap smaller than
    // that must give 0, since the subtraction would wrap.
    EXPECT_EQ(lw(0x801b5780 + 8), c.size < 16 ? 0 : c.size - 16);  // one free block
  }
  // The last cases left a heap of size 0, so it is set up again before a block is asked for.
  sw(0x8004d9dc, 0x801fff00);
  sw(0x80073c14, 0x10000);
  guest_call(taos_80040e48);
  EXPECT_EQ(lw(0x80073b74) + lw(0x80073b70), 0x801eff00u);
  uint32_t block = guest_call(taos_80041e5c, {100}).v0;
  EXPECT_GT(block, 0x801b5780u);
  EXPECT_LT(block, 0x801eff00u);
}

TEST_F(TaosCrtTest, ConstructorsRunOnceLastFirstAndTheSeparatorTestReadsOneByte) {
  // The table is a count followed by the function pointers. They run from the end, so B prints
  // before A, and the word at 0x80076d7c, set to 1, keeps the second call from running them again.
  sw(0x801b1760, 2);
  sw(0x801b1764, kRecA);
  sw(0x801b1768, kRecB);
  guest_call(taos_80040d60);
  guest_call(taos_80040d60);
  EXPECT_EQ(g_out, "BA");
  EXPECT_EQ(lw(0x80076d7c), 1u);

  // The characters are slash and backslash, then both again with a higher bit set to show that the
  // upper bytes are ignored, then colon and full stop, which are not separators.
  const uint32_t cases[][2] = {{0x2F, 1}, {0x5C, 1}, {0x12F, 1}, {0x15C, 1}, {0x3A, 0}, {0x2E, 0}};
  for (const auto& c : cases) EXPECT_EQ(guest_call(taos_80041f0c, {c[0]}).v0, c[1]) << c[0];
}

TEST_F(TaosCrtTest, TheDirectoryCopyUsesTaosCells) {
  put_str(0x80073c1c, "bu00:\\");
  // The error cell starts at 99 so that the 0 after a successful copy is seen to be written.
  sw(0x80073b78, 99);
  EXPECT_EQ(guest_call(taos_8004251c, {0x80180000, 124}).v0, 0x80180000u);
  EXPECT_EQ(get_str(0x80180000), "bu00:\\");
  EXPECT_EQ(lw(0x80073b78), 0u);
  EXPECT_EQ(guest_call(taos_8004251c, {0x80180000, 0}).v0, 0u);
  EXPECT_EQ(lw(0x80073b78), 22u);
  // The text has 6 characters and needs 7 bytes with its end mark, so a size of 6 is one short and
  // gives error 34, out of range. The size of 0 above is an invalid argument, error 22.
  EXPECT_EQ(guest_call(taos_8004251c, {0x80180000, 6}).v0, 0u);
  EXPECT_EQ(lw(0x80073b78), 34u);
}

// --- the format engine's tables, found by their contents

constexpr uint32_t kEngine = kTaosFormatEngine;
constexpr uint32_t kFlags = kTaosFormatFlags;

// Formats into a fixed guest buffer and returns the text. Two arguments are passed every time; a
// format that uses one leaves the other unread.
std::string taos_sprintf(const char* format, uint32_t a, uint32_t b) {
  put_str(0x80181000, format);
  guest_call(taos_80040ea8, {0x80180000, 0x80181000, a, b});
  return get_str(0x80180000);
}

using TaosFormatTest = TaosLibTest;

TEST_F(TaosFormatTest, SprintfFindsTheTablesByTheirContents) {
  plant_taos_format_tables(kFlags, kFlags + 0x236F0);
  EXPECT_EQ(taos_sprintf("%d-%02x", 7, 10), "7-0a");
  // 0xFFFFFF85 is -123 as a signed word, so the plus flag adds nothing and width 5 pads with one
  // space. BEEF fills its width of 4 exactly. The whole text has 11 characters, hence the pointer
  // ending in 0x0b.
  EXPECT_EQ(taos_sprintf("%+5d|%-4X|", 0xFFFFFF85, 0xBEEF), " -123|BEEF|");
  EXPECT_EQ(lw(0x80076d80), 0x8018000bu);  // the sink's pointer: past the last character
}

TEST_F(TaosFormatTest, ThePowersOfTenElsewhereInTheImageAreFoundOnce) {
  plant_taos_format_tables(kFlags, 0x80073b7c);
  EXPECT_EQ(taos_sprintf("%d-%02x", 7, 10), "7-0a");
  // The value is above the signed range and has ten digits, so it needs the largest power of ten
  // in the table and an unsigned conversion.
  EXPECT_EQ(taos_sprintf("%u", 4000000000u, 0), "4000000000");
}

TEST_F(TaosFormatTest, TablesMovedBetweenStartsAreFoundAgain) {
  plant_taos_format_tables(kFlags, kFlags + 0x236F0);
  EXPECT_EQ(taos_sprintf("%d-%02x", 7, 10), "7-0a");
  // Clears the old flag table and the digit strings, which begin 0x28 bytes before it. A location
  // remembered from the first call is then wrong, and the second call can pass only if the engine
  // checks it and searches again.
  for (uint32_t a = kFlags - 0x28; a < kFlags + 0x200; a += 4) sw(a, 0);
  plant_taos_format_tables(kFlags + 0x1000, kFlags + 0x1000 + 0x236F0);
  EXPECT_EQ(taos_sprintf("%x.%d", 255, 42), "ff.42");
}

using TaosFormatDeathTest = TaosLibTest;

TEST_F(TaosFormatDeathTest, OneChangedFlagWordStopsTheRun) {
  plant_taos_format_tables(kFlags, kFlags + 0x236F0);
  // The table is indexed by the character minus 0x20, so '-' is entry 13. One foreign word in it
  // breaks the run, and the search then finds no table at all.
  sw(kFlags + 4 * ('-' - 0x20), kEngine + 0x120);  // not one of the flag handlers
  EXPECT_EXIT(taos_sprintf("%d", 7, 0), ::testing::ExitedWithCode(1), "0 runs of its flag handlers");
}

TEST_F(TaosFormatDeathTest, ASecondFlagRunOrMissingDigitsStopTheRun) {
  // Elsewhere than the other tests' tables, so that none found before still holds.
  const uint32_t flags = kFlags + 0x2000;
  plant_taos_format_tables(flags, flags + 0x236F0);
  // Seventeen handler addresses in a row look like a second flag table. With two candidates the
  // engine must stop, as it has no way to choose.
  for (uint32_t i = 0; i < 17; ++i) sw(0x80060000 + 4 * i, kEngine + 0x130);
  EXPECT_EXIT(taos_sprintf("%d", 7, 0), ::testing::ExitedWithCode(1), "2 runs of its flag handlers");
  // The second run is taken away again, so the next failure can come only from the digits.
  // EXPECT_EXIT runs its statement in a child process, so the planted memory here is not touched
  // by the call that ended.
  for (uint32_t i = 0; i < 17; ++i) sw(0x80060000 + 4 * i, 0);
  put_str(flags - 0x28, "0123456789ABCDEF");
  EXPECT_EXIT(taos_sprintf("%d", 7, 0), ::testing::ExitedWithCode(1), "tables beside it are not");
}

// --- interrupt manager and frame wait

class TaosManagerTest : public TaosLibTest {
 protected:
  // Starts the manager and checks that it answers with its record. A second start answers 0, so a
  // test can use this helper once.
  void start() { ASSERT_EQ(guest_call(taos_80049d98).v0, kTaosRecord); }
};

TEST_F(TaosManagerTest, ASecondStartAnswers0AndChangesNothing) {
  start();
  EXPECT_EQ(lhu(kTaosRecord), 1u);
  EXPECT_EQ(lw(kTaosRecord + 60), 0x8007564cu);   // the dispatcher's stack
  EXPECT_EQ(lw(kTaosRecord + 56), 0x80049f94u);   // resumes in the start's second half
  EXPECT_EQ(g_bios.custom_exit, kTaosRecord + 56);
  EXPECT_EQ(lw(kTaosTable + 20), 0x8004a75cu);
  EXPECT_EQ(lw(kTaosTable + 4), 0x8004a984u);
  // The record holds one handler word per interrupt source from offset 4, so source n is at 4 + 4
  // * n: source 0 at 4 and source 3 at 16.
  EXPECT_EQ(lw(kTaosRecord + 4), 0x8004a6f0u);    // source 0: the vertical-blank part
  EXPECT_EQ(lw(kTaosRecord + 16), 0x8004a804u);   // source 3: the DMA part
  EXPECT_EQ(lhu(kTaosFakeLineMode), 0x107u);
  // The copy covers 4,200 bytes from the record on, so a second start that cleared or rebuilt a
  // part of it would show.
  std::vector<uint8_t> before = get_bytes(kTaosRecord, 4200);
  EXPECT_EQ(guest_call(taos_80049d98).v0, 0u);
  EXPECT_EQ(get_bytes(kTaosRecord, 4200), before);
}

TEST_F(TaosManagerTest, ASetterBeforeTheStartStoresNothing) {
  // Bit 2 belongs to the source used below. It is set beforehand so that the setter would be
  // caught changing the mask as well as the record, where source 2's word is at offset 12.
  irq_write(1, 0x4);
  EXPECT_EQ(guest_call(taos_80049dc8, {2, kTaosCbA}).v0, 0u);
  EXPECT_EQ(lw(kTaosRecord + 12), 0u);
  EXPECT_EQ(lhu(kTaosRecord + 48), 0u);
  EXPECT_EQ(irq_read(1), 0x4u);
}

TEST_F(TaosManagerTest, SourceZeroInTellsTheBiosToStopAcknowledgingAndOutToStartAgain) {
  StandIn ack(TA_SLOT(taos_8004ae08)), counter(TA_SLOT(taos_8004adf8));
  start();
  ASSERT_EQ(ack.calls().size(), 1u);
  EXPECT_EQ(ack.calls()[0][0], 0u);
  ASSERT_EQ(counter.calls().size(), 1u);
  EXPECT_EQ(counter.calls()[0][0], 3u);
  EXPECT_EQ(counter.calls()[0][1], 0u);
  // Handler 0 removes the vertical-blank part that the start installed, and the setter answers
  // with that old handler. The removal repeats the two BIOS calls with their last argument at 1,
  // so the BIOS acknowledges the interrupt itself again.
  EXPECT_EQ(guest_call(taos_80049dc8, {0, 0}).v0, 0x8004a6f0u);
  ASSERT_EQ(ack.calls().size(), 2u);
  EXPECT_EQ(ack.calls()[1][0], 1u);
  ASSERT_EQ(counter.calls().size(), 2u);
  EXPECT_EQ(counter.calls()[1][0], 3u);
  EXPECT_EQ(counter.calls()[1][1], 1u);
}

TEST_F(TaosManagerTest, TheCardStartWordIsReadFromTaosData) {
  sw(0x8007576c, 0x1234);
  EXPECT_EQ(guest_call(taos_8004ae24).v0, 0x1234u);
}

// Blanks come from a stand-in vertical-blank event that only counts.
void taos_test_blank(uint64_t due) {
  // The next blank is counted from the time this one was due and not from the present, so late
  // handling does not make the period drift.
  sched_at(EV_VBLANK, due + kFrameCycles);
  sw(kTaosVblankCount, lw(kTaosVblankCount) + 1);
}

class TaosWaitTest : public TaosManagerTest {
 protected:
  void SetUp() override {
    TaosManagerTest::SetUp();
    // The handler table is global and outlives the fixture, so the old entry is kept and put back
    // in TearDown; other tests would otherwise get blanks that merely count.
    saved_ = g_event_handlers[EV_VBLANK];
    g_event_handlers[EV_VBLANK] = taos_test_blank;
    sched_at(EV_VBLANK, kFrameCycles);
  }
  void TearDown() override {
    g_event_handlers[EV_VBLANK] = saved_;
    TaosManagerTest::TearDown();
  }
  // Gives the number of blanks that pass during one wait, taken as a difference so that the
  // starting count does not matter.
  uint32_t blanks_of(uint32_t mode) {
    uint32_t before = lw(kTaosVblankCount);
    guest_call(taos_8004a458, {mode});
    return lw(kTaosVblankCount) - before;
  }
  EventHandler saved_ = nullptr;
};

TEST_F(TaosWaitTest, WaitTwoTwiceReturnsTwoBlanksApart) {
  // The length of the first wait depends on the end recorded before it, so its result is not
  // checked. It serves to record an end from which the second one is exactly two blanks away.
  blanks_of(2);
  EXPECT_EQ(blanks_of(2), 2u);
  EXPECT_EQ(lw(kTaosEndVblank), lw(kTaosVblankCount));
  EXPECT_EQ(blanks_of(0), 1u);
}

TEST_F(TaosWaitTest, MinusOneAnswersTheCountAndOneTheWrappedElapsedLines) {
  sw(kTaosVblankCount, 4321);
  EXPECT_EQ(guest_call(taos_8004a458, {0xFFFFFFFF}).v0, 4321u);
  sw(kTaosEndLines, 0xFFF0);
  // The line counter has wrapped past 16 bits: 0x0005 - 0xFFF0 is 0x15 in 16 bits, 16 lines up to
  // the wrap and 5 after it.
  sw(kTaosFakeLines, 0x0005);
  EXPECT_EQ(guest_call(taos_8004a458, {1}).v0, 0x15u);
  EXPECT_EQ(lw(kTaosEndLines), 0xFFF0u);  // neither mode records anything
  EXPECT_EQ(lw(kTaosVblankCount), 4321u);
}

// --- system module: the vertical-blank handler list

constexpr uint32_t kRec1 = 0x80110000, kRec2 = 0x80110010, kRec3 = 0x80110020, kRec4 = 0x80110030;

// Fills in the function at offset 8 and the priority at 12. The links, previous at 0 and next at
// 4, are left to the insert routine.
void put_handler(uint32_t rec, uint32_t fn, uint32_t priority) {
  sw(rec + 8, fn);
  sw(rec + 12, priority);
}

using TaosListTest = TaosLibTest;

TEST_F(TaosListTest, HandlersRunByPriorityAndEqualOnesInInsertionOrder) {
  put_handler(kRec1, kTaosCbA, 5);
  put_handler(kRec2, kTaosCbB, 3);
  put_handler(kRec3, kTaosCbC, 5);
  put_handler(kRec4, kTaosCbD, 1);
  // Inserted as A 5, B 3, C 5, D 1, the list becomes D, B, A, C. A lower number runs earlier, and
  // C goes behind A because an equal priority is placed after those already there.
  for (uint32_t rec : {kRec1, kRec2, kRec3, kRec4}) guest_call(taos_8003a91c, {rec});
  EXPECT_EQ(lw(kTaosListHead), kRec4);
  EXPECT_EQ(lw(kRec4 + 0), 0u);
  EXPECT_EQ(lw(kRec3 + 4), 0u);
  guest_call(taos_8003aa84);
  EXPECT_EQ(g_taos_trace, "DBAC");
  EXPECT_EQ(lw(kTaosFrames), 1u);
  EXPECT_EQ(lw(kTaosFrames2), 1u);
}

TEST_F(TaosListTest, ASelfRemovalKeepsTheWalkAndAnEmptyRecordIsSkipped) {
  // The first handler unlinks its own record while the list is being walked. The walk must still
  // reach the third record, past the second, which has no function and would otherwise mean a call
  // to address 0.
  put_handler(kRec1, kTaosCbUnlinkSelf, 1);
  put_handler(kRec2, 0, 2);
  put_handler(kRec3, kTaosCbC, 3);
  g_taos_unlink = kRec1;
  for (uint32_t rec : {kRec1, kRec2, kRec3}) guest_call(taos_8003a91c, {rec});
  guest_call(taos_8003aa84);
  EXPECT_EQ(g_taos_trace, "UC");
  EXPECT_EQ(lw(kTaosListHead), kRec2);
  EXPECT_EQ(lw(kRec2 + 0), 0u);
  guest_call(taos_8003aa84);
  EXPECT_EQ(g_taos_trace, "UCC");
  // The tail is removed first and then the head, which is by now the last record left, so the head
  // cell must become 0.
  guest_call(taos_8003adb0, {kRec3});
  guest_call(taos_8003adb0, {kRec2});
  EXPECT_EQ(lw(kTaosListHead), 0u);
}

TEST_F(TaosListTest, TheStopAnswers0ThenMinus1AndTheTransferSettingsKeepTheirCells) {
  StandIn set_vblank(TA_SLOT(taos_80049e28));
  put_handler(kRec1, kTaosCbA, 1);
  guest_call(taos_8003a91c, {kRec1});
  sw(kTaosModuleOn, 1);
  EXPECT_EQ(guest_call(taos_8003aa44).v0, 0u);
  // The first stop turns the module off, so the second finds nothing to do: it answers -1 and does
  // not set the vertical-blank callback again. The handlers stay linked, ready for a later start.
  EXPECT_EQ(guest_call(taos_8003aa44).v0, 0xFFFFFFFFu);
  ASSERT_EQ(set_vblank.calls().size(), 1u);
  EXPECT_EQ(set_vblank.calls()[0][0], 0u);
  EXPECT_EQ(lw(kTaosListHead), kRec1);

  // The mode is kept as given in one cell, while a second cell, also the answer, is 1 for mode 1
  // and 0 for mode 5.
  EXPECT_EQ(guest_call(taos_8003b954, {5}).v0, 0u);
  EXPECT_EQ(lw(0x8007423c), 5u);
  EXPECT_EQ(lw(0x800741e8), 0u);
  EXPECT_EQ(guest_call(taos_8003b954, {1}).v0, 1u);
  EXPECT_EQ(lw(0x800741e8), 1u);
  // The size is answered as given, but the cell keeps an eighth of it: 8,192 / 8 = 1,024.
  EXPECT_EQ(guest_call(taos_8003b93c, {8192}).v0, 8192u);
  EXPECT_EQ(lw(0x800741e4), 1024u);
}

TEST_F(TaosListTest, TheControllerStopForwarderCallsTaosLibraryStop) {
  StandIn stop(TA_SLOT(taos_8003e23c));
  guest_call(taos_8003aa24);
  EXPECT_EQ(stop.calls().size(), 1u);
}

// tamenu's insert: the same body on tamenu's list head (tamenu resident).
TEST_F(TaosListTest, TamenusInsertLinksIntoItsOwnList) {
  // The routine belongs to tamenu, so that image is made the resident one before its insert is
  // called. The zero in taos's head at the end shows that the two lists stay apart.
  make_resident(tamenu_sig);
  put_handler(kRec1, kTaosCbA, 7);
  put_handler(kRec2, kTaosCbB, 2);
  guest_call(tamenu_80040994, {kRec1});
  guest_call(tamenu_80040994, {kRec2});
  EXPECT_EQ(lw(0x8007b580), kRec2);
  EXPECT_EQ(lw(kRec2 + 4), kRec1);
  EXPECT_EQ(lw(kRec1 + 0), kRec2);
  EXPECT_EQ(lw(kTaosListHead), 0u);
}

// --- graphics library

class TaosGraphicsTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    plant_gpu_cells();
    // The width and height of the video memory are the limits against which the word builders and
    // the fill clamp, so they must be planted before a test calls them.
    sh(kTaosGpuState + 4, 1024);
    sh(kTaosGpuState + 6, 512);
  }
};

TEST_F(TaosGraphicsTest, DrawingAreaWordsClampToTheLimits) {
  // The first pair is x -5 and y 600, clamped to 0 and 511, and 511 << 10 gives 0x7FC00. In the
  // next, x 1024 becomes 1023 and y -1 becomes 0. The drawing offset is not clamped but cut to 11
  // bits for each part.
  EXPECT_EQ(guest_call(taos_80047930, {0xFFFFFFFB, 600}).v0, 0xE307FC00u);
  EXPECT_EQ(guest_call(taos_800479c8, {1024, 0xFFFFFFFF}).v0, 0xE40003FFu);
  EXPECT_EQ(guest_call(taos_80047a60, {0xFFFFFFFF, 3}).v0, 0xE5001FFFu);  // x 0x7FF, y 3 << 11
  EXPECT_EQ(guest_call(taos_80047910, {1, 1, 0xFFFF}).v0, 0xE1000FFFu);  // page bits 0x9FF, 0x200, 0x400
}

TEST_F(TaosGraphicsTest, AFillOnSixtyFourBoundariesIsOneNodeElseARectangleAndARestore) {
  StandIn send(TA_SLOT(taos_80048358));
  const uint32_t rect = 0x80180000;
  // x 64, width 128: the direct fill.
  sh(rect, 64), sh(rect + 2, 10), sh(rect + 4, 128), sh(rect + 6, 20);
  EXPECT_EQ(guest_call(taos_80047bf4, {rect, 0x00123456}).v0, 0u);
  // The top byte is the node's length of five words and the low 24 bits are the end mark. Position
  // and size are packed with y and height in the upper half: 10 and 64 give 0x000A0040, 20 and 128
  // give 0x00140080.
  EXPECT_EQ(lw(kTaosFillPacket), 0x05FFFFFFu);
  EXPECT_EQ(lw(kTaosFillPacket + 4), 0xE6000000u);
  EXPECT_EQ(lw(kTaosFillPacket + 12), 0x02123456u);
  EXPECT_EQ(lw(kTaosFillPacket + 16), 0x000A0040u);
  EXPECT_EQ(lw(kTaosFillPacket + 20), 0x00140080u);
  ASSERT_EQ(send.calls().size(), 1u);
  EXPECT_EQ(send.calls()[0][0], kTaosFillPacket);

  // In the first shape x is not a multiple of 64, in the second the width is not. Either one rules
  // out the direct fill, which works in whole blocks.
  const uint32_t shapes[][2] = {{8, 128}, {64, 100}};
  for (const auto& s : shapes) {
    // Cleared on each pass, so the second node's tag has to be written anew. The first node, of
    // eight words, links to it; it puts back the drawing state that the rectangle changed.
    sw(kTaosFillPacket + 0x28, 0);
    sh(rect, s[0]), sh(rect + 4, s[1]);
    guest_call(taos_80047bf4, {rect, 0x00ABCDEF});
    EXPECT_EQ(lw(kTaosFillPacket), 0x08076DDCu) << s[0];
    EXPECT_EQ(lw(kTaosFillPacket + 24), 0x60ABCDEFu);
    EXPECT_EQ(lw(kTaosFillPacket + 0x28), 0x03FFFFFFu);
    EXPECT_EQ(lw(kTaosFillPacket + 0x2c) >> 24, 0xE3u);
  }
  // Wider than the VRAM: clamped to 1,023, and the caller's rectangle shows it.
  sh(rect + 4, 2000);
  guest_call(taos_80047bf4, {rect, 0});
  EXPECT_EQ(lhu(rect + 4), 1023u);
}

TEST_F(TaosGraphicsTest, ControlWordsLeaveTheirLowByteInTheShadow) {
  // The top byte, 3, is the command number and the low byte its value. The shadow keeps one byte
  // per command, so asking for command 3 reads back the 1.
  guest_call(taos_800482e0, {0x03000001});
  EXPECT_EQ(lbu(0x80076dff), 0x01u);
  EXPECT_EQ(guest_call(taos_80048304, {3}).v0, 1u);
}

TEST_F(TaosGraphicsTest, TheOrderingTableClearEndsInTheLibrarysNode) {
  StandIn link(0x80003100);
  sw(kTaosDriverTable + 44, 0x80003100);
  EXPECT_EQ(guest_call(taos_80046b30, {0x80120000, 16}).v0, 0x80120000u);
  ASSERT_EQ(link.calls().size(), 1u);
  EXPECT_EQ(link.calls()[0][0], 0x80120000u);
  EXPECT_EQ(link.calls()[0][1], 16u);
  EXPECT_EQ(lw(0x800743fc), 0x040743E8u);
  // Entry 0 is where drawing ends, so it has length 0 and links to the library's node at 0x743FC,
  // which has four words of its own.
  EXPECT_EQ(lw(0x80120000), 0x000743FCu);
}

TEST_F(TaosGraphicsTest, TheTimeOutIsArmed240BlanksAheadAndTheVideoStandardKept) {
  sw(kTaosVblankCount, 1000);
  sw(0x8007444c, 77);
  guest_call(taos_80048b90);
  // 1,000 + 240 = 1,240. The 77 planted in the second cell must go to 0, so that a new wait does
  // not start with the count of an earlier one.
  EXPECT_EQ(lw(0x80074448), 1240u);
  EXPECT_EQ(lw(0x8007444c), 0u);
  EXPECT_EQ(guest_call(taos_8004a668, {1}).v0, 0u);
  EXPECT_EQ(guest_call(taos_8004a67c).v0, 1u);
  EXPECT_EQ(lw(0x800756fc), 1u);
  // Three bytes are filled and the fourth keeps its 0, so the word reads 0x005A5A5A; a fill by
  // whole words would spoil it.
  EXPECT_EQ(guest_call(taos_800491e8, {0x80120000, 0x5A, 3}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lw(0x80120000), 0x005A5A5Au);
}

}  // namespace
