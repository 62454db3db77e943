// tamenu's library core and sound end to end through the real run time: the
// interrupt manager, the coprocessor and the graphics start, the sound
// driver set up in the order of tamenu's initialisation, a handler at
// priority 0xFFFFFFFF running both halves of the sound frame at every
// vertical blank; the hand-over record through DMA and back; a synthetic
// "SEQG" sequence ramped in over 100 ms. Tables, banks and tracks are
// synthetic, as the executable's data would hold them. The cells of tamain
// and taos hold a pattern that each run leaves unchanged.
#include "tamenu_e2e_test.routines.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/gte.h"
#include "runtime/spu.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/taos/taos_sound_kit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kFrameAt = 0x80003200;  // stands in for tamenu's sound frame routine
constexpr uint32_t kFile = 0x80190000, kBank = 0x80170000;
constexpr uint32_t kHandoverSize = 46016;

// The sound frame as tamenu's set-up inserts it: the driver's half, then the
// music's (through their call slots, so that a test may stand in).
void sound_frame(CPU* cpu) {
  TA_SLOT(tamenu_8002e8ac)(cpu);
  TA_SLOT(tamenu_8002f17c)(cpu);
}

class TamenuE2eTest : public TamenuMainTest {
 protected:
  void SetUp() override {
    TamenuMainTest::SetUp();
    plant(kFrameAt, sound_frame);
    std::memset(spu_ram(), 0, kSpuRamSize);
    spu_init();
    plant_spu_cells();
    plant_sound_tables();
    start_clock();
  }
  void TearDown() override {
    gpu_reset_.reset();
    TamenuMainTest::TearDown();
  }
  // tamenu's start-up of its library core and sound.
  void start_up() {
    start_manager();
    guest_call(tamenu_8004e428);  // the coprocessor
    // The graphics start; tamenu's graphics reset is not built yet.
    gpu_reset_.emplace(*kTamenuSysLib.gpu_reset);
    ASSERT_EQ(guest_call(tamenu_800406d0, {1}).v0, 0u);
    // The driver, in the order of tamenu's initialisation.
    guest_call(tamenu_8002e7fc);
    guest_call(tamenu_8002f53c);
    EXPECT_EQ(guest_call(tamenu_8002f5ec, {4}).v0, 0x80000u - 0xE000 * 8);
    guest_call(tamenu_8002f79c, {1});
    guest_call(tamenu_8002f7cc, {0x1520, 0x1520});
    guest_call(tamenu_8002e878, {60});
    guest_call(tamenu_8002f5dc, {60});
    sw(kTamenuMusicNow, 0xFFFFFFFF);
    sw(kTamenuSoundFrame + 8, kFrameAt);
    sw(kTamenuSoundFrame + 12, 0xFFFFFFFF);
    guest_call(tamenu_80040994, {kTamenuSoundFrame});
  }
  std::optional<StandIn> gpu_reset_;
};

TEST_F(TamenuE2eTest, TheStartUpLeavesEachPieceOnTamenusCells) {
  start_up();
  EXPECT_EQ(lhu(kMenuRecord), 1u);
  EXPECT_EQ(gte_cfc2(&g_cpu, 29), 341u);
  EXPECT_EQ(g_cpu.sr & 0x40000401u, 0x40000401u);
  EXPECT_EQ(gpu_reset_->calls().size(), 1u);
  EXPECT_EQ(lw(kMenuWalkerOn), 1u);
  EXPECT_EQ(lw(kMenuVblankSlots + 16), 0x80041454u);  // the walker in slot 4
  EXPECT_EQ(lw(kMenuDmaSlots + 16), 0x8004a390u);     // the SPU completion on channel 4
  EXPECT_EQ(lw(0x8007be74), 1u);                      // the SPU library set up
  EXPECT_EQ(spu_read16(0x1AA) & 0xC080, 0xC080u);     // on, unmuted, reverb on
  EXPECT_EQ(spu_read16(0x184), 0x1520u);
  EXPECT_EQ(spu_read16(0x186), 0x1520u);
  EXPECT_EQ(spu_read16(0x1A2), 0xE000u);
  EXPECT_EQ(lw(kMenuDrvStarted), 1u);
  EXPECT_EQ(lw(kMenuSeqStarted), 1u);
  EXPECT_EQ(lhu(kMenuDrv + 4), 60u);
  EXPECT_EQ(lhu(kMenuSeq + 4), 60u);
  EXPECT_EQ(lw(kTamenuMusicNow), 0xFFFFFFFFu);
  EXPECT_EQ(lw(kMenuListHead), kTamenuSoundFrame);
}

TEST_F(TamenuE2eTest, ABlankARunsBothSoundHalvesAndAdvancesBothCounters) {
  start_up();
  uint32_t count = lw(kMenuVblankCount), frames = lw(kMenuFrames), frames2 = lw(kMenuFrames2);
  // A second handler before it: the sound frame runs last.
  constexpr uint32_t kOther = 0x80110000;
  sw(kOther + 8, kMenuCbA);
  sw(kOther + 12, 5);
  guest_call(tamenu_80040994, {kOther});
  EXPECT_EQ(lw(kMenuListHead), kOther);
  StandIn second_half(TA_SLOT(tamenu_8002f17c), [](CPU*) { g_menu_trace += 'S'; });
  run_vblanks(120);
  EXPECT_EQ(lw(kMenuVblankCount) - count, 120u);
  EXPECT_EQ(lw(kMenuFrames) - frames, 120u);
  EXPECT_EQ(lw(kMenuFrames2) - frames2, 120u);
  EXPECT_EQ(second_half.calls().size(), 120u);
  ASSERT_EQ(g_menu_trace.size(), 240u);
  EXPECT_EQ(g_menu_trace.substr(0, 6), "ASASAS");
  EXPECT_EQ(lw(0x8007d224), 0u);  // no source left unserved
}

