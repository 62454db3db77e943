// tamenu's sound driver and music player on tamenu's cells: the driver's
// start, the sequencer's players with the control events taken by their own
// numbers (tamenu's record has no handler table), tamenu's own volume
// ramps, the note slots and the voices' end. Tables, banks and tracks are
// synthetic. The cells of tamain and taos hold a pattern that each test
// leaves unchanged.
#include "tamenu_sound_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/taos/taos_sound_kit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Where the tests put things.
constexpr uint32_t kPlayer = 0x80160000, kBank = 0x80170000, kTracks = 0x80180000;
constexpr uint32_t kFile = 0x80190000;

uint32_t track(uint32_t p, uint32_t t) { return p + 40 + 40 * t; }

class TamenuSoundTest : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    spu_init();
    spu_write16(0x1AA, 0xC000);
    plant_sound_tables();
  }
  // The driver and the sequencer started in the order of tamenu's set-up,
  // the SPU library's open standing in.
  void start_sound() {
    StandIn library(TA_SLOT(tamenu_80049be0));
    guest_call(tamenu_8002e7fc);
    guest_call(tamenu_8002f53c);
    guest_call(tamenu_8002e878, {60});
    guest_call(tamenu_8002f5dc, {60});
  }
  void stop_sound() {
    sw(kMenuSeqStarted, 0);
    sw(kMenuDrvStarted, 0);
  }
  // Player kPlayer opened on a one-block SEQG file of the given tracks, one
  // tick a frame, and linked.
  void open_tracks(std::initializer_list<std::vector<uint8_t>> tracks) {
    put_seqg_file(kFile, kTracks, tracks);
    put_music_bank(kBank);
    put_looping_sample();
    guest_call(tamenu_8002fad8, {kPlayer, kFile + 12, kBank});
    guest_call(tamenu_8002fce4, {kPlayer});
  }
  // A vertical blank: the SPU's frame mixed, then both halves of tamenu's
  // sound frame.
  void frame() {
    spu_render(mix_.data(), 736);
    guest_call(tamenu_8002e8ac);
    guest_call(tamenu_8002f17c);
  }
  std::vector<int16_t> mix_ = std::vector<int16_t>(2 * 736);
};

// --- the driver

TEST_F(TamenuSoundTest, TheDriverStartsOnceOnTamenusCellsAndTheRateScales) {
  StandIn library(TA_SLOT(tamenu_80049be0));
  sw(kMenuSpuMode, 7);
  sw(kMenuSpuModeAsked, 7);
  sb(kMenuDrv + 100, 0x55);
  guest_call(tamenu_8002e7fc);
  EXPECT_EQ(library.calls().size(), 1u);
  EXPECT_EQ(spu_read16(0x180), 0x3FFFu);
  EXPECT_EQ(spu_read16(0x182), 0x3FFFu);
  EXPECT_EQ(lbu(kMenuDrv), 23u);
  EXPECT_EQ(lhu(kMenuDrv + 4), 60u);
  EXPECT_EQ(lbu(kMenuDrv + 100), 0u);
  EXPECT_EQ(lw(kMenuSpuMode), 0u);
  EXPECT_EQ(lw(kMenuSpuModeAsked), 0u);
  EXPECT_EQ(lw(kMenuDrvStarted), 1u);
  guest_call(tamenu_8002e7fc);
  EXPECT_EQ(library.calls().size(), 1u);
  guest_call(tamenu_8002e878, {50});
  EXPECT_EQ(lhu(kMenuDrv + 6), 213u);  // 50 x 256 / 60
  StandIn close(TA_SLOT(tamenu_80049c00));
  guest_call(tamenu_8002f7ec);  // the shutdown closes the library once
  guest_call(tamenu_8002f7ec);
  EXPECT_EQ(close.calls().size(), 1u);
  EXPECT_EQ(lw(kMenuDrvStarted), 0u);
}

