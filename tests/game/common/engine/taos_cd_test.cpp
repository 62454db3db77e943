// The front end's CD routines: the CD library's setters, interrupt set-up and
// start, the file read engine and the CD-XA music on taos's cells, run by a
// drive stand-in over synthetic sectors, and the GameDataFile accessors over
// a synthetic file.
#include "taos_cd_test.routines.h"
#include "runtime/services.h"
#include "tests/game/taos/taos_cd_kit.h"

#include <numeric>
#include <optional>
#include <vector>

using namespace taos_cd;

namespace {

constexpr uint32_t kBuf = 0x80150000;

// The term i * 11 repeats every 256 bytes, so i >> 8 is added to make each 256-byte page differ
// from the one before. With seed 1, byte 0 is 37 and byte 256 is 38. Data copied to the wrong page
// or taken from another seed's sector therefore fails the comparison.
Bytes pattern(size_t n, uint32_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed * 37 + i * 11 + (i >> 8));
  return b;
}

void fill(uint32_t at, size_t n, uint8_t v) {
  for (size_t i = 0; i < n; ++i) sb(at + uint32_t(i), v);
}

// ---------------------------------------------------------------------------
// The CD library's setters, interrupt set-up and start.

using TaosCdLibrary = TaosCdTest;

TEST_F(TaosCdLibrary, EachSetterReturnsTheOldWordAndTouchesOnlyItsCell) {
  struct Case {
    NativeFn fn;
    uint32_t cell;
  } cases[] = {{taos_80042ecc, kCompleteCb}, {taos_80042ee0, kReadyCb},
               {taos_80043c50, kSpareCb}, {taos_80043c64, kSpare}};
  for (const Case& c : cases) {
    // All the cells are refilled for each setter, since the setter tried before has left its new
    // value in one of them. The filler comes from the cell's own address, so the later check can
    // work it out again.
    for (const Case& o : cases) sw(o.cell, 0x80001000 + o.cell % 256);
    uint32_t own = lw(c.cell);
    EXPECT_EQ(guest_call(c.fn, {0x80012345}).v0, own);
    EXPECT_EQ(lw(c.cell), 0x80012345u);
    // Storing the value the cell holds returns it and changes nothing.
    EXPECT_EQ(guest_call(c.fn, {0x80012345}).v0, 0x80012345u);
    for (const Case& o : cases)
      if (o.cell != c.cell) {
        EXPECT_EQ(lw(o.cell), 0x80001000 + o.cell % 256);
      }
  }
}

TEST_F(TaosCdLibrary, TheInterruptSetUpClearsFourCellsAndPutsTheHandlerOnSourceTwo) {
  StandIn start(TA_SLOT(taos_80049d98), 0x80074634);
  StandIn source(TA_SLOT(taos_80049dc8));
  for (uint32_t cell : {kReadyCb, kCompleteCb, kStatus2, kStatus}) sw(cell, 0xDEAD0000 | cell % 256);
  // The spare callback is not one of the four cells to be cleared, so it holds a live value that
  // must survive the set-up.
  sw(kSpareCb, 0x80042d1c);
  guest_call(taos_80044d84);
  for (uint32_t cell : {kReadyCb, kCompleteCb, kStatus2, kStatus}) EXPECT_EQ(lw(cell), 0u);
  EXPECT_EQ(lw(kSpareCb), 0x80042d1cu);
  ASSERT_EQ(start.calls().size(), 1u);
  ASSERT_EQ(source.calls().size(), 1u);
  EXPECT_EQ(source.calls()[0][0], 2u);
  EXPECT_EQ(source.calls()[0][1], 0x80045310u);
}

TEST_F(TaosCdLibrary, TheSectorTransferReportsTheTransfersOutcome) {
  StandIn xfer(TA_SLOT(taos_80045118), 0);
  EXPECT_EQ(guest_call(taos_800432d0, {kBuf, 0}).v0, 1u);
  xfer.result = 1;
  EXPECT_EQ(guest_call(taos_800432d0, {kBuf, 512}).v0, 0u);
  ASSERT_EQ(xfer.calls().size(), 2u);
  EXPECT_EQ(xfer.calls()[1][1], 512u);
}

TEST_F(TaosCdLibrary, AStartThatSucceedsAtTheThirdResetInstallsTheDefaults) {
  int tries = 0;
  // The first two resets fail and the third succeeds. Exactly three calls show that the start
  // stops retrying at the first success.
  StandIn reset(TA_SLOT(taos_80042d84), [&](CPU* cpu) { cpu->v0() = ++tries == 3 ? 1 : 0; });
  StandIn print(TA_SLOT(taos_8004b328));
  sw(kSpare, 0x80001234);
  EXPECT_EQ(guest_call(taos_80042c48).v0, 1u);
  ASSERT_EQ(reset.calls().size(), 3u);
  for (const auto& c : reset.calls()) EXPECT_EQ(c[0], 1u);
  EXPECT_EQ(lw(kCompleteCb), 0x80042cccu);
  EXPECT_EQ(lw(kReadyCb), 0x80042cf4u);
  EXPECT_EQ(lw(kSpareCb), 0x80042d1cu);
  EXPECT_EQ(lw(kSpare), 0u);
  EXPECT_TRUE(print.calls().empty());
}

