// tamenu's CD-ROM pieces and read state on tamenu's cells: the read
// preparation and the command record, the callback setters and the
// interrupt routine's use of them, the reset's hook-up, the sector fetch,
// and the small steps of the read machine (stop, pauses, seek, wait, the
// idle handler, BCD). The library calls below them stand in where a drive
// would answer; tamain's and taos's CD cells hold a pattern every test must
// leave as it found it.
#include "game/common/sdk/cd/cd_lib.h"
#include "tamenu_cd_test.routines.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <vector>

namespace {

// tamenu's CD-ROM library and read-state cells.
constexpr uint32_t kCompleteCb = 0x8007ba0c, kReadyCb = 0x8007ba10, kStatus = 0x8007ba1c;
constexpr uint32_t kStatus2 = 0x8007ba20, kSpareCb = 0x8007b9c4, kSpareCell = 0x8007b9f8;
constexpr uint32_t kSyncState = 0x8007bcec, kReadyState = 0x8007bced;
constexpr uint32_t kResponse = 0x8009b6e8, kReadyResponse = 0x8009b6f0;
constexpr uint32_t kPort0Cell = 0x8007bcd4;
constexpr uint32_t kCopyLeft = 0x800a85e8, kCopyDest = 0x800a85f0;
constexpr uint32_t kSentParams = 0x800a85f8, kSentCode = 0x800a85fc;
constexpr uint32_t kDriveState = 0x80073eca, kResultByte = 0x80073ec9, kKind = 0x80073ec6;
constexpr uint32_t kLastResult = 0x800a8600, kTarget = 0x800a85ec;
constexpr uint32_t kMode = 0x80073ed0, kRequest = 0x80073ecb, kDiscState = 0x80073ecc;
constexpr uint32_t kDirPhase = 0x80070f38, kDirSector = 0x80070f28, kDirName = 0x800a8440;
constexpr uint32_t kIdleHandler = 0x8003e890;

// The library reaches the CD ports through pointer cells, so pointing a cell at this RAM address
// turns port accesses into plain memory writes that a test can read back.
constexpr uint32_t kFakeCdPort = 0x80120040;  // the index port as a RAM word

// A range is half open: it covers the bytes from at up to, but not including, at + bytes.
struct Range {
  uint32_t at, bytes;
};
// tamain's and taos's CD-ROM library blocks, response buffers and drive bytes.
constexpr Range kOtherCdCells[] = {{0x800b5f80, 0x28}, {0x80099502, 12}, {0x800c00e8, 8},
                                   {0x800c0a7c, 12},   {0x80076d84, 0x28}, {0x8004f75a, 12}};
// The kit's own pattern, so that cells both poison agree.
uint8_t pattern(uint32_t a) { return uint8_t(0x3C ^ (a >> 2)); }

// SetUp runs the base fixture first and then fills the other two executables' CD cells. TearDown
// checks those cells before the base fixture tears down, while guest memory still holds what the
// test left, and stops at the first changed byte of each range, so one stray block gives one
// failure rather than dozens.
class TamenuCdTest : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    for (const Range& r : kOtherCdCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, pattern(a));
    sw(kPort0Cell, kFakeCdPort);
  }
  void TearDown() override {
    for (const Range& r : kOtherCdCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
        if (lbu(a) != pattern(a)) {
          ADD_FAILURE() << std::hex << "another executable's CD cell changed at 0x" << a;
          break;
        }
    TamenuLibTest::TearDown();
  }
};

TEST_F(TamenuCdTest, ThePreparationRaisesTheCountToWordsBeforeCountingSectors) {
  const struct {
    uint32_t bytes, stored, sectors;
  } cases[] = {{0, 0, 0}, {1, 4, 1}, {2049, 2052, 2}, {2048, 2048, 1}, {4093, 4096, 2}};
  // The count is raised to a multiple of 4 first and the sectors are counted from that. For 2049
  // bytes, 2052 is stored, which is one full sector of 2048 plus 4 bytes, so 2 sectors. A count of
  // 0 stays 0 and needs no sector.
  for (const auto& c : cases) {
    CallResult r = guest_call(tamenu_80040540, {0x80110000, c.bytes});
    EXPECT_EQ(r.v0, c.sectors) << c.bytes;
    EXPECT_EQ(lw(kCopyLeft), c.stored) << c.bytes;
    EXPECT_EQ(lw(kCopyDest), 0x80110000u);
    // The routine also leaves its word mask in v1, and the test holds it to that register value as
    // well as to the result.
    EXPECT_EQ(r.v1, 0xFFFFFFFCu);
  }
}