TEST_F(TamenuSoundTest, TheLibraryCloseFreesTamenusEventOnlyWhenSetUp) {
  StandIn free_event(TA_SLOT(tamenu_8004f270)), set_dma(TA_SLOT(tamenu_8004aa90));
  constexpr uint32_t kSetUp = 0x8007be74, kEvent = 0x8007be0c;
  sw(kSetUp, 0);
  guest_call(tamenu_80049c00);
  EXPECT_TRUE(free_event.calls().empty());
  sw(kSetUp, 1);
  sw(kEvent, 0xF1000003);
  sw(kMenuSpuCallback, 0x80003000);
  guest_call(tamenu_80049c00);
  EXPECT_EQ(lw(kSetUp), 0u);
  EXPECT_EQ(lw(kMenuSpuCallback), 0u);
  ASSERT_EQ(set_dma.calls().size(), 1u);
  EXPECT_EQ(set_dma.calls()[0][0], 0u);
  ASSERT_EQ(free_event.calls().size(), 1u);
  EXPECT_EQ(free_event.calls()[0][0], 0xF1000003u);
}

TEST_F(TamenuSoundTest, TheSequencerResetsOnceWithFullVolumeAndFreeSlots) {
  start_sound();
  EXPECT_EQ(lw(kMenuSeq), 0u);
  EXPECT_EQ(lhu(kMenuSeq + 4), 60u);
  EXPECT_EQ(lhu(kMenuSeq + 6), 0x3FFFu);
  for (uint32_t i = 0; i < 25; ++i) EXPECT_EQ(lbu(menu_slot(i) + 27), 0xFFu) << i;
  sh(kMenuSeq + 6, 0x1234);
  guest_call(tamenu_8002f53c);
  EXPECT_EQ(lhu(kMenuSeq + 6), 0x1234u);
}

// --- tamenu's volume ramps

TEST_F(TamenuSoundTest, ARampToZeroOverASecondStepsBy273WithThreeExtraUnits) {
  start_sound();
  open_tracks({{0x7F, 0x7F, 0x7F}});
  sh(kPlayer + 4, 0x3FFF);
  guest_call(tamenu_8002fe54, {kPlayer, 0, 1000});
  const uint32_t r = kPlayer + 28;
  EXPECT_EQ(lhu(r + 0), 60u);
  EXPECT_EQ(int16_t(lhu(r + 2)), -273);
  EXPECT_EQ(int16_t(lhu(r + 4)), -1);
  EXPECT_EQ(lhu(r + 6), 3u);  // 16,383 = 60 x 273 + 3
  EXPECT_EQ(lhu(r + 8), 60u);
  EXPECT_EQ(lhu(r + 10), 30u);
  std::vector<uint32_t> extra_frames;
  uint32_t volume = 0x3FFF;
  for (uint32_t n = 1; n <= 60; ++n) {
    frame();
    uint32_t now = lhu(kPlayer + 4);
    uint32_t step = volume - now;
    if (step == 274)
      extra_frames.push_back(n);
    else
      EXPECT_EQ(step, 273u) << n;
    volume = now;
    // the effective volume follows: player x master (0x3FFF) >> 14
    EXPECT_EQ(lhu(kPlayer + 6), (now * 0x3FFF) >> 14) << n;
  }
  EXPECT_EQ(extra_frames, (std::vector<uint32_t>{11, 31, 51}));
  EXPECT_EQ(lhu(kPlayer + 4), 0u);
  EXPECT_EQ(lhu(r + 0), 0u);
  frame();
  EXPECT_EQ(lhu(kPlayer + 4), 0u);  // nothing after the last frame
}