TEST_F(TaosCdLibrary, ADeadDriveGetsFiveResetsOneDiagnosticAndResultZero) {
  StandIn reset(TA_SLOT(taos_80042d84), 0);
  StandIn print(TA_SLOT(taos_8004b328));
  // Each cell gets a known word, because a start that fails must install none of the defaults and
  // must not clear the spare cell either.
  for (uint32_t cell : {kCompleteCb, kReadyCb, kSpareCb, kSpare}) sw(cell, 0x80005000 + cell % 256);
  EXPECT_EQ(guest_call(taos_80042c48).v0, 0u);
  EXPECT_EQ(reset.calls().size(), 5u);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], 0x8004d3acu);
  for (uint32_t cell : {kCompleteCb, kReadyCb, kSpareCb, kSpare}) EXPECT_EQ(lw(cell), 0x80005000 + cell % 256);
}

TEST_F(TaosCdLibrary, TheDefaultCallbacksDeliverTheLibrarysEvents) {
  StandIn deliver(TA_SLOT(taos_8004b128), 1);
  // Each callback is paired with the event code it must deliver. The first uses 0x20 and the other
  // two share 0x40, so the loop checks the latest call each time and the total of three comes
  // last.
  const std::pair<NativeFn, uint32_t> cases[] = {
      {taos_80042ccc, 0x20}, {taos_80042cf4, 0x40}, {taos_80042d1c, 0x40}};
  for (const auto& [fn, spec] : cases) {
    guest_call(fn, {2, kBuf});
    ASSERT_FALSE(deliver.calls().empty());
    EXPECT_EQ(deliver.calls().back()[0], 0xF0000003u);
    EXPECT_EQ(deliver.calls().back()[1], spec);
  }
  EXPECT_EQ(deliver.calls().size(), 3u);
}

// ---------------------------------------------------------------------------
// The file read engine.

class TaosCdRead : public TaosCdTest {
 protected:
  // The state is noted right after the start, before the drive has answered anything, so that the
  // drive's list includes the state the start itself sets.
  void start(uint32_t dest, uint32_t sector, uint32_t bytes) {
    guest_call(taos_8002c454, {dest, sector, bytes});
    drive.note_state();
  }
  // Answers until the drive reads sectors.
  void until_reading() {
    // The three answers are those to commands 2, 14 and 6, which take the state from 3 through 4
    // and 5 to 6.
    for (int i = 0; i < 3; ++i) drive.step();
    ASSERT_EQ(lbu(kState), 6u);
  }
  TaosDrive drive;
};

TEST_F(TaosCdRead, AFileOf5001BytesRunsThroughTheStatesAndDelivers5004Bytes) {
  Bytes file = pattern(3 * kSector, 1);
  for (uint32_t k = 0; k < 3; ++k)
    drive.sectors[300 + k] = Bytes(file.begin() + k * kSector, file.begin() + (k + 1) * kSector);
  // The filler reaches past the 5,004 bytes expected. The last sector may deliver only 908 bytes,
  // 5004 less two sectors of 2048, and the 96 bytes behind them must keep 0xEE.
  fill(kBuf, 5100, 0xEE);
  start(kBuf, 300, 5001);
  EXPECT_EQ(lw(kLeft), 5004u);  // raised to whole words
  drive.pump();
  // States 3 to 5 each wait for one command's answer, 6 takes the sectors, and 1 waits for the
  // pause that ends the read.
  EXPECT_EQ(drive.states, (std::vector<uint32_t>{0, 3, 4, 5, 6, 1, 0}));
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2, 14, 6, 9}));
  EXPECT_EQ(drive.params[1], (Bytes{0xA0, 0}));
  EXPECT_EQ(drive.delivered, (std::vector<uint32_t>{300, 301, 302}));
  EXPECT_EQ(get_bytes(kBuf, 5004), Bytes(file.begin(), file.begin() + 5004));
  EXPECT_EQ(get_bytes(kBuf + 5004, 96), Bytes(96, 0xEE));
  EXPECT_EQ(guest_call(taos_80038da0).v0, 0u);
  EXPECT_EQ(guest_call(taos_8002c484).v0, 1u);
  // The default callbacks are back.
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
  EXPECT_EQ(lw(kReadyCb), 0u);
}

// The count works out at no sectors, yet the engine still seeks, reads and pauses once. Only the
// sector's header is taken, and the target moves on from 40 to 41.
TEST_F(TaosCdRead, ACountOfZeroReadsOneSectorAndWritesNothing) {
  drive.sectors[40] = pattern(kSector, 2);
  fill(kBuf, 64, 0xEE);
  start(kBuf, 40, 0);
  drive.pump();
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2, 14, 6, 9}));
  EXPECT_EQ(drive.delivered.size(), 0u);  // the header only: no data words
  EXPECT_EQ(get_bytes(kBuf, 64), Bytes(64, 0xEE));
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(lw(kTarget), 41u);
}

