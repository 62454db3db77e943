// taend's CD request layer. The pump is taend's own, read
// through its table at each use; the status, the stream start, the seek
// request, the file-read wait and the volume share tamain's bodies, so
// their tests run on both executables' records. The commands are caught in
// the CD library's slots; nothing reaches the drive.
#include "game/common/engine/cd_engine.h"
#include "game/common/engine/files_lib.h"
#include "game/taend/taend_data.h"
#include "taend_requests_test.routines.h"
#include "tests/game/taend/taend_kit.h"

#include <cstdio>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Engine cells of taend.
constexpr uint32_t kState = 0x80026832, kPending = 0x80026833, kSeekResult = 0x80026831;
constexpr uint32_t kDeferred = 0x8002682f, kVolume = 0x8002682c, kTarget = 0x8006a9e0;
constexpr uint32_t kCompleteCb = 0x800415d8, kReadyCb = 0x800415dc;
// The completion callback that the pump installs with every command it issues; moving on to the
// next request is this callback's work.
constexpr uint32_t kPumpCallback = 0x80012854;

// Commands issued through a slot, with their parameter words.
struct Sent {
  // The command number and the second argument word, which is the guest address of the parameters,
  // or 0 for a command without any.
  uint32_t code, params;
  bool operator==(const Sent&) const = default;
};
// Keeps the first two argument words of each call in order, so one comparison checks the commands,
// their parameters and their number.
std::vector<Sent> sent_of(const StandIn& s) {
  std::vector<Sent> out;
  for (const auto& c : s.calls()) out.push_back({c[0], c[1]});
  return out;
}

using TaendPump = TaendLibTest;

// The pump turns a pending code into one CD-ROM controller command and a drive state that marks
// the answer awaited. The states run in step with the codes, 26 + code: code 1 gives 27, code 7
// gives 33.
TEST_F(TaendPump, EachPendingCodeRunsItsBlockFromTheIdleDrive) {
  plant_taend_cd();
  const struct {
    uint32_t code, command, params, state;
  } cases[] = {
      {1, 1, 0, 27},           {2, 19, 0, 28},          {3, 20, 0x8002683c, 29}, {4, 2, 0x80026844, 30},
      {5, 14, 0x80026840, 31}, {6, 6, 0, 32},           {7, 9, 0, 33},
  };
  for (const auto& c : cases) {
    StandIn command(TA_SLOT(taend_80014240));
    sb(kState, 0);
    sb(kPending, c.code);
    // Recognisable fillers: the pump has to replace the completion callback and clear the ready
    // callback to 0, and a cell it left alone would still show its pattern.
    sw(kCompleteCb, 0x11111111);
    sw(kReadyCb, 0x22222222);
    // Interrupts start enabled, so the check of 0x404 afterwards shows that the pump enabled them
    // again on its way out.
    g_cpu.sr = 0x405;
    EXPECT_EQ(guest_call(taend_80012a3c).v0, c.code);
    EXPECT_EQ(lbu(kState), c.state) << c.code;
    EXPECT_EQ(lw(kCompleteCb), kPumpCallback);
    EXPECT_EQ(lw(kReadyCb), 0u);
    EXPECT_EQ(sent_of(command), (std::vector<Sent>{{c.command, c.params}})) << c.code;
    EXPECT_EQ(lbu(kPending), c.code);      // the callback moves it on, not the pump
    EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);  // the critical section left
  }
}

// Codes 1 to 7 have blocks; 0, 8 and 0xFF fall on either side of that range. A drive in any state
// but idle is also left alone, here shown with state 16, and the pending code is returned so the
// caller can tell that work remains.
TEST_F(TaendPump, CodesZeroAndEightAndABusyDriveIssueNothingAndReturnTheCode) {
  plant_taend_cd();
  StandIn command(TA_SLOT(taend_80014240));
  for (uint32_t code : {0u, 8u, 0xFFu}) {
    sb(kState, 0);
    sb(kPending, code);
    EXPECT_EQ(guest_call(taend_80012a3c).v0, code);
    EXPECT_EQ(lbu(kState), 0u);
  }
  sb(kState, 16);
  sb(kPending, 1);
  EXPECT_EQ(guest_call(taend_80012a3c).v0, 1u);
  EXPECT_EQ(lbu(kState), 16u);
  EXPECT_TRUE(command.calls().empty());
}