TEST_F(TamenuSoundTest, ARampOfNoTimeTakesOneFrameAndARampToTheValueEndsAtOnce) {
  start_sound();
  open_tracks({{0x7F, 0x7F, 0x7F}});
  sh(kPlayer + 4, 0x1000);
  guest_call(tamenu_8002fe54, {kPlayer, 0x3000, 0});
  EXPECT_EQ(lhu(kPlayer + 28), 1u);
  frame();
  EXPECT_EQ(lhu(kPlayer + 4), 0x3000u);
  EXPECT_EQ(lhu(kPlayer + 28), 0u);
  // 10 ms at 60: 0.6 frames, at least one
  guest_call(tamenu_8002fe54, {kPlayer, 0x1000, 10});
  EXPECT_EQ(lhu(kPlayer + 28 + 8), 1u);
  frame();
  EXPECT_EQ(lhu(kPlayer + 4), 0x1000u);

  sh(kPlayer + 28 + 2, 0x55);
  guest_call(tamenu_8002fe54, {kPlayer, 0x1000, 500});
  EXPECT_EQ(lhu(kPlayer + 28), 0u);
  EXPECT_EQ(lhu(kPlayer + 28 + 8), 0u);
  frame();
  EXPECT_EQ(lhu(kPlayer + 4), 0x1000u);
}

TEST_F(TamenuSoundTest, TheRampSetUpAnswersAnyRecordAndRisesWithAPositiveStep) {
  start_sound();
  constexpr uint32_t kRamp = 0x80150000;
  guest_call(tamenu_8002fd1c, {kRamp, 100, 0xFFFF8000u + 0x7000, 100});  // to -4,096 over 6 frames
  EXPECT_EQ(lhu(kRamp), 6u);
  EXPECT_EQ(int16_t(lhu(kRamp + 2)), -699);  // 4,196 = 6 x 699 + 2
  EXPECT_EQ(int16_t(lhu(kRamp + 4)), -1);
  EXPECT_EQ(lhu(kRamp + 6), 2u);
  guest_call(tamenu_8002fd1c, {kRamp, 0, 600, 100});
  EXPECT_EQ(lhu(kRamp + 2), 100u);
  EXPECT_EQ(lhu(kRamp + 4), 0u);  // exact
  // The ramp step spreads it.
  int32_t sum = 0;
  for (int i = 0; i < 7; ++i) sum += int16_t(guest_call(tamenu_8002fdf0, {kRamp}).v0);
  EXPECT_EQ(sum, 600);
}

// --- the sequencer: control events by their numbers, slots, voices