TEST_F(TaosCdRead, ARestartMidReadMovesToTheNewSectorAndDestination) {
  drive.sectors[100] = pattern(kSector, 3);
  // Sector 101 belongs to the first read and is available, but it must not be delivered once the
  // restart has come in.
  drive.sectors[101] = pattern(kSector, 4);
  drive.sectors[200] = pattern(kSector, 5);
  const uint32_t kOther = kBuf + 0x8000;
  fill(kOther, kSector, 0xEE);
  start(kBuf, 100, 2 * kSector);
  until_reading();
  drive.step();  // sector 100 delivered
  start(kOther, 200, kSector);
  // A start during state 6 only raises the flag and leaves the state alone. The move itself
  // happens when the drive next answers: a pause, then the whole sequence of commands again for
  // sector 200.
  EXPECT_EQ(lbu(kFlag), 1u);
  EXPECT_EQ(lbu(kState), 6u);
  drive.pump();
  EXPECT_EQ(drive.delivered, (std::vector<uint32_t>{100, 200}));
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2, 14, 6, 9, 2, 14, 6, 9}));
  EXPECT_EQ(get_bytes(kBuf, kSector), drive.sectors[100]);
  EXPECT_EQ(get_bytes(kOther, kSector), drive.sectors[200]);
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(lbu(kResult), 0u);
}

TEST_F(TaosCdRead, AWrongHeaderGivesThreeAReSeekAndAFinalZero) {
  drive.sectors[70] = pattern(kSector, 6);
  start(kBuf, 70, kSector);
  until_reading();
  // The engine expects sector 70, and the header now names 71. That sets result 3 and state 2,
  // which pauses the drive and then seeks again. The second attempt meets the right header, so the
  // result returns to 0 and sector 70 is delivered once.
  drive.header_override = 71;
  drive.step();
  EXPECT_EQ(lbu(kResult), 3u);
  EXPECT_EQ(lbu(kState), 2u);
  drive.pump();
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2, 14, 6, 9, 2, 14, 6, 9}));
  EXPECT_EQ(lbu(kResult), 0u);
  EXPECT_EQ(drive.delivered, (std::vector<uint32_t>{70}));
  EXPECT_EQ(get_bytes(kBuf, kSector), drive.sectors[70]);
}

TEST_F(TaosCdRead, ADiskErrorGivesTwoStateZeroAndTheDestinationUntouched) {
  fill(kBuf, 256, 0xEE);
  start(kBuf, 70, kSector);
  drive.error_next = 0x04;  // the seek fails: an error, no lid
  drive.pump();
  EXPECT_EQ(lbu(kResult), 2u);
  EXPECT_EQ(lbu(kState), 0u);
  // After the failed seek only the pause follows: the mode and read commands are not sent. The
  // result stays 2 through the pause, so the wait can still report it.
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2, 9}));
  EXPECT_EQ(get_bytes(kBuf, 256), Bytes(256, 0xEE));
  EXPECT_EQ(guest_call(taos_80038da0).v0, 2u);
}

TEST_F(TaosCdRead, AnOpenedLidGivesFourAtOnceAndLosesTheDisc) {
  // These cells are filled as if a disc had been identified and a directory read, so that the loss
  // of the disc shows in each of them.
  sb(kDiscState, 2);
  sb(kDirPhase, 1);
  sw(kDirSector, 22);
  sb(kDirName, 'A');
  start(kBuf, 70, kSector);
  // Unlike the 0x04 of the plain error, 0x11 has bit 0x10 set, the open lid. That bit decides
  // between ending at once with result 4 and pausing with result 2.
  drive.error_next = 0x11;
  drive.step();
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lbu(kState), 0u);  // at once: no pause is waited for
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2}));
  EXPECT_EQ(lbu(kDriveRequest), 1u);  // the disc is identified again
  EXPECT_EQ(lbu(kDiscState), 0u);
  EXPECT_EQ(lbu(kMode), 0u);
  EXPECT_EQ(lbu(kDirPhase), 0u);
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kDirName), 0u);
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
}

TEST_F(TaosCdRead, AStartIsRefusedWhileTheDriveStepHasWorkOrAStreamRuns) {
  // A nonzero result from the drive step means it still has work, and the start then gives up with
  // result 4 before any command is sent.
  drive.step_.result = 2;
  start(kBuf, 70, kSector);
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lbu(kState), 0u);
  drive.step_.result = 0;
  // State 12 belongs to the music stream. The refusal gives 1 here and must leave the state alone,
  // or the stream would lose its place. The result is cleared first so that the 1 is known to be
  // new.
  sb(kState, 12);
  sb(kResult, 0);
  start(kBuf, 70, kSector);
  EXPECT_EQ(lbu(kResult), 1u);
  EXPECT_EQ(lbu(kState), 12u);
  EXPECT_TRUE(drive.commands.empty());
}

