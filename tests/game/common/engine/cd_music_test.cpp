// The CD music player and its control on tamain's cells: the library's
// sending command is a stand-in, and the player's callbacks are given the
// answers the library would hand them.
#include "cd_music_test.routines.h"
#include "tests/game/common/engine/cd_kit.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kAnswer = 0x80160000;
// A playlist: byte 0 is the index of the entry played last, byte 1 the number of entries, and the
// order starts at byte 2.
constexpr uint32_t kList = 0x80160100;

// cold_start is not called here, so the player moves on only when a test calls one of its
// routines, and the states in between can be checked one at a time.
class CdMusic : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    sh(kMusicVolume, 0x3F80);
    sb(kMusicMode, 0x68);
    sb(kMusicFileNo, 1);
    sb(kMusicChannel, 2);
  }
  // A completion of the command in flight, with the given answer.
  void complete(std::vector<uint8_t> answer = {0x02}) {
    put_answer(kAnswer, answer);
    // Enters the player's completion callback directly, whatever kCdCompleteCb holds, so a test
    // can begin in any state by writing kDriveState first. The 2 is the interrupt kind, complete.
    guest_call(tamain_8006fb88, {2, kAnswer});
  }
  // The end is exclusive. Mask 3 suits four interleaved channels, where a channel owns every
  // fourth sector; mask 0 leaves the position exact.
  void range(uint32_t start, uint32_t end, uint32_t mask = 3) {
    sw(kMusicStart, start);
    sw(kMusicEnd, end);
    sw(kMusicMask, mask);
  }
  // The end test on the BCD position of a sector.
  uint32_t end_test(uint32_t sector) {
    // Converts the sector to the BCD form the drive reports, overwriting kAnswer. The result is
    // the state chosen: 16 plays on, 9 pauses, 10 starts again.
    guest_call(tamain_8008386c, {sector, kAnswer});
    return guest_call(tamain_8006fa60, {kAnswer}).v0;
  }
};

// The first argument of each recorded call, which for the sending routine is the command number.
std::vector<uint32_t> codes(const StandIn& s) {
  std::vector<uint32_t> v;
  for (const auto& c : s.calls()) v.push_back(c[0]);
  return v;
}

TEST_F(CdMusic, AClipStartRunsItsCommandsOneCompletionAfterAnother) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  range(0x1000, 0x1100);
  sw(kMusicPosition, 0x1002);
  // The callbacks are installed before the first command goes out, so its completion already finds
  // the player.
  guest_call(tamain_8006f90c);
  EXPECT_EQ(lw(kCdCompleteCb), kMusicCompleteAt);
  EXPECT_EQ(lw(kCdReadyCb), kMusicReadyAt);
  EXPECT_EQ(guest_call(tamain_8006f9b0).v0, 11u);
  EXPECT_EQ(lhu(0x1F801DB0), 0x3F80u);  // full music volume
  ASSERT_EQ(send.calls().size(), 1u);
  EXPECT_EQ(send.calls()[0][0], 13u);
  EXPECT_EQ(get_bytes(send.calls()[0][1], 2), (std::vector<uint8_t>{1, 2}));

  const uint32_t states[] = {12, 13, 14};
  for (uint32_t s : states) {
    // Each completion sends the next command and steps the state: in 11 it sends 14 (mode), in 12
    // it sends 2 (location), in 13 it sends 27 (read).
    complete();
    EXPECT_EQ(lbu(kDriveState), s);
  }
  EXPECT_EQ(lbu(kMode), 0x68u);
  EXPECT_EQ(codes(send), (std::vector<uint32_t>{13, 14, 2, 27}));
  EXPECT_EQ(send.calls()[2][1] != 0, true);
  // The two answers differ in bit 5, 0x20, which the drive sets while reading. Without it command
  // 1 is sent and the state stays 14; with it command 16 follows.
  complete({0x02});  // not reading yet: the status is asked again
  EXPECT_EQ(lbu(kDriveState), 14u);
  complete({0x22});  // reading: the position is asked for
  EXPECT_EQ(lbu(kDriveState), 15u);
  // Sector 0x1050 is below the end at 0x1100, so the position report leads to playing, 16, and not
  // to the pause.
  guest_call(tamain_8008386c, {0x1050, kAnswer});
  guest_call(tamain_8006fb88, {2, kAnswer});
  EXPECT_EQ(lbu(kDriveState), 16u);
  EXPECT_EQ(codes(send), (std::vector<uint32_t>{13, 14, 2, 27, 1, 16}));
  EXPECT_EQ(lbu(kIrqKind), 2u);
}