TEST_F(TamenuSoundTest, ALoopOfRepeat255NeverEndsAndTheOthersCountTheirRepeats) {
  struct Case {
    std::vector<uint8_t> loop_start;
    uint32_t notes;  // 0: without end
  };
  const Case cases[] = {{{0x01, 0}, 1}, {{0x01, 3}, 4}, {{0x20}, 2}, {{0x01, 255}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    start_sound();
    StandIn note(TA_SLOT(tamenu_8002eb9c));
    std::vector<uint8_t> t = {0x00};
    t.insert(t.end(), c.loop_start.begin(), c.loop_start.end());
    t.insert(t.end(), {0x01, 0x80 | 60, 100, 0x00, 0x00, 0x02, 0x00, 0x00});
    open_tracks({t});
    uint32_t frames = 0;
    while (lw(track(kPlayer, 0)) != 0 && frames < 300) {
      frame();
      ++frames;
    }
    EXPECT_EQ(note.calls().size(), c.notes == 0 ? 300u : c.notes);
    stop_sound();
  }
}

TEST_F(TamenuSoundTest, ASequenceAtRateZeroWithARepeatOf255PlaysNothingAndEnds) {
  // Bad data: rate 0 gives a budget of -1; the frames go on, no tick plays.
  start_sound();
  guest_call(tamenu_8002f5dc, {0});
  StandIn note(TA_SLOT(tamenu_8002eb9c));
  open_tracks({{0x00, 0x01, 255, 0x01, 0x80 | 60, 100, 0x00, 0x00, 0x02, 0x00, 0x00}});
  EXPECT_EQ(lw(kPlayer + 16), 0xFFFFFFFFu);
  EXPECT_EQ(lw(kPlayer + 12), 0xFFFFFFFFu);
  // the division's trap in tamenu's copy
  EXPECT_NE(read_file("tarecomp.log").find("break at 8002fb6c (ignored)"), std::string::npos);
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(note.calls().size(), 0u);
  EXPECT_EQ(lw(kMenuSeq), kPlayer);
  // The ramp at rate 0 takes its one frame.
  guest_call(tamenu_8002fe54, {kPlayer, 0x2000, 1000});
  EXPECT_EQ(lhu(kPlayer + 28), 1u);
}

TEST_F(TamenuSoundTest, ATwentySixthNoteIsDroppedWhenTheTwentyFiveSlotsAreBusy) {
  start_sound();
  StandIn start(TA_SLOT(tamenu_8003004c));
  open_tracks({{0x7F}});
  for (uint32_t i = 0; i < 25; ++i) sb(menu_slot(i) + 27, i % 24);
  sb(kMenuSeq + 8, 5);
  auto note = [&] { guest_call(tamenu_8002eb9c, {kPlayer, track(kPlayer, 0), 60, 100, 0}); };
  note();
  EXPECT_EQ(start.calls().size(), 0u);
  EXPECT_EQ(lbu(kMenuSeq + 8), 5u);
  sb(menu_slot(10) + 27, 0xFF);
  note();
  ASSERT_EQ(start.calls().size(), 1u);
  EXPECT_EQ(start.calls()[0][0], menu_slot(10) + 27);
  EXPECT_EQ(lbu(kMenuSeq + 8), 10u);
}

TEST_F(TamenuSoundTest, ControlCodesAreTakenByTheirNumbersWithoutATable) {
  start_sound();
  StandIn note(TA_SLOT(tamenu_8002eb9c));
  // program 9, volume 77, pan 20, tempo 1,000,000, a note, end
  open_tracks({{0x00, 0x03, 0x09, 0x00, 0x04, 77,        0x00, 0x05, 20,   0x00,
                0x06, 0x0F, 0x42, 0x40, 0x00, 0x80 | 60, 1,    0,    0x05, 0x00}});
  frame();
  EXPECT_EQ(lbu(track(kPlayer, 0) + 17), 9u);
  EXPECT_EQ(lbu(track(kPlayer, 0) + 16), 20u);
  EXPECT_EQ(lw(kPlayer + 8), 1000000u);
  EXPECT_EQ(note.calls().size(), 1u);
}

TEST_F(TamenuSoundTest, AVoiceWhoseEnvelopeReachedZeroFreesItsHandleInTheNextFrame) {
  start_sound();
  spu_write16(0x180, 0x3FFF);
  spu_write16(0x182, 0x3FFF);
  put_looping_sample();
  constexpr uint32_t kAttrs = 0x80100200, kHandle = 0x80100220;
  guest_call(tamenu_8002ff7c, {kAttrs, 0x3FFF, 64});
  sh(kAttrs + 4, 0x1000);      // pitch
  sh(kAttrs + 6, 0x1000 / 8);  // start
  sh(kAttrs + 8, 0x000F);      // envelope: fast attack, full sustain
  sh(kAttrs + 10, 0x0000);
  sh(kAttrs + 12, 0);  // no length limit
  sb(kAttrs + 14, 5);  // priority
  sb(kAttrs + 15, 0);
  ASSERT_EQ(guest_call(tamenu_8003004c, {kHandle, kAttrs}).v0, 0u);
  frame();
  frame();
  int32_t loud = 0;
  for (int i = 0; i < 2 * 736; ++i) loud = std::max(loud, std::abs(int32_t(mix_[i])));
  EXPECT_GT(loud, 0);
  EXPECT_EQ(lb(kHandle), 0);
  guest_call(tamenu_800300bc, {kHandle});
  bool reached_zero = false;
  int frames = 0;
  while (frames < 120) {
    spu_render(mix_.data(), 736);
    bool zero = spu_voice(0).env_level == 0;
    guest_call(tamenu_8002e8ac);
    guest_call(tamenu_8002f17c);
    ++frames;
    if (zero) {
      reached_zero = true;
      EXPECT_EQ(lbu(kHandle), 0xFFu);  // freed in the frame that finds it silent
      break;
    }
    EXPECT_EQ(lbu(kHandle), 0u) << frames;
  }
  EXPECT_TRUE(reached_zero);
  EXPECT_GT(frames, 1);
  EXPECT_EQ(lbu(menu_voice(0)), 0u);
}

}  // namespace