TEST_F(TaosCdRead, AnAbortWhenIdleLeavesRequestZeroAndWhileReadingPausesToIdle) {
  // With nothing running, an abort must not leave a request behind, since the flag would otherwise
  // be met by the next read.
  guest_call(taos_8002c970);
  EXPECT_EQ(lbu(kFlag), 0u);
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_TRUE(drive.commands.empty());

  drive.sectors[10] = pattern(kSector, 7);
  start(kBuf, 10, 4 * kSector);
  until_reading();
  drive.step();
  guest_call(taos_8002c970);
  EXPECT_EQ(lbu(kFlag), 0u);
  EXPECT_EQ(lbu(kState), 1u);
  drive.pump();
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2, 14, 6, 9}));
  EXPECT_EQ(drive.delivered, (std::vector<uint32_t>{10}));
}

TEST_F(TaosCdRead, AnAbortBeforeTheSectorsComeEndsAtTheNextCompletion) {
  start(kBuf, 10, kSector);  // the seek is in flight
  guest_call(taos_8002c970);
  // No sector has come yet, so the abort cannot act at once and leaves 2 in the flag. The
  // completion of the seek finds it and ends the read. The drive never began reading, so no pause
  // is sent and command 2 stays the only one.
  EXPECT_EQ(lbu(kFlag), 2u);
  drive.pump();
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{2}));
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
}

TEST_F(TaosCdRead, AStopMetWhileReadingTakesTheRestartsCase) {
  // Cases 7 and 8 swapped, so the case taken shows in the state.
  sw(kReadCases + 4 * 6, 0x8002c730);
  sw(kReadCases + 4 * 7, 0x8002c720);
  // State 6 and flag 2 are planted by hand, because an abort during state 6 pauses at once and
  // leaves the flag at 0, as shown above. The case table holds guest code addresses, so exchanging
  // two of its words is enough to change where the dispatch goes.
  sb(kState, 6);
  sb(kFlag, 2);
  sw(kCompleteCb, kReadCompleteAt);
  guest_call(taos_8002c5f8, {2, kBuf});
  EXPECT_EQ(lbu(kState), 1u);
  EXPECT_EQ(lbu(kFlag), 0u);
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{9}));
}

TEST_F(TaosCdRead, TheSetUpKeepsTheCountInWholeWordsAndGivesTheSectors) {
  const struct {
    uint32_t bytes, kept, sectors;
  } cases[] = {{0, 0, 0}, {1, 4, 1}, {2048, 2048, 1}, {2049, 2052, 2}, {5001, 5004, 3}};
  for (const auto& c : cases) {
    // The sectors are counted from the raised count: 5001 becomes 5004, which is two full sectors
    // and 908 bytes, so 3.
    EXPECT_EQ(guest_call(taos_8003145c, {kBuf, c.bytes}).v0, c.sectors) << c.bytes;
    EXPECT_EQ(lw(kLeft), c.kept);
    EXPECT_EQ(lw(kDest), kBuf);
  }
}

TEST_F(TaosCdRead, TheHandlerSetterPutsTheCopyBackForZero) {
  // The setter returns the handler it replaces, so the first call gives the default copy and the
  // second gives the address just stored.
  EXPECT_EQ(guest_call(taos_80038d78, {0x80012000}).v0, kCopyAt);
  EXPECT_EQ(guest_call(taos_80038d78, {0}).v0, 0x80012000u);
  EXPECT_EQ(lw(kHandler), kCopyAt);
}

TEST_F(TaosCdRead, TheMarksResetEmptiesTheDirectoryCache) {
  sb(kDirPhase, 3);
  sw(kDirSector, 5);
  sb(kDirName, 'X');
  guest_call(taos_80031240);
  EXPECT_EQ(lbu(kDirPhase), 0u);
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kDirName), 0u);
}

