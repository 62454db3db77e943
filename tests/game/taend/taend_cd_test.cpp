// taend's CD-ROM command and sync layer on the run time's
// CD-ROM controller. The response handler, the sync, the command issue and
// the drive reset share tamain's bodies, so their tests run on both
// executables' records; the library start (four resets), the acknowledge's
// own status table and the sector read are taend's. Answers the controller
// would not give (more than 8 bytes, a lone error byte, types 0 and 7) are
// queued by the test. Most tests set the manager's in-dispatch flag and
// leave interrupts off, so the waits read the controller themselves.
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/sched.h"
#include "taend_cd_test.routines.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/taend/taend_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kBuf = 0x80160000;

struct CdCopy {
  const char* name;
  const uint8_t* sig;
  const CdLib* lib;
  IntrTableWords words;
  NativeFn command, read_answer, sync, reset;
};

const CdCopy kCopies[] = {
    {"taend", taend_sig, &kTaendCdLib, kTaendTableWords, taend_80020c6c, taend_800201c8, taend_80020724,
     taend_80021310},
    {"tamain", tamain_sig, &kTamainCdLib, {0x8008a6ec, 0x8008a444, 0x8008a834}, tamain_80084c44,
     tamain_800841a0, tamain_800846fc, tamain_800852e8},
};

// Runs the clock past `cycles` and takes the events due: a queued answer arrives.
void let_pass(uint64_t cycles) {
  g_cpu.cycles += cycles;
  rt_event(&g_cpu);
}

class TaendCdCopy : public TaendLibTest {
 protected:
  void set_up(const CdCopy& copy) {
    copy_ = &copy;
    make_resident(copy.sig);
    plant_intr_library(*copy.lib->intr, kTaendTable, copy.words, false);
    cdrom_init();
    ASSERT_TRUE(taos_cd::open_disc("taend_cd_disc", cdtest::standard_disc()));
    if (copy.lib == &kTaendCdLib)
      plant_taend_cd();
    else
      plant_cd_library(*copy.lib, kTaendCdNames);
  }
  void TearDown() override {
    g_disc.close();
    cdrom_init();
    TaendLibTest::TearDown();
  }
  const CdLib& lib() const { return *copy_->lib; }
  void set_in_dispatch(bool on) { sh(lib().intr->record + kMgrInDispatch, on ? 1 : 0); }
  const CdCopy* copy_ = nullptr;
};

class TaendCdTwins : public TaendCdCopy, public ::testing::WithParamInterface<CdCopy> {
 protected:
  bool watches_other_cells() const override { return GetParam().lib == &kTaendCdLib; }
  void SetUp() override {
    TaendCdCopy::SetUp();
    set_up(GetParam());
  }
};