TEST_F(CdMusic, TheLocationSentIsTheStartPosition) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  sw(kMusicPosition, 0);  // sector 0: 00:02:00
  // State 12 waits for the mode command, whose completion sends the location, so command 2 is seen
  // alone.
  sb(kDriveState, 12);
  complete();
  ASSERT_EQ(send.calls().size(), 1u);
  EXPECT_EQ(send.calls()[0][0], 2u);
  EXPECT_EQ(get_bytes(send.calls()[0][1], 3), (std::vector<uint8_t>{0x00, 0x02, 0x00}));
}

TEST_F(CdMusic, TheEndTestTakesTheChannelPhaseFromTheClipStart) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  range(0x1001, 0x3000);
  // The drive may report a neighbouring channel's sector. 0x2006 - 0x1001 = 0x1005, which is 1
  // past a multiple of four, so the stored position goes back by one to 0x2005.
  EXPECT_EQ(end_test(0x2006), 16u);
  EXPECT_EQ(lw(kMusicPosition), 0x2005u);
  EXPECT_EQ(lbu(kMusicEnded), 0u);
}

TEST_F(CdMusic, ExactlyTheEndEndsTheClipAndOneBelowPlaysOn) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  // With mask 3 the position 0x1103 would be taken back to 0x1100; mask 0 lets the test probe the
  // very last sector.
  range(0x1000, 0x1104, 0);
  EXPECT_EQ(end_test(0x1103), 16u);
  EXPECT_TRUE(send.calls().empty());
  EXPECT_EQ(end_test(0x1104), 9u);
  EXPECT_EQ(lbu(kDriveState), 9u);
  EXPECT_EQ(lbu(kMusicEnded), 1u);
  // Ending puts the position back to the clip's start, not to where the drive stopped.
  EXPECT_EQ(lw(kMusicPosition), 0x1000u);
  EXPECT_EQ(codes(send), (std::vector<uint32_t>{9}));
  // 0x3F80 >> 7 is 0x7F: quiet but not zero.
  EXPECT_EQ(lhu(0x1F801DB0), 0x3F80u >> 7);  // the volume down before the pause
  sh(kMusicLoop, 1);
  // 0x1200 is well past the end at 0x1104: the test is for at or beyond, so a missed end sector
  // does not let the clip run on.
  EXPECT_EQ(end_test(0x1200), 10u);  // with loop the clip starts again
}

TEST_F(CdMusic, ACompletionWhileStartingTheReadKeepsTheStopRequest) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  sb(kDriveState, 14);
  // Flag 2 asks for a stop and flag 1 for a restart; 0 is no request.
  sb(kFlag, 2);
  complete({0x02});
  EXPECT_EQ(lbu(kFlag), 2u);
  EXPECT_EQ(lbu(kDriveState), 14u);
  complete({0x22});
  EXPECT_EQ(lbu(kDriveState), 15u);
  complete({0x00, 0x02, 0x00});  // the position report: the stop is applied now
  EXPECT_EQ(lbu(kDriveState), 9u);
  EXPECT_EQ(lbu(kFlag), 0u);
  // This completes the pause sent on entering state 9; only then is the drive idle and the idle
  // callback back.
  complete();
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_EQ(lw(kCdCompleteCb), kIdleCallbackAt);
}

TEST_F(CdMusic, AStopWhileTheModeIsSetIdlesWithoutAPause) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  sb(kDriveState, 12);
  sb(kFlag, 2);
  // Set beforehand so that the 0 checked below shows the stop removed it.
  sw(kCdReadyCb, kMusicReadyAt);
  complete();
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_TRUE(send.calls().empty());
  EXPECT_EQ(lw(kCdCompleteCb), kIdleCallbackAt);
  EXPECT_EQ(lw(kCdReadyCb), 0u);
}