TEST_F(TaosCdRead, TheReadAndWaitLoaderReportsTheOutcomeInTheErrorCell) {
  constexpr uint32_t kFileError = 0x80073b78;
  drive.sectors[90] = pattern(kSector, 8);
  // A handler left over from another user is planted. The loader must put the copy back before it
  // reads, or the sectors would go to that handler instead of the destination.
  sw(kHandler, 0x80012000);
  // The wait: the drive answers until the read has ended.
  StandIn wait(TA_SLOT(taos_80038da0), [&](CPU* cpu) {
    drive.pump();
    cpu->v0() = lbu(kResult);
  });
  EXPECT_EQ(guest_call(taos_8002fed4, {kBuf, 90, 100}).v0, 0u);
  EXPECT_EQ(lw(kHandler), kCopyAt);  // the copy to the destination
  EXPECT_EQ(lw(kFileError), 0u);
  EXPECT_EQ(get_bytes(kBuf, 100), Bytes(drive.sectors[90].begin(), drive.sectors[90].begin() + 100));
  // The failed seek gives result 2, which the loader turns into -1 for its caller and 5 in the
  // error cell. The successful read before it left 0 there.
  drive.error_next = 0x04;
  EXPECT_EQ(guest_call(taos_8002fed4, {kBuf, 90, 100}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lw(kFileError), 5u);
}

// ---------------------------------------------------------------------------
// CD-XA music.

constexpr uint32_t kClips = 0x80140000, kClipNames = 0x80141000;

class TaosCdMusic : public TaosCdTest {
 protected:
  void SetUp() override {
    TaosCdTest::SetUp();
    sh(kGameData + 0x12, 8);
    sw(kGameData + 0x38, kClips);
    sw(kGameData + 0x34, kClipNames);
    // Each clip entry is 8 bytes: its first sector, counted from the start of the music file, and
    // its length in sectors. Clip c starts at 100 * c + 1, so no two clips share a start.
    for (uint32_t c = 0; c < 8; ++c) {
      sw(kClips + 8 * c, 100 * c + 1);
      sw(kClips + 8 * c + 4, 16);
    }
    sw(kMusicBase, 1000);
    sb(kMode, 0);
    sh(kVolume, 0x3FFF);
    // Zero here means that no clip is recorded, and a play request then does nothing.
    sw(kClipStart, 0);
    sw(kSectorRoutine, 0);
  }
  TaosDrive drive;
  StandIn acked_{TA_SLOT(taos_80042ef4), 1};
  StandIn wait_{TA_SLOT(taos_8004a458)};
};

TEST_F(TaosCdMusic, ClipSixPlaysChannelTwoThroughStatesElevenToSixteen) {
  EXPECT_EQ(guest_call(taos_8002c130, {6, 1}).v0, 1u);
  EXPECT_TRUE(drive.commands.empty());  // nothing is sent yet
  // The music file starts at sector 1000 and clip 6 at 601 within it, so play starts at 1601. Its
  // 16 sectors put the end at 1617, one past the last. Channel 2 is the remainder of 6 divided by
  // 4, in keeping with the phase mask of 3.
  EXPECT_EQ(lw(kClipStart), 1000u + 601);
  EXPECT_EQ(lw(kClipBytes), 16u * 2048);
  EXPECT_EQ(lw(kRangeStart), 1601u);
  EXPECT_EQ(lw(kRangeEnd), 1617u);
  EXPECT_EQ(lw(kPhaseMask), 3u);
  EXPECT_EQ(lbu(kStreamMode), 0x68u);
  EXPECT_EQ(lbu(kFilterFile), 1u);
  EXPECT_EQ(lbu(kFilterChannel), 2u);
  EXPECT_EQ(lhu(kLoop), 1u);
  EXPECT_EQ(guest_call(taos_8002c1f4).v0, 0u);  // idle
  guest_call(taos_8002c214);
  drive.note_state();
  EXPECT_EQ(lw(kCompleteCb), kStreamCompleteAt);
  EXPECT_EQ(lw(kReadyCb), kStreamReadyAt);
  // Each answer moves the stream on by one state. The commands behind them set the filter to file
  // 1 and channel 2, set the mode, locate the start, begin the read and ask for the position.
  for (int i = 0; i < 5; ++i) drive.step();
  EXPECT_EQ(drive.states, (std::vector<uint32_t>{0, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(drive.commands, (std::vector<uint32_t>{0x0D, 0x0E, 0x02, 0x1B, 0x10}));
  EXPECT_EQ(drive.params[0], (Bytes{1, 2}));
  EXPECT_EQ(drive.params[1][0], 0x68u);
  Bytes at = position_of(1601);
  EXPECT_EQ(drive.params[2], (Bytes{at[0], at[1]}));
  // A poll in state 16 sends a new position request and falls back to state 15, whose answer
  // brings 16 again. Playing is therefore a loop between these two states.
  EXPECT_EQ(guest_call(taos_8002c1f4).v0, 1u);  // playing; a position is asked for
  EXPECT_EQ(lbu(kState), 15u);
}

TEST_F(TaosCdMusic, ThePositionKeepsTheStartsPhaseBits) {
  // Four channels are interleaved sector by sector, so a report may name a neighbour's sector. The
  // low two bits are replaced by those of the start, which keeps the position on the clip's own
  // channel. The returned 16 is the stream's next state.
  sw(kRangeStart, 0x1001);
  sw(kRangeEnd, 0x3000);
  sw(kPhaseMask, 3);
  Bytes at = position_of(0x2006);
  put_bytes(kBuf, at.data(), 3);
  EXPECT_EQ(guest_call(taos_800309f4, {kBuf}).v0, 16u);
  EXPECT_EQ(lw(kPosition), 0x2005u);  // 0x2004 | (0x1001 & 3)
  EXPECT_EQ(lbu(kEndFlag), 0u);
}

TEST_F(TaosCdMusic, AClipOfNoSectorsEndsAtItsFirstCheck) {
  // With no sectors the end equals the start, so the first position report already counts as past
  // the end. The loop flag is 0, so the stream goes to state 9 and pauses instead of starting
  // over.
  sw(kClips + 8 * 1 + 4, 0);
  guest_call(taos_8002c130, {1, 0});
  EXPECT_EQ(lw(kRangeEnd), lw(kRangeStart));
  guest_call(taos_8002c214);
  for (int i = 0; i < 5; ++i) drive.step();
  EXPECT_EQ(lbu(kState), 9u);  // the check found the end: pausing to stop
  EXPECT_EQ(lbu(kEndFlag), 1u);
  EXPECT_EQ(lw(kPosition), lw(kRangeStart));
  drive.step();
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(drive.commands.back(), 9u);
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
}

TEST_F(TaosCdMusic, TheLoopFlagResumesTheClipThroughStatesTenToSixteen) {
  sw(kClips + 8 * 3 + 4, 4);  // a short clip: the second report passes its end
  guest_call(taos_8002c130, {3, 1});
  guest_call(taos_8002c214);
  for (int i = 0; i < 5; ++i) drive.step();
  ASSERT_EQ(lbu(kState), 16u);
  // The list is cut back to the current state, so that what follows shows only the resume.
  drive.states = {16};
  guest_call(taos_8002c1f4);  // a position report: past the end
  drive.note_state();
  // Seven answers are needed: one from 15 to 10, one from 10 to 11, and five more along the usual
  // chain to 16.
  for (int i = 0; i < 7; ++i) drive.step();
  EXPECT_EQ(drive.states, (std::vector<uint32_t>{16, 15, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(lbu(kEndFlag), 0u);
  // The re-located play starts at the clip's first sector again.
  size_t locate = 0;
  // The locate command was sent twice, once for each start, and the loop keeps the index of the
  // last one, the resume's.
  for (size_t i = 0; i < drive.commands.size(); ++i)
    if (drive.commands[i] == 2) locate = i;
  Bytes first = position_of(1000 + 301);
  EXPECT_EQ(drive.params[locate], (Bytes{first[0], first[1]}));
}

TEST_F(TaosCdMusic, AClipOutsideTheTableSetsNothingUp) {
  // The table has 8 clips, so 8 is the first number past it. The -1 is what a name search gives
  // when nothing is found, so it has to be refused as a negative number.
  for (int32_t clip : {-1, 8, 1000}) {
    EXPECT_EQ(guest_call(taos_8002c130, {uint32_t(clip), 1}).v0, 0u) << clip;
    EXPECT_EQ(lw(kClipStart), 0u);
    EXPECT_EQ(lw(kPosition), 0u);
    EXPECT_EQ(lhu(kLoop), 0u);
    guest_call(taos_8002c214);  // no clip recorded: nothing starts
    EXPECT_TRUE(drive.commands.empty());
    EXPECT_EQ(lbu(kState), 0u);
  }
  EXPECT_TRUE(acked_.calls().empty());
}

TEST_F(TaosCdMusic, TheTrackTableNamesAClipOrMinusOne) {
  const char* names[] = {"TITLE", "SELECT", "RACE"};
  uint32_t p = kClipNames;
  for (const char* n : names) {
    std::string s(n);
    // An entry is a length byte, the text and a terminating 0, and the length counts that 0. TITLE
    // stores 6 and takes 7 bytes, which is why the pointer moves by 2 plus the text's size.
    sb(p, uint32_t(s.size() + 1));
    put_str(p + 1, s);
    p += 2 + uint32_t(s.size());
  }
  // The count drops to the three names written here, so that the search for NONE ends with the
  // list and does not run into unwritten entries.
  sh(kGameData + 0x12, 3);
  put_str(kBuf, "RACE");
  put_str(kBuf + 16, "NONE");
  sw(kTrackTable + 4 * 5, kBuf);
  sw(kTrackTable + 4 * 6, kBuf + 16);
  EXPECT_EQ(guest_call(taos_8002c100, {5}).v0, 2u);
  EXPECT_EQ(guest_call(taos_8002c100, {6}).v0, 0xFFFFFFFFu);
}

TEST_F(TaosCdMusic, TheStopAsksTheStreamToStopAndPausesIt) {
  guest_call(taos_8002c130, {2, 1});
  guest_call(taos_8002c214);
  for (int i = 0; i < 5; ++i) drive.step();
  ASSERT_EQ(lbu(kState), 16u);
  guest_call(taos_8002baa8);
  drive.pump();
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(drive.commands.back(), 9u);
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
  // The clip stays recorded, so the screens can start it again.
  EXPECT_EQ(lw(kClipStart), 1201u);
  // No new set-up is needed after a stop: the recorded clip is enough for the stream to enter
  // state 11 again.
  guest_call(taos_8002c214);
  EXPECT_EQ(lbu(kState), 11u);
}

class TaosCdMusicFile : public TaosCdTest {
 protected:
  StandIn input_{TA_SLOT(taos_8003a9a8)};
  StandIn name_{TA_SLOT(taos_800410c8), 0x80141200};
};

TEST_F(TaosCdMusicFile, NoClipsMeansNoLookUpAndTheBaseSectorKept) {
  // The base sector is given a recognisable value, because a game without clips must skip the
  // look-up and keep whatever the cell held.
  sh(kGameData + 0x12, 0);
  sw(kMusicBase, 77);
  StandIn lookup(TA_SLOT(taos_8002c2e0), 0);
  guest_call(taos_80029d84);
  ASSERT_EQ(input_.calls().size(), 1u);
  EXPECT_EQ(input_.calls()[0][0], 1u);
  EXPECT_TRUE(lookup.calls().empty());
  EXPECT_EQ(lw(kMusicBase), 77u);
}

TEST_F(TaosCdMusicFile, TheLookUpIsRepeatedUntilTheFileIsFound) {
  sh(kGameData + 0x12, 4);
  int tries = 0;
  StandIn lookup(TA_SLOT(taos_8002c2e0), [&](CPU* cpu) {
    // The position is written on every try, failed ones too, and only the result separates them: 2
    // twice, then 0. The base sector is then worked out from these three bytes.
    Bytes at = position_of(4321);
    put_bytes(cpu->a1(), at.data(), 3);
    cpu->v0() = ++tries < 3 ? 2 : 0;
  });
  guest_call(taos_80029d84);
  EXPECT_EQ(lookup.calls().size(), 3u);
  EXPECT_EQ(lookup.calls()[0][0], 0x80141200u);
  EXPECT_EQ(name_.calls()[0][0], 0x8004cbc8u);
  EXPECT_EQ(lw(kMusicBase), 4321u);
}

TEST_F(TaosCdMusicFile, AMusicFileMissingForGoodEndsTheProgramNamingIt) {
  sh(kGameData + 0x12, 4);
  put_str(0x80141200, "XAMUSIC.XA");
  // Every failed look-up moves the clock on by one frame, so that time passes while the routine
  // retries. The exit is checked in a child process, since it would otherwise end the test run.
  StandIn lookup(TA_SLOT(taos_8002c2e0), 2, [](CPU* cpu) { cpu->cycles += kFrameCycles; });
  EXPECT_EXIT(guest_call(taos_80029d84), ::testing::ExitedWithCode(1), "XAMUSIC.XA");
}

// ---------------------------------------------------------------------------
// The GameDataFile accessors (a synthetic file).

class TaosGameData : public TaosCdTest {
 protected:
  static constexpr uint32_t kCourses = 0x80142000, kWide = 0x80142400, kCars = 0x80142800;
  static constexpr uint32_t kLong = 0x80142c00, kCodes = 0x80143000, kMusic = 0x80143400;
  // A byte-string list of the names, each with its terminating 0 counted.
  static void put_list(uint32_t at, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      std::string s(n);
      sb(at, uint32_t(s.size() + 1));
      put_str(at + 1, s);
      at += 2 + uint32_t(s.size());
    }
  }
  void SetUp() override {
    TaosCdTest::SetUp();
    // BEACH appears twice, at 0 and 2, so that a search can show which of two equal names it
    // gives.
    put_list(kCourses, {"BEACH", "FOREST", "BEACH", "CITY"});
    put_list(kLong, {"SUNNY BEACH", "DEEP FOREST"});
    put_list(kCars, {"RED", "BLUE"});
    put_list(kMusic, {"TITLE", "RACE"});
    // Wide names: 3 characters, then 5.
    sb(kWide, 3);
    // The first wide name has a length byte and 3 characters of 2 bytes, so the second entry
    // starts 7 bytes on.
    sb(kWide + 7, 5);
    sh(kGameData + 0x0c, 4);
    sh(kGameData + 0x0e, 2);
    sh(kGameData + 0x12, 2);
    sw(kGameData + 0x18, kCourses);
    sw(kGameData + 0x20, kLong);
    sw(kGameData + 0x24, kCodes);
    sw(kGameData + 0x28, kWide);
    sw(kGameData + 0x2c, kCars);
    sw(kGameData + 0x34, kMusic);
  }
};

TEST_F(TaosGameData, TheTextAccessorsGiveTheEntryPastItsLengthByte) {
  EXPECT_EQ(guest_call(taos_80030470, {0}).v0, kCourses + 1);
  EXPECT_EQ(get_str(guest_call(taos_80030470, {1}).v0), "FOREST");
  EXPECT_EQ(get_str(guest_call(taos_80030470, {3}).v0), "CITY");
  EXPECT_EQ(get_str(guest_call(taos_8002e7f4, {1}).v0), "DEEP FOREST");
  EXPECT_EQ(get_str(guest_call(taos_8002bc34, {1}).v0), "BLUE");
  EXPECT_EQ(get_str(guest_call(taos_80038dd0, {1}).v0), "RACE");
}

TEST_F(TaosGameData, TheCountsAreSignedSixteenBitValues) {
  EXPECT_EQ(guest_call(taos_80030460).v0, 4u);
  EXPECT_EQ(guest_call(taos_80030430).v0, 2u);
  EXPECT_EQ(guest_call(taos_8002f1a0).v0, 2u);
  // The stored half-word 0xFFFE comes back as -2 in a full register, so the count is extended with
  // its sign.
  sh(kGameData + 0x0e, 0xFFFE);
  EXPECT_EQ(guest_call(taos_80030430).v0, 0xFFFFFFFEu);
}

TEST_F(TaosGameData, TheNameSearchGivesTheLowerOfEqualNamesOrMinusOne) {
  put_str(kBuf, "BEACH");
  put_str(kBuf + 16, "CITY");
  // CIT is only the beginning of CITY, so a match must cover the whole name, its end included.
  put_str(kBuf + 32, "CIT");
  EXPECT_EQ(guest_call(taos_8002bbc4, {kBuf}).v0, 0u);
  EXPECT_EQ(guest_call(taos_8002bbc4, {kBuf + 16}).v0, 3u);
  EXPECT_EQ(guest_call(taos_8002bbc4, {kBuf + 32}).v0, 0xFFFFFFFFu);
  put_str(kBuf + 48, "RACE");
  EXPECT_EQ(guest_call(taos_80030820, {kBuf + 48}).v0, 1u);
}

TEST_F(TaosGameData, ACountOfZeroOrLessSearchesNothing) {
  StandIn entry(TA_SLOT(taos_80030470));
  put_str(kBuf, "BEACH");
  for (uint32_t n : {0u, 0xFFFFu, 0x8000u}) {
    sh(kGameData + 0x0c, n);
    EXPECT_EQ(guest_call(taos_8002bbc4, {kBuf}).v0, 0xFFFFFFFFu);
  }
  EXPECT_TRUE(entry.calls().empty());
}

TEST_F(TaosGameData, TheWideNameLengthCountsCharactersNotBytes) {
  EXPECT_EQ(guest_call(taos_8002bb94, {0}).v0, 3u);
  EXPECT_EQ(guest_call(taos_8002bb94, {1}).v0, 5u);  // found 1 + 2 x 3 bytes on
}

TEST_F(TaosGameData, TheTableAccessorsWorkOutTheirAddresses) {
  EXPECT_EQ(guest_call(taos_80030440, {3}).v0, kCodes + 32 + 18);
  // A block: record 1 names the sub-block at +0x100, items of 40 bytes.
  const uint32_t kBlock = 0x80144000;
  sw(kBlock + 16 + 12, 0x100);
  sw(kBlock + 0x100 + 20, 40);
  EXPECT_EQ(guest_call(taos_8002eff8, {1, 1, kBlock}).v0, kBlock + 0x100 + 24);
  // Item 1 lies 24 bytes into the sub-block, and item 3 lies two items of 40 bytes further on, so
  // items are numbered from 1.
  EXPECT_EQ(guest_call(taos_8002eff8, {1, 3, kBlock}).v0, kBlock + 0x100 + 24 + 80);
  // With its sign extended, this offset would be -16 and the address would fall below the base.
  sh(0x80052732 + 2 * 5, 0xFFF0);  // unsigned: 65,520
  EXPECT_EQ(guest_call(taos_8002f104, {0x80100000, 5}).v0, 0x80100000u + 0xFFF0);
}

TEST_F(TaosGameData, TheSettingsAccessorsAskForTheirKeys) {
  StandIn lookup(TA_SLOT(taos_800410c8), 0x80145000);
  EXPECT_EQ(guest_call(taos_8002f1b0).v0, 0x80145000u);
  EXPECT_EQ(guest_call(taos_8002fcd0).v0, 0x80145000u);
  ASSERT_EQ(lookup.calls().size(), 2u);
  EXPECT_EQ(lookup.calls()[0][0], 0x8004cbc8u);
  EXPECT_EQ(lookup.calls()[1][0], 0x8004cbd4u);
}

TEST_F(TaosGameData, TheArchiveStubRunsItsBodyInEveryMode) {
  // The mode is a global that outlives this test, so it is saved here and put back before the
  // first fatal check. A failure there cannot leave the wrong mode to later tests.
  const int32_t saved = g_original_game;
  StandIn expand(TA_SLOT(taos_8002c00c));
  sw(kBuf + 16 + 12, 0x40);      // entry 1: offset
  sw(kBuf + 16 + 12 + 8, 1000);  // its size
  for (int32_t mode : {0, 1, 2}) {
    g_original_game = mode;
    EXPECT_EQ(guest_call(taos_8002bb54, {kBuf, 1, 0x80146000}).v0, 0x80146000u);
  }
  g_original_game = saved;
  ASSERT_EQ(expand.calls().size(), 3u);
  for (const auto& c : expand.calls()) {
    // The expansion gets the destination, the source and the size. The source is the archive's
    // base plus the entry's offset, and the destination is also what the stub returns.
    EXPECT_EQ(c[0], 0x80146000u);
    EXPECT_EQ(c[1], kBuf + 0x40);
    EXPECT_EQ(c[2], 1000u);
  }
}

}  // namespace