TEST_P(TaendCdTwins, NineWaitingBytesReadEight) {
  sb(lib().last_command, 1);  // the status: no second response
  for (uint32_t i = 0; i < 8; ++i) sb(lib().ready_response + i, 0xEE);
  cdtest::queue_answer(3, {0x02, 1, 2, 3, 4, 5, 6, 7, 8}, 100);
  let_pass(200);
  EXPECT_EQ(guest_call(GetParam().read_answer).v0, 2u);
  EXPECT_EQ(lbu(lib().sync_state), 2u);
  EXPECT_EQ(get_bytes(lib().response, 8), (Bytes{0x02, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(get_bytes(lib().ready_response, 8), Bytes(8, 0xEE));  // the ninth went nowhere
  EXPECT_EQ(guest_call(GetParam().read_answer).v0, 0u);           // acknowledged: nothing pending
}

TEST_P(TaendCdTwins, ADataReadyErrorWithOneByteCountsAsDataReady) {
  cdtest::queue_answer(1, {0x05}, 100);
  let_pass(200);
  EXPECT_EQ(guest_call(GetParam().read_answer).v0, 4u);
  EXPECT_EQ(lbu(lib().ready_state), 1u);
  EXPECT_EQ(lw(lib().status), 0x05u);
  cdtest::queue_answer(1, {0x05, 0x00}, 100);  // two bytes: the error stands
  let_pass(200);
  EXPECT_EQ(guest_call(GetParam().read_answer).v0, 4u);
  EXPECT_EQ(lbu(lib().ready_state), 5u);
  EXPECT_EQ(get_bytes(lib().ready_response, 2), (Bytes{0x05, 0x00}));
}

TEST_P(TaendCdTwins, CommandTwosParametersStayAfterAFailure) {
  set_in_dispatch(true);
  sb(lib().sync_state, 2);
  put_bytes(kBuf, Bytes{0x00, 0x02, 0x16, 0x44}.data(), 4);
  cdtest::queue_answer(5, {0x03, 0x40}, 100);  // an error ahead of the drive's acknowledge
  EXPECT_EQ(guest_call(GetParam().command, {2, kBuf, 0, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lbu(lib().sync_state), 5u);
  EXPECT_EQ(get_bytes(lib().last_setloc, 4), (Bytes{0x00, 0x02, 0x16, 0x44}));
  EXPECT_EQ(lbu(lib().last_command), 2u);
}

TEST_P(TaendCdTwins, ATestModeSyncAfterTheAcknowledgeReturnsZeroWithStatusThree) {
  set_in_dispatch(true);
  sb(lib().sync_state, 2);
  EXPECT_EQ(guest_call(GetParam().command, {10, 0, kBuf, 0}).v0, 0u);  // the initialise: acknowledged
  EXPECT_EQ(lbu(lib().sync_state), 3u);
  EXPECT_EQ(guest_call(GetParam().sync, {1, 0}).v0, 0u);
  EXPECT_EQ(lbu(lib().sync_state), 3u);
  EXPECT_EQ(guest_call(GetParam().sync, {0, kBuf}).v0, 2u);  // then waited for
  EXPECT_EQ(lbu(kBuf), 0x02u);
}

TEST_P(TaendCdTwins, AResetThatFindsTheLidBitSendsCommandOneTwice) {
  for (bool lid : {false, true}) {
    static bool raise_lid, raised;
    raise_lid = lid;
    raised = false;
    const CdLib& l = lib();
    static uint32_t status_cell;
    status_cell = l.status;
    StandIn command(*l.command, [](CPU* cpu) {
      if (cpu->a0() == 1 && raise_lid && !raised) {
        sw(status_cell, 0x12);
        raised = true;
      } else if (cpu->a0() == 1) {
        sw(status_cell, 0x02);
      }
    });
    StandIn sync(*l.complete_wait, 2);
    EXPECT_EQ(guest_call(GetParam().reset).v0, 0u);
    std::vector<uint32_t> sent;
    for (const auto& call : command.calls()) sent.push_back(call[0]);
    EXPECT_EQ(sent, lid ? (std::vector<uint32_t>{1, 1, 10, 12}) : (std::vector<uint32_t>{1, 10, 12}));
    EXPECT_EQ(lbu(l.sync_state), 2u);
    EXPECT_EQ(lw(0x1F801020), 0x1325u);
  }
}

TEST_P(TaendCdTwins, MissingParametersGiveMinusTwoWithNothingWritten) {
  sb(lib().last_command, 0x55);
  sb(lib().sync_state, 3);
  EXPECT_EQ(guest_call(GetParam().command, {2, 0, 0, 1}).v0, 0xFFFFFFFEu);
  EXPECT_EQ(lbu(lib().last_command), 0x55u);
  EXPECT_EQ(lbu(lib().sync_state), 3u);      // not even waited for
  EXPECT_EQ(lbu(0x1F801800) & 0x88, 0x08u);  // parameter queue empty, the drive not busy
}

// A vertical-blank event every 2,000 cycles that only counts: the wait's
// deadline comes long before its poll count.
uint32_t g_count_cell;
void quick_blank(uint64_t due) {
  sched_at(EV_VBLANK, due + 2000);
  sw(g_count_cell, lw(g_count_cell) + 1);
}

TEST_P(TaendCdTwins, ASilentDriveGivesMinusOneAfter960BlanksWithTheFlush) {
  g_count_cell = lib().intr->vblank_count;
  EventHandler saved = g_event_handlers[EV_VBLANK];
  g_event_handlers[EV_VBLANK] = quick_blank;
  sched_at(EV_VBLANK, g_cpu.cycles + 2000);
  sw(g_count_cell, 100);
  sb(lib().sync_state, 3);  // acknowledged; the completion never comes
  sb(lib().ready_state, 1);
  EXPECT_EQ(guest_call(GetParam().sync, {0, 0}).v0, 0xFFFFFFFFu);
  g_event_handlers[EV_VBLANK] = saved;
  EXPECT_EQ(lw(g_count_cell), 100u + 961);  // past the deadline of 960
  EXPECT_EQ(lbu(lib().sync_state), 2u);     // the flush
  EXPECT_EQ(lbu(lib().ready_state), 0u);
  EXPECT_EQ(lw(0x1F801020), 0x1325u);
  std::string log = read_file("tarecomp.log");
  EXPECT_NE(log.rfind("[puts] CD timeout"), std::string::npos);
  EXPECT_NE(last_log_line().find("CD_sync:(Cmd0) Sync=Acknowledge, Ready=DataReady"), std::string::npos)
      << last_log_line();
}

TEST_P(TaendCdTwins, AnswersOfTypeZeroAndSevenChangeNothingAndSevenIsReported) {
  sb(lib().sync_state, 3);
  sb(lib().ready_state, 1);
  cdtest::queue_answer(0, {0x02}, 100);
  let_pass(200);
  std::string before = read_file("tarecomp.log");
  EXPECT_EQ(guest_call(GetParam().read_answer).v0, 0u);
  EXPECT_EQ(read_file("tarecomp.log"), before);

  cdtest::queue_answer(7, {0x02}, 100);
  let_pass(200);
  EXPECT_EQ(guest_call(GetParam().read_answer).v0, 0u);
  EXPECT_EQ(lbu(lib().sync_state), 3u);
  EXPECT_EQ(lbu(lib().ready_state), 1u);
  std::string log = read_file("tarecomp.log").substr(before.size());
  EXPECT_NE(log.find("[puts] CDROM: unknown intr"), std::string::npos) << log;
  EXPECT_NE(log.find("[printf] (7)"), std::string::npos) << log;
  sb(0x1F801800, 1);
  EXPECT_EQ(lbu(0x1F801803) & 7, 0u);  // acknowledged
}

std::string copy_name(const ::testing::TestParamInfo<CdCopy>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Copies, TaendCdTwins, ::testing::ValuesIn(kCopies), copy_name);

// taend's own: the start, its acknowledge's status table, the sector read.
class TaendCd : public TaendCdCopy {
 protected:
  void SetUp() override {
    TaendCdCopy::SetUp();
    set_up(kCopies[0]);
  }
};

TEST_F(TaendCd, TheStartGivesUpAfterFourResets) {
  StandIn reset(TA_SLOT(taend_8001f2c4), 0);
  sw(lib().complete_callback, 0x12345678);
  EXPECT_EQ(guest_call(taend_8001f188).v0, 0u);
  ASSERT_EQ(reset.calls().size(), 4u);
  for (const auto& call : reset.calls()) EXPECT_EQ(call[0], 1u);
  EXPECT_EQ(lw(lib().complete_callback), 0x12345678u);  // no defaults
  EXPECT_NE(last_log_line().find("cd start failed"), std::string::npos) << last_log_line();
}

TEST_F(TaendCd, AStartWhoseSecondResetSucceedsStoresTheThreeDefaults) {
  int resets = 0;
  StandIn reset(TA_SLOT(taend_8001f2c4), 0, [&resets](CPU* cpu) { cpu->v0() = ++resets >= 2 ? 1 : 0; });
  sw(lib().spare_cell, 0x77);
  EXPECT_EQ(guest_call(taend_8001f188).v0, 1u);
  EXPECT_EQ(reset.calls().size(), 2u);
  EXPECT_EQ(lw(0x800415d8), 0x8001f20cu);
  EXPECT_EQ(lw(0x800415dc), 0x8001f234u);
  EXPECT_EQ(lw(0x80041590), 0x8001f25cu);
  EXPECT_EQ(lw(0x800415c4), 0x77u);  // the fourth word left alone
}

TEST_F(TaendCd, TheStartOnTheDriveResetsItAndInstallsTheInterruptCallback) {
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  EXPECT_EQ(guest_call(taend_8001f188).v0, 1u);
  EXPECT_EQ(lbu(0x800418b8), 2u);
  EXPECT_EQ(lbu(0x800415f9), 12u);  // status, initialise, unmute
  EXPECT_EQ(lw(kTaendSourceSlots + 4 * 2), 0x80021850u);
  EXPECT_EQ(lw(0x1F801020), 0x1325u);
}

TEST_F(TaendCd, TheAcknowledgeRecordsTheStatusByItsOwnTable) {
  set_in_dispatch(true);
  sb(lib().sync_state, 2);
  for (uint32_t recorded : {0u, 1u}) {
    sw(0x800417a0 + 4 * 1, recorded);  // command 1's entry; its second-response entry stays 0
    sw(0x800415e8, 0x77);
    EXPECT_EQ(guest_call(taend_80020c6c, {1, 0, 0, 0}).v0, 0u);
    EXPECT_EQ(lw(0x800415e8), recorded ? 0x02u : 0x77u) << recorded;
  }
}

TEST_F(TaendCd, AWholeSectorMovesAfterDataReady) {
  set_in_dispatch(true);
  sb(lib().sync_state, 2);
  guest_call(taend_8001f894, {17, kBuf + 64});
  ASSERT_EQ(guest_call(taend_8001f434, {6, kBuf + 64, 0}).v0, 1u);  // set-location, then read
  for (int i = 0; i < 200 && lbu(lib().ready_state) != 1; ++i) {
    run_vblanks(1);
    guest_call(taend_800201c8);
  }
  ASSERT_EQ(lbu(lib().ready_state), 1u);
  EXPECT_EQ(guest_call(taend_8001f810, {0x80170000, 512}).v0, 1u);
  EXPECT_EQ(get_bytes(0x80170000, 2048), cdtest::data_user(17));
}

}  // namespace
