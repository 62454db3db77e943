// taend's low layer through the real run time: the console as main hands
// it over (status register 0x401, the first blank a frame ahead), taend
// resident, vertical blanks and the CD-ROM controller's answers delivered by
// the scheduler as interrupts, the BIOS's interrupt entry taking the custom
// exit into taend's manager, the CD-ROM library's interrupt callback calling
// the engine's callbacks. The disc is synthetic (one data track, two audio
// tracks); taend's data is a plausible image planted by the kit, the
// start-up request's parameters (the test read at 00:02:16 in the data
// mode) as its data would hold them.
#include "game/common/engine/cd_engine.h"
#include "game/common/engine/files_lib.h"
#include "runtime/bios.h"
#include "runtime/disc.h"
#include "runtime/sched.h"
#include "taend_low_e2e_test.routines.h"
#include "tests/game/taend/taend_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Engine cells of taend: the disc engine's state and request.
constexpr uint32_t kState = 0x80026832, kPending = 0x80026833, kDiscState = 0x80026834;
constexpr uint32_t kFlag = 0x8002682f, kReqPosition = 0x80026844, kReqMode = 0x80026840;
constexpr uint32_t kTrackTable = 0x80069f30;
constexpr uint32_t kCompleteCb = 0x800415d8, kReadyCb = 0x800415dc;
constexpr uint32_t kRing = 0x80045f48, kSectorCallback = 0x80040d9c, kTarget = 0x8006a9e0;

// Where the test puts the ring's buffers.
constexpr uint32_t kRingList = 0x80130000, kRingBuffers = 0x80131000;

class TaendLowEndToEnd : public TaendMainTest {
 protected:
  void SetUp() override {
    TaendMainTest::SetUp();
    ASSERT_TRUE(taos_cd::open_disc("taend_e2e_disc", cdtest::standard_disc()));
    plant_taend_cd();
    put_bytes(kReqPosition, Bytes{0x00, 0x02, 0x16}.data(), 3);
    sb(kReqMode, 0xA0);
    sb(kState, 0);
    sb(kPending, 1);
    // A BCD table in taend's image, for taend's own conversion to find.
    taos_cd::plant_bcd_table();
    // main's first two starts.
    start_manager();
    ASSERT_EQ(guest_call(taend_8001f188).v0, 1u);
  }
  void TearDown() override {
    g_disc.close();
    TaendMainTest::TearDown();
  }
  // The pump once a frame until it reports nothing pending with the drive idle.
  void identify(const char* what) {
    for (int frame = 0; frame < 600; ++frame) {
      run_vblanks(1);
      if (guest_call(taend_80012a3c).v0 == 0 && lbu(kState) == 0) return;
    }
    FAIL() << what << ": the requests did not end: request " << lbu(kPending) << ", state " << lbu(kState);
  }
  void note_state() {
    uint32_t s = lbu(kState);
    if (states_.empty() || states_.back() != s) states_.push_back(s);
  }
  std::vector<uint32_t> states_;
};

TEST_F(TaendLowEndToEnd, TheManagerAndTheCdLibraryStartAsMainDoes) {
  EXPECT_EQ(g_bios.custom_exit, kTaendExitBuffer);
  EXPECT_EQ(lw(kTaendSourceSlots + 4 * 2), 0x80021850u);  // the library's interrupt callback
  EXPECT_EQ(lw(kCompleteCb), 0x8001f20cu);
  EXPECT_EQ(lw(kReadyCb), 0x8001f234u);
  EXPECT_EQ(lbu(0x800418b8), 2u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0x404u);
  // A vertical-blank callback in slot 4 runs inside the dispatcher, on the
  // manager's stack below 0x80042a90, once a blank.
  guest_call(taend_80022a08, {kTaendCbA});
  uint32_t count = lw(kTaendVblankCount);
  run_vblanks(3);
  EXPECT_EQ(lw(kTaendVblankCount), count + 3);
  EXPECT_EQ(g_taend_trace, "AAA");
  for (uint32_t sp : g_taend_sps) {
    EXPECT_LT(sp, kTaendStackTop);
    EXPECT_GT(sp, kTaendExitBuffer + 48);
  }
  EXPECT_EQ(lw(kTaendUnhandled), 0u);
}