TEST_F(TamenuCdTest, TheCommandRecordKeepsTheCodeAndParametersAndSendsThroughTheRetries) {
  StandIn sent(TA_SLOT(tamenu_80047828), 1);
  EXPECT_EQ(guest_call(tamenu_80040510, {0x1106, 0x80110000, 0x80110010}).v0, 1u);
  EXPECT_EQ(lbu(kSentCode), 0x06u);
  EXPECT_EQ(lw(kSentParams), 0x80110000u);
  ASSERT_EQ(sent.calls().size(), 1u);
  EXPECT_EQ(sent.calls()[0][0], 0x06u);  // masked to 8 bits
  EXPECT_EQ(sent.calls()[0][1], 0x80110000u);
  EXPECT_EQ(sent.calls()[0][2], 0x80110010u);
}

TEST_F(TamenuCdTest, TheSettersSwapTheirCellsAndReturnThePrevious) {
  const struct {
    NativeFn fn;
    uint32_t cell;
  } cases[] = {{tamenu_800476c4, kCompleteCb}, {tamenu_800476d8, kReadyCb},
               {tamenu_80048448, kSpareCb},    {tamenu_8004845c, kSpareCell}};
  for (const auto& c : cases) {
    sw(c.cell, 0x80102000);
    // The old value is planted just above, so a setter that returned the new value or nothing
    // would be caught here.
    EXPECT_EQ(guest_call(c.fn, {0x80102040}).v0, 0x80102000u);
    EXPECT_EQ(lw(c.cell), 0x80102040u);
  }
}

TEST_F(TamenuCdTest, TheInterruptRoutineCallsOnlyTheCallbacksThatAreSet) {
  // The script for the answer routine: both events due on the first call, then 0, which ends the
  // interrupt routine's loop. Calls past the end of the list also give 0, so the loop cannot run
  // on.
  std::vector<uint32_t> due = {kCdCallComplete | kCdCallReady, 0};
  size_t next = 0;
  StandIn answer(TA_SLOT(tamenu_80048480), [&](CPU* cpu) { cpu->v0() = next < due.size() ? due[next++] : 0; });
  StandIn complete(0x80102000), ready(0x80102040);
  sb(kSyncState, 2);
  sb(kReadyState, 1);
  sw(kCompleteCb, 0x80102000);
  // The ready event is still reported as due, so only the zero in this cell keeps the ready
  // callback from being called.
  sw(kReadyCb, 0);  // disabled
  guest_call(tamenu_80049b08);
  EXPECT_TRUE(ready.calls().empty());
  ASSERT_EQ(complete.calls().size(), 1u);
  // A callback gets its state byte first and the address of its response buffer second. The two
  // events have separate state bytes and buffers, which is why the bytes planted above differ, 2
  // and 1.
  EXPECT_EQ(complete.calls()[0][0], 2u);
  EXPECT_EQ(complete.calls()[0][1], kResponse);
  // Rewinds the script so that both events are due again, this time with only the ready callback
  // set.
  next = 0;
  sw(kCompleteCb, 0);
  sw(kReadyCb, 0x80102040);
  guest_call(tamenu_80049b08);
  EXPECT_EQ(complete.calls().size(), 1u);
  ASSERT_EQ(ready.calls().size(), 1u);
  EXPECT_EQ(ready.calls()[0][0], 1u);
  EXPECT_EQ(ready.calls()[0][1], kReadyResponse);
}