TEST_F(CdMusic, RequestsWhilePlayingGoThroughThePositionReport) {
  // A restart goes to 10 from playing or from the position report, but to 11 when a pause is
  // already under way, since no second pause is needed. A stop in 11 goes straight to idle.
  struct Case {
    uint32_t flag, state, after;
  } cases[] = {{1, 16, 10}, {2, 16, 9}, {1, 15, 10}, {1, 9, 11}, {2, 11, 0}, {0, 16, 16}};
  for (const Case& c : cases) {
    StandIn send(TA_SLOT(tamain_80083548), 1);
    sb(kFlag, c.flag);
    sb(kDriveState, c.state);
    complete();
    EXPECT_EQ(lbu(kDriveState), c.after) << c.flag << " in " << c.state;
  }
}

TEST_F(CdMusic, DriveErrorsStopTheMusicButAFailedPositionReportPlaysOn) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  sb(kDriveState, 15);
  // Kind 5 is the error. In state 15 only the position report has failed, so the clip plays on;
  // the same error in 16 sends the pause.
  guest_call(tamain_8006fb0c, {5, 0x01});
  EXPECT_EQ(lbu(kDriveState), 16u);
  guest_call(tamain_8006fb0c, {5, 0x01});
  EXPECT_EQ(lbu(kDriveState), 9u);
  EXPECT_EQ(codes(send), (std::vector<uint32_t>{9}));
  // Cleared so that the 1 below comes from the error routine: an open lid, bit 4 of the status,
  // also asks for the disc to be identified again.
  sb(kRequest, 0);
  guest_call(tamain_8006fb0c, {5, 0x11});  // lid opened
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_EQ(lbu(kRequest), 1u);
  EXPECT_EQ(lw(kCdCompleteCb), kIdleCallbackAt);
}

TEST_F(CdMusic, TheStatusQueryAsksThePositionOnlyWhenTold) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  sb(kRequest, 0);
  sb(kDriveState, 16);
  // The results are 0 for idle, 1 for playing, 2 while a position report is awaited and 3 with a
  // request waiting, even if the drive is idle. The call that sends the position command still
  // answers 1.
  EXPECT_EQ(guest_call(tamain_80078fb0, {0}).v0, 1u);
  EXPECT_TRUE(send.calls().empty());
  EXPECT_EQ(guest_call(tamain_80078fb0, {1}).v0, 1u);
  EXPECT_EQ(lbu(kDriveState), 15u);
  EXPECT_EQ(codes(send), (std::vector<uint32_t>{16}));
  EXPECT_EQ(guest_call(tamain_80078fb0, {1}).v0, 2u);
  sb(kDriveState, 0);
  EXPECT_EQ(guest_call(tamain_80078fb0, {1}).v0, 0u);
  sb(kRequest, 3);
  EXPECT_EQ(guest_call(tamain_80078fb0, {1}).v0, 3u);
}

TEST_F(CdMusic, TheDriveSpeedIsSentOnlyWhenBitSevenChanges) {
  StandIn acked(TA_SLOT(tamain_8008340c), 1);
  StandIn wait(TA_SLOT(tamain_8008a970));
  sb(kMode, 0x20);
  // From 0x20 to 0 bit 7 stays clear: the mode cell is updated but nothing is sent.
  guest_call(tamain_80070170, {0});
  EXPECT_TRUE(acked.calls().empty());
  EXPECT_EQ(lbu(kMode), 0u);
  guest_call(tamain_80070170, {0x80});
  ASSERT_EQ(acked.calls().size(), 1u);
  EXPECT_EQ(acked.calls()[0][0], 14u);
  // The parameter sent is the mode cell itself, so the cell must hold the new value before the
  // command goes out.
  EXPECT_EQ(acked.calls()[0][1], kMode);
  ASSERT_EQ(wait.calls().size(), 2u);
  EXPECT_EQ(wait.calls()[0][0], 0u);
  EXPECT_EQ(wait.calls()[1][0], 3u);
}

