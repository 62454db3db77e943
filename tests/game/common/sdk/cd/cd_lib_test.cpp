// The CD-ROM library on the run time's CD-ROM device, with the per-command
// tables planted to match it. Most tests set the manager's dispatch flag and
// leave interrupts off, so the waits read the controller themselves.
#include "cd_lib_test.routines.h"
#include "runtime/cdrom.h"
#include "tests/game/common/engine/cd_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCbReady = 0x80150000, kCbComplete = 0x80150010;
constexpr uint32_t kBuf = 0x80160000;

std::string g_order;

// Reads the controller's interrupt code, 0 for none and 3 for an acknowledge. The flags appear at
// 0x1F801803 only with index 1 selected; index 0 is put back because the command port at
// 0x1F801801 needs it.
uint8_t flags_pending() {
  sb(0x1F801800, 1);
  uint8_t f = uint8_t(lbu(0x1F801803) & 7);
  sb(0x1F801800, 0);
  return f;
}

using CdLibrary = CdLibTest;

TEST_F(CdLibrary, ACommandWithoutParametersIsSentAndOneMissingItsParametersIsRefused) {
  set_in_dispatch(true);
  EXPECT_EQ(guest_call(tamain_80084c44, {1, 0, kBuf, 0}).v0, 0u);
  EXPECT_EQ(lbu(kCdLastCommand), 1u);
  EXPECT_EQ(lbu(kBuf), 0x02u);  // the acknowledge's status: motor on

  // A marker no command here uses, so that even a refused send that only recorded its code would
  // show.
  sb(kCdLastCommand, 0x55);
  EXPECT_EQ(guest_call(tamain_80084c44, {2, 0, 0, 1}).v0, 0xFFFFFFFEu);
  EXPECT_EQ(lbu(kCdLastCommand), 0x55u);  // nothing was written to the ports
  EXPECT_EQ(lbu(0x1F801800) & 0x88, 0x08u);  // parameter queue empty, not busy
}

TEST_F(CdLibrary, TheSendingCommandReturnsBeforeAnyInterrupt) {
  StandIn complete(kCbComplete);
  sw(kCdCompleteCb, kCbComplete);
  EXPECT_EQ(guest_call(tamain_80083548, {1, 0}).v0, 1u);
  EXPECT_EQ(lbu(kCdSync), 0u);
  EXPECT_TRUE(complete.calls().empty());
  EXPECT_EQ(lw(kCdCompleteCb), kCbComplete);  // given back before the command
}

TEST_F(CdLibrary, ARecordedLidStatusMakesEveryRetryingCommandButTheStatusSendOneFirst) {
  struct Case {
    NativeFn fn;
    uint32_t code, params;
    std::vector<uint32_t> sent;
  } cases[] = {
      {tamain_80083548, 9, 0, {1, 9}},
      {tamain_8008340c, 9, 0, {1, 9}},
      {tamain_80083548, 1, 0, {1}},
      {tamain_8008340c, 1, 0, {1}},
      {tamain_80083548, 6, kBuf, {1, 2, 6}},  // given parameters go first by a set-location
      {tamain_80083548, 9, kBuf, {1, 9}},
  };
  for (const Case& c : cases) {
    StandIn command(TA_SLOT(tamain_80084c44));
    sw(kCdStatus, 0x12);
    EXPECT_EQ(guest_call(c.fn, {c.code, c.params, 0}).v0, 1u);
    std::vector<uint32_t> sent;
    for (const auto& call : command.calls()) sent.push_back(call[0]);
    EXPECT_EQ(sent, c.sent) << "code " << c.code;
  }
}

TEST_F(CdLibrary, FourRefusedAttemptsGiveUpWithTheCallbackGivenBack) {
  StandIn command(TA_SLOT(tamain_80084c44), 0xFFFFFFFFu);
  sw(kCdCompleteCb, kCbComplete);
  EXPECT_EQ(guest_call(tamain_8008340c, {9, 0, 0}).v0, 0u);
  EXPECT_EQ(command.calls().size(), 4u);
  EXPECT_EQ(lw(kCdCompleteCb), kCbComplete);
}