TEST_F(TaendPump, TheTableIsReadAtEachUse) {
  plant_taend_cd();
  StandIn command(TA_SLOT(taend_80014240));
  // The table is indexed by code - 1, so its first word belongs to code 1. With code 7's block
  // there, code 1 sends command 9 and sets state 33.
  sw(kTaendRequestCases, 0x80012af4);  // code 1 now runs the pause's block
  sb(kPending, 1);
  guest_call(taend_80012a3c);
  EXPECT_EQ(sent_of(command), (std::vector<Sent>{{9, 0}}));
  EXPECT_EQ(lbu(kState), 33u);
}

using TaendPumpDeathTest = TaendLibTest;

// Only the start of a block is accepted as a jump target. The word for code 3 is the third, at
// byte offset 8. The call runs in a child process, because the stop ends the program.
TEST_F(TaendPumpDeathTest, ATableWordOutsideTheBlocksIsTheUnknownAddressStop) {
  plant_taend_cd();
  std::remove("missing_entries.txt");
  sw(kTaendRequestCases + 4 * 2, 0x80012ab0);  // inside code 3's block, not its start
  sb(kPending, 3);
  EXPECT_EXIT(guest_call(taend_80012a3c), ::testing::ExitedWithCode(1), "unknown code address 80012ab0");
}

TEST_F(TaendPump, TheCommandWrapperRecordsItsCommandAndParameters) {
  // The replacement sits one level lower than in the pump's tests: the wrapper itself runs here
  // and only the library's command routine is stood in.
  StandIn sent(TA_SLOT(taend_8001f570), 1);
  EXPECT_EQ(guest_call(taend_80014240, {14, 0x80026840}).v0, 1u);
  EXPECT_EQ(lbu(0x80069ef4), 14u);
  EXPECT_EQ(lw(0x80069ef0), 0x80026840u);
  EXPECT_EQ(sent_of(sent), (std::vector<Sent>{{14, 0x80026840}}));
}

// The callback stores the interrupt's result code and the answer's first word. Bit 0x10 of the
// status byte is the controller's open-lid bit: 0x02 is just the motor turning, while 0x12 adds
// the lid and causes the one call of taend_8001415c.
TEST_F(TaendPump, TheIdleCallbackKeepsTheAnswerAndReportsALidRaised) {
  StandIn lost(TA_SLOT(taend_8001415c));
  put_bytes(0x80120000, Bytes{0x02, 0x00, 0x00, 0x00}.data(), 4);
  guest_call(taend_800157dc, {3, 0x80120000});
  EXPECT_EQ(lbu(0x8002682e), 3u);
  EXPECT_EQ(lw(0x80069ef8), 0x02u);
  EXPECT_TRUE(lost.calls().empty());
  sb(0x80120000, 0x12);
  guest_call(taend_800157dc, {2, 0x80120000});
  EXPECT_EQ(lost.calls().size(), 1u);
}

// The layer's shared routines, on both executables' records.
struct LayerCopy {
  const char* name;
  const uint8_t* sig;
  const CdEngine* eng;
  const FilesLib* files;
  NativeFn status, seek, play, ring_wait, volume;
};

const LayerCopy kCopies[] = {
    {"taend", taend_sig, &kTaendCdEngine, &kTaendFilesLib, taend_80012504, taend_80015c68, taend_80014a4c,
     taend_80015214, taend_80014534},
    {"tamain", tamain_sig, &kTamainCdEngine, &kTamainFilesLib, tamain_80078fb0, tamain_80079f10,
     tamain_8006fe9c, tamain_80071be4, tamain_8006f984},
};