TEST_F(CdMusic, AClipIsSetUpFromTheClipTable) {
  StandIn acked(TA_SLOT(tamain_8008340c), 1);
  sw(kMusicFileSector, 1000);
  // An entry is 8 bytes, the first sector within the music file and then the sector count. Here
  // the start is 1000 + 40 = 1040 and the end 1040 + 12 = 1052.
  sw(kClipTable + 8 * 6, 40);   // clip 6: sectors 40 ..
  sw(kClipTable + 8 * 6 + 4, 12);
  guest_call(tamain_80070034, {6, 1});
  EXPECT_EQ(lbu(kMusicFileNo), 1u);
  EXPECT_EQ(lbu(kMusicChannel), 2u);  // 6 AND 3
  EXPECT_EQ(lbu(kMusicMode), 0x68u);
  EXPECT_EQ(lw(kMusicStart), 1040u);
  EXPECT_EQ(lw(kMusicEnd), 1052u);
  EXPECT_EQ(lw(kMusicMask), 3u);
  EXPECT_EQ(lw(kMusicPosition), 1040u);
  EXPECT_EQ(lw(kMusicClipSector), 1040u);
  EXPECT_EQ(lw(0x800994f0), 12u * 2048);
  EXPECT_EQ(lhu(kMusicLoop), 1u);
}

TEST_F(CdMusic, AClipOfNoSectorsEndsAtItsFirstTest) {
  StandIn acked(TA_SLOT(tamain_8008340c), 1);
  StandIn send(TA_SLOT(tamain_80083548), 1);
  sw(kMusicFileSector, 1000);
  sw(kClipTable + 8 * 1, 8);
  sw(kClipTable + 8 * 1 + 4, 0);
  guest_call(tamain_80070034, {1, 0});
  EXPECT_EQ(lw(kMusicEnd), lw(kMusicStart));
  // Start and end are both 1000 + 8 = 1008, and the first position already counts as the end.
  EXPECT_EQ(end_test(1008), 9u);
}

TEST_F(CdMusic, NothingStartsBeforeAClipIsSetUp) {
  StandIn play(TA_SLOT(tamain_8006fe9c));
  StandIn play_on(TA_SLOT(tamain_8006ff34));
  // A clip sector of 0 means that no clip has been set up, and both entry points then return
  // without calling the player.
  sw(kMusicClipSector, 0);
  guest_call(tamain_800700f8);
  guest_call(tamain_8006ffd8);
  EXPECT_TRUE(play.calls().empty());
  EXPECT_TRUE(play_on.calls().empty());
}

TEST_F(CdMusic, PlayingOnWhilePlayingOnlyClearsTheFlag) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  sb(kRequest, 0);
  sb(kDriveState, 16);
  sb(kFlag, 1);
  guest_call(tamain_8006ff34);
  EXPECT_EQ(lbu(kFlag), 0u);
  EXPECT_EQ(lbu(kDriveState), 16u);
  EXPECT_TRUE(send.calls().empty());
  guest_call(tamain_8006fe9c);  // from the beginning: a restart through the position report
  EXPECT_EQ(lbu(kFlag), 1u);
  EXPECT_EQ(lbu(kDriveState), 15u);
  sb(kDriveState, 0);
  // A start unlike the old position shows that playing from the beginning copies the start into
  // it.
  sw(kMusicStart, 0x500);
  guest_call(tamain_8006fe9c);  // from idle: the chain starts
  EXPECT_EQ(lbu(kDriveState), 11u);
  EXPECT_EQ(lw(kMusicPosition), 0x500u);
  EXPECT_EQ(lbu(kFlag), 0u);
}

TEST_F(CdMusic, APlaylistOfOneAlwaysGivesItsOnlyClip) {
  sb(kList, 0);
  sb(kList + 1, 1);
  // With one entry index 0 is also the last, so each call takes the shuffling path and has to come
  // back to 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(guest_call(tamain_80070124, {kList}).v0, 0u);
  EXPECT_EQ(lbu(kList), 0u);
}

TEST_F(CdMusic, TheShuffleIsAPermutation) {
  for (uint32_t n : {1u, 2u, 7u, 16u}) {
    // Fills one byte beyond the largest list, 16 entries, so that a write past entry n - 1 shows
    // up below.
    for (uint32_t i = 0; i <= 16; ++i) sb(kList + 2 + i, 0xEE);
    sb(kList, n - 1);  // the last entry played: the next call shuffles
    sb(kList + 1, n);
    uint32_t first = guest_call(tamain_80070124, {kList}).v0;
    std::vector<uint8_t> order = get_bytes(kList + 2, n);
    EXPECT_EQ(first, order[0]);
    // Sorted, a permutation of n entries must read 0 to n - 1; a repeated or lost clip breaks the
    // sequence. Only the copy is sorted, as the next call reads the list itself.
    std::sort(order.begin(), order.end());
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(order[i], i) << "n " << n;
    EXPECT_EQ(lbu(kList + 2 + n), 0xEEu);
    EXPECT_EQ(guest_call(tamain_80070124, {kList}).v0, n > 1 ? lbu(kList + 3) : lbu(kList + 2));
  }
}