TEST_F(CdLibrary, AnUnservedCodeCallsTheReadyCallbackFirstAndTheWaitReportsTheErrorOnce) {
  g_order.clear();
  StandIn ready(kCbReady, [](CPU*) { g_order += 'R'; });
  StandIn complete(kCbComplete, [](CPU*) { g_order += 'C'; });
  sw(kCdReadyCb, kCbReady);
  sw(kCdCompleteCb, kCbComplete);
  set_in_dispatch(true);
  EXPECT_EQ(guest_call(tamain_80084c44, {29, 0, 0, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(g_order, "RC");
  ASSERT_EQ(complete.calls().size(), 1u);
  EXPECT_EQ(complete.calls()[0][0], 5u);           // the sync state
  EXPECT_EQ(complete.calls()[0][1], kCdResponse);
  EXPECT_EQ(ready.calls()[0][0], 5u);              // the ready state
  EXPECT_EQ(ready.calls()[0][1], kCdReadyResponse);
  EXPECT_EQ(guest_call(tamain_800846fc, {0, kBuf}).v0, 5u);
  EXPECT_EQ(lbu(kBuf), 0x03u);  // the error's first byte
  // Reporting the error has used it up: the state goes from 5 back to 2, and a second wait sees a
  // completed command.
  EXPECT_EQ(guest_call(tamain_800846fc, {0, 0}).v0, 2u);
}

TEST_F(CdLibrary, TheStartGivesUpAfterFiveResetsWhenTheInitialiseIsRefused) {
  sw(kCdParamCounts + 4 * 10, 1);  // command 10 now wants a parameter nobody gives
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  StandIn reset(TA_SLOT(tamain_800852e8), [](CPU* cpu) { tamain_800852e8(cpu); });
  EXPECT_EQ(guest_call(tamain_80083160).v0, 0u);
  EXPECT_EQ(reset.calls().size(), 5u);
  EXPECT_EQ(lw(kCdCompleteCb), 0u);
  EXPECT_NE(last_log_line().find("cd start failed"), std::string::npos);
}

TEST_F(CdLibrary, TheStartResetsTheDriveSetsTheAudioUpAndStoresTheDefaults) {
  // The reset starts the manager: the answers come as interrupts.
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  EXPECT_EQ(guest_call(tamain_80083160).v0, 1u);
  EXPECT_EQ(lw(kCdCompleteCb), 0x800831e4u);
  EXPECT_EQ(lw(kCdReadyCb), 0x8008320cu);
  EXPECT_EQ(lw(kCdSpareCb), 0x80083234u);
  EXPECT_EQ(lw(kCdSpare), 0u);
  EXPECT_EQ(lbu(kCdSync), 2u);
  EXPECT_EQ(lbu(kCdLastCommand), 12u);  // status, initialise, unmute
  EXPECT_EQ(lhu(0x1F801DB0), 0x3FFFu);  // CD input volume
  EXPECT_EQ(lhu(0x1F801DB2), 0x3FFFu);
  EXPECT_EQ(lhu(0x1F801D80), 0x3FFFu);  // main volume: the test registers read 0
  // Sound on and unmuted (0xC000) with the CD input enabled (bit 0).
  EXPECT_EQ(lhu(0x1F801DAA), 0xC001u);
  EXPECT_EQ(lw(0x1F801020), 0x1325u);
  EXPECT_EQ(lw(0x800b27f0 + 4 + 4 * 2), 0x80085828u);  // the interrupt callback on source 2
}

TEST_F(CdLibrary, TheMainVolumeIsLeftWhenTheTestRegistersReadNonZero) {
  // One non-zero test register is enough to keep the main volume; the CD input volume is set
  // either way.
  sh(0x1F801DB8, 1);
  sh(0x1F801D80, 0x1234);
  EXPECT_EQ(guest_call(tamain_800851ac).v0, 0u);
  EXPECT_EQ(lhu(0x1F801D80), 0x1234u);
  EXPECT_EQ(lhu(0x1F801DB0), 0x3FFFu);
}

TEST_F(CdLibrary, AResetFlushesAPendingInterruptBeforeItsFirstCommand) {
  sb(0x1F801800, 0);
  // Written past the library, so none of its cells know of the answer that is about to arrive.
  sb(0x1F801801, 1);  // a status command straight to the controller
  run_vblanks(1);
  ASSERT_EQ(flags_pending(), 3u);
  static uint8_t seen;
  seen = 0xFF;
  StandIn command(TA_SLOT(tamain_80084c44), [](CPU*) {
    // Only the first command counts. 0xFF can stand for "not yet" because the masked flags never
    // exceed 7.
    if (seen == 0xFF) seen = flags_pending();
  });
  StandIn wait(TA_SLOT(tamain_800846fc), 2);
  EXPECT_EQ(guest_call(tamain_800852e8).v0, 0u);
  EXPECT_EQ(seen, 0u);
}

TEST_F(CdLibrary, TheQuickReArmLeavesACommandInFlightAlone) {
  sb(kCdSync, 3);
  sb(kCdReady, 1);
  sw(kCdStatus, 0x22);
  EXPECT_EQ(guest_call(tamain_8008329c, {2}).v0, 1u);
  EXPECT_EQ(lbu(kCdSync), 3u);
  EXPECT_EQ(lbu(kCdReady), 1u);
  EXPECT_EQ(lw(kCdStatus), 0u);
}

TEST_F(CdLibrary, AnAcknowledgeWithoutCompletionRecordsNoStatus) {
  set_in_dispatch(true);
  // A marker value: the position report must leave it alone, while the pause below replaces it
  // with its own status, 0x02.
  sw(kCdStatus, 0x77);
  EXPECT_EQ(guest_call(tamain_80084c44, {16, 0, 0, 0}).v0, 0u);  // position report
  EXPECT_EQ(lw(kCdStatus), 0x77u);
  EXPECT_EQ(lbu(kCdSync), 2u);
  EXPECT_EQ(guest_call(tamain_80084c44, {9, 0, 0, 0}).v0, 0u);   // pause: a completion follows
  EXPECT_EQ(lw(kCdStatus), 0x02u);
  EXPECT_EQ(lbu(kCdSync), 3u);
  EXPECT_EQ(guest_call(tamain_800846fc, {0, 0}).v0, 2u);
}

TEST_F(CdLibrary, WhileDispatchingAWaitCompletesWithInterruptsOff) {
  set_in_dispatch(true);
  // With interrupts masked no handler can deliver the answer, so both waits must poll for it.
  ASSERT_EQ(g_cpu.sr & 0x401, 0u);
  EXPECT_EQ(guest_call(tamain_8008340c, {10, 0, kBuf}).v0, 1u);  // initialise: acknowledged
  EXPECT_EQ(lbu(kCdSync), 3u);
  EXPECT_EQ(guest_call(tamain_800846fc, {0, kBuf}).v0, 2u);       // then complete
  EXPECT_EQ(lbu(kBuf), 0x02u);
}

TEST_F(CdLibrary, AWaitWithoutAnswerTimesOutFlushesAndSaysSo) {
  // Nothing sent: the sync state stays 0 and only the round count ends the wait.
  sb(kCdSync, 3);
  // The log names the planted state 3 as Acknowledge. The flush then sets 2, so the state no
  // longer shows a command in flight.
  EXPECT_EQ(guest_call(tamain_800846fc, {0, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kCdSync), 2u);  // the flush
  EXPECT_NE(last_log_line().find("CD_sync:(Cmd0) Sync=Acknowledge, Ready=NoIntr"), std::string::npos)
      << last_log_line();
}

TEST_F(CdLibrary, SectorsAndPositionsConvert) {
  struct Case {
    uint32_t sector;
    uint8_t m, s, f;
  } cases[] = {{0, 0x00, 0x02, 0x00},          // 150 frames of lead-in
               {0xFFFFFF6Au, 0x00, 0x00, 0x00},  // -150
               {449850, 0xA0, 0x00, 0x00},       // 100 minutes: no range check
               {74, 0x00, 0x02, 0x74},
               {4350, 0x01, 0x00, 0x00}};         // 4,500 - 150
  // The sector plus 150 is split by 75 and 60 and each part written as BCD: 74 gives 224, which is
  // 2 seconds and 74 frames. 449850 gives 100 minutes, whose tens digit of 10 fills the high
  // nibble as 0xA0.
  for (const Case& c : cases) {
    EXPECT_EQ(guest_call(tamain_8008386c, {c.sector, kBuf}).v0, kBuf);
    EXPECT_EQ(get_bytes(kBuf, 3), (std::vector<uint8_t>{c.m, c.s, c.f})) << c.sector;
    EXPECT_EQ(guest_call(tamain_80083970, {kBuf}).v0, c.sector);
  }
  put_answer(kBuf, {0x0F, 0x0F, 0x0F});  // nibbles above 9 at face value
  EXPECT_EQ(guest_call(tamain_80083970, {kBuf}).v0, (15u * 60 + 15) * 75 + 15 - 150);
}

TEST_F(CdLibrary, EverySectorOfTheDiscRangeComesBackFromItsPosition) {
  // The last sector, 449849, is 99:59:74, the highest position with two decimal digits in each
  // part. The routines are called directly with their registers set, and the first mismatch ends
  // the test.
  for (int32_t s = -150; s < 449850; ++s) {
    g_cpu.a0() = uint32_t(s);
    g_cpu.a1() = kBuf;
    tamain_8008386c(&g_cpu);
    g_cpu.a0() = kBuf;
    tamain_80083970(&g_cpu);
    if (g_cpu.v0() != uint32_t(s)) FAIL() << "sector " << s << " came back as " << int32_t(g_cpu.v0());
  }
}

TEST_F(CdLibrary, AWholeSectorMovesAfterDataReady) {
  set_in_dispatch(true);
  guest_call(tamain_8008386c, {17, kBuf + 64});
  ASSERT_EQ(guest_call(tamain_8008340c, {6, kBuf + 64, 0}).v0, 1u);  // set-location, then read
  // Interrupts are off, so each round lets a frame pass and then has the library serve the
  // controller. The bound of 200 turns a missing sector into a failed assertion below, not an
  // endless loop.
  for (int i = 0; i < 200 && lbu(kCdReady) != 1; ++i) {
    run_vblanks(1);
    guest_call(tamain_800841a0);
  }
  ASSERT_EQ(lbu(kCdReady), 1u);
  // The size counts words: 512 of them are the 2048 bytes compared next.
  EXPECT_EQ(guest_call(tamain_800837e8, {0x80170000, 512}).v0, 1u);
  EXPECT_EQ(get_bytes(0x80170000, 2048), cdtest::data_user(17));
  EXPECT_EQ(lw(0x1F801020), 0x1325u);
}

}  // namespace