TEST_F(TamenuCdTest, TheResetLeavesNoCallbackAndHooksTheRoutineOnSource2) {
  StandIn start(TA_SLOT(tamenu_8004e590));
  StandIn source(TA_SLOT(tamenu_8004e5c0));
  // A nonzero value goes in first, so that the zeros afterwards can only come from the reset.
  for (uint32_t c : {kCompleteCb, kReadyCb, kStatus, kStatus2}) sw(c, 0x5555);
  guest_call(tamenu_8004957c);
  for (uint32_t c : {kCompleteCb, kReadyCb, kStatus, kStatus2}) EXPECT_EQ(lw(c), 0u) << std::hex << c;
  EXPECT_EQ(start.calls().size(), 1u);
  ASSERT_EQ(source.calls().size(), 1u);
  EXPECT_EQ(source.calls()[0][0], 2u);
  // This is the guest address of the interrupt routine that the test above calls directly.
  EXPECT_EQ(source.calls()[0][1], 0x80049b08u);
}

TEST_F(TamenuCdTest, TheSectorFetchAlwaysReports1) {
  StandIn transfer(TA_SLOT(tamenu_80049910), 0);
  EXPECT_EQ(guest_call(tamenu_80047ac8, {0x80110000, 512}).v0, 1u);
  ASSERT_EQ(transfer.calls().size(), 1u);
  EXPECT_EQ(transfer.calls()[0][0], 0x80110000u);
  EXPECT_EQ(transfer.calls()[0][1], 512u);
}

TEST_F(TamenuCdTest, StopPausesAndSeek) {
  std::vector<std::vector<uint32_t>> commands;
  // Records each command as its code, followed by three parameter bytes when a parameter pointer
  // is given. A command without parameters is a list of one, which the final comparison relies on.
  StandIn sent(TA_SLOT(tamenu_80047828), 1, [&](CPU* cpu) {
    std::vector<uint32_t> c = {cpu->a0()};
    if (cpu->a1() != 0)
      for (uint32_t i = 0; i < 3; ++i) c.push_back(lbu(cpu->a1() + i));
    commands.push_back(c);
  });
  sw(kCompleteCb, 0x80102000);
  sw(kReadyCb, 0x80102040);
  sb(kDriveState, 5);
  EXPECT_EQ(guest_call(tamenu_80035894).v0, 0u);  // stop
  EXPECT_EQ(lw(kCompleteCb), kIdleHandler);
  EXPECT_EQ(lw(kReadyCb), 0u);
  EXPECT_EQ(lbu(kDriveState), 0u);

  // The stop has just cleared this cell, so it is set again to show that the next call clears it
  // too.
  sw(kReadyCb, 0x80102040);
  EXPECT_EQ(guest_call(tamenu_800359a0).v0, 1u);
  EXPECT_EQ(lbu(kDriveState), 1u);
  EXPECT_EQ(lw(kReadyCb), 0u);
  EXPECT_EQ(guest_call(tamenu_800359cc).v0, 2u);
  EXPECT_EQ(lbu(kDriveState), 2u);

  // A stale result is planted because a new seek must begin with the result byte at 0.
  sb(kResultByte, 3);
  // Sector 0 lies 150 frames into the disc, which is 2 seconds at 75 frames a second, so the
  // expected position is 00:02:00. Target 1205 becomes 1355 frames: 18 seconds are 1350, and 5
  // remain. The parameters are BCD, so 18 is sent as 0x18.
  sw(kTarget, 0);
  EXPECT_EQ(guest_call(tamenu_80035958).v0, 3u);
  EXPECT_EQ(lbu(kResultByte), 0u);
  EXPECT_EQ(lbu(kDriveState), 3u);
  sw(kTarget, 16 * 75 + 150 * 0 + 5);  // 16 s 5 frames in: 00:18:05 with the lead-in
  guest_call(tamenu_80035958);
  EXPECT_EQ(commands, (std::vector<std::vector<uint32_t>>{
                          {9}, {9}, {2, 0x00, 0x02, 0x00}, {2, 0x00, 0x18, 0x05}}));
}

TEST_F(TamenuCdTest, TheWaitReturnsAtOnceWhenIdle) {
  sb(kDriveState, 0);
  sb(kResultByte, 4);
  uint64_t before = g_cpu.cycles;
  EXPECT_EQ(guest_call(tamenu_8003ec50).v0, 4u);
  // The bound on cycles shows that the routine did not wait for a frame to pass before it returned
  // the result byte.
  EXPECT_LT(g_cpu.cycles - before, 100u);
}