TEST_F(CdMusic, TheNameLookupFindsTheFirstMatchOrNone) {
  const uint32_t kNames = 0x80141000;
  const char* names[] = {"TITLE", "RACE1", "RACE2"};
  for (uint32_t k = 0; k < 3; ++k) put_str(kNames + 16 * k, names[k]);
  // Stands in for the routine that gives a clip's name by number: clip 2 gives 0x80141020.
  StandIn name(TA_SLOT(tamain_8007a2f4), [](CPU* cpu) { cpu->v0() = 0x80141000 + 16 * cpu->a0(); });
  put_str(0x80141100, "RACE2");
  put_str(0x80141110, "RACE9");
  sh(kGameData + 18, 3);
  EXPECT_EQ(guest_call(tamain_80079044, {0x80141100}).v0, 2u);
  EXPECT_EQ(guest_call(tamain_80079044, {0x80141110}).v0, 0xFFFFFFFFu);
  // Entry 1 of a table of name pointers, 4 bytes each; the routine called next takes the index and
  // looks up the name it points to.
  sw(0x80099510 + 4, 0x80141100);
  EXPECT_EQ(guest_call(tamain_80070004, {1}).v0, 2u);
  // With no clips even a name that was found before gives -1.
  sh(kGameData + 18, 0);
  EXPECT_EQ(guest_call(tamain_80079044, {0x80141100}).v0, 0xFFFFFFFFu);
}

uint32_t g_header;  // the sector header the transfer stand-in delivers

TEST_F(CdMusic, TheReadyCallbackRunsTheEndTestOnTheSectorHeaderWhilePlaying) {
  struct Case {
    uint32_t header, state, after;  // header bytes minute, second, frame, mode (little-endian)
  } cases[] = {{0x02000300, 16, 16},   // 00:03:00 is sector 75, below the end at 100
               {0x02000400, 16, 9},    // 00:04:00 is sector 150: the end
               {0x0200FF00, 16, 16},   // a second byte read as negative is not tested
               {0x02000400, 15, 15}};  // only while playing
  for (const Case& c : cases) {
    StandIn send(TA_SLOT(tamain_80083548), 1);
    StandIn read(TA_SLOT(tamain_800837e8), [](CPU* cpu) {
      sw(cpu->a0(), g_header);
      cpu->v0() = 1;
    });
    g_header = c.header;
    range(0, 100, 0);
    sb(kDriveState, c.state);
    put_answer(kAnswer, {0x22});
    guest_call(tamain_8006fd84, {1, kAnswer});
    EXPECT_EQ(lbu(kDriveState), c.after) << std::hex << c.header;
    // Holds for each case, state 15 included: the header is read even when no end test follows.
    ASSERT_EQ(read.calls().size(), 1u);
    EXPECT_EQ(read.calls()[0][1], 1u);  // one word: the header
    EXPECT_EQ(lbu(kIrqKind), 1u);
  }
}

TEST_F(CdMusic, AStopAskedByTheDataRoutinePausesAPlayingClip) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  StandIn read(TA_SLOT(tamain_800837e8), 1);
  // The data routine's result of 1 is what asks for the stop; it is given the same kind and answer
  // address as the ready callback.
  StandIn data(0x80150020, 1);
  sw(kMusicDataCb, 0x80150020);
  sb(kDriveState, 16);
  put_answer(kAnswer, {0x22});
  guest_call(tamain_8006fd84, {1, kAnswer});
  // The flag is still 2 with the pause already sent, unlike a stop applied at a position report,
  // which clears it.
  EXPECT_EQ(lbu(kFlag), 2u);
  EXPECT_EQ(lbu(kDriveState), 9u);
  ASSERT_EQ(data.calls().size(), 1u);
  EXPECT_EQ(data.calls()[0][0], 1u);
  EXPECT_EQ(data.calls()[0][1], kAnswer);
}

}  // namespace
