// The engine's drive requests and the answers that identify the disc. The
// requests' commands go to a stand-in for the library's sending command, and
// the answers are given to the answer routine as the library would.
#include "cd_drive_test.routines.h"
#include "tests/game/common/engine/cd_kit.h"

#include <vector>

namespace {

// Guest address where the tests lay the answer bytes; it goes to the answer routine as the second
// argument, after the kind.
constexpr uint32_t kAnswer = 0x80160000;

using CdDrive = CdLibTest;

// The kept count is the request rounded up to a multiple of 4, the returned value the 2,048-byte
// sectors needed to cover it: 2,049 bytes keep 2,052 and take 2 sectors. Zero bytes give zero
// sectors.
TEST_F(CdDrive, TheReadBookkeepingRaisesTheCountToWholeWords) {
  struct Case {
    uint32_t bytes, kept, sectors;
  } cases[] = {{1, 4, 1}, {2048, 2048, 1}, {2049, 2052, 2}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(guest_call(tamain_8007a320, {0x80120000, c.bytes}).v0, c.sectors) << c.bytes;
    EXPECT_EQ(lw(0x800c0a7c), c.kept);
    EXPECT_EQ(lw(0x800c0a84), 0x80120000u);
  }
}

TEST_F(CdDrive, AfterADiscLossAnIdleDriveIsAskedItsStatus) {
  sb(kRequest, 0);
  sb(kDiscState, 2);
  sb(kMode, 0x80);
  sw(kDirSector, 22);
  put_str(kDirName, "DATA");
  guest_call(tamain_80078c74);
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lbu(kMode), 0u);
  EXPECT_EQ(lbu(kDiscState), 0u);
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);  // nothing held: an empty path is no hit
  EXPECT_EQ(lbu(kDirName), 0u);
  EXPECT_EQ(lbu(kDirPhase), 0u);

  StandIn send(TA_SLOT(tamain_80083548), 1);
  // Planted nonzero so that the zero checked after the dispatch shows the callback being cleared.
  sw(kCdReadyCb, 0x80150000);
  EXPECT_EQ(guest_call(tamain_80078ea4).v0, 1u);
  ASSERT_EQ(send.calls().size(), 1u);
  EXPECT_EQ(send.calls()[0][0], 1u);
  EXPECT_EQ(send.calls()[0][1], 0u);
  // A command in flight is marked as 26 plus its request, here 26 + 1. The second dispatch below
  // sends nothing because of this state.
  EXPECT_EQ(lbu(kDriveState), 27u);
  EXPECT_EQ(lw(kCdCompleteCb), kIdAnswerAt);
  EXPECT_EQ(lw(kCdReadyCb), 0u);
  EXPECT_EQ(lbu(0x800c00ec), 1u);  // the recorded command

  // While the command is in flight a call only reports the request.
  EXPECT_EQ(guest_call(tamain_80078ea4).v0, 1u);
  EXPECT_EQ(send.calls().size(), 1u);
}

TEST_F(CdDrive, WithNoRequestPendingNothingIsSent) {
  StandIn send(TA_SLOT(tamain_80083548), 1);
  // 8 and 0x40 are nonzero yet send nothing and come back unchanged, so a nonzero return alone
  // does not mean a command went out.
  for (uint32_t r : {0u, 8u, 0x40u}) {
    sb(kRequest, r);
    EXPECT_EQ(guest_call(tamain_80078ea4).v0, r);
  }
  EXPECT_TRUE(send.calls().empty());
}

// A drive for the requests: answers each command the dispatcher sends as
// complete, with track starts at minute = track, second 0x20.
struct FakeDrive {
  // Binary-coded decimal, as the drive reports it: track ten is 0x10.
  uint8_t last_track = 3;
  uint8_t status = 0x02;
  std::vector<uint32_t> track_queries;
  // Runs the requests to the end (or `limit` commands); returns the commands sent.
  std::vector<uint32_t> run(int limit = 100) {
    std::vector<uint32_t> sent;
    StandIn send(TA_SLOT(tamain_80083548), 1);
    for (int i = 0; i < limit; ++i) {
      size_t before = send.calls().size();
      if (guest_call(tamain_80078ea4).v0 == 0) break;
      // A request may be pending without a command being sent; going on would answer an old
      // command again, or read the back of an empty list.
      if (send.calls().size() == before) break;
      uint32_t code = send.calls().back()[0], params = send.calls().back()[1];
      sent.push_back(code);
      std::vector<uint8_t> answer = {status};
      if (code == 19) answer = {status, 0x01, last_track};
      if (code == 20) {
        uint8_t t = uint8_t(lbu(params));
        track_queries.push_back(t);
        // Track 0 asks for the end of the disc. Its minute 0x99 keeps that entry apart from the
        // tracks' own starts.
        answer = {status, uint8_t(t == 0 ? 0x99 : t), 0x20};
      }
      // This answer ignores `status`; given as complete, it leaves the disc state at 2.
      if (code == 6) answer = {0x22, 0x00};
      put_answer(kAnswer, answer);
      // Kind 2 is completion. It must come before the next dispatch, since the drive state stays
      // busy until the answer is handled.
      guest_call(tamain_80078cbc, {2, kAnswer});
    }
    return sent;
  }
};