TEST_F(TamenuCdTest, TheIdleHandlerKeepsTheAnswerAndAnOpenShellResetsTheDriveCheck) {
  constexpr uint32_t kBytes = 0x80110000;
  const uint8_t answer[4] = {0x02, 0x11, 0x22, 0x33};
  put_bytes(kBytes, answer, 4);
  sb(kResultByte, 0);
  guest_call(tamenu_8003e890, {3, kBytes});
  EXPECT_EQ(lbu(kKind), 3u);
  // The four answer bytes are kept as one little-endian word, so the first byte, 0x02, ends up
  // lowest.
  EXPECT_EQ(lw(kLastResult), 0x33221102u);
  EXPECT_EQ(lbu(kResultByte), 0u);  // the shell is closed
  // Every mark gets a value that differs from its reset value, so each check below proves a write.
  // The answer then changes from 0x02 to 0x12, which adds bit 0x10, the open shell.
  sb(kMode, 0x80);
  sb(kRequest, 0);
  sb(kDiscState, 2);
  sb(kDirPhase, 3);
  sw(kDirSector, 22);
  sb(kDirName, 'X');
  sb(kBytes, 0x12);  // shell open
  guest_call(tamenu_8003e890, {2, kBytes});
  EXPECT_EQ(lbu(kResultByte), 4u);
  EXPECT_EQ(lbu(kMode), 0u);
  EXPECT_EQ(lbu(kRequest), 1u);
  EXPECT_EQ(lbu(kDiscState), 0u);
  EXPECT_EQ(lbu(kDirPhase), 0u);
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kDirName), 0u);
}

TEST_F(TamenuCdTest, BcdDigitsBecomeTheirValue) {
  const struct {
    uint32_t bcd, value;
  } cases[] = {{0x99, 99}, {0x12345678, 12345678}, {0, 0}, {0x00000150, 150}};
  for (const auto& c : cases) EXPECT_EQ(guest_call(tamenu_80040474, {c.bcd}).v0, c.value) << std::hex << c.bcd;
}

TEST_F(TamenuCdTest, AnAnswerOfAKindOutside1To5IsAcknowledgedAndIgnored) {
  // the four ports as RAM bytes: no response byte, the flags naming kind 6
  for (uint32_t i = 0; i < 4; ++i) sw(kPort0Cell + 4 * i, kFakeCdPort + i);
  // This word store clears all four port bytes at once, so the flags in the fourth byte have to be
  // set after it.
  sw(kFakeCdPort, 0);
  sb(kFakeCdPort + 3, 6);
  // Both state bytes and the response buffer are noted beforehand, because an ignored answer must
  // leave all of them as they were.
  sb(kSyncState, 3);
  sb(kReadyState, 1);
  std::vector<uint8_t> response = get_bytes(kResponse, 16);
  EXPECT_EQ(guest_call(tamenu_80048480).v0, 0u);  // no callback due
  EXPECT_EQ(lbu(kSyncState), 3u);
  EXPECT_EQ(lbu(kReadyState), 1u);
  EXPECT_EQ(get_bytes(kResponse, 16), response);
  // The port is plain RAM here, so it keeps the last byte written. The 6 planted above has become
  // 7, the acknowledge.
  EXPECT_EQ(lbu(kFakeCdPort + 3), 7u);  // acknowledged
}

TEST_F(TamenuCdTest, TheDataRoutineSetterGivesTheDefaultForZero) {
  constexpr uint32_t kDataCallback = 0x80073ec0;
  sw(kDataCallback, 0x80102000);
  EXPECT_EQ(guest_call(tamenu_80035dd8, {0}).v0, 0x80102000u);
  EXPECT_EQ(lw(kDataCallback), 0x80035c20u);
  EXPECT_EQ(guest_call(tamenu_80035c9c, {8}).v0, 1u);
  // The same query gives 1 with the drive state at 0 and 0 with a read under way.
  sb(kDriveState, 0);
  EXPECT_EQ(guest_call(tamenu_8003ec10).v0, 1u);
  sb(kDriveState, 3);
  EXPECT_EQ(guest_call(tamenu_8003ec10).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_80035c9c, {9}).v0, 0u);
}

}  // namespace
