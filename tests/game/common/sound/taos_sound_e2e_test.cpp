// taos's music end to end through the real run time: the driver, the
// sequencer and the vertical-blank sound tick set up in the order of taos's
// main, a synthetic "SEQG" file and bank whose one instrument plays a
// looping sample in sound RAM, frames paced by the frame wait.
#include "taos_sound_e2e_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/taos/taos_sound_kit.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint32_t kTickRecord = 0x80075780;  // main's sound tick record
constexpr uint32_t kTickAt = 0x80003200;      // stands in for main's sound tick routine
constexpr uint32_t kFile = 0x80190000, kBank = 0x80170000, kPlayer = 0x8007609c;
constexpr uint32_t kTSeq = 0x800767dc, kTDrv = 0x8007640c;
constexpr uint32_t kDuration = 10;

// The sound tick as main installs it: the driver's commit, then the sequencer.
void sound_tick(CPU* cpu) {
  taos_8003becc(cpu);
  taos_8003c79c(cpu);
}

class TaosSoundE2eTest : public TaosLibTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    TaosLibTest::SetUp();
    plant_intr_cells(false);
    plant_gpu_cells();
    plant(kTickAt, sound_tick);
    spu_init();
    // Synthetic data of the executable: the tables, reverb mode 4's work
    // area and image.
    put_taos_sound_tables();
    put_taos_spu_cells();
    sh(0x8007380c + 8, 0xE000);
    for (uint32_t i = 0; i < 32; ++i) sh(0x80073920 + 2 * i, 0);
  }
  static void put_music() {
    // One sequence, one track: note 60 at velocity 127 for kDuration ticks,
    // then a long rest and the end. One tick a frame at rate 60.
    const uint8_t events[] = {0x00, 0x80 | 60, 127, kDuration, 0x7F, 0x00};
    constexpr uint32_t kTrack = kFile + 0x100, kLinked = 0x80020000;
    for (uint32_t i = 0; i < 12 + 72; i += 4) sw(kFile + i, 0);
    sw(kFile + 0, 0x47514553);
    sw(kFile + 4, kLinked);
    sw(kFile + 8, 1);
    sh(kFile + 12, 16384);
    sw(kFile + 16, 8000000);
    sw(kFile + 20, kLinked + 0x100);
    put_bytes(kTrack, events, sizeof events);
    put_music_bank(kBank);
    put_looping_sample();
  }
};

TEST_F(TaosSoundE2eTest, ASequenceNotePlaysEndsAndFreesItsSlot) {
  ASSERT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);
  guest_call(taos_800462c8, {3});
  // Step 5, the driver start, which starts the SPU library: on and unmuted.
  guest_call(taos_8003cb5c);
  ASSERT_EQ(spu_read16(0x1AA), 0xC000u);
  ASSERT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);  // step 12
  sw(kTickRecord + 8, kTickAt);                       // step 15
  sw(kTickRecord + 12, 0xFFFFFFFF);
  guest_call(taos_8003a91c, {kTickRecord});
  guest_call(taos_8003cc0c);  // step 16
  guest_call(taos_8003cbd8, {60});
  guest_call(taos_8003ccac, {60});
  EXPECT_EQ(guest_call(taos_8003ccbc, {4}).v0, 0x80000u - 0xE000 * 8);
  guest_call(taos_8003ce6c, {1});

  put_music();
  ASSERT_EQ(guest_call(taos_8003d25c, {kFile}).v0, kFile);
  guest_call(taos_8003d018, {kPlayer, kFile + 12, kBank});
  guest_call(taos_8003d224, {kPlayer});
  const uint32_t slot = kTSeq + 24 + 28 * 1, voice = kTDrv + 8;

  auto wait = [] { guest_call(taos_8004a458, {0}); };
  wait();  // the note starts: a voice asked to key on
  ASSERT_EQ(lbu(slot + 27), 0u);
  EXPECT_EQ(lbu(voice + 6), 1u);
  EXPECT_EQ(spu_voice(0).env_phase, 0u);
  wait();  // the next commit keys it on
  EXPECT_EQ(lbu(voice + 2), 1u);
  EXPECT_NE(spu_voice(0).env_phase, 0u);
  int32_t loud = 0;
  for (uint32_t f = 2; f <= kDuration; ++f) {
    EXPECT_EQ(lbu(voice + 7), 0u) << "frame " << f;
    wait();
    loud = std::max(loud, loudest_of_last_frame());
  }
  EXPECT_GT(loud, 0);
  // Frame 1 + kDuration: the ticks since the note's add up to its duration.
  EXPECT_EQ(lbu(voice + 7), 1u);
  EXPECT_EQ(lbu(slot + 27), 0u);
  wait();
  EXPECT_EQ(spu_voice(0).env_phase, 4u);  // releasing
  int frames = 0;
  while (lbu(slot + 27) != 0xFF && frames < 120) {
    wait();
    ++frames;
  }
  EXPECT_EQ(lbu(slot + 27), 0xFFu);
  EXPECT_EQ(spu_voice(0).env_level, 0);
  EXPECT_EQ(lbu(voice + 0), 0u);  // the voice free again
}

}  // namespace