class TaendLayerTwins : public TaendLibTest, public ::testing::WithParamInterface<LayerCopy> {
 protected:
  bool watches_other_cells() const override { return GetParam().eng == &kTaendCdEngine; }
  // The executable under test is made resident before its cells are touched. The request byte is
  // cleared because a pending request would change the answers: the status would be 3 and a seek
  // would be refused with result 4.
  void SetUp() override {
    TaendLibTest::SetUp();
    make_resident(GetParam().sig);
    sb(eng().request, 0);
  }
  const CdEngine& eng() const { return *GetParam().eng; }
  const FilesLib& files() const { return *GetParam().files; }
  NativeFn& command_slot() const { return *eng().cd->command_sent; }
};

// The argument decides whether a status call in state 16 has a side effect: 0 only reports, 1 also
// sends command 16 and moves the state to 15. Both return 1.
TEST_P(TaendLayerTwins, StatusZeroInState16GivesOneUnchangedAndOneAsksThePosition) {
  StandIn command(command_slot(), 1);
  sb(eng().drive_state, 16);
  EXPECT_EQ(guest_call(GetParam().status, {0}).v0, 1u);
  EXPECT_EQ(lbu(eng().drive_state), 16u);
  EXPECT_TRUE(command.calls().empty());
  EXPECT_EQ(guest_call(GetParam().status, {1}).v0, 1u);
  EXPECT_EQ(lbu(eng().drive_state), 15u);
  EXPECT_EQ(sent_of(command), (std::vector<Sent>{{16, 0}}));
  // The other answers: 0 idle, 2 any other state, 3 a request pending.
  sb(eng().drive_state, 0);
  EXPECT_EQ(guest_call(GetParam().status, {1}).v0, 0u);
  sb(eng().drive_state, 12);
  EXPECT_EQ(guest_call(GetParam().status, {1}).v0, 2u);
  EXPECT_EQ(lbu(eng().drive_state), 12u);
  // The pending request takes precedence: state 28 alone would give 2, with a request it gives 3.
  sb(eng().request, 2);
  sb(eng().drive_state, 28);
  EXPECT_EQ(guest_call(GetParam().status, {1}).v0, 3u);
  // Still the single command from state 16; none of the later calls sent anything.
  EXPECT_EQ(command.calls().size(), 1u);
}

// A pending request owns the drive, so the seek is turned away with result 4 and the earlier
// target, 1234, survives.
TEST_P(TaendLayerTwins, ASeekRequestWhileOneIsPendingChangesNeitherSectorNorState) {
  sw(files().target, 1234);
  sb(eng().request, 3);
  sb(eng().drive_state, 28);
  guest_call(GetParam().seek, {99});
  EXPECT_EQ(lw(files().target), 1234u);
  EXPECT_EQ(lbu(eng().drive_state), 28u);
  EXPECT_EQ(lbu(eng().result), 4u);
}