TEST_F(TaendLowEndToEnd, APumpedStatusRunsBackToIdleAndTheRequestsIdentifyTheDisc) {
  std::vector<uint32_t> sent;
  static std::vector<uint32_t>* sink;
  sink = &sent;
  StandIn command(TA_SLOT(taend_80014240), [](CPU* cpu) {
    sink->push_back(cpu->a0());
    taend_80014240(cpu);
  });
  EXPECT_EQ(guest_call(taend_80012a3c).v0, 1u);
  EXPECT_EQ(lbu(kState), 27u);
  for (int frame = 0; frame < 30 && lbu(kState) != 0; ++frame) run_vblanks(1);
  EXPECT_EQ(lbu(kState), 0u);  // the status answered: idle again
  EXPECT_EQ(lbu(kPending), 2u);  // motor on: the track count next

  identify("identification");
  EXPECT_EQ(sent, (std::vector<uint32_t>{1, 19, 20, 20, 20, 20, 2, 14, 6, 9}));
  EXPECT_EQ(lbu(kPending), 0u);
  EXPECT_EQ(lbu(kDiscState), 2u);
  // Tracks 1 to 3 and their starts in minutes and seconds: 00:02, 00:04
  // (sector 210), 00:05 (245), the end 00:06 (340).
  EXPECT_EQ(get_bytes(kTrackTable, 10), (Bytes{0x01, 0x03, 0x00, 0x02, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06}));
}

TEST_F(TaendLowEndToEnd, AThreeSectorFileReadThroughTheSeekRequestAndTheFileReadWaitDeliversItsBytes) {
  identify("identification");
  // The ring as a file read sets it up: sixteen buffers, three sectors to read.
  for (uint32_t i = 0; i < 16; ++i) sw(kRingList + 4 * i, kRingBuffers + 0x800 * i);
  sw(kRing + kRingSlots, kRingList);
  sw(kRing + kRingWrite, kRingBuffers);
  sw(kRing + kRingIndex, 0);
  sw(kRing + kRingFilled, 0);
  sw(kRing + kRingLeft, 3);
  sw(kSectorCallback, 0x8001516c);
  guest_call(taend_80015c68, {30});
  EXPECT_EQ(lw(kTarget), 30u);
  EXPECT_EQ(lbu(kState), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(guest_call(taend_80015214).v0, 0u) << i;
  EXPECT_EQ(guest_call(taend_80015ddc).v0, 0u);  // the drive idle again, no error
  EXPECT_EQ(lbu(kState), 0u);
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(get_bytes(kRingBuffers + 0x800 * i, 2048), cdtest::data_user(30 + i)) << i;
  EXPECT_EQ(get_bytes(kRingBuffers + 0x800 * 3, 16), Bytes(16, 0));  // nothing past the file
  EXPECT_EQ(lw(kRing + kRingLeft), 0u);
}

TEST_F(TaendLowEndToEnd, AStreamStartWhileTheDriveIsBusyDefersAndRunsOnceItIsIdle) {
  identify("identification");
  const CdEngine& e = kTaendCdEngine;
  sw(e.music_start, 20);
  sw(e.music_end, 190);
  sb(e.music_file_no, 1);
  sb(e.music_channel, 0);
  sb(e.music_mode, 0x68);
  sh(e.music_volume, 0x7FFF);
  sw(e.music_data_callback, 0);
  guest_call(taend_80014a4c);
  EXPECT_EQ(lbu(kFlag), 0u);
  for (int frame = 0; frame < 60 && lbu(kState) != 16; ++frame) run_vblanks(1);
  ASSERT_EQ(lbu(kState), 16u);  // playing

  // Busy: the start asks for a stop and defers itself.
  guest_call(taend_80014a4c);
  EXPECT_EQ(lbu(kFlag), 1u);
  EXPECT_EQ(lbu(kState), 15u);
  note_state();
  for (int frame = 0; frame < 60; ++frame) {
    run_vblanks(1);
    note_state();
    if (states_.size() > 2 && lbu(kState) == 16) break;
  }
  // The stop, then the start's chain again from its first command.
  auto ten = std::find(states_.begin(), states_.end(), 10u);
  ASSERT_NE(ten, states_.end()) << ::testing::PrintToString(states_);
  EXPECT_EQ(std::vector<uint32_t>(ten, states_.end()), (std::vector<uint32_t>{10, 11, 12, 13, 14, 15, 16}))
      << ::testing::PrintToString(states_);
  EXPECT_EQ(lbu(kFlag), 0u);
  EXPECT_EQ(lw(kCompleteCb), e.music_complete_at);
}

}  // namespace