TEST_F(CdDrive, ThreeTracksFillTheTableAndTheRequestsEnd) {
  sb(kRequest, 1);
  FakeDrive drive;
  std::vector<uint32_t> sent = drive.run();
  EXPECT_EQ(sent, (std::vector<uint32_t>{1, 19, 20, 20, 20, 20, 2, 14, 6, 9}));
  EXPECT_EQ(drive.track_queries, (std::vector<uint32_t>{1, 2, 3, 0}));
  // The table holds the first and last track, then a minute and second pair at 2 * track. With
  // three tracks the end entry falls at 2 * 4 = 8.
  EXPECT_EQ(get_bytes(kTrackTable, 10),
            (std::vector<uint8_t>{0x01, 0x03, 0x01, 0x20, 0x02, 0x20, 0x03, 0x20, 0x99, 0x20}));
  EXPECT_EQ(lbu(kRequest), 0u);
  EXPECT_EQ(lbu(kDiscState), 2u);
  EXPECT_EQ(lbu(kResult), 0u);
  EXPECT_EQ(lbu(kDriveState), 0u);
}

TEST_F(CdDrive, AfterTheFourthTrackAnswerTheRequestIsTheLocation) {
  sb(kRequest, 1);
  FakeDrive drive;
  drive.run(6);  // status, track count, three track starts and the end
  EXPECT_EQ(drive.track_queries.size(), 4u);
  EXPECT_EQ(lbu(kRequest), 4u);
}

TEST_F(CdDrive, TrackTenIsAskedAsBcdAfterNineThenTheEnd) {
  sb(kRequest, 1);
  FakeDrive drive;
  drive.last_track = 0x10;
  drive.run();
  // The track number steps in decimal digits, from 9 to 0x10 and not to 0x0A, so it meets the last
  // track and the end query follows.
  EXPECT_EQ(drive.track_queries,
            (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0x10, 0}));
  // The table index is binary although the track is not: track ten sits at byte 20, not at 2 *
  // 0x10 = 32.
  EXPECT_EQ(get_bytes(kTrackTable + 2 * 10, 2), (std::vector<uint8_t>{0x10, 0x20}));
  EXPECT_EQ(get_bytes(kTrackTable + 2 * 11, 2), (std::vector<uint8_t>{0x99, 0x20}));
}

TEST_F(CdDrive, AStatusWithoutTheSpindleBitAsksAgain) {
  sb(kRequest, 1);
  FakeDrive drive;
  drive.status = 0x00;
  std::vector<uint32_t> sent = drive.run(3);
  // Three sends also show that each answer frees the drive; a busy state would have ended the run
  // after one.
  EXPECT_EQ(sent, (std::vector<uint32_t>{1, 1, 1}));
  EXPECT_EQ(lbu(kRequest), 1u);
}

TEST_F(CdDrive, TheLidBitStartsTheRequestsAgain) {
  sb(kRequest, 5);
  sb(kDiscState, 2);
  // Request 5 in flight, 26 + 5. The lid bit 0x10 in the answer overrides its completion and drops
  // the progress made.
  sb(kDriveState, 31);
  put_answer(kAnswer, {0x12});
  guest_call(tamain_80078cbc, {2, kAnswer});
  EXPECT_EQ(lbu(kRequest), 1u);
  EXPECT_EQ(lbu(kDiscState), 0u);
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lw(kLastResult), 0x12u);
}

// On an error (kind 5) the second byte decides: 0x40 gives disc state 1, 0x00 gives 2, and both
// move on to request 7. The last row has the same bytes as the first but kind 3, which settles
// nothing and leaves request 6.
TEST_F(CdDrive, TheTestReadDecidesTheDiscStateEvenOnAnError) {
  struct Case {
    uint32_t kind;
    std::vector<uint8_t> answer;
    uint32_t disc, request;
  } cases[] = {{5, {0x03, 0x40}, 1, 7}, {5, {0x03, 0x00}, 2, 7}, {2, {0x22}, 2, 7},
               {3, {0x03, 0x40}, 0, 6}};
  for (const Case& c : cases) {
    sb(kRequest, 6);
    sb(kDriveState, 32);
    sb(kDiscState, 0);
    put_answer(kAnswer, c.answer);
    guest_call(tamain_80078cbc, {c.kind, kAnswer});
    EXPECT_EQ(lbu(kDiscState), c.disc) << c.kind;
    EXPECT_EQ(lbu(kRequest), c.request) << c.kind;
    EXPECT_EQ(lbu(kIrqKind), c.kind);
  }
}

// Unlike the test read, request 4 does not advance on an error. The request stays while the drive
// goes idle, which lets the next dispatch send it again.
TEST_F(CdDrive, AnErrorAnswerLeavesTheStepForARepeat) {
  sb(kRequest, 4);
  sb(kDriveState, 30);
  put_answer(kAnswer, {0x03, 0x20});
  guest_call(tamain_80078cbc, {5, kAnswer});
  EXPECT_EQ(lbu(kRequest), 4u);
  EXPECT_EQ(lbu(kDriveState), 0u);
}

}  // namespace