TEST_P(TaendLayerTwins, ASeekRequestSeeksFromIdleDefersWhileReadingAndIsRefusedAboveEight) {
  StandIn command(command_slot(), 1);
  // Flag 7 and result 9 are leftovers of earlier work, planted to show that an accepted seek
  // clears both.
  sb(eng().drive_state, 0);
  sb(eng().flag, 7);
  sb(eng().result, 9);
  guest_call(GetParam().seek, {17});
  EXPECT_EQ(lw(files().target), 17u);
  EXPECT_EQ(lbu(eng().drive_state), 3u);
  EXPECT_EQ(lbu(eng().flag), 0u);
  EXPECT_EQ(lbu(eng().result), 0u);
  EXPECT_EQ(lw(eng().cd->complete_callback), files().read_complete_at);
  EXPECT_EQ(lw(eng().cd->ready_callback), 0u);
  ASSERT_EQ(command.calls().size(), 1u);
  EXPECT_EQ(command.calls()[0][0], 2u);
  // The position is in BCD minutes, seconds and frames, with the two-second lead of 150 frames
  // added: 17 + 150 = 167 frames, which is 2 seconds and 17 frames, hence 00 02 17.
  EXPECT_EQ(get_bytes(command.calls()[0][1], 3), (Bytes{0x00, 0x02, 0x17}));  // 17 + 150 frames

  // In state 5 the new target is recorded and the flag set to 1, but no command goes out and the
  // state stays, so the read in progress is not disturbed.
  sb(eng().drive_state, 5);
  guest_call(GetParam().seek, {40});
  EXPECT_EQ(lw(files().target), 40u);
  EXPECT_EQ(lbu(eng().drive_state), 5u);
  EXPECT_EQ(lbu(eng().flag), 1u);

  // In state 9 the seek is refused outright: the target keeps the 40 of the deferred request and
  // the result is 1, which tells it apart from the 4 of a pending request.
  sb(eng().drive_state, 9);
  guest_call(GetParam().seek, {50});
  EXPECT_EQ(lw(files().target), 40u);
  EXPECT_EQ(lbu(eng().result), 1u);
  EXPECT_EQ(command.calls().size(), 1u);
}

// The flag marks a start that has been put off. From idle the start runs and clears it; in state
// 16 it sends command 16 and sets it, to be started again later. In state 5 it neither sends a
// command nor sets the flag, so such a call leaves no trace here.
TEST_P(TaendLayerTwins, TheStreamStartRunsFromIdleAsksAStopWhilePlayingAndWaitsOtherwise) {
  StandIn command(command_slot(), 1);
  sw(eng().music_start, 300);
  sb(eng().music_file_no, 1);
  sb(eng().music_channel, 2);
  sb(eng().drive_state, 0);
  sb(eng().flag, 1);
  guest_call(GetParam().play);
  EXPECT_EQ(lw(eng().music_position), 300u);
  EXPECT_EQ(lw(eng().cd->complete_callback), eng().music_complete_at);
  EXPECT_EQ(lw(eng().cd->ready_callback), eng().music_ready_at);
  EXPECT_EQ(lbu(eng().drive_state), 11u);
  EXPECT_EQ(lbu(eng().flag), 0u);
  ASSERT_EQ(command.calls().size(), 1u);
  EXPECT_EQ(command.calls()[0][0], 13u);  // the filter: file 1, channel 2

  sb(eng().drive_state, 16);
  guest_call(GetParam().play);
  EXPECT_EQ(lbu(eng().drive_state), 15u);
  EXPECT_EQ(lbu(eng().flag), 1u);
  EXPECT_EQ(command.calls().back()[0], 16u);

  sb(eng().drive_state, 5);
  sb(eng().flag, 0);
  guest_call(GetParam().play);
  EXPECT_EQ(lbu(eng().drive_state), 5u);
  EXPECT_EQ(lbu(eng().flag), 0u);
  EXPECT_EQ(command.calls().size(), 2u);
}

// The two registers are the sound processor's left and right CD input volumes. The routine also
// sends a single pause command, number 9.
TEST_P(TaendLayerTwins, Volume7fffWrites255ToBothCdInputRegisters) {
  StandIn command(command_slot(), 1);
  sh(eng().music_volume, 0x7FFF);
  guest_call(GetParam().volume);
  EXPECT_EQ(lhu(0x1F801DB0), 255u);
  EXPECT_EQ(lhu(0x1F801DB2), 255u);
  EXPECT_EQ(sent_of(command), (std::vector<Sent>{{9, 0}}));
}