TEST_F(TamenuE2eTest, TheFrameWaitPacesTheBlanksWithoutATimeOut) {
  start_up();
  std::string log_before = read_file("tarecomp.log");
  uint32_t count = lw(kMenuVblankCount);
  for (int i = 0; i < 120; ++i) guest_call(tamenu_8004ec50, {0});
  EXPECT_EQ(lw(kMenuVblankCount) - count, 120u);
  EXPECT_EQ(lw(kMenuEndVblank), lw(kMenuVblankCount));
  EXPECT_EQ(read_file("tarecomp.log").find("timed out", log_before.size()), std::string::npos);
}

TEST_F(TamenuE2eTest, TheHandOverRecordGoesToSoundRamAndBackByDma) {
  start_up();
  for (uint32_t i = 0; i < kHandoverSize; ++i) sb(kTamenuHandover + i, uint8_t(i * 7 + 3));
  sw(kMenuFrames, 600);  // ten seconds in tamenu
  sw(kTamenuHandover + 64, 100);
  guest_call(tamenu_80030b80, {kTamenuHandover});
  std::vector<uint8_t> written = get_bytes(kTamenuHandover, kHandoverSize);
  EXPECT_EQ(lw(kTamenuHandover + 64), 110u);
  EXPECT_EQ(std::memcmp(spu_ram() + 8192, written.data(), kHandoverSize), 0);
  for (uint32_t i = 0; i < kHandoverSize; ++i) sb(kTamenuHandover + i, 0xEE);
  guest_call(tamenu_80030a50, {kTamenuHandover});
  EXPECT_EQ(get_bytes(kTamenuHandover, kHandoverSize), written);
  EXPECT_EQ(lw(kMenuSpuDone), 1u);

  // Bad data: one flipped bit; all but the tag cleared.
  spu_ram()[8192 + 5000] ^= 0x01;
  guest_call(tamenu_80030a50, {kTamenuHandover});
  EXPECT_EQ(lw(kTamenuHandover), 0x54416F73u);
  EXPECT_EQ(get_bytes(kTamenuHandover + 4, kHandoverSize - 4),
            std::vector<uint8_t>(kHandoverSize - 4, 0));
}

TEST_F(TamenuE2eTest, ASequenceRampedInOverATenthOfASecondSounds) {
  start_up();
  // One sequence, one track: note 60 at velocity 127 for 20 ticks, a long
  // rest and the end; one tick a frame; the file's volume 0.
  const uint8_t events[] = {0x00, 0x80 | 60, 127, 20, 0x7F, 0x00};
  constexpr uint32_t kLinked = 0x80020000;
  for (uint32_t i = 0; i < 12 + 72; i += 4) sw(kFile + i, 0);
  sw(kFile + 0, 0x47514553);
  sw(kFile + 4, kLinked);
  sw(kFile + 8, 1);
  sh(kFile + 12, 0);
  sw(kFile + 16, 8000000);
  sw(kFile + 20, kLinked + 0x100);
  put_bytes(kFile + 0x100, events, sizeof events);
  put_music_bank(kBank);
  put_looping_sample();
  sh(kTamenuMusicVolume, 0x3000);

  ASSERT_EQ(guest_call(tamenu_8002f98c, {kFile}).v0, kFile);
  guest_call(tamenu_8002fad8, {kTamenuMusicPlayer, kFile + 12, kBank});
  guest_call(tamenu_8002fc3c, {kTamenuMusicPlayer});
  guest_call(tamenu_8002fe54, {kTamenuMusicPlayer, lhu(kTamenuMusicVolume), 100});
  EXPECT_EQ(lhu(kTamenuMusicPlayer + 28), 6u);  // 100 ms at 60

  int32_t loud = 0;
  std::vector<uint32_t> volumes;
  for (int f = 0; f < 15; ++f) {
    guest_call(tamenu_8004ec50, {0});
    volumes.push_back(lhu(kTamenuMusicPlayer + 4));
    loud = std::max(loud, loudest_of_last_frame());
  }
  EXPECT_EQ(volumes[5], 0x3000u);  // after six frames
  for (size_t i = 1; i < 6; ++i) EXPECT_GT(volumes[i], volumes[i - 1]) << i;
  EXPECT_EQ(volumes.back(), 0x3000u);
  EXPECT_GT(loud, 0);
  EXPECT_EQ(lw(kMenuSeq), kTamenuMusicPlayer);

  // The music changes: a ramp to 0 over 1,000 ms, and the player stopped.
  guest_call(tamenu_8002fe54, {kTamenuMusicPlayer, 0, 1000});
  guest_call(tamenu_8002fedc, {kTamenuMusicPlayer});
  EXPECT_EQ(lw(kMenuSeq), 0u);
  int frames = 0;
  while (spu_voice(0).env_level != 0 && frames < 240) {
    guest_call(tamenu_8004ec50, {0});
    ++frames;
  }
  EXPECT_LT(frames, 240);
}

}  // namespace