// The file-read wait on the ring: a sector released, then the wait for the
// next, the seek asked again from an idle drive. A read that ended with the
// disc not ready (result 4) ends tamain's wait with -1; taend's asks again.
TEST_P(TaendLayerTwins, TheFileReadWaitReleasesASectorAndAsksForMoreFromAnIdleDrive) {
  const uint32_t filled = files().ring + kRingFilled;
  // With two sectors filled, releasing one still leaves another, so the wait returns at once
  // without touching the drive.
  sw(filled, 2);
  EXPECT_EQ(guest_call(GetParam().ring_wait).v0, 0u);
  EXPECT_EQ(lw(filled), 1u);  // one released, the next there

  static uint32_t filled_cell;
  filled_cell = filled;
  // The replaced seek fills a sector itself; with no interrupts delivering data, nothing else
  // would end the wait.
  StandIn seek(*files().read_request, [](CPU*) { sw(filled_cell, 1); });
  // Releasing the only sector empties the ring. The drive is idle, so the wait installs the ring's
  // data callback and repeats the request for the stored target, 77.
  sw(filled, 1);
  sw(files().target, 77);
  sb(eng().drive_state, 0);
  sb(eng().result, 0);
  sw(files().data_callback, 0);
  EXPECT_EQ(guest_call(GetParam().ring_wait).v0, 0u);
  EXPECT_EQ(lw(files().data_callback), files().ring_data_at);
  ASSERT_EQ(seek.calls().size(), 1u);
  EXPECT_EQ(seek.calls()[0][0], 77u);
}

TEST_P(TaendLayerTwins, AfterADiscNotReadyTamainsWaitGivesUpAndTaendsAsksAgain) {
  const uint32_t filled = files().ring + kRingFilled;
  static uint32_t filled_cell, result_cell;
  filled_cell = filled;
  result_cell = eng().result;
  // This seek also clears the result, as a successful new read would, so that taend's wait sees
  // both a sector and no error.
  StandIn seek(*files().read_request, [](CPU*) {
    sw(filled_cell, 1);  // the disc back: a sector
    sb(result_cell, 0);
  });
  sw(filled, 0);
  sw(files().target, 77);
  sb(eng().drive_state, 0);
  sb(eng().result, 4);
  sw(files().data_callback, 0);
  uint32_t v = guest_call(GetParam().ring_wait).v0;
  // The copies differ on purpose in what is expected: tamain returns -1 to its caller without
  // seeking, while taend makes one new request and returns 0. A caller of taend's wait therefore
  // gets no sign of the failure.
  if (GetParam().eng == &kTaendCdEngine) {
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(seek.calls().size(), 1u);
    EXPECT_EQ(lw(files().data_callback), 0u);  // not put back for the retry
  } else {
    EXPECT_EQ(v, 0xFFFFFFFFu);
    EXPECT_TRUE(seek.calls().empty());
  }
}

// Names each instance after its executable, so a failure reads taend or tamain instead of an
// index.
std::string copy_name(const ::testing::TestParamInfo<LayerCopy>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Copies, TaendLayerTwins, ::testing::ValuesIn(kCopies), copy_name);

// The two volume routines' states and the read stop.
TEST_F(TaendPump, ThePausesSetTheirStatesAndTheReadStopAsksAStop) {
  StandIn command(TA_SLOT(taend_8001f570), 1);
  sh(kVolume, 0x7FFF);
  EXPECT_EQ(guest_call(taend_800145b8).v0, 9u);
  EXPECT_EQ(lbu(kState), 9u);
  EXPECT_EQ(guest_call(taend_800145e4).v0, 10u);
  EXPECT_EQ(lbu(kState), 10u);
  sb(kState, 16);
  // The stop is asked for in the same way as by a stream start in state 16, with command 16 and
  // state 15, but it leaves 2 in the deferred cell where the start leaves 1.
  guest_call(taend_80013dec);
  EXPECT_EQ(lbu(kDeferred), 2u);
  EXPECT_EQ(lbu(kState), 15u);
  EXPECT_EQ(command.calls().back()[0], 16u);
  // The seek's result cell and target, by their addresses.
  sb(kState, 0);
  guest_call(taend_80015c68, {21});
  EXPECT_EQ(lw(kTarget), 21u);
  EXPECT_EQ(lbu(kSeekResult), 0u);
  EXPECT_EQ(lbu(kState), 3u);
}

}  // namespace
